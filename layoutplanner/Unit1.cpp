#include "layoutplanner/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "layoutplanner/Unit_errorlist.h"
#include "layoutplanner/Unit_import.h"
#include "layoutplanner/Unit_pagelayout.h"
#include "layoutplanner/lproutines.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/inifile.h"
#include "platform/statusbar.h"

namespace layoutplanner {

TForm1* Form1 = nullptr;

namespace {

const QString kSection = QStringLiteral("Katalogi");

template <typename... A>
QString LT(int number, const A&... args) {
  return common::FunPublic ? common::FunPublic->LangText(number, args...) : QString();
}

// "Name|*.ext|Name|*.ext" as the designed dialogs hold it, in the form Qt's
// dialogs take ("Name (*.ext);;..."). Qt reads the patterns from the last
// brackets, so a name that shows its patterns gets them replaced by the real
// ones; "*.*" means every file, also one without a point.
QString QtFilter(const QString& vclFilter) {
  const QStringList parts = vclFilter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    QString name = parts[i].trimmed();
    if (name.endsWith(u')')) {
      const qsizetype open = name.lastIndexOf(u'(');
      if (open > 0) name = name.left(open).trimmed();
    }
    out << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return out.join(QStringLiteral(";;"));
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction; the form's create handler runs at the end

TForm1::TForm1() : platform::TForm(QStringLiteral("Form1"), 1000) {
  Form1 = this;
  SetCaption(QStringLiteral("Layout Planner 2"));
  resize(1100, 720);

  BuildActions();
  BuildMenus();
  BuildWindow();

  timerPokazDuzyUklad = new QTimer(this);
  timerPokazDuzyUklad->setObjectName(QStringLiteral("timerPokazDuzyUklad"));
  timerPokazDuzyUklad->setInterval(500);
  timerPokazDuzyUklad->setSingleShot(true);
  connect(timerPokazDuzyUklad, &QTimer::timeout, this, [this] { timerPokazDuzyUkladTimer(); });

  // FormCreate. Qt draws with its own painter: nothing to start here.
  StatusBar1->SetPanelText(0, platform::Application().Title() + QStringLiteral("  (") +
                                  QStringLiteral(VANTOR_VERSION) + u')');
  InitFolders();
  // The page control's tab headers are hidden: it is a stack of pages.
  translator_.Load(ProgramDir);
}

TForm1::~TForm1() {
  translator_.Unload();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildActions() {
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  QStyle* st = style();
  auto make = [&](const char* name, const QString& caption, const QString& hint, QStyle::StandardPixmap icon,
                  const QKeySequence& key) {
    auto* a = new QAction(ActionList1);
    a->setObjectName(QString::fromLatin1(name));
    a->setText(caption);
    a->setToolTip(hint.isEmpty() ? caption : hint);
    a->setStatusTip(hint);
    if (icon != QStyle::SP_CustomBase) a->setIcon(st->standardIcon(icon));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);  // shortcuts work whether or not a menu shows the action
    return a;
  };
  aScenarioNew = make("aScenarioNew", QStringLiteral("New"), QStringLiteral("New scenario"), QStyle::SP_FileIcon,
                      QKeySequence(Qt::CTRL | Qt::Key_N));
  aScenarioOpen = make("aScenarioOpen", QStringLiteral("Open"), QStringLiteral("Open scenario"),
                       QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O));
  aScenarioSave = make("aScenarioSave", QStringLiteral("Save"), QStringLiteral("Save scenario"),
                       QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
  aScenarioSaveAs = make("aScenarioSaveAs", QStringLiteral("Save as..."), QString(), QStyle::SP_CustomBase,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  aClose = make("aClose", QStringLiteral("Close"), QString(), QStyle::SP_DialogCloseButton,
                QKeySequence(Qt::ALT | Qt::Key_F4));
  aImport = make("aImport", QStringLiteral("Import"), QStringLiteral("Import from album"), QStyle::SP_ArrowDown,
                 QKeySequence(Qt::CTRL | Qt::Key_I));
  aErrors = make("aErrors", QStringLiteral("Errors"), QStringLiteral("Show errors"), QStyle::SP_MessageBoxWarning,
                 QKeySequence());
  aDeleteLayout = make("aDeleteLayout", QStringLiteral("Delete layout"), QString(), QStyle::SP_TrashIcon,
                       QKeySequence());
  aTranslator = make("aTranslator", QString(), QString(), QStyle::SP_CustomBase,
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F9));
  aTranslator->setVisible(false);

  // Errors in the handlers go on to the application's error box.
  connect(aScenarioNew, &QAction::triggered, this, [this] { aScenarioNewExecute(); });
  connect(aScenarioOpen, &QAction::triggered, this, [this] { aScenarioOpenExecute(); });
  connect(aScenarioSave, &QAction::triggered, this, [this] { aScenarioSaveExecute(); });
  connect(aScenarioSaveAs, &QAction::triggered, this, [this] { aScenarioSaveAsExecute(); });
  connect(aClose, &QAction::triggered, this, [this] { aCloseExecute(); });
  connect(aImport, &QAction::triggered, this, [this] { aImportExecute(); });
  connect(aErrors, &QAction::triggered, this, [this] { aErrorsExecute(); });
  connect(aDeleteLayout, &QAction::triggered, this, [this] { aDeleteLayoutExecute(); });
  connect(aTranslator, &QAction::triggered, this, [this] { aTranslatorExecute(); });
}

void TForm1::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  File1 = MainMenu1->addMenu(QStringLiteral("File"));
  File1->setObjectName(QStringLiteral("File1"));
  File1->addAction(aScenarioNew);
  File1->addAction(aScenarioOpen);
  File1->addAction(aScenarioSave);
  File1->addAction(aScenarioSaveAs);
  File1->addSeparator();
  File1->addAction(aClose);
  Tools1 = MainMenu1->addMenu(QStringLiteral("Tools"));
  Tools1->setObjectName(QStringLiteral("Tools1"));
  Tools1->addAction(aImport);
  Tools1->addAction(aErrors);

  popmenuZapisz = new QMenu(this);
  popmenuZapisz->setObjectName(QStringLiteral("popmenuZapisz"));
  popmenuZapisz->addAction(aScenarioSaveAs);
  popmenuUsunLayout = new QMenu(this);
  popmenuUsunLayout->setObjectName(QStringLiteral("popmenuUsunLayout"));
  popmenuUsunLayout->addAction(aDeleteLayout);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar1->setIconSize(QSize(24, 24));
  ToolBar1->setMovable(false);
  ToolBar1->addAction(aScenarioNew);
  ToolBar1->addAction(aScenarioOpen);
  ToolBar1->addAction(aScenarioSave);
  tbSave = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(aScenarioSave));
  if (tbSave) {
    tbSave->setObjectName(QStringLiteral("tbSave"));
    tbSave->setMenu(popmenuZapisz);
    tbSave->setPopupMode(QToolButton::MenuButtonPopup);
  }
  ToolBar1->addSeparator();
  ToolBar1->addAction(aImport);
  ToolBar1->addAction(aErrors);
  ToolBar1->addSeparator();
}

void TForm1::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(ToolBar1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);

  TreeView1 = new QTreeWidget(Splitter1);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeView1->setMinimumWidth(120);
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now, QTreeWidgetItem*) { TreeView1Change(now); });

  AdvPageControl1 = new QStackedWidget(Splitter1);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  tsInfo = BuildInfoPage();
  tsGroup = BuildGroupPage();
  tsLayout = BuildLayoutPage();
  tsNone = new QWidget();
  tsNone->setObjectName(QStringLiteral("tsNone"));
  for (QWidget* page : {tsInfo, tsGroup, tsLayout, tsNone}) AdvPageControl1->addWidget(page);
  AdvPageControl1->setCurrentWidget(tsNone);

  Splitter1->addWidget(TreeView1);
  Splitter1->addWidget(AdvPageControl1);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({220, 880});
  layout->addWidget(Splitter1, 1);

  StatusBar1 = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
  StatusBar1->AddPanel(220);
  StatusBar1->AddPanel(130);
  StatusBar1->AddPanel(120);
  StatusBar1->AddPanel(0);
  StatusBar1->SetPanelText(1, QStringLiteral("AlbumLayoutModel:"));
  StatusBar1->setSizeGripEnabled(true);
  layout->addWidget(StatusBar1);
}

QWidget* TForm1::BuildInfoPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tsInfo"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);

  AdvPageControl2 = new QTabWidget(page);
  AdvPageControl2->setObjectName(QStringLiteral("AdvPageControl2"));
  AdvPageControl2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  tsNameDesc = new QWidget();
  tsNameDesc->setObjectName(QStringLiteral("tsNameDesc"));
  auto* f1 = new QFormLayout(tsNameDesc);
  edInfoPanelName = new QLineEdit(tsNameDesc);
  edInfoPanelName->setObjectName(QStringLiteral("edInfoPanelName"));
  mddInfoPanelDesc = new QPlainTextEdit(tsNameDesc);
  mddInfoPanelDesc->setObjectName(QStringLiteral("mddInfoPanelDesc"));
  mddInfoPanelDesc->setFixedHeight(60);
  auto* l1 = new QLabel(QStringLiteral("Name:"), tsNameDesc);
  l1->setObjectName(QStringLiteral("lblInfoPanelName"));
  auto* l2 = new QLabel(QStringLiteral("Description:"), tsNameDesc);
  l2->setObjectName(QStringLiteral("lblInfoPanelDesc"));
  f1->addRow(l1, edInfoPanelName);
  f1->addRow(l2, mddInfoPanelDesc);
  AdvPageControl2->addTab(tsNameDesc, QStringLiteral("Name, description"));

  tsPanelInfo = new QWidget();
  tsPanelInfo->setObjectName(QStringLiteral("tsPanelInfo"));
  auto* f2 = new QFormLayout(tsPanelInfo);
  ComboBoxEx1 = new QComboBox(tsPanelInfo);
  ComboBoxEx1->setObjectName(QStringLiteral("ComboBoxEx1"));
  ComboBoxEx1->addItems({"TopLeft", "TopCenter", "TopRight", "CenterLeft", "CenterCenter", "CenterRight",
                         "BottomLeft", "BottomCenter", "BottomRight"});
  auto* l3 = new QLabel(QStringLiteral("Position:"), tsPanelInfo);
  l3->setObjectName(QStringLiteral("lblInfoPanelPosition"));
  f2->addRow(l3, ComboBoxEx1);
  AdvPageControl2->addTab(tsPanelInfo, QStringLiteral("Information panel"));

  tsPhoto = new QWidget();
  tsPhoto->setObjectName(QStringLiteral("tsPhoto"));
  AdvPageControl2->addTab(tsPhoto, QStringLiteral("Picture"));
  v->addWidget(AdvPageControl2);

  // The preview: the scenario's picture on its background colour.
  AdvPanel2 = new QFrame(page);
  AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
  AdvPanel2->setFrameShape(QFrame::StyledPanel);
  auto* pv = new QVBoxLayout(AdvPanel2);
  Image1 = new QLabel(AdvPanel2);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  pv->addWidget(Image1);
  v->addWidget(AdvPanel2, 1);
  return page;
}

QWidget* TForm1::BuildGroupPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tsGroup"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);
  SG1 = new QTableWidget(1, 3, page);
  SG1->setObjectName(QStringLiteral("SG1"));
  SG1->setHorizontalHeaderLabels({QStringLiteral("Gr."), QStringLiteral("Thumbnail"), QStringLiteral("Page")});
  SG1->setColumnWidth(0, 30);
  SG1->setColumnWidth(1, 130);
  SG1->setColumnWidth(2, 200);
  SG1->verticalHeader()->setVisible(false);
  SG1->verticalHeader()->setDefaultSectionSize(90);
  SG1->horizontalHeader()->setFixedHeight(22);
  SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->addWidget(SG1, 1);
  return page;
}

QWidget* TForm1::BuildLayoutPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tsLayout"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  AdvPanel3 = new QFrame(page);
  AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
  Shape1 = new QFrame(AdvPanel3);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setStyleSheet(QStringLiteral("background: #808080; border: 1px solid #a0a0a0;"));
  Shape1->hide();
  Image2 = new QLabel(AdvPanel3);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setScaledContents(true);
  Image2->hide();
  AdvPanel3->installEventFilter(this);
  v->addWidget(AdvPanel3, 1);
  return page;
}

// ---------------------------------------------------------------------------
// Folders and settings

void TForm1::InitFolders() {
  ProgramDir = platform::ProgramFolder();
  DocumentsDir = platform::WithTrailingBackslash(platform::DocumentsFolder());
  DataFolder = platform::DataFolder();
  PaletteDir = DataFolder + QStringLiteral("Palettes/");
  ThemesDir = DataFolder + QStringLiteral("Themes/");
  FramesDir = DataFolder + QStringLiteral("Frames/");
  MasksDir = DataFolder + QStringLiteral("Masks/");
  EffectsDir = DataFolder + QStringLiteral("Effects/");
  ClipartsDir = DataFolder + QStringLiteral("Cliparts/");
  CalendarsDir = DataFolder + QStringLiteral("Calendars/");
  ScenarioDir = DataFolder + QStringLiteral("Scenarios/");
}

QString TForm1::SettingsPath() const { return DataFolder + QStringLiteral("LayoutPlanner.ini"); }

void TForm1::ReadSettings() {
  platform::TIniFile ini(SettingsPath());
  ScenarioDir = ini.ReadString(kSection, QStringLiteral("ScenarioDir"), DataFolder + QStringLiteral("Scenarios/"));
  PhotoDir = ini.ReadString(kSection, QStringLiteral("PhotoDir"), DocumentsDir);
  AlbumDir = ini.ReadString(kSection, QStringLiteral("AlbumDir"), DocumentsDir);
  if (common::Form_Color) common::Form_Color->LoadColorSettings(ini);
}

void TForm1::WriteSettings() {
  platform::TIniFile ini(SettingsPath());
  ini.WriteString(kSection, QStringLiteral("ScenarioDir"), ScenarioDir);
  ini.WriteString(kSection, QStringLiteral("PhotoDir"), PhotoDir);
  ini.WriteString(kSection, QStringLiteral("AlbumDir"), AlbumDir);
  if (common::Form_Color) common::Form_Color->SaveColorSettings(ini);
  QString error;
  if (!ini.UpdateFile(&error)) throw platform::Error(error);
}

void TForm1::LoadAppIcon() {
  try {
    const QString path = ProgramDir + QStringLiteral("LayoutPlanner.ico");
    if (!QFileInfo::exists(path)) return;
    const QIcon icon(path);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Window events

void TForm1::FormShow() {
  try {
    ReadSettings();
    LoadAppIcon();
    OpenPictureDialog1InitialDir = PhotoDir;
    ShowPage(tsNone);
    TreeView1->clear();
    InfoNode = LayoutsNode = nullptr;
    edInfoPanelName->clear();
    mddInfoPanelDesc->clear();
    ComboBoxEx1->setCurrentIndex(1);
    if (common::FunPublic) common::FunPublic->LoadLanguage();
    // Menus show the actions without their pictures; the tool bar keeps them.
    for (QAction* a : ActionList1->findChildren<QAction*>()) a->setIconVisibleInMenu(false);
    UpdateCaption();
    UpdateActions();
  } catch (...) {
    // Dropped: the window opens with what it has.
  }
}

void TForm1::FormCloseQuery(bool& canClose) {
  canClose = AskSaveChanges();
  if (canClose && translator_.HasClose()) canClose = translator_.MayClose();
}

void TForm1::FormClose() {
  try {
    timerPokazDuzyUklad->stop();
    WriteSettings();
    ClearGridBitmaps();
  } catch (...) {
    // Dropped: settings that cannot be written are lost without a message.
  }
}

// ---------------------------------------------------------------------------
// Caption, actions and the question about unsaved changes

void TForm1::UpdateCaption() {
  QString text = platform::Application().Title();
  if (HasDocument() && XMLDoc1.Modified()) text = u'*' + text;
  if (HasDocument()) text += QStringLiteral("  -  [") + XMLDoc1.FileName() + u']';
  SetCaption(text);
}

void TForm1::UpdateActions() {
  const bool canSave = HasDocument() && Nodes.Root && !ALModel.isEmpty();
  aScenarioSave->setEnabled(canSave);
  aScenarioSaveAs->setEnabled(canSave);
  aImport->setEnabled(HasDocument() && Nodes.Group);
  aErrors->setEnabled(HasDocument() && MissingFileCount() > 0);
}

int TForm1::MissingFileCount() const { return Form_ErrorList ? Form_ErrorList->LineCount() : 0; }

bool TForm1::AskSaveChanges() {
  if (!HasDocument() || !XMLDoc1.Modified() || ALModel.isEmpty()) return true;
  const int answer =
      platform::Dialogs().MessageBox(this, LT(1006), LT(1007), platform::MsgType::Confirmation,
                                     platform::mbYes | platform::mbNo | platform::mbCancel, platform::mbYes);
  if (answer == platform::mrCancel) return false;
  if (answer != platform::mrYes) return true;
  // A save that is cancelled or fails keeps the window and the edits.
  try {
    return aScenarioSaveExecute();
  } catch (...) {
    platform::Application().HandleException(platform::CurrentExceptionMessage());
    return false;
  }
}

// ---------------------------------------------------------------------------
// Document

bool TForm1::FileNameMatchesModel() const {
  return layoutplanner::FileNameMatchesModel(XMLDoc1.FileName(), ALModel);
}

QString TForm1::DefaultFileName() const { return layoutplanner::DefaultFileName(XMLDoc1.FileName()); }

TXmlNode* TForm1::GetLayoutNode(int index) const { return layoutplanner::GetLayoutNode(Nodes.Group, index); }

void TForm1::ShowALModel() { StatusBar1->SetPanelText(2, ALModel); }

void TForm1::LoadScenario(const QString& fileName) {
  Nodes = TScenarioNodes();
  QString error;
  if (LoadScenarioDocument(XMLDoc1, fileName, Nodes, &error)) {
    ALModel = ReadAttrText(Nodes.Root, QStringLiteral("ALModel"), QString());
  } else {
    ALModel.clear();
    platform::ShowMessage(LT(1005) + u'\n' + fileName + QStringLiteral("\n\n") + error);
  }
  ShowALModel();
  FillInfoPage();
  FillLayoutGrid();
  FillScenarioTree();
  PlaceInfoPanel();
  ShowInfoTexts();
  ShowScenarioPicture();
  UpdateCaption();
  if (MissingFileCount() > 0) aErrorsExecute();
}

void TForm1::SaveDocumentTo(const QString& fileName) {
  QString error;
  if (!XMLDoc1.SaveToFile(fileName, &error)) throw platform::Error(error);
}

bool TForm1::aScenarioSaveExecute() {
  bool saved = false;
  struct ActionsLater {
    TForm1* f;
    ~ActionsLater() { f->UpdateActions(); }
  } later{this};
  if (!XMLDoc1.FileName().isEmpty() && FileNameMatchesModel()) {
    SaveDocumentTo(XMLDoc1.FileName());
    XMLDoc1.SetModified(false);
    UpdateCaption();
    saved = true;
  } else {
    saved = aScenarioSaveAsExecute();
  }
  return saved;
}

bool TForm1::aScenarioSaveAsExecute() {
  const QString ext = ScenarioExtension(ALModel);
  platform::FileDialogRequest req;
  req.filter = QtFilter(ScenarioSaveFilter(ALModel, LT(1001), LT(1002)));
  req.defaultExt = ext;
  req.initialDir = ScenarioDir;
  req.fileName = DefaultFileName();
  SaveDialog1InitialDir = ScenarioDir;
  const QString newName = platform::Dialogs().SaveFile(this, req);
  if (newName.isEmpty()) return false;
  const QString oldName = XMLDoc1.FileName();
  SaveDocumentTo(newName);
  CopyScenarioPicture(oldName, newName);  // failures ignored
  DeleteScenarioThumbnail(newName);
  LoadScenario(newName);
  ScenarioDir = platform::ExtractFilePath(newName);
  UpdateActions();
  return true;
}

void TForm1::aScenarioNewExecute() {
  if (AskSaveChanges()) {
    Nodes = NewScenarioDocument(XMLDoc1);
    ALModel.clear();
    ShowALModel();
    SetInfoDefaults(Nodes.Info, LT(1009), LT(1010));
    FillInfoPage();
    FillScenarioTree();
    FillLayoutGrid();
    PlaceInfoPanel();
    ShowInfoTexts();
    ShowScenarioPicture();
  }
  UpdateCaption();
  UpdateActions();
}

void TForm1::aScenarioOpenExecute() {
  platform::FileDialogRequest req;
  req.filter = QtFilter(QStringLiteral("Scenariusze (*.scenar)|*.scenar|Wszystkie pliki (*.*)|*.*"));
  req.defaultExt = QStringLiteral("scenar");
  req.initialDir = ScenarioDir;
  OpenDialog1InitialDir = ScenarioDir;
  if (AskSaveChanges()) {
    const QStringList files = platform::Dialogs().OpenFiles(this, req);
    if (!files.isEmpty() && QFileInfo::exists(files.first())) {
      LoadScenario(files.first());
      ScenarioDir = platform::ExtractFilePath(files.first());
    }
  }
  UpdateCaption();
  UpdateActions();
}

void TForm1::aCloseExecute() { close(); }

void TForm1::aImportExecute() {
  if (InfoNode) TreeView1->setCurrentItem(InfoNode);
  if (Form_Import && Form_Import->ShowModal() == platform::mrOk) {
    RefreshLayoutNodes();
    FillLayoutGrid();
    if (LayoutsNode) TreeView1->setCurrentItem(LayoutsNode);
    ALModel = ReadAttrText(Nodes.Root, QStringLiteral("ALModel"), QString());
    ShowALModel();
  }
  UpdateCaption();
  UpdateActions();
}

void TForm1::aErrorsExecute() {
  if (Form_ErrorList) Form_ErrorList->ShowModal();
}

void TForm1::aDeleteLayoutExecute() {
  // Deleting range-B layouts belongs to the layout group view.
}

void TForm1::aTranslatorExecute() {
  if (!translator_.HasGenerate()) return;
  const QString text = common::FunPublic && common::FunPublic->LangStrings ? common::FunPublic->LangStrings->Text()
                                                                           : QString();
  translator_.Generate(qApp, text, [this](const QString& message) { TranslatorMessage(message); });
}

void TForm1::TranslatorMessage(const QString& text) {
  if (text == QStringLiteral("RELOAD") && common::FunPublic) common::FunPublic->LoadLanguage();
}

// ---------------------------------------------------------------------------
// Views of the open scenario. The information page, the layout list and the
// large view fill themselves from the document in their own units; here the
// window shows the state of the document.

void TForm1::ShowPage(QWidget* page) { AdvPageControl1->setCurrentWidget(page); }

void TForm1::FillInfoPage() {
  ControlsLoaded = false;
  edInfoPanelName->setText(ReadChildText(Nodes.Info, QStringLiteral("Name")));
  mddInfoPanelDesc->setPlainText(ReadChildText(Nodes.Info, QStringLiteral("Desc")));
  ComboBoxEx1->setCurrentIndex(std::clamp(ReadChildInt(Nodes.Info, QStringLiteral("IPPosition"), 6), -1, 8));
  AdvPageControl2->setCurrentIndex(0);
  ControlsLoaded = true;
}

void TForm1::FillScenarioTree() {
  TreeView1->clear();
  InfoNode = LayoutsNode = nullptr;
  if (!Nodes.Group) {
    ShowPage(tsNone);
    return;
  }
  InfoNode = new QTreeWidgetItem(TreeView1, {QStringLiteral("Information")});
  LayoutsNode = new QTreeWidgetItem(TreeView1, {QStringLiteral("Layouts")});
  RefreshLayoutNodes();
  TreeView1->setCurrentItem(InfoNode);
  TreeView1Change(InfoNode);
}

void TForm1::RefreshLayoutNodes() {
  if (!LayoutsNode) return;
  qDeleteAll(LayoutsNode->takeChildren());
  const int count = Nodes.Group ? static_cast<int>(Nodes.Group->ChildElements().size()) : 0;
  for (int i = 0; i < count; ++i) new QTreeWidgetItem(LayoutsNode, {QStringLiteral("Layout")});
  LayoutsNode->setExpanded(true);
  MarkTreeRanges(ReadAttrInt(Nodes.Group, QStringLiteral("CountA"), 0),
                 ReadAttrInt(Nodes.Group, QStringLiteral("CountC"), 0));
}

void TForm1::MarkTreeRanges(int countA, int countC) {
  if (!LayoutsNode) return;
  const int n = LayoutsNode->childCount();
  for (int i = 0; i < n; ++i) {
    static const char* kLetters[] = {"A", "B", "C"};
    const auto r = RangeOfLayout(i, n, countA, countC);
    LayoutsNode->child(i)->setData(0, Qt::UserRole, QString::fromLatin1(kLetters[static_cast<int>(r)]));
  }
}

void TForm1::TreeView1Change(QTreeWidgetItem* node) {
  if (!node) return;
  if (node == InfoNode) {
    ShowPage(tsInfo);
  } else if (node == LayoutsNode) {
    ShowPage(tsGroup);
  } else if (node->parent() && node->parent() == LayoutsNode) {
    ShowPage(tsLayout);
    ShowLargeLayout(LayoutsNode->indexOfChild(node));
  }
}

void TForm1::FillLayoutGrid() {
  const int boxWidth = SG1->columnWidth(1) - 8;
  const int boxHeight = SG1->verticalHeader()->defaultSectionSize() - 8;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  ClearGridBitmaps();
  SG1->clearContents();
  SG1->setRowCount(1);
  HasCoverLayout = false;
  if (Form_ErrorList) Form_ErrorList->ClearLines();
  StripNonElements(Nodes.Group);

  QStringList missing;
  const QList<TXmlNode*> layouts = Nodes.Group ? Nodes.Group->ChildElements() : QList<TXmlNode*>();
  int row = 0;
  int page = 1;
  for (TXmlNode* layout : layouts) {
    if (row >= SG1->rowCount()) SG1->setRowCount(row + 1);
    QImage picture;
    if (Form_PageLayout) picture = Form_PageLayout->RenderLayout(layout, boxWidth, boxHeight, true, &missing);
    auto* thumb = new QTableWidgetItem();
    thumb->setData(Qt::DecorationRole, QPixmap::fromImage(ImageToBitmap(picture)));
    SG1->setItem(row, 1, thumb);
    if (ReadAttrText(layout, QStringLiteral("PLModel")).startsWith(u'C')) {
      page = 0;
      HasCoverLayout = true;
    }
    SG1->setItem(row, 2, new QTableWidgetItem(page != 0 ? LT(1011, page) : LT(1012)));
    ++row;
    ++page;
  }
  if (Form_ErrorList) Form_ErrorList->SetLines(missing);

  ControlsLoaded = false;
  MinA = ReadAttrInt(Nodes.Group, QStringLiteral("MinA"), 0);
  MinC = ReadAttrInt(Nodes.Group, QStringLiteral("MinC"), 0);
  if (!layouts.isEmpty())
    MarkGridRanges(ReadAttrInt(Nodes.Group, QStringLiteral("CountA"), 0),
                   ReadAttrInt(Nodes.Group, QStringLiteral("CountC"), 0));
  ControlsLoaded = true;
}

void TForm1::MarkGridRanges(int countA, int countC) {
  // Rows are counted from 1 below the header, as the list numbers them.
  const int rowCount = SG1->rowCount() + 1;
  for (int i = 1; i < rowCount; ++i) {
    QString letter;
    QColor colour;
    if (i <= countA) {
      letter = QStringLiteral("A");
      colour = QColor(255, 170, 170);
    } else if (i < rowCount - countC) {
      letter = QStringLiteral("B");
      colour = QColor(170, 255, 170);
    } else {
      letter = QStringLiteral("C");
      colour = QColor(170, 170, 255);
    }
    auto* cell = new QTableWidgetItem(letter);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setBackground(colour);
    SG1->setItem(i - 1, 0, cell);
  }
}

void TForm1::ClearGridBitmaps() {
  for (int r = 0; r < SG1->rowCount(); ++r)
    if (QTableWidgetItem* item = SG1->item(r, 1)) item->setData(Qt::DecorationRole, QVariant());
}

void TForm1::ShowLargeLayout(int index) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  Image2->clear();
  Image2->hide();
  Shape1->hide();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  TXmlNode* layout = GetLayoutNode(index);
  if (!layout || !Form_PageLayout) return;
  const QImage picture =
      Form_PageLayout->RenderLayout(layout, AdvPanel3->width() - 8, AdvPanel3->height() - 8, false, nullptr);
  const float w = static_cast<float>(picture.width());
  const float h = static_cast<float>(picture.height());
  LargeViewRatio = w + h > 0 ? w / (w + h) : 0.5f;
  PlaceLargeImage();
  // Drawn onto a white canvas: what the layout leaves transparent shows
  // white, not the frame shape behind the picture.
  QPixmap canvas(picture.size());
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
  }
  Image2->setPixmap(canvas);
  Image2->show();
}

void TForm1::PlaceLargeImage() {
  FitControlToAspect(Image2, LargeViewRatio, 8);
  Shape1->setGeometry(Image2->x() - 2, Image2->y() - 2, Image2->width() + 4, Image2->height() + 4);
  Shape1->show();
  Shape1->lower();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == AdvPanel3 && event->type() == QEvent::Resize &&
      AdvPageControl1->currentWidget() == tsLayout && Image2->isVisible()) {
    PlaceLargeImage();
    timerPokazDuzyUklad->stop();
    timerPokazDuzyUklad->start();
  }
  return platform::TForm::eventFilter(watched, event);
}

void TForm1::timerPokazDuzyUkladTimer() {
  timerPokazDuzyUklad->stop();
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (node && node->parent() == LayoutsNode && LayoutsNode) ShowLargeLayout(LayoutsNode->indexOfChild(node));
}

void TForm1::PlaceInfoPanel() {}

void TForm1::ShowInfoTexts() {}

void TForm1::ShowScenarioPicture() {
  QPixmap picture;
  if (HasDocument() && !XMLDoc1.FileName().isEmpty()) picture.load(PictureFileName(XMLDoc1.FileName()));
  if (picture.isNull()) picture.load(ProgramDir + QStringLiteral("ImgLP/InsertPhoto.png"));
  Image1->setPixmap(picture);
}

}  // namespace layoutplanner

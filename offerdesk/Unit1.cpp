#include "offerdesk/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "offerdesk/Unit_installer.h"
#include "offerdesk/Unit_interface.h"
#include "offerdesk/Unit_materials.h"
#include "offerdesk/Unit_parameters.h"
#include "offerdesk/Unit_standarddata.h"
#include "offerdesk/appevents.h"
#include "offerdesk/icons.h"
#include "platform/application.h"
#include "platform/captionpanel.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/imagelist.h"
#include "platform/inifile.h"
#include "platform/statusbar.h"

namespace offerdesk {

TForm1* Form1 = nullptr;

namespace {

const QString kOptions = QStringLiteral("Options");

QString Text(int number) { return common::FunPublic ? common::FunPublic->LangText(number) : QString(); }

bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

QAction* NewAction(QObject* list, const QString& name, const QString& caption, const QString& hint = {},
                   const QKeySequence& shortcut = {}) {
  auto* a = new QAction(caption, list);
  a->setObjectName(name);
  if (!hint.isEmpty()) a->setToolTip(hint);
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  return a;
}

}  // namespace

// --- TExeInfo -------------------------------------------------------------------

TExeInfo::TExeInfo(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

QString TExeInfo::FileVersion() const { return QStringLiteral(VANTOR_VERSION); }

// --- construction ------------------------------------------------------------------

TForm1::TForm1(QWidget* parent) : platform::TForm(QStringLiteral("Form1"), 1000, parent) {
  Form1 = this;
  db_ = std::make_unique<platform::Database>();
  tr_ = std::make_unique<platform::Transaction>(db_.get());
  tr_->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
  IBDatabase1 = db_.get();
  IBTransaction1 = tr_.get();

  BuildImageLists();
  BuildActions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolbar();
  layout->addWidget(ToolBar1);
  BuildCatalogue();
  layout->addWidget(AdvSplitter1, 1);
  StatusBar1 = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
  StatusBar1->AddPanel(170);
  StatusBar1->AddPanel(50);
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);

  ExeInfo1 = new TExeInfo(QStringLiteral("ExeInfo1"), this);
  ApplicationEvents1 = new TApplicationEvents(QStringLiteral("ApplicationEvents1"), this);
  ApplicationEvents1->OnError = [this](const QString& tag, const QString& message) { LogError(tag, message); };
  qApp->installEventFilter(ApplicationEvents1);
  // Errors that no handler caught go into the log only.
  platform::Application().SetErrorPolicy([](const QString& message) {
    if (Form1) Form1->LogError(QStringLiteral("U1.AEE.0"), message);
  });
  common::SetCommitWork([] {
    if (Form1) Form1->CommitWork();
  });
  focusConnection_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && (now == DBAdvGrid1 || now == DBAdvGrid2)) DBAdvGridX_OnEnter(static_cast<QTableView*>(now));
  });

  resize(905, 680);
  FormCreate();
}

TForm1::~TForm1() {
  // Closing and tearing down the widgets moves the focus; the handler must
  // not run on a form that is already half gone.
  disconnect(focusConnection_);
  FormDestroy();
  if (qApp) qApp->removeEventFilter(ApplicationEvents1);
  platform::Application().SetErrorPolicy({});
  common::SetCommitWork({});
  tr_.reset();
  db_.reset();
  IBDatabase1 = nullptr;
  IBTransaction1 = nullptr;
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildImageLists() {
  ImageList16 = new platform::TImageList(QStringLiteral("ImageList16"), 16, 16, this);
  ImageList16NA = new platform::TImageList(QStringLiteral("ImageList16NA"), 16, 16, this);
  for (int i = 0; i < icoCount16; ++i) {
    const QPixmap p = DrawIcon16(i);
    ImageList16->Add(p);
    ImageList16NA->Add(platform::TImageList::Disabled(p));
  }
  ImageList32 = new platform::TImageList(QStringLiteral("ImageList32"), 32, 32, this);
  ImageList32NA = new platform::TImageList(QStringLiteral("ImageList32NA"), 32, 32, this);
  for (int i = 0; i < icoCount32; ++i) {
    const QPixmap p = DrawIcon32(i);
    ImageList32->Add(p);
    ImageList32NA->Add(platform::TImageList::Disabled(p));
  }
}

void TForm1::BuildActions() {
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  auto icon32 = [this](int i) { return platform::IconFromLists(*ImageList32, ImageList32NA, i); };
  aDatabase = NewAction(ActionList1, QStringLiteral("aDatabase"), QStringLiteral("Database"));
  aDatabase->setIcon(icon32(ico32Database));
  aMaterials = NewAction(ActionList1, QStringLiteral("aMaterials"), QStringLiteral("Materials"));
  aMaterials->setIcon(icon32(ico32Materials));
  aParameters = NewAction(ActionList1, QStringLiteral("aParameters"), QStringLiteral("Parameters"));
  aParameters->setIcon(icon32(ico32Parameters));
  aCustomerData = NewAction(ActionList1, QStringLiteral("aCustomerData"), QStringLiteral("Customer Data"));
  aCustomerData->setIcon(icon32(ico32CustomerData));
  aInterface = NewAction(ActionList1, QStringLiteral("aInterface"), QStringLiteral("Interface"));
  aInterface->setIcon(icon32(ico32Interface));
  aInstaller = NewAction(ActionList1, QStringLiteral("aInstaller"), QStringLiteral("Installer"));
  aInstaller->setIcon(icon32(ico32Installer));
  aTranslator = NewAction(ActionList1, QStringLiteral("aTranslator"), QStringLiteral("Translator"), {},
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F9));
  aTranslator->setVisible(false);
  aTranslator->setShortcutContext(Qt::WindowShortcut);
  addAction(aTranslator);  // a hidden action still needs a widget for its shortcut

  connect(aDatabase, &QAction::triggered, this, [this] { aDatabaseExecute(); });
  connect(aMaterials, &QAction::triggered, this, [this] { aMaterialsExecute(); });
  connect(aParameters, &QAction::triggered, this, [this] { aParametersExecute(); });
  connect(aCustomerData, &QAction::triggered, this, [this] { aCustomerDataExecute(); });
  connect(aInterface, &QAction::triggered, this, [this] { aInterfaceExecute(); });
  connect(aInstaller, &QAction::triggered, this, [this] { aInstallerExecute(); });
  connect(aTranslator, &QAction::triggered, this, [this] { aTranslatorExecute(); });

  ActionList2 = new QObject(this);
  ActionList2->setObjectName(QStringLiteral("ActionList2"));
  auto icon16 = [this](int i) { return platform::IconFromLists(*ImageList16, ImageList16NA, i); };
  aDBExport = NewAction(ActionList2, QStringLiteral("aDBExport"), QStringLiteral("Export database to backup file"));
  aDBExport->setIcon(icon16(icoExport));
  aDBImport = NewAction(ActionList2, QStringLiteral("aDBImport"), QStringLiteral("Import database from backup file"));
  aDBImport->setIcon(icon16(icoImport));
  aDBSelect = NewAction(ActionList2, QStringLiteral("aDBSelect"), QStringLiteral("Database selection"));
  aDBSelect->setIcon(icon16(icoDatabase));
  connect(aDBExport, &QAction::triggered, this, [this] { aDBExportExecute(); });
  connect(aDBImport, &QAction::triggered, this, [this] { aDBImportExecute(); });
  connect(aDBSelect, &QAction::triggered, this, [this] { aDBSelectExecute(); });

  const QKeySequence ins(Qt::Key_Insert), del(Qt::Key_Delete), enter(Qt::Key_Return),
      up(Qt::CTRL | Qt::Key_Up), down(Qt::CTRL | Qt::Key_Down);
  aCategAdd = NewAction(ActionList2, QStringLiteral("aCategAdd"), QStringLiteral("Add"),
                        QStringLiteral("Add category"), ins);
  aCategDelete = NewAction(ActionList2, QStringLiteral("aCategDelete"), QStringLiteral("Delete"),
                           QStringLiteral("Delete category"), del);
  aCategEdit = NewAction(ActionList2, QStringLiteral("aCategEdit"), QStringLiteral("Edit"),
                         QStringLiteral("Edit Category"), enter);
  aCategUp = NewAction(ActionList2, QStringLiteral("aCategUp"), QStringLiteral("Up"),
                       QStringLiteral("Move category up"), up);
  aCategDown = NewAction(ActionList2, QStringLiteral("aCategDown"), QStringLiteral("Down"),
                         QStringLiteral("Move category down"), down);
  aCategExport = NewAction(ActionList2, QStringLiteral("aCategExport"), QStringLiteral("Export"));
  aCategImport = NewAction(ActionList2, QStringLiteral("aCategImport"), QStringLiteral("Import"));
  aAlbumAdd = NewAction(ActionList2, QStringLiteral("aAlbumAdd"), QStringLiteral("Add"),
                        QStringLiteral("Add album"), ins);
  aAlbumClone = NewAction(ActionList2, QStringLiteral("aAlbumClone"), QStringLiteral("Clone album"));
  aAlbumDelete = NewAction(ActionList2, QStringLiteral("aAlbumDelete"), QStringLiteral("Delete"),
                           QStringLiteral("Delete album"), del);
  aAlbumEdit = NewAction(ActionList2, QStringLiteral("aAlbumEdit"), QStringLiteral("Edit"),
                         QStringLiteral("Edit album"), enter);
  aAlbumUp = NewAction(ActionList2, QStringLiteral("aAlbumUp"), QStringLiteral("Up"),
                       QStringLiteral("Move album up"), up);
  aAlbumDown = NewAction(ActionList2, QStringLiteral("aAlbumDown"), QStringLiteral("Down"),
                         QStringLiteral("Move album down"), down);
  aAlbumExport = NewAction(ActionList2, QStringLiteral("aAlbumExport"), QStringLiteral("Export"));
  aAlbumImport = NewAction(ActionList2, QStringLiteral("aAlbumImport"), QStringLiteral("Import"));
  aCategAdd->setIcon(icon16(icoAdd));
  aAlbumAdd->setIcon(icon16(icoAdd));
  aCategDelete->setIcon(icon16(icoDelete));
  aAlbumDelete->setIcon(icon16(icoDelete));
  aCategEdit->setIcon(icon16(icoEdit));
  aAlbumEdit->setIcon(icon16(icoEdit));
  aCategUp->setIcon(icon16(icoUp));
  aAlbumUp->setIcon(icon16(icoUp));
  aCategDown->setIcon(icon16(icoDown));
  aAlbumDown->setIcon(icon16(icoDown));
  aCategExport->setIcon(icon16(icoExport));
  aAlbumExport->setIcon(icon16(icoExport));
  aCategImport->setIcon(icon16(icoImport));
  aAlbumImport->setIcon(icon16(icoImport));
  aAlbumClone->setIcon(icon16(icoClone));
}

void TForm1::BuildToolbar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(32, 32));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // The captions have to fit under the icons of 79-pixel buttons.
  QFont small = ToolBar1->font();
  small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
  for (const QAction* a : {aDatabase, aMaterials, aParameters, aCustomerData, aInterface, aInstaller})
    while (small.pointSizeF() > 6.0 && QFontMetrics(small).horizontalAdvance(a->text()) > 79 - 12)
      small.setPointSizeF(small.pointSizeF() - 0.5);
  ToolBar1->setFont(small);

  popupBazaDanych = new QMenu(this);
  popupBazaDanych->setObjectName(QStringLiteral("popupBazaDanych"));
  popupBazaDanych->addAction(aDBExport);
  popupBazaDanych->addAction(aDBImport);
  popupBazaDanych->addSeparator();
  popupBazaDanych->addAction(aDBSelect);

  int n = 0;
  auto addButton = [&](QAction* action) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QStringLiteral("ToolButton%1").arg(++n));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    b->setFixedSize(79, 52);
    b->setAutoRaise(true);
    ToolBar1->addWidget(b);
    return b;
  };
  QToolButton* dbButton = addButton(aDatabase);
  dbButton->setMenu(popupBazaDanych);
  dbButton->setPopupMode(QToolButton::MenuButtonPopup);
  addButton(aMaterials);
  addButton(aParameters);
  addButton(aCustomerData);
  addButton(aInterface);
  addButton(aInstaller);
}

void TForm1::BuildCatalogue() {
  AdvSplitter1 = new QSplitter(Qt::Vertical, this);
  AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
  AdvSplitter1->setChildrenCollapsible(false);

  auto makePanel = [&](const QString& name, const QString& caption, const QString& gridName, QTableView*& grid) {
    auto* panel = new platform::TCaptionPanel(name, AdvSplitter1);
    panel->SetCaption(caption);
    panel->setMinimumHeight(60);
    auto* content = new QVBoxLayout(panel->Content());
    content->setContentsMargins(0, 0, 0, 0);
    grid = new QTableView(panel->Content());
    grid->setObjectName(gridName);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    content->addWidget(grid);
    AdvSplitter1->addWidget(panel);
    return panel;
  };
  AdvPanel1 = makePanel(QStringLiteral("AdvPanel1"), QStringLiteral("Category"), QStringLiteral("DBAdvGrid1"),
                        DBAdvGrid1);
  AdvPanel2 = makePanel(QStringLiteral("AdvPanel2"), QStringLiteral("Album tamplates"),
                        QStringLiteral("DBAdvGrid2"), DBAdvGrid2);
  AdvSplitter1->setStretchFactor(0, 0);
  AdvSplitter1->setStretchFactor(1, 1);
  AdvSplitter1->setSizes({226, 680 - 226});
}

QString TForm1::Title() const { return platform::Application().Title(); }

QString TForm1::SettingsFileName() const {
  QString t = Title();
  t.remove(u' ');
  return t + QStringLiteral(".ini");
}

// --- the window's life ------------------------------------------------------------

void TForm1::FormCreate() {
  try {
    TranslatorLib.Load(platform::ProgramFolder());
    StatusBar1->SetPanelText(0, Title() + QStringLiteral("  (") + ExeInfo1->FileVersion() + u')');
    SetCaption(Title() + QStringLiteral("  -  []"));
    InitFolders();
    QString title = Title();
    title.remove(u' ');
    const QString logPath = DataFolder + title + QStringLiteral(".log");
    QString why;
    if (!LogStream.Open(logPath, &why))
      throw platform::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(logPath, why));
  } catch (...) {
    platform::ShowMessage(QStringLiteral("Error on 'FormCreate':\n") + platform::CurrentExceptionMessage());
  }
}

void TForm1::FormDestroy() {
  try {
    TranslatorLib.Unload();
    LogStream.Close();
  } catch (...) {
    LogError(QStringLiteral("U1.FD.118"), platform::CurrentExceptionMessage());
  }
}

void TForm1::InitFolders() {
  try {
    ProgramDir = platform::ProgramFolder();
    DocumentsDir = platform::WithTrailingBackslash(platform::DocumentsFolder());
    DataFolder = platform::DataFolder();
    PaletteDir = DataFolder + QStringLiteral("Palettes/");
  } catch (...) {
    LogError(QStringLiteral("U1.PK.321"), platform::CurrentExceptionMessage());
  }
}

void TForm1::FormShow() {
  try {
    ReadSettings();
    LoadAppIcon();
    if (common::FunPublic) common::FunPublic->LoadLanguage();
    FirstActivation = true;
    UpdateActions();
  } catch (...) {
    LogError(QStringLiteral("U1.FS.70"), platform::CurrentExceptionMessage());
  }
}

void TForm1::FormActivate() {
  try {
    if (FirstActivation) {
      QCoreApplication::processEvents();
      ConnectDatabase();
      FirstActivation = false;
      DBAdvGrid1->setFocus();
    }
    UpdateActions();
  } catch (...) {
    LogError(QStringLiteral("U1.FA.91"), platform::CurrentExceptionMessage());
  }
}

void TForm1::FormCloseQuery(bool& canClose) {
  canClose = TranslatorLib.HasClose() ? TranslatorLib.MayClose() : true;
}

void TForm1::FormClose() {
  try {
    IBDatabase1->Close();
    if (common::Form_Color) common::Form_Color->FreeSwatches();
    WriteSettings();
  } catch (...) {
    LogError(QStringLiteral("U1.FC.104"), platform::CurrentExceptionMessage());
  }
}

// --- settings ---------------------------------------------------------------------

void TForm1::ReadSettings() {
  try {
    // DataFolder still holds the folder InitFolders computed.
    const QString path = DataFolder + SettingsFileName();
    platform::TIniFile ini(path);
    DataFolder = ini.ReadString(kOptions, QStringLiteral("DataDir"), DataFolder);
    DatabasePath = ini.ReadString(kOptions, QStringLiteral("Database"), DataFolder + QStringLiteral("MASTER20.FDB"));
    BackupFolder = ini.ReadString(kOptions, QStringLiteral("BackupDir"), DocumentsDir);
    ExportFolder = ini.ReadString(kOptions, QStringLiteral("ExportDir"), DocumentsDir);
    InnoSetupPath = ini.ReadString(kOptions, QStringLiteral("InnoSetup"), QString());
    InstallScriptPath = ini.ReadString(kOptions, QStringLiteral("SkryptISS"), QString());
    CompilerLauncher = ini.ReadString(kOptions, QStringLiteral("CompilerLauncher"), QStringLiteral("wine"));
    if (!DirectoryExists(BackupFolder)) BackupFolder = DocumentsDir;
    if (!DirectoryExists(ExportFolder)) ExportFolder = DocumentsDir;
    IBDatabase1->SetLogin(platform::ReadDatabaseLogin(path));
    if (common::Form_Color) common::Form_Color->LoadColorSettings(ini);
  } catch (...) {
    LogError(QStringLiteral("U1.WI.350"), platform::CurrentExceptionMessage());
  }
}

void TForm1::WriteSettings() {
  try {
    // Into the folder DataFolder names now: after a database was selected in
    // another folder, that is where the settings go.
    const QString path = DataFolder + SettingsFileName();
    platform::TIniFile ini(path);
    ini.WriteString(kOptions, QStringLiteral("DataDir"), DataFolder);
    ini.WriteString(kOptions, QStringLiteral("Database"), DatabasePath);
    ini.WriteString(kOptions, QStringLiteral("BackupDir"), BackupFolder);
    ini.WriteString(kOptions, QStringLiteral("ExportDir"), ExportFolder);
    ini.WriteString(kOptions, QStringLiteral("InnoSetup"), InnoSetupPath);
    ini.WriteString(kOptions, QStringLiteral("SkryptISS"), InstallScriptPath);
    ini.WriteString(kOptions, QStringLiteral("CompilerLauncher"), CompilerLauncher);
    if (common::Form_Color) common::Form_Color->SaveColorSettings(ini);
    QString why;
    if (!ini.UpdateFile(&why)) throw platform::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, why));
  } catch (...) {
    LogError(QStringLiteral("U1.ZI.374"), platform::CurrentExceptionMessage());
  }
}

void TForm1::LoadAppIcon() {
  try {
    const QString path = ProgramDir + QStringLiteral("OfferDesk.ico");
    if (QFileInfo(path).isFile()) {
      const QIcon icon(path);
      if (!icon.isNull()) qApp->setWindowIcon(icon);
    }
  } catch (...) {
  }
}

// --- actions ----------------------------------------------------------------------

ListPosition TForm1::CategoryPosition() const {
  ListPosition p;
  p.focused = DBAdvGrid1 && DBAdvGrid1->hasFocus();
  return p;
}

ListPosition TForm1::AlbumPosition() const {
  ListPosition p;
  p.focused = DBAdvGrid2 && DBAdvGrid2->hasFocus();
  return p;
}

ActionInputs TForm1::CurrentActionInputs() const {
  ActionInputs in;
  in.connected = IBDatabase1 && IBDatabase1->Connected();
  in.categories = CategoryPosition();
  in.albums = AlbumPosition();
  return in;
}

void TForm1::UpdateActions() {
  const ActionStates s = ComputeActionStates(CurrentActionInputs());
  aDBExport->setEnabled(s.aDBExport);
  aDBImport->setEnabled(s.aDBImport);
  aMaterials->setEnabled(s.aMaterials);
  aParameters->setEnabled(s.aParameters);
  aCustomerData->setEnabled(s.aCustomerData);
  aInterface->setEnabled(s.aInterface);
  aInstaller->setEnabled(s.aInstaller);
  aDatabase->setEnabled(s.aDatabase);
  aDBSelect->setEnabled(s.aDBSelect);
  aCategAdd->setEnabled(s.aCategAdd);
  aCategDelete->setEnabled(s.aCategDelete);
  aCategEdit->setEnabled(s.aCategEdit);
  aCategUp->setEnabled(s.aCategUp);
  aCategDown->setEnabled(s.aCategDown);
  aCategExport->setEnabled(s.aCategExport);
  aCategImport->setEnabled(s.aCategImport);
  aAlbumAdd->setEnabled(s.aAlbumAdd);
  aAlbumClone->setEnabled(s.aAlbumClone);
  aAlbumDelete->setEnabled(s.aAlbumDelete);
  aAlbumEdit->setEnabled(s.aAlbumEdit);
  aAlbumUp->setEnabled(s.aAlbumUp);
  aAlbumDown->setEnabled(s.aAlbumDown);
  aAlbumExport->setEnabled(s.aAlbumExport);
  aAlbumImport->setEnabled(s.aAlbumImport);
}

void TForm1::DBAdvGridX_OnEnter(QTableView* grid) {
  if (grid == DBAdvGrid1 || grid == DBAdvGrid2) UpdateActions();
}

void TForm1::aDatabaseExecute() {}

void TForm1::aDBExportExecute() {}

void TForm1::aDBImportExecute() {}

void TForm1::aDBSelectExecute() {}

void TForm1::aMaterialsExecute() { Form_Materials->ShowModal(); }

void TForm1::aParametersExecute() { Form_Parameters->ShowModal(); }

void TForm1::aCustomerDataExecute() {
  try {
    const QString mode =
        Form_Parameters->GetParameter(QStringLiteral("klient"), QStringLiteral("dane_typ"), QString());
    if (mode == QStringLiteral("GRID")) {
      Form_StandardData->SetCaption(aCustomerData->text());
      Form_StandardData->TableName = QStringLiteral("DANEKLIENTA");
      Form_StandardData->ShowSymbolColumn = false;
      Form_StandardData->ShowModal();
    } else {
      platform::ShowMessage(Text(1003) + u'\n' + Text(1004));
    }
  } catch (...) {
    LogError(QStringLiteral("U1.aCDE.254"), platform::CurrentExceptionMessage());
  }
}

void TForm1::aInterfaceExecute() { Form_Interface->ShowModal(); }

void TForm1::aInstallerExecute() {
  IBDatabase1->Close();
  Form_Installer->ShowModal();
  ConnectDatabase();
  UpdateActions();
}

void TForm1::aTranslatorExecute() {
  if (!TranslatorLib.HasGenerate() || !common::FunPublic) return;
  TranslatorLib.Generate(qApp, common::FunPublic->LangStrings->Text(),
                         [this](const QString& message) { TranslatorMessage(message); });
}

void TForm1::TranslatorMessage(const QString& text) {
  if (text == QStringLiteral("RELOAD") && common::FunPublic) common::FunPublic->LoadLanguage();
}

// --- log and database ------------------------------------------------------------

void TForm1::LogError(const QString& tag, const QString& message, bool show) {
  LogStream.Write(tag, message);
  if (show) platform::ShowMessage(tag + u'\n' + message);
}

void TForm1::ConnectDatabase() {
  try {
    // A server name ("host:path", "host/port:path") has no local file to look for.
    if (platform::IsServerDatabaseName(DatabasePath) || QFileInfo(DatabasePath).isFile()) {
      try {
        IBDatabase1->SetDatabaseName(DatabasePath);
        IBDatabase1->Open();
        SetCaption(Title() + QStringLiteral("  -  [") + DatabasePath + u']');
        CompanyIdent = Form_Parameters->GetParameter(QStringLiteral("firma"), QStringLiteral("kident"), QString());
      } catch (...) {
        const QString message = platform::CurrentExceptionMessage();
        platform::Dialogs().Beep();
        platform::ShowMessage(Text(1005) + u'\n' + message);
      }
    } else {
      platform::Dialogs().Beep();
      platform::ShowMessage(Text(1006) + u'\n' + DatabasePath);
    }
  } catch (...) {
    LogError(QStringLiteral("U1.PDBM.481"), platform::CurrentExceptionMessage());
  }
}

void TForm1::CommitWork() {
  try {
    IBTransaction1->CommitRetaining();
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    platform::ShowMessage(Text(1007));
    RollbackWork();
    LogError(QStringLiteral("U1.ZT.497"), message);
  }
}

void TForm1::RollbackWork() {
  try {
    IBTransaction1->RollbackRetaining();
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    platform::ShowMessage(Text(1008));
    LogError(QStringLiteral("U1.WT.512"), message);
  }
}

}  // namespace offerdesk

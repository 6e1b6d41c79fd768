/*
 * Main window of the order extractor: two file panes above a log pane, with actions that browse,
 * create and delete folders and depack the selected export files. The source pane lists folders
 * and *.export files and the destination pane lists every file. ListFolder refills a pane from its
 * PaneDir entry. For the source pane it also preselects export files and restarts a short timer
 * that recomputes which actions are enabled. A depack run sets Busy and runInProgress_, disables
 * the controls through UpdateActions, passes the selected files to Form_Depack and takes its
 * events in OnDepackEvent. Closing during a run only requests a stop, and RunDepack closes the
 * window once the run has unwound.
 */
#include "orderextractor/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/Unit_funpublic.h"
#include "orderextractor/depack/Unit_depack.h"
#include "orderextractor/Unit_options.h"
#include "orderextractor/depack/Unit_progress.h"
#include "orderextractor/resources.h"
#include "orderextractor/texts.h"
#include "platform/ui/application.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/inifile.h"
#include "platform/ui/statusbar.h"
#include "platform/text/textutil.h"

namespace orderextractor {

// Set by the constructor and cleared by the destructor, but only while it still points at that
// form.
TForm1* Form1 = nullptr;

// Colours of the log lines: errors, written files and the run summary, as OnDepackEvent and
// RunDepack use them.
const QColor TForm1::clError(255, 0, 0);
const QColor TForm1::clWritten(0, 128, 0);
const QColor TForm1::clSummary(0, 0, 255);

namespace {

// The ini section that holds every setting of this window.
const QString kSection = QStringLiteral("Dane");
// Compared exactly by ExtractFileExt callers, while AddFolderEntries matches it without regard to
// case.
const QString kExport = QStringLiteral(".export");
const QString kUp = QStringLiteral("..");

// Shorthand for the language texts by number.
template <typename... A>
QString LT(int number, const A&... args) {
  return LangText(number, args...);
}

// Names sort as the file list box sorts them: alphabetically without regard
// to case (ties by exact text, so the order is stable).
bool NameLess(const QString& a, const QString& b) {
  // "apple" sorts before "Banana". "B" and "b" compare equal without case, so the exact comparison
  // puts "B" first.
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

// One icon per kind of entry (folder, or file by its extension).
QIcon EntryIcon(const QFileInfo& fi, bool isDir) {
  // Provider and cache live for the program's run. The key is "/" for folders or the lower-case
  // suffix, so "a.JPG" and "b.jpg" share one icon, and files without a suffix share the key "".
  static QFileIconProvider provider;
  static QHash<QString, QIcon> cache;
  const QString key = isDir ? QStringLiteral("/") : fi.suffix().toLower();
  auto it = cache.find(key);
  if (it != cache.end()) return *it;
  QIcon icon = isDir ? provider.icon(QFileIconProvider::Folder) : provider.icon(fi);
  // When the theme has no icon for the entry, the generic folder or file icon is used instead.
  if (icon.isNull()) icon = provider.icon(isDir ? QFileIconProvider::Folder : QFileIconProvider::File);
  cache.insert(key, icon);
  return icon;
}

// The volumes the drive boxes offer: where a user keeps files, not the
// system's own memory and kernel file systems.
bool IsUserVolume(const QStorageInfo& v) {
  if (!v.isValid() || !v.isReady()) return false;
  const QString root = v.rootPath();
  // The root volume is always offered, whatever its file system type.
  if (root == u'/') return true;
  static const QStringList kSkipTypes{"tmpfs", "devtmpfs", "ramfs", "squashfs", "overlay", "autofs", "proc",
                                      "sysfs", "cgroup", "cgroup2", "devpts", "efivarfs", "tracefs", "debugfs"};
  if (kSkipTypes.contains(QString::fromLatin1(v.fileSystemType()))) return false;
  static const QStringList kSkipRoots{"/proc", "/sys", "/dev", "/run", "/snap", "/boot", "/var/lib"};
  for (const QString& r : kSkipRoots)
    if (root == r || root.startsWith(r + u'/')) return root.startsWith(QStringLiteral("/run/media/"));
  // Any other volume must have an existing directory as its root.
  return QFileInfo(root).isDir();
}

// Returns the first selected item in row order, not in the order the user selected items.
QListWidgetItem* FirstSelected(const QListWidget* list) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) return list->item(i);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// List view and its item drawing

TFileListView::TFileListView(const QString& name, QWidget* parent) : QListWidget(parent) {
  setObjectName(name);
  // List mode flowing top to bottom with wrapping fills columns. Adjust lays the items out again
  // whenever the view is resized.
  setViewMode(QListView::ListMode);
  setFlow(QListView::TopToBottom);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(16, 16));
  // The delegate is parented to the view, so it lives as long as the view does.
  setItemDelegate(new TListItemDelegate(this));
}

void TFileListView::keyPressEvent(QKeyEvent* e) {
  // The base class runs first, so the current item and the selection have already moved when the
  // form reacts to Return or Backspace.
  QListWidget::keyPressEvent(e);
  Q_EMIT keyPressed(e->key());
}

QColor TListItemDelegate::LabelColor(bool selected, bool listHasFocus) {
  // Unselected labels are white. A selected label is darker while the list has focus and grey
  // otherwise.
  if (!selected) return QColor(255, 255, 255);
  return listHasFocus ? QColor(166, 202, 240) : QColor(204, 204, 204);
}

void TListItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o = option;
  initStyleOption(&o, index);
  const QRect r = o.rect;
  // A 16 by 16 icon, 2 pixels from the left and centred vertically in the row.
  const QRect iconRect(r.left() + 2, r.top() + (r.height() - 16) / 2, 16, 16);
  if (!o.icon.isNull())
    o.icon.paint(p, iconRect, Qt::AlignCenter, (o.state & QStyle::State_Enabled) ? QIcon::Normal : QIcon::Disabled);
  const int textWidth = o.fontMetrics.horizontalAdvance(o.text);
  // The label begins 3 pixels right of the icon and is only as wide as the text plus 10, so the
  // fill does not span the whole column.
  const QRect label(iconRect.right() + 3, r.top(), textWidth + 10, r.height() - 1);
  const bool selected = o.state & QStyle::State_Selected;
  const QWidget* list = o.widget;
  const QColor fill = LabelColor(selected, list && list->hasFocus());
  p->save();
  p->setPen(fill);
  p->setBrush(fill);
  p->drawRect(label.adjusted(0, 0, -1, 0));
  p->setPen((o.state & QStyle::State_Enabled) ? o.palette.color(QPalette::Active, QPalette::Text)
                                               : o.palette.color(QPalette::Disabled, QPalette::Text));
  p->setFont(o.font);
  p->drawText(label.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, o.text);
  // The dotted focus frame is drawn over the label only, matching the fill.
  if (o.state & QStyle::State_HasFocus) {
    QPen pen(QColor(0, 0, 0));
    pen.setStyle(Qt::DotLine);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawRect(label.adjusted(0, 0, -1, 0));
  }
  p->restore();
}

QSize TListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o = option;
  initStyleOption(&o, index);
  // Mirrors paint: 2 + 16 + 3 + text + 10, plus 8 between columns. A text 50 pixels wide gives a
  // width of 89.
  const int w = 2 + 16 + 3 + o.fontMetrics.horizontalAdvance(o.text) + 10 + 8;
  // At least 18 pixels high, so the 16-pixel icon always fits.
  const int h = std::max(18, o.fontMetrics.height() + 4);
  return QSize(w, h);
}

// ---------------------------------------------------------------------------
// Construction (the form's create handler runs at the end)

TForm1::TForm1(TProgramResources& res) : platform::TForm(QStringLiteral("Form1"), 1000), res_(res) {
  // Assigned before anything is built, so code that runs during construction already sees the form
  // through the global.
  Form1 = this;
  SetCaption(QStringLiteral("Order Extractor 2"));
  resize(1000, 700);

  // Actions must exist before the menu and the panes, because both add them.
  BuildActions();
  BuildMenu();
  BuildPanes();

  timerFirstStart = new QTimer(this);
  timerFirstStart->setObjectName(QStringLiteral("timerFirstStart"));
  // Single-shot. FormShow starts it, and its handler ends the start-up busy state.
  timerFirstStart->setInterval(50);
  timerFirstStart->setSingleShot(true);
  connect(timerFirstStart, &QTimer::timeout, this, &TForm1::timerFirstStartTimer);
  timerAktualizujPasekStatusu = new QTimer(this);
  timerAktualizujPasekStatusu->setObjectName(QStringLiteral("timerAktualizujPasekStatusu"));
  // Single-shot and restarted on each selection change, so a burst of changes leads to a single
  // UpdateActions call 200 ms after the last one.
  timerAktualizujPasekStatusu->setInterval(200);
  timerAktualizujPasekStatusu->setSingleShot(true);
  connect(timerAktualizujPasekStatusu, &QTimer::timeout, this, &TForm1::timerAktualizujPasekStatusuTimer);

  // The connection is kept so the destructor can cut it before any widget goes away.
  focusConnection_ =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { PaneFocusChanged(now); });

  // FormCreate
  try {
    // LogLine and StatusBar1 already exist here, because BuildPanes ran above.
    ClearLog();
    StatusBar1->SetPanelText(0, platform::Application().Title() + QStringLiteral("  (") +
                                    QStringLiteral(VANTOR_VERSION) + u')');
    activeFrom_ = QColor(49, 106, 197);
    activeTo_ = QColor(166, 202, 240);
    inactiveFrom_ = QColor(128, 128, 128);
    inactiveTo_ = QColor(204, 204, 204);
    // The source pane starts out drawn as active.
    ApplyPaneColors(AdvPanel1, true);
    ApplyPaneColors(AdvPanel2, false);
  } catch (...) {
    LogLine(QStringLiteral("Form Create Error: ") + platform::CurrentExceptionMessage(), clError, true);
  }
}

TForm1::~TForm1() {
  // Closing and tearing down the widgets moves the focus; the handler must
  // not run on a form that is already half gone.
  disconnect(focusConnection_);
  // As in FormCloseQuery, the folder is not removed while a run may still be writing into it.
  if (!runInProgress_) DeleteTempFolder();
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildActions() {
  // A plain parent object that only groups the actions.
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  QStyle* st = style();
  auto make = [&](const char* name, const char* caption, const char* hint, QStyle::StandardPixmap icon,
                  void (TForm1::*handler)()) {
    QAction* a = platform::NewAction(ActionList1, st, name, QString::fromUtf8(caption), QString::fromUtf8(hint),
                                     QString::fromUtf8(hint), icon);
    // Each action calls its handler directly. Enabling or disabling the action covers both the
    // menu entry and the tool button.
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  aSourceDir = make("aSourceDir", "Choose", "Select source folder", QStyle::SP_DirOpenIcon, &TForm1::aSourceDirExecute);
  aDestDir = make("aDestDir", "Choose", "Select destination folder", QStyle::SP_DirOpenIcon, &TForm1::aDestDirExecute);
  aReload1 = make("aReload1", "Reload", "Reload source folder", QStyle::SP_BrowserReload, &TForm1::aReload1Execute);
  aReload2 =
      make("aReload2", "Reload", "Reload destination folder", QStyle::SP_BrowserReload, &TForm1::aReload2Execute);
  aDepackThumb = make("aDepackThumb", "Depack to thumbnails", "Depack export files to thumbnails",
                      QStyle::SP_FileDialogContentsView, &TForm1::aDepackThumbExecute);
  aDepackFull = make("aDepackFull", "Depack full pages", "Depack export files to full pages",
                     QStyle::SP_FileDialogDetailedView, &TForm1::aDepackFullExecute);
  aDir2like1 = make("aDir2like1", "Destination folder as source folder", "Destination folder as source folder",
                    QStyle::SP_ArrowRight, &TForm1::aDir2like1Execute);
  aNewDir = make("aNewDir", "New folder", "New folder", QStyle::SP_FileDialogNewFolder, &TForm1::aNewDirExecute);
  aDelete = make("aDelete", "Delete", "Deleting files/directories", QStyle::SP_TrashIcon, &TForm1::aDeleteExecute);
  aOptions = make("aOptions", "Options", "", QStyle::SP_CustomBase, &TForm1::aOptionsExecute);
  aTranslator = make("aTranslator", "aTranslator", "", QStyle::SP_CustomBase, &TForm1::aTranslatorExecute);
  // The translator has no menu entry. Adding it to the form lets its shortcut work anywhere in the
  // window.
  aTranslator->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F9));
  aTranslator->setShortcutContext(Qt::WindowShortcut);
  addAction(aTranslator);
}

void TForm1::BuildMenu() {
  AdvMainMenu1 = new QMenuBar(this);
  AdvMainMenu1->setObjectName(QStringLiteral("AdvMainMenu1"));
  Sourcefolder1 = AdvMainMenu1->addMenu(QStringLiteral("Source folder"));
  Sourcefolder1->setObjectName(QStringLiteral("Sourcefolder1"));
  Sourcefolder1->addAction(aSourceDir);
  Sourcefolder1->addAction(aReload1);
  Sourcefolder1->addSeparator();
  Sourcefolder1->addAction(aDepackThumb);
  Sourcefolder1->addAction(aDepackFull);
  Destinationfolder1 = AdvMainMenu1->addMenu(QStringLiteral("Destination folder"));
  Destinationfolder1->setObjectName(QStringLiteral("Destinationfolder1"));
  Destinationfolder1->addAction(aDestDir);
  Destinationfolder1->addAction(aReload2);
  Destinationfolder1->addAction(aDir2like1);
  Destinationfolder1->addSeparator();
  Destinationfolder1->addAction(aNewDir);
  Destinationfolder1->addAction(aDelete);
  Tools1 = AdvMainMenu1->addMenu(QStringLiteral("Tools"));
  Tools1->setObjectName(QStringLiteral("Tools1"));
  Tools1->addAction(aOptions);
}

void TForm1::BuildPanes() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The menu bar goes into the layout's menu slot, above the splitter.
  layout->setMenuBar(AdvMainMenu1);

  AdvSplitter1 = new QSplitter(Qt::Vertical, this);
  AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
  AdvSplitter1->setChildrenCollapsible(false);
  // The two panes inside Panes are placed by FormResize rather than by a layout, so the form
  // filters its resize events.
  Panes = new QWidget(AdvSplitter1);
  Panes->setMinimumSize(240, 160);
  Panes->installEventFilter(this);

  auto makePane = [&](const char* outer, const char* inner, const char* caption, QLabel*& label, QToolBar*& bar,
                      QComboBox*& drive, TFileListView*& list, platform::TCaptionPanel*& innerPanel, int pane) {
    auto* panel = new platform::TCaptionPanel(QString::fromLatin1(outer), Panes);
    panel->SetCaption(QString::fromUtf8(caption));
    auto* v = new QVBoxLayout(panel->Content());
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    label = new QLabel(panel->Content());
    label->setObjectName(pane == 1 ? QStringLiteral("Label1") : QStringLiteral("Label2"));
    label->setTextFormat(Qt::PlainText);
    // An ignored horizontal size keeps a long folder path from widening the pane; the label is
    // clipped instead.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(label);
    bar = new QToolBar(panel->Content());
    bar->setObjectName(pane == 1 ? QStringLiteral("ToolBar1") : QStringLiteral("ToolBar2"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    drive = new QComboBox(bar);
    drive->setObjectName(pane == 1 ? QStringLiteral("DriveCB1") : QStringLiteral("DriveCB2"));
    // A steady width, whatever volumes are mounted and wherever the folder
    // lies, so the tool bar's buttons stay where the user knows them. A
    // longer entry shows whole in the open list.
    drive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    drive->setMinimumContentsLength(16);
    drive->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    drive->setFocusPolicy(Qt::StrongFocus);
    bar->addWidget(drive);
    v->addWidget(bar);
    innerPanel = new platform::TCaptionPanel(QString::fromLatin1(inner), panel->Content());
    innerPanel->SetCaptionVisible(false);
    auto* iv = new QVBoxLayout(innerPanel->Content());
    iv->setContentsMargins(0, 0, 0, 0);
    list = new TFileListView(pane == 1 ? QStringLiteral("ListView1") : QStringLiteral("ListView2"),
                             innerPanel->Content());
    iv->addWidget(list);
    // A stretch of 1 gives the list all the height the label and the tool bar leave.
    v->addWidget(innerPanel, 1);
    panel->installEventFilter(this);
    return panel;
  };
  AdvPanel1 = makePane("AdvPanel1", "AdvPanel3", "Source folder (*.export)", Label1, ToolBar1, DriveCB1, ListView1,
                       AdvPanel3, 1);
  AdvPanel2 = makePane("AdvPanel2", "AdvPanel4", "Destination folder  (*.*)", Label2, ToolBar2, DriveCB2, ListView2,
                       AdvPanel4, 2);
  // The same actions as the menus, so UpdateActions enables both places at once.
  ToolBar1->addAction(aSourceDir);
  ToolBar1->addAction(aReload1);
  ToolBar1->addSeparator();
  ToolBar1->addAction(aDepackThumb);
  ToolBar1->addAction(aDepackFull);
  ToolBar2->addAction(aDestDir);
  ToolBar2->addAction(aReload2);
  ToolBar2->addAction(aDir2like1);
  ToolBar2->addSeparator();
  ToolBar2->addAction(aNewDir);
  ToolBar2->addAction(aDelete);

  AdvPanel5 = new platform::TCaptionPanel(QStringLiteral("AdvPanel5"), AdvSplitter1);
  AdvPanel5->SetCaptionVisible(false);
  AdvPanel5->installEventFilter(this);
  auto* lv = new QVBoxLayout(AdvPanel5->Content());
  lv->setContentsMargins(0, 0, 0, 0);
  RichEdit1 = new QTextEdit(AdvPanel5->Content());
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setAcceptRichText(false);
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Long lines (a deep destination folder) wrap, so the start of every line
  // stays in view; the pane scrolls only vertically.
  RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
  RichEdit1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lv->addWidget(RichEdit1);

  AdvSplitter1->addWidget(Panes);
  AdvSplitter1->addWidget(AdvPanel5);
  // Extra height on resize goes to the panes; the log keeps its size.
  AdvSplitter1->setStretchFactor(0, 1);
  AdvSplitter1->setStretchFactor(1, 0);
  AdvSplitter1->setSizes({500, 150});
  layout->addWidget(AdvSplitter1, 1);

  StatusBar1 = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
  StatusBar1->AddPanel(0);
  StatusBar1->setSizeGripEnabled(true);
  layout->addWidget(StatusBar1);

  // activated fires only on a user choice, never on the programmatic changes SetDriveBox makes.
  connect(DriveCB1, &QComboBox::activated, this, [this](int) { DriveCB1Change(); });
  connect(DriveCB2, &QComboBox::activated, this, [this](int) { DriveCB2Change(); });
  connect(ListView1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ListView1DblClick(); });
  connect(ListView2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ListView2DblClick(); });
  connect(ListView1, &TFileListView::keyPressed, this, &TForm1::ListView1KeyPress);
  connect(ListView2, &TFileListView::keyPressed, this, &TForm1::ListView2KeyPress);
  // Only the source pane's selection decides which depack actions are enabled.
  connect(ListView1, &QListWidget::itemSelectionChanged, this, &TForm1::ListView1SelectItem);
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

void TForm1::FormShow() {
  bool hourglass = false;
  try {
    // The language is loaded before any text that depends on it is shown.
    if (common::FunPublic) common::FunPublic->LoadLanguage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hourglass = true;
    InitFolders();
    ReadSettings();
    LoadAppIcon();
    SetDriveBox(DriveCB1, SourceDir);
    SetDriveBox(DriveCB2, DestDir);
    ListFolder(1);
    ListFolder(2);
    ListView1->setFocus();
    // Keeps every control disabled until the first-start timer has run, after the event loop
    // resumes.
    Busy = true;
    UpdateActions();
    timerFirstStart->start();
  } catch (...) {
    // The first-start timer will not run: give the cursor back here.
    if (hourglass && !timerFirstStart->isActive()) QApplication::restoreOverrideCursor();
    LogLine(QStringLiteral("Form Show Error: ") + platform::CurrentExceptionMessage(), clError, true);
  }
}

void TForm1::timerFirstStartTimer() {
  timerFirstStart->stop();
  Busy = false;
  UpdateActions();
  ListView1->setFocus();
  // Restored only when an override cursor is set, so a second restore cannot occur.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TForm1::InitFolders() {
  // Errors thrown here, including a failed temporary folder, end in FormShow's catch.
  res_.InitFolders();
  if (!tempDir_) {
    // A private folder of our own: nothing else in the shared temporary
    // folder can be caught by its removal at close.
    tempDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Vantor_nv2oe-XXXXXX"));
    // The folder outlives its object's scope and is removed only through DeleteTempFolder.
    tempDir_->setAutoRemove(false);
    if (!tempDir_->isValid()) throw platform::Error(tempDir_->errorString());
  }
  // The trailing separator lets later code append file names directly.
  TempDir = platform::WithTrailingBackslash(tempDir_->path());
}

void TForm1::ReadSettings() {
  try {
    platform::TIniFile ini(res_.SettingsPath());
    const QString& docs = res_.DocumentsDir;
    // Each folder defaults to the documents folder and gets a trailing separator, which
    // ListFolder, OpenListItem and the delete code rely on when they append names.
    SourceDir = platform::WithTrailingBackslash(ini.ReadString(kSection, QStringLiteral("Katalog1"), docs));
    DestDir = platform::WithTrailingBackslash(ini.ReadString(kSection, QStringLiteral("Katalog2"), docs));
    OpenSaveDir = platform::WithTrailingBackslash(ini.ReadString(kSection, QStringLiteral("OpenSaveDir"), docs));
    res_.OutputFormat = ini.ReadInteger(kSection, QStringLiteral("OutputFormat"), 0);
    res_.MultiPdfName = ini.ReadString(kSection, QStringLiteral("MultiPdfName"), QStringLiteral("Album.pdf"));
    res_.AskPdfName = ini.ReadBool(kSection, QStringLiteral("AskPdfName"), false);
    res_.ConfirmFullUnpack = ini.ReadBool(kSection, QStringLiteral("ConfirmFullUnpack"), false);
    FillerModulus = ini.ReadInteger(kSection, QStringLiteral("FillerModulus"), 13);
    // A zero or negative stored value falls back to the default of 13.
    if (FillerModulus <= 0) FillerModulus = 13;
  } catch (...) {
    LogLine(QStringLiteral("Error U1.WINI.499: ") + platform::CurrentExceptionMessage(), clError, true);
  }
}

void TForm1::WriteSettings() {
  try {
    // The data folder may not exist yet on the first run.
    QDir().mkpath(res_.DataFolder);
    platform::TIniFile ini(res_.SettingsPath());
    ini.WriteString(kSection, QStringLiteral("Katalog1"), SourceDir);
    ini.WriteString(kSection, QStringLiteral("Katalog2"), DestDir);
    ini.WriteString(kSection, QStringLiteral("OpenSaveDir"), OpenSaveDir);
    ini.WriteInteger(kSection, QStringLiteral("OutputFormat"), res_.OutputFormat);
    ini.WriteString(kSection, QStringLiteral("MultiPdfName"), res_.MultiPdfName);
    ini.WriteBool(kSection, QStringLiteral("AskPdfName"), res_.AskPdfName);
    ini.WriteBool(kSection, QStringLiteral("ConfirmFullUnpack"), res_.ConfirmFullUnpack);
    ini.WriteInteger(kSection, QStringLiteral("FillerModulus"), FillerModulus);
    QString error;
    // A failure to write the ini file is routed into the same catch as the other errors.
    if (!ini.UpdateFile(&error)) throw platform::Error(error);
  } catch (...) {
    LogLine(QStringLiteral("Error U1.ZINI.524: ") + platform::CurrentExceptionMessage(), clError, true);
  }
}

void TForm1::LoadAppIcon() {
  platform::LoadApplicationIcon(res_.ProgramDir + QStringLiteral("OrderExtractor.ico"));
}

void TForm1::FormCloseQuery(bool& canClose) {
  // The translator can veto the close outright.
  if (!res_.Translator.MayClose()) {
    canClose = false;
    return;
  }
  if (runInProgress_) {
    // The run is stopped first; the window closes once it has unwound, so
    // the temporary folder is never removed under a write.
    closePending_ = true;
    // The stop is requested through the progress form when it exists; without one, the busy and
    // running flags are cleared directly.
    if (Form_Progress)
      Form_Progress->btnStopClick();
    else {
      Busy = false;
      if (Form_Depack) Form_Depack->Running = false;
    }
    // RunDepack calls close() again after the run returns, and that second attempt passes because
    // runInProgress_ is false by then.
    canClose = false;
  }
}

void TForm1::FormClose() {
  try {
    WriteSettings();
    DeleteTempFolder();
  } catch (...) {
  }
  closed_ = true;
}

bool TForm1::DeleteTempFolder() {
  // With no folder there is nothing to remove. The object is reset either way, so a second call
  // returns true at once.
  if (!tempDir_) return true;
  const bool ok = tempDir_->remove();
  tempDir_.reset();
  return ok;
}

void TForm1::FormResize() {
  const int w = Panes->width();
  const int h = Panes->height();
  // The width is split in half, with any odd pixel going to the right pane: 801 gives 400 and 401.
  AdvPanel1->setGeometry(0, 0, w / 2, h);
  AdvPanel2->setGeometry(w / 2, 0, w - w / 2, h);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panes && event->type() == QEvent::Resize) {
    FormResize();
  } else if (event->type() == QEvent::MouseButtonPress) {
    // A click on the source pane's frame or on the log frame focuses the source list; a click on
    // the destination frame focuses the destination list.
    if (watched == AdvPanel1 || watched == AdvPanel5) AdvPanel1_OnClick();
    if (watched == AdvPanel2) AdvPanel2_OnClick();
  }
  // The event is never consumed here.
  return platform::TForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Panes

void TForm1::ApplyPaneColors(platform::TCaptionPanel* pane, bool active) {
  const QColor from = active ? activeFrom_ : inactiveFrom_;
  const QColor to = active ? activeTo_ : inactiveTo_;
  pane->SetCaptionColors(from, to);
  // The border takes the gradient's end colour and is keyed to the pane's object name, so it does
  // not reach the frames inside the pane.
  pane->setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; }").arg(pane->objectName(), to.name()));
  pane->setProperty("paneActive", active);
}

void TForm1::PaneFocusChanged(QWidget* now) {
  // Focus moving to another window, or to nothing, leaves the pane colours as they are.
  if (!now || now->window() != this) return;
  if (AdvPanel1->isAncestorOf(now)) {
    ApplyPaneColors(AdvPanel1, true);
    ApplyPaneColors(AdvPanel2, false);
  } else if (AdvPanel2->isAncestorOf(now)) {
    ApplyPaneColors(AdvPanel2, true);
    ApplyPaneColors(AdvPanel1, false);
  } else {
    // Focus elsewhere in this window, such as the log, draws both panes inactive.
    ApplyPaneColors(AdvPanel1, false);
    ApplyPaneColors(AdvPanel2, false);
  }
}

void TForm1::AdvPanel1_OnClick() {
  // Disabled or hidden lists cannot take the focus.
  if (ListView1->isEnabled() && ListView1->isVisible()) ListView1->setFocus();
}

void TForm1::AdvPanel2_OnClick() {
  if (ListView2->isEnabled() && ListView2->isVisible()) ListView2->setFocus();
}

void TForm1::SetDriveBox(QComboBox* box, const QString& folder) {
  // Signals are blocked so that refilling does not trigger a drive change.
  const QSignalBlocker block(box);
  box->clear();
  QStringList roots;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (IsUserVolume(v)) roots << platform::WithTrailingBackslash(v.rootPath());
  const QString own = platform::WithTrailingBackslash(QStorageInfo(folder).rootPath());
  // The folder's own volume is offered even when the volume filter skipped it.
  if (QStorageInfo(folder).isValid() && !roots.contains(own)) roots << own;
  roots.removeDuplicates();
  std::sort(roots.begin(), roots.end());
  for (const QString& r : roots) box->addItem(r, r);
  // When the folder's root is not among the items, findData gives -1 and the box shows no
  // selection.
  box->setCurrentIndex(box->findData(own));
}

void TForm1::ChangeDrive(int pane, QComboBox* box) {
  const QString root = box->currentData().toString();
  // No selection means no data, so nothing changes.
  if (root.isEmpty()) return;
  // The pane jumps to the root of the chosen volume.
  PaneDir(pane) = platform::WithTrailingBackslash(root);
  ListFolder(pane);
}

void TForm1::DriveCB1Change() { ChangeDrive(1, DriveCB1); }
void TForm1::DriveCB2Change() { ChangeDrive(2, DriveCB2); }

QString TForm1::ExtractFileExt(const QString& name) {
  // The extension includes the dot and comes from the last one: "a.tar.export" gives ".export",
  // "x." gives "." and "README" gives "".
  const qsizetype i = name.lastIndexOf(u'.');
  return i < 0 ? QString() : name.mid(i);
}

void TForm1::AddFolderEntries(QListWidget* list, const QString& folder, bool folders, bool exportOnly) {
  QDir dir(folder);
  QStringList names;
  if (folders) {
    // Hidden entries (and broken links) stay out, as hidden and system files do.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort))
      names << fi.fileName();
  } else {
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::NoSort)) {
      // The mask "*.export" matches without regard to case, as the file system's does.
      if (exportOnly && !fi.fileName().endsWith(kExport, Qt::CaseInsensitive)) continue;
      names << fi.fileName();
    }
  }
  std::sort(names.begin(), names.end(), NameLess);
  // ".." is added unless the folder is a root. Folders are listed first, into an empty list, so
  // index 0 puts it on top.
  if (folders && !dir.isRoot()) {
    auto* up = new QListWidgetItem(EntryIcon(QFileInfo(), true), kUp);
    up->setData(Qt::UserRole, true);
    list->insertItem(0, up);
  }
  for (const QString& n : names) {
    const QFileInfo fi(dir.filePath(n));
    auto* item = new QListWidgetItem(EntryIcon(fi, folders), n);
    // The UserRole value records whether the item is a folder.
    item->setData(Qt::UserRole, folders);
    list->addItem(item);
  }
}

void TForm1::ListFolder(int pane) {
  const QString folder = PaneDir(pane);
  // A missing folder, or one that is not a directory, leaves the pane's label and list unchanged.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  (pane == 1 ? Label1 : Label2)->setText(folder);
  TFileListView* list = PaneList(pane);
  // Signals are blocked during the refill so that ListView1SelectItem does not fire for each item.
  // The source pane restarts the status timer itself at the end.
  const QSignalBlocker block(list);
  list->setUpdatesEnabled(false);
  list->clear();
  AddFolderEntries(list, folder, true, false);
  AddFolderEntries(list, folder, false, pane == 1);
  list->setUpdatesEnabled(true);
  // Listing a pane moves the focus into it.
  if (list->isEnabled() && list->isVisible()) list->setFocus();
  if (list->count() > 0) list->setCurrentRow(0);
  if (pane == 1) SelectExportFiles();
  list->viewport()->update();
  if (pane == 1) timerAktualizujPasekStatusu->start();
}

void TForm1::SelectExportFiles() {
  QListWidgetItem* first = nullptr;
  for (int i = 0; i < ListView1->count(); ++i) {
    QListWidgetItem* it = ListView1->item(i);
    // Only an exact ".export" extension counts here.
    const bool sel = ExtractFileExt(it->text()) == kExport;
    it->setSelected(sel);
    if (sel && !first) first = it;
  }
  // With no export files, the first row is selected instead, which is ".." when the folder is not
  // a root.
  if (!first && ListView1->count() > 0) {
    first = ListView1->item(0);
    first->setSelected(true);
  }
  // NoUpdate makes the item current without replacing the selection made above.
  if (first) ListView1->setCurrentItem(first, QItemSelectionModel::NoUpdate);
}

int TForm1::CountSelected(const QListWidget* list, const QString& extension) {
  int n = 0;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* it = list->item(i);
    // ".." is never counted, and an empty extension counts every selected entry.
    if (!it->isSelected() || it->text() == kUp) continue;
    if (extension.isEmpty() || ExtractFileExt(it->text()) == extension) ++n;
  }
  return n;
}

void TForm1::UpdateActions() {
  const int n = CountSelected(ListView1, kExport);
  // While Busy, every list, drive box, action and menu is disabled.
  const bool on = !Busy;
  for (QWidget* w : {static_cast<QWidget*>(DriveCB1), static_cast<QWidget*>(DriveCB2),
                     static_cast<QWidget*>(ListView1), static_cast<QWidget*>(ListView2)})
    w->setEnabled(on);
  for (QAction* a : {aSourceDir, aDestDir, aReload1, aReload2, aDir2like1, aNewDir, aDelete, aOptions})
    a->setEnabled(on);
  for (QMenu* m : {Sourcefolder1, Destinationfolder1, Tools1}) m->menuAction()->setEnabled(on);
  // The depack actions also need at least one selected export file in the source pane.
  aDepackThumb->setEnabled(on && n >= 1);
  aDepackFull->setEnabled(on && n >= 1);
}

void TForm1::ListView1SelectItem() { timerAktualizujPasekStatusu->start(); }

void TForm1::timerAktualizujPasekStatusuTimer() {
  timerAktualizujPasekStatusu->stop();
  UpdateActions();
}

QString TForm1::ParentFolder(const QString& folder) {
  // The folder is expected to end in a separator. "/home/u/docs/" gives "/home/u/"; both slash
  // kinds count.
  QString f = folder.left(folder.size() - 1);
  const qsizetype i = std::max(f.lastIndexOf(u'/'), f.lastIndexOf(u'\\'));
  f = f.left(i + 1);
  // At the root there is no parent: the pane stays where it is.
  return f.isEmpty() ? folder : f;
}

// folder is a reference to the pane's PaneDir, so entering a folder moves the pane. Returns true
// only in that case.
bool TForm1::OpenListItem(QListWidgetItem* item, QString& folder, int pane) {
  if (!item) return false;
  const QString path = folder + item->text();
  const QFileInfo fi(path);
  if (fi.isDir()) {
    // ".." resolves through cleanPath: "/home/u/docs/" plus ".." gives "/home/u/".
    folder = platform::WithTrailingBackslash(QDir::cleanPath(fi.absoluteFilePath()));
    ListFolder(pane);
    return true;
  }
  // Opening an export file does nothing.
  if (ExtractFileExt(item->text()) != kExport) {
    // The desktop's own program for the file, started with the path as its one argument.
    platform::Dialogs().StartProcess(QStringLiteral("xdg-open"), {fi.absoluteFilePath()}, folder);
  }
  return false;
}

void TForm1::OpenPaneItem(int pane) {
  TFileListView* list = PaneList(pane);
  QListWidgetItem* item = list->currentItem();
  // The current item is used when it is selected; otherwise the first selected item in row order.
  if (!item || !item->isSelected()) item = FirstSelected(list);
  OpenListItem(item, PaneDir(pane), pane);
}

void TForm1::ListView1DblClick() { OpenPaneItem(1); }
void TForm1::ListView2DblClick() { OpenPaneItem(2); }

void TForm1::PaneKeyPress(int pane, int key) {
  // Return or Enter opens the item, and Backspace moves the pane to the parent folder; the actions
  // are updated after any key.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    OpenPaneItem(pane);
  } else if (key == Qt::Key_Backspace) {
    PaneDir(pane) = ParentFolder(PaneDir(pane));
    ListFolder(pane);
  }
  UpdateActions();
}

void TForm1::ListView1KeyPress(int key) { PaneKeyPress(1, key); }
void TForm1::ListView2KeyPress(int key) { PaneKeyPress(2, key); }

// ---------------------------------------------------------------------------
// Actions

void TForm1::ChooseFolder(int pane, int prompt) {
  // On cancel the answer is empty and the pane stays where it was.
  const QString answer = platform::Dialogs().SelectFolder(this, LT(prompt), PaneDir(pane));
  if (!answer.isEmpty()) {
    PaneDir(pane) = platform::WithTrailingBackslash(answer);
    // The drive box is rebuilt, since the chosen folder may lie on a volume that was not offered
    // before.
    SetDriveBox(pane == 1 ? DriveCB1 : DriveCB2, PaneDir(pane));
    ListFolder(pane);
  }
  UpdateActions();
}

void TForm1::aSourceDirExecute() { ChooseFolder(1, 1001); }
void TForm1::aDestDirExecute() { ChooseFolder(2, 1002); }

void TForm1::aReload1Execute() {
  ListView1->setFocus();
  ListFolder(1);
}

void TForm1::aReload2Execute() {
  ListView2->setFocus();
  ListFolder(2);
}

void TForm1::aDir2like1Execute() {
  // Only the path is copied; the destination pane is then read again from disk.
  DestDir = SourceDir;
  SetDriveBox(DriveCB2, DestDir);
  ListView2->setFocus();
  ListFolder(2);
}

void TForm1::aNewDirExecute() {
  ListView2->setFocus();
  QString name;
  // Cancelling the question creates nothing and does not re-read the list.
  if (!platform::Dialogs().InputQuery(this, LT(1006), LT(1007), name)) return;
  const QString path = DestDir + name;
  // An empty name or a failed mkdir is logged and shown. The list is re-read either way.
  if (name.isEmpty() || !QDir().mkdir(path)) LogLine(LT(1012, path), clError, true);
  ListFolder(2);
  ListView2->clearSelection();
  // The new folder is selected by its exact name.
  for (int i = 0; i < ListView2->count(); ++i) {
    if (ListView2->item(i)->text() == name) {
      ListView2->setCurrentItem(ListView2->item(i), QItemSelectionModel::ClearAndSelect);
      break;
    }
  }
}

bool TForm1::DeletePath(const QString& path, QStringList* failures) {
  QString p = path;
  while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
  const QFileInfo fi(p);
  auto fail = [&] {
    if (failures) *failures << p;
    return false;
  };
  // A link is removed itself; what it points to is never entered.
  if (fi.isSymLink() || !fi.isDir()) return QFile::remove(p) ? true : fail();
  bool ok = true;
  const QDir dir(p);
  for (const QFileInfo& e :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort))
    ok = DeletePath(e.filePath(), failures) && ok;
  // A folder whose children could not all be removed fails its own rmdir too, and is listed among
  // the failures.
  if (!QDir().rmdir(p)) return fail();
  return ok;
}

void TForm1::aDeleteExecute() {
  // ".." is not counted, so selecting only ".." asks nothing.
  const int n = CountSelected(ListView2, QString());
  if (n <= 0) return;
  const int answer = platform::Dialogs().MessageBox(this, LT(1008, n) + u'\n' + LT(1009), LT(1010),
                                                    platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo, 0);
  if (answer != platform::mrYes) return;
  QStringList names;
  // Names are collected before deleting, because ListFolder rebuilds the items afterwards.
  for (int i = 0; i < ListView2->count(); ++i) {
    const QListWidgetItem* it = ListView2->item(i);
    if (it->isSelected() && it->text() != kUp) names << it->text();
  }
  QStringList failures;
  for (const QString& name : names) {
    // Only plain names of the listed folder are deleted.
    if (name == u'.' || name.contains(u'/')) {
      failures << DestDir + name;
      continue;
    }
    DeletePath(DestDir + name, &failures);
  }
  ListFolder(2);
  // When both panes show the same folder, the source pane is refreshed as well.
  if (SourceDir == DestDir) ListFolder(1);
  ListView2->setFocus();
  UpdateActions();
  if (!failures.isEmpty()) {
    QStringList lines;
    for (const QString& f : failures) lines << LT(1013, f);
    // Each failure is logged without a message box; the joined list is shown once below.
    for (const QString& l : lines) LogLine(l, clError, false);
    platform::ShowMessage(lines.join(u'\n'));
  }
}

void TForm1::aOptionsExecute() {
  // Does nothing when the options form was not created.
  if (Form_Options) Form_Options->ShowModal();
}

void TForm1::aTranslatorExecute() {
  // Does nothing without a generator or the public-function object.
  if (!res_.Translator.HasGenerate() || !common::FunPublic) return;
  res_.Translator.Generate(&platform::Application(), common::FunPublic->LangStrings->Text(),
                       [this](const QString& text) { TranslatorMessage(text); });
}

void TForm1::TranslatorMessage(const QString& text) {
  // The only message acted on: "RELOAD" reloads the language texts.
  if (text == QStringLiteral("RELOAD") && common::FunPublic) common::FunPublic->LoadLanguage();
}

// ---------------------------------------------------------------------------
// Log pane

void TForm1::ClearLog() {
  RichEdit1->clear();
  // Resetting the flag keeps the next line from starting with an empty block.
  logHasLines_ = false;
}

void TForm1::LogLine(const QString& text, const QColor& color, bool show) {
  QTextDocument* doc = RichEdit1->document();
  QTextCursor c(doc);
  c.movePosition(QTextCursor::End);
  QTextCharFormat f;
  f.setForeground(color);
  // A new block is started before each line except the first, so the log never ends with an empty
  // line.
  if (logHasLines_) c.insertBlock();
  logHasLines_ = true;
  c.insertText(text, f);
  RichEdit1->setTextCursor(c);
  // The log always scrolls to its newest line.
  RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->maximum());
  RichEdit1->viewport()->update();
  if (show) platform::ShowMessage(text);
}

// ---------------------------------------------------------------------------
// Depack runs

void TForm1::aDepackThumbExecute() { RunDepack(true); }

void TForm1::aDepackFullExecute() {
  // The question is asked only when the ConfirmFullUnpack option is set.
  if (res_.ConfirmFullUnpack) {
    const int answer = platform::Dialogs().MessageBox(this, LT(1016), aDepackFull->text(),
                                                      platform::MsgType::Confirmation,
                                                      platform::mbYes | platform::mbNo, 0);
    if (answer != platform::mrYes) return;
  }
  RunDepack(false);
}

void TForm1::RunDepack(bool preview) {
  // A second run cannot start while one is in progress.
  if (runInProgress_) return;
  Busy = true;
  ErrorCount = 0;
  runInProgress_ = true;
  ClearLog();
  RichEdit1->repaint();
  UpdateActions();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // An error escaping the run must not leave the window disabled.
  struct Unwind {
    TForm1* f;
    bool done = false;
    ~Unwind() {
      if (done) return;
      f->runInProgress_ = false;
      f->Busy = false;
      if (Form_Progress) Form_Progress->hide();
      QApplication::restoreOverrideCursor();
      f->UpdateActions();
    }
  } unwind{this};

  DepackSelected(preview);

  // Set before the normal ending below, which then does the same work itself.
  unwind.done = true;
  ListFolder(2);
  QApplication::restoreOverrideCursor();
  platform::Dialogs().Beep();
  // Which summary is shown depends on whether Busy is still set when the run returns.
  // FormCloseQuery can clear it during the run.
  QString summary = LT(Busy ? 1003 : 1004);
  if (ErrorCount != 0) summary += u'\n' + LT(1005, ErrorCount);
  Busy = false;
  runInProgress_ = false;
  UpdateActions();
  // When the window was closed during the run, the summary is logged but not shown.
  LogLine(summary, clSummary, !closePending_);
  if (ListView1->isEnabled()) ListView1->setFocus();
  if (closePending_) {
    closePending_ = false;
    // close() runs FormCloseQuery again, and this time it passes because runInProgress_ is false.
    close();
  }
}

void TForm1::DepackSelected(bool preview) {
  QStringList files;
  for (int i = 0; i < ListView1->count(); ++i) {
    const QListWidgetItem* it = ListView1->item(i);
    // Files are taken in list order as full paths, and only those with an exact ".export"
    // extension.
    if (it->isSelected() && ExtractFileExt(it->text()) == kExport) files << SourceDir + it->text();
  }
  TDepackParam param;
  // A refused PDF name ends the run before the progress form starts, so nothing is written.
  if (!PrepareDepackParam(param)) return;
  param.Preview = preview;
  Form_Progress->ProgressStart(static_cast<int>(files.size()));
  Form_Depack->FillerModulus = FillerModulus;
  // Starting the clock here delays the first relist to 200 ms into the run.
  relistClock_.start();
  Form_Depack->DepackFiles(files, param, [this](const QString& kind, const QString& text, const QString& value) {
    OnDepackEvent(kind, text, value);
  });
  Form_Progress->Close();
}

bool TForm1::PrepareDepackParam(TDepackParam& param) {
  param.DestDir = DestDir;
  param.TempDir = TempDir;
  param.OutputFormat = res_.OutputFormat;
  param.MultiPdfName = res_.MultiPdfName;
  // The run's PDF goes into the destination folder: only a plain file name
  // is taken, and the question comes again until it gets one (also when the
  // stored name is not one), saying each time why the last name was refused.
  if (res_.OutputFormat == 2 && (res_.AskPdfName || !IsPlainPageName(res_.MultiPdfName))) {
    QString name = res_.MultiPdfName;
    for (;;) {
      // The first prompt is plain when the current name is already acceptable; after a refused
      // name it also names that name.
      const QString prompt = IsPlainPageName(name) ? LT(1011) : LT(1017, name) + u'\n' + LT(1011);
      if (!platform::Dialogs().InputQuery(this, platform::Application().Title(), prompt, name)) return false;
      // An empty answer is treated as a cancel.
      if (name.isEmpty()) return false;
      if (IsPlainPageName(name)) break;
    }
    // The chosen name applies to this run only; res_.MultiPdfName is not changed.
    param.MultiPdfName = name;
  }
  return true;
}

// Handles four event kinds: "OK" logs a written file, "ERR" logs and counts an error, "PROGRESS"
// moves the progress bar, and "NEXTFILE" steps to the next file. Any other kind is ignored.
void TForm1::OnDepackEvent(const QString& kind, const QString& text, const QString& value) {
  if (kind == QStringLiteral("OK")) {
    LogLine(text, clWritten, false);
  } else if (kind == QStringLiteral("ERR")) {
    ++ErrorCount;
    LogLine(text, clError, false);
  } else if (kind == QStringLiteral("PROGRESS")) {
    // Text and value are read as integers, and anything unparsable counts as 0.
    Form_Progress->ProgressUpdate(platform::StrToIntDef(text, 0), platform::StrToIntDef(value, 0));
    // Written files appear as the run goes, without re-reading the folder for every field.
    if (!relistClock_.isValid() || relistClock_.elapsed() >= 200) {
      ListFolder(2);
      relistClock_.restart();
    }
  } else if (kind == QStringLiteral("NEXTFILE")) {
    Form_Progress->ProgressNextFile();
  }
}

}  // namespace orderextractor

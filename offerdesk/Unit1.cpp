/*
 * Main window of the catalogue editor: a category list above the album templates of the selected
 * category, each with its own toolbar, a picture column and a grid bound to a database list. The
 * actions are built first and then placed on the toolbars, menus and grids; each catalogue command
 * runs through Attached, which notices a lost connection and reconnects before the command. A
 * category scroll reopens the album list for that category, and icons, names and descriptions
 * follow the current rows, often deferred to the event loop. The window also runs database backup,
 * restore and selection, and writes errors to the log kept in the resources.
 */
#include "offerdesk/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QScopedValueRollback>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QHBoxLayout>
#include <QHash>
#include <QPixmap>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QIcon>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "common/pictures.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/customerdata/Unit_installer.h"
#include "offerdesk/look/Unit_interface.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/settings/Unit_parameters.h"
#include "offerdesk/customerdata/Unit_standarddata.h"
#include "offerdesk/appevents.h"
#include "offerdesk/dbfile.h"
#include "offerdesk/editsave.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "offerdesk/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/fbmodel.h"
#include "platform/db/fbservices.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/ui/imagelist.h"
#include "platform/text/inifile.h"
#include "platform/ui/statusbar.h"

namespace offerdesk {

// The one main window: set by the constructor and cleared by the destructor. The global error,
// commit and rollback callbacks read it and do nothing, or return false, while it is null.
TForm1* Form1 = nullptr;

namespace {

// Language text by number, with its arguments, as common::LangText gives it.
template <typename... A>
QString Text(int number, const A&... args) {
  return common::LangText(number, args...);
}

}  // namespace

// --- TExeInfo -------------------------------------------------------------------

TExeInfo::TExeInfo(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

// The version shown in the status bar comes from the program resources, not from this object.
QString TExeInfo::FileVersion() const { return TProgramResources::FileVersion(); }

// --- construction ------------------------------------------------------------------

TForm1::TForm1(TProgramResources& res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form1"), 1000, parent), res_(res) {
  // Set before anything else is built, so the callbacks installed below and any code run from
  // FormCreate already find this window.
  Form1 = this;
  // The resources call back into this window to test and repair the connection; the destructor
  // empties both, so the resources never call a window that is gone.
  res_.CheckConnectionLost = [this] { return CheckConnectionLost(); };
  res_.AskReconnect = [this] { return AskReconnect(); };
  // The image lists are named components of this window, found by name
  // among its children as the language file finds them; the resources own
  // them and get them back when the window goes.
  for (platform::TImageList* list : {res_.ImageList16, res_.ImageList16NA, res_.ImageList32, res_.ImageList32NA})
    list->setParent(this);
  // Actions come before everything else because BuildToolbar and BuildPanelToolbars place them.
  // The data sets come before the catalogue because BuildCatalogue binds the grids to the models
  // BuildDataSets makes.
  BuildActions();
  BuildDataSets();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildToolbar();
  layout->addWidget(ToolBar1);
  BuildCatalogue();
  layout->addWidget(AdvSplitter1, 1);
  StatusBar1 = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
  // FormCreate writes the title and file version into the first, 170-pixel panel.
  StatusBar1->AddPanel(170);
  StatusBar1->AddPanel(50);
  StatusBar1->setSizeGripEnabled(false);
  layout->addWidget(StatusBar1);

  ExeInfo1 = new TExeInfo(QStringLiteral("ExeInfo1"), this);
  ApplicationEvents1 = new TApplicationEvents(QStringLiteral("ApplicationEvents1"), this);
  // Errors the application event object catches go to this window's log with the tag it passes.
  ApplicationEvents1->OnError = [this](const QString& tag, const QString& message) { LogError(tag, message); };
  // Installed on the whole application, so it sees the events of every object; the destructor
  // removes it again.
  qApp->installEventFilter(ApplicationEvents1);
  // Errors that no handler caught go into the log only.
  platform::Application().SetErrorPolicy([](const QString& message) {
    if (Form1) Form1->LogError(QStringLiteral("U1.AEE.0"), message);
  });
  // Shared code commits or rolls back through these hooks. With no main window, commit reports
  // false and rollback does nothing.
  common::SetCommitWork([] { return Form1 ? Form1->CommitWork() : false; });
  common::SetRollbackWork([] {
    if (Form1) Form1->RollbackWork();
  });
  // The connection handle is stored so the destructor can cut exactly this connection.
  focusConnection_ =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });

  // Initial size. BuildCatalogue splits its 680-pixel height as 226 pixels for the categories and
  // the rest for the albums.
  resize(905, 680);
  // FormCreate runs last, once the status bar and ExeInfo1 it writes through exist.
  FormCreate();
}

TForm1::~TForm1() {
  // No focus notification may reach a window that is being taken apart.
  QObject::disconnect(focusConnection_);
  // The lists' scroll handlers call into this window; they are emptied so nothing that closes the
  // lists during FormDestroy and teardown reaches it.
  if (sqlKategorie) sqlKategorie->SetAfterScroll({});
  if (sqlAlbumy) sqlAlbumy->SetAfterScroll({});
  // FormDestroy unloads the translator and closes the log before the hooks below are removed, so
  // an error it logs still goes through LogError.
  FormDestroy();
  if (qApp) qApp->removeEventFilter(ApplicationEvents1);
  // Each global hook that captured this window is emptied before the window goes.
  platform::Application().SetErrorPolicy({});
  common::SetCommitWork({});
  common::SetRollbackWork({});
  res_.CheckConnectionLost = {};
  res_.AskReconnect = {};
  // The image lists are handed back before the QObject destructor would delete them as this
  // window's children.
  for (platform::TImageList* list : {res_.ImageList16, res_.ImageList16NA, res_.ImageList32, res_.ImageList32NA})
    list->setParent(nullptr);
  // Cleared only if it still points here, in case another TForm1 has since taken the global.
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildActions() {
  // A plain named QObject serves as the action list and is passed to NewAction as each action's
  // owner.
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  // Icons by index from the 32-pixel list, with the NA list as the second source.
  auto icon32 = [this](int i) { return platform::IconFromLists(*res_.ImageList32, res_.ImageList32NA, i); };
  aDatabase = NewAction(&res_, ActionList1, QStringLiteral("aDatabase"), QStringLiteral("Database"));
  aDatabase->setIcon(icon32(ico32Database));
  aMaterials = NewAction(&res_, ActionList1, QStringLiteral("aMaterials"), QStringLiteral("Materials"));
  aMaterials->setIcon(icon32(ico32Materials));
  aParameters = NewAction(&res_, ActionList1, QStringLiteral("aParameters"), QStringLiteral("Parameters"));
  aParameters->setIcon(icon32(ico32Parameters));
  aCustomerData = NewAction(&res_, ActionList1, QStringLiteral("aCustomerData"), QStringLiteral("Customer Data"));
  aCustomerData->setIcon(icon32(ico32CustomerData));
  aInterface = NewAction(&res_, ActionList1, QStringLiteral("aInterface"), QStringLiteral("Interface"));
  aInterface->setIcon(icon32(ico32Interface));
  aInstaller = NewAction(&res_, ActionList1, QStringLiteral("aInstaller"), QStringLiteral("Installer"));
  aInstaller->setIcon(icon32(ico32Installer));
  aTranslator = NewAction(&res_, ActionList1, QStringLiteral("aTranslator"), QStringLiteral("Translator"), {},
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F9));
  aTranslator->setVisible(false);
  aTranslator->setShortcutContext(Qt::WindowShortcut);
  addAction(aTranslator);  // a hidden action still needs a widget for its shortcut

  // Database, Installer and Translator run without the Attached check. Every other window command
  // reconnects a lost catalogue first and does not run if that fails.
  connect(aDatabase, &QAction::triggered, this, [this] { aDatabaseExecute(); });
  connect(aMaterials, &QAction::triggered, this, [this] { if (Attached()) aMaterialsExecute(); });
  connect(aParameters, &QAction::triggered, this, [this] { if (Attached()) aParametersExecute(); });
  connect(aCustomerData, &QAction::triggered, this, [this] { if (Attached()) aCustomerDataExecute(); });
  connect(aInterface, &QAction::triggered, this, [this] { if (Attached()) aInterfaceExecute(); });
  connect(aInstaller, &QAction::triggered, this, [this] { aInstallerExecute(); });
  connect(aTranslator, &QAction::triggered, this, [this] { aTranslatorExecute(); });

  ActionList2 = new QObject(this);
  ActionList2->setObjectName(QStringLiteral("ActionList2"));
  auto icon16 = [this](int i) { return platform::IconFromLists(*res_.ImageList16, res_.ImageList16NA, i); };
  aDBExport = NewAction(&res_, ActionList2, QStringLiteral("aDBExport"),
                        QStringLiteral("Export database to backup file"));
  aDBExport->setIcon(icon16(icoExport));
  aDBImport = NewAction(&res_, ActionList2, QStringLiteral("aDBImport"),
                        QStringLiteral("Import database from backup file"));
  aDBImport->setIcon(icon16(icoImport));
  aDBSelect = NewAction(&res_, ActionList2, QStringLiteral("aDBSelect"), QStringLiteral("Database selection"));
  aDBSelect->setIcon(icon16(icoDatabase));
  // Export and import need the catalogue attached; selection does not, since it connects to a new
  // one.
  connect(aDBExport, &QAction::triggered, this, [this] { if (Attached()) aDBExportExecute(); });
  connect(aDBImport, &QAction::triggered, this, [this] { if (Attached()) aDBImportExecute(); });
  connect(aDBSelect, &QAction::triggered, this, [this] { aDBSelectExecute(); });

  // The two lists' commands are made alike: Add (then the album list's
  // Clone), Delete, Edit, Up, Down with their hints and keys, and Export and
  // Import; the lists differ in names and hints.
  const QKeySequence ins(Qt::Key_Insert), del(Qt::Key_Delete), enter(Qt::Key_Return),
      up(Qt::CTRL | Qt::Key_Up), down(Qt::CTRL | Qt::Key_Down);
  // Out-parameters for one list's actions: make stores each new action through these pointers into
  // the window's fields.
  struct ListCommands {
    QString prefix;  // "aCateg", "aAlbum"
    QAction **add, **del, **edit, **up, **down, **exp, **imp;
    QStringList hints;  // of Add, Delete, Edit, Up and Down
  };
  // Builds one list's actions in the order Add, the optional afterAdd step, Delete, Edit, Up,
  // Down, Export, Import. The hints list must hold at least five entries, one for each command
  // from Add to Down.
  auto makeList = [&](const ListCommands& l, const std::function<void()>& afterAdd) {
    // The name is the prefix plus the command, e.g. aCateg and Delete give aCategDelete; the icon
    // comes from the 16-pixel list.
    auto make = [&](QAction** slot, const QString& what, const QString& caption, const QString& hint,
                    const QKeySequence& key, int icon) {
      *slot = NewAction(&res_, ActionList2, l.prefix + what, caption, hint, key);
      (*slot)->setIcon(icon16(icon));
    };
    make(l.add, QStringLiteral("Add"), QStringLiteral("Add"), l.hints[0], ins, icoAdd);
    // For the albums this creates aAlbumClone right after Add, so it exists before the
    // attachedCommands table below reads it.
    if (afterAdd) afterAdd();
    make(l.del, QStringLiteral("Delete"), QStringLiteral("Delete"), l.hints[1], del, icoDelete);
    make(l.edit, QStringLiteral("Edit"), QStringLiteral("Edit"), l.hints[2], enter, icoEdit);
    make(l.up, QStringLiteral("Up"), QStringLiteral("Up"), l.hints[3], up, icoUp);
    make(l.down, QStringLiteral("Down"), QStringLiteral("Down"), l.hints[4], down, icoDown);
    make(l.exp, QStringLiteral("Export"), QStringLiteral("Export"), {}, {}, icoExport);
    make(l.imp, QStringLiteral("Import"), QStringLiteral("Import"), {}, {}, icoImport);
    // Enter of the main keys and of the number pad alike.
    (*l.edit)->setShortcuts({enter, QKeySequence(Qt::Key_Enter)});
  };
  // Categories have no extra step after Add.
  makeList({QStringLiteral("aCateg"), &aCategAdd, &aCategDelete, &aCategEdit, &aCategUp, &aCategDown, &aCategExport,
            &aCategImport,
            {QStringLiteral("Add category"), QStringLiteral("Delete category"), QStringLiteral("Edit Category"),
             QStringLiteral("Move category up"), QStringLiteral("Move category down")}},
           {});
  makeList({QStringLiteral("aAlbum"), &aAlbumAdd, &aAlbumDelete, &aAlbumEdit, &aAlbumUp, &aAlbumDown, &aAlbumExport,
            &aAlbumImport,
            {QStringLiteral("Add album"), QStringLiteral("Delete album"), QStringLiteral("Edit album"),
             QStringLiteral("Move album up"), QStringLiteral("Move album down")}},
           [&] {
             aAlbumClone =
                 NewAction(&res_, ActionList2, QStringLiteral("aAlbumClone"), QStringLiteral("Clone album"));
             aAlbumClone->setIcon(icon16(icoClone));
           });

  // Commands on the catalogue attach to it again first when its connection was lost.
  using Handler = void (TForm1::*)();
  // Built after both makeList calls, because the table copies the action pointers and they are
  // null before.
  const std::pair<QAction*, Handler> attachedCommands[] = {
      {aCategAdd, &TForm1::aCategAddExecute},       {aCategDelete, &TForm1::aCategDeleteExecute},
      {aCategEdit, &TForm1::aCategEditExecute},     {aCategUp, &TForm1::aCategUpExecute},
      {aCategDown, &TForm1::aCategDownExecute},     {aCategExport, &TForm1::aCategExportExecute},
      {aCategImport, &TForm1::aCategImportExecute}, {aAlbumAdd, &TForm1::aAlbumAddExecute},
      {aAlbumClone, &TForm1::aAlbumCloneExecute},   {aAlbumDelete, &TForm1::aAlbumDeleteExecute},
      {aAlbumEdit, &TForm1::aAlbumEditExecute},     {aAlbumUp, &TForm1::aAlbumUpExecute},
      {aAlbumDown, &TForm1::aAlbumDownExecute},     {aAlbumExport, &TForm1::aAlbumExportExecute},
      {aAlbumImport, &TForm1::aAlbumImportExecute}};
  // The handler is copied into the lambda as a member-function pointer. A failed reattach leaves
  // the command unrun.
  for (const auto& [action, handler] : attachedCommands)
    connect(action, &QAction::triggered, this, [this, handler = handler] {
      if (Attached()) (this->*handler)();
    });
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
  // Capped at 8 points first; a system font already smaller is kept as it is.
  small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
  // The font is shared across the captions, so it only ever shrinks, in half-point steps, until
  // each caption fits 67 pixels (79 less 12). It stops at 6 points even if a caption is still
  // wider. E.g. a caption 75 pixels wide at 8 points is tried at 7.5, then 7, and so on.
  for (const QAction* a : {aDatabase, aMaterials, aParameters, aCustomerData, aInterface, aInstaller})
    while (small.pointSizeF() > 6.0 && QFontMetrics(small).horizontalAdvance(a->text()) > 79 - 12)
      small.setPointSizeF(small.pointSizeF() - 0.5);
  ToolBar1->setFont(small);

  // The Database button's menu: export and import, a separator, then selection.
  popupBazaDanych = new QMenu(this);
  popupBazaDanych->setObjectName(QStringLiteral("popupBazaDanych"));
  popupBazaDanych->addAction(aDBExport);
  popupBazaDanych->addAction(aDBImport);
  popupBazaDanych->addSeparator();
  popupBazaDanych->addAction(aDBSelect);

  // Buttons are named ToolButton1 upward in the order they are added, so the Database button is
  // ToolButton1.
  int n = 0;
  auto addButton = [&](QAction* action) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QStringLiteral("ToolButton%1").arg(++n));
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(32, 32));
    // Fixed at 79 by 52 pixels: the width the captions were fitted against above.
    b->setFixedSize(79, 52);
    b->setAutoRaise(true);
    ToolBar1->addWidget(b);
    return b;
  };
  QToolButton* dbButton = addButton(aDatabase);
  dbButton->setMenu(popupBazaDanych);
  // The whole button opens the menu: the action has no command of its own.
  dbButton->setPopupMode(QToolButton::InstantPopup);
  addButton(aMaterials);
  addButton(aParameters);
  addButton(aCustomerData);
  addButton(aInterface);
  addButton(aInstaller);
}

void TForm1::BuildDataSets() {
  // Both lists: ordered by KOLEJ, a new row's place taken from the list as
  // stored when it is posted, IDs from the table's generator.
  auto makeList = [this](const QString& name, const QStringList& sql, const QString& generator,
                         platform::GeneratorApply apply, void (TForm1::*afterScroll)()) {
    // Both lists run in the resources' one transaction.
    auto* ds = new platform::DataSet(res_.IBTransaction1, this);
    ds->setObjectName(name);
    ds->SetSelectSQL(sql);
    ds->SetGenerator(generator, QStringLiteral("ID"), apply);
    // The after-scroll handler is passed as a member pointer and called on this window.
    ds->SetAfterScroll([this, afterScroll](platform::DataSet&) { (this->*afterScroll)(); });
    ds->SetBeforePost([](platform::DataSet& d) { common::GiveNewRowLastPosition(d); });
    return ds;
  };
  // Category IDs are drawn from the generator when the row is posted; album IDs as soon as the new
  // row starts. Clone reads the new album's ID before posting, to copy prices and options onto it.
  sqlKategorie = makeList(QStringLiteral("sqlKategorie"),
                          QStringList{QStringLiteral("select *"), QStringLiteral("from KATEGORIE"),
                                      QStringLiteral("order by KOLEJ")},
                          QStringLiteral("GEN_KATEGORIE_ID"), platform::GeneratorApply::OnPost,
                          &TForm1::sqlKategorieAfterScroll);
  // The album list has the kategid parameter; OpenAlbumsOfCategory sets it from the current
  // category before each open.
  sqlAlbumy = makeList(QStringLiteral("sqlAlbumy"),
                       QStringList{QStringLiteral("select *"), QStringLiteral("from ALBUMY"),
                                   QStringLiteral("where KATEGORIAID = :kategid"), QStringLiteral("order by KOLEJ")},
                       QStringLiteral("GEN_ALBUMY_ID"), platform::GeneratorApply::OnNewRecord,
                       &TForm1::sqlAlbumyAfterScroll);

  // Grid models over the lists; the category grid shows ID and NAZWA, with column 0, the ID,
  // centred.
  dsKategorie = new platform::DataSetModel(sqlKategorie, this);
  dsKategorie->setObjectName(QStringLiteral("dsKategorie"));
  dsKategorie->SetColumns({QStringLiteral("ID"), QStringLiteral("NAZWA")},
                          {QStringLiteral("ID"), QStringLiteral("Category name")});
  dsKategorie->SetAlignment(0, Qt::AlignCenter);
  dsAlbumy = new platform::DataSetModel(sqlAlbumy, this);
  dsAlbumy->setObjectName(QStringLiteral("dsAlbumy"));
  dsAlbumy->SetColumns({QStringLiteral("ID"), QStringLiteral("NAZWA"), QStringLiteral("OPIS"), QStringLiteral("SZER"),
                        QStringLiteral("WYS"), QStringLiteral("DPI")},
                       {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Description"),
                        QStringLiteral("Width"), QStringLiteral("Height"), QStringLiteral("DPI")});
  // ID, width, height and DPI are centred; name and description keep the default alignment.
  for (int c : {0, 3, 4, 5}) dsAlbumy->SetAlignment(c, Qt::AlignCenter);

  // The name labels follow their rows as bound labels do.
  for (auto [ds, refresh] : {std::pair{sqlKategorie, &TForm1::RefreshCategoryName},
                             std::pair{sqlAlbumy, &TForm1::RefreshAlbumName}}) {
    // Each list's name label is refreshed on a reset, a state change, a changed row and a move to
    // another row.
    for (auto sig : {&platform::DataSet::DataReset, &platform::DataSet::StateChanged})
      connect(ds, sig, this, [this, refresh = refresh] { (this->*refresh)(); });
    connect(ds, &platform::DataSet::RowChanged, this, [this, refresh = refresh] { (this->*refresh)(); });
    connect(ds, &platform::DataSet::CurrentRowChanged, this, [this, refresh = refresh] { (this->*refresh)(); });
  }
  // Closed lists (backup, restore, a failed selection) leave no picture or
  // description of a row behind; the album list's own reopen is not a close.
  connect(sqlKategorie, &platform::DataSet::DataReset, this, [this] {
    // Only a closed list clears the icon here; a reset of a list that is still open is covered by
    // the deferred ShowCurrentRows.
    if (!sqlKategorie->Active()) ShowCategoryIcon();
  });
  connect(sqlAlbumy, &platform::DataSet::DataReset, this, [this] {
    // reopeningAlbums_ is true only during OpenAlbumsOfCategory's close and open, and that method
    // shows the album icon and description itself afterwards.
    if (!sqlAlbumy->Active() && !reopeningAlbums_) {
      ShowAlbumIcon();
      ShowAlbumDescription();
    }
  });
  // Renumbering, moving a row and reading the lists again reopen them with
  // their scroll handler detached: the pictures and the description follow
  // the rows once the command is done, not at every row it walks.
  for (platform::DataSet* ds : {sqlKategorie, sqlAlbumy}) {
    // Any number of resets and row moves during one command collapse into a single ShowCurrentRows
    // on the next pass of the event loop.
    connect(ds, &platform::DataSet::DataReset, this, [this] { ShowCurrentRowsLater(); });
    connect(ds, &platform::DataSet::CurrentRowChanged, this, [this] { ShowCurrentRowsLater(); });
  }
  // Only rows really shown are remembered: a list closing leaves them as they were.
  connect(sqlKategorie, &platform::DataSet::CurrentRowChanged, this, [this] {
    // shownCategory_ and shownAlbum_ are the IDs ReconnectCatalogue locates again after a new
    // connection; it treats 0 as no row to find.
    if (sqlKategorie->Active()) shownCategory_ = CurrentInt(sqlKategorie, QStringLiteral("ID"));
  });
  connect(sqlAlbumy, &platform::DataSet::CurrentRowChanged, this, [this] {
    if (sqlAlbumy->Active()) shownAlbum_ = CurrentInt(sqlAlbumy, QStringLiteral("ID"));
  });
}

// showRowsPending_ keeps at most one timer queued. It is cleared inside the timer before
// ShowCurrentRows runs, so a reset caused by that call queues a new one.
void TForm1::ShowCurrentRowsLater() {
  if (showRowsPending_) return;
  showRowsPending_ = true;
  // A zero-delay timer tied to this window runs once control returns to the event loop, and not at
  // all if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    showRowsPending_ = false;
    ShowCurrentRows();
  });
}

void TForm1::ShowCurrentRows() {
  // The albums belong to the category shown: a category list that could not
  // be read again (a lost connection) takes its album list along.
  if (!sqlKategorie->Active() && sqlAlbumy->Active() && sqlAlbumy->State() == platform::DataSetState::Browse) {
    // Only an album list that is browsing is closed; one being edited or inserted is left to its
    // editor.
    sqlAlbumy->Close();
    UpdateActions();  // no album row is left to act on
  }
  ShowCategoryIcon();
  ShowAlbumIcon();
  ShowAlbumDescription();
}

void TForm1::BuildPanelToolbars() {
  // Small bars with 16-pixel icons and captions beside them; the bar itself takes no focus.
  auto makeBar = [](const QString& name, QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
  };
  // The export and import buttons exist but are hidden.
  auto addHidden = [](QToolBar* bar, std::initializer_list<QAction*> actions) {
    for (QAction* a : actions) {
      auto* b = new QToolButton(bar);
      b->setDefaultAction(a);
      // addWidget returns the toolbar's action for the button, and hiding that action hides the
      // button.
      bar->addWidget(b)->setVisible(false);
    }
  };
  // Parented to the panel's content; BuildCatalogue then inserts it at the top of that panel's
  // layout.
  ToolBar2 = makeBar(QStringLiteral("ToolBar2"), AdvPanel1->Content());
  for (QAction* a : {aCategAdd, aCategDelete, aCategEdit}) ToolBar2->addAction(a);
  ToolBar2->addSeparator();
  for (QAction* a : {aCategUp, aCategDown}) ToolBar2->addAction(a);
  addHidden(ToolBar2, {aCategExport, aCategImport});

  // The Add button's drop-down holds only Clone.
  popupAddAlbum = new QMenu(this);
  popupAddAlbum->setObjectName(QStringLiteral("popupAddAlbum"));
  popupAddAlbum->addAction(aAlbumClone);

  ToolBar3 = makeBar(QStringLiteral("ToolBar3"), AdvPanel2->Content());
  AlbumAddButton = new QToolButton(ToolBar3);
  AlbumAddButton->setObjectName(QStringLiteral("AlbumAddButton"));
  AlbumAddButton->setDefaultAction(aAlbumAdd);
  AlbumAddButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  AlbumAddButton->setAutoRaise(true);
  AlbumAddButton->setMenu(popupAddAlbum);
  // With MenuButtonPopup the button body runs Add and its arrow opens the Clone menu. The Database
  // button, by contrast, only opens its menu.
  AlbumAddButton->setPopupMode(QToolButton::MenuButtonPopup);
  AlbumAddButton->setFocusPolicy(Qt::NoFocus);
  ToolBar3->addWidget(AlbumAddButton);
  for (QAction* a : {aAlbumDelete, aAlbumEdit}) ToolBar3->addAction(a);
  ToolBar3->addSeparator();
  for (QAction* a : {aAlbumUp, aAlbumDown}) ToolBar3->addAction(a);
  addHidden(ToolBar3, {aAlbumExport, aAlbumImport});

  // A list's menu: its row commands, then export and import.
  auto makePopup = [this](const QString& name, std::initializer_list<QAction*> commands,
                          std::initializer_list<QAction*> transfer) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (QAction* a : commands) menu->addAction(a);
    menu->addSeparator();
    for (QAction* a : transfer) menu->addAction(a);
    return menu;
  };
  // Grid context menus: neither has Up or Down; the album menu adds Clone.
  popupKategorie = makePopup(QStringLiteral("popupKategorie"), {aCategAdd, aCategDelete, aCategEdit},
                             {aCategExport, aCategImport});
  popupAlbumy = makePopup(QStringLiteral("popupAlbumy"), {aAlbumAdd, aAlbumClone, aAlbumDelete, aAlbumEdit},
                          {aAlbumExport, aAlbumImport});
}

void TForm1::BuildCatalogue() {
  AdvSplitter1 = new QSplitter(Qt::Vertical, this);
  AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
  // Neither panel can be dragged shut; each keeps the 60-pixel minimum height makePanel sets.
  AdvSplitter1->setChildrenCollapsible(false);

  // A panel: caption, its toolbar above a white picture column and the grid.
  auto makePanel = [&](const QString& name, const QString& caption, const QString& sideName,
                       const QString& gridName, platform::TDBGrid*& grid, QWidget*& side) {
    // The new grid and side widget are passed back through the reference parameters, the panel as
    // the return value.
    auto* panel = new platform::TCaptionPanel(name, AdvSplitter1);
    panel->SetCaption(caption);
    panel->setMinimumHeight(60);
    auto* content = new QVBoxLayout(panel->Content());
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The side column is 191 pixels wide, the width the icon labels below are fixed to.
    side = new QWidget(panel->Content());
    side->setObjectName(sideName);
    side->setFixedWidth(191);
    side->setAutoFillBackground(true);
    QPalette white = side->palette();
    white.setColor(QPalette::Window, Qt::white);
    side->setPalette(white);
    grid = new platform::TDBGrid(gridName, panel->Content());
    row->addWidget(side);
    row->addWidget(grid, 1);
    content->addLayout(row, 1);
    AdvSplitter1->addWidget(panel);
    return panel;
  };
  AdvPanel1 = makePanel(QStringLiteral("AdvPanel1"), QStringLiteral("Category"), QStringLiteral("AdvPanel3"),
                        QStringLiteral("DBAdvGrid1"), DBAdvGrid1, AdvPanel3);
  AdvPanel2 = makePanel(QStringLiteral("AdvPanel2"), QStringLiteral("Album tamplates"), QStringLiteral("AdvPanel4"),
                        QStringLiteral("DBAdvGrid2"), DBAdvGrid2, AdvPanel4);
  // The toolbars are built only now because they are parented to the panels' content.
  BuildPanelToolbars();
  // The cast holds because makePanel gave each Content a QVBoxLayout; index 0 places the toolbar
  // above the grid row.
  static_cast<QVBoxLayout*>(AdvPanel1->Content()->layout())->insertWidget(0, ToolBar2);
  static_cast<QVBoxLayout*>(AdvPanel2->Content()->layout())->insertWidget(0, ToolBar3);

  auto makeLabel = [](const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
  };
  // A picture column: the row's icon over its name.
  auto makeSide = [&](QWidget* side, const QString& imageName, int imageHeight, const QString& textName,
                      QLabel*& image, QLabel*& text) {
    // The icon label is fixed at the column's 191-pixel width with the given height. The name
    // label under it wraps and shows plain text, so markup in a name is shown as typed.
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);
    image = makeLabel(imageName, side);
    image->setFixedSize(191, imageHeight);
    text = makeLabel(textName, side);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setWordWrap(true);
    text->setTextFormat(Qt::PlainText);
    column->addWidget(image);
    column->addWidget(text);
    return column;
  };
  // Categories get a 64-pixel icon; albums a 128-pixel icon plus the description label.
  QVBoxLayout* side1 = makeSide(AdvPanel3, QStringLiteral("Image1"), 64, QStringLiteral("DBText1"), Image1, DBText1);
  side1->addStretch(1);

  QVBoxLayout* side2 = makeSide(AdvPanel4, QStringLiteral("Image2"), 128, QStringLiteral("DBText2"), Image2, DBText2);
  // The album description is shown as rich text, at most 55 pixels high. Its links are not opened
  // by the label itself but passed to HTMLabel1AnchorClick.
  HTMLabel1 = makeLabel(QStringLiteral("HTMLabel1"), AdvPanel4);
  HTMLabel1->setTextFormat(Qt::RichText);
  HTMLabel1->setWordWrap(true);
  HTMLabel1->setMaximumHeight(55);
  HTMLabel1->setContentsMargins(4, 0, 4, 0);
  HTMLabel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  HTMLabel1->setOpenExternalLinks(false);
  connect(HTMLabel1, &QLabel::linkActivated, this, [this](const QString& link) { HTMLabel1AnchorClick(link); });
  side2->addWidget(HTMLabel1);
  side2->addStretch(1);

  // Only the category grid is bold; the album grid keeps its default font.
  QFont bold = DBAdvGrid1->font();
  bold.setBold(true);
  DBAdvGrid1->setFont(bold);
  // The lists are painted again at every row change: their texts are laid out once.
  DBAdvGrid1->setItemDelegate(new platform::TTextCellDelegate(DBAdvGrid1));
  DBAdvGrid2->setItemDelegate(new platform::TTextCellDelegate(DBAdvGrid2));
  DBAdvGrid1->SetDataSource(dsKategorie);
  // The widths follow the SetColumns order above.
  DBAdvGrid1->SetColumnWidths({30, 0});
  DBAdvGrid1->SetPopupMenu(popupKategorie);
  DBAdvGrid2->SetDataSource(dsAlbumy);
  DBAdvGrid2->SetColumnWidths({30, 250, 0, 50, 50, 50});
  DBAdvGrid2->SetOneRowPerWheelStep(true);
  DBAdvGrid2->SetPopupMenu(popupAlbumy);
  DBAdvGrid1->OnDblClickCell = [this](int r, int c) { DBAdvGrid1DblClickCell(r, c); };
  DBAdvGrid2->OnDblClickCell = [this](int r, int c) { DBAdvGrid2DblClickCell(r, c); };
  // The enabled states are recomputed just before a context menu opens, so the menu matches the
  // current row.
  DBAdvGrid1->OnBeforePopup = [this] { UpdateActions(); };
  DBAdvGrid2->OnBeforePopup = [this] { UpdateActions(); };

  // The panel commands' shortcuts live on their grid: Ins, Del, Enter,
  // Ctrl+Up and Ctrl+Down reach only the panel whose grid has the focus.
  auto keysOn = [](QWidget* grid, std::initializer_list<QAction*> actions) {
    for (QAction* a : actions) {
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      grid->addAction(a);
    }
  };
  keysOn(DBAdvGrid1, {aCategAdd, aCategDelete, aCategEdit, aCategUp, aCategDown});
  keysOn(DBAdvGrid2, {aAlbumAdd, aAlbumDelete, aAlbumEdit, aAlbumUp, aAlbumDown});

  // A click on a panel's caption or picture column puts the focus on its grid.
  AdvPanel1->installEventFilter(this);
  // These filters feed eventFilter, which turns a press into focus on the panel's grid.
  AdvPanel2->installEventFilter(this);
  AdvPanel1->CaptionLabel()->installEventFilter(this);
  AdvPanel2->CaptionLabel()->installEventFilter(this);
  AdvPanel3->installEventFilter(this);
  AdvPanel4->installEventFilter(this);

  // Design-time looks: categories active, albums inactive.
  AdvPanel12_OnEnter(AdvPanel1);
  // These looks stand until the first focus change; after that FocusChanged keeps them in step.
  AdvPanel12_OnExit(AdvPanel2);
  DBAdvGrid1->SetActiveLook(true);
  DBAdvGrid2->SetActiveLook(false);

  AdvSplitter1->setStretchFactor(0, 0);
  AdvSplitter1->setStretchFactor(1, 1);
  // 226 pixels for the categories and 454 for the albums, out of the initial 680. Only the album
  // panel grows with the window.
  AdvSplitter1->setSizes({226, 680 - 226});
  // The icon boxes are drawn once at their fixed sizes before any list is open.
  ShowCategoryIcon();
  ShowAlbumIcon();
}

// The base title comes from the application object, not from the caption, which also carries the
// catalogue path.
QString TForm1::Title() const { return platform::Application().Title(); }

// --- the window's life ------------------------------------------------------------

void TForm1::FormCreate() {
  try {
    // Every step shares one try: a failure skips the rest. E.g. a translator that fails to load
    // leaves the status bar, folders and log unset. The error is only shown, not logged, since the
    // log may not be open yet.
    res_.TranslatorLib.Load(platform::ProgramFolder());
    StatusBar1->SetPanelText(0, Title() + QStringLiteral("  (") + ExeInfo1->FileVersion() + u')');
    // The empty brackets mean no catalogue yet; ShowCatalogueInTitle puts the path there once
    // connected.
    SetCaption(Title() + QStringLiteral("  -  []"));
    InitFolders();
    QString title = Title();
    // Spaces are dropped for the log's name, e.g. a title "Offer Desk" gives DataFolder plus
    // "OfferDesk.log". DataFolder must end in a separator, as FolderOf makes it.
    title.remove(u' ');
    const QString logPath = res_.DataFolder + title + QStringLiteral(".log");
    QString why;
    // Open reports its reason through why; a failure becomes an exception, so the message names
    // the path and the reason.
    if (!res_.LogStream.Open(logPath, &why))
      throw platform::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(logPath, why));
  } catch (...) {
    platform::ShowMessage(QStringLiteral("Error on 'FormCreate':\n") + platform::CurrentExceptionMessage());
  }
}

// An error while unloading or closing goes through LogError, whose log may be the one just being
// closed.
void TForm1::FormDestroy() {
  try {
    res_.TranslatorLib.Unload();
    res_.LogStream.Close();
  } catch (...) {
    LogError(QStringLiteral("U1.FD.118"), platform::CurrentExceptionMessage());
  }
}

void TForm1::InitFolders() { res_.InitFolders(); }

// FirstActivation makes the next FormActivate connect the database instead of rereading the lists.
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
      // Events queued so far are handled before the connection attempt.
      QCoreApplication::processEvents();
      ConnectDatabase();
      FirstActivation = false;
      // The category grid gets the focus after the first connection, which also gives it the
      // active look through FocusChanged.
      DBAdvGrid1->setFocus();
    } else {
      // Back from another window or program: show what other workstations
      // stored meanwhile.
      RereadCatalogueLists();
    }
    UpdateActions();
  } catch (...) {
    LogError(QStringLiteral("U1.FA.91"), platform::CurrentExceptionMessage());
  }
}

void TForm1::FormCloseQuery(bool& canClose) {
  // Closing is refused only when the translator library has a close check and that check says no;
  // without one the window always closes.
  canClose = res_.TranslatorLib.HasClose() ? res_.TranslatorLib.MayClose() : true;
}

// Database, then swatches, then settings: an exception at any step skips the steps after it.
void TForm1::FormClose() {
  try {
    res_.IBDatabase1->Close();
    if (common::Form_Color) common::Form_Color->FreeSwatches();
    WriteSettings();
  } catch (...) {
    LogError(QStringLiteral("U1.FC.104"), platform::CurrentExceptionMessage());
  }
}

// --- settings ---------------------------------------------------------------------

void TForm1::ReadSettings() { res_.ReadSettings(); }

void TForm1::WriteSettings() { res_.WriteSettings(); }

void TForm1::LoadAppIcon() {
  try {
    // The icon is looked for only in the program folder. A missing or unreadable file leaves the
    // application icon unchanged, and any exception is dropped.
    const QString path = res_.ProgramDir + QStringLiteral("OfferDesk.ico");
    if (QFileInfo(path).isFile()) {
      const QIcon icon(path);
      if (!icon.isNull()) qApp->setWindowIcon(icon);
    }
  } catch (...) {
  }
}

// --- actions ----------------------------------------------------------------------

namespace {

// The current row of an ordered list as UpdateActions weighs it.
ListPosition PositionOf(platform::DataSet* ds, const QWidget* grid) {
  // With no active list or no current row, id, pos and count keep ListPosition's defaults; focused
  // is still taken from the grid.
  ListPosition p;
  p.focused = grid && grid->hasFocus();
  if (ds && ds->Active() && ds->CurrentRow() >= 0) {
    // ID and KOLEJ are read only if the list has such fields.
    if (platform::Field* id = ds->FindField(QStringLiteral("ID"))) p.id = id->AsInteger();
    if (platform::Field* pos = ds->FindField(QStringLiteral("KOLEJ"))) p.pos = pos->AsInteger();
    p.count = ds->RecordCount();
  }
  return p;
}

}  // namespace

ListPosition TForm1::CategoryPosition() const { return PositionOf(sqlKategorie, DBAdvGrid1); }

ListPosition TForm1::AlbumPosition() const { return PositionOf(sqlAlbumy, DBAdvGrid2); }

ActionInputs TForm1::CurrentActionInputs() const {
  ActionInputs in;
  // After a lost connection the commands stay available: the next one attaches again.
  in.connected = res_.IBDatabase1 && (res_.IBDatabase1->Connected() || connectionLost_);
  in.categories = CategoryPosition();
  in.albums = AlbumPosition();
  return in;
}

// Every action's enabled state comes from ComputeActionStates over the current inputs. It is
// called after commands, focus moves, scrolls and before popups.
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

// --- focus looks -----------------------------------------------------------------

void TForm1::FocusChanged(QWidget* now) {
  // Only moves inside this window change its looks: a modal editor taking
  // the focus leaves the panel that had it active, as it will have it back.
  if (!now || now->window() != this) return;
  // The focused panel is the one that is, or contains, the new focus widget; a widget outside both
  // gives none.
  platform::TCaptionPanel* panel = nullptr;
  for (platform::TCaptionPanel* p : {AdvPanel1, AdvPanel2})
    if (p && (p == now || p->isAncestorOf(now))) panel = p;
  // Only the two catalogue grids count as focused grids: focus on a toolbar in a panel turns the
  // grid look off while the panel stays active.
  QTableView* grid = (now == DBAdvGrid1 || now == DBAdvGrid2) ? static_cast<QTableView*>(now) : nullptr;
  // The old grid or panel loses its look before the new one gets it; nothing is redone when focus
  // stays within the same one.
  if (grid != focusedGrid_) {
    if (focusedGrid_) DBAdvGridX_OnExit(focusedGrid_);
    focusedGrid_ = grid;
    if (grid) DBAdvGridX_OnEnter(grid);
  }
  if (panel != focusedPanel_) {
    if (focusedPanel_) AdvPanel12_OnExit(focusedPanel_);
    focusedPanel_ = panel;
    if (panel) AdvPanel12_OnEnter(panel);
  }
  // Run on every focus move inside the window, because PositionOf's focused flag feeds the enabled
  // states.
  UpdateActions();
}

namespace {
// Active and inactive differ in the one-pixel frame colour and the caption's three colours. The
// style sheet is keyed by the panel's object name, so it applies to that frame only.
void PanelLook(platform::TCaptionPanel* panel, bool active) {
  if (!panel) return;
  const QColor border = active ? QColor(0x00, 0x80, 0x80) : QColor(0xBD, 0xB7, 0xAC);
  panel->setStyleSheet(QStringLiteral("QFrame#") + panel->objectName() + QStringLiteral(" { border: 1px solid ") +
                       border.name() + QStringLiteral("; }"));
  if (active)
    panel->SetCaptionColors(QColor(0x00, 0xC1, 0xC1), QColor(0x00, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
  else
    panel->SetCaptionColors(QColor(0xFF, 0xFF, 0xFF), QColor(0xBD, 0xB7, 0xAC), QColor(0x80, 0x80, 0x80));
}

}  // namespace

void TForm1::AdvPanel12_OnEnter(platform::TCaptionPanel* panel) { PanelLook(panel, true); }

void TForm1::AdvPanel12_OnExit(platform::TCaptionPanel* panel) { PanelLook(panel, false); }

// The check holds for every grid FocusChanged passes; other callers get only the look.
void TForm1::DBAdvGridX_OnEnter(QTableView* grid) {
  GridFocusLook(grid, true);
  if (grid == DBAdvGrid1 || grid == DBAdvGrid2) UpdateActions();
}

void TForm1::DBAdvGridX_OnExit(QTableView* grid) { GridFocusLook(grid, false); }

void TForm1::AdvStringGridX_OnEnter(QTableView* grid) { GridFocusLook(grid, true); }

void TForm1::AdvStringGridX_OnExit(QTableView* grid) { GridFocusLook(grid, false); }

// A press on a panel, its caption label or its side column focuses that panel's grid. The answer
// is still left to the base class, so the press also reaches its target.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    if (watched == AdvPanel1 || watched == AdvPanel3 || (AdvPanel1 && watched == AdvPanel1->CaptionLabel()))
      AdvPanel1Click();
    else if (watched == AdvPanel2 || watched == AdvPanel4 || (AdvPanel2 && watched == AdvPanel2->CaptionLabel()))
      AdvPanel2Click();
  }
  return platform::TForm::eventFilter(watched, event);
}

// MouseFocusReason, as for a click; FocusChanged then switches the looks and the actions.
void TForm1::AdvPanel1Click() { DBAdvGrid1->setFocus(Qt::MouseFocusReason); }

void TForm1::AdvPanel2Click() { DBAdvGrid2->setFocus(Qt::MouseFocusReason); }

// --- the catalogue lists ------------------------------------------------------------

void TForm1::RefreshCategoryName() { DBText1->setText(CurrentText(sqlKategorie, QStringLiteral("NAZWA"))); }

void TForm1::RefreshAlbumName() { DBText2->setText(CurrentText(sqlAlbumy, QStringLiteral("NAZWA"))); }

// The category list's after-scroll handler; it is also called directly after a category is added
// or deleted.
void TForm1::sqlKategorieAfterScroll() {
  ShowCategoryIcon();
  OpenAlbumsOfCategory();
  UpdateActions();
}

// The rollback guard sets reopeningAlbums_ only for the close and open, and restores it also when
// they throw. This lets the DataReset handler skip the brief closed state; the icon and
// description are drawn once the new list is open.
void TForm1::OpenAlbumsOfCategory() {
  try {
    {
      const QScopedValueRollback<bool> reopening(reopeningAlbums_, true);
      sqlAlbumy->Close();
      const int category = CurrentInt(sqlKategorie, QStringLiteral("ID"));
      sqlAlbumy->ParamByName(QStringLiteral("kategid")).SetInteger(category);
      sqlAlbumy->Open();
    }
    ShowAlbumIcon();
    ShowAlbumDescription();
  } catch (...) {
    LogError(QStringLiteral("U1.OTA.909"), platform::CurrentExceptionMessage());
    // A list that did not open leaves nothing of the former category's album shown.
    if (!sqlAlbumy->Active()) {
      // If Open failed after Close, the list is closed and the former album's picture and text are
      // cleared. If Close itself failed, the list stays as it was.
      ShowAlbumIcon();
      ShowAlbumDescription();
    }
  }
}

// Returns false only when a row current before the reread is gone afterwards: the category not
// found again, or the album not located in the reopened list. No connection or no open category
// list counts as nothing lost. An exception is logged and leaves the result as it stood by then.
bool TForm1::RereadCatalogueLists() {
  if (!res_.IBDatabase1->Connected() || !sqlKategorie->Active()) return true;
  // Never under a row being edited or added, nor while a modal window works on the lists.
  if (sqlKategorie->State() != platform::DataSetState::Browse ||
      (sqlAlbumy->Active() && sqlAlbumy->State() != platform::DataSetState::Browse) ||
      QApplication::activeModalWidget())
    return true;
  const int category = CurrentInt(sqlKategorie, QStringLiteral("ID"));
  const int album = CurrentInt(sqlAlbumy, QStringLiteral("ID"));
  bool kept = true;
  try {
    {
      // The guard detaches the category list's scroll handler while it is reopened, so
      // OpenAlbumsOfCategory is not run at each row on the way; it runs once below.
      common::ScrollHandlerGuard categories(*sqlKategorie);
      common::ReopenAndLocate(*sqlKategorie, category);
      // Category 0 was no row, so there is nothing to keep. E.g. category 7 deleted elsewhere
      // leaves the list on another row, and the result is false.
      kept = category == 0 || CurrentInt(sqlKategorie, QStringLiteral("ID")) == category;
    }
    ShowCategoryIcon();
    {
      common::ScrollHandlerGuard albums(*sqlAlbumy);
      OpenAlbumsOfCategory();
      // Locate moves to the album by ID while the album list's handler is detached; the icon and
      // description are drawn once, after the block.
      if (album != 0 && sqlAlbumy->Active() && !sqlAlbumy->Locate(QStringLiteral("ID"), album)) kept = false;
    }
    ShowAlbumIcon();
    ShowAlbumDescription();
  } catch (...) {
    LogError(QStringLiteral("U1.RCL.0"), platform::CurrentExceptionMessage());
  }
  // The actions are updated whether or not the reread failed.
  UpdateActions();
  return kept;
}

void TForm1::ShowRecordChanged() { platform::ShowMessage(RecordChangedText()); }

// The album list's after-scroll handler; it is also called directly after adding, cloning and
// deleting an album.
void TForm1::sqlAlbumyAfterScroll() {
  ShowAlbumIcon();
  ShowAlbumDescription();
  UpdateActions();
}

// Draws a row's icon scaled into the label's current size, with a cache of rendered pixmaps keyed
// by the raw image bytes. A size change empties the cache, because every entry was rendered for
// the old size.
void TForm1::IconBox::Show(QLabel* label, const QByteArray& blob) {
  const QSize size = label->size();
  if (size != drawnSize) {
    drawn.clear();  // pictures made for another box size
    drawnSize = size;
  } else if (shown && blob == shownBlob) {
    return;  // the box already shows this picture
  }
  auto it = drawn.find(blob);
  if (it == drawn.end()) {
    // Kept per picture: every row is decoded once however often it is visited.
    if (drawn.size() >= 512) drawn.clear();
    // At 512 pictures the whole cache is dropped, so the next picture starts a new cache of one.
    it = drawn.insert(blob, QPixmap::fromImage(common::RenderImageCentered(size, common::BlobToBitmap(blob))));
  }
  label->setPixmap(*it);
  shownBlob = blob;
  shown = true;
}

// An error while decoding or rendering is logged under its own tag.
void TForm1::ShowCategoryIcon() {
  try {
    categoryIcon_.Show(Image1, CurrentBytes(sqlKategorie, QStringLiteral("IKONA")));
  } catch (...) {
    LogError(QStringLiteral("U1.PIK.757"), platform::CurrentExceptionMessage());
  }
}

void TForm1::ShowAlbumIcon() {
  try {
    albumIcon_.Show(Image2, CurrentBytes(sqlAlbumy, QStringLiteral("IKONA")));
  } catch (...) {
    LogError(QStringLiteral("U1.PIA.924"), platform::CurrentExceptionMessage());
  }
}

void TForm1::ShowAlbumDescription() {
  // Each line of the description becomes a centred paragraph; the lines may
  // carry their own markup (links, emphasis).
  QString html;
  // E.g. a description "A" then "B" on two lines gives two centred paragraphs, one for A and one
  // for B.
  for (const QString& line : platform::SplitLines(CurrentText(sqlAlbumy, QStringLiteral("OPIS"))))
    html += QStringLiteral("<P align=\"center\">") + line + QStringLiteral("</P>");
  // The same text is not laid out and painted again.
  if (html != HTMLabel1->text()) HTMLabel1->setText(html);
}

void TForm1::HTMLabel1AnchorClick(const QString& link) {
  QString target = platform::Trim(link);
  if (target.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) target = QStringLiteral("http://") + target;
  // StrictMode parsing leaves a malformed link an invalid URL rather than repairing it.
  const QUrl url(target, QUrl::StrictMode);
  // Only web and mail links leave the program; nothing is handed to a shell.
  if (!platform::IsSafeUrl(url)) {
    LogError(QStringLiteral("U1.HLAC.0"), QStringLiteral("Link not opened: ") + link);
    return;
  }
  platform::Dialogs().OpenUrl(url);
}

void TForm1::DBAdvGrid1DblClickCell(int row, int column) {
  (void)column;
  // A negative row is not a data row. The edit follows the Edit command's enabled state, and the
  // reattach check runs only when the edit is allowed.
  if (row >= 0 && aCategEdit->isEnabled() && Attached()) aCategEditExecute();
}

void TForm1::DBAdvGrid2DblClickCell(int row, int column) {
  (void)column;
  if (row >= 0 && aAlbumEdit->isEnabled() && Attached()) aAlbumEditExecute();
}

// A Yes/No question whose default is No; the first line and the caption are language numbers, and
// the second line is given as text.
bool TForm1::AskDelete(int first, const QString& second, int caption) {
  return platform::Dialogs().MessageBox(this, Text(first) + u'\n' + second, Text(caption),
                                        platform::MsgType::Confirmation, platform::mbYes | platform::mbNo,
                                        platform::mbNo) == platform::mrYes;
}

// Deletes the current row with its scroll handler detached, reopens the list and renumbers its
// KOLEJ positions. Then it runs the list's after-scroll once, commits and updates the actions.
void TForm1::DeleteCurrentRow(platform::DataSet& ds, const std::function<void()>& afterScroll) {
  {
    // The list's scroll handler is back when this block ends, also after an error.
    common::ScrollHandlerGuard guard(ds);
    try {
      ds.Delete();
    } catch (const platform::RecordChangedError&) {
      // Nothing was deleted: the row is shown as another workstation left it.
      ShowRecordChanged();
      // A row changed elsewhere ends the command without renumbering, after-scroll or commit; the
      // guard still restores the handler when return leaves the block.
      RereadCatalogueLists();
      return;
    }
    common::ReopenAndLocate(ds, 0);
    common::RenumberKolej(ds);
  }
  // Outside the guard block, so the handler is attached again and the after-scroll sees the final
  // row.
  afterScroll();
  CommitWork();
  UpdateActions();
}

void TForm1::aCategAddExecute() {
  try {
    // Reread first, so the new row's position counts rows other workstations added; the result is
    // not needed here.
    RereadCatalogueLists();
    sqlKategorie->Append();
    // One past the rows loaded, e.g. 5 categories give KOLEJ 6.
    sqlKategorie->FieldByName(QStringLiteral("KOLEJ")).SetInteger(sqlKategorie->RecordCount() + 1);
    // The editor posts or cancels the appended row; either way the list is reopened below.
    Form_EditCategory->ShowModal();
    // The post may have numbered stored rows again: show the list as stored.
    common::ReopenAndLocate(*sqlKategorie, 0);
    ShowCategoryIcon();
    // The albums then follow the category now current.
    sqlKategorieAfterScroll();
  } catch (...) {
    LogError(QStringLiteral("U1.aCAE.651"), platform::CurrentExceptionMessage());
  }
  UpdateActions();
}

// Unlike delete and the moves, edit does not reread first. The editor posts or cancels, and only
// OK redraws the icon.
void TForm1::aCategEditExecute() {
  sqlKategorie->Edit();
  if (Form_EditCategory->ShowModal() == platform::mrOk) ShowCategoryIcon();
  UpdateActions();
}

// For changes that need the row as stored: a row gone since it was shown stops the command with a
// message.
bool TForm1::RereadBeforeChange() {
  if (RereadCatalogueLists()) return true;
  ShowRecordChanged();
  return false;
}

// Counts the current category's albums in the database, not in the album list, for the delete
// question.
int TForm1::CategoryAlbumCount() {
  platform::Query q(res_.IBTransaction1);
  q.SetSQL(QStringLiteral("select count(*) from ALBUMY where KATEGORIAID = :ID"));
  q.ParamByName(QStringLiteral("ID")).SetInteger(CurrentInt(sqlKategorie, QStringLiteral("ID")));
  q.Open();
  return q.Fields(0).AsInteger();
}

void TForm1::aCategDeleteExecute() {
  if (!RereadBeforeChange()) return;
  try {
    // The catalogue's own trigger deletes the category's album templates with it.
    if (!AskDelete(1014, Text(1015, CategoryAlbumCount()), 1016)) return;
    // The count is shown as the question's second line.
    DeleteCurrentRow(*sqlKategorie, [this] { sqlKategorieAfterScroll(); });
  } catch (...) {
    LogError(QStringLiteral("U1.aCDE.681"), platform::CurrentExceptionMessage());
  }
}

// Moves the current row by delta positions (-1 up, +1 down) after a reread. A row changed
// elsewhere meanwhile is reported, and the lists are read again.
void TForm1::MoveInList(platform::DataSet& ds, int delta) {
  if (!RereadBeforeChange()) return;
  try {
    common::MoveRecordBy(ds, delta);
  } catch (const platform::RecordChangedError&) {
    ShowRecordChanged();
    RereadCatalogueLists();
  }
  UpdateActions();
}

void TForm1::aCategUpExecute() { MoveInList(*sqlKategorie, -1); }

void TForm1::aCategDownExecute() { MoveInList(*sqlKategorie, +1); }

void TForm1::aAlbumAddExecute() {
  try {
    RereadCatalogueLists();
    // The new album starts with the current album's size, DPI and PARAMS; zeros, e.g. in an empty
    // category, fall back to 210 by 297 at 300 DPI.
    int width = CurrentInt(sqlAlbumy, QStringLiteral("SZER"));
    int height = CurrentInt(sqlAlbumy, QStringLiteral("WYS"));
    int dpi = CurrentInt(sqlAlbumy, QStringLiteral("DPI"));
    const QString params = CurrentText(sqlAlbumy, QStringLiteral("PARAMS"));
    if (width == 0) width = 210;
    if (height == 0) height = 297;
    if (dpi == 0) dpi = 300;
    // The values were read before Insert, since they come from the row that was current until the
    // new one.
    sqlAlbumy->Insert();
    sqlAlbumy->FieldByName(QStringLiteral("KATEGORIAID")).SetInteger(CurrentInt(sqlKategorie, QStringLiteral("ID")));
    // One past the rows loaded, e.g. 3 albums give 4; the before-post step still sets the position
    // from the stored list.
    sqlAlbumy->FieldByName(QStringLiteral("KOLEJ")).SetInteger(sqlAlbumy->RecordCount() + 1);
    sqlAlbumy->FieldByName(QStringLiteral("SZER")).SetInteger(width);
    sqlAlbumy->FieldByName(QStringLiteral("WYS")).SetInteger(height);
    sqlAlbumy->FieldByName(QStringLiteral("DPI")).SetInteger(dpi);
    sqlAlbumy->FieldByName(QStringLiteral("PARAMS")).SetString(params);
    // The list is reopened whatever the editor's answer; the icon, description and actions follow.
    Form_EditAlbum->ShowModal();
    common::ReopenAndLocate(*sqlAlbumy, 0);
    sqlAlbumyAfterScroll();
    UpdateActions();
  } catch (...) {
    LogError(QStringLiteral("U1.aADE.795"), platform::CurrentExceptionMessage());
  }
}

void TForm1::aAlbumEditExecute() {
  sqlAlbumy->Edit();
  if (Form_EditAlbum->ShowModal() == platform::mrOk) {
    ShowAlbumIcon();
    ShowAlbumDescription();
  }
  UpdateActions();
}

// Appends " (word)" to a name within the 64 characters of the name column. With a four-letter word
// the suffix has 7 characters: a 10-character name gives 17; a 60-character name is cut to 57, so
// 57 + 7 = 64. A suffix of 64 or more gives the first 64 characters of name plus suffix.
QString CloneName(const QString& name, const QString& word) {
  constexpr int kNameLength = 64;  // ALBUMY.NAZWA
  const QString suffix = QStringLiteral(" (") + word + u')';
  if (name.size() + suffix.size() <= kNameLength) return name + suffix;
  if (suffix.size() >= kNameLength) return (name + suffix).left(kNameLength);
  QString base = name.left(kNameLength - suffix.size());
  // Never half of a character made of two code units.
  if (!base.isEmpty() && base.back().isHighSurrogate()) base.chop(1);
  return base + suffix;
}

// Every copied value is read before Insert, since Insert makes the new empty row current. The copy
// gets the same category, the last position and the suffixed name, and stays unposted.
void TForm1::CloneAlbumRow() {
  platform::DataSet& ds = *sqlAlbumy;
  auto value = [&](const char* field) {
    // A missing field or no current row gives a null QVariant, and the copy's field is set to
    // null.
    platform::Field* f = ds.FindField(QString::fromLatin1(field));
    return f && ds.CurrentRow() >= 0 ? f->Value() : QVariant();
  };
  const QString name = CurrentText(sqlAlbumy, QStringLiteral("NAZWA"));
  const QVariant opis = value("OPIS"), szer = value("SZER"), wys = value("WYS"), dpi = value("DPI"),
                 params = value("PARAMS");
  const QByteArray icon = CurrentBytes(sqlAlbumy, QStringLiteral("IKONA"));
  ds.Insert();
  ds.FieldByName(QStringLiteral("KATEGORIAID")).SetInteger(CurrentInt(sqlKategorie, QStringLiteral("ID")));
  ds.FieldByName(QStringLiteral("KOLEJ")).SetInteger(ds.RecordCount() + 1);
  ds.FieldByName(QStringLiteral("NAZWA")).SetString(CloneName(name, Text(1020)));
  ds.FieldByName(QStringLiteral("OPIS")).SetValue(opis);
  ds.FieldByName(QStringLiteral("SZER")).SetValue(szer);
  ds.FieldByName(QStringLiteral("WYS")).SetValue(wys);
  ds.FieldByName(QStringLiteral("DPI")).SetValue(dpi);
  ds.FieldByName(QStringLiteral("PARAMS")).SetValue(params);
  ds.FieldByName(QStringLiteral("IKONA")).SetBytes(icon);
  // The copied icon and description show at once for the unposted row.
  ShowAlbumIcon();
  ShowAlbumDescription();
}

void TForm1::ClonePriceList(int sourceId, int newId) {
  // Copied inside the database: the prices keep their four decimals exactly.
  platform::Query q(res_.IBTransaction1);
  // One INSERT…SELECT copies every price row of the source album onto the new ID; the cast gives
  // the parameter in the select list its type.
  q.SetSQL(QStringList{QStringLiteral("insert into CENNIK (ALBUMID, ILSTRON, CENA)"),
                       QStringLiteral("select cast(:AID2 as integer), ILSTRON, CENA from CENNIK where ALBUMID = :AID1 "
                                      "order by ILSTRON, ID")});
  q.ParamByName(QStringLiteral("AID1")).SetInteger(sourceId);
  q.ParamByName(QStringLiteral("AID2")).SetInteger(newId);
  q.ExecSQL();
}

void TForm1::CloneAlbumOptions(int sourceId, int newId) {
  // Ordered by option, then value: the values of one option arrive together,
  // so each option is copied once with all of its values.
  platform::Query rows(res_.IBTransaction1);
  rows.SetSQL(QStringList{QStringLiteral("select"),
                          QStringLiteral("  O1.ID as OPTION_ID, O1.NAZWA as NAZWA, O1.TYPCENY as TYPCENY,"),
                          QStringLiteral("  O2.ID as VALUE_ID"), QStringLiteral("from"),
                          QStringLiteral("  ALBUMOPCJE1 O1,"), QStringLiteral("  ALBUMOPCJE2 O2"),
                          QStringLiteral("where"), QStringLiteral("  O1.ALBUMID = :AID1"), QStringLiteral("  and"),
                          QStringLiteral("  O2.ALBUMOPCJA1ID = O1.ID"), QStringLiteral("order by O1.ID, O2.ID")});
  rows.ParamByName(QStringLiteral("AID1")).SetInteger(sourceId);
  rows.Open();
  platform::Query option(res_.IBTransaction1);
  option.SetSQL(QStringLiteral("insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) "
                               "values (:ID, :ALBUMID, :NAZWA, :TYPCENY)"));
  // The price is copied inside the database, exactly.
  platform::Query value(res_.IBTransaction1);
  value.SetSQL(QStringLiteral("insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) "
                              "select cast(:ID as integer), cast(:OPTIONID as integer), TEKST, CENA "
                              "from ALBUMOPCJE2 where ID = :VALUEID"));
  // last starts at 0, so the first row opens a new option. E.g. source option 5 with values 11 and
  // 12, and option 8 with value 20, give two option inserts and three value inserts, each value
  // under the option inserted last.
  int last = 0;
  qint64 optionId = 0;
  for (; !rows.Eof(); rows.Next()) {
    const int sourceOption = rows.FieldByName(QStringLiteral("OPTION_ID")).AsInteger();
    if (sourceOption != last) {
      optionId = res_.IBTransaction1->GenId(QStringLiteral("GEN_ALBUMOPCJE1_ID"));
      option.ParamByName(QStringLiteral("ID")).SetLargeInt(optionId);
      option.ParamByName(QStringLiteral("ALBUMID")).SetInteger(newId);
      option.ParamByName(QStringLiteral("NAZWA")).SetValue(rows.FieldByName(QStringLiteral("NAZWA")).Value());
      option.ParamByName(QStringLiteral("TYPCENY")).SetValue(rows.FieldByName(QStringLiteral("TYPCENY")).Value());
      option.ExecSQL();
      last = sourceOption;
    }
    // Value IDs are drawn one per row; the text and price come from the source value inside the
    // INSERT…SELECT.
    value.ParamByName(QStringLiteral("ID"))
        .SetLargeInt(res_.IBTransaction1->GenId(QStringLiteral("GEN_ALBUMOPCJE2_ID")));
    value.ParamByName(QStringLiteral("OPTIONID")).SetLargeInt(optionId);
    value.ParamByName(QStringLiteral("VALUEID")).SetInteger(rows.FieldByName(QStringLiteral("VALUE_ID")).AsInteger());
    value.ExecSQL();
  }
  rows.Close();
}

void TForm1::aAlbumCloneExecute() {
  // The clone works from the album current after the reread; with none (ID 0) it does nothing.
  RereadCatalogueLists();
  const int source = CurrentInt(sqlAlbumy, QStringLiteral("ID"));
  if (source == 0) return;
  try {
    CloneAlbumRow();
    // The copy already has its ID, drawn when the row was inserted, so its prices and options can
    // be written before the row is posted.
    const int copy = CurrentInt(sqlAlbumy, QStringLiteral("ID"));
    ClonePriceList(source, copy);
    CloneAlbumOptions(source, copy);
  } catch (...) {
    // Nothing of a half-made copy stays: the new row goes and what was written is undone.
    const QString message = platform::CurrentExceptionMessage();
    try {
      // A failing Cancel does not stop the rollback.
      sqlAlbumy->Cancel();
    } catch (...) {
    }
    RollbackWork();
    LogError(QStringLiteral("U1.aACE.0"), message);
    const QString text = common::LangTextOr(1021, "The album template could not be cloned.");
    platform::Dialogs().MessageBox(this, text + u'\n' + message, Title(), platform::MsgType::Error, platform::mbOK,
                                   platform::mbOK);
    ShowAlbumIcon();
    ShowAlbumDescription();
    UpdateActions();
    return;
  }
  // The copy is still unposted: the editor treats it as a new album; its OK
  // commits the row, its prices and its options together.
  Form_EditAlbum->ShowModal();
  try {
    // A failed reopen after the editor is logged but does not stop the redraw and the action
    // update.
    common::ReopenAndLocate(*sqlAlbumy, 0);
  } catch (...) {
    LogError(QStringLiteral("U1.aACE.1"), platform::CurrentExceptionMessage());
  }
  sqlAlbumyAfterScroll();
  UpdateActions();
}

void TForm1::aAlbumDeleteExecute() {
  // Unlike category delete, the question is asked outside the try, so an error from it is not
  // logged here.
  if (!RereadBeforeChange()) return;
  // The catalogue's own trigger deletes the album's price list and options with it.
  if (!AskDelete(1017, Text(1018), 1019)) return;
  try {
    DeleteCurrentRow(*sqlAlbumy, [this] { sqlAlbumyAfterScroll(); });
  } catch (...) {
    LogError(QStringLiteral("U1.aADE.825"), platform::CurrentExceptionMessage());
  }
}

void TForm1::aAlbumUpExecute() { MoveInList(*sqlAlbumy, -1); }

void TForm1::aAlbumDownExecute() { MoveInList(*sqlAlbumy, +1); }

// The Database button opens its menu on any click; export, import and selection run from there.
void TForm1::aDatabaseExecute() {}

// --- database file: backup, restore, selection ------------------------------------------

namespace {

// "Description|pattern;pattern|..." as the language file gives filters, for the file dialogs.
QString DialogFilter(const QString& pipes) {
  // Pairs each description with its patterns, e.g. "Backups|*.fbk;*.gbk" becomes "Backups (*.fbk
  // *.gbk)". Pairs are joined by ";;" as Qt file dialogs take them, and a last part without
  // patterns is dropped.
  const QStringList parts = pipes.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    out << parts[i] + QStringLiteral(" (") + patterns + u')';
  }
  return out.join(QStringLiteral(";;"));
}

// The absolute folder with a trailing backslash, the form DataFolder and BackupFolder are kept in;
// FormCreate appends the log name to it directly.
QString FolderOf(const QString& file) { return platform::WithTrailingBackslash(QFileInfo(file).absolutePath()); }

// The service writes on the disk of the machine that holds the database.
bool RefuseRemote(const QString& database) {
  // True, after a beep and a message naming the database, when it is on another host; the callers
  // then skip the command.
  if (!IsOnAnotherHost(database)) return false;
  const QString text =
      common::LangTextOr(1025, "Backup and restore run only in OfferDesk on the computer that holds the catalogue:");
  platform::Dialogs().Beep();
  platform::ShowMessage(text + u'\n' + database);
  return true;
}

// Why a restore is refused while others work on the catalogue.
QString InUseReason() {
  return common::LangTextOr(
      1026, "Another OfferDesk or another program has the catalogue open. Close it there, then import again.");
}

// Attachments to the database besides the caller's (whose connection is closed).
int OtherAttachments(const QString& database, const platform::DatabaseLogin& login) {
  // The probe opens and closes a connection of its own with the same login; an exception from Open
  // or from the count goes to the caller.
  platform::Database probe;
  probe.SetDatabaseName(database);
  probe.SetLogin(login);
  probe.Open();
  const int others = probe.OtherAttachments();
  probe.Close();
  return others;
}

// A catalogue on a server: the server restores it itself. The backup is first
// restored beside the catalogue and dropped again, so that a backup the
// server cannot read whole never reaches the catalogue; then the server
// restores with replace, which it refuses while the catalogue is in use.
void RestoreOnServer(const QString& database, const QString& backupFile, const platform::DatabaseLogin& login,
                     const platform::ServiceOutput& progress) {
  const QString trial = RestoreTargetBeside(database);
  // A failed trial restore drops the partial trial, ignoring a failure to do so, and rethrows, so
  // the catalogue itself is never touched.
  try {
    platform::RestoreDatabase(backupFile, trial, login, false, progress);
  } catch (...) {
    try {
      platform::DropDatabase(trial, login);
    } catch (...) {
      // Nothing was left behind.
    }
    throw;
  }
  platform::DropDatabase(trial, login);
  // Checked after the trial, right before the replace.
  if (OtherAttachments(database, login) > 0) throw platform::Error(InUseReason());
  platform::RestoreDatabase(backupFile, database, login, true, progress);
}

// A local file: shut down for good before the swap (which fails at once while
// another process is attached and keeps everyone out meanwhile), restored
// beside it, renamed over it; anything failing brings the original back.
void RestoreLocalFile(const QString& database, const QString& backupFile, const platform::DatabaseLogin& login,
                      const platform::ServiceOutput& progress) {
  // Checked before the shutdown so that a catalogue in use gets the in-use message; a refused
  // shutdown gets the same message with the server's text appended.
  if (OtherAttachments(database, login) > 0) throw platform::Error(InUseReason());
  try {
    platform::ShutdownDatabase(database, login);
  } catch (const platform::DbError& e) {
    throw platform::Error(InUseReason() + u'\n' + e.Message());
  }
  const QString target = RestoreTargetBeside(database);
  try {
    platform::RestoreDatabase(backupFile, target, login, false, progress);
    // The restored file replaces the database by rename; on failure the text for errno joins the
    // message.
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(database).constData()) != 0)
      throw platform::Error(QStringLiteral("Cannot replace the database file \"") + database + QStringLiteral("\": ") +
                            QString::fromLocal8Bit(std::strerror(errno)));
  } catch (...) {
    // Any failure removes the restored copy and brings the original online again, ignoring a
    // failure there, then rethrows the first error.
    QFile::remove(target);
    try {
      platform::BringDatabaseOnline(database, login);
    } catch (...) {
    }
    throw;
  }
}

// Keeps the window painted while a service runs; the user's input waits.
void KeepPainting() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// A wait cursor for the scope, restored also when an exception leaves it.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TForm1::aDBExportExecute() {
  try {
    const QString database = res_.IBDatabase1->DatabaseName();
    if (!RefuseRemote(database)) {
      platform::FileDialogRequest req;
      req.filter = DialogFilter(Text(1001));
      req.initialDir = res_.BackupFolder;
      // The offered name is built from the database, the company identifier read at connection,
      // and the current time.
      req.fileName = OfferedBackupFileName(database, res_.CompanyIdent, QDateTime::currentDateTime());
      const QString file = platform::Dialogs().SaveFile(this, req);
      if (!file.isEmpty()) {
        // The connection is closed for the backup and reopened afterwards. RunBackup handles its
        // own errors, so BackupFolder is remembered and ConnectDatabase runs even after a failed
        // backup.
        res_.IBDatabase1->Close();
        RunBackup(database, file);
        res_.BackupFolder = FolderOf(file);
        ConnectDatabase();
      }
    }
  } catch (...) {
    LogError(QStringLiteral("U1.aDBEE.155"), platform::CurrentExceptionMessage());
  }
  UpdateActions();
}

void TForm1::RunBackup(const QString& database, const QString& backupFile) {
  BusyCursor busy;
  try {
    const QString caption = Caption();
    try {
      // Each progress line from the service goes into the caption after "EKSPORT: ", and events
      // are processed so it is painted. The caption is restored here only on success.
      platform::BackupDatabase(database, backupFile, res_.IBDatabase1->Login(), [this](const QString& line) {
        SetCaption(QStringLiteral("EKSPORT: ") + line);
        KeepPainting();
      });
      SetCaption(caption);
      platform::ShowMessage(Text(1009));
    } catch (const platform::DbError&) {
      // Service errors get a beep and a message with their text; any other exception is only
      // logged.
      const QString message = platform::CurrentExceptionMessage();
      platform::Dialogs().Beep();
      platform::ShowMessage(Text(1010) + QStringLiteral("\n\n") + message);
    }
  } catch (...) {
    LogError(QStringLiteral("U1.WB.548"), platform::CurrentExceptionMessage());
  }
}

void TForm1::aDBImportExecute() {
  try {
    const QString database = res_.IBDatabase1->DatabaseName();
    if (!RefuseRemote(database)) {
      platform::FileDialogRequest req;
      req.filter = DialogFilter(Text(1001));
      req.initialDir = res_.BackupFolder;
      // Only the first chosen file is restored.
      const QStringList files = platform::Dialogs().OpenFiles(this, req);
      if (!files.isEmpty()) {
        res_.IBDatabase1->Close();
        KeepPainting();
        RunRestore(database, files.first());
        res_.BackupFolder = FolderOf(files.first());
        ConnectDatabase();
        // After a restore the positions are renumbered and the current rows shown again.
        RenumberLists();
      }
    }
  } catch (...) {
    LogError(QStringLiteral("U1.aDBIE.189"), platform::CurrentExceptionMessage());
  }
  UpdateActions();
}

void TForm1::RunRestore(const QString& database, const QString& backupFile) {
  BusyCursor busy;
  try {
    const QString caption = Caption();
    const auto progress = [this](const QString& line) {
      SetCaption(Text(1011) + u' ' + line);
      KeepPainting();
    };
    try {
      // Nobody else may hold the catalogue: their work would go on in a file
      // that no longer exists, or be lost with the replaced one.
      if (IsServerDatabaseName(database))
        RestoreOnServer(database, backupFile, res_.IBDatabase1->Login(), progress);
      else
        RestoreLocalFile(database, backupFile, res_.IBDatabase1->Login(), progress);
      SetCaption(caption);
      platform::ShowMessage(Text(1012));
    } catch (const platform::Error&) {
      // Only platform::Error, such as the in-use refusal, gets the beep and the message; anything
      // else is only logged.
      const QString message = platform::CurrentExceptionMessage();
      platform::Dialogs().Beep();
      platform::ShowMessage(Text(1013) + QStringLiteral("\n\n") + message);
    }
  } catch (...) {
    LogError(QStringLiteral("U1.WR.585"), platform::CurrentExceptionMessage());
  }
}

void TForm1::aDBSelectExecute() {
  try {
    platform::FileDialogRequest req;
    req.filter = DialogFilter(Text(1002));
    // The dialog starts at the current database path; the chosen file becomes the path and its
    // folder the data folder, then the program connects again.
    req.fileName = res_.DatabasePath;
    const QStringList files = platform::Dialogs().OpenFiles(this, req);
    if (!files.isEmpty()) {
      res_.DatabasePath = files.first();
      res_.DataFolder = FolderOf(res_.DatabasePath);
      res_.IBDatabase1->Close();
      KeepPainting();
      ConnectDatabase();
      RenumberLists();
      UpdateActions();
    }
  } catch (...) {
    LogError(QStringLiteral("U1.aDBSE.218"), platform::CurrentExceptionMessage());
  }
}

// The albums are renumbered only with an open category list, since they are the albums of its
// current category.
void TForm1::RenumberLists() {
  if (sqlKategorie->Active()) {
    common::RenumberKolej(*sqlKategorie);
    if (sqlAlbumy->Active()) common::RenumberKolej(*sqlAlbumy);
  }
  // Renumbering reads the lists again without their scroll handlers.
  ShowCurrentRows();
}

void TForm1::aMaterialsExecute() { Form_Materials->ShowModal(); }

void TForm1::aParametersExecute() { Form_Parameters->ShowModal(); }

void TForm1::aCustomerDataExecute() {
  try {
    const QString mode =
        Form_Parameters->GetParameter(QStringLiteral("klient"), QStringLiteral("dane_typ"), QString());
    // Only the "GRID" value of the klient/dane_typ parameter opens the table editor on DANEKLIENTA
    // without the symbol column. Any other value, or none, shows two language texts.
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
  // The installer runs with the catalogue closed, and the program connects again when it closes,
  // without the Attached check.
  res_.IBDatabase1->Close();
  Form_Installer->ShowModal();
  ConnectDatabase();
  UpdateActions();
}

void TForm1::aTranslatorExecute() { res_.RunTranslator(); }

// --- log and database ------------------------------------------------------------

void TForm1::LogError(const QString& tag, const QString& message, bool show) { res_.LogError(tag, message, show); }

void TForm1::ConnectDatabase() {
  try {
    // A server name ("host:path", "host/port:path") has no local file to look for.
    if (platform::IsServerDatabaseName(res_.DatabasePath) || QFileInfo(res_.DatabasePath).isFile()) {
      // One try covers opening the connection, opening the category list and reading the company
      // parameter alike.
      try {
        res_.IBDatabase1->SetDatabaseName(res_.DatabasePath);
        res_.IBDatabase1->Open();
        // The lost flags are cleared only after Open succeeds and before the category list opens.
        connectionLost_ = false;
        lostToldPending_ = false;
        sqlKategorie->Open();
        // The company identifier from the firma/kident parameter, used for the offered backup file
        // name.
        res_.CompanyIdent = Form_Parameters->GetParameter(QStringLiteral("firma"), QStringLiteral("kident"), QString());
      } catch (...) {
        const QString message = platform::CurrentExceptionMessage();
        // A login the server accepts may still not read the catalogue (no
        // role): such an attachment is given up, so that no command offers
        // a catalogue it cannot read.
        Detach();
        platform::Dialogs().Beep();
        platform::ShowMessage(Text(1005) + u'\n' + message);
      }
    } else {
      platform::Dialogs().Beep();
      platform::ShowMessage(Text(1006) + u'\n' + res_.DatabasePath);
    }
  } catch (...) {
    LogError(QStringLiteral("U1.PDBM.481"), platform::CurrentExceptionMessage());
  }
  // The title and the rows are refreshed on every path, success or failure.
  ShowCatalogueInTitle();
  ShowCurrentRows();
}

void TForm1::Detach() {
  try {
    res_.IBDatabase1->Close();
  } catch (...) {
    // The server refused a clean detach: the attachment is let go all the same.
  }
}

void TForm1::ShowCatalogueInTitle() {
  // Attached means connected and not marked lost; the title then reads Title, "  -  [", the path
  // and "]".
  const bool attached = res_.IBDatabase1 && res_.IBDatabase1->Connected() && !connectionLost_;
  // A title that never named a catalogue keeps what it says.
  if (attached)
    SetCaption(Title() + QStringLiteral("  -  [") + res_.DatabasePath + u']');
  else if (titleNamesCatalogue_)
    SetCaption(Title() + QStringLiteral("  -  []"));
  titleNamesCatalogue_ = attached;
}

bool TForm1::CommitWork() { return res_.CommitWork(); }

void TForm1::RollbackWork() { res_.RollbackWork(); }

// Once marked lost, the answer stays true without asking the database until ConnectDatabase clears
// it; a probe that throws counts as not lost. The first detection marks the title and queues one
// message.
bool TForm1::CheckConnectionLost() {
  if (connectionLost_) return true;
  try {
    if (!res_.IBDatabase1 || !res_.IBDatabase1->ConnectionLost()) return false;
  } catch (...) {
    return false;
  }
  connectionLost_ = true;
  ShowCatalogueInTitle();
  if (!lostToldPending_) {
    lostToldPending_ = true;
    // Said once the failing command has finished, outside any editor.
    QTimer::singleShot(0, this, [this] { SayConnectionLost(); });
  }
  return true;
}

// Runs from a timer. It stops if the message was already given (AskReconnect clears the flag) or
// the connection is back; otherwise it waits 200 ms at a time while a modal window is open.
void TForm1::SayConnectionLost() {
  if (!lostToldPending_ || !connectionLost_) return;
  // An editor still open keeps the user's values; the message waits for it
  // to close, since attaching again closes every list of the program.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(200, this, [this] { SayConnectionLost(); });
    return;
  }
  // The rows are shown as the lists now stand before the question is asked.
  ShowCurrentRows();
  AskReconnect();
}

// The pending flag is cleared first, so a queued SayConnectionLost does nothing after this. The
// result is true only when Retry was chosen and the new connection holds.
bool TForm1::AskReconnect() {
  lostToldPending_ = false;
  const QString text = common::LangTextOr(
      1023,
      "The connection to the catalogue was lost; changes not saved before were not stored. Retry connects again "
      "now, otherwise OfferDesk connects again at your next command.");
  platform::Dialogs().Beep();
  // Asked from an open editor's OK, the box belongs to that editor: parented
  // to this window, the window manager would raise this window over it.
  QWidget* modal = QApplication::activeModalWidget();
  const int answer = platform::Dialogs().MessageBox(modal ? modal : this, text, Title(), platform::MsgType::Error,
                                                    platform::mbRetry | platform::mbCancel, platform::mbRetry);
  if (answer != platform::mrRetry) return false;
  ReconnectCatalogue();
  return res_.IBDatabase1->Connected() && !connectionLost_;
}

// A connection not yet known lost that the probe now finds lost: ask and return the answer. One
// already marked lost: reconnect without asking. No connection that was never lost returns false
// without a message.
bool TForm1::Attached() {
  // A command finds out first when the server went away between two
  // commands: said at once, and run on a new connection after Retry.
  if (!connectionLost_ && res_.IBDatabase1->Connected() && CheckConnectionLost()) return AskReconnect();
  if (connectionLost_) ReconnectCatalogue();
  return res_.IBDatabase1->Connected() && !connectionLost_;
}

void TForm1::ReconnectCatalogue() {
  // The lists may have closed since (a failed reading, an earlier attempt).
  const int category = shownCategory_;
  // E.g. category 4 and album 17, shown before the loss, are located again once ConnectDatabase
  // reopens the lists; an ID of 0 skips its locate.
  const int album = shownAlbum_;
  try {
    res_.IBDatabase1->Close();
  } catch (...) {
    // Whatever the old attachment still says, it is let go.
  }
  // Cleared before connecting, so a loss noticed on the new connection can queue its own message.
  lostToldPending_ = false;
  ConnectDatabase();
  try {
    if (res_.IBDatabase1->Connected() && sqlKategorie->Active()) {
      if (category != 0) sqlKategorie->Locate(QStringLiteral("ID"), category);
      if (album != 0 && sqlAlbumy->Active()) sqlAlbumy->Locate(QStringLiteral("ID"), album);
    }
  } catch (...) {
    LogError(QStringLiteral("U1.PDBM.481"), platform::CurrentExceptionMessage());
  }
  // Drawn after the locates, which may have moved both lists.
  ShowCurrentRows();
  UpdateActions();
}

}  // namespace offerdesk

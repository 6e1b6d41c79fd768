#pragma once
// The main window: the catalogue of categories and their album templates,
// the toolbar of the program's commands, the settings file read and written,
// and the catalogue's connection watched; what every window shares is the
// program's resources (offerdesk/resources.h).
#include <QHash>
#include <QPixmap>
#include <QString>
#include <functional>

#include "offerdesk/actionrules.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/fbdb.h"
#include "platform/ui/form.h"

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTableView;
class QToolBar;
class QToolButton;

namespace platform {
class DataSetModel;
class TCaptionPanel;
class TImageList;
class TStatusBar;
}  // namespace platform

namespace offerdesk {

class TProgramResources;

// Gives the program file's four-number version.
class TExeInfo : public QObject {
  Q_OBJECT
 public:
  explicit TExeInfo(const QString& name, QObject* parent = nullptr);
  QString FileVersion() const;
};

class TApplicationEvents;

// The name of an album's copy: the name, a blank and the word in parentheses;
// a base name too long for the 64 characters of the column is shortened, the
// suffix stays whole.
QString CloneName(const QString& name, const QString& word);

class TForm1 : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm1(TProgramResources& res, QWidget* parent = nullptr);
  ~TForm1() override;  // the destroy handler

  // --- toolbar --------------------------------------------------------------
  QToolBar* ToolBar1 = nullptr;
  QMenu* popupBazaDanych = nullptr;
  QObject* ActionList1 = nullptr;
  QAction* aDatabase = nullptr;
  QAction* aMaterials = nullptr;
  QAction* aParameters = nullptr;
  QAction* aCustomerData = nullptr;
  QAction* aInterface = nullptr;
  QAction* aInstaller = nullptr;
  QAction* aTranslator = nullptr;  // hidden, Ctrl+Shift+Alt+F9

  // --- catalogue ------------------------------------------------------------
  platform::TCaptionPanel* AdvPanel1 = nullptr;
  QSplitter* AdvSplitter1 = nullptr;
  platform::TCaptionPanel* AdvPanel2 = nullptr;
  platform::TDBGrid* DBAdvGrid1 = nullptr;  // categories
  platform::TDBGrid* DBAdvGrid2 = nullptr;  // album templates
  QToolBar* ToolBar2 = nullptr;             // category commands
  QToolBar* ToolBar3 = nullptr;             // album commands
  QWidget* AdvPanel3 = nullptr;             // white column left of the categories
  QLabel* Image1 = nullptr;                 // the category icon
  QLabel* DBText1 = nullptr;                // the category name
  QWidget* AdvPanel4 = nullptr;             // white column left of the albums
  QLabel* Image2 = nullptr;                 // the album icon
  QLabel* DBText2 = nullptr;                // the album name
  QLabel* HTMLabel1 = nullptr;              // the album description preview
  QMenu* popupKategorie = nullptr;
  QMenu* popupAlbumy = nullptr;
  QMenu* popupAddAlbum = nullptr;
  QToolButton* AlbumAddButton = nullptr;    // drops down popupAddAlbum
  QObject* ActionList2 = nullptr;
  QAction *aDBExport = nullptr, *aDBImport = nullptr, *aDBSelect = nullptr;
  QAction *aCategAdd = nullptr, *aCategDelete = nullptr, *aCategEdit = nullptr, *aCategUp = nullptr,
          *aCategDown = nullptr, *aCategExport = nullptr, *aCategImport = nullptr;
  QAction *aAlbumAdd = nullptr, *aAlbumClone = nullptr, *aAlbumDelete = nullptr, *aAlbumEdit = nullptr,
          *aAlbumUp = nullptr, *aAlbumDown = nullptr, *aAlbumExport = nullptr, *aAlbumImport = nullptr;

  platform::TStatusBar* StatusBar1 = nullptr;

  // --- data -----------------------------------------------------------------
  platform::DataSet* sqlKategorie = nullptr;
  platform::DataSet* sqlAlbumy = nullptr;
  platform::DataSetModel* dsKategorie = nullptr;
  platform::DataSetModel* dsAlbumy = nullptr;

  // --- components -------------------------------------------------------------
  TExeInfo* ExeInfo1 = nullptr;
  TApplicationEvents* ApplicationEvents1 = nullptr;

  // --- state ------------------------------------------------------------------
  bool FirstActivation = false;
  TProgramResources& Resources() const { return res_; }

  // --- operations ---------------------------------------------------------------
  void InitFolders();
  void ReadSettings();
  void WriteSettings();
  void LoadAppIcon();
  void UpdateActions();

  // The program resources' log, commit and rollback, as the window's own
  // handlers use them.
  void LogError(const QString& tag, const QString& message, bool show = false);
  void ConnectDatabase();
  bool CommitWork();
  void RollbackWork();

  // A lost connection to the catalogue (server stopped or restarted, the
  // attachment ended): told once, and attached again at the next command or
  // from the message's Retry. CheckConnectionLost asks the server after an
  // error and notes the loss; Attached reconnects when the connection was
  // lost, reopening the lists at the rows they showed, and says whether the
  // catalogue is open.
  bool CheckConnectionLost();
  bool Attached();
  void ReconnectCatalogue();
  bool ConnectionWasLost() const { return connectionLost_; }

  // Action handlers.
  void aDatabaseExecute();
  void aMaterialsExecute();
  void aParametersExecute();
  void aCustomerDataExecute();
  void aInterfaceExecute();
  void aInstallerExecute();
  void aTranslatorExecute();
  void aDBExportExecute();
  void aDBImportExecute();
  void aDBSelectExecute();

  // Catalogue.
  void aCategAddExecute();
  void aCategDeleteExecute();
  void aCategEditExecute();
  void aCategUpExecute();
  void aCategDownExecute();
  void aCategExportExecute() {}
  void aCategImportExecute() {}
  void aAlbumAddExecute();
  void aAlbumCloneExecute();
  void aAlbumDeleteExecute();
  void aAlbumEditExecute();
  void aAlbumUpExecute();
  void aAlbumDownExecute();
  void aAlbumExportExecute() {}
  void aAlbumImportExecute() {}
  void sqlKategorieAfterScroll();
  void sqlAlbumyAfterScroll();
  void AdvPanel1Click();
  void AdvPanel2Click();
  void DBAdvGrid1DblClickCell(int row, int column);
  void DBAdvGrid2DblClickCell(int row, int column);
  // A link in the album description was clicked: only web and mail links open.
  void HTMLabel1AnchorClick(const QString& link);
  void ShowCategoryIcon();
  void ShowAlbumIcon();
  void OpenAlbumsOfCategory();
  void ShowAlbumDescription();
  // Both icons and the album description as the lists stand now; an album
  // list left open under a closed category list is closed first.
  void ShowCurrentRows();
  // Reads both lists again as the database holds them, staying on the
  // current category and album; false when one of them is gone (the list
  // then stands on another row). Does nothing while a row is being edited.
  bool RereadCatalogueLists();
  // Tells the user that another workstation changed or deleted the record.
  void ShowRecordChanged();
  // Cloning: a new album row from the current one (left unposted, in the
  // album list's insert state), then its price list and options copied in
  // the program's transaction. Errors reach the caller.
  void CloneAlbumRow();
  void ClonePriceList(int sourceId, int newId);
  void CloneAlbumOptions(int sourceId, int newId);

  // Focus looks: the panel and the grid holding the focus are drawn active.
  void AdvPanel12_OnEnter(platform::TCaptionPanel* panel);
  void AdvPanel12_OnExit(platform::TCaptionPanel* panel);
  void DBAdvGridX_OnEnter(QTableView* grid);
  void DBAdvGridX_OnExit(QTableView* grid);
  void AdvStringGridX_OnEnter(QTableView* grid);
  void AdvStringGridX_OnExit(QTableView* grid);

  // Backup and restore through the database services.
  void RunBackup(const QString& database, const QString& backupFile);
  void RunRestore(const QString& database, const QString& backupFile);

  // The state UpdateActions decides from.
  ActionInputs CurrentActionInputs() const;

 protected:
  void FormShow() override;
  void FormActivate() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  // The application-wide focus signal reaches this form only while it is
  // whole: the destructor cuts it before the widgets go.
  QMetaObject::Connection focusConnection_;
  void BuildActions();
  void BuildToolbar();
  void BuildCatalogue();
  QString Title() const;
  // The current row of a catalogue list; the lists fill in id, pos and count.
  ListPosition CategoryPosition() const;
  ListPosition AlbumPosition() const;
  void BuildDataSets();
  void BuildPanelToolbars();
  void FocusChanged(QWidget* now);
  // Asks the question of a delete (two lines and a caption); true on Yes.
  bool AskDelete(int first, const QString& second, int caption);
  // How many album templates the current category holds, as stored.
  int CategoryAlbumCount();
  void DeleteCurrentRow(platform::DataSet& ds, const std::function<void()>& afterScroll);
  void RefreshCategoryName();
  void RefreshAlbumName();
  // Re-reads the lists before a delete or move; false (and the user told)
  // when the current row is gone.
  bool RereadBeforeChange();
  void MoveInList(platform::DataSet& ds, int delta);
  // After a restore or a selection: KOLEJ 1, 2, 3 ... in both lists as they are ordered.
  void RenumberLists();
  bool reopeningAlbums_ = false;  // OpenAlbumsOfCategory's close is no real close
  // An icon box of a list: the pictures it was given, drawn at its size, by
  // their PNG data, and the one it shows.
  struct IconBox {
    QHash<QByteArray, QPixmap> drawn;
    QSize drawnSize;
    QByteArray shownBlob;
    bool shown = false;
    void Show(QLabel* label, const QByteArray& blob);
  };
  IconBox categoryIcon_, albumIcon_;

  void SayConnectionLost();
  // The message about the lost connection; true when Retry attached again.
  bool AskReconnect();
  bool connectionLost_ = false;  // the open connection no longer reaches the catalogue
  bool lostToldPending_ = false;  // the message about it is yet to come
  // The title names the catalogue while it is attached, and only then.
  void ShowCatalogueInTitle();
  bool titleNamesCatalogue_ = false;
  // Gives up an attachment whose catalogue could not be read.
  void Detach();

  // The rows the lists last showed; attaching again after a lost connection
  // goes back to them, whatever closed the lists meanwhile.
  int shownCategory_ = 0;
  int shownAlbum_ = 0;
  bool showRowsPending_ = false;
  void ShowCurrentRowsLater();

  platform::TCaptionPanel* focusedPanel_ = nullptr;
  QTableView* focusedGrid_ = nullptr;

  TProgramResources& res_;
};

extern TForm1* Form1;

}  // namespace offerdesk

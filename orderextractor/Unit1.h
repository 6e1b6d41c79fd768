#pragma once
// The main window: a source pane listing the order files of one folder, a
// destination pane listing everything in another, the log pane under both,
// and the actions that drive them and start depack runs.
#include <QColor>
#include <QElapsedTimer>
#include <QListWidget>
#include <QString>
#include <QStyledItemDelegate>
#include <memory>

#include "platform/ui/form.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QTemporaryDir;
class QTextEdit;
class QTimer;
class QToolBar;

namespace platform {
class TCaptionPanel;
class TStatusBar;
}  // namespace platform

namespace orderextractor {

struct TDepackParam;
class TProgramResources;

// A pane's list: reports every key press after the list has handled it.
class TFileListView : public QListWidget {
  Q_OBJECT
 public:
  explicit TFileListView(const QString& name, QWidget* parent = nullptr);

 Q_SIGNALS:
  void keyPressed(int key);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// Draws a list item as the panes show it: the label cut to the text width
// plus 10 pixels, filled by selection and focus, with a focus rectangle.
class TListItemDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The label's fill for the item's state.
  static QColor LabelColor(bool selected, bool listHasFocus);
};

class TForm1 : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm1(TProgramResources& res);
  ~TForm1() override;

  // ---- components ----
  QMenuBar* AdvMainMenu1 = nullptr;
  QMenu* Sourcefolder1 = nullptr;
  QMenu* Destinationfolder1 = nullptr;
  QMenu* Tools1 = nullptr;
  QObject* ActionList1 = nullptr;
  QAction* aSourceDir = nullptr;
  QAction* aDestDir = nullptr;
  QAction* aReload1 = nullptr;
  QAction* aReload2 = nullptr;
  QAction* aDepackThumb = nullptr;
  QAction* aDepackFull = nullptr;
  QAction* aDir2like1 = nullptr;
  QAction* aNewDir = nullptr;
  QAction* aDelete = nullptr;
  QAction* aOptions = nullptr;
  QAction* aTranslator = nullptr;
  QWidget* Panes = nullptr;  // holds AdvPanel1 and AdvPanel2 side by side
  platform::TCaptionPanel* AdvPanel1 = nullptr;
  platform::TCaptionPanel* AdvPanel2 = nullptr;
  platform::TCaptionPanel* AdvPanel3 = nullptr;
  platform::TCaptionPanel* AdvPanel4 = nullptr;
  platform::TCaptionPanel* AdvPanel5 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QComboBox* DriveCB1 = nullptr;
  QComboBox* DriveCB2 = nullptr;
  TFileListView* ListView1 = nullptr;
  TFileListView* ListView2 = nullptr;
  QSplitter* AdvSplitter1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  platform::TStatusBar* StatusBar1 = nullptr;
  QTimer* timerFirstStart = nullptr;
  QTimer* timerAktualizujPasekStatusu = nullptr;

  // ---- state ----
  QString TempDir;
  QString SourceDir;
  QString DestDir;
  int ErrorCount = 0;
  QString OpenSaveDir;
  // Filler length modulus of the order files; a setting so that a lab can
  // follow the customer program without a new build.
  int FillerModulus = 13;
  bool Busy = false;

  static const QColor clError;    // red: errors
  static const QColor clWritten;  // green: written output
  static const QColor clSummary;  // blue: a run's summary

  // Folders, settings file, output options and translator binding.
  TProgramResources& Resources() const { return res_; }

  // ---- used by the other forms ----
  void LogLine(const QString& text, const QColor& color, bool show);
  void ClearLog();
  void UpdateActions();
  void ListFolder(int pane);

  // ---- handlers ----
  void timerFirstStartTimer();
  void timerAktualizujPasekStatusuTimer();
  void FormResize();
  void AdvPanel1_OnClick();
  void AdvPanel2_OnClick();
  void DriveCB1Change();
  void DriveCB2Change();
  void ListView1DblClick();
  void ListView2DblClick();
  void ListView1KeyPress(int key);
  void ListView2KeyPress(int key);
  void ListView1SelectItem();
  void aSourceDirExecute();
  void aDestDirExecute();
  void aReload1Execute();
  void aReload2Execute();
  void aDir2like1Execute();
  void aNewDirExecute();
  void aDeleteExecute();
  void aOptionsExecute();
  void aTranslatorExecute();
  void aDepackThumbExecute();
  void aDepackFullExecute();
  void TranslatorMessage(const QString& text);

  // ---- depack runs ----
  void RunDepack(bool preview);
  void DepackSelected(bool preview);
  bool PrepareDepackParam(TDepackParam& param);
  void OnDepackEvent(const QString& kind, const QString& text, const QString& value);
  // A run is inside RunDepack (Busy may already be cleared by Stop).
  bool RunInProgress() const { return runInProgress_; }

  // ---- internal operations ----
  void InitFolders();
  void ReadSettings();
  void WriteSettings();
  void LoadAppIcon();
  void SelectExportFiles();
  bool OpenListItem(QListWidgetItem* item, QString& folder, int pane);
  bool DeletePath(const QString& path, QStringList* failures = nullptr);
  bool DeleteTempFolder();
  static int CountSelected(const QListWidget* list, const QString& extension);
  static QString ExtractFileExt(const QString& name);
  // The list, folder text and drive box of a pane (1 source, 2 destination).
  TFileListView* PaneList(int pane) const { return pane == 1 ? ListView1 : ListView2; }
  QString& PaneDir(int pane) { return pane == 1 ? SourceDir : DestDir; }
  // Fills a drive box with the mounted volumes and selects the one holding `folder`.
  void SetDriveBox(QComboBox* box, const QString& folder);
  // The parent folder text of a pane's folder (stays at the root).
  static QString ParentFolder(const QString& folder);
  // Caption colours of a pane by whether the focus is inside it.
  void PaneFocusChanged(QWidget* now);
  // Cut by the destructor before the widgets go: tearing them down moves the focus.
  QMetaObject::Connection focusConnection_;

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildPanes();
  void BuildMenu();
  void AddFolderEntries(QListWidget* list, const QString& folder, bool folders, bool exportOnly);
  void ApplyPaneColors(platform::TCaptionPanel* pane, bool active);
  void OpenPaneItem(int pane);
  void PaneKeyPress(int pane, int key);
  void ChangeDrive(int pane, QComboBox* box);
  void ChooseFolder(int pane, int prompt);

  QColor activeFrom_, activeTo_, inactiveFrom_, inactiveTo_;
  TProgramResources& res_;
  std::unique_ptr<QTemporaryDir> tempDir_;
  bool runInProgress_ = false;
  bool closePending_ = false;
  bool closed_ = false;
  bool logHasLines_ = false;
  QElapsedTimer relistClock_;
};

extern TForm1* Form1;

}  // namespace orderextractor

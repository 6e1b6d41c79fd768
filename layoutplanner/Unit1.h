#pragma once
// The main window: the scenario tree on the left, the pages of the open
// scenario on the right (information, layout list, one layout large, none),
// the actions that create, open, save and import scenarios. The folders,
// the settings file and the translator binding are the program's resources.
#include <QRect>
#include <QString>

#include "common/colortext.h"
#include "layoutplanner/albumimport/albumimport.h"
#include "layoutplanner/scenario/scenario.h"
#include "platform/ui/form.h"
#include "platform/text/xmldoc.h"

class QAction;
class QKeyEvent;
class QMouseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QFrame;
class QPushButton;
class QSpinBox;

namespace common {
class THtmlLabel;
}

namespace platform {
class TStatusBar;
}

namespace platform {
class TImageList;
}

namespace layoutplanner {

class TRangeSlider;
class TMemoDropDown;
class TToolSelector;
class TInfoPanel;
class TPictureBox;
class TProgramResources;

class TForm1 : public platform::TForm, public TImportTarget {
  Q_OBJECT
 public:
  explicit TForm1(TProgramResources& res);
  ~TForm1() override;

  // ---- components ----
  QObject* ActionList1 = nullptr;
  QAction* aScenarioNew = nullptr;
  QAction* aScenarioOpen = nullptr;
  QAction* aScenarioSave = nullptr;
  QAction* aScenarioSaveAs = nullptr;
  QAction* aClose = nullptr;
  QAction* aImport = nullptr;
  QAction* aErrors = nullptr;
  QAction* aDeleteLayout = nullptr;
  QAction* aTranslator = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QMenu* Tools1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* tbSave = nullptr;
  QMenu* popmenuZapisz = nullptr;
  QMenu* popmenuUsunLayout = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QStackedWidget* AdvPageControl1 = nullptr;
  QWidget* tsInfo = nullptr;
  QWidget* tsGroup = nullptr;
  QWidget* tsLayout = nullptr;
  QWidget* tsNone = nullptr;
  // Page tsInfo: the editing controls and the preview.
  QTabWidget* AdvPageControl2 = nullptr;
  QWidget* tsNameDesc = nullptr;
  QWidget* tsPanelInfo = nullptr;
  QWidget* tsPhoto = nullptr;
  QLineEdit* edInfoPanelName = nullptr;
  TMemoDropDown* mddInfoPanelDesc = nullptr;
  QToolButton* ToolButton5 = nullptr;
  QToolButton* ToolButton6 = nullptr;
  TToolSelector* AdvToolSelector1 = nullptr;
  TToolSelector* AdvToolSelector2 = nullptr;
  QComboBox* ComboBoxEx1 = nullptr;
  QSpinBox* seInfoPanelMargX = nullptr;
  QSpinBox* seInfoPanelMargY = nullptr;
  QSpinBox* seInfoPanelWidth = nullptr;
  QSpinBox* seInfoPanelHeight = nullptr;
  QSpinBox* seInfoPanelPadding = nullptr;
  QPushButton* btnInfoPanelColor = nullptr;
  QPushButton* btnSelectPhoto = nullptr;
  QPushButton* btnBgColor = nullptr;
  QFrame* AdvPanel2 = nullptr;
  TPictureBox* Image1 = nullptr;
  TInfoPanel* ASInfoPanel1 = nullptr;
  QLabel* GradientLabel1 = nullptr;
  // Page tsGroup: the layout list and the range slider.
  QLabel* GradientLabel2 = nullptr;
  QTableWidget* SG1 = nullptr;
  TRangeSlider* AdvRangeSlider1 = nullptr;
  platform::TImageList* ImageList16Scenario = nullptr;
  // Page tsLayout: one layout large.
  QLabel* GradientLabel3 = nullptr;
  QFrame* AdvPanel3 = nullptr;
  QLabel* Image2 = nullptr;
  QFrame* Shape1 = nullptr;
  QTimer* timerPokazDuzyUklad = nullptr;
  platform::TStatusBar* StatusBar1 = nullptr;
  platform::TXmlDocument XMLDoc1;

  // Dialog settings (the dialogs themselves go through the dialog service).
  QString OpenDialog1InitialDir;
  QString SaveDialog1InitialDir;
  QString OpenPictureDialog1InitialDir;

  // ---- state ----
  QString ScenarioDir;
  QString PhotoDir;
  QString ALModel;
  int MinA = 0;
  int MinC = 0;
  // Lines for the names the last import left out (the album's own names).
  QStringList ImportLeftOut;
  quint32 IPColor = 0xFF000000u;
  quint32 BgColor = 0xFF000000u;
  bool HasCoverLayout = false;
  float LargeViewRatio = 0.0f;
  bool ControlsLoaded = false;
  // The open scenario's root, Info and Group (all empty without a document).
  TScenarioNodes Nodes;
  QTreeWidgetItem* InfoNode = nullptr;
  QTreeWidgetItem* LayoutsNode = nullptr;

  // Folders, settings file, album folder and translator binding.
  TProgramResources& Resources() const { return res_; }

  // ---- the import dialog's view of the open scenario ----
  bool HasLayouts() const override;
  void TakeImport(TImportResult& result) override;

  // ---- used by the other parts of the window ----
  void ReadSettings();
  void WriteSettings();
  void LoadAppIcon();
  void UpdateCaption();
  void UpdateActions();
  // The question about unsaved changes; false means "stay".
  bool AskSaveChanges();
  void TranslatorMessage(const QString& text);
  // Opens a scenario file and refreshes every view. The import's left-out
  // lines go with the scenario they came with: they are dropped, unless the
  // file is that scenario written anew (Save as) and the caller hands them on.
  void LoadScenario(const QString& fileName, QStringList importLeftOut = {});
  // Whether Save may write under the current name.
  bool FileNameMatchesModel() const;
  QString DefaultFileName() const;
  bool HasDocument() const { return XMLDoc1.Active(); }
  // The layout at a 0-based index of the open group.
  TXmlNode* GetLayoutNode(int index) const;
  // Number of lines in the missing-files list.
  int MissingFileCount() const;

  // ---- the views of the open scenario ----
  void FillInfoPage();
  void FillScenarioTree();
  void RefreshLayoutNodes();
  void MarkTreeRanges(int countA, int countC);
  void FillLayoutGrid();
  void ClearGridBitmaps();
  void MarkGridRanges(int countA, int countC);
  void ShowLargeLayout(int index);
  void PlaceLargeImage();
  void timerPokazDuzyUkladTimer();
  void PlaceInfoPanel();
  void ShowInfoTexts();
  void ShowScenarioPicture();
  void ShowPage(QWidget* page);
  void SetupRangeSlider();
  void AdvRangeSlider1Change();
  // Layout indexes (0-based, ascending) that a delete would remove.
  QList<int> CollectTreeSelection() const;
  QList<int> CollectGridSelection() const;
  // Number of layouts the list shows (its rows less the empty one).
  int GridLayoutCount() const { return gridLayoutCount_; }
  // Range letter of a list row ("" for the empty row of a group without layouts).
  QString GridRangeLetter(int row) const;

  // ---- the information panel editor ----
  void InfoToControls();
  void ApplyPanelColor();
  void ApplyBackgroundColor();
  QRect HeaderButtonRect(int index) const;
  void edInfoPanelNameChange();
  void mddInfoPanelDescMemoChange();
  void ToolButton5Click();
  void ToolButton6Click();
  void AdvToolSelector1Select();
  void AdvToolSelector2Select();
  void PozycjaRozmiarInfoPanel_OnChange();
  void mddInfoPanelDescDropDownHeaderButtonClick(int index);
  void btnInfoPanelColorClick();
  void btnBgColorClick();
  void btnSelectPhotoClick();
  void ColorSelected(quint32 colour, const QString& name);
  // The description's keys while it is dropped down; true when consumed.
  bool DescriptionKey(QKeyEvent* event);

  // ---- action handlers ----
  void aScenarioNewExecute();
  void aScenarioOpenExecute();
  // Save and Save as report whether the document was written; an error while
  // writing is raised to the caller after the state is left as it was.
  bool aScenarioSaveExecute();
  bool aScenarioSaveAsExecute();
  void aCloseExecute();
  void aImportExecute();
  void aErrorsExecute();
  void aDeleteLayoutExecute();
  void aTranslatorExecute();
  void TreeView1Change(QTreeWidgetItem* node);

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildWindow();
  QWidget* BuildInfoPage();
  QWidget* BuildGroupPage();
  QWidget* BuildLayoutPage();
  void SaveDocumentTo(const QString& fileName);
  void ShowALModel();
  void BuildTreeImages();
  void TreeView1MouseDown(QMouseEvent* event);
  void SG1RightClickCell(int row, int column, const QPoint& globalPos);
  void SG1DblClickCell(int row);
  void Image2MouseDown(QMouseEvent* event);
  void PopupDeleteMenu(const QPoint& globalPos, int source);
  void UpdateNodeTexts();
  void WriteInfoText(const QString& name, const QString& value);
  void WriteInfoInt(const QString& name, int value);

  common::TFontSpec nameFont_;
  common::TFontSpec descFont_;
  int gridLayoutCount_ = 0;
  // Where the delete menu was opened: 0 none, 1 tree, 2 list, 3 large view.
  int popupSource_ = 0;
  int largeViewIndex_ = -1;

  TProgramResources& res_;
};

extern TForm1* Form1;

}  // namespace layoutplanner

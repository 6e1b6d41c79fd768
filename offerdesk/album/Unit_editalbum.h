#pragma once
// The album template editor: the current row of the catalogue's album list
// (put into insert or edit state by the caller), its template text, its price
// list and its priced options, all in the program's one transaction until OK.
#include <QImage>
#include <QStringList>

#include "common/colortext.h"
#include "offerdesk/album/albumparams.h"
#include "offerdesk/editsave.h"
#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace common {
class THtmlLabel;
}

namespace platform {
class DataSet;
class DataSetModel;
class TCaptionPanel;
class TDBGrid;
}  // namespace platform

namespace offerdesk {

class TProgramResources;

class TAdvSpinEdit;
class TAlbumCoverPages;
class TLimitedTextEdit;

// Longest texts the album row's columns hold.
constexpr int kAlbumNameMaxLength = 64;         // ALBUMY.NAZWA
constexpr int kAlbumDescriptionMaxLength = 255;  // ALBUMY.OPIS, line breaks stored as CR LF

// Price basis of an option as stored (TYPCENY) and as offered in the list, by position.
QString PriceBasisCode(int index);  // 0 "A", 1 "K", 2 "R", else ""
int PriceBasisIndex(const QString& code);  // -1 for an unknown code
// The three choices: texts 3001..3003, each falling back to its default text.
QStringList PriceBasisTexts();

class TForm_EditAlbum : public platform::TForm {
  Q_OBJECT
 public:
  // `rows`: the catalogue list whose current row the editor edits.
  TForm_EditAlbum(TProgramResources* res, platform::DataSet* rows, QWidget* parent = nullptr);
  ~TForm_EditAlbum() override;

  // ---- members of a showing ------------------------------------------------------------
  int AlbumId = 0;
  bool Changed = false;
  QImage IconImage;
  common::TArgb PageBgColor = 0xFFFFFFFF;
  QString HelpPictureName;
  QStringList ArrangementCaptions;

  // ---- frame -------------------------------------------------------------------------------
  QWidget* AdvPanel1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* Image2 = nullptr;  // help picture
  platform::TCaptionPanel* AdvPanel2 = nullptr;
  QStackedWidget* AdvPageControl1 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel *Label18 = nullptr, *Label19 = nullptr;
  QPushButton *btnOK = nullptr, *btnAnuluj = nullptr;
  QObject* ActionList1 = nullptr;
  QAction *aOk = nullptr, *aCancel = nullptr;

  // ---- "Basic" -------------------------------------------------------------------------------
  QWidget* tsPodst = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr;
  QLineEdit* DBAdvEdit1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolButton *btnBold = nullptr, *btnItalic = nullptr, *btnUnderline = nullptr, *btnHyperLink = nullptr,
              *btnFontColor = nullptr, *btnFontBg = nullptr;
  TLimitedTextEdit* DBMemo1 = nullptr;
  common::THtmlLabel* HTMLabel1 = nullptr;
  QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
  QLineEdit *DBAdvEdit2 = nullptr, *DBAdvEdit3 = nullptr, *DBAdvEdit4 = nullptr;

  // ---- "Icon" --------------------------------------------------------------------------------
  QWidget* tsIkona = nullptr;
  QWidget* IconPanel = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* AdvGlowButton1 = nullptr;
  QLabel* Label3 = nullptr;

  // ---- "Spread" and its "Margins" ------------------------------------------------------------
  QWidget* tsRozklad = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
  TAdvSpinEdit* AdvSpinEdit1 = nullptr;
  QComboBox* AdvComboBox1 = nullptr;
  QToolButton* AdvGlowButton2 = nullptr;
  QWidget* tsRMargins = nullptr;
  QGroupBox *GroupBox6 = nullptr, *GroupBox7 = nullptr;
  TAdvSpinEdit *AdvSpinEdit14 = nullptr, *AdvSpinEdit15 = nullptr, *AdvSpinEdit20 = nullptr, *AdvSpinEdit21 = nullptr;
  QComboBox *AdvComboBox2 = nullptr, *AdvComboBox3 = nullptr;

  // ---- "Pricelist" ---------------------------------------------------------------------------
  QWidget* tsCennik = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QAction *aPricelist_Add = nullptr, *aPricelist_Delete = nullptr, *aPricelist_Sort = nullptr;
  platform::TDBGrid* DBAdvGrid2 = nullptr;
  QCheckBox* CheckBox6 = nullptr;
  platform::DataSet* sqlCennik = nullptr;
  platform::DataSetModel* dsCennik = nullptr;

  // ---- "Options" -----------------------------------------------------------------------------
  QWidget* tsOpcje = nullptr;
  QSplitter* Splitter1 = nullptr;
  QToolBar *ToolBar4 = nullptr, *ToolBar5 = nullptr;
  QAction *aOption_Add = nullptr, *aOption_Delete = nullptr, *aOption_Refresh = nullptr;
  QAction *aOptionValue_Add = nullptr, *aOptionValue_Delete = nullptr, *aOptionValue_Refresh = nullptr;
  platform::TDBGrid *DBAdvGrid3 = nullptr, *DBAdvGrid4 = nullptr;
  QLabel* GradientLabel1 = nullptr;
  platform::DataSet *sqlAlbumOpcje1 = nullptr, *sqlAlbumOpcje2 = nullptr;
  platform::DataSetModel *dsAlbumOpcje1 = nullptr, *dsAlbumOpcje2 = nullptr;

  // ---- "Other" -------------------------------------------------------------------------------
  QWidget* tsInne = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  TAdvSpinEdit *AdvSpinEdit18 = nullptr, *AdvSpinEdit19 = nullptr;

  // ---- the cover pages (tree nodes 4..9) -----------------------------------------------------
  TAlbumCoverPages* Cover = nullptr;

  // ---- handlers --------------------------------------------------------------------------------
  void aOkExecute();
  void aCancelExecute();
  bool AskSaveChanges();
  void TreeView1Change(QTreeWidgetItem* node);
  void UpdateTreeNodes();
  void ZmianyNaTRUE();
  void DBMemo1Change();
  void btnHyperLinkClick();
  void btnFontColorClick();
  void btnFontBgClick();
  void HTMLabel1AnchorClick(const QString& link);
  void DBAdvEdit23_OnChange();
  void AdvGlowButton1Click();
  void CheckBox123_OnClick(QWidget* sender);
  void AdvComboBox1Change();
  void AdvGlowButton2Click();
  void AdvSpinEdit2021_OnChange();
  void ColorSelected(common::TArgb colour, const QString& key);
  void ShowHelpPicture(const QString& name);
  void ShowScenarioMask();
  void SetGroupEnabled(QWidget* control, bool enabled);
  void CBRB_OnMouseEnter(QWidget* sender);
  void CBRB_OnMouseLeave(QWidget* sender);

  // Price list and options.
  void aPricelist_AddExecute();
  void aPricelist_DeleteExecute();
  void aPricelist_SortExecute();
  void CheckBox6_OnClick();
  void UpdatePriceActions();
  void aOption_AddExecute();
  void aOption_DeleteExecute();
  void aOption_RefreshExecute();
  void aOptionValue_AddExecute();
  void aOptionValue_DeleteExecute();
  void aOptionValue_RefreshExecute();
  void sqlAlbumOpcje1AfterScroll();
  void UpdateOptionActions();

  // The template values as the controls hold them now (the page size as typed).
  TAlbumParams ParamsFromControls() const;
  // The model code of the controls' values.
  QString BuildALModel() const;
  // Reads the row's template text into the controls.
  void LoadParams();
  // Writes the controls' template text into the row (not posted).
  void SaveParams();
  // Fills the template's controls from `loaded_`.
  void ShowParams();

  // The node of page n (counting children in tree order).
  QTreeWidgetItem* Node(int n) const;
  int NodeIndex(const QTreeWidgetItem* node) const;

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A cell of one of the window's grids is being edited.
  bool EditingAnyCell() const;

 private:
  TProgramResources* res_;
  platform::DataSet* rows_;
  void BuildFrame();
  void BuildBasicPage();
  void BuildIconPage();
  void BuildSpreadPages();
  void BuildPricePage();
  void BuildOptionsPage();
  void BuildOtherPage();
  void BuildDataSets();
  void OpenGrids();
  void HoverEnter(QWidget* w);
  void HoverLeave(QWidget* w);
  void ShowSpreadHelp(QWidget* control);
  void ShowSwatch();
  void WrapDescription(int tag, const QString& argument, common::TArgb colour);
  // OK's work; false (with the reason shown) when nothing could be stored.
  bool Save();
  // Posts the rows the grids still hold in edit; false when one is refused.
  bool PostPendingRows();
  // A text too long for its column: shown, and false.
  bool CheckLengths(const QString& params);
  bool CheckSizes();
  void RefuseTooLong(const QString& field, int length, int limit, QWidget* focus);

  // The row's values as the editor shows and writes them (the template text
  // as SaveParams writes it).
  struct TShownRow {
    QString name, description, width, height, dpi, params;
  };
  TShownRow Shown() const;      // as the controls hold them
  TShownRow StoredRow() const;  // as the row holds them
  // After a refused OK: what the user did not change, the template's keys
  // one by one included, shows the row as stored now.
  void ShowStoredRow();
  TShownRow read_;
  TEditedRow row_;            // the row being edited, found again after a lost connection
  // The price list, options and materials as stored (after a refused commit).
  void ReopenGrids();
  // The same on a new connection; true when changes made to them here were
  // lost with the old one (the user is told so).
  bool ReopenAfterReconnect();            // as the row held them when shown or last refused
  bool iconChosen_ = false;   // the user chose an icon since shown
  bool listsChanged_ = false;  // price list or options changed and not yet committed
  TAlbumParams loaded_;       // the template values as last read into the controls (the cover's included)
  bool loading_ = false;      // the controls are being filled: their handlers do nothing
};

extern TForm_EditAlbum* Form_EditAlbum;

}  // namespace offerdesk

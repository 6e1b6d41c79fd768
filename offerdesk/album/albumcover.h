#pragma once
// The six cover pages of the album template editor: "Cover", its "Margins",
// "Inside cover", "Materials", "Photo" (photos placed on the cover, with the
// scaled preview) and "OPouch". The pages are built here and handed to the
// editor, which puts them into its page control (tree nodes 4..9). The values
// go in and out through TAlbumParams; what the pages need of the editor comes
// in through TAlbumCoverHost.
//
// Use from the editor:
//   FormCreate:   Cover = new TAlbumCoverPages(host, this);
//                 for (QWidget* p : Cover->Pages()) AdvPageControl1->addWidget(p);
//   FormShow:     Cover->Load(params);                       (step 2, with LoadParams)
//                 Cover->SetArrangementCaptions(...);        (step 6)
//                 Cover->AfterLoad();                        (step 5: enabling, nodes, swatch, draw lists)
//                 Cover->Open();                             (step 7: materials, photo list, preview)
//   OK:           Cover->Store(params); then SaveParams(params)
//   mask:         Cover->Store(params) before BuildALModel(params)
//   FormClose:    Cover->Close();
// The spin edits with their labels are TAdvSpinEdit (offerdesk/advspinedit.h),
// which the editor's other pages can use as well.
#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "common/colortext.h"
#include "offerdesk/album/albumparams.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QRadioButton;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace platform {
class DataSet;
class Transaction;
class TDBGrid;
}  // namespace platform

namespace offerdesk {

class TAdvSpinEdit;
class TCoverMaterialsModel;
class TAlbumCoverPages;

// One photo of the cover preview: a stretched picture with the hand cursor;
// a click reports it to the pages. `Tag` is its photo number.
class TCoverPhotoImage : public QLabel {
 public:
  TCoverPhotoImage(TAlbumCoverPages* pages, QWidget* parent);
  int Tag = 0;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  TAlbumCoverPages* pages_;
};

// ---- geometry of the cover preview (no widgets) -------------------------------

// The preview panel AdvPanel4 (outer size, border included).
constexpr int kCoverPreviewPanelSize = 145;

// Pixels per millimetre of the preview: the smaller of (panel width - 8) /
// cover width and (panel height - 8) / cover height, each rounded to a
// 32-bit float. 0 when the cover has no width or no height (no preview).
float PreviewScale(int panelWidth, int panelHeight, int coverWidth, int coverHeight);
// Where the cover picture goes in the panel (centred); an empty rectangle for scale 0.
QRect CoverPreviewRect(int panelWidth, int panelHeight, int coverWidth, int coverHeight, float scale);
// Where a photo (X, Y offset of its centre from the cover's centre, W, H; mm) goes in the panel.
QRect PhotoPreviewRect(int panelWidth, int panelHeight, const common::TIntRect& photo, float scale);

// ---- what the pages need of the editor --------------------------------------------

struct TAlbumCoverHost {
  // The editor window: owner of the colour picker while it is shown.
  QWidget* Owner = nullptr;
  // The shared transaction the materials list (SKORY) and its id query run
  // in; asked whenever the list is opened or the ids are read.
  std::function<platform::Transaction*()> Transaction;
  // Changed := true (the editor's changed flag).
  std::function<void()> SetChanged;
  // The editor sets the enabled state of every tree node from its page
  // (run by the cover handlers after UpdateCoverPages).
  std::function<void()> UpdateTreeNodes;
  // The editor rebuilds its scenario mask label; it reads the cover values
  // through Store() (cover on/off, kind, inside cover choice).
  std::function<void()> ShowScenarioMask;
  // The editor's help picture below the tree: a file name in "ImgOD", "" clears it.
  std::function<void(const QString& name)> ShowHelpPicture;
  // The editor's hover look of check boxes and radio buttons (CBRB_OnMouseEnter /
  // CBRB_OnMouseLeave); when unset the pages colour them blue / black themselves.
  std::function<void(QWidget* sender)> MouseEnter;
  std::function<void(QWidget* sender)> MouseLeave;
  // The album row's SZER and WYS as integers, for "By page size".
  std::function<QSize()> AlbumPageSize;
  // Reports the enabled state of the pages of tree nodes 5..9 ("Margins",
  // "Inside cover", "Materials", "Photo", "OPouch") at the end of every
  // UpdateCoverPages. Optional: the editor may read Pages()[i]->isEnabled() instead.
  std::function<void(const std::array<bool, 5>& enabled)> CoverPagesEnabled;
};

// ---- the pages ------------------------------------------------------------------------

class TAlbumCoverPages : public QObject {
  Q_OBJECT
 public:
  // `parent` owns this object and, until the editor adds them to its page
  // control, the (hidden) pages.
  TAlbumCoverPages(TAlbumCoverHost host, QWidget* parent);
  ~TAlbumCoverPages() override;

  // The six pages in tree order: tsOkladka, tsOMargins, tsWewStron,
  // tsMaterial, tsZdjecie, tsOPouch (tree nodes 4..9).
  QList<QWidget*> Pages() const;

  // ---- values and lifecycle ------------------------------------------------------------
  // Puts the cover values into the controls, SelectedMaterials and the photo
  // list (rebuilt whole). Runs no handler, sets nothing in the editor.
  void Load(const TAlbumParams& p);
  // Writes the cover values of the controls into `p` (the other fields stay).
  void Store(TAlbumParams& p) const;
  // The captions of the material arrangements "K" and "R" (the first and second
  // item texts of Form_MaterialsEdit's DBRadioGroup1).
  void SetArrangementCaptions(const QStringList& captions);
  // After loading: CheckBox4Click, RadioButton56_OnClick and
  // AdvSpinEdit2223_OnChange without a sender (enabled states, tree nodes,
  // mask, colour button, draw lists). They set Changed; the editor clears it.
  void AfterLoad();
  // Opens the materials list and prepares the photo list and its preview.
  void Open();
  // Frees the preview pictures and closes the materials list.
  void Close();

  // ---- state read by the editor and the tests ----------------------------------------------
  bool HasCover() const;
  TCoverKind CoverKind() const;
  QStringList SelectedMaterials;  // SKORY.ID texts, in the order of choosing
  QStringList ArrangementCaptions;
  common::TArgb InsideCoverColor = 0xFFFFFFFF;
  common::TArgb PouchColor = 0xFFFFFFFF;
  QList<TCoverPhotoImage*> PhotoImages;  // one preview picture per photo, in list order

  // ---- components (objectName = the name) -------------------------------------------------
  // "Cover"
  QWidget* tsOkladka = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TAdvSpinEdit *AdvSpinEdit2 = nullptr, *AdvSpinEdit3 = nullptr, *AdvSpinEdit4 = nullptr;
  QToolButton* AdvGlowButton4 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr;
  // "Margins" of the cover
  QWidget* tsOMargins = nullptr;
  QGroupBox* GroupBox5 = nullptr;
  TAdvSpinEdit *AdvSpinEdit16 = nullptr, *AdvSpinEdit17 = nullptr;
  QGroupBox* GroupBox8 = nullptr;
  TAdvSpinEdit *AdvSpinEdit22 = nullptr, *AdvSpinEdit23 = nullptr;
  QComboBox *AdvComboBox4 = nullptr, *AdvComboBox5 = nullptr;
  // "Inside cover"
  QWidget* tsWewStron = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QRadioButton *RadioButton5 = nullptr, *RadioButton6 = nullptr;
  QToolButton* AdvGlowButton3 = nullptr;
  // "Materials"
  QWidget* tsMaterial = nullptr;
  platform::TDBGrid* DBAdvGrid1 = nullptr;
  platform::DataSet* sqlMaterialy = nullptr;
  TCoverMaterialsModel* dsMaterialy = nullptr;
  QMenu* popupMaterialy = nullptr;
  QAction *aMaterial_SelAll = nullptr, *aMaterial_UnselAll = nullptr, *aMaterial_InvertSel = nullptr;
  // "Photo"
  QWidget* tsZdjecie = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QAction *aPhotoOnCover_Add = nullptr, *aPhotoOnCover_Delete = nullptr, *aPhotoOnCover_Autofit = nullptr;
  QTableWidget* SG1 = nullptr;
  QWidget* Panel2 = nullptr;
  QLabel* Label15 = nullptr;
  TAdvSpinEdit *AdvSpinEdit6 = nullptr, *AdvSpinEdit7 = nullptr;
  QLabel* Label16 = nullptr;
  TAdvSpinEdit *AdvSpinEdit8 = nullptr, *AdvSpinEdit9 = nullptr;
  QWidget* AdvPanel4 = nullptr;
  QLabel* Image3 = nullptr;
  QImage Image4, Image5;  // looks of the current photo and of the others
  // "OPouch"
  QWidget* tsOPouch = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  QLabel* Label17 = nullptr;
  TAdvSpinEdit *AdvSpinEdit10 = nullptr, *AdvSpinEdit11 = nullptr, *AdvSpinEdit12 = nullptr,
               *AdvSpinEdit13 = nullptr;
  QToolButton* AdvGlowButton6 = nullptr;

  // ---- handlers (public so that tests drive them as a user would) ----------------------------
  void CheckBox4Click(QWidget* sender);
  void RadioButton1234_OnClick();
  void AdvSpinEdit23_OnChange();
  void AdvGlowButton4Click();
  void AdvSpinEdit2223_OnChange();
  void RadioButton56_OnClick();
  void AdvGlowButton3Click();
  void AdvGlowButton6Click();
  void CheckBox5Click(QWidget* sender);
  void Okladka_OnMouseEnter(QWidget* sender);
  void Okladka_OnMouseLeave(QWidget* sender);
  // The colour picker's answer for "WewnStronaOkladki" and "OPouchKolor".
  void ColorSelected(common::TArgb colour, const QString& key);
  // Materials: `row` counts the header row (data rows from 1), columns from 0.
  void DBAdvGrid1ClickCell(int row, int column);
  void aMaterial_SelAllExecute();
  void aMaterial_UnselAllExecute();
  void aMaterial_InvertSelExecute();
  // Photos.
  void aPhotoOnCover_AddExecute();
  void aPhotoOnCover_DeleteExecute();
  void aPhotoOnCover_AutofitExecute();
  void SG1_OnSelectionChanged();
  void AdvSpinEdit6789_OnChange(TAdvSpinEdit* sender);
  void ImageXFotka_OnClick(TCoverPhotoImage* sender);

  // ---- own methods -------------------------------------------------------------------------
  void UpdateCoverPages();
  void SetGroupEnabled(QWidget* control, bool enabled);
  void ShowCoverHelp(QWidget* control);
  // The help picture name ShowCoverHelp asks for ("" for none).
  QString CoverHelpName(QWidget* control) const;
  // SelectedMaterials as the template text holds them.
  QString MaterialsText() const;
  void ListAllMaterialIds(QStringList& list);
  // The arrangement caption of a UKLAD value ("K", "R"; others "").
  QString ArrangementText(const QString& uklad) const;

  void SetPhotoListHeader();
  void ShowPhotoValues();
  void StorePhotoValues();
  void UpdatePhotoActions();
  float PreviewScale() const;
  void PlaceCoverPreview();
  void DrawPhotoPreview();
  // Photo list: data rows from 1 (row 0 is the header); the count is 0 while
  // the only data row is empty.
  int PhotoCount() const;
  int PhotoRowCount() const;  // data rows
  int CurrentPhotoRow() const;
  void SetCurrentPhotoRow(int row);
  QString PhotoCell(int row, int column) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildCoverPage();
  void BuildMarginsPage();
  void BuildInsidePage();
  void BuildMaterialsPage();
  void BuildPhotoPage();
  void BuildPouchPage();
  void Changed();
  void SetPhotoCell(int row, int column, const QString& text);
  void SetPhotoRowCount(int dataRows);
  void ShowSwatch(QToolButton* button, common::TArgb colour, bool hasColour);
  void RefreshMaterials();
  void ShowColorPicker(QToolButton* button, common::TArgb colour, const QString& key);

  QWidget* PagesParent() const { return qobject_cast<QWidget*>(parent()); }

  TAlbumCoverHost host_;
  QLabel* drawLabel4_ = nullptr;  // the "Draw:" captions of AdvComboBox4 and AdvComboBox5
  QLabel* drawLabel5_ = nullptr;
  QList<QWidget*> pages_;
  std::optional<QString> coverKindAsRead_;
  std::optional<QString> insideAsRead_;
  bool loading_ = false;        // Load is filling the controls: no handler runs
  bool settingPhoto_ = false;   // the program sets the photo spin edits: nothing is stored
};

}  // namespace offerdesk

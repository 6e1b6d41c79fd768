#pragma once
// The mock-up widgets of the look preview: each stands for a component of
// the customer program and carries its original class name, Tag and Hint,
// keeps its look in registered properties (lookregistry.h) and draws itself
// with QPainter from them. Geometry is absolute: a size set by a look value
// is the size read back, whether or not the page was ever shown.
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "offerdesk/look/lookregistry.h"

class QPainter;
class QMouseEvent;
class QStackedWidget;

namespace offerdesk {

// The ranges look numbers are held to when applied: sizes and positions,
// margins and the selection frame's width, percentages, font sizes.
constexpr int kLookIntLimit = 100000;
constexpr int kLookMarginLimit = 1000;
constexpr int kLookPercentLimit = 1000;
constexpr int kLookFontSizeLimit = 500;

// A persistent part of a component (a fill, a pen, a tab appearance).
class TLookPart : public TLookObject {
 public:
  explicit TLookPart(const QString& cls) : cls_(cls) {}
  QString LookClassName() const override { return cls_; }
  std::map<QString, std::unique_ptr<TLookObject>> parts;
  TLookObject* Part(const QString& name) const;

 private:
  QString cls_;
};

// What every keyed component carries.
class TLookComponent : public TLookObject {
 public:
  QString ClassName;
  int Tag = 0;
  QString Hint;
  bool ShowHint = true;
  QString LookClassName() const override { return ClassName; }

  // Parts by property name ("Font", "Fill", "PageAppearance"); a part may be
  // shared with another component (an office page shows its styler's parts).
  std::map<QString, std::shared_ptr<TLookObject>> parts;
  TLookObject* Part(const QString& name) const;
  TLookFont& Font() const;
};

// A visible component; its drawing and mouse handling are set by the builder.
class TPvControl : public QWidget, public TLookComponent {
  Q_OBJECT
 public:
  TPvControl(const QString& name, const QString& cls, int tag, QWidget* parent);

  std::function<void(QPainter&)> onPaint;
  std::function<void(QMouseEvent*)> onMouseDown, onMouseMove, onMouseUp;
  std::function<void()> onClick, onEnter, onLeave, onResized;
  bool hot = false;

  // Aligned to its parent's top or bottom edge when "Align" says so
  // (alNone when not aligned).
  void SetAlignName(const QString& name);
  QString AlignName() const { return align_; }
  void Realign();
  // The position and size the look set, applied at once.
  void SetBoundsNow(int x, int y, int w, int h);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QString align_ = QStringLiteral("alNone");
  bool pressed_ = false;
};

// A component without a window (stylers).
class TPvComponent : public QObject, public TLookComponent {
  Q_OBJECT
 public:
  TPvComponent(const QString& name, const QString& cls, int tag, QObject* parent);
};

// The application styler: the base style index.
class TPvAppStyler : public TPvComponent {
  Q_OBJECT
 public:
  using TPvComponent::TPvComponent;
  int Style = 0;
};

// A string grid: cells, pictures, hidden rows, a merged group row, a cell button.
struct TPvGridData {
  int cols = 0, rows = 0, fixedRows = 1, fixedCols = 1;
  int defaultRowHeight = 20;
  QList<int> colWidths;
  QList<int> rowHeights;
  QList<QStringList> cells;  // [row][col]
  QHash<int, QPixmap> pictures;  // row * 1000 + col
  QHash<int, bool> hidden;       // row -> hidden
  int mergedRow = -1;
  int buttonCol = -1, buttonRow = -1;
  QPixmap buttonPicture;
  int curCol = 1, curRow = 1;
  bool centered = false;
  // Colours the base style gives the grid (not look properties).
  common::TColor styleFrom = 0xFFFFFF, styleTo = 0xE0E0E0, styleMirrorFrom = 0xE0E0E0, styleMirrorTo = 0xD0D0D0;
  common::TColor selectionRectangleColor = 0;
  common::TFontSpec groupFont;
  bool groupFontSet = false;
  common::TFontSpec buttonFont;  // the cell with the button writes in the grid's font
  bool buttonFontSet = false;
  common::TFontSpec belowGroupFont;
  bool belowGroupPlain = false;
  QString Cell(int c, int r) const;
  void SetCell(int c, int r, const QString& t);
  int RowHeight(int r) const;
};

// The mock-up's widgets by the names the look files use.
struct TPreviewParts {
  QList<QObject*> components;  // creation order

  TPvAppStyler* AdvAppStyler1 = nullptr;
  TPvComponent* AdvFormStyler1 = nullptr;
  TPvComponent* AdvPanelStyler1 = nullptr;
  TPvComponent* AdvOfficePagerOfficeStyler1 = nullptr;
  TPvComponent* AdvOfficePagerOfficeStyler2 = nullptr;

  // main window
  TPvControl *AdvPanel1 = nullptr, *Panel2 = nullptr, *Image4 = nullptr, *AdvSmoothPanel1 = nullptr;
  TPvControl* AdvGlassButton[5] = {};
  TPvControl *AdvPanel2 = nullptr, *Shape1 = nullptr;
  TPvControl *AdvPanel4 = nullptr, *AdvPanel5 = nullptr, *AdvPanel6 = nullptr;
  TPvControl *AdvSmoothLabel1 = nullptr, *AdvSmoothLabel2 = nullptr, *AdvSmoothLabel3 = nullptr;
  TPvControl *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr;
  TPvControl *AdvNavBar1 = nullptr, *TreeView1 = nullptr, *AdvPanel8 = nullptr, *SG2 = nullptr;
  QList<TPvControl*> navPanels;
  QList<TPvControl*> splitters;
  // dialog page
  TPvControl *AdvPanel3 = nullptr, *AdvPanel7 = nullptr, *Image5 = nullptr, *Shape2 = nullptr;
  TPvControl *AdvOfficePager1 = nullptr, *cbFontName = nullptr, *AdvOfficeComboBox1 = nullptr;
  QList<TPvControl*> pager1Pages;
  TPvControl *AdvGroupBox1 = nullptr, *AdvGroupBox2 = nullptr, *AdvTrackBar1 = nullptr, *AdvTrackBar2 = nullptr;
  TPvControl *ScrollBox1 = nullptr;
  // wizards page
  TPvControl *AdvPanel9 = nullptr, *StepControl = nullptr, *AdvSmoothTabPager1 = nullptr, *AdvSmoothTabPage1 = nullptr;
  TPvControl* AdvOfficePager2 = nullptr;
  QList<TPvControl*> pager2Pages;
  TPvControl* SG1 = nullptr;
  TPvControl *AdvSmoothPanel2 = nullptr, *AdvSmoothPanel3 = nullptr, *AdvSmoothPanel4 = nullptr,
             *AdvSmoothPanel5 = nullptr, *AdvSmoothPanel6 = nullptr;
  TPvControl* AdvPanel10 = nullptr;
  TPvControl *SampleDropDown = nullptr;
  // About page
  TPvControl *ToolBar1 = nullptr, *ScrollBox2 = nullptr, *Image10 = nullptr;
  TPvControl *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  TPvControl* btnTestLinks = nullptr;
  bool testLinksDown = false;
  TPvControl* DraggedLabel = nullptr;
  QPoint DragOrigin;
  TPvControl* SelectedSamplePanel = nullptr;
  QStringList dropItems1, dropItems2;
  bool dropVisible = false;

  TPvGridData sg1, sg2;
  QList<QPixmap> fileIcons;  // ImageList80Pliki
  QStringList treeNodes;
  int treeSelected = -1;
  QImage image10;
  QPixmap thumbLabelActive, thumbLabelInactive;
  QPixmap trackThumb, trackThumbDisabled;
  int pager1Active = 0, pager2Active = 0, navActive = 2;
  QStringList fontNames;
  int fontIndex = 0;
};

class TForm_Interface2;

// Behaviours of the preview the look routines call.
void LayoutThumbPages(TForm_Interface2* form);
void SetThumbLabelFont(TForm_Interface2* form, const common::TFontSpec& font);
void SetSampleGroupFont(TForm_Interface2* form, TPvControl* grid);
TPvGridData* GridDataOf(TForm_Interface2* form, TPvControl* grid);

// Builds the mock-up on the four pages of `form`.
void BuildPreview(TForm_Interface2* form, TPreviewParts& p);
// Lays a page's top-level parts out for its size.
void LayoutPreviewPage(TForm_Interface2* form, QWidget* page);
// Labels size themselves to their caption and font.
void AutoSizeLabels(TForm_Interface2* form);

// The preview's handlers (bound by BuildPreview).
void ObiektX_OnClick(TForm_Interface2* form, QObject* sender);
void ObiektX_OnClickNULL(TForm_Interface2* form);
void ObiektX_OnClickParent(TForm_Interface2* form, QObject* sender);
void ObiektX_OnMouseDown(TForm_Interface2* form, QObject* sender);
void AdvOfficeComboBox1CloseUp(TForm_Interface2* form);
void AdvPanel2Resize(TForm_Interface2* form);
void Panel2Resize(TForm_Interface2* form);
void AdvSmoothPanel3Resize(TForm_Interface2* form);
void CenterDialogPicture(TForm_Interface2* form);
void ThumbPage_OnMouseEnter(TForm_Interface2* form, TPvControl* page);
void ThumbPage_OnMouseLeave(TForm_Interface2* form, TPvControl* page);
void AdvGlassButtonX_OnMouseEnter(TForm_Interface2* form, TPvControl* button);
void AdvGlassButtonX_OnMouseLeave(TForm_Interface2* form, TPvControl* button);
void AdvSmoothPanel26_OnMouseEnter(TForm_Interface2* form, TPvControl* panel);
void AdvSmoothPanel26_OnMouseDown(TForm_Interface2* form, TPvControl* sender);
void Image4_OnMouseDown(TForm_Interface2* form, QPoint pos);
void Image4_OnMouseMove(TForm_Interface2* form, QPoint pos, Qt::MouseButtons buttons);
void SG1_OnClickCell(TForm_Interface2* form, int col, int row);
void SG1_OnButtonClick(TForm_Interface2* form, int col, int row);
void SG1GridDropDown_OnChange(TForm_Interface2* form, int item);
void ToggleSampleGroup(TForm_Interface2* form);
void SetSampleGroupPicture(TForm_Interface2* form);
void ShowAboutLabel(TForm_Interface2* form, TPvControl* label);
void btnTestLinksClick(TForm_Interface2* form);
void LabelMove_OnMouseDown(TForm_Interface2* form, TPvControl* label, Qt::MouseButton button, QPoint pos);
void LabelMove_OnMouseMove(TForm_Interface2* form, TPvControl* label, QPoint pos, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers mods);
void LabelMove_OnMouseLeave(TForm_Interface2* form, TPvControl* label);
void LabelMove_OnMouseUp(TForm_Interface2* form, TPvControl* label, Qt::MouseButton button);
void Label34_OnClick(TForm_Interface2* form, TPvControl* label);
void StoreLabelPosition(TForm_Interface2* form, TPvControl* label);

QColor LookQColor(common::TColor c);

// Repaints a control and every control inside it (a look change can reach
// any of them).
void RepaintControlTree(QWidget* control);

}  // namespace offerdesk

/*
 * Builds and drives the six cover pages of the album editor (cover, margins, inside cover,
 * materials, photos on the cover, pouch), calling back through the optional functions of
 * TAlbumCoverHost. Load fills the controls from TAlbumParams under loading_, so their handlers
 * stay silent, and Store reads them back; AfterLoad then runs the enabling handlers once. The
 * materials grid reads SKORY through the host's transaction and ticks each row whose ID is in
 * SelectedMaterials. Photos are text rows of SG1 numbered from 1; the spin boxes edit the current
 * row, and a fixed square panel shows the cover and the photos scaled to fit.
 */
#include "offerdesk/album/albumcover.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/Unit_color.h"
#include "common/pictures.h"
#include "offerdesk/album/advspinedit.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/fbmodel.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// ---- geometry --------------------------------------------------------------------------

namespace {

// A length in millimetres times the scale, truncated toward zero. The product
// of an integer and a 32-bit float is exact in the extended format.
int Scaled(int mm, float scale) { return static_cast<int>(std::trunc(static_cast<long double>(mm) * scale)); }

}  // namespace

// Keeps the cover's aspect ratio by taking the smaller of the two ratios, after a 4-pixel border
// on each side. Example: a 150 by 150 panel and a 300 by 200 mm cover give 142/300 ≈ 0.473 and
// 142/200 = 0.71, so the scale is 0.473. A scale of 0 tells callers there is nothing to draw.
float PreviewScale(int panelWidth, int panelHeight, int coverWidth, int coverHeight) {
  // A cover without a width or a height has no picture to scale.
  if (coverWidth <= 0 || coverHeight <= 0) return 0.0f;
  // Dividing in long double and narrowing only the result to float keeps the rounding to a single
  // step.
  const float a = static_cast<float>(static_cast<long double>(panelWidth - 8) / coverWidth);
  const float b = static_cast<float>(static_cast<long double>(panelHeight - 8) / coverHeight);
  return std::min(a, b);
}

// Centres the scaled cover in the panel. Continuing the example: w = trunc(300·0.473) = 142 and h
// = trunc(200·0.473) = 94, giving the rectangle at (4, 28).
QRect CoverPreviewRect(int panelWidth, int panelHeight, int coverWidth, int coverHeight, float scale) {
  if (scale <= 0.0f) return {};
  const int w = Scaled(coverWidth, scale);
  const int h = Scaled(coverHeight, scale);
  return QRect((panelWidth - w) / 2, (panelHeight - h) / 2, w, h);
}

// A photo's X and Y are offsets from the cover centre, so the scaled photo is centred in the panel
// and then shifted. Example: photo (10, −20, 100, 50) at scale 0.5 gives size 50 by 25 at
// ((150−50)/2+5, (150−25)/2−10) = (55, 52).
QRect PhotoPreviewRect(int panelWidth, int panelHeight, const common::TIntRect& photo, float scale) {
  const int sx = Scaled(photo.X, scale);
  const int sy = Scaled(photo.Y, scale);
  const int sw = Scaled(photo.Width, scale);
  const int sh = Scaled(photo.Height, scale);
  return QRect((panelWidth - sw) / 2 + sx, (panelHeight - sh) / 2 + sy, sw, sh);
}

// ---- the materials model ---------------------------------------------------------------

namespace {

// Columns 0 and 1 both show the ID field: column 0 as the check box, column 1 as the number.
constexpr int kSelColumn = 0;
constexpr int kIdColumn = 1;
constexpr int kUkladColumn = 4;

}  // namespace

// The materials of SKORY with the calculated check column in front: a
// material is ticked while its ID is in the chosen list.
class TCoverMaterialsModel : public platform::DataSetModel {
 public:
  // Columns: check, ID, sample picture, name, arrangement. The check and picture columns show no
  // text: the check is drawn from data() and the picture by the delegate set in
  // BuildMaterialsPage. UKLAD is shown through ArrangementText.
  TCoverMaterialsModel(platform::DataSet* ds, TAlbumCoverPages* pages) : platform::DataSetModel(ds, pages), pages_(pages) {
    SetColumns({QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("FOTO"), QStringLiteral("NAZWA"),
                QStringLiteral("UKLAD")},
               {QString(), QStringLiteral("ID"), QStringLiteral("Sample"), QStringLiteral("Name"),
                QStringLiteral("Arrangement")});
    SetReadOnly(true);
    SetAlignment(kIdColumn, Qt::AlignCenter);
    SetDisplayText(kSelColumn, [](const QVariant&, int) { return QString(); });
    SetDisplayText(2, [](const QVariant&, int) { return QString(); });
    SetDisplayText(kUkladColumn, [this](const QVariant& v, int) { return pages_->ArrangementText(v.toString()); });
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // The check state is not stored in the data set. It is worked out on each read from whether
    // the row's ID text is in the pages' SelectedMaterials.
    if (index.isValid() && index.column() == kSelColumn && role == Qt::CheckStateRole)
      return int(pages_->SelectedMaterials.contains(IdText(index.row())) ? Qt::Checked : Qt::Unchecked);
    return platform::DataSetModel::data(index, role);
  }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    // The check column has an empty caption.
    if (o == Qt::Horizontal && section == kSelColumn && role == Qt::DisplayRole) return QString();
    return platform::DataSetModel::headerData(section, o, role);
  }

  // The material's ID as decimal text.
  QString IdText(int row) const { return platform::DataSetModel::data(index(row, kIdColumn), Qt::DisplayRole).toString(); }

  // The check boxes are computed again (after the chosen list changed).
  void RefreshChecks() {
    // One dataChanged over the whole check column makes the views ask again after the chosen list
    // changed; an empty model sends nothing.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, kSelColumn), index(rowCount() - 1, kSelColumn));
  }

 private:
  TAlbumCoverPages* pages_;
};

// ---- the preview pictures -----------------------------------------------------------------

TCoverPhotoImage::TCoverPhotoImage(TAlbumCoverPages* pages, QWidget* parent) : QLabel(parent), pages_(pages) {
  // Scaled contents let the 57 by 49 picture stretch to whatever rectangle DrawPhotoPreview gives.
  setScaledContents(true);
  setCursor(Qt::PointingHandCursor);
}

void TCoverPhotoImage::mouseReleaseEvent(QMouseEvent* e) {
  QLabel::mouseReleaseEvent(e);
  // A release inside the label counts as a click, so pressing and dragging out picks nothing.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) pages_->ImageXFotka_OnClick(this);
}

namespace {

// The look of the cover in the preview: a leather-brown board with a stitched edge.
QImage CoverPicture() {
  // Drawn at 145 by 145 and stretched by Image3's scaled contents to the cover's preview
  // rectangle.
  QImage image(145, 145, QImage::Format_ARGB32);
  QPainter p(&image);
  QLinearGradient g(0, 0, 145, 145);
  g.setColorAt(0, QColor(0x8B, 0x5A, 0x2B));
  g.setColorAt(1, QColor(0x5C, 0x3A, 0x1A));
  p.fillRect(image.rect(), g);
  QPen stitch(QColor(0xE8, 0xD5, 0xB0), 2, Qt::DashLine);
  p.setPen(stitch);
  p.drawRect(QRectF(6, 6, 133, 133));
  return image;
}

// A photo in the preview: a small landscape; `current` draws the current one
// in strong colours with a red frame, the others pale.
QImage PhotoPicture(bool current) {
  // The current photo's 3-pixel frame is drawn inset at (1, 1), so all of it stays inside the 57
  // by 49 image.
  QImage image(57, 49, QImage::Format_ARGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), current ? QColor(0x87, 0xCE, 0xEB) : QColor(0xDD, 0xE4, 0xEA));
  p.setPen(Qt::NoPen);
  p.setBrush(current ? QColor(0xFF, 0xD7, 0x00) : QColor(0xF0, 0xEC, 0xD8));
  p.drawEllipse(QRectF(38, 7, 11, 11));
  p.setBrush(current ? QColor(0x2E, 0x8B, 0x57) : QColor(0xB8, 0xC4, 0xB8));
  const QPointF hills[] = {{0, 49}, {0, 34}, {17, 20}, {30, 33}, {41, 25}, {57, 38}, {57, 49}};
  p.drawPolygon(hills, 7);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(current ? QColor(Qt::red) : QColor(0x80, 0x80, 0x80), current ? 3 : 1));
  p.drawRect(current ? QRect(1, 1, 54, 46) : QRect(0, 0, 56, 48));
  return image;
}

QGroupBox* NewGroup(const QString& name, const QString& caption, QWidget* parent) {
  auto* g = new QGroupBox(caption, parent);
  g->setObjectName(name);
  return g;
}

template <class W>
W* Named(W* w, const QString& name) {
  w->setObjectName(name);
  return w;
}

QToolButton* NewGlowButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  b->setMinimumHeight(26);
  return b;
}

// A control's own enabled flag, whatever its parents say.
bool OwnEnabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// The position of an item is the stored drawing mode, read and written with setCurrentIndex and
// currentIndex.
const QStringList kBleedDrawItems{QStringLiteral("Not draw"), QStringLiteral("Tags"), QStringLiteral("Lines"),
                                  QStringLiteral("Tags, lines")};
// The eight items run through the combinations of tags (1), lines (2) and slants (4) in index
// order: 5 is tags with slants, 7 is all three.
const QStringList kPunchDrawItems{QStringLiteral("Not draw"),       QStringLiteral("Tags"),
                                  QStringLiteral("Lines"),          QStringLiteral("Tags, lines"),
                                  QStringLiteral("Slants"),         QStringLiteral("Tags, slants"),
                                  QStringLiteral("Lines, slants"),  QStringLiteral("Tags, lines, slants")};

}  // namespace

// ---- construction ----------------------------------------------------------------------------

TAlbumCoverPages::TAlbumCoverPages(TAlbumCoverHost host, QWidget* parent) : QObject(parent), host_(std::move(host)) {
  // Both photo pictures are made once; DrawPhotoPreview only picks between them.
  Image4 = PhotoPicture(true);
  Image5 = PhotoPicture(false);
  BuildCoverPage();
  BuildMarginsPage();
  BuildInsidePage();
  BuildMaterialsPage();
  BuildPhotoPage();
  BuildPouchPage();
  // Pages() returns this order. All six pages start hidden; which one shows is up to the host.
  pages_ = {tsOkladka, tsOMargins, tsWewStron, tsMaterial, tsZdjecie, tsOPouch};
  for (QWidget* p : pages_) p->hide();

  // The help pictures and hover looks of the cover controls.
  for (QWidget* w : std::initializer_list<QWidget*>{
           CheckBox4, AdvSpinEdit2, AdvSpinEdit3, AdvSpinEdit4, RadioButton1, RadioButton2, RadioButton3,
           RadioButton4, RadioButton5, RadioButton6, CheckBox5, AdvSpinEdit10, AdvSpinEdit11, AdvSpinEdit12,
           AdvSpinEdit13, AdvSpinEdit16, AdvSpinEdit17, AdvSpinEdit22, AdvSpinEdit23, AdvComboBox4, AdvComboBox5,
           AdvSpinEdit6, AdvSpinEdit7, AdvSpinEdit8, AdvSpinEdit9})
    w->installEventFilter(this);
}

// Widgets, actions and the data set are owned through their Qt parents.
TAlbumCoverPages::~TAlbumCoverPages() = default;

QList<QWidget*> TAlbumCoverPages::Pages() const { return pages_; }

void TAlbumCoverPages::BuildCoverPage() {
  tsOkladka = Named(new QWidget(PagesParent()), QStringLiteral("tsOkladka"));
  auto* v = new QVBoxLayout(tsOkladka);
  CheckBox4 = Named(new QCheckBox(QStringLiteral("Album with cover"), tsOkladka), QStringLiteral("CheckBox4"));
  v->addWidget(CheckBox4);

  GroupBox1 = NewGroup(QStringLiteral("GroupBox1"), QStringLiteral("Dimensions of cover"), tsOkladka);
  auto* g1 = new QGridLayout(GroupBox1);
  const QString mm = QStringLiteral("mm");
  // Cover sizes run from 0 to 1000 mm. A typed value outside that range is clamped when the box is
  // left.
  AdvSpinEdit2 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit2"), 0, 1000, QStringLiteral("Width:"), mm, GroupBox1);
  AdvSpinEdit3 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit3"), 0, 1000, QStringLiteral("Height:"), mm, GroupBox1);
  AdvSpinEdit4 =
      new TAdvSpinEdit(QStringLiteral("AdvSpinEdit4"), 0, 1000, QStringLiteral("Spine width:"), mm, GroupBox1);
  AdvSpinEdit2->AddToGrid(g1, 0);
  AdvSpinEdit3->AddToGrid(g1, 1);
  AdvSpinEdit4->AddToGrid(g1, 2);
  AdvGlowButton4 = NewGlowButton(QStringLiteral("AdvGlowButton4"), QStringLiteral("By page size"), GroupBox1);
  // The button spans the width and height rows. Column 4 stretches so the controls keep to the
  // left.
  g1->addWidget(AdvGlowButton4, 0, 3, 2, 1, Qt::AlignVCenter);
  g1->setColumnStretch(4, 1);
  v->addWidget(GroupBox1);

  GroupBox3 = NewGroup(QStringLiteral("GroupBox3"), QStringLiteral("Type of cover"), tsOkladka);
  auto* g3 = new QVBoxLayout(GroupBox3);
  RadioButton1 = Named(new QRadioButton(QStringLiteral("Photographic"), GroupBox3), QStringLiteral("RadioButton1"));
  RadioButton2 =
      Named(new QRadioButton(QStringLiteral("From material (skin)"), GroupBox3), QStringLiteral("RadioButton2"));
  RadioButton3 = Named(new QRadioButton(QStringLiteral("From material (skin) with photo"), GroupBox3),
                       QStringLiteral("RadioButton3"));
  RadioButton4 = Named(new QRadioButton(QStringLiteral("O.Pouch"), GroupBox3), QStringLiteral("RadioButton4"));
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) g3->addWidget(r);
  v->addWidget(GroupBox3);
  v->addStretch(1);

  // Load sets these controls with loading_ on, so the handlers skip; AfterLoad runs the enabling
  // once afterwards.
  connect(CheckBox4, &QCheckBox::toggled, this, [this] {
    if (!loading_) CheckBox4Click(CheckBox4);
  });
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // Switching buttons toggles both the old and the new one; only the button turned on reacts,
      // so a click is handled once.
      if (on && !loading_) RadioButton1234_OnClick();
    });
  for (TAdvSpinEdit* s : {AdvSpinEdit2, AdvSpinEdit3})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (!loading_) AdvSpinEdit23_OnChange();
    });
  // No loading_ test is needed where Changed is called directly, because Changed checks loading_
  // itself.
  connect(AdvSpinEdit4, &QSpinBox::valueChanged, this, [this] { Changed(); });
  connect(AdvGlowButton4, &QToolButton::clicked, this, [this] { AdvGlowButton4Click(); });
}

void TAlbumCoverPages::BuildMarginsPage() {
  tsOMargins = Named(new QWidget(PagesParent()), QStringLiteral("tsOMargins"));
  auto* v = new QVBoxLayout(tsOMargins);
  const QString mm = QStringLiteral("mm");
  GroupBox5 = NewGroup(QStringLiteral("GroupBox5"), QStringLiteral("The safety margin"), tsOMargins);
  auto* g5 = new QGridLayout(GroupBox5);
  AdvSpinEdit16 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit16"), 0, 100, QStringLiteral("External:"), mm, GroupBox5);
  AdvSpinEdit17 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit17"), 0, 100, QStringLiteral("Internal:"), mm, GroupBox5);
  AdvSpinEdit16->AddToGrid(g5, 0);
  AdvSpinEdit17->AddToGrid(g5, 1);
  g5->setColumnStretch(3, 1);
  v->addWidget(GroupBox5);

  GroupBox8 = NewGroup(QStringLiteral("GroupBox8"), QStringLiteral("Outer area"), tsOMargins);
  auto* g8 = new QGridLayout(GroupBox8);
  AdvSpinEdit22 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit22"), 0, 100, QStringLiteral("Bleed:"), mm, GroupBox8);
  AdvSpinEdit23 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit23"), 0, 100, QStringLiteral("Punch:"), mm, GroupBox8);
  AdvSpinEdit22->AddToGrid(g8, 0);
  AdvSpinEdit23->AddToGrid(g8, 1);
  AdvComboBox4 = Named(new QComboBox(GroupBox8), QStringLiteral("AdvComboBox4"));
  AdvComboBox4->addItems(kBleedDrawItems);
  AdvComboBox5 = Named(new QComboBox(GroupBox8), QStringLiteral("AdvComboBox5"));
  AdvComboBox5->addItems(kPunchDrawItems);
  auto* draw4 = new QLabel(QStringLiteral("Draw:"), GroupBox8);
  draw4->setBuddy(AdvComboBox4);
  auto* draw5 = new QLabel(QStringLiteral("Draw:"), GroupBox8);
  draw5->setBuddy(AdvComboBox5);
  g8->addWidget(draw4, 0, 3);
  g8->addWidget(AdvComboBox4, 0, 4);
  g8->addWidget(draw5, 1, 3);
  g8->addWidget(AdvComboBox5, 1, 4);
  g8->setColumnMinimumWidth(3, 50);
  g8->setColumnStretch(5, 1);
  // Kept so UpdateCoverPages can grey each "Draw:" label with its list.
  drawLabel4_ = draw4;
  drawLabel5_ = draw5;
  v->addWidget(GroupBox8);
  v->addStretch(1);

  for (TAdvSpinEdit* s : {AdvSpinEdit16, AdvSpinEdit17})
    connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
  for (QComboBox* c : {AdvComboBox4, AdvComboBox5})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  for (TAdvSpinEdit* s : {AdvSpinEdit22, AdvSpinEdit23})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      // Bleed and punch values decide whether their drawing lists are enabled, so the enabling is
      // worked out again.
      if (!loading_) AdvSpinEdit2223_OnChange();
    });
}

void TAlbumCoverPages::BuildInsidePage() {
  tsWewStron = Named(new QWidget(PagesParent()), QStringLiteral("tsWewStron"));
  auto* v = new QVBoxLayout(tsWewStron);
  GroupBox4 = NewGroup(QStringLiteral("GroupBox4"), QStringLiteral("Inside cover"), tsWewStron);
  auto* g = new QGridLayout(GroupBox4);
  RadioButton5 = Named(new QRadioButton(QStringLiteral("Editable"), GroupBox4), QStringLiteral("RadioButton5"));
  RadioButton6 = Named(new QRadioButton(QStringLiteral("Selected color:"), GroupBox4), QStringLiteral("RadioButton6"));
  AdvGlowButton3 = NewGlowButton(QStringLiteral("AdvGlowButton3"), QStringLiteral("Select"), GroupBox4);
  g->addWidget(RadioButton5, 0, 0);
  g->addWidget(RadioButton6, 1, 0);
  g->addWidget(AdvGlowButton3, 1, 1);
  g->setColumnStretch(2, 1);
  v->addWidget(GroupBox4);
  v->addStretch(1);
  for (QRadioButton* r : {RadioButton5, RadioButton6})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on && !loading_) RadioButton56_OnClick();
    });
  connect(AdvGlowButton3, &QToolButton::clicked, this, [this] { AdvGlowButton3Click(); });
}

void TAlbumCoverPages::BuildMaterialsPage() {
  tsMaterial = Named(new QWidget(PagesParent()), QStringLiteral("tsMaterial"));
  auto* v = new QVBoxLayout(tsMaterial);
  v->setContentsMargins(0, 0, 0, 0);
  // Created without a transaction; Open gives it the host's before opening. Rows come in KOLEJ
  // order.
  sqlMaterialy = new platform::DataSet(nullptr, this);
  sqlMaterialy->setObjectName(QStringLiteral("sqlMaterialy"));
  sqlMaterialy->SetSelectSQL(
      QStringList{QStringLiteral("select *"), QStringLiteral("from SKORY"), QStringLiteral("order by KOLEJ")});
  dsMaterialy = new TCoverMaterialsModel(sqlMaterialy, this);
  dsMaterialy->setObjectName(QStringLiteral("dsMaterialy"));
  DBAdvGrid1 = new platform::TDBGrid(QStringLiteral("DBAdvGrid1"), tsMaterial);
  DBAdvGrid1->SetDataSource(dsMaterialy);
  DBAdvGrid1->SetColumnWidths({24, 40, 80, 0, 85});
  DBAdvGrid1->setItemDelegateForColumn(2, new platform::TPictureCellDelegate(DBAdvGrid1));
  DBAdvGrid1->verticalHeader()->setDefaultSectionSize(40);
  DBAdvGrid1->SetActiveLook(true);
  v->addWidget(DBAdvGrid1);
  // The model row is passed plus one because DBAdvGrid1ClickCell counts data rows from 1.
  connect(DBAdvGrid1, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { DBAdvGrid1ClickCell(i.row() + 1, i.column()); });

  popupMaterialy = Named(new QMenu(tsMaterial), QStringLiteral("popupMaterialy"));
  aMaterial_SelAll = Named(new QAction(DrawIcon16(icoSelectAll), QStringLiteral("Select all"), this),
                           QStringLiteral("aMaterial_SelAll"));
  aMaterial_UnselAll = Named(new QAction(QStringLiteral("Unselect all"), this), QStringLiteral("aMaterial_UnselAll"));
  aMaterial_InvertSel = Named(new QAction(DrawIcon16(icoInvertSelection), QStringLiteral("Invert selection"), this),
                              QStringLiteral("aMaterial_InvertSel"));
  popupMaterialy->addAction(aMaterial_SelAll);
  popupMaterialy->addAction(aMaterial_UnselAll);
  popupMaterialy->addAction(aMaterial_InvertSel);
  DBAdvGrid1->SetPopupMenu(popupMaterialy);
  connect(aMaterial_SelAll, &QAction::triggered, this, [this] { aMaterial_SelAllExecute(); });
  connect(aMaterial_UnselAll, &QAction::triggered, this, [this] { aMaterial_UnselAllExecute(); });
  connect(aMaterial_InvertSel, &QAction::triggered, this, [this] { aMaterial_InvertSelExecute(); });
}

void TAlbumCoverPages::BuildPhotoPage() {
  tsZdjecie = Named(new QWidget(PagesParent()), QStringLiteral("tsZdjecie"));
  auto* v = new QVBoxLayout(tsZdjecie);
  v->setContentsMargins(4, 0, 4, 4);
  v->setSpacing(4);

  ToolBar3 = Named(new QToolBar(tsZdjecie), QStringLiteral("ToolBar3"));
  ToolBar3->setIconSize(QSize(16, 16));
  ToolBar3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  aPhotoOnCover_Add =
      Named(new QAction(DrawIcon16(icoAdd), QStringLiteral("Add"), this), QStringLiteral("aPhotoOnCover_Add"));
  aPhotoOnCover_Delete = Named(new QAction(DrawIcon16(icoDelete), QStringLiteral("Delete"), this),
                               QStringLiteral("aPhotoOnCover_Delete"));
  aPhotoOnCover_Autofit = Named(new QAction(DrawIcon16(icoRefresh), QStringLiteral("Autofit"), this),
                                QStringLiteral("aPhotoOnCover_Autofit"));
  ToolBar3->addAction(aPhotoOnCover_Add);
  ToolBar3->addAction(aPhotoOnCover_Delete);
  ToolBar3->addSeparator();
  ToolBar3->addAction(aPhotoOnCover_Autofit);
  v->addWidget(ToolBar3);
  connect(aPhotoOnCover_Add, &QAction::triggered, this, [this] { aPhotoOnCover_AddExecute(); });
  connect(aPhotoOnCover_Delete, &QAction::triggered, this, [this] { aPhotoOnCover_DeleteExecute(); });
  connect(aPhotoOnCover_Autofit, &QAction::triggered, this, [this] { aPhotoOnCover_AutofitExecute(); });

  // One row and five columns: the photo's number, then X, Y, width and height. The headers are
  // filled by SetPhotoListHeader.
  SG1 = Named(new QTableWidget(1, 5, tsZdjecie), QStringLiteral("SG1"));
  SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
  SG1->setSelectionMode(QAbstractItemView::SingleSelection);
  SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG1->verticalHeader()->hide();
  SG1->verticalHeader()->setDefaultSectionSize(20);
  SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SG1->horizontalHeader()->setHighlightSections(false);
  const int widths[] = {40, 80, 80, 80, 80};
  for (int c = 0; c < 5; ++c) SG1->setColumnWidth(c, widths[c]);
  SG1->setHorizontalHeaderLabels({QString(), QString(), QString(), QString(), QString()});
  SG1->setMinimumHeight(80);
  v->addWidget(SG1, 1);
  // currentCellChanged also fires when only the column changes. The photo values are reloaded only
  // on a row change, and not while Load fills the list.
  connect(SG1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
    if (row != previousRow && !loading_) SG1_OnSelectionChanged();
  });

  Panel2 = Named(new QWidget(tsZdjecie), QStringLiteral("Panel2"));
  auto* h = new QHBoxLayout(Panel2);
  h->setContentsMargins(0, 0, 0, 0);
  auto* left = new QGridLayout;
  Label15 = Named(new QLabel(QStringLiteral("Position photo with respect to cover center"), Panel2),
                  QStringLiteral("Label15"));
  Label15->setWordWrap(true);
  const QString mm = QStringLiteral("mm");
  // X and Y are offsets from the cover centre, so they run from −500 to 500; width and height from
  // 0 to 1000.
  AdvSpinEdit6 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit6"), -500, 500, QStringLiteral("Position X:"), mm, Panel2);
  AdvSpinEdit7 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit7"), -500, 500, QStringLiteral("Position Y:"), mm, Panel2);
  Label16 = Named(new QLabel(QString::fromUtf8("Rozmiar zdjęcia:"), Panel2), QStringLiteral("Label16"));
  AdvSpinEdit8 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit8"), 0, 1000, QStringLiteral("Width:"), mm, Panel2);
  AdvSpinEdit9 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit9"), 0, 1000, QStringLiteral("Height:"), mm, Panel2);
  left->addWidget(Label15, 0, 0, 1, 3);
  AdvSpinEdit6->AddToGrid(left, 1);
  AdvSpinEdit7->AddToGrid(left, 2);
  left->addWidget(Label16, 3, 0, 1, 3);
  AdvSpinEdit8->AddToGrid(left, 4);
  AdvSpinEdit9->AddToGrid(left, 5);
  left->setRowStretch(6, 1);
  h->addLayout(left, 1);

  auto* panel4 = new QFrame(Panel2);
  panel4->setObjectName(QStringLiteral("AdvPanel4"));
  // The preview scale is worked out from this panel's size, so a fixed size keeps the picture
  // stable.
  panel4->setFixedSize(kCoverPreviewPanelSize, kCoverPreviewPanelSize);
  panel4->setFrameShape(QFrame::Box);
  panel4->setLineWidth(1);
  panel4->setAutoFillBackground(true);
  QPalette white = panel4->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  panel4->setPalette(white);
  AdvPanel4 = panel4;
  Image3 = Named(new QLabel(AdvPanel4), QStringLiteral("Image3"));
  Image3->setScaledContents(true);
  Image3->setPixmap(QPixmap::fromImage(CoverPicture()));
  // Hidden until a cover with a width and a height gives a scale above zero.
  Image3->hide();
  h->addWidget(AdvPanel4, 0, Qt::AlignTop);
  v->addWidget(Panel2);

  for (TAdvSpinEdit* s : {AdvSpinEdit6, AdvSpinEdit7, AdvSpinEdit8, AdvSpinEdit9})
    connect(s, &QSpinBox::valueChanged, this, [this, s] { AdvSpinEdit6789_OnChange(s); });
}

void TAlbumCoverPages::BuildPouchPage() {
  tsOPouch = Named(new QWidget(PagesParent()), QStringLiteral("tsOPouch"));
  CheckBox5 = Named(new QCheckBox(QStringLiteral("Front and back cover (back cover - mirror margins)"), tsOPouch),
                    QStringLiteral("CheckBox5"));
  // This page uses fixed geometry. PlaceRow with label width 0 arranges the four captionless
  // margin boxes as a cross: top, left, right, bottom.
  CheckBox5->setGeometry(10, 10, 420, 22);
  Label17 = Named(new QLabel(QStringLiteral("Margins [mm]:"), tsOPouch), QStringLiteral("Label17"));
  Label17->setGeometry(10, 44, 150, 20);
  // The four margins as a cross around the middle.
  AdvSpinEdit10 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit10"), 0, 100, QString(), QString(), tsOPouch);
  AdvSpinEdit11 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit11"), 0, 100, QString(), QString(), tsOPouch);
  AdvSpinEdit12 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit12"), 0, 100, QString(), QString(), tsOPouch);
  AdvSpinEdit13 = new TAdvSpinEdit(QStringLiteral("AdvSpinEdit13"), 0, 100, QString(), QString(), tsOPouch);
  AdvSpinEdit10->PlaceRow(100, 72, 0, 60);
  AdvSpinEdit11->PlaceRow(30, 104, 0, 60);
  AdvSpinEdit12->PlaceRow(170, 104, 0, 60);
  AdvSpinEdit13->PlaceRow(100, 136, 0, 60);
  AdvGlowButton6 = NewGlowButton(QStringLiteral("AdvGlowButton6"), QStringLiteral("Choose a color"), tsOPouch);
  AdvGlowButton6->setGeometry(10, 186, 150, 28);
  connect(CheckBox5, &QCheckBox::toggled, this, [this] {
    if (!loading_) CheckBox5Click(CheckBox5);
  });
  for (TAdvSpinEdit* s : {AdvSpinEdit10, AdvSpinEdit11, AdvSpinEdit12, AdvSpinEdit13})
    connect(s, &QSpinBox::valueChanged, this, [this] { Changed(); });
  connect(AdvGlowButton6, &QToolButton::clicked, this, [this] { AdvGlowButton6Click(); });
}

// ---- values ------------------------------------------------------------------------------------

namespace {

// Checks exactly one button of a group, or none (the buttons are exclusive
// only while the user clicks).
void CheckOnly(std::initializer_list<QRadioButton*> group, QRadioButton* checked) {
  // An exclusive group cannot turn off its last checked button, so exclusivity is lifted while
  // setting the buttons, allowing none to be checked, and then put back.
  for (QRadioButton* r : group) r->setAutoExclusive(false);
  for (QRadioButton* r : group) r->setChecked(r == checked);
  for (QRadioButton* r : group) r->setAutoExclusive(true);
}

}  // namespace

void TAlbumCoverPages::Load(const TAlbumParams& p) {
  // While loading_ is set, every handler connected in the Build methods either skips or reaches
  // Changed, which does nothing. No change is reported and no enabling is worked out during the
  // fill.
  loading_ = true;
  CheckBox4->setChecked(p.HasCover);
  AdvSpinEdit2->setValue(p.CoverWidth);
  AdvSpinEdit3->setValue(p.CoverHeight);
  AdvSpinEdit4->setValue(p.SpineWidth);
  QRadioButton* kind = nullptr;
  switch (p.CoverKind) {
    case TCoverKind::Foto: kind = RadioButton1; break;
    case TCoverKind::Skora: kind = RadioButton2; break;
    case TCoverKind::SkoraFotka: kind = RadioButton3; break;
    case TCoverKind::OPouch: kind = RadioButton4; break;
    case TCoverKind::None: break;
  }
  // TCoverKind::None leaves all four buttons unchecked.
  CheckOnly({RadioButton1, RadioButton2, RadioButton3, RadioButton4}, kind);
  // Kept so that Store can return the stored text of the kind when the user leaves no kind chosen.
  coverKindAsRead_ = p.CoverKindAsRead;
  AdvSpinEdit16->setValue(p.CovMBZew);
  AdvSpinEdit17->setValue(p.CovMBWew);
  AdvSpinEdit22->setValue(p.CovSpad);
  AdvComboBox4->setCurrentIndex(p.CovSpadRysuj);
  AdvSpinEdit23->setValue(p.CovObWyk);
  AdvComboBox5->setCurrentIndex(p.CovObWykRysuj);
  CheckOnly({RadioButton5, RadioButton6},
            p.Inside == TInsideCover::Edit ? RadioButton5 : p.Inside == TInsideCover::Color ? RadioButton6 : nullptr);
  insideAsRead_ = p.InsideAsRead;
  InsideCoverColor = p.InsideCoverColor;
  // The swatch shows the colour only when the inside is set to a chosen colour.
  ShowSwatch(AdvGlowButton3, InsideCoverColor, RadioButton6->isChecked());
  SelectedMaterials = p.SelectedMaterials;
  RefreshMaterials();

  // Every data row is written anew: nothing of the previous album remains.
  SetPhotoRowCount(std::max<int>(1, int(p.Photos.size())));
  // Row 1 is cleared first, so an album without photos leaves a single blank row; PhotoCount reads
  // that as zero photos. Three photos give rows numbered "1" to "3".
  for (int c = 0; c < 5; ++c) SetPhotoCell(1, c, QString());
  for (int r = 1; r <= p.Photos.size(); ++r) {
    const common::TIntRect& f = p.Photos[r - 1];
    SetPhotoCell(r, 0, QString::number(r));
    SetPhotoCell(r, 1, QString::number(f.X));
    SetPhotoCell(r, 2, QString::number(f.Y));
    SetPhotoCell(r, 3, QString::number(f.Width));
    SetPhotoCell(r, 4, QString::number(f.Height));
  }
  // Only the list's current row is set. The position boxes are filled by ShowPhotoValues, which
  // Load does not call.
  SetCurrentPhotoRow(1);

  CheckBox5->setChecked(p.OPouchTyl);
  AdvSpinEdit10->setValue(p.OPouchTop);
  AdvSpinEdit11->setValue(p.OPouchLeft);
  AdvSpinEdit12->setValue(p.OPouchRight);
  AdvSpinEdit13->setValue(p.OPouchBottom);
  PouchColor = p.PouchColor;
  ShowSwatch(AdvGlowButton6, PouchColor, true);
  // No enabling has run yet; AfterLoad does that work.
  loading_ = false;
}

void TAlbumCoverPages::Store(TAlbumParams& p) const {
  p.HasCover = CheckBox4->isChecked();
  p.CoverWidth = AdvSpinEdit2->value();
  p.CoverHeight = AdvSpinEdit3->value();
  p.SpineWidth = AdvSpinEdit4->value();
  p.CoverKind = CoverKind();
  // The kind as read is passed on only while no kind is chosen, and the inside choice below
  // follows the same rule.
  p.CoverKindAsRead = p.CoverKind == TCoverKind::None ? coverKindAsRead_ : std::nullopt;
  p.CovMBZew = AdvSpinEdit16->value();
  p.CovMBWew = AdvSpinEdit17->value();
  p.CovSpad = AdvSpinEdit22->value();
  p.CovSpadRysuj = AdvComboBox4->currentIndex();
  p.CovObWyk = AdvSpinEdit23->value();
  p.CovObWykRysuj = AdvComboBox5->currentIndex();
  p.Inside = RadioButton5->isChecked()   ? TInsideCover::Edit
             : RadioButton6->isChecked() ? TInsideCover::Color
                                         : TInsideCover::None;
  p.InsideAsRead = p.Inside == TInsideCover::None ? insideAsRead_ : std::nullopt;
  p.InsideCoverColor = InsideCoverColor;
  p.SelectedMaterials = SelectedMaterials;
  p.Photos.clear();
  // With row 1 blank the count is 0 and no photos are stored. A cell that is not a number is
  // stored as 0.
  for (int r = 1, n = PhotoCount(); r <= n; ++r)
    p.Photos.append({platform::StrToIntDef(PhotoCell(r, 1), 0), platform::StrToIntDef(PhotoCell(r, 2), 0),
                     platform::StrToIntDef(PhotoCell(r, 3), 0), platform::StrToIntDef(PhotoCell(r, 4), 0)});
  p.OPouchTyl = CheckBox5->isChecked();
  p.OPouchTop = AdvSpinEdit10->value();
  p.OPouchLeft = AdvSpinEdit11->value();
  p.OPouchRight = AdvSpinEdit12->value();
  p.OPouchBottom = AdvSpinEdit13->value();
  p.PouchColor = PouchColor;
}

void TAlbumCoverPages::SetArrangementCaptions(const QStringList& captions) {
  ArrangementCaptions = captions;
  // Only the arrangement column is repainted, since the captions affect only its text.
  if (dsMaterialy->rowCount() > 0)
    Q_EMIT dsMaterialy->dataChanged(dsMaterialy->index(0, kUkladColumn),
                                    dsMaterialy->index(dsMaterialy->rowCount() - 1, kUkladColumn));
}

void TAlbumCoverPages::AfterLoad() {
  // A null sender gives an empty help-picture name. Each of the three handlers ends in Changed,
  // and loading_ is false by now, so the host's SetChanged runs as well.
  CheckBox4Click(nullptr);
  RadioButton56_OnClick();
  AdvSpinEdit2223_OnChange();
}

void TAlbumCoverPages::Open() {
  platform::Transaction* tr = host_.Transaction ? host_.Transaction() : nullptr;
  // Without a transaction from the host, the materials are not opened. The set is closed before
  // its transaction is switched.
  if (tr) {
    sqlMaterialy->Close();
    sqlMaterialy->SetTransaction(tr);
    sqlMaterialy->Open();
  }
  SetPhotoListHeader();
  ShowPhotoValues();
  PlaceCoverPreview();
  DrawPhotoPreview();
  UpdatePhotoActions();
}

void TAlbumCoverPages::Close() {
  // The preview images are owned by AdvPanel4; deleting them here removes them from it.
  for (TCoverPhotoImage* image : PhotoImages) delete image;
  PhotoImages.clear();
  // Closing is part of ending the editor; a connection already gone changes nothing.
  try {
    sqlMaterialy->Close();
  } catch (...) {
  }
}

bool TAlbumCoverPages::HasCover() const { return CheckBox4->isChecked(); }

TCoverKind TAlbumCoverPages::CoverKind() const {
  // The first checked button in this order decides the kind; with none checked the kind is None.
  if (RadioButton1->isChecked()) return TCoverKind::Foto;
  if (RadioButton2->isChecked()) return TCoverKind::Skora;
  if (RadioButton3->isChecked()) return TCoverKind::SkoraFotka;
  if (RadioButton4->isChecked()) return TCoverKind::OPouch;
  return TCoverKind::None;
}

// ---- enabling and handlers of the cover pages ------------------------------------------------------

void TAlbumCoverPages::Changed() {
  // Every change report passes through here, so nothing reaches the host while Load fills the
  // controls.
  if (!loading_ && host_.SetChanged) host_.SetChanged();
}

void TAlbumCoverPages::UpdateCoverPages() {
  const bool c = CheckBox4->isChecked();
  SetGroupEnabled(GroupBox1, c);
  SetGroupEnabled(GroupBox3, c);
  // Margins apply only to a photographic or pouch cover, and the punch only to a photographic one.
  tsOMargins->setEnabled(c && (RadioButton1->isChecked() || RadioButton4->isChecked()));
  AdvSpinEdit23->setEnabled(RadioButton1->isChecked());
  // OwnEnabled ignores the parent, so a greyed margins page does not count. Each list follows only
  // its spin box's own flag and its value. With a photographic cover and a punch of 3 the punch
  // list is enabled; with a material cover the punch box is switched off, and its list with it.
  AdvComboBox4->setEnabled(OwnEnabled(AdvSpinEdit22) && AdvSpinEdit22->value() != 0);
  AdvComboBox5->setEnabled(OwnEnabled(AdvSpinEdit23) && AdvSpinEdit23->value() != 0);
  drawLabel4_->setEnabled(AdvComboBox4->isEnabled());
  drawLabel5_->setEnabled(AdvComboBox5->isEnabled());
  tsWewStron->setEnabled(c);
  tsMaterial->setEnabled(c && (RadioButton2->isChecked() || RadioButton3->isChecked()));
  tsZdjecie->setEnabled(c && RadioButton3->isChecked());
  tsOPouch->setEnabled(c && RadioButton4->isChecked());
  // Passes the host the own enabled flags of the five pages after the first, in the order margins,
  // inside, materials, photo, pouch.
  if (host_.CoverPagesEnabled)
    host_.CoverPagesEnabled({OwnEnabled(tsOMargins), OwnEnabled(tsWewStron), OwnEnabled(tsMaterial),
                             OwnEnabled(tsZdjecie), OwnEnabled(tsOPouch)});
}

// Only direct children are switched; deeper widgets follow through Qt's inherited disabled state.
void TAlbumCoverPages::SetGroupEnabled(QWidget* control, bool enabled) {
  // The caption greys with the group (the disabled palette).
  control->setEnabled(enabled);
  for (QObject* child : control->children())
    if (auto* w = qobject_cast<QWidget*>(child)) w->setEnabled(enabled);
}

void TAlbumCoverPages::CheckBox4Click(QWidget* sender) {
  UpdateCoverPages();
  if (host_.UpdateTreeNodes) host_.UpdateTreeNodes();
  // The sender names the help picture; AfterLoad passes null, which shows none.
  ShowCoverHelp(sender);
  if (host_.ShowScenarioMask) host_.ShowScenarioMask();
  Changed();
}

void TAlbumCoverPages::RadioButton1234_OnClick() {
  UpdateCoverPages();
  if (host_.UpdateTreeNodes) host_.UpdateTreeNodes();
  if (host_.ShowScenarioMask) host_.ShowScenarioMask();
  Changed();
}

void TAlbumCoverPages::AdvSpinEdit23_OnChange() {
  // A new cover size changes the scale, so both the cover and the photos are placed again.
  PlaceCoverPreview();
  DrawPhotoPreview();
  Changed();
}

void TAlbumCoverPages::AdvGlowButton4Click() {
  // Without the host's function QSize() is (−1, −1), which setValue clamps to the boxes' minimum
  // of 0.
  const QSize size = host_.AlbumPageSize ? host_.AlbumPageSize() : QSize();
  AdvSpinEdit2->setValue(size.width());
  AdvSpinEdit3->setValue(size.height());
  Changed();
}

void TAlbumCoverPages::AdvSpinEdit2223_OnChange() {
  Changed();
  UpdateCoverPages();
}

void TAlbumCoverPages::RadioButton56_OnClick() {
  const bool colour = RadioButton6->isChecked();
  // The colour button can be pressed only while "Selected color" is chosen.
  AdvGlowButton3->setEnabled(colour);
  ShowSwatch(AdvGlowButton3, InsideCoverColor, colour);
  if (host_.ShowScenarioMask) host_.ShowScenarioMask();
  Changed();
}

void TAlbumCoverPages::ShowColorPicker(QToolButton* button, common::TArgb colour, const QString& key) {
  if (!common::Form_Color) return;
  // The picker calls back later. If these pages are destroyed in between, the guarded pointer
  // turns the callback into nothing.
  QPointer<TAlbumCoverPages> self(this);
  common::Form_Color->ShowColorPicker(common::ScreenRectOf(button), colour, false, host_.Owner,
                                      [self](common::TArgb c, const QString& k) {
                                        if (self) self->ColorSelected(c, k);
                                      },
                                      key);
}

void TAlbumCoverPages::AdvGlowButton3Click() {
  ShowColorPicker(AdvGlowButton3, InsideCoverColor, QStringLiteral("WewnStronaOkladki"));
}

void TAlbumCoverPages::AdvGlowButton6Click() {
  ShowColorPicker(AdvGlowButton6, PouchColor, QStringLiteral("OPouchKolor"));
}

void TAlbumCoverPages::ColorSelected(common::TArgb colour, const QString& key) {
  // The key tells which button opened the picker. Any other key stores no colour but still reports
  // a change.
  if (key == u"WewnStronaOkladki") {
    InsideCoverColor = colour;
    ShowSwatch(AdvGlowButton3, colour, true);
  } else if (key == u"OPouchKolor") {
    PouchColor = colour;
    ShowSwatch(AdvGlowButton6, colour, true);
  }
  Changed();
}

void TAlbumCoverPages::CheckBox5Click(QWidget* sender) {
  ShowCoverHelp(sender);
  Changed();
}

void TAlbumCoverPages::ShowSwatch(QToolButton* button, common::TArgb colour, bool hasColour) {
  button->setIcon(QIcon(QPixmap::fromImage(common::MakeColorSwatchImage(colour, hasColour))));
}

QString TAlbumCoverPages::CoverHelpName(QWidget* control) const {
  if (!control) return {};
  // The cover check box picks its picture by its current state.
  if (control == CheckBox4)
    return CheckBox4->isChecked() ? QStringLiteral("CoverOn.png") : QStringLiteral("CoverOff.png");
  if (control == AdvSpinEdit2) return QStringLiteral("CoverSizeW.png");
  if (control == AdvSpinEdit3) return QStringLiteral("CoverSizeH.png");
  if (control == AdvSpinEdit4) return QStringLiteral("CoverSpineWidth.png");
  if (control == RadioButton1) return QStringLiteral("CoverTypePhoto.png");
  if (control == RadioButton2) return QStringLiteral("CoverTypeMaterial.png");
  if (control == RadioButton3) return QStringLiteral("CoverTypeMaterialPhoto.png");
  if (control == RadioButton4) return QStringLiteral("CoverTypeOpouch.png");
  if (control == RadioButton5) return QStringLiteral("CoverInsideEdit.png");
  if (control == RadioButton6) return QStringLiteral("CoverInsideColor.png");
  // Pouch pictures come in a one-sided and a two-sided set, chosen by CheckBox5. Unchecked, the
  // top margin box shows "CoverOPouch1Top.png".
  const QString pouch = CheckBox5->isChecked() ? QStringLiteral("2") : QStringLiteral("1");
  if (control == CheckBox5) return QStringLiteral("CoverOPouch") + pouch + QStringLiteral(".png");
  if (control == AdvSpinEdit10) return QStringLiteral("CoverOPouch") + pouch + QStringLiteral("Top.png");
  if (control == AdvSpinEdit11) return QStringLiteral("CoverOPouch") + pouch + QStringLiteral("Left.png");
  if (control == AdvSpinEdit12) return QStringLiteral("CoverOPouch") + pouch + QStringLiteral("Right.png");
  if (control == AdvSpinEdit13) return QStringLiteral("CoverOPouch") + pouch + QStringLiteral("Bottom.png");
  if (control == AdvSpinEdit16) return QStringLiteral("CoverMSOut.png");
  if (control == AdvSpinEdit17) return QStringLiteral("CoverMSInn.png");
  if (control == AdvSpinEdit22) return QStringLiteral("AreaBleed.png");
  if (control == AdvSpinEdit23) return QStringLiteral("AreaPunch.png");
  return {};
}

void TAlbumCoverPages::ShowCoverHelp(QWidget* control) {
  if (host_.ShowHelpPicture) host_.ShowHelpPicture(CoverHelpName(control));
}

void TAlbumCoverPages::Okladka_OnMouseEnter(QWidget* sender) {
  // A hover function given by the host replaces the local hover colouring.
  if (host_.MouseEnter) host_.MouseEnter(sender);
  else HoverColour(sender, true);
  ShowCoverHelp(sender);
}

void TAlbumCoverPages::Okladka_OnMouseLeave(QWidget* sender) {
  if (host_.MouseLeave) host_.MouseLeave(sender);
  else HoverColour(sender, false);
  if (host_.ShowHelpPicture) host_.ShowHelpPicture(QString());
}

bool TAlbumCoverPages::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only Enter and Leave are handled, and the event is always passed on, never consumed.
  if (type != QEvent::Enter && type != QEvent::Leave) return QObject::eventFilter(watched, event);
  auto* w = qobject_cast<QWidget*>(watched);
  // Hiding or tearing down the editor is no hovering.
  if (!w || !w->isVisible()) return QObject::eventFilter(watched, event);
  const bool enter = type == QEvent::Enter;
  if (w == AdvComboBox4 || w == AdvComboBox5) {
    // The drawing lists show the picture of the chosen way of drawing.
    if (host_.ShowHelpPicture)
      host_.ShowHelpPicture(enter ? platform::Format("DrawArea%02d.png", qobject_cast<QComboBox*>(w)->currentIndex())
                                  : QString());
  } else if (w == AdvSpinEdit6 || w == AdvSpinEdit7 || w == AdvSpinEdit8 || w == AdvSpinEdit9) {
    // The photo boxes show no picture on entering and clear the shown one on leaving.
    if (!enter && host_.ShowHelpPicture) host_.ShowHelpPicture(QString());
  } else if (w) {
    if (enter)
      Okladka_OnMouseEnter(w);
    else
      Okladka_OnMouseLeave(w);
  }
  return QObject::eventFilter(watched, event);
}

// ---- materials -------------------------------------------------------------------------------------

QString TAlbumCoverPages::ArrangementText(const QString& uklad) const {
  // "K" takes the first caption and "R" the second; a missing caption or any other code gives an
  // empty text.
  if (uklad == u"K") return ArrangementCaptions.value(0);
  if (uklad == u"R") return ArrangementCaptions.value(1);
  return {};
}

QString TAlbumCoverPages::MaterialsText() const { return offerdesk::MaterialsText(SelectedMaterials); }

void TAlbumCoverPages::RefreshMaterials() { dsMaterialy->RefreshChecks(); }

void TAlbumCoverPages::DBAdvGrid1ClickCell(int row, int column) {
  // Rows count from 1. Clicks outside the check column, or beyond the data, are ignored. A click
  // on row 3 moves the set to data row 2 and toggles that row's ID.
  if (row <= 0 || column != kSelColumn || row > sqlMaterialy->RowCount()) return;
  sqlMaterialy->MoveToRow(row - 1);
  const QString id = dsMaterialy->IdText(row - 1);
  // removeAll also drops any duplicates of the ID.
  if (SelectedMaterials.contains(id))
    SelectedMaterials.removeAll(id);
  else
    SelectedMaterials.append(id);
  RefreshMaterials();
  Changed();
}

void TAlbumCoverPages::ListAllMaterialIds(QStringList& list) {
  // The list is cleared first, so without a transaction it comes back empty: Select all then
  // leaves nothing chosen.
  list.clear();
  platform::Transaction* tr = host_.Transaction ? host_.Transaction() : nullptr;
  if (!tr) return;
  platform::Query sqlQuery1(tr);
  sqlQuery1.SetSQL(QStringLiteral("select ID from SKORY"));
  sqlQuery1.Open();
  for (; !sqlQuery1.Eof(); sqlQuery1.Next()) list.append(sqlQuery1.Fields(0).AsString());
  sqlQuery1.Close();
}

void TAlbumCoverPages::aMaterial_SelAllExecute() {
  ListAllMaterialIds(SelectedMaterials);
  RefreshMaterials();
  Changed();
}

void TAlbumCoverPages::aMaterial_UnselAllExecute() {
  SelectedMaterials.clear();
  RefreshMaterials();
  Changed();
}

void TAlbumCoverPages::aMaterial_InvertSelExecute() {
  QStringList all;
  ListAllMaterialIds(all);
  // Chosen ids no longer in the table stay; the others flip, new ones at the end.
  for (const QString& id : all) {
    if (SelectedMaterials.contains(id))
      SelectedMaterials.removeAll(id);
    else
      SelectedMaterials.append(id);
  }
  RefreshMaterials();
  Changed();
}

// ---- the photo list --------------------------------------------------------------------------------

int TAlbumCoverPages::PhotoRowCount() const { return SG1->rowCount(); }

QString TAlbumCoverPages::PhotoCell(int row, int column) const {
  // Rows count from 1. A cell never written has no item and reads as empty text.
  const QTableWidgetItem* item = SG1->item(row - 1, column);
  return item ? item->text() : QString();
}

void TAlbumCoverPages::SetPhotoCell(int row, int column, const QString& text) {
  QTableWidgetItem* item = SG1->item(row - 1, column);
  if (!item) {
    // Items are made on first write: centred, selectable but not editable. Column 0 takes the
    // button background so it looks like a row header.
    item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (column == 0) item->setBackground(SG1->palette().button());
    SG1->setItem(row - 1, column, item);
  }
  item->setText(text);
}

void TAlbumCoverPages::SetPhotoRowCount(int dataRows) { SG1->setRowCount(dataRows); }

// The list always keeps one row, so a blank number in row 1 means there are no photos.
int TAlbumCoverPages::PhotoCount() const { return PhotoCell(1, 0).isEmpty() ? 0 : PhotoRowCount(); }

// With no current row (−1) the first row counts as current.
int TAlbumCoverPages::CurrentPhotoRow() const { return std::max(SG1->currentRow(), 0) + 1; }

void TAlbumCoverPages::SetCurrentPhotoRow(int row) {
  SG1->setCurrentCell(row - 1, 0);
  SG1->selectRow(row - 1);
}

void TAlbumCoverPages::SetPhotoListHeader() {
  QStringList header{QString()};
  // The headers take the spin boxes' captions, so a caption changed through LabelCaption reaches
  // the list the next time Open runs.
  for (TAdvSpinEdit* s : {AdvSpinEdit6, AdvSpinEdit7, AdvSpinEdit8, AdvSpinEdit9}) header << s->LabelCaption();
  SG1->setHorizontalHeaderLabels(header);
}

void TAlbumCoverPages::ShowPhotoValues() {
  const int r = CurrentPhotoRow();
  // settingPhoto_ stops AdvSpinEdit6789_OnChange from writing these values back into the row.
  settingPhoto_ = true;
  AdvSpinEdit6->setValue(platform::StrToIntDef(PhotoCell(r, 1), 0));
  AdvSpinEdit7->setValue(platform::StrToIntDef(PhotoCell(r, 2), 0));
  // A missing or non-numeric size defaults to half the cover: a 300 by 200 cover gives 150 by 100.
  AdvSpinEdit8->setValue(platform::StrToIntDef(PhotoCell(r, 3), AdvSpinEdit2->value() / 2));
  AdvSpinEdit9->setValue(platform::StrToIntDef(PhotoCell(r, 4), AdvSpinEdit3->value() / 2));
  settingPhoto_ = false;
}

void TAlbumCoverPages::StorePhotoValues() {
  const int r = CurrentPhotoRow();
  SetPhotoCell(r, 1, QString::number(AdvSpinEdit6->value()));
  SetPhotoCell(r, 2, QString::number(AdvSpinEdit7->value()));
  SetPhotoCell(r, 3, QString::number(AdvSpinEdit8->value()));
  SetPhotoCell(r, 4, QString::number(AdvSpinEdit9->value()));
  // The preview and the change flag follow each write into the row.
  DrawPhotoPreview();
  Changed();
}

void TAlbumCoverPages::UpdatePhotoActions() {
  // The row editors and the Delete and Autofit actions need a photo in the current row, marked by
  // its number; Add is always available.
  const bool h = !PhotoCell(CurrentPhotoRow(), 0).isEmpty();
  aPhotoOnCover_Delete->setEnabled(h);
  aPhotoOnCover_Autofit->setEnabled(h);
  for (TAdvSpinEdit* s : {AdvSpinEdit6, AdvSpinEdit7, AdvSpinEdit8, AdvSpinEdit9}) s->setEnabled(h);
  aPhotoOnCover_Add->setEnabled(true);
}

void TAlbumCoverPages::aPhotoOnCover_AddExecute() {
  // The only row of a list without photos is used for the first one.
  if (!PhotoCell(CurrentPhotoRow(), 0).isEmpty()) SetPhotoRowCount(PhotoRowCount() + 1);
  const int last = PhotoRowCount();
  SetCurrentPhotoRow(last);
  SetPhotoCell(last, 0, QString::number(last));
  aPhotoOnCover_AutofitExecute();
  UpdatePhotoActions();
}

void TAlbumCoverPages::aPhotoOnCover_DeleteExecute() {
  const int r = CurrentPhotoRow();
  // The last remaining row is blanked, not removed, so the list keeps one row.
  if (r == 1 && PhotoRowCount() == 1) {
    for (int c = 0; c < 5; ++c) SetPhotoCell(1, c, QString());
  } else {
    SG1->removeRow(r - 1);
  }
  // Photos are renumbered to match their rows: deleting row 2 of three leaves rows numbered 1 and
  // 2.
  for (int row = 1; row <= PhotoRowCount(); ++row)
    if (!PhotoCell(row, 0).isEmpty()) SetPhotoCell(row, 0, QString::number(row));
  Changed();
  DrawPhotoPreview();
  UpdatePhotoActions();
}

void TAlbumCoverPages::aPhotoOnCover_AutofitExecute() {
  // The photo is centred (offsets 0) at half the cover's width and height. settingPhoto_
  // suppresses the per-box writes, so the row is written once, by StorePhotoValues.
  settingPhoto_ = true;
  AdvSpinEdit6->setValue(0);
  AdvSpinEdit7->setValue(0);
  AdvSpinEdit8->setValue(AdvSpinEdit2->value() / 2);
  AdvSpinEdit9->setValue(AdvSpinEdit3->value() / 2);
  settingPhoto_ = false;
  StorePhotoValues();
}

void TAlbumCoverPages::SG1_OnSelectionChanged() {
  ShowPhotoValues();
  DrawPhotoPreview();
  UpdatePhotoActions();
}

void TAlbumCoverPages::AdvSpinEdit6789_OnChange(TAdvSpinEdit* sender) {
  // Only what the user types or spins is stored; values the program puts into
  // the boxes (another row, autofit) never write into the current row.
  if (settingPhoto_ || loading_ || !sender->hasFocus()) return;
  StorePhotoValues();
}

void TAlbumCoverPages::ImageXFotka_OnClick(TCoverPhotoImage* sender) {
  // Tag holds the 1-based row number set by DrawPhotoPreview.
  SetCurrentPhotoRow(sender->Tag);
  ShowPhotoValues();
  DrawPhotoPreview();
}

float TAlbumCoverPages::PreviewScale() const {
  return offerdesk::PreviewScale(AdvPanel4->width(), AdvPanel4->height(), AdvSpinEdit2->value(),
                                 AdvSpinEdit3->value());
}

void TAlbumCoverPages::PlaceCoverPreview() {
  const float s = PreviewScale();
  const QRect r = CoverPreviewRect(AdvPanel4->width(), AdvPanel4->height(), AdvSpinEdit2->value(),
                                   AdvSpinEdit3->value(), s);
  Image3->setGeometry(r);
  // With a scale of 0, meaning no cover width or height, the cover picture is hidden.
  Image3->setVisible(s > 0.0f);
}

void TAlbumCoverPages::DrawPhotoPreview() {
  const int n = PhotoCount();
  // Images are reused and only added or removed to match the photo count. Each one is placed again
  // below, so which one is deleted does not matter.
  while (PhotoImages.size() < n) {
    auto* image = new TCoverPhotoImage(this, AdvPanel4);
    PhotoImages.append(image);
  }
  while (PhotoImages.size() > n) delete PhotoImages.takeFirst();
  const float s = PreviewScale();
  const int current = CurrentPhotoRow();
  TCoverPhotoImage* front = nullptr;
  for (int i = 0; i < n; ++i) {
    const int r = i + 1;
    const common::TIntRect photo{platform::StrToIntDef(PhotoCell(r, 1), 0), platform::StrToIntDef(PhotoCell(r, 2), 0),
                                 platform::StrToIntDef(PhotoCell(r, 3), 0), platform::StrToIntDef(PhotoCell(r, 4), 0)};
    TCoverPhotoImage* image = PhotoImages[i];
    image->setGeometry(PhotoPreviewRect(AdvPanel4->width(), AdvPanel4->height(), photo, s));
    image->Tag = r;
    // Tag links the picture back to its row for a click.
    image->setPixmap(QPixmap::fromImage(r == current ? Image4 : Image5));
    // Without a cover size there is nothing to place the photos on.
    image->setVisible(s > 0.0f);
    // Raising each in turn keeps the photos above the cover picture; the current one is raised
    // last so it lies on top.
    image->raise();
    if (r == current) front = image;
  }
  if (front) front->raise();
}

}  // namespace offerdesk

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "offerdesk/album/advspinedit.h"
#include "offerdesk/album/albumcover.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/propbridge.h"
#include "support/testdb.h"

namespace offerdesk {
namespace {

// ---- geometry of the preview ------------------------------------------------------

TEST(CoverPreviewGeometry, ScaleCoverAndPhotoRectangles) {
  struct Case {
    int coverW, coverH;
    common::TIntRect photo;
    QRect cover, photoRect;
  };
  const Case cases[] = {
      // The 300 by 200 cover: scale min(137/300, 137/200).
      {300, 200, {0, 0, 150, 100}, QRect(4, 27, 137, 91), QRect(38, 50, 68, 45)},
      // Offsets are scaled and truncated toward zero, also to the left and up.
      {300, 200, {-50, 30, 150, 100}, QRect(4, 27, 137, 91), QRect(38 - 22, 50 + 13, 68, 45)},
      // A photo wider than the panel: (145 - 182) div 2 truncates toward zero.
      {300, 200, {0, 0, 400, 400}, QRect(4, 27, 137, 91), QRect(-18, -18, 182, 182)},
      // Portrait and square covers.
      {200, 300, {10, -10, 100, 150}, QRect(27, 4, 91, 137), QRect(50 + 4, 38 - 4, 45, 68)},
      {137, 137, {0, 0, 137, 137}, QRect(4, 4, 137, 137), QRect(4, 4, 137, 137)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coverW * 10000 + c.coverH);
    const float s = PreviewScale(145, 145, c.coverW, c.coverH);
    EXPECT_EQ(s, std::min(float(137.0L / c.coverW), float(137.0L / c.coverH)));
    EXPECT_EQ(CoverPreviewRect(145, 145, c.coverW, c.coverH, s), c.cover);
    EXPECT_EQ(PhotoPreviewRect(145, 145, c.photo, s), c.photoRect);
  }
  EXPECT_FLOAT_EQ(PreviewScale(145, 145, 300, 200), 0.45666667f);
  // No width or no height: no scale and no cover picture.
  for (auto [w, h] : {std::pair{0, 200}, std::pair{300, 0}, std::pair{0, 0}}) {
    EXPECT_EQ(PreviewScale(145, 145, w, h), 0.0f);
    EXPECT_TRUE(CoverPreviewRect(145, 145, w, h, 0.0f).isEmpty());
  }
}

// ---- the pages in a small window ----------------------------------------------------

struct HostLog {
  int changed = 0, treeNodes = 0, masks = 0;
  QStringList help;
  std::array<bool, 5> enabled{};
  QSize pageSize{210, 297};
};

class CoverPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<QWidget>();
    window->resize(460, 360);
    stack = new QStackedWidget(window.get());
    stack->setGeometry(0, 0, 460, 360);
    TAlbumCoverHost host;
    host.Owner = window.get();
    host.Transaction = [this]() -> platform::Transaction* { return conn ? &conn->tr : nullptr; };
    host.SetChanged = [this] { ++log.changed; };
    host.UpdateTreeNodes = [this] { ++log.treeNodes; };
    host.ShowScenarioMask = [this] { ++log.masks; };
    host.ShowHelpPicture = [this](const QString& n) { log.help << n; };
    host.AlbumPageSize = [this] { return log.pageSize; };
    host.CoverPagesEnabled = [this](const std::array<bool, 5>& e) { log.enabled = e; };
    pages = new TAlbumCoverPages(host, window.get());
    for (QWidget* p : pages->Pages()) stack->addWidget(p);
  }

  // Loads a template text as the editor does at show.
  void Show(const QString& params, int albumW = 210, int albumH = 297) {
    pages->Load(LoadParams(params, albumW, albumH));
    pages->SetArrangementCaptions({"Tiles", "Stretching"});
    pages->AfterLoad();
    pages->Open();
    log = HostLog{};
  }

  TAlbumParams Stored() const {
    TAlbumParams p;
    pages->Store(p);
    return p;
  }

  QStringList Row(int r) const {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << pages->PhotoCell(r, c);
    return cells;
  }

  // Makes the window active so that a spin edit can take the input focus.
  void Activate() {
    stack->setCurrentWidget(pages->tsZdjecie);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  std::unique_ptr<testsupport::TestConnection> conn;
  std::unique_ptr<QWidget> window;
  QStackedWidget* stack = nullptr;
  TAlbumCoverPages* pages = nullptr;
  HostLog log;
};

const char* kCover300x200 = "[Okladka]\r\nSzerokosc=300\r\nWysokosc=200\r\nRodzaj=SKORA+FOTKA\r\n";

TEST_F(CoverPagesTest, PagesComeInTreeOrderWithTheirNames) {
  QStringList names;
  for (QWidget* p : pages->Pages()) names << p->objectName();
  EXPECT_EQ(names.join(','), "tsOkladka,tsOMargins,tsWewStron,tsMaterial,tsZdjecie,tsOPouch");
  // The spin edits' captions reach the language file as LabelCaption.
  EXPECT_TRUE(platform::SetPropertyText(pages->AdvSpinEdit6, "LabelCaption", "Pos X:"));
  pages->SetPhotoListHeader();
  EXPECT_EQ(pages->SG1->horizontalHeaderItem(1)->text(), "Pos X:");
  EXPECT_EQ(pages->SG1->horizontalHeaderItem(4)->text(), "Height:");
}

TEST_F(CoverPagesTest, EnablingFollowsCoverAndKind) {
  struct Case {
    bool cover;
    QRadioButton* TAlbumCoverPages::*kind;
    int bleed, punch;
    std::array<bool, 5> pages;  // Margins, Inside, Materials, Photo, OPouch
    bool punchSpin, bleedDraw, punchDraw;
  };
  using P = TAlbumCoverPages;
  const Case cases[] = {
      {true, &P::RadioButton1, 0, 0, {true, true, false, false, false}, true, false, false},
      {true, &P::RadioButton1, 3, 2, {true, true, false, false, false}, true, true, true},
      {true, &P::RadioButton2, 3, 2, {false, true, true, false, false}, false, true, false},
      {true, &P::RadioButton3, 0, 2, {false, true, true, true, false}, false, false, false},
      {true, &P::RadioButton4, 3, 2, {true, true, false, false, true}, false, true, false},
      {false, &P::RadioButton1, 3, 2, {false, false, false, false, false}, true, true, true},
      {false, &P::RadioButton3, 0, 0, {false, false, false, false, false}, false, false, false},
  };
  Show(kCover300x200);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(&c - cases));
    // The kind buttons take clicks only while the cover is on.
    if (!pages->CheckBox4->isChecked()) pages->CheckBox4->click();
    (pages->*c.kind)->click();
    pages->AdvSpinEdit22->setValue(c.bleed);
    pages->AdvSpinEdit23->setValue(c.punch);
    if (!c.cover) pages->CheckBox4->click();
    EXPECT_EQ(log.enabled, c.pages);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->Pages()[i + 1]->isEnabledTo(window.get()), c.pages[size_t(i)]) << i;
    EXPECT_TRUE(pages->tsOkladka->isEnabledTo(window.get()));
    EXPECT_EQ(pages->GroupBox1->isEnabledTo(window.get()), c.cover);
    EXPECT_EQ(pages->GroupBox3->isEnabledTo(window.get()), c.cover);
    EXPECT_EQ(pages->AdvSpinEdit23->isEnabledTo(pages->tsOMargins), c.punchSpin);
    EXPECT_EQ(pages->AdvComboBox4->isEnabledTo(pages->tsOMargins), c.bleedDraw);
    EXPECT_EQ(pages->AdvComboBox5->isEnabledTo(pages->tsOMargins), c.punchDraw);
  }
  // Turning the cover off and on keeps the values in the controls.
  pages->AdvSpinEdit2->setValue(321);
  pages->CheckBox4->click();
  pages->CheckBox4->click();
  EXPECT_EQ(pages->AdvSpinEdit2->value(), 321);
  EXPECT_GT(log.treeNodes, 0);
  EXPECT_GT(log.masks, 0);
  EXPECT_GT(log.changed, 0);
}

TEST_F(CoverPagesTest, InsideColourButtonAndHelpPictures) {
  Show("[Okladka]\r\nRodzaj=OPOUCH\r\nWewStrona=COLOR\r\nCovInsColor=FF0000\r\n");
  EXPECT_TRUE(pages->AdvGlowButton3->isEnabled());
  pages->RadioButton5->click();
  EXPECT_FALSE(pages->AdvGlowButton3->isEnabled());
  EXPECT_EQ(log.masks, 1);
  EXPECT_EQ(log.changed, 1);
  pages->ColorSelected(0xFF00FF00u, "WewnStronaOkladki");
  pages->ColorSelected(0xFF0000FFu, "OPouchKolor");
  EXPECT_EQ(pages->InsideCoverColor, 0xFF00FF00u);
  EXPECT_EQ(pages->PouchColor, 0xFF0000FFu);
  EXPECT_EQ(log.changed, 3);

  pages->Okladka_OnMouseEnter(pages->CheckBox5);
  pages->CheckBox5->click();  // now off
  pages->Okladka_OnMouseEnter(pages->AdvSpinEdit12);
  pages->Okladka_OnMouseLeave(pages->AdvSpinEdit12);
  pages->Okladka_OnMouseEnter(pages->AdvSpinEdit4);
  pages->Okladka_OnMouseEnter(pages->AdvSpinEdit9);
  EXPECT_EQ(log.help.join(",").toStdString(), "CoverOPouch2.png,CoverOPouch1.png,CoverOPouch1Right.png,,CoverSpineWidth.png,");
  EXPECT_EQ(pages->CheckBox5->palette().color(QPalette::WindowText), QColor(Qt::blue));
  // The drawing lists show the picture of their chosen item.
  log.help.clear();
  pages->AdvComboBox5->setCurrentIndex(6);
  stack->setCurrentWidget(pages->tsOMargins);
  window->show();
  QEvent enter(QEvent::Enter), leave(QEvent::Leave);
  QApplication::sendEvent(pages->AdvComboBox5, &enter);
  QApplication::sendEvent(pages->AdvComboBox5, &leave);
  EXPECT_EQ(log.help.join(",").toStdString(), "DrawArea06.png,");
}

TEST_F(CoverPagesTest, ByPageSizeTakesTheRowSize) {
  Show(kCover300x200);
  log.pageSize = QSize(250, 180);
  pages->AdvGlowButton4->click();
  EXPECT_EQ(pages->AdvSpinEdit2->value(), 250);
  EXPECT_EQ(pages->AdvSpinEdit3->value(), 180);
  EXPECT_GT(log.changed, 0);
  // The preview follows the new size: min(137/250, 137/180).
  EXPECT_EQ(pages->Image3->geometry(), CoverPreviewRect(145, 145, 250, 180, PreviewScale(145, 145, 250, 180)));
}

TEST_F(CoverPagesTest, LoadStoreRoundTripKeepsEveryCoverValue) {
  const QString texts[] = {
      "[Okladka]\r\nSzerokosc=300\r\nWysokosc=200\r\nGrzbietSzer=12\r\nRodzaj=SKORA+FOTKA\r\nMBZew=1\r\nMBWew=2\r\n"
      "Spad=3\r\nSpadRysuj=2\r\nObWyk=4\r\nObWykRysuj=7\r\nWewStrona=COLOR\r\nCovInsColor=00FF0080\r\n"
      "Materialy=3,7,5\r\nFotkaIlosc=2\r\nFotkaPozRozm1=-10;20;100;80\r\nFotkaPozRozm2=5;5;50;40\r\n",
      "[Okladka]\r\nRodzaj=OPOUCH\r\nOPouchTyl=0\r\nOPouchMarginLTRB=1;2;3;4\r\nOPouchKolor=ABCDEF\r\nFotkaIlosc=0\r\n",
      // Words the editor does not know stay as they were read.
      "[Okladka]\r\nRodzaj=foto\r\nWewStrona=\r\n",
      "",
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const TAlbumParams in = LoadParams(text, 210, 297);
    Show(text);
    TAlbumParams out = in;
    // Store writes every cover field: start from defaults to see them all.
    TAlbumParams fresh;
    fresh.PageWidthText = in.PageWidthText;
    fresh.PageHeightText = in.PageHeightText;
    pages->Store(fresh);
    EXPECT_EQ(fresh, in);
    EXPECT_EQ(SaveParams(fresh), SaveParams(in));
    pages->Store(out);
    EXPECT_EQ(out, in);
  }
}

// ---- the photo list ------------------------------------------------------------------------

TEST_F(CoverPagesTest, PhotoListEditSequences) {
  // No photo keys: one photo at the centre at half the cover size.
  Show(kCover300x200);
  EXPECT_EQ(Row(1).join(';'), "1;0;0;150;100");
  EXPECT_EQ(pages->SG1->horizontalHeaderItem(1)->text(), "Position X:");

  // Adding: the new row is current and autofitted.
  pages->aPhotoOnCover_Add->trigger();
  pages->aPhotoOnCover_Add->trigger();
  EXPECT_EQ(pages->PhotoCount(), 3);
  EXPECT_EQ(Row(2).join(';'), "2;0;0;150;100");
  EXPECT_EQ(pages->CurrentPhotoRow(), 3);
  EXPECT_EQ(log.changed, 2);

  // Deleting photo 2 of three renumbers the third, which is told apart by its Y.
  pages->SG1->item(2, 2)->setText("-33");
  pages->SetCurrentPhotoRow(2);
  pages->aPhotoOnCover_Delete->trigger();
  EXPECT_EQ(pages->PhotoRowCount(), 2);
  EXPECT_EQ(Row(2).join(';'), "2;0;-33;150;100");
  TAlbumParams p = Stored();
  ASSERT_EQ(p.Photos.size(), 2);
  EXPECT_EQ(p.Photos[1], (common::TIntRect{0, -33, 150, 100}));
  EXPECT_EQ(pages->PhotoImages.size(), 2);

  // Deleting down to nothing keeps one empty data row.
  pages->aPhotoOnCover_Delete->trigger();
  pages->aPhotoOnCover_Delete->trigger();
  EXPECT_EQ(pages->PhotoRowCount(), 1);
  EXPECT_EQ(Row(1).join(';'), ";;;;");
  EXPECT_EQ(pages->PhotoCount(), 0);
  EXPECT_FALSE(pages->aPhotoOnCover_Delete->isEnabled());
  EXPECT_FALSE(pages->aPhotoOnCover_Autofit->isEnabled());
  EXPECT_FALSE(pages->AdvSpinEdit6->isEnabled());
  EXPECT_TRUE(pages->aPhotoOnCover_Add->isEnabled());
  EXPECT_TRUE(pages->PhotoImages.isEmpty());

  // Saved as no photo; reopened, the empty list with its header; Add makes photo 1.
  p = Stored();
  EXPECT_TRUE(p.Photos.isEmpty());
  p.HasCover = true;
  const QString saved = SaveParams(p);
  EXPECT_TRUE(saved.contains("FotkaIlosc=0\r\n"));
  EXPECT_FALSE(saved.contains("FotkaPozRozm"));
  Show(saved, 210, 297);
  EXPECT_EQ(pages->PhotoRowCount(), 1);
  EXPECT_EQ(pages->PhotoCount(), 0);
  EXPECT_EQ(pages->SG1->horizontalHeaderItem(3)->text(), "Width:");
  EXPECT_EQ(pages->SG1->horizontalHeaderItem(0)->text(), "");
  pages->aPhotoOnCover_Add->trigger();
  EXPECT_EQ(pages->PhotoRowCount(), 1);
  EXPECT_EQ(Row(1).join(';'), "1;0;0;150;100");
  EXPECT_TRUE(pages->aPhotoOnCover_Delete->isEnabled());
  EXPECT_EQ(pages->PhotoImages.size(), 1);
}

TEST_F(CoverPagesTest, TypingMovesTheCurrentPhotoAndSelectingStoresNothing) {
  Show(QString(kCover300x200) + "FotkaIlosc=2\r\nFotkaPozRozm1=0;0;150;100\r\nFotkaPozRozm2=10;20;30;40\r\n");
  Activate();
  pages->AdvSpinEdit6->setFocus();
  ASSERT_TRUE(pages->AdvSpinEdit6->hasFocus());
  QTest::keyClick(pages->AdvSpinEdit6, Qt::Key_Up);
  EXPECT_EQ(Row(1).join(';'), "1;1;0;150;100");
  // The preview moved with it: scale 0.4566.. of 1 mm truncates to 0, so type more.
  pages->AdvSpinEdit6->setValue(50);
  EXPECT_EQ(Row(1).join(';'), "1;50;0;150;100");
  EXPECT_EQ(pages->PhotoImages[0]->geometry(), PhotoPreviewRect(145, 145, {50, 0, 150, 100}, pages->PreviewScale()));
  // Selecting row 2 (while the spin edit keeps the focus) loads its values and
  // writes nothing into either row.
  pages->SetCurrentPhotoRow(2);
  EXPECT_EQ(pages->AdvSpinEdit6->value(), 10);
  EXPECT_EQ(pages->AdvSpinEdit9->value(), 40);
  EXPECT_EQ(Row(1).join(';'), "1;50;0;150;100");
  EXPECT_EQ(Row(2).join(';'), "2;10;20;30;40");
  // Values set by the program without focus do not store either.
  pages->SG1->setFocus();
  pages->AdvSpinEdit7->setValue(99);
  EXPECT_EQ(Row(2).join(';'), "2;10;20;30;40");
}

TEST_F(CoverPagesTest, ClickingAPreviewPhotoSelectsItsRow) {
  Show(QString(kCover300x200) + "FotkaIlosc=2\r\nFotkaPozRozm1=0;0;150;100\r\nFotkaPozRozm2=10;20;30;40\r\n");
  Activate();
  ASSERT_EQ(pages->PhotoImages.size(), 2);
  EXPECT_EQ(pages->PhotoImages[0]->geometry(), QRect(38, 50, 68, 45));
  TCoverPhotoImage* second = pages->PhotoImages[1];
  EXPECT_EQ(second->Tag, 2);
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_EQ(pages->CurrentPhotoRow(), 2);
  EXPECT_EQ(pages->AdvSpinEdit7->value(), 20);
  // The current photo is drawn on top in the "current" look.
  EXPECT_EQ(pages->AdvPanel4->children().last(), second);
  EXPECT_EQ(second->pixmap().toImage(), QPixmap::fromImage(pages->Image4).toImage());
  EXPECT_EQ(pages->PhotoImages[0]->pixmap().toImage(), QPixmap::fromImage(pages->Image5).toImage());
  EXPECT_EQ(Row(1).join(';'), "1;0;0;150;100");
}

TEST_F(CoverPagesTest, ZeroCoverSizeShowsNoPreview) {
  Show("[Okladka]\r\nSzerokosc=0\r\nWysokosc=200\r\nFotkaIlosc=1\r\nFotkaPozRozm1=0;0;10;10\r\n");
  EXPECT_FALSE(pages->Image3->isVisibleTo(pages->AdvPanel4));
  ASSERT_EQ(pages->PhotoImages.size(), 1);
  EXPECT_FALSE(pages->PhotoImages[0]->isVisibleTo(pages->AdvPanel4));
  // Autofit on a zero width gives a zero-wide photo, still no preview.
  pages->aPhotoOnCover_Autofit->trigger();
  EXPECT_EQ(Row(1).join(';'), "1;0;0;0;100");
  // A width given later brings the preview back.
  pages->AdvSpinEdit2->setValue(300);
  EXPECT_TRUE(pages->Image3->isVisibleTo(pages->AdvPanel4));
  EXPECT_EQ(pages->Image3->geometry(), QRect(4, 27, 137, 91));
  EXPECT_TRUE(pages->PhotoImages[0]->isVisibleTo(pages->AdvPanel4));
}

// ---- materials on a real catalogue -------------------------------------------------------------

class CoverMaterialsTest : public CoverPagesTest {
 protected:
  void SetUp() override {
    conn = std::make_unique<testsupport::TestConnection>();
    // KOLEJ orders the grid: 2, 3, 1; the id query has no order.
    for (const char* s : {"insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 3, 'Linen', 'K')",
                          "insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (2, 1, 'Leather', 'R')",
                          "insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (3, 2, 'Velvet', 'X')"})
      conn->tr.ExecuteImmediate(s);
    conn->tr.CommitRetaining();
    CoverPagesTest::SetUp();
  }

  QStringList GridColumn(int column, int role = Qt::DisplayRole) const {
    QStringList r;
    QAbstractItemModel* m = pages->DBAdvGrid1->model();
    for (int i = 0; i < m->rowCount(); ++i) r << m->data(m->index(i, column), role).toString();
    return r;
  }
};

TEST_F(CoverMaterialsTest, GridShowsChoiceAndArrangement) {
  Show("[Okladka]\r\nRodzaj=SKORA\r\nMaterialy=3,9\r\n");
  EXPECT_EQ(GridColumn(1).join(','), "2,3,1");
  EXPECT_EQ(GridColumn(3).join(','), "Leather,Velvet,Linen");
  EXPECT_EQ(GridColumn(4).join(','), "Stretching,,Tiles");
  EXPECT_EQ(GridColumn(0, Qt::CheckStateRole).join(','), "0,2,0");
  EXPECT_EQ(pages->DBAdvGrid1->model()->headerData(0, Qt::Horizontal).toString(), "");
  EXPECT_FALSE(pages->DBAdvGrid1->model()->flags(pages->DBAdvGrid1->model()->index(0, 3)) & Qt::ItemIsEditable);
}

TEST_F(CoverMaterialsTest, ChoosingOrderAndMenuCommands) {
  Show("[Okladka]\r\nRodzaj=SKORA\r\nMaterialy=2,9\r\n");
  // A click outside the check column or on the header does nothing.
  pages->DBAdvGrid1ClickCell(1, 3);
  pages->DBAdvGrid1ClickCell(0, 0);
  EXPECT_EQ(pages->MaterialsText(), "2,9");
  EXPECT_EQ(log.changed, 0);
  // Checking Velvet (3) appends it; clicking Leather (2) twice leaves it as it was but at the end.
  pages->DBAdvGrid1ClickCell(2, 0);
  EXPECT_EQ(pages->MaterialsText(), "2,9,3");
  pages->DBAdvGrid1ClickCell(3, 0);
  pages->DBAdvGrid1ClickCell(3, 0);
  EXPECT_EQ(pages->MaterialsText(), "2,9,3");
  EXPECT_EQ(log.changed, 3);
  EXPECT_EQ(GridColumn(0, Qt::CheckStateRole).join(','), "2,2,0");

  // Invert with 1, 2, 3 in the table and 2, 9 chosen gives 9, 1, 3 (in the query's order).
  pages->SelectedMaterials = QStringList{"2", "9"};
  QStringList all;
  pages->ListAllMaterialIds(all);
  all.sort();
  EXPECT_EQ(all.join(','), "1,2,3");
  log.changed = 0;
  pages->aMaterial_InvertSel->trigger();
  QStringList expected{"9"};
  pages->ListAllMaterialIds(all);
  for (const QString& id : all)
    if (id != "2") expected << id;
  EXPECT_EQ(pages->SelectedMaterials, expected);
  EXPECT_EQ(pages->SelectedMaterials.size(), 3);
  EXPECT_EQ(log.changed, 1);

  pages->aMaterial_UnselAll->trigger();
  EXPECT_EQ(pages->MaterialsText(), "");
  EXPECT_EQ(GridColumn(0, Qt::CheckStateRole).join(','), "0,0,0");
  pages->aMaterial_SelAll->trigger();
  EXPECT_EQ(pages->SelectedMaterials, all);
  EXPECT_EQ(GridColumn(0, Qt::CheckStateRole).join(','), "2,2,2");
  EXPECT_EQ(log.changed, 3);

  // The chosen order is what the template text gets.
  pages->aMaterial_UnselAll->trigger();
  for (int row : {3, 1}) pages->DBAdvGrid1ClickCell(row, 0);
  TAlbumParams p = Stored();
  EXPECT_TRUE(SaveParams(p).contains("Materialy=1,2\r\n"));
}

}  // namespace
}  // namespace offerdesk

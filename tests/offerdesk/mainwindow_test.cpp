#include "catalogue_fixture.h"
#include "support/teardownprobe.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QWheelEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace odtest;
using offerdesk::Form1;

namespace {
QStandardItemModel* Rows(QObject* parent, int n) {
  auto* m = new QStandardItemModel(n, 2, parent);
  for (int r = 0; r < n; ++r) m->setItem(r, 1, new QStandardItem(QString::number(r)));
  return m;
}
}  // namespace

TEST_F(OfferDeskTest, WheelScrollsTheGridUnderThePointerNotTheFocusedOne) {
  offerdesk::CreateForms();
  Form1->DBAdvGrid1->setModel(Rows(Form1, 200));
  Form1->DBAdvGrid2->setModel(Rows(Form1, 200));
  Form1->show();
  Form1->activateWindow();
  QApplication::processEvents();
  Form1->DBAdvGrid1->setFocus();
  QApplication::processEvents();

  QWidget* over = Form1->DBAdvGrid2->viewport();
  const QPointF global = over->mapToGlobal(QPointF(over->width() / 2.0, over->height() / 2.0));
  ASSERT_EQ(QApplication::widgetAt(global.toPoint()), over) << "the offscreen platform cannot place the pointer";

  // The turn arrives at the focused grid, with the pointer over the album grid.
  QWidget* focused = Form1->DBAdvGrid1->viewport();
  QWheelEvent turn(focused->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(focused, &turn);

  EXPECT_EQ(Form1->DBAdvGrid1->verticalScrollBar()->value(), 0);
  EXPECT_EQ(Form1->DBAdvGrid2->verticalScrollBar()->value(), 1) << "one row per wheel step";
}

TEST_F(OfferDeskTest, CustomerDataErrorIsLoggedUnderItsTag) {
  // Without a connection the settings store cannot be read.
  offerdesk::CreateForms();
  Form1->aCustomerDataExecute();
  EXPECT_TRUE(ReadAll(LogPath()).contains("[U1.aCDE.254]\n"));
}

// Tearing the window down moves the focus; the window's focus handler must
// not run on the half-destroyed form (it would update the actions of a form
// whose connection is already gone).
TEST_F(OfferDeskTest, FocusChangesWhileTheWindowIsDestroyedReachNoHandler) {
  offerdesk::CreateForms();
  QAction* database = Form1->aDatabase;
  QTableView* grid = Form1->DBAdvGrid1;
  database->setEnabled(false);
  bool handled = false;
  new testsupport::TeardownProbe(Form1, [&] {
    Q_EMIT qApp->focusChanged(nullptr, grid);
    handled = database->isEnabled();
  });
  offerdesk::DestroyForms();
  EXPECT_FALSE(handled);
}

TEST_F(OfferDeskTest, TheWholeDatabaseButtonOpensItsMenu) {
  offerdesk::CreateForms();
  Form1->show();
  QApplication::processEvents();
  QToolButton* button = nullptr;
  for (QToolButton* b : Form1->ToolBar1->findChildren<QToolButton*>())
    if (b->defaultAction() == Form1->aDatabase) button = b;
  ASSERT_NE(button, nullptr);
  int shown = 0;
  QObject::connect(Form1->popupBazaDanych, &QMenu::aboutToShow, [&] {
    ++shown;
    QTimer::singleShot(0, Form1->popupBazaDanych, &QMenu::close);
  });
  // A click on the button's left part, away from any arrow.
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(10, button->height() / 2));
  EXPECT_EQ(shown, 1);
}

namespace {

void ClickRow(QTableView* grid, int row) {
  const QRect cell = grid->visualRect(grid->model()->index(row, 1));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

class DatabaseSelection : public CatalogueTest {};

// After "Database selection", of the catalogue already open or of another
// one, both icons and the album description show the current rows and
// follow the rows clicked.
TEST_F(DatabaseSelection, IconsAndDescriptionFollowTheRowsOfTheSelectedCatalogue) {
  testsupport::TestDatabase other;
  Execute(other.Path(), ColouredCatalogue());
  Open(ColouredCatalogue());
  const struct {
    const char* what;
    QString file;
  } cases[] = {{"the same file", db.Path()}, {"another file", other.Path()}, {"back again", db.Path()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs->openAnswers << QStringList{c.file};
    Form1->aDBSelectExecute();
    ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected()) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(Form1->Resources().DatabasePath, c.file);
    EXPECT_EQ(IconColour(Form1->Image1), QColor(Qt::red));
    EXPECT_EQ(IconColour(Form1->Image2), QColor(Qt::blue));
    EXPECT_EQ(Form1->HTMLabel1->text(), "<P align=\"center\">line 10</P>");

    ClickRow(Form1->DBAdvGrid2, 1);
    EXPECT_EQ(IconColour(Form1->Image2), QColor(Qt::yellow));
    EXPECT_EQ(Form1->HTMLabel1->text(), "<P align=\"center\">line 11</P>");
    ClickRow(Form1->DBAdvGrid1, 1);
    EXPECT_EQ(IconColour(Form1->Image1), QColor(Qt::green));
    EXPECT_EQ(IconColour(Form1->Image2), QColor(Qt::cyan));
    EXPECT_EQ(Form1->HTMLabel1->text(), "<P align=\"center\">line 20</P>");
    ClickRow(Form1->DBAdvGrid1, 0);
  }
  // Moving a row reads its list again the same way.
  ClickRow(Form1->DBAdvGrid1, 1);
  Form1->aCategUp->trigger();
  QApplication::processEvents();
  ASSERT_EQ(Rows("select ID from KATEGORIE order by KOLEJ"), (QStringList{"2", "1"}));
  EXPECT_EQ(IconColour(Form1->Image1), QColor(Qt::green));
  EXPECT_EQ(IconColour(Form1->Image2), QColor(Qt::cyan));
}

}  // namespace

#include "od_fixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QWheelEvent>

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

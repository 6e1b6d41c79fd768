// The grid model over a dataset: rows follow the cache, edits go into the
// dataset's row, and the view's current row and the dataset's follow each other.
#include <gtest/gtest.h>

#include <QTableView>

#include "platform/db/fbdb.h"
#include "platform/db/fbmodel.h"
#include "support/testdb.h"

using platform::DataSet;
using platform::DataSetModel;
using platform::DataSetState;

namespace {

class FbModel : public ::testing::Test {
 protected:
  testsupport::TestConnection c;
  DataSet ds{&c.tr};
  void SetUp() override {
    for (int i = 1; i <= 3; ++i)
      c.tr.ExecuteImmediate(QString("insert into CENNIK (ALBUMID, ILSTRON, CENA) values (1, %1, %2)").arg(i * 10).arg(i * 1.5));
    ds.SetSelectSQL("select * from CENNIK where ALBUMID = :albumid order by ILSTRON");
    ds.ParamByName("albumid").SetInteger(1);
    // New rows get ALBUMID 1, so an appended row still matches the :albumid filter of the select.
    ds.SetOnNewRecord([](DataSet& d) { d.FieldByName("ALBUMID").SetInteger(1); });
    ds.Open();
  }
};

// Column 1 is shown with two decimals, so the stored 3.0 reads "3.00" for display, while EditRole
// still returns the raw number.
TEST_F(FbModel, RowsAndCellsFollowTheDataset) {
  DataSetModel model(&ds);
  model.SetColumns({"ILSTRON", "CENA"}, {"Number of spreads", "Price"});
  model.SetDisplayText(1, [](const QVariant& v, int) { return QString::number(v.toDouble(), 'f', 2); });
  EXPECT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Price");
  EXPECT_EQ(model.data(model.index(1, 0)).toString(), "20");
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), "3.00");
  EXPECT_DOUBLE_EQ(model.data(model.index(1, 1), Qt::EditRole).toDouble(), 3.0);

  // The model counts an appended row before it is posted and drops it on Cancel; Delete of the
  // last row leaves two, Close empties the model, and reopening fills it from the table again.
  ds.Append();
  EXPECT_EQ(model.rowCount(), 4) << "the new row shows before it is posted";
  ds.Cancel();
  EXPECT_EQ(model.rowCount(), 3);
  ds.Last();
  ds.Delete();
  EXPECT_EQ(model.rowCount(), 2);
  ds.Close();
  EXPECT_EQ(model.rowCount(), 0);
  ds.Open();
  EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(FbModel, EditingACellEditsThatRowAndLeavingItPosts) {
  DataSetModel model(&ds);
  model.SetColumns({"ILSTRON", "CENA"});
  // Setting a cell moves the dataset to that row and puts it into Edit; row 2 is the ILSTRON 30
  // row that the query below reads back.
  ASSERT_TRUE(model.setData(model.index(2, 1), 9.99));
  EXPECT_EQ(ds.CurrentRow(), 2);
  EXPECT_EQ(ds.State(), DataSetState::Edit);
  EXPECT_DOUBLE_EQ(ds.FieldByName("CENA").AsFloat(), 9.99);
  // Writing into row 0 moves the dataset off row 2, and that move posts the pending edit first.
  ASSERT_TRUE(model.setData(model.index(0, 0), 5));  // leaving the row posts it
  EXPECT_EQ(ds.CurrentRow(), 0);
  platform::Query q(&c.tr);
  q.SetSQL("select CENA from CENNIK where ILSTRON = 30");
  q.Open();
  EXPECT_DOUBLE_EQ(q.Fields(0).AsFloat(), 9.99);
}

TEST_F(FbModel, CurrentRowIsSyncedBothWays) {
  DataSetModel model(&ds);
  QTableView view;
  view.setModel(&model);
  // Links the view's current index with the dataset's current row; right after linking, the view
  // stands on row 0.
  platform::SyncCurrentRow(&view, &model);
  EXPECT_EQ(view.currentIndex().row(), 0);
  int scrolls = 0;
  ds.SetAfterScroll([&](DataSet&) { ++scrolls; });

  // One move of the view must give exactly one AfterScroll on the dataset.
  view.setCurrentIndex(model.index(2, 1));
  EXPECT_EQ(ds.CurrentRow(), 2);
  EXPECT_EQ(scrolls, 1);
  ds.First();
  EXPECT_EQ(view.currentIndex().row(), 0);
  ds.Append();
  // The appended row is row 3; after Cancel the view goes back to row 2, the last real row.
  EXPECT_EQ(view.currentIndex().row(), 3);
  ds.Cancel();
  EXPECT_EQ(view.currentIndex().row(), 2);
  ds.Close();
  ds.Open();
  EXPECT_EQ(view.currentIndex().row(), 0);
}

}  // namespace

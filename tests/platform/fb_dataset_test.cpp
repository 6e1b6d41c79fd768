// The cached dataset on real catalogue databases.
#include <gtest/gtest.h>


#include "platform/fbdb.h"
#include "support/testdb.h"

using platform::DataSet;
using platform::DataSetState;
using platform::DbError;
using platform::GeneratorApply;
using platform::Query;

namespace {

// Each test gets its own TestConnection c, and the helpers run their SQL through its transaction
// c.tr; by the comment below, Count sees that transaction's uncommitted rows and CommittedCount
// does not.
class FbDataSet : public ::testing::Test {
 protected:
  testsupport::TestConnection c;

  void Exec(const QString& sql) { c.tr.ExecuteImmediate(sql); }
  // The table and the condition are pasted into the SQL as text, so callers pass SQL fragments;
  // the default "1=1" matches every row.
  int Count(const QString& table, const QString& where = "1=1") {
    Query q(&c.tr);
    q.SetSQL("select count(*) from " + table + " where " + where);
    q.Open();
    return q.Fields(0).AsInteger();
  }
  // A second connection sees only committed work.
  int CommittedCount(const QString& table) {
    // A fresh Database on the same file is opened on every call, so each count is taken outside
    // c.tr.
    platform::Database db2;
    db2.SetDatabaseName(c.file.Path());
    db2.Open();
    platform::Transaction tr2(&db2);
    Query q(&tr2);
    q.SetSQL("select count(*) from " + table);
    q.Open();
    return q.Fields(0).AsInteger();
  }
  // Rows get KOLEJ 1..n and NAZWA "K1".."Kn", and no ID is given; n of 0 or less inserts nothing.
  void AddCategories(int n) {
    for (int i = 1; i <= n; ++i)
      Exec(QString("insert into KATEGORIE (KOLEJ, NAZWA) values (%1, 'K%1')").arg(i));
  }
};

TEST_F(FbDataSet, OpensAndNavigatesCachedRows) {
  AddCategories(3);
  DataSet ds(&c.tr);
  // The select may be given as a list of lines as well as one string.
  ds.SetSelectSQL(QStringList{"select *", "from KATEGORIE", "order by KOLEJ"});
  int scrolls = 0;
  ds.SetAfterScroll([&](DataSet&) { ++scrolls; });
  ds.Open();
  // Opening moves onto the first row, and that counts as one scroll.
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(ds.RecordCount(), 3);
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  // The lowercase "nazwa" still finds NAZWA, so field lookup ignores case.
  EXPECT_EQ(ds.FieldByName("nazwa").AsString(), "K1");
  EXPECT_EQ(ds.FieldByName("KOLEJ").Kind(), platform::FieldKind::Integer);
  EXPECT_EQ(ds.FieldByName("NAZWA").Size(), 32);
  EXPECT_TRUE(ds.FieldByName("IKONA").IsNull());
  ds.Next();
  EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), 2);
  // MoveBy returns the steps it actually took: from row 2 of 3, asking for +5 moves 1 and sets
  // Eof; later, from row 3, asking for -10 moves -2 and lands on row 1 with Bof.
  EXPECT_EQ(ds.MoveBy(5), 1);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 3);
  ds.Next();
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.MoveBy(-10), -2);
  EXPECT_TRUE(ds.Bof());
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "K3");
  EXPECT_GE(scrolls, 6);
}

TEST_F(FbDataSet, AppendPostsAndCancelRemovesNewRow) {
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  ds.Open();
  ds.Append();
  EXPECT_EQ(ds.State(), DataSetState::Insert);
  // RecordCount leaves out the row being inserted, and RowCount includes it.
  EXPECT_EQ(ds.RecordCount(), 0);  // the new row is not counted yet
  EXPECT_EQ(ds.RowCount(), 1);
  ds.FieldByName("KOLEJ").SetInteger(1);
  // Non-ASCII text checks that the value survives the trip through the database.
  ds.FieldByName("NAZWA").SetString("Śluby");
  ds.Post();
  EXPECT_EQ(ds.State(), DataSetState::Browse);
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_FALSE(ds.FieldByName("ID").IsNull()) << "the trigger's key comes back into the row";
  const int id = ds.FieldByName("ID").AsInteger();

  ds.Append();
  ds.FieldByName("NAZWA").SetString("never");
  // Cancel drops the unposted second row, and the dataset returns to the posted one, whose ID is
  // unchanged.
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), id);

  // Reopening through the same transaction reads the rows again, so the check shows that Post
  // wrote the row and did not only keep it in the cache.
  ds.Close();
  ds.Open();
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Śluby");
}

}  // namespace

// The order-column helpers on a real catalogue database.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "common/ordering.h"
#include "platform/db/fbdb.h"
#include "support/testdb.h"

using platform::DataSet;

namespace {

// Each test gets its own database. ds reads KATEGORIE through the connection's transaction, and
// the counters record how often the helpers commit and how often the data set's after-scroll
// handler runs.
class Ordering : public ::testing::Test {
 protected:
  testsupport::TestConnection c;
  DataSet ds{&c.tr};
  int commits = 0;
  int scrolls = 0;

  // The helpers commit through this hook, as the counts in the tests show. It commits retaining
  // and answers true, which is what the helpers read as success.
  void SetUp() override {
    common::SetCommitWork([this] {
      ++commits;
      c.tr.CommitRetaining();
      return true;
    });
  }
  // The hook captures this, so it is cleared before the fixture goes away. An empty hook is also
  // the state the last move test relies on.
  void TearDown() override { common::SetCommitWork({}); }

  // Categories with these KOLEJ values, ID = 1, 2, ... in the given order.
  void Open(const QList<int>& kolej) {
    // IDs follow the list order. For example, Open({5, 2, 9}) stores 1:5 2:2 3:9, and the sorted
    // view then shows IDs 2, 1, 3.
    for (int i = 0; i < kolej.size(); ++i)
      c.tr.ExecuteImmediate(QString("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (%1, %2, 'c%1')").arg(i + 1).arg(kolej[i]));
    // The rows are committed so that the separate connections used by Committed and by
    // "workstation A" can see them.
    c.tr.CommitRetaining();
    ds.SetSelectSQL(QStringList{"select *", "from KATEGORIE", "order by KOLEJ"});
    ds.Open();
    // The handler is set after Open, so opening is not counted. It only counts, which lets the
    // tests prove that the helpers keep it quiet while they work and put it back afterwards.
    ds.SetAfterScroll([this](DataSet&) { ++scrolls; });
  }
  void GoToId(int id) {
    ASSERT_TRUE(ds.Locate("ID", id));
    // Resetting after Locate means only scrolls caused by the helper under test are counted.
    scrolls = 0;
  }
  // "ID:KOLEJ" of every committed row, in order of ID.
  QString Committed() {
    // Reads through a connection of its own, so it sees only what the fixture's transaction has
    // committed.
    platform::Database db;
    db.SetDatabaseName(c.file.Path());
    db.Open();
    platform::Transaction tr(&db);
    platform::Query q(&tr);
    q.SetSQL("select ID, KOLEJ from KATEGORIE order by ID");
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString() + ":" + q.Fields(1).AsString();
    return out.join(' ');
  }
};

// Each case starts from 1:1 2:2 3:3. A move swaps KOLEJ with the neighbour in sort order. At
// either end the row keeps its value, yet one commit still happens. Afterwards ds is reopened on
// the same ID without the handler firing, and the handler fires again on the next Next.
TEST_F(Ordering, MoveRecordBySwapsWithTheNeighbourOrStaysAtTheEnds) {
  struct Case {
    int id, delta;
    QString committed;
    int currentKolej;
  };
  const Case cases[] = {
      {2, +1, "1:1 2:3 3:2", 3},  // middle row down
      {2, -1, "1:2 2:1 3:3", 1},  // middle row up
      {3, +1, "1:1 2:2 3:3", 3},  // last row cannot go further: edited back
      {1, -1, "1:1 2:2 3:3", 1},  // first row likewise
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(testing::Message() << "id " << tc.id << " delta " << tc.delta);
    // ds is closed before its rows are deleted and inserted again, and Open reopens it, so every
    // case reads a fresh list.
    ds.Close();
    c.tr.ExecuteImmediate("delete from KATEGORIE");
    c.tr.CommitRetaining();
    Open({1, 2, 3});
    GoToId(tc.id);
    // The commit count is reset here, so an earlier case's commits are not counted against this
    // one.
    commits = 0;
    common::MoveRecordBy(ds, tc.delta);
    EXPECT_EQ(Committed(), tc.committed);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), tc.id) << "reopened on the moved row";
    EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), tc.currentKolej);
    EXPECT_EQ(scrolls, 0) << "the handler is not called";
    ds.Next();
    EXPECT_GE(scrolls, 1) << "the handler is back";
  }
}

// After ID 2 is deleted, the positions are 1, 3 and 4. Renumbering closes the gap to 1, 2, 3 in
// one commit: ID 1 keeps its value and IDs 3 and 4 move up by one.
TEST_F(Ordering, RenumberAfterDeleteChangesOnlyTheRowsBehindTheGap) {
  Open({1, 2, 3, 4});
  GoToId(2);
  ds.Delete();  // the row with KOLEJ 3 becomes current
  c.tr.CommitRetaining();
  // An ID of 0 keeps the row that is current before the call, here ID 3 after the delete.
  common::ReopenAndLocate(ds, 0);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3);
  commits = 0;
  scrolls = 0;
  common::RenumberKolej(ds);
  EXPECT_EQ(commits, 1) << "one commit for the whole list";
  EXPECT_EQ(Committed(), "1:1 3:2 4:3");
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 3) << "back on the row that was current";
  EXPECT_EQ(scrolls, 0);
}

// Open stores 1:5 2:2 3:9, and ID 4 gets no KOLEJ. The sorted order is 4, 2, 1, 3, so renumbering
// gives 4:1 2:2 1:3 3:4, listed by ID as the expected string.
TEST_F(Ordering, RenumberFillsGapsAndMissingPositions) {
  Open({5, 2, 9});
  c.tr.ExecuteImmediate("insert into KATEGORIE (ID, NAZWA) values (4, 'no position')");
  c.tr.CommitRetaining();
  // Standing on ID 1 first lets the test check that the renumbering comes back to it.
  common::ReopenAndLocate(ds, 1);
  common::RenumberKolej(ds);
  // Null sorts first in ascending order in Firebird.
  EXPECT_EQ(Committed(), "1:3 2:2 3:4 4:1");
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);
}

// After a reread, an existing ID is found and shows the change this same transaction has made but
// not committed. An unknown ID leaves the first row current, and 0 keeps the row that was current.
// None of these calls fires the scroll handler.
TEST_F(Ordering, ReopenAndLocateFindsTheRowOrStaysOnTheFirst) {
  Open({1, 2, 3});
  c.tr.ExecuteImmediate("update KATEGORIE set NAZWA = 'seen after reopen' where ID = 3");
  common::ReopenAndLocate(ds, 3);
  EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "seen after reopen");
  common::ReopenAndLocate(ds, 42);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);
  GoToId(2);
  common::ReopenAndLocate(ds, 0);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(scrolls, 0);
}

TEST_F(Ordering, TheScrollHandlerComesBackWhenAPostFails) {
  Open({1, 3, 4});  // the gap gives the renumbering work to do
  // The modify statement names a column the table lacks, so posting any edited row raises DbError.
  // Both helpers must reattach the scroll handler even when this exception leaves them. Cancel
  // drops the failed edit, and since no commit is reached the count stays 0.
  ds.SetModifySQL("update KATEGORIE set NO_SUCH_COLUMN = 1 where ID = :OLD_ID");
  const std::function<void()> routines[] = {[this] { common::MoveRecordBy(ds, 1); },
                                            [this] { common::RenumberKolej(ds); }};
  for (const auto& routine : routines) {
    GoToId(1);
    EXPECT_THROW(routine(), platform::DbError);
    ds.Cancel();
    EXPECT_EQ(scrolls, 0);
    ds.Last();
    EXPECT_EQ(scrolls, 1) << "the handler is back after the error";
  }
  EXPECT_EQ(commits, 0);
}

// A second connection updates ID 2 and keeps the change uncommitted. With nowait, writing the
// neighbour's KOLEJ fails at once instead of waiting. The helper must then run the rollback hook
// once and leave ds browsing ID 1 with its stored KOLEJ.
TEST_F(Ordering, AMoveWhoseNeighbourIsLockedLeavesNoHalfSwapBehind) {
  Open({1, 2, 3});
  // Another connection holds the second row (a second copy of the program editing it).
  platform::Database other;
  other.SetDatabaseName(c.file.Path());
  other.Open();
  platform::Transaction otherTr(&other);
  otherTr.SetParams({"read_committed", "rec_version", "nowait"});
  otherTr.ExecuteImmediate("update KATEGORIE set NAZWA = 'held' where ID = 2");
  int rollbacks = 0;
  // The hook captures rollbacks by reference, so it is cleared at the end of this test, before
  // that local goes away.
  common::SetRollbackWork([&] {
    ++rollbacks;
    c.tr.RollbackRetaining();
  });

  GoToId(1);
  EXPECT_THROW(common::MoveRecordBy(ds, +1), platform::DbError);
  EXPECT_EQ(rollbacks, 1);
  EXPECT_EQ(ds.State(), platform::DataSetState::Browse);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), 1) << "the cache shows what the database holds";
  // The next commit of the program must not store the first half of the swap.
  c.tr.CommitRetaining();
  // The other connection's update is dropped, so Committed sees only what the program's own
  // transaction stored.
  otherTr.Rollback();
  EXPECT_EQ(Committed(), "1:1 2:2 3:3");
  common::SetRollbackWork({});
}

// Open stores 1:1 2:3 3:4 4:6. Moving ID 2 up costs one failed commit and returns false, and the
// reopened row still holds 3. Renumbering would give 1, 2, 3, 4, but after its single failed
// commit nothing is stored.
TEST_F(Ordering, MoveAndRenumberStopAtTheFirstFailedCommit) {
  // As the program's commit does when the database refuses: report, roll back, answer false.
  common::SetCommitWork([this] {
    ++commits;
    c.tr.RollbackRetaining();
    return false;
  });
  Open({1, 3, 4, 6});
  GoToId(2);
  commits = 0;
  EXPECT_FALSE(common::MoveRecordBy(ds, -1));
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), 3) << "reopened: nothing was stored";

  commits = 0;
  EXPECT_FALSE(common::RenumberKolej(ds));
  EXPECT_EQ(commits, 1) << "one failed commit, one report";
  EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(ds.FieldByName("KOLEJ").AsInteger(), 3);
  EXPECT_EQ(Committed(), "1:1 2:3 3:4 4:6");
  EXPECT_EQ(scrolls, 0);
}

// Open({2, 1}) sorts ID 2 first. Moving ID 1 up swaps them to 1:1 2:2, and this is stored even
// with no hook installed. ds stays open and the transaction stays started.
TEST_F(Ordering, WithoutAnInstalledCommitTheTransactionCommitsRetaining) {
  common::SetCommitWork({});
  Open({2, 1});
  common::ReopenAndLocate(ds, 1);
  common::MoveRecordBy(ds, -1);
  EXPECT_EQ(Committed(), "1:1 2:2");
  EXPECT_TRUE(ds.Active());
  EXPECT_TRUE(c.tr.InTransaction());
}

// Workstation B works on a list read before workstation A changed it: its
// new positions and swaps come from the rows as stored, so no position is
// stored twice (today's stale count and swap gave the duplicates below).
TEST_F(Ordering, PositionsComeFromTheStoredListNotFromAStaleOne) {
  // ds (workstation B) reads 1:1 2:2 3:3. Then A commits byA on its own connection, and only after
  // that does B act through its old view.
  struct Case {
    const char* what;
    QString byA;  // committed by workstation A after B read 1:1 2:2 3:3
    std::function<void()> byB;
    QString committed;
  };
  // The ID is left to the database. With the generator set to 5, the added row appears as ID 6 in
  // the expected strings, and the before-post hook gives its KOLEJ.
  auto add = [this] {
    ds.Append();
    ds.FieldByName("NAZWA").SetString("new");
    ds.Post();
    c.tr.CommitRetaining();
  };
  // Returns a closure, so GoToId runs only when the case runs, after A's commit.
  auto move = [this](int id, int delta) {
    return [this, id, delta] {
      GoToId(id);
      common::MoveRecordBy(ds, delta);
    };
  };
  // A adds row 4 and moves it to the top.
  const QString addedOnTop =
      "update KATEGORIE set KOLEJ = KOLEJ + 1; insert into KATEGORIE (ID, KOLEJ, NAZWA) values (4, 1, 'A')";
  // In "B moves its first row up", A leaves 1:2 2:3 3:4 4:1. B's view still starts with ID 1, yet
  // the swap is done with stored ID 4, giving 1:1 4:2. In the duplicate cases, two rows share one
  // KOLEJ before B acts, and the expected results show distinct positions afterwards.
  const Case cases[] = {
      {"B adds after A added two rows", "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (4, 4, 'A'); "
                                        "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (5, 5, 'A')",
       add, "1:1 2:2 3:3 4:4 5:5 6:6"},
      {"B moves its first row up", addedOnTop, move(1, -1), "1:1 2:3 3:4 4:2"},
      {"B moves a row down", addedOnTop, move(2, +1), "1:2 2:4 3:3 4:1"},
      {"B moves its last row down", "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (4, 4, 'A')", move(3, +1),
       "1:1 2:2 3:4 4:3"},
      {"duplicates are renumbered on the next add", "update KATEGORIE set KOLEJ = 1 where ID = 2", add,
       "1:1 2:2 3:3 6:4"},
      {"duplicates are renumbered on the next move", "update KATEGORIE set KOLEJ = 2 where ID = 3", move(1, +1),
       "1:2 2:1 3:3"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    ds.Close();
    c.tr.ExecuteImmediate("delete from KATEGORIE");
    // The generator is reset, so in every case the added row gets the same ID.
    c.tr.ExecuteImmediate("set generator GEN_KATEGORIE_ID to 5");
    c.tr.CommitRetaining();
    Open({1, 2, 3});
    ds.SetBeforePost([](DataSet& d) { common::GiveNewRowLastPosition(d); });
    {
      platform::Database a;
      a.SetDatabaseName(c.file.Path());
      a.Open();
      platform::Transaction tr(&a);
      // A's statements are split on "; " and committed together before B acts.
      for (const QString& sql : tc.byA.split("; ")) tr.ExecuteImmediate(sql);
      tr.Commit();
    }
    ASSERT_NO_THROW(tc.byB());
    EXPECT_EQ(Committed(), tc.committed);
  }
}

// A posts row 10 without committing and gets KOLEJ 3, one past the two stored rows. B's post of
// row 11 then raises DbError instead of taking the same place, and its row stays in Insert. Once A
// commits and B rolls back retaining, posting again gives B position 4.
TEST_F(Ordering, AnAddMeetsTheLockOfAnotherWorkstationsUncommittedAdd) {
  Open({1, 2});
  ds.SetBeforePost([](DataSet& d) { common::GiveNewRowLastPosition(d); });
  // Workstation A has posted a new row (its list locked) and not yet committed.
  platform::Database a;
  a.SetDatabaseName(c.file.Path());
  a.Open();
  platform::Transaction tr(&a);
  DataSet listA(&tr);
  listA.SetSelectSQL(QStringList{"select *", "from KATEGORIE", "order by KOLEJ"});
  listA.SetBeforePost([](DataSet& d) { common::GiveNewRowLastPosition(d); });
  listA.Open();
  listA.Append();
  listA.FieldByName("ID").SetInteger(10);
  listA.Post();
  EXPECT_EQ(listA.FieldByName("KOLEJ").AsInteger(), 3);

  ds.Append();
  ds.FieldByName("ID").SetInteger(11);
  try {
    ds.Post();
    FAIL() << "the second add must meet the lock";
  } catch (const platform::DbError& e) {
    EXPECT_EQ(e.SqlCode(), -913) << e.Message().toStdString();
  }
  EXPECT_EQ(ds.State(), platform::DataSetState::Insert) << "the new row waits to be saved again";
  tr.Commit();
  c.tr.RollbackRetaining();  // what B's refused post had locked
  ASSERT_NO_THROW(ds.Post()) << "after A's commit B's row takes the next place";
  c.tr.CommitRetaining();
  EXPECT_EQ(Committed(), "1:1 2:2 10:3 11:4");
}

// The expected side margin is (parentWidth - width) / 2 in integer division: both 801 and 800 give
// 250, and a width above the parent's gives 0. The top and bottom margins set before the call stay
// 7 and 9.
TEST(CenterHorizontally, MarginsTakeHalfTheSpareWidth) {
  struct Case {
    int parentWidth, width, margin;
  };
  for (const Case& tc : {Case{801, 300, 250}, Case{800, 300, 250}, Case{300, 500, 0}}) {
    QWidget parent;
    parent.resize(tc.parentWidth, 200);
    auto* layout = new QVBoxLayout(&parent);
    auto* frame = new QWidget(&parent);
    layout->addWidget(frame);
    frame->setContentsMargins(1, 7, 1, 9);
    common::CenterHorizontally(frame, tc.width);
    EXPECT_EQ(frame->contentsMargins(), QMargins(tc.margin, 7, tc.margin, 9)) << tc.parentWidth;
  }
}

}  // namespace

// Two workstations on one catalogue (two attachments): a post or delete
// writes only a row that still holds what this dataset read; otherwise
// nothing is written, the row is read again and the edit keeps what was
// typed, so it can be applied once more without reverting the other change.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "platform/db/fbdb.h"
#include "support/testdb.h"

using platform::Database;
using platform::DataSet;
using platform::DataSetState;
using platform::DbError;
using platform::RecordChangedError;
using platform::Transaction;

namespace {

// The second workstation: its own attachment and transaction on the file.
struct Other {
  Database db;
  Transaction tr{&db};
  explicit Other(const QString& path) {
    db.SetDatabaseName(path);
    db.Open();
  }
  void Run(const QString& sql) {
    tr.ExecuteImmediate(sql);
    tr.CommitRetaining();
  }
  QString Value(const QString& sql) {
    platform::Query q(&tr);
    q.SetSQL(sql);
    q.Open();
    const QString v = q.Eof() ? QStringLiteral("<gone>") : q.Fields(0).AsString();
    q.Close();
    tr.CommitRetaining();
    return v;
  }
};

// One table of the catalogue: a row with a name, a second column that the
// other workstation changes, and the BLOB column of the table.
struct Table {
  const char* name;
  const char* insert;  // row ID 1
  const char* other;   // a column the first workstation does not edit
  const char* otherSet, *otherValue;  // what the other workstation stores there
  const char* blob;
};

void PrintTo(const Table& t, std::ostream* os) { *os << t.name; }

const Table kTables[] = {
    {"KATEGORIE", "insert into KATEGORIE (ID, KOLEJ, NAZWA, IKONA) values (1, 1, 'read', 'icon')", "KOLEJ", "KOLEJ = 7", "7", "IKONA"},
    {"ALBUMY",
     "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA, OPIS, SZER, WYS, DPI, PARAMS, IKONA) "
     "values (1, 1, 1, 'read', 'text', 210, 297, 300, '', 'icon')",
     "OPIS", "OPIS = 'theirs'", "theirs", "IKONA"},
    {"SKORY", "insert into SKORY (ID, KOLEJ, NAZWA, FOTO, UKLAD) values (1, 1, 'read', 'sample', 'K')", "UKLAD",
     "UKLAD = 'R'", "R", "FOTO"},
};

class LostUpdate : public ::testing::TestWithParam<Table> {
 protected:
  testsupport::TestConnection c;
  DataSet ds{&c.tr};
  std::unique_ptr<Other> other;

  void SetUp() override {
    c.tr.ExecuteImmediate(GetParam().insert);
    c.tr.CommitRetaining();
    ds.SetSelectSQL(QString("select * from %1 order by ID").arg(GetParam().name));
    ds.Open();
    other = std::make_unique<Other>(c.file.Path());
  }
  QString Stored(const QString& column) {
    return other->Value(QString("select %1 from %2 where ID = 1").arg(column, GetParam().name));
  }
  // What the other workstation stores meanwhile, as SQL.
  QString Set(const QString& assignment) {
    return QString("update %1 set %2 where ID = 1").arg(GetParam().name, assignment);
  }
};

TEST_P(LostUpdate, AnEditOfARowChangedElsewhereWritesNothingAndCanBeAppliedAgain) {
  const Table t = GetParam();
  struct Case {
    const char* what;
    QString change;  // by the other workstation, committed
    QString column;  // what it changed, kept after the second post
    QString value;
  };
  const Case cases[] = {
      {"a plain column", Set(t.otherSet), t.other, t.otherValue},
      {"the BLOB only", Set(QString("%1 = 'their picture'").arg(t.blob)), t.blob, "their picture"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    c.tr.ExecuteImmediate(QString(t.insert).replace("insert into", "update or insert into"));
    c.tr.CommitRetaining();
    ds.Close();
    ds.Open();
    ds.Edit();
    ds.FieldByName("NAZWA").SetString("mine");
    other->Run(tc.change);

    EXPECT_THROW(ds.Post(), RecordChangedError);
    EXPECT_EQ(Stored("NAZWA"), "read") << "nothing written";
    EXPECT_EQ(Stored(tc.column), tc.value) << "the other change is not reverted";
    EXPECT_EQ(ds.State(), DataSetState::Edit) << "the edit goes on";
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "mine") << "with what was typed";
    // The refusal gave the row back: the other workstation can go on writing it.
    EXPECT_NO_THROW(other->Run(Set("NAZWA = NAZWA")));

    ASSERT_NO_THROW(ds.Post()) << "applied again over the row as read now";
    c.tr.CommitRetaining();
    EXPECT_EQ(Stored("NAZWA"), "mine");
    EXPECT_EQ(Stored(tc.column), tc.value) << "the second post keeps what the other workstation stored";
  }
}

TEST_P(LostUpdate, ARowDeletedElsewhereIsNeitherWrittenNorDeleted) {
  const Table t = GetParam();
  ds.Edit();
  ds.FieldByName("NAZWA").SetString("mine");
  other->Run(QString("delete from %1 where ID = 1").arg(t.name));
  EXPECT_THROW(ds.Post(), RecordChangedError);
  EXPECT_THROW(ds.Post(), RecordChangedError) << "still gone on the second try";
  ds.Cancel();
  EXPECT_EQ(Stored("NAZWA"), "<gone>") << "not written back";

  EXPECT_THROW(ds.Delete(), RecordChangedError);
  EXPECT_EQ(ds.RecordCount(), 0) << "the row read again is gone from the list";
}

TEST_P(LostUpdate, DeletingARowChangedElsewhereIsRefusedUntilItIsSeen) {
  const Table t = GetParam();
  for (const QString& change : {Set("NAZWA = 'theirs'"), Set(QString("%1 = 'their picture'").arg(t.blob))}) {
    SCOPED_TRACE(change.toStdString());
    c.tr.ExecuteImmediate(QString(t.insert).replace("insert into", "update or insert into"));
    c.tr.CommitRetaining();
    ds.Close();
    ds.Open();
    other->Run(change);
    EXPECT_THROW(ds.Delete(), RecordChangedError);
    EXPECT_NE(Stored("ID"), "<gone>") << "nothing deleted";
    ASSERT_EQ(ds.RecordCount(), 1) << "the row stays in the list, read again";
    ASSERT_NO_THROW(ds.Delete()) << "deleted once its current state was seen";
    c.tr.CommitRetaining();
    EXPECT_EQ(Stored("ID"), "<gone>");
  }
}

TEST_P(LostUpdate, AnUnchangedRowIsWrittenAndARowHeldElsewhereFailsAtOnce) {
  const Table t = GetParam();
  ds.Edit();
  ds.FieldByName("NAZWA").SetString("mine");
  ds.FieldByName(t.blob).SetBytes("my picture");
  ASSERT_NO_THROW(ds.Post());
  c.tr.CommitRetaining();
  EXPECT_EQ(Stored("NAZWA"), "mine");
  EXPECT_EQ(Stored(t.blob), "my picture");

  ds.Edit();
  ds.FieldByName("NAZWA").SetString("again");
  ASSERT_NO_THROW(ds.Post()) << "a row this dataset wrote itself is still as read";
  c.tr.CommitRetaining();

  // Uncommitted work of the other workstation on the row: the lock conflict as before.
  other->tr.ExecuteImmediate(Set("NAZWA = 'held'"));
  ds.Edit();
  ds.FieldByName("NAZWA").SetString("blocked");
  try {
    ds.Post();
    FAIL() << "a held row must fail at once";
  } catch (const RecordChangedError&) {
    FAIL() << "a lock is not a change";
  } catch (const DbError& e) {
    EXPECT_EQ(e.SqlCode(), -913) << e.Message().toStdString();
  }
  other->tr.RollbackRetaining();
  ds.Cancel();
}

INSTANTIATE_TEST_SUITE_P(CatalogueTables, LostUpdate, ::testing::ValuesIn(kTables),
                         [](const testing::TestParamInfo<Table>& info) { return std::string(info.param.name); });

}  // namespace

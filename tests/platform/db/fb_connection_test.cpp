// Connections, the one transaction's retaining commits and rollbacks, lock
// conflicts, login settings and the statement text helpers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/db/fbdb.h"
#include "platform/text/inifile.h"
#include "support/testdb.h"

using platform::Database;
using platform::DataSet;
using platform::DbError;
using platform::Query;
using platform::Transaction;

namespace {

// Counts rows as seen inside the given transaction, so that transaction's uncommitted work is
// included. The table name is joined into the statement text, not bound as a parameter.
int CountIn(Transaction& tr, const QString& table) {
  Query q(&tr);
  q.SetSQL("select count(*) from " + table);
  q.Open();
  return q.Fields(0).AsInteger();
}

// What another connection sees: committed work only.
int Committed(const QString& path, const QString& table) {
  // Opens a fresh connection on the file for each call, separate from the test's own, so the count
  // shows only committed rows.
  Database db;
  db.SetDatabaseName(path);
  db.Open();
  Transaction tr(&db);
  return CountIn(tr, table);
}

// After CommitRetaining, the transaction stays open and the dataset stays active on its current
// row. Later work by a DataSet and a Query on the same transaction is then undone together by one
// RollbackRetaining.
TEST(FbConnection, CommitRetainingKeepsDatasetsAndRollbackRetainingUndoesEverythingUncommitted) {
  testsupport::TestConnection c;
  DataSet cats(&c.tr);
  cats.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  cats.Open();
  cats.Append();
  cats.FieldByName("NAZWA").SetString("kept");
  cats.Post();
  // Commits the appended row but keeps both the transaction and the open dataset, so the checks
  // below need no reopen.
  c.tr.CommitRetaining();
  EXPECT_TRUE(c.tr.InTransaction());
  EXPECT_TRUE(cats.Active());
  EXPECT_EQ(cats.FieldByName("NAZWA").AsString(), "kept");
  // The second connection counting 1 shows that the retaining commit really reached the database.
  EXPECT_EQ(Committed(c.file.Path(), "KATEGORIE"), 1);

  // Work of several datasets and statements after the commit...
  cats.Edit();
  cats.FieldByName("NAZWA").SetString("renamed");
  cats.Post();
  cats.Append();
  cats.FieldByName("NAZWA").SetString("new");
  cats.Post();
  // This Query joins the dataset's uncommitted work in the same transaction, so the single
  // rollback below must undo both.
  Query q(&c.tr);
  q.SetSQL("insert into CENNIK (ALBUMID, ILSTRON, CENA) values (:a, 1, 1)");
  q.ParamByName("a").SetInteger(3);
  q.ExecSQL();
  // ...is undone as a whole, and the dataset can still be used.
  c.tr.RollbackRetaining();
  EXPECT_TRUE(c.tr.InTransaction());
  EXPECT_EQ(CountIn(c.tr, "CENNIK"), 0);
  // The cache may still hold the undone values, so the dataset is reopened to read what the
  // database has now: the one "kept" row.
  cats.Close();
  cats.Open();
  ASSERT_EQ(cats.RecordCount(), 1);
  EXPECT_EQ(cats.FieldByName("NAZWA").AsString(), "kept");
  cats.First();
  cats.Delete();
  // The delete of the only row is undone too, so the count stays at 1.
  c.tr.RollbackRetaining();
  EXPECT_EQ(CountIn(c.tr, "KATEGORIE"), 1);
}

// Closing the database rolls back the open transaction and closes the datasets bound to it. The
// same objects can then be opened again.
TEST(FbConnection, ClosingRollsBackAndDetaches) {
  testsupport::TestConnection c;
  c.tr.ExecuteImmediate("insert into KATEGORIE (NAZWA) values ('uncommitted')");
  DataSet ds(&c.tr);
  ds.SetSelectSQL("select * from KATEGORIE");
  ds.Open();
  c.db.Close();
  EXPECT_FALSE(c.db.Connected());
  EXPECT_FALSE(c.tr.InTransaction());
  EXPECT_FALSE(ds.Active());
  EXPECT_EQ(Committed(c.file.Path(), "KATEGORIE"), 0);
  // Reopening the same Database lets the old Transaction be used again, and the uncommitted insert
  // is gone.
  c.db.Open();
  EXPECT_EQ(CountIn(c.tr, "KATEGORIE"), 0);
}

// One connection holds an updated but uncommitted row. A second connection reads the committed
// value. When it tries to post its own change, it gets SQL code -913 at once instead of waiting.
TEST(FbConnection, ALockedRowFailsAtOnce) {
  testsupport::TestConnection a;
  a.tr.ExecuteImmediate("insert into KATEGORIE (ID, NAZWA) values (1, 'x')");
  a.tr.CommitRetaining();
  DataSet mine(&a.tr);
  mine.SetSelectSQL("select * from KATEGORIE");
  mine.Open();
  mine.Edit();
  mine.FieldByName("NAZWA").SetString("mine");
  mine.Post();  // holds the row until commit

  Database other;
  other.SetDatabaseName(a.file.Path());
  other.Open();
  Transaction otherTr(&other);
  DataSet theirs(&otherTr);
  theirs.SetSelectSQL("select * from KATEGORIE");
  theirs.Open();
  EXPECT_EQ(theirs.FieldByName("NAZWA").AsString(), "x") << "only committed versions are read";
  theirs.Edit();
  theirs.FieldByName("NAZWA").SetString("theirs");
  try {
    theirs.Post();
    FAIL() << "the second writer must not wait";
  } catch (const DbError& e) {
    EXPECT_EQ(e.SqlCode(), -913) << e.Message().toStdString();  // deadlock / update conflict
    EXPECT_FALSE(e.Message().isEmpty());
  }
  // The first writer commits. The second rolls back its refused edit, so reopening then shows the
  // committed "mine".
  a.tr.CommitRetaining();
  otherTr.RollbackRetaining();
  theirs.Close();
  theirs.Open();
  EXPECT_EQ(theirs.FieldByName("NAZWA").AsString(), "mine");
}

// Two cases are tried: a missing file and a 20000-byte file of 'x'. Each must throw a DbError with
// a message, a nonzero GDS code and no trace of the password, and must leave the database
// disconnected.
TEST(FbConnection, FailedOpenExplainsWithoutThePassword) {
  QTemporaryDir dir;
  struct Case {
    QString file;
    QByteArray content;
  };
  for (const Case& tc : {Case{"missing.fdb", {}}, Case{"garbage.fdb", QByteArray(20000, 'x')}}) {
    const QString path = dir.path() + "/" + tc.file;
    // An empty content means no file is written, which gives the missing-file case.
    if (!tc.content.isEmpty()) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(tc.content);
    }
    Database db;
    db.SetDatabaseName(path);
    db.SetLogin({"sysdba", "Secret-Pass-123"});
    try {
      db.Open();
      FAIL() << tc.file.toStdString();
    } catch (const DbError& e) {
      EXPECT_FALSE(e.Message().isEmpty());
      EXPECT_FALSE(e.Message().contains("Secret-Pass-123"));
      EXPECT_NE(e.GdsCode(), 0);
    }
    EXPECT_FALSE(db.Connected());
  }
}

// With no ini file, the login falls back to sysdba / plumtrove. The user written under "database"
// and the password under "Database" are both picked up. The entry under Options does not change
// the login.
TEST(FbConnection, LoginComesFromSettingsWithDefaults) {
  QTemporaryDir dir;
  const QString ini = dir.path() + "/OfferDesk.ini";
  auto login = platform::ReadDatabaseLogin(ini);
  EXPECT_EQ(login.user, "sysdba");
  EXPECT_EQ(login.password, "plumtrove");
  {
    platform::TIniFile f(ini);
    f.WriteString("Options", "Database", "x");
    // Only the user is written here, so the password must keep its default.
    f.WriteString("database", "user", "lab");
  }
  login = platform::ReadDatabaseLogin(ini);
  EXPECT_EQ(login.user, "lab");
  EXPECT_EQ(login.password, "plumtrove");
  {
    platform::TIniFile f(ini);
    f.WriteString("Database", "Password", "s3cret");
  }
  EXPECT_EQ(platform::ReadDatabaseLogin(ini).password, "s3cret");
}

// GenId with increment 0 reads the generator without moving it, and the default increment advances
// it: 0, then 1. A name carrying extra SQL text throws DbError, and so does an unknown generator.
TEST(FbConnection, GeneratorNamesMustBePlainIdentifiers) {
  testsupport::TestConnection c;
  EXPECT_EQ(c.tr.GenId("GEN_SKORY_ID", 0), 0);
  EXPECT_EQ(c.tr.GenId("GEN_SKORY_ID"), 1);
  EXPECT_THROW(c.tr.GenId("GEN_SKORY_ID, 1) from rdb$database --"), DbError);
  EXPECT_THROW(c.tr.GenId("NO_SUCH_GEN"), DbError);
}

TEST(FbStatementText, NamedParametersBecomePositions) {
  struct Case {
    QString sql, converted;
    QStringList names;
  };
  const Case cases[] = {
      {"select * from A where ID = :id", "select * from A where ID = ?", {"id"}},
      {"update T set X = :X where ID = :OLD_ID and Y = :X", "update T set X = ? where ID = ? and Y = ?",
       {"X", "OLD_ID", "X"}},
      {"select ':no' , \":nor\" from T -- :never\nwhere A=:a", "select ':no' , \":nor\" from T -- :never\nwhere A=?",
       {"a"}},
      {"select 'it''s :x' from T /* :y */ where A=:a1", "select 'it''s :x' from T /* :y */ where A=?", {"a1"}},
      {"select cast(x as time) from T where t = '12:30'", "select cast(x as time) from T where t = '12:30'", {}},
  };
  for (const Case& tc : cases) {
    QStringList names;
    EXPECT_EQ(platform::ConvertNamedParams(tc.sql, &names), tc.converted) << tc.sql.toStdString();
    EXPECT_EQ(names, tc.names) << tc.sql.toStdString();
  }
}

// The script is cut only at the current terminator, outside strings and comments. Comments and SET
// TERM lines are dropped. Switching to ^ keeps the trigger body's inner ; inside its statement.
// Each piece loses its terminator and surrounding whitespace.
TEST(FbStatementText, ScriptsSplitAtTheTerminatorOnly) {
  const QString script =
      "-- heading; with a semicolon\n"
      "create table A (X varchar(10) default ';');\n"
      "insert into A values ('a;b');  /* ; */\n"
      "SET TERM ^ ;\n"
      "create trigger T for A before insert as begin new.X = 'y'; end^\n"
      "SET TERM ; ^\n"
      "commit;";
  EXPECT_EQ(platform::SplitScript(script),
            (QStringList{"create table A (X varchar(10) default ';')", "insert into A values ('a;b')",
                         "create trigger T for A before insert as begin new.X = 'y'; end", "commit"}));
}

// Builds the catalogue from its script. A second call on the same path throws instead of
// overwriting. A script that fails midway leaves no file behind.
TEST(FbCreate, ScriptMakesTheCatalogueAndNeverOverwrites) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/MASTER20.FDB";
  platform::CreateDatabaseFromScript(path, testsupport::CatalogueScriptPath(), {});
  EXPECT_THROW(platform::CreateDatabaseFromScript(path, testsupport::CatalogueScriptPath(), {}), DbError);
  Database db;
  db.SetDatabaseName(path);
  db.Open();
  Transaction tr(&db);
  Query q(&tr);
  // rdb$system_flag = 0 keeps only user tables, and trim removes the padding of the fixed-length
  // relation name.
  q.SetSQL("select trim(rdb$relation_name) from rdb$relations where rdb$system_flag = 0 order by 1");
  q.Open();
  QStringList tables;
  for (; !q.Eof(); q.Next()) tables << q.Fields(0).AsString();
  EXPECT_EQ(tables, (QStringList{"ALBUMOPCJE1", "ALBUMOPCJE2", "ALBUMY", "CENNIK", "DANEKLIENTA", "INTERFEJS",
                                 "KATEGORIE", "PARAMETRY", "SKORY"}));
  // A script that fails leaves no database behind.
  const QString badScript = dir.path() + "/bad.sql";
  QFile f(badScript);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The second statement repeats the first table's name, so the script fails after the first
  // statement has already run.
  f.write("create table A (X integer);\ncreate table A (X integer);\n");
  f.close();
  EXPECT_THROW(platform::CreateDatabaseFromScript(dir.path() + "/BAD.FDB", badScript, {}), DbError);
  // QDir::Hidden is included so that a leftover hidden file would also be caught.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"MASTER20.FDB", "bad.sql"}));
}

// A lab whose data folder or password holds "%1".."%5" must still get its
// catalogue: those are text, not placeholders.
TEST(FbCreate, PercentSignsInPathAndPasswordStayText) {
  // Percent signs appear in the folder, the file name and the password, and the password also
  // holds a single quote.
  QTemporaryDir dir;
  const QString folder = dir.path() + "/lab %1 %5";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + "/M%2%4.FDB";
  platform::DatabaseLogin login;
  login.password = "pw%1%3'x";
  platform::CreateDatabase(path, login);
  // The file name keeps its percent signs exactly as given.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"M%2%4.FDB"});
  Database db;
  db.SetDatabaseName(path);
  db.Open();
  EXPECT_TRUE(db.Connected());
}

}  // namespace

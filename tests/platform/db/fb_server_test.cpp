// Catalogues on a Firebird server ("host:path"), against a private server
// the tests start on 127.0.0.1: connections, dataset edits, retaining
// commits and rollbacks, lock conflicts between workstations, and backup
// and restore through the server's services.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "platform/db/fbdb.h"
#include "platform/db/fbservices.h"
#include "support/fbserver.h"
#include "support/testdb.h"

using platform::Database;
using platform::DatabaseLogin;
using platform::DataSet;
using platform::DbError;
using platform::Query;
using platform::Transaction;

namespace {

// Without the server package the server tests cannot run; with it, a server
// that does not start is a failure, not a skip.
#define START_SERVER(server)                                                            \
  if (!testsupport::FirebirdServer::Installed()) GTEST_SKIP() << "firebird3.0-server is not installed"; \
  testsupport::FirebirdServer server;                                                   \
  ASSERT_EQ(server.Error().toStdString(), "")

// Runs count(*) on the given transaction and returns its single value; the table name is pasted
// into the SQL as is.
int Count(Transaction& tr, const QString& table) {
  Query q(&tr);
  q.SetSQL("select count(*) from " + table);
  q.Open();
  return q.Fields(0).AsInteger();
}

// A "host:path" name, also with "/port" or a bracketed IPv6 host, is a server name. A colon after
// a path separator, a one-letter drive, an empty host or an empty port leaves it a local file.
TEST(FbServerNames, ServerNamesAndLocalFilesAreTold) {
  struct Case {
    const char* name;
    bool server;
  };
  const Case cases[] = {
      {"labserver:/srv/firebird/MASTER20.FDB", true},
      {"labserver:C:\\Lab\\MASTER20.FDB", true},
      {"127.0.0.1/3051:/srv/MASTER20.FDB", true},
      {"labserver/gds_db:/srv/MASTER20.FDB", true},
      {"[::1]/3051:/srv/MASTER20.FDB", true},
      {"[::1]:/srv/MASTER20.FDB", true},
      {"/home/lab/.local/share/Vantor/nv2/MASTER20.FDB", false},
      {"/home/lab/odd:name/MASTER20.FDB", false},
      {"C:\\Lab\\MASTER20.FDB", false},
      {"MASTER20.FDB", false},
      {"./x:y.fdb", false},
      {"a/b/c:d.fdb", false},
      {":/srv/x.fdb", false},
      {"host/:x.fdb", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsServerDatabaseName(c.name), c.server) << c.name;
}

TEST(FbServer, WorkstationsEditThroughTheServerWithRetainingCommitsAndRollbacks) {
  START_SERVER(server);
  testsupport::TestDatabase file;
  const QString name = server.Name(file.Path());

  Database db;
  db.SetDatabaseName(name);
  ASSERT_NO_THROW(db.Open());
  Transaction tr(&db);
  DataSet cats(&tr);
  cats.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  // The generator fills ID when the row is posted, so the key can be checked right after Post.
  cats.SetGenerator("GEN_KATEGORIE_ID", "ID", platform::GeneratorApply::OnPost);
  cats.Open();
  cats.Append();
  cats.FieldByName("KOLEJ").SetInteger(1);
  cats.FieldByName("NAZWA").SetString("Wedding albums");
  cats.Post();
  EXPECT_GT(cats.FieldByName("ID").AsInteger(), 0) << "the generator gave the key through the server";
  // CommitRetaining keeps both the transaction and the open dataset, as the next two checks show.
  tr.CommitRetaining();
  EXPECT_TRUE(tr.InTransaction());
  EXPECT_TRUE(cats.Active());

  // A second workstation sees the committed row and meets the held one at once.
  Database other;
  other.SetDatabaseName(name);
  other.Open();
  Transaction otherTr(&other);
  EXPECT_EQ(Count(otherTr, "KATEGORIE"), 1);
  // This edit is posted but not committed, so tr holds the row while the second attachment tries
  // to write it.
  cats.Edit();
  cats.FieldByName("NAZWA").SetString("held here");
  cats.Post();
  DataSet theirs(&otherTr);
  theirs.SetSelectSQL("select * from KATEGORIE");
  theirs.Open();
  // The other transaction still reads the last committed name, not the posted one.
  EXPECT_EQ(theirs.FieldByName("NAZWA").AsString(), "Wedding albums");
  theirs.Edit();
  theirs.FieldByName("NAZWA").SetString("changed there");
  EXPECT_THROW(theirs.Post(), DbError);
  theirs.Cancel();
  // Rolling back ends the second workstation's failed attempt before the first one goes on.
  otherTr.RollbackRetaining();

  // Rollback-retaining undoes everything not committed and keeps the transaction.
  cats.Append();
  cats.FieldByName("KOLEJ").SetInteger(2);
  cats.FieldByName("NAZWA").SetString("never kept");
  cats.Post();
  // Drops both the "never kept" append and the uncommitted "held here" edit, so after reopening
  // only the committed row remains, with its first name.
  tr.RollbackRetaining();
  EXPECT_TRUE(tr.InTransaction());
  cats.Close();
  cats.Open();
  ASSERT_EQ(cats.RecordCount(), 1);
  EXPECT_EQ(cats.FieldByName("NAZWA").AsString(), "Wedding albums");
  db.Close();
  other.Close();

  // A refused login names no password.
  Database wrong;
  wrong.SetDatabaseName(name);
  wrong.SetLogin(DatabaseLogin{"sysdba", "not-the-password"});
  try {
    wrong.Open();
    FAIL() << "a wrong password was accepted";
  } catch (const DbError& e) {
    EXPECT_FALSE(e.Message().contains("not-the-password")) << e.Message().toStdString();
  }
}

TEST(FbServer, BackupAndRestoreRunThroughTheServersServices) {
  START_SERVER(server);
  testsupport::TestDatabase file;
  {
    // Scoped so db and tr go out of scope before the backup runs.
    Database db;
    db.SetDatabaseName(server.Name(file.Path()));
    db.Open();
    Transaction tr(&db);
    tr.ExecuteImmediate("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'Kept through a backup')");
    tr.ExecuteImmediate("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (2, 5, 'Second')");
    tr.CommitRetaining();
  }
  const QString backup = server.Folder() + "/MASTER20.FDB_LAB_2015-03-07_1405.FBK";
  QStringList lines;
  // An empty DatabaseLogin is passed, and the callback collects each line the service reports.
  ASSERT_NO_THROW(platform::BackupDatabase(server.Name(file.Path()), backup, DatabaseLogin{},
                                           [&](const QString& line) { lines << line; }));
  EXPECT_GT(QFileInfo(backup).size(), 0);
  EXPECT_FALSE(lines.isEmpty()) << "the service's output reaches the caller line by line";

  const QString restored = server.Folder() + "/RESTORED.FDB";
  lines.clear();
  ASSERT_NO_THROW(platform::RestoreDatabase(backup, server.Name(restored), DatabaseLogin{}, false,
                                            [&](const QString& line) { lines << line; }));
  EXPECT_FALSE(lines.isEmpty());
  Database db;
  db.SetDatabaseName(server.Name(restored));
  db.Open();
  Transaction tr(&db);
  Query q(&tr);
  q.SetSQL("select NAZWA from KATEGORIE order by ID");
  q.Open();
  // Both inserted rows came back, and ordered by ID the first is row 1.
  EXPECT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.Fields(0).AsString(), "Kept through a backup");
  db.Close();

  // A restore over an existing file without "replace" is refused by the service.
  EXPECT_THROW(platform::RestoreDatabase(backup, server.Name(restored), DatabaseLogin{}, false), DbError);
  // A backup of a database the server does not have fails with its message.
  EXPECT_THROW(platform::BackupDatabase(server.Name(server.Folder() + "/MISSING.FDB"), backup + "2", DatabaseLogin{}),
               DbError);
}

// After Restart the old attachment is dead. Each of the three calls must fail with a DbError that
// reports ConnectionLost, and the Database itself must report it too.
TEST(FbServer, AServerRestartIsRecognisedAsALostConnectionAndAFreshAttachmentWorks) {
  START_SERVER(server);
  testsupport::TestDatabase file;
  const QString name = server.Name(file.Path());
  Database db;
  db.SetDatabaseName(name);
  db.Open();
  Transaction tr(&db);
  DataSet cats(&tr);
  cats.SetSelectSQL("select * from KATEGORIE");
  cats.Open();
  tr.ExecuteImmediate("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'before')");
  tr.CommitRetaining();
  EXPECT_FALSE(db.ConnectionLost());

  ASSERT_TRUE(server.Restart()) << server.Error().toStdString();

  // Whatever the client meets first on the dead attachment says so by its codes.
  const std::function<void()> steps[] = {
      [&] { tr.ExecuteImmediate("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (2, 2, 'lost')"); },
      [&] { tr.CommitRetaining(); },
      [&] { tr.RollbackRetaining(); },
  };
  for (const auto& step : steps) {
    try {
      step();
      ADD_FAILURE() << "a call on the dead attachment succeeded";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.ConnectionLost()) << e.GdsCode() << ": " << e.Message().toStdString();
    }
  }
  EXPECT_TRUE(db.ConnectionLost());
  // Closing after a lost connection must not throw and leaves the Database disconnected.
  EXPECT_NO_THROW(db.Close()) << "nothing is left to detach";
  EXPECT_FALSE(db.Connected());

  // The same tr is used again after reopening: the committed row 1 is there, the failed insert of
  // row 2 is not.
  db.Open();
  EXPECT_EQ(Count(tr, "KATEGORIE"), 1) << "committed work survives, the rest was dropped";
  EXPECT_FALSE(db.ConnectionLost());
  db.Close();
}

// SQL errors on a live attachment, an unknown table and the text 'x' given as ID, must not be
// taken for a lost connection.
TEST(FbServer, OrdinaryErrorsAreNoLostConnection) {
  START_SERVER(server);
  testsupport::TestDatabase file;
  Database db;
  db.SetDatabaseName(server.Name(file.Path()));
  db.Open();
  Transaction tr(&db);
  for (const char* sql : {"select * from NO_SUCH_TABLE", "insert into KATEGORIE (ID) values ('x')"}) {
    try {
      tr.ExecuteImmediate(sql);
      ADD_FAILURE() << sql;
    } catch (const DbError& e) {
      EXPECT_FALSE(e.ConnectionLost()) << sql;
    }
  }
  EXPECT_FALSE(db.ConnectionLost());
}

TEST(FbServer, ACatalogueIsShutDownOnlyWithoutOtherAttachments) {
  START_SERVER(server);
  testsupport::TestDatabase file;
  const QString name = server.Name(file.Path());
  Database mine, theirs;
  mine.SetDatabaseName(name);
  theirs.SetDatabaseName(name);
  mine.Open();
  // OtherAttachments counts attachments besides this one: 0 while alone, 1 once theirs is open.
  EXPECT_EQ(mine.OtherAttachments(), 0);
  theirs.Open();
  EXPECT_EQ(mine.OtherAttachments(), 1);
  mine.Close();
  // Shutdown is refused while theirs is still attached, even though mine has closed.
  EXPECT_THROW(platform::ShutdownDatabase(name, DatabaseLogin{}), DbError);
  theirs.Close();
  ASSERT_NO_THROW(platform::ShutdownDatabase(name, DatabaseLogin{}));
  EXPECT_THROW(mine.Open(), DbError) << "a shut-down catalogue takes no attachment";
  // Once shut down, the catalogue refuses a new attachment until BringDatabaseOnline makes it
  // openable again.
  ASSERT_NO_THROW(platform::BringDatabaseOnline(name, DatabaseLogin{}));
  EXPECT_NO_THROW(mine.Open());
}

}  // namespace

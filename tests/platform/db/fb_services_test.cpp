// Backup and restore through the services manager of the embedded engine.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/db/fbdb.h"
#include "platform/db/fbservices.h"
#include "support/testdb.h"

using platform::DbError;

namespace {

// Opens its own attachment to the file and returns the category names ordered by KOLEJ, joined by
// commas, so a whole table compares as one string.
QString CategoryNames(const QString& path) {
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  platform::Query q(&tr);
  q.SetSQL("select NAZWA from KATEGORIE order by KOLEJ");
  q.Open();
  QStringList names;
  for (; !q.Eof(); q.Next()) names << q.Fields(0).AsString();
  return names.join(',');
}

TEST(FbServices, BackupAndRestoreRoundTrip) {
  testsupport::TestDatabase file;
  {
    // Scoped so this attachment and its transaction go out of scope before the backup runs.
    platform::Database db;
    db.SetDatabaseName(file.Path());
    db.Open();
    platform::Transaction tr(&db);
    tr.ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (1, 'Śluby')");
    tr.ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (2, 'Komunie')");
    tr.Commit();
  }
  const QString backup = file.Folder() + "/MASTER20.FDB_ABC_2015-03-07_1405.FBK";
  QStringList lines;
  // An empty login is passed, and the callback receives the service's verbose output.
  platform::BackupDatabase(file.Path(), backup, {}, [&](const QString& l) { lines << l; });
  EXPECT_GT(QFileInfo(backup).size(), 0);
  EXPECT_FALSE(lines.isEmpty()) << "verbose output arrives line by line";

  // Restoring beside the database, without replacing anything.
  const QString restored = file.Folder() + "/restored.fdb";
  lines.clear();
  platform::RestoreDatabase(backup, restored, {}, false, [&](const QString& l) { lines << l; });
  EXPECT_FALSE(lines.isEmpty());
  EXPECT_EQ(CategoryNames(restored), "Śluby,Komunie");

  // Without replace an existing file is refused; with it, it is overwritten.
  EXPECT_THROW(platform::RestoreDatabase(backup, file.Path(), {}, false), DbError);
  // With replace the source database is overwritten by its own backup, so the names read back are
  // the same as before.
  platform::RestoreDatabase(backup, file.Path(), {}, true);
  EXPECT_EQ(CategoryNames(file.Path()), "Śluby,Komunie");

  // A quiet backup works without a callback too.
  platform::BackupDatabase(restored, file.Folder() + "/quiet.fbk", {});
  EXPECT_GT(QFileInfo(file.Folder() + "/quiet.fbk").size(), 0);
}

// Each failure must surface as a DbError carrying a non-empty service message.
TEST(FbServices, FailuresReportTheServiceError) {
  QTemporaryDir dir;
  try {
    platform::BackupDatabase(dir.path() + "/missing.fdb", dir.path() + "/x.fbk", {});
    FAIL() << "backing up a missing database must fail";
  } catch (const DbError& e) {
    EXPECT_FALSE(e.Message().isEmpty());
  }
  const QString notBackup = dir.path() + "/not-a-backup.fbk";
  QFile f(notBackup);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // 4096 bytes of 'z' are not a backup, and the restore must fail both with a callback and without
  // one.
  f.write(QByteArray(4096, 'z'));
  f.close();
  EXPECT_THROW(platform::RestoreDatabase(notBackup, dir.path() + "/r.fdb", {}, false), DbError);
  EXPECT_THROW(platform::RestoreDatabase(notBackup, dir.path() + "/r.fdb", {}, false, [](const QString&) {}), DbError);
}

}  // namespace

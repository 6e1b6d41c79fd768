// One catalogue file used by several processes of one user: they share it
// through one lock folder and meet each other's row locks at once (nowait);
// a process with another lock folder is refused, since the two would
// damage the file.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "platform/db/fbdb.h"
#include "support/testdb.h"
#include "support/timescale.h"

using platform::Database;
using platform::DataSet;
using platform::DbError;
using platform::Transaction;

namespace {

// The helper process holding uncommitted work on a catalogue.
class Holder {
 public:
  Holder(const QString& database, const QString& sql, const QString& lockFolder = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!lockFolder.isEmpty()) env.insert("FIREBIRD_LOCK", lockFolder);
    proc_.setProcessEnvironment(env);
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start(QStringLiteral(FBHOLDER_EXE), {database, sql});
    if (!proc_.waitForStarted(testsupport::Scaled(10000))) {
      answer_ = "error: not started";
      return;
    }
    if (proc_.waitForReadyRead(testsupport::Scaled(30000))) answer_ = QString::fromUtf8(proc_.readLine()).trimmed();
  }
  ~Holder() { Finish(); }
  const QString& Answer() const { return answer_; }
  int Finish() {
    if (proc_.state() == QProcess::NotRunning) return proc_.exitCode();
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(testsupport::Scaled(15000))) proc_.kill();
    proc_.waitForFinished(testsupport::Scaled(5000));
    return proc_.exitCode();
  }

 private:
  QProcess proc_;
  QString answer_;
};

TEST(FbShared, ASecondProcessWorksOnTheSameCatalogueAndMeetsTheNowaitConflict) {
  testsupport::TestDatabase file;
  {
    Database db;
    db.SetDatabaseName(file.Path());
    db.Open();
    Transaction tr(&db);
    tr.ExecuteImmediate("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'first')");
    tr.ExecuteImmediate("insert into KATEGORIE (ID, KOLEJ, NAZWA) values (2, 2, 'second')");
    tr.CommitRetaining();
  }
  Holder other(file.Path(), "update KATEGORIE set NAZWA = 'theirs' where ID = 1");
  ASSERT_EQ(other.Answer(), "ready");

  Database db;
  db.SetDatabaseName(file.Path());
  ASSERT_NO_THROW(db.Open()) << "a second process on the same catalogue must be able to open it";
  Transaction tr(&db);
  DataSet cats(&tr);
  cats.SetSelectSQL("select * from KATEGORIE order by KOLEJ");
  cats.Open();
  ASSERT_EQ(cats.RecordCount(), 2);
  EXPECT_EQ(cats.FieldByName("NAZWA").AsString(), "first") << "the other process's work is not committed";
  cats.Edit();
  cats.FieldByName("NAZWA").SetString("mine");
  try {
    cats.Post();
    FAIL() << "the row the other process holds must fail at once";
  } catch (const DbError& e) {
    EXPECT_EQ(e.SqlCode(), -913) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains("concurrent update", Qt::CaseInsensitive)) << e.Message().toStdString();
  }
  cats.Cancel();
  // A row nobody holds is written and committed beside the other process.
  cats.Next();
  cats.Edit();
  cats.FieldByName("NAZWA").SetString("changed here");
  EXPECT_NO_THROW(cats.Post());
  EXPECT_NO_THROW(tr.CommitRetaining());
  EXPECT_EQ(other.Finish(), 0);
}

TEST(FbShared, AProcessWithAnotherLockFolderIsRefused) {
  testsupport::TestDatabase file;
  QTemporaryDir otherLocks;
  {
    // The other process came first: this one may not join it.
    Holder other(file.Path(), "update KATEGORIE set NAZWA = 'x' where ID = 0", otherLocks.path());
    ASSERT_EQ(other.Answer(), "ready");
    Database db;
    db.SetDatabaseName(file.Path());
    try {
      db.Open();
      FAIL() << "opened a database that another process uses with another lock folder";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.Message().contains(platform::FirebirdLockFolder())) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("damage")) << e.Message().toStdString();
    }
    EXPECT_FALSE(db.Connected());
  }
  // This process came first: the other one is refused.
  Database db;
  db.SetDatabaseName(file.Path());
  db.Open();
  Holder late(file.Path(), "update KATEGORIE set NAZWA = 'x' where ID = 0", otherLocks.path());
  EXPECT_TRUE(late.Answer().startsWith("error: ")) << late.Answer().toStdString();
  EXPECT_TRUE(late.Answer().contains(otherLocks.path())) << late.Answer().toStdString();
  EXPECT_EQ(late.Finish(), 1);
  // Once everybody has left, another lock folder is fine again.
  db.Close();
  Holder after(file.Path(), "update KATEGORIE set NAZWA = 'x' where ID = 0", otherLocks.path());
  EXPECT_EQ(after.Answer(), "ready");
}

}  // namespace

// Backup, restore and selection of the catalogue database.
#include <QDir>
#include <QProcess>

#include "catalogue_fixture.h"
#include "offerdesk/dbfile.h"
#include "platform/db/fbservices.h"
#include "support/fbserver.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

// The offered name is the database file name without host or folder, then "_", the symbol with "/"
// and control characters turned into "_", then "_", the date, "_", the hour and minute, and
// ".FBK"; seconds are dropped, so 14:05:59 gives 1405.
TEST(BackupName, DatabaseNameSymbolAndMinute) {
  const QDateTime at(QDate(2015, 3, 7), QTime(14, 5, 59));
  const struct {
    const char* database;
    QString symbol;
    const char* name;
  } cases[] = {
      {"/data/MASTER20.FDB", "ABC", "MASTER20.FDB_ABC_2015-03-07_1405.FBK"},
      {"/data/MASTER20.FDB", "", "MASTER20.FDB__2015-03-07_1405.FBK"},
      {"/data/MASTER20.FDB", QString("A/B") + QChar(1) + "C", "MASTER20.FDB_A_B_C_2015-03-07_1405.FBK"},
      {"dbhost:/srv/lab/CAT.FDB", "X", "CAT.FDB_X_2015-03-07_1405.FBK"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(offerdesk::OfferedBackupFileName(c.database, c.symbol, at), QString(c.name)) << c.database;
  // Midnight on the last day of the year checks the zero padding: 0000.
  EXPECT_EQ(offerdesk::OfferedBackupFileName("/d/M.FDB", "S", QDateTime(QDate(2024, 12, 31), QTime(0, 0))),
            "M.FDB_S_2024-12-31_0000.FBK");
}

TEST(BackupName, OnlyAServerOnAnotherHostIsRemote) {
  const struct {
    const char* name;
    bool server, remote;
  } cases[] = {
      {"/home/lab/MASTER20.FDB", false, false}, {"relative/M.FDB", false, false},
      {"localhost:/srv/M.FDB", true, false},    {"127.0.0.1:/srv/M.FDB", true, false},
      {"dbhost:/srv/M.FDB", true, true},        {"dbhost/3051:/srv/M.FDB", true, true},
      {"/dir:with/colon.FDB", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(offerdesk::IsServerDatabaseName(c.name), c.server) << c.name;
    EXPECT_EQ(offerdesk::IsOnAnotherHost(c.name), c.remote) << c.name;
  }
}

class Backup : public CatalogueTest {
 protected:
  // The trailing slash makes the folder equal, character for character, to the save dialog's
  // recorded caption.
  QString BackupDir() { return QDir(db.Folder()).filePath("backups/"); }
};

TEST_F(Backup, BackupChangeRestoreGivesTheBackedUpCatalogueRenumbered) {
  // Category KOLEJ values 1, 2, 5 and album values 2, 7 have gaps, so the restore's renumbering
  // shows. The 'kident' parameter LAB becomes the symbol in the offered file name.
  Open({"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'A')",
        "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (2, 2, 'B')",
        "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (3, 5, 'C')",
        "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (10, 1, 2, 'x')",
        "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (11, 1, 7, 'y')",
        "insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('firma', 'kident', 'LAB')"});
  QDir().mkpath(BackupDir());
  Form1->Resources().BackupFolder = BackupDir();
  const QString file = BackupDir() + "cat.FBK";
  dialogs->saveAnswers << file;
  Form1->aDBExportExecute();
  const auto save = dialogs->Of("save");
  ASSERT_EQ(save.size(), 1);
  EXPECT_EQ(save.first().caption, BackupDir()) << "starts in the backup folder";
  // Argument 1 of the save dialog is the offered file name, here "<database file>_LAB_...".
  EXPECT_TRUE(save.first().args.value(1).startsWith(QFileInfo(db.Path()).fileName() + "_LAB_"));
  EXPECT_EQ(MessageTexts(), QStringList{"Backup done."});
  EXPECT_TRUE(QFileInfo(file).size() > 0);
  // The backup ends with the window connected again.
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected()) << "reconnected";

  // Category 2 is deleted after the backup, so its return proves the restore happened.
  Form1->Resources().IBTransaction1->ExecuteImmediate("delete from KATEGORIE where ID = 2");
  Form1->CommitWork();

  dialogs->openAnswers << QStringList{file};
  Form1->aDBImportExecute();
  EXPECT_EQ(MessageTexts().last(), "Restore done.");
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  // Renumbering closes the gaps: KOLEJ 5 becomes 3, and the albums' 2 and 7 become 1 and 2.
  EXPECT_EQ(Rows("select ID, KOLEJ from KATEGORIE order by ID"), (QStringList{"1:1", "2:2", "3:3"}));
  EXPECT_EQ(Rows("select ID, KOLEJ from ALBUMY order by ID"), (QStringList{"10:1", "11:2"}));
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 3);
  // The restore works through a temporary file, which must be gone whether it succeeds or fails.
  EXPECT_EQ(QDir(db.Folder()).entryList({"*.tmp"}, QDir::Files), QStringList{}) << "no restore file left behind";
}

TEST_F(Backup, AFileThatIsNoBackupLeavesTheDatabaseWorking) {
  Open(Categories(2));
  const QString garbage = db.Folder() + "/garbage.FBK";
  // 4096 bytes of "x" are no valid backup, so the restore must fail without touching the open
  // catalogue.
  WriteAll(garbage, QByteArray(4096, 'x'));
  dialogs->openAnswers << QStringList{garbage};
  Form1->aDBImportExecute();
  ASSERT_FALSE(MessageTexts().isEmpty());
  EXPECT_TRUE(MessageTexts().last().startsWith("Restore failed.\n\n")) << MessageTexts().last().toStdString();
  EXPECT_EQ(dialogs->Count("beep"), 1);
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  // Both categories are still readable through a connection of its own.
  EXPECT_EQ(Rows("select NAZWA from KATEGORIE order by KOLEJ"), (QStringList{"C1", "C2"}));
  EXPECT_EQ(QDir(db.Folder()).entryList({"*.tmp"}, QDir::Files), QStringList{});
}

TEST_F(Backup, ABackupIntoAMissingFolderReportsFailureAndReconnects) {
  Open(Categories(1));
  // A folder that does not exist makes the backup itself fail, yet the connection is reopened.
  dialogs->saveAnswers << db.Folder() + "/no/such/folder/cat.FBK";
  Form1->aDBExportExecute();
  ASSERT_FALSE(MessageTexts().isEmpty());
  EXPECT_TRUE(MessageTexts().last().startsWith("Backup failed.\n\n")) << MessageTexts().last().toStdString();
  EXPECT_FALSE(MessageTexts().contains("Backup done."));
  EXPECT_TRUE(Form1->Resources().IBDatabase1->Connected());
}

// With no answers queued, both file dialogs end without a file, and neither action does anything.
TEST_F(Backup, CancelledDialogsChangeNothing) {
  Open(Categories(1));
  Form1->aDBExportExecute();
  Form1->aDBImportExecute();
  EXPECT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_TRUE(MessageTexts().isEmpty());
  Form1->UpdateActions();
  EXPECT_TRUE(Form1->aDBExport->isEnabled());
}

// The chosen database lives in a folder of its own, so the data folder follows it.
TEST_F(Backup, SelectingADatabaseElsewhereMovesTheDataFolderAndRenumbers) {
  Open(Categories(1));
  testsupport::TestDatabase other;
  Execute(other.Path(), {"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (7, 4, 'Far')"});
  dialogs->openAnswers << QStringList{other.Path()};
  Form1->aDBSelectExecute();
  EXPECT_EQ(Form1->Resources().DatabasePath, other.Path());
  EXPECT_EQ(Form1->Resources().DataFolder, other.Folder() + "/");
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_EQ(Form1->Caption(), "OfferDesk  -  [" + other.Path() + "]");
  // Category 7 had KOLEJ 4; connecting renumbers it to 1.
  EXPECT_EQ(Committed(other.Path(), "select KOLEJ from KATEGORIE"), QStringList{"1"});
  Form1->WriteSettings();
  // The settings file is written into the new data folder.
  EXPECT_TRUE(QFile::exists(other.Folder() + "/OfferDesk.ini"));
  Form1->Resources().IBDatabase1->Close();  // before the file goes
}

// Another process holding the catalogue, with uncommitted work of its own.
class Holder {
 public:
  // Starts the helper program with the database and its SQL, and waits up to 10 s for it to start
  // and 30 s for its first line. The trimmed line is the answer the tests expect to be "ready"; on
  // timeout the answer stays empty.
  Holder(const QString& database, const QString& sql) {
    // The helper's error output goes to the test's own, and only its standard output is read.
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start(QStringLiteral(FBHOLDER_EXE), {database, sql});
    if (proc_.waitForStarted(10000) && proc_.waitForReadyRead(30000))
      answer_ = QString::fromUtf8(proc_.readLine()).trimmed();
  }
  // Closes the helper's input, waits up to 15 s for it to end and kills it if it is still running.
  ~Holder() {
    proc_.closeWriteChannel();
    if (!proc_.waitForFinished(15000)) proc_.kill();
    proc_.waitForFinished(5000);
  }
  const QString& Answer() const { return answer_; }

 private:
  QProcess proc_;
  QString answer_;
};

// Backs the catalogue up, then changes it, so a restore would be seen.
QString BackupThenChange(const QString& database, const QString& folder) {
  const QString file = folder + "/cat.FBK";
  // The backup is made with an empty login.
  platform::BackupDatabase(database, file, platform::DatabaseLogin{});
  platform::Database db;
  db.SetDatabaseName(database);
  db.Open();
  platform::Transaction tr(&db);
  // The change is committed after the backup, so a restore shows up as the name reverting to "C1".
  tr.ExecuteImmediate("update KATEGORIE set NAZWA = 'changed since' where ID = 1");
  tr.Commit();
  db.Close();
  return file;
}

TEST_F(Backup, ARestoreIsRefusedWhileAnotherProcessHoldsTheCatalogue) {
  Open(Categories(2));
  const QString file = BackupThenChange(db.Path(), db.Folder());
  Holder other(db.Path(), "update KATEGORIE set NAZWA = 'held' where ID = 2");
  ASSERT_EQ(other.Answer(), "ready");
  // The file's bytes before the attempt, to compare its size afterwards.
  const QByteArray before = ReadAll(db.Path());

  dialogs->openAnswers << QStringList{file};
  Form1->aDBImportExecute();
  ASSERT_FALSE(MessageTexts().isEmpty());
  const QString said = MessageTexts().last();
  EXPECT_TRUE(said.startsWith("Restore failed.\n\n")) << said.toStdString();
  EXPECT_TRUE(said.contains("has the catalogue open")) << said.toStdString();
  EXPECT_EQ(dialogs->Count("beep"), 1);
  EXPECT_FALSE(MessageTexts().contains("Restore done."));
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected()) << "the window works on as before";
  // "changed since" was committed before the backup was restored over; the holder's "held" is
  // uncommitted and not seen.
  EXPECT_EQ(Rows("select NAZWA from KATEGORIE order by ID"), (QStringList{"changed since", "C2"}));
  EXPECT_EQ(QDir(db.Folder()).entryList({"*.tmp"}, QDir::Files), QStringList{});
  EXPECT_EQ(ReadAll(db.Path()).size(), before.size()) << "the file in use was not replaced";
}

TEST_F(Backup, AServerCatalogueIsRestoredByTheServerAndRefusedWhileInUse) {
  // A server instance is needed to open the catalogue by server name.
  if (!testsupport::FirebirdServer::Installed()) GTEST_SKIP() << "firebird3.0-server is not installed";
  testsupport::FirebirdServer server;
  ASSERT_EQ(server.Error().toStdString(), "");
  Execute(db.Path(), Categories(2));
  // The server's name for the same file, through which the window and the helper connect.
  const QString name = server.Name(db.Path());
  const QString file = BackupThenChange(name, server.Folder());
  // Shown first, because the first activation reads settings and tries the default database; the
  // connection is made after that.
  Form1->show();
  QApplication::processEvents();
  Form1->Resources().DatabasePath = name;
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  dialogs->calls.clear();

  {
    Holder other(name, "update KATEGORIE set NAZWA = 'held' where ID = 2");
    ASSERT_EQ(other.Answer(), "ready");
    dialogs->openAnswers << QStringList{file};
    Form1->aDBImportExecute();
    ASSERT_FALSE(MessageTexts().isEmpty());
    EXPECT_TRUE(MessageTexts().last().startsWith("Restore failed.\n\n")) << MessageTexts().last().toStdString();
    EXPECT_EQ(dialogs->Count("beep"), 1);
    ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
    // Read by server name through a separate connection, so only committed data counts.
    EXPECT_EQ(Committed(name, "select NAZWA from KATEGORIE order by ID"), (QStringList{"changed since", "C2"}));
  }

  // With nobody else attached the server restores over the catalogue.
  dialogs->calls.clear();
  dialogs->openAnswers << QStringList{file};
  Form1->aDBImportExecute();
  EXPECT_EQ(MessageTexts().last(), "Restore done.") << MessageTexts().join('|').toStdString();
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  // "C1" is back: the restored data predates the committed change.
  EXPECT_EQ(Committed(name, "select NAZWA from KATEGORIE order by ID"), (QStringList{"C1", "C2"}));
  EXPECT_EQ(QDir(db.Folder()).entryList({"*.tmp"}, QDir::Files), QStringList{}) << "no trial restore left";

  // A file that is no backup leaves the catalogue as it was.
  const QString garbage = server.Folder() + "/garbage.FBK";
  WriteAll(garbage, QByteArray(4096, 'x'));
  dialogs->calls.clear();
  dialogs->openAnswers << QStringList{garbage};
  Form1->aDBImportExecute();
  EXPECT_TRUE(MessageTexts().last().startsWith("Restore failed.\n\n"));
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_EQ(Committed(name, "select NAZWA from KATEGORIE order by ID"), (QStringList{"C1", "C2"}));
  Form1->Resources().IBDatabase1->Close();
}

TEST_F(Backup, OnlyTheServerMachineBacksUpAndRestores) {
  Open(Categories(1));
  // The window's connection stays on the local file; only the name is asked about.
  Form1->Resources().IBDatabase1->Close();
  // The ".invalid" suffix is reserved and never resolves, so no connection to it can succeed.
  Form1->Resources().IBDatabase1->SetDatabaseName("otherhost.invalid:/srv/lab/MASTER20.FDB");
  for (QAction* a : {Form1->aDBExport, Form1->aDBImport}) {
    dialogs->calls.clear();
    if (a == Form1->aDBExport)
      Form1->aDBExportExecute();
    else
      Form1->aDBImportExecute();
    EXPECT_EQ(dialogs->Count("beep"), 1);
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].contains("on the computer that holds the catalogue")) << MessageTexts()[0].toStdString();
    // The refusal names the catalogue it refers to.
    EXPECT_TRUE(MessageTexts()[0].endsWith("otherhost.invalid:/srv/lab/MASTER20.FDB"));
    // The refusal comes before any file is asked for.
    EXPECT_EQ(dialogs->Count("open") + dialogs->Count("save"), 0) << "no file is asked for";
  }
}

}  // namespace

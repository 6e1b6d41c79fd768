/*
 * Tests how the main form reads its options from the settings file at start and writes them back
 * when it closes. ReadSettings, which show also runs, fills Form1's Resources and the colour
 * form's page index. Folder keys that are absent, or that name a missing folder, fall back to
 * defaults. A real close writes OfferDesk.ini into the data folder current at that moment. It
 * keeps sections it does not own and limits the file to owner-only access. Each test writes its
 * own file with WriteAll before CreateForms.
 */
#include "od_fixture.h"

#include "common/Unit_color.h"
#include "platform/text/inifile.h"

using namespace odtest;
using offerdesk::Form1;

namespace {
// The "<missing>" fallback tells a key that was never written apart from one written empty, as
// SkryptISS is.
QString Opt(const QString& path, const QString& key) {
  return platform::TIniFile(path).ReadString("Options", key, "<missing>");
}
}  // namespace

TEST_F(OfferDeskTest, FirstStartWithoutSettingsFile) {
  offerdesk::CreateForms();
  Form1->ReadSettings();
  const QString docs = platform::DocumentsFolder();
  // With no file, every folder takes its start-up default: data in dataDir, MASTER20.FDB inside
  // it, backup and export in Documents, installer paths empty and colour page 0.
  EXPECT_EQ(Form1->Resources().DataFolder, dataDir);
  EXPECT_EQ(Form1->Resources().DatabasePath, dataDir + "MASTER20.FDB");
  EXPECT_EQ(Form1->Resources().BackupFolder, docs);
  EXPECT_EQ(Form1->Resources().ExportFolder, docs);
  EXPECT_EQ(Form1->Resources().InnoSetupPath, QString());
  EXPECT_EQ(Form1->Resources().InstallScriptPath, QString());
  EXPECT_EQ(common::Form_Color->PageIndex(), 0);
  EXPECT_FALSE(QFile::exists(IniPath()));  // reading creates nothing
}

TEST_F(OfferDeskTest, SettingsAreReadAndMissingFoldersFallBackToDocuments) {
  QTemporaryDir other, exportDir;
  const QString otherData = platform::WithTrailingBackslash(other.path());
  // The section and key are written as options and datadir yet are still found, so lookups ignore
  // case.
  WriteAll(IniPath(), QString("[options]\n"
                              "datadir=%1\n"
                              "BackupDir=/no/such/folder/\n"
                              "ExportDir=%2\n"
                              "InnoSetup=/opt/inno/ISCC.exe\n"
                              "SkryptISS=/home/lab/setup.iss\n"
                              "CompilerLauncher=/usr/bin/wine64\n"
                              "TlsCaFile=/etc/lab/mail.pem\n"
                              "[FormColor]\nPageIdx=3\n")
                          .arg(otherData, exportDir.path())
                          .toUtf8());
  offerdesk::CreateForms();
  Form1->ReadSettings();
  EXPECT_EQ(Form1->Resources().DataFolder, otherData);
  // "Database" defaults into the folder just read.
  EXPECT_EQ(Form1->Resources().DatabasePath, otherData + "MASTER20.FDB");
  // BackupDir names a folder that does not exist, so Documents is used instead; ExportDir exists
  // and is kept.
  EXPECT_EQ(Form1->Resources().BackupFolder, platform::DocumentsFolder());
  EXPECT_EQ(Form1->Resources().ExportFolder, exportDir.path());
  EXPECT_EQ(Form1->Resources().InnoSetupPath, QString("/opt/inno/ISCC.exe"));
  EXPECT_EQ(Form1->Resources().InstallScriptPath, QString("/home/lab/setup.iss"));
  EXPECT_EQ(Form1->Resources().CompilerLauncher, QString("/usr/bin/wine64"));
  EXPECT_EQ(Form1->Resources().TlsCaFile, QString("/etc/lab/mail.pem"));
  EXPECT_EQ(common::Form_Color->PageIndex(), 3);
  // The palette folder stays where start-up put it.
  EXPECT_EQ(Form1->Resources().PaletteDir, dataDir + "Palettes/");
}

TEST_F(OfferDeskTest, SettingsRoundTripThroughClose) {
  // The Database and Other sections are not the form's options; the test checks that they survive
  // the rewrite.
  WriteAll(IniPath(), "[Options]\nBackupDir=/no/such/folder/\n[Database]\nUser=lab\n[Other]\nKeep=1\n");
  offerdesk::CreateForms();
  Form1->show();  // reads the settings
  Form1->Resources().InnoSetupPath = "/opt/inno/ISCC.exe";
  common::Form_Color->SetPageIndex(2);
  // close returns true only when the window really closes, and only then are the settings written.
  EXPECT_TRUE(Form1->close());

  const QString docs = platform::DocumentsFolder();
  EXPECT_EQ(Opt(IniPath(), "DataDir"), dataDir);
  EXPECT_EQ(Opt(IniPath(), "Database"), dataDir + "MASTER20.FDB");
  EXPECT_EQ(Opt(IniPath(), "BackupDir"), docs);  // the missing folder is not written back
  EXPECT_EQ(Opt(IniPath(), "ExportDir"), docs);
  EXPECT_EQ(Opt(IniPath(), "InnoSetup"), QString("/opt/inno/ISCC.exe"));
  EXPECT_EQ(Opt(IniPath(), "SkryptISS"), QString());
  // CompilerLauncher was never set, so its default, wine, is written.
  EXPECT_EQ(Opt(IniPath(), "CompilerLauncher"), QString("wine"));
  platform::TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadInteger("FormColor", "PageIdx", -1), 2);
  EXPECT_EQ(ini.ReadString("Other", "Keep", ""), QString("1"));
  EXPECT_EQ(ini.ReadString("Database", "User", ""), QString("lab"));
  EXPECT_FALSE(ini.ValueExists("Database", "Password"));  // the login is never written

  // The next start reads back what was written.
  offerdesk::DestroyForms();
  // Fresh forms after DestroyForms prove that the values come from the file, not from objects left
  // in memory.
  offerdesk::CreateForms();
  Form1->ReadSettings();
  EXPECT_EQ(Form1->Resources().InnoSetupPath, QString("/opt/inno/ISCC.exe"));
  EXPECT_EQ(common::Form_Color->PageIndex(), 2);
}

TEST_F(OfferDeskTest, SettingsGoIntoTheDataFolderOfTheMoment) {
  WriteAll(IniPath(), "[Options]\nInnoSetup=/original\n");
  const QByteArray before = ReadAll(IniPath());
  QTemporaryDir other;
  const QString otherData = platform::WithTrailingBackslash(other.path());
  offerdesk::CreateForms();
  Form1->show();
  // A database selected in another folder moves the data folder there.
  Form1->Resources().DatabasePath = otherData + "OTHER.FDB";
  // DataFolder decides where the file goes, while DatabasePath is what gets written as Database.
  Form1->Resources().DataFolder = otherData;
  ASSERT_TRUE(Form1->close());

  // The file in the old data folder is left untouched. The settings, including the InnoSetup value
  // read from it at show, go to the new folder instead.
  EXPECT_EQ(ReadAll(IniPath()), before);
  EXPECT_EQ(Opt(otherData + "OfferDesk.ini", "Database"), otherData + "OTHER.FDB");
  EXPECT_EQ(Opt(otherData + "OfferDesk.ini", "DataDir"), otherData);
  EXPECT_EQ(Opt(otherData + "OfferDesk.ini", "InnoSetup"), QString("/original"));
}

TEST_F(OfferDeskTest, FailedSettingsWriteIsLogged) {
  offerdesk::CreateForms();
  Form1->show();
  // A data folder that does not exist makes the write fail, yet close still succeeds.
  Form1->Resources().DataFolder = dataDir + "missing/";
  ASSERT_TRUE(Form1->close());
  const QByteArray log = ReadAll(LogPath());
  // The failure goes only to the log, under its code in brackets, and never to a message box.
  EXPECT_TRUE(log.contains("[U1.ZI.374]\n")) << log.constData();
  for (const QString& t : MessageTexts()) EXPECT_FALSE(t.contains("U1.ZI.374"));
}

TEST_F(OfferDeskTest, TheSettingsFileWithTheLoginIsTheOwnersAlone) {
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
  const struct {
    const char* what;
    bool exists;
    QFile::Permissions before;
    bool logged;
  } cases[] = {
      {"new file", false, {}, false},
      {"readable by all", true, ownerOnly | QFile::ReadGroup | QFile::ReadOther, true},
      {"group may write", true, ownerOnly | QFile::ReadGroup | QFile::WriteGroup, true},
      {"already the owner's", true, ownerOnly, false},
  };
  offerdesk::CreateForms();
  // Each pass starts with no settings file and an empty, reopened log, so its checks see only this
  // one write.
  for (const auto& c : cases) {
    QFile::remove(IniPath());
    QFile::remove(LogPath());
    Form1->Resources().LogStream.Close();
    Form1->Resources().LogStream.Open(LogPath());
    if (c.exists) {
      WriteAll(IniPath(), "[Database]\nUser=LAB\nPassword=secret\n");
      ASSERT_TRUE(QFile::setPermissions(IniPath(), c.before)) << c.what;
    }
    Form1->Resources().DataFolder = dataDir;
    Form1->WriteSettings();
    // The user bits are masked off, which leaves the owner, group and other bits. After the write,
    // only owner read and write remain.
    EXPECT_EQ(QFile::permissions(IniPath()) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerOnly)
        << c.what;
    const QByteArray log = ReadAll(LogPath());
    // A warning is logged only when an existing file had group or other access. A new file, or one
    // that was already owner-only, logs nothing.
    EXPECT_EQ(log.contains("readable by others"), c.logged) << c.what << ": " << log.constData();
    EXPECT_FALSE(log.contains("secret")) << c.what;
    if (c.exists) {
      // Narrowing the access keeps the file's contents, so the stored User survives.
      EXPECT_EQ(platform::TIniFile(IniPath()).ReadString("Database", "User", ""), "LAB") << c.what;
    }
  }
}

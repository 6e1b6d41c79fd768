#pragma once
// The forms of OfferDesk created as at start-up, offscreen, with scripted
// dialogs, a private program folder and an existing data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "offerdesk/Unit1.h"
#include "offerdesk/errorlog.h"
#include "offerdesk/resources.h"
#include "offerdesk/startup.h"
#include "platform/db/fbdb.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"

namespace odtest {

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class OfferDeskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(programDir.isValid());
    platform::SetProgramFolderForTests(programDir.path());
    auto d = std::make_unique<platform::ScriptedDialogs>();
    dialogs = d.get();
    previous = platform::SetDialogService(std::move(d));
    dataDir = platform::DataFolder();
    QDir(dataDir).removeRecursively();
    // As the setup script provisions it: the data folder with its palette folder.
    if (createDataFolder) QDir().mkpath(dataDir + "Palettes");
    QDir().mkpath(platform::DocumentsFolder());
  }

  void TearDown() override {
    offerdesk::DestroyForms();
    offerdesk::TErrorLog::SetClockForTests({});
    platform::SetDialogService(std::move(previous));
    platform::SetProgramFolderForTests(QString());
    for (const char* v : {"PHRASEFORGE_MAY_CLOSE", "PHRASEFORGE_MESSAGE", "PHRASEFORGE_RECEIVED"}) qunsetenv(v);
  }

  // A language file in the program folder.
  void WriteLanguage(const QString& text) {
    WriteAll(programDir.path() + "/Lang/OfferDesk.lang", "\xEF\xBB\xBF" + text.toUtf8());
  }

  // The stand-in translation library in the program folder.
  void InstallTranslator() {
#ifdef PHRASEFORGE_TEST_LIB
    ASSERT_TRUE(QFile::copy(PHRASEFORGE_TEST_LIB, programDir.path() + "/libPhraseForge.so"));
#else
    GTEST_SKIP() << "translation stand-in not built";
#endif
  }

  QString LogPath() const { return dataDir + "OfferDesk.log"; }
  QString IniPath() const { return dataDir + "OfferDesk.ini"; }

  QStringList MessageTexts() const {
    QStringList r;
    for (const auto& c : dialogs->Of("message")) r << c.text;
    return r;
  }

  bool createDataFolder = true;
  QTemporaryDir programDir;
  QString dataDir;
  platform::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::DialogService> previous;
};

// Runs statements on a database (a file or a server name) through a connection of its own.
inline void Execute(const QString& path, const QStringList& statements) {
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  for (const QString& s : statements) {
    tr.ExecuteImmediate(s);
    tr.CommitRetaining();
  }
  tr.Commit();
  db.Close();
}

}  // namespace odtest

#include "support/testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include <gtest/gtest.h>

namespace testsupport {

QString CatalogueScriptPath() { return QStringLiteral(VANTOR_SOURCE_DIR "/resources/db/catalogue.sql"); }

namespace {

// One template per version of the script, kept in the build tree and shared
// by every test process (ctest runs each test case as its own process);
// copying it takes milliseconds where running the script takes most of a second.
QString TemplateDatabase() {
  static std::once_flag once;
  static QString path;
  std::call_once(once, [] {
    QFile script(CatalogueScriptPath());
    if (!script.open(QIODevice::ReadOnly)) throw platform::DbError("Cannot read " + CatalogueScriptPath());
    const QByteArray hash = QCryptographicHash::hash(script.readAll(), QCryptographicHash::Sha1).toHex().left(16);
    const QString folder = QStringLiteral(VANTOR_BIN_DIR "/../testdb-cache");
    QDir().mkpath(folder);
    path = folder + "/catalogue-" + QString::fromLatin1(hash) + ".fdb";
    if (QFileInfo::exists(path)) return;
    // Made under a private name and moved into place, so a parallel test
    // process never copies a half-made file.
    QTemporaryDir work(folder + "/make-XXXXXX");
    const QString made = work.path() + "/catalogue.fdb";
    platform::CreateDatabaseFromScript(made, CatalogueScriptPath(), platform::DatabaseLogin{});
    if (!QFile::rename(made, path) && !QFileInfo::exists(path))
      throw platform::DbError("Cannot place the template database at " + path);
  });
  return path;
}

}  // namespace

TestDatabase::TestDatabase() : path_(dir_.path() + "/CATALOGUE.FDB") {
  if (!QFile::copy(TemplateDatabase(), path_)) throw platform::DbError("Cannot copy the template database to " + path_);
  QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

TestConnection::TestConnection() {
  db.SetDatabaseName(file.Path());
  db.Open();
}

}  // namespace testsupport

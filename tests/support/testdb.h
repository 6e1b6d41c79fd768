#pragma once
// Fresh catalogue databases for tests, made from the project's schema script.
// The first call of a test process creates a template database; later calls
// copy its file, which is much faster than running the script again.
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/fbdb.h"

namespace testsupport {

// Path of the schema script in the source tree.
QString CatalogueScriptPath();

// A new catalogue database file in its own temporary folder.
class TestDatabase {
 public:
  TestDatabase();  // creates the file (DbError / gtest failure when impossible)
  const QString& Path() const { return path_; }
  QString Folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QString path_;
};

// A fresh catalogue database with an open connection and the program's
// transaction (read_committed, rec_version, nowait).
struct TestConnection {
  TestDatabase file;
  platform::Database db;
  platform::Transaction tr{&db};
  TestConnection();
};

}  // namespace testsupport

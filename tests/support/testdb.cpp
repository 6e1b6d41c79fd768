#include "support/testdb.h"

namespace testsupport {

QString CatalogueScriptPath() { return QStringLiteral(VANTOR_SOURCE_DIR "/resources/db/catalogue.sql"); }

TestDatabase::TestDatabase() : path_(dir_.path() + "/CATALOGUE.FDB") {
  platform::CreateDatabaseFromScript(path_, CatalogueScriptPath(), platform::DatabaseLogin{});
}

TestConnection::TestConnection() {
  db.SetDatabaseName(file.Path());
  db.Open();
}

}  // namespace testsupport

// vantor-mkdb <database path> <schema script>: creates an empty catalogue
// database from the schema script, with the login of the OfferDesk.ini beside
// it (section "Database") or the default login.
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "platform/db/fbdb.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: vantor-mkdb <database path> <schema script>\n");
    return 2;
  }
  try {
    const QString ini = QFileInfo(args[1]).absolutePath() + QStringLiteral("/OfferDesk.ini");
    platform::CreateDatabaseFromScript(args[1], args[2], platform::ReadDatabaseLogin(ini));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantor-mkdb: %s\n", e.what());
    platform::ShutdownFirebirdClient();
    return 1;
  }
  platform::ShutdownFirebirdClient();
  return 0;
}

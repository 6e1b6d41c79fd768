// vantor-mkdb <database path> <schema script>: creates an empty catalogue
// database from the schema script.
#include <QCoreApplication>
#include <cstdio>

#include "platform/fbdb.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: vantor-mkdb <database path> <schema script>\n");
    return 2;
  }
  try {
    platform::CreateDatabaseFromScript(args[1], args[2], platform::DatabaseLogin{});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vantor-mkdb: %s\n", e.what());
    return 1;
  }
  return 0;
}

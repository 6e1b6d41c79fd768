// Test entry point: an offscreen application with private data, documents
// and lock folders, so no test touches the user's files.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/ui/application.h"
#include "platform/db/fbdb.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
  if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) qputenv("FIREBIRD_LOCK", (home.path() + "/fblock").toUtf8());
  platform::GuardedApplication app(argc, argv);
  const int rc = RUN_ALL_TESTS();
  platform::ShutdownFirebirdClient();
  return rc;
}

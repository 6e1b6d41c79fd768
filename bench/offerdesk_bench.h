#pragma once
// OfferDesk benchmarks work on a new catalogue in a private data folder
// (XDG_DATA_HOME set to `home` before the application starts), with the
// dialogs scripted so that nothing waits for a user.
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/ui/dialogs.h"
#include "platform/db/fbdb.h"
#include "platform/text/folders.h"

inline QString NewBenchCatalogue(const QTemporaryDir& home) {
  platform::SetDialogService(std::make_unique<platform::ScriptedDialogs>());
  QDir().mkpath(platform::DataFolder());
  const QString script = QCoreApplication::applicationDirPath() + "/../bin/db/catalogue.sql";
  const QString path = home.path() + "/bench.fdb";
  platform::CreateDatabaseFromScript(path, script, platform::DatabaseLogin());
  return path;
}

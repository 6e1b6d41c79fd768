#pragma once
// LayoutPlanner's windows under test: a program folder of their own with the
// language file, and scripted dialogs in place of the real ones. A fixture
// inherits it next to its test base and calls OpenSandbox / CloseSandbox from
// its SetUp / TearDown.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/text/folders.h"
#include "platform/ui/dialogs.h"

class TLpSandbox {
 protected:
  // Fatal failures return early; the fixture checks HasFatalFailure().
  void OpenSandbox() {
    ASSERT_TRUE(program.isValid());
    prog = platform::WithTrailingBackslash(program.path());
    QDir().mkpath(prog + "Lang");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_BIN_DIR) + "/Lang/LayoutPlanner.lang",
                            prog + "Lang/LayoutPlanner.lang"));
    platform::SetProgramFolderForTests(prog);
    auto d = std::make_unique<platform::ScriptedDialogs>();
    dialogs = d.get();
    previous = platform::SetDialogService(std::move(d));
  }

  // An empty data folder with its "Scenarios" folder, and the desktop's folder for the user's files.
  static void ResetDataFolders() {
    QDir(platform::DataFolder()).removeRecursively();
    QDir().mkpath(platform::DataFolder() + "Scenarios");
    QDir().mkpath(platform::DocumentsFolder());
  }

  void CloseSandbox() {
    platform::SetDialogService(std::move(previous));
    platform::SetProgramFolderForTests(QString());
  }

  QTemporaryDir program;
  QString prog;
  platform::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::DialogService> previous;
};

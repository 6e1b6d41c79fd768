/*
 * Creates the program's forms as at start-up, shows them offscreen and swaps in scripted dialogs
 * so tests can queue answers and read back every question asked. SetUp installs the dialog
 * service, points the program folder at the build, makes private src/ and dst/ folders under a
 * temporary root, deletes this test's settings file, then runs InitApplication and CreateForms;
 * TearDown undoes this in reverse. The free helpers read list panes and the log pane so tests
 * compare plain names and colours.
 */
#pragma once
// The program's forms, created as at start-up and shown offscreen, with
// scripted dialogs, private source and destination folders and the settings
// file of this test alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "common/Unit_funpublic.h"
#include "orderextractor/Unit1.h"
#include "orderextractor/resources.h"
#include "orderextractor/startup.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/inifile.h"

namespace oetest {

// Creates the parent folder first; on an open failure the assertion ends only this helper, and the
// default content is the single byte "x".
inline void WriteFile(const QString& path, const QByteArray& bytes = QByteArray("x")) {
  QDir().mkpath(platform::ExtractFilePath(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// Names in pane order, ".." included.
inline QStringList Names(const QListWidget* list) {
  QStringList r;
  for (int i = 0; i < list->count(); ++i) r << list->item(i)->text();
  return r;
}

// Names come in pane order, not in the order they were selected.
inline QStringList SelectedNames(const QListWidget* list) {
  QStringList r;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) r << list->item(i)->text();
  return r;
}

// The selection becomes exactly the listed names; names absent from the pane are ignored, and the
// current item is left where it was.
inline void Select(QListWidget* list, const QStringList& names) {
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

// The log pane's lines with their colours.
struct LogEntry {
  QString text;
  QColor color;
};
// The colour is that of a block's first fragment; an empty block gets an invalid QColor.
inline QList<LogEntry> LogLines(const QTextEdit* edit) {
  QList<LogEntry> r;
  for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next()) {
    QColor c;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      c = it.fragment().charFormat().foreground().color();
      break;
    }
    r << LogEntry{b.text(), c};
  }
  // A document always has one block, so an empty pane reads as one empty line; it is reported as
  // no lines at all.
  if (r.size() == 1 && r[0].text.isEmpty()) r.clear();
  return r;
}

class WindowFixture : public ::testing::Test {
 protected:
  // The scripted service is installed before CreateForms, so any dialog raised while the forms are
  // built also goes to the script; the fixture keeps only a non-owning pointer to it.
  void SetUp() override {
    auto d = std::make_unique<platform::ScriptedDialogs>();
    dialogs = d.get();
    oldDialogs = platform::SetDialogService(std::move(d));
    platform::SetProgramFolderForTests(QStringLiteral(VANTOR_BIN_DIR));
    ASSERT_TRUE(tmp.isValid());
    // src and dst are made by appending to root, so root must end with a separator.
    root = platform::WithTrailingBackslash(tmp.path());
    src = root + QStringLiteral("src/");
    dst = root + QStringLiteral("dst/");
    QDir().mkpath(src);
    QDir().mkpath(dst);
    QFile::remove(IniPath());
    orderextractor::InitApplication();
    orderextractor::CreateForms();
  }

  // Forms go first, while the scripted service is still in place for anything they show while
  // closing.
  void TearDown() override {
    orderextractor::DestroyForms();
    platform::SetDialogService(std::move(oldDialogs));
    platform::SetProgramFolderForTests(QString());
    QFile::remove(IniPath());
  }

  static QString IniPath() { return platform::DataFolder() + QStringLiteral("OrderExtractor.ini"); }

  // Settings naming the two folders, written before the window is shown.
  void WriteSettings(const QString& source, const QString& dest) {
    QDir().mkpath(platform::DataFolder());
    platform::TIniFile ini(IniPath());
    ini.WriteString(QStringLiteral("Dane"), QStringLiteral("Katalog1"), source);
    ini.WriteString(QStringLiteral("Dane"), QStringLiteral("Katalog2"), dest);
    // Fails the test if the settings could not be written, since the window would then start from
    // defaults.
    ASSERT_TRUE(ini.UpdateFile());
  }

  // Shows the main window as the program does and ends the first-start wait.
  void Show() {
    form()->show();
    // Calls the first-start handler directly rather than waiting for its timer.
    form()->timerFirstStartTimer();
  }

  void ShowWith(const QString& source, const QString& dest) {
    WriteSettings(source, dest);
    Show();
  }

  static orderextractor::TForm1* form() { return orderextractor::Form1; }

  // Any extra arguments are forwarded to LangText to fill the numbered text.
  template <typename... A>
  static QString Text(int n, const A&... args) {
    return common::FunPublic->LangText(n, args...);
  }

  platform::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::DialogService> oldDialogs;
  QTemporaryDir tmp;
  QString root, src, dst;
};

}  // namespace oetest

/*
 * Drives the main window through its panes, folder actions, deletion, settings, layout, log and
 * secondary forms, and checks each against the scripted dialogs and the file system. Each test
 * starts from the fixture's fresh forms and private folders. Most write files first, then call
 * ShowWith so the settings name those folders before the window lists them, then act through
 * actions, handlers or synthetic key presses. Queued answers in dialogs stand in for the user, and
 * dialogs->Of and Count show what was asked. The last test lies outside the anonymous namespace
 * and checks focus handling while the forms are destroyed.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QTimer>
#include <QElapsedTimer>
#include <QKeyEvent>

#include "orderextractor/Unit_options.h"
#include "orderextractor/depack/Unit_progress.h"
#include "platform/ui/application.h"
#include "platform/ui/captionpanel.h"
#include "platform/text/textutil.h"
#include "support/teardownprobe.h"
#include "window_fixture.h"

using namespace oetest;
using orderextractor::TForm1;

namespace {

// Only a key press is sent, with no release, and sendEvent delivers it at once, so its effect is
// visible on return.
void KeyClick(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

class Window : public WindowFixture {
 protected:
  // A folder of every kind of entry the panes must sort out.
  void MakeMixedFolder(const QString& dir) {
    // Covers the exact extension, an upper-case name, an upper-case extension, a longer extension,
    // another type, a hidden order file, folders in mixed case and a hidden folder.
    WriteFile(dir + "b.export");
    WriteFile(dir + "A.export");
    WriteFile(dir + "c.EXPORT");
    WriteFile(dir + "d.exportx");
    WriteFile(dir + "notes.txt");
    WriteFile(dir + ".hidden.export");
    QDir().mkpath(dir + "Zdir");
    QDir().mkpath(dir + "adir");
    QDir().mkpath(dir + ".hid");
  }
};

// The expected order shows folders before files, each sorted without regard to case ("adir" before
// "Zdir", "A.export" before "b.export").
TEST_F(Window, PanesListFoldersFirstHiddenOutAndPreselectExactExportFiles) {
  MakeMixedFolder(src);
  ShowWith(src, src);
  // Source: only the order-file mask, which matches without regard to case.
  EXPECT_EQ(Names(form()->ListView1), (QStringList{"..", "adir", "Zdir", "A.export", "b.export", "c.EXPORT"}));
  // Destination: everything that is not hidden.
  EXPECT_EQ(Names(form()->ListView2),
            (QStringList{"..", "adir", "Zdir", "A.export", "b.export", "c.EXPORT", "d.exportx", "notes.txt"}));
  // Only the exact ".export" extension is pre-selected, so a depack can start at once.
  EXPECT_EQ(SelectedNames(form()->ListView1), (QStringList{"A.export", "b.export"}));
  // The current item is the first pre-selected order file.
  ASSERT_NE(form()->ListView1->currentItem(), nullptr);
  EXPECT_EQ(form()->ListView1->currentItem()->text(), QString("A.export"));
  EXPECT_TRUE(form()->aDepackThumb->isEnabled());
  EXPECT_TRUE(form()->aDepackFull->isEnabled());
  EXPECT_EQ(form()->Label1->text(), src);
  EXPECT_EQ(form()->Label2->text(), src);
}

// An order file with an upper-case extension is listed but not pre-selected, so the selection
// falls back to "..".
TEST_F(Window, WithoutOrderFilesTheFirstItemIsSelectedAndNoDepackIsOffered) {
  WriteFile(src + "c.EXPORT");
  QDir().mkpath(src + "sub");
  ShowWith(src, dst);
  EXPECT_EQ(SelectedNames(form()->ListView1), (QStringList{".."}));
  EXPECT_FALSE(form()->aDepackThumb->isEnabled());
  EXPECT_FALSE(form()->aDepackFull->isEnabled());
}

// The missing folder is still stored, with a trailing separator added.
TEST_F(Window, AFolderThatDoesNotExistLeavesThePaneUnfilled) {
  WriteFile(dst + "kept.txt");
  ShowWith(root + "gone", dst);
  EXPECT_EQ(form()->SourceDir, root + "gone/");
  EXPECT_EQ(form()->ListView1->count(), 0);
  EXPECT_EQ(Names(form()->ListView2), (QStringList{"..", "kept.txt"}));
  // A later listing of a missing folder keeps what the pane showed.
  form()->DestDir = root + "missing/";
  // DestDir is set directly and the pane relisted to show that a missing folder leaves its old
  // contents.
  form()->ListFolder(2);
  EXPECT_EQ(Names(form()->ListView2), (QStringList{"..", "kept.txt"}));
}

TEST_F(Window, NavigationEntersFoldersClimbsAndOpensOnlyNonOrderFiles) {
  QDir().mkpath(src + "inner/deeper");
  WriteFile(src + "inner/x.export");
  WriteFile(dst + "photo.jpg");
  WriteFile(src + "o.export");
  ShowWith(src, dst);
  TForm1* f = form();

  // Double click on a folder enters it.
  Select(f->ListView1, {"inner"});
  // NoUpdate moves the current row without touching the selection Select has just set.
  f->ListView1->setCurrentRow(Names(f->ListView1).indexOf("inner"), QItemSelectionModel::NoUpdate);
  f->ListView1DblClick();
  EXPECT_EQ(f->SourceDir, src + "inner/");
  EXPECT_EQ(Names(f->ListView1), (QStringList{"..", "deeper", "x.export"}));

  // ".." climbs back to the normalised parent.
  Select(f->ListView1, {".."});
  f->ListView1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  // Return on ".." climbs to the same folder as the double click would.
  KeyClick(f->ListView1, Qt::Key_Return);
  EXPECT_EQ(f->SourceDir, src);

  // Backspace lists the parent of each pane's own folder.
  f->DestDir = dst;
  // Backspace in the destination pane changes only DestDir; the source folder is checked as
  // unchanged.
  KeyClick(f->ListView2, Qt::Key_Backspace);
  EXPECT_EQ(f->DestDir, root);
  EXPECT_EQ(f->SourceDir, src);
  EXPECT_TRUE(Names(f->ListView2).contains("dst"));

  // An order file does nothing; another file goes to the desktop's program.
  Select(f->ListView1, {"o.export"});
  // Double-clicking an order file starts no process.
  f->ListView1DblClick();
  EXPECT_EQ(dialogs->Count("process"), 0);
  f->DestDir = dst;
  f->ListFolder(2);
  Select(f->ListView2, {"photo.jpg"});
  f->ListView2DblClick();
  ASSERT_EQ(dialogs->Count("process"), 1);
  // The scripted service records the program in text and its arguments in args.
  EXPECT_EQ(dialogs->Of("process")[0].text, QString("xdg-open"));
  EXPECT_EQ(dialogs->Of("process")[0].args, (QStringList{dst + "photo.jpg"}));
  EXPECT_EQ(f->DestDir, dst);
}

TEST_F(Window, BackspaceAtTheRootStaysThere) {
  // The parent of the root is the root itself, so Backspace can never leave the tree.
  EXPECT_EQ(TForm1::ParentFolder("/"), QString("/"));
  EXPECT_EQ(TForm1::ParentFolder("/home/"), QString("/"));
  EXPECT_EQ(TForm1::ParentFolder("/home/a/"), QString("/home/"));
}

TEST_F(Window, FolderChoiceAndDestinationAsSource) {
  QDir().mkpath(root + "other");
  WriteFile(root + "other/z.export");
  ShowWith(src, dst);
  TForm1* f = form();
  dialogs->folderAnswers << root + "other";
  f->aSourceDir->trigger();
  ASSERT_EQ(dialogs->Count("folder"), 1);
  EXPECT_EQ(dialogs->Of("folder")[0].text, Text(1001));
  // The folder question starts at the pane's current folder, which the scripted service records as
  // caption.
  EXPECT_EQ(dialogs->Of("folder")[0].caption, src);
  EXPECT_EQ(f->SourceDir, root + "other/");
  EXPECT_EQ(SelectedNames(f->ListView1), (QStringList{"z.export"}));
  // Cancelled: the pane keeps its folder.
  f->aDestDir->trigger();
  EXPECT_EQ(dialogs->Of("folder")[1].text, Text(1002));
  EXPECT_EQ(f->DestDir, dst);
  // The destination takes the source folder, and its pane relists it.
  f->aDir2like1->trigger();
  EXPECT_EQ(f->DestDir, root + "other/");
  EXPECT_EQ(Names(f->ListView2), (QStringList{"..", "z.export"}));
}

// One answered name creates and selects the folder; repeating it shows a message and logs an error
// line; a third trigger with no queued answer is a cancel.
TEST_F(Window, NewFolderIsCreatedAndSelectedAndAFailureIsReported) {
  WriteFile(dst + "a.txt");
  ShowWith(src, dst);
  TForm1* f = form();
  dialogs->inputAnswers << std::make_pair(true, QString("Album 1"));
  f->aNewDir->trigger();
  EXPECT_EQ(dialogs->Of("input")[0].caption, Text(1006));
  EXPECT_EQ(dialogs->Of("input")[0].text, Text(1007));
  EXPECT_TRUE(QFileInfo(dst + "Album 1").isDir());
  EXPECT_EQ(SelectedNames(f->ListView2), (QStringList{"Album 1"}));
  EXPECT_EQ(dialogs->Count("message"), 0);

  // The same name again cannot be created: that is said, not passed over.
  dialogs->inputAnswers << std::make_pair(true, QString("Album 1"));
  f->aNewDir->trigger();
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message")[0].text, Text(1012, dst + "Album 1"));
  // The failure is also logged, in the error colour.
  EXPECT_EQ(LogLines(f->RichEdit1).last().color, TForm1::clError);

  // Cancelled: nothing happens.
  f->aNewDir->trigger();
  EXPECT_EQ(dialogs->Count("message"), 1);
}

class WindowDelete : public Window {
 protected:
  // Builds the destination before the window is shown so its pane lists all of it, including a
  // folder link and a file link both pointing outside it.
  void SetUp() override {
    Window::SetUp();
    WriteFile(dst + "page.jpg");
    WriteFile(dst + "keep.jpg");
    WriteFile(dst + "sub/inner/file.png");
    WriteFile(dst + "sub/.hidden");
    // A link from the destination to a folder elsewhere: deleting it must not
    // reach what it points to.
    WriteFile(root + "outside/precious.jpg");
    // QFile::link makes a symbolic link here; the test depends on that.
    ASSERT_TRUE(QFile::link(root + "outside", dst + "link"));
    ASSERT_TRUE(QFile::link(root + "outside/precious.jpg", dst + "filelink.jpg"));
    ShowWith(src, dst);
  }
};

TEST_F(WindowDelete, YesDeletesTheSelectionButNeverTheParentOrWhatLinksPointTo) {
  TForm1* f = form();
  // Five names are selected, but ".." is not counted, so the question asks about four items.
  Select(f->ListView2, {"..", "page.jpg", "sub", "link", "filelink.jpg"});
  dialogs->messageAnswers << platform::mrYes;
  f->aDelete->trigger();
  ASSERT_EQ(dialogs->Count("message"), 1);
  const auto q = dialogs->Of("message")[0];
  EXPECT_EQ(q.text, Text(1008, 4) + "\n" + Text(1009));
  EXPECT_EQ(q.caption, Text(1010));
  // The confirmation offers Yes and No only.
  EXPECT_EQ(q.buttons, unsigned(platform::mbYes | platform::mbNo));

  EXPECT_EQ(Names(f->ListView2), (QStringList{"..", "keep.jpg"}));
  EXPECT_TRUE(QFileInfo::exists(root + "outside/precious.jpg"));
  EXPECT_TRUE(QFileInfo(root + "src").isDir());
  EXPECT_FALSE(QFileInfo::exists(dst + "sub"));
  // The link itself is gone while its target is kept, and the source folder, a child of the
  // parent, survives.
  EXPECT_FALSE(QFileInfo(dst + "link").isSymLink());
  // A deletion with no failure writes nothing to the log.
  EXPECT_TRUE(LogLines(f->RichEdit1).isEmpty());
}

TEST_F(WindowDelete, NoOrNothingSelectedDeletesNothing) {
  TForm1* f = form();
  Select(f->ListView2, {"page.jpg"});
  dialogs->messageAnswers << platform::mrNo;
  f->aDelete->trigger();
  EXPECT_TRUE(QFileInfo::exists(dst + "page.jpg"));
  // Only ".." selected: no question at all.
  Select(f->ListView2, {".."});
  f->aDelete->trigger();
  // Only ".." selected raises no question, so the message count stays at the one from the No
  // answer.
  EXPECT_EQ(dialogs->Count("message"), 1);
}

TEST_F(WindowDelete, EveryItemThatCouldNotBeDeletedIsReported) {
  TForm1* f = form();
  Select(f->ListView2, {"page.jpg", "keep.jpg"});
  // Another program takes page.jpg away while the question is open.
  dialogs->onCall = [&](const platform::ScriptedDialogs::Call& c) {
    // Matching the Yes/No buttons limits the hook to the confirmation, not the later error
    // message.
    if (c.kind == "message" && c.buttons == unsigned(platform::mbYes | platform::mbNo)) QFile::remove(dst + "page.jpg");
  };
  dialogs->messageAnswers << platform::mrYes;
  f->aDelete->trigger();
  EXPECT_FALSE(QFileInfo::exists(dst + "keep.jpg"));
  const auto lines = LogLines(f->RichEdit1);
  ASSERT_EQ(lines.size(), 1);
  // Only the failed item is reported; keep.jpg was still deleted.
  EXPECT_EQ(lines[0].text, Text(1013, dst + "page.jpg"));
  EXPECT_EQ(lines[0].color, TForm1::clError);
  ASSERT_EQ(dialogs->Count("message"), 2);
  // The error is shown as a message with the same text as its log line.
  EXPECT_EQ(dialogs->Of("message")[1].text, lines[0].text);
}

TEST_F(WindowDelete, SameFolderInBothPanesRelistsTheSourceToo) {
  TForm1* f = form();
  WriteFile(dst + "o.export");
  // Both panes show the same folder, so a delete in the destination must relist the source too.
  f->SourceDir = dst;
  f->ListFolder(1);
  f->ListFolder(2);
  Select(f->ListView2, {"o.export"});
  dialogs->messageAnswers << platform::mrYes;
  f->aDelete->trigger();
  EXPECT_FALSE(Names(f->ListView1).contains("o.export"));
}

// The depack actions need an exact ".export" file selected and the window not busy; every other
// action, pane, drive box and menu follows Busy alone.
TEST_F(Window, UpdateActionsFollowsBusyAndTheOrderFileSelection) {
  WriteFile(src + "a.export");
  WriteFile(src + "b.EXPORT");
  WriteFile(src + "c.export");
  ShowWith(src, dst);
  TForm1* f = form();
  struct Case {
    bool busy;
    QStringList selected;
    bool depack;
  } cases[] = {
      {false, {"a.export"}, true},
      {false, {"a.export", "c.export"}, true},
      {false, {"b.EXPORT"}, false},
      {false, {".."}, false},
      {false, {}, false},
      {true, {"a.export"}, false},
      {true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.join(",").toStdString() + (c.busy ? " busy" : ""));
    f->Busy = c.busy;
    Select(f->ListView1, c.selected);
    // Busy is set by hand, so UpdateActions is called directly to apply it.
    f->UpdateActions();
    EXPECT_EQ(f->aDepackThumb->isEnabled(), c.depack);
    EXPECT_EQ(f->aDepackFull->isEnabled(), c.depack);
    for (QAction* a : {f->aSourceDir, f->aDestDir, f->aReload1, f->aReload2, f->aDir2like1, f->aNewDir,
                       f->aDelete, f->aOptions})
      EXPECT_EQ(a->isEnabled(), !c.busy) << a->objectName().toStdString();
    for (QWidget* w : {static_cast<QWidget*>(f->DriveCB1), static_cast<QWidget*>(f->DriveCB2),
                       static_cast<QWidget*>(f->ListView1), static_cast<QWidget*>(f->ListView2)})
      EXPECT_EQ(w->isEnabled(), !c.busy) << w->objectName().toStdString();
    for (QMenu* m : {f->Sourcefolder1, f->Destinationfolder1, f->Tools1})
      EXPECT_EQ(m->menuAction()->isEnabled(), !c.busy);
  }
}

// Showing the window without calling the timer handler leaves it busy until the first-start timer
// fires.
TEST_F(Window, StartupKeepsTheWindowBusyUntilTheFirstStartTimer) {
  WriteFile(src + "a.export");
  WriteSettings(src, dst);
  form()->show();
  EXPECT_TRUE(form()->Busy);
  EXPECT_FALSE(form()->aDepackThumb->isEnabled());
  EXPECT_TRUE(form()->timerFirstStart->isActive());
  QElapsedTimer wait;
  wait.start();
  while (form()->Busy && wait.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_FALSE(form()->Busy);
  EXPECT_TRUE(form()->aDepackThumb->isEnabled());
}

TEST_F(Window, SettingsRoundTrip) {
  QDir().mkpath(platform::DataFolder());
  {
    platform::TIniFile ini(IniPath());
    // Stored without its trailing separator; loading adds it back, as the expected SourceDir
    // shows.
    ini.WriteString("Dane", "Katalog1", src.chopped(1));  // no trailing separator
    ini.WriteString("Dane", "Katalog2", dst);
    ini.WriteString("Dane", "OpenSaveDir", root.chopped(1));
    ini.WriteInteger("Dane", "OutputFormat", 2);
    ini.WriteString("Dane", "MultiPdfName", "Order 7.pdf");
    ini.WriteBool("Dane", "AskPdfName", true);
    ini.WriteBool("Dane", "ConfirmFullUnpack", true);
    ini.WriteInteger("Dane", "FillerModulus", 17);
    // A section the program does not use; it must survive the rewrite at close.
    ini.WriteString("Other", "Kept", "yes");
    ASSERT_TRUE(ini.UpdateFile());
  }
  Show();
  TForm1* f = form();
  EXPECT_EQ(f->SourceDir, src);
  EXPECT_EQ(f->DestDir, dst);
  EXPECT_EQ(f->OpenSaveDir, root);
  EXPECT_EQ(f->Resources().OutputFormat, 2);
  EXPECT_EQ(f->Resources().MultiPdfName, QString("Order 7.pdf"));
  EXPECT_TRUE(f->Resources().AskPdfName);
  EXPECT_TRUE(f->Resources().ConfirmFullUnpack);
  EXPECT_EQ(f->FillerModulus, 17);

  f->SourceDir = root;
  f->Resources().OutputFormat = 1;
  f->Resources().AskPdfName = false;
  f->Resources().MultiPdfName = "Zamówienie.pdf";
  // Closing saves the settings; the booleans are written as "0" and "1", and values left unchanged
  // are kept.
  EXPECT_TRUE(f->close());
  platform::TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Dane", "Katalog1", ""), root);
  EXPECT_EQ(ini.ReadString("Dane", "Katalog2", ""), dst);
  EXPECT_EQ(ini.ReadInteger("Dane", "OutputFormat", -1), 1);
  EXPECT_EQ(ini.ReadString("Dane", "MultiPdfName", ""), QString("Zamówienie.pdf"));
  EXPECT_EQ(ini.ReadString("Dane", "AskPdfName", ""), QString("0"));
  EXPECT_EQ(ini.ReadString("Dane", "ConfirmFullUnpack", ""), QString("1"));
  EXPECT_EQ(ini.ReadInteger("Dane", "FillerModulus", -1), 17);
  EXPECT_EQ(ini.ReadString("Other", "Kept", ""), QString("yes"));
}

TEST_F(Window, SettingsDefaultsWithoutAFile) {
  Show();
  TForm1* f = form();
  // With no settings file both folders start at the Documents folder and the other options take
  // their defaults.
  EXPECT_EQ(f->SourceDir, platform::DocumentsFolder());
  EXPECT_EQ(f->DestDir, platform::DocumentsFolder());
  EXPECT_EQ(f->Resources().OutputFormat, 0);
  EXPECT_EQ(f->Resources().MultiPdfName, QString("Album.pdf"));
  EXPECT_FALSE(f->Resources().AskPdfName);
  EXPECT_FALSE(f->Resources().ConfirmFullUnpack);
  EXPECT_EQ(f->FillerModulus, 13);
}

TEST_F(Window, TemporaryFolderIsPrivateAndRemovedAtClose) {
  ShowWith(src, dst);
  TForm1* f = form();
  const QString temp = f->TempDir;
  // The temporary folder path ends with a separator so file names can be appended to it.
  ASSERT_TRUE(temp.endsWith('/'));
  EXPECT_TRUE(QFileInfo(temp).isDir());
  // Its name must differ from this one fixed name, so each window gets a folder of its own.
  EXPECT_NE(QDir(temp).dirName(), QString("Vantor_nv2oe"));
  // A file left in the folder must not stop its removal at close.
  WriteFile(temp + "PagaTemp.png");
  EXPECT_TRUE(f->close());
  EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST_F(Window, PanesShareTheWidthEqually) {
  ShowWith(src, dst);
  TForm1* f = form();
  // Odd widths check the rounding: if Panes were 801 wide, AdvPanel1 would get 400 and AdvPanel2
  // 401.
  for (int w : {800, 801, 1203}) {
    f->resize(w, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->AdvPanel1->width(), f->Panes->width() / 2);
    EXPECT_EQ(f->AdvPanel1->width() + f->AdvPanel2->width(), f->Panes->width());
    EXPECT_EQ(f->AdvPanel2->x(), f->AdvPanel1->width());
  }
}

// The drive boxes keep one width whatever entries they hold (the volumes
// mounted, the volume of a folder outside them), so the buttons beside them
// stay where they are from one start to the next.
TEST_F(Window, ToolBarButtonsStayWhateverTheDriveBoxesHold) {
  ShowWith(src, dst);
  TForm1* f = form();
  f->resize(1000, 600);
  // Flushes posted events so the layout settles, then records the top-left of every tool-bar
  // widget in form coordinates.
  auto positions = [&] {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QList<QPoint> at;
    for (QToolBar* bar : {f->ToolBar1, f->ToolBar2})
      for (QAction* a : bar->actions())
        if (QWidget* w = bar->widgetForAction(a)) at << w->mapTo(f, QPoint(0, 0));
    return at;
  };
  const QList<QPoint> first = positions();
  // The two drive boxes, four buttons, two separators and five more widgets across the two tool
  // bars.
  ASSERT_EQ(first.size(), 2 + 4 + 2 + 5);  // the drive boxes, the buttons and separators
  const QStringList entries[] = {
      {"/"},
      {"/", "/media/someone/A volume with a long name/", "/mnt/backup/"},
      {"/home/", "/srv/photo-lab/orders-from-customers/2026/"},
  };
  for (const QStringList& e : entries) {
    SCOPED_TRACE(e.join(' ').toStdString());
    for (QComboBox* box : {f->DriveCB1, f->DriveCB2}) {
      box->clear();
      box->addItems(e);
      // The last entry, the longest in two of the lists, is made current, the case most likely to
      // widen a box.
      box->setCurrentIndex(e.size() - 1);
    }
    EXPECT_EQ(positions(), first);
  }
}

TEST_F(Window, LogLinesKeepTheirColoursAndShowWhenAsked) {
  ShowWith(src, dst);
  TForm1* f = form();
  // Empty log lines are kept as blank lines.
  f->LogLine("", TForm1::clWritten, false);
  f->LogLine("first", TForm1::clWritten, false);
  f->LogLine("", TForm1::clWritten, false);
  // The two-line text becomes two blocks, giving five in all, and passing true also shows it in
  // one message with the newline intact.
  f->LogLine("two\nlines", TForm1::clSummary, true);
  const auto lines = LogLines(f->RichEdit1);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0].text, QString(""));
  EXPECT_EQ(lines[1].text, QString("first"));
  EXPECT_EQ(lines[1].color, TForm1::clWritten);
  EXPECT_EQ(lines[2].text, QString(""));
  EXPECT_EQ(lines[4].text, QString("lines"));
  EXPECT_EQ(lines[4].color, TForm1::clSummary);
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message")[0].text, QString("two\nlines"));
}

// The dialog copies the members into its controls on DoShow and writes them back only when Ok is
// pressed.
TEST_F(Window, OptionsDialogEditsTheMembersOnlyOnOk) {
  ShowWith(src, dst);
  TForm1* f = form();
  auto* o = orderextractor::Form_Options;
  f->Resources().OutputFormat = 1;
  f->Resources().MultiPdfName = "A.pdf";
  o->DoShow();
  EXPECT_EQ(o->RadioGroup1->ItemIndex(), 1);
  // With single-page PDFs the multi-page name group and its edit are disabled.
  EXPECT_FALSE(o->GroupBox1->isEnabled());
  EXPECT_FALSE(o->AdvEdit1->isEnabled());
  o->RadioGroup1->SetItemIndex(2);
  // SetItemIndex does not run the click handler, so it is called by hand.
  o->RadioGroup1Click();
  EXPECT_TRUE(o->GroupBox1->isEnabled());
  EXPECT_TRUE(o->CheckBox1->isEnabled());
  o->AdvEdit1->setText("B.pdf");
  o->CheckBox1->setChecked(true);
  o->CheckBox2->setChecked(true);
  // Cancel discards every edit made above.
  o->aCancel->trigger();
  EXPECT_EQ(f->Resources().OutputFormat, 1);
  EXPECT_EQ(f->Resources().MultiPdfName, QString("A.pdf"));

  o->DoShow();
  // The second showing reloads from the members, not from the cancelled edits.
  EXPECT_EQ(o->AdvEdit1->text(), QString("A.pdf"));
  o->RadioGroup1->SetItemIndex(2);
  o->AdvEdit1->setText("B.pdf");
  o->CheckBox1->setChecked(true);
  o->CheckBox2->setChecked(true);
  o->aOk->trigger();
  // Ok closes with mrOk and copies all four edits into the members.
  EXPECT_EQ(o->ModalResult(), platform::mrOk);
  EXPECT_EQ(f->Resources().OutputFormat, 2);
  EXPECT_EQ(f->Resources().MultiPdfName, QString("B.pdf"));
  EXPECT_TRUE(f->Resources().AskPdfName);
  EXPECT_TRUE(f->Resources().ConfirmFullUnpack);
}

TEST_F(Window, FormsAreCreatedInTheProgramsOrder) {
  QStringList names;
  for (auto* form : platform::Application().Forms()) names << form->Name();
  EXPECT_EQ(names, (QStringList{"Form1", "Form_Progress", "Form_Depack", "Form_Options", "FunPublic"}));
  EXPECT_EQ(platform::Application().Title(), QString("Order Extractor"));
  // Qt's image allocation limit is counted in megabytes, so at least 1 GB must be allowed.
  EXPECT_GE(QImageReader::allocationLimit(), 1024);
}

// The progress window has no border icons; the Options dialog a single
// fixed border (its size cannot change, so no maximise button).
TEST_F(Window, ProgressAndOptionsHaveTheirFixedFrames) {
  // close and minimise give whether each button hint is expected.
  struct Case {
    platform::TForm* form;
    bool close, minimise;
  };
  const Case cases[] = {{orderextractor::Form_Progress, false, false}, {orderextractor::Form_Options, true, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.form->Name().toStdString());
    // Kept off screen so showing it applies the window flags without a visible window.
    tc.form->setAttribute(Qt::WA_DontShowOnScreen);
    tc.form->show();
    const Qt::WindowFlags f = tc.form->windowFlags();
    EXPECT_TRUE(f & Qt::CustomizeWindowHint) << "else the window manager adds its own buttons";
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), tc.close);
    EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), tc.minimise);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes are what make the border fixed.
    EXPECT_EQ(tc.form->minimumSize(), tc.form->maximumSize()) << "fixed border";
    tc.form->hide();
  }
  EXPECT_TRUE(orderextractor::Form_Progress->windowFlags() & Qt::WindowStaysOnTopHint);
}

// The shipped language file: every numbered text the window uses, the form
// captions by Tag, and no component key that names nothing.
TEST_F(Window, LanguageFileHoldsTheWindowsTexts) {
  ShowWith(src, dst);
  for (int n : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1016})
    EXPECT_FALSE(Text(n).isEmpty()) << n;
  EXPECT_EQ(Text(1005, 3), QString("Errors: 3"));
  EXPECT_EQ(Text(1008, 2), QString("Delete 2 selected item(s)?"));
  EXPECT_EQ(form()->Caption(), QString("Order Extractor"));
  EXPECT_EQ(orderextractor::Form_Progress->Caption(), QString("Progress"));
  EXPECT_EQ(orderextractor::Form_Options->Caption(), QString("Options"));
  EXPECT_EQ(orderextractor::Form_Options->RadioGroup1->Item(2), QString("Multipage PDF"));
  EXPECT_EQ(orderextractor::Form_Options->AdvEdit1->EditLabel()->text(), QString("File Name:"));
  // Applied keys leave the store: what stays in the forms' sections are the numbered texts.
  auto* store = common::FunPublic->LangStrings;
  for (const QString section : {"Form1", "Form_Progress", "Form_Options"}) {
    QStringList lines;
    store->ReadSectionLines(section, lines);
    for (const QString& l : lines) {
      // The key is the text before '='; a line with no '=' gives -1, so left returns the whole
      // line and still fails the number check.
      const QString key = l.left(l.indexOf('='));
      // Only numbered keys may remain, since every applied component key leaves the store.
      EXPECT_TRUE(platform::TryStrToInt(key).has_value()) << section.toStdString() << ": " << l.toStdString();
    }
  }
}

}  // namespace

// Tearing the window down moves the focus; the panes' focus handler must not
// run on the half-destroyed form.
TEST_F(Window, FocusChangesWhileTheWindowIsDestroyedReachNoHandler) {
  Show();
  auto* list = form()->ListView1;
  auto* pane = form()->AdvPanel1;
  // Starts false, so a handler that ran during teardown would show up as a change.
  pane->setProperty("paneActive", false);
  QVariant during;
  // The probe is given the form as parent; its callback emits a focus change to ListView1 while
  // DestroyForms tears the form down.
  new testsupport::TeardownProbe(form(), [&] {
    Q_EMIT qApp->focusChanged(nullptr, list);
    during = pane->property("paneActive");
  });
  orderextractor::DestroyForms();
  // The property is still false, so no handler touched the pane during destruction.
  EXPECT_EQ(during, QVariant(false));
}

// LayoutPlanner's start-up and main window: forms, folders, settings,
// caption and action rules, the question about unsaved changes and the
// New / Open / Save / Save as flow with its side files.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "common/Unit_funpublic.h"
#include "layoutplanner/Unit1.h"
#include "layoutplanner/render/Unit_errorlist.h"
#include "layoutplanner/resources.h"
#include "layoutplanner/startup.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/ui/statusbar.h"
#include "platform/text/textfile.h"
#include "layoutplanner/lpsandbox.h"

using namespace layoutplanner;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one in the byte comparisons below.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can write into a folder that does not exist yet,
// such as the data folder after it has been removed. A failed open is a fatal failure that returns
// from this helper only, and the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Truncate matters when a path is written a second time: a shorter file must leave no tail of
  // the longer one.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A scenario written by hand as the format describes it.
QByteArray ScenarioBytes(const QString& alModel, const QString& name) {
  // An empty model leaves out the ALModel attribute. For example, ("AB12", "Wesele") gives
  // <Scenario ALModel="AB12"> with the name "Wesele" and a group of two ID66 layouts with MinA 1.
  // The text is encoded as UTF-16 LE with a BOM, to match its utf-16 declaration.
  const QString root = alModel.isEmpty() ? QStringLiteral("<Scenario>")
                                         : QStringLiteral("<Scenario ALModel=\"") + alModel + QStringLiteral("\">");
  return platform::EncodeText(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n") + root +
                                  QStringLiteral("<Info><Name>") + name +
                                  QStringLiteral("</Name><IPPosition>2</IPPosition></Info>"
                                                 "<Group Count=\"2\" CountA=\"1\" CountC=\"0\" MinA=\"1\">"
                                                 "<Layout ArkuszSzer=\"100\" ArkuszWys=\"50\" PLModel=\"ID66\"/>"
                                                 "<Layout ArkuszSzer=\"100\" ArkuszWys=\"50\" PLModel=\"ID66\"/>"
                                                 "</Group></Scenario>\r\n"),
                              platform::TextEncoding::Utf16LeBom);
}

// The sandbox supplies the program folder, the language file and the scripted dialogs. The fixture
// adds a fresh data folder and a temporary work folder for scenario files.
class MainWindow : public ::testing::Test, protected TLpSandbox {
 protected:
  // OpenSandbox must run first, because its fatal assertions stop SetUp here before any folder is
  // reset.
  void SetUp() override {
    OpenSandbox();
    if (HasFatalFailure()) return;
    // Each test starts from an empty data folder, so no settings file written by an earlier test
    // is read at show.
    ResetDataFolders();
    data = platform::DataFolder();
    // A trailing separator is added so the value compares equal to PhotoDir, AlbumDir and the
    // picture dialog's folder.
    docs = platform::WithTrailingBackslash(platform::DocumentsFolder());
    ASSERT_TRUE(work.isValid());
    dir = platform::WithTrailingBackslash(work.path());
  }

  // The forms are destroyed before the dialog service is put back, so anything they show while
  // closing still reaches the scripted dialogs. The translator's environment variables are cleared
  // so they cannot reach the next test.
  void TearDown() override {
    DestroyForms();
    CloseSandbox();
    for (const char* v : {"PHRASEFORGE_MAY_CLOSE", "PHRASEFORGE_MESSAGE", "PHRASEFORGE_RECEIVED"}) qunsetenv(v);
  }

  // Settings are read in DoShow, so anything a test wants read at start-up must be written before
  // this call. It returns the global Form1.
  TForm1* Start() {
    InitApplication();
    CreateForms();
    Form1->DoShow();
    return Form1;
  }

  // Opens a file through the Open action.
  void Open(const QString& path) {
    // Queues one answer for the next open dialog. Triggering the action then consumes it, and the
    // dialog's call is recorded in dialogs.
    dialogs->openAnswers << QStringList{path};
    Form1->aScenarioOpen->trigger();
  }

  // An edit as the editors make it.
  void Edit(const QString& name) {
    // Changes the document directly and marks it modified. UpdateCaption then adds the leading "*"
    // that the close question depends on.
    WriteChildText(Form1->Nodes.Info, "Name", name);
    Form1->XMLDoc1.SetModified(true);
    Form1->UpdateCaption();
  }

  // Loads the file independently of the window. The "<unreadable>" marker can never equal an
  // expected name, so a broken file fails the comparison.
  QString StoredName(const QString& path) {
    TXmlDocument doc;
    TScenarioNodes n;
    if (!LoadScenarioDocument(doc, path, n, nullptr)) return "<unreadable>";
    return ReadChildText(n.Info, "Name");
  }

  // The defaulted == lets EXPECT_EQ compare all four action states at once, in the order save,
  // save as, import, errors.
  struct Enabled {
    bool save, saveAs, import, errors;
    friend bool operator==(const Enabled&, const Enabled&) = default;
  };
  Enabled Actions() const {
    return {Form1->aScenarioSave->isEnabled(), Form1->aScenarioSaveAs->isEnabled(), Form1->aImport->isEnabled(),
            Form1->aErrors->isEnabled()};
  }

  QTemporaryDir work;
  QString data, docs, dir;
};

}  // namespace

TEST_F(MainWindow, StartsWithItsFormsFoldersAndNoDocument) {
  TForm1* f = Start();
  QStringList names;
  for (auto* form : platform::Application().Forms()) names << form->Name();
  EXPECT_EQ(names, QStringList({"Form1", "FunPublic", "Form_Color", "Form_Import", "Form_PageLayout",
                                "Form_ErrorList"}));
  // With no document open, ComboBoxEx1 sits at index 1; after a scenario is opened it moves to 2.
  EXPECT_EQ(f->Tag(), 1000);
  EXPECT_EQ(f->Caption(), "LayoutPlanner");
  EXPECT_EQ(f->StatusBar1->PanelText(0), "LayoutPlanner  (" VANTOR_VERSION ")");
  EXPECT_EQ(f->StatusBar1->PanelText(1), "AlbumLayoutModel:");
  EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsNone);
  EXPECT_EQ(f->ComboBoxEx1->currentIndex(), 1);
  // First start, no settings file: scenarios in the data folder, the rest in the desktop's folder for the user's files.
  EXPECT_EQ(f->ScenarioDir, data + "Scenarios/");
  EXPECT_EQ(f->PhotoDir, docs);
  EXPECT_EQ(f->Resources().AlbumDir, docs);
  EXPECT_EQ(f->OpenPictureDialog1InitialDir, docs);
  EXPECT_EQ(f->Resources().ThemesDir, data + "Themes/");
  EXPECT_EQ(f->Resources().CalendarsDir, data + "Calendars/");
  EXPECT_FALSE(QDir(data + "Themes").exists());  // folders are not created
  EXPECT_EQ(Actions(), (Enabled{false, false, false, false}));
  EXPECT_TRUE(f->aScenarioNew->isEnabled() && f->aScenarioOpen->isEnabled() && f->aClose->isEnabled());
  // The language file's texts reached the window.
  EXPECT_EQ(f->aImport->toolTip(), "Import from album");
  EXPECT_EQ(common::FunPublic->LangText(1011, 3), "Page 3");
  // The window's own shortcuts.
  EXPECT_EQ(f->aScenarioSaveAs->shortcut(), QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(f->aTranslator->shortcut(), QKeySequence("Ctrl+Shift+Alt+F9"));
  EXPECT_TRUE(f->Close());
}

// The ini file carries one section the window reads, one it owns but does not show here, and one
// foreign section. Afterwards all of them must survive the rewrite at close.
TEST_F(MainWindow, SettingsAreReadAtShowAndWrittenAtClose) {
  WriteAll(data + "LayoutPlanner.ini",
           "[Katalogi]\nScenarioDir=/s/\nPhotoDir=/p/\nAlbumDir=/a/\n[FormColor]\nPageIdx=2\n[Other]\nKeep=1\n");
  TForm1* f = Start();
  EXPECT_EQ(f->ScenarioDir, "/s/");
  EXPECT_EQ(f->PhotoDir, "/p/");
  EXPECT_EQ(f->Resources().AlbumDir, "/a/");
  // ScenarioDir is changed after start so the written value can be told apart from the value that
  // was read.
  f->ScenarioDir = dir;
  EXPECT_TRUE(f->Close());
  const QString ini = QString::fromUtf8(ReadAll(data + "LayoutPlanner.ini"));
  EXPECT_TRUE(ini.contains("ScenarioDir=" + dir)) << ini.toStdString();
  EXPECT_TRUE(ini.contains("PageIdx=2"));
  EXPECT_TRUE(ini.contains("Keep=1"));

  // Without a data folder the settings are lost, silently.
  DestroyForms();
  QDir(data).removeRecursively();
  Start();
  EXPECT_TRUE(Form1->Close());
  EXPECT_FALSE(QFile::exists(data + "LayoutPlanner.ini"));
  EXPECT_EQ(dialogs->Count("message"), 0);
}

// A new scenario has no file and no model. The caption shows empty brackets, status panel 2 is
// blank, and Save and Save as stay disabled while Import is enabled.
TEST_F(MainWindow, NewScenarioWithoutModelCannotBeSavedAndClosesWithoutQuestion) {
  TForm1* f = Start();
  f->aScenarioNew->trigger();
  EXPECT_EQ(f->Caption(), "*LayoutPlanner  -  []");
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "Name"), "New scenario");
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "IPColor"), "0000002B");
  EXPECT_EQ(f->StatusBar1->PanelText(2), "");
  EXPECT_EQ(Actions(), (Enabled{false, false, true, false}));
  EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsInfo);
  // Even after an edit, closing asks nothing, because a document without a model cannot be saved.
  Edit("changed");
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(dialogs->Count("message"), 0);
}

TEST_F(MainWindow, OpenShowsTheScenarioAndItsModel) {
  const QString path = dir + "Wesele.AB12.scenar";
  WriteAll(path, ScenarioBytes("AB12", "Wesele"));
  TForm1* f = Start();
  Open(path);
  // The scripted dialog records the open dialog's initial folder in its caption field. Here that
  // is the default ScenarioDir.
  const auto open = dialogs->Of("open");
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0].caption, data + "Scenarios/");  // the dialog starts in ScenarioDir
  EXPECT_EQ(f->Caption(), "LayoutPlanner  -  [" + path + "]");
  EXPECT_EQ(f->ALModel, "AB12");
  EXPECT_EQ(f->StatusBar1->PanelText(2), "AB12");
  // After opening, ScenarioDir follows the opened file's folder.
  EXPECT_EQ(f->ScenarioDir, dir);
  EXPECT_EQ(f->edInfoPanelName->text(), "Wesele");
  EXPECT_EQ(f->ComboBoxEx1->currentIndex(), 2);
  EXPECT_EQ(f->GetLayoutNode(1)->Attribute("PLModel"), "ID66");
  EXPECT_EQ(f->MinA, 1);
  EXPECT_EQ(Actions(), (Enabled{true, true, true, false}));
  // Unchanged: nothing asked on close.
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(dialogs->Count("message"), 0);
  // Opening and then closing unchanged leaves the file's bytes as written.
  EXPECT_EQ(ReadAll(path), ScenarioBytes("AB12", "Wesele"));
}

TEST_F(MainWindow, BrokenFileLeavesNoDocument) {
  // Unfinished, and nested far deeper than any scenario (it used to open and
  // then crash the save and the close).
  QByteArray deep = "<Scenario><Info/><Group>";
  // Tens of thousands of nested Layout elements, which is far deeper than any real scenario.
  for (int i = 0; i < 60000; ++i) deep += "<Layout>";
  for (int i = 0; i < 60000; ++i) deep += "</Layout>";
  deep += "</Group></Scenario>";
  const QByteArray files[] = {"<Scenario><Info>", deep};
  TForm1* f = Start();
  int n = 0;
  for (const QByteArray& bytes : files) {
    const QString path = dir + QString("broken%1.AB12.scenar").arg(++n);
    WriteAll(path, bytes);
    dialogs->calls.clear();
    f->aScenarioNew->trigger();
    // The new scenario is marked unmodified so that opening raises no unsaved-changes question.
    // The load error is then the only message.
    f->XMLDoc1.SetModified(false);
    Open(path);
    const auto msgs = dialogs->Of("message");
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_TRUE(msgs[0].text.startsWith("The scenario file could not be opened:\n" + path + "\n\n"))
        << msgs[0].text.toStdString();
    // The message must be longer than its prefix, so a reason follows the path.
    EXPECT_GT(msgs[0].text.size(), (QString("The scenario file could not be opened:\n") + path + "\n\n").size());
    EXPECT_FALSE(f->HasDocument());
    EXPECT_EQ(f->Caption(), "LayoutPlanner");
    EXPECT_EQ(f->TreeView1->topLevelItemCount(), 0);
    EXPECT_EQ(Actions(), (Enabled{false, false, false, false}));
  }
}

// Files with a document type as a lab might meet them: each one that opens is
// saved, closed and opened again the same, and saved again to the same
// bytes; the others are refused with the reason.
TEST_F(MainWindow, DocumentTypesReopenAfterSaveOrAreRefusedWithTheReason) {
  const QString body = "<Scenario ALModel=\"AB12\"><Info><Name>&n;</Name></Info><Group/></Scenario>";
  // \x01 is the control character being tested. The array also holds an embedded \0, and sizeof
  // minus one drops only the terminating null, so the \0 reaches the file.
  static const char kControl[] = "<!DOCTYPE Scenario\x01\0 [<!ENTITY n \"x\">]>";
  struct Case {
    const char* what;
    QByteArray file;
    QString name;         // read from the file (the reader folds a CR the entity holds), "" when refused
    const char* refusal;  // the reason shown, "" when it opens
  };
  const QList<Case> cases = {
      {"quote reference", ("<!DOCTYPE Scenario [<!ENTITY n \"&#34;\">]>\r\n" + body).toUtf8(), "\"", ""},
      {"percent reference", ("<!DOCTYPE Scenario [<!ENTITY n \"&#37;\">]>\r\n" + body).toUtf8(), "%", ""},
      {"carriage return reference", ("<!DOCTYPE Scenario [<!ENTITY n \"x&#13;y\">]>" + body).toUtf8(), "x\ny", ""},
      {"reference to a reference", ("<!DOCTYPE Scenario [<!ENTITY n \"&#38;#60;\">]>" + body).toUtf8(), "<", ""},
      {"control characters", QByteArray(kControl, sizeof kControl - 1) + body.toUtf8(), "",
       "The document type declaration holds a character XML does not allow (line 1)."},
      {"inside the root element",
       "<Scenario ALModel=\"AB12\"><Group/><!DOCTYPE x [<!ENTITY e \"y\">]>&e;</Scenario>", "",
       "A document type declaration may stand only once, before the root element (line 1)."},
  };
  TForm1* f = Start();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir + QString("t%1.AB12.scenar").arg(++n);
    WriteAll(path, c.file);
    dialogs->calls.clear();
    Open(path);
    // A non-empty refusal means the file must be refused with exactly that reason after the path.
    if (*c.refusal) {
      const auto msgs = dialogs->Of("message");
      ASSERT_EQ(msgs.size(), 1);
      EXPECT_EQ(msgs[0].text, "The scenario file could not be opened:\n" + path + "\n\n" + c.refusal);
      EXPECT_FALSE(f->HasDocument());
      continue;
    }
    ASSERT_EQ(dialogs->Count("message"), 0);
    EXPECT_EQ(ReadChildText(f->Nodes.Info, "Name"), c.name);
    Edit(c.name);  // an edit that changes nothing, so Save writes
    ASSERT_TRUE(f->aScenarioSaveExecute());
    // The first save's bytes are the reference. Opening that file and saving it again must
    // reproduce them exactly, so a declaration survives a round trip unchanged.
    const QByteArray once = ReadAll(path);
    f->aScenarioNew->trigger();
    Open(path);
    ASSERT_EQ(dialogs->Count("message"), 0);
    ASSERT_TRUE(f->HasDocument());
    EXPECT_EQ(ReadChildText(f->Nodes.Info, "Name"), c.name);
    Edit(c.name);
    ASSERT_TRUE(f->aScenarioSaveExecute());
    EXPECT_EQ(ReadAll(path), once);
  }
}

TEST_F(MainWindow, CloseQuestionAnswers) {
  // answer to the question; the file's name matches its model or not; what
  // the save dialog answers ("" cancels); whether the file is write-protected.
  struct Case {
    const char* what;
    int answer;
    bool matching;
    QString saveAsAnswer;
    bool writeProtected;
    bool closes;
    const char* storedName;  // afterwards, in the opened file
  };
  const QList<Case> cases = {
      {"cancel stays", platform::mrCancel, true, "", false, false, "old"},
      {"no discards", platform::mrNo, true, "", false, true, "old"},
      {"yes saves in place", platform::mrYes, true, "", false, true, "edited"},
      {"yes, other name, save as cancelled: stays", platform::mrYes, false, "", false, false, "old"},
      {"yes, save fails: stays", platform::mrYes, true, "", true, false, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir + (c.matching ? "s.AB12.scenar" : "s.scenar");
    WriteAll(path, ScenarioBytes("AB12", "old"));
    TForm1* f = Start();
    Open(path);
    Edit("edited");
    EXPECT_EQ(f->Caption(), "*LayoutPlanner  -  [" + path + "]");
    // Read-only for the owner, so the save in place fails and shows a second message box.
    if (c.writeProtected) QFile::setPermissions(path, QFileDevice::ReadOwner);
    // The close question takes the first queued answer, and a Save as dialog takes the queued
    // path. An empty path cancels.
    dialogs->messageAnswers << c.answer;
    dialogs->saveAnswers << c.saveAsAnswer;
    EXPECT_EQ(f->Close(), c.closes);
    const auto msgs = dialogs->Of("message");
    ASSERT_GE(msgs.size(), 1);
    EXPECT_EQ(msgs[0].text, "The scenario has been changed. Save the changes?");
    EXPECT_EQ(msgs[0].caption, "Save changes");
    EXPECT_EQ(msgs[0].buttons, unsigned(platform::mbYes | platform::mbNo | platform::mbCancel));
    EXPECT_EQ(msgs.size(), c.writeProtected ? 2 : 1);  // the failed save's error box
    EXPECT_EQ(dialogs->Count("save"), !c.matching && c.answer == platform::mrYes ? 1 : 0);
    if (!c.closes) {
      EXPECT_TRUE(f->XMLDoc1.Modified());  // the edits are still there
      EXPECT_EQ(ReadChildText(f->Nodes.Info, "Name"), "edited");
    }
    // Permissions are restored before the file is read and removed, for the write-protected case
    // too.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(StoredName(path), c.storedName);
    // Every case starts its own window, so forms, recorded calls and queued answers are all reset
    // here.
    DestroyForms();
    dialogs->calls.clear();
    dialogs->messageAnswers.clear();
    dialogs->saveAnswers.clear();
    QFile::remove(path);
  }
}

TEST_F(MainWindow, SaveAsWritesTheNewFileWithItsSideFiles) {
  const QString oldPath = dir + "Wesele.v2.AB12.scenar";
  WriteAll(oldPath, ScenarioBytes("AB12", "Wesele"));
  // The length is passed explicitly, so all 21 bytes are written, starting with the non-ASCII lead
  // byte.
  const QByteArray png("\x89PNG scenario picture", 21);
  WriteAll(oldPath + ".png", png);
  QDir().mkpath(dir + "out");
  const QString newPath = dir + "out/Slub.AB12.scenar";
  // Stale side files already sit at the new path. Save as must drop the .thmb file and replace the
  // .png with the old file's picture.
  WriteAll(newPath + ".thmb", "stale");
  WriteAll(newPath + ".png", "older");

  TForm1* f = Start();
  Open(oldPath);
  Edit("Slub");
  dialogs->saveAnswers << newPath;
  EXPECT_TRUE(f->aScenarioSaveAsExecute());
  const auto save = dialogs->Of("save");
  ASSERT_EQ(save.size(), 1);
  EXPECT_EQ(save[0].caption, dir);                 // initial folder: ScenarioDir
  // The proposed name is the old file name up to its first dot: "Wesele.v2.AB12.scenar" gives
  // "Wesele".
  EXPECT_EQ(save[0].args.value(1), dir + "Wesele");  // proposed: the name up to its first point
  // The filter takes its pattern from the document's model.
  EXPECT_EQ(save[0].args.value(0), "Scenarios (*.AB12.scenar);;All files (*)");
  EXPECT_EQ(StoredName(newPath), "Slub");
  EXPECT_EQ(StoredName(oldPath), "Wesele");
  EXPECT_EQ(ReadAll(newPath + ".png"), png);
  EXPECT_FALSE(QFile::exists(newPath + ".thmb"));
  // The document is the new file now, unchanged.
  EXPECT_EQ(f->XMLDoc1.FileName(), newPath);
  EXPECT_FALSE(f->XMLDoc1.Modified());
  EXPECT_EQ(f->ScenarioDir, dir + "out/");
  EXPECT_EQ(f->Caption(), "LayoutPlanner  -  [" + newPath + "]");

  // Save as onto its own name keeps the picture.
  Edit("again");
  dialogs->saveAnswers << newPath;
  EXPECT_TRUE(f->aScenarioSaveAsExecute());
  EXPECT_EQ(ReadAll(newPath + ".png"), png);
  EXPECT_EQ(StoredName(newPath), "again");

  // Save under the matching name writes in place without a dialog, twice the same bytes.
  Edit("third");
  EXPECT_TRUE(f->aScenarioSaveExecute());
  // The count is still 2, which shows that Save under a matching name opened no dialog.
  EXPECT_EQ(dialogs->Count("save"), 2);
  const QByteArray once = ReadAll(newPath);
  EXPECT_TRUE(f->aScenarioSaveExecute());
  EXPECT_EQ(ReadAll(newPath), once);
  EXPECT_EQ(f->Caption(), "LayoutPlanner  -  [" + newPath + "]");
}

TEST_F(MainWindow, TranslatorReloadsTextsAndDecidesTheClose) {
#ifndef PHRASEFORGE_TEST_LIB
  GTEST_SKIP() << "translation stand-in not built";
#else
  ASSERT_TRUE(QFile::copy(PHRASEFORGE_TEST_LIB, prog + "libPhraseForge.so"));
  TForm1* f = Start();
  const QString received = dir + "received.txt";
  qputenv("PHRASEFORGE_RECEIVED", received.toUtf8());
  // Captured before the language file is changed, because the translator must receive the texts
  // the window held when it was triggered.
  const QString store = common::FunPublic->LangStrings->Text();
  QString text;
  ASSERT_TRUE(platform::ReadTextFile(prog + "Lang/LayoutPlanner.lang", text));
  text.replace("aImport.Hint=Import from album", "aImport.Hint=Aus Album importieren");
  // The window reloads the rewritten file after the translator returns, so the tooltip changes to
  // the new text.
  WriteAll(prog + "Lang/LayoutPlanner.lang", platform::EncodeText(text, platform::TextEncoding::Utf8Bom));
  f->aTranslator->trigger();
  const QByteArray bytes = ReadAll(received);
  // The received file is read as UTF-16 code units, so its byte count is halved.
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2), store);
  EXPECT_EQ(f->aImport->toolTip(), "Aus Album importieren");

  qputenv("PHRASEFORGE_MAY_CLOSE", "0");
  EXPECT_FALSE(f->Close());
  qputenv("PHRASEFORGE_MAY_CLOSE", "1");
  EXPECT_TRUE(f->Close());
#endif
}

TEST_F(MainWindow, LoadingDrawsTheListAndShowsMissingFiles) {
  const QString path = dir + "g.AB12.scenar";
  // This background names a file that does not exist. Two of the three layouts carry it, so the
  // error list gets two identical lines.
  const QString missingBg = "<Background><Typ>FOTKA</Typ><Plik>Wesele\\brak.jpg</Plik>"
                            "<Kadr>0.000000;0.000000;10.000000;10.000000</Kadr></Background>";
  WriteAll(path, platform::EncodeText(
                     "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<Scenario ALModel=\"AB12\"><Info/>"
                     "<Group Count=\"3\" CountA=\"1\" CountC=\"1\" MinA=\"1\" MinC=\"1\">\n<!-- cover -->\n"
                     "<Layout ArkuszSzer=\"200\" ArkuszWys=\"100\" PLModel=\"CD66\">" + missingBg + "</Layout>\n"
                     "<Layout ArkuszSzer=\"200\" ArkuszWys=\"100\" PLModel=\"ID66\"/>"
                     "<Layout ArkuszSzer=\"200\" ArkuszWys=\"100\" PLModel=\"ID66\">" + missingBg + "</Layout>"
                     "</Group></Scenario>\r\n",
                     platform::TextEncoding::Utf16LeBom));
  TForm1* f = Start();
  int shown = 0;
  // The list is shown modally after loading: close it from inside its loop.
  QTimer::singleShot(0, [&] {
    ++shown;
    Form_ErrorList->SetModalResult(platform::mrOk);
  });
  Open(path);
  EXPECT_EQ(shown, 1);
  // The stored name with a backslash resolves under the data folder's Themes, with a slash
  // separator.
  const QString missing = platform::DataFolder() + "Themes/Wesele/brak.jpg";
  EXPECT_EQ(Form_ErrorList->Lines(), QStringList({missing, missing}));
  EXPECT_TRUE(f->aErrors->isEnabled());
  EXPECT_TRUE(f->HasCoverLayout);
  ASSERT_EQ(f->SG1->rowCount(), 3);
  QStringList letters, pages;
  for (int r = 0; r < 3; ++r) {
    letters << f->SG1->item(r, 0)->text();
    pages << f->SG1->item(r, 2)->text();
    EXPECT_FALSE(f->SG1->item(r, 1)->data(Qt::DecorationRole).value<QPixmap>().isNull());
  }
  EXPECT_EQ(letters, QStringList({"A", "B", "C"}));
  EXPECT_EQ(pages, QStringList({"Cover", "Page 1", "Page 2"}));
  // Row 0 is the cover layout (CD66) and is the only row coloured this way.
  EXPECT_EQ(f->SG1->item(0, 0)->background().color(), QColor(255, 170, 170));
  EXPECT_EQ(f->LayoutsNode->childCount(), 3);
  // The comment and blanks between layouts are gone before drawing.
  EXPECT_EQ(f->Nodes.Group->ChildCount(), 3);

  // A layout node shows the large view.
  f->TreeView1->setCurrentItem(f->LayoutsNode->child(1));
  EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsLayout);
  EXPECT_NEAR(f->LargeViewRatio, 2.0f / 3.0f, 0.02f);

  // A new scenario empties the list.
  f->aScenarioNew->trigger();
  EXPECT_EQ(Form_ErrorList->LineCount(), 0);
  EXPECT_FALSE(f->aErrors->isEnabled());
  EXPECT_EQ(f->SG1->rowCount(), 1);
}

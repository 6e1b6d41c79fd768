/*
 * Tests the installer-script dialog. The fixture sets the program folder, data folder and company
 * ident, and installs the shipped language file. It also writes the InstallScript.new template and
 * the icon and wizard images it refers to, plus a shell script that records its arguments. The
 * tests cover the defaults of a new script, saving before generating, the compiler checks, change
 * tracking, refusal of values with quotes, failed Save As, and the placeholder icon. Messages,
 * save answers and process starts go through the dialogs recorder. One test then runs the recorded
 * process call itself to see the arguments arrive.
 */
#include <QFile>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>

#include "common/Unit_funpublic.h"
#include "offerdesk/od_fixture.h"
#include "offerdesk/customerdata/Unit_installer.h"

using offerdesk::Form1;
using offerdesk::Form_Installer;

namespace {

class InstallerTest : public odtest::OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    offerdesk::CreateForms();
    prog = programDir.path() + "/";
    Form1->Resources().ProgramDir = prog;
    Form1->Resources().DataFolder = dataDir;
    Form1->Resources().CompanyIdent = "LAB7";
    odtest::WriteAll(prog + "Lang/OfferDesk.lang", odtest::ReadAll(VANTOR_SOURCE_DIR "/resources/Lang/OfferDesk.lang"));
    common::FunPublic->LoadLanguage();
    odtest::WriteAll(prog + "InstallScript.new", "; template\r\n#define MyAppName \"Template\"\r\n[Setup]\r\nAppName={#MyAppName}\r\n");
    for (const char* f : {"ImgOD/install.ico", "ImgOD/WizModernImage-IS.bmp", "ImgOD/WizModernSmallImage-IS.bmp"})
      odtest::WriteAll(prog + f, "x");
    // A stand-in compiler that records each argument on its own line.
    compiler = prog + "bin dir/compile";
    // The script writes each argument on its own line into args.txt beside itself, so an argument
    // containing spaces still appears as one line.
    odtest::WriteAll(compiler, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    // The owner execute bit is added so the file can be started as a program.
    QFile::setPermissions(compiler, QFile::permissions(compiler) | QFile::ExeOwner);
  }

  // Label2 shows the open script's path, or "*" followed by text 11009 while a new script is
  // unsaved.
  QString Status() const { return Form_Installer->Label2->text(); }
  QString Lang(int n) const { return common::FunPublic->LangPattern(n); }

  QString prog, compiler;
};

TEST_F(InstallerTest, NewScriptTakesItsDefaultsAndMustBeSavedBeforeGenerating) {
  Form_Installer->DoShow();
  EXPECT_TRUE(Form_Installer->Modified);
  // A new script starts out modified, so the status shows the unsaved marker.
  EXPECT_EQ(Status(), "*" + Lang(11009));
  EXPECT_EQ(Form_Installer->AdvEditBtn2->Text(), prog);
  EXPECT_EQ(Form_Installer->AdvEdit1->Text(), "Folivo 2");
  EXPECT_EQ(Form_Installer->Edit2->text(), "LAB7");
  EXPECT_EQ(Form_Installer->AdvEditBtn5->Text(), prog + "ImgOD/install.ico");

  // Generating before the first save is refused with text 11002, and no process is started.
  Form_Installer->aGenerateExecute();
  EXPECT_EQ(MessageTexts(), QStringList{Lang(11002)});
  EXPECT_EQ(dialogs->Count("process"), 0);

  // Saving asks for a name; the template's other lines stay in place.
  const QString script = programDir.path() + "/my scripts & 'co'/\"setup\".iss";
  QDir().mkpath(QFileInfo(script).absolutePath());
  dialogs->saveAnswers << script;
  Form_Installer->AdvEditBtn1->SetText(compiler);
  ASSERT_TRUE(Form_Installer->aSaveExecute());
  EXPECT_FALSE(Form_Installer->Modified);
  EXPECT_EQ(Status(), script);
  EXPECT_EQ(Form1->Resources().InstallScriptPath, script);
  EXPECT_EQ(Form1->Resources().InnoSetupPath, compiler);
  const QByteArray saved = odtest::ReadAll(script);
  // The saved file starts with a MyInfoAfterFile define. The template's lines keep their places,
  // with MyAppName replaced by the dialog's value.
  EXPECT_TRUE(saved.startsWith("#define MyInfoAfterFile \"\"\r\n"));
  EXPECT_TRUE(saved.contains("; template\r\n#define MyAppName \"Folivo 2\"\r\n[Setup]\r\nAppName={#MyAppName}\r\n"));
  EXPECT_TRUE(saved.contains("#define MyKidentVersion \"LAB7\"\r\n"));

  // The compiler gets the script path whole, as one argument.
  Form_Installer->aGenerateExecute();
  ASSERT_EQ(dialogs->Count("process"), 1);
  const auto call = dialogs->Of("process").first();
  EXPECT_EQ(call.text, compiler);
  EXPECT_EQ(call.args, QStringList{script});
  // Running the recorded call must leave exactly one line in args.txt: the whole script path.
  ASSERT_EQ(QProcess::execute(call.text, call.args), 0);
  EXPECT_EQ(odtest::ReadAll(prog + "bin dir/args.txt"), script.toUtf8() + "\n");
}

// The cases are a missing compiler (text 11012), a file that is not executable (11017), and a
// launcher that cannot be found (11016). With the recording script as launcher, it is started with
// the compiler and then the script as its arguments.
TEST_F(InstallerTest, CompilerChecks) {
  const QString script = prog + "s.iss";
  odtest::WriteAll(script, "#define MyAppName \"x\"\r\n");
  Form1->Resources().InstallScriptPath = script;
  odtest::WriteAll(prog + "ISCC.exe", "MZ");
  odtest::WriteAll(prog + "plain", "not executable");
  struct Case {
    QString compiler, launcher;
    int message;  // 0: the compiler starts
    QString program;
    QStringList args;
  };
  const QList<Case> cases = {
      {prog + "missing", "wine", 11012, {}, {}},
      {prog + "plain", "wine", 11017, {}, {}},
      {prog + "ISCC.exe", "no-such-launcher-here", 11016, {}, {}},
      {prog + "ISCC.exe", compiler, 0, compiler, {prog + "ISCC.exe", script}},
  };
  for (const Case& c : cases) {
    dialogs->calls.clear();
    Form1->Resources().InnoSetupPath = c.compiler;
    Form1->Resources().CompilerLauncher = c.launcher;
    Form_Installer->DoShow();
    // The script exists on disk, so opening it leaves the dialog unmodified.
    ASSERT_FALSE(Form_Installer->Modified) << c.compiler.toStdString();
    // The checked folders come from the script: point them at existing ones.
    for (auto* f : {Form_Installer->AdvEditBtn2, Form_Installer->AdvEditBtn3, Form_Installer->AdvEditBtn4})
      f->SetText(prog);
    Form_Installer->AdvEditBtn5->SetText(prog + "ImgOD/install.ico");
    Form_Installer->AdvEditBtn6->SetText(prog + "ImgOD/install.ico");
    Form_Installer->AdvEditBtn7->SetText(prog + "ImgOD/install.ico");
    Form_Installer->aGenerateExecute();
    if (c.message) {
      ASSERT_EQ(dialogs->Count("message"), 1) << c.compiler.toStdString();
      // The message is compared only up to the first %s of its pattern, since a value is filled in
      // there.
      EXPECT_TRUE(dialogs->Of("message")[0].text.startsWith(Lang(c.message).section("%s", 0, 0)))
          << dialogs->Of("message")[0].text.toStdString();
      EXPECT_EQ(dialogs->Count("process"), 0);
    } else {
      ASSERT_EQ(dialogs->Count("process"), 1) << MessageTexts().join('|').toStdString();
      EXPECT_EQ(dialogs->Of("process")[0].text, c.program);
      EXPECT_EQ(dialogs->Of("process")[0].args, c.args);
    }
  }
}

TEST_F(InstallerTest, EveryFieldMarksTheScriptChangedAndUnsafeValuesAreRefused) {
  const QString script = prog + "s.iss";
  odtest::WriteAll(script, "#define MyAppName \"x\"\r\n");
  Form1->Resources().InstallScriptPath = script;
  Form_Installer->DoShow();
  ASSERT_FALSE(Form_Installer->Modified);
  // Emitting textEdited, as typing would, marks the script modified. The text is then set so that
  // the save sees the value.
  Q_EMIT Form_Installer->AdvEdit1->Edit()->textEdited("a\"b");
  EXPECT_TRUE(Form_Installer->Modified);
  Form_Installer->AdvEdit1->SetText("a\"b");

  // A value containing a double quote is refused, the message names the field, and the file keeps
  // its old contents.
  EXPECT_FALSE(Form_Installer->aSaveExecute());
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_TRUE(dialogs->Of("message")[0].text.contains("Application Name:"));
  EXPECT_TRUE(Form_Installer->Modified);
  EXPECT_EQ(odtest::ReadAll(script), "#define MyAppName \"x\"\r\n");

  // Yes to the close question, then a save that does not happen: the dialog stays.
  dialogs->messageAnswers << platform::mrYes;
  Form_Installer->AdvEdit1->SetText("ok");
  QFile::remove(script);
  // Close returns false after the save dialog is shown, and the script stays modified.
  EXPECT_FALSE(Form_Installer->Close());
  EXPECT_EQ(dialogs->Count("save"), 1);
  EXPECT_TRUE(Form_Installer->Modified);
  dialogs->messageAnswers << platform::mrNo;
  // Answering No to the close question lets the dialog close without saving.
  EXPECT_TRUE(Form_Installer->Close());
}

// The remembered script (and compiler) change only when a script was
// written; a Save as that writes nothing leaves the script being edited too.
TEST_F(InstallerTest, AFailedSaveAsRemembersNothing) {
  const QString script = prog + "s.iss";
  odtest::WriteAll(script, "#define MyAppName \"x\"\r\n");
  Form1->Resources().InstallScriptPath = script;
  Form1->Resources().InnoSetupPath = "";
  Form_Installer->DoShow();
  Form_Installer->AdvEditBtn1->SetText(compiler);
  const QString status = Status();
  // A folder carries the script's name, so writing a file at that path fails just as it does in a
  // folder that does not exist.
  QDir().mkpath(prog + "a folder.iss");
  const QString targets[] = {prog + "no such folder/new.iss", prog + "a folder.iss"};
  for (const QString& target : targets) {
    SCOPED_TRACE(target.toStdString());
    dialogs->calls.clear();
    dialogs->saveAnswers << target;
    EXPECT_FALSE(Form_Installer->aSaveAsExecute());
    EXPECT_EQ(dialogs->Count("message"), 1) << "the failure is reported";
    EXPECT_EQ(Form1->Resources().InstallScriptPath, script);
    EXPECT_EQ(Form1->Resources().InnoSetupPath, "");
    EXPECT_EQ(Status(), status) << "still the script it was";
  }
  // A save that writes remembers both.
  dialogs->saveAnswers << prog + "t.iss";
  // A Save As that writes the file updates both the remembered script path and the compiler path.
  EXPECT_TRUE(Form_Installer->aSaveAsExecute());
  EXPECT_EQ(Form1->Resources().InstallScriptPath, prog + "t.iss");
  EXPECT_EQ(Form1->Resources().InnoSetupPath, compiler);
}

// A missing icon shows the placeholder picture the build puts beside the
// programs.
TEST_F(InstallerTest, AMissingIconShowsThePlaceholderThatShips) {
  const QString shipped = QStringLiteral(VANTOR_BIN_DIR "/NoIconFile.ico");
  // The placeholder must be a readable image, or the image checks below would prove nothing.
  ASSERT_FALSE(QImage(shipped).isNull()) << "NoIconFile.ico beside the programs reads as a picture";
  QFile::copy(shipped, prog + "NoIconFile.ico");
  QFile::remove(prog + "ImgOD/install.ico");  // the new script's setup icon is missing
  // WA_DontShowOnScreen lets show() run the dialog's show-time code without putting a window on
  // screen.
  Form_Installer->setAttribute(Qt::WA_DontShowOnScreen);
  Form_Installer->show();
  for (QLabel* image : {Form_Installer->Image1, Form_Installer->Image2}) {
    SCOPED_TRACE(image->objectName().toStdString());
    // Both image labels end up with a picture even though the setup icon is missing.
    EXPECT_FALSE(image->pixmap().isNull());
  }
  // The new script's unsaved flag is cleared before the dialog is hidden.
  Form_Installer->Modified = false;
  Form_Installer->hide();
}

}  // namespace

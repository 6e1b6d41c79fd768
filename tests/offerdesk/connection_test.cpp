/*
 * Tests how the main window connects to a catalogue database: opening failures, the first
 * activation without a database file, the caption and company ident read from PARAMETRY, a refused
 * commit that undoes all uncommitted work, and an attachment ended from outside that Retry
 * attaches again. They also cover which customer-data editor each mode opens and closing the
 * database while the installer runs. The Connection fixture writes a language file with texts 1003
 * to 1008, creates the forms and loads the language, so the expected messages are those texts. The
 * dialogs recorder captures beeps, messages and answers, and LogTags reads the bracketed part of
 * each log line.
 */
#include "od_fixture.h"

#include <QAction>
#include <QTimer>

#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "offerdesk/customerdata/Unit_installer.h"
#include "offerdesk/customerdata/Unit_standarddata.h"
#include "support/testdb.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

// Counts rows through the main window's own transaction, so the count reflects what that
// transaction sees.
int CountRows(const QString& table) {
  platform::Query q(Form1->Resources().IBTransaction1);
  q.SetSQL("select count(*) from " + table);
  q.Open();
  return q.Fields(0).AsInteger();
}

// The numbered texts of the main window, as a language file gives them.
const char* kTexts =
    "[Form1]\r\n1003=Not a grid.\r\n1004=Use the web form.\r\n1005=Cannot open:\r\n1006=No database:\r\n"
    "1007=Save failed.\r\n1008=Undo failed.\r\n";

class Connection : public OfferDeskTest {
 protected:
  // The language file is written before the forms are created and loaded afterwards.
  void SetUp() override {
    OfferDeskTest::SetUp();
    WriteLanguage(kTexts);
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
  }

  // Lines of the log without a '[' are skipped. Of the others, only the part from the first '['
  // onward is kept.
  QStringList LogTags() const {
    QStringList tags;
    for (const QByteArray& line : ReadAll(LogPath()).split('\n'))
      if (line.contains('[')) tags << QString::fromLatin1(line.mid(line.indexOf('[')));
    return tags;
  }
};

}  // namespace

// A missing file gives "No database:" with the path. A text file gives "Cannot open:" followed by
// a reason. Each case expects exactly a beep followed by one message.
TEST_F(Connection, OpeningFailures) {
  QTemporaryDir dir;
  const QString notADatabase = dir.path() + "/NOTES.FDB";
  WriteAll(notADatabase, "This is a text file, not a database.\n");
  const struct {
    const char* what;
    QString path;
    QString messageStart;
  } cases[] = {
      {"missing file", dir.path() + "/MASTER20.FDB", "No database:\n" + dir.path() + "/MASTER20.FDB"},
      {"not a database", notADatabase, "Cannot open:\n"},
  };
  const QString caption = Form1->Caption();
  for (const auto& c : cases) {
    dialogs->calls.clear();
    // CompanyIdent is set to KEEP beforehand, to show that a failed open leaves it untouched.
    Form1->Resources().CompanyIdent = "KEEP";
    Form1->Resources().DatabasePath = c.path;
    Form1->ConnectDatabase();
    ASSERT_EQ(dialogs->calls.size(), 2) << c.what;
    EXPECT_EQ(dialogs->calls[0].kind, QString("beep")) << c.what;
    EXPECT_EQ(dialogs->calls[1].kind, QString("message")) << c.what;
    const QString text = dialogs->calls[1].text;
    EXPECT_TRUE(text.startsWith(c.messageStart)) << c.what << ": " << text.toStdString();
    // The message is longer than the bare prefix, so some reason follows it.
    EXPECT_GT(text.size(), QString("Cannot open:\n").size()) << c.what << ": the reason is shown";
    EXPECT_FALSE(Form1->Resources().IBDatabase1->Connected()) << c.what;
    EXPECT_EQ(Form1->Caption(), caption) << c.what;
    EXPECT_EQ(Form1->Resources().CompanyIdent, QString("KEEP")) << c.what;
  }
  // Neither failure writes anything to the log.
  EXPECT_TRUE(ReadAll(LogPath()).isEmpty());
}

TEST_F(Connection, FirstActivationWithoutDatabaseFile) {
  Form1->DoShow();
  dialogs->calls.clear();
  // The first activation tries the default MASTER20.FDB in the data folder, which does not exist,
  // and clears FirstActivation.
  Form1->DoActivate();
  EXPECT_FALSE(Form1->FirstActivation);
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_EQ(MessageTexts()[0], "No database:\n" + dataDir + "MASTER20.FDB");
  EXPECT_EQ(dialogs->Count("beep"), 1);
  // Without a database, the actions that need one are disabled, while choosing another database
  // stays possible.
  EXPECT_FALSE(Form1->aMaterials->isEnabled());
  EXPECT_FALSE(Form1->aDBExport->isEnabled());
  EXPECT_TRUE(Form1->aDBSelect->isEnabled());
  // Later activations do not try again.
  Form1->DoActivate();
  EXPECT_EQ(MessageTexts().size(), 1);
}

TEST_F(Connection, GoodDatabaseSetsCaptionAndLabSymbol) {
  testsupport::TestDatabase file;
  // The company ident ABC is stored under section firma and name kident.
  Execute(file.Path(), {"insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('firma', 'kident', 'ABC')"});
  Form1->Resources().DatabasePath = file.Path();
  Form1->ConnectDatabase();
  EXPECT_TRUE(dialogs->calls.isEmpty());
  EXPECT_TRUE(Form1->Resources().IBDatabase1->Connected());
  // The caption is the program name, two spaces, a dash, two spaces and the bracketed database
  // path.
  EXPECT_EQ(Form1->Caption(), "OfferDesk  -  [" + file.Path() + "]");
  EXPECT_EQ(Form1->Resources().CompanyIdent, QString("ABC"));
  Form1->UpdateActions();
  EXPECT_TRUE(Form1->aMaterials->isEnabled());
  EXPECT_TRUE(Form1->aDBExport->isEnabled());
}

TEST_F(Connection, FailedCommitUndoesAllUncommittedWork) {
  testsupport::TestDatabase file;
  // The trigger on transaction commit raises E_NO_COMMIT whenever FAILCOMMIT holds a row, so each
  // commit after the FAILCOMMIT insert fails.
  Execute(file.Path(), {"create exception E_NO_COMMIT 'commit refused'",
                        "create table FAILCOMMIT (X integer)",
                        "create trigger T_NO_COMMIT on transaction commit as begin "
                        "if (exists(select 1 from FAILCOMMIT)) then exception E_NO_COMMIT; end"});
  Form1->Resources().DatabasePath = file.Path();
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());

  // Work of two forms, not yet committed, the second part refused at commit.
  Form1->Resources().IBTransaction1->ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (1, 'Weddings')");
  // The first category is committed while FAILCOMMIT is still empty.
  EXPECT_TRUE(Form1->CommitWork());
  ASSERT_TRUE(dialogs->calls.isEmpty());
  Form1->Resources().IBTransaction1->ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (2, 'Travel')");
  Form1->Resources().IBTransaction1->ExecuteImmediate("insert into FAILCOMMIT values (1)");
  // The ordering helpers commit through the main window as well.
  ASSERT_TRUE(bool(common::GetCommitWork()));
  EXPECT_FALSE(common::GetCommitWork()());

  EXPECT_EQ(MessageTexts(), QStringList{"Save failed."});  // without the error's text
  EXPECT_EQ(LogTags(), QStringList{"[U1.ZT.497]"});
  EXPECT_TRUE(ReadAll(LogPath()).contains("commit refused"));
  // Only the committed category remains: the Travel row and the FAILCOMMIT row were both undone.
  EXPECT_EQ(CountRows("KATEGORIE"), 1);
  EXPECT_EQ(CountRows("FAILCOMMIT"), 0);
}

TEST_F(Connection, AnAttachmentEndedElsewhereIsSaidOnceAndRetryAttachesAgain) {
  testsupport::TestDatabase file;
  Execute(file.Path(), {"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'Weddings')",
                        "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (2, 2, 'Travel')"});
  Form1->Resources().DatabasePath = file.Path();
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  ASSERT_TRUE(Form1->sqlKategorie->Locate("ID", 2));
  // Row 3 is inserted but never committed, so it exists only in this attachment's transaction.
  Form1->Resources().IBTransaction1->ExecuteImmediate(
      "insert into KATEGORIE (ID, KOLEJ, NAZWA) values (3, 3, 'Unsaved')");
  // Another attachment ends this one, as an administrator would.
  Execute(file.Path(), {"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});

  EXPECT_FALSE(Form1->CommitWork()) << "a commit on a lost connection is no success";
  Form1->RollbackWork();  // an editor's closing rollback
  EXPECT_TRUE(MessageTexts().isEmpty()) << "neither 'saving failed' nor 'undoing failed': "
                                        << MessageTexts().join('|').toStdString();
  // The queued Retry answers the connection-lost message once it appears.
  dialogs->messageAnswers << platform::mrRetry;
  // The lost connection is reported only once the event loop runs, not inside CommitWork or
  // RollbackWork, hence the two event-loop turns.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_EQ(dialogs->Count("message"), 1) << "said once: " << MessageTexts().join('|').toStdString();
  const auto said = dialogs->Of("message").first();
  EXPECT_TRUE(said.text.contains("connection to the catalogue was lost")) << said.text.toStdString();
  // The message offers only Retry and Cancel.
  EXPECT_EQ(said.buttons, unsigned(platform::mbRetry | platform::mbCancel));
  EXPECT_EQ(dialogs->Count("beep"), 1);

  // Retry attached again: the lists are open at the row they showed.
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_FALSE(Form1->ConnectionWasLost());
  EXPECT_FALSE(Form1->Resources().IBDatabase1->ConnectionLost());
  // After attaching again the category list holds two rows, because uncommitted row 3 was lost
  // with the ended attachment.
  EXPECT_EQ(Form1->sqlKategorie->RecordCount(), 2) << "the unsaved row was not stored";
  EXPECT_EQ(Form1->sqlKategorie->FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(CountRows("KATEGORIE"), 2);
  EXPECT_TRUE(LogTags().contains("[U1.ZT.497]"));
}

// Three databases: one with mode GRID, one with WWW, and one with no mode at all. Only GRID opens
// the StandardData editor on DANEKLIENTA, captioned with the action's text and without the symbol
// column. The others show texts 1003 and 1004 joined by a line break.
TEST_F(Connection, CustomerDataByMode) {
  testsupport::TestDatabase grid, web, none;
  Execute(grid.Path(), {"insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('klient', 'dane_typ', 'GRID')"});
  Execute(web.Path(), {"insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('klient', 'dane_typ', 'WWW')"});
  const struct {
    const char* what;
    QString path;
    bool editor;
  } cases[] = {{"GRID", grid.Path(), true}, {"WWW", web.Path(), false}, {"no mode", none.Path(), false}};
  for (const auto& c : cases) {
    // The previous connection is closed before the database path changes.
    Form1->Resources().IBDatabase1->Close();
    Form1->Resources().DatabasePath = c.path;
    Form1->ConnectDatabase();
    dialogs->calls.clear();
    bool shown = false;
    // In the GRID case the timer fires inside the editor's modal loop, records that the editor is
    // visible and cancels it. In the other cases it fires at processEvents and sees the form
    // hidden.
    QTimer::singleShot(0, [&] {
      shown = offerdesk::Form_StandardData->isVisible();
      offerdesk::Form_StandardData->SetModalResult(platform::mrCancel);
    });
    Form1->aCustomerData->setText("Customer Data");
    Form1->aCustomerDataExecute();
    QCoreApplication::processEvents();
    if (c.editor) {
      EXPECT_TRUE(shown) << c.what;
      EXPECT_TRUE(dialogs->calls.isEmpty()) << c.what;
      EXPECT_EQ(offerdesk::Form_StandardData->Caption(), QString("Customer Data"));
      EXPECT_EQ(offerdesk::Form_StandardData->TableName, QString("DANEKLIENTA"));
      EXPECT_FALSE(offerdesk::Form_StandardData->ShowSymbolColumn);
    } else {
      EXPECT_FALSE(shown) << c.what;
      EXPECT_EQ(MessageTexts(), QStringList{"Not a grid.\nUse the web form."}) << c.what;
    }
  }
  EXPECT_TRUE(ReadAll(LogPath()).isEmpty());
}

TEST_F(Connection, InstallerRunsWithTheDatabaseClosed) {
  testsupport::TestDatabase file;
  Form1->Resources().DatabasePath = file.Path();
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  bool connectedMeanwhile = true;
  // While the installer is modal, the timer records whether the database is connected, then closes
  // the installer without a question.
  QTimer::singleShot(0, [&] {
    connectedMeanwhile = Form1->Resources().IBDatabase1->Connected();
    // The new script it opened with is unsaved; closing would ask about it.
    offerdesk::Form_Installer->Modified = false;
    offerdesk::Form_Installer->SetModalResult(platform::mrCancel);
  });
  Form1->aInstallerExecute();
  // The database was closed while the installer ran and is connected again afterwards, with the
  // installer action enabled.
  EXPECT_FALSE(connectedMeanwhile);
  EXPECT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_TRUE(Form1->aInstaller->isEnabled());
}

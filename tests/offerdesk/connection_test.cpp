#include "od_fixture.h"

#include <QAction>
#include <QTimer>

#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "offerdesk/Unit_installer.h"
#include "offerdesk/Unit_standarddata.h"
#include "support/testdb.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

// Runs statements on a database file through a connection of its own.
void Execute(const QString& path, const QStringList& statements) {
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  for (const QString& s : statements) {
    tr.ExecuteImmediate(s);
    tr.CommitRetaining();
  }
  tr.Commit();
  db.Close();
}

int CountRows(const QString& table) {
  platform::Query q(Form1->IBTransaction1);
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
  void SetUp() override {
    OfferDeskTest::SetUp();
    WriteLanguage(kTexts);
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
  }

  QStringList LogTags() const {
    QStringList tags;
    for (const QByteArray& line : ReadAll(LogPath()).split('\n'))
      if (line.contains('[')) tags << QString::fromLatin1(line.mid(line.indexOf('[')));
    return tags;
  }
};

}  // namespace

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
    Form1->CompanyIdent = "KEEP";
    Form1->DatabasePath = c.path;
    Form1->ConnectDatabase();
    ASSERT_EQ(dialogs->calls.size(), 2) << c.what;
    EXPECT_EQ(dialogs->calls[0].kind, QString("beep")) << c.what;
    EXPECT_EQ(dialogs->calls[1].kind, QString("message")) << c.what;
    const QString text = dialogs->calls[1].text;
    EXPECT_TRUE(text.startsWith(c.messageStart)) << c.what << ": " << text.toStdString();
    EXPECT_GT(text.size(), QString("Cannot open:\n").size()) << c.what << ": the reason is shown";
    EXPECT_FALSE(Form1->IBDatabase1->Connected()) << c.what;
    EXPECT_EQ(Form1->Caption(), caption) << c.what;
    EXPECT_EQ(Form1->CompanyIdent, QString("KEEP")) << c.what;
  }
  EXPECT_TRUE(ReadAll(LogPath()).isEmpty());
}

TEST_F(Connection, FirstActivationWithoutDatabaseFile) {
  Form1->DoShow();
  dialogs->calls.clear();
  Form1->DoActivate();
  EXPECT_FALSE(Form1->FirstActivation);
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_EQ(MessageTexts()[0], "No database:\n" + dataDir + "MASTER20.FDB");
  EXPECT_EQ(dialogs->Count("beep"), 1);
  EXPECT_FALSE(Form1->aMaterials->isEnabled());
  EXPECT_FALSE(Form1->aDBExport->isEnabled());
  EXPECT_TRUE(Form1->aDBSelect->isEnabled());
  // Later activations do not try again.
  Form1->DoActivate();
  EXPECT_EQ(MessageTexts().size(), 1);
}

TEST_F(Connection, GoodDatabaseSetsCaptionAndLabSymbol) {
  testsupport::TestDatabase file;
  Execute(file.Path(), {"insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('firma', 'kident', 'ABC')"});
  Form1->DatabasePath = file.Path();
  Form1->ConnectDatabase();
  EXPECT_TRUE(dialogs->calls.isEmpty());
  EXPECT_TRUE(Form1->IBDatabase1->Connected());
  EXPECT_EQ(Form1->Caption(), "OfferDesk  -  [" + file.Path() + "]");
  EXPECT_EQ(Form1->CompanyIdent, QString("ABC"));
  Form1->UpdateActions();
  EXPECT_TRUE(Form1->aMaterials->isEnabled());
  EXPECT_TRUE(Form1->aDBExport->isEnabled());
}

TEST_F(Connection, FailedCommitUndoesAllUncommittedWork) {
  testsupport::TestDatabase file;
  Execute(file.Path(), {"create exception E_NO_COMMIT 'commit refused'",
                        "create table FAILCOMMIT (X integer)",
                        "create trigger T_NO_COMMIT on transaction commit as begin "
                        "if (exists(select 1 from FAILCOMMIT)) then exception E_NO_COMMIT; end"});
  Form1->DatabasePath = file.Path();
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->IBDatabase1->Connected());

  // Work of two forms, not yet committed, the second part refused at commit.
  Form1->IBTransaction1->ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (1, 'Weddings')");
  Form1->CommitWork();
  ASSERT_TRUE(dialogs->calls.isEmpty());
  Form1->IBTransaction1->ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (2, 'Travel')");
  Form1->IBTransaction1->ExecuteImmediate("insert into FAILCOMMIT values (1)");
  // The ordering helpers commit through the main window as well.
  ASSERT_TRUE(bool(common::GetCommitWork()));
  common::GetCommitWork()();

  EXPECT_EQ(MessageTexts(), QStringList{"Save failed."});  // without the error's text
  EXPECT_EQ(LogTags(), QStringList{"[U1.ZT.497]"});
  EXPECT_TRUE(ReadAll(LogPath()).contains("commit refused"));
  EXPECT_EQ(CountRows("KATEGORIE"), 1);
  EXPECT_EQ(CountRows("FAILCOMMIT"), 0);
}

TEST_F(Connection, CommitAndRollbackFailingOnALostConnection) {
  testsupport::TestDatabase file;
  Form1->DatabasePath = file.Path();
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->IBDatabase1->Connected());
  Form1->IBTransaction1->ExecuteImmediate("insert into KATEGORIE (KOLEJ, NAZWA) values (1, 'Weddings')");
  // Another attachment ends this one, as an administrator would.
  Execute(file.Path(), {"delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION"});

  Form1->CommitWork();
  EXPECT_EQ(MessageTexts(), (QStringList{"Save failed.", "Undo failed."}));
  // The rollback's entry comes first; the commit's error follows.
  EXPECT_EQ(LogTags(), (QStringList{"[U1.WT.512]", "[U1.ZT.497]"}));
}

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
    Form1->IBDatabase1->Close();
    Form1->DatabasePath = c.path;
    Form1->ConnectDatabase();
    dialogs->calls.clear();
    bool shown = false;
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
  Form1->DatabasePath = file.Path();
  Form1->ConnectDatabase();
  ASSERT_TRUE(Form1->IBDatabase1->Connected());
  bool connectedMeanwhile = true;
  // The new script it opens with is unsaved: closing asks, and No discards it.
  dialogs->messageAnswers << platform::mrNo;
  QTimer::singleShot(0, [&] {
    connectedMeanwhile = Form1->IBDatabase1->Connected();
    offerdesk::Form_Installer->SetModalResult(platform::mrCancel);
  });
  Form1->aInstallerExecute();
  EXPECT_FALSE(connectedMeanwhile);
  EXPECT_TRUE(Form1->IBDatabase1->Connected());
  EXPECT_TRUE(Form1->aInstaller->isEnabled());
}

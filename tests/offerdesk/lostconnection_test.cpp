// The catalogue on a server that is stopped and started again under an open
// main window: the loss is said, the next command attaches again, and an
// edit that did not reach the server is never taken for saved.
#include <QAction>
#include <QLabel>

#include "catalogue_fixture.h"
#include "offerdesk/editsave.h"
#include "support/fbserver.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

class LostConnection : public CatalogueTest {
 protected:
  // The window connected to the fixture's catalogue through the private server.
  void OpenThroughServer(const QStringList& fill = Categories(3)) {
    Execute(db.Path(), fill);
    Form1->show();
    QApplication::processEvents();
    Form1->Resources().DatabasePath = server->Name(db.Path());
    Form1->ConnectDatabase();
    ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected()) << MessageTexts().join('|').toStdString();
    ASSERT_TRUE(Form1->sqlKategorie->Locate("ID", 2));
    dialogs->calls.clear();
  }

  QStringList Names() { return Committed(server->Name(db.Path()), "select NAZWA from KATEGORIE order by KOLEJ"); }

  int LostMessages() {
    int n = 0;
    for (const QString& t : MessageTexts()) n += t.contains("connection to the catalogue was lost") ? 1 : 0;
    return n;
  }

  void SetUp() override {
    CatalogueTest::SetUp();
    if (!testsupport::FirebirdServer::Installed()) GTEST_SKIP() << "firebird3.0-server is not installed";
    server = std::make_unique<testsupport::FirebirdServer>();
    ASSERT_EQ(server->Error().toStdString(), "");
  }
  void TearDown() override {
    dialogs->onCall = {};
    Form1->Resources().IBDatabase1->Close();
    CatalogueTest::TearDown();
  }

  std::unique_ptr<testsupport::FirebirdServer> server;
};

TEST_F(LostConnection, TheNextCommandAfterARestartSaysSoAndRunsOnANewConnection) {
  OpenThroughServer();
  ASSERT_TRUE(server->Restart()) << server->Error().toStdString();

  // Cancel: the command does not run, nothing is attached yet.
  dialogs->messageAnswers << platform::mrCancel;
  Form1->aCategUp->trigger();
  EXPECT_EQ(LostMessages(), 1);
  EXPECT_EQ(Names(), (QStringList{"C1", "C2", "C3"}));
  Form1->UpdateActions();
  EXPECT_TRUE(Form1->aCategUp->isEnabled()) << "the commands stay available to attach again";

  // The next command attaches again without asking and does its work.
  Form1->aCategUp->trigger();
  EXPECT_EQ(LostMessages(), 1);
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_EQ(Names(), (QStringList{"C2", "C1", "C3"}));

  // Once more, answered with Retry: attached again and the command runs.
  ASSERT_TRUE(server->Restart()) << server->Error().toStdString();
  dialogs->messageAnswers << platform::mrRetry;
  Form1->aCategDown->trigger();
  EXPECT_EQ(LostMessages(), 2);
  EXPECT_EQ(Names(), (QStringList{"C1", "C2", "C3"}));
  EXPECT_EQ(Form1->Caption(), "OfferDesk  -  [" + server->Name(db.Path()) + "]");
}

TEST_F(LostConnection, AnEditThatDidNotReachTheServerIsNotSaved) {
  OpenThroughServer();
  ASSERT_TRUE(server->Restart()) << server->Error().toStdString();
  Form1->sqlKategorie->Edit();
  Form1->sqlKategorie->FieldByName("NAZWA").SetString("Renamed");
  EXPECT_FALSE(offerdesk::PostAndCommit(&Form1->Resources(), *Form1->sqlKategorie));
  EXPECT_FALSE(MessageTexts().contains("Save failed.")) << MessageTexts().join('|').toStdString();
  offerdesk::CancelRowAndRollback(&Form1->Resources(), Form1->sqlKategorie);
  EXPECT_FALSE(MessageTexts().contains("Undo failed.")) << MessageTexts().join('|').toStdString();
  dialogs->messageAnswers << platform::mrRetry;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(LostMessages(), 1) << MessageTexts().join('|').toStdString();
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_EQ(Names(), (QStringList{"C1", "C2", "C3"}));
  EXPECT_EQ(Form1->sqlKategorie->FieldByName("NAZWA").AsString(), "C2") << "the list shows the row it showed";
}

TEST_F(LostConnection, AServerStillDownIsToldByTheOpeningAndTriedAgainLater) {
  OpenThroughServer();
  server->Stop();
  dialogs->messageAnswers << platform::mrRetry;
  Form1->aCategUp->trigger();
  EXPECT_EQ(LostMessages(), 1);
  EXPECT_TRUE(MessageTexts().last().startsWith("Cannot open:\n")) << MessageTexts().join('|').toStdString();
  EXPECT_FALSE(Form1->Resources().IBDatabase1->Connected());
  Form1->UpdateActions();
  EXPECT_TRUE(Form1->aCategAdd->isEnabled()) << "the commands stay available to attach again";
  ASSERT_TRUE(server->Restart()) << server->Error().toStdString();
  // What every command does first.
  EXPECT_TRUE(Form1->Attached());
  ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected());
  EXPECT_EQ(LostMessages(), 1);
  EXPECT_EQ(Form1->sqlKategorie->RecordCount(), 3);
}

// The lists closed by a loss show nothing of the catalogue (the album list,
// its icon and description included), the title stops naming it, and
// attaching again goes back to the category and album shown before.
TEST_F(LostConnection, ListsClosedByTheLossShowNothingAndReopenAtTheRowsShownBefore) {
  OpenThroughServer(ColouredCatalogue());
  ASSERT_TRUE(Form1->sqlAlbumy->Locate("ID", 21));
  Form1->activateWindow();
  Form1->DBAdvGrid2->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(Form1->DBAdvGrid2->hasFocus());
  const QString named = "OfferDesk  -  [" + server->Name(db.Path()) + "]";
  // What the window shows of the rows it is on.
  auto showsTheRowsBefore = [&] {
    EXPECT_EQ(Form1->Caption(), named);
    EXPECT_EQ(Form1->sqlKategorie->FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(Form1->sqlAlbumy->FieldByName("ID").AsInteger(), 21);
    EXPECT_EQ(IconColour(Form1->Image1), QColor(Qt::green));
    EXPECT_EQ(IconColour(Form1->Image2), QColor(Qt::magenta));
    EXPECT_EQ(Form1->HTMLabel1->text(), "<P align=\"center\">line 21</P>");
    EXPECT_TRUE(Form1->aAlbumDelete->isEnabled());
  };
  auto showsNothing = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 0);
    EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 0);
    EXPECT_NE(IconColour(Form1->Image1), QColor(Qt::green));
    EXPECT_NE(IconColour(Form1->Image2), QColor(Qt::magenta));
    EXPECT_EQ(Form1->DBText2->text(), "");
    EXPECT_EQ(Form1->HTMLabel1->text(), "");
    EXPECT_FALSE(Form1->aAlbumDelete->isEnabled()) << "no album row is offered";
    EXPECT_EQ(Form1->Caption(), "OfferDesk  -  []");
  };
  showsTheRowsBefore();

  const struct {
    const char* what;
    bool backBeforeRetry;  // the server runs again when Retry is pressed
  } cases[] = {{"Retry once the server is back", true}, {"Retry while it is down, then the next command", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Stop();
    int asked = 0;
    dialogs->onCall = [&](const platform::ScriptedDialogs::Call& call) {
      if (call.kind != "message" || !call.text.contains("connection to the catalogue was lost")) return;
      ++asked;
      showsNothing("while the loss is told");
      if (c.backBeforeRetry) {
        EXPECT_TRUE(server->Restart()) << server->Error().toStdString();
      }
    };
    dialogs->messageAnswers << platform::mrRetry;
    // Back from another program, the window reads its lists again.
    Form1->RereadCatalogueLists();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(asked, 1);
    dialogs->onCall = {};
    if (!c.backBeforeRetry) {
      EXPECT_TRUE(MessageTexts().last().startsWith("Cannot open:\n")) << MessageTexts().join('|').toStdString();
      showsNothing("after a failed Retry");
      ASSERT_TRUE(server->Restart()) << server->Error().toStdString();
      EXPECT_TRUE(Form1->Attached());  // what every command does first
    }
    ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected()) << MessageTexts().join('|').toStdString();
    showsTheRowsBefore();
    dialogs->calls.clear();
  }
}

}  // namespace

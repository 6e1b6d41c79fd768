// The catalogue on a server that is stopped and started again under an open
// main window: the loss is said, the next command attaches again, and an
// edit that did not reach the server is never taken for saved.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue_fixture.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/editsave.h"
#include "offerdesk/settings/Unit_parameters.h"
#include "support/fbserver.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

class LostConnection : public CatalogueTest {
 protected:
  // The window connected to the fixture's catalogue through the private server.
  void OpenThroughServer(const QStringList& fill = Categories(3) + Albums(2, 10, 1)) {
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
  EXPECT_NE(offerdesk::PostAndCommit(&Form1->Resources(), *Form1->sqlKategorie), offerdesk::TSaveOutcome::Saved);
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

// The server stops under an open editor: OK says so at once and the editor
// stays with what was typed; after Retry (the server back) OK stores it.
// Retried while the server is still down, the lists are closed: the next OK
// asks again and, attached again, stores it at once.
TEST_F(LostConnection, AnEditorsOkOnALostConnectionAsksAtOnceAndStoresAfterRetry) {
  struct Case {
    const char* what;
    std::function<void()> open;  // shows the editor over the current rows
    std::function<QLineEdit*()> field;
    std::function<void()> ok;
    QString stored;  // the query of the typed value as committed
    bool albumList = false;
    bool listed;  // a list behind the editor shows the row
  };
  auto listedName = [](platform::DataSet* ds) {
    return ds->Active() ? ds->CellValue(ds->CurrentRow(), int(ds->FieldNames().indexOf("NAZWA"))).toString()
                        : QString();
  };
  const Case cases[] = {
      {"category", [] { Form1->aCategEditExecute(); },
       [] { return offerdesk::Form_EditCategory->DBAdvEdit1; }, [] { offerdesk::Form_EditCategory->aOk->trigger(); },
       "select NAZWA from KATEGORIE where ID = 2", false, true},
      {"album", [] { Form1->aAlbumEditExecute(); }, [] { return offerdesk::Form_EditAlbum->DBAdvEdit1; },
       [] { offerdesk::Form_EditAlbum->aOk->trigger(); }, "select NAZWA from ALBUMY where ID = 10", true, true},
      {"parameters", [] { Form1->aParametersExecute(); },
       [] { return offerdesk::Form_Parameters->findChild<QLineEdit*>("AdvEdit1"); },
       [] { offerdesk::Form_Parameters->btnOK->click(); },
       "select WARTOSC from PARAMETRY where SEKCJA = 'firma' and NAZWA = 'kident'", false, false},
  };
  OpenThroughServer();
  for (bool stillDown : {false, true}) {
    for (const Case& tc : cases) {
      // An album is found again in the album list of its category, which the
      // catalogue window opens again only where it was before the first Retry.
      if (stillDown && tc.albumList) continue;
      SCOPED_TRACE(std::string(tc.what) + (stillDown ? ", retried while still down" : ""));
      const QString typed = stillDown ? "456" : "123";
      const QStringList before = Committed(server->Name(db.Path()), tc.stored);
      ASSERT_TRUE(Form1->Attached());
      Form1->sqlKategorie->Locate("ID", 2);
      dialogs->calls.clear();
      bool openWhenAsked = false;
      QString shownWhenAsked, listedWhenAsked;
      QStringList afterFirstOk;
      bool openAfterFirstOk = false;
      WhenModal([&](QWidget* editor) {
        tc.field()->setText(typed);
        server->Stop();
        dialogs->onCall = [&](const platform::ScriptedDialogs::Call& c) {
          if (!c.text.contains("connection to the catalogue was lost") || openWhenAsked) return;
          openWhenAsked = editor->isVisible();
          shownWhenAsked = tc.field()->text();
          listedWhenAsked = listedName(tc.albumList ? Form1->sqlAlbumy : Form1->sqlKategorie);
          if (!stillDown) {
            EXPECT_TRUE(server->Restart());
          }
        };
        dialogs->messageAnswers << platform::mrRetry;
        tc.ok();
        afterFirstOk = MessageTexts();
        openAfterFirstOk = editor->isVisible();
        if (stillDown) {
          EXPECT_TRUE(server->Restart());
          dialogs->messageAnswers << platform::mrRetry;
        }
        tc.ok();
        if (editor->isVisible()) {  // not stored: let the test go on
          dialogs->messageAnswers << platform::mrNo;
          QMetaObject::invokeMethod(editor, "close", Qt::QueuedConnection);
        }
      });
      tc.open();
      dialogs->onCall = {};
      EXPECT_TRUE(openWhenAsked) << "said while the editor is open";
      EXPECT_EQ(shownWhenAsked, typed);
      if (tc.listed) {
        EXPECT_EQ(QStringList{listedWhenAsked}, before) << "the list shows what is stored";
      }
      EXPECT_TRUE(openAfterFirstOk);
      ASSERT_FALSE(afterFirstOk.isEmpty());
      EXPECT_TRUE(afterFirstOk.first().contains("connection to the catalogue was lost"))
          << afterFirstOk.join('|').toStdString();
      EXPECT_FALSE(afterFirstOk.join('|').contains("reading/writing")) << "no raw client message";
      EXPECT_EQ(LostMessages(), stillDown ? 2 : 1) << MessageTexts().join('|').toStdString();
      EXPECT_EQ(Committed(server->Name(db.Path()), tc.stored), QStringList{typed})
          << MessageTexts().join("|").toStdString();
    }
  }
}

// Price rows typed before the loss went with the old connection: said after
// the Retry, the lists show what is stored, and the next OK stores the rest.
TEST_F(LostConnection, AnAlbumsPriceRowsLostWithTheConnectionAreSaidAfterRetry) {
  OpenThroughServer();
  ASSERT_TRUE(Form1->sqlKategorie->Locate("ID", 2));
  int pricesAfterRetry = -1;
  WhenModal([&](QWidget*) {
    auto* f = offerdesk::Form_EditAlbum;
    f->DBAdvEdit1->setText("Typed");
    f->aPricelist_Add->trigger();
    f->sqlCennik->FieldByName("ILSTRON").SetInteger(10);
    f->sqlCennik->FieldByName("CENA").SetValue(99);
    f->sqlCennik->Post();
    server->Stop();
    dialogs->onCall = [&](const platform::ScriptedDialogs::Call& c) {
      if (c.text.contains("connection to the catalogue was lost")) {
        EXPECT_TRUE(server->Restart());
      }
    };
    dialogs->messageAnswers << platform::mrRetry;
    f->aOk->trigger();
    dialogs->onCall = {};
    pricesAfterRetry = f->sqlCennik->RowCount();
    f->aOk->trigger();
  });
  Form1->aAlbumEditExecute();
  ASSERT_EQ(MessageTexts().size(), 2) << MessageTexts().join('|').toStdString();
  EXPECT_EQ(LostMessages(), 1);
  EXPECT_TRUE(MessageTexts()[1].startsWith("The price list and the options show what the catalogue holds"));
  EXPECT_EQ(pricesAfterRetry, 0);
  EXPECT_EQ(Committed(server->Name(db.Path()), "select NAZWA from ALBUMY where ID = 10"), QStringList{"Typed"});
  EXPECT_EQ(Committed(server->Name(db.Path()), "select count(*) from CENNIK"), QStringList{"0"});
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

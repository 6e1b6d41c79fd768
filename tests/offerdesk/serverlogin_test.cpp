// A lab's own login on a server catalogue, given its rights by the role
// script that ships with the suite, as the README's server section sets it up.
#include <QAction>
#include <QFile>
#include <QTableView>

#include "catalogue_fixture.h"
#include "support/fbserver.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

QString RoleScript() {
  QFile f(QStringLiteral(VANTOR_SOURCE_DIR "/resources/db/offerdesk-role.sql"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ServerLogin : public CatalogueTest {
 protected:
  // The fixture's catalogue on the private server with the role script run,
  // the login LABDESK granted the role and the login STRANGER not.
  void Prepare(const QStringList& fill) {
    if (!testsupport::FirebirdServer::Installed()) GTEST_SKIP() << "firebird3.0-server is not installed";
    server = std::make_unique<testsupport::FirebirdServer>();
    ASSERT_EQ(server->Error().toStdString(), "");
    Execute(db.Path(), fill);
    name = server->Name(db.Path());
    ASSERT_NO_FATAL_FAILURE(RunRoleScript(name, RoleScript()));
    // One connection per login made: the server's user management keeps
    // only the first of several made in one transaction.
    Execute(name, {"create user LABDESK password 'desk-pass' using plugin Srp"});
    Execute(name, {"create user STRANGER password 'other-pass' using plugin Srp"});
    Execute(name, {"grant OFFERDESK to LABDESK"});
  }

  static void RunRoleScript(const QString& database, const QString& script) {
    ASSERT_FALSE(script.isEmpty());
    platform::Database admin;
    admin.SetDatabaseName(database);
    admin.Open();
    ASSERT_NO_THROW(platform::RunScript(admin, script));
  }

  // The settings file with the catalogue and a login, read as at start, then the catalogue opened.
  void ConnectAs(const QByteArray& login) {
    Form1->Resources().IBDatabase1->Close();
    Form1->InitFolders();  // a selected catalogue moved the settings folder
    WriteAll(IniPath(), "[Options]\nDatabase=" + name.toUtf8() + "\n[Database]\n" + login);
    Form1->ReadSettings();
    Form1->SetCaption("OfferDesk  -  []");
    dialogs->calls.clear();
    Form1->ConnectDatabase();
  }

  void TearDown() override {
    if (Form1) Form1->Resources().IBDatabase1->Close();
    CatalogueTest::TearDown();
  }

  std::unique_ptr<testsupport::FirebirdServer> server;
  QString name;
};

TEST_F(ServerLogin, ALoginGrantedTheRoleOpensAndEditsTheCatalogue) {
  QStringList fill = Categories(2);
  fill << Albums(1, 10, 2) << "insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('firma', 'kident', 'LAB')";
  ASSERT_NO_FATAL_FAILURE(Prepare(fill));
  if (!server) return;

  const struct {
    const char* what;
    QByteArray login;
    bool opens;
  } cases[] = {
      {"login with the role", "User=LABDESK\nPassword=desk-pass\nRole=OFFERDESK\n", true},
      {"login without the role named", "User=LABDESK\nPassword=desk-pass\n", false},
      {"login never granted the role", "User=STRANGER\nPassword=other-pass\nRole=OFFERDESK\n", false},
  };
  Form1->show();
  QApplication::processEvents();
  for (const auto& c : cases) {
    ConnectAs(c.login);
    if (!c.opens) {
      ASSERT_EQ(MessageTexts().size(), 1) << c.what;
      EXPECT_TRUE(MessageTexts()[0].startsWith("Cannot open:\n")) << c.what;
      EXPECT_EQ(Form1->Caption(), "OfferDesk  -  []") << c.what << ": no catalogue named while it did not open";
      continue;
    }
    ASSERT_TRUE(MessageTexts().isEmpty()) << c.what << ": " << MessageTexts().join('|').toStdString();
    EXPECT_EQ(Form1->Caption(), "OfferDesk  -  [" + name + "]");
    EXPECT_EQ(Form1->Resources().CompanyIdent, "LAB");
    EXPECT_EQ(Form1->sqlKategorie->RecordCount(), 2);
    EXPECT_EQ(Form1->sqlAlbumy->RecordCount(), 2);

    // Add a category (key from its generator), rename an album, delete the
    // first category (its albums go with it through the trigger).
    platform::DataSet& cats = *Form1->sqlKategorie;
    cats.Append();
    cats.FieldByName("KOLEJ").SetInteger(3);
    cats.FieldByName("NAZWA").SetString("Added by the lab");
    ASSERT_NO_THROW(cats.Post());
    EXPECT_TRUE(Form1->CommitWork());
    ASSERT_TRUE(cats.Locate("ID", 1));
    Form1->sqlAlbumy->Edit();
    Form1->sqlAlbumy->FieldByName("NAZWA").SetString("Renamed");
    ASSERT_NO_THROW(Form1->sqlAlbumy->Post());
    EXPECT_TRUE(Form1->CommitWork());
    EXPECT_EQ(Committed(name, "select NAZWA from ALBUMY where ID = 10"), QStringList{"Renamed"});
    ASSERT_NO_THROW(cats.Delete());
    EXPECT_TRUE(Form1->CommitWork());
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(Committed(name, "select NAZWA from KATEGORIE order by KOLEJ"),
              (QStringList{"C2", "Added by the lab"}));
    EXPECT_EQ(Committed(name, "select count(*) from ALBUMY"), QStringList{"0"});
  }
}

// A login the server accepts but that cannot read the catalogue: the
// attachment is given up and no command that needs the catalogue is offered,
// until "Database selection" opens one the login can read.
TEST_F(ServerLogin, ALoginThatCannotReadTheCatalogueIsDetachedAndOffersNoCommandOnIt) {
  ASSERT_NO_FATAL_FAILURE(Prepare(Categories(2) + Albums(1, 10, 2)));
  if (!server) return;
  // A second catalogue whose rights are given to every login.
  testsupport::TestDatabase readable;
  Execute(readable.Path(), Categories(2) + Albums(1, 10, 2));
  ASSERT_NO_FATAL_FAILURE(RunRoleScript(server->Name(readable.Path()),
                                        RoleScript().replace("TO ROLE OFFERDESK", "TO PUBLIC")));

  Form1->show();
  Form1->activateWindow();
  QApplication::processEvents();
  // Each command, whether it needs the catalogue, and whether it is offered
  // on a readable catalogue with its list's grid focused (the first of two
  // categories, the first of two albums).
  const struct {
    QAction* action;
    QTableView* grid;
    bool needsCatalogue;
    bool offered;
  } actions[] = {
      {Form1->aDatabase, nullptr, false, true},       {Form1->aDBSelect, nullptr, false, true},
      {Form1->aDBExport, nullptr, true, true},        {Form1->aDBImport, nullptr, true, true},
      {Form1->aMaterials, nullptr, true, true},       {Form1->aParameters, nullptr, true, true},
      {Form1->aCustomerData, nullptr, true, true},    {Form1->aInterface, nullptr, true, true},
      {Form1->aInstaller, nullptr, true, true},       {Form1->aCategAdd, Form1->DBAdvGrid1, true, true},
      {Form1->aCategEdit, Form1->DBAdvGrid1, true, true}, {Form1->aCategDelete, Form1->DBAdvGrid1, true, true},
      {Form1->aCategUp, Form1->DBAdvGrid1, true, false},  {Form1->aCategDown, Form1->DBAdvGrid1, true, true},
      {Form1->aAlbumAdd, Form1->DBAdvGrid2, true, true},  {Form1->aAlbumClone, Form1->DBAdvGrid2, true, true},
      {Form1->aAlbumEdit, Form1->DBAdvGrid2, true, true}, {Form1->aAlbumDelete, Form1->DBAdvGrid2, true, true},
      {Form1->aAlbumUp, Form1->DBAdvGrid2, true, false},  {Form1->aAlbumDown, Form1->DBAdvGrid2, true, true},
  };
  // The states with the focus in each grid.
  auto check = [&](bool readableOpen, const char* what) {
    for (QTableView* grid : {static_cast<QTableView*>(Form1->DBAdvGrid1), static_cast<QTableView*>(Form1->DBAdvGrid2)}) {
      grid->setFocus();
      QApplication::processEvents();
      ASSERT_TRUE(grid->hasFocus());
      Form1->UpdateActions();
      for (const auto& a : actions) {
        const bool expected =
            !a.needsCatalogue || (readableOpen && a.offered && (a.grid == nullptr || a.grid == grid));
        EXPECT_EQ(a.action->isEnabled(), expected)
            << what << ", " << grid->objectName().toStdString() << ": " << a.action->objectName().toStdString();
      }
    }
  };

  const struct {
    const char* what;
    QByteArray login;
  } cases[] = {
      {"login never granted the role", "User=STRANGER\nPassword=other-pass\nRole=OFFERDESK\n"},
      {"login without the role named", "User=LABDESK\nPassword=desk-pass\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConnectAs(c.login);
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_TRUE(MessageTexts()[0].contains("no permission for SELECT access")) << MessageTexts()[0].toStdString();
    EXPECT_FALSE(Form1->Resources().IBDatabase1->Connected()) << "the attachment is given up";
    EXPECT_EQ(Form1->Caption(), "OfferDesk  -  []");
    EXPECT_FALSE(Form1->Attached()) << "a command run anyway does not reach the catalogue";
    ASSERT_NO_FATAL_FAILURE(check(false, "unreadable"));

    dialogs->calls.clear();
    dialogs->openAnswers << QStringList{server->Name(readable.Path())};
    Form1->aDBSelectExecute();
    ASSERT_TRUE(Form1->Resources().IBDatabase1->Connected()) << MessageTexts().join('|').toStdString();
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join('|').toStdString();
    EXPECT_EQ(Form1->Caption(), "OfferDesk  -  [" + server->Name(readable.Path()) + "]");
    EXPECT_EQ(Form1->sqlKategorie->RecordCount(), 2);
    ASSERT_NO_FATAL_FAILURE(check(true, "readable"));
  }
}

}  // namespace

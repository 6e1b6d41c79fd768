// A lab's own login on a server catalogue, given its rights by the role
// script that ships with the suite, as the README's server section sets it up.
#include <QFile>

#include "catalogue_fixture.h"
#include "support/fbserver.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

QString RoleScript() {
  QFile f(QStringLiteral(VANTOR_SOURCE_DIR "/resources/db/offerdesk-role.sql"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ServerLogin : public CatalogueTest {};

TEST_F(ServerLogin, ALoginGrantedTheRoleOpensAndEditsTheCatalogue) {
  if (!testsupport::FirebirdServer::Installed()) GTEST_SKIP() << "firebird3.0-server is not installed";
  testsupport::FirebirdServer server;
  ASSERT_EQ(server.Error().toStdString(), "");
  QStringList fill = Categories(2);
  fill << Albums(1, 10, 2) << "insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('firma', 'kident', 'LAB')";
  Execute(db.Path(), fill);
  const QString name = server.Name(db.Path());

  const QString script = RoleScript();
  ASSERT_FALSE(script.isEmpty());
  {
    platform::Database admin;
    admin.SetDatabaseName(name);
    admin.Open();
    ASSERT_NO_THROW(platform::RunScript(admin, script));
  }
  Execute(name, {"create user LABDESK password 'desk-pass' using plugin Srp",
                         "create user STRANGER password 'other-pass' using plugin Srp", "grant OFFERDESK to LABDESK"});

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
    Form1->Resources().IBDatabase1->Close();
    WriteAll(IniPath(), "[Options]\nDatabase=" + name.toUtf8() + "\n[Database]\n" + c.login);
    Form1->ReadSettings();
    Form1->SetCaption("OfferDesk  -  []");
    dialogs->calls.clear();
    Form1->ConnectDatabase();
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
  Form1->Resources().IBDatabase1->Close();
}

}  // namespace

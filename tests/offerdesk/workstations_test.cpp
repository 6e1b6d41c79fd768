// Two workstations on one catalogue, seen from the first one's windows: an
// editor's OK over a record the other one changed meanwhile is refused with
// text 1022 and stays open; the lists show the other one's rows again when
// the window is active again and before Add, Delete and the moves; closed
// lists leave no album description behind.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "catalogue_fixture.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/editsave.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

int CurrentId(platform::DataSet* ds) { return offerdesk::CurrentInt(ds, "ID"); }

class Workstations : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    WriteLanguage(QString::fromUtf8(kCatalogueTexts) + "1022=Changed elsewhere.\r\n");
    common::FunPublic->LoadLanguage();
  }
  // The other workstation stores and commits.
  void Other(const QStringList& statements) { Execute(db.Path(), statements); }
};

TEST_F(Workstations, AnEditorsOkOverAChangedRecordIsRefusedAndCanBeAppliedAgain) {
  Open(Categories(1) + Albums(1, 10, 1) +
       QStringList{"insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 1, 'M1', 'K')"});
  struct Case {
    const char* what;
    std::function<void()> open;          // puts the row into edit state and shows the editor
    std::function<void(const QString&)> type;  // into the shown editor's name field
    QAction* ok;
    QString change;  // by the other workstation while the editor is open
    QString check;   // the stored name and the other workstation's column
    QString afterRefusal, afterSecondOk;
  };
  const Case cases[] = {
      {"category",
       [] { Form1->aCategEditExecute(); },
       [](const QString& s) { offerdesk::Form_EditCategory->DBAdvEdit1->setText(s); },
       offerdesk::Form_EditCategory->aOk, "update KATEGORIE set KOLEJ = 5 where ID = 1",
       "select NAZWA, KOLEJ from KATEGORIE", "C1:5", "Mine:5"},
      {"album",
       [] {
         Form1->sqlAlbumy->Locate("ID", 10);
         Form1->aAlbumEditExecute();
       },
       [](const QString& s) { offerdesk::Form_EditAlbum->DBAdvEdit1->setText(s); }, offerdesk::Form_EditAlbum->aOk,
       // The editor writes all its fields at every OK: the size the user left
       // alone is the other workstation's after the second OK too.
       "update ALBUMY set NAZWA = 'Theirs', SZER = 333, KOLEJ = 3 where ID = 10",
       "select NAZWA, SZER, KOLEJ from ALBUMY", "Theirs:333:3", "Mine:333:3"},
      {"material",
       [] {
         offerdesk::Form_Materials->show();
         offerdesk::Form_Materials->sqlMaterialy->Open();
         offerdesk::Form_Materials->aEditExecute();
       },
       [](const QString& s) { offerdesk::Form_MaterialsEdit->DBAdvEdit1->setText(s); },
       offerdesk::Form_MaterialsEdit->aOk, "update SKORY set UKLAD = 'R' where ID = 1",
       "select NAZWA, UKLAD from SKORY", "M1:R", "Mine:R"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    dialogs->calls.clear();
    QStringList messages;
    bool stayedOpen = false;
    QString stored;
    WhenModal([&](QWidget* editor) {
      tc.type("Mine");
      Other({tc.change});
      tc.ok->trigger();
      messages = MessageTexts();
      stayedOpen = editor->isVisible();
      stored = Rows(tc.check).join('|');
      tc.ok->trigger();  // applied again
    });
    tc.open();
    EXPECT_EQ(messages, QStringList{"Changed elsewhere."});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(stored, tc.afterRefusal) << "nothing written, nothing reverted";
    EXPECT_EQ(Rows(tc.check).join('|'), tc.afterSecondOk);
    EXPECT_EQ(MessageTexts().size(), 1) << "the second OK saves";
  }
  offerdesk::Form_Materials->hide();
}

TEST_F(Workstations, DeletingARecordChangedOrDeletedElsewhereIsRefusedAndTheListReadAgain) {
  Open(Categories(3) + Albums(1, 10, 2));
  Form1->sqlKategorie->Locate("ID", 1);
  Form1->sqlAlbumy->Locate("ID", 11);
  Form1->DBAdvGrid2->setFocus();
  // Changed after the list was read, before the delete: the re-read before the
  // question shows it, so the delete that follows is of what the user saw.
  Other({"update ALBUMY set NAZWA = 'Theirs' where ID = 11"});
  dialogs->messageAnswers << platform::mrYes;
  Form1->aAlbumDeleteExecute();
  EXPECT_EQ(Rows("select ID from ALBUMY order by ID"), QStringList{"10"});

  // Deleted elsewhere: said, nothing deleted, the list without it.
  Form1->sqlKategorie->Locate("ID", 2);
  Other({"delete from KATEGORIE where ID = 2"});
  dialogs->calls.clear();
  dialogs->messageAnswers << platform::mrYes;
  Form1->aCategDeleteExecute();
  EXPECT_EQ(MessageTexts(), QStringList{"Changed elsewhere."}) << "no question about another row";
  EXPECT_EQ(Rows("select ID, KOLEJ from KATEGORIE order by ID"), (QStringList{"1:1", "3:3"}));
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 2);
}

TEST_F(Workstations, TheListsShowTheOtherWorkstationsRowsWhenActiveAgainAndBeforeAdd) {
  Open(Categories(3) + Albums(2, 20, 2));
  Form1->sqlKategorie->Locate("ID", 2);
  Form1->sqlAlbumy->Locate("ID", 21);
  Other({"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (4, 4, 'C4')",
         "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (22, 2, 3, 'A22')"});
  // Another window takes the activation, then the main window has it back.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  QApplication::processEvents();
  Form1->activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 4);
  EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 3);
  EXPECT_EQ(CurrentId(Form1->sqlKategorie), 2) << "on the same rows";
  EXPECT_EQ(CurrentId(Form1->sqlAlbumy), 21);

  Other({"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (5, 5, 'C5')"});
  WhenModal([](QWidget*) {
    offerdesk::Form_EditCategory->DBAdvEdit1->setText("Mine");
    offerdesk::Form_EditCategory->aOk->trigger();
  });
  Form1->aCategAddExecute();
  EXPECT_EQ(Rows("select KOLEJ from KATEGORIE where NAZWA = 'Mine'"), QStringList{"6"});
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 6);
}

TEST_F(Workstations, ClosedListsLeaveNoAlbumDescriptionOrIconBehind) {
  Open(Categories(1) + Albums(1, 10, 1));
  ASSERT_FALSE(Form1->HTMLabel1->text().isEmpty());
  Form1->Resources().IBDatabase1->Close();  // as backup, restore and selection do
  EXPECT_TRUE(Form1->HTMLabel1->text().isEmpty());
  EXPECT_TRUE(Form1->DBText2->text().isEmpty());
  // A failed selection leaves the lists closed as well.
  Form1->Resources().DatabasePath = db.Path() + ".missing";
  Form1->ConnectDatabase();
  EXPECT_TRUE(Form1->HTMLabel1->text().isEmpty());
}

}  // namespace

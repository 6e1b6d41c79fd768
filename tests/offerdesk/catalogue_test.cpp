// The catalogue window on a real catalogue database.
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "catalogue_fixture.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "platform/db/fbmodel.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

// Reads the ID field of the data set's current row; the tests use it to check which row a data set
// sits on after an action.
int CurrentId(platform::DataSet* ds) { return ds->FieldByName("ID").AsInteger(); }

TEST_F(CatalogueTest, OpensOnTheFirstCategoryWithItsAlbumsNameAndDescription) {
  // Category 1 gets albums 10 and 11, category 2 gets albums 20 to 22. Album 10's description is
  // then given a CR LF line break and an anchor, so the label has two lines to lay out.
  Open(Categories(2) + Albums(1, 10, 2) + Albums(2, 20, 3) +
       QStringList{"update ALBUMY set OPIS = 'First line' || ascii_char(13) || ascii_char(10) || "
                   "'<a href=\"http://lab.example\">Lab</a>' where ID = 10"});
  // The category grid shows both categories, but the album grid shows only the two albums of
  // category 1, the category the window opens on.
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 2);
  EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 2);
  EXPECT_EQ(Form1->DBText1->text(), "C1");
  EXPECT_EQ(Form1->DBText2->text(), "A10");
  // Each line of OPIS becomes its own centred paragraph, split at the CR LF. The anchor markup is
  // passed through unchanged.
  EXPECT_EQ(Form1->HTMLabel1->text(),
            "<P align=\"center\">First line</P><P align=\"center\"><a href=\"http://lab.example\">Lab</a></P>");

  Form1->sqlKategorie->Next();  // the album list follows the category
  EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 3);
  EXPECT_EQ(Form1->DBText2->text(), "A20");
  // Album 20's description is a single line, so the label holds a single paragraph.
  EXPECT_EQ(Form1->HTMLabel1->text(), "<P align=\"center\">line 20</P>");
}

// Each shared shortcut is sent to each grid in turn. Spies on both actions of the pair check that
// only the action of the focused panel fires.
TEST_F(CatalogueTest, SharedShortcutsReachOnlyThePanelWithTheFocus) {
  Open(Categories(3) + Albums(2, 10, 3));
  // The middle rows of both lists have a row above and below, so both Up and Down are enabled.
  Form1->sqlKategorie->Locate("ID", 2);
  Form1->sqlAlbumy->Locate("ID", 11);
  // Each entry gives the key and modifiers to send, the category and album actions that share the
  // key, and whether the key opens a modal editor that must be closed.
  struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QAction* category;
    QAction* album;
    bool opensEditor;
  };
  const Key keys[] = {
      {"Del", Qt::Key_Delete, Qt::NoModifier, Form1->aCategDelete, Form1->aAlbumDelete, false},
      {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, Form1->aCategUp, Form1->aAlbumUp, false},
      {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, Form1->aCategDown, Form1->aAlbumDown, false},
      {"Enter", Qt::Key_Return, Qt::NoModifier, Form1->aCategEdit, Form1->aAlbumEdit, true},
      {"Ins", Qt::Key_Insert, Qt::NoModifier, Form1->aCategAdd, Form1->aAlbumAdd, true},
  };
  // The category grid is tried first, then the album grid. The casts give both entries of the
  // initializer list the same element type.
  for (QTableView* grid : {static_cast<QTableView*>(Form1->DBAdvGrid1), static_cast<QTableView*>(Form1->DBAdvGrid2)}) {
    for (const Key& k : keys) {
      SCOPED_TRACE(grid->objectName().toStdString() + " " + k.name);
      // Rows with a neighbour above and below, whatever the last key did.
      Form1->sqlKategorie->Locate("ID", 2);
      Form1->sqlAlbumy->Locate("ID", 11);
      Form1->activateWindow();  // back from the editor the last key opened
      QApplication::processEvents();
      grid->setFocus();
      QApplication::processEvents();
      ASSERT_TRUE(grid->hasFocus());
      // Coming back from a modal editor the window system activates the window,
      // whose activation handler refreshes the actions; offscreen it stays put.
      Form1->UpdateActions();
      // The spies are created after UpdateActions, so they count only the triggers caused by the
      // key press.
      QSignalSpy category(k.category, &QAction::triggered), album(k.album, &QAction::triggered);
      // Editors opened by Ins and Enter are closed again; Del is answered No.
      if (k.opensEditor) WhenModal([](QWidget* w) { w->close(); });
      // The key goes to the grid widget itself, so which action fires depends on the focused panel
      // and not on the window.
      QTest::keyClick(grid, k.key, k.mods);
      QApplication::processEvents();
      const bool onCategories = grid == Form1->DBAdvGrid1;
      // On the category grid the category action must fire once and the album action never; on the
      // album grid it is the other way round.
      EXPECT_EQ(category.count(), onCategories ? 1 : 0);
      EXPECT_EQ(album.count(), onCategories ? 0 : 1);
      // Any modal dialog still open is closed, so the next key starts from the main window.
      if (QWidget* left = QApplication::activeModalWidget()) left->close();
    }
  }
  // Up then down of each list leaves the order as it was, committed.
  EXPECT_EQ(Rows("select ID, KOLEJ from KATEGORIE order by ID"), (QStringList{"1:1", "2:2", "3:3"}));
  // Ctrl+Up first swaps album 11 with album 10, and Ctrl+Down, after album 11 is located again,
  // swaps it back. Both lists therefore read 1, 2, 3 again.
  EXPECT_EQ(Rows("select ID, KOLEJ from ALBUMY order by ID"), (QStringList{"10:1", "11:2", "12:3"}));
  // Only the two Del presses raise a message. The editors opened by Enter and Ins are not counted
  // as messages.
  EXPECT_EQ(dialogs->Count("message"), 2) << "one delete question per panel";
}

TEST_F(CatalogueTest, MovesAreCommittedAndTheFirstRowCannotGoUp) {
  Open(Categories(3) + Albums(1, 10, 3));
  Form1->DBAdvGrid1->setFocus();
  Form1->UpdateActions();
  // The first category has KOLEJ 1, so Up is disabled for it while Down is enabled.
  EXPECT_FALSE(Form1->aCategUp->isEnabled()) << "KOLEJ 1";
  EXPECT_TRUE(Form1->aCategDown->isEnabled());
  // Moving category 1 down swaps its KOLEJ with category 2's, so ordering by KOLEJ gives 2, 1, 3.
  Form1->aCategDownExecute();
  EXPECT_EQ(Rows("select ID from KATEGORIE order by KOLEJ"), (QStringList{"2", "1", "3"}));
  EXPECT_EQ(CurrentId(Form1->sqlKategorie), 1) << "the moved row stays selected";
  // Now at position 2, the moved category may go up. The test expects this without calling
  // UpdateActions again.
  EXPECT_TRUE(Form1->aCategUp->isEnabled());

  Form1->sqlKategorie->Locate("ID", 1);
  Form1->sqlAlbumy->Last();
  // Album 12, the last one, moves up and swaps with album 11, giving 10, 12, 11.
  Form1->aAlbumUpExecute();
  EXPECT_EQ(Rows("select ID from ALBUMY order by KOLEJ"), (QStringList{"10", "12", "11"}));
}

TEST_F(CatalogueTest, AddedCategoryTakesTheNextPositionAndIsCommitted) {
  // With five categories seeded, the new one is expected at KOLEJ 6, one past the largest.
  Open(Categories(5));
  // While modal, the category editor is given a name and confirmed through its OK action.
  WhenModal([](QWidget* editor) {
    auto* f = static_cast<offerdesk::TForm_EditCategory*>(editor);
    f->DBAdvEdit1->setText("Weddings");
    f->aOk->trigger();
  });
  Form1->aCategAddExecute();
  EXPECT_EQ(Rows("select KOLEJ, NAZWA from KATEGORIE where NAZWA = 'Weddings'"), QStringList{"6:Weddings"});
  // The category grid now holds six rows and is positioned on the new category.
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 6);
  EXPECT_EQ(Form1->DBText1->text(), "Weddings");
}

TEST_F(CatalogueTest, NewAlbumTakesItsDefaultsOrTheSelectedAlbumsValues) {
  Open(Categories(2) + Albums(1, 10, 3));
  struct Case {
    int category, selected;
    QString expected;  // KOLEJ:SZER:WYS:DPI:PARAMS of the new row
  };
  // In the first case category 2 has no albums and none is selected, so the new album takes the
  // defaults: KOLEJ 1, 210 by 297, 300 DPI and empty PARAMS. In the second case category 1 has
  // three albums and album 11 is selected. The new album gets KOLEJ 4 and copies album 11's sizes,
  // DPI and PARAMS.
  const Case cases[] = {{2, 0, "1:210:297:300:"}, {1, 11, "4:101:201:251:P11"}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.category);
    Form1->sqlKategorie->Locate("ID", tc.category);
    // A zero selection leaves the album list where locating the category put it.
    if (tc.selected) Form1->sqlAlbumy->Locate("ID", tc.selected);
    QString seen;
    int newId = 0;
    // The album editor's own work (posting and committing) done by hand.
    WhenModal([&](QWidget*) {
      platform::DataSet* ds = Form1->sqlAlbumy;
      // The key is read while the editor is open, which shows that the row already has an ID
      // before it is posted.
      newId = CurrentId(ds);
      seen = QStringList{ds->FieldByName("KOLEJ").AsString(), ds->FieldByName("SZER").AsString(),
                         ds->FieldByName("WYS").AsString(), ds->FieldByName("DPI").AsString(),
                         ds->FieldByName("PARAMS").AsString()}
                 .join(':');
      ds->FieldByName("NAZWA").SetString("New");
      ds->Post();
      Form1->CommitWork();
      // The editor is closed with OK so that aAlbumAddExecute returns.
      offerdesk::Form_EditAlbum->SetModalResult(platform::mrOk);
    });
    Form1->aAlbumAddExecute();
    EXPECT_EQ(seen, tc.expected);
    EXPECT_NE(newId, 0) << "the key is taken when the row is created";
    EXPECT_EQ(CurrentId(Form1->sqlAlbumy), newId) << "back on the new album";
    // The new album belongs to the category that was current when Add ran.
    EXPECT_EQ(Rows("select KATEGORIAID from ALBUMY where ID = " + QString::number(newId)),
              QStringList{QString::number(tc.category)});
  }
}

TEST_F(CatalogueTest, DeletingRenumbersCommitsAndSelectsTheNextRow) {
  Open(Categories(1) + Albums(1, 10, 3));
  Form1->sqlAlbumy->Locate("ID", 11);
  // The queued answer is used by the first message dialog that is shown.
  dialogs->messageAnswers << platform::mrYes;
  Form1->aAlbumDeleteExecute();
  ASSERT_EQ(dialogs->Count("message"), 1);
  const auto question = dialogs->Of("message").first();
  EXPECT_EQ(question.text, "Delete album?\nPrices stay.") << "texts #1017 and #1018";
  EXPECT_EQ(question.caption, "Album");
  // The default button is No, so confirming the dialog without choosing keeps the album.
  EXPECT_EQ(question.defaultButton, unsigned(platform::mbNo));
  // Album 11, the middle one, is gone, and album 12 is renumbered from KOLEJ 3 to 2 to close the
  // gap.
  EXPECT_EQ(Rows("select ID, KOLEJ from ALBUMY order by ID"), (QStringList{"10:1", "12:2"}));
  // The selection moves to the row that followed the deleted one.
  EXPECT_EQ(CurrentId(Form1->sqlAlbumy), 12);
  EXPECT_EQ(Form1->DBText2->text(), "A12") << "the scroll handler ran";

  // No keeps everything.
  dialogs->messageAnswers << platform::mrNo;
  // The No answer is queued for the category question, so the only category stays.
  Form1->aCategDeleteExecute();
  EXPECT_EQ(Rows("select count(*) from KATEGORIE"), QStringList{"1"});
}

// The catalogue's triggers delete a category's album templates and an album's
// price list and options with the row: the shipped questions say so, the
// category's with the number of album templates that go.
class DeleteQuestionTest : public CatalogueTest {
 protected:
  // The shipped language file is copied into the program's Lang folder and loaded, so the delete
  // questions use its texts.
  void SetUp() override {
    CatalogueTest::SetUp();
    WriteAll(programDir.path() + "/Lang/OfferDesk.lang", ReadAll(VANTOR_SOURCE_DIR "/resources/Lang/OfferDesk.lang"));
    common::FunPublic->LoadLanguage();
  }
};

TEST_F(DeleteQuestionTest, CategoryQuestionCountsTheAlbumTemplatesThatGoWithIt) {
  // Category 1 without albums, 2 with one, 3 with three; 4 keeps its album throughout.
  Open(Categories(4) + Albums(2, 20, 1) + Albums(3, 30, 3) + Albums(4, 40, 1));
  const struct {
    int category, albums;
  } cases[] = {{1, 0}, {2, 1}, {3, 3}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.category);
    const QString expected = "Delete the selected category?\nIts album templates are deleted with it: " +
                             QString::number(tc.albums) + ".";
    const QString id = QString::number(tc.category);
    // Asks to delete the category and answers; the question is checked.
    auto deleteAnswering = [&](int answer) {
      ASSERT_TRUE(Form1->sqlKategorie->Locate("ID", tc.category));
      dialogs->calls.clear();
      dialogs->messageAnswers << answer;
      Form1->aCategDeleteExecute();
      ASSERT_EQ(dialogs->Count("message"), 1);
      EXPECT_EQ(dialogs->Of("message")[0].text, expected);
      EXPECT_EQ(dialogs->Of("message")[0].caption, "Delete category");
    };
    // The album table is recorded before the No answer, to show that No leaves every album and its
    // owner as they were.
    const QStringList before = Rows("select ID, KATEGORIAID from ALBUMY order by ID");
    deleteAnswering(platform::mrNo);
    EXPECT_EQ(Rows("select count(*) from KATEGORIE where ID = " + id), QStringList{"1"});
    EXPECT_EQ(Rows("select ID, KATEGORIAID from ALBUMY order by ID"), before) << "No changes nothing";

    // Yes removes the category together with all of its albums.
    deleteAnswering(platform::mrYes);
    EXPECT_EQ(Rows("select count(*) from KATEGORIE where ID = " + id), QStringList{"0"});
    EXPECT_EQ(Rows("select count(*) from ALBUMY where KATEGORIAID = " + id), QStringList{"0"});
  }
  // After categories 1 to 3 are deleted, only category 4's album 40 is left.
  EXPECT_EQ(Rows("select ID, KATEGORIAID from ALBUMY"), QStringList{"40:4"});
}

TEST_F(DeleteQuestionTest, AlbumQuestionSaysItsPriceListAndOptionsGoWithIt) {
  // Albums 10 and 11 each get one price row and one option. Each option gets one value, linked
  // through the option's ID (value 1 to option 1, value 2 to option 2).
  Open(Categories(1) + Albums(1, 10, 2) +
       QStringList{"insert into CENNIK (ID, ALBUMID, ILSTRON, CENA) values (1, 10, 20, 5)",
                   "insert into CENNIK (ID, ALBUMID, ILSTRON, CENA) values (2, 11, 20, 6)",
                   "insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (1, 10, 'Box', 'A')",
                   "insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (2, 11, 'Box', 'A')",
                   "insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (1, 1, 'Red', 1)",
                   "insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (2, 2, 'Red', 1)"});
  // The owners of the price, option and value rows left, in order.
  const QString kept =
      "select (select list(ALBUMID) from (select ALBUMID from CENNIK order by 1)), "
      "(select list(ALBUMID) from (select ALBUMID from ALBUMOPCJE1 order by 1)), "
      "(select list(ALBUMOPCJA1ID) from (select ALBUMOPCJA1ID from ALBUMOPCJE2 order by 1)) from RDB$DATABASE";
  const QString expected = "Delete the selected album template?\nIts price list and options are deleted with it.";
  ASSERT_TRUE(Form1->sqlAlbumy->Locate("ID", 10));
  dialogs->messageAnswers << platform::mrNo;
  Form1->aAlbumDeleteExecute();
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message")[0].text, expected);
  EXPECT_EQ(Rows("select ID from ALBUMY order by ID"), (QStringList{"10", "11"}));
  // Each column of kept lists its owners in ascending order, joined by commas, and the three
  // columns are joined by colons. After No, both albums still own a price row and an option, and
  // both options still own a value.
  EXPECT_EQ(Rows(kept), QStringList{"10,11:10,11:1,2"});

  ASSERT_TRUE(Form1->sqlAlbumy->Locate("ID", 10));
  dialogs->messageAnswers << platform::mrYes;
  Form1->aAlbumDeleteExecute();
  EXPECT_EQ(Rows("select ID from ALBUMY"), QStringList{"11"});
  // Deleting album 10 removes its price row, option 1 and option 1's value. What is left is owned
  // by album 11 and option 2.
  EXPECT_EQ(Rows(kept), QStringList{"11:11:2"});
}

TEST_F(CatalogueTest, ADeleteTheDatabaseRefusesIsLoggedAndTheListStaysUsable) {
  // The trigger raises E_KEEP before any delete of a category, so every category delete fails in
  // the database.
  Open(Categories(3) + Albums(2, 20, 2) +
       QStringList{"create exception E_KEEP 'category in use'",
                   "create trigger KEEP_CATEGORIES for KATEGORIE before delete as begin exception E_KEEP; end"});
  Form1->sqlKategorie->Locate("ID", 1);
  dialogs->messageAnswers << platform::mrYes;
  Form1->aCategDeleteExecute();
  // The refused delete is logged under this tag, together with the exception's message.
  EXPECT_TRUE(LogText().contains("[U1.aCDE.681]")) << LogText().toStdString();
  EXPECT_TRUE(LogText().contains("category in use"));
  // All categories keep their KOLEJ, so no renumbering follows a failed delete.
  EXPECT_EQ(Rows("select ID, KOLEJ from KATEGORIE order by ID"), (QStringList{"1:1", "2:2", "3:3"}));
  // The scroll handler is attached again: moving opens the next category's albums.
  Form1->sqlKategorie->Locate("ID", 2);
  // Category 2 has two albums, so two album rows show that moving the category list still reloads
  // the albums.
  EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 2);
}

TEST_F(CatalogueTest, DescriptionLinksOpenOnlyWebAndMailTargets) {
  Open();
  const struct {
    const char* link;
    const char* opened;  // nullptr: ignored and logged
  } cases[] = {
      {"http://lab.example/offer", "http://lab.example/offer"},
      {"https://lab.example", "https://lab.example"},
      {"www.lab.example", "http://www.lab.example"},
      {"mailto:orders@lab.example", "mailto:orders@lab.example"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"/usr/bin/xterm", nullptr},
      {"calc.exe", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    dialogs->calls.clear();
    Form1->HTMLabel1AnchorClick(c.link);
    // No link may start a process, whether it is opened or refused.
    EXPECT_EQ(dialogs->Count("process"), 0);
    if (c.opened) {
      ASSERT_EQ(dialogs->Count("url"), 1);
      EXPECT_EQ(dialogs->Of("url").first().text, QString(c.opened));
    } else {
      EXPECT_EQ(dialogs->Count("url"), 0);
      EXPECT_TRUE(LogText().contains(c.link));
    }
  }
}

TEST_F(CatalogueTest, RightClickSelectsTheRowUnderThePointerBeforeTheMenu) {
  Open(Categories(1) + Albums(1, 10, 4));
  QTableView* grid = Form1->DBAdvGrid2;
  grid->setFocus();
  QApplication::processEvents();
  // The centre of row 2, column 1, is the third album, ID 12.
  const QPoint at = grid->visualRect(grid->model()->index(2, 1)).center();
  bool albumShownWhenMenuOpened = false;
  // When the menu is about to show, the handler records whether album 12 is already current and
  // Delete is enabled. It then closes the menu on the next event-loop turn, so the event returns.
  QObject::connect(Form1->popupAlbumy, &QMenu::aboutToShow, [&] {
    albumShownWhenMenuOpened = CurrentId(Form1->sqlAlbumy) == 12 && Form1->aAlbumDelete->isEnabled();
    QTimer::singleShot(0, Form1->popupAlbumy, &QMenu::close);
  });
  // The event carries the point in viewport coordinates and also mapped to global coordinates, as
  // a mouse right-click would.
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
  // The event goes to the viewport, because the table view receives its mouse events there.
  QApplication::sendEvent(grid->viewport(), &e);
  EXPECT_TRUE(albumShownWhenMenuOpened);
  EXPECT_EQ(CurrentId(Form1->sqlAlbumy), 12);
}

}  // namespace

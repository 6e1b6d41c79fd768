// The album template editor and album cloning on a real catalogue database.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

#include "offerdesk/catalogue_fixture.h"
#include "common/minihtml.h"
#include "common/pictures.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/album/Unit_edithtmltext.h"
#include "offerdesk/album/advspinedit.h"
#include "offerdesk/album/albumcover.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/fbmodel.h"

using namespace odtest;
using offerdesk::Form1;
using offerdesk::Form_EditAlbum;

namespace {

// Language entries appended to the catalogue texts in SetUp, keyed by number and separated by CR
// LF; the messages the tests compare, such as "Save the album?" and the two field refusals, come
// from here, with %s and %d filled in by the editor.
const char* kAlbumTexts =
    "1020=copy\r\n1021=Cloning failed.\r\n"
    "3001=Album\r\n3002=Card\r\n3003=Spread\r\n3004=Save the album?\r\n"
    "3005=Field \"%s\" too long: %d of %d.\r\n3006=Template settings\r\n3008=Field \"%s\" needs a size.\r\n";

// Lines joined and ended by CR LF, as the template text is stored.
QString Crlf(const QStringList& lines) { return lines.join("\r\n") + "\r\n"; }

// An empty template of a 210 by 297 album with two-page spreads, saved at once.
const QStringList kEmptySaved{
    "[Rozkladowka]", "Podwojna=1", "Zszywka=0", "ZszywkaSzer=10", "Wciecie=1", "Kalendarz=0", "DefBgColor=FFFFFF",
    "MBZew=10", "MBWew=10", "Spad=0", "SpadRysuj=0", "ObWyk=0", "ObWykRysuj=0", "", "[Cennik]", "UkryjCeny=0", "",
    "[Inne]", "DefGridDensityX=50", "DefGridDensityY=35", "ALModel=NEDN58"};

// Every key written, a photographic cover with two photos; 200 by 300 page.
const QStringList kFullTemplate{
    "[Rozkladowka]", "Podwojna=1", "Zszywka=1", "ZszywkaSzer=12", "Wciecie=0", "Kalendarz=1", "DefBgColor=FF0000",
    "MBZew=5", "MBWew=6", "Spad=3", "SpadRysuj=2", "ObWyk=4", "ObWykRysuj=5", "", "[Okladka]", "Szerokosc=420",
    "Wysokosc=310", "GrzbietSzer=8", "Rodzaj=FOTO", "MBZew=11", "MBWew=12", "Spad=2", "SpadRysuj=1", "ObWyk=1",
    "ObWykRysuj=3", "WewStrona=EDIT", "CovInsColor=00FF00", "FotkaIlosc=2", "FotkaPozRozm1=0;0;100;80",
    "FotkaPozRozm2=-50;20;30;40", "", "[Cennik]", "UkryjCeny=1", "", "[Inne]", "DefGridDensityX=40",
    "DefGridDensityY=30", "ALModel=FEDM57"};

// Builds an SQL string literal from text: single quotes are doubled, then each CR LF is cut out
// and rejoined with ascii_char(13) || ascii_char(10), so the line breaks survive inside a one-line
// statement; for example a'b CR LF c becomes 'a''b' || ascii_char(13) || ascii_char(10) || 'c'.
QString Sql(const QString& s) {
  QString q = s;
  q.replace("'", "''");
  // Runs after the quote doubling so the quotes this concatenation adds are not doubled
  // themselves; an empty input still yields the literal '' rather than null.
  q.replace("\r\n", "' || ascii_char(13) || ascii_char(10) || '");
  return "'" + q + "'";
}

// Fixture for the album editor tests: the catalogue database of CatalogueTest plus the album
// texts, with helpers that insert album 10 and run the modal editor on it.
class AlbumEditor : public CatalogueTest {
 protected:
  // The base setup comes first, then the album texts are written next to the catalogue texts and
  // the language is reloaded, so the editor's captions and messages resolve to kAlbumTexts.
  void SetUp() override {
    CatalogueTest::SetUp();
    WriteLanguage(QString::fromUtf8(kCatalogueTexts) + kAlbumTexts);
    common::FunPublic->LoadLanguage();
  }

  // One category with album 10 (210 by 297) holding `params`.
  void OpenAlbum(const QString& params, const QStringList& more = {}) {
    // The generator restart makes any album the code creates get an ID from 100 up, clear of the
    // fixed ID 10; the statements in `more` run after the album is inserted.
    Open(Categories(1) + QStringList{"alter sequence GEN_ALBUMY_ID restart with 100",
                                     "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA, OPIS, SZER, WYS, DPI, PARAMS) "
                                     "values (10, 1, 1, 'A10', 'About', 210, 297, 300, " +
                                         Sql(params) + ")"} +
         more);
  }

  // Edits the current album: `fn` runs inside the shown editor.
  int Edit(std::function<void()> fn) {
    // The modal callback is registered before ShowModal because ShowModal blocks until the editor
    // closes; `fn` must therefore close it through OK, Cancel or close(), and the modal result
    // (mrOk, mrCancel) is returned. sqlAlbumy is put in edit state first.
    WhenModal([fn](QWidget*) { fn(); });
    Form1->sqlAlbumy->Edit();
    return Form_EditAlbum->ShowModal();
  }

  // The current index is moved before the data is set so the grid's dataset row follows the cell;
  // ASSERT_TRUE here returns only from this helper, not from the calling test.
  static void SetCell(platform::TDBGrid* grid, int row, int column, const QVariant& v) {
    grid->setCurrentIndex(grid->model()->index(row, column));
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(row, column), v));
  }
};

// For each case a fresh database holds album 10 with the given size and template text, the editor
// is opened and confirmed untouched, and the mask label and committed PARAMS are compared: no text
// comes back as the full default template, every key comes back unchanged.
TEST_F(AlbumEditor, TemplateTextRoundTripsThroughTheEditor) {
  struct Case {
    const char* what;
    QStringList stored;
    QString size;  // SZER:WYS
    QStringList saved;
    // Text expected in Label19 while the editor is shown.
    QString mask;
  };
  const Case cases[] = {
      {"empty text", {}, "210:297", kEmptySaved, "*.NEDN58.scenar"},
      {"every key", kFullTemplate, "200:300", kFullTemplate, "*.FEDM57.scenar"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    // A database of its own per case, so the committed text compared is only this case's.
    testsupport::TestDatabase fresh;
    // The current connection is closed before DatabasePath is pointed at the new file and
    // ConnectDatabase reopens it.
    if (Form1->Resources().IBDatabase1->Connected()) Form1->Resources().IBDatabase1->Close();
    // "210:297" splits into width and height, which go straight into the insert.
    const QStringList size = tc.size.split(':');
    // An empty stored list becomes SQL null rather than Sql's empty literal, so the editor meets a
    // missing template text.
    Execute(fresh.Path(), Categories(1) + QStringList{"insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA, SZER, WYS, "
                                                      "DPI, PARAMS) values (10, 1, 1, 'A', " +
                                                      size[0] + ", " + size[1] + ", 300, " +
                                                      (tc.stored.isEmpty() ? QString("null") : Sql(Crlf(tc.stored))) +
                                                      ")"});
    Form1->Resources().DatabasePath = fresh.Path();
    Form1->ConnectDatabase();
    QString mask;
    // OK with nothing touched still writes the template, which for a null text is the whole
    // default of kEmptySaved.
    EXPECT_EQ(Edit([&] {
                mask = Form_EditAlbum->Label19->text();
                Form_EditAlbum->aOk->trigger();
              }),
              platform::mrOk);
    EXPECT_EQ(mask, tc.mask);
    EXPECT_EQ(Committed(fresh.Path(), "select PARAMS from ALBUMY"), QStringList{Crlf(tc.saved)});
    // Closed so the next case starts without a connection, and the check at the top of the loop
    // finds none.
    Form1->Resources().IBDatabase1->Close();
  }
}

// Snapshots the mask after each of four steps (open, width 200, single pages, AdvComboBox1 index
// 2) and compares them in that order with the list below, then checks the keys and the width that
// OK stores.
TEST_F(AlbumEditor, ControlsReachTheTemplateAndTheMaskFollowsTypedSizes) {
  OpenAlbum(QString());
  QStringList masks;
  EXPECT_EQ(Edit([&] {
              auto* f = Form_EditAlbum;
              masks << f->Label19->text();
              f->DBAdvEdit2->setText("200");  // typed: the mask follows at once
              masks << f->Label19->text();
              f->CheckBox1->click();  // single pages: staple and indentation off with it
              EXPECT_FALSE(f->CheckBox3->isEnabled());
              EXPECT_FALSE(f->AdvSpinEdit15->isEnabled());
              masks << f->Label19->text();
              f->AdvComboBox1->setCurrentIndex(2);
              masks << f->Label19->text();
              // With the value 3, AdvComboBox2 must become enabled; the same value is expected
              // back as Spad=3.
              f->AdvSpinEdit20->setValue(3);
              EXPECT_TRUE(f->AdvComboBox2->isEnabled());
              f->AdvSpinEdit18->setValue(1000);  // clamped into 10..100
              // The ARGB colour 0xFF102030 drops its alpha byte and is stored as
              // DefBgColor=102030.
              f->ColorSelected(0xFF102030u, "DomyslneTloStrony");
              f->aOk->trigger();
            }),
            platform::mrOk);
  EXPECT_EQ(masks, (QStringList{"*.NEDN58.scenar", "*.NEDN57.scenar", "*.NESN40.scenar", "*.NESW40.scenar"}));
  // Rows gives one string per row with the columns joined by ':', as the comparisons such as
  // "200:297" show.
  const QString saved = Rows("select PARAMS from ALBUMY").value(0);
  // Each key is matched with its trailing CR LF so that, for example, Spad=3 cannot be matched by
  // a longer value such as Spad=30.
  for (const char* line : {"Podwojna=0", "Wciecie=1", "Kalendarz=2", "DefBgColor=102030", "Spad=3",
                           "DefGridDensityX=100", "ALModel=NESW40"})
    EXPECT_TRUE(saved.contains(QString(line) + "\r\n")) << line;
  // Only the width was typed; the height stays 297.
  EXPECT_EQ(Rows("select SZER, WYS from ALBUMY"), QStringList{"200:297"});
}

// Typing into the description fills the preview line by line, the link and colour tools wrap the
// selected text in tags, and OK stores the text with CR LF line ends and its outer spaces kept.
TEST_F(AlbumEditor, DescriptionToolsAndPreview) {
  OpenAlbum(QString());
  // Queued answer for the input dialog the link button opens; the double quote in it must come
  // back as %22 in the href.
  dialogs->inputAnswers << std::make_pair(true, QString("http://lab.example/a\"b"));
  Edit([&] {
    auto* f = Form_EditAlbum;
    f->DBMemo1->setPlainText("  first\nword  ");
    // The preview trims each line and centres it; the two spaces before and after are gone.
    EXPECT_EQ(f->HTMLabel1->HtmlText(),
              (QStringList{"<P align=\"center\">first</P>", "<P align=\"center\">word</P>"}));
    QTextCursor c = f->DBMemo1->textCursor();
    // Position 2 skips the two leading spaces and 7 is 2 plus the five letters of "first", so
    // exactly that word is selected.
    c.setPosition(2);
    c.setPosition(7, QTextCursor::KeepAnchor);  // "first"
    f->DBMemo1->setTextCursor(c);
    f->btnHyperLink->click();
    c = f->DBMemo1->textCursor();
    // End, then StartOfLine, lands before "word" on the second line; EndOfWord selects the word
    // without the two spaces after it.
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfLine);
    c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);  // "word"
    f->DBMemo1->setTextCursor(c);
    // The colour goes to the selection as a FONT tag with #RRGGBB; the alpha byte is dropped.
    f->ColorSelected(0xFFFF0000u, "OpisFontKolor");
    f->aOk->trigger();
  });
  // The \n typed in the plain text edit is stored as CR LF, and the spaces outside the tags are
  // kept.
  EXPECT_EQ(Rows("select OPIS from ALBUMY"),
            QStringList{"  <A href=\"http://lab.example/a%22b\">first</A>\r\n<FONT color=\"#FF0000\">word</FONT>  "});
}

// A price row still in insert state when OK is pressed is posted with all four decimals, even
// though the grid shows only two.
TEST_F(AlbumEditor, OkPostsAPendingPriceRowWithItsExactPrice) {
  OpenAlbum(QString());
  Edit([&] {
    auto* f = Form_EditAlbum;
    // Node 10 of the tree opens the price list page tsCennik.
    f->TreeView1->setCurrentItem(f->Node(10));
    EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsCennik);
    f->aPricelist_Add->trigger();
    SetCell(f->DBAdvGrid2, 0, 0, 10);
    SetCell(f->DBAdvGrid2, 0, 1, 12.3456);
    // The grid rounds 12.3456 to two decimals for display only.
    EXPECT_EQ(f->DBAdvGrid2->model()->index(0, 1).data().toString(), "12.35");
    ASSERT_EQ(f->sqlCennik->State(), platform::DataSetState::Insert) << "still being typed";
    f->aOk->trigger();
  });
  // Scaling by 10000 and casting to bigint compares the exact stored value, 12.3456 giving 123456,
  // with no float formatting involved.
  EXPECT_EQ(Rows("select ALBUMID, ILSTRON, cast(CENA * 10000 as bigint) from CENNIK"), QStringList{"10:10:123456"});
}

// In both cases OK shows one refusal, keeps the editor open, and neither the rename nor the
// pending price row reaches the database.
TEST_F(AlbumEditor, OkRefusesTooLongTextsStaysOpenAndStoresNothing) {
  // 40 photos whose keys the stored text leaves to the default: written out
  // they no longer fit the column.
  const QString manyPhotos = Crlf({"[Okladka]", "Rodzaj=FOTO", "FotkaIlosc=40", "FotkaPozRozm=-100;-100;100;100"});
  struct Case {
    const char* what;
    QString params;
    bool longDescription;
    QString message;
  };
  const Case cases[] = {
      {"description with its tags", QString(), true, "Field \"Description\" too long: 257 of 255."},
      {"template text", manyPhotos, false, "Field \"Template settings\" too long: "},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    testsupport::TestDatabase fresh;
    if (Form1->Resources().IBDatabase1->Connected()) Form1->Resources().IBDatabase1->Close();
    Execute(fresh.Path(), Categories(1) + QStringList{"insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA, SZER, WYS, "
                                                      "DPI, PARAMS) values (10, 1, 1, 'A', 210, 297, 300, " +
                                                      Sql(tc.params) + ")"});
    Form1->Resources().DatabasePath = fresh.Path();
    Form1->ConnectDatabase();
    // Cleared per case so the message count below is only this case's.
    dialogs->calls.clear();
    bool stayed = false;
    Edit([&] {
      auto* f = Form_EditAlbum;
      f->DBAdvEdit1->setText("Renamed");
      f->aPricelist_Add->trigger();
      SetCell(f->DBAdvGrid2, 0, 0, 5);
      if (tc.longDescription) {
        // 250 letters made bold gain "<B>" and "</B>", 3 plus 4 characters, giving the 257 the
        // message reports against 255.
        f->DBMemo1->setPlainText(QString(250, 'x'));
        f->DBMemo1->selectAll();
        f->btnBold->click();  // the tags pass the column's 255
      }
      f->aOk->trigger();
      // Read right after OK: a refused OK leaves the window visible, and Cancel then closes it so
      // ShowModal returns.
      stayed = f->isVisible();
      f->aCancel->trigger();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(dialogs->Count("message"), 1);
    EXPECT_TRUE(dialogs->Of("message")[0].text.startsWith(tc.message)) << dialogs->Of("message")[0].text.toStdString();
    // Committed name and price count show that nothing of the refused edit was stored.
    EXPECT_EQ(Committed(fresh.Path(), "select NAZWA from ALBUMY"), QStringList{"A"});
    EXPECT_EQ(Committed(fresh.Path(), "select count(*) from CENNIK"), QStringList{"0"});
    Form1->Resources().IBDatabase1->Close();
  }
}

// An album without a page size or resolution has no model code (NEDN00) and
// no layout: OK names the field and keeps the editor open with nothing stored.
TEST_F(AlbumEditor, OkRefusesAnEmptyOrZeroSizeAndNamesTheField) {
  // The field's name in the message plus a pointer to member naming its edit, so one loop covers
  // width, height and resolution.
  struct Field {
    const char* name;
    QLineEdit* offerdesk::TForm_EditAlbum::*edit;
  };
  const Field fields[] = {{"Width", &offerdesk::TForm_EditAlbum::DBAdvEdit2},
                          {"Height", &offerdesk::TForm_EditAlbum::DBAdvEdit3},
                          {"Resolution", &offerdesk::TForm_EditAlbum::DBAdvEdit4}};
  OpenAlbum(QString());
  for (const Field& field : fields) {
    // Both an empty field and "0" must be refused.
    for (const char* value : {"", "0"}) {
      SCOPED_TRACE(std::string(field.name) + " '" + value + "'");
      dialogs->calls.clear();
      bool stayed = false;
      QWidget* focused = nullptr;
      QWidget* page = nullptr;
      Edit([&] {
        auto* f = Form_EditAlbum;
        f->DBAdvEdit1->setText("Renamed");
        f->aPricelist_Add->trigger();
        SetCell(f->DBAdvGrid2, 0, 0, 5);
        (f->*field.edit)->setText(value);
        f->aOk->trigger();
        stayed = f->isVisible();
        // Read before Cancel: the refused OK puts the focus on the offending edit and brings up
        // the basic page tsPodst.
        focused = f->focusWidget();
        page = f->AdvPageControl1->currentWidget();
        f->aCancel->trigger();
      });
      EXPECT_TRUE(stayed);
      ASSERT_EQ(dialogs->Count("message"), 1);
      EXPECT_EQ(dialogs->Of("message")[0].text, QString("Field \"%1\" needs a size.").arg(field.name));
      EXPECT_EQ(focused, Form_EditAlbum->*field.edit);
      EXPECT_EQ(page, Form_EditAlbum->tsPodst);
      // Every Edit here ends in Cancel, so the shared album must still hold its original name and
      // sizes after each refusal.
      EXPECT_EQ(Rows("select NAZWA, SZER, WYS, DPI from ALBUMY"), QStringList{"A10:210:297:300"});
      EXPECT_EQ(Rows("select count(*) from CENNIK"), QStringList{"0"});
    }
  }
}

// Adds, sorts, deletes and inserts price rows through actions and grid keys, then hides the price
// column and checks that OK stores this and that reopening restores it.
TEST_F(AlbumEditor, PriceListEditSequences) {
  OpenAlbum(QString());
  Edit([&] {
    auto* f = Form_EditAlbum;
    auto* g = f->DBAdvGrid2;
    // An empty list offers nothing to delete.
    EXPECT_FALSE(f->aPricelist_Delete->isEnabled()) << "empty list";
    // Typed out of order; leaving a row posts it.
    for (int spreads : {30, 10, 20}) {
      f->aPricelist_Add->trigger();
      SetCell(g, f->sqlCennik->CurrentRow(), 0, spreads);
      SetCell(g, f->sqlCennik->CurrentRow(), 1, spreads * 1.5);
    }
    EXPECT_FALSE(f->aPricelist_Delete->isEnabled()) << "first rows of an empty list: only Sort enables Delete";
    // The cursor is put on 30 before sorting so the test can check it stays on that row
    // afterwards.
    f->sqlCennik->Locate("ILSTRON", 30);
    f->aPricelist_Sort->trigger();
    auto column = [&] {
      QStringList s;
      for (int r = 0; r < g->model()->rowCount(); ++r) s << g->model()->index(r, 0).data().toString();
      return s;
    };
    // Sorting orders the rows by spreads, ascending.
    EXPECT_EQ(column(), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(f->sqlCennik->FieldByName("ILSTRON").AsInteger(), 30) << "the cursor stays on its row";
    EXPECT_TRUE(f->aPricelist_Delete->isEnabled());
    // Insert and Delete keys of the grid.
    g->setFocus();
    // Delete on the focused grid removes the current row, here 20.
    f->sqlCennik->Locate("ILSTRON", 20);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(column(), (QStringList{"10", "30"}));
    // Two more presses remove 10 and 30, after which the Delete action has nothing left and is
    // disabled.
    QTest::keyClick(g, Qt::Key_Delete);
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(column().isEmpty());
    EXPECT_FALSE(f->aPricelist_Delete->isEnabled());
    // Insert on the grid adds one new row to the empty list.
    QTest::keyClick(g, Qt::Key_Insert);
    EXPECT_EQ(g->model()->rowCount(), 1);
    // Only spreads are typed; the price stays empty and is read back as "40:" with nothing after
    // the colon.
    SetCell(g, 0, 0, 40);
    // Hiding the prices hides their column and counts as a change.
    f->CheckBox6->click();
    EXPECT_TRUE(g->isColumnHidden(1));
    f->aOk->trigger();
  });
  EXPECT_EQ(Rows("select ILSTRON, CENA from CENNIK"), QStringList{"40:"});
  // The hidden prices are kept in the template text as UkryjCeny=1.
  EXPECT_TRUE(Rows("select PARAMS from ALBUMY").value(0).contains("UkryjCeny=1\r\n"));
  // The reopened editor reads UkryjCeny=1 back and hides the column again; Cancel closes it
  // without storing.
  Edit([&] {
    EXPECT_TRUE(Form_EditAlbum->DBAdvGrid2->isColumnHidden(1)) << "hidden again on reopening";
    Form_EditAlbum->aCancel->trigger();
  });
}

// Adds options "Box" and "Paper" with two priced values each, sets one price type, deletes "Box",
// and checks that OK stores only "Paper" with its values.
TEST_F(AlbumEditor, OptionsAndTheirValues) {
  OpenAlbum(QString());
  QStringList shown;
  Edit([&] {
    auto* f = Form_EditAlbum;
    // With no option yet, an option cannot be deleted and no value can be added.
    EXPECT_FALSE(f->aOption_Delete->isEnabled());
    EXPECT_FALSE(f->aOptionValue_Add->isEnabled());
    for (const char* name : {"Box", "Paper"}) {
      f->aOption_Add->trigger();
      SetCell(f->DBAdvGrid3, f->sqlAlbumOpcje1->CurrentRow(), 0, QString(name));
      // An option row that exists enables adding values to it.
      EXPECT_TRUE(f->aOptionValue_Add->isEnabled());
      for (int v = 1; v <= 2; ++v) {
        f->aOptionValue_Add->trigger();
        SetCell(f->DBAdvGrid4, f->sqlAlbumOpcje2->CurrentRow(), 0, QString(name) + QString::number(v));
        SetCell(f->DBAdvGrid4, f->sqlAlbumOpcje2->CurrentRow(), 1, v * 0.25);
      }
    }
    // The type column shows texts rather than the stored letter: "R" shows as "Spread", and the
    // untouched new option shows "Album".
    SetCell(f->DBAdvGrid3, 1, 1, "R");  // the choice "Spread"
    for (int r = 0; r < 2; ++r) shown << f->DBAdvGrid3->model()->index(r, 1).data().toString();
    // The value grid lists only the current option's values, two of the four typed.
    EXPECT_EQ(f->DBAdvGrid4->model()->rowCount(), 2) << "the values of the current option";
    // Deleting the first option takes its values with it.
    f->sqlAlbumOpcje1->Locate("NAZWA", "Box");
    f->aOption_Delete->trigger();
    f->aOk->trigger();
  });
  EXPECT_EQ(shown, (QStringList{"Album", "Spread"}));
  EXPECT_EQ(Rows("select ALBUMID, NAZWA, TYPCENY from ALBUMOPCJE1"), QStringList{"10:Paper:R"});
  // Prices scaled by 100: 0.25 gives 25 and 0.5 gives 50.
  EXPECT_EQ(Rows("select O2.TEKST, cast(O2.CENA * 100 as integer) from ALBUMOPCJE2 O2 join ALBUMOPCJE1 O1 "
                 "on O1.ID = O2.ALBUMOPCJA1ID order by O2.TEKST"),
            (QStringList{"Paper1:25", "Paper2:50"}));
  EXPECT_EQ(Rows("select count(*) from ALBUMOPCJE2"), QStringList{"2"}) << "no orphaned values";
}

// Closing by the title bar button asks "Save the album?" only after a change, and the answer
// decides between saving, discarding and staying open.
TEST_F(AlbumEditor, ClosingAsksOnlyAfterAChange) {
  struct Case {
    const char* what;
    bool change;
    int answer;  // 0: no question expected
    QString stored;
    int result;
    bool stays;
  };
  const Case cases[] = {
      {"untouched", false, 0, "A10", platform::mrCancel, false},
      {"Yes saves", true, platform::mrYes, "A10x", platform::mrOk, false},
      {"No discards", true, platform::mrNo, "A10", platform::mrCancel, false},
      {"Cancel stays", true, platform::mrCancel, "A10", platform::mrCancel, true},
  };
  OpenAlbum(QString());
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    dialogs->calls.clear();
    // Queued answer for the save question; 0 in the untouched case, where no question may appear.
    dialogs->messageAnswers = {tc.answer};
    bool stayed = false;
    const int result = Edit([&] {
      auto* f = Form_EditAlbum;
      if (tc.change) f->DBAdvEdit1->setText("A10x");
      f->close();  // the title bar's button
      stayed = f->isVisible();
      // Cancel closes without asking even after a change, so ShowModal returns.
      if (stayed) f->aCancel->trigger();  // no question
    });
    EXPECT_EQ(result, tc.result);
    EXPECT_EQ(stayed, tc.stays);
    // The save question is counted only when an answer was expected.
    EXPECT_EQ(dialogs->Count("message"), tc.answer ? 1 : 0);
    if (tc.answer) {
      EXPECT_EQ(dialogs->Of("message")[0].text, "Save the album?");
      EXPECT_EQ(dialogs->Of("message")[0].caption, "Edit album");
    }
    EXPECT_EQ(Rows("select NAZWA from ALBUMY"), QStringList{tc.stored});
    // A saving case is undone so the next case starts from A10 again.
    if (tc.result == platform::mrOk) Execute(db.Path(), {"update ALBUMY set NAZWA = 'A10'"});
    // Reopening sqlKategorie makes Form1 read the restored rows before the next Edit.
    Form1->sqlKategorie->Close();
    Form1->sqlKategorie->Open();
  }
}

// Page sizes and the resolution take digits only: no sign can be typed or pasted.
TEST_F(AlbumEditor, SizesAreNonNegativeWholeNumbers) {
  // Characters typed one by one and the text each edit must then show.
  struct Case {
    const char* typed;
    const char* shown;
  };
  // A minus or plus sign and a decimal point are dropped wherever they are typed: "2.5" shows as
  // "25".
  const Case cases[] = {{"-15", "15"}, {"1-5", "15"}, {"+7", "7"}, {"2.5", "25"}, {"300", "300"}};
  OpenAlbum(QString());
  Edit([&] {
    auto* f = Form_EditAlbum;
    for (QLineEdit* e : {f->DBAdvEdit2, f->DBAdvEdit3, f->DBAdvEdit4}) {
      for (const Case& tc : cases) {
        SCOPED_TRACE(std::string(e->objectName().toStdString()) + " " + tc.typed);
        // keyClicks appends to the text, so each case starts from an empty edit.
        e->clear();
        QTest::keyClicks(e, tc.typed);
        EXPECT_EQ(e->text(), tc.shown);
      }
    }
    f->aCancel->trigger();
  });
}

// Enter is OK from every control of the window, the tree and the grids
// included; only while a grid cell is being edited it ends the cell edit.
TEST_F(AlbumEditor, EnterIsOkFromEveryControlButACellBeingEdited) {
  // Sends Return straight to one control per case and expects OK from each, except for a price
  // cell being edited, where the editor stays open and is then cancelled.
  struct Case {
    const char* what;
    std::function<QWidget*(offerdesk::TForm_EditAlbum*)> focus;
    bool editCell;
    int result;
  };
  const Case cases[] = {
      {"page tree", [](auto* f) -> QWidget* { return f->TreeView1; }, false, platform::mrOk},
      {"name", [](auto* f) -> QWidget* { return f->DBAdvEdit1; }, false, platform::mrOk},
      {"page width", [](auto* f) -> QWidget* { return f->DBAdvEdit2; }, false, platform::mrOk},
      {"price list grid", [](auto* f) -> QWidget* { return f->DBAdvGrid2; }, false, platform::mrOk},
      {"options grid", [](auto* f) -> QWidget* { return f->DBAdvGrid3; }, false, platform::mrOk},
      {"price cell being edited", [](auto* f) -> QWidget* { return f->DBAdvGrid2; }, true, platform::mrCancel},
  };
  OpenAlbum(QString());
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    bool stayed = false;
    const int result = Edit([&] {
      auto* f = Form_EditAlbum;
      // The editor is the window the user works in (the main window's own
      // Enter shortcut then stays out of play).
      f->activateWindow();
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activeWindow(), f);
      QWidget* w = tc.focus(f);
      // Show the page that holds the control.
      for (int i = 0; i < f->AdvPageControl1->count(); ++i)
        if (f->AdvPageControl1->widget(i)->isAncestorOf(w)) f->AdvPageControl1->setCurrentIndex(i);
      if (tc.editCell) {
        // A new price row gives the grid a cell to edit; edit() opens a cell editor, which takes
        // the focus.
        f->aPricelist_Add->trigger();
        auto* g = f->DBAdvGrid2;
        g->setCurrentIndex(g->model()->index(0, 0));
        g->edit(g->currentIndex());
        QApplication::processEvents();
        w = QApplication::focusWidget();
        EXPECT_TRUE(w && w != g && g->isAncestorOf(w)) << "a cell editor has the focus";
      } else {
        w->setFocus();
      }
      // Straight to the control, as the focused control of the active window
      // gets it (the hidden main window's shortcuts are not in play).
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      // The guard keeps a null focus widget from being sent the event.
      if (w) QApplication::sendEvent(w, &press);
      QApplication::processEvents();
      stayed = f->isVisible();
      // If Return did not close the editor, Cancel does, so ShowModal returns mrCancel.
      if (stayed) f->aCancel->trigger();
    });
    EXPECT_EQ(result, tc.result);
    // The editor must stay open exactly when Return did not give OK.
    EXPECT_EQ(stayed, tc.result != platform::mrOk);
  }
}

// Choosing a tree node shows its page and a caption built from the node path; a node whose page is
// disabled changes nothing, and none of this marks the album changed.
TEST_F(AlbumEditor, TreeNodesCaptionsAndDisabledPages) {
  OpenAlbum(QString());
  Edit([&] {
    auto* f = Form_EditAlbum;
    // Caption of the page shown at opening.
    EXPECT_EQ(f->AdvPanel2->Caption(), "Basic");
    f->TreeView1->setCurrentItem(f->Node(3));
    EXPECT_EQ(f->AdvPanel2->Caption(), "Spread >> Margins");
    EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsRMargins);
    // The page is disabled by hand and UpdateTreeNodes carries that over to the tree.
    f->AdvPageControl1->widget(6)->setEnabled(false);
    f->UpdateTreeNodes();
    f->TreeView1->setCurrentItem(f->Node(6));
    EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsRMargins) << "a disabled node is not chosen";
    f->AdvPageControl1->widget(6)->setEnabled(true);
    f->UpdateTreeNodes();
    // Node 12 shows tsInne.
    f->TreeView1->setCurrentItem(f->Node(12));
    EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsInne);
    // Moving between pages alone does not mark the album changed.
    EXPECT_FALSE(f->Changed);
    f->aCancel->trigger();
  });
}

// The cover checkbox and radio button enable the cover's tree nodes, change the mask and, on OK,
// store a cover section with the album's page size.
TEST_F(AlbumEditor, CoverPagesFollowTheCoverChoiceInTreeAndMask) {
  OpenAlbum(QString());
  QStringList masks;
  Edit([&] {
    auto* f = Form_EditAlbum;
    // One character per node from 4 to 9: 'x' for enabled, '-' for disabled.
    auto enabledNodes = [f] {
      QString s;
      for (int n = 4; n <= 9; ++n) s += f->Node(n)->isDisabled() ? '-' : 'x';
      return s;
    };
    // Without a cover only node 4 is enabled.
    EXPECT_EQ(enabledNodes(), "x-----") << "no cover";
    f->TreeView1->setCurrentItem(f->Node(4));
    EXPECT_EQ(f->AdvPanel2->Caption(), "Cover");
    f->Cover->CheckBox4->click();
    EXPECT_EQ(enabledNodes(), "xxx---") << "photographic cover";
    masks << f->Label19->text();
    // Switching the cover kind disables node 5 and enables nodes 6 to 8.
    f->Cover->RadioButton3->click();
    EXPECT_EQ(enabledNodes(), "x-xxx-") << "material with a photo";
    masks << f->Label19->text();
    f->TreeView1->setCurrentItem(f->Node(6));
    EXPECT_EQ(f->AdvPanel2->Caption(), "Cover >> Inside cover");
    EXPECT_TRUE(f->Changed);
    f->aOk->trigger();
  });
  EXPECT_EQ(masks, (QStringList{"*.FEDN58.scenar", "*.MEDN58.scenar"}));
  const QString saved = Rows("select PARAMS from ALBUMY").value(0);
  // The new cover section takes the album's 210 by 297 as its width and height.
  EXPECT_TRUE(saved.contains("[Okladka]\r\nSzerokosc=210\r\nWysokosc=297\r\n")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("Rodzaj=SKORA+FOTKA\r\n"));
}

// The icon button is answered first with a real 16 by 8 PNG, then with a text file named .png; the
// second is refused with a message naming the file and the first icon is kept and stored.
TEST_F(AlbumEditor, IconFilesThatAreNoPictureKeepTheIcon) {
  const QString notPicture = programDir.path() + "/notes.png";
  WriteAll(notPicture, "just text");
  const QString picture = programDir.path() + "/icon.png";
  // A real picture is written so the first answer loads.
  QImage red(16, 8, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(picture));
  OpenAlbum(QString());
  // The two queued file answers are used in order by the two clicks.
  dialogs->openAnswers << QStringList{picture} << QStringList{notPicture};
  Edit([&] {
    auto* f = Form_EditAlbum;
    EXPECT_TRUE(f->IconImage.isNull()) << "the album has no icon";
    f->AdvGlowButton1->click();
    EXPECT_EQ(f->IconImage.size(), QSize(16, 8));
    f->AdvGlowButton1->click();  // not a picture: refused, the icon stays
    EXPECT_EQ(f->IconImage.size(), QSize(16, 8));
    f->aOk->trigger();
  });
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_TRUE(dialogs->Of("message")[0].text.contains("notes.png"));
  // A non-zero blob length shows the icon was stored; it is then decoded from Form1's dataset back
  // to 16 by 8.
  const QStringList stored = Rows("select octet_length(IKONA) from ALBUMY");
  EXPECT_GT(stored.value(0).toInt(), 0);
  EXPECT_EQ(common::BlobToBitmap(Form1->sqlAlbumy->FieldByName("IKONA").AsBytes()).size(), QSize(16, 8));
}

// ---- cloning --------------------------------------------------------------------------------

// Album 10 with three prices, options 1 and 2 whose values interleave by ID
// (1 and 3 belong to option 1, 2 and 4 to option 2) and option 3 without values;
// albums 11..13 follow it in the category.
QStringList CloneSource() {
  // The three generators restart at 100 so rows the clone creates get IDs from 100 up; the prices
  // include 9999999999.9999 and 0.0001 so extreme values are checked to be copied exactly.
  return Categories(1) +
         QStringList{"alter sequence GEN_ALBUMY_ID restart with 100",
                     "alter sequence GEN_ALBUMOPCJE1_ID restart with 100",
                     "alter sequence GEN_ALBUMOPCJE2_ID restart with 100",
                     "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA, OPIS, SZER, WYS, DPI, PARAMS, IKONA) values "
                     "(10, 1, 1, 'Wedding', 'About', 210, 297, 300, 'P', x'89504E47')",
                     "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (11, 1, 2, 'B')",
                     "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (12, 1, 3, 'C')",
                     "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (13, 1, 4, 'D')",
                     "insert into CENNIK (ALBUMID, ILSTRON, CENA) values (10, 10, 12.3456)",
                     "insert into CENNIK (ALBUMID, ILSTRON, CENA) values (10, 20, 9999999999.9999)",
                     "insert into CENNIK (ALBUMID, ILSTRON, CENA) values (10, 30, 0.0001)",
                     "insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (1, 10, 'Box', 'A')",
                     "insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (2, 10, 'Paper', 'K')",
                     "insert into ALBUMOPCJE1 (ID, ALBUMID, NAZWA, TYPCENY) values (3, 10, 'Empty', 'R')",
                     "insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (1, 1, 'Box1', 1.1111)",
                     "insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (2, 2, 'Paper1', 2.2222)",
                     "insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (3, 1, 'Box2', 3.3333)",
                     "insert into ALBUMOPCJE2 (ID, ALBUMOPCJA1ID, TEKST, CENA) values (4, 2, 'Paper2', 4.4444)"};
}

// Prices of every album but 10, so only the copy's rows, scaled to exact integers.
const char* kCopyPrices =
    "select ILSTRON, cast(CENA * 10000 as bigint) from CENNIK where ALBUMID <> 10 order by ILSTRON";
// The inner join keeps only options that have values, each joined to its values.
const char* kCopyOptions =
    "select O1.NAZWA, O1.TYPCENY, O2.TEKST, cast(O2.CENA * 10000 as bigint) from ALBUMOPCJE1 O1 "
    "join ALBUMOPCJE2 O2 on O2.ALBUMOPCJA1ID = O1.ID where O1.ALBUMID <> 10 order by O2.TEKST";

// Clones album 10 twice, first cancelling and then confirming the editor opened on the copy;
// Cancel must remove the copy and all its rows, OK must keep them.
TEST_F(AlbumEditor, CloneShownInTheEditorIsKeptByOkAndRemovedByCancel) {
  Open(CloneSource());
  // Row counts of the four tables in one list, compared after the cancelled clone.
  const QStringList before = Rows("select count(*) from ALBUMY") + Rows("select count(*) from CENNIK") +
                             Rows("select count(*) from ALBUMOPCJE1") + Rows("select count(*) from ALBUMOPCJE2");
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    // The source album is made current before each clone.
    Form1->sqlAlbumy->Locate("ID", 10);
    QString name;
    QByteArray icon;
    QString params;
    int prices = 0, options = 0, values = 0;
    // Reads what the editor shows of the copy, which is Form1's current album row while it is
    // open.
    WhenModal([&](QWidget*) {
      auto* f = Form_EditAlbum;
      name = f->DBAdvEdit1->text();
      icon = Form1->sqlAlbumy->FieldByName("IKONA").AsBytes();
      params = Form1->sqlAlbumy->FieldByName("PARAMS").AsString();
      prices = f->DBAdvGrid2->model()->rowCount();
      options = f->DBAdvGrid3->model()->rowCount();
      values = f->DBAdvGrid4->model()->rowCount();
      // The editor works on the copy, not on album 10.
      EXPECT_NE(f->AlbumId, 10);
      // A fresh copy is not marked changed.
      EXPECT_FALSE(f->Changed);
      if (ok) f->aOk->trigger();
      else f->aCancel->trigger();
    });
    Form1->aAlbumCloneExecute();
    EXPECT_EQ(name, "Wedding (copy)");
    EXPECT_EQ(icon, QByteArray("\x89PNG")) << "the icon's bytes as they were";
    EXPECT_EQ(params, "P");
    EXPECT_EQ(prices, 3);
    EXPECT_EQ(options, 2) << "the option without values is not copied";
    EXPECT_EQ(values, 2);
    if (!ok) {
      const QStringList after = Rows("select count(*) from ALBUMY") + Rows("select count(*) from CENNIK") +
                                Rows("select count(*) from ALBUMOPCJE1") + Rows("select count(*) from ALBUMOPCJE2");
      EXPECT_EQ(after, before);
      EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 4);
    }
  }
  // The copy gets an ID above 13 and is placed last in the category with KOLEJ 5.
  EXPECT_EQ(Rows("select KOLEJ, NAZWA, OPIS, SZER, WYS, DPI from ALBUMY where ID > 13"),
            QStringList{"5:Wedding (copy):About:210:297:300"});
  // 9999999999.9999 times 10000 gives 99999999999999, and 0.0001 gives 1.
  EXPECT_EQ(Rows(kCopyPrices), (QStringList{"10:123456", "20:99999999999999", "30:1"}));
  EXPECT_EQ(Rows(kCopyOptions), (QStringList{"Box:A:Box1:11111", "Box:A:Box2:33333", "Paper:K:Paper1:22222",
                                             "Paper:K:Paper2:44444"}));
  // Two options copied: the one without values is left out.
  EXPECT_EQ(Rows("select count(*) from ALBUMOPCJE1 where ALBUMID > 13"), QStringList{"2"});
  // Form1 ends on the copy.
  EXPECT_EQ(Form1->DBText2->text(), "Wedding (copy)") << "back on the copy";
}

TEST_F(AlbumEditor, AFailedCloneLeavesNothingAndSaysSo) {
  // The check lets only option values that point below ID 100 in; copied options drawn from
  // GEN_ALBUMOPCJE1_ID, restarted at 100, cannot get their values inserted, so the clone fails
  // partway.
  Open(CloneSource() + QStringList{"alter table ALBUMOPCJE2 add constraint NO_COPY check (ALBUMOPCJA1ID < 100)"});
  Form1->sqlAlbumy->Locate("ID", 10);
  bool editorShown = false;
  // Any modal window that appears is closed at once; it must not be the editor.
  WhenModal([&](QWidget* w) {
    editorShown = w == Form_EditAlbum;
    w->close();
  });
  Form1->aAlbumCloneExecute();
  EXPECT_FALSE(editorShown);
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_TRUE(dialogs->Of("message")[0].text.startsWith("Cloning failed.\n"));
  // The failure is also written to the log.
  EXPECT_TRUE(LogText().contains("U1.aACE.0"));
  // Still four albums and three prices: nothing of the failed clone is left.
  EXPECT_EQ(Rows("select count(*) from ALBUMY"), QStringList{"4"});
  EXPECT_EQ(Rows("select count(*) from CENNIK"), QStringList{"3"});
  EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 4);
  // Form1's album dataset is back in Browse, not left inserting or editing.
  EXPECT_EQ(Form1->sqlAlbumy->State(), platform::DataSetState::Browse);
  // Closes any modal left open so the next test starts without one.
  if (QWidget* left = QApplication::activeModalWidget()) left->close();
}

// The suffix is added as " (copy)", 7 characters; a 60-character name is cut to 57 so the whole
// suffix fits, giving 64, and a 57-character name reaches exactly 64.
TEST(CloneName, KeepsTheSuffixWholeWithinTheColumn) {
  const QString long60(60, 'n');
  EXPECT_EQ(offerdesk::CloneName("Wedding", "copy"), "Wedding (copy)");
  EXPECT_EQ(offerdesk::CloneName(long60, "copy"), QString(57, 'n') + " (copy)");
  EXPECT_EQ(offerdesk::CloneName(QString(57, 'n'), "copy").size(), 64);
}

}  // namespace

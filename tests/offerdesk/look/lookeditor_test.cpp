// The look editor on a real catalogue: loading with the defaults, editing
// in the property grid, OK and Cancel, the close question, failures of the
// load and the save, import and export, and a base-style change.
#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QListView>
#include <QKeyEvent>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "offerdesk/catalogue_fixture.h"
#include "common/fontdialog.h"
#include "offerdesk/look/Unit_interface.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/lookstore.h"

using namespace odtest;
using offerdesk::Form1;
using offerdesk::Form_Interface;
using offerdesk::TForm_Interface;

namespace {

// The Form_Interface section supplies the texts the editor shows under numbers 9000 to 9002. The
// tests compare messages such as "Save the look?" and "Defaults added:" against it.
const QString kLookTexts = QString::fromLatin1(kCatalogueTexts) +
                           "[Form_Interface]\r\n9000=Look\r\n9001=Save the look?\r\n9002=Defaults added:\r\n";

// The default rows as committed rows, plus a caption row and a switch.
QStringList DefaultRowStatements() {
  QStringList s;
  // One committed row per default, so a table filled this way triggers no defaults message when
  // the editor loads.
  for (const auto& d : offerdesk::LookDefaultRows())
    s << QString("insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('%1', '%2', '%3', '%4')")
             .arg(d.Key, d.Name, d.Value, d.Type);
  s << "insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('TAdvPanel5', 'Caption', 'Hello', 'string')";
  return s;
}

class LookEditor : public CatalogueTest {
 protected:
  // The language file is written before the forms are created and the language is loaded, so the
  // editor's texts come from kLookTexts.
  void SetUp() override {
    OfferDeskTest::SetUp();
    WriteLanguage(kLookTexts);
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
    e = Form_Interface;
  }
  void TearDown() override {
    if (e && e->isVisible()) {
      // Clearing LookModified and setting LookLoadFailed lets this close end the editor without
      // the save question, which would otherwise wait for an answer.
      e->LookModified = false;
      e->LookLoadFailed = true;
      e->close();
    }
    CatalogueTest::TearDown();
  }

  void Show() {
    e->show();
    // processEvents lets the handling that follows the show, including the load, run before the
    // test looks at the editor.
    QApplication::processEvents();
  }
  // Shows the properties of a key as choosing it in the key list does.
  void ChooseKey(const QString& key) {
    // Mirrors choosing a key in the list: the combo's close-up handler runs, then CurrentLookKey
    // is set and the grid refilled for that key.
    e->AdvOfficeComboBox2->setCurrentIndex(e->AdvOfficeComboBox2->findText(key));
    e->AdvOfficeComboBox2CloseUp();
    e->CurrentLookKey = key;
    e->FillPropertyGrid();
  }
  int RowOf(const QString& name) {
    // Returns the first row whose name cell matches, or -1 when the key has no such property.
    for (int r = 0; r < e->SG1->rowCount(); ++r)
      if (e->Cell(TForm_Interface::colName, r) == name) return r;
    return -1;
  }
  void Select(const QString& name) {
    const int r = RowOf(name);
    ASSERT_GE(r, 0) << name.toStdString();
    e->SG1->setCurrentCell(r, TForm_Interface::colValue);
  }
  // The result tells whether the grid's key handler took the key.
  bool Key(int key, Qt::KeyboardModifiers m = Qt::NoModifier) { return e->SG1_OnKeyDown(key, m); }
  QString Value(const QString& name) { return e->Cell(TForm_Interface::colValue, RowOf(name)); }
  QStringList Stored(const QString& where = "1 = 1") {
    // `where` is pasted into the SQL as it stands and must be a valid condition. Ordering by ID
    // keeps the rows in insertion order.
    return Rows("select KLASA, NAZWA, WART from INTERFEJS where " + where + " order by ID");
  }

  TForm_Interface* e = nullptr;
};

TEST_F(LookEditor, EmptyTableGetsTheDefaultsThatOnlyOkKeeps) {
  Open();
  Show();
  QStringList messages = MessageTexts();
  ASSERT_EQ(messages.size(), 1);
  QStringList lines = messages[0].split("\r\n");
  // 20 lines: the heading, an empty line, and the 18 defaults that OK later stores.
  ASSERT_EQ(lines.size(), 20);
  EXPECT_EQ(lines[0], "Defaults added:");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "TLabel7 \t Font \t Tahoma;8;1;000000;1 \t TFont");
  EXPECT_EQ(e->LookModified, false);
  // The defaults are only appended in the editor's transaction. Until OK commits them, the table
  // reads empty.
  EXPECT_TRUE(Stored().isEmpty());  // appended, not committed
  // Closing without OK rolls them back; the next show lists them again.
  e->close();
  EXPECT_FALSE(e->isVisible());
  EXPECT_TRUE(Stored().isEmpty());
  dialogs->calls.clear();
  Show();
  EXPECT_EQ(MessageTexts().size(), 1);
  e->aOkExecute();
  EXPECT_EQ(Stored().size(), 18);
  EXPECT_EQ(Stored("KLASA = 'TAdvPanel5' and NAZWA = 'ColorTo'"), QStringList({"TAdvPanel5:ColorTo:D5D1C9"}));
}

TEST_F(LookEditor, GridEditsChecksAndOkStores) {
  Open(DefaultRowStatements());
  Show();
  EXPECT_TRUE(MessageTexts().isEmpty());
  ChooseKey("TAdvPanel5");
  ASSERT_EQ(e->SG1->rowCount(), 13);
  EXPECT_TRUE(e->SG1->isEnabled());
  EXPECT_EQ(e->ButtonOf(RowOf("Color")), TForm_Interface::CellButton::Swatch);

  // A colour typed in lower case fails once and shows its normal form; Enter again takes it.
  Select("Color");
  e->SG1->editItem(e->SG1->item(RowOf("Color"), TForm_Interface::colValue));
  auto* edit = e->SG1->viewport()->findChild<QLineEdit*>();
  ASSERT_TRUE(edit);
  edit->setText("ff0000");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "FF0000");
  EXPECT_EQ(Value("Color"), "FFFFFF");
  QTest::keyClick(edit, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Value("Color"), "FF0000");
  EXPECT_TRUE(e->LookModified);
  EXPECT_EQ(e->LookValues->ReadString("TAdvPanel5", "Color", ""), "FF0000");

  // Delete gives "null" on colour rows only.
  Select("ColorTo");
  // On a colour row Delete gives "null". On the Height row Delete changes nothing, and it stays
  // 37.
  EXPECT_TRUE(Key(Qt::Key_Delete));
  EXPECT_EQ(Value("ColorTo"), "null");
  Select("Height");
  Key(Qt::Key_Delete);
  EXPECT_EQ(Value("Height"), "37");

  // Copy and paste go through the same check; a bad text only beeps.
  Select("BorderColor");
  // Ctrl+C copies BorderColor's "808080" to the clipboard, and Ctrl+V on ColorMirror takes it
  // after the same check a typed value gets. "12a" is not a valid Height, so the paste only adds
  // one beep.
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "808080");
  Select("ColorMirror");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Value("ColorMirror"), "808080");
  const int beeps = dialogs->Count("beep");
  Select("Height");
  QGuiApplication::clipboard()->setText("12a");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Value("Height"), "37");
  EXPECT_EQ(dialogs->Count("beep"), beeps + 1);

  // A double click steps an enumeration on.
  Select("BorderShadow");
  e->SG1_OnDblClick();
  EXPECT_EQ(Value("BorderShadow"), "true");

  // Clearing a text row removes the name; OK then stores the empty text.
  Select("Caption");
  // With an empty caption the key disappears from LookValues, yet the expected rows show OK
  // storing Caption with an empty value.
  e->SetCell(TForm_Interface::colValue, RowOf("Caption"), "");
  e->SG1_OnEditCellDone(RowOf("Caption"));
  EXPECT_EQ(e->LookValues->FindKey("TAdvPanel5", "Caption"), -1);

  e->aOkExecute();
  EXPECT_FALSE(e->LookModified);
  // The expected order is the order of the ID values, so Caption, inserted last by
  // DefaultRowStatements, comes last.
  EXPECT_EQ(Stored("KLASA = 'TAdvPanel5' and NAZWA in ('Color', 'ColorTo', 'ColorMirror', 'BorderShadow', "
                   "'Caption', 'Height')"),
            QStringList({"TAdvPanel5:BorderShadow:true", "TAdvPanel5:Color:FF0000", "TAdvPanel5:ColorTo:null",
                         "TAdvPanel5:ColorMirror:808080", "TAdvPanel5:Height:37", "TAdvPanel5:Caption:"}));
}

TEST_F(LookEditor, FontButtonTakesTheDialogsFont) {
  Open(DefaultRowStatements());
  Show();
  ChooseKey("TLabel7");
  ASSERT_EQ(e->ButtonOf(RowOf("Font")), TForm_Interface::CellButton::Font);
  common::TFontSpec given;
  // The hook stands in for the dialog: it records the font it was given, sets size 12 and accepts.
  // It is reset right after, so later tests reach the real dialog.
  offerdesk::LookFontDialogHook = [&](QWidget*, common::TFontSpec& font) {
    given = font;
    font.Size = 12;
    return true;
  };
  e->SG1_OnButtonClick(RowOf("Font"));
  offerdesk::LookFontDialogHook = nullptr;
  EXPECT_EQ(given.Name, "Tahoma");
  EXPECT_EQ(given.Style, common::fsBold);
  EXPECT_EQ(Value("Font"), "Tahoma;12;1;000000;1");
  EXPECT_EQ(e->LookValues->ReadString("TLabel7", "Font", ""), "Tahoma;12;1;000000;1");
  EXPECT_TRUE(e->LookModified);
}

// A value the table cannot hold is refused where it is made, with a message
// that names the element and the property; the old value stays and OK stores.
TEST_F(LookEditor, ValuesTheTableCannotHoldAreRefusedWhereTheyAreMade) {
  // 51 characters of name plus the 13 of ";8;1;000000;1" give 64. The size 12 adds one digit, for
  // 65, just as caption64 plus "c" does.
  const QString font64 = QString(51, u'F') + ";8;1;000000;1";
  const QString caption64 = QString(64, u'c');
  ASSERT_EQ(font64.size(), 64);
  Open(DefaultRowStatements());
  Show();
  const QString conf = db.Folder() + "/long.conf";
  WriteAll(conf, ("[TLabel7]\r\nFont=" + font64 + "\r\n[TAdvPanel5]\r\nCaption=" + caption64 + "\r\n").toUtf8());
  dialogs->openAnswers = {{conf}};
  // The import loads both 64-character values, so every case starts exactly at the limit the table
  // can hold.
  e->aOpenExecute();
  ASSERT_EQ(e->LookValues->ReadString("TLabel7", "Font", ""), font64);

  const struct {
    const char* what;
    const char* key;
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"the font dialog makes the size two digits long", "TLabel7", "Font",
       [&] {
         offerdesk::LookFontDialogHook = [](QWidget*, common::TFontSpec& font) {
           font.Size = 12;
           return true;
         };
         e->SG1_OnButtonClick(RowOf("Font"));
         offerdesk::LookFontDialogHook = nullptr;
       }},
      {"typed into the cell and confirmed", "TAdvPanel5", "Caption",
       [&] {
         Select("Caption");
         e->SG1->editItem(e->SG1->item(RowOf("Caption"), TForm_Interface::colValue));
         auto* edit = e->SG1->viewport()->findChild<QLineEdit*>();
         ASSERT_TRUE(edit);
         edit->setText(caption64 + "c");
         QTest::keyClick(edit, Qt::Key_Return);
         // A refused typed value keeps the cell editor open with the text unchanged, so it can be
         // shortened there. The second Return, with 64 characters, is taken.
         EXPECT_TRUE(edit->isVisible());  // still open, to shorten the text
         EXPECT_EQ(edit->text(), caption64 + "c");
         edit->setText(caption64);
         QTest::keyClick(edit, Qt::Key_Return);
         QApplication::processEvents();
       }},
      {"pasted into the row", "TAdvPanel5", "Caption",
       [&] {
         Select("Caption");
         QGuiApplication::clipboard()->setText(caption64 + "c");
         Key(Qt::Key_V, Qt::ControlModifier);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ChooseKey(c.key);
    const QString before = Value(c.name);
    ASSERT_EQ(before.size(), 64);
    dialogs->calls.clear();
    c.make();
    const QStringList shown = MessageTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join("|").toStdString();
    // The message names the key in brackets, the property and the refused length of 65. The old
    // value stays both in the grid and in LookValues.
    EXPECT_TRUE(shown[0].startsWith(QString("[%1] %2: 65 characters; at most 64 can be stored").arg(c.key, c.name)))
        << shown[0].toStdString();
    EXPECT_EQ(Value(c.name), before);
    EXPECT_EQ(e->LookValues->ReadString(c.key, c.name, ""), before);
  }
  // OK stores the 64-character font and caption that stayed after every refusal.
  e->aOkExecute();
  EXPECT_FALSE(e->isVisible());
  EXPECT_EQ(Stored("NAZWA = 'Font' and KLASA = 'TLabel7' or NAZWA = 'Caption' and KLASA = 'TAdvPanel5'"),
            QStringList({"TLabel7:Font:" + font64, "TAdvPanel5:Caption:" + caption64}));
}

// A value that still reaches OK too long is named, nothing is written and
// the editor stays usable: the next OK stores.
TEST_F(LookEditor, OkNamesAValueTheTableCannotHoldAndStaysUsable) {
  Open(DefaultRowStatements());
  Show();
  ChooseKey("TAdvPanel5");
  Select("Height");
  e->SetCell(TForm_Interface::colValue, RowOf("Height"), "44");
  e->SG1_OnEditCellDone(RowOf("Height"));
  // 52 characters plus the 14 of ";10;1;000000;1" give 66. This bypasses the grid checks, so only
  // OK's own check can catch it.
  e->LookValues->WriteString("TLabel7", "Font", QString(52, u'F') + ";10;1;000000;1");
  dialogs->calls.clear();
  e->aOkExecute();
  EXPECT_TRUE(e->isVisible());
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_TRUE(MessageTexts()[0].startsWith("UI.ZI.234\n[TLabel7] Font: 66 characters; at most 64 can be stored"))
      << MessageTexts()[0].toStdString();
  // The Height change made in the grid is not written either. OK stores all rows or none.
  EXPECT_EQ(Stored("NAZWA = 'Height' and KLASA = 'TAdvPanel5'"), QStringList({"TAdvPanel5:Height:37"}));
  e->LookValues->WriteString("TLabel7", "Font", "Tahoma;10;1;000000;1");
  e->aOkExecute();
  EXPECT_FALSE(e->isVisible());
  EXPECT_EQ(Stored("NAZWA = 'Height' and KLASA = 'TAdvPanel5' or KLASA = 'TLabel7'"),
            QStringList({"TLabel7:Font:Tahoma;10;1;000000;1", "TAdvPanel5:Height:44"}));
}

TEST_F(LookEditor, GroupRowsFoldTheRowsBelowThem) {
  Open(DefaultRowStatements() +
       QStringList{"insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('TThumbPanelFillNORM', ';Hidden', 'x', 'string')"});
  Show();
  ChooseKey("TThumbPanelFillNORM");
  ASSERT_EQ(e->SG1->rowCount(), 3);  // the ";" line is not shown
  EXPECT_EQ(e->Cell(TForm_Interface::colGroup, 0), "Size");
  // Row 0 is a group row, labelled "Size", that spans three columns. Each click on its value cell
  // toggles whether rows 1 and 2 are hidden.
  EXPECT_EQ(e->SG1->columnSpan(0, 0), 3);
  e->SG1_OnClickCell(0, TForm_Interface::colValue);
  EXPECT_TRUE(e->SG1->isRowHidden(1));
  EXPECT_TRUE(e->SG1->isRowHidden(2));
  e->SG1_OnClickCell(0, TForm_Interface::colValue);
  EXPECT_FALSE(e->SG1->isRowHidden(2));
  // A key without typed properties: one empty row, the grid disabled.
  ChooseKey("NoSuchKey");
  EXPECT_EQ(e->SG1->rowCount(), 1);
  EXPECT_FALSE(e->SG1->isEnabled());
}

TEST_F(LookEditor, CloseQuestionSavesDiscardsOrStays) {
  Open(DefaultRowStatements());
  // Each pass reopens the editor and changes Height to 50. Only Yes stores it, so each later pass
  // starts again from 37.
  for (int answer : {platform::mrCancel, platform::mrNo, platform::mrYes}) {
    Show();
    ChooseKey("TAdvPanel5");
    Select("Height");
    e->SetCell(TForm_Interface::colValue, RowOf("Height"), "50");
    e->SG1_OnEditCellDone(RowOf("Height"));
    dialogs->calls.clear();
    dialogs->messageAnswers = {answer};
    e->close();
    ASSERT_EQ(dialogs->Count("message"), 1);
    EXPECT_EQ(dialogs->calls[0].text, "Save the look?");
    EXPECT_EQ(e->isVisible(), answer == platform::mrCancel);
    EXPECT_EQ(Stored("NAZWA = 'Height' and KLASA = 'TAdvPanel5'"),
              QStringList({answer == platform::mrYes ? "TAdvPanel5:Height:50" : "TAdvPanel5:Height:37"}));
    if (answer == platform::mrCancel) {
      // After Cancel kept the editor open, aCancelExecute drops the change, and the next close
      // ends it.
      e->aCancelExecute();
      e->close();
      EXPECT_FALSE(e->isVisible());
    }
  }
}

TEST_F(LookEditor, FailedLoadLeavesOnlyCancel) {
  // The value column is gone: the load stops at the first row.
  Open(DefaultRowStatements() + QStringList{"alter table INTERFEJS drop WART"});
  Show();
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_TRUE(MessageTexts()[0].startsWith("UI.WI.203")) << MessageTexts()[0].toStdString();
  EXPECT_TRUE(e->LookLoadFailed);
  EXPECT_FALSE(e->aOk->isEnabled());
  EXPECT_FALSE(e->btnOK->isEnabled());
  e->LookModified = true;
  dialogs->calls.clear();
  e->aOkExecute();
  e->close();  // no question: there is nothing that could be saved
  EXPECT_EQ(dialogs->Count("message"), 0);
  EXPECT_FALSE(e->isVisible());
  EXPECT_EQ(Rows("select count(*) from INTERFEJS"), QStringList({"19"}));
}

TEST_F(LookEditor, FailedSaveIsShownCommitsNothingAndStaysOpen) {
  Open(DefaultRowStatements() +
       QStringList{"create exception LOOK_LOCKED 'look rows are locked'",
                   "create trigger INTERFEJS_BU for INTERFEJS before update as begin "
                   "if (NEW.NAZWA = 'Height') then exception LOOK_LOCKED; end"});
  bool visibleAfterOk = false;
  // This runs inside the modal loop. aCancelExecute then ends it, so ShowModal returns mrCancel.
  WhenModal([&](QWidget*) {
    ChooseKey("TAdvPanel5");
    Select("Color");
    e->SetCell(TForm_Interface::colValue, RowOf("Color"), "00FF00");
    e->SG1_OnEditCellDone(RowOf("Color"));
    Select("Height");
    e->SetCell(TForm_Interface::colValue, RowOf("Height"), "44");
    e->SG1_OnEditCellDone(RowOf("Height"));
    dialogs->calls.clear();
    e->aOkExecute();
    // Lets any deferred close take effect before visibility is checked.
    QApplication::processEvents();
    visibleAfterOk = e->isVisible();
    e->aCancelExecute();
  });
  EXPECT_EQ(e->ShowModal(), platform::mrCancel);
  EXPECT_TRUE(visibleAfterOk);
  ASSERT_GE(MessageTexts().size(), 1);
  EXPECT_TRUE(MessageTexts()[0].startsWith("UI.ZI.234"));
  EXPECT_TRUE(MessageTexts()[0].contains("look rows are locked"));
  // The trigger refuses only the Height update, yet the Color change is not committed either: a
  // failed save writes nothing.
  EXPECT_EQ(Stored("KLASA = 'TAdvPanel5' and NAZWA = 'Color'"), QStringList({"TAdvPanel5:Color:FFFFFF"}));
}

TEST_F(LookEditor, ImportMarksAChangeAndExportLeavesOutTheLinks) {
  Open(DefaultRowStatements() +
       QStringList{"insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('TLabel5', 'Caption', 'www.lab.example', 'TCaption')"});
  Show();
  const QString conf = db.Folder() + "/in.conf";
  WriteAll(conf, "[TAdvPanel5]\r\nColor=123456\r\nHeight=50\r\n[TLabel5]\r\nCaption=theirs\r\n"
                 "[Basic]\r\nBasedOnStyleIdx=8\r\n");
  dialogs->openAnswers = {{conf}};
  e->aOpenExecute();
  EXPECT_TRUE(e->LookModified);
  EXPECT_EQ(e->AdvOfficeComboBox1->currentText(), "Whidbey");
  EXPECT_EQ(e->LookValues->ReadString("Basic", "BasedOnStyleIdx", ""), "8");
  // The defaults the file lacks are listed, no row is appended.
  ASSERT_FALSE(MessageTexts().isEmpty());
  EXPECT_TRUE(MessageTexts().last().startsWith("Defaults added:"));
  EXPECT_NE(e->LookValues->ReadString("TLabel5", "Caption", ""), "theirs");

  const QString out = db.Folder() + "/out.conf";
  dialogs->saveAnswers = {out};
  e->aSaveExecute();
  common::TIniStrings exported;
  ASSERT_TRUE(exported.LoadFromFile(out));
  EXPECT_EQ(exported.ReadString("TAdvPanel5", "Color", ""), "123456");
  // The export holds the imported colour but no Caption or Hint for TLabel5 and TLabel6.
  for (const char* key : {"TLabel5", "TLabel6"}) {
    EXPECT_EQ(exported.FindKey(key, "Caption"), -1);
    EXPECT_EQ(exported.FindKey(key, "Hint"), -1);
  }

  // An import alone asks before closing.
  dialogs->calls.clear();
  dialogs->messageAnswers = {platform::mrNo};
  e->close();
  EXPECT_EQ(dialogs->Count("message"), 1);
}

TEST_F(LookEditor, ImportReportsEachBadPathOnceAndRefusesValuesTheTableCannotHold) {
  Open(DefaultRowStatements());
  Show();
  const QString styleBefore = e->AdvOfficeComboBox1->currentText();
  // 5000 characters plus 13 give the 5013 the message must name. The 65-character caption is
  // refused as well, while Height=50 from the same file is taken.
  const QString longFont = QString(5000, u'F') + ";8;1;000000;1";
  const QString conf = db.Folder() + "/bad.conf";
  // Three glow buttons carry the key TAdvGlowButton16.
  WriteAll(conf, ("[TAdvGlowButton16]\r\nNothing1.Color=000000\r\nNothing2.Color=000000\r\nNothing3.Color=000000\r\n"
                  "[TLabel7]\r\nFont=" + longFont + "\r\n[TAdvPanel5]\r\nCaption=" + QString(65, u'c') +
                  "\r\nHeight=50\r\n[Basic]\r\nBasedOnStyleIdx=99\r\n")
                     .toUtf8());
  dialogs->calls.clear();
  dialogs->openAnswers = {{conf}};
  e->aOpenExecute();
  const QStringList boxes = MessageTexts();
  // One box names the bad paths, each once.
  ASSERT_EQ(boxes.filter("Nothing").size(), 1) << boxes.join("|").left(2000).toStdString();
  for (const char* path : {"Nothing1.Color", "Nothing2.Color", "Nothing3.Color"})
    EXPECT_EQ(boxes.filter("Nothing")[0].count(path), 1) << path;
  // One box names the refused rows with their lengths; the rows are not taken.
  const QStringList refused = boxes.filter("not imported");
  ASSERT_EQ(refused.size(), 1) << boxes.join("|").left(2000).toStdString();
  EXPECT_TRUE(refused[0].contains("[TLabel7] Font: 5013 characters"));
  EXPECT_TRUE(refused[0].contains("[TAdvPanel5] Caption: 65 characters"));
  EXPECT_LE(e->LookValues->ReadString("TLabel7", "Font", "").size(), 64);
  EXPECT_NE(e->LookValues->ReadString("TAdvPanel5", "Caption", ""), QString(65, u'c'));
  EXPECT_EQ(e->LookValues->ReadString("TAdvPanel5", "Height", ""), "50");
  // A style index that names no style keeps the current style.
  EXPECT_EQ(e->AdvOfficeComboBox1->currentText(), styleBefore);
  // The log has the start of the long line, not all of it.
  const QString log = LogText();
  EXPECT_TRUE(log.contains("[TLabel7] Font: 5013 characters"));
  // The log keeps the message with the length, but not a run of 200 of the long value's
  // characters.
  EXPECT_FALSE(log.contains(QString(200, u'F')));
}

TEST_F(LookEditor, ImportWithAHundredBadPathsShowsOneBox) {
  Open(DefaultRowStatements());
  Show();
  QString text = "[TAdvPanel5]\r\n";
  for (int i = 0; i < 100; ++i) text += QString("Bad%1.Color=000000\r\n").arg(i);
  const QString conf = db.Folder() + "/many.conf";
  WriteAll(conf, text.toUtf8());
  dialogs->calls.clear();
  dialogs->openAnswers = {{conf}};
  e->aOpenExecute();
  const QStringList boxes = MessageTexts().filter("Bad");
  ASSERT_EQ(boxes.size(), 1) << MessageTexts().size();
  const QStringList lines = boxes[0].split(u'\n');
  // With 100 bad paths the box stops at 21 lines, the last saying 80 more were left out. The log
  // still has one UI2.UOD.822 entry for each of the 100.
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[20], "and 80 more");
  EXPECT_EQ(LogText().count("UI2.UOD.822"), 100);
  EXPECT_TRUE(e->isVisible());
}

TEST_F(LookEditor, BaseStyleChangeKeepsGroupRowsAndUnseenKeys) {
  Open(DefaultRowStatements() +
       QStringList{"insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('TNotInPreview', 'Color', '123456', 'TColor')"});
  Show();
  // Combo index 12 is stored as BasedOnStyleIdx "13": the stored index is one above the combo row.
  e->AdvOfficeComboBox1->setCurrentIndex(12);
  e->AdvOfficeComboBox1CloseUp();
  EXPECT_TRUE(e->LookModified);
  EXPECT_EQ(e->LookValues->ReadString("Basic", "BasedOnStyleIdx", ""), "13");
  EXPECT_EQ(e->LookValues->ReadString("Basic", "BasedOnStyleName", ""), "Office 2010 Blue");
  // The style change keeps the group row's "-" and the colour of a key that has no preview, and OK
  // stores both unchanged.
  EXPECT_EQ(e->LookValues->ReadString("TThumbPanelFillNORM", "Size", ""), "-");
  EXPECT_EQ(e->LookValues->ReadString("TNotInPreview", "Color", ""), "123456");
  e->aOkExecute();
  EXPECT_EQ(Stored("NAZWA = 'Size' or KLASA = 'TNotInPreview'"),
            QStringList({"TThumbPanelFillNORM:Size:-", "TNotInPreview:Color:123456"}));
}

}  // namespace

namespace {

TEST(LookFontDialog, ChangingTheSizeKeepsAMissingFamilyAndItsStyle) {
  common::TFontSpec font;
  font.Name = "No Such Font Here";
  font.Size = 8;
  font.Style = common::fsBold;
  font.Charset = 238;
  // The timer fires once the font dialog's modal loop runs, since ExecuteFontDialog blocks. The
  // QFontDialog sits inside the dialog that becomes modal.
  QTimer::singleShot(0, [] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    auto* fd = dlg->findChild<QFontDialog*>();
    ASSERT_TRUE(fd);
    QFont f = fd->currentFont();
    f.setPointSize(14);
    fd->setCurrentFont(f);
    dlg->accept();
  });
  // Only the size was changed. The missing family, the bold style and charset 238 must come back
  // as given, not as the substitute font the dialog showed.
  ASSERT_TRUE(common::ExecuteFontDialog(nullptr, font));
  EXPECT_EQ(font.Name, "No Such Font Here");
  EXPECT_EQ(font.Size, 14);
  EXPECT_EQ(font.Style, common::fsBold);
  EXPECT_EQ(font.Charset, 238);
}

// Enter in any part of the dialog is OK of the whole dialog; Escape is its
// Cancel. The embedded selection never ends alone, leaving an empty frame.
TEST(LookFontDialog, EnterAndEscapeEndTheWholeDialog) {
  struct Case {
    const char* what;
    int key;
    bool inList;  // the family list, else the size field
    bool accepted;
  };
  const Case cases[] = {
      {"Enter in the family list", Qt::Key_Return, true, true},
      {"Enter in the size field", Qt::Key_Return, false, true},
      {"keypad Enter in the family list", Qt::Key_Enter, true, true},
      {"Escape in the family list", Qt::Key_Escape, true, false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    common::TFontSpec font;
    font.Name = "Liberation Sans";
    font.Size = 9;
    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dlg);
      auto* fd = dlg->findChild<QFontDialog*>();
      ASSERT_TRUE(fd);
      // The first list view is the family list, and the third line edit is used as the size field.
      // QList::value gives nullptr when a widget is missing, and the following assertion catches
      // that.
      QWidget* target = tc.inList ? static_cast<QWidget*>(fd->findChildren<QListView*>().value(0))
                                  : static_cast<QWidget*>(fd->findChildren<QLineEdit*>().value(2));
      ASSERT_TRUE(target);
      target->setFocus();
      QKeyEvent press(QEvent::KeyPress, tc.key, Qt::NoModifier);
      QApplication::sendEvent(target, &press);
      // Whatever is still open afterwards is the fault: close it as Cancel.
      QTimer::singleShot(0, dlg, [&, dlg] {
        if (dlg->isVisible()) {
          leftOpen = true;
          dlg->reject();
        }
      });
    });
    // Enter anywhere must accept the whole dialog and Escape must reject it, with nothing left for
    // the later check to close.
    EXPECT_EQ(common::ExecuteFontDialog(nullptr, font), tc.accepted);
    EXPECT_FALSE(leftOpen);
  }
}

}  // namespace

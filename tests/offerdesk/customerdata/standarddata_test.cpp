// The typed-value table editor on a real catalogue, and the edit masks its
// value cells and the frame's use.
#include "offerdesk/od_fixture.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QPointer>
#include <QTest>

#include "common/Unit_funpublic.h"
#include "offerdesk/customerdata/Unit_standarddata.h"
#include "offerdesk/customerdata/Unit_tabela.h"
#include "offerdesk/customerdata/editmask.h"
#include "support/testdb.h"

using namespace odtest;
using offerdesk::Form1;
using offerdesk::Form_StandardData;
using offerdesk::TForm_StandardData;

namespace {

TEST(EditMask, WindowsMasksInQtsForm) {
  struct Case {
    const char* vcl;
    const char* qt;
  } cases[] = {
      {"", ""},
      {"00-000", "99-999; "},
      {"99/99", "00/00; "},
      {"000-000-00-00;1;_", "999-999-99-99; "},  // our own fields replace the mask's
      {"!>LL<ll", ">AA<aa; "},
      {"AaCc#", "NnXx#; "},
      {"<>L", "!A; "},
      {"\\0\\L0", "\\0L9; "},  // escaped mask characters are literals
      {"+48 000_000", "+48 999 999; "},
      {"DH[x]", "\\D\\H\\[\\x\\]; "},  // Qt's own mask characters as literals
      {"00\\;00", ""},  // a literal ";" has no form in Qt's masks: plain text
  };
  for (const Case& c : cases) EXPECT_EQ(offerdesk::QtInputMask(c.vcl), QString(c.qt)) << c.vcl;
}

TEST(EditMask, StoredValuesKeepTheirLiterals) {
  struct Case {
    const char* mask;
    const char* shown;
    const char* typed;  // keys typed into an emptied edit; nullptr: unchanged
    const char* stored;
  } cases[] = {
      {"00-000", "00-950", nullptr, "00-950"},
      {"00-000", "", "12345", "12-345"},
      {"000-000-00-00", "", "1234567890", "123-456-78-90"},
      {">LL", "", "ab", "AB"},
      {"00-000", "", "1", "1 -   "},  // a partial value keeps the literal and blanks in their places
      {"", "", "free text ", "free text"},
      // Opened and left without an edit: the stored text comes back as it was.
      {"999-999", " 12-345", nullptr, " 12-345"},
      {"00-000", "12345", nullptr, "12345"},
      {"", " free text ", nullptr, " free text "},
      // Typed: blanks stay where the mask keeps them.
      {"999-999", "", " 12345", " 12-345"},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    offerdesk::ApplyEditMask(&edit, c.mask, c.shown);
    if (c.typed) {
      edit.selectAll();
      edit.del();
      edit.setCursorPosition(0);
      edit.insert(c.typed);
    }
    EXPECT_EQ(offerdesk::MaskedValue(&edit), QString::fromUtf8(c.stored)) << c.mask << " " << c.typed;
  }
  // A stored value with blanks shows in its places (Qt's own fitting would
  // move a character into a later blank).
  const std::pair<const char*, const char*> shown[] = {{"!>LD<ll", " D  "}, {"999-999", " 12-345"}, {"00-000", "1 -   "}};
  for (const auto& [mask, value] : shown) {
    QLineEdit edit;
    offerdesk::ApplyEditMask(&edit, mask, value);
    EXPECT_EQ(edit.displayText(), QString::fromUtf8(value)) << mask;
  }
}

class StandardData : public OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    WriteLanguage("[Form_StandardData]\r\n7001=Save?\r\n7002=On\r\n7003=Off\r\n");
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
    Form1->Resources().DatabasePath = file.Path();
    Form1->ConnectDatabase();
    const char* rows[] = {
        "1, 'Name', 'Jan', 'Text', '', null, null",
        "2, 'Copies', '15', 'Number', '', null, 10",
        "3, 'Invoice', '0', 'GroupOnOff', '', null, null",
        "4, 'Tax no', '1', 'Text', '000', null, null",
        "5, 'Next', '', 'Group', '', null, null",
        "6, 'Size', 'M', 'ComboList', 'S\r\nM', null, null",
    };
    for (const char* r : rows)
      Form1->Resources().IBTransaction1->ExecuteImmediate(
          QString("insert into DANEKLIENTA (KOLEJ, NAZWA, WARTOSC, TYP, MASKA, VMIN, VMAX) values (%1)").arg(r));
    Form1->Resources().IBTransaction1->CommitRetaining();
    f = Form_StandardData;
    f->TableName = "DANEKLIENTA";
    f->ShowSymbolColumn = false;
    f->show();
  }
  void TearDown() override {
    if (f && f->isVisible()) {
      f->Modified = false;
      f->close();
    }
    OfferDeskTest::TearDown();
  }
  QStringList Names(bool committed = false) {
    platform::Database db;
    platform::Transaction* tr = Form1->Resources().IBTransaction1;
    std::unique_ptr<platform::Transaction> other;
    if (committed) {
      db.SetDatabaseName(file.Path());
      db.Open();
      other = std::make_unique<platform::Transaction>(&db);
      tr = other.get();
    }
    platform::Query q(tr);
    q.SetSQL("select KOLEJ, NAZWA from DANEKLIENTA order by KOLEJ, ID");
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.Fields(0).AsString() + ":" + q.Fields(1).AsString();
    q.Close();
    return r;
  }

  testsupport::TestDatabase file;
  TForm_StandardData* f = nullptr;
};

TEST_F(StandardData, StylesLocksAndColumns) {
  EXPECT_FALSE(f->DBG1->isColumnHidden(TForm_StandardData::colDescription));
  EXPECT_TRUE(f->DBG1->isColumnHidden(TForm_StandardData::colSymbol));
  EXPECT_TRUE(f->DBG1->isColumnHidden(TForm_StandardData::colId));
  EXPECT_TRUE(f->DBG1->isColumnHidden(TForm_StandardData::colKolej));
  auto* m = f->DBG1->model();
  auto brush = [&](int row, int col) { return m->index(row, col).data(Qt::BackgroundRole).value<QBrush>().color(); };
  // Copies 15 over its maximum 10: marked; its mask is locked, its limits are not.
  EXPECT_EQ(brush(1, 1), f->InvalidColor);
  EXPECT_TRUE(f->IsCellLocked(1, TForm_StandardData::colMask));
  EXPECT_FALSE(f->IsCellLocked(1, TForm_StandardData::colMax));
  // The row under the switched-off group is grey and read-only; the switch itself is not.
  EXPECT_FALSE(f->RowIsOn(3));
  EXPECT_FALSE(m->flags(m->index(3, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m->flags(m->index(2, 1)) & Qt::ItemIsUserCheckable);
  EXPECT_EQ(m->index(2, 1).data().toString(), "Off");
  EXPECT_TRUE(f->RowIsOn(5));
  EXPECT_TRUE(f->IsCellLocked(5, TForm_StandardData::colMin));  // combo limits
  // Ticking the switch posts "1" and frees the rows below it.
  EXPECT_TRUE(m->setData(m->index(2, 1), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(f->RowIsOn(3));
  EXPECT_EQ(f->CellText(2, 1), "1");
  EXPECT_TRUE(f->Modified);
  // Limits take integers or nothing; names are cut to their column.
  EXPECT_FALSE(m->setData(m->index(1, TForm_StandardData::colMin), "abc"));
  EXPECT_TRUE(m->setData(m->index(1, TForm_StandardData::colMax), " "));
  EXPECT_EQ(f->CellText(1, TForm_StandardData::colMax), "");
  EXPECT_TRUE(m->setData(m->index(0, 0), QString(40, 'x')));
  EXPECT_EQ(f->CellText(0, 0).size(), 32);
}

TEST_F(StandardData, RowsAreInsertedDeletedAndMovedAndOnlyOkCommits) {
  f->DBG1->setCurrentIndex(f->DBG1->model()->index(2, 0));
  EXPECT_TRUE(f->aMoveUp->isEnabled());
  f->aInsertExecute();
  EXPECT_EQ(Names(), (QStringList{"1:Name", "2:Copies", "3:", "4:Invoice", "5:Tax no", "6:Next", "7:Size"}));
  EXPECT_EQ(f->CellText(2, TForm_StandardData::colType), "Text");
  f->DBG1->setCurrentIndex(f->DBG1->model()->index(0, 0));
  EXPECT_FALSE(f->aMoveUp->isEnabled());
  f->aMoveDownExecute();
  EXPECT_EQ(Names().mid(0, 2), (QStringList{"1:Copies", "2:Name"}));
  EXPECT_EQ(f->CurrentRowNumber(), 2);  // the moved row stays current
  f->aDeleteExecute();
  EXPECT_EQ(Names().mid(0, 2), (QStringList{"1:Copies", "2:"}));
  f->aAppendExecute();
  EXPECT_EQ(Names().last(), "7:");
  // Dragging the number of row 1 to row 3.
  f->DBG1->verticalHeader()->moveSection(0, 2);
  EXPECT_EQ(Names().mid(0, 3), (QStringList{"1:", "2:Invoice", "3:Copies"}));
  EXPECT_EQ(f->DBG1->verticalHeader()->visualIndex(0), 0);
  EXPECT_EQ(Names(true).size(), 6);  // nothing committed yet

  // Closing asks; Cancel stays, No undoes everything.
  dialogs->messageAnswers = {platform::mrCancel, platform::mrNo};
  EXPECT_FALSE(f->Close());
  EXPECT_TRUE(f->isVisible());
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(dialogs->Of("message").value(0).text, "Save?");
  EXPECT_EQ(Names(), (QStringList{"1:Name", "2:Copies", "3:Invoice", "4:Tax no", "5:Next", "6:Size"}));

  f->show();
  f->aAppendExecute();
  dialogs->messageAnswers = {platform::mrYes};
  EXPECT_TRUE(f->Close());
  EXPECT_EQ(Names(true).size(), 7);
}

TEST_F(StandardData, ColoursComeFromThePickerByRowId) {
  f->DBG1->setCurrentIndex(f->DBG1->model()->index(0, 0));
  auto* m = f->DBG1->model();
  EXPECT_TRUE(m->setData(m->index(0, TForm_StandardData::colType), "ColorRGBA"));
  f->ColorSelected(0x80102030u, f->CellText(0, TForm_StandardData::colId));
  EXPECT_EQ(f->CellText(0, TForm_StandardData::colValue), "10203080");
  EXPECT_TRUE(m->setData(m->index(0, TForm_StandardData::colType), "ColorRGB"));
  f->ColorSelected(0x80102030u, f->CellText(0, TForm_StandardData::colId));
  EXPECT_EQ(f->CellText(0, TForm_StandardData::colValue), "102030");
  f->ColorSelected(0xFFFFFFFFu, "999999");  // no such row: nothing happens
  EXPECT_EQ(f->CellText(0, TForm_StandardData::colValue), "102030");
}

TEST_F(StandardData, TestingPageShowsPostedRowsAndSavesTestValues) {
  auto* m = f->DBG1->model();
  EXPECT_TRUE(m->setData(m->index(0, 1), "Anna"));
  f->AdvPageControl1->setCurrentWidget(f->tsDataTest);
  EXPECT_FALSE(f->aAppend->isEnabled());
  EXPECT_EQ(f->FTest->Cell(1, 0), "Anna");
  const QString path = programDir.path() + "/values.ini";
  dialogs->saveAnswers = {path};
  f->aSaveDataExecute();
  const QByteArray bytes = ReadAll(path);
  EXPECT_TRUE(bytes.contains("Name=Anna\r\n"));
  EXPECT_TRUE(bytes.contains("[Next]\r\n"));
  WriteAll(path, "[]\r\nName=Ewa\r\n");
  dialogs->openAnswers = {{path}};
  f->aOpenDataExecute();
  EXPECT_EQ(f->FTest->Cell(1, 0), "Ewa");
}

// A row whose Min is above its Max is refused when it is posted: the row
// keeps the limits it had, with a beep and a message.
TEST_F(StandardData, LimitsInTheWrongOrderAreRefusedWhenPosted) {
  struct Case {
    const char* what;
    int column;
    const char* value;
    const char* min;  // the limits after the attempt
    const char* max;
    bool refused;
  };
  const Case cases[] = {
      {"Min above Max", TForm_StandardData::colMin, "30", "", "10", true},
      {"Min below Max", TForm_StandardData::colMin, "5", "5", "10", false},
      {"Max below Min", TForm_StandardData::colMax, "4", "5", "10", true},
      {"Max equal to Min", TForm_StandardData::colMax, "5", "5", "5", false},
      {"no Max", TForm_StandardData::colMax, "", "5", "", false},
      {"Min above no Max", TForm_StandardData::colMin, "99", "99", "", false},
  };
  auto* m = f->DBG1->model();
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    dialogs->calls.clear();
    m->setData(m->index(1, tc.column), QString(tc.value));
    EXPECT_EQ(f->CellText(1, TForm_StandardData::colMin), tc.min);
    EXPECT_EQ(f->CellText(1, TForm_StandardData::colMax), tc.max);
    EXPECT_EQ(dialogs->Count("beep"), tc.refused ? 1 : 0);
    EXPECT_EQ(dialogs->Count("message"), tc.refused ? 1 : 0);
    if (tc.refused) {
      EXPECT_TRUE(dialogs->Of("message").value(0).text.contains("Min")) << "names the limits";
    }
  }
}

// The spin editor of a number keeps what the user typed, whatever the
// limits: a value out of range is stored and marked, never changed.
TEST_F(StandardData, NumberEditorNeverChangesTheTypedValue) {
  struct Case {
    const char* min;
    const char* max;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      // Limits stored in the wrong order before they were checked: the row
      // is refused as a whole (the limits must be mended first), never
      // stored with a value the editor chose.
      {"20", "10", "15", "0"},
      {"20", "null", "15", "15"},
      {"null", "10", "15", "15"},
      {"0", "100", "42", "42"},
      {"-5", "5", "-3", "-3"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.min) + ".." + tc.max + " typed " + tc.typed);
    f->Modified = false;
    f->close();
    Form1->Resources().IBTransaction1->ExecuteImmediate(
        QString("update DANEKLIENTA set VMIN = %1, VMAX = %2, WARTOSC = '0' where NAZWA = 'Copies'").arg(tc.min, tc.max));
    Form1->Resources().IBTransaction1->CommitRetaining();
    f->show();
    const QModelIndex cell = f->DBG1->model()->index(1, TForm_StandardData::colValue);
    f->DBG1->setCurrentIndex(cell);
    f->DBG1->edit(cell);
    auto* spin = qobject_cast<QAbstractSpinBox*>(f->DBG1->indexWidget(cell));
    ASSERT_TRUE(spin) << "a spin editor";
    auto* line = spin->findChild<QLineEdit*>();
    ASSERT_TRUE(line);
    line->selectAll();
    QTest::keyClicks(line, tc.typed);
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f->CellText(1, TForm_StandardData::colValue), tc.stored);
  }
}

// A value that does not fill its edit mask is not taken: a beep and a
// message say that it does not fit the mask; a full value is stored.
TEST_F(StandardData, AnIncompleteMaskedValueIsRefusedAloud) {
  struct Case {
    const char* typed;
    const char* stored;
    bool refused;
  };
  const Case cases[] = {{"123", "Jan", true}, {"1", "Jan", true}, {"12345", "12-345", false}};
  auto* m = f->DBG1->model();
  ASSERT_TRUE(m->setData(m->index(0, TForm_StandardData::colMask), "00-000"));
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.typed);
    ASSERT_TRUE(m->setData(m->index(0, TForm_StandardData::colValue), "Jan"));
    dialogs->calls.clear();
    const QModelIndex cell = m->index(0, TForm_StandardData::colValue);
    f->DBG1->setCurrentIndex(cell);
    f->DBG1->edit(cell);
    auto* edit = qobject_cast<QLineEdit*>(f->DBG1->indexWidget(cell));
    ASSERT_TRUE(edit);
    edit->selectAll();
    edit->del();
    edit->setCursorPosition(0);
    edit->insert(tc.typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(f->CellText(0, TForm_StandardData::colValue), tc.stored);
    EXPECT_EQ(dialogs->Count("beep"), tc.refused ? 1 : 0);
    ASSERT_EQ(dialogs->Count("message"), tc.refused ? 1 : 0);
    if (tc.refused) {
      EXPECT_TRUE(dialogs->Of("message")[0].text.contains("does not fit the mask \"00-000\""));
      // The editor stays open for the rest of the value; Escape leaves it.
      QPointer<QLineEdit> open(edit);
      EXPECT_EQ(f->DBG1->indexWidget(cell), edit);
      QTest::keyClick(edit, Qt::Key_Escape);
      QApplication::processEvents();
      EXPECT_EQ(f->CellText(0, TForm_StandardData::colValue), "Jan");
    }
  }
}

// The test frame stands centred at 500 pixels from the first time the
// Testing page is shown.
TEST_F(StandardData, TestFrameIsCentredOnTheFirstShowOfItsPage) {
  f->resize(900, 600);
  QApplication::processEvents();
  f->AdvPageControl1->setCurrentWidget(f->tsDataTest);
  QApplication::processEvents();
  const int width = f->tsDataTest->width();
  ASSERT_GT(width, 500);
  EXPECT_EQ(f->FTest->contentsMargins().left(), (width - 500) / 2);
  EXPECT_EQ(f->FTest->contentsMargins().right(), (width - 500) / 2);
}

}  // namespace

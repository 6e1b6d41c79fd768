// The typed-value form frame on a real table: value forms per type, what is
// written back and reported, folding, switched-off groups and the ini text.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "common/Unit_funpublic.h"
#include "offerdesk/customerdata/Unit_tabela.h"
#include "support/testdb.h"

using offerdesk::TFrame_Tabela;

namespace {

struct Row {
  const char* name;
  const char* value;
  const char* type;
  const char* mask;
  const char* vmin;  // "" for null
  const char* symbol;
};

// Rows of the fixture form, in order; the index is the grid row.
const Row kRows[] = {
    {"Loose", "x", "Text", "", "", "lo"},                       // 0, before any group
    {"Person", "", "Group", "", "", "P"},                       // 1
    {"Name", "Jan", "Text", "", "3", "nm"},                     // 2
    {"Adult", "1", "CheckBox", "", "", "ad"},                   // 3
    {"Size", "2", "ComboList", "S\r\nM\r\nL", "", "sz"},        // 4
    {"Town", "7", "ComboEdit", "Kraków\r\nGdańsk", "", "tw"},   // 5 (index names no line)
    {"Colour", "ff0000", "ColorRGB", "", "", "co"},             // 6
    {"Invoice", "", "Group", "", "", "I"},                      // 7
    {"Wants", "0", "GroupOnOff", "", "", "wi"},                 // 8
    {"Tax no", "123", "Text", "", "", "tx"},                    // 9
    {"Copies", "2", "Number", "", "1", "cp"},                   // 10
    {"Empty", "", "Group", "", "", "E"},                        // 11
    {"Last", "", "Group", "", "", "L"},                         // 12
    {"Note", "n", "Text", "", "", "no"},                        // 13
};

class TabelaFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    fun.LangStrings->SetText("10001=Yes\r\n10002=No\r\n");
    platform::Query q(&c.tr);
    q.SetSQL("insert into DANEKLIENTA (KOLEJ, NAZWA, WARTOSC, TYP, MASKA, VMIN, SYMBOL, OPIS) "
             "values (:k, :n, :v, :t, :m, :mi, :s, :o)");
    int k = 1;
    for (const Row& r : kRows) {
      q.ParamByName("k").SetInteger(k++);
      q.ParamByName("n").SetString(QString::fromUtf8(r.name));
      q.ParamByName("v").SetString(QString::fromUtf8(r.value));
      q.ParamByName("t").SetString(r.type);
      q.ParamByName("m").SetString(QString::fromUtf8(r.mask));
      if (*r.vmin)
        q.ParamByName("mi").SetString(r.vmin);
      else
        q.ParamByName("mi").Clear();
      q.ParamByName("s").SetString(r.symbol);
      q.ParamByName("o").SetString(k == 4 ? "Your full name" : "");
      q.ExecSQL();
    }
  }

  void Load(bool writeBack, bool emitValues = false) {
    frame.LoadTable(c.tr, "DANEKLIENTA", writeBack, Qt::AlignRight,
                    [this](const QString& g, const QString& s, const QString& v) { reported << g + "|" + s + "|" + v; },
                    emitValues);
  }

  QString Stored(const char* name) {
    platform::Query q(&c.tr);
    q.SetSQL("select WARTOSC from DANEKLIENTA where NAZWA = :n");
    q.ParamByName("n").SetString(QString::fromUtf8(name));
    q.Open();
    return q.Fields(0).AsString();
  }

  common::TFunPublic fun{QStringLiteral("Funkcje publiczne")};
  testsupport::TestConnection c;
  TFrame_Tabela frame;
  QStringList reported;
};

TEST_F(TabelaFrame, ShowsEachTypeInItsDisplayedForm) {
  Load(false, /*emit=*/true);
  ASSERT_EQ(frame.SG1->rowCount(), int(std::size(kRows)));
  EXPECT_EQ(frame.Cell(1, 3), "Yes");
  EXPECT_TRUE(frame.IsRowChecked(3));
  EXPECT_EQ(frame.Cell(1, 4), "L");  // index 2
  EXPECT_EQ(frame.Cell(1, 5), "");   // index 7 names no line
  EXPECT_EQ(frame.Cell(1, 8), "No");
  EXPECT_EQ(frame.SG1->item(2, 1)->toolTip(), "Your full name");
  for (int col = 2; col < TFrame_Tabela::colCount; ++col) EXPECT_TRUE(frame.SG1->isColumnHidden(col));
  // Every value row is reported once at load, in its stored form; the
  // out-of-list index is kept as it was.
  EXPECT_EQ(reported, (QStringList{"|lo|x", "P|nm|Jan", "P|ad|1", "P|sz|2", "P|tw|7", "P|co|ff0000", "I|wi|0",
                                   "I|tx|123", "I|cp|2", "L|no|n"}));
}

TEST_F(TabelaFrame, ChangedValuesAreWrittenBackAndReportedInTheirStoredForm) {
  Load(true);
  struct Case {
    int row;
    const char* typed;
    const char* name;
    const char* stored;
    const char* report;
  } cases[] = {
      {4, "M", "Size", "1", "P|sz|1"},
      {5, "Poznań", "Town", "-1", "P|tw|-1"},
      {5, "Gdańsk", "Town", "1", "P|tw|1"},
      {6, "a0b1c2", "Colour", "A0B1C2", "P|co|A0B1C2"},
      {2, "  ", "Name", "Jan", "||"},  // too short: neither written nor reported with symbols
      {10, "0", "Copies", "2", "||"},
      {10, "4", "Copies", "4", "I|cp|4"},
  };
  for (const Case& k : cases) {
    reported.clear();
    frame.SG1EditCellDone(k.row, QString::fromUtf8(k.typed));
    EXPECT_EQ(Stored(k.name), QString::fromUtf8(k.stored)) << k.name << " " << k.typed;
    EXPECT_EQ(reported, QStringList{QString::fromUtf8(k.report)}) << k.name << " " << k.typed;
  }
  // The invalid value stays in the grid, marked.
  EXPECT_EQ(frame.SG1->item(2, 1)->background().color(), frame.InvalidColor);
  EXPECT_EQ(frame.SG1->item(2, 1)->foreground().color(), QColor(Qt::red));

  reported.clear();
  frame.SG1->item(3, 1)->setCheckState(Qt::Unchecked);  // as a click on the box does
  EXPECT_EQ(Stored("Adult"), "0");
  EXPECT_EQ(frame.Cell(1, 3), "No");
  EXPECT_EQ(reported, QStringList{"P|ad|0"});

  // A colour from the picker keeps its alpha, for both colour types.
  frame.SG1->setCurrentCell(6, 1);
  frame.ColorSelected(0xFF102030u, QString());
  EXPECT_EQ(Stored("Colour"), "102030FF");
}

TEST_F(TabelaFrame, ReadOnlyFrameWritesNothing) {
  Load(false);
  frame.SG1EditCellDone(4, "S");
  EXPECT_EQ(Stored("Size"), "2");
  EXPECT_EQ(frame.StoredValue(4), "0");
}

TEST_F(TabelaFrame, GroupsFoldAndSwitchedOffGroupsAreGreyed) {
  frame.CollapsedIcon = QPixmap(8, 8);
  frame.ExpandedIcon = QPixmap(9, 9);
  Load(false);
  // "Wants" is off: the rows below it up to the next group cannot be edited.
  for (int row : {9, 10}) {
    EXPECT_FALSE(frame.IsRowEnabled(row)) << row;
    EXPECT_FALSE(frame.SG1->item(row, 1)->flags() & Qt::ItemIsEditable);
  }
  EXPECT_TRUE(frame.IsRowEnabled(8));
  EXPECT_TRUE(frame.IsRowEnabled(13));
  frame.SG1->item(8, 1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(frame.IsRowEnabled(9));
  EXPECT_TRUE(frame.SG1->item(10, 1)->flags() & Qt::ItemIsEditable);

  auto iconWidth = [&](int row) { return frame.SG1->item(row, 0)->data(Qt::DecorationRole).value<QPixmap>().width(); };
  EXPECT_EQ(iconWidth(1), 9);
  frame.ToggleGroup(1);
  for (int row = 2; row <= 6; ++row) EXPECT_TRUE(frame.SG1->isRowHidden(row)) << row;
  EXPECT_FALSE(frame.SG1->isRowHidden(7));
  EXPECT_EQ(iconWidth(1), 8);
  frame.ToggleGroup(1);
  for (int row = 2; row <= 6; ++row) EXPECT_FALSE(frame.SG1->isRowHidden(row)) << row;
  EXPECT_EQ(iconWidth(1), 9);
  // A group directly followed by another folds nothing.
  frame.ToggleGroup(11);
  EXPECT_FALSE(frame.SG1->isRowHidden(12));
}

TEST_F(TabelaFrame, IniTextOfTheValues) {
  Load(false);
  common::TIniStrings ini;
  frame.SaveValuesToIni(ini, false);
  EXPECT_EQ(ini.ReadString("", "Loose", "?"), "x");
  EXPECT_EQ(ini.ReadString("Person", "Adult", "?"), "Yes");
  EXPECT_EQ(ini.ReadString("Person", "Size", "?"), "L");
  EXPECT_EQ(ini.ReadString("Invoice", "Wants", "?"), "No");
  EXPECT_FALSE(ini.ValueExists("Invoice", "Tax no"));  // switched off
  EXPECT_EQ(ini.ReadString("Last", "Note", "?"), "n");
  frame.SaveValuesToIni(ini, true);
  EXPECT_EQ(ini.ReadString("Invoice", "Tax no", "?"), "123");

  // Loading: values by section and key; check boxes only by this language's text.
  common::TIniStrings in;
  in.SetText("[Person]\r\nName=Anna\r\nAdult=Tak\r\nSize=M\r\n[Invoice]\r\nWants=Yes\r\nCopies=\r\n");
  frame.LoadValuesFromIni(in);
  EXPECT_EQ(frame.Cell(1, 2), "Anna");
  EXPECT_FALSE(frame.IsRowChecked(3));
  EXPECT_EQ(frame.Cell(1, 3), "No");
  EXPECT_EQ(frame.Cell(1, 4), "M");
  EXPECT_TRUE(frame.IsRowChecked(8));
  EXPECT_TRUE(frame.IsRowEnabled(9));
  EXPECT_EQ(frame.Cell(1, 10), "2");  // an empty value changes nothing
  frame.SaveValuesToIni(ini, false);
  EXPECT_EQ(ini.ReadString("Invoice", "Tax no", "?"), "123");
  EXPECT_EQ(ini.ReadString("Person", "Size", "?"), "M");
}

TEST_F(TabelaFrame, ReloadingEmptiesAndRefillsTheGrid) {
  Load(false);
  frame.ToggleGroup(1);
  c.tr.ExecuteImmediate("delete from DANEKLIENTA where TYP = 'Group'");
  Load(false);
  EXPECT_EQ(frame.SG1->rowCount(), int(std::size(kRows)) - 4);
  for (int row = 0; row < frame.SG1->rowCount(); ++row) EXPECT_FALSE(frame.SG1->isRowHidden(row));
  EXPECT_EQ(frame.SG1->columnSpan(1, 0), 1);
}

}  // namespace

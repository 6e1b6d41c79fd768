// Typed-value tables on a real catalogue database: name checks, the built
// statements, validity of values and the two order operations.
#include <gtest/gtest.h>

#include "offerdesk/customerdata/typedtable.h"
#include "support/testdb.h"

using namespace offerdesk;
using platform::DataSet;
using platform::Query;

namespace {

// Each case goes through IsValidTableName. A name is accepted only if it is upper-case ASCII that
// starts with a letter and may also hold digits, "_" and "$", up to 24 characters. One more
// character would make the generator name 4 + 25 + 3 = 32 characters long.
TEST(TypedTableName, OnlyUpperCaseIdentifiersThatLeaveRoomForTheGeneratorName) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"DANEKLIENTA", true},
      {"OPCJE", true},
      {"T_2$", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWX", true},    // 24 characters: GEN_..._ID has 31
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", false},  // 25
      {"", false},
      {"daneklienta", false},
      {"1TABLE", false},
      {"_T", false},
      {"DANE KLIENTA", false},
      {"DANEKLIENTA;DROP", false},
      {"DANEKLIENTA where 1=1", false},
      {"\"DANEKLIENTA\"", false},
      {"ŻÓŁW", false},
  };
  // The names are decoded as UTF-8, so "ŻÓŁW" reaches the check as four non-ASCII letters rather
  // than as raw bytes. The streamed name tells which case failed.
  for (const Case& c : cases) EXPECT_EQ(IsValidTableName(QString::fromUtf8(c.name)), c.ok) << c.name;
  // Building the statements checks the name as well, and throws rather than putting an invalid
  // name into SQL.
  EXPECT_THROW(TypedTableStatements(QStringLiteral("A B")), platform::Error);
}

// CheckTypedTable passes only for an existing table with exactly the expected columns. The
// lower-case spelling fails even though the upper-case table exists.
TEST(TypedTableName, TheTableMustExistWithTheTenColumns) {
  testsupport::TestConnection c;
  EXPECT_NO_THROW(CheckTypedTable(c.tr, QStringLiteral("DANEKLIENTA")));
  EXPECT_THROW(CheckTypedTable(c.tr, QStringLiteral("NOSUCHTABLE")), platform::Error);
  EXPECT_THROW(CheckTypedTable(c.tr, QStringLiteral("KATEGORIE")), platform::Error);  // other columns
  EXPECT_THROW(CheckTypedTable(c.tr, QStringLiteral("daneklienta")), platform::Error);
  // A table of the same shape under another name works the same way.
  c.tr.ExecuteImmediate(
      "create table OPCJE (ID integer not null primary key, KOLEJ integer, NAZWA varchar(32), "
      "WARTOSC varchar(256), TYP varchar(16), MASKA varchar(512), VMIN integer, VMAX integer, "
      "OPIS varchar(512), SYMBOL varchar(16))");
  // The generator must carry the GEN_<table>_ID name, because the insert built from the table name
  // takes its ID from it.
  c.tr.ExecuteImmediate("create generator GEN_OPCJE_ID");
  // Commits the new table and generator, so the statements built next can use them on the same
  // transaction.
  c.tr.CommitRetaining();
  DataSet edit(&c.tr), renumber(&c.tr);
  // The posted row sets no ID. A positive ID afterwards shows the generator created above filled
  // it.
  BuildTableSql(c.tr, QStringLiteral("OPCJE"), edit, renumber);
  edit.Open();
  edit.Append();
  edit.FieldByName("NAZWA").SetString("x");
  edit.FieldByName("KOLEJ").SetInteger(1);
  edit.Post();
  EXPECT_GT(edit.FieldByName("ID").AsInteger(), 0);
}

// The statements depend only on the name. Delete and Modify find the row by :OLD_ID, the key
// before editing. The values line puts ID first, then the other nine columns in alphabetical
// order.
TEST(TypedTableSql, StatementsAndGeneratorFollowTheTableName) {
  const TTypedTableSql s = TypedTableStatements(QStringLiteral("DANEKLIENTA"));
  EXPECT_EQ(s.Select, (QStringList{"select *", "from DANEKLIENTA", "order by KOLEJ"}));
  EXPECT_EQ(s.Delete, (QStringList{"delete from DANEKLIENTA", "where", "  ID = :OLD_ID"}));
  EXPECT_EQ(s.Insert.value(0), "insert into DANEKLIENTA");
  EXPECT_EQ(s.Insert.value(3), "  (:ID,:KOLEJ,:MASKA,:NAZWA,:OPIS,:SYMBOL,:TYP,:VMAX,:VMIN,:WARTOSC)");
  EXPECT_EQ(s.Modify.size(), 14);
  EXPECT_EQ(s.Modify.first(), "update DANEKLIENTA");
  EXPECT_EQ(s.Modify.last(), "  ID = :OLD_ID");
  EXPECT_EQ(s.Refresh.value(2), "from DANEKLIENTA");
  EXPECT_EQ(s.Generator, "GEN_DANEKLIENTA_ID");
}

// Text compares the trimmed length with the limits. Number compares the integer value of the text.
// A limit or value that does not parse as an integer reads as 0, and an empty limit imposes
// nothing. Every other type passes whatever its limits, and type names match case-sensitively.
TEST(TypedTableValidity, LimitsByType) {
  struct Case {
    const char* value;
    const char* type;
    const char* min;
    const char* max;
    bool valid;
  } cases[] = {
      {"  ab  ", "Text", "3", "", false},  // trimmed length 2
      {"  ab  ", "Text", "2", "", true},
      {"\tab\r\n", "Text", "", "1", false},
      {"", "Text", "0", "0", true},  // a limit of 0 is a limit, and it holds
      {"a", "Text", "", "0", false},
      {"abc", "Text", "x", "", true},  // a limit that is no integer reads as 0
      {"abc", "Mask", "5", "", true},  // the editor knows no "Mask"
      {"x", "Number", "1", "", false},  // not an integer: 0
      {"x", "Number", "", "", true},
      {"5", "Number", "", "5", true},
      {"5", "Number", "", "4", false},
      {"-3", "Number", "-5", "-1", true},
      {"$10", "Number", "", "15", false},  // hexadecimal is a number: 16
      {"999", "Group", "1", "2", true},
      {"", "CheckBox", "1", "1", true},
      {"zz", "ComboList", "5", "1", true},
      {"FFFFFF", "ColorRGB", "10", "0", true},
      {"abc", "text", "5", "", true},  // types are compared exactly
  };
  // The value and the type are streamed so a failing case can be told apart from the others.
  for (const Case& c : cases)
    EXPECT_EQ(IsValueValid(c.value, c.type, c.min, c.max), c.valid) << c.value << " " << c.type;
  // With maskAsText set, a Mask value is limited like Text: "abc" has 3 characters, fewer than the
  // minimum of 5.
  EXPECT_FALSE(IsValueValid("abc", "Mask", "5", "", /*maskAsText=*/true));
}

// Trace of the expected states. Row 0 comes before any group and row 1 is the unchecked GroupOnOff
// itself, so both are on. Rows 2 to 4 are off, including the checked GroupOnOff at 3. The Group at
// 5 turns rows on again, and the checked GroupOnOff at 7 leaves row 8 on.
TEST(TypedTableStates, GroupOnOffSwitchesTheRowsUpToTheNextGroup) {
  const QStringList types = {"Text", "GroupOnOff", "Text", "GroupOnOff", "Number", "Group", "Text", "GroupOnOff", "Text"};
  const std::vector<bool> checked = {false, false, false, true, false, false, false, true, false};
  // An off GroupOnOff row does not switch anything itself: the one below it stays off.
  const std::vector<bool> expected = {true, true, false, false, false, true, true, true, true};
  EXPECT_EQ(RowStates(types, checked), expected);
}

// Each test gets its own connection. SetUp builds the editing and renumbering datasets for
// DANEKLIENTA before any test opens them.
class TypedTableOrder : public ::testing::Test {
 protected:
  void SetUp() override { BuildTableSql(c.tr, QStringLiteral("DANEKLIENTA"), edit, renumber); }

  // Row i gets KOLEJ i and NAZWA "i", so each name records its starting position. The type is
  // Text, so every row is valid for the editor.
  void AddRows(int n) {
    for (int i = 1; i <= n; ++i) {
      Query q(&c.tr);
      q.SetSQL("insert into DANEKLIENTA (KOLEJ, NAZWA, TYP) values (:k, :n, 'Text')");
      q.ParamByName("k").SetInteger(i);
      q.ParamByName("n").SetString(QString::number(i));
      q.ExecSQL();
    }
    // CommitRetaining makes these rows survive the RollbackRetaining in the insert test, which
    // then undoes only what the order operations did.
    c.tr.CommitRetaining();
  }
  // NAZWA of the rows in KOLEJ order, with their KOLEJ.
  QStringList Order() {
    Query q(&c.tr);
    // ID after KOLEJ fixes the order of rows that share a KOLEJ, so a duplicate left behind by a
    // renumber shows up as such.
    q.SetSQL("select KOLEJ, NAZWA from DANEKLIENTA order by KOLEJ, ID");
    q.Open();
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) r << q.Fields(0).AsString() + ":" + q.Fields(1).AsString();
    return r;
  }

  testsupport::TestConnection c;
  DataSet edit, renumber;
};

// Moving 2 to 5 puts row "2" at 5 and shifts rows 3, 4 and 5 up by one. Moving 5 back to 2
// restores the starting order. The editing dataset stays open, and the renumbering one is closed
// after its work.
TEST_F(TypedTableOrder, MoveRowShiftsTheRowsBetween) {
  AddRows(6);
  edit.Open();
  MoveRow(renumber, edit, 2, 5);
  EXPECT_EQ(Order(), (QStringList{"1:1", "2:3", "3:4", "4:5", "5:2", "6:6"}));
  MoveRow(renumber, edit, 5, 2);
  EXPECT_EQ(Order(), (QStringList{"1:1", "2:2", "3:3", "4:4", "5:5", "6:6"}));
  EXPECT_TRUE(edit.Active());
  EXPECT_FALSE(renumber.Active());
}

TEST_F(TypedTableOrder, AnInsertedRowLandsBeforeTheRowWhosePositionItTook) {
  AddRows(5);
  edit.Open();
  // The new row takes KOLEJ 3 while row "3" still has it. RenumberRows must therefore break the
  // tie with the new row first, giving old rows 3, 4 and 5 the numbers 4, 5 and 6.
  edit.Locate("NAZWA", "3");
  edit.Insert();
  edit.FieldByName("KOLEJ").SetInteger(3);
  edit.FieldByName("NAZWA").SetString("new");
  edit.Post();
  // The ID is read before renumbering so the reopened dataset can be checked to sit on the same
  // row.
  const int newId = edit.FieldByName("ID").AsInteger();
  RenumberRows(renumber, edit);
  EXPECT_EQ(Order(), (QStringList{"1:1", "2:2", "3:new", "4:3", "5:4", "6:5"}));
  // The editing dataset was reopened on the new row.
  EXPECT_EQ(edit.FieldByName("ID").AsInteger(), newId);
  EXPECT_EQ(edit.RecordCount(), 6);
  // Nothing was committed.
  c.tr.RollbackRetaining();
  EXPECT_EQ(Order(), (QStringList{"1:1", "2:2", "3:3", "4:4", "5:5"}));
}

TEST_F(TypedTableOrder, RenumberingAfterADeleteClosesTheGap) {
  AddRows(4);
  edit.Open();
  edit.Locate("NAZWA", "2");
  // Deleting row "2" leaves KOLEJ 1, 3, 4; renumbering closes this to 1, 2, 3.
  edit.Delete();
  RenumberRows(renumber, edit);
  EXPECT_EQ(Order(), (QStringList{"1:1", "2:3", "3:4"}));
}

TEST(TypedTableOpen, TheFrameReadsOnlyUnlessItWritesBack) {
  testsupport::TestConnection c;
  c.tr.ExecuteImmediate("insert into DANEKLIENTA (KOLEJ, NAZWA, WARTOSC, TYP) values (1, 'a', 'x', 'Text')");
  DataSet ds;
  // With false, no modify statement is set, so this dataset cannot write back. With true,
  // OpenTable sets the update, and Post changes the table on the same transaction. An unknown
  // table throws.
  OpenTable(ds, c.tr, QStringLiteral("DANEKLIENTA"), false);
  EXPECT_EQ(ds.RecordCount(), 1);
  EXPECT_TRUE(ds.ModifySQL().isEmpty());
  OpenTable(ds, c.tr, QStringLiteral("DANEKLIENTA"), true);
  EXPECT_TRUE(ds.ModifySQL().startsWith("update DANEKLIENTA"));
  ds.Edit();
  ds.FieldByName("WARTOSC").SetString("y");
  ds.Post();
  Query q(&c.tr);
  q.SetSQL("select WARTOSC from DANEKLIENTA");
  q.Open();
  EXPECT_EQ(q.Fields(0).AsString(), "y");
  EXPECT_THROW(OpenTable(ds, c.tr, QStringLiteral("NOPE"), false), platform::Error);
}

TEST(TypedTableCombo, IndexAndTextForms) {
  // Items are split at CRLF. ComboTextOfIndex reads its argument as an index and reads a
  // non-integer as 0. An index outside 0..2 gives an empty text with found false. ComboIndexOfText
  // gives the position as text, or "-1" when absent.
  const QStringList items = ComboItems("one\r\ntwo\r\nthree");
  ASSERT_EQ(items.size(), 3);
  bool found = false;
  EXPECT_EQ(ComboTextOfIndex("2", items, &found), "three");
  EXPECT_TRUE(found);
  EXPECT_EQ(ComboTextOfIndex("two", items, &found), "one");  // not an integer: 0
  EXPECT_EQ(ComboTextOfIndex("3", items, &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(ComboTextOfIndex("-1", items, &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(ComboIndexOfText("two", items), "1");
  EXPECT_EQ(ComboIndexOfText("typed", items), "-1");
}

}  // namespace

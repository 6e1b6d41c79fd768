// The look store: the enumeration resource, the default rows, the rows of
// INTERFEJS on a real database, look files and the value grid's checks.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "offerdesk/look/lookstore.h"
#include "support/testdb.h"

namespace offerdesk {
namespace {

using common::TIniStrings;

// "ID_ENUMS" as the customer program reads it: 15 sections, CR LF, one empty line between
// sections, no empty line after the last value.
const char* const kEnumsText =
    "[Boolean]\r\nfalse\r\ntrue\r\n\r\n"
    "[TBorderStyle]\r\nbsNone\r\nbsSingle\r\n\r\n"
    "[TBevelCut]\r\nbvNone\r\nbvLowered\r\nbvRaised\r\nbvSpace\r\n\r\n"
    "[TGradientDirection]\r\ngdVertical\r\ngdHorizontal\r\n\r\n"
    "[TGDIPGradient]\r\nggRadial\r\nggVertical\r\nggDiagonalForward\r\nggDiagonalBackward\r\n\r\n"
    "[TAdvGradientType]\r\ngtSolid\r\ngtRadial\r\ngtVertical\r\ngtHorizontal\r\ngtForwardDiagonal\r\n"
    "gtBackwardDiagonal\r\n\r\n"
    "[TGlowMode]\r\ngmNone\r\ngmGradient\r\ngmRadial\r\ngmRadialGradient\r\n\r\n"
    "[TSplitterGripStyle]\r\nsgDots\r\nsgSingleLine\r\nsgDoubleLine\r\nsgFlatDots\r\nsgNone\r\n\r\n"
    "[TFillRoundingType]\r\nrtNone\r\nrtTop\r\nrtBottom\r\nrtBoth\r\nrtLeft\r\nrtRight\r\n\r\n"
    "[TAdvTabShape]\r\ntsRectangle\r\ntsLeftRamp\r\ntsRightRamp\r\ntsLeftRightRamp\r\n\r\n"
    "[TSelectionGradient]\r\nsgVertical\r\nsgHorizontal\r\nsgVerticalInOut\r\nsgHorizontalInOut\r\n\r\n"
    "[TCaptionPosition]\r\ncpTopLeft\r\ncpTopRight\r\ncpTopCenter\r\ncpBottomLeft\r\ncpBottomRight\r\n"
    "cpBottomCenter\r\n\r\n"
    "[TStepActionsLayout]\r\nsalPointer\r\nsalSquare\r\nsalProgress\r\nsalNone\r\n\r\n"
    "[TStepActionsShape]\r\nsasCircle\r\nsasSquare\r\nsasTriangle\r\nsasCustom\r\nsasNone\r\n\r\n"
    "[TAlign]\r\nalTop\r\nalBottom\r\n";

// Pins the embedded enumeration text byte for byte, checks the copy in the source tree matches it,
// and then exercises parsing, lookup and cycling over the parsed sections.
TEST(LookEnums, ResourceHoldsTheExpectedBytes) {
  const QByteArray bytes = LookEnumsResource();
  // The exact size catches any change in line endings or a stray blank line that a looser
  // comparison might hide.
  EXPECT_EQ(bytes.size(), 1003);
  EXPECT_EQ(bytes, QByteArray(kEnumsText));
  // The file in the source tree is what the program carries.
  QFile f(QStringLiteral(VANTOR_SOURCE_DIR "/resources/ID_ENUMS"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), bytes);

  TIniStrings enums;
  // Parses the embedded text into the store, one section per type and one key per listed value, in
  // file order.
  LoadLookEnumsText(enums);
  QStringList sections;
  enums.ReadSections(sections);
  EXPECT_EQ(sections.size(), 15);
  // Values come back in the order the text lists them.
  EXPECT_EQ(LookEnumValues(enums, "TBevelCut"), QStringList({"bvNone", "bvLowered", "bvRaised", "bvSpace"}));
  EXPECT_EQ(LookEnumValues(enums, "TAlign"), QStringList({"alTop", "alBottom"}));
  EXPECT_TRUE(LookEnumValues(enums, "talign").isEmpty());  // type names compare exactly
  // Cycling, as a double click does: found without regard to case, wraps, unknown gives the first.
  EXPECT_EQ(NextLookEnumValue(enums, "Boolean", "False"), "true");
  // Cycling is a successor in the listed order: "true" is the last Boolean value, so it wraps to
  // the first.
  EXPECT_EQ(NextLookEnumValue(enums, "Boolean", "true"), "false");
  // "bvspace" matches bvSpace despite the case; as the last of four values it wraps to bvNone.
  EXPECT_EQ(NextLookEnumValue(enums, "TBevelCut", "bvspace"), "bvNone");
  EXPECT_EQ(NextLookEnumValue(enums, "TBevelCut", "odd"), "bvNone");
}

// The default rows of a new catalogue, in order.
const char* const kDefaults[18][4] = {
    {"TLabel7", "Font", "Tahoma;8;1;000000;1", "TFont"},
    {"TThumbPanelFillNORM", "Size", "-", "GROUP"},
    {"TThumbPanelFillNORM", "Width", "200", "Integer"},
    {"TThumbPanelFillNORM", "Height", "220", "Integer"},
    {"TAdvOfficeComboBox0", "Font", "Tahoma;10;0;000000;1", "TFont"},
    {"THTMLabel1", "Font", "Tahoma;10;0;000000;1", "TFont"},
    {"TAdvPanel5", "Align", "alBottom", "TAlign"},
    {"TAdvPanel5", "BevelInner", "bvNone", "TBevelCut"},
    {"TAdvPanel5", "BevelOuter", "bvNone", "TBevelCut"},
    {"TAdvPanel5", "BorderColor", "808080", "TColor"},
    {"TAdvPanel5", "BorderShadow", "false", "Boolean"},
    {"TAdvPanel5", "BorderWidth", "0", "Integer"},
    {"TAdvPanel5", "Color", "FFFFFF", "TColor"},
    {"TAdvPanel5", "ColorTo", "D5D1C9", "TColor"},
    {"TAdvPanel5", "ColorMirror", "D5D1C9", "TColor"},
    {"TAdvPanel5", "ColorMirrorTo", "FFFFFF", "TColor"},
    {"TAdvPanel5", "GradientDirection", "gdVertical", "TGradientDirection"},
    {"TAdvPanel5", "Height", "37", "Integer"},
};

TEST(LookDefaults, AddedWhenMissingWithTheirListLines) {
  TIniStrings values, types;
  // One default present, one present with an empty value (counts as missing).
  values.WriteString("TAdvPanel5", "Height", "40");
  types.WriteString("TAdvPanel5", "Height", "Integer");
  // A type alone does not make a default present: with no value the row is still added, and its
  // type is rewritten from the default.
  types.WriteString("TLabel7", "Font", "TFont");
  const QStringList lines = AddMissingDefaults(values, types, nullptr);
  // Eighteen defaults minus the one already holding "40" leaves 17; TLabel7 Font has only a type
  // and no value, so it still counts as missing and is added.
  ASSERT_EQ(lines.size(), 17);
  for (int i = 0; i < 17; ++i) {
    const auto& d = kDefaults[i];
    // Because TAdvPanel5 Height is the last of the 18 defaults, the 17 lines are exactly the first
    // 17 entries of kDefaults in order, each formatted as class, name, value, type joined by
    // space, tab and space.
    EXPECT_EQ(lines[i], QString("%1 \t %2 \t %3 \t %4").arg(d[0], d[1], d[2], d[3]));
    EXPECT_EQ(values.ReadString(d[0], d[1], "?"), d[2]);
    EXPECT_EQ(types.ReadString(d[0], d[1], "?"), d[3]);
  }
  // An existing non-empty value is never overwritten by its default.
  EXPECT_EQ(values.ReadString("TAdvPanel5", "Height", ""), "40");
  // A second call finds every default present and returns no lines, so adding defaults is
  // idempotent.
  EXPECT_TRUE(AddMissingDefaults(values, types, nullptr).isEmpty());
}

// Base style positions are list positions in the picker, while indexes are the pack's style
// numbers; the two maps must be inverse on every offered style.
TEST(LookBaseStyles, PositionsAndIndexes) {
  const QStringList names = BaseStyleNames();
  ASSERT_EQ(names.size(), 19);
  EXPECT_EQ(names[7], "Whidbey");
  EXPECT_EQ(names[8], "Office 2007 Silver");
  EXPECT_EQ(names[18], "Office 2013 Gray");
  // Positions 0 to 7 equal their indexes; from position 8 on every index is one higher, because
  // index 8 is skipped, so position 8 is index 9 and position 18 is index 19.
  const int pairs[][2] = {{0, 0}, {7, 7}, {8, 9}, {18, 19}};
  for (const auto& p : pairs) {
    // Both directions are checked for each pair, so the maps round-trip.
    EXPECT_EQ(StyleIndexOfPosition(p[0]), p[1]);
    EXPECT_EQ(PositionOfStyleIndex(p[1]), p[0]);
  }
  // The pack's custom style 8 is never offered and is listed as "Whidbey".
  EXPECT_EQ(names[PositionOfStyleIndex(8)], "Whidbey");
}

// --- rows of INTERFEJS -------------------------------------------------------------

class LookRows : public ::testing::Test {
 protected:
  // Prepares ds for the INTERFEJS rows and klasy for the list of class keys, both on the fixture's
  // connection.
  void SetUp() override {
    SetupLookDataSets(ds, klasy);
  }
  // Runs raw statements in the fixture's transaction so rows can be set up without going through
  // the store.
  void Exec(const QStringList& statements) {
    for (const QString& s : statements) conn.tr.ExecuteImmediate(s);
  }
  QStringList Rows() {
    platform::Query q(&conn.tr);
    // Ordering by ID gives rows in insertion order, which is the order AddMissingDefaults appends
    // them and the order of kDefaults.
    q.SetSQL("select KLASA, NAZWA, WART, TYP from INTERFEJS order by ID");
    q.Open();
    QStringList r;
    for (; !q.Eof(); q.Next())
      r << QStringList{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString()}
               .join(':');
    return r;
  }
  // conn is declared first so it is constructed before ds and klasy, whose initialisers take its
  // transaction.
  testsupport::TestConnection conn;
  platform::DataSet ds{&conn.tr};
  platform::DataSet klasy{&conn.tr};
};

TEST_F(LookRows, EmptyTableGetsEveryDefaultAndTheValuesComeBack) {
  TIniStrings values, types;
  ds.Open();
  ReadLookRows(ds, values, types);
  // On an empty table all 18 defaults are missing, and passing the data set also appends them as
  // rows.
  EXPECT_EQ(AddMissingDefaults(values, types, &ds).size(), 18);
  ds.Close();
  // Commits the appended rows while keeping the transaction open for the queries that follow.
  conn.tr.CommitRetaining();
  const QStringList rows = Rows();
  ASSERT_EQ(rows.size(), 18);
  for (int i = 0; i < 18; ++i)
    EXPECT_EQ(rows[i], QStringList({kDefaults[i][0], kDefaults[i][1], kDefaults[i][2], kDefaults[i][3]}).join(':'));

  // A second load reads them back and adds nothing; the key list leaves out "Basic".
  Exec({"insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('Basic', 'BasedOnStyleIdx', '8', 'Integer')"});
  TIniStrings v2, t2;
  ds.Open();
  ReadLookRows(ds, v2, t2);
  // Every default now has a non-empty row, so nothing is added on the second load.
  EXPECT_TRUE(AddMissingDefaults(v2, t2, &ds).isEmpty());
  ds.Close();
  EXPECT_EQ(v2.ReadString("TAdvPanel5", "ColorTo", ""), "D5D1C9");
  EXPECT_EQ(t2.ReadString("TThumbPanelFillNORM", "Size", ""), "GROUP");
  klasy.Open();
  QStringList keys;
  for (; !klasy.Eof(); klasy.Next()) keys << klasy.Fields(0).AsString();
  // The keys are distinct class names in alphabetical order; the inserted "Basic" row does not
  // appear among them.
  EXPECT_EQ(keys, QStringList({"TAdvOfficeComboBox0", "TAdvPanel5", "THTMLabel1", "TLabel7", "TThumbPanelFillNORM"}));
}

// Two rows for the same class and name: reading keeps the later ID's value, and writing pushes the
// store's value into every matching row.
TEST_F(LookRows, LaterRowWinsAndSaveWritesOnlyChangedValues) {
  Exec({"insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (1, 'K', 'Color', '111111', 'TColor')",
        "insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (2, 'K', 'Color', '222222', 'TColor')",
        "insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (3, 'K', 'Caption', '', 'string')",
        "insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) values (4, 'K', 'Width', '5', 'Integer')"});
  TIniStrings values, types;
  ds.Open();
  // Reading fills values only from non-empty WART, but types from every row.
  ReadLookRows(ds, values, types);
  ds.Close();
  EXPECT_EQ(values.ReadString("K", "Color", ""), "222222");
  // FindKey returns -1 when the name is absent from the section.
  EXPECT_EQ(values.FindKey("K", "Caption"), -1);  // an empty value leaves the name out
  EXPECT_EQ(types.ReadString("K", "Caption", ""), "string");

  values.WriteString("K", "Caption", "Hello");
  // An emptied value is still written, as an empty text, rather than removing the row.
  values.WriteString("K", "Width", "");  // deleted: stored as an empty text
  values.WriteString("New", "Color", "FF0000");  // no row: never stored
  ds.Open();
  WriteLookRows(ds, values);
  ds.Close();
  // Row 1 also becomes 222222 because it shares class and name with row 2; the "New" key has no
  // row and no row is inserted, so there are still four rows.
  EXPECT_EQ(Rows(), QStringList({"K:Color:222222:TColor", "K:Color:222222:TColor", "K:Caption:Hello:string",
                                 "K:Width::Integer"}));
}

// A default whose row exists with an empty WART fills that row instead of inserting a second one.
TEST_F(LookRows, DefaultWithAnEmptyRowUpdatesThatRow) {
  Exec({"insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values ('TAdvPanel5', 'Color', '', 'TColor')"});
  TIniStrings values, types;
  ds.Open();
  ReadLookRows(ds, values, types);
  const QStringList added = AddMissingDefaults(values, types, &ds);
  ds.Close();
  // The empty row counts as missing, so all 18 defaults are still reported.
  EXPECT_EQ(added.size(), 18);  // still listed as added
  QStringList colour;
  for (const QString& r : Rows())
    if (r.startsWith("TAdvPanel5:Color:")) colour << r;
  // Exactly one Color row for TAdvPanel5, now holding the default, and the total stays at 18 rows.
  EXPECT_EQ(colour, QStringList({"TAdvPanel5:Color:FFFFFF:TColor"}));
  EXPECT_EQ(Rows().size(), 18);
}

// --- look files ---------------------------------------------------------------------

TEST(LookFile, ExportLeavesOutTheLinkKeysAndReadsBack) {
  TIniStrings values;
  // Caption and Hint of TLabel5 and TLabel6 are the link keys; the extra blank lines test that the
  // export collapses them.
  values.SetText("[TLabel5]\r\nCaption=www.lab.example\r\nHint=https://lab.example\r\nLeft=12\r\n\r\n\r\n"
                 "[TLabel6]\r\nCaption=mail\r\nHint=mailto:lab@example.com\r\n[Basic]\r\nBasedOnStyleIdx=4\r\n");
  // The export drops the link keys and leaves one blank line between sections; TLabel6 stays as an
  // empty section.
  const QString text = LookFileText(values);
  EXPECT_EQ(text, "[TLabel5]\r\nLeft=12\r\n\r\n[TLabel6]\r\n\r\n[Basic]\r\nBasedOnStyleIdx=4\r\n");
  // LookFileText works on a copy of the text, not on the store.
  EXPECT_EQ(values.ReadString("TLabel5", "Caption", ""), "www.lab.example");  // the store keeps them

  QTemporaryDir dir;
  const QString path = dir.path() + "/look.conf";
  ASSERT_TRUE(WriteLookFile(path, values));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The written file is a UTF-8 byte order mark followed by the exported text.
  EXPECT_EQ(f.readAll(), "\xEF\xBB\xBF" + text.toUtf8());
  TIniStrings back;
  ASSERT_TRUE(ReadLookFile(path, back));
  EXPECT_EQ(back.ReadString("TLabel5", "Left", ""), "12");
  EXPECT_EQ(back.ReadString("Basic", "BasedOnStyleIdx", ""), "4");
  // Reading a missing file returns false and leaves the target store as it was.
  EXPECT_FALSE(ReadLookFile(dir.path() + "/missing.conf", back));
  EXPECT_EQ(back.ReadString("Basic", "BasedOnStyleIdx", ""), "4");  // unchanged when unreadable
}

// Each case hides a link key in a different form; every form must be gone from both the store and
// the exported text.
TEST(LookFile, EveryLineOfALinkKeyIsRemoved) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"key twice", "[TLabel5]\r\nCaption=a\r\nCaption=evil.example\r\nLeft=1\r\n"},
      {"section twice", "[TLabel5]\r\nCaption=a\r\n[TLabel5]\r\nCaption=evil.example\r\nLeft=1\r\n"},
      {"both labels, both keys", "[TLabel6]\r\nHint=x\r\nHint=mailto:evil@example.com\r\nCaption=m\r\n"
                                 "Caption=n\r\n[TLabel5]\r\nHint=y\r\nHint=z\r\nLeft=1\r\n"},
      {"other letter case", "[TLabel5]\r\ncaption=EVIL CAPTION\r\nHINT=http://evil.example/\r\nLeft=1\r\n"},
      {"bare names", "[TLabel6]\r\nCaption\r\n  hint  \r\n[TLabel5]\r\nCAPTION\r\nLeft=1\r\n"},
      {"blanks around the name", "[TLabel5]\r\n Caption =evil\r\nLeft=1\r\n[TLabel6]\r\nHint =evil\r\n"},
      {"section in another case", "[tlabel6]\r\nCaption=evil\r\n[TLabel5]\r\nLeft=1\r\n"},
  };
  for (const auto& c : cases) {
    TIniStrings values;
    values.SetText(c.text);
    // Unlike LookFileText, this removes the keys from the store itself.
    RemoveLinkCaptions(values);
    // Unrelated keys of the same section survive the removal.
    EXPECT_EQ(values.ReadString("TLabel5", "Left", ""), "1") << c.what;
    const QString file = LookFileText(values);
    EXPECT_FALSE(file.contains("evil", Qt::CaseInsensitive)) << c.what;
    for (const QString& line : file.split("\r\n")) {
      // Takes the name before any '=' and trims it, so bare names and names padded with blanks are
      // checked too.
      const QString name = line.section('=', 0, 0).trimmed();
      EXPECT_NE(name.compare("Caption", Qt::CaseInsensitive), 0) << c.what;
      EXPECT_NE(name.compare("Hint", Qt::CaseInsensitive), 0) << c.what;
    }
  }
  // The other elements keep their captions and hints.
  TIniStrings other;
  // Captions and hints of other classes are not link keys and must stay.
  other.SetText("[TLabel7]\r\nCaption=kept\r\n[TAdvPanel5]\r\nhint=kept too\r\n");
  RemoveLinkCaptions(other);
  // Only TLabel5 and TLabel6 are touched, so the text comes back unchanged byte for byte.
  EXPECT_EQ(other.Text(), "[TLabel7]\r\nCaption=kept\r\n[TAdvPanel5]\r\nhint=kept too\r\n");
}

// --- the value grid's check -------------------------------------------------------------

TEST(LookValueCheck, Table) {
  // Loading the enumerations lets Boolean and TBevelCut values be checked against their listed
  // values.
  TIniStrings enums;
  LoadLookEnumsText(enums);
  const struct {
    const char* type;
    QString typed;
    bool valid;
    QString after;  // the text after the check
  } cases[] = {
      {"Integer", "007", false, "007"},
      {"Integer", "12a", false, "12a"},
      {"Integer", "", false, ""},
      {"Integer", "-5", true, "-5"},
      {"Byte", "255", true, "255"},
      {"TColor", "ff0000", false, "FF0000"},
      {"TColor", "FF0000", true, "FF0000"},
      {"TColor", "null", false, "000000"},
      {"TColor", "", true, ""},
      {"TColor", "FF000080", false, "FF0000"},
      {"TColorRGBA", "FF0000", false, "FF0000FF"},
      {"TColorRGBA", "FF0000FF", true, "FF0000FF"},
      {"TColorRGBA", "ff000080", false, "FF000080"},
      {"Boolean", "False", true, "False"},
      {"Boolean", "TRUE", true, "TRUE"},
      {"Boolean", "yes", false, "yes"},
      {"TBevelCut", "BVRAISED", true, "BVRAISED"},
      {"TFont", "Tahoma;10;0;000000;1", true, "Tahoma;10;0;000000;1"},
      {"TFont", "Tahoma;10;0;000000", false, "Tahoma;10;0;000000"},
      {"TFont", "Tahoma;10;0;ff0000;1", false, "Tahoma;10;0;ff0000;1"},
      {"TFont", "Missing Family;12;3;0000FF;238", true, "Missing Family;12;3;0000FF;238"},
      {"string", "anything at all", true, "anything at all"},
      {"TCaption", QString(64, u'x'), true, QString(64, u'x')},
      {"TCaption", QString(65, u'x'), false, QString(65, u'x')},  // longer than WART
  };
  // Each case checks both the verdict and the text left afterwards.
  for (const auto& c : cases) {
    QString text = c.typed;
    // A false result with a changed text means the value was rewritten into its normal form, for
    // example "ff0000" becomes "FF0000", "null" becomes "000000", and an RGBA colour without alpha
    // gets "FF" appended.
    EXPECT_EQ(CheckLookValue(text, c.type, enums), c.valid) << c.type << " " << c.typed.toStdString();
    // A rejected integer such as "007" or "12a" is left as typed, while enum values like
    // "BVRAISED" match regardless of case and pass unchanged.
    EXPECT_EQ(text, c.after) << c.type << " " << c.typed.toStdString();
    // Confirming the normal form again passes (the fail-once of colours).
    if (!c.valid && text != c.typed) {
      // The normalised text passes on a second check, so confirming again after the rewrite is
      // accepted.
      EXPECT_TRUE(CheckLookValue(text, c.type, enums)) << c.type << " " << c.typed.toStdString();
    }
  }
}

// --- base style change --------------------------------------------------------------------

TEST(LookBaseStyleChange, KeepsGroupRowsAndKeysThePreviewDoesNotCarry) {
  // before is the store ahead of the style change, types gives each key's type, and values is what
  // the preview produced for the new style.
  TIniStrings before, types, values;
  before.SetText("[TThumbPanelFillNORM]\r\nSize=-\r\nWidth=200\r\n[Unseen]\r\nColor=123456\r\n"
                 "[TAdvPanel5]\r\nColor=FFFFFF\r\n[Basic]\r\nBasedOnStyleIdx=3\r\n");
  types.SetText("[TThumbPanelFillNORM]\r\nSize=GROUP\r\nWidth=Integer\r\n[Unseen]\r\nColor=TColor\r\n"
                "[TAdvPanel5]\r\nColor=TColor\r\n");
  // What the preview read back as the new style shows it.
  values.SetText("[TThumbPanelFillNORM]\r\nWidth=150\r\n[Basic]\r\nBasedOnStyleIdx=12\r\n");
  // The list names the classes the preview carries; sections outside it, such as Unseen, come back
  // from before.
  KeepValuesAfterBaseStyle(before, values, types, {"TThumbPanelFillNORM", "TAdvPanel5"});
  EXPECT_EQ(values.ReadString("TThumbPanelFillNORM", "Size", ""), "-");
  // For a carried class the new style's value wins over the earlier one, while its GROUP row Size
  // is restored from before.
  EXPECT_EQ(values.ReadString("TThumbPanelFillNORM", "Width", ""), "150");  // the new style's
  EXPECT_EQ(values.ReadString("Unseen", "Color", ""), "123456");
  // The Basic section keeps the new style's index, not the earlier 3.
  EXPECT_EQ(values.ReadString("Basic", "BasedOnStyleIdx", ""), "12");
  // A carried key's value that did not come back is dropped, as the style rebuilds it.
  EXPECT_EQ(values.FindKey("TAdvPanel5", "Color"), -1);
}

}  // namespace
}  // namespace offerdesk

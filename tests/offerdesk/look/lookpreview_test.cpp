// The look preview: applying look values to its components and reading them
// back, the keys its components carry, base styles and the About page.
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <vector>
#include <QStackedWidget>

#include "common/IniStrings.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/lookapply.h"
#include "offerdesk/look/lookpreview.h"
#include "offerdesk/look/lookstore.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/propbridge.h"

using namespace offerdesk;
using common::TIniStrings;

namespace {

// The enumeration text "ID_ENUMS" as the program ships it.
QByteArray IdEnums() {
  // Each row holds a section name followed by up to six value names; the slots a row leaves out
  // are null pointers, and the loop below stops at the first one. The row count of 15 is written
  // out again in the loop, so adding a section means changing both places.
  const char* sections[][7] = {
      {"Boolean", "false", "true"},
      {"TBorderStyle", "bsNone", "bsSingle"},
      {"TBevelCut", "bvNone", "bvLowered", "bvRaised", "bvSpace"},
      {"TGradientDirection", "gdVertical", "gdHorizontal"},
      {"TGDIPGradient", "ggRadial", "ggVertical", "ggDiagonalForward", "ggDiagonalBackward"},
      {"TAdvGradientType", "gtSolid", "gtRadial", "gtVertical", "gtHorizontal", "gtForwardDiagonal",
       "gtBackwardDiagonal"},
      {"TGlowMode", "gmNone", "gmGradient", "gmRadial", "gmRadialGradient"},
      {"TSplitterGripStyle", "sgDots", "sgSingleLine", "sgDoubleLine", "sgFlatDots", "sgNone"},
      {"TFillRoundingType", "rtNone", "rtTop", "rtBottom", "rtBoth", "rtLeft", "rtRight"},
      {"TAdvTabShape", "tsRectangle", "tsLeftRamp", "tsRightRamp", "tsLeftRightRamp"},
      {"TSelectionGradient", "sgVertical", "sgHorizontal", "sgVerticalInOut", "sgHorizontalInOut"},
      {"TCaptionPosition", "cpTopLeft", "cpTopRight", "cpTopCenter", "cpBottomLeft", "cpBottomRight",
       "cpBottomCenter"},
      {"TStepActionsLayout", "salPointer", "salSquare", "salProgress", "salNone"},
      {"TStepActionsShape", "sasCircle", "sasSquare", "sasTriangle", "sasCustom", "sasNone"},
      {"TAlign", "alTop", "alBottom"},
  };
  QByteArray t;
  // A "\r\n" goes in front of every section after the first, which leaves a blank line between
  // sections. Every line, including the last value, ends in "\r\n". The length of 1003 checked in
  // EnumerationsMatchTheIdEnumsText depends on exactly this layout.
  for (int s = 0; s < 15; ++s) {
    if (s) t += "\r\n";
    t += QByteArray("[") + sections[s][0] + "]\r\n";
    // The bound of 7 matches the array width: a name plus six values, which is the count in the
    // longest rows such as TAdvGradientType. The null test stops shorter rows at their first
    // unused slot.
    for (int v = 1; v < 7 && sections[s][v]; ++v) t += QByteArray(sections[s][v]) + "\r\n";
  }
  return t;
}

// The look editor's built-in default rows (key, path, value, type).
std::vector<std::array<const char*, 4>> Defaults() {
  // Each default row is copied into a fixed four-pointer array so that it has the same shape as a
  // kOverrides row, and one lambda can take either.
  std::vector<std::array<const char*, 4>> rows;
  for (const auto& r : LookDefaultRows()) rows.push_back({r.Key, r.Name, r.Value, r.Type});
  return rows;
}

// The names a base style's overrides write, with the types a look table
// gives them; values are chosen to differ from what a base style leaves.
const char* kOverrides[][4] = {
    {"TThumbPage", "BorderColor", "102030", "TColor"},
    {"TThumbPage", "BorderColorHot", "203040", "TColor"},
    {"TThumbPage", "Color", "304050", "TColor"},
    {"TThumbPage", "Font", "Verdana;9;2;405060;1", "TFont"},
    {"TThumbPage", "FontHotColor", "506070", "TColor"},
    {"TThumbPage", "Margin", "5", "Integer"},
    {"TThumbPage", "SelBorderColor", "607080", "TColor"},
    {"TThumbPage", "SelColor", "708090", "TColor"},
    {"TThumbPage", "SelWidth", "4", "Integer"},
    {"TThumbPage", "Space", "12", "Integer"},
    {"TAdvGlassButton0", "BackColor", "111111", "TColor"},
    {"TAdvGlassButton0", "GlowColor", "222222", "TColor"},
    {"TAdvGlassButton0", "InnerBorderColor", "333333", "TColor"},
    {"TAdvGlassButton0", "OuterBorderColor", "444444", "TColor"},
    {"TAdvGlassButton0", "InnerBorderColorHot", "555555", "TColor"},
    {"TAdvGlassButton0", "OuterBorderColorHot", "666666", "TColor"},
    {"TAdvGlassButton0", "ShineColor", "777777", "TColor"},
    {"TAdvPanel3", "BevelOuter", "bvSpace", "TBevelCut"},
    {"TAdvPanel3", "ColorMirror", "0A0B0C", "TColor"},
    {"TAdvPanel3", "ColorMirrorTo", "null", "TColor"},
    {"TShape1", "Brush.Color", "ABCDEF", "TColor"},
    {"TShape1", "Pen.Color", "FEDCBA", "TColor"},
    {"TAdvOfficePagerOfficeStyler1", "PageAppearance.Color", "121212", "TColor"},
    {"TAdvOfficePagerOfficeStyler1", "PageAppearance.ColorTo", "232323", "TColor"},
    {"TAdvOfficePagerOfficeStyler1", "PageAppearance.ColorMirror", "null", "TColor"},
    {"TAdvOfficePagerOfficeStyler1", "PageAppearance.ColorMirrorTo", "343434", "TColor"},
    {"TAdvSmoothTabPage0", "PageAppearance.BorderWidth", "2", "Integer"},
    {"TAdvSmoothTabPage0", "PageAppearance.Color", "454545", "TColor"},
    {"TAdvSmoothTabPage0", "PageAppearance.ColorTo", "null", "TColor"},
    {"TAdvSmoothTabPage0", "PageAppearance.ColorMirror", "565656", "TColor"},
    {"TAdvSmoothTabPage0", "PageAppearance.ColorMirrorTo", "676767", "TColor"},
    {"TAdvSmoothTabPage0", "PageAppearance.Glow", "gmRadial", "TGlowMode"},
    {"TAdvSmoothTabPage0", "PageAppearance.RoundingType", "rtLeft", "TFillRoundingType"},
    {"TLabel0", "Font", "Arial;12;4;800000;1", "TFont"},
    {"TTreeView0", "SelColorFocused", "787878", "TColor"},
    {"TTreeView0", "SelColorUnfocused", "898989", "TColor"},
    {"TLabel1", "Font", "Courier New;7;8;000080;1", "TFont"},
    {"TLabel1", "FontColorHot", "9A9A9A", "TColor"},
};

// Each test gets a fresh preview form, built after a scripted dialog service and a look log hook
// are in place, so it starts from the same component state. Boxes a test expects are counted on
// the scripted service, and log lines on the captured list.
class LookPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture keeps a raw pointer to the scripted service while ownership moves into the
    // dialog service. The service that was installed before is handed back and held so that
    // TearDown can put it back.
    auto d = std::make_unique<platform::ScriptedDialogs>();
    dialogs = d.get();
    previous = platform::SetDialogService(std::move(d));
    // A log line is the tag, then " shown: " when the message also went to a box or ": " when it
    // did not, then the text. Tests filter on "TAG shown" to tell boxed messages from log-only
    // ones.
    SetLookLogForTests([this](const QString& tag, const QString& msg, bool shown) {
      log << (tag + (shown ? QStringLiteral(" shown: ") : QStringLiteral(": ")) + msg);
    });
    // The enumeration text is loaded and attached to the form before InitPreview runs, so the
    // preview is set up with the enumeration names already available.
    enums.SetText(QString::fromLatin1(IdEnums()));
    form = new TForm_Interface2();
    form->LookEnums = &enums;
    InitPreview(form, QStringLiteral("/nonexistent/"));
  }
  // The form is deleted while the log hook and the scripted dialogs are still installed, so
  // anything it reports during destruction is still captured. After that the hook is cleared and
  // the earlier dialog service is restored.
  void TearDown() override {
    delete form;
    SetLookLogForTests({});
    platform::SetDialogService(std::move(previous));
  }

  // Only messages of the look routines count (a missing drop-down picture is
  // logged at set-up).
  QStringList Logged() const {
    QStringList out;
    for (const QString& l : log)
      if (!l.startsWith(QLatin1String("UI2.SG1PGDD"))) out << l;
    return out;
  }
  // The count covers every "message" call since set-up, or since dialogs->calls was last cleared,
  // so tests compare it against a value taken before the step they check.
  int Boxes() const { return dialogs->Count(QStringLiteral("message")); }

  TPreviewParts& P() { return *form->Parts(); }

  TIniStrings enums;
  TForm_Interface2* form = nullptr;
  platform::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::DialogService> previous;
  QStringList log;
};

// The normal form of a value text as the editor's check makes it.
QString Normal(const QString& value, const QString& type) {
  // Colour types are put through TextToArgb and ArgbToText so that the expected text has the same
  // canonical form as the read-back; alpha is kept only for RGBA types, and "null" passes through
  // unchanged. Fonts are put through the font spec in the same way, and every other type is
  // compared exactly as written.
  if (type.contains(QLatin1String("TColor")))
    return value == QLatin1String("null") ? value : common::ArgbToText(common::TextToArgb(value), type.contains(QLatin1String("RGBA")));
  if (type == QLatin1String("TFont")) return common::FontToText(common::TextToFont(value));
  return value;
}

TEST_F(LookPreviewTest, EnumerationsMatchTheIdEnumsText) {
  const QByteArray text = IdEnums();
  // This pins the exact byte layout of the text: any change to a name, a section or a separator
  // changes the length.
  EXPECT_EQ(text.size(), 1003);
  EXPECT_TRUE(text.endsWith("alBottom\r\n"));
  QStringList sections;
  enums.ReadSections(sections);
  // Sections must appear in the same order as LookEnumerations, because they are compared index by
  // index.
  ASSERT_EQ(sections.size(), LookEnumerations().size());
  for (int i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i], LookEnumerations()[i].first);
    QStringList values;
    enums.ReadSectionLines(sections[i], values);
    EXPECT_EQ(values, LookEnumerations()[i].second) << sections[i].toStdString();
  }
}

// Every (key, property) the defaults and the base style's overrides hold:
// values applied come back exactly, in any base style, with no error box.
TEST_F(LookPreviewTest, DefaultsAndOverridesRoundTrip) {
  // Style 8 is the index with no colour scheme section in LookStyles.ini, as a later test shows.
  // Running the same pairs under styles 0, 8 and 15 shows that the round trip does not depend on
  // the scheme.
  for (int style : {0, 8, 15}) {
    SCOPED_TRACE(style);
    ApplyBaseStyleToPreview(form, style);
    TIniStrings values, types;
    // Both callers pass true, so every value whose type is an enumeration section is upper-cased,
    // for example "gmRadial" becomes "GMRADIAL". The check still expects the original spelling,
    // which shows that names match regardless of letter case and are read back in the
    // enumeration's own spelling.
    auto add = [&](const char* const row[4], bool upperEnum) {
      QString v = QString::fromLatin1(row[2]);
      // A type counts as an enumeration exactly when the enumeration text has a section of that
      // name.
      if (upperEnum && enums.SectionExists(QString::fromLatin1(row[3]))) v = v.toUpper();  // names match in any case
      values.WriteString(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), v);
      types.WriteString(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QString::fromLatin1(row[3]));
    };
    for (const auto& row : Defaults()) add(row.data(), true);
    for (const auto& row : kOverrides) add(row, true);
    ApplyLookToPreview(form, values);

    TIniStrings back;
    ReadLookFromPreview(form, types, back);
    auto check = [&](const char* const row[4]) {
      const QString type = QString::fromLatin1(row[3]);
      // GROUP rows are headings with no value of their own. Reading back must not create an entry
      // for them.
      if (type == QLatin1String("GROUP")) {
        EXPECT_FALSE(back.ValueExists(QString::fromLatin1(row[0]), QString::fromLatin1(row[1])));
        return;
      }
      EXPECT_EQ(back.ReadString(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QStringLiteral("<none>")),
                Normal(QString::fromLatin1(row[2]), type))
          << row[0] << " " << row[1];
    };
    for (const auto& row : Defaults()) check(row.data());
    for (const auto& row : kOverrides) check(row);
    EXPECT_EQ(Boxes(), 0);
    // Logged() drops the set-up message, so any remaining line comes from the apply or the
    // read-back.
    EXPECT_EQ(Logged(), QStringList());
  }
}

TEST_F(LookPreviewTest, BaseStyleOverridesReadBackAsWritten) {
  // Nothing is applied after the base style, so the read-back shows what style 4 itself leaves on
  // each override, for example a ThumbPage SelWidth of "3" and a Space of "10".
  ApplyBaseStyleToPreview(form, 4);
  TIniStrings types, back;
  for (const auto& row : kOverrides) types.WriteString(QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), QString::fromLatin1(row[3]));
  ReadLookFromPreview(form, types, back);
  const std::pair<const char*, const char*> expected[] = {
      {"TThumbPage/SelWidth", "3"}, {"TThumbPage/Space", "10"}, {"TThumbPage/BorderColorHot", "FF0000"},
      {"TThumbPage/Font", "Tahoma;8;0;000000;1"}, {"TAdvGlassButton0/GlowColor", "8DBDFF"},
      {"TAdvGlassButton0/OuterBorderColorHot", "9E7147"}, {"TShape1/Pen.Color", "888888"},
      {"TTreeView0/SelColorUnfocused", "BBBBBB"}, {"TAdvSmoothTabPage0/PageAppearance.Glow", "gmNone"},
      {"TAdvOfficePagerOfficeStyler1/PageAppearance.ColorTo", "null"}, {"TLabel1/FontColorHot", "0000FF"}};
  for (const auto& [path, value] : expected) {
    // Each expected path is "Key/Name" and is split into a section and a value name for
    // ReadString.
    const QStringList kp = QString::fromLatin1(path).split(u'/');
    EXPECT_EQ(back.ReadString(kp[0], kp[1], QString()), QString::fromLatin1(value)) << path;
  }
  // The dialog panel's mirror colours come from the inner panel as styled.
  EXPECT_EQ(back.ReadString("TAdvPanel3", "ColorMirror", QString()),
            common::TColorToText(P().AdvPanel7->Int(QStringLiteral("ColorTo"))));
  // The label keyed TLabel1 takes the dialog panel's font in navy.
  common::TFontSpec navy = P().AdvPanel3->Font().Spec;
  navy.Color = 0x800000;
  EXPECT_EQ(back.ReadString("TLabel1", "Font", QString()), common::FontToText(navy));
  // Applying a base style records its index on the form.
  EXPECT_EQ(form->CurrentStyleIndex(), 4);
  EXPECT_EQ(Boxes(), 0);
}

TEST_F(LookPreviewTest, BaseStyleTakesItsColourSchemeAndIndexEightKeepsTheColours) {
  QFile f(QStringLiteral(":/offerdesk/LookStyles.ini"));
  // The style table is a compiled-in Qt resource, so failing to open it means the resource is
  // missing from the build.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TIniStrings pal;
  pal.SetText(QString::fromUtf8(f.readAll()));
  // Sections "0" to "19" exist, except for "8".
  for (int s = 0; s <= 19; ++s) EXPECT_EQ(pal.SectionExists(QString::number(s)), s != 8) << s;

  ApplyBaseStyleToPreview(form, 3);
  // After style 3, the tool panel's Color is the "Light" entry of section "3", converted with
  // TextToTColor.
  EXPECT_EQ(P().AdvPanel1->Int(QStringLiteral("Color")), common::TextToTColor(pal.ReadString("3", "Light", QString())));
  // The work space takes the tool panel's gradient end colour.
  EXPECT_EQ(P().Panel2->Int(QStringLiteral("Color")), P().AdvPanel1->Int(QStringLiteral("ColorTo")));
  // The colour is captured under style 3. Since section "8" does not exist, applying style 8 must
  // leave it unchanged while the index still changes to 8.
  const int before = P().AdvPanel1->Int(QStringLiteral("Color"));
  ApplyBaseStyleToPreview(form, 8);
  EXPECT_EQ(P().AdvPanel1->Int(QStringLiteral("Color")), before);
  EXPECT_EQ(form->CurrentStyleIndex(), 8);
}

// RGBA text is RRGGBBAA. "FF000080" becomes the colour 0x0000FF, with red in the low byte of the
// stored value, and an Opacity of 0x80 = 128 on the Fill sibling.
TEST_F(LookPreviewTest, OpacitySiblingsOfRgbaColours) {
  TIniStrings values, types, back;
  values.WriteString("TThumbPanelFillNORM", "Fill.Color", "FF000080");
  values.WriteString("TThumbPanelFillNORM", "Fill.ColorMirror", "null");
  // AdvPanel10 carries the key TAdvPanel5. Its Color has no Opacity beside it, so the alpha byte
  // C0 cannot be stored: UI2.UTTC.537 is logged, and the RGB part 0x00FF00 is still set.
  values.WriteString("TAdvPanel5", "Color", "00FF00C0");  // a panel colour has no opacity beside it
  types.WriteString("TThumbPanelFillNORM", "Fill.Color", "TColorRGBA");
  types.WriteString("TThumbPanelFillNORM", "Fill.ColorMirror", "TColorRGBA");
  types.WriteString("TAdvPanel5", "Color", "TColorRGBA");
  ApplyLookToPreview(form, values);
  TLookObject* fill = P().AdvSmoothPanel3->Part(QStringLiteral("Fill"));
  EXPECT_EQ(fill->Int(QStringLiteral("Color")), 0x0000FF);
  EXPECT_EQ(fill->Int(QStringLiteral("Opacity")), 128);
  EXPECT_EQ(P().AdvPanel10->Int(QStringLiteral("Color")), 0x00FF00);  // set before the error
  // ASSERT is used so the test stops here rather than clearing the log with the expected line
  // missing.
  ASSERT_FALSE(log.filter("UI2.UTTC.537").isEmpty());

  log.clear();
  ReadLookFromPreview(form, types, back);
  EXPECT_EQ(back.ReadString("TThumbPanelFillNORM", "Fill.Color", QString()), "FF000080");
  EXPECT_EQ(back.ReadString("TThumbPanelFillNORM", "Fill.ColorMirror", QString()), "null");
  // With no Opacity to read, the alpha is written as FF, and UI2.WTCRGBA.796 is logged for it.
  EXPECT_EQ(back.ReadString("TAdvPanel5", "Color", QString()), "00FF00FF");  // alpha FF without a sibling
  EXPECT_FALSE(log.filter("UI2.WTCRGBA.796").isEmpty());
  // Neither the apply message nor the read-back message opened a box.
  EXPECT_EQ(Boxes(), 0);
}

// Fonts keep a family that is not installed and its character set.
TEST_F(LookPreviewTest, FontsKeepFamilyAndCharacterSet) {
  TIniStrings values, types, back;
  // The family is not installed, and the last field holds character set 238. Both must come back
  // unchanged instead of being replaced by a substitute font.
  values.WriteString("TLabel7", "Font", "No Such Family XYZ;11;3;102030;238");
  types.WriteString("TLabel7", "Font", "TFont");
  ApplyLookToPreview(form, values);
  ReadLookFromPreview(form, types, back);
  EXPECT_EQ(back.ReadString("TLabel7", "Font", QString()), "No Such Family XYZ;11;3;102030;238");
}

// When two components carry the same key, the read-back takes the value of the one that comes
// later in LookComponents.
TEST_F(LookPreviewTest, ComponentCreatedLastDecidesASharedKey) {
  // "Normal panel" is created before "Test panel"; both carry TLabel2.
  auto* first = dynamic_cast<TPvControl*>(form->FindPreviewComponent("LabelSample0"));
  auto* last = dynamic_cast<TPvControl*>(form->FindPreviewComponent("LabelTest"));
  ASSERT_TRUE(first && last);
  // This checks the order the test relies on, so a change in the creation order fails here and not
  // at the font comparison.
  ASSERT_LT(form->LookComponents().indexOf(first), form->LookComponents().indexOf(last));
  first->Font().Spec = common::TextToFont("Arial;9;0;111111;1");
  last->Font().Spec = common::TextToFont("Verdana;10;1;222222;1");
  TIniStrings types, back;
  types.WriteString("TLabel2", "Font", "TFont");
  ReadLookFromPreview(form, types, back);
  EXPECT_EQ(back.ReadString("TLabel2", "Font", QString()), "Verdana;10;1;222222;1");
  // A value for a shared key reaches every component that carries it.
  TIniStrings values;
  // Applying goes the other way: every component whose key matches receives the value. Ten
  // components carry TAdvGlowButton16.
  values.WriteString("TAdvGlowButton16", "Appearance.Color", "0F0F0F");
  ApplyLookToPreview(form, values);
  int reached = 0;
  for (QObject* o : form->LookComponents())
    if (LookKeyOf(form, o) == QLatin1String("TAdvGlowButton16")) {
      EXPECT_EQ(dynamic_cast<TLookComponent*>(o)->Part("Appearance")->Int("Color"), 0x0F0F0F);
      ++reached;
    }
  EXPECT_EQ(reached, 10);
}

TEST_F(LookPreviewTest, LookKeys) {
  // AdvSmoothPanel3's key is its Hint, while Label3's key is built from its class name and Tag.
  EXPECT_EQ(LookKeyOf(form, P().AdvSmoothPanel3), "TThumbPanelFillNORM");  // Hint, ShowHint off
  EXPECT_EQ(LookKeyOf(form, P().Label3), "TLabel5");                       // Hint shown as a tip: class and Tag
  EXPECT_EQ(LookKeyOf(form, P().AdvSmoothPanel2), "TAdvSmoothPanel-1");
  EXPECT_EQ(LookKeyOf(form, P().AdvGlassButton[2]), "TAdvGlassButton0");
  // The styler is not a control, so setting a Hint with ShowHint off does not change its key the
  // way it would for AdvSmoothPanel3.
  P().AdvOfficePagerOfficeStyler2->Hint = "Other";  // not a control: its Hint is no key
  P().AdvOfficePagerOfficeStyler2->ShowHint = false;
  EXPECT_EQ(LookKeyOf(form, P().AdvOfficePagerOfficeStyler2), "TAdvOfficePagerOfficeStyler1");
  // The first page of the second pager reports the same key as its styler.
  EXPECT_EQ(LookKeyOf(form, P().pager2Pages[0]), "TAdvOfficePagerOfficeStyler1");
  EXPECT_EQ(ComponentClassName(P().AdvOfficePager1), "TAdvOfficePager");
  // The keys of the table of elements are all carried.
  QSet<QString> keys;
  // Keys are gathered over all components, so each listed key only has to be carried by at least
  // one of them.
  for (QObject* o : form->LookComponents()) keys.insert(LookKeyOf(form, o));
  for (const char* k : {"TAdvPanel1", "TAdvGlowButton32", "TWorkSpace", "TAdvSmoothPanel1", "TAdvGlassButton0",
                        "TAdvGlowButton16", "TAdvPanel2", "TShape0", "TThumbPage", "TAdvNavBar0", "TAdvNavBarPanel0",
                        "TTreeView0", "TAdvPanel4", "TAdvStringGrid1", "TAdvSplitter0", "TAdvPanel0", "TAdvPanel3",
                        "TShape1", "TAdvOfficePager0", "TAdvOfficePagerOfficeStyler0", "TAdvOfficeComboBox0",
                        "TAdvGroupBox0", "TAdvGlowButton0", "TLabel0", "TLabel7", "THTMLabel1", "TAdvTrackBar0",
                        "TAdvSmoothStepControl0", "TAdvSmoothTabPage0", "TAdvOfficePager1",
                        "TAdvOfficePagerOfficeStyler1", "TAdvStringGrid0", "TThumbPanelFillNORM", "TThumbPanelFillHOT",
                        "TThumbPanelFillSEL", "TAdvSmoothPanel-1", "TLabel1", "TLabel2", "THTMLabel0", "TAdvPanel5",
                        "TLabel3", "TLabel4", "TLabel5", "TLabel6"})
    EXPECT_TRUE(keys.contains(QString::fromLatin1(k))) << k;
}

// Applying: integers, unknown names, bad enumeration names, unknown types.
TEST_F(LookPreviewTest, ApplyRulesAndErrors) {
  TIniStrings values;
  // Text that is not an integer, such as "abc", is stored as 0. BorderWidth is set to 5 first so
  // that the 0 shows the line was applied.
  values.WriteString("TAdvPanel5", "BorderWidth", "abc");       // TBorderWidth: no integer is 0
  values.WriteString("TAdvPanel5", "NoSuchProperty", "1");       // skipped without a word
  values.WriteString("TAdvPanel5", "GradientDirection", "gdDiagonal");  // no such name: that line fails
  // BVRAISED matches bvRaised regardless of letter case. It is index 2 of TBevelCut: bvNone is 0,
  // bvLowered 1, bvRaised 2.
  values.WriteString("TAdvPanel5", "BevelOuter", "BVRAISED");
  values.WriteString("TAdvPanel5", "Nothing.Color", "000000");  // a middle name missing: shown
  P().AdvPanel10->SetInt("BorderWidth", 5);
  ApplyLookToPreview(form, values);
  EXPECT_EQ(P().AdvPanel10->Int("BorderWidth"), 0);
  EXPECT_EQ(P().AdvPanel10->Int("BevelOuter"), 2);
  EXPECT_EQ(log.filter("UI2.UO.339").size(), 1);
  ASSERT_EQ(log.filter("UI2.UOD.822").size(), 1);
  EXPECT_TRUE(log.filter("UI2.UOD.822")[0].contains("Name: 'Nothing.Color', PropName: 'Nothing'"));
  // The failing lines of one apply share a single box.
  EXPECT_EQ(Boxes(), 1);

  // The pager styler's page border takes the selected tab border, or black.
  TIniStrings styler;
  // The apply also writes PageAppearance.BorderColor back into the values object it was given, so
  // the caller's values change.
  styler.WriteString("TAdvOfficePagerOfficeStyler1", "PageAppearance.Color", "FFFFFF");
  ApplyLookToPreview(form, styler);
  EXPECT_EQ(styler.ReadString("TAdvOfficePagerOfficeStyler1", "PageAppearance.BorderColor", QString()), "000000");
  EXPECT_EQ(P().AdvOfficePagerOfficeStyler2->Part("PageAppearance")->Int("BorderColor"), 0);

  // Each channel is raised by 60 and held at FF: 0x80 becomes 0xBC, 0x10 becomes 0x4C, and 0xF0 +
  // 60 = 0x12C becomes 0xFF, giving 0xBC4CFF. clNone is returned unchanged.
  EXPECT_EQ(ShiftColorChannels(0x8010F0, 60), 0xBC4CFF);
  EXPECT_EQ(ShiftColorChannels(common::clNone, 60), common::clNone);
}

// Reading back: a failure, an unknown type or an unknown value kind leaves
// the stored value as it was; integer-like types read as decimals.
TEST_F(LookPreviewTest, ReadBackFailuresLeaveStoredValues) {
  // The TImage class description is copied and registered again at the end, so tests that run
  // later see the original class.
  const TLookClass saved = *FindLookClass("TImage");
  TLookClass extended = saved;
  TLookProp anchors = TextProp("Anchors", "TAnchors");
  TLookProp ratio;
  ratio.name = "Ratio";
  ratio.type = "Double";
  // A property of kind Other with varType 5 is a value kind the read-back has no conversion for.
  ratio.kind = TLookKind::Other;
  ratio.varType = 5;
  extended.props << anchors << ratio;
  RegisterLookClass(extended);

  TIniStrings types, values;
  types.WriteString("TAdvPanel5", "BorderWidth", "TBorderWidth");
  types.WriteString("TAdvPanel5", "Color", "TWeird");
  types.WriteString("TAdvPanel5", "Missing", "Integer");
  types.WriteString("TImage0", "Ratio", "Double");
  types.WriteString("TAdvOfficePagerOfficeStyler0", "Show3D", "Boolean");
  for (const char* k : {"TAdvPanel5/BorderWidth", "TAdvPanel5/Color", "TAdvPanel5/Missing", "TImage0/Ratio",
                        "TAdvOfficePagerOfficeStyler0/Show3D"}) {
    const QStringList kp = QString::fromLatin1(k).split(u'/');
    // Every pair starts as "kept", so a read that fails can be told apart from a read that wrote a
    // value.
    values.WriteString(kp[0], kp[1], "kept");
  }
  P().AdvPanel10->SetInt("BorderWidth", 3);
  ReadLookFromPreview(form, types, values);
  // An integer-like type is read back as plain decimal text.
  EXPECT_EQ(values.ReadString("TAdvPanel5", "BorderWidth", QString()), "3");
  EXPECT_EQ(values.ReadString("TAdvPanel5", "Color", QString()), "kept");
  EXPECT_EQ(values.ReadString("TAdvPanel5", "Missing", QString()), "kept");
  EXPECT_EQ(values.ReadString("TImage0", "Ratio", QString()), "kept");
  // The office pages' 3-D and shadow switches always read as empty (deleted).
  EXPECT_FALSE(values.ValueExists("TAdvOfficePagerOfficeStyler0", "Show3D"));
  // One box for the read-back, a line for each distinct message.
  ASSERT_EQ(Boxes(), 1);
  // Each line in the box reads "[TAG]  text", with two spaces after the tag.
  const QStringList texts = dialogs->Of("message").last().text.split(u'\n');
  EXPECT_TRUE(texts.contains("[UI2.W.226]  Unknown type: TWeird"));
  int images = 0;  // every picture of the mock-up carries TImage0
  // A bool adds as 0 or 1, so this counts the components keyed TImage0.
  for (QObject* o : form->LookComponents()) images += LookKeyOf(form, o) == QLatin1String("TImage0");
  // Shown once for the read-back, logged for every picture.
  ASSERT_GT(images, 1);
  // The unknown-kind message is logged once for each picture but appears in the box only once,
  // because identical lines are merged.
  EXPECT_EQ(texts.filter("[UI2.W.229]  Unknown VarType: 5 - Nazwa: Ratio, PropType: Double").size(), 1);
  EXPECT_EQ(log.filter("UI2.W.229").size(), images);
  EXPECT_FALSE(log.filter("UI2.W.742 shown").isEmpty());

  // Applying a property whose type is neither listed nor an enumeration.
  TIniStrings apply;
  apply.WriteString("TImage0", "Anchors", "[akLeft]");
  const int before = Boxes();
  // TAnchors is neither a type the apply handles nor an enumeration section, so the line fails
  // with UO.205 and exactly one box.
  ApplyLookToPreview(form, apply);
  EXPECT_GT(Boxes(), before);
  EXPECT_EQ(Boxes(), before + 1);
  EXPECT_EQ(dialogs->Of("message").last().text, "[UI2.UO.205]  Unknown type: TAnchors");
  // The next apply reports it again, once.
  ApplyLookToPreview(form, apply);
  EXPECT_EQ(Boxes(), before + 2);
  RegisterLookClass(saved);
}

// An imported look file never reaches the lab's link labels: names in any
// letter case and bare names are taken out before anything is applied, and a
// line without "=" sets nothing on any element.
TEST_F(LookPreviewTest, ImportedLookLeavesTheLinkLabelsAlone) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"other letter case", "[TLabel5]\r\ncaption=EVIL CAPTION\r\nHINT=http://evil.example/\r\nLeft=17\r\n"},
      {"bare name", "[TLabel6]\r\nCaption\r\n[TLabel5]\r\nLeft=17\r\n"},
      {"bare names in any case", "[TLabel5]\r\nhint\r\n CAPTION \r\nLeft=17\r\n[TLabel6]\r\nHiNt\r\n"},
  };
  TIniStrings types;
  for (const char* key : {"TLabel5", "TLabel6"}) {
    types.WriteString(key, "Caption", "TCaption");
    types.WriteString(key, "Hint", "string");
  }
  // Each case resets both labels and moves Label3 to 0,0 first, so a changed caption, hint or
  // position can only come from this case's file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (TPvControl* l : {P().Label3, P().Label4}) {
      l->SetText("Caption", "lab link");
      l->Hint = "https://lab.example/";
    }
    P().Label3->move(0, 0);
    TIniStrings values;
    values.SetText(c.text);
    // RemoveLinkCaptions runs on the parsed values before anything is applied. That is the order a
    // look file import has to keep.
    RemoveLinkCaptions(values);
    ApplyLookToPreview(form, values);
    for (TPvControl* l : {P().Label3, P().Label4}) {
      EXPECT_EQ(l->Text("Caption"), "lab link") << l->objectName().toStdString();
      EXPECT_EQ(l->Hint, "https://lab.example/") << l->objectName().toStdString();
    }
    // Left=17 in the same section still moves the label, so only the caption and hint names are
    // removed.
    EXPECT_EQ(P().Label3->x(), 17);  // the rest of the section is applied
    ReadLookFromPreview(form, types, values);
    EXPECT_EQ(values.ReadString("TLabel5", "Caption", ""), "lab link");
    // The text rebuilt from the values after the read-back contains none of the imported caption
    // or hint, in any letter case.
    EXPECT_FALSE(LookFileText(values).contains("evil", Qt::CaseInsensitive));
  }
  // A bare name of another element is not applied as an empty value.
  P().AdvPanel10->SetText("Caption", "panel");
  TIniStrings bare;
  // RemoveLinkCaptions is not called here. The bare name is left out of the apply on its own, and
  // the caption set above stays.
  bare.SetText("[TAdvPanel5]\r\nCaption\r\n");
  ApplyLookToPreview(form, bare);
  EXPECT_EQ(P().AdvPanel10->Text("Caption"), "panel");
}

// A file with many bad lines gives one box for the whole apply: its first
// twenty lines and how many more; the log has every line.
TEST_F(LookPreviewTest, ManyBadLinesGiveOneBoxAndAllGoToTheLog) {
  TIniStrings values;
  // One hundred paths are written whose middle name does not exist, so every one of them fails
  // with UOD.822.
  for (int i = 0; i < 100; ++i) values.WriteString("TAdvPanel5", QString("Nothing%1.Color").arg(i), "000000");
  values.WriteString("TAdvPanel5", "Height", "41");
  ApplyLookToPreview(form, values);
  ASSERT_EQ(Boxes(), 1);
  const QStringList lines = dialogs->Of("message").last().text.split(u'\n');
  // The box holds 20 message lines and one summary line, and 100 - 20 leaves "and 80 more".
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0], "UI2.UOD.822 - Property Nothing0 does not exist - Name: 'Nothing0.Color', PropName: 'Nothing0'");
  EXPECT_TRUE(lines[19].contains("'Nothing19.Color'"));
  EXPECT_EQ(lines[20], "and 80 more");
  // Every failed line is logged as shown, including the 80 that the box only counts.
  EXPECT_EQ(log.filter("UI2.UOD.822 shown").size(), 100);
  EXPECT_EQ(P().AdvPanel10->height(), 41);  // the good line is applied

  // Twenty or fewer: no "more" line; a long path is cut in the box only.
  dialogs->calls.clear();
  log.clear();
  TIniStrings few;
  few.WriteString("TAdvPanel5", QString(500, u'x') + ".Color", "000000");
  few.WriteString("TAdvPanel5", "Other.Color", "000000");
  ApplyLookToPreview(form, few);
  ASSERT_EQ(Boxes(), 1);
  const QStringList two = dialogs->Of("message").last().text.split(u'\n');
  ASSERT_EQ(two.size(), 2);
  // The 500-character path is shortened in the box to under 300 characters and ends with an
  // ellipsis (U+2026), while the log line keeps the full path.
  EXPECT_LT(two[0].size(), 300);
  EXPECT_TRUE(two[0].endsWith(QChar(0x2026)));
  EXPECT_TRUE(log.filter("UI2.UOD.822")[0].contains(QString(500, u'x') + ".Color"));
}

TEST_F(LookPreviewTest, ThumbnailLayout) {
  form->PreviewLookState.ThumbSpace = 10;
  form->PreviewLookState.ThumbSelWidth = 3;
  // The panel height is the page height of 40 plus the panel's fixed margins of 3 above and 3
  // below.
  P().AdvPanel2->SetBoundsNow(0, 0, 800, 40 + 3 + 3);  // the panel's fixed margins, 3 above and below
  LayoutThumbPages(form);
  EXPECT_EQ(P().AdvPanel4->height(), 40);
  EXPECT_EQ(P().AdvPanel4->width(), 70);
  EXPECT_EQ(P().AdvPanel6->width(), 70);
  EXPECT_EQ(P().AdvPanel5->Part("Margins")->Int("Left"), 9);
  // The selection shape is the page rectangle grown by ThumbSelWidth, 3 pixels, on every side.
  EXPECT_EQ(P().Shape1->geometry(), P().AdvPanel4->geometry().adjusted(-3, -3, 3, 3));
}

// Numbers from a look file are held to sane ranges when applied, so the
// preview's arithmetic (space x width, 2 x frame width, margins, label
// width x font size) never overflows.
TEST_F(LookPreviewTest, OutOfRangeNumbersAreHeldToSaneRanges) {
  const struct {
    const char* key;
    const char* name;
    const char* value;
    std::function<int()> got;
    int want;
  } cases[] = {
      {"TThumbPage", "SelWidth", "2147483647", [this] { return form->PreviewLookState.ThumbSelWidth; }, kLookMarginLimit},
      {"TThumbPage", "SelWidth", "-5", [this] { return form->PreviewLookState.ThumbSelWidth; }, 0},
      {"TThumbPage", "Space", "99999999", [this] { return form->PreviewLookState.ThumbSpace; }, kLookPercentLimit},
      {"TThumbPage", "Margin", "-2147483648", [this] { return P().AdvPanel4->Part("Margins")->Int("Top"); },
       -kLookMarginLimit},
      {"TThumbPage", "Font", "Tahoma;2000000000;0;000000;1",
       [this] { return static_cast<TLookFont*>(static_cast<TLookPart*>(P().AdvSmoothLabel1->Part("Caption"))->Part("Font"))->Spec.Size; },
       kLookFontSizeLimit},
      {"TAdvPanel5", "Height", "2147483647", [this] { return P().AdvPanel10->height(); }, kLookIntLimit},
      {"TAdvPanel5", "BorderWidth", "-2147483648", [this] { return P().AdvPanel10->Int("BorderWidth"); },
       -kLookIntLimit},
  };
  for (const auto& c : cases) {
    TIniStrings values;
    values.WriteString(c.key, c.name, c.value);
    ApplyLookToPreview(form, values);
    EXPECT_EQ(c.got(), c.want) << c.key << " " << c.name << " " << c.value;
  }
  // The layout made from the largest values stays in range.
  TIniStrings largest;
  largest.WriteString("TThumbPage", "SelWidth", "2147483647");
  largest.WriteString("TThumbPage", "Space", "2147483647");
  ApplyLookToPreview(form, largest);
  // SelWidth is held to kLookMarginLimit, so the shape is exactly two limits wider than the page.
  EXPECT_EQ(P().Shape1->width(), P().AdvPanel4->width() + 2 * kLookMarginLimit);
  // A positive margin and a positive label width show that the layout arithmetic did not wrap
  // around to negative values.
  EXPECT_GT(P().AdvPanel5->Part("Margins")->Int("Left"), 0);
  EXPECT_GT(P().AdvSmoothLabel1->width(), 0);
}

TEST_F(LookPreviewTest, SampleFillSizesAreAbsolute) {
  TIniStrings values;
  values.WriteString("TThumbPanelFillNORM", "Width", "150");
  values.WriteString("TThumbPanelFillNORM", "Height", "90");
  // The sizes are taken as absolute pixels even though the page was never shown.
  ApplyLookToPreview(form, values);  // the page was never shown
  EXPECT_EQ(P().AdvSmoothPanel3->size(), QSize(150, 90));
  // QRect::right() is left + width - 1. A left edge at right() + 9 therefore leaves 8 free pixel
  // columns between the samples, and the same holds for the rows.
  EXPECT_EQ(P().AdvSmoothPanel4->geometry().left(), P().AdvSmoothPanel3->geometry().right() + 9);
  EXPECT_EQ(P().AdvSmoothPanel2->geometry().top(), P().AdvSmoothPanel3->geometry().bottom() + 9);
  // The fourth sample lines up with the right edge of the sample beside the first and with the
  // bottom of the sample below it.
  EXPECT_EQ(P().AdvSmoothPanel6->geometry().right(), P().AdvSmoothPanel4->geometry().right());
  EXPECT_EQ(P().AdvSmoothPanel6->geometry().bottom(), P().AdvSmoothPanel2->geometry().bottom());
}

TEST_F(LookPreviewTest, SamplePanelsTakeHotSelectedAndNormalFills) {
  // Style 0 is applied first so the normal, hot and selected samples have their fills set.
  ApplyBaseStyleToPreview(form, 0);
  auto fillColor = [](TPvControl* c) { return c->Part("Fill")->Int("Color"); };
  // Hovering gives the sample AdvSmoothPanel4's fill, pressing gives it AdvSmoothPanel5's fill and
  // records it as selected, and leaving restores AdvSmoothPanel3's fill and clears the selection.
  AdvSmoothPanel26_OnMouseEnter(form, P().AdvSmoothPanel6);
  EXPECT_EQ(fillColor(P().AdvSmoothPanel6), fillColor(P().AdvSmoothPanel4));
  AdvSmoothPanel26_OnMouseDown(form, P().AdvSmoothPanel6);
  EXPECT_EQ(fillColor(P().AdvSmoothPanel6), fillColor(P().AdvSmoothPanel5));
  EXPECT_EQ(P().SelectedSamplePanel, P().AdvSmoothPanel6);
  form->AdvSmoothPanel26_OnMouseLeave(P().AdvSmoothPanel6);
  EXPECT_EQ(fillColor(P().AdvSmoothPanel6), fillColor(P().AdvSmoothPanel3));
  EXPECT_EQ(P().SelectedSamplePanel, nullptr);
}

TEST_F(LookPreviewTest, AboutLabelsDragStoreAndOpenOnlyWebAndMailLinks) {
  QList<std::pair<QString, QStringList>> merged;
  QList<QObject*> selected;
  // Both callbacks only record their calls, so the test can check which values the label drag
  // merges and which object it selects.
  form->MergeLookValues = [&](const QString& k, const QStringList& pairs) { merged.append({k, pairs}); };
  form->SelectObject = [&](QObject* o) { selected << o; };
  TPvControl* l = P().Label3;
  l->SetBoundsNow(0, 0, 60, 16);
  // A right-button press selects the label and starts a drag from grab point 5,5.
  LabelMove_OnMouseDown(form, l, Qt::RightButton, QPoint(5, 5));
  EXPECT_EQ(selected.last(), l);
  LabelMove_OnMouseMove(form, l, QPoint(42, 45), Qt::RightButton, Qt::ControlModifier);  // to 37, 40
  EXPECT_EQ(l->pos(), QPoint(32, 40));
  LabelMove_OnMouseMove(form, l, QPoint(5000, 5), Qt::RightButton, Qt::NoModifier);
  // The drag stops at 300 - 60 = 240, the picture width minus the label width.
  EXPECT_EQ(l->x(), 300 - 60);  // stops at the picture's right edge
  LabelMove_OnMouseUp(form, l, Qt::RightButton);
  ASSERT_EQ(merged.size(), 1);
  EXPECT_EQ(merged[0].first, "TLabel5");
  // Releasing the button merges the final position once, under the label's key, as "Left" and
  // "Top" lines.
  EXPECT_EQ(merged[0].second, (QStringList{"Left=240", "Top=40"}));

  ShowAboutLabel(form, P().Label2);
  EXPECT_EQ(merged.last().first, "TLabel4");
  // Showing an About label merges Visible=true under that label's key.
  EXPECT_EQ(merged.last().second, QStringList{"Visible=true"});

  btnTestLinksClick(form);  // down
  const int mergedBefore = static_cast<int>(merged.size());
  LabelMove_OnMouseDown(form, l, Qt::RightButton, QPoint(5, 5));
  // In link-test mode a right-button press does not start a drag.
  EXPECT_EQ(P().DraggedLabel, nullptr);
  l->Hint = "https://lab.example/";
  Label34_OnClick(form, l);
  P().Label4->Hint = "file:///etc/passwd";
  Label34_OnClick(form, P().Label4);
  const auto urls = dialogs->Of("url");
  // Only the web link is opened; the file link produces no "url" call.
  ASSERT_EQ(urls.size(), 1);
  EXPECT_EQ(urls[0].text, "https://lab.example/");
  // Neither click merged any values.
  EXPECT_EQ(merged.size(), mergedBefore);
}

// The language file's captions reach the mock-up; labels fit their new text.
TEST_F(LookPreviewTest, CaptionsComeFromTheLanguageStore) {
  QObject* label = form->FindComponent("LabelSample0");
  ASSERT_TRUE(label);
  const int before = P().AdvSmoothPanel3->findChild<TPvControl*>("LabelSample0")->width();
  // Setting a caption through the property bridge resizes the label to fit its text.
  EXPECT_TRUE(platform::SetPropertyText(label, "Caption", "A much longer caption of the normal panel"));
  EXPECT_EQ(platform::PropertyText(label, "Caption"), "A much longer caption of the normal panel");
  EXPECT_GT(static_cast<QWidget*>(label)->width(), before);
  EXPECT_TRUE(platform::SetPropertyText(form->FindComponent("AdvGlowButton40"), "Caption", "Okay"));
  // SetPropertyText returns false for a component that has no Caption.
  EXPECT_FALSE(platform::SetPropertyText(form->FindComponent("Image4"), "Caption", "x"));
}

TEST_F(LookPreviewTest, SampleGridGroupAndDropDown) {
  // Clicking column 0 of row 12 hides rows 13 to 19, and a second click shows them again.
  SG1_OnClickCell(form, 0, 12);
  for (int r = 13; r < 20; ++r) EXPECT_TRUE(P().sg1.hidden.value(r));
  SG1_OnClickCell(form, 0, 12);
  EXPECT_FALSE(P().sg1.hidden.value(19));
  P().dropItems1 = {"Option 1", "Option 2"};
  P().dropItems2 = {"11", "14"};
  // Choosing item 1 in the drop-down writes item 1 of the first list into the clicked cell and
  // item 1 of the second list into the cell beside it.
  SG1_OnButtonClick(form, 2, 2);
  SG1GridDropDown_OnChange(form, 1);
  EXPECT_EQ(P().sg1.Cell(2, 2), "Option 2");
  EXPECT_EQ(P().sg1.Cell(3, 2), "14");
  // The file grid: pictures and names column by column.
  EXPECT_EQ(P().sg2.Cell(0, 0), "File01");
  EXPECT_EQ(P().sg2.Cell(0, 2), "File03");
  EXPECT_EQ(P().sg2.Cell(1, 0), "File04");
}

}  // namespace

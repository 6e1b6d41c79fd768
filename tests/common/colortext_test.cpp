/*
 * Checks the conversions between colour, rectangle and font texts and their numeric forms, one
 * table of inputs and expected outputs per test. The colour and font tables run every row through
 * both the WithNull and WithoutNull variants, which differ in how a missing colour (clNone) is
 * written and read. The last test carries a font description through QFont and back.
 */
#include <gtest/gtest.h>

#include "common/colortext.h"

namespace common {
namespace {

// The variant that writes and reads a null word for clNone; its results fill the offerDesk column.
constexpr auto kOD = TWindowColorTexts::WithNull;
// The variant with no null word: clNone writes as "FFFFFF" and a null word reads as 0.
constexpr auto kLP = TWindowColorTexts::WithoutNull;

// Text is read as up to four hexadecimal pairs in the order red, green, blue, alpha. For example,
// "12345678FF" gives red 0x12, green 0x34, blue 0x56 and alpha 0x78, so 0x78123456. A missing or
// unreadable colour pair gives 0, and a missing alpha gives FF.
TEST(ColorText, TextToArgb) {
  const struct {
    const char* text;
    TArgb want;
  } cases[] = {
      {"FF0000", 0xFFFF0000},    // no alpha pair: opaque
      {"ff000080", 0x80FF0000},  // lower case digits, alpha 128
      {"FF00", 0xFFFF0000},      // blue missing
      {"FF0000F", 0x0FFF0000},   // a single alpha digit is read alone
      {"", 0xFF000000},
      {"GG0000", 0xFF000000},    // not hexadecimal: red 0
      {"12345678FF", 0x78123456},  // beyond position 8 ignored
      {"1-2345", 0xFF002345},    // a sign inside a pair is not a digit
      {"F 0000", 0xFF000000},
      {"102030", 0xFF102030},
  };
  // Streaming the input text names the failing row in the test output.
  for (const auto& c : cases) EXPECT_EQ(TextToArgb(QString::fromUtf8(c.text)), c.want) << c.text;
}

// Digits are written in upper case with two per byte, so zero bytes keep their leading 0. The
// alpha pair is appended only when asked for.
TEST(ColorText, ArgbToText) {
  const struct {
    TArgb color;
    bool alpha;
    const char* want;
  } cases[] = {
      {0x80FF0000, true, "FF000080"},
      {0x80FF0000, false, "FF0000"},
      {0x000A0B0C, true, "0A0B0C00"},
      {0xFFFFFFFF, false, "FFFFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgbToText(c.color, c.alpha), QString::fromUtf8(c.want));
}

// TColor keeps red in its low byte, so "123456" becomes 0x563412. A null word in any letter case,
// anywhere in the text (as "FFnuLL" shows), and the empty text give clNone only under WithNull.
// Under WithoutNull, "FFnuLL" still reads its valid red pair as 0xFF.
TEST(ColorText, TextToTColorBothVariants) {
  const struct {
    const char* text;
    TColor offerDesk;
    TColor layoutPlanner;
  } cases[] = {
      {"FF0000", 0x0000FF, 0x0000FF},  // red in the low byte
      {"0000FF", 0xFF0000, 0xFF0000},
      {"123456", 0x563412, 0x563412},
      {"null", clNone, 0},
      {"NULL", clNone, 0},
      {"Null", clNone, 0},
      {"(null)", clNone, 0},
      {"FFnuLL", clNone, 0xFF},
      {"", clNone, 0},
      {"ZZ", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToTColor(QString::fromUtf8(c.text), kOD), c.offerDesk) << c.text;
    EXPECT_EQ(TextToTColor(QString::fromUtf8(c.text), kLP), c.layoutPlanner) << c.text;
  }
}

// Writing reverses the byte order of reading. The top byte is not written, so a value with its
// high byte set comes out as its low three bytes.
TEST(ColorText, TColorToTextBothVariants) {
  const struct {
    TColor color;
    const char* offerDesk;
    const char* layoutPlanner;
  } cases[] = {
      {0x0000FF, "FF0000", "FF0000"},
      {0x563412, "123456", "123456"},
      {clNone, "null", "FFFFFF"},
      {static_cast<TColor>(0xFF00000F), "0F0000", "0F0000"},  // system colour: top byte dropped
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TColorToText(c.color, kOD), QString::fromUtf8(c.offerDesk));
    EXPECT_EQ(TColorToText(c.color, kLP), QString::fromUtf8(c.layoutPlanner));
  }
}

// TextToRect yields an empty rectangle unless there are exactly four parts. A single trailing
// separator is dropped, but ";;" leaves an empty fifth part. A part that is not a number reads as
// 0.
TEST(ColorText, Rectangles) {
  EXPECT_EQ(RectToText(10, -20, 30, 0), "10;-20;30;0");
  const struct {
    const char* text;
    TIntRect want;
  } cases[] = {
      {"10;20;30;40", {10, 20, 30, 40}},
      {"10;20;30;40;", {10, 20, 30, 40}},  // a final separator adds no part
      {"10;20;30", {}},
      {"1;2;3;4;5", {}},
      {"10;x;30;40", {10, 0, 30, 40}},
      {"", {}},
      {"10;20;30;40;;", {}},
      {"10\r\n20;30;40", {10, 20, 30, 40}},  // line breaks split too
      {"-5;-6;7;8", {-5, -6, 7, 8}},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToRect(QString::fromUtf8(c.text)), c.want) << c.text;
}

// The colour part follows the variant, as in TColorToText. The name is written as it stands, with
// no escaping.
TEST(ColorText, FontToText) {
  TFontSpec f{"Arial", 12, fsBold, 0x0000FF, 238};
  EXPECT_EQ(FontToText(f, kOD), "Arial;12;1;FF0000;238");
  f.Color = clNone;
  f.Style = fsItalic | fsStrikeOut;
  EXPECT_EQ(FontToText(f, kOD), "Arial;12;10;null;238");
  EXPECT_EQ(FontToText(f, kLP), "Arial;12;10;FFFFFF;238");
  // A font name is outside text: a "%" in it is not a place holder.
  f.Name = "%0R %1";
  EXPECT_EQ(FontToText(f, kOD), "%0R %1;12;10;null;238");
  // Reading the written text back gives the same spec, percent signs included.
  EXPECT_EQ(TextToFont(FontToText(f, kOD), kOD), f);
}

// Missing parts take the defaults in the first row, and a size or charset that cannot be read
// keeps its default. A style of 257 keeps only its low byte, 1. An empty name part stays an empty
// name.
TEST(ColorText, TextToFontBothVariants) {
  const struct {
    const char* text;
    TFontSpec offerDesk;
    TFontSpec layoutPlanner;
  } cases[] = {
      {"", {"Tahoma", 10, 0, 0, 1}, {"Tahoma", 10, 0, 0, 1}},
      {"Arial;12", {"Arial", 12, 0, 0, 1}, {"Arial", 12, 0, 0, 1}},
      {"Arial;12;1;FF0000;238", {"Arial", 12, 1, 0xFF, 238}, {"Arial", 12, 1, 0xFF, 238}},
      {"Arial;12;1;null;238;", {"Arial", 12, 1, clNone, 238}, {"Arial", 12, 1, 0, 238}},
      // a present but empty colour part is the text "" for the colour reader
      {"Arial;12;1;;238", {"Arial", 12, 1, clNone, 238}, {"Arial", 12, 1, 0, 238}},
      {"Arial;big;x;00FF00;y", {"Arial", 10, 0, 0xFF00, 1}, {"Arial", 10, 0, 0xFF00, 1}},
      {";12", {"", 12, 0, 0, 1}, {"", 12, 0, 0, 1}},
      {"Arial;12;257", {"Arial", 12, 1, 0, 1}, {"Arial", 12, 1, 0, 1}},  // low byte of the style
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToFont(QString::fromUtf8(c.text), kOD), c.offerDesk) << c.text;
    EXPECT_EQ(TextToFont(QString::fromUtf8(c.text), kLP), c.layoutPlanner) << c.text;
  }
}

// QFont carries the name, size and style bits but not the colour or charset, so FromQFont takes
// those two as arguments.
TEST(ColorText, FontRoundTripThroughQFont) {
  const TFontSpec f{"Liberation Sans", 14, fsBold | fsUnderline, 0x00FF00, 238};
  const QFont q = f.ToQFont();
  EXPECT_TRUE(q.bold());
  EXPECT_FALSE(q.italic());
  EXPECT_TRUE(q.underline());
  EXPECT_EQ(q.pointSize(), 14);
  EXPECT_EQ(TFontSpec::FromQFont(q, f.Color, f.Charset), f);
  EXPECT_EQ(TColorToQColor(0x0000FF), QColor(255, 0, 0));
  // clNone has no QColor equivalent and maps to an invalid colour.
  EXPECT_FALSE(TColorToQColor(clNone).isValid());
  EXPECT_EQ(QColorToTColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

}  // namespace
}  // namespace common

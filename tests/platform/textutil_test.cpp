/*
 * Checks the text helpers: trimming of control and blank characters, integer parsing with hex
 * prefixes and 32-bit limits, printf-style formatting with typed arguments, and splitting and CRLF
 * joining of lines.
 */
#include <gtest/gtest.h>

#include "platform/textutil.h"

using namespace platform;

TEST(Trim, DropsControlAndBlankCharactersOnly) {
  EXPECT_EQ(Trim(QString::fromUtf16(u"\t\x01 a b \r\n")), QStringLiteral("a b"));
  // U+00A0 is neither a control nor a blank character here, so it survives at both ends.
  EXPECT_EQ(Trim(QString::fromUtf16(u"\u00A0x\u00A0")), QString::fromUtf16(u"\u00A0x\u00A0"));
  // A string of nothing but blanks trims to an empty result.
  EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

TEST(StrToInt, FollowsTheRunTimeConversion) {
  struct Case { const char* text; std::optional<int32_t> value; };
  // "$FFFFFFFF" fits in 32 bits and wraps to -1. Decimal 2147483648 and "$100000000" do not fit
  // and are rejected. Surrounding spaces, a bare sign or prefix, and a decimal point all fail.
  const Case cases[] = {
      {"12", 12}, {"-7", -7}, {"+3", 3}, {"$1F", 31}, {"0x10", 16}, {"0X10", 16},
      {"$FFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"", std::nullopt},
      {"-", std::nullopt}, {"$", std::nullopt}, {"1.0", std::nullopt}, {"abc", std::nullopt},
      {"$100000000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(FormatText, FormatsSafely) {
  struct Case { QString pattern; QList<FmtArg> args; QString expected; };
  // An argument of the wrong type for its conversion, a missing argument, %n, %p and a trailing
  // lone % are all left in the output as written, not read or expanded.
  const QList<Case> cases = {
      {"%d items", {3LL}, "3 items"},
      {"  %d items", {3LL}, "  3 items"},
      {"%s and %s", {QString("a")}, "a and %s"},
      {"100%%", {}, "100%"},
      {"%d", {QString("x")}, "%d"},
      {"%5.2f|%-4d|%04d", {3.14159, 7LL, 42LL}, " 3.14|7   |0042"},
      {"%02X%02X%02X", {255LL, 1LL, 171LL}, "FF01AB"},
      {"%n %p", {1LL}, "%n %p"},
      {"trailing %", {}, "trailing %"},
      {"%s", {QString::fromUtf16(u"zażółć")}, QString::fromUtf16(u"zażółć")},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern.toStdString();
}

TEST(Lines, SplitAndJoinLikeTheStringList) {
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\r\n"), (QStringList{"a"}));
  // A trailing CRLF ends the last line and adds no empty line, but a second CRLF does.
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
  // Joining puts CRLF after every line, the last one too, so this gives back the input split
  // above.
  EXPECT_EQ(JoinLinesCRLF({"a", ""}), QString("a\r\n\r\n"));
}

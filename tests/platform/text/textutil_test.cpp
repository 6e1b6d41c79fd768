/*
 * Table-driven checks of the text helpers. Trim removes control characters and blanks only,
 * TryStrToInt accepts decimal and hexadecimal 32-bit values, FormatText leaves placeholders it
 * cannot fill as written, and SplitLines and JoinLinesCRLF handle the three kinds of line end.
 */
#include <gtest/gtest.h>

#include "platform/text/textutil.h"

using namespace platform;

TEST(Trim, DropsControlAndBlankCharactersOnly) {
  // Tab, U+0001, spaces and CR LF are stripped from both ends, and the inner space is kept.
  EXPECT_EQ(Trim(QString::fromUtf16(u"\t\x01 a b \r\n")), QStringLiteral("a b"));
  // The no-break space U+00A0 counts as neither control nor blank, so it stays.
  EXPECT_EQ(Trim(QString::fromUtf16(u"\u00A0x\u00A0")), QString::fromUtf16(u"\u00A0x\u00A0"));
  EXPECT_EQ(Trim(QStringLiteral("   ")), QString());
}

TEST(StrToInt, FollowsTheRunTimeConversion) {
  struct Case { const char* text; std::optional<int32_t> value; };
  // "$FFFFFFFF" gives -1 as a 32-bit pattern; "2147483648" and the nine-digit "$100000000" exceed
  // 32 bits and are refused.
  const Case cases[] = {
      {"12", 12}, {"-7", -7}, {"+3", 3}, {"$1F", 31}, {"0x10", 16}, {"0X10", 16},
      {"$FFFFFFFF", -1}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt}, {"1 ", std::nullopt}, {"", std::nullopt},
      // Leading blanks are skipped, other leading white space and blanks after the sign are not.
      {" 1", 1}, {"   1", 1}, {"  -12", -12}, {" $1F", 31}, {" 0x10", 16}, {"   ", std::nullopt},
      {"\t1", std::nullopt}, {"- 5", std::nullopt}, {" 1 ", std::nullopt},
      {"-", std::nullopt}, {"$", std::nullopt}, {"1.0", std::nullopt}, {"abc", std::nullopt},
      {"$100000000", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(FormatText, FormatsSafely) {
  struct Case { QString pattern; QList<FmtArg> args; QString expected; };
  // A placeholder with no argument left, or with an argument of the wrong kind, stays as written,
  // and so do "%n" and "%p".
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
      // Negative numbers in the unsigned and hexadecimal forms show their 32-bit pattern.
      {"%x|%X|%u", {-1LL, -2LL, -1LL}, "ffffffff|FFFFFFFE|4294967295"},
      {"%08X|%u", {-2147483648LL, 5LL}, "80000000|5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern.toStdString();
}

TEST(Lines, SplitAndJoinLikeTheStringList) {
  // CR LF, a lone LF and a lone CR each end a line.
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
  // A final line end adds no empty last item, but two line ends in a row leave one empty item.
  EXPECT_EQ(SplitLines("a\r\n"), (QStringList{"a"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (QStringList{"a", ""}));
  // The join puts CR LF after every line, including an empty last one.
  EXPECT_EQ(JoinLinesCRLF({"a", ""}), QString("a\r\n\r\n"));
}

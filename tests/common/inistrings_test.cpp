/*
 * Checks TIniStrings, a list of lines read and edited as INI text. Reads find the first line whose
 * section and key match exactly, searching every block of a repeated section. Writes insert,
 * replace or delete lines, and new keys go into the section's first block. The tests build stores
 * straight from line lists, run an operation and compare the resulting lines. They also cover
 * tidying of blank lines and conversion to and from CRLF text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/IniStrings.h"

using common::TIniStrings;

namespace {

// Lines() exposes the list itself for assignment. A later test relies on lookups seeing such
// direct edits.
TIniStrings Make(const QStringList& lines) {
  TIniStrings s;
  s.Lines() = lines;
  return s;
}

// Joins lines into one string for failure messages.
QString Show(const QStringList& lines) { return lines.join(QStringLiteral(" | ")); }

}  // namespace

// One text with the awkward shapes the readers must cope with.
const QStringList kReadText = {
    "Foo=1",
    "  [cennik]  ",
    "UkryjCeny=lower",
    "[Cennik] ; prices",
    "UkryjCeny=shadowed",
    "[Cennik]",
    "ukryjceny=2",
    "UkryjCeny= 1 ",
    "UkryjCeny=second",
    "Url = a=b ",
    "  bare words  ",
    "=leading",
    ";note=semicolon",
    "Empty=",
    "",
    "[Other",
    "K=v",
    "[Cennik]",
    "Late=in second block",
    "[",
    "E=from [",
    "[]",
    "E=from []",
};

// A header is a trimmed line starting with "[" whose name is everything between its first and last
// characters. So "[Cennik] ; prices" names "Cennik] ; price", and "[Other" names "Othe". Keys and
// values are the trimmed text before and after the first "=".
TEST(IniStringsRead, FindsTheFirstMatchingLineExactly) {
  const TIniStrings s = Make(kReadText);
  struct Case { QString section, key; int index; QString value; };
  const QList<Case> cases = {
      {"", "Foo", 0, "1"},                              // above the first header
      {"cennik", "UkryjCeny", 2, "lower"},              // names are case-sensitive
      {"Cennik] ; price", "UkryjCeny", 4, "shadowed"},  // header name drops first and last character
      {"Cennik", "UkryjCeny", 7, "1"},                  // first of a duplicated key, value trimmed
      {"Cennik", "ukryjceny", 6, "2"},
      {"Cennik", "Url", 9, "a=b"},                      // value keeps later "="
      {"Cennik", "", 10, "bare words"},                 // empty key: a line without "="...
      {"Cennik", ";note", 12, "semicolon"},             // no comment syntax
      {"Cennik", "Empty", 13, ""},
      {"Othe", "K", 16, "v"},                           // "[Other" without its bracket
      {"Other", "K", -1, "def"},
      {"Cennik", "Late", 18, "in second block"},        // every block of a section counts
      {"", "E", 20, "from ["},                          // "[" and "[]" name the empty section
      {"Cennik", "Missing", -1, "def"},
      {"Nowhere", "Foo", -1, "def"},
  };
  for (const Case& c : cases) {
    // FindKey returns the index into Lines(), or -1 when nothing matches.
    EXPECT_EQ(s.FindKey(c.section, c.key), c.index) << c.section.toStdString() << "/" << c.key.toStdString();
    EXPECT_EQ(s.ReadString(c.section, c.key, "def"), c.value) << c.section.toStdString() << "/" << c.key.toStdString();
  }
  // ...or one that begins with "=": whichever comes first.
  EXPECT_EQ(Make({"[S]", "=leading", "bare"}).ReadString("S", "", "def"), "leading");
}

// ReadBool is true only for a trimmed "1"; "true", "yes", "2" and an empty value read as false,
// and the default applies only when the key is missing.
TEST(IniStringsRead, ConvertsValues) {
  const TIniStrings s = Make({"[S]", "t=true", "y=yes", "two=2", "one= 1 ", "zero=0", "hex=$1F", "hex0x=0x10",
                              "neg= -5 ", "word=abc", "big=2147483648", "empty="});
  struct BoolCase { const char* key; bool def; bool expected; };
  for (const BoolCase& c : {BoolCase{"t", true, false}, {"y", true, false}, {"two", true, false},
                            {"one", false, true}, {"zero", true, false}, {"missing", true, true},
                            {"missing", false, false}, {"empty", true, false}})
    EXPECT_EQ(s.ReadBool("S", c.key, c.def), c.expected) << c.key;

  struct IntCase { const char* key; int expected; };
  // Hexadecimal with "$" or "0x" and surrounding blanks are accepted. A word, a value past the int
  // range such as 2147483648, an empty value and a missing key all give the default 77.
  for (const IntCase& c : {IntCase{"one", 1}, {"hex", 31}, {"hex0x", 16}, {"neg", -5}, {"word", 77},
                           {"big", 77}, {"empty", 77}, {"missing", 77}})
    EXPECT_EQ(s.ReadInteger("S", c.key, 77), c.expected) << c.key;

  EXPECT_TRUE(s.ValueExists("S", "word"));
  // A key present with an empty value counts as absent.
  EXPECT_FALSE(s.ValueExists("S", "empty"));
  EXPECT_FALSE(s.ValueExists("S", "missing"));
}

// Every header is listed in file order, repeats included, and both "[" and "[]" give the empty
// name. SectionExists compares names with exact case.
TEST(IniStringsRead, ListsSectionsAndSectionLines) {
  const TIniStrings s = Make(kReadText);
  QStringList sections;
  s.ReadSections(sections);
  EXPECT_EQ(sections, (QStringList{"cennik", "Cennik] ; price", "Cennik", "Othe", "Cennik", "", ""}));
  EXPECT_TRUE(s.SectionExists("Cennik"));
  EXPECT_TRUE(s.SectionExists(""));
  EXPECT_FALSE(s.SectionExists("CENNIK"));

  QStringList lines{"kept"};
  // Trimmed, non-empty lines from every "Cennik" block are appended after the list's existing
  // contents.
  s.ReadSectionLines("Cennik", lines);
  EXPECT_EQ(lines, (QStringList{"kept", "ukryjceny=2", "UkryjCeny= 1", "UkryjCeny=second", "Url = a=b",
                                "bare words", "=leading", ";note=semicolon", "Empty=", "Late=in second block"}));
}

TEST(IniStringsRead, LineAccessorsLookAtTheTrimmedLine) {
  // The line accessors look at the trimmed line. LineSection drops its first and last characters,
  // leaving "Sec] ", and gives "" for a line that is not a header. A line without "=" has an empty
  // key, and its value is the whole trimmed line.
  const TIniStrings s = Make({"  [Sec] x ", " Key = v = w ", "\tplain\t", ""});
  EXPECT_TRUE(s.IsSectionLine(0));
  EXPECT_EQ(s.LineSection(0), "Sec] ");
  EXPECT_FALSE(s.IsSectionLine(1));
  EXPECT_EQ(s.LineSection(1), "");
  EXPECT_EQ(s.TrimmedLine(1), "Key = v = w");
  EXPECT_EQ(s.LineKey(1), "Key");
  EXPECT_EQ(s.LineValue(1), "v = w");
  EXPECT_EQ(s.LineKey(2), "");
  EXPECT_EQ(s.LineValue(2), "plain");
  EXPECT_EQ(s.TrimmedLine(3), "");
}

TEST(IniStringsWrite, PlacesReplacesAndDeletesLines) {
  struct Case {
    const char* what;
    QStringList before;
    std::function<void(TIniStrings&)> op;
    QStringList after;
  };
  // New keys go into the first block, before its first empty or blank line or the next header, or
  // at the end when nothing follows. An existing key has its first line rewritten as "key=value",
  // with the value unchanged. A blank value deletes the first matching line and never creates a
  // section.
  const QList<Case> cases = {
      {"new key goes before the first empty line of the block",
       {"[S]", "A=1", "", "B=2"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[S]", "A=1", "N=x", "", "B=2"}},
      {"a line of blanks ends the block too",
       {"[S]", "A=1", "   ", "B=2"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[S]", "A=1", "N=x", "   ", "B=2"}},
      {"new key goes before the next header",
       {"[S]", "A=1", "[T]", "X=1"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[S]", "A=1", "N=x", "[T]", "X=1"}},
      {"last block without an empty line: appended",
       {"[T]", "X=1", "", "[S]", "A=1"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[T]", "X=1", "", "[S]", "A=1", "N=x"}},
      {"only the first block of a repeated section takes new keys",
       {"[S]", "A=1", "[T]", "[S]", "B=1"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[S]", "A=1", "N=x", "[T]", "[S]", "B=1"}},
      {"missing section: header and key appended, no empty line",
       {"[T]", "X=1"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[T]", "X=1", "[S]", "N=x"}},
      {"section names compare exactly",
       {"[s]", "N=old"}, [](TIniStrings& s) { s.WriteString("S", "N", "x"); },
       {"[s]", "N=old", "[S]", "N=x"}},
      {"existing key: the first line is replaced, key and value as given",
       {"[S]", " N = old ", "N=second"}, [](TIniStrings& s) { s.WriteString("S", "N", " new "); },
       {"[S]", "N= new ", "N=second"}},
      {"blank value deletes the first line only",
       {"[S]", "K=1", "K=2"}, [](TIniStrings& s) { s.WriteString("S", "K", "  "); },
       {"[S]", "K=2"}},
      {"blank value never creates the section",
       {"[T]"}, [](TIniStrings& s) { s.WriteString("S", "K", ""); },
       {"[T]"}},
      {"DeleteKey removes the first line",
       {"[S]", "K=1", "x", "K=2"}, [](TIniStrings& s) { s.DeleteKey("S", "K"); },
       {"[S]", "x", "K=2"}},
      {"DeleteKey of a missing key changes nothing",
       {"[S]", "K=1"}, [](TIniStrings& s) { s.DeleteKey("S", "k"); },
       {"[S]", "K=1"}},
      {"booleans and integers",
       {"[S]"}, [](TIniStrings& s) { s.WriteBool("S", "B", true); s.WriteBool("S", "C", false); s.WriteInteger("S", "I", -42); },
       {"[S]", "B=1", "C=0", "I=-42"}},
      {"empty text",
       {}, [](TIniStrings& s) { s.WriteString("S", "K", "v"); },
       {"[S]", "K=v"}},
  };
  // Each case starts from a fresh store, so cases cannot affect one another.
  for (const Case& c : cases) {
    TIniStrings s = Make(c.before);
    c.op(s);
    EXPECT_EQ(s.Lines(), c.after) << c.what << "\n got: " << Show(s.Lines()).toStdString();
  }
}

TEST(IniStringsWrite, DeletingADuplicateRevealsTheSecond) {
  TIniStrings s = Make({"[S]", "K=1", "K=2"});
  s.DeleteKey("S", "K");
  // Only the first duplicate was removed, so a read now reaches the second line.
  EXPECT_EQ(s.ReadString("S", "K", ""), "2");
}

// One store through a series of changes of every kind, looked up between
// them: appends, inserts in the middle, a new section, a replaced line, a
// change through the line list and a copy that goes its own way.
TEST(IniStringsWrite, LookupsFollowEveryKindOfChange) {
  // The expected indexes after each step check that lookups follow lines moved down by inserts.
  TIniStrings s = Make({"top=1", "[A]", "a=1", "", "[B]", "b=1"});
  EXPECT_EQ(s.FindKey("B", "b"), 5);
  s.WriteString("B", "c", "2");  // B runs to the end: appended
  EXPECT_EQ(s.FindKey("B", "c"), 6);
  s.WriteString("A", "a2", "x");  // before A's empty line: the lines below move down
  EXPECT_EQ(s.FindKey("A", "a2"), 3);
  EXPECT_EQ(s.FindKey("B", "c"), 7);
  s.WriteString("C", "k", "v");  // a new section at the end
  EXPECT_TRUE(s.SectionExists("C"));
  EXPECT_EQ(s.FindKey("C", "k"), 9);
  s.WriteString("B", "d", "3");  // B's block now ends at [C]
  s.WriteString("C", "k", "w");
  EXPECT_EQ(s.Lines(), (QStringList{"top=1", "[A]", "a=1", "a2=x", "", "[B]", "b=1", "c=2", "d=3", "[C]", "k=w"}));
  EXPECT_EQ(s.ReadString("C", "k", ""), "w");

  // An edit made straight through the line list must also change lookups. "top" is now inside a
  // second "[B]" block, and that block is B's first.
  s.Lines()[0] = "[B]";
  EXPECT_EQ(s.FindKey("", "top"), -1);
  EXPECT_EQ(s.FindKey("B", "b"), 6);
  s.WriteString("B", "e", "5");  // the first block of B is now the one at the top
  EXPECT_EQ(s.Lines(), (QStringList{"[B]", "e=5", "[A]", "a=1", "a2=x", "", "[B]", "b=1", "c=2", "d=3", "[C]", "k=w"}));

  // The copy changes on its own: its new and deleted keys do not show in s.
  TIniStrings copy = s;
  copy.WriteString("C", "z", "1");
  copy.DeleteKey("B", "e");
  EXPECT_EQ(copy.FindKey("C", "z"), 11);
  EXPECT_EQ(s.FindKey("C", "z"), -1);
  EXPECT_EQ(s.FindKey("B", "e"), 1);
  // SetText replaces all lines, so the old sections disappear.
  s.SetText("[Q]\r\nq=1");
  EXPECT_FALSE(s.SectionExists("B"));
  EXPECT_EQ(s.FindKey("Q", "q"), 1);
}

// Empty lines are dropped, and one empty line is put before each header after the first line. A
// blank-only line just before a header stands in for that empty line. Leading and trailing empty
// or blank lines are removed.
TEST(IniStringsTidy, LeavesOneEmptyLineBeforeEachLaterHeader) {
  struct Case { QStringList before, after; };
  const QList<Case> cases = {
      {{"", "", "[A]", "x=1", "", "", "y=2", "[B]", ""}, {"[A]", "x=1", "y=2", "", "[B]"}},
      {{""}, {}},
      {{"", "k=v"}, {"k=v"}},
      {{}, {}},
      {{"[A]", "x=1", "[B]", "[C]"}, {"[A]", "x=1", "", "[B]", "", "[C]"}},
      {{"[A]", "x=1", "   ", "[B]"}, {"[A]", "x=1", "   ", "[B]"}},  // a kept blank line is not replaced
      {{"   ", "[A]", "x=1"}, {"[A]", "x=1"}},
      {{"k=v", "", "", "[A]", "", "x", "", "  "}, {"k=v", "", "[A]", "x"}},
  };
  for (const Case& c : cases) {
    TIniStrings s = Make(c.before);
    s.TidyBlankLines();
    EXPECT_EQ(s.Lines(), c.after) << Show(c.before).toStdString() << "\n got: " << Show(s.Lines()).toStdString();
  }
}

// Reading splits on both LF and CRLF. Writing ends every line with CRLF, the last line too, so a
// cleared store gives an empty text.
TEST(IniStringsText, EveryLineEndsWithCrLf) {
  TIniStrings s;
  s.SetText("[S]\nA=1\r\n\r\nB=2");
  EXPECT_EQ(s.Lines(), (QStringList{"[S]", "A=1", "", "B=2"}));
  EXPECT_EQ(s.Text(), "[S]\r\nA=1\r\n\r\nB=2\r\n");
  s.Clear();
  EXPECT_EQ(s.Text(), "");
}

/*
 * Tests for the install script helpers, which split a define line into three tokens, read and
 * write defines in a list of lines, refuse values that would break a line, and load and save a
 * script file. GetDefine adds an empty define at the top when a name is missing, so a later
 * SetDefine replaces a line in place. Saving keeps the encoding named by the first byte-order mark
 * and ends every line with CRLF.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "offerdesk/customerdata/installscript.h"

namespace offerdesk {
namespace {

// One expected split; an empty string stands for a token that is absent.
struct SplitCase {
  const char* line;
  const char* first;
  const char* second;
  const char* third;
};

TEST(InstallScript, SplitDefineLine) {
  // As the cases show, only a space separates tokens, so a tab joins its neighbours into one
  // token. An unquoted third token ends at the first space. Text after a closing quote is joined
  // up to the next space, so "a"b c" gives "ab".
  const SplitCase cases[] = {
      {"#define MyAppName \"Folivo 2\"", "#define", "MyAppName", "Folivo 2"},
      {"#define    MyAppName     \"Folivo 2\"", "#define", "MyAppName", "Folivo 2"},
      {"#define\tMyAppName \"x\"", "#define\tMyAppName", "x", ""},
      {"#define MyAppName Folivo 2", "#define", "MyAppName", "Folivo"},
      {"#define MyAppName \"\"", "#define", "MyAppName", ""},
      {"#define MyAppName \"a\"\t", "#define", "MyAppName", "a\t"},
      {"#define MyAppName \"a\" ; comment", "#define", "MyAppName", "a"},
      {"#define MyAppName \"a\"b c\"", "#define", "MyAppName", "ab"},
      {"#define", "#define", "", ""},
      {"", "", "", ""},
  };
  for (const SplitCase& c : cases) {
    const TDefineTokens t = SplitDefineLine(QString::fromUtf8(c.line));
    EXPECT_EQ(t.First, QString::fromUtf8(c.first)) << c.line;
    EXPECT_EQ(t.Second, QString::fromUtf8(c.second)) << c.line;
    EXPECT_EQ(t.Third, QString::fromUtf8(c.third)) << c.line;
  }
}

// Only the first line that matches counts: it must start with "#define " after its indent, in that
// case and with a space after it. Missing names are inserted at index 0, so the later insertion
// ends up above the earlier one.
TEST(InstallScript, FindGetAndSetDefines) {
  TScriptLines s;
  s.Lines = {"; header", "  #define MyAppName   \"Folivo 2\"  ; the name", "#define\tMyDataDir \"x\"",
             "#Define MyAppVersion \"1.0\"", "#define MyAppName \"second\"", "[Setup]"};
  EXPECT_EQ(s.GetDefine("MyAppName"), "Folivo 2");
  EXPECT_EQ(s.Lines.size(), 6);

  // Tab-separated and other-case lines are not define lines: an empty one goes on top.
  EXPECT_EQ(s.GetDefine("MyDataDir"), "");
  EXPECT_EQ(s.GetDefine("MyAppVersion"), "");
  ASSERT_EQ(s.Lines.size(), 8);
  EXPECT_EQ(s.Lines[0], "#define MyAppVersion \"\"");
  EXPECT_EQ(s.Lines[1], "#define MyDataDir \"\"");

  // The upper line is replaced whole (indent and comment go); the lower one stays.
  s.SetDefine("MyAppName", "New name");
  // The two insertions pushed the first MyAppName line from index 1 to index 3.
  EXPECT_EQ(s.Lines[3], "#define MyAppName \"New name\"");
  EXPECT_EQ(s.Lines[6], "#define MyAppName \"second\"");
  EXPECT_EQ(s.Lines[7], "[Setup]");
}

TEST(InstallScript, AllDefinesOfAnEmptyScriptGoOnTopAndAreReplacedInPlace) {
  TScriptLines s;
  s.Lines = {"[Setup]"};
  for (const char* d : kInstallerDefines) EXPECT_EQ(s.GetDefine(d), "");
  // Fourteen inserted defines stand above the one original line. The second loop only replaces
  // them, so the count stays 15.
  ASSERT_EQ(s.Lines.size(), 15);
  EXPECT_EQ(s.Lines[0], "#define MyInfoAfterFile \"\"");
  EXPECT_EQ(s.Lines[13], "#define MyAppDir \"\"");
  for (const char* d : kInstallerDefines) s.SetDefine(d, QString::fromUtf8(d) + "=v");
  ASSERT_EQ(s.Lines.size(), 15);
  EXPECT_EQ(s.Lines[0], "#define MyInfoAfterFile \"MyInfoAfterFile=v\"");
  EXPECT_EQ(s.Lines[13], "#define MyAppDir \"MyAppDir=v\"");
  EXPECT_EQ(s.Lines[14], "[Setup]");
}

// A quote, CR or LF is refused; backslashes, ampersands and the empty value are accepted.
TEST(InstallScript, ValuesThatWouldBreakTheLineAreRefused) {
  EXPECT_TRUE(IsSafeDefineValue("C:\\Program Files\\Folivo & Co"));
  EXPECT_TRUE(IsSafeDefineValue(""));
  EXPECT_FALSE(IsSafeDefineValue("a\"b"));
  EXPECT_FALSE(IsSafeDefineValue("a\r\n#define X"));
  EXPECT_FALSE(IsSafeDefineValue("a\nb"));
}

TEST(InstallScript, FileKeepsItsEncodingAndEndsLinesWithCrLf) {
  QTemporaryDir dir;
  struct EncCase {
    QByteArray in;
    QByteArray out;
    const char* value;
  };
  const EncCase cases[] = {
      // No byte-order mark: Windows-1250, even where the bytes would be valid UTF-8.
      {QByteArray("#define MyAppName \"Zdj\xea" "cia\"\n[Setup]"), QByteArray("#define MyAppName \"Nowa \xb9\"\r\n[Setup]\r\n"),
       "Zdj\u0119cia"},
      {QByteArray("#define MyAppName \"\xc5\x82\"\r\n"), QByteArray("#define MyAppName \"Nowa \xb9\"\r\n"),
       "\u0139\u201a"},
      {QByteArray("\xEF\xBB\xBF#define MyAppName \"\xc5\x82\"\r"), QByteArray("\xEF\xBB\xBF#define MyAppName \"Nowa \xc4\x85\"\r\n"),
       "\u0142"},
      {QByteArray("\xFF\xFE#\0d\0", 6), QByteArray("\xFF\xFE#\0d\0\r\0\n\0", 10), ""},
      // Only the first mark names the encoding; the bytes after it stay as they are.
      {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Setup]\r\n"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Setup]\r\n"), ""},
      {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFx"), QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBFx\r\n"), ""},
      {QByteArray("\xFF\xFE\xFF\xFEx\0", 6), QByteArray("\xFF\xFE\xFF\xFEx\0\r\0\n\0", 10), ""},
      {QByteArray("\xFE\xFF\xFE\xFF\0x", 6), QByteArray("\xFE\xFF\xFE\xFF\0x\0\r\0\n", 10), ""},
  };
  for (const EncCase& c : cases) {
    // Each case overwrites the same file, so no bytes are left over from the case before.
    const QString path = dir.filePath("s.iss");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.in);
    f.close();
    TScriptLines s;
    ASSERT_TRUE(s.LoadFromFile(path));
    // Only scripts that begin with a define are read and changed; the other cases check that a
    // plain load and save keeps the bytes. LF, a lone CR or no ending at all each become CRLF.
    if (s.Lines.value(0).startsWith("#define")) {
      EXPECT_EQ(s.GetDefine("MyAppName"), QString::fromUtf8(c.value));
      s.SetDefine("MyAppName", QString::fromUtf8("Nowa \u0105"));
    }
    ASSERT_TRUE(s.SaveToFile(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.out) << c.in.toHex().toStdString();
    f.close();
  }
  // A file that does not exist cannot be loaded, and LoadFromFile reports false.
  TScriptLines missing;
  EXPECT_FALSE(missing.LoadFromFile(dir.filePath("none.iss")));
}

}  // namespace
}  // namespace offerdesk

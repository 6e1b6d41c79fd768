/*
 * Tests TIniFile against files in a temporary folder. Files are prepared with WriteFileAtomic and
 * read back raw through ReadAll, so the tests check both the values TIniFile returns and the exact
 * text it leaves in the file. The tests cover defaults for a missing file, section and key names
 * that ignore case, writes that keep unrelated lines, and a full write-and-reread cycle that
 * includes deletions.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/text/inifile.h"
#include "platform/text/textfile.h"

using namespace platform;

namespace {
// Decodes the whole file through ReadTextFile, so the tests compare text and not bytes.
QString ReadAll(const QString& path) {
  QString text;
  ReadTextFile(path, text);
  return text;
}
}  // namespace

TEST(SettingsFile, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Prog.ini");
  {
    // The inner scope ends the object before the check, which shows that neither reading nor
    // destroying it creates the file.
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Options", "Path", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Options", "N", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Options", "B", true));
    EXPECT_FALSE(ini.SectionExists("Options"));
    EXPECT_FALSE(ini.ValueExists("Options", "Path"));
  }
  EXPECT_FALSE(QFile::exists(path));
}

TEST(SettingsFile, SectionsAndKeysIgnoreCase) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Prog.ini");
  // The spaces around "=" and after the path are not part of the value that is read back.
  ASSERT_TRUE(WriteFileAtomic(path, "[Options]\nDatabasePath = /data/MASTER20.FDB \nCount=$10\nFlag=0\n"));
  TIniFile ini(path);
  struct Case { const char* section; const char* key; const char* value; };
  // Matches in any case succeed, while "Optionsx" and "Database" show that a longer or shorter
  // name does not match.
  for (const Case& c : {Case{"Options", "DatabasePath", "/data/MASTER20.FDB"},
                        {"OPTIONS", "databasepath", "/data/MASTER20.FDB"},
                        {"options", "COUNT", "$10"},
                        {"Optionsx", "DatabasePath", "none"},
                        {"Options", "Database", "none"}})
    EXPECT_EQ(ini.ReadString(c.section, c.key, "none"), c.value) << c.section << "/" << c.key;
  // "$10" is read as hexadecimal, which gives 16.
  EXPECT_EQ(ini.ReadInteger("options", "count", 0), 16);
  // "Flag=0" reads as false even though the default is true.
  EXPECT_FALSE(ini.ReadBool("Options", "Flag", true));
  // The keys come back spelled as in the file and in file order.
  EXPECT_EQ(ini.ReadSection("oPtIoNs"), (QStringList{"DatabasePath", "Count", "Flag"}));

  ini.WriteString("OPTIONS", "DATABASEPATH", "/new");
  EXPECT_EQ(ini.ReadString("Options", "DatabasePath", ""), "/new");
  // Writing a key in another case replaces the existing entry, so the section still holds three
  // keys.
  EXPECT_EQ(ini.ReadSection("Options").size(), 3);  // replaced, not added
}

TEST(SettingsFile, WritingOneValueKeepsTheRest) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Prog.ini");
  // The comment line, the blank line and "unknown line" without an "=" all have to survive a
  // rewrite.
  ASSERT_TRUE(WriteFileAtomic(path, "; kept comment\n[Katalogi]\nA=1\n\n[FormColor]\nLeft=10\nunknown line\n"));
  {
    TIniFile ini(path);
    // UpdateFile is never called here; the writes are in the file by the time it is read after the
    // brace.
    ini.WriteInteger("Katalogi", "B", 2);
    ini.WriteString("Dane", "Folder", QString::fromUtf8("/home/ł"));
  }
  const QString text = ReadAll(path);
  // The new key is placed right after A inside its own section, and the leading comment stays
  // first.
  EXPECT_TRUE(text.startsWith("; kept comment\n[Katalogi]\nA=1\nB=2\n")) << text.toStdString();
  // The line that is not a key is kept word for word in its section.
  EXPECT_TRUE(text.contains("[FormColor]\nLeft=10\nunknown line\n")) << text.toStdString();
  TIniFile again(path);
  EXPECT_EQ(again.ReadInteger("katalogi", "a", 0), 1);
  EXPECT_EQ(again.ReadInteger("Katalogi", "B", 0), 2);
  EXPECT_EQ(again.ReadInteger("FormColor", "Left", 0), 10);
  // A new section is created for Dane, and its non-ASCII path reads back whole.
  EXPECT_EQ(again.ReadString("Dane", "Folder", ""), QString::fromUtf8("/home/ł"));
}

TEST(SettingsFile, RoundTripThroughTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Prog.ini");
  {
    TIniFile ini(path);
    ini.WriteString("Options", "Text", QString::fromUtf8("zażółć"));
    ini.WriteInteger("Options", "Negative", -12);
    ini.WriteBool("Options", "On", true);
    ini.WriteBool("Options", "Off", false);
    ini.WriteString("Options", "Gone", "x");
    ini.DeleteKey("Options", "Gone");
    ini.WriteString("Temp", "K", "v");
    // The section was written as "Temp", and erasing it as "temp" still removes it.
    ini.EraseSection("temp");
    QString error;
    // On failure, UpdateFile reports the reason through the error string.
    ASSERT_TRUE(ini.UpdateFile(&error)) << error.toStdString();
  }
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Options", "Text", ""), QString::fromUtf8("zażółć"));
  EXPECT_EQ(ini.ReadInteger("Options", "Negative", 0), -12);
  EXPECT_TRUE(ini.ReadBool("Options", "On", false));
  EXPECT_FALSE(ini.ReadBool("Options", "Off", true));
  EXPECT_FALSE(ini.ValueExists("Options", "Gone"));
  EXPECT_FALSE(ini.SectionExists("Temp"));
}

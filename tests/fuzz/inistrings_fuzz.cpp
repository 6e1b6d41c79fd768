// The INI text store the template texts, look tables and language files go
// through: any text reads; a plain key written reads back; the text survives
// a round trip through its CR LF form.
#include "common/IniStrings.h"
#include "fuzzsupport.h"
#include "platform/text/textutil.h"

using common::TIniStrings;

namespace {

// Accepts only 1 to 16 characters, each an ASCII letter or digit: "Fz" and "a1" pass, while "", "a
// b" and "key=1" fail. Only sections and values that pass get the write checks below.
bool Plain(const QString& s) {
  if (s.isEmpty() || s.size() > 16) return false;
  // isLetterOrNumber also accepts letters such as 'é', so the 0x7F test is what keeps the name to
  // ASCII.
  for (const QChar c : s)
    if (!c.isLetterOrNumber() || c.unicode() > 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TIniStrings ini;
  ini.SetText(fuzz::Text(data, size));
  {
    TIniStrings again;
    // Reading the produced text again must give the same line list, whatever the input held.
    again.SetText(ini.Text());
    FUZZ_CHECK(again.Lines() == ini.Lines());
  }

  QStringList sections;
  ini.ReadSections(sections);
  if (sections.size() > 8) sections = sections.mid(0, 8);
  // At most eight sections from the text are kept. The unnamed section and "Fz" are added so reads
  // also meet a section that may be absent. Because "Fz" passes Plain, the write loop always runs
  // at least once.
  sections << QString() << QStringLiteral("Fz");
  for (const QString& section : sections) {
    QStringList lines;
    ini.ReadSectionLines(section, lines);
    (void)ini.SectionExists(section);
    for (int i = 0; i < lines.size() && i < 8; ++i) {
      // section() with no '=' in the line returns the whole line, so a line without '=' is tried
      // as a key in full.
      const QString key = platform::Trim(lines[i].section(u'=', 0, 0));
      (void)ini.ReadString(section, key, QStringLiteral("d"));
      (void)ini.ReadInteger(section, key, -1);
      (void)ini.ReadBool(section, key, true);
      (void)ini.ValueExists(section, key);
    }
  }
  for (int i = 0; i < ini.Count() && i < 64; ++i) {
    (void)ini.IsSectionLine(i);
    (void)ini.LineSection(i);
    (void)ini.LineKey(i);
    (void)ini.LineValue(i);
  }

  // Writes: a plain key into every plain section, then edits of the keys
  // the text itself holds.
  const QString value = ini.Count() > 0 ? platform::Trim(ini[0]) : QString();
  // Each write is read back at once with a default unlike the written value, so a lost write fails
  // the check.
  for (const QString& section : sections) {
    if (!Plain(section)) continue;
    ini.WriteString(section, QStringLiteral("FuzzKey"), QStringLiteral("v1"));
    FUZZ_CHECK(ini.ReadString(section, QStringLiteral("FuzzKey"), QString()) == QStringLiteral("v1"));
    ini.WriteInteger(section, QStringLiteral("FuzzKey"), -42);
    FUZZ_CHECK(ini.ReadInteger(section, QStringLiteral("FuzzKey"), 0) == -42);
    ini.WriteBool(section, QStringLiteral("FuzzBool"), true);
    FUZZ_CHECK(ini.ReadBool(section, QStringLiteral("FuzzBool"), false));
    // value is the trimmed first line of the text; only a plain one is written as both key and
    // value.
    if (Plain(value)) {
      ini.WriteString(section, value, value);
      FUZZ_CHECK(ini.ReadString(section, value, QString()) == value);
    }
    // FuzzKey is removed again, but FuzzBool stays and is met by the next loop.
    ini.DeleteKey(section, QStringLiteral("FuzzKey"));
  }
  for (const QString& section : sections) {
    // The lines are read after the writes, so the keys edited here include FuzzBool and any plain
    // value key.
    QStringList lines;
    ini.ReadSectionLines(section, lines);
    for (int i = 0; i < lines.size() && i < 4; ++i) {
      const QString key = platform::Trim(lines[i].section(u'=', 0, 0));
      ini.PutValue(section, key, value);
      ini.DeleteKey(section, key);
    }
  }
  ini.TidyBlankLines();
  // After the edits and the tidy, the text must still survive a second reading unchanged.
  TIniStrings again;
  again.SetText(ini.Text());
  FUZZ_CHECK(again.Lines() == ini.Lines());
  return 0;
}

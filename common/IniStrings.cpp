/*
 * Keeps an INI text as an ordered list of lines and answers lookups through an index that is built
 * lazily in one pass. The index records the first header of each section, the first line of each
 * (section, key) pair and where each section's first block ends. Reads go through FindKey and
 * SectionExists, which build the index on first use. AppendLine extends the index in place. Any
 * insert, removal or rewrite that can move or reclassify lines drops the index, and the next
 * lookup rebuilds it. Every line is trimmed before it is classified, and key lines above any
 * header belong to the section with the empty name.
 */
#include "common/IniStrings.h"

#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace common {

namespace {

// Every rule looks at the trimmed line: empty, header ("[" first) or key line.
bool IsHeader(const QString& trimmed) { return trimmed.startsWith(u'['); }

// The header's name drops the first and the last character, whatever the last one is.
QString HeaderName(const QString& trimmed) {
  // "[" and "[]" both give an empty name; "[Main]" gives "Main".
  if (trimmed.size() <= 2) return QString();
  return trimmed.mid(1, trimmed.size() - 2);
}

// Lines without '=' give the empty key, so the index files them under (section, "").
QString KeyOf(const QString& trimmed) {
  const qsizetype eq = trimmed.indexOf(u'=');
  return eq < 0 ? QString() : platform::Trim(trimmed.left(eq));
}

// A line without '=' is its own value, e.g. "foo" reads as "foo" under key "".
QString ValueOf(const QString& trimmed) {
  const qsizetype eq = trimmed.indexOf(u'=');
  return eq < 0 ? trimmed : platform::Trim(trimmed.mid(eq + 1));
}

}  // namespace

QString TIniStrings::Text() const { return platform::JoinLinesCRLF(lines_); }

void TIniStrings::SetText(const QString& text) {
  lines_ = platform::SplitLines(text);
  index_.reset();
}

bool TIniStrings::LoadFromFile(const QString& path) {
  index_.reset();
  return platform::ReadTextLines(path, lines_);
}

// The cache is mutable so that const readers can build it. Once built, it holds until an editing
// member drops it.
const TIniStrings::Index& TIniStrings::EnsureIndex() const {
  if (index_) return *index_;
  Index& x = index_.emplace();
  for (int i = 0; i < Count(); ++i) IndexLine(x, lines_[i], i);
  return x;
}

// Only a section's first header opens a block. A later header of the same name moves lastSection
// back to it but records nothing new, so its keys are indexed only when they were not seen
// earlier. An empty line closes the open block but does not change lastSection. Example: "[A]",
// "x=1", "", "y=2" gives firstHeader A=0, (A,x)=1, blockEnd A=2 and (A,y)=3.
void TIniStrings::IndexLine(Index& x, const QString& line, int at) {
  const QString t = platform::Trim(line);
  const bool header = IsHeader(t);
  if (x.openBlock && (header || t.isEmpty())) {
    x.blockEnd.insert(*x.openBlock, at);
    x.openBlock.reset();
  }
  if (t.isEmpty()) return;
  if (header) {
    x.lastSection = HeaderName(t);
    if (!x.firstHeader.contains(x.lastSection)) {
      x.firstHeader.insert(x.lastSection, at);
      x.openBlock = x.lastSection;
    }
    return;
  }
  auto key = std::make_pair(x.lastSection, KeyOf(t));
  if (!x.firstKey.contains(key)) x.firstKey.insert(key, at);
}

// Count() - 1 is the new line's position, which keeps IndexLine's rule that `at` is the last line
// so far.
void TIniStrings::AppendLine(const QString& line) {
  lines_ << line;
  if (index_) IndexLine(*index_, line, Count() - 1);
}

bool TIniStrings::IsSectionLine(int index) const { return IsHeader(TrimmedLine(index)); }

QString TIniStrings::TrimmedLine(int index) const { return platform::Trim(lines_.at(index)); }

QString TIniStrings::LineSection(int index) const {
  const QString t = TrimmedLine(index);
  return IsHeader(t) ? HeaderName(t) : QString();
}

QString TIniStrings::LineKey(int index) const { return KeyOf(TrimmedLine(index)); }

QString TIniStrings::LineValue(int index) const { return ValueOf(TrimmedLine(index)); }

int TIniStrings::FindKey(const QString& section, const QString& key) const {
  // The first key line of `section` from the top, empty lines skipped.
  return EnsureIndex().firstKey.value(std::make_pair(section, key), -1);
}

QString TIniStrings::ReadString(const QString& section, const QString& key, const QString& def) const {
  const int i = FindKey(section, key);
  return i < 0 ? def : LineValue(i);
}

// Only the exact text "1" is true; "true" or "yes" read as false.
bool TIniStrings::ReadBool(const QString& section, const QString& key, bool def) const {
  const int i = FindKey(section, key);
  return i < 0 ? def : LineValue(i) == QStringLiteral("1");
}

// A value that is not an integer yields `def`, as a missing key does.
int TIniStrings::ReadInteger(const QString& section, const QString& key, int def) const {
  const int i = FindKey(section, key);
  return i < 0 ? def : platform::StrToIntDef(LineValue(i), def);
}

// A key whose value is empty counts as absent.
bool TIniStrings::ValueExists(const QString& section, const QString& key) const {
  const int i = FindKey(section, key);
  return i >= 0 && !LineValue(i).isEmpty();
}

bool TIniStrings::SectionExists(const QString& section) const {
  return EnsureIndex().firstHeader.contains(section);
}

// Appends to `list` without clearing it, and keeps duplicate headers in text order.
void TIniStrings::ReadSections(QStringList& list) const {
  for (int i = 0; i < Count(); ++i) {
    const QString t = TrimmedLine(i);
    if (IsHeader(t)) list << HeaderName(t);
  }
}

// Unlike FindKey, this gathers the key lines under every header of that name, not only the first
// block.
void TIniStrings::ReadSectionLines(const QString& section, QStringList& list) const {
  QString current;
  for (int i = 0; i < Count(); ++i) {
    const QString t = TrimmedLine(i);
    if (t.isEmpty()) continue;
    if (IsHeader(t)) {
      current = HeaderName(t);
      continue;
    }
    if (current == section) list << t;
  }
}

void TIniStrings::WriteString(const QString& section, const QString& key, const QString& value) {
  PutValue(section, key, value);
}

void TIniStrings::WriteBool(const QString& section, const QString& key, bool value) {
  PutValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniStrings::WriteInteger(const QString& section, const QString& key, int value) {
  PutValue(section, key, QString::number(value));
}

// Only the first occurrence is removed, so a duplicate further down becomes the one found next.
void TIniStrings::DeleteKey(const QString& section, const QString& key) {
  const int i = FindKey(section, key);
  if (i < 0) return;
  lines_.removeAt(i);
  index_.reset();
}

// A blank or whitespace-only value deletes the key instead of writing it.
void TIniStrings::PutValue(const QString& section, const QString& key, const QString& value) {
  const int found = FindKey(section, key);
  const QString line = key + u'=' + value;
  if (platform::Trim(value).isEmpty()) {
    if (found >= 0) {
      lines_.removeAt(found);
      index_.reset();
    }
    return;
  }
  // Appending the header after a line found above it leaves that line where it is.
  if (!SectionExists(section)) AppendLine(u'[' + section + u']');
  if (found >= 0) {
    // The index holds while the line keeps its key.
    if (KeyOf(platform::Trim(line)) != key || IsHeader(platform::Trim(line))) index_.reset();
    lines_[found] = line;
    return;
  }
  // A new key goes to the end of the first block of its section, before the
  // block's first empty or header line. (A section whose header names it only
  // after trimming has no block, and the key is not written.)
  const Index& x = EnsureIndex();
  // When the section's first block runs to the end of the text, appending keeps the index valid.
  // An insert in the middle shifts every line below it, so that path drops the index.
  if (x.openBlock == section) {
    AppendLine(line);
    return;
  }
  const auto end = x.blockEnd.constFind(section);
  if (end == x.blockEnd.constEnd()) return;
  lines_.insert(*end, line);
  index_.reset();
}

// Walks from the bottom, where nextIsHeader says whether the line just below, after edits, is a
// header. An empty line survives only directly above a header, a non-empty line directly above a
// header gets one empty line inserted, and a leading empty line is dropped. Example: "a=1", "",
// "", "[B]" becomes "a=1", "", "[B]".
void TIniStrings::TidyBlankLines() {
  index_.reset();
  bool nextIsHeader = false;
  for (int i = Count() - 1; i >= 0; --i) {
    const bool empty = TrimmedLine(i).isEmpty();
    if (nextIsHeader && !empty)
      lines_.insert(i + 1, QString());
    else if (!nextIsHeader && empty)
      lines_.removeAt(i);
    if (i == 0 && Count() > 0 && TrimmedLine(0).isEmpty()) lines_.removeAt(0);
    nextIsHeader = i < Count() && IsSectionLine(i);
  }
}

}  // namespace common

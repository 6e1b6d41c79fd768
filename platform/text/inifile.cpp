/*
 * Keeps a settings file as its list of text lines and edits those lines in place, so comments,
 * unknown lines and other sections survive a write. Every lookup scans from the top: FindSection
 * takes the first header matching without regard to case, and FindKey searches only up to the next
 * header. Writes only mark the object dirty; UpdateFile, or the destructor when something changed,
 * rewrites the whole file atomically.
 */
#include "platform/text/inifile.h"

#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace platform {

namespace {
bool IsHeader(const QString& trimmed) { return trimmed.startsWith(u'[') && trimmed.contains(u']'); }
QString HeaderName(const QString& trimmed) {
  // Takes the text between "[" and the first "]" and trims it, so "[ Main ] ; note" names Main.
  return Trim(trimmed.mid(1, trimmed.indexOf(u']') - 1));
}
}  // namespace

// A missing or unreadable file leaves lines_ empty, so every read falls back to its default.
TIniFile::TIniFile(const QString& path) : path_(path) { ReadTextLines(path_, lines_); }

TIniFile::~TIniFile() {
  if (dirty_) UpdateFile();
}

int TIniFile::FindSection(const QString& section) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const QString t = Trim(lines_[i]);
    if (IsHeader(t) && HeaderName(t).compare(section, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

int TIniFile::FindKey(const QString& section, const QString& key) const {
  int s = FindSection(section);
  if (s < 0) return -1;
  for (int i = s + 1; i < lines_.size(); ++i) {
    const QString t = Trim(lines_[i]);
    if (IsHeader(t)) break;
    if (t.startsWith(u';')) continue;
    const int eq = t.indexOf(u'=');
    if (eq < 0) continue;
    if (Trim(t.left(eq)).compare(key, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  int i = FindKey(section, key);
  if (i < 0) return def;
  const QString t = Trim(lines_[i]);
  QString v = Trim(t.mid(t.indexOf(u'=') + 1));
  // Profile files drop one pair of enclosing quotes.
  if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) || (v.startsWith(u'\'') && v.endsWith(u'\''))))
    v = v.mid(1, v.size() - 2);
  return v;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const QString v = ReadString(section, key, QString());
  if (v.isEmpty()) return def;
  // A missing or empty value gives the default, and so does a value that is no number, such as
  // "yes".
  return StrToIntDef(v, def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  // Any nonzero number reads as true, so "2" and "-1" both count; "true" is no number and yields
  // the default.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindKey(section, key) >= 0;
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(section) >= 0; }

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  int s = FindSection(section);
  if (s < 0) return keys;
  for (int i = s + 1; i < lines_.size(); ++i) {
    const QString t = Trim(lines_[i]);
    if (IsHeader(t)) break;
    const int eq = t.indexOf(u'=');
    if (eq > 0 && !t.startsWith(u';')) keys << Trim(t.left(eq));
  }
  return keys;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QString line = key + u'=' + value;
  int i = FindKey(section, key);
  if (i >= 0) {
    // An identical line changes nothing and leaves the object clean. A stored "Key = 1" still
    // differs from "Key=1" and is rewritten in that form.
    if (lines_[i] == line) return;
    lines_[i] = line;
  } else {
    int s = FindSection(section);
    if (s < 0) {
      // A new section is set off by a blank line unless the file is empty or already ends in one.
      if (!lines_.isEmpty() && !Trim(lines_.last()).isEmpty()) lines_ << QString();
      lines_ << u'[' + section + u']' << line;
    } else {
      int pos = s + 1;
      int lastKey = s;
      for (; pos < lines_.size(); ++pos) {
        const QString t = Trim(lines_[pos]);
        if (IsHeader(t)) break;
        if (!t.isEmpty()) lastKey = pos;
      }
      // Inserts after the section's last non-blank line, so blank lines before the next header
      // remain as a gap after the new key.
      lines_.insert(lastKey + 1, line);
    }
  }
  dirty_ = true;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::EraseSection(const QString& section) {
  int s;
  // Loops until no header of that name is left, so duplicate sections go too; each pass removes a
  // header and every line up to the next header.
  while ((s = FindSection(section)) >= 0) {
    int e = s + 1;
    while (e < lines_.size() && !IsHeader(Trim(lines_[e]))) ++e;
    lines_.erase(lines_.begin() + s, lines_.begin() + e);
    dirty_ = true;
  }
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  int i = FindKey(section, key);
  if (i >= 0) {
    lines_.removeAt(i);
    dirty_ = true;
  }
}

bool TIniFile::UpdateFile(QString* error) {
  QByteArray bytes;
  for (const QString& l : lines_) bytes += l.toUtf8() + '\n';
  const bool ok = WriteFileAtomic(path_, bytes, error);
  if (ok) dirty_ = false;
  return ok;
}

}  // namespace platform

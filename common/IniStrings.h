#pragma once
// An INI text held in memory as an ordered list of lines, read and edited in
// place; lines it does not understand keep their place.
#include <QString>
#include <QStringList>

namespace common {

class TIniStrings {
 public:
  TIniStrings() = default;

  // The string-list base.
  QStringList& Lines() { return lines_; }
  const QStringList& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  const QString& operator[](int i) const { return lines_[i]; }
  void Clear() { lines_.clear(); }
  // Text: every line followed by CR LF; SetText splits at CR LF, LF or CR.
  QString Text() const;
  void SetText(const QString& text);
  bool LoadFromFile(const QString& path);

  int FindKey(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ValueExists(const QString& section, const QString& key) const;
  bool SectionExists(const QString& section) const;
  void ReadSections(QStringList& list) const;
  void ReadSectionLines(const QString& section, QStringList& list) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void DeleteKey(const QString& section, const QString& key);
  void PutValue(const QString& section, const QString& key, const QString& value);
  void TidyBlankLines();

  bool IsSectionLine(int index) const;
  QString TrimmedLine(int index) const;
  QString LineSection(int index) const;
  QString LineKey(int index) const;
  QString LineValue(int index) const;

 private:
  QStringList lines_;
};

}  // namespace common

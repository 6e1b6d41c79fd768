#pragma once
// An INI text held in memory as an ordered list of lines, read and edited in
// place; lines it does not understand keep their place.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace common {

class TIniStrings {
 public:
  TIniStrings() = default;

  // The string-list base. A reference from the non-const Lines() may be used
  // to change the lines until the next call of another member.
  QStringList& Lines() {
    index_.reset();
    return lines_;
  }
  const QStringList& Lines() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }
  const QString& operator[](int i) const { return lines_[i]; }
  void Clear() {
    lines_.clear();
    index_.reset();
  }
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
  // Where the lookups of the rules land, worked out in one pass over the
  // lines and kept while the lines change only by appending: reading every
  // key of a text, or writing a text key by key from the top (a template
  // with a thousand cover photos), stays linear instead of scanning the
  // whole text once per key.
  struct Index {
    QHash<QString, int> firstHeader;                   // section -> its first header line
    QHash<std::pair<QString, QString>, int> firstKey;  // (section, key) -> first key line
    // Section -> the first empty or header line after the header of its
    // first block, before which a new key goes; not there for the block
    // that runs to the end of the text (`openBlock`).
    QHash<QString, int> blockEnd;
    std::optional<QString> openBlock;
    QString lastSection;  // the section the lines at the end belong to
  };
  const Index& EnsureIndex() const;
  // Takes line `at`, the last one so far, into the index.
  static void IndexLine(Index& x, const QString& line, int at);
  // Appends one line and keeps the index up to date.
  void AppendLine(const QString& line);

  QStringList lines_;
  mutable std::optional<Index> index_;
};

}  // namespace common

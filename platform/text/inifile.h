#pragma once
// The programs' own settings files, with the semantics of Windows profile
// files: sections and keys compared without regard to case, values trimmed,
// other sections and unknown lines kept when one value is written.
#include <QString>
#include <QStringList>

namespace platform {

class TIniFile {
 public:
  // Reads the file when it exists; a missing file reads as empty.
  explicit TIniFile(const QString& path);
  ~TIniFile();  // writes pending changes (as the VCL's ini file does on each write)

  const QString& FileName() const { return path_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  bool ValueExists(const QString& section, const QString& key) const;
  bool SectionExists(const QString& section) const;
  QStringList ReadSection(const QString& section) const;  // key names

  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // Writes the file now (atomically); false with an error text when it fails.
  // Writes also happen at destruction when something changed.
  bool UpdateFile(QString* error = nullptr);

 private:
  int FindSection(const QString& section) const;
  int FindKey(const QString& section, const QString& key) const;
  QString path_;
  QStringList lines_;
  bool dirty_ = false;
};

}  // namespace platform

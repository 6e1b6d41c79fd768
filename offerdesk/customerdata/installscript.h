#pragma once
// The installer script held in memory: its lines, the encoding it came in,
// and the fourteen "#define" lines the installer builder edits. Every other
// line is kept as read.
#include <QString>
#include <QStringList>
#include <array>

namespace offerdesk {

struct TDefineTokens {
  QString First, Second, Third;
};

// Splits a define line into its first three tokens: a double quote toggles
// quoting and is dropped; only the space character separates tokens outside
// quotes (a tab is an ordinary character).
TDefineTokens SplitDefineLine(const QString& line);

// The fourteen defines in the order the builder writes them.
inline constexpr std::array<const char*, 14> kInstallerDefines = {
    "MyAppDir",        "MyDataDir",        "MyAppName",          "MyAppVersion",     "MyFullVersion",
    "MyKidentVersion", "MyOutputDir",      "MyOutputFilename",   "MyOutputFileIcon", "MyWizardImage",
    "MyWizardSmallImage", "MyLicenseFile", "MyInfoBeforeFile",   "MyInfoAfterFile"};

// A value that would end the quoted string or the line and turn the rest into
// compiler directives; nothing is escaped, so such a value is refused.
bool IsSafeDefineValue(const QString& value);

class TScriptLines {
 public:
  enum class Encoding { Ansi, Utf8Bom, Utf16LeBom, Utf16BeBom };

  QStringList Lines;
  Encoding FileEncoding = Encoding::Ansi;

  // Reads a whole script: a byte-order mark names the encoding, without one
  // the bytes are Windows-1250. Lines end at CR LF, LF or CR.
  bool LoadFromFile(const QString& path, QString* error = nullptr);
  // Writes every line with CR LF, in the encoding the script was read in
  // (with its byte-order mark), atomically.
  bool SaveToFile(const QString& path, QString* error = nullptr) const;
  void SetText(const QByteArray& bytes);
  QByteArray Bytes() const;

  // The index of the define's line; a missing define gets an empty line at the top.
  int FindDefine(const QString& name);
  QString GetDefine(const QString& name);
  void SetDefine(const QString& name, const QString& value);
};

}  // namespace offerdesk

#pragma once
// The storage side of the customer program's look: the INTERFEJS rows, the
// value and type stores, the enumeration text "ID_ENUMS", the built-in
// default rows, base styles, ".conf" look files and the checks of the value
// grid. No window here; the look editor calls these.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/IniStrings.h"
#include "platform/db/fbdb.h"

namespace offerdesk {

// The widths of INTERFEJS's text columns.
constexpr int kLookKeyLength = 32;    // KLASA, TYP
constexpr int kLookValueLength = 64;  // NAZWA, WART

struct TLookDefault {
  const char* Key;
  const char* Name;
  const char* Value;
  const char* Type;
};
// The rows added when missing, in the order they are added.
const std::vector<TLookDefault>& LookDefaultRows();

// The bytes of the program's resource "ID_ENUMS" (CR LF lines).
QByteArray LookEnumsResource();
// Fills `enums` from the resource: section = enumeration type, lines = value names.
void LoadLookEnumsText(common::TIniStrings& enums);
// A type that names a section of the enumerations.
bool IsLookEnumType(const common::TIniStrings& enums, const QString& type);
QStringList LookEnumValues(const common::TIniStrings& enums, const QString& type);
// The value after `current` (found without regard to case); the first one
// after the last or when `current` is none of them.
QString NextLookEnumValue(const common::TIniStrings& enums, const QString& type, const QString& current);

// Base styles: the 19 names the style list offers and the mapping between
// list positions and style indexes (index 8 is never offered; it is shown
// at position 7).
QStringList BaseStyleNames();
int StyleIndexOfPosition(int position);
int PositionOfStyleIndex(int styleIndex);

// The two data sets on the editor's transaction: sqlInterfejs with its
// statements and generator, sqlKlasy listing the keys.
void SetupLookDataSets(platform::DataSet& interfejs, platform::DataSet& klasy);

// Fills the stores from the open data set's rows in ID order; the later of
// two rows with the same key and name wins, an empty value leaves the name out.
void ReadLookRows(platform::DataSet& interfejs, common::TIniStrings& values, common::TIniStrings& types);

// Adds one default when the name has no value: into the stores and, with an
// open data set, into the table (an existing row of that key and name with
// an empty value is updated instead of getting a twin). Appends the line
// "key - name - value - type" (blank, tab, blank between) to `list`.
void AddLookDefault(QStringList& list, common::TIniStrings& values, common::TIniStrings& types,
                    platform::DataSet* interfejs, const QString& key, const QString& name, const QString& value,
                    const QString& type);
// Every default in order; the lines of those that were added.
QStringList AddMissingDefaults(common::TIniStrings& values, common::TIniStrings& types,
                               platform::DataSet* interfejs);

// Writes every row's value from `values` where it differs (a missing name
// writes the empty text). Never inserts or deletes rows. Writes nothing and
// throws, naming each, when a value is longer than the table holds; a row the
// database refuses is named in the error.
void WriteLookRows(platform::DataSet& interfejs, const common::TIniStrings& values);
// The refusal of a value longer than the table holds, naming the element
// and the property ("[key] name: N characters; at most 64 can be stored");
// empty when it fits.
QString LookValueTooLongText(const QString& key, const QString& name, const QString& value);

// The lab's two link labels: their Caption and Hint never go into a look
// file nor come from one (keys and names in any letter case).
bool IsLinkCaptionKey(const QString& key, const QString& name);
// Takes out every line of the two labels that names Caption or Hint, with
// or without "=".
void RemoveLinkCaptions(common::TIniStrings& values);
// The property a look line names: the part before "="; empty for a line
// without "=", which names no property.
QString LookLineName(const QString& line);
// The text of a look file: the values without the link keys, blank lines tidied.
QString LookFileText(const common::TIniStrings& values);
// Reads / writes a ".conf" file (UTF-8 with BOM written, CR LF; any of the
// programs' text encodings read).
bool ReadLookFile(const QString& path, common::TIniStrings& values);
bool WriteLookFile(const QString& path, const common::TIniStrings& values, QString* error = nullptr);

// An imported look file's rows whose values are longer than the grid takes
// (kLookValueLength): they are taken out of `values` (every occurrence) and
// returned in file order.
struct TRefusedLookRow {
  QString Key, Name, Value;
  QString Text() const;  // "[key] name: N characters"
};
std::vector<TRefusedLookRow> RefuseLongLookValues(common::TIniStrings& values);
// An imported "Basic" BasedOnStyleIdx that names no style (not a number, or
// outside 0..19) is replaced by `currentStyle`; true when it was.
bool KeepStyleIndexInRange(common::TIniStrings& values, int currentStyle);

// The value grid's check of an entered text for a row type. A colour text is
// replaced by its normal form (valid only when it was already normal); a text
// longer than the column is refused.
bool CheckLookValue(QString& text, const QString& type, const common::TIniStrings& enums);

// After a base style was chosen: `values` holds what the preview read back.
// From `before` it takes back every name missing in `values` whose row is a
// "GROUP" row or whose key no preview element carries.
void KeepValuesAfterBaseStyle(const common::TIniStrings& before, common::TIniStrings& values,
                              const common::TIniStrings& types, const QSet<QString>& previewKeys);

}  // namespace offerdesk

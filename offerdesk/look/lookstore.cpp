/*
 * Moves the customer program's look between the INTERFEJS table, two TIniStrings stores (values
 * and types, both keyed by element key and property name) and ".conf" files. ReadLookRows fills
 * the stores from the open data set, AddMissingDefaults tops them up from the built-in rows and
 * may add table rows, and WriteLookRows puts edited values back, refusing the whole write when any
 * value exceeds kLookValueLength. Look files pass through LookFileText on the way out, which drops
 * the two link labels' Caption and Hint. Imports are trimmed by RefuseLongLookValues and
 * KeepStyleIndexInRange. Enumeration checks read value names from the ID_ENUMS resource, loaded
 * into a separate store.
 */
#include "offerdesk/look/lookstore.h"

#include <QFile>

#include "common/colortext.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace offerdesk {

using common::TIniStrings;

// Built once on the first call and shared by every later caller. The order here is the order in
// which AddMissingDefaults adds and reports rows. A GROUP row carries "-" as its value and, like
// any other row, is added only when its name has no value yet.
const std::vector<TLookDefault>& LookDefaultRows() {
  static const std::vector<TLookDefault> rows = {
      {"TLabel7", "Font", "Tahoma;8;1;000000;1", "TFont"},
      {"TThumbPanelFillNORM", "Size", "-", "GROUP"},
      {"TThumbPanelFillNORM", "Width", "200", "Integer"},
      {"TThumbPanelFillNORM", "Height", "220", "Integer"},
      {"TAdvOfficeComboBox0", "Font", "Tahoma;10;0;000000;1", "TFont"},
      {"THTMLabel1", "Font", "Tahoma;10;0;000000;1", "TFont"},
      {"TAdvPanel5", "Align", "alBottom", "TAlign"},
      {"TAdvPanel5", "BevelInner", "bvNone", "TBevelCut"},
      {"TAdvPanel5", "BevelOuter", "bvNone", "TBevelCut"},
      {"TAdvPanel5", "BorderColor", "808080", "TColor"},
      {"TAdvPanel5", "BorderShadow", "false", "Boolean"},
      {"TAdvPanel5", "BorderWidth", "0", "Integer"},
      {"TAdvPanel5", "Color", "FFFFFF", "TColor"},
      {"TAdvPanel5", "ColorTo", "D5D1C9", "TColor"},
      {"TAdvPanel5", "ColorMirror", "D5D1C9", "TColor"},
      {"TAdvPanel5", "ColorMirrorTo", "FFFFFF", "TColor"},
      {"TAdvPanel5", "GradientDirection", "gdVertical", "TGradientDirection"},
      {"TAdvPanel5", "Height", "37", "Integer"},
  };
  return rows;
}

QByteArray LookEnumsResource() {
  QFile f(QStringLiteral(":/ID_ENUMS"));
  // A missing resource throws. An empty enumeration store would make IsLookEnumType find no
  // section, and CheckLookValue would then accept any text for an enumeration type.
  if (!f.open(QIODevice::ReadOnly)) throw platform::Error(QStringLiteral("Resource ID_ENUMS not found"));
  return f.readAll();
}

// The bytes are read as Latin-1, one byte per character, so value names outside ASCII are taken
// byte for byte.
void LoadLookEnumsText(TIniStrings& enums) { enums.SetText(QString::fromLatin1(LookEnumsResource())); }

bool IsLookEnumType(const TIniStrings& enums, const QString& type) {
  // An empty type never counts, whatever the store holds.
  return !type.isEmpty() && enums.SectionExists(type);
}

// Empty for a type that is no enumeration, so callers need not check first.
QStringList LookEnumValues(const TIniStrings& enums, const QString& type) {
  QStringList values;
  if (IsLookEnumType(enums, type)) enums.ReadSectionLines(type, values);
  return values;
}

// With values A, B, C: "b" gives C, "C" gives A by wrapping around, and an unknown text gives A. A
// type without values returns current unchanged.
QString NextLookEnumValue(const TIniStrings& enums, const QString& type, const QString& current) {
  const QStringList values = LookEnumValues(enums, type);
  if (values.isEmpty()) return current;
  for (int i = 0; i < values.size(); ++i)
    if (values[i].compare(current, Qt::CaseInsensitive) == 0) return values[(i + 1) % values.size()];
  return values.first();
}

QStringList BaseStyleNames() {
  return {QStringLiteral("Office 2003 Blue"),    QStringLiteral("Office 2003 Silver"),
          QStringLiteral("Office 2003 Olive"),   QStringLiteral("Office 2003 Classic"),
          QStringLiteral("Office 2007 Luna"),    QStringLiteral("Office 2007 Obsidian"),
          QStringLiteral("Windows XP"),          QStringLiteral("Whidbey"),
          QStringLiteral("Office 2007 Silver"),  QStringLiteral("Windows Vista"),
          QStringLiteral("Windows 7"),           QStringLiteral("Terminal"),
          QStringLiteral("Office 2010 Blue"),    QStringLiteral("Office 2010 Silver"),
          QStringLiteral("Office 2010 Black"),   QStringLiteral("Windows 8"),
          QStringLiteral("Office 2013 White"),   QStringLiteral("Office 2013 LightGray"),
          QStringLiteral("Office 2013 Gray")};
}

// Positions 0..7 equal their indexes, and from position 8 on the index is one higher: position 8
// gives 9, and the last position, 18, gives 19. PositionOfStyleIndex maps back, where index 8 also
// lands on position 7.
int StyleIndexOfPosition(int position) { return position > 7 ? position + 1 : position; }
int PositionOfStyleIndex(int styleIndex) { return styleIndex > 7 ? styleIndex - 1 : styleIndex; }

void SetupLookDataSets(platform::DataSet& interfejs, platform::DataSet& klasy) {
  // Rows come back in ID order, which ReadLookRows relies on so that the later of two duplicate
  // rows wins.
  interfejs.SetSelectSQL(
      QStringList{QStringLiteral("select *"), QStringLiteral("from INTERFEJS"), QStringLiteral("order by ID")});
  interfejs.SetInsertSQL(QStringLiteral("insert into INTERFEJS (ID, KLASA, NAZWA, WART, TYP) "
                                        "values (:ID, :KLASA, :NAZWA, :WART, :TYP)"));
  // Updates and deletes find the row by its ID before the edit (OLD_ID), so a changed ID still
  // matches its row.
  interfejs.SetModifySQL(QStringLiteral("update INTERFEJS set ID = :ID, KLASA = :KLASA, NAZWA = :NAZWA, "
                                        "WART = :WART, TYP = :TYP where ID = :OLD_ID"));
  interfejs.SetDeleteSQL(QStringLiteral("delete from INTERFEJS where ID = :OLD_ID"));
  interfejs.SetRefreshSQL(QStringLiteral("select ID, KLASA, NAZWA, WART, TYP from INTERFEJS where ID = :ID"));
  // The ID is taken from the generator when a new row is posted, so AddLookDefault's Append sets
  // no ID.
  interfejs.SetGenerator(QStringLiteral("GEN_INTERFEJS_ID"), QStringLiteral("ID"), platform::GeneratorApply::OnPost);
  // The key list leaves out Basic, the section that holds BasedOnStyleIdx.
  klasy.SetSelectSQL(QStringList{QStringLiteral("select distinct KLASA"), QStringLiteral("from INTERFEJS"),
                                 QStringLiteral("where KLASA <> 'Basic'"), QStringLiteral("order by KLASA")});
}

void ReadLookRows(platform::DataSet& ds, TIniStrings& values, TIniStrings& types) {
  // Fields are looked up by name once, outside the loop.
  platform::Field& klasa = ds.FieldByName(QStringLiteral("KLASA"));
  platform::Field& nazwa = ds.FieldByName(QStringLiteral("NAZWA"));
  platform::Field& wart = ds.FieldByName(QStringLiteral("WART"));
  platform::Field& typ = ds.FieldByName(QStringLiteral("TYP"));
  for (ds.First(); !ds.Eof(); ds.Next()) {
    // Each row overwrites whatever an earlier row of the same key and name wrote, so with rows in
    // ID order the highest ID wins. The type store is filled in step.
    values.WriteString(klasa.AsString(), nazwa.AsString(), wart.AsString());
    types.WriteString(klasa.AsString(), nazwa.AsString(), typ.AsString());
  }
}

void AddLookDefault(QStringList& list, TIniStrings& values, TIniStrings& types, platform::DataSet* ds,
                    const QString& key, const QString& name, const QString& value, const QString& type) {
  // A name that already has a value is left alone and not reported, so a second AddMissingDefaults
  // adds and reports nothing new.
  if (values.ValueExists(key, name)) return;
  values.WriteString(key, name, value);
  types.WriteString(key, name, type);
  // Without a data set, or with a closed one, only the stores and the list change.
  if (ds && ds->Active()) {
    // A row that is there with an empty value takes the default; a second
    // row of the same key and name would only be written twice ever after.
    if (ds->Locate(QStringList{QStringLiteral("KLASA"), QStringLiteral("NAZWA")}, QVariantList{key, name})) {
      ds->Edit();
    } else {
      ds->Append();
      ds->FieldByName(QStringLiteral("KLASA")).SetString(key);
      ds->FieldByName(QStringLiteral("NAZWA")).SetString(name);
    }
    ds->FieldByName(QStringLiteral("WART")).SetString(value);
    ds->FieldByName(QStringLiteral("TYP")).SetString(type);
    ds->Post();
  }
  // For example: "TAdvPanel5 \t Height \t 37 \t Integer", with blank, tab, blank between the
  // parts.
  const QString gap = QStringLiteral(" \t ");
  list << key + gap + name + gap + value + gap + type;
}

QStringList AddMissingDefaults(TIniStrings& values, TIniStrings& types, platform::DataSet* ds) {
  QStringList list;
  // Every built-in row is offered in table order; AddLookDefault skips those already present.
  for (const TLookDefault& d : LookDefaultRows())
    AddLookDefault(list, values, types, ds, QString::fromLatin1(d.Key), QString::fromLatin1(d.Name),
                   QString::fromLatin1(d.Value), QString::fromLatin1(d.Type));
  return list;
}

void WriteLookRows(platform::DataSet& ds, const TIniStrings& values) {
  platform::Field& klasa = ds.FieldByName(QStringLiteral("KLASA"));
  platform::Field& nazwa = ds.FieldByName(QStringLiteral("NAZWA"));
  platform::Field& wart = ds.FieldByName(QStringLiteral("WART"));
  // Every row is checked before the first one is written, so a refusal
  // leaves the table as it was and names what has to change.
  QStringList tooLong;
  for (ds.First(); !ds.Eof(); ds.Next()) {
    // A row whose name is missing from the store is checked as the empty text, which always fits.
    const QString text = LookValueTooLongText(klasa.AsString(), nazwa.AsString(),
                                              values.ReadString(klasa.AsString(), nazwa.AsString(), QString()));
    if (!text.isEmpty()) tooLong << text;
  }
  if (!tooLong.isEmpty()) throw platform::Error(tooLong.join(u'\n'));
  // The second pass edits only rows whose stored text differs, so unchanged rows are not posted
  // again; a name missing from values sets the empty text.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    const QString value = values.ReadString(klasa.AsString(), nazwa.AsString(), QString());
    if (value != wart.AsString()) {
      try {
        ds.Edit();
        wart.SetString(value);
        ds.Post();
      } catch (const platform::DbError& e) {
        // The database's own text names neither the element nor the property.
        throw platform::DbError(QStringLiteral("[%1] %2: %3").arg(klasa.AsString(), nazwa.AsString(), e.Message()),
                                e.SqlCode(), e.GdsCode(), e.ConnectionLost());
      }
    }
  }
}

QString LookValueTooLongText(const QString& key, const QString& name, const QString& value) {
  // Exactly kLookValueLength (64) characters still fit. A 65-character value gives "[key] name: 65
  // characters; at most 64 can be stored".
  if (value.size() <= kLookValueLength) return QString();
  return TRefusedLookRow{key, name, value}.Text() +
         QStringLiteral("; at most %1 can be stored").arg(kLookValueLength);
}

namespace {
bool IsLinkLabelKey(const QString& key) {
  return key.compare(QLatin1String("TLabel5"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("TLabel6"), Qt::CaseInsensitive) == 0;
}
}  // namespace

bool IsLinkCaptionKey(const QString& key, const QString& name) {
  // The name is trimmed, and key and name are compared without case, so " caption " under
  // "tlabel5" matches.
  const QString n = platform::Trim(name);
  return IsLinkLabelKey(key) && (n.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0 ||
                                 n.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0);
}

QString LookLineName(const QString& line) {
  // Only the first "=" splits, so "Caption=a=b" names Caption. No trimming happens here.
  const qsizetype eq = line.indexOf(u'=');
  return eq < 0 ? QString() : line.left(eq);
}

void RemoveLinkCaptions(TIniStrings& values) {
  // Every line of the two labels that names Caption or Hint, whatever its
  // letter case, its repeats and whether it has a value at all: the
  // preview's properties are found without regard to case, and a bare name
  // would be applied as an empty text.
  QStringList kept;
  // The current section is carried from line to line, and section lines themselves are always
  // kept.
  QString section;
  for (int i = 0; i < values.Count(); ++i) {
    if (values.IsSectionLine(i)) {
      section = values.LineSection(i);
    } else {
      const QString t = values.TrimmedLine(i);
      const qsizetype eq = t.indexOf(u'=');
      // A line without "=" is taken whole as the name.
      if (IsLinkCaptionKey(section, eq < 0 ? t : t.left(eq))) continue;
    }
    kept << values[i];
  }
  // The lines are replaced only when something was dropped.
  if (kept.size() != values.Count()) values.Lines() = kept;
}

QString LookFileText(const TIniStrings& values) {
  // Works on a copy, so the caller's store keeps the link captions.
  TIniStrings copy = values;
  RemoveLinkCaptions(copy);
  copy.TidyBlankLines();
  return copy.Text();
}

bool ReadLookFile(const QString& path, TIniStrings& values) {
  // Loads into a temporary first, so a failed read leaves values untouched.
  TIniStrings read;
  if (!read.LoadFromFile(path)) return false;
  values = read;
  return true;
}

bool WriteLookFile(const QString& path, const TIniStrings& values, QString* error) {
  return platform::WriteFileAtomic(path, platform::EncodeText(LookFileText(values), platform::TextEncoding::Utf8Bom),
                                   error);
}

QString TRefusedLookRow::Text() const {
  // Counts the characters of the value, not its bytes.
  return QStringLiteral("[%1] %2: %3 characters").arg(Key, Name, QString::number(Value.size()));
}

std::vector<TRefusedLookRow> RefuseLongLookValues(TIniStrings& values) {
  std::vector<TRefusedLookRow> refused;
  QString section;
  // i advances only past kept lines: after removeAt, the next line moves into position i.
  for (int i = 0; i < values.Count();) {
    if (values.IsSectionLine(i)) {
      section = values.LineSection(i);
      ++i;
      continue;
    }
    const QString name = values.LineKey(i);
    const QString value = values.LineValue(i);
    // A line without "=" is kept whatever its length, and a value of exactly 64 characters is kept
    // too.
    if (!values.TrimmedLine(i).contains(u'=') || value.size() <= kLookValueLength) {  // not a value line, or fits
      ++i;
      continue;
    }
    // Every occurrence is refused separately, each under the section it sits in.
    refused.push_back({section, name, value});
    values.Lines().removeAt(i);
  }
  return refused;
}

bool KeepStyleIndexInRange(TIniStrings& values, int currentStyle) {
  const QString basic = QStringLiteral("Basic"), idx = QStringLiteral("BasedOnStyleIdx");
  // Without a BasedOnStyleIdx under Basic, nothing is written and false is returned.
  if (values.FindKey(basic, idx) < 0) return false;
  const std::optional<int32_t> s = platform::TryStrToInt(values.ReadString(basic, idx, QString()));
  // The upper bound is the index of the last list position: 19 names, last position 18, index 19.
  // So "5" and "19" stay, while "-1", "20" and "abc" are replaced.
  if (s && *s >= 0 && *s <= StyleIndexOfPosition(static_cast<int>(BaseStyleNames().size()) - 1)) return false;
  values.WriteInteger(basic, idx, currentStyle);
  return true;
}

bool CheckLookValue(QString& text, const QString& type, const TIniStrings& enums) {
  // The length limit comes first, so an overlong text is refused even for a type that would
  // otherwise accept anything.
  if (text.size() > kLookValueLength) return false;
  // Integers must be in canonical form: "007" reads as 7, compares unequal to "7", and is refused.
  // A text that does not parse gives 0 and is refused unless it is "0".
  if (type == QLatin1String("Integer") || type == QLatin1String("Byte"))
    return text == QString::number(platform::StrToIntDef(text, 0));
  // An empty colour text is accepted as it stands. Otherwise the text goes through TextToArgb and
  // back, in the alpha form when the type name contains RGBA. The caller gets the normal form even
  // when false is returned.
  if (type.contains(QLatin1String("TColor"))) {
    if (text.isEmpty()) return true;
    const QString normal =
        common::ArgbToText(common::TextToArgb(text), type.contains(QLatin1String("RGBA")));
    const bool valid = normal == text;
    text = normal;
    return valid;
  }
  // A font is valid only when parsing and writing it back gives the same text; no normal form is
  // handed back.
  if (type.contains(QLatin1String("TFont"))) return common::FontToText(common::TextToFont(text)) == text;
  // Enumeration values match without regard to case and are not rewritten.
  if (IsLookEnumType(enums, type)) {
    for (const QString& v : LookEnumValues(enums, type))
      if (v.compare(text, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  // Any other type, such as a text, is accepted.
  return true;
}

void KeepValuesAfterBaseStyle(const TIniStrings& before, TIniStrings& values, const TIniStrings& types,
                              const QSet<QString>& previewKeys) {
  QString section;
  for (int i = 0; i < before.Count(); ++i) {
    if (before.IsSectionLine(i)) {
      section = before.LineSection(i);
      continue;
    }
    const QString name = before.LineKey(i);
    // Names already present in values keep what the preview read back. Empty names, as on lines
    // without a key, are skipped.
    if (name.isEmpty() || values.FindKey(section, name) >= 0) continue;
    // For a key the preview carries, only GROUP rows get their old value back. Keys no preview
    // element carries are restored whatever their type.
    if (!previewKeys.contains(section) || types.ReadString(section, name, QString()) == QLatin1String("GROUP"))
      values.WriteString(section, name, before.ReadString(section, name, QString()));
  }
}

}  // namespace offerdesk

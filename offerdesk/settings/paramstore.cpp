/*
 * Converts between dialog text and PARAMETRY's stored text, and reads or writes one row at a time.
 * Base64 is applied to a one-byte-per-character form of the text. Both reading and writing begin
 * with LocateParam, which moves the dataset's cursor, so the current row changes with every call.
 */
#include "offerdesk/settings/paramstore.h"

namespace offerdesk {

QByteArray TextToBytes8(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // Each character becomes one byte. Characters above U+00FF become "?", so they cannot survive a
  // base64 round trip.
  for (const QChar c : text) bytes.append(c.unicode() <= 0xFF ? char(c.unicode()) : '?');
  return bytes;
}

QString Bytes8ToText(const QByteArray& bytes) {
  QString text;
  text.reserve(bytes.size());
  for (const char b : bytes) text.append(QChar(static_cast<unsigned char>(b)));
  return text;
}

QString EncodeBase64Value(const QString& text) {
  return QString::fromLatin1(TextToBytes8(text).toBase64(QByteArray::Base64Encoding));
}

namespace {

// Maps one base64 character to its six bits.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;  // "=" and anything else
}

}  // namespace

QString DecodeBase64Value(const QString& stored) {
  const QByteArray in = TextToBytes8(stored);
  // Only whole groups of four are decoded: 10 characters use 8 and drop the last 2.
  const qsizetype usable = in.size() - in.size() % 4;
  QByteArray out;
  out.reserve(usable / 4 * 3);
  for (qsizetype i = 0; i < usable; i += 4) {
    // Four sextets give 24 bits, which are written as three bytes, high byte first.
    const uint32_t v = (Sextet(in[i]) << 18) | (Sextet(in[i + 1]) << 12) | (Sextet(in[i + 2]) << 6) |
                       Sextet(in[i + 3]);
    out.append(char(v >> 16));
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
  }
  // Padding is trimmed only in the last whole group. For example, "QQ==" decodes to the bytes 0x41
  // 0x00 0x00, and chopping 2 leaves "A".
  if (usable >= 4) {
    if (in[usable - 2] == '=' && in[usable - 1] == '=') out.chop(2);
    else if (in[usable - 1] == '=') out.chop(1);
  }
  return Bytes8ToText(out);
}

// GEN_PARAMETRY_ID fills ID when a row is posted, so Append followed by Post in WriteParamValue
// needs no ID of its own.
void SetUpParametryDataSet(platform::DataSet& ds) {
  ds.SetSelectSQL(QStringLiteral("select * from PARAMETRY"));
  ds.SetInsertSQL(QStringLiteral(
      "insert into PARAMETRY (ID, NAZWA, SEKCJA, WARTOSC) values (:ID, :NAZWA, :SEKCJA, :WARTOSC)"));
  ds.SetModifySQL(QStringLiteral(
      "update PARAMETRY set ID = :ID, NAZWA = :NAZWA, SEKCJA = :SEKCJA, WARTOSC = :WARTOSC where ID = :OLD_ID"));
  ds.SetDeleteSQL(QStringLiteral("delete from PARAMETRY where ID = :OLD_ID"));
  ds.SetRefreshSQL(QStringLiteral("select ID, SEKCJA, NAZWA, WARTOSC from PARAMETRY where ID = :ID"));
  ds.SetGenerator(QStringLiteral("GEN_PARAMETRY_ID"), QStringLiteral("ID"), platform::GeneratorApply::OnPost);
}

bool LocateParam(platform::DataSet& ds, const QString& section, const QString& name) {
  return ds.Locate(QStringList{QStringLiteral("SEKCJA"), QStringLiteral("NAZWA")}, QVariantList{section, name});
}

QString ReadParamValue(platform::DataSet& ds, const QString& section, const QString& name, const QString& def,
                       bool base64) {
  QString text = def;
  if (LocateParam(ds, section, name)) text = ds.FieldByName(QStringLiteral("WARTOSC")).AsString();
  return base64 ? DecodeBase64Value(text) : text;
}

void WriteParamValue(platform::DataSet& ds, const QString& section, const QString& name, const QString& value,
                     bool base64) {
  // An existing row keeps its section and name; only a new row has them set before the value.
  if (LocateParam(ds, section, name)) {
    ds.Edit();
  } else {
    ds.Append();
    ds.FieldByName(QStringLiteral("SEKCJA")).SetString(section);
    ds.FieldByName(QStringLiteral("NAZWA")).SetString(name);
  }
  ds.FieldByName(QStringLiteral("WARTOSC")).SetString(base64 ? EncodeBase64Value(value) : value);
  ds.Post();
}

}  // namespace offerdesk

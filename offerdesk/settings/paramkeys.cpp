/*
 * Builds the table of PARAMETRY keys once and converts between it and the dialog's value map.
 * ForEachKey is the single walk that loading, checking and saving share: it visits the rows in
 * table order and replaces the Switches row with one Flag key per requested line index, so all
 * three see the same key list. Loading reads through the store and normalises flags and integers.
 * Saving runs the whole check first and writes only when every value fits. StoredParamText serves
 * both the length check and the save, so the check measures the text that would be written; base64
 * keys are measured in their encoded form, the same text the store writes.
 */
#include "offerdesk/settings/paramkeys.h"

#include "offerdesk/settings/paramstore.h"
#include "platform/text/textutil.h"

namespace offerdesk {

namespace {

// Row order here is load and save order. Only the Choice rows pass the two radio-button words;
// every other row leaves word1 and word2 empty.
QList<TParamKey> BuildKeys() {
  using F = TParamForm;
  // Turns the Latin-1 literals into a TParamKey, so each row of the table stays a single short
  // call.
  auto k = [](const char* section, const char* name, F form, const char* def, const char* control,
              const char* w1 = "", const char* w2 = "") {
    return TParamKey{QString::fromLatin1(section), QString::fromLatin1(name), form,  QString::fromLatin1(def),
                     QString::fromLatin1(control), QString::fromLatin1(w1),   QString::fromLatin1(w2)};
  };
  return {
      k("firma", "kident", F::Text, "", "AdvEdit1"),
      k("firma", "nazwa1", F::Text, "", "AdvEdit2"),
      k("firma", "nazwa2", F::Text, "", "AdvEdit3"),
      k("firma", "adres1", F::Text, "", "AdvEdit4"),
      k("firma", "adres2", F::Text, "", "AdvEdit5"),
      k("firma", "adres3", F::Text, "", "AdvEdit6"),
      k("firma", "nip", F::Text, "", "AdvEdit7"),
      k("firma", "www", F::Text, "", "AdvEdit8"),
      k("firma", "email", F::Text, "", "AdvEdit9"),
      k("firma", "telefon", F::Text, "", "AdvEdit10"),
      k("inne", "waluta", F::Text, "", "AdvEdit25"),
      k("klient", "dane_typ", F::Choice, "GRID", "RadioButton1", "GRID", "WWW"),
      k("klient", "dane_www", F::Text, "", "AdvEdit11"),
      k("klient", "utf8-unicode", F::Flag, "1", "CheckBox13"),
      k("startpage", "winietka", F::Flag, "1", "CheckBox7"),
      k("startpage", "winietka_przenikanie", F::Flag, "1", "CheckBox8"),
      k("startpage", "winietka_alfakolor", F::Flag, "0", "CheckBox9"),
      k("startpage", "kalibracja", F::Flag, "0", "CheckBox14"),
      k("startpage", "pokaz", F::Flag, "1", "CheckBox10"),
      k("startpage", "przenikanie", F::Flag, "1", "CheckBox11"),
      k("internet", "motywy", F::Text, "", "AdvEdit20"),
      k("internet", "ramki", F::Text, "", "AdvEdit21"),
      k("internet", "maski", F::Text, "", "AdvEdit22"),
      k("internet", "kliparty", F::Text, "", "AdvEdit23"),
      k("internet", "pomoc", F::Text, "", "AdvEdit24"),
      k("album", "export_format", F::Choice, "JPG", "RadioButton3", "JPG", "PNG"),
      k("album", "quality_jpg", F::Integer, "85", "AdvSpinEdit1"),
      k("ftp", "uzyj", F::Flag, "0", "CheckBox1"),
      k("ftp", "host", F::Base64, "", "AdvEdit12"),
      k("ftp", "port", F::Text, "21", "AdvEdit13"),
      k("ftp", "user", F::Base64, "", "AdvEdit14"),
      k("ftp", "pass", F::Base64, "", "AdvMaskEdit1"),
      k("ftp", "pasv", F::Flag, "1", "CheckBox3"),
      k("ftp", "dir", F::Text, "", "AdvEdit15"),
      k("email", "wyslij", F::Flag, "0", "CheckBox4"),
      k("email", "smtp_host", F::Base64, "", "AdvEdit16"),
      k("email", "smtp_port", F::Text, "25", "AdvEdit17"),
      k("email", "ssltls", F::Flag, "0", "CheckBox5"),
      k("email", "sslmethod", F::Integer, "0", "ComboBox1"),
      k("email", "smtp_userid", F::Base64, "", "AdvEdit18"),
      k("email", "smtp_pass", F::Base64, "", "AdvMaskEdit2"),
      k("email", "adres", F::Base64, "", "AdvEdit19"),
      k("zamowienie", "krok1tekstpoz", F::Flag, "0", "AdvGlowButton11"),
      k("zamowienie", "krok2tekstpoz", F::Flag, "0", "AdvGlowButton13"),
      k("zamowienie", "krok3tekstpoz", F::Flag, "0", "AdvGlowButton15"),
      k("zamowienie", "krok1tekst", F::Html, "", "HTMLabel1"),
      k("zamowienie", "krok2tekst", F::Html, "", "HTMLabel2"),
      k("zamowienie", "krok3tekst", F::Html, "", "HTMLabel3"),
      k("FunkcjeOnOff", "", F::Switches, "1", "ParamCheckList1"),
      k("inne_wizard", "default_page_count", F::Integer, "1", "AdvComboBox2"),
      k("inne_wizard", "skip_step_photos", F::Flag, "0", "CheckBox12"),
      k("inne_color", "default_tab", F::Integer, "0", "AdvComboBox1"),
      k("inne_rpanel", "visible_tabs", F::Integer, "0", "AdvSpinEdit2"),
      k("inne_newfoto", "def_frame_34", F::Flag, "1", "CheckBox15"),
      k("inne_warning", "low_resolution1", F::Integer, "80", "AdvSpinEdit3"),
      k("inne_warning", "low_resolution2", F::Integer, "40", "AdvSpinEdit4"),
  };
}

// Walks the table, expanding the switches row into one flag per line index.
template <typename Fn>
void ForEachKey(const QList<int>& switchLines, Fn fn) {
  // With an empty switchLines the Switches row adds nothing. With {0, 12} it yields
  // FunkcjeOnOff/F000 and FunkcjeOnOff/F012, both Flag keys with the row's default "1".
  for (const TParamKey& key : ParamKeys()) {
    if (key.form != TParamForm::Switches) {
      fn(key);
      continue;
    }
    for (const int line : switchLines) {
      // The copy keeps the row's section and default; only the name and the form change, so the
      // callbacks can treat each switch like any other flag.
      TParamKey one = key;
      one.name = SwitchKeyName(line);
      one.form = TParamForm::Flag;
      fn(one);
    }
  }
}

// The two stored flag texts.
QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Built on the first call and kept until the program ends, so the pointers FindParamKey returns
// stay valid.
const QList<TParamKey>& ParamKeys() {
  static const QList<TParamKey> keys = BuildKeys();
  return keys;
}

// Linear search of the raw table. Expanded switch names such as "F007" are not rows, so they
// return null; only the Switches row itself matches, under its empty name.
const TParamKey* FindParamKey(const QString& section, const QString& name) {
  for (const TParamKey& key : ParamKeys())
    if (key.section == section && key.name == name) return &key;
  return nullptr;
}

// The line index is zero-padded to at least three digits: 7 gives "F007" and 1234 gives "F1234".
QString SwitchKeyName(int lineIndex) { return QStringLiteral("F%1").arg(lineIndex, 3, 10, QLatin1Char('0')); }

QString ParamValueKey(const QString& section, const QString& name) { return section + u'/' + name; }

// Every key, including each expanded switch, gets an entry in the map, whether or not its row
// exists.
TParamValues LoadParamValues(platform::DataSet& ds, const QList<int>& switchLines) {
  TParamValues values;
  ForEachKey(switchLines, [&](const TParamKey& key) {
    const bool base64 = key.form == TParamForm::Base64;
    // A missing row yields the key's default. For base64 keys that default goes through the
    // decoder as well, and an empty default stays empty.
    QString value = ReadParamValue(ds, key.section, key.name, key.def, base64);
    // Any text other than "1", including an empty or garbled stored value, loads as "0".
    if (key.form == TParamForm::Flag) value = Flag(value == u"1");
    // An unparsable stored integer falls back to the key's default. For example, "abc" in
    // album/quality_jpg loads as "85".
    if (key.form == TParamForm::Integer)
      value = QString::number(platform::StrToIntDef(value, platform::StrToIntDef(key.def, 0)));
    values.insert(ParamValueKey(key.section, key.name), value);
  });
  return values;
}

// Switches is listed with Flag only for completeness: the rows ForEachKey produces are already
// Flag.
QString StoredParamText(const TParamKey& key, const QString& value) {
  switch (key.form) {
    case TParamForm::Base64:
      return EncodeBase64Value(value);
    case TParamForm::Flag:
    case TParamForm::Switches:
      return Flag(value == u"1");
    case TParamForm::Integer:
      return QString::number(platform::StrToIntDef(value, platform::StrToIntDef(key.def, 0)));
    case TParamForm::Html:
      return platform::JoinLinesCRLF(platform::SplitLines(value));
    case TParamForm::Text:
    case TParamForm::Choice:
      return value;
  }
  // Reached only for an enum value outside the listed cases; the text is then kept as it is.
  return value;
}

// Only UTF-16 units below U+0020 count. DEL and characters above it pass, and an empty text counts
// as one line.
bool IsOneLineText(const QString& value) {
  for (const QChar c : value)
    if (c.unicode() < 0x20) return false;
  return true;
}

// Reports only the first faulty key in table order. The order of tests decides the kind of fault:
// control characters, then characters above U+00FF for base64 keys (both badCharacter), then
// length. For example, a 257-character firma/nazwa1 gives {"firma/nazwa1", false}.
TParamFault CheckParamValues(const TParamValues& values, const QList<int>& switchLines) {
  TParamFault fault{QString(), false};
  ForEachKey(switchLines, [&](const TParamKey& key) {
    // ForEachKey cannot stop early, so every later key returns at once after the first fault.
    if (!fault.valueKey.isEmpty()) return;
    const QString vk = ParamValueKey(key.section, key.name);
    // A key missing from the map is checked as its default, the same text SaveParamValues would
    // write for it.
    const QString value = values.value(vk, key.def);
    // One-line texts go into the customer program's commands and headers
    // as they stand (the FTP folder into CWD): a pasted line break or other
    // control character would end the line there and start another one.
    if ((key.form == TParamForm::Text || key.form == TParamForm::Base64) && !IsOneLineText(value)) {
      fault = {vk, true};
      return;
    }
    if (key.form == TParamForm::Base64) {
      for (const QChar c : value)
        if (c.unicode() > 0xFF) {
          fault = {vk, true};
          return;
        }
    }
    // Base64 keys are measured after encoding. 192 characters encode to 256 and fit; 193 encode to
    // 260 and do not.
    if (StoredParamText(key, value).size() > kParamValueMax) fault = {vk, false};
  });
  return fault;
}

// On success the returned fault is the empty one from the check, so callers test valueKey the same
// way in both cases.
TParamFault SaveParamValues(platform::DataSet& ds, const TParamValues& values, const QList<int>& switchLines) {
  const TParamFault fault = CheckParamValues(values, switchLines);
  if (!fault.valueKey.isEmpty()) return fault;
  ForEachKey(switchLines, [&](const TParamKey& key) {
    // Keys absent from the map are written with their defaults, so saving can append rows that did
    // not exist when the values were loaded.
    const QString value = values.value(ParamValueKey(key.section, key.name), key.def);
    // Base64 is applied by the store itself; hand it the plain text.
    if (key.form == TParamForm::Base64) WriteParamValue(ds, key.section, key.name, value, true);
    else WriteParamValue(ds, key.section, key.name, StoredParamText(key, value), false);
  });
  return fault;
}

}  // namespace offerdesk

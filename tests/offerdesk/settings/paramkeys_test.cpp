/*
 * Checks how LoadParamValues and SaveParamValues map the PARAMETRY table to a key-to-text map
 * keyed "section/name", using a real table behind a test connection. Each test starts with an
 * empty table and may insert raw rows with Insert. It then opens the data set, loads the map,
 * changes it and saves it back, and Rows shows exactly what reached the table. A save reports a
 * problem through a TParamFault whose valueKey names the rejected key. Insert calls come before
 * ds.Open so the opened data set holds those rows.
 */
#include <gtest/gtest.h>

#include "offerdesk/settings/paramkeys.h"
#include "offerdesk/settings/paramstore.h"
#include "support/testdb.h"

namespace offerdesk {
namespace {

// Rows as the customer program expects them: (section, name, stored text).
struct Row {
  const char* section;
  const char* name;
  const char* stored;
};

// Every key with its default as written into an empty table, in order.
const Row kDefaults[] = {
    {"firma", "kident", ""},
    {"firma", "nazwa1", ""},
    {"firma", "nazwa2", ""},
    {"firma", "adres1", ""},
    {"firma", "adres2", ""},
    {"firma", "adres3", ""},
    {"firma", "nip", ""},
    {"firma", "www", ""},
    {"firma", "email", ""},
    {"firma", "telefon", ""},
    {"inne", "waluta", ""},
    {"klient", "dane_typ", "GRID"},
    {"klient", "dane_www", ""},
    {"klient", "utf8-unicode", "1"},
    {"startpage", "winietka", "1"},
    {"startpage", "winietka_przenikanie", "1"},
    {"startpage", "winietka_alfakolor", "0"},
    {"startpage", "kalibracja", "0"},
    {"startpage", "pokaz", "1"},
    {"startpage", "przenikanie", "1"},
    {"internet", "motywy", ""},
    {"internet", "ramki", ""},
    {"internet", "maski", ""},
    {"internet", "kliparty", ""},
    {"internet", "pomoc", ""},
    {"album", "export_format", "JPG"},
    {"album", "quality_jpg", "85"},
    {"ftp", "uzyj", "0"},
    {"ftp", "host", ""},
    {"ftp", "port", "21"},
    {"ftp", "user", ""},
    {"ftp", "pass", ""},
    {"ftp", "pasv", "1"},
    {"ftp", "dir", ""},
    {"email", "wyslij", "0"},
    {"email", "smtp_host", ""},
    {"email", "smtp_port", "25"},
    {"email", "ssltls", "0"},
    {"email", "sslmethod", "0"},
    {"email", "smtp_userid", ""},
    {"email", "smtp_pass", ""},
    {"email", "adres", ""},
    {"zamowienie", "krok1tekstpoz", "0"},
    {"zamowienie", "krok2tekstpoz", "0"},
    {"zamowienie", "krok3tekstpoz", "0"},
    {"zamowienie", "krok1tekst", ""},
    {"zamowienie", "krok2tekst", ""},
    {"zamowienie", "krok3tekst", ""},
    {"FunkcjeOnOff", "F001", "1"},
    {"FunkcjeOnOff", "F015", "1"},
    {"FunkcjeOnOff", "F123", "1"},
    {"inne_wizard", "default_page_count", "1"},
    {"inne_wizard", "skip_step_photos", "0"},
    {"inne_color", "default_tab", "0"},
    {"inne_rpanel", "visible_tabs", "0"},
    {"inne_newfoto", "def_frame_34", "1"},
    {"inne_warning", "low_resolution1", "80"},
    {"inne_warning", "low_resolution2", "40"},
};

// Function switch numbers passed to both load and save. The last three kDefaults rows show that
// each one becomes a FunkcjeOnOff key of F and three digits, so 15 gives F015 and 123 gives F123.
const QList<int> kSwitchLines = {1, 15, 123};

class ParamKeys : public testing::Test {
 protected:
  // The data set runs on the same transaction as the queries in Insert and Rows. Rows a test
  // inserts are therefore what the data set reads, and rows it saves are what Rows returns.
  void SetUp() override {
    SetUpParametryDataSet(ds);
    ds.SetTransaction(&conn.tr);
  }

  // Writes one row with its text exactly as given, without any encoding, to mimic what the
  // customer program leaves in the table.
  void Insert(const Row& r) {
    platform::Query q(&conn.tr);
    q.SetSQL("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values (:S, :N, :W)");
    q.ParamByName("S").SetString(QString::fromUtf8(r.section));
    q.ParamByName("N").SetString(QString::fromUtf8(r.name));
    q.ParamByName("W").SetString(QString::fromUtf8(r.stored));
    q.ExecSQL();
  }

  // The table's rows in the order they were added.
  QList<QStringList> Rows() {
    platform::Query q(&conn.tr);
    // Ordering by ID is what lets the first test check that a save writes keys in kDefaults order.
    q.SetSQL("select SEKCJA, NAZWA, WARTOSC from PARAMETRY order by ID");
    q.Open();
    QList<QStringList> rows;
    for (; !q.Eof(); q.Next())
      rows << QStringList{q.FieldByName("SEKCJA").AsString(), q.FieldByName("NAZWA").AsString(),
                          q.FieldByName("WARTOSC").AsString()};
    return rows;
  }

  testsupport::TestConnection conn;
  platform::DataSet ds{nullptr};
};

TEST_F(ParamKeys, EmptyStoreGivesDefaultsAndSavesEveryKeyInOrder) {
  ds.Open();
  const TParamValues values = LoadParamValues(ds, kSwitchLines);
  // There is one value per key: 58 keys, counting the three switch keys built from kSwitchLines.
  EXPECT_EQ(values.size(), int(std::size(kDefaults)));
  const TParamFault fault = SaveParamValues(ds, values, kSwitchLines);
  // An empty valueKey is the success signal.
  EXPECT_TRUE(fault.valueKey.isEmpty());
  const QList<QStringList> rows = Rows();
  // The rows are compared one by one, including default texts such as GRID, 21 and 85, so both the
  // order and the stored form of each default are fixed.
  ASSERT_EQ(rows.size(), int(std::size(kDefaults)));
  for (int i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i], (QStringList{kDefaults[i].section, kDefaults[i].name, kDefaults[i].stored})) << i;
}

TEST_F(ParamKeys, StoredValuesRoundTrip) {
  // Base64 on exactly the seven keys that hold server names, logins and the address.
  const Row stored[] = {
      {"firma", "kident", "FOTO1"},
      {"firma", "nazwa1", "Zakład Foto"},
      {"klient", "dane_typ", "WWW"},
      {"klient", "dane_www", "http://lab.example.pl/?a=<albumid>&p=<price>"},
      {"klient", "utf8-unicode", "0"},
      {"album", "export_format", "PNG"},
      {"album", "quality_jpg", "92"},
      {"ftp", "uzyj", "1"},
      {"ftp", "host", "ZnRwLmV4YW1wbGUucGw="},
      {"ftp", "port", "2121"},
      {"ftp", "user", "amFu"},
      {"ftp", "pass", "dGFqbmUjMQ=="},
      {"ftp", "dir", "/zamowienia"},
      {"email", "smtp_host", "c210cC5leGFtcGxlLnBs"},
      {"email", "smtp_port", "587"},
      {"email", "sslmethod", "3"},
      {"email", "smtp_userid", "emFtb3dpZW5pYUBleGFtcGxlLnBs"},
      {"email", "smtp_pass", "aGFzbG8="},
      {"email", "adres", "Yml1cm9AZXhhbXBsZS5wbA=="},
      {"zamowienie", "krok2tekstpoz", "1"},
      {"zamowienie", "krok1tekst", "<B>Uwaga</B>\r\n<P align=\"center\">tekst</P>\r\n"},
      {"FunkcjeOnOff", "F015", "0"},
      {"inne_color", "default_tab", "3"},
      {"inne_warning", "low_resolution2", "25"},
  };
  for (const Row& r : stored) Insert(r);
  // The data set is opened only after the inserts, so the load starts from those rows. Keys that
  // were not inserted fall back to their defaults, as FunkcjeOnOff/F001 below shows.
  ds.Open();
  const TParamValues values = LoadParamValues(ds, kSwitchLines);
  const struct {
    const char* key;
    QString value;
  } shown[] = {
      {"firma/nazwa1", QString::fromUtf8("Zakład Foto")},
      {"ftp/host", "ftp.example.pl"},
      {"ftp/pass", "tajne#1"},
      {"email/adres", "biuro@example.pl"},
      {"ftp/dir", "/zamowienia"},
      {"zamowienie/krok1tekst", "<B>Uwaga</B>\r\n<P align=\"center\">tekst</P>\r\n"},
      {"FunkcjeOnOff/F015", "0"},
      {"FunkcjeOnOff/F001", "1"},
      {"email/sslmethod", "3"},
  };
  // Base64 keys come back decoded and plain keys come back as stored. A multi-line text that
  // already ends in CR LF is returned unchanged.
  for (const auto& s : shown) EXPECT_EQ(values.value(s.key), s.value) << s.key;

  EXPECT_TRUE(SaveParamValues(ds, values, kSwitchLines).valueKey.isEmpty());
  QMap<QString, QString> after;
  for (const QStringList& r : Rows()) {
    // Saving over loaded rows must update each key in place; a second row for the same section and
    // name fails here.
    EXPECT_FALSE(after.contains(r[0] + u'/' + r[1])) << "duplicate row " << r.join(u'/').toStdString();
    after.insert(r[0] + u'/' + r[1], r[2]);
  }
  // Every inserted text, base64 or plain, must be written back unchanged, so decoding and then
  // re-encoding loses nothing for these values.
  for (const Row& r : stored) EXPECT_EQ(after.value(QString(r.section) + u'/' + r.name), QString::fromUtf8(r.stored)) << r.name;
}

TEST_F(ParamKeys, SavedForms) {
  ds.Open();
  TParamValues values = LoadParamValues(ds, kSwitchLines);
  values["zamowienie/krok3tekst"] = "jedna linia";       // no final line end
  values["zamowienie/krok2tekst"] = "a\nb\rc";             // line ends as typed
  values["klient/dane_typ"] = "grid";                      // neither word: kept as read
  values["email/sslmethod"] = "7";
  values["ftp/user"] = QString::fromUtf8("Zo\u00e9");
  ASSERT_TRUE(SaveParamValues(ds, values, kSwitchLines).valueKey.isEmpty());
  QMap<QString, QString> after;
  for (const QStringList& r : Rows()) after.insert(r[0] + u'/' + r[1], r[2]);
  // A multi-line text is stored with CR LF line ends and always ends with one, so a single line
  // without an end gains a trailing CR LF.
  EXPECT_EQ(after["zamowienie/krok3tekst"], "jedna linia\r\n");
  // Each lone LF and each lone CR counts as one line end, so a, b and c become three lines, each
  // ending in CR LF.
  EXPECT_EQ(after["zamowienie/krok2tekst"], "a\r\nb\r\nc\r\n");
  EXPECT_EQ(after["klient/dane_typ"], "grid");
  // sslmethod is stored as given with no range check on save, so 7 is kept.
  EXPECT_EQ(after["email/sslmethod"], "7");
  // ftp/user is a base64 key. é lies within U+00FF, so it is encoded as a single byte rather than
  // replaced.
  EXPECT_EQ(after["ftp/user"], "Wm/p");
}

TEST_F(ParamKeys, ValueThatDoesNotFitWritesNothing) {
  // These values break the storage rules: more than 256 stored characters, a character beyond
  // U+00FF in a base64 key, or a control character in a one-line text.
  const struct {
    const char* key;
    QString value;
    bool badCharacter;
  } cases[] = {
      {"firma/nazwa1", QString(257, u'x'), false},
      {"ftp/host", QString(193, u'h'), false},  // 260 characters once encoded
      {"email/smtp_pass", QString::fromUtf8("hasło"), true},
      {"zamowienie/krok1tekst", QString(200, u'a') + "\n" + QString(53, u'b'), false},  // 257 with CR LFs
      // Control characters in one-line texts, plain or base64.
      {"ftp/dir", "/dir\r\nDELE x", true},
      {"ftp/host", "ftp.lab.pl\n", true},
      {"ftp/port", "21\t", true},
      {"email/adres", QString("lab@x.pl") + QChar(0x1F), true},
      {"firma/nazwa2", QString("a") + QChar(0), true},
      {"klient/dane_www", "http://a\rb", true},
  };
  ds.Open();
  const TParamValues loaded = LoadParamValues(ds, kSwitchLines);
  // Each case starts from a fresh copy of the loaded defaults, so every save carries exactly one
  // bad value.
  for (const auto& c : cases) {
    TParamValues values = loaded;
    values[c.key] = c.value;
    const TParamFault fault = SaveParamValues(ds, values, kSwitchLines);
    // The fault names that key, and badCharacter tells a refused character apart from a value that
    // is too long.
    EXPECT_EQ(fault.valueKey, c.key);
    EXPECT_EQ(fault.badCharacter, c.badCharacter) << c.key;
    // The table was empty and stays empty: one bad value stops the whole save, so no other key is
    // written either.
    EXPECT_TRUE(Rows().isEmpty()) << c.key;
  }
  // The largest values that fit are taken.
  TParamValues values = loaded;
  // 256 characters is the largest plain text that fits; the 257 above was refused.
  values["firma/nazwa1"] = QString(256, u'x');
  // Base64 turns every 3 characters into 4. 192 characters make 64 groups, which is 256 stored
  // characters, while 193 need 65 groups, which is 260.
  values["ftp/host"] = QString(192, u'h');
  // With CR LF line ends stored, this is 200 + 2 + 52 + 2 = 256 characters; one more b made the
  // 257 above.
  values["zamowienie/krok1tekst"] = QString(200, u'a') + "\n" + QString(52, u'b');
  EXPECT_TRUE(SaveParamValues(ds, values, kSwitchLines).valueKey.isEmpty());
}

}  // namespace
}  // namespace offerdesk

/*
 * Tests the PARAMETRY store behind the parameters form: reading, writing and typed access to
 * section/name pairs. The fixture fills the table with rows as another program might leave them:
 * letter-case variants, blank and empty values, a base64 value and a duplicated pair. It then
 * binds a form to the test transaction and opens its dataset. Reads and writes go through the
 * form, and Stored checks the table directly with SQL, so cached dataset rows cannot hide what was
 * actually written.
 */
#include <gtest/gtest.h>

#include <functional>

#include "offerdesk/settings/Unit_parameters.h"
#include "offerdesk/settings/paramstore.h"
#include "support/testdb.h"

namespace offerdesk {
namespace {

class SettingsStore : public testing::Test {
 protected:
  void SetUp() override {
    // Rows as another workstation or an older version may have left them.
    const char* rows[][3] = {
        {"firma", "kident", "ABC"}, {"f", "true", "true"},  {"f", "TRUE", "TRUE"}, {"f", "blank1", " 1"},
        {"f", "empty", ""},         {"f", "one", "1"},      {"i", "abc", "abc"},   {"i", "n", "-42"},
        {"ftp", "host", "Zm9v"},    {"dup", "k", "first"},  {"dup", "k", "first"},
    };
    for (const auto& r : rows)
      conn.tr.ExecuteImmediate(QStringLiteral("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('%1', '%2', '%3')")
                                   .arg(r[0], r[1], r[2]));
    // sqlParametry is opened once here. Every read and write below works on this open dataset,
    // except the GetParameter test, which closes it first.
    form.SetTransaction(&conn.tr);
    form.sqlParametry->Open();
  }

  // What the table holds for a pair, whatever the dataset caches.
  QStringList Stored(const QString& section, const QString& name) {
    platform::Query q(&conn.tr);
    q.SetSQL("select WARTOSC from PARAMETRY where SEKCJA = :S and NAZWA = :N order by ID");
    q.ParamByName("S").SetString(section);
    q.ParamByName("N").SetString(name);
    q.Open();
    QStringList values;
    for (; !q.Eof(); q.Next()) values << q.FieldByName("WARTOSC").AsString();
    return values;
  }

  testsupport::TestConnection conn;
  TForm_Parameters form;
};

// Pairs match only in exact letter case. For flags, only the exact value "1" reads as true:
// "true", "TRUE", " 1" and "" all read false, and only a missing row gives the default. A value
// that is not a number gives the int default, and the default is base64-decoded just as a stored
// value is.
TEST_F(SettingsStore, Reading) {
  auto& f = form;
  const struct {
    const char* name;
    std::function<QString()> read;
    QString want;
  } cases[] = {
      {"exact pair", [&] { return f.ReadParam("firma", "kident", "-", false); }, "ABC"},
      {"section differs in case", [&] { return f.ReadParam("Firma", "kident", "-", false); }, "-"},
      {"name differs in case", [&] { return f.ReadParam("firma", "KIDENT", "-", false); }, "-"},
      {"empty value is not the default", [&] { return f.ReadParam("f", "empty", "-", false); }, ""},
      {"flag true", [&] { return QString::number(f.ReadParamBool("f", "true", true)); }, "0"},
      {"flag TRUE", [&] { return QString::number(f.ReadParamBool("f", "TRUE", true)); }, "0"},
      {"flag blank 1", [&] { return QString::number(f.ReadParamBool("f", "blank1", true)); }, "0"},
      {"flag empty", [&] { return QString::number(f.ReadParamBool("f", "empty", true)); }, "0"},
      {"flag 1", [&] { return QString::number(f.ReadParamBool("f", "one", false)); }, "1"},
      {"flag missing", [&] { return QString::number(f.ReadParamBool("f", "none", true)); }, "1"},
      {"int not a number", [&] { return QString::number(f.ReadParamInt("i", "abc", 7)); }, "7"},
      {"int negative", [&] { return QString::number(f.ReadParamInt("i", "n", 7)); }, "-42"},
      {"int missing", [&] { return QString::number(f.ReadParamInt("i", "none", 5)); }, "5"},
      {"base64 row", [&] { return f.ReadParam("ftp", "host", "", true); }, "foo"},
      {"base64 default is decoded too", [&] { return f.ReadParam("ftp", "none", "Zm8=", true); }, "fo"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.read(), c.want) << c.name;
}

TEST_F(SettingsStore, Writing) {
  // The string is ł followed by every character from U+0080 to U+00FF. Read back through base64,
  // those characters survive, while ł, which has no such 8-bit form, comes back as "?".
  const QString high = [] {
    QString s = QString::fromUtf8("ł");
    for (char16_t c = 0x80; c <= 0xFF; ++c) s.append(QChar(c));
    return s;
  }();
  const struct {
    const char* name;
    QString section, key, value;
    bool base64;
    QStringList stored;  // the pair's rows afterwards
    QString readBack;
  } cases[] = {
      {"new pair adds one row", "firma", "nazwa", "Lab", false, {"Lab"}, "Lab"},
      {"existing pair is updated", "firma", "kident", "XYZ", false, {"XYZ"}, "XYZ"},
      {"other case is another pair", "Firma", "kident", "abc", false, {"abc"}, "abc"},
      {"empty value is stored, not deleted", "f", "one", "", false, {""}, ""},
      {"base64 keeps U+0080..U+00FF, not l-stroke", "ftp", "pass", high, true, {EncodeBase64Value(high)},
       "?" + high.mid(1)},
      {"empty base64 value", "ftp", "host", "", true, {""}, ""},
      {"a duplicate pair updates one row", "dup", "k", "new", false, {}, "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.WriteParam(c.section, c.key, c.value, c.base64);
    // Cases with an empty expected list skip the row check. That applies to the duplicate pair,
    // whose two rows are checked after the loop.
    if (!c.stored.isEmpty()) {
      EXPECT_EQ(Stored(c.section, c.key), c.stored);
    }
    EXPECT_EQ(form.ReadParam(c.section, c.key, "-", c.base64), c.readBack);
  }
  // Only one of the two duplicate rows is updated, and which one is not fixed, so the values are
  // sorted before they are compared.
  QStringList dup = Stored("dup", "k");
  dup.sort();
  EXPECT_EQ(dup, QStringList({"first", "new"}));
  EXPECT_EQ(Stored("firma", "kident"), QStringList{"XYZ"});
}

TEST_F(SettingsStore, TypedWritesAndRowKeys) {
  form.WriteParamBool("s", "flag", true);
  form.WriteParamInt("s", "num", -7);
  // A second write to the same pair replaces its value instead of adding a row. The pair found by
  // LocateParam then has a positive ID.
  form.WriteParamInt("s", "num", 12);
  EXPECT_EQ(Stored("s", "flag"), QStringList{"1"});
  EXPECT_EQ(Stored("s", "num"), QStringList{"12"});
  ASSERT_TRUE(LocateParam(*form.sqlParametry, "s", "num"));
  EXPECT_GT(form.sqlParametry->FieldByName("ID").AsInteger(), 0);
}

TEST_F(SettingsStore, TooLongValueFailsAtPost) {
  // 192 characters make 256 in base64, one more no longer fits the column.
  form.WriteParam("ftp", "user", QString(192, u'a'), true);
  EXPECT_EQ(form.ReadParam("ftp", "user", "", true), QString(192, u'a'));
  // The too-long value is refused only when the row is posted, and the database error reaches the
  // caller as platform::DbError.
  EXPECT_THROW(form.WriteParam("ftp", "user2", QString(193, u'a'), true), platform::DbError);
}

TEST_F(SettingsStore, GetParameterOpensClosesAndNeverDecodes) {
  form.sqlParametry->Close();
  // GetParameter returns the stored text as it is, without base64 decoding, so "Zm9v" stays
  // "Zm9v". A missing pair gives the default, and the dataset is left closed as it was found.
  EXPECT_EQ(form.GetParameter("ftp", "host", ""), "Zm9v");
  EXPECT_EQ(form.GetParameter("firma", "kident", ""), "ABC");
  EXPECT_EQ(form.GetParameter("klient", "dane_typ", ""), "");
  EXPECT_FALSE(form.sqlParametry->Active());
}

TEST(SettingsForm, NameTagAndDataset) {
  TForm_Parameters form;
  EXPECT_EQ(form.Name(), "Form_Parameters");
  // The form's name and its tag, 6000, match the [Form_Parameters] section and its first key in
  // the language file.
  EXPECT_EQ(form.Tag(), 6000);
  EXPECT_EQ(form.FindComponent("sqlParametry"), form.sqlParametry);
}

}  // namespace
}  // namespace offerdesk

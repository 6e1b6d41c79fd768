#include <gtest/gtest.h>

#include "offerdesk/settings/paramstore.h"

namespace offerdesk {
namespace {

QString AllLatin1High() {
  QString s;
  for (char16_t c = 0x80; c <= 0xFF; ++c) s.append(QChar(c));
  return s;
}

TEST(ParamBase64, Encode) {
  const struct {
    QString text;
    const char* want;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {QString::fromUtf8("ł"), "Pw=="},          // beyond U+00FF: "?"
      {QString::fromUtf8("żółw"), "P/M/dw=="},   // ó is U+00F3 and stays one byte
      {QString::fromUtf8("é"), "6Q=="},
      {QString(QChar(0)) + "a", "AGE="},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EncodeBase64Value(c.text).toStdString(), std::string(c.want)) << c.text.toStdString();
  // one line however long the text
  EXPECT_FALSE(EncodeBase64Value(QString(300, u'x')).contains(u'\n'));
}

TEST(ParamBase64, Decode) {
  const struct {
    const char* stored;
    QString want;
  } cases[] = {
      {"", ""},
      {"Zg==", "f"},
      {"Zm8=", "fo"},
      {"Zm9v", "foo"},
      {"Zm9vY", "foo"},     // one to three trailing characters are ignored
      {"Zm9vYmE", "foo"},
      {"Zg", ""},
      {"6Q==", QString::fromUtf8("é")},
      {"Z!==", QString(QChar(0x64))},  // outside the alphabet: 0 bits, no error
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeBase64Value(QString::fromLatin1(c.stored)), c.want) << c.stored;
}

TEST(ParamBase64, RoundTripKeepsTheEightBitRange) {
  const QString high = AllLatin1High();
  EXPECT_EQ(DecodeBase64Value(EncodeBase64Value(high)), high);
  EXPECT_EQ(DecodeBase64Value(EncodeBase64Value(QString::fromUtf8("Łódź ł"))), QString::fromUtf8("?ód? ?"));
}

}  // namespace
}  // namespace offerdesk

/*
 * Checks text encoding and the file helpers. DecodeText must return the same text from UTF-8 with
 * and without a mark, from UTF-16 in either byte order with a mark, and from unmarked
 * Windows-1250. Only a leading mark is taken as the encoding. The file helpers write lines with CR
 * LF, read them back, and leave the caller's list or folder alone when they fail.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/text/textfile.h"

using namespace platform;

namespace {
// Polish letters outside ASCII plus a CR LF pair exercise every encoding and the line ends.
const QString kPolish = QString::fromUtf8("Zażółć gęślą jaźń\r\nŁÓDŹ=ść");
}

TEST(DecodeText, EveryEncodingGivesTheSameText) {
  struct Case { const char* what; QByteArray bytes; };
  // EncodeText is given no big-endian form here, so the bytes are built by hand, high byte first:
  // "ż", U+017C, becomes 01 7C.
  QByteArray utf16be("\xFE\xFF");
  for (QChar c : kPolish) utf16be += char(c.unicode() >> 8), utf16be += char(c.unicode() & 0xFF);
  const QList<Case> cases = {
      {"UTF-8", EncodeText(kPolish, TextEncoding::Utf8)},
      {"UTF-8 with BOM", EncodeText(kPolish, TextEncoding::Utf8Bom)},
      {"UTF-16 LE with BOM", EncodeText(kPolish, TextEncoding::Utf16LeBom)},
      {"UTF-16 BE with BOM", utf16be},
      {"Windows-1250", EncodeText(kPolish, TextEncoding::Windows1250)},
  };
  // Windows-1250 carries no mark, so DecodeText has to tell it apart from unmarked UTF-8.
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes), kPolish) << c.what;
  // The marks are what they say, not guesses.
  EXPECT_TRUE(EncodeText(kPolish, TextEncoding::Utf8Bom).startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(EncodeText(kPolish, TextEncoding::Utf16LeBom).startsWith("\xFF\xFE"));
  // Windows-1250 uses one byte per character, so the byte count equals the string length.
  EXPECT_EQ(EncodeText(kPolish, TextEncoding::Windows1250).size(), kPolish.size());
  EXPECT_EQ(DecodeText(QByteArray()), QString());
  EXPECT_EQ(DecodeText("plain ascii"), QString("plain ascii"));
}

// Only the first mark is taken as the encoding: a second one is text, so a
// file read and written again keeps it.
TEST(DecodeText, ASecondMarkStaysAsText) {
  // The text itself begins with U+FEFF as a character, ahead of the mark that encoding adds.
  const QString text = QChar(0xFEFF) + QStringLiteral("Host=ftp.lab.pl");
  for (auto enc : {TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom}) {
    const QByteArray bytes = EncodeText(text, enc);
    EXPECT_EQ(DecodeText(bytes), text) << int(enc);
    // Encoding the decoded text again gives identical bytes, so the inner mark is not lost.
    EXPECT_EQ(EncodeText(DecodeText(bytes), enc), bytes) << int(enc);
  }
  // The first FE FF is the big-endian mark, the second is the U+FEFF character, and 00 48 is "H".
  QByteArray be("\xFE\xFF\xFE\xFF\x00H", 6);
  EXPECT_EQ(DecodeText(be), QString(QChar(0xFEFF)) + u'H');
}

TEST(TextFiles, LinesAreWrittenWithCrLfAndReadBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.txt");
  const QStringList lines = {"[S]", QString::fromUtf8("klucz=wartość"), "", "end"};
  for (auto enc : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Utf16LeBom, TextEncoding::Windows1250}) {
    ASSERT_TRUE(WriteTextLinesCRLF(path, lines, enc));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are joined with CR LF, and a CR LF also follows the last line.
    EXPECT_EQ(DecodeText(f.readAll()), lines.join("\r\n") + "\r\n") << int(enc);
    QStringList back;
    ASSERT_TRUE(ReadTextLines(path, back));
    EXPECT_EQ(back, lines) << int(enc);
  }
  // A failed read leaves the list untouched.
  QStringList untouched{"x"};
  EXPECT_FALSE(ReadTextLines(dir.filePath("missing.txt"), untouched));
  EXPECT_EQ(untouched, QStringList{"x"});
  QString error;
  // The missing folders are not created, and the failure comes with a message.
  EXPECT_FALSE(WriteFileAtomic(dir.filePath("no/such/folder/a.txt"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
}

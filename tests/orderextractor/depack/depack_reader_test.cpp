// The order file reader: the outer base64 layer with "4" as fill, the
// container's fields, the key and filler, and hostile or broken files.
#include "orderextractor/depack_fixture.h"

using namespace depacktest;
using orderextractor::TExportContainer;
using orderextractor::TForm_Depack;

namespace {

struct OuterCase {
  const char* text;
  QByteArray bytes;
};

TEST(DepackOuterLayer, DecodesWithFourAsFill) {
  const OuterCase cases[] = {
      {"", QByteArray()},
      {"Q", QByteArray()},
      {"QUJ", QByteArray()},                              // no whole group
      {"QUJD", QByteArray("ABC")},
      {"QUJDRA", QByteArray("ABC")},                      // trailing characters ignored
      {"QUJDREU", QByteArray("ABC")},
      {"QUJDRA44", QByteArray("ABCD")},                   // "44": one byte
      {"QUJDREU4", QByteArray("ABCDE")},                  // "4": two bytes
      {"QUJDREU4x", QByteArray("ABCDE")},
      {"AAA4", QByteArray("\0\0", 2)},                    // real data ending in "4" loses its last byte
      {"AA44AAAA", QByteArray("\0\x0e\x38\0\0\0", 6)},    // "4" inside the text is data
      {"QU!D", QByteArray("\x41\x40\x03", 3)},             // foreign characters read as "A"
  };
  for (const OuterCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(orderextractor::DecodeExportText(QByteArray(c.text)), c.bytes);
    auto container = TExportContainer::FromText(QByteArray(c.text));
    EXPECT_EQ(container->Size(), c.bytes.size());
  }
}

// Reads at every alignment, from memory and from a file, give the same bytes.
TEST(DepackOuterLayer, PartialReadsMatchWholeDecode) {
  QByteArray data;
  for (int i = 0; i < 1000; ++i) data.append(char((i * 7919) >> 3));
  for (int cut : {1000, 999, 998}) {
    const QByteArray text = exportwriter::Encode(data.left(cut));
    const QByteArray whole = orderextractor::DecodeExportText(text);
    QTemporaryDir dir;
    const QString path = dir.path() + "/x.export";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    QString error;
    std::unique_ptr<TExportContainer> sources[] = {TExportContainer::FromText(text),
                                                   TExportContainer::FromFile(path, &error)};
    for (auto& c : sources) {
      ASSERT_TRUE(c);
      ASSERT_EQ(c->Size(), whole.size());
      QByteArray got;
      for (int step = 1; c->Remaining() > 0; step = step % 7 + 1) {
        QByteArray piece;
        const qint64 n = std::min<qint64>(step, c->Remaining());
        ASSERT_TRUE(c->Read(n, piece));
        got += piece;
      }
      EXPECT_EQ(got, whole);
      QByteArray more;
      EXPECT_FALSE(c->Read(1, more));
      EXPECT_EQ(c->Position(), c->Size());
    }
  }
}

TEST(DepackOuterLayer, MissingFileOrFolderIsAnError) {
  QTemporaryDir dir;
  TForm_Depack form;
  EXPECT_THROW(form.LoadExportFile(dir.path() + "/none.export"), platform::Error);
  QDir(dir.path()).mkdir("folder.export");
  EXPECT_THROW(form.LoadExportFile(dir.path() + "/folder.export"), platform::Error);
}

TEST(DepackKey, SumOfUtf16CodeUnits) {
  EXPECT_EQ(TForm_Depack::LayoutKey(QString()), 0);
  EXPECT_EQ(TForm_Depack::LayoutKey("AB"), 65 + 66);
  EXPECT_EQ(TForm_Depack::LayoutKey(QString::fromUtf8("Ł")), 0x141);
  // The identifier is Windows-1250 text: byte 0xA3 is "Ł".
  EXPECT_EQ(exportwriter::Key(QByteArray("\xA3")), 0x141);
}

class DepackReader : public DepackTest {
 protected:
  // Reads a whole order through the header and page records as the writers
  // do; returns the decoded pages (null where a page failed).
  QList<QImage> ReadAllPages(const QByteArray& text, int* count = nullptr) {
    auto c = TExportContainer::FromText(text);
    form->Running = true;
    form->ProgressTotal = QString::number(c->Size() * 3 / 2);
    const int n = form->ReadExportHeader(*c);
    if (count) *count = n;
    QList<QImage> pages;
    for (int i = 0; i < n && i < 50; ++i) {
      const QString name = form->ReadField(*c, 32);
      pages.append(form->ReadPageImage(*c, form->CurrentKey, name, false).Image);
    }
    return pages;
  }
};

TEST_F(DepackReader, HeaderFields) {
  exportwriter::Order order;
  order.IdentifierField = QByteArray("ABCDEFGHIJKLMNOP");  // 16 characters, no NUL
  order.Pages = {MakePage("p1.jpg", SmallJpeg())};
  auto c = TExportContainer::FromText(exportwriter::FileText(order));
  EXPECT_EQ(form->ReadExportHeader(*c), 1);
  EXPECT_EQ(form->CurrentKey, TForm_Depack::LayoutKey("ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(form->ReadField(*c, 32), "p1.jpg");
}

TEST_F(DepackReader, ShortAndEmptyFilesGiveNoPages) {
  exportwriter::Order order;
  order.Pages = {MakePage("p1.jpg", SmallJpeg())};
  for (qint64 cut : {0, 3, 15, 19}) {
    SCOPED_TRACE(cut);
    events.clear();
    order.CutContainer = cut;
    int count = -1;
    EXPECT_TRUE(ReadAllPages(exportwriter::FileText(order), &count).isEmpty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Of("ERR").isEmpty());
  }
  // A field that finds too few bytes reads as "0" characters and moves nothing.
  auto c = TExportContainer::FromText(exportwriter::Encode("abc"));
  EXPECT_EQ(form->ReadField(*c, 4), "0000");
  EXPECT_EQ(c->Position(), 0);
  EXPECT_EQ(form->ReadField(*c, 3), "abc");
}

TEST_F(DepackReader, PageCountThatIsNotANumberGivesNoPages) {
  exportwriter::Order order;
  order.Pages = {MakePage("p1.jpg", SmallJpeg())};
  order.CountField = QByteArray("x1");
  int count = -1;
  ReadAllPages(exportwriter::FileText(order), &count);
  EXPECT_EQ(count, 0);
}

// Writers that right-align their numbers ("   2") in the fixed-width fields:
// the blanks in front are skipped, so every page comes out.
TEST_F(DepackReader, RightAlignedNumbers) {
  exportwriter::Order order;
  order.Identifier = "R";
  order.Pages = {MakePage("a.png", SmallPng(12, 8), 1), MakePage("b.png", SmallPng(14, 8), 0)};
  order.CountField = QByteArray("   2");
  const int32_t key = exportwriter::Key(order.Identifier);
  for (auto& p : order.Pages) {
    p.SeedField = QByteArray::number(p.Seed).rightJustified(4, ' ');
    p.LengthField = QByteArray::number(qint64(p.Picture.size()) + key).rightJustified(16, ' ');
  }
  int count = -1;
  const QList<QImage> pages = ReadAllPages(exportwriter::FileText(order), &count);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(pages[0].width(), 12);
  EXPECT_EQ(pages[1].width(), 14);
  EXPECT_TRUE(Of("ERR").isEmpty());
}

// Identifiers whose keys leave every remainder, seeds that make the filler
// positive, zero or negative: every page must come out whole.
TEST_F(DepackReader, KeyAndFillerRules) {
  const QByteArray ids[] = {"", "A", "order-17", "\xA3\xF3\xBF", "ZZZZZZZZZZZZZZZZ"};
  const int seeds[] = {0, 1, 5, 40, -3, -100};
  for (const QByteArray& id : ids) {
    exportwriter::Order order;
    order.Identifier = id;
    for (int i = 0; i < 6; ++i) order.Pages.append(MakePage("p.png", SmallPng(10 + i, 8), seeds[i]));
    SCOPED_TRACE(id.toHex().toStdString());
    events.clear();
    const QList<QImage> pages = ReadAllPages(exportwriter::FileText(order));
    ASSERT_EQ(pages.size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pages[i].width(), 10 + i);
    EXPECT_TRUE(Of("ERR").isEmpty());
  }
}

TEST_F(DepackReader, FillerModulusMustMatchTheWriter) {
  exportwriter::Order order;
  order.Identifier = "A";  // key 65: remainder 0 by 13, 2 by 7
  order.FillerModulus = 7;
  order.Pages = {MakePage("p.png", SmallPng(), 1), MakePage("q.png", SmallPng(), 1)};
  const QByteArray text = exportwriter::FileText(order);
  EXPECT_EQ(ReadAllPages(text)[0].isNull(), true);
  events.clear();
  form->FillerModulus = 7;
  const QList<QImage> pages = ReadAllPages(text);
  EXPECT_FALSE(pages[0].isNull());
  EXPECT_FALSE(pages[1].isNull());
}

TEST_F(DepackReader, BadPictureAmongGoodOnes) {
  exportwriter::Order order;
  order.Pages = {MakePage("a.png", SmallPng()), MakePage("b.png", QByteArray("not a picture at all")),
                 MakePage("c.jpg", QByteArray("\xFF\xD8\xFF broken jpeg", 15)), MakePage("d.png", SmallPng())};
  const QList<QImage> pages = ReadAllPages(exportwriter::FileText(order));
  ASSERT_EQ(pages.size(), 4);
  EXPECT_FALSE(pages[0].isNull());
  EXPECT_TRUE(pages[1].isNull());
  EXPECT_TRUE(pages[2].isNull());
  EXPECT_FALSE(pages[3].isNull());
  const QList<Event> errors = Of("ERR");
  ASSERT_EQ(errors.size(), 2);
  EXPECT_EQ(errors[0].Text, "Cannot read b.png: Unknown picture format");
  EXPECT_TRUE(errors[1].Text.startsWith("Cannot read c.jpg: "));
}

// Stored lengths and seeds that point anywhere: the page fails, nothing
// larger than the file is allocated, and reading goes on. The reason says
// what is wrong: a length out of range, or a stated length that is no
// number at all (read as 0, it would look like minus the key).
TEST_F(DepackReader, HostileLengthsFailThePageOnly) {
  struct Case {
    const char* what;
    std::optional<QByteArray> length, seed;
    const char* reason;
  };
  const char* const range = "out of range";
  const Case cases[] = {
      {"negative length", QByteArray("-5"), {}, range},
      {"zero length", QByteArray("0"), {}, range},
      {"not a number", QByteArray("12ab"), {}, "The stated picture length \"12ab\" is not a number"},
      {"beyond the end", QByteArray("99999999"), {}, range},
      {"largest integer", QByteArray("2147483647"), {}, range},
      {"smallest integer", QByteArray("-2147483648"), {}, range},
      {"too long for 32 bits", QByteArray("9999999999999999"), {},
       "The stated picture length \"9999999999999999\" is not a number"},
      {"blanks", QByteArray(16, ' '), {}, "The stated picture length \"\" is not a number"},
      {"huge seed", {}, QByteArray("9999"), nullptr},
      {"negative seed", {}, QByteArray("-999"), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    exportwriter::Order order;
    order.Identifier = "key";
    order.Pages = {MakePage("a.png", SmallPng()), MakePage("b.png", SmallPng()), MakePage("c.png", SmallPng())};
    order.Pages[1].LengthField = c.length;
    order.Pages[1].SeedField = c.seed;
    const QList<QImage> pages = ReadAllPages(exportwriter::FileText(order));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[0].isNull());
    EXPECT_TRUE(pages[1].isNull());
    ASSERT_GE(Of("ERR").size(), 1);
    if (c.reason) {
      EXPECT_TRUE(Of("ERR")[0].Text.contains(QString::fromUtf8(c.reason))) << Of("ERR")[0].Text.toStdString();
      EXPECT_EQ(Of("ERR")[0].Text.contains("is not a number"), c.reason != range);
    }
  }
}

TEST_F(DepackReader, ProgressPositionsStayWithinTheContainer) {
  exportwriter::Order order;
  order.Pages = {MakePage("a.png", SmallPng()), MakePage("b.jpg", SmallJpeg())};
  const QByteArray text = exportwriter::FileText(order);
  const qint64 size = exportwriter::Container(order).size();
  ReadAllPages(text);
  const QList<Event> progress = Of("PROGRESS");
  // identifier, count, header end; per page: name, seed, filler, length, picture
  ASSERT_EQ(progress.size(), 3 + 2 * 5);
  qint64 last = 0;
  for (const Event& e : progress) {
    EXPECT_EQ(e.Value, QString::number(size * 3 / 2));
    EXPECT_GE(e.Text.toLongLong(), last);
    last = e.Text.toLongLong();
  }
  EXPECT_EQ(last, size);
}

}  // namespace

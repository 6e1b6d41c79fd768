// The page writers: output names and encoders, PDF pages built from the
// decoded pixels at the stored resolution, previews and their marks.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "orderextractor/depack_fixture.h"
#include "orderextractor/pdf/pdfpage.h"

using namespace depacktest;
using namespace orderextractor;

namespace {

// Leading bytes that tell which encoder wrote an output: the JPEG start-of-image marker with the
// first byte of the next marker, and PNG's first byte followed by "PNG".
const QByteArray kJpegMagic("\xFF\xD8\xFF", 3);
const QByteArray kPngMagic("\x89PNG", 4);

class DepackWriter : public DepackTest {};

// The output encoder follows the page name, not the stored bytes: only a name whose last suffix is
// exactly lower-case ".jpg" is written as JPEG, and every other name is written as PNG.
TEST_F(DepackWriter, PictureFileNamesAndEncoders) {
  struct Case {
    QByteArray name;
    bool jpeg;
  };
  // "b.JPG" and "c.jpeg" expect PNG, so the suffix test is case-sensitive and takes no other JPEG
  // spelling; "f.jpg.png" against "g.png.jpg" shows only the last suffix counts.
  const Case cases[] = {{"a.jpg", true}, {"b.JPG", false}, {"c.jpeg", false}, {"d.png", false},
                        {"e", false},    {"f.jpg.png", false}, {"g.png.jpg", true}};
  exportwriter::Order order;
  int i = 0;
  // Even indexes get JPEG bytes and odd ones PNG, so "c.jpeg" (index 2) stores a JPEG yet must
  // come out as PNG, and "b.JPG" (index 1) stores a PNG.
  for (const Case& c : cases) order.Pages.append(MakePage(c.name, i++ % 2 ? SmallPng() : SmallJpeg()));
  Run({WriteOrder("o.export", order)}, Param(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.constData());
    const QByteArray bytes = ReadAll(Dest() + QString::fromLatin1(c.name));
    EXPECT_EQ(bytes.startsWith(kJpegMagic), c.jpeg);
    EXPECT_EQ(bytes.startsWith(kPngMagic), !c.jpeg);
    QImage img;
    ASSERT_TRUE(img.loadFromData(bytes));
    // Whatever encoder wrote it, each output decodes back to the 40 x 30 pixels of the small test
    // page.
    EXPECT_EQ(img.size(), QSize(40, 30));
  }
  const QList<Event> ok = Of("OK");
  // One "OK" line per page and no extra line in this format; the line is the source path, two
  // blanks, an arrow, two blanks and the full output path.
  ASSERT_EQ(ok.size(), 7);
  EXPECT_EQ(ok[0].Text, Src() + "o.export  ->  " + Dest() + "a.jpg");
  EXPECT_TRUE(Of("ERR").isEmpty());
}

// PNG pages keep every pixel and their transparency; JPEG pages are encoded
// anew at the encoder's default quality, close to the source.
TEST_F(DepackWriter, PicturePixels) {
  // Alpha is set on this pattern, so the PNG round trip must keep transparency exactly, compared
  // after both sides are ARGB32.
  const QImage alpha = exportwriter::PatternImage(33, 21, true);
  const QImage photo = exportwriter::PhotoImage(64, 48);
  exportwriter::Order order;
  // The photo is stored as PNG under a ".jpg" name, so the JPEG on disk is the writer's own
  // encoding and cannot be a copy of stored bytes.
  order.Pages = {MakePage("alpha.png", exportwriter::EncodePicture(alpha, "png")),
                 MakePage("photo.jpg", exportwriter::EncodePicture(photo, "png"))};
  Run({WriteOrder("o.export", order)}, Param(0));
  QImage back(Dest() + "alpha.png");
  EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), alpha);
  QImage jpeg(Dest() + "photo.jpg");
  ASSERT_EQ(jpeg.size(), photo.size());
  double err = 0;
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x) err += std::abs(qGreen(jpeg.pixel(x, y)) - qGreen(photo.pixel(x, y)));
  // Mean absolute green-channel difference over 64 x 48 = 3072 pixels; under 6 levels of 255 means
  // the re-encoding stays close to the source.
  EXPECT_LT(err / (photo.width() * photo.height()), 6.0);
}

TEST_F(DepackWriter, RefusedPageNames) {
  // Names with a parent step, a forward or back slash, a drive prefix, an absolute path, a bare
  // ".." and an empty name; each must be refused on its own.
  const QByteArray names[] = {"../up.jpg", "sub/x.jpg", "sub\\x.jpg", "C:x.jpg", "/abs.jpg", "..", ""};
  for (int format : {0, 1}) {
    SCOPED_TRACE(format);
    events.clear();
    exportwriter::Order order;
    for (const QByteArray& n : names) order.Pages.append(MakePage(n, SmallJpeg()));
    // A valid page after all the refused ones shows a refusal fails that page only and the run
    // goes on.
    order.Pages.append(MakePage("last.jpg", SmallJpeg()));
    // The folder exists, so "sub/x.jpg" would succeed if it were not refused; the emptiness check
    // below relies on this.
    QDir(Dest()).mkdir("sub");
    Run({WriteOrder("o.export", order)}, Param(format));
    // Exactly one error per refused name and none for "last.jpg".
    ASSERT_EQ(Of("ERR").size(), int(std::size(names)));
    // Each refused page is named as stored, never by a derived name.
    for (size_t i = 0; i < std::size(names); ++i)
      EXPECT_TRUE(Of("ERR")[int(i)].Text.contains("o.export  ->  " + QString::fromLatin1(names[i]) + ": the page name"))
          << Of("ERR")[int(i)].Text.toStdString();
    ASSERT_EQ(Of("OK").size(), 1);
    EXPECT_TRUE(Of("OK")[0].Text.endsWith(format == 0 ? "last.jpg" : "last.pdf"));
    // Neither the JPEG nor the PDF form of "../up.jpg" may appear in the test's temporary folder.
    EXPECT_FALSE(QFile::exists(dir.path() + "/up.jpg"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/up.pdf"));
    EXPECT_TRUE(QDir(Dest() + "sub").isEmpty());
    // The destination is emptied between formats so the next round sees only its own outputs.
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
  }
}

// In one-PDF-per-page mode the name is cut at its first dot and ".pdf" added, so "a.b.png" gives
// "a.pdf", not "a.b.pdf".
TEST_F(DepackWriter, PdfNamesAndLogTexts) {
  exportwriter::Order order;
  order.Pages = {MakePage("p1.jpg", SmallJpeg()), MakePage("a.b.png", SmallPng()), MakePage("noext", SmallPng())};
  const QString file = WriteOrder("o.export", order);
  Run({file}, Param(1));
  // The listing is in name order while the log lines below follow page order.
  EXPECT_EQ(DestFiles(), QStringList({"a.pdf", "p1.pdf", "pdf"}));
  for (const QString& f : DestFiles()) EXPECT_TRUE(ReadAll(Dest() + f).startsWith("%PDF-"));
  QStringList logs;
  for (const Event& e : Of("OK")) logs << e.Text;
  EXPECT_EQ(logs, QStringList({file + "  ->  " + Dest() + "p1.pdf", file + "  ->  " + Dest() + "a.pdf",
                               file + "  ->  " + Dest() + "pdf"}));

  events.clear();
  // In run-PDF mode each page line names only the page's base name, with no output path, and one
  // last line names the run's PDF.
  Run({file}, Param(2));
  logs.clear();
  for (const Event& e : Of("OK")) logs << e.Text;
  EXPECT_EQ(logs, QStringList({file + "  ->  p1", file + "  ->  a", file + "  ->  ", "Multi-page PDF: " + Dest() + "Album.pdf"}));
  const QByteArray pdf = ReadAll(Dest() + "Album.pdf");
  // ASCII information strings appear as literal PDF strings in parentheses; the title is the run
  // PDF's file name.
  EXPECT_TRUE(pdf.contains("/Title (Album.pdf)"));
  EXPECT_TRUE(pdf.contains("/Subject (Tessaline)"));
  EXPECT_TRUE(pdf.contains("/Producer (Vantor :: Folivo)"));
}

// Expected resolutions in dots per inch for each picture's bytes.
struct ResolutionCase {
  const char* what;
  QByteArray bytes;
  double x, y;
};

// The resolution comes from JFIF density, EXIF resolution or PNG pHYs; with none stored, with
// unit-less data, a zero value or a zero denominator, 96 dpi is assumed.
TEST(DepackResolution, ReadFromPictureBytes) {
  const QByteArray jpeg = exportwriter::EncodePicture(exportwriter::PatternImage(8, 8), "jpeg");
  const QByteArray png = exportwriter::EncodePicture(exportwriter::PatternImage(8, 8), "png");
  using namespace exportwriter;
  // X is 300/1 and Y is 600/2, both per inch (EXIF unit 2), so both read as 300 dpi only if each
  // denominator is used.
  const QByteArray exif300 = WithExifResolution(jpeg, 300, 1, 600, 2, 2);
  // Per-centimetre values are multiplied by 2.54 (118 per cm gives 299.72 dpi) and per-metre
  // values by 0.0254 (11811 per metre gives 299.9994 dpi); EXIF unit 3 means centimetres, so 100
  // gives 254.
  const ResolutionCase cases[] = {
      {"JFIF per inch", WithJfifDensity(jpeg, 1, 300, 150), 300, 150},
      {"JFIF per cm", WithJfifDensity(jpeg, 2, 118, 118), 118 * 2.54, 118 * 2.54},
      {"JFIF aspect only", WithJfifDensity(jpeg, 0, 1, 1), 96, 96},
      {"JFIF zero density", WithJfifDensity(jpeg, 1, 0, 0), 96, 96},
      {"EXIF little-endian", exif300, 300, 300},
      {"EXIF big-endian", WithExifResolution(jpeg, 72, 1, 72, 1, 2, true), 72, 72},
      {"EXIF per cm", WithExifResolution(jpeg, 100, 1, 100, 1, 3), 254, 254},
      {"EXIF zero denominator", WithExifResolution(jpeg, 300, 0, 300, 0, 2), 96, 96},
      {"EXIF cut short", exif300.left(40), 96, 96},
      {"JFIF wins over EXIF", WithJfifDensity(exif300, 1, 200, 200), 200, 200},
      {"PNG pHYs", WithPngPhys(png, 11811, 11811, 1), 11811 * 0.0254, 11811 * 0.0254},
      {"PNG pHYs without unit", WithPngPhys(png, 5, 5, 0), 96, 96},
      {"PNG without pHYs", png.left(8 + 25) + png.mid(png.indexOf("IDAT") - 4), 96, 96},
      {"not a picture", QByteArray("hello"), 96, 96},
      // Absurd resolutions count as not stored, whatever the unit.
      {"EXIF 1e8 dpi", WithExifResolution(jpeg, 100000000, 1, 300, 1, 2), 96, 96},
      {"EXIF 4e9 per cm", WithExifResolution(jpeg, 4000000000u, 1, 4000000000u, 1, 3), 96, 96},
      {"EXIF below 1 dpi", WithExifResolution(jpeg, 1, 1000, 1, 1000, 2), 96, 96},
      {"PNG pHYs 4e9 per metre", WithPngPhys(png, 4000000000u, 4000000000u, 1), 96, 96},
      {"JFIF 65535 per cm", WithJfifDensity(jpeg, 2, 65535, 65535), 96, 96},
      {"JFIF 65535 per inch", WithJfifDensity(jpeg, 1, 65535, 65535), 65535, 65535},
      {"JPEG marker only", QByteArray("\xFF\xD8\xFF\xE0\xFF", 5), 96, 96},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TResolution r = ReadPictureResolution(c.bytes);
    EXPECT_NEAR(r.X, c.x, 1e-9);
    EXPECT_NEAR(r.Y, c.y, 1e-9);
  }
}

// Page size in points is pixels times 72 over dpi: 2480 x 3508 at 300 dpi gives 595.2 x 841.92,
// A4.
TEST(DepackPageSize, FromPixelsAndResolution) {
  const QSizeF a4 = PdfPageSize(2480, 3508, 300, 300);
  EXPECT_NEAR(a4.width(), 595.2, 1e-4);
  EXPECT_NEAR(a4.height(), 841.92, 1e-4);
  // At 299.9994 dpi the width is 2480 * 72 / 299.9994, about 595.2012, hence the looser tolerance.
  const QSizeF phys = PdfPageSize(2480, 3508, 11811 * 0.0254, 11811 * 0.0254);
  EXPECT_NEAR(phys.width(), 595.2, 0.01);
  // 48 pixels at 96 dpi: 48 * 72 / 96 = 36 points.
  EXPECT_NEAR(PdfPageSize(96, 48, 96, 96).height(), 36.0, 1e-6);
}

// A PDF page holds exactly the decoded pixels at the stored resolution,
// Flate-compressed, with alpha as a soft mask; grey pictures stay grey. A
// JPEG page at full size holds the customer's JPEG bytes as they are.
TEST_F(DepackWriter, PdfPagesHoldThePicturesCompactly) {
  // 25 pixels wide, so an RGB888 line is 75 bytes and its scan line is padded; the expected plane
  // below takes only width * 3 bytes per line.
  const QImage rgb = exportwriter::PatternImage(25, 10);
  const QImage alpha = exportwriter::PatternImage(6, 5, true);
  QImage grey = exportwriter::PatternImage(70, 30).convertToFormat(QImage::Format_Grayscale8);
  // A greyscale JPEG checks that stored grey JPEGs keep the DeviceGray colour space when passed
  // through.
  const QByteArray greyJpeg = exportwriter::EncodePicture(grey, "jpeg", 90);
  exportwriter::Order order;
  order.Pages = {
      MakePage("rgb.png", exportwriter::WithPngPhys(exportwriter::EncodePicture(rgb, "png"), 1181, 1181, 1)),
      MakePage("alpha.png", exportwriter::EncodePicture(alpha, "png")),
      MakePage("grey.png", exportwriter::EncodePicture(grey, "png")),
      MakePage("jpeg.jpg", exportwriter::WithJfifDensity(SmallJpeg(30, 60), 1, 300, 150)),
      MakePage("greyjpeg.jpg", greyJpeg)};
  // Both PDF formats must store the pages the same way.
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    const QList<PdfPage> pages = RunPdfPages(WriteOrder("o.export", order), format,
                                             {"rgb.pdf", "alpha.pdf", "grey.pdf", "jpeg.pdf", "greyjpeg.pdf"});
    ASSERT_EQ(pages.size(), 5);

    // 1181 dots per metre is 29.9974 dpi, so 25 pixels make about 60.0 points.
    EXPECT_NEAR(pages[0].Width, 25 * 72 / (1181 * 0.0254), 0.01);
    EXPECT_EQ(pages[0].ColorSpace, "DeviceRGB");
    EXPECT_EQ(pages[0].Filter, "FlateDecode");
    EXPECT_FALSE(pages[0].HasSMask);
    const QImage rgb888 = rgb.convertToFormat(QImage::Format_RGB888);
    QByteArray expect;
    for (int y = 0; y < rgb888.height(); ++y)
      expect.append(reinterpret_cast<const char*>(rgb888.constScanLine(y)), rgb888.width() * 3);
    EXPECT_EQ(DecodedPixels(pages[0]), expect);

    // 6 pixels at 96 dpi would be 6 * 0.75 = 4.5 points; Qt's 3780 per metre is 96.012 dpi, giving
    // about 4.4994.
    EXPECT_NEAR(pages[1].Width, 6 * 0.75 * 96 / (3780 * 0.0254), 0.01);  // Qt stores 3780 dots per metre
    EXPECT_TRUE(pages[1].HasSMask);
    EXPECT_EQ(pages[2].ColorSpace, "DeviceGray");
    // One byte per grey pixel: 70 * 30 = 2100 bytes, with no colour expansion.
    EXPECT_EQ(DecodedPixels(pages[2]).size(), 70 * 30);

    // JFIF 300 by 150 dpi: 30 * 72 / 300 = 7.2 points wide and 60 * 72 / 150 = 28.8 high, while
    // the image keeps its 30 x 60 pixels.
    EXPECT_NEAR(pages[3].Width, 30 * 72 / 300.0, 0.01);
    EXPECT_NEAR(pages[3].Height, 60 * 72 / 150.0, 0.01);
    EXPECT_EQ(pages[3].ImageWidth, 30);
    EXPECT_EQ(pages[3].ImageHeight, 60);
    EXPECT_EQ(pages[3].Filter, "DCTDecode");
    EXPECT_EQ(pages[3].ColorSpace, "DeviceRGB");
    // The DCT stream equals the stored bytes, density segment included, so the JPEG is embedded
    // without decoding.
    EXPECT_EQ(pages[3].Pixels, order.Pages[3].Picture);
    EXPECT_EQ(pages[4].Filter, "DCTDecode");
    EXPECT_EQ(pages[4].ColorSpace, "DeviceGray");
    EXPECT_EQ(pages[4].Pixels, greyJpeg);
    // The destination is emptied between formats so each round reads its own PDFs.
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
  }
}

// A CMYK JPEG of w x h pixels, all of one ink mix, written with libjpeg.
QByteArray CmykJpeg(int w, int h) {
  // Builds a four-component JPEG in memory with libjpeg, something Qt's own writer is not asked to
  // do here.
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error manager has to be attached before jpeg_create_compress, which reports through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets size when compression finishes; the buffer is
  // released with free after the bytes are copied.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  // Components and colour space are set before jpeg_set_defaults, which chooses its defaults from
  // in_color_space.
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // One row of 4 bytes per pixel is filled once and written for every line, giving a picture of a
  // single ink mix.
  std::vector<unsigned char> row(size_t(w) * 4);
  for (int x = 0; x < w; ++x) {
    row[size_t(x) * 4] = 30;
    row[size_t(x) * 4 + 1] = 200;
    row[size_t(x) * 4 + 2] = 90;
    row[size_t(x) * 4 + 3] = 10;
  }
  // Writes one line per call until next_scanline reaches the picture height.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied into the QByteArray before the libjpeg buffer is freed.
  QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return out;
}

// Which JPEG pages a PDF page holds as stored, and which as decoded pixels.
TEST_F(DepackWriter, JpegPagesAsStoredOrAsPixels) {
  QByteArray progressive;
  {
    // The inner scope closes the buffer and writer before the progressive bytes are used.
    QBuffer b(&progressive);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "jpeg");
    // A progressive JPEG must still be embedded as stored, like the baseline one.
    w.setProgressiveScanWrite(true);
    ASSERT_TRUE(w.write(exportwriter::PhotoImage(40, 30)));
  }
  ASSERT_TRUE(progressive.startsWith(kJpegMagic));
  const QByteArray cmyk = CmykJpeg(16, 12);
  ASSERT_TRUE(cmyk.startsWith(kJpegMagic));
  exportwriter::Order order;
  order.Pages = {MakePage("baseline.jpg", SmallJpeg()), MakePage("progressive.jpg", progressive),
                 MakePage("cmyk.jpg", cmyk)};
  Run({WriteOrder("o.export", order)}, Param(2));
  // Any error line fails the test with its own text.
  for (const Event& e : Of("ERR")) ADD_FAILURE() << e.Text.toStdString();
  const QList<PdfPage> pages = ReadPdfPages(ReadAll(Dest() + "Album.pdf"));
  ASSERT_EQ(pages.size(), 3);
  EXPECT_EQ(pages[0].Filter, "DCTDecode");
  EXPECT_EQ(pages[0].Pixels, order.Pages[0].Picture);
  EXPECT_EQ(pages[1].Filter, "DCTDecode");
  EXPECT_EQ(pages[1].Pixels, progressive);
  // CMYK: no reader agrees on its inks as stored, so the page holds RGB pixels.
  EXPECT_EQ(pages[2].Filter, "FlateDecode");
  EXPECT_EQ(pages[2].ColorSpace, "DeviceRGB");
  // Decoded to RGB: 16 * 12 * 3 = 576 bytes.
  EXPECT_EQ(DecodedPixels(pages[2]).size(), 16 * 12 * 3);
}

// Preview pages are new pictures: pixels, never the stored JPEG.
TEST_F(DepackWriter, PreviewPdfPagesArePixels) {
  exportwriter::Order order;
  // A 300 x 200 photo; its preview is 600 x 400, matching the pixel count checked below.
  order.Pages = {MakePage("a.jpg", exportwriter::EncodePicture(exportwriter::PhotoImage(300, 200), "jpeg"))};
  Run({WriteOrder("o.export", order)}, Param(2, true));
  const QList<PdfPage> pages = ReadPdfPages(ReadAll(Dest() + "Album.pdf"));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].Filter, "FlateDecode");
  EXPECT_EQ(DecodedPixels(pages[0]).size(), 600 * 400 * 3);
  // 600 pixels at 96 dpi: 600 * 72 / 96 = 450 points.
  EXPECT_NEAR(pages[0].Width, 600 * 0.75, 0.01);  // 96 dpi
}

// A run of many photo pages stored as JPEG makes a PDF of about the size of
// its JPEG files, every page in it, and no error.
TEST_F(DepackWriter, RunPdfOfJpegPagesIsTheSizeOfItsPictures) {
  exportwriter::Order order;
  qint64 pictures = 0;
  const QByteArray photos[2] = {
      exportwriter::EncodePicture(exportwriter::PhotoImage(620, 877, 0), "jpeg", 90),
      exportwriter::EncodePicture(exportwriter::PhotoImage(620, 877, 1), "jpeg", 90)};
  for (int i = 0; i < 40; ++i) {
    // Forty pages alternate between two photos, with seeds 0 to 4 so the filler varies from page
    // to page.
    order.Pages.append(MakePage(QByteArray("p") + QByteArray::number(i) + ".jpg", photos[i % 2], i % 5));
    pictures += photos[i % 2].size();
  }
  Run({WriteOrder("o.export", order)}, Param(2));
  EXPECT_TRUE(Of("ERR").isEmpty());
  // Forty page lines plus the run PDF's line.
  ASSERT_EQ(Of("OK").size(), 41);
  EXPECT_TRUE(Of("OK").last().Text.startsWith("Multi-page PDF: "));
  const qint64 size = QFileInfo(Dest() + "Album.pdf").size();
  // The PDF is at least the sum of its JPEG bytes and at most 10% more, which holds only if every
  // page embeds its JPEG as stored.
  EXPECT_GE(size, pictures);
  EXPECT_LE(size, pictures * 11 / 10);
  EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "Album.pdf")).size(), 40);
}

// Pixel planes: what a PDF page stores of each kind of picture.
TEST(DepackPixelPlanes, ByPictureKind) {
  const QImage opaque = exportwriter::PatternImage(7, 3);
  const QImage alpha = exportwriter::PatternImage(7, 3, true);
  // One buffer image is passed to every call below.
  QImage buffer;
  struct Case {
    const char* what;
    QImage picture;
    QImage::Format colour;
    bool hasAlpha;
  } cases[] = {
      {"RGB32", opaque.convertToFormat(QImage::Format_RGB32), QImage::Format_RGB888, false},
      {"opaque ARGB32", opaque.convertToFormat(QImage::Format_ARGB32), QImage::Format_RGB888, false},
      {"ARGB32 with alpha", alpha.convertToFormat(QImage::Format_ARGB32), QImage::Format_RGB888, true},
      {"grey", opaque.convertToFormat(QImage::Format_Grayscale8), QImage::Format_Grayscale8, false},
      {"RGB888", opaque.convertToFormat(QImage::Format_RGB888), QImage::Format_RGB888, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The colour plane is RGB888 for colour pictures and Grayscale8 for grey ones; the alpha plane
    // is null unless some pixel is not opaque.
    const TPixelPlanes planes = PixelPlanes(c.picture, &buffer);
    EXPECT_EQ(planes.Colour.format(), c.colour);
    EXPECT_EQ(planes.Colour.size(), QSize(7, 3));
    EXPECT_EQ(planes.Alpha.isNull(), !c.hasAlpha);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) {
        const QRgb want = c.picture.pixel(x, y);
        const QRgb got = planes.Colour.pixel(x, y);
        if (c.colour == QImage::Format_Grayscale8) {
          EXPECT_EQ(qGray(got), qGray(want));
        } else {
          EXPECT_EQ(qRed(got), qRed(c.hasAlpha ? c.picture.convertToFormat(QImage::Format_RGBA8888).pixel(x, y) : want));
        }
        if (c.hasAlpha) {
          // The alpha plane holds each pixel's alpha as its grey level.
          EXPECT_EQ(qGray(planes.Alpha.pixel(x, y)), qAlpha(want));
        }
      }
  }
  // A null picture gives a null colour plane; this call passes no buffer.
  EXPECT_TRUE(PixelPlanes(QImage()).Colour.isNull());
}

// One PDF per page, from a picture whose lines are padded when their
// length is not a multiple of four.
TEST_F(DepackWriter, SinglePagePdfHoldsTheDecodedPixels) {
  // 25 RGB pixels make 75-byte lines, padded to 76 in memory; the PDF must hold the 75 bytes of
  // each line and no padding.
  const QImage rgb = exportwriter::PatternImage(25, 10, false, 1);
  exportwriter::Order order;
  order.Pages = {MakePage("rgb.png", exportwriter::EncodePicture(rgb, "png"))};
  Run({WriteOrder("o.export", order)}, Param(1));
  const QList<PdfPage> pages = ReadPdfPages(ReadAll(Dest() + "rgb.pdf"));
  ASSERT_EQ(pages.size(), 1);
  const QImage rgb888 = rgb.convertToFormat(QImage::Format_RGB888);
  QByteArray expect;
  for (int y = 0; y < rgb888.height(); ++y)
    expect.append(reinterpret_cast<const char*>(rgb888.constScanLine(y)), rgb888.width() * 3);
  EXPECT_EQ(DecodedPixels(pages[0]), expect);
}

// libharu writes offsets beyond 2 GiB wrongly: the run's PDF takes no page
// that would carry it past that size, counting the bytes as they are written.
TEST_F(DepackWriter, RunPdfStaysWithinTwoGigabytes) {
  // The document is created in the test's temporary folder, and ImageBytes is set directly to
  // bring it near the limit.
  TPdfDocument doc(dir.path());
  TPagePicture pic;
  pic.Image = exportwriter::PhotoImage(100, 100);
  // The compressed colour plane is what the page will add, measured the same way it is written.
  const qint64 written = DeflatePlane(PixelPlanes(pic.Image).Colour).size();
  ASSERT_GT(written, 0);
  // Smaller than the raw 100 * 100 * 3 = 30000 bytes, so the limit counts compressed bytes, not
  // pixels.
  ASSERT_LT(written, 100 * 100 * 3);
  // 2^31 - 1 minus 64 MiB: 2147483647 - 67108864 = 2080374783 bytes.
  const qint64 limit = 0x7FFFFFFFLL - 64LL * 1024 * 1024;
  // Adding the page would reach limit + 1, one byte over, so it must be refused and the page count
  // left at 0.
  doc.ImageBytes = limit - written + 1;
  QString reason;
  EXPECT_FALSE(AddPdfPage(doc, pic, &reason));
  EXPECT_EQ(reason, "the PDF file would exceed 2 GB");
  EXPECT_EQ(doc.PageCount, 0);
  // With one byte less the page ends exactly on the limit and is taken; ImageBytes then equals the
  // limit.
  doc.ImageBytes -= 1;
  EXPECT_TRUE(AddPdfPage(doc, pic, &reason));
  EXPECT_EQ(doc.PageCount, 1);
  EXPECT_EQ(doc.ImageBytes, limit);
}

// libharu's complaints come back as "ERR" lines through its error handler,
// once each, and the document is usable again afterwards.
TEST_F(DepackWriter, LibharuErrorsBecomeErrLines) {
  TPdfDocument doc;
  ASSERT_TRUE(doc.IsValid());
  HPDF_Page page = HPDF_AddPage(doc.Handle());
  // No error has been raised yet, so the check passes.
  EXPECT_TRUE(form->HaruCheck(doc));
  HPDF_Page_SetWidth(page, 1);
  // A page height far beyond the 14400-point limit makes libharu report an error.
  HPDF_Page_SetHeight(page, 20000);
  EXPECT_FALSE(form->HaruCheck(doc));
  // The failing check gives two error lines; the first carries libharu's error and detail numbers.
  ASSERT_EQ(Of("ERR").size(), 2);
  EXPECT_EQ(Of("ERR")[0].Text, "HaruError!!! ErrorNo: 1054, DetailNo: 0");
  // After the report the error is cleared: the next check passes and a new page can be added.
  EXPECT_TRUE(form->HaruCheck(doc));
  EXPECT_NE(HPDF_AddPage(doc.Handle()), nullptr);
  EXPECT_TRUE(form->HaruCheck(doc));
}

// A page whose stored resolution makes it larger or smaller than a PDF page
// may be is refused before it joins the document.
TEST_F(DepackWriter, PageSizesBeyondPdfLimits) {
  exportwriter::Order order;
  // 2000 pixels at 2.54 dots per inch; 4 pixels at 96.
  order.Pages = {MakePage("huge.png", exportwriter::WithPngPhys(SmallPng(2000, 40), 100, 100, 1)),
                 MakePage("tiny.png", SmallPng(3, 3)), MakePage("fine.png", SmallPng())};
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    const QList<Event> errors = RunForErrors({WriteOrder("o.export", order)}, Param(format));
    // One error each for the huge and the tiny page; the run PDF adds a third for holding fewer
    // pages than the order.
    ASSERT_EQ(errors.size(), format == 1 ? 2 : 3);
    EXPECT_TRUE(errors[0].Text.contains(format == 1 ? "huge.pdf" : "->  huge"));
    EXPECT_TRUE(errors[0].Text.contains("outside 3 to 14400 points"));
    EXPECT_FALSE(QFile::exists(Dest() + "huge.pdf"));
  }
  // The last round was the run PDF; it holds only "fine.png".
  EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "Album.pdf")).size(), 1);
}

TEST_F(DepackWriter, FailedWritesAreErrorsNotOk) {
  exportwriter::Order order;
  order.Pages = {MakePage("a.jpg", SmallJpeg()), MakePage("b.png", SmallPng())};
  const QString file = WriteOrder("o.export", order);
  for (int format : {0, 1, 2}) {
    SCOPED_TRACE(format);
    events.clear();
    TDepackParam p = Param(format);
    // A destination folder that does not exist makes every file write fail.
    p.DestDir = dir.path() + "/missing/";
    Run({file}, p);
    // Format 2 adds its pages to the document; only the save fails.
    EXPECT_EQ(Of("OK").size(), format == 2 ? 2 : 0);
    EXPECT_EQ(Of("ERR").size(), format == 2 ? 1 : 2);
  }
}

// An output whose name a symbolic link in the destination already holds
// replaces the link: the file it points to, outside the folder, stays as it
// was, and a link to a file that does not exist makes none there.
TEST_F(DepackWriter, LinksInTheDestinationAreReplacedNotWrittenThrough) {
  exportwriter::Order order;
  order.Pages = {MakePage("a.jpg", SmallJpeg()), MakePage("b.png", SmallPng())};
  const QString file = WriteOrder("o.export", order);
  const QString outside = dir.path() + "/outside/";
  const QByteArray before("a file of another folder\n");
  struct Case {
    int format;
    QStringList outputs;
  } cases[] = {{0, {"a.jpg", "b.png"}}, {1, {"a.pdf", "b.pdf"}}, {2, {"Album.pdf"}}};
  for (const Case& c : cases)
    for (bool preview : {false, true})
      for (bool dangling : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.format << (preview ? " preview" : " full")
                                        << (dangling ? ", link to no file" : ", link to a file"));
        QDir(outside).removeRecursively();
        QDir().mkpath(outside);
        for (const QString& name : c.outputs) {
          if (!dangling) {
            // With a target, the outside file gets known content to compare afterwards; without
            // one, the link points to no file.
            QFile target(outside + name);
            ASSERT_TRUE(target.open(QIODevice::WriteOnly));
            target.write(before);
          }
          // A symbolic link in the destination, under the output's name, pointing to the outside
          // folder.
          ASSERT_TRUE(QFile::link(outside + name, Dest() + name));
        }
        EXPECT_TRUE(RunForErrors({file}, Param(c.format, preview)).isEmpty());
        // Every output is a file of its own, and nothing else is left behind.
        EXPECT_EQ(DestFiles(), c.outputs);
        for (const QString& name : c.outputs) {
          SCOPED_TRACE(name.toStdString());
          const QFileInfo out(Dest() + name);
          EXPECT_FALSE(out.isSymLink());
          EXPECT_TRUE(out.isFile());
          EXPECT_GT(out.size(), 0);
          // A dangling link must not make a file appear outside; a live one must leave its target
          // unchanged.
          if (dangling) EXPECT_FALSE(QFile::exists(outside + name));
          else EXPECT_EQ(ReadAll(outside + name), before);
        }
        // The destination is emptied after each combination so the next one starts with only its
        // own links.
        QDir(Dest()).removeRecursively();
        QDir().mkpath(Dest());
      }
}

TEST(DepackThumbnail, Sizes) {
  struct Case {
    int w, h, tw, th;
  };
  // By these cases, a picture whose width plus height is above 2000 is scaled to a sum of 2000 and
  // any other to 1000; the width is truncated and the height takes the rest: 100 x 50 gives 1000 *
  // 100 / 150 = 666.67, so 666 and 334.
  const Case cases[] = {{1200, 800, 600, 400}, {1500, 1000, 1200, 800}, {1000, 1000, 500, 500},
                        {1001, 1000, 1000, 1000}, {100, 50, 666, 334}, {2480, 3508, 828, 1172},
                        {7016, 4961, 1171, 829}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_EQ(ThumbnailSize(c.w, c.h), QSize(c.tw, c.th));
  }
}

TEST_F(DepackWriter, PreviewPictures) {
  exportwriter::Order order;
  order.Pages = {MakePage("a.jpg", exportwriter::EncodePicture(exportwriter::PhotoImage(1200, 800), "jpeg")),
                 MakePage("b.png", exportwriter::EncodePicture(exportwriter::PhotoImage(1500, 1000), "png")),
                 MakePage("c.jpg", exportwriter::EncodePicture(exportwriter::PhotoImage(300, 200), "jpeg"))};
  Run({WriteOrder("o.export", order)}, Param(0, true));
  // 1200 + 800 is exactly 2000, not above it, so the preview shrinks to a sum of 1000.
  EXPECT_EQ(QImage(Dest() + "a.jpg").size(), QSize(600, 400));
  // 1500 + 1000 = 2500 is scaled to a sum of 2000: 1200 x 800.
  EXPECT_EQ(QImage(Dest() + "b.png").size(), QSize(1200, 800));
  EXPECT_EQ(QImage(Dest() + "c.jpg").size(), QSize(600, 400));  // small pages are enlarged
  EXPECT_TRUE(Of("ERR").isEmpty());
}

// The three numbers of each mark are drawn in the order dx, dy, angle, and
// each mark's centre stays within its cell whatever the draws.
TEST(DepackWatermark, MarkPlacement) {
  const int w = 1000, h = 700;
  const double tw = 120, th = 40;
  // The picture is cut into a 5 x 5 grid of 200 x 140 cells; the nine marks fall in the inner 3 x
  // 3 cells.
  const int cw = w / 5, ch = h / 5;
  QList<int> bounds;
  int n = 0;
  // Records each bound asked for and returns 0, 37, 74, ... taken modulo the bound; max(1, bound)
  // keeps the modulo from dividing by zero.
  const auto scripted = [&](int bound) {
    bounds << bound;
    return (n++ * 37) % std::max(1, bound);
  };
  const QList<TWatermarkMark> marks = PlaceWatermarks(w, h, tw, th, scripted);
  ASSERT_EQ(marks.size(), 9);
  for (int k = 0; k < 9; ++k) {
    // Three draws per mark, always in the order: horizontal offset within a cell width, vertical
    // offset within a cell height, then an angle below 360.
    EXPECT_EQ(bounds[3 * k], cw);
    EXPECT_EQ(bounds[3 * k + 1], ch);
    EXPECT_EQ(bounds[3 * k + 2], 360);
  }
  // First mark draws 0, 37, 74: X = 0 + 200 + (200 - 120) / 2 - 100 = 140 and Y = 37 + 140 + (140
  // - 40) / 2 - 70 = 157, angle 74.
  EXPECT_EQ(marks[0].X, 0 + 1 * cw + (cw - tw) / 2 - cw / 2);
  EXPECT_EQ(marks[0].Y, 37 + 1 * ch + (ch - th) / 2 - ch / 2);
  EXPECT_EQ(marks[0].Angle, 74);

  // The smallest and largest possible draws bound the placement from both sides.
  for (auto pick : {std::function<int(int)>([](int) { return 0; }),
                    std::function<int(int)>([](int b) { return std::max(0, b - 1); })}) {
    const QList<TWatermarkMark> m = PlaceWatermarks(w, h, tw, th, pick);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const TWatermarkMark& mk = m[i * 3 + j];
        // The centre is the corner plus half the text size; with offset 0 it is 140 + 60 = 200,
        // the start of the cell, and with offset 199 it is 399, the cell's last pixel.
        const double cx = mk.X + tw / 2, cy = mk.Y + th / 2;
        // Half a pixel of slack on each side allows for the text size being fractional.
        EXPECT_GE(cx, (j + 1) * cw - 0.5);
        EXPECT_LE(cx, (j + 2) * cw - 1 + 0.5);
        EXPECT_GE(cy, (i + 1) * ch - 0.5);
        EXPECT_LE(cy, (i + 2) * ch - 1 + 0.5);
      }
  }
}

// The same seed gives the same marks; the marks change the picture where
// they fall and nowhere near the edges.
TEST(DepackWatermark, SeededMarksAreDrawn) {
  TForm_Depack form;
  auto draw = [&](quint32 seed) {
    // The seed alone decides the marks, so two draws with seed 7 must match pixel for pixel and
    // seed 8 must differ.
    form.SeedRandom(seed);
    QImage img(600, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(128, 128, 128));
    QPainter g(&img);
    form.DrawWatermark(g, img.width(), img.height());
    g.end();
    return img;
  };
  const QImage a = draw(7), b = draw(7), c = draw(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int changed = 0, edge = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != qRgb(128, 128, 128)) {
        ++changed;
        // No changed pixel may lie left of 600 / 5 / 2 - 10 = 50 or above 400 / 5 / 2 - 10 = 30.
        if (x < 600 / 5 / 2 - 10 || y < 400 / 5 / 2 - 10) ++edge;
      }
  EXPECT_GT(changed, 2000);
  EXPECT_EQ(edge, 0);
  // A font family for the marks must be chosen.
  EXPECT_FALSE(TForm_Depack::WatermarkFamily().isEmpty());
}

// Previews are 96 dpi pictures in every format, whatever the page stores.
TEST_F(DepackWriter, PreviewsAre96Dpi) {
  const QByteArray jpeg = exportwriter::WithJfifDensity(
      exportwriter::EncodePicture(exportwriter::PhotoImage(1200, 800), "jpeg"), 1, 300, 300);
  const QByteArray png =
      exportwriter::WithPngPhys(exportwriter::EncodePicture(exportwriter::PhotoImage(1200, 800), "png"), 11811, 11811, 1);
  exportwriter::Order order;
  // "c.png" stores JPEG bytes, so the 96 dpi rule must also hold when the encoder differs from the
  // stored format.
  order.Pages = {MakePage("a.jpg", jpeg), MakePage("b.png", png), MakePage("c.png", jpeg)};
  Run({WriteOrder("o.export", order)}, Param(0, true));
  ASSERT_TRUE(Of("ERR").isEmpty());
  for (const char* name : {"a.jpg", "b.png", "c.png"}) {
    SCOPED_TRACE(name);
    const TResolution r = ReadPictureResolution(ReadAll(Dest() + name));
    EXPECT_NEAR(r.X, 96, 0.05);
    EXPECT_NEAR(r.Y, 96, 0.05);
    const QImage img(Dest() + name);
    // 3780 dots per metre is about 96.01 dpi, Qt's figure for 96.
    EXPECT_NEAR(img.dotsPerMeterX(), 3780, 1);
  }
  events.clear();
  Run({WriteOrder("o.export", order)}, Param(1, true));
  // The 1200 x 800 page previews at 600 x 400, and at 96 dpi its PDF page is 600 * 0.75 = 450
  // points wide.
  EXPECT_NEAR(ReadPdfPages(ReadAll(Dest() + "b.pdf")).value(0).Width, 600 * 0.75, 0.01);
}

// A picture past the image allocation limit is "too large" in every mode,
// and nothing is written for it.
TEST_F(DepackWriter, PicturesPastTheAllocationLimit) {
  // The allocation limit is process-wide, so the old value is kept and set back after the loops.
  const int old = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);  // 1 MB: 600 x 600 pixels take 1.4 MB
  exportwriter::Order order;
  order.Pages = {MakePage("big.jpg", exportwriter::EncodePicture(exportwriter::PhotoImage(600, 600), "jpeg")),
                 MakePage("big2.png", exportwriter::EncodePicture(exportwriter::PhotoImage(600, 600), "png")),
                 MakePage("small.jpg", SmallJpeg())};
  const QString file = WriteOrder("o.export", order);
  for (int format : {0, 1, 2})
    for (bool preview : {false, true}) {
      SCOPED_TRACE(testing::Message() << format << (preview ? " preview" : " full"));
      const QList<Event> errors = RunForErrors({file}, Param(format, preview));
      // At least two errors, one per large page; the run PDF adds a third for its missing pages.
      ASSERT_GE(errors.size(), 2);
      EXPECT_TRUE(errors[0].Text.contains("picture too large (600 x 600 pixels)")) << errors[0].Text.toStdString();
      EXPECT_TRUE(errors[1].Text.contains("picture too large")) << errors[1].Text.toStdString();
      for (const QString& f : DestFiles()) EXPECT_FALSE(f.startsWith("big")) << f.toStdString();
      if (format == 2) {
        // Only "small.jpg" is in the run PDF.
        EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "Album.pdf")).size(), 1);
      }
      QDir(Dest()).removeRecursively();
      QDir().mkpath(Dest());
    }
  QImageReader::setAllocationLimit(old);
}

// A JPEG cut short is still written, as far as it could be read, but its
// line is an error: "picture damaged".
TEST_F(DepackWriter, DamagedJpegPagesAreWrittenAndReported) {
  const QByteArray whole = exportwriter::EncodePicture(exportwriter::PhotoImage(200, 300), "jpeg", 90);
  exportwriter::Order order;
  // The first JPEG keeps half of its bytes; the second is whole.
  order.Pages = {MakePage("cut.jpg", whole.left(whole.size() / 2)), MakePage("whole.jpg", whole)};
  const QString file = WriteOrder("o.export", order);
  for (int format : {0, 1, 2})
    for (bool preview : {false, true}) {
      SCOPED_TRACE(testing::Message() << format << (preview ? " preview" : " full"));
      const QList<Event> errors = RunForErrors({file}, Param(format, preview));
      // Only the damaged page is an error: since it is written, the run PDF is not incomplete.
      ASSERT_EQ(errors.size(), 1);
      EXPECT_TRUE(errors[0].Text.contains("picture damaged")) << errors[0].Text.toStdString();
      EXPECT_TRUE(errors[0].Text.contains(format == 0 ? "cut.jpg" : format == 1 ? "cut.pdf" : "->  cut"));
      if (format == 0) {
        EXPECT_TRUE(QImage(Dest() + "cut.jpg").size().isValid());
      }
      if (format == 1) {
        EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "cut.pdf")).size(), 1);
      }
      if (format == 2) {
        // The page is in; the PDF itself is whole.
        EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "Album.pdf")).size(), 2);
        EXPECT_TRUE(Of("OK").last().Text.startsWith("Multi-page PDF: "));
        // The damaged page holds what could be read, not the broken bytes.
        if (!preview) {
          // The stored bytes are broken, so the page holds the decoded pixels, Flate-compressed,
          // instead of the stored JPEG.
          EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "Album.pdf"))[0].Filter, "FlateDecode");
        }
      }
      QDir(Dest()).removeRecursively();
      QDir().mkpath(Dest());
    }
}

// A run's PDF that misses pages (a page that could not be read, an order
// file cut short or not readable at all) is saved, but its line says how many
// pages it holds and counts as an error.
TEST_F(DepackWriter, IncompleteRunPdfIsAnError) {
  exportwriter::Order good;
  good.Pages = {MakePage("a.jpg", SmallJpeg()), MakePage("b.png", SmallPng())};
  exportwriter::Order badPage = good;
  // Three pages with an unreadable one in the middle: the run PDF gets two.
  badPage.Pages.insert(1, MakePage("bad.jpg", QByteArray("not a picture")));
  exportwriter::Order cut = good;
  // The count states three pages but only two are stored.
  cut.CountField = QByteArray("3");
  struct Case {
    const char* what;
    QStringList files;
    int pages;
  };
  const QString goodFile = WriteOrder("good.export", good);
  // Each case leaves the run PDF with two pages; in the last, the missing file contributes none
  // and the good file its two.
  const Case cases[] = {
      {"page not readable", {WriteOrder("bad.export", badPage)}, 2},
      {"order file ends early", {WriteOrder("cut.export", cut)}, 2},
      {"order file not readable", {Src() + "missing.export", goodFile}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events.clear();
    Run(c.files, Param(2));
    ASSERT_FALSE(Of("ERR").isEmpty());
    // The run PDF's line comes after every page error, so it is the last error line.
    const Event last = Of("ERR").last();
    EXPECT_EQ(last.Text, "Multi-page PDF incomplete, holds only " + QString::number(c.pages) + " pages: " + Dest() +
                             "Album.pdf");
    // An incomplete run PDF gives no "Multi-page PDF" success line.
    for (const Event& e : Of("OK")) EXPECT_FALSE(e.Text.startsWith("Multi-page PDF")) << e.Text.toStdString();
    EXPECT_EQ(ReadPdfPages(ReadAll(Dest() + "Album.pdf")).size(), c.pages);
  }
  events.clear();
  // The good file alone gives the plain success line and no error.
  Run({goodFile}, Param(2));
  EXPECT_TRUE(Of("ERR").isEmpty());
  EXPECT_EQ(Of("OK").last().Text, "Multi-page PDF: " + Dest() + "Album.pdf");
}

// Document information as PDF text strings: ASCII as it is, anything else
// as UTF-16 with its byte-order mark, which every viewer reads.
TEST_F(DepackWriter, PdfTitlesAreTextStrings) {
  EXPECT_EQ(PdfTextString("Album.pdf"), QByteArray("Album.pdf"));
  // Non-ASCII text becomes the big-endian byte-order mark FE FF followed by UTF-16BE units:
  // U+0141, U+0020, U+00F3.
  EXPECT_EQ(PdfTextString(QString::fromUtf8("Ł ó")), QByteArray("\xFE\xFF\x01\x41\x00\x20\x00\xF3", 8));
  exportwriter::Order order;
  order.Pages = {MakePage("a.jpg", SmallJpeg())};
  TDepackParam p = Param(2);
  // A run PDF name with non-ASCII letters, which must become a UTF-16 title.
  p.MultiPdfName = QString::fromUtf8("Przykład ąę.pdf");
  Run({WriteOrder("o.export", order)}, p);
  ASSERT_TRUE(Of("ERR").isEmpty());
  const QByteArray pdf = ReadAll(Dest() + p.MultiPdfName);
  QByteArray hex;
  // Each UTF-16 unit as four upper-case hex digits: adding 0x10000 and dropping the leading "1"
  // pads it, so "P" (0x50) gives "0050".
  for (QChar ch : p.MultiPdfName) hex += QByteArray::number(ch.unicode() + 0x10000, 16).mid(1).toUpper();
  // The non-ASCII title is written as a hex string beginning with the byte-order mark.
  EXPECT_TRUE(pdf.contains("/Title <FEFF" + hex + ">")) << pdf.left(2000).toStdString();
  EXPECT_TRUE(pdf.contains("/Subject (Tessaline)"));
}

}  // namespace

// PNG pages in PDFs: which PNGs a PDF image holds as their own compressed
// rows, and that every kind of PNG page comes back with exactly the pixels
// the PNG decoder gives, its transparency included.
#include <QBuffer>
#include <QImageWriter>
#include <array>

#include "orderextractor/depack_fixture.h"
#include "orderextractor/pdf/pngstream.h"

using namespace depacktest;
using namespace orderextractor;

namespace {

// Writes v most significant byte first, as PNG stores every length, width, height and CRC; for
// example 13 becomes the bytes 00 00 00 0D.
void PutBe32(QByteArray& b, uint32_t v) {
  b.append(char(v >> 24));
  b.append(char(v >> 16));
  b.append(char(v >> 8));
  b.append(char(v));
}

// Reads four bytes at p back as a big-endian value. Each byte goes through uchar first, so a byte
// such as 0x89 is not sign-extended into the upper bits. The caller must keep p + 3 inside b.
uint32_t Be32At(const QByteArray& b, qsizetype p) {
  return (uint32_t(uchar(b[p])) << 24) | (uint32_t(uchar(b[p + 1])) << 16) | (uint32_t(uchar(b[p + 2])) << 8) |
         uchar(b[p + 3]);
}

// One chunk: length, type, data, CRC-32 of type and data.
QByteArray Chunk(const QByteArray& type, const QByteArray& data) {
  QByteArray c;
  // The length field counts the data only, never the type or the CRC, so an IEND with no data gets
  // four zero bytes here.
  PutBe32(c, uint32_t(data.size()));
  // The CRC-32 runs over the type followed by the data, without the length, so body is built once
  // and used both for the chunk's bytes and for the checksum.
  const QByteArray body = type + data;
  c += body;
  PutBe32(c, uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
  return c;
}

// char() keeps only the low eight bits, so a value above 255 wraps; for example 300 is stored as
// 44.
QByteArray Bytes3(int a, int b, int c) {
  QByteArray out;
  out += char(a);
  out += char(b);
  out += char(c);
  return out;
}

QByteArray Zlib(const QByteArray& raw) {
  // compressBound gives the largest size the output can reach. compress2 at level 9 writes the
  // real size back into size, and the buffer is then cut to it. A failure returns an empty array.
  uLongf size = compressBound(uLong(raw.size()));
  QByteArray out(qsizetype(size), '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                uLong(raw.size()), 9) != Z_OK)
    return {};
  out.truncate(qsizetype(size));
  return out;
}

// The five PNG filters applied to one row of samples (bpp bytes a pixel).
QByteArray FilterRow(int type, const QByteArray& cur, const QByteArray& prev, int bpp) {
  // The filter type leads each filtered row as its first byte, which is where the PNG decoder
  // reads it.
  QByteArray out(1, char(type));
  for (qsizetype i = 0; i < cur.size(); ++i) {
    const int x = uchar(cur[i]);
    // a is the byte bpp places before in this row, b the byte above and c the byte above a. Left
    // of the first pixel, a and c count as 0. prev must be at least as long as cur.
    const int a = i >= bpp ? uchar(cur[i - bpp]) : 0, b = uchar(prev[i]), c = i >= bpp ? uchar(prev[i - bpp]) : 0;
    int pred = 0;
    // Type 0 leaves pred at 0, so the row is written unchanged.
    if (type == 1) pred = a;
    else if (type == 2) pred = b;
    else if (type == 3) pred = (a + b) / 2;
    else if (type == 4) {
      // This is the Paeth predictor. With a = 10, b = 20 and c = 15: p = 15, pa = 5, pb = 5, pc =
      // 0, so c is chosen. Ties go to a first, then to b.
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      pred = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
    }
    // The difference wraps modulo 256 through char(); x = 3 with pred = 10 gives 249.
    out.append(char(x - pred));
  }
  return out;
}

// A PNG of 8-bit samples made here, where the encoder we test against
// cannot: every filter type in turn, Adam7 interlace, IDAT split in pieces.
struct HandPng {
  // Bpp is bytes per pixel: 3 for RGB and 1 for grey or palette indices. Bytes() always writes bit
  // depth 8.
  int Width = 0, Height = 0, ColourType = 0, Bpp = 1;
  QByteArray Samples;  // Height rows of Width * Bpp bytes
  QByteArray Plte, Trns;
  bool Interlaced = false;
  // The number of IDAT chunks the compressed rows are split into.
  int IdatPieces = 1;
  QByteArray Between;  // a chunk put between the first two IDAT pieces

  // Collects the samples of row y from column x0, every step columns. A step above 1 yields the
  // row of one Adam7 pass.
  QByteArray Row(int y, int x0 = 0, int step = 1) const {
    QByteArray r;
    for (int x = x0; x < Width; x += step) r += Samples.mid((qsizetype(y) * Width + x) * Bpp, Bpp);
    return r;
  }
  QByteArray RawRows() const {
    QByteArray raw;
    if (!Interlaced) {
      // The row above the first counts as all zeros, as PNG filtering defines.
      QByteArray prev(qsizetype(Width) * Bpp, '\0');
      for (int y = 0; y < Height; ++y) {
        const QByteArray cur = Row(y);
        // Cycling y % 5 gives successive rows filter types 0 to 4, so any picture of five rows or
        // more uses all five.
        raw += FilterRow(y % 5, cur, prev, Bpp);
        prev = cur;
      }
      return raw;
    }
    // Adam7: seven passes over sub-images, each row unfiltered here.
    const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    // A pass whose first column lies beyond the width is skipped; with Width 3, pass 1 (x0 = 4) is
    // dropped. A pass whose y0 is at or past Height adds no rows through the inner loop.
    for (int p = 0; p < 7; ++p) {
      if (x0[p] >= Width) continue;
      // Each pass row is filter type 0 followed by that row's pixels.
      for (int y = y0[p]; y < Height; y += dy[p]) raw += char(0) + Row(y, x0[p], dx[p]);
    }
    return raw;
  }
  QByteArray Bytes() const {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    PutBe32(ihdr, uint32_t(Width));
    PutBe32(ihdr, uint32_t(Height));
    // The IHDR data is width, height, bit depth 8, colour type, compression 0, filter method 0 and
    // interlace (1 for Adam7), 13 bytes in all. In the file, the bit depth lands at offset 24, the
    // colour type at 25 and the interlace byte at 28.
    ihdr += char(8);
    ihdr += char(ColourType);
    ihdr += char(0);
    ihdr += char(0);
    ihdr += char(Interlaced ? 1 : 0);
    png += Chunk("IHDR", ihdr);
    // PLTE is written before tRNS, and both come before the first IDAT.
    if (!Plte.isEmpty()) png += Chunk("PLTE", Plte);
    if (!Trns.isEmpty()) png += Chunk("tRNS", Trns);
    const QByteArray z = Zlib(RawRows());
    // The piece size rounds up so that IdatPieces pieces cover all of z; 100 bytes in 3 pieces
    // give 34, 34 and 32. When there are more pieces than bytes, mid past the end makes the last
    // pieces empty IDATs.
    const qsizetype piece = (z.size() + IdatPieces - 1) / IdatPieces;
    for (int i = 0; i < IdatPieces; ++i) {
      png += Chunk("IDAT", z.mid(i * piece, piece));
      // Between goes only after the first piece, so the IDAT chunks that follow are no longer back
      // to back.
      if (i == 0 && !Between.isEmpty()) png += Between;
    }
    png += Chunk("IEND", {});
    return png;
  }
};

// Builds a picture with colour type 3 and one palette index per pixel, (x*7 + y*3 + x*y) %
// entries, which stays below entries; at x = 2, y = 1 with 7 entries that is 19 % 7 = 5. Palette
// colours above 255 wrap in Bytes3.
HandPng Palette(int w, int h, int entries) {
  HandPng p;
  p.Width = w;
  p.Height = h;
  p.ColourType = 3;
  for (int i = 0; i < entries; ++i) p.Plte += Bytes3(i * 37, 255 - i * 11, i * i);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Samples += char((x * 7 + y * 3 + x * y) % entries);
  return p;
}

// Colour type 2 takes the pattern's RGB. Any other type writes one grey byte per pixel, qGray
// XORed with x * 13 and cut to eight bits by char().
HandPng Truecolour(int w, int h, int colourType) {
  HandPng p;
  p.Width = w;
  p.Height = h;
  p.ColourType = colourType;
  p.Bpp = colourType == 2 ? 3 : 1;
  const QImage img = exportwriter::PatternImage(w, h, false, 2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb c = img.pixel(x, y);
      if (p.Bpp == 3) p.Samples += Bytes3(qRed(c), qGreen(c), qBlue(c));
      else p.Samples += char(qGray(c) ^ (x * 13));
    }
  return p;
}

// The data of all IDAT chunks, joined.
QByteArray IdatOf(const QByteArray& png) {
  // Walks the chunks from just after the 8-byte signature; each chunk takes 12 bytes plus its
  // data. The walk stops once fewer than 12 bytes are left, and mid cuts a length that runs past
  // the end.
  QByteArray out;
  for (qsizetype p = 8; p + 12 <= png.size();) {
    const qsizetype len = qsizetype(Be32At(png, p));
    if (png.mid(p + 4, 4) == "IDAT") out += png.mid(p + 8, len);
    p += 12 + len;
  }
  return out;
}

// Where the first chunk of a type starts (its length field), -1 if none.
qsizetype ChunkAt(const QByteArray& png, const QByteArray& type) {
  // Uses the same walk; for a PNG that opens with IHDR the result is 8.
  for (qsizetype p = 8; p + 12 <= png.size(); p += 12 + qsizetype(Be32At(png, p)))
    if (png.mid(p + 4, 4) == type) return p;
  return -1;
}

// The PNG with one chunk's data changed; its CRC made to match again unless told.
QByteArray Patched(QByteArray png, const QByteArray& type, const std::function<void(QByteArray&)>& change,
                   bool fixCrc = true) {
  const qsizetype p = ChunkAt(png, type);
  // Without a chunk of that type, the PNG comes back unchanged.
  if (p < 0) return png;
  const qsizetype len = qsizetype(Be32At(png, p));
  QByteArray data = png.mid(p + 8, len);
  // The old CRC is saved before change runs so it can be put back when fixCrc is false, leaving a
  // chunk whose CRC no longer matches its data.
  const QByteArray oldCrc = png.mid(p + 8 + len, 4);
  change(data);
  QByteArray chunk = Chunk(type, data);
  if (!fixCrc) chunk.replace(chunk.size() - 4, 4, oldCrc);
  // The whole old chunk is replaced, so data that grew or shrank gets a length field to match.
  png.replace(p, 12 + len, chunk);
  return png;
}

// The PNG with one chunk's type changed, its CRC right for the new type.
QByteArray Retyped(QByteArray png, const QByteArray& type, const QByteArray& newType) {
  const qsizetype p = ChunkAt(png, type);
  if (p < 0) return png;
  const qsizetype len = qsizetype(Be32At(png, p));
  // The data stays the same while the type and CRC are rewritten, so only the type differs.
  png.replace(p, 12 + len, Chunk(newType, png.mid(p + 8, len)));
  return png;
}

QByteArray QtPng(const QImage& img) { return exportwriter::EncodePicture(img, "png"); }

// A page's picture as the PDF holds it: colour (grey, RGB or palette
// indices) and soft mask, as non-premultiplied ARGB.
QImage PageImage(const PdfPage& p) {
  const int w = p.ImageWidth, h = p.ImageHeight;
  // Only DeviceRGB has three bytes per pixel; grey and Indexed pictures hold one byte per pixel.
  const int n = p.ColorSpace == "DeviceRGB" ? 3 : 1;
  const QByteArray px = DecodedPixels(p);
  // Any size mismatch yields a null image, which the page tests reject through
  // ASSERT_FALSE(got.isNull()).
  if (w <= 0 || h <= 0 || px.size() != qsizetype(w) * h * n) return {};
  QByteArray alpha;
  if (p.SMask) {
    alpha = DecodedPixels(*p.SMask);
    // A soft mask must hold one DeviceGray byte per pixel.
    if (alpha.size() != qsizetype(w) * h || p.SMask->ColorSpace != "DeviceGray") return {};
  }
  QImage out(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const qsizetype i = qsizetype(y) * w + x;
      // A page without a soft mask counts as fully opaque.
      const int a = alpha.isEmpty() ? 255 : uchar(alpha[i]);
      QRgb c;
      if (n == 3) {
        c = qRgba(uchar(px[3 * i]), uchar(px[3 * i + 1]), uchar(px[3 * i + 2]), a);
      } else if (p.ColorSpace == "Indexed") {
        const int k = uchar(px[i]);
        // Index k needs palette bytes 3k to 3k+2; for example k = 4 needs at least 15 bytes, and a
        // shorter palette yields a null image.
        if (3 * k + 2 >= p.Palette.size()) return {};
        c = qRgba(uchar(p.Palette[3 * k]), uchar(p.Palette[3 * k + 1]), uchar(p.Palette[3 * k + 2]), a);
      } else {
        c = qRgba(uchar(px[i]), uchar(px[i]), uchar(px[i]), a);
      }
      out.setPixel(x, y, c);
    }
  return out;
}

// What the PNG decoder gives, as non-premultiplied ARGB.
QImage Decoded(const QByteArray& png) {
  QImage img;
  // Converting to ARGB32 lets the result be compared pixel by pixel with PageImage's output.
  if (!img.loadFromData(png, "png")) return {};
  return img.convertToFormat(QImage::Format_ARGB32);
}

// The first pixel that differs, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  // Scans row by row from the top and reports the first image's pixel before the expected one,
  // both in hex.
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QString::asprintf("(%d,%d): %08x, expected %08x", x, y, a.pixel(x, y), b.pixel(x, y)).toStdString();
  return "none";
}

// Pins Chunk to a fixed IEND chunk, so the length, type and CRC layout that every fixture below
// relies on is checked.
TEST(PngStream, TheChunkWriterOfTheseTestsFollowsThePngDocument) {
  // The IEND chunk that closes every PNG file.
  EXPECT_EQ(Chunk("IEND", {}), QByteArray("\x00\x00\x00\x00IEND\xAE\x42\x60\x82", 12));
}

// Which PNGs a PDF image takes as stored, and what it takes.
TEST(PngStream, TakenOverOrLeftToTheDecoder) {
  // A 9x4 picture whose pixels (x+y) % 4 use all four colour table entries.
  QImage indexed(9, 4, QImage::Format_Indexed8);
  indexed.setColorTable({qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200), qRgb(90, 80, 70)});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 9; ++x) indexed.setPixel(x, y, uint((x + y) % 4));
  QImage indexedAlpha = indexed;
  // The same pixels, but entry 0 is fully transparent and entry 2 half transparent; both are in
  // use, so alpha is expected.
  indexedAlpha.setColorTable({qRgba(200, 10, 10, 0), qRgb(10, 200, 10), qRgba(10, 10, 200, 128), qRgb(90, 80, 70)});
  // ARGB32, yet every pixel is opaque; the case below expects it not to be taken.
  QImage opaqueArgb = exportwriter::PatternImage(9, 4).convertToFormat(QImage::Format_ARGB32);

  HandPng split = Truecolour(31, 17, 2);
  split.IdatPieces = 3;
  HandPng notConsecutive = split;
  // A tEXt chunk goes after the first of the three IDAT pieces.
  notConsecutive.Between = Chunk("tEXt", "Comment\0x");
  HandPng paletteFilters = Palette(23, 11, 7);
  HandPng unusedTransparent = Palette(23, 11, 7);
  unusedTransparent.Plte += QByteArray(3, '\x55');  // an 8th entry no pixel uses
  // Entries 0 to 6 are opaque and only the unused eighth entry is transparent, so 8 entries are
  // expected with no alpha.
  unusedTransparent.Trns = QByteArray(7, '\xFF') + '\x00';
  HandPng usedTransparent = Palette(23, 11, 7);
  usedTransparent.Trns = QByteArray("\x00\x80\xFF", 3);  // entries 3 to 6 opaque
  HandPng interlaced = Truecolour(13, 9, 2);
  interlaced.Interlaced = true;
  HandPng greyKey = Truecolour(8, 8, 0);
  // A grey picture with a tRNS key value; its case expects a refusal.
  greyKey.Trns = QByteArray("\x00\x10", 2);
  const QByteArray rgb = split.Bytes();
  // A single grey row, 1000001 pixels wide; the line below checks that the decoder refuses it.
  const QByteArray wide = Truecolour(1000001, 1, 0).Bytes();
  EXPECT_TRUE(Decoded(wide).isNull());
  HandPng outOfPalette = Palette(5, 5, 3);
  outOfPalette.Plte.chop(3);  // indices 0..2 in use, two entries

  struct Case {
    const char* what;
    QByteArray png;
    bool taken;
    int components;
    int paletteEntries;
    bool alpha;
  } cases[] = {
      {"grey (Qt)", QtPng(exportwriter::PatternImage(9, 4).convertToFormat(QImage::Format_Grayscale8)), true, 1, 0,
       false},
      {"RGB (Qt)", QtPng(exportwriter::PatternImage(9, 4)), true, 3, 0, false},
      {"palette (Qt)", QtPng(indexed), true, 1, 4, false},
      {"palette with transparent entries in use (Qt)", QtPng(indexedAlpha), true, 1, 4, true},
      {"RGB in three IDAT chunks", rgb, true, 3, 0, false},
      {"palette, every filter type", paletteFilters.Bytes(), true, 1, 7, false},
      {"palette, a transparent entry no pixel uses", unusedTransparent.Bytes(), true, 1, 8, false},
      {"palette, every filter type, transparent entries in use", usedTransparent.Bytes(), true, 1, 7, true},
      {"RGBA, all opaque", QtPng(opaqueArgb), false, 0, 0, false},
      {"RGBA", QtPng(exportwriter::PatternImage(9, 4, true)), false, 0, 0, false},
      {"16-bit grey", QtPng(exportwriter::PatternImage(9, 4).convertToFormat(QImage::Format_Grayscale16)), false, 0,
       0, false},
      {"interlaced", interlaced.Bytes(), false, 0, 0, false},
      {"grey with a transparent value", greyKey.Bytes(), false, 0, 0, false},
      {"IDAT chunks not consecutive", notConsecutive.Bytes(), false, 0, 0, false},
      {"index beyond the palette", outOfPalette.Bytes(), false, 0, 0, false},
      {"IDAT CRC wrong", Patched(rgb, "IDAT", [](QByteArray& d) { d[d.size() / 2] = char(d[d.size() / 2] ^ 1); }, false),
       false, 0, 0, false},
      {"rows cut short", Patched(rgb, "IDAT", [](QByteArray& d) { d.chop(d.size() / 2); }), false, 0, 0, false},
      {"no IEND", rgb.left(rgb.size() - 12), false, 0, 0, false},
      {"more rows than the picture", Patched(QtPng(exportwriter::PatternImage(9, 4)), "IHDR", [](QByteArray& d) { d[7] = 3; }),
       false, 0, 0, false},
      {"RGB claiming 2^31 - 1 pixels a row",
       Patched(rgb, "IHDR", [](QByteArray& d) { d.replace(0, 4, QByteArray("\x7F\xFF\xFF\xFF", 4)); }), false, 0, 0,
       false},
      {"grey of a million and one pixels a row, refused by the decoder too", wide, false, 0, 0, false},
      {"palette claiming 2^31 - 1 pixels a row",
       Patched(paletteFilters.Bytes(), "IHDR", [](QByteArray& d) { d.replace(0, 4, QByteArray("\x7F\xFF\xFF\xFF", 4)); }),
       false, 0, 0, false},
      {"palette whose tRNS type has a byte that is no letter (CRC right)",
       Retyped(usedTransparent.Bytes(), "tRNS", QByteArray("t\xAENS", 4)), false, 0, 0, false},
      {"a filter type that does not exist",
       Chunk("IHDR", QByteArray("\0\0\0\2\0\0\0\1\x08\0\0\0\0", 13)).prepend(QByteArray("\x89PNG\r\n\x1a\n", 8)) +
           Chunk("IDAT", Zlib(QByteArray("\x07\x10\x20", 3))) + Chunk("IEND", {}),
       false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPngStream s;
    QString why;
    // why must explain any refusal; it is printed when the outcome differs from the case.
    ASSERT_EQ(ReadPngStream(c.png, s, &why), c.taken) << why.toStdString();
    if (!c.taken) {
      // A refused PNG leaves the stream null and always gives a reason.
      EXPECT_TRUE(s.IsNull());
      EXPECT_FALSE(why.isEmpty());
      continue;
    }
    const QImage img = Decoded(c.png);
    EXPECT_EQ(QSize(s.Width, s.Height), img.size());
    EXPECT_EQ(s.Components, c.components);
    // The palette is held as three bytes per entry.
    EXPECT_EQ(s.Palette.size(), 3 * c.paletteEntries);
    // A taken PNG's rows are its IDAT data joined, byte for byte, without being decompressed and
    // compressed again.
    EXPECT_EQ(s.Rows, IdatOf(c.png));
    EXPECT_EQ(!s.Alpha.isEmpty(), c.alpha);
  }
}

// The benchmark's PNG pages as other encoders write them: Qt's rows moved
// into IDAT chunks of another size are the same picture and the same rows.
TEST(PngStream, IdatChunksOfAnotherSize) {
  const QByteArray qt = QtPng(exportwriter::PhotoImage(300, 200, 1));
  // Counts IDAT chunks with the same walk that IdatOf uses.
  const auto idatCount = [](const QByteArray& png) {
    int n = 0;
    for (qsizetype p = 8; p + 12 <= png.size(); p += 12 + qsizetype(Be32At(png, p))) n += png.mid(p + 4, 4) == "IDAT";
    return n;
  };
  const qsizetype rows = IdatOf(qt).size();
  // Qt's PNG must already hold more than two IDATs, so that moving its rows into chunks of another
  // size changes the chunk count.
  ASSERT_GT(idatCount(qt), 2);
  for (const qsizetype size : {qsizetype(0), qsizetype(1000), qsizetype(65536)}) {
    SCOPED_TRACE(size);
    const QByteArray png = exportwriter::WithIdatChunks(qt, size);
    // Size 0 expects a single IDAT; any other size expects rows / size rounded up, so 2500 bytes
    // at 1000 give 3.
    EXPECT_EQ(idatCount(png), size == 0 ? 1 : int((rows + size - 1) / size));
    EXPECT_EQ(IdatOf(png), IdatOf(qt));
    EXPECT_EQ(PngDamage(png), QString());
    EXPECT_TRUE(Decoded(png) == Decoded(qt));
    TPngStream s;
    ASSERT_TRUE(ReadPngStream(png, s));
    EXPECT_EQ(s.Rows, IdatOf(qt));
  }
}

// A PNG the decoder refuses is named as damaged, with what its chunks show.
TEST(PngStream, DamageTheChunksShow) {
  const QByteArray rgb = QtPng(exportwriter::PhotoImage(40, 30, 2));
  HandPng palette = Palette(9, 7, 3);
  // A single tRNS entry of 0 makes palette entry 0 transparent and leaves the others opaque.
  palette.Trns = QByteArray("\x00", 1);
  const QByteArray alphaPalette = palette.Bytes();
  const struct {
    const char* what;
    QByteArray png;
    const char* damage;
  } cases[] = {
      {"sound (Qt)", rgb, ""},
      {"sound palette with tRNS", alphaPalette, ""},
      {"tRNS type with 0xAE for R", Retyped(alphaPalette, "tRNS", QByteArray("t\xAENS", 4)),
       "a chunk type is not four letters"},
      {"IDAT's type with a digit", Retyped(rgb, "IDAT", "IDA1"), "a chunk type is not four letters"},
      {"cut inside IHDR", rgb.left(20), "a chunk is cut short"},
      {"signature only", rgb.left(8), "the file ends before IEND"},
      {"IDAT first", QByteArray(rgb.left(8)) + Chunk("IDAT", Zlib("x")) + Chunk("IEND", {}),
       "IHDR is not the first chunk"},
      {"IHDR of width 0", Patched(rgb, "IHDR", [](QByteArray& d) { d.replace(0, 4, QByteArray(4, '\0')); }),
       "bad IHDR"},
      {"IDAT CRC wrong", Patched(rgb, "IDAT", [](QByteArray& d) { d[10] = char(d[10] ^ 1); }, false),
       "a chunk's CRC does not match"},
      {"rows damaged (CRC right)", Patched(rgb, "IDAT", [](QByteArray& d) { d[2] = char(0xFF); d[3] = char(0xFF); }),
       "the compressed rows are damaged"},
      {"rows cut short (CRC right)", Patched(rgb, "IDAT", [](QByteArray& d) { d.chop(d.size() / 3); }),
       "the compressed rows are cut short"},
      {"no IEND", rgb.left(rgb.size() - 12), "the file ends before IEND"},
  };
  // Each expected text must match exactly; an empty text stands for a sound PNG.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PngDamage(c.png), QString::fromLatin1(c.damage));
  }
}

class DepackPng : public DepackTest {};

// A PNG page the decoder refuses is reported as damaged in every mode, with
// what its chunks show, and nothing is written for it; the page after it is.
TEST_F(DepackPng, RefusedPngPagesAreReportedAsDamaged) {
  HandPng palette = Palette(9, 7, 3);
  palette.Trns = QByteArray("\x00\x80", 2);
  const QByteArray letters = Retyped(palette.Bytes(), "tRNS", QByteArray("t\xAENS", 4));
  // This PNG is asserted to be refused by the decoder, so the page is certain to take the damaged
  // path.
  ASSERT_TRUE(Decoded(letters).isNull());
  const QByteArray rgb = QtPng(exportwriter::PhotoImage(40, 30, 2));
  exportwriter::Order order;
  // The first two pages are broken and only the third is sound.
  order.Pages = {MakePage("letters.png", letters), MakePage("cut.png", rgb.left(30)), MakePage("good.png", rgb)};
  const QString file = WriteOrder("o.export", order);
  for (int format : {0, 1, 2})
    for (bool preview : {false, true}) {
      SCOPED_TRACE(testing::Message() << format << (preview ? " preview" : " full"));
      const QList<Event> errors = RunForErrors({file}, Param(format, preview));
      // Format 2 reports one error more than formats 0 and 1; only the first two errors are
      // checked here.
      ASSERT_EQ(errors.size(), format == 2 ? 3 : 2);
      const auto logText = [&](const QString& page) {
        // The log name per format: the page name under Dest for format 0, the page's PDF name for
        // format 1, and MultiPdfLogName for format 2.
        return format == 0 ? Dest() + page : format == 1 ? Dest() + PdfPageName(page) : MultiPdfLogName(page);
      };
      EXPECT_EQ(errors[0].Text, "Cannot read " + file + "  ->  " + logText("letters.png") +
                                    ": the picture is damaged: a chunk type is not four letters");
      EXPECT_EQ(errors[1].Text,
                "Cannot read " + file + "  ->  " + logText("cut.png") + ": the picture is damaged: a chunk is cut short");
      EXPECT_EQ(Of("OK").size(), 1);
      // Only the sound page is written: as good.png, as good.pdf, or inside Album.pdf.
      EXPECT_EQ(DestFiles(), QStringList(format == 0 ? "good.png" : format == 1 ? "good.pdf" : "Album.pdf"));
      // Dest is emptied and made again, so the next round's DestFiles sees only its own output.
      QDir(Dest()).removeRecursively();
      QDir().mkpath(Dest());
    }
}

// Every kind of PNG page, in one PDF per page and in the run's PDF: the page
// holds the pixels the decoder gives, transparency as a soft mask only where
// a pixel is not opaque, and the PNGs that allow it as their own rows.
TEST_F(DepackPng, PagesKeepEveryPixel) {
  // A 40x30 picture whose pixels (x/3 + y) % 4 use all four entries; entries 0 and 2 are not
  // opaque.
  QImage indexedAlpha(40, 30, QImage::Format_Indexed8);
  indexedAlpha.setColorTable({qRgba(250, 0, 0, 0), qRgb(0, 250, 0), qRgba(0, 0, 250, 77), qRgb(9, 9, 9)});
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) indexedAlpha.setPixel(x, y, uint((x / 3 + y) % 4));
  QImage indexed = indexedAlpha;
  // The same pixels with an all-opaque colour table.
  indexed.setColorTable({qRgb(250, 0, 0), qRgb(0, 250, 0), qRgb(0, 0, 250), qRgb(9, 9, 9)});
  HandPng filters = Palette(41, 29, 6);
  // The tRNS chunk gives entries 1 and 2 alpha below that of entry 0, and both are in use, so a
  // soft mask is expected.
  filters.Trns = QByteArray("\xFF\x00\x40", 3);
  HandPng interlaced = Truecolour(37, 21, 2);
  interlaced.Interlaced = true;
  QImage rgba64 = exportwriter::PatternImage(40, 30, true, 1).convertToFormat(QImage::Format_RGBA64);

  struct Case {
    const char* name;
    QByteArray png;
    bool asStored;
    const char* space;
    bool mask;
  } cases[] = {
      {"grey.png", QtPng(exportwriter::PhotoImage(40, 30).convertToFormat(QImage::Format_Grayscale8)), true,
       "DeviceGray", false},
      {"rgb.png", QtPng(exportwriter::PhotoImage(40, 30, 1)), true, "DeviceRGB", false},
      {"palette.png", QtPng(indexed), true, "Indexed", false},
      {"palettealpha.png", QtPng(indexedAlpha), true, "Indexed", true},
      {"filters.png", filters.Bytes(), true, "Indexed", true},
      {"rgba.png", QtPng(exportwriter::PatternImage(40, 30, true)), false, "DeviceRGB", true},
      {"opaque.png", QtPng(exportwriter::PhotoImage(40, 30).convertToFormat(QImage::Format_ARGB32)), false,
       "DeviceRGB", false},
      {"interlaced.png", interlaced.Bytes(), false, "DeviceRGB", false},
      {"grey16.png", QtPng(exportwriter::PhotoImage(40, 30).convertToFormat(QImage::Format_Grayscale16)), false,
       "DeviceGray", false},
      {"rgba16.png", QtPng(rgba64), false, "DeviceRGB", true},
  };
  // The fixtures are what their names say (IHDR: bit depth, colour type, interlace).
  const std::array<int, 3> ihdr[] = {{8, 0, 0}, {8, 2, 0}, {8, 3, 0}, {8, 3, 0}, {8, 3, 0},
                                     {8, 6, 0}, {8, 6, 0}, {8, 2, 1}, {16, 0, 0}, {16, 6, 0}};
  exportwriter::Order order;
  int i = 0;
  for (const Case& c : cases) {
    // IHDR's fields sit at fixed offsets: 8 signature bytes, then 4 length, 4 type and 8
    // width-and-height bytes bring the bit depth to 24, the colour type to 25 and the interlace
    // byte to 28.
    EXPECT_EQ((std::array<int, 3>{uchar(c.png[24]), uchar(c.png[25]), uchar(c.png[28])}), ihdr[i++]) << c.name;
    order.Pages.append(MakePage(c.name, c.png));
  }
  QStringList pageFiles;
  for (const Case& c : cases) pageFiles << PdfPageName(QString::fromLatin1(c.name));
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    // Runs format 1, which writes one PDF per page, and format 2, which writes the run's single
    // PDF.
    const QList<PdfPage> pages = RunPdfPages(WriteOrder("o.export", order), format, pageFiles);
    ASSERT_EQ(pages.size(), qsizetype(std::size(cases)));
    for (qsizetype k = 0; k < pages.size(); ++k) {
      const Case& c = cases[k];
      SCOPED_TRACE(c.name);
      EXPECT_EQ(pages[k].ColorSpace, c.space);
      EXPECT_EQ(pages[k].HasSMask, c.mask);
      EXPECT_EQ(pages[k].Filter, "FlateDecode");
      // The page's pixels equal the PNG's joined IDAT data only for the cases marked as stored.
      EXPECT_EQ(pages[k].Pixels == IdatOf(c.png), c.asStored);
      const QImage want = Decoded(c.png);
      const QImage got = PageImage(pages[k]);
      ASSERT_FALSE(got.isNull());
      // Exact equality is required, transparency included, for every case.
      EXPECT_TRUE(got == want) << FirstDifference(got, want);
    }
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
  }
}

// A damaged PNG page fares as the decoder decides, as before: written from
// the pixels it gives, or reported and left out; never taken over as stored.
TEST_F(DepackPng, DamagedPngPagesAreLeftToTheDecoder) {
  const QByteArray rgb = QtPng(exportwriter::PhotoImage(40, 30, 2));
  // The cases are: one IDAT bit flipped with the old CRC kept; IDAT cut by a third with its CRC
  // right; eight extra bytes appended to IDAT with its CRC right; and no IEND.
  const QByteArray cases[] = {
      Patched(rgb, "IDAT", [](QByteArray& d) { d[d.size() / 2] = char(d[d.size() / 2] ^ 0x40); }, false),
      Patched(rgb, "IDAT", [](QByteArray& d) { d.chop(d.size() / 3); }),
      Patched(rgb, "IDAT", [](QByteArray& d) { d += QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8); }),
      rgb.left(rgb.size() - 12),
  };
  int n = 0;
  for (const QByteArray& png : cases) {
    SCOPED_TRACE(n);
    events.clear();
    exportwriter::Order order;
    order.Pages = {MakePage("bad.png", png), MakePage("good.png", rgb)};
    // Each round writes its own order file, o0 to o3; n is advanced here.
    Run({WriteOrder(QStringLiteral("o%1.export").arg(n++), order)}, Param(2));
    const QList<PdfPage> pages = ReadPdfPages(ReadAll(Dest() + "Album.pdf"));
    const QImage want = Decoded(png);
    // The decoder's verdict decides the outcome: a refused PNG is reported and leaves only the
    // good page in the PDF.
    if (want.isNull()) {
      ASSERT_EQ(pages.size(), 1);
      ASSERT_FALSE(Of("ERR").isEmpty());
      EXPECT_TRUE(Of("ERR")[0].Text.contains("->  bad: the picture is damaged: ")) << Of("ERR")[0].Text.toStdString();
    } else {
      ASSERT_EQ(pages.size(), 2);
      // Even when the decoder accepts the damaged PNG, its page is written from decoded pixels and
      // never from the stored rows.
      EXPECT_NE(pages[0].Pixels, IdatOf(png));
      EXPECT_TRUE(PageImage(pages[0]) == want);
    }
    // The good page is always last and holds the decoder's pixels.
    EXPECT_TRUE(PageImage(pages.last()) == Decoded(rgb));
    QDir(Dest()).removeRecursively();
    QDir().mkpath(Dest());
  }
}

}  // namespace

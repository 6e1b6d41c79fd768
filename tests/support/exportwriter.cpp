/*
 * Builds order files and test pictures. BuildContainer lays out the binary container as a stream
 * of pieces. Container collects those pieces, and Encode turns them into base64 with '4' in place
 * of '='. WriteLargeFile instead sends the pieces through StreamEncoder to a QSaveFile, which
 * gives the same text without holding the whole file. The picture helpers make images and then
 * rewrite the density metadata of their JPEG or PNG bytes, or the IDAT layout of their PNG bytes.
 */
#include "support/exportwriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/text/textfile.h"

namespace exportwriter {

namespace {

// Cuts the text to `width` or pads it with NULs, so "AB" at width 4 becomes "AB\0\0".
QByteArray Field(const QByteArray& text, int width) {
  QByteArray f = text.left(width);
  f.append(QByteArray(width - f.size(), '\0'));
  return f;
}

// Only the bytes before the first NUL count, so padding never reaches the key.
QByteArray UpToNul(const QByteArray& b) {
  const qsizetype nul = b.indexOf('\0');
  return nul >= 0 ? b.left(nul) : b;
}

// Emits the container piece by piece; `sink` gets every piece in order.
void BuildContainer(const Order& order, const std::function<void(const QByteArray&)>& sink) {
  // The container is a 16-byte identifier and a 4-byte page count. Each page then has a 32-byte
  // name, a 4-byte seed, the filler, a 16-byte length and the picture. The trailing bytes come
  // last. The key comes from the field as written, so a raw IdentifierField changes the filler and
  // length too.
  const QByteArray idField = order.IdentifierField ? Field(*order.IdentifierField, 16) : Field(order.Identifier, 16);
  const int32_t key = Key(UpToNul(idField));
  sink(idField);
  sink(Field(order.CountField ? *order.CountField : QByteArray::number(order.Pages.size()), 4));
  // A modulus of zero or less falls back to 13, which avoids a modulo by zero.
  const int modulus = order.FillerModulus > 0 ? order.FillerModulus : 13;
  for (const Page& p : order.Pages) {
    sink(p.NameField ? Field(*p.NameField, 32) : Field(p.Name, 32));
    sink(Field(p.SeedField ? *p.SeedField : QByteArray::number(p.Seed), 4));
    // With key 131 ("AB") and modulus 13, the filler is 1 + Seed bytes. A negative seed can bring
    // this to zero or below, and then no filler is written.
    const qint64 filler = qint64(key % modulus) + p.Seed;
    if (filler > 0) sink(QByteArray(filler, order.FillerByte));
    // The stored length is decimal text of the picture size plus the key. A 1000-byte picture with
    // key 131 stores "1131".
    sink(Field(p.LengthField ? *p.LengthField : QByteArray::number(qint64(p.Picture.size()) + key), 16));
    sink(p.Picture);
  }
  if (!order.Trailing.isEmpty()) sink(order.Trailing);
}

// Base64 in pieces: whole groups go out at once, the rest waits for more.
class StreamEncoder {
 public:
  explicit StreamEncoder(std::function<void(const QByteArray&)> out) : out_(std::move(out)) {}
  // Only whole 3-byte groups are encoded, and the 0 to 2 bytes left over wait in carry_. Base64 of
  // whole groups has no padding, so the pieces join into the same text that Encode gives for all
  // the bytes at once. For example, adding 5 bytes sends 4 characters and keeps 2 bytes.
  void Add(const QByteArray& bytes) {
    QByteArray data = carry_ + bytes;
    const qsizetype whole = data.size() / 3 * 3;
    carry_ = data.mid(whole);
    data.truncate(whole);
    if (!data.isEmpty()) out_(data.toBase64());
  }
  void Finish() {
    if (carry_.isEmpty()) return;
    // The last 1 or 2 bytes are padded as in Encode, with '=' turned into '4'.
    QByteArray tail = carry_.toBase64();
    tail.replace('=', '4');
    out_(tail);
    carry_.clear();
  }

 private:
  std::function<void(const QByteArray&)> out_;
  QByteArray carry_;
};

// This is the CRC-32 used by PNG chunks. The table is filled on the first call.
uint32_t Crc32(const QByteArray& data) {
  static uint32_t table[256];
  static bool ready = false;
  if (!ready) {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    ready = true;
  }
  uint32_t c = 0xFFFFFFFFu;
  // Each byte looks up the table by the low byte of the running value XOR the input byte.
  for (char ch : data) c = table[(c ^ uchar(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBe16(QByteArray& b, uint32_t v) {
  b.append(char(v >> 8));
  b.append(char(v));
}
void PutBe32(QByteArray& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.append(char(v >> s));
}
void Put16(QByteArray& b, uint32_t v, bool be) {
  if (be) PutBe16(b, v);
  else {
    b.append(char(v));
    b.append(char(v >> 8));
  }
}
void Put32(QByteArray& b, uint32_t v, bool be) {
  if (be) PutBe32(b, v);
  else
    for (int s = 0; s <= 24; s += 8) b.append(char(v >> s));
}

// Drops the JFIF APP0 segment right after SOI, when there is one.
QByteArray WithoutJfif(QByteArray jpeg) {
  // The segment right after SOI is dropped only if it is APP0 with the "JFIF\0" identifier. Its
  // length field counts itself, so the marker plus `len` bytes are removed. A length of 16 removes
  // 18 bytes.
  if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0 && jpeg.mid(6, 5) == QByteArray("JFIF\0", 5)) {
    const int len = (uchar(jpeg[4]) << 8) | uchar(jpeg[5]);
    jpeg.remove(2, 2 + len);
  }
  return jpeg;
}

}  // namespace

int32_t Key(const QByteArray& identifier) {
  uint32_t sum = 0;
  // The bytes are decoded as Windows-1250 first, so each byte above 0x7F adds its Unicode value,
  // not its raw byte.
  for (QChar c : platform::FromWindows1250(UpToNul(identifier))) sum += c.unicode();
  return static_cast<int32_t>(sum);
}

QByteArray Container(const Order& order) {
  QByteArray out;
  BuildContainer(order, [&](const QByteArray& piece) { out.append(piece); });
  // A cut longer than the container changes nothing.
  if (order.CutContainer >= 0) out.truncate(order.CutContainer);
  return out;
}

QByteArray Encode(const QByteArray& bytes) {
  QByteArray text = bytes.toBase64();
  text.replace('=', '4');
  return text;
}

QByteArray FileText(const Order& order) { return Encode(Container(order)) + order.TextSuffix; }

bool WriteFile(const QString& path, const Order& order, QString* error) {
  return platform::WriteFileAtomic(path, FileText(order), error);
}

bool WriteLargeFile(const QString& path, const Order& order, QString* error) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  bool ok = true;
  // After the first short write, ok stays false and later writes are skipped.
  StreamEncoder enc([&](const QByteArray& text) { ok = ok && f.write(text) == text.size(); });
  // A cut container is built whole, because the cut needs the finished byte count.
  if (order.CutContainer >= 0) {
    enc.Add(Container(order));
  } else {
    BuildContainer(order, [&](const QByteArray& piece) { enc.Add(piece); });
  }
  enc.Finish();
  ok = ok && (order.TextSuffix.isEmpty() || f.write(order.TextSuffix) == order.TextSuffix.size());
  // The file is committed only when every write succeeded. Otherwise QSaveFile leaves any existing
  // file at `path` as it was.
  if (!ok || !f.commit()) {
    if (error) *error = f.errorString();
    return false;
  }
  return true;
}

QByteArray EncodePicture(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  QImageWriter w(&buf, format);
  // A negative quality leaves the writer's default.
  if (quality >= 0) w.setQuality(quality);
  w.write(image);
  return bytes;
}

QImage PatternImage(int w, int h, bool alpha, int variant) {
  QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // The divisor is at least 1, so a 1-pixel-wide or 1-pixel-high image gives no division by
      // zero.
      const int r = (x * 255) / std::max(1, w - 1);
      const int g = (y * 255) / std::max(1, h - 1);
      // Blue alternates between 8x8 cells. An odd variant swaps the two shades.
      const int b = ((x / 8 + y / 8 + variant) % 2) ? 200 : 40;
      // With alpha, the right half is drawn at alpha 96 and the left half is opaque.
      const int a = alpha ? (x < w / 2 ? 255 : 96) : 255;
      line[x] = qRgba(r, g, b, a);
    }
  }
  return img;
}

QImage PhotoImage(int w, int h, int variant) {
  QImage img(w, h, QImage::Format_RGB32);
  uint32_t seed = 0x9E3779B9u * uint32_t(variant + 1);
  const double fx = 6.2831853 / std::max(1, w), fy = 6.2831853 / std::max(1, h);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    const double sy = std::sin(y * fy * (1.3 + variant * 0.2));
    for (int x = 0; x < w; ++x) {
      // A linear congruential generator seeded from `variant` makes the grain, so the same variant
      // always gives the same pixels. The grain runs from -4 to 4.
      seed = seed * 1664525u + 1013904223u;
      const int grain = int((seed >> 24) % 9) - 4;
      const double sx = std::cos(x * fx * (0.7 + variant * 0.1));
      const int r = std::clamp(int(128 + 90 * sx * sy) + grain, 0, 255);
      const int g = std::clamp(int(110 + 70 * sy + 30 * sx) + grain, 0, 255);
      const int b = std::clamp(int(140 - 60 * sx + 40 * sy) + grain, 0, 255);
      line[x] = qRgb(r, g, b);
    }
  }
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 12; ++i) {
    // The disc centres sit at percentages of the width and height, worked out from the disc number
    // and the variant modulo 100.
    const int cx = (w * ((i * 37 + variant * 11) % 100)) / 100, cy = (h * ((i * 53 + variant * 7) % 100)) / 100;
    const int r = std::max(4, std::min(w, h) / (6 + i % 5));
    QRadialGradient grad(cx, cy, r);
    grad.setColorAt(0, QColor::fromHsv((i * 40 + variant * 25) % 360, 160, 230, 200));
    grad.setColorAt(1, QColor::fromHsv((i * 40 + variant * 25) % 360, 200, 90, 0));
    p.setBrush(grad);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(cx, cy), r, r);
  }
  return img;
}

QByteArray WithJfifDensity(QByteArray jpeg, int units, int x, int y) {
  jpeg = WithoutJfif(std::move(jpeg));
  QByteArray app0("\xFF\xE0", 2);
  // The length is 16: the 2 length bytes, the 5-byte identifier, version 1.1, the units byte, two
  // 2-byte densities and a 0x0 thumbnail.
  PutBe16(app0, 16);
  app0.append("JFIF\0", 5);
  app0.append('\1');
  app0.append('\1');
  app0.append(char(units));
  PutBe16(app0, uint32_t(x));
  PutBe16(app0, uint32_t(y));
  app0.append('\0');
  app0.append('\0');
  jpeg.insert(2, app0);
  return jpeg;
}

QByteArray WithExifResolution(QByteArray jpeg, uint32_t xNum, uint32_t xDen, uint32_t yNum, uint32_t yDen, int unit,
                              bool bigEndian) {
  jpeg = WithoutJfif(std::move(jpeg));
  const bool be = bigEndian;
  QByteArray tiff(be ? "MM" : "II");
  Put16(tiff, 42, be);
  Put32(tiff, 8, be);
  Put16(tiff, 3, be);
  // The rationals start after the 8-byte TIFF header, the 2-byte entry count, the three 12-byte
  // entries and the 4-byte next-IFD offset, which puts them at offset 50. X is at 50 and Y at 58.
  const uint32_t rationals = 8 + 2 + 3 * 12 + 4;
  Put16(tiff, 0x011A, be), Put16(tiff, 5, be), Put32(tiff, 1, be), Put32(tiff, rationals, be);
  Put16(tiff, 0x011B, be), Put16(tiff, 5, be), Put32(tiff, 1, be), Put32(tiff, rationals + 8, be);
  // The resolution unit is a SHORT held inside the entry, padded with 0 to fill the 4-byte value.
  Put16(tiff, 0x0128, be), Put16(tiff, 3, be), Put32(tiff, 1, be), Put16(tiff, uint32_t(unit), be), Put16(tiff, 0, be);
  Put32(tiff, 0, be);
  Put32(tiff, xNum, be), Put32(tiff, xDen, be), Put32(tiff, yNum, be), Put32(tiff, yDen, be);
  QByteArray app1("\xFF\xE1", 2);
  // The segment length counts its own 2 bytes, "Exif\0\0" and the TIFF data.
  PutBe16(app1, uint32_t(2 + 6 + tiff.size()));
  app1.append("Exif\0\0", 6);
  app1.append(tiff);
  jpeg.insert(2, app1);
  return jpeg;
}

QByteArray WithPngPhys(QByteArray png, uint32_t x, uint32_t y, int unit) {
  // Drop any pHYs, then put ours right after IHDR.
  qsizetype p = 8;
  // Each chunk takes 12 + len bytes: length, type, data and CRC. The scan skips the 8-byte
  // signature and stops at the first IDAT, so only pHYs chunks before it are removed.
  while (p + 12 <= png.size()) {
    const uint32_t len = (uint32_t(uchar(png[p])) << 24) | (uint32_t(uchar(png[p + 1])) << 16) |
                         (uint32_t(uchar(png[p + 2])) << 8) | uchar(png[p + 3]);
    if (png.mid(p + 4, 4) == "pHYs") {
      png.remove(p, 12 + len);
      continue;
    }
    if (png.mid(p + 4, 4) == "IDAT") break;
    p += 12 + len;
  }
  QByteArray chunk("pHYs");
  PutBe32(chunk, x);
  PutBe32(chunk, y);
  chunk.append(char(unit));
  QByteArray whole;
  PutBe32(whole, 9);
  whole.append(chunk);
  // The CRC covers the type and the 9 data bytes, but not the length.
  PutBe32(whole, Crc32(chunk));
  // Offset 33 is the 8-byte signature plus the 25-byte IHDR chunk, so IHDR must be the first
  // chunk.
  png.insert(8 + 25, whole);
  return png;
}

QByteArray WithIdatChunks(const QByteArray& png, qsizetype size) {
  QByteArray rows, out = png.left(8);
  qsizetype idatAt = -1;
  for (qsizetype p = 8; p + 12 <= png.size();) {
    const qsizetype len = qsizetype((uint32_t(uchar(png[p])) << 24) | (uint32_t(uchar(png[p + 1])) << 16) |
                                    (uint32_t(uchar(png[p + 2])) << 8) | uchar(png[p + 3]));
    if (png.mid(p + 4, 4) == "IDAT") {
      if (idatAt < 0) idatAt = out.size();
      // The data of every IDAT is joined in file order, and the new chunks go where the first IDAT
      // was.
      rows += png.mid(p + 8, len);
    } else {
      out += png.mid(p, 12 + len);
    }
    p += 12 + len;
  }
  if (idatAt < 0) return png;
  // A size of 0 or less makes one chunk. The step is at least 1, so empty row data cannot loop
  // forever.
  const qsizetype piece = size > 0 ? size : std::max<qsizetype>(rows.size(), 1);
  QByteArray idat;
  // 10000 bytes of row data with size 4096 give chunks of 4096, 4096 and 1808 bytes.
  for (qsizetype at = 0; at < rows.size(); at += piece) {
    const QByteArray chunk = "IDAT" + rows.mid(at, piece);
    PutBe32(idat, uint32_t(chunk.size() - 4));
    idat += chunk;
    PutBe32(idat, Crc32(chunk));
  }
  out.insert(idatAt, idat);
  return out;
}

}  // namespace exportwriter

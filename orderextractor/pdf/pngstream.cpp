#include "orderextractor/pdf/pngstream.h"

#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "orderextractor/pdf/pdfdocument.h"

namespace orderextractor {

namespace {

inline uint32_t Be32(const uchar* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool Fail(QString* why, const char* text) {
  if (why) *why = QString::fromLatin1(text);
  return false;
}

bool HasPngSignature(const uchar* b, qint64 n) { return n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0; }

struct TChunk {
  const uchar* Type = nullptr;
  const uchar* Data = nullptr;
  uint32_t Length = 0;
  uint32_t Crc = 0;
  bool Is(const char* type) const { return std::memcmp(Type, type, 4) == 0; }
  // Ancillary chunks (a lower-case first letter) do not change the pixels.
  bool Critical() const { return (Type[0] & 0x20) == 0; }
  bool CrcMatches() const { return uint32_t(crc32(crc32(0L, Type, 4), Data, Length)) == Crc; }
};

bool IsAsciiLetter(uchar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The chunk at `p`, moving `p` past it. False, with `why`, for a chunk cut
// short or one whose type is not four ASCII letters: the decoder refuses
// such a file, whatever the type's case bits would say about the chunk.
bool NextChunk(const uchar* b, qint64 n, qint64& p, TChunk& chunk, QString* why) {
  if (p + 12 > n) return Fail(why, "a chunk is cut short");
  chunk.Length = Be32(b + p);
  if (chunk.Length > 0x7FFFFFFFu || qint64(chunk.Length) + 12 > n - p) return Fail(why, "a chunk is cut short");
  chunk.Type = b + p + 4;
  chunk.Data = b + p + 8;
  chunk.Crc = Be32(chunk.Data + chunk.Length);
  p += qint64(chunk.Length) + 12;
  if (!std::all_of(chunk.Type, chunk.Type + 4, IsAsciiLetter)) return Fail(why, "a chunk type is not four letters");
  return true;
}

// A row's filter undone for one byte a pixel (palette indices); `prev` is
// the row above, already undone (zeros above the first row).
void Unfilter(int type, uchar* cur, const uchar* prev, qint64 n) {
  switch (type) {
    case 1:
      for (qint64 i = 1; i < n; ++i) cur[i] = uchar(cur[i] + cur[i - 1]);
      break;
    case 2:
      for (qint64 i = 0; i < n; ++i) cur[i] = uchar(cur[i] + prev[i]);
      break;
    case 3:
      for (qint64 i = 0; i < n; ++i) cur[i] = uchar(cur[i] + ((i > 0 ? cur[i - 1] : 0) + prev[i]) / 2);
      break;
    case 4:
      for (qint64 i = 0; i < n; ++i) {
        const int a = i > 0 ? cur[i - 1] : 0, b = prev[i], c = i > 0 ? prev[i - 1] : 0;
        const int p = a + b - c;
        const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        cur[i] = uchar(cur[i] + (pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)));
      }
      break;
    default: break;
  }
}

// Inflates the rows once, to be sure a PDF reader gets exactly `height`
// whole rows with known filters out of them. For a palette picture the
// indices are also checked against the palette, and the alpha plane is made
// when a transparent entry is in use.
bool CheckRows(TPngStream& png, const QByteArray& trns, QString* why) {
  const qint64 rowBytes = qint64(png.Width) * png.Components;
  const qint64 stride = rowBytes + 1;
  const bool palette = !png.Palette.isEmpty();
  // Rows of a palette picture are undone whole, two at a time; a picture
  // wider than this is left to the decoder and its memory limit.
  if (palette && rowBytes > (qint64(1) << 26)) return Fail(why, "too wide");
  if (double(stride) * png.Height > 1e15) return Fail(why, "too large");
  const qint64 total = stride * png.Height;
  const int entries = int(png.Palette.size() / 3);
  uchar alphaOf[256];
  std::memset(alphaOf, 255, sizeof alphaOf);
  bool transparent = false;
  for (qsizetype i = 0; i < trns.size(); ++i) {
    alphaOf[i] = uchar(trns[i]);
    transparent = transparent || alphaOf[i] != 255;
  }
  QImage alpha;
  if (palette && transparent) {
    alpha = QImage(png.Width, png.Height, QImage::Format_Grayscale8);
    if (alpha.isNull()) return Fail(why, "out of memory");
  }
  uchar opaque = 255;

  // About a megabyte of output at a time; for a palette picture whole rows.
  const qint64 chunk = palette ? std::max<qint64>(1, (qint64(1) << 20) / stride) * stride : qint64(1) << 20;
  std::vector<uchar> buf, prev;
  try {
    buf.resize(size_t(std::min(chunk, total)));
    prev.resize(palette ? size_t(rowBytes) : 0, 0);
  } catch (const std::bad_alloc&) {
    return Fail(why, "out of memory");
  }
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return Fail(why, "the decompressor could not start");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(png.Rows.constData()));
  z.avail_in = uInt(png.Rows.size());
  qint64 done = 0;  // row bytes inflated and looked at
  qint64 held = 0;  // palette: bytes of an unfinished row at the front of buf
  int row = 0;
  bool ok = true;
  int rc = Z_OK;
  while (ok && done < total) {
    const qint64 want = std::min<qint64>(qint64(buf.size()), total - done + held) - held;
    z.next_out = buf.data() + held;
    z.avail_out = uInt(want);
    rc = inflate(&z, Z_NO_FLUSH);
    const qint64 got = want - qint64(z.avail_out);
    if ((rc != Z_OK && rc != Z_STREAM_END) || got == 0) {
      ok = false;
      break;
    }
    if (!palette) {
      // Only the filter type at the start of each row matters here.
      for (qint64 at = (done + stride - 1) / stride * stride; at < done + got; at += stride)
        if (buf[size_t(at - done)] > 4) ok = false;
      done += got;
    } else {
      held += got;
      qint64 at = 0;
      for (; ok && at + stride <= held; at += stride, ++row) {
        uchar* r = buf.data() + at;
        if (r[0] > 4) {
          ok = false;
          break;
        }
        Unfilter(r[0], r + 1, prev.data(), rowBytes);
        uchar* a = alpha.isNull() ? nullptr : alpha.scanLine(row);
        for (qint64 x = 0; x < rowBytes; ++x) {
          const uchar index = r[1 + x];
          if (index >= entries) ok = false;
          if (a) {
            a[x] = alphaOf[index];
            opaque &= a[x];
          }
        }
        std::memcpy(prev.data(), r + 1, size_t(rowBytes));
      }
      std::memmove(buf.data(), buf.data() + at, size_t(held - at));
      held -= at;
      done += at;
    }
    // The stream ended before the last row.
    if (done < total && rc == Z_STREAM_END) ok = false;
  }
  if (ok && rc != Z_STREAM_END) {
    // All rows are in: the stream must end here, with nothing after it.
    uchar extra[16];
    z.next_out = extra;
    z.avail_out = sizeof extra;
    rc = inflate(&z, Z_FINISH);
    ok = rc == Z_STREAM_END && z.avail_out == sizeof extra;
  }
  ok = ok && z.avail_in == 0;
  inflateEnd(&z);
  if (!ok) return Fail(why, "the compressed rows are damaged or do not fit the picture");
  if (!alpha.isNull() && opaque != 255) {
    png.Alpha = DeflatePlane(alpha, why);
    if (png.Alpha.isEmpty()) return false;
  }
  return true;
}

}  // namespace

bool ReadPngStream(const QByteArray& bytes, TPngStream& out, QString* why) {
  out = TPngStream();
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  if (!HasPngSignature(b, n)) return Fail(why, "not a PNG");
  TPngStream png;
  QByteArray trns;
  int colourType = -1;
  bool idatDone = false, ended = false;
  std::vector<std::pair<qint64, qint64>> idat;  // offset and length of each IDAT's data
  qint64 idatBytes = 0;
  for (qint64 p = 8; p < n && !ended;) {
    TChunk chunk;
    if (!NextChunk(b, n, p, chunk, why)) return false;
    const uchar* data = chunk.Data;
    const uint32_t len = chunk.Length;
    const bool first = colourType < 0;
    if (first && !chunk.Is("IHDR")) return Fail(why, "IHDR is not the first chunk");
    const bool isTrns = chunk.Is("tRNS");
    if (!chunk.Critical() && !isTrns) {
      if (!idat.empty()) idatDone = true;
      continue;
    }
    if (!chunk.CrcMatches()) return Fail(why, "a chunk's CRC does not match");
    if (chunk.Is("IHDR")) {
      if (!first || len != 13) return Fail(why, "bad IHDR");
      const uint32_t w = Be32(data), h = Be32(data + 4);
      const int depth = data[8], compression = data[10], filter = data[11], interlace = data[12];
      colourType = data[9];
      if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu || compression != 0 || filter != 0)
        return Fail(why, "bad IHDR");
      // The PNG decoder refuses sides beyond a million pixels; such a
      // picture is refused as it always was.
      if (w > 1000000u || h > 1000000u) return Fail(why, "more than a million pixels a side");
      if (depth != 8) return Fail(why, "not 8 bits a sample");
      if (interlace != 0) return Fail(why, "interlaced");
      if (colourType != 0 && colourType != 2 && colourType != 3) return Fail(why, "a colour type with alpha");
      png.Width = int(w);
      png.Height = int(h);
      png.Components = colourType == 2 ? 3 : 1;
    } else if (chunk.Is("PLTE")) {
      if (!idat.empty() || !png.Palette.isEmpty() || len == 0 || len > 768 || len % 3 != 0 || colourType == 0)
        return Fail(why, "bad PLTE");
      // A truecolour picture's palette is only a suggestion for displays.
      if (colourType == 3) png.Palette = QByteArray(reinterpret_cast<const char*>(data), qsizetype(len));
    } else if (isTrns) {
      if (colourType != 3) return Fail(why, "a transparent colour");
      if (!idat.empty() || png.Palette.isEmpty() || !trns.isNull() || qsizetype(len) > png.Palette.size() / 3)
        return Fail(why, "bad tRNS");
      trns = QByteArray(reinterpret_cast<const char*>(data), qsizetype(len));
    } else if (chunk.Is("IDAT")) {
      if (idatDone) return Fail(why, "IDAT chunks are not consecutive");
      if (colourType == 3 && png.Palette.isEmpty()) return Fail(why, "no palette");
      idat.emplace_back(data - b, qint64(len));
      idatBytes += len;
    } else if (chunk.Is("IEND")) {
      ended = true;
    } else {
      return Fail(why, "an unknown critical chunk");
    }
    if (!idat.empty() && !chunk.Is("IDAT")) idatDone = true;
  }
  if (!ended) return Fail(why, "no IEND");
  if (idatBytes == 0) return Fail(why, "no IDAT");
  try {
    if (idat.size() == 1) {
      png.Rows = bytes.mid(qsizetype(idat[0].first), qsizetype(idat[0].second));
    } else {
      png.Rows.resize(qsizetype(idatBytes));
      char* to = png.Rows.data();
      for (const auto& [at, len] : idat) {
        std::memcpy(to, bytes.constData() + at, size_t(len));
        to += len;
      }
    }
  } catch (const std::bad_alloc&) {
    return Fail(why, "out of memory");
  }
  if (png.Rows.size() != idatBytes) return Fail(why, "out of memory");
  if (!CheckRows(png, trns, why)) return false;
  out = png;
  return true;
}

QString PngDamage(const QByteArray& bytes) {
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  if (!HasPngSignature(b, n)) return QStringLiteral("not a PNG");
  QString why;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  int rc = Z_OK;
  bool first = true, rows = false;
  for (qint64 p = 8; p < n;) {
    TChunk chunk;
    if (!NextChunk(b, n, p, chunk, &why)) break;
    if (first && !chunk.Is("IHDR")) why = QStringLiteral("IHDR is not the first chunk");
    else if (chunk.Critical() && !chunk.CrcMatches()) why = QStringLiteral("a chunk's CRC does not match");
    else if (chunk.Is("IHDR") && (chunk.Length != 13 || Be32(chunk.Data) == 0 || Be32(chunk.Data + 4) == 0 ||
                                  Be32(chunk.Data) > 0x7FFFFFFFu || Be32(chunk.Data + 4) > 0x7FFFFFFFu))
      why = QStringLiteral("bad IHDR");
    first = false;
    if (!why.isEmpty()) break;
    if (chunk.Is("IEND")) {
      if (!rows) why = QStringLiteral("no IDAT");
      else if (rc != Z_STREAM_END) why = QStringLiteral("the compressed rows are cut short");
      inflateEnd(&z);
      return why;
    }
    if (!chunk.Is("IDAT") || rc == Z_STREAM_END) continue;
    rows = true;
    // The rows themselves are not needed, only whether the stream holds.
    z.next_in = const_cast<Bytef*>(chunk.Data);
    z.avail_in = chunk.Length;
    uchar sink[16384];
    while (rc == Z_OK && z.avail_in > 0) {
      z.next_out = sink;
      z.avail_out = sizeof sink;
      rc = inflate(&z, Z_NO_FLUSH);
    }
    if (rc != Z_OK && rc != Z_STREAM_END) {
      why = QStringLiteral("the compressed rows are damaged");
      break;
    }
  }
  inflateEnd(&z);
  return why.isEmpty() ? QStringLiteral("the file ends before IEND") : why;
}

}  // namespace orderextractor

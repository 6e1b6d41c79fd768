/*
 * Reads what a page picture's bytes say before decoding: its kind, from the signature, and its
 * stored resolution. ReadPictureResolution walks the JPEG segments or PNG chunks up to the picture
 * data. It then replaces any value outside kMinDpi..kMaxDpi with the 96 dpi default. A usable JFIF
 * density wins as soon as it is met; an EXIF resolution is only a fallback. JpegComplete walks the
 * same JPEG header segments, then looks for the end marker after them.
 */
#include "orderextractor/order/picturemeta.h"

#include <cstdint>
#include <cstring>

namespace orderextractor {

TPictureKind PictureKind(const QByteArray& b) {
  if (b.size() >= 3 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF) return TPictureKind::Jpeg;
  if (b.size() >= 8 && std::memcmp(b.constData(), "\x89PNG\r\n\x1a\n", 8) == 0) return TPictureKind::Png;
  return TPictureKind::None;
}

namespace {

inline uint32_t Be16(const uchar* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t Be32(const uchar* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// EXIF resolution from the TIFF structure of an APP1 segment.
bool ExifResolution(const uchar* d, qint64 n, TResolution& res) {
  if (n < 8) return false;
  // The TIFF block begins with II or MM for its byte order; u16 and u32 read in that order, and
  // all offsets count from the block's start.
  bool le;
  if (d[0] == 'I' && d[1] == 'I') le = true;
  else if (d[0] == 'M' && d[1] == 'M') le = false;
  else return false;
  auto u16 = [&](qint64 o) -> uint32_t { return le ? (uint32_t(d[o]) | (uint32_t(d[o + 1]) << 8)) : Be16(d + o); };
  auto u32 = [&](qint64 o) -> uint32_t {
    return le ? (uint32_t(d[o]) | (uint32_t(d[o + 1]) << 8) | (uint32_t(d[o + 2]) << 16) | (uint32_t(d[o + 3]) << 24))
              : Be32(d + o);
  };
  if (u16(2) != 42) return false;
  const qint64 ifd = u32(4);
  if (ifd < 8 || ifd + 2 > n) return false;
  const qint64 count = u16(ifd);
  double xr = 0, yr = 0;
  uint32_t unit = 2;  // inches unless told otherwise
  for (qint64 i = 0; i < count; ++i) {
    const qint64 e = ifd + 2 + i * 12;
    // A directory cut short ends the scan, keeping what was read so far.
    if (e + 12 > n) break;
    const uint32_t tag = u16(e), type = u16(e + 2);
    if ((tag == 0x011A || tag == 0x011B) && type == 5) {
      // A rational is stored elsewhere: the entry holds its offset, and the value is a numerator
      // and a denominator of four bytes each.
      const qint64 off = u32(e + 8);
      if (off < 0 || off + 8 > n) continue;
      const uint32_t num = u32(off), den = u32(off + 4);
      if (den == 0) continue;
      (tag == 0x011A ? xr : yr) = double(num) / double(den);
    } else if (tag == 0x0128 && type == 3) {
      // A short value sits in the entry itself, in the first two bytes of its value field.
      unit = u16(e + 8);
    }
  }
  if (xr <= 0 || yr <= 0) return false;
  if (unit == 2) {
    res = {xr, yr};
    return true;
  }
  if (unit == 3) {
    // Unit 3 values are multiplied by 2.54, so 118 becomes 299.72.
    res = {xr * 2.54, yr * 2.54};
    return true;
  }
  return false;
}

TResolution JpegResolution(const QByteArray& bytes) {
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  TResolution exif;
  bool haveExif = false;
  qint64 p = 2;
  while (p + 4 <= n) {
    if (b[p] != 0xFF) break;
    const uchar marker = b[p + 1];
    // A run of 0xFF bytes is stepped over one at a time until the marker byte.
    if (marker == 0xFF) {
      ++p;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      p += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // picture data follows: no more headers
    // The length counts its own two bytes but not the marker, so the next segment starts 2 + len
    // further on.
    const qint64 len = Be16(b + p + 2);
    if (len < 2 || p + 2 + len > n) break;
    const uchar* d = b + p + 4;
    const qint64 dn = len - 2;
    if (marker == 0xE0 && dn >= 12 && std::memcmp(d, "JFIF\0", 5) == 0) {
      const uchar units = d[7];
      const uint32_t xd = Be16(d + 8), yd = Be16(d + 10);
      if (xd > 0 && yd > 0) {
        // Units 1 is used as stored, and units 2 is scaled by 2.54; units 0 falls through and the
        // walk goes on, so EXIF may still be used.
        if (units == 1) return {double(xd), double(yd)};
        if (units == 2) return {xd * 2.54, yd * 2.54};
      }
    } else if (marker == 0xE1 && !haveExif && dn >= 6 && std::memcmp(d, "Exif\0\0", 6) == 0) {
      // Once one EXIF segment gives a resolution, later ones are skipped; a segment that gives
      // none lets a later one try.
      haveExif = ExifResolution(d + 6, dn - 6, exif);
    }
    p += 2 + len;
  }
  return haveExif ? exif : TResolution{};
}

TResolution PngResolution(const QByteArray& bytes) {
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  // Each chunk is a length, a four-byte type, the data and four more bytes, hence 12 + len to the
  // next one.
  qint64 p = 8;
  while (p + 8 <= n) {
    const qint64 len = Be32(b + p);
    const uchar* type = b + p + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
    if (len < 0 || p + 12 + len > n) break;
    if (std::memcmp(type, "pHYs", 4) == 0 && len >= 9) {
      const uint32_t px = Be32(b + p + 8), py = Be32(b + p + 12);
      // Unit 1 counts per metre: 3780 becomes 96.012 dpi.
      if (b[p + 16] == 1 && px > 0 && py > 0) return {px * 0.0254, py * 0.0254};
      // A pHYs in any other unit ends the search with the default.
      break;
    }
    p += 12 + len;
  }
  return {};
}

}  // namespace

TResolution ReadPictureResolution(const QByteArray& bytes) {
  TResolution res;
  switch (PictureKind(bytes)) {
    case TPictureKind::Jpeg: res = JpegResolution(bytes); break;
    case TPictureKind::Png: res = PngResolution(bytes); break;
    default: return {};
  }
  // Written as a negation so NaN counts as absurd too.
  const auto sane = [](double dpi) { return dpi >= kMinDpi && dpi <= kMaxDpi; };
  // An out-of-range value on either axis discards both, giving 96 by 96.
  if (!sane(res.X) || !sane(res.Y)) return {};
  return res;
}

bool JpegComplete(const QByteArray& bytes) {
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  // The header segments up to the first scan; markers inside them (an EXIF
  // thumbnail's end marker) do not count.
  qint64 p = 2;
  while (p + 4 <= n) {
    // Anything but a marker among the header segments means the picture is not complete.
    if (b[p] != 0xFF) return false;
    const uchar marker = b[p + 1];
    if (marker == 0xFF) {
      ++p;
      continue;
    }
    // An end marker before any scan means there is no picture data at all.
    if (marker == 0xD9) return false;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      p += 2;
      continue;
    }
    const qint64 len = Be16(b + p + 2);
    if (len < 2 || p + 2 + len > n) return false;
    p += 2 + len;
    // p now points at the picture data after the first scan header.
    if (marker == 0xDA) break;
  }
  // Picture data never holds 0xFF followed by 0xD9: that pair is the end.
  for (qint64 i = n - 2; i >= p; --i)
    if (b[i] == 0xFF && b[i + 1] == 0xD9) return true;
  return false;
}

}  // namespace orderextractor

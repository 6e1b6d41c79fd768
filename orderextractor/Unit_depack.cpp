/*
 * Unpacks order files into page pictures or PDFs. TExportContainer undoes the outer text layer:
 * four characters of the base64 alphabet become three bytes, decoded on demand, so a file on disk
 * is never read into memory as a whole. The reader methods walk a header (a 16-byte id and a
 * 4-digit page count) and then page records. Each record holds a 32-byte name, a seed, filler, a
 * stored length and the picture. DepackFiles drives a run: for each file it loads the container,
 * reads the header and hands the pages to DepackPages, which sends each one to the image writer,
 * the single-page PDF writer or the shared multi-page document according to OutputFormat. The run
 * state (Running, CurrentFile, CurrentKey, ProgressTotal) is shared by these methods, and every
 * result goes out through OnEvent as an ERR, OK, PROGRESS or NEXTFILE event.
 */
#include "orderextractor/Unit_depack.h"

#include <hpdf_objects.h>
#include <hpdf_streams.h>

#include <sys/stat.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/Unit_funpublic.h"
#include "orderextractor/jpegcodec.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "platform/textfile.h"
#include "platform/textutil.h"

namespace orderextractor {

// Set by the constructor; the destructor clears it only while it still points at that instance, so
// the most recently constructed form is the one it holds.
TForm_Depack* Form_Depack = nullptr;

namespace {

// libharu writes file offsets as signed 32-bit numbers: in a PDF beyond
// 2 GiB they come out clamped and the file is broken. Raw image bytes are the
// bulk of our PDFs, so they are counted against this limit with room left
// for the other objects.
constexpr qint64 kPdfFileLimit = 0x7FFFFFFFLL;
// 0x7FFFFFFF minus 64 MiB is 2,080,374,783 bytes of image data allowed per PDF document.
constexpr qint64 kPdfByteLimit = kPdfFileLimit - 64LL * 1024 * 1024;

// Smallest page record after the name: seed, stored length, one picture byte.
constexpr qint64 kMinPageRecord = 32 + 4 + 16 + 1;

// A numbered text of the language file, or our own wording when the file
// lacks it, so a log line never comes out empty.
template <typename... A>
QString Lang(int number, const char* fallback, const A&... args) {
  // FunPublic may be null, for example before the language file is loaded; an empty pattern is
  // treated the same as a missing one, and the fallback wording is used.
  QString pattern = common::FunPublic ? common::FunPublic->LangPattern(number) : QString();
  if (pattern.isEmpty()) pattern = QString::fromUtf8(fallback);
  return platform::Format(pattern, args...);
}

// Fallback patterns for Lang, each paired with the Lang number in its name; the arguments are
// filled in by platform::Format.
const char* const kText5002 = "%s";
const char* const kText5003 = "Multi-page PDF: %s";
const char* const kText5004 = "Unknown picture format";
const char* const kText5005 = "Cannot read %s: %s";
const char* const kText5006 = "Not written %s: %s";
const char* const kText5007 = "%s: the order file ends before page %d of %d";
const char* const kText5008 = "output format %d is not 0, 1 or 2";

// The decode table of the outer layer. Characters outside the alphabet read
// as 0: bad text is not detected, it decodes into wrong bytes.
struct TDecodeTable {
  // Maps a byte value to its six-bit digit.
  unsigned char v[256];
  TDecodeTable() {
    // Zeroed first, so any byte outside the alphabet, such as '=' or a line break, reads as digit
    // 0.
    std::memset(v, 0, sizeof v);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // The digit is the character's index in the alphabet: 'A' is 0, 'a' is 26, '0' is 52 and '/'
    // is 63.
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
  }
};
// Built once, at static initialisation.
const TDecodeTable kDecode;

// Joins four six-bit digits into 24 bits and emits them high byte first. Example: digits 19, 22, 5
// and 46 give v = 0x4D616E and the bytes 0x4D, 0x61, 0x6E. No bounds check is done: the caller
// must supply four readable characters and three writable bytes.
inline void DecodeGroup(const char* t, unsigned char* out) {
  const unsigned char* u = reinterpret_cast<const unsigned char*>(t);
  const uint32_t v = (uint32_t(kDecode.v[u[0]]) << 18) | (uint32_t(kDecode.v[u[1]]) << 12) |
                     (uint32_t(kDecode.v[u[2]]) << 6) | uint32_t(kDecode.v[u[3]]);
  out[0] = static_cast<unsigned char>(v >> 16);
  out[1] = static_cast<unsigned char>(v >> 8);
  out[2] = static_cast<unsigned char>(v);
}

// None means neither signature matched; callers treat such bytes as an undecodable picture.
enum class TPictureKind { None, Jpeg, Png };

// JPEG is recognised by SOI plus the 0xFF of the next marker, PNG by its full 8-byte signature;
// anything shorter or different is None.
TPictureKind PictureKind(const QByteArray& b) {
  if (b.size() >= 3 && uchar(b[0]) == 0xFF && uchar(b[1]) == 0xD8 && uchar(b[2]) == 0xFF) return TPictureKind::Jpeg;
  if (b.size() >= 8 && std::memcmp(b.constData(), "\x89PNG\r\n\x1a\n", 8) == 0) return TPictureKind::Png;
  return TPictureKind::None;
}

// Big-endian readers; every caller checks the bounds before reading.
inline uint32_t Be16(const uchar* p) { return (uint32_t(p[0]) << 8) | p[1]; }
inline uint32_t Be32(const uchar* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// EXIF resolution from the TIFF structure of an APP1 segment.
bool ExifResolution(const uchar* d, qint64 n, TResolution& res) {
  // A TIFF header needs 8 bytes: the byte order mark, the magic 42 and the offset of the first
  // IFD.
  if (n < 8) return false;
  bool le;
  if (d[0] == 'I' && d[1] == 'I') le = true;
  else if (d[0] == 'M' && d[1] == 'M') le = false;
  else return false;
  // Read in the byte order the header declares ("II" little-endian, "MM" big-endian); offsets are
  // relative to the start of the TIFF header.
  auto u16 = [&](qint64 o) -> uint32_t { return le ? (uint32_t(d[o]) | (uint32_t(d[o + 1]) << 8)) : Be16(d + o); };
  auto u32 = [&](qint64 o) -> uint32_t {
    return le ? (uint32_t(d[o]) | (uint32_t(d[o + 1]) << 8) | (uint32_t(d[o + 2]) << 16) | (uint32_t(d[o + 3]) << 24))
              : Be32(d + o);
  };
  if (u16(2) != 42) return false;
  const qint64 ifd = u32(4);
  // The IFD must start after the header, and its 2-byte entry count must fit.
  if (ifd < 8 || ifd + 2 > n) return false;
  const qint64 count = u16(ifd);
  double xr = 0, yr = 0;
  uint32_t unit = 2;  // inches unless told otherwise
  // Each IFD entry takes 12 bytes (tag, type, count, value or offset); the loop stops at the first
  // entry that runs past the segment.
  for (qint64 i = 0; i < count; ++i) {
    const qint64 e = ifd + 2 + i * 12;
    if (e + 12 > n) break;
    const uint32_t tag = u16(e), type = u16(e + 2);
    // XResolution (0x011A) and YResolution (0x011B) are RATIONALs (type 5) stored at an offset. A
    // value outside the segment or one with a zero denominator is skipped, which leaves that axis
    // at 0.
    if ((tag == 0x011A || tag == 0x011B) && type == 5) {
      const qint64 off = u32(e + 8);
      if (off < 0 || off + 8 > n) continue;
      const uint32_t num = u32(off), den = u32(off + 4);
      if (den == 0) continue;
      (tag == 0x011A ? xr : yr) = double(num) / double(den);
    } else if (tag == 0x0128 && type == 3) {
      // ResolutionUnit is a SHORT held inline in the first bytes of the value field.
      unit = u16(e + 8);
    }
  }
  // Both axes are required; a single missing axis makes the whole EXIF resolution unknown.
  if (xr <= 0 || yr <= 0) return false;
  // Unit 2 means inches. Unit 3 means centimetres, so 118.11 dots per cm becomes 300 dpi. Any
  // other unit, including 1 (no unit), gives no resolution.
  if (unit == 2) {
    res = {xr, yr};
    return true;
  }
  if (unit == 3) {
    res = {xr * 2.54, yr * 2.54};
    return true;
  }
  return false;
}

// Walks the marker segments up to the scan. A JFIF density in dots per inch or per cm is returned
// at once. An EXIF resolution is only remembered, and it is used when no JFIF density is found
// before the picture data.
TResolution JpegResolution(const QByteArray& bytes) {
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  TResolution exif;
  bool haveExif = false;
  // Starts at 2 to skip SOI, which PictureKind has already checked.
  qint64 p = 2;
  while (p + 4 <= n) {
    // A byte other than 0xFF where a marker should be ends the walk; the data is treated as having
    // no more headers.
    if (b[p] != 0xFF) break;
    const uchar marker = b[p + 1];
    // 0xFF fill bytes before a marker are stepped over one at a time.
    if (marker == 0xFF) {
      ++p;
      continue;
    }
    // TEM and the RSTn markers have no length field.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      p += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // picture data follows: no more headers
    // The length counts its own two bytes but not the marker.
    const qint64 len = Be16(b + p + 2);
    // A segment that runs past the data ends the walk.
    if (len < 2 || p + 2 + len > n) break;
    const uchar* d = b + p + 4;
    const qint64 dn = len - 2;
    // JFIF APP0 layout: a 5-byte identifier, a 2-byte version, the units byte at 7, and X and Y
    // density at 8 and 10. dn >= 12 guarantees that all of these are present. Units 0 (aspect
    // ratio only) falls through to the remaining segments.
    if (marker == 0xE0 && dn >= 12 && std::memcmp(d, "JFIF\0", 5) == 0) {
      const uchar units = d[7];
      const uint32_t xd = Be16(d + 8), yd = Be16(d + 10);
      if (xd > 0 && yd > 0) {
        if (units == 1) return {double(xd), double(yd)};
        // Dots per cm: a density of 118 becomes 299.72 dpi.
        if (units == 2) return {xd * 2.54, yd * 2.54};
      }
    } else if (marker == 0xE1 && !haveExif && dn >= 6 && std::memcmp(d, "Exif\0\0", 6) == 0) {
      haveExif = ExifResolution(d + 6, dn - 6, exif);
    }
    // Moves past the marker (2 bytes) and the length-counted body.
    p += 2 + len;
  }
  // With neither source the result is a default-constructed TResolution.
  return haveExif ? exif : TResolution{};
}

// Walks the PNG chunks from just after the signature, looking for pHYs, which must come before the
// image data.
TResolution PngResolution(const QByteArray& bytes) {
  const uchar* b = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  qint64 p = 8;
  while (p + 8 <= n) {
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, 12 + len bytes in all.
    const qint64 len = Be32(b + p);
    const uchar* type = b + p + 4;
    // pHYs may only appear before IDAT, so the search stops at IDAT or IEND.
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0) break;
    if (len < 0 || p + 12 + len > n) break;
    // The pHYs body holds pixels per unit for X and Y, then a unit byte.
    if (std::memcmp(type, "pHYs", 4) == 0 && len >= 9) {
      const uint32_t px = Be32(b + p + 8), py = Be32(b + p + 12);
      // Unit 1 is the metre: 11811 pixels per metre × 0.0254 gives 300.0 dpi. Unit 0 (aspect ratio
      // only) ends the search with no resolution.
      if (b[p + 16] == 1 && px > 0 && py > 0) return {px * 0.0254, py * 0.0254};
      break;
    }
    p += 12 + len;
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// Outer layer and container

qint64 DecodedExportSize(const char* text, qint64 len) {
  // Characters past the last whole group of four are ignored. In the last group a trailing '4'
  // counts as fill and drops one byte, and '4' in both of the last two places drops two. Example:
  // 12 characters give 3 groups, or 9 bytes, and a final group ending in "44" makes that 7. Fewer
  // than four characters give 0.
  const qint64 groups = len / 4;
  if (groups <= 0) return 0;
  const char* last = text + (groups - 1) * 4;
  int fill = 0;
  if (last[3] == '4') fill = last[2] == '4' ? 2 : 1;
  return groups * 3 - fill;
}

// Decodes the whole text in memory; fill characters decode as ordinary digits first, and the
// truncation then removes the bytes they produced.
QByteArray DecodeExportText(const QByteArray& text) {
  const qint64 groups = text.size() / 4;
  QByteArray out(groups * 3, Qt::Uninitialized);
  const char* t = text.constData();
  unsigned char* d = reinterpret_cast<unsigned char*>(out.data());
  for (qint64 g = 0; g < groups; ++g) DecodeGroup(t + g * 4, d + g * 3);
  out.truncate(DecodedExportSize(text.constData(), text.size()));
  return out;
}

// Keeps the text itself; textLen_ is rounded down to whole groups, as in DecodedExportSize.
std::unique_ptr<TExportContainer> TExportContainer::FromText(QByteArray text) {
  std::unique_ptr<TExportContainer> c(new TExportContainer);
  c->textLen_ = text.size() / 4 * 4;
  c->size_ = DecodedExportSize(text.constData(), text.size());
  c->text_ = std::move(text);
  return c;
}

// Reads only the last group to work out the decoded size; the text is read from the open file as
// Read asks for it. The folder check comes first because it gives a plainer message than the open
// error.
std::unique_ptr<TExportContainer> TExportContainer::FromFile(const QString& path, QString* error) {
  auto file = std::make_unique<QFile>(path);
  if (QFileInfo(path).isDir() || !file->open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("Cannot open file \"%1\". %2")
                   .arg(QDir::toNativeSeparators(path),
                        QFileInfo(path).isDir() ? QStringLiteral("It is a folder.") : file->errorString());
    return nullptr;
  }
  std::unique_ptr<TExportContainer> c(new TExportContainer);
  // A partial trailing group is ignored.
  const qint64 len = file->size() / 4 * 4;
  if (len >= 4) {
    char last[4];
    if (!file->seek(len - 4) || file->read(last, 4) != 4) {
      if (error) *error = QStringLiteral("Cannot read file \"%1\". %2").arg(QDir::toNativeSeparators(path), file->errorString());
      return nullptr;
    }
    // Three bytes for each group before the last, plus the last group's own count. Example: 1000
    // characters whose last group ends in one '4' give 249 × 3 + 2 = 749 bytes.
    c->size_ = DecodedExportSize(last, 4) + (len - 4) / 4 * 3;
  }
  // For a file under four characters size_ is not set here.
  c->textLen_ = len;
  // The file stays open for as long as the container exists.
  c->file_ = std::move(file);
  return c;
}

// Offsets and lengths are in text characters. A file-backed container reads into scratch_, so the
// returned pointer is valid only until the next FetchText.
bool TExportContainer::FetchText(qint64 offset, qint64 len, const char*& text) {
  if (offset < 0 || len < 0 || offset + len > textLen_) return false;
  if (!file_) {
    text = text_.constData() + offset;
    return true;
  }
  // scratch_ only grows; it is reused across reads.
  if (scratch_.size() < len) scratch_.resize(len);
  if (!file_->seek(offset) || file_->read(scratch_.data(), len) != len) {
    error_ = file_->errorString();
    // A short read with no I/O error is reported as the file ending early.
    if (error_.isEmpty() || file_->error() == QFileDevice::NoError) error_ = QStringLiteral("The order file ended early");
    return false;
  }
  text = scratch_.constData();
  return true;
}

// Byte k of the decoded stream lies in group k / 3. Example: pos_ 4 and n 5 give groups 1 to 2, so
// 8 characters are fetched from offset 4. Head 1 takes bytes 4 and 5 from group 1, and group 2
// then decodes whole into bytes 6 to 8.
bool TExportContainer::Read(char* dst, qint64 n) {
  // A request beyond Remaining() fails without moving the position.
  if (n < 0 || n > Remaining()) return false;
  if (n == 0) return true;
  const qint64 g0 = pos_ / 3, g1 = (pos_ + n - 1) / 3;
  const char* t = nullptr;
  if (!FetchText(g0 * 4, (g1 - g0 + 1) * 4, t)) return false;
  unsigned char* d = reinterpret_cast<unsigned char*>(dst);
  qint64 left = n;
  unsigned char b[3];
  const qint64 head = pos_ % 3;
  if (head) {
    DecodeGroup(t, b);
    const qint64 take = std::min<qint64>(3 - head, left);
    std::memcpy(d, b + head, size_t(take));
    d += take;
    left -= take;
    t += 4;
  }
  // Whole groups decode straight into the destination.
  for (; left >= 3; left -= 3, d += 3, t += 4) DecodeGroup(t, d);
  if (left > 0) {
    DecodeGroup(t, b);
    std::memcpy(d, b, size_t(left));
  }
  // The position moves only on success; a failed fetch leaves pos_ where it was.
  pos_ += n;
  return true;
}

// out is emptied when the read fails, so callers never see a partly filled buffer.
bool TExportContainer::Read(qint64 n, QByteArray& out) {
  if (n < 0 || n > Remaining()) return false;
  out.resize(n);
  if (Read(out.data(), n)) return true;
  out.clear();
  return false;
}

// ---------------------------------------------------------------------------
// Free helpers

TResolution ReadPictureResolution(const QByteArray& bytes) {
  // Chooses the header parser by the picture's signature; other data has a default resolution.
  switch (PictureKind(bytes)) {
    case TPictureKind::Jpeg: return JpegResolution(bytes);
    case TPictureKind::Png: return PngResolution(bytes);
    default: return {};
  }
}

// Case-sensitive: only ".jpg" is written as a JPEG, and any other name, ".JPG" included, gets PNG
// data.
bool IsJpegPageName(const QString& pageName) { return pageName.endsWith(QStringLiteral(".jpg"), Qt::CaseSensitive); }

// Cuts at the first dot: "a.b.jpg" becomes "a.pdf", and a name with no dot becomes just "pdf".
QString PdfPageName(const QString& pageName) {
  const qsizetype dot = pageName.indexOf(u'.');
  return dot >= 0 ? pageName.left(dot + 1) + QStringLiteral("pdf") : QStringLiteral("pdf");
}

// "p01.jpg" gives "p01"; a name with no dot gives an empty string.
QString MultiPdfLogName(const QString& pageName) {
  const qsizetype dot = pageName.indexOf(u'.');
  return dot >= 0 ? pageName.left(dot) : QString();
}

bool IsPlainPageName(const QString& pageName) { return platform::IsConfinedName(pageName, false); }

// The two sides of the thumbnail always add up to 2000 when the picture's sides sum to more than
// 2000, and to 1000 otherwise; the total is split by the width's share, truncated. Examples:
// 3000×2000 gives 1200×800, and 400×300 is enlarged to 571×429.
QSize ThumbnailSize(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  const float s = float(w) + float(h);
  const float r = float(w) / s;
  const int total = s > 2000.0f ? 2000 : 1000;
  const int nw = int(std::trunc(double(total) * double(r)));
  return QSize(nw, total - nw);
}

// Points = pixels × 72 / dpi; 2480 px at 300 dpi gives 595.2 pt. A zero dpi gives an infinite
// size, which AddPdfPage's range check refuses.
QSizeF PdfPageSize(int w, int h, double dpiX, double dpiY) {
  const float pw = float(qint64(w) * 72) / float(dpiX);
  const float ph = float(qint64(h) * 72) / float(dpiY);
  return QSizeF(pw, ph);
}

// Nine marks on a 3×3 grid of fifths of the picture. Each mark's text is centred on the point
// (j·cw, i·ch) and then pushed right and down by random offsets below one cell. Example: w 1000
// (cw 200), tw 80, j 1, dx 0 give X = 200 + 60 − 100 = 160. random is called three times per mark,
// in the order dx, dy, angle.
QList<TWatermarkMark> PlaceWatermarks(int w, int h, double tw, double th, const std::function<int(int)>& random) {
  QList<TWatermarkMark> marks;
  const int cw = w / 5, ch = h / 5;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const int dx = random(cw);
      const int dy = random(ch);
      const int a = random(360);
      TWatermarkMark m;
      m.X = dx + j * cw + (cw - tw) / 2 - cw / 2;
      m.Y = dy + i * ch + (ch - th) / 2 - ch / 2;
      m.Angle = a;
      marks.append(m);
    }
  return marks;
}

// ---------------------------------------------------------------------------
// PDF document

// Where an image stream's bytes come from: rows of a picture, a byte array,
// or a range of the document's spill file.
struct TPdfDocument::TImageSource {
  // SourceRead uses File when it is set, otherwise Rows when they are not null, otherwise Bytes.
  // Size is the total number of bytes served and Pos the read position; Offset is where this image
  // starts in the spill file.
  QImage Rows;
  qint64 RowBytes = 0;
  QByteArray Bytes;
  QFile* File = nullptr;
  qint64 Offset = 0;
  qint64 Size = 0;
  qint64 Pos = 0;
};

namespace {

using TSource = TPdfDocument::TImageSource;

// libharu read callback: delivers up to *siz bytes from Pos and reports EOF once Size is reached.
HPDF_STATUS SourceRead(HPDF_Stream stream, HPDF_BYTE* ptr, HPDF_UINT* siz) noexcept {
  auto* s = static_cast<TSource*>(stream->attr);
  const qint64 n = std::min<qint64>(*siz, s->Size - s->Pos);
  if (n > 0) {
    if (s->File) {
      const qint64 at = s->Offset + s->Pos;
      // Seeks only when the file is not already at the wanted position, so a sequential read needs
      // no seek. A failure reports zero bytes and sets the stream's error.
      if ((s->File->pos() != at && !s->File->seek(at)) || s->File->read(reinterpret_cast<char*>(ptr), n) != n) {
        *siz = 0;
        return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
      }
    } else if (!s->Rows.isNull()) {
      qint64 done = 0;
      while (done < n) {
        const qint64 at = s->Pos + done;
        // Rows may carry padding at the end of each scanline, so bytes are copied row by row, up
        // to RowBytes. Example: RowBytes 30, Pos 25 and n 10 take 5 bytes from row 0 (from column
        // 25) and 5 from row 1.
        const int row = int(at / s->RowBytes);
        const qint64 col = at % s->RowBytes;
        const qint64 take = std::min(n - done, s->RowBytes - col);
        std::memcpy(ptr + done, s->Rows.constScanLine(row) + col, size_t(take));
        done += take;
      }
    } else {
      std::memcpy(ptr, s->Bytes.constData() + s->Pos, size_t(n));
    }
  }
  s->Pos += std::max<qint64>(n, 0);
  *siz = HPDF_UINT(std::max<qint64>(n, 0));
  return s->Pos >= s->Size ? HPDF_STREAM_EOF : HPDF_OK;
}

// SEEK_END counts pos back from Size. A target outside 0..Size sets an error and leaves Pos
// unchanged.
HPDF_STATUS SourceSeek(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode) noexcept {
  auto* s = static_cast<TSource*>(stream->attr);
  qint64 p = pos;
  if (mode == HPDF_SEEK_CUR) p += s->Pos;
  else if (mode == HPDF_SEEK_END) p = s->Size - pos;
  if (p < 0 || p > s->Size) return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
  s->Pos = p;
  return HPDF_OK;
}

// The position is narrowed to 32 bits; image data is kept under kPdfByteLimit.
HPDF_INT32 SourceTell(HPDF_Stream stream) noexcept { return HPDF_INT32(static_cast<TSource*>(stream->attr)->Pos); }

HPDF_UINT32 SourceSize(HPDF_Stream stream) noexcept { return HPDF_UINT32(static_cast<TSource*>(stream->attr)->Size); }

}  // namespace

// The error handler receives this document, so libharu errors are collected into its Errors list.
TPdfDocument::TPdfDocument(const QString& spillDir) : spillDir_(spillDir) {
  doc_ = HPDF_New(&TForm_Depack::HaruErrorHandler, this);
}

// HPDF_Free runs in the destructor body, before the members are destroyed, so the callback streams
// are gone before sources_ releases what they read.
TPdfDocument::~TPdfDocument() {
  if (doc_) HPDF_Free(doc_);
}

// With a non-null spillDir_, the pixel bytes are appended to one temporary file that all the
// document's images share, which keeps a large multi-page PDF out of memory. Otherwise the source
// keeps a share of the picture or the byte array. Either way the bytes are read only when the
// document is saved.
HPDF_Image TPdfDocument::AddRawImage(const QImage& pixels, const QByteArray& bytes, int w, int h, int components,
                                     QString* reason) {
  auto fail = [&](const QString& why) -> HPDF_Image {
    if (reason) *reason = why;
    return nullptr;
  };
  auto src = std::make_unique<TImageSource>();
  const qint64 rowBytes = qint64(w) * components;
  src->Size = rowBytes * h;
  if (!spillDir_.isNull()) {
    if (!spill_) {
      // A spill folder that does not exist falls back to the system temporary folder.
      const QString dir = QDir(spillDir_).exists() ? spillDir_ : QDir::tempPath();
      auto file = std::make_unique<QTemporaryFile>(QDir(dir).filePath(QStringLiteral("pages-XXXXXX.raw")));
      if (!file->open()) return fail(file->errorString());
      spill_ = std::move(file);
    }
    src->File = spill_.get();
    // Each image is appended at the current end of the file, and its offset is recorded.
    src->Offset = spill_->size();
    if (!spill_->seek(src->Offset)) return fail(spill_->errorString());
    bool ok = true;
    // Padded scanlines are written row by row to drop the padding; a tightly packed picture is
    // written in one call.
    if (!pixels.isNull() && pixels.bytesPerLine() != rowBytes) {
      for (int y = 0; y < h && ok; ++y)
        ok = spill_->write(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes) == rowBytes;
    } else if (!pixels.isNull()) {
      ok = spill_->write(reinterpret_cast<const char*>(pixels.constBits()), src->Size) == src->Size;
    } else {
      ok = spill_->write(bytes.constData(), src->Size) == src->Size;
    }
    // The flush makes the written bytes visible to later reads through the same QFile.
    if (!ok || !spill_->flush()) return fail(spill_->errorString());
  } else if (!pixels.isNull()) {
    src->Rows = pixels;
    src->RowBytes = rowBytes;
  } else {
    src->Bytes = bytes;
  }

  // libharu makes the image object; its stream is then replaced by one that
  // reads our source when the document is saved.
  static const HPDF_BYTE dummy[3] = {0, 0, 0};
  // The 1×1 dummy gives an image object that already has the colour space and 8 bits per
  // component. Width and Height are then overwritten, and its stream is swapped.
  HPDF_Image image = HPDF_LoadRawImageFromMem(doc_, dummy, 1, 1,
                                              components == 1 ? HPDF_CS_DEVICE_GRAY : HPDF_CS_DEVICE_RGB, 8);
  // An empty reason leaves the wording to the caller ("PDF error"); the library's own errors are
  // logged by HaruCheck.
  if (!image) return fail(QString());
  if (HPDF_Dict_AddNumber(image, "Width", w) != HPDF_OK || HPDF_Dict_AddNumber(image, "Height", h) != HPDF_OK)
    return fail(QString());
  // The callback stream lives on the document's memory manager. src stays owned by sources_, so
  // its pointer stays valid for the document's lifetime.
  HPDF_Stream stream = HPDF_CallbackReader_New(image->mmgr, SourceRead, SourceSeek, SourceTell, SourceSize, src.get());
  if (!stream) return fail(QString());
  // The dummy's stream is freed before it is replaced.
  HPDF_Stream_Free(image->stream);
  image->stream = stream;
  sources_.push_back(std::move(src));
  return image;
}

// noexcept, because libharu calls it from C code. A failure to append, such as bad_alloc, is
// recorded as a flag instead.
void TForm_Depack::HaruErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept {
  auto* doc = static_cast<TPdfDocument*>(userData);
  if (!doc) return;
  try {
    doc->Errors.append({errorNo, detailNo});
  } catch (...) {
    doc->ErrorOverflow = true;
  }
}

// Returns true when nothing is pending. Otherwise it logs one ERR line for each error (hex
// ErrorNo), clears the list and the library's error state so that later checks start clean, and
// returns false.
bool TForm_Depack::HaruCheck(TPdfDocument& doc) {
  if (doc.Errors.isEmpty() && !doc.ErrorOverflow) return true;
  // The list is taken out before any event is sent, so errors raised while the events are handled
  // are not lost.
  const QList<TPdfDocument::TError> errors = std::exchange(doc.Errors, {});
  for (const auto& e : errors)
    SendDepackEvent(QStringLiteral("ERR"),
                    platform::Format(QStringLiteral("HaruError!!! ErrorNo: %x, DetailNo: %d"),
                                     static_cast<long long>(e.ErrorNo), static_cast<long long>(e.DetailNo)),
                    QString());
  if (doc.ErrorOverflow)
    SendDepackEvent(QStringLiteral("ERR"), QStringLiteral("HaruError!!! (out of memory)"), QString());
  doc.ErrorOverflow = false;
  if (doc.Handle()) HPDF_ResetError(doc.Handle());
  return false;
}

// ---------------------------------------------------------------------------
// The form

TForm_Depack::TForm_Depack(QWidget* parent) : platform::TForm(QStringLiteral("Form_Depack"), 5000, parent) {
  SetCaption(QStringLiteral("Form_Depack"));
  // The most recently constructed form becomes the global instance.
  Form_Depack = this;
  // Two-page A3 spreads at 300 dpi and larger must decode.
  if (QImageReader::allocationLimit() < 1024) QImageReader::setAllocationLimit(1024);
  // Seeded from the clock, so watermark placement differs between runs.
  generator_.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  // Returns a value in [0, bound) by modulo; a bound of 0 or less gives 0.
  Random = [this](int bound) { return bound <= 0 ? 0 : static_cast<int>(generator_() % static_cast<quint32>(bound)); };
}

TForm_Depack::~TForm_Depack() {
  if (Form_Depack == this) Form_Depack = nullptr;
}

void TForm_Depack::SendDepackEvent(const QString& kind, const QString& text, const QString& value) {
  // With no handler installed, events are dropped.
  if (OnEvent) OnEvent(kind, text, value);
}

// Sum of the UTF-16 code units, wrapping modulo 2^32 and then read as signed; "AB" gives 65 + 66 =
// 131.
int32_t TForm_Depack::LayoutKey(const QString& text) {
  uint32_t sum = 0;
  for (QChar c : text) sum += c.unicode();
  return static_cast<int32_t>(sum);
}

// ---------------------------------------------------------------------------
// Reader

std::unique_ptr<TExportContainer> TForm_Depack::LoadExportFile(const QString& path) {
  // Turns an open failure into an exception, which DepackFiles catches for each file.
  QString error;
  auto c = TExportContainer::FromFile(path, &error);
  if (!c) throw platform::Error(error);
  return c;
}

// A fixed-width field that is read only when all of it remains; otherwise the position stays put
// and the '0' filler makes a numeric field read 0. The text is cut at the first NUL ("12\0\0"
// gives "12") and decoded as Windows-1250.
QString TForm_Depack::ReadField(TExportContainer& container, int width) {
  QByteArray buf(width, '0');
  if (width > 0 && container.Remaining() >= width) container.Read(buf.data(), width);
  const qsizetype nul = buf.indexOf('\0');
  if (nul >= 0) buf.truncate(nul);
  SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
  return platform::FromWindows1250(buf);
}

// Text that is not a number reads as 0.
int TForm_Depack::ReadNumber(TExportContainer& container, int width) {
  return platform::StrToIntDef(ReadField(container, width), 0);
}

// Sets CurrentKey, which every page record of this file uses, then returns the 4-digit page count.
int TForm_Depack::ReadExportHeader(TExportContainer& container) {
  const QString id = ReadField(container, 16);
  CurrentKey = LayoutKey(id);
  const int count = ReadNumber(container, 4);
  SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
  return count;
}

// Layout: a 4-digit seed, (key % modulus) + seed filler bytes, a 16-digit stored length, then the
// picture, whose length is the stored value minus the key. Example: key 1234 and modulus 13 give a
// remainder of 12; seed 5 skips 17 bytes, and a stored 51234 gives 50000 bytes.
bool TForm_Depack::ReadPageRecord(TExportContainer& container, int32_t key, QByteArray& picture, QString& reason) {
  const int seed = ReadNumber(container, 4);
  // A modulus of zero or less falls back to 13, which avoids a division by zero.
  const int modulus = FillerModulus > 0 ? FillerModulus : 13;
  const qint64 filler = qint64(key % modulus) + seed;
  // Filler longer than what remains is not skipped at all.
  if (filler > 0 && filler <= container.Remaining()) container.SetPosition(container.Position() + filler);
  SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
  const qint64 length = qint64(ReadNumber(container, 16)) - key;
  // The range check refuses a misread length before any memory is allocated for it.
  if (length <= 0 || length > container.Remaining()) {
    reason = QStringLiteral("Picture length %1 is out of range (%2 bytes remain)")
                 .arg(QString::number(length), QString::number(container.Remaining()));
    return false;
  }
  if (!container.Read(length, picture)) {
    reason = container.ErrorString();
    return false;
  }
  return true;
}

// reason starts as "Unknown picture format", so a decode that fails without a reason, such as an
// unrecognised signature, logs that. Exceptions are caught here, and any null picture gives one
// ERR line naming logText.
TPagePicture TForm_Depack::ReadPageImage(TExportContainer& container, int32_t key, const QString& logText,
                                         bool preview) {
  QString reason = Lang(5004, kText5004);
  TPagePicture pic;
  try {
    QByteArray bytes;
    if (ReadPageRecord(container, key, bytes, reason)) {
      pic = DecodeImage(bytes, preview, &reason);
      SendDepackEvent(QStringLiteral("PROGRESS"), QString::number(container.Position()), ProgressTotal);
    }
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
    pic = {};
  }
  if (pic.IsNull()) SendDepackEvent(QStringLiteral("ERR"), Lang(5005, kText5005, logText, reason), QString());
  return pic;
}

// A preview yields only a watermarked thumbnail. A full decode also records the header DPI, which
// PdfPageSize and the JPEG writer use.
TPagePicture TForm_Depack::DecodeImage(const QByteArray& bytes, bool preview, QString* reason) {
  TPagePicture pic;
  const TPictureKind kind = PictureKind(bytes);
  if (kind == TPictureKind::None) return pic;
  if (preview) {
    // A new bitmap reports the display's resolution.
    pic.Image = MakeThumbnail(bytes, reason);
    return pic;
  }
  const TResolution res = ReadPictureResolution(bytes);
  pic.DpiX = res.X;
  pic.DpiY = res.Y;
  // Qt's allocation limit is in MiB; 1024 becomes 1,073,741,824 bytes.
  const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
  if (kind == TPictureKind::Jpeg && DecodeJpeg(bytes, jpegBuffer_, limit, nullptr)) {
    // DPI to dots per metre: 300 / 0.0254 gives 11811.
    jpegBuffer_.setDotsPerMeterX(qRound(res.X / 0.0254));
    jpegBuffer_.setDotsPerMeterY(qRound(res.Y / 0.0254));
    pic.Image = jpegBuffer_;
    return pic;
  }
  // PNG pages, and JPEG pages libjpeg leaves to the general reader (CMYK).
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, kind == TPictureKind::Jpeg ? "jpeg" : "png");
  // EXIF orientation is not applied; the page keeps the pixels as stored.
  reader.setAutoTransform(false);
  if (!reader.read(&pic.Image)) {
    pic.Image = QImage();
    return pic;
  }
  // Embedded colour profiles are not applied; keep none in the output.
  if (pic.Image.colorSpace().isValid()) pic.Image.setColorSpace(QColorSpace());
  return pic;
}

// ---------------------------------------------------------------------------
// Previews

QString TForm_Depack::WatermarkFamily() {
  // Checked once, on the first call, because the result is a static local.
  static const QString family = QFontDatabase::hasFamily(QStringLiteral("Times New Roman"))
                                    ? QStringLiteral("Times New Roman")
                                    : QStringLiteral("Liberation Serif");
  return family;
}

// reader.size() comes from the header without a full decode. Enlarging and the final exact size
// are both done by scaling after the read; since the target already has the picture's proportions,
// ignoring the aspect ratio does not distort it.
QImage TForm_Depack::MakeThumbnail(const QByteArray& bytes, QString* reason) {
  const TPictureKind kind = PictureKind(bytes);
  if (kind == TPictureKind::None) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, kind == TPictureKind::Jpeg ? "jpeg" : "png");
  reader.setAutoTransform(false);
  const QSize full = reader.size();
  const QSize target = ThumbnailSize(full.width(), full.height());
  if (target.isEmpty()) return {};
  // The JPEG decoder reduces while decoding, far cheaper than a full decode.
  if (kind == TPictureKind::Jpeg && target.width() < full.width() && target.height() < full.height())
    reader.setScaledSize(target);
  QImage page;
  if (!reader.read(&page)) return {};
  if (page.size() != target) page = page.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (page.isNull()) return {};
  QImage thumb = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The decoded page is released before painting, which lowers peak memory.
  page = QImage();
  if (thumb.isNull()) return {};
  thumb.setColorSpace(QColorSpace());
  {
    // The painter is scoped so that it ends before the thumbnail is returned.
    QPainter g(&thumb);
    DrawWatermark(g, thumb.width(), thumb.height());
  }
  (void)reason;
  return thumb;
}

// The font is h/20 points at 96 dpi; an 800-pixel-high thumbnail gets 40 pt, or 53 px. The text
// stays horizontal; only the gradient, from translucent white to translucent black, follows each
// mark's angle. The painter state is saved and restored around the marks.
void TForm_Depack::DrawWatermark(QPainter& g, int w, int h) {
  const int points = h / 20;
  if (points < 1) return;  // no font of size 0: the marks are not drawn
  QFont font(WatermarkFamily());
  font.setBold(true);
  // Points on a bitmap of 96 dots per inch.
  font.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0)));
  const QFontMetricsF fm(font);
  const QString text = QStringLiteral("VIEW");
  const double tw = fm.horizontalAdvance(text);
  const double th = fm.height();
  const QColor c1(255, 255, 255, 200), c2(0, 0, 0, 100);
  g.save();
  g.setFont(font);
  g.setRenderHint(QPainter::TextAntialiasing, true);
  g.setRenderHint(QPainter::Antialiasing, true);
  for (const TWatermarkMark& m : PlaceWatermarks(w, h, tw, th, Random)) {
    // The gradient's ends lie on lines through the rectangle's outermost
    // corners, at the angle as given (not stretched with the rectangle).
    const double rad = m.Angle * M_PI / 180.0;
    const double cx = m.X + tw / 2, cy = m.Y + th / 2;
    // Half the length of the rectangle's extent along the angle; at 0° it is tw/2.
    const double half = (std::abs(tw * std::cos(rad)) + std::abs(th * std::sin(rad))) / 2;
    QLinearGradient grad(cx - std::cos(rad) * half, cy - std::sin(rad) * half, cx + std::cos(rad) * half,
                         cy + std::sin(rad) * half);
    grad.setColorAt(0, c1);
    grad.setColorAt(1, c2);
    // drawText paints the glyphs with the pen, so the gradient goes on the pen's brush.
    g.setPen(QPen(QBrush(grad), 1));
    g.drawText(QRectF(m.X, m.Y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  }
  g.restore();
}

// ---------------------------------------------------------------------------
// Writers

// The refused page's record is still read past, so the next page starts where it should.
void TForm_Depack::RefusePage(TExportContainer& container, const QString& logText) {
  // The record is read with this file's CurrentKey; what it returns is not used.
  QByteArray skipped;
  QString reason;
  ReadPageRecord(container, CurrentKey, skipped, reason);
  PageFailed(logText, QStringLiteral("the page name is not a plain file name"));
}

void TForm_Depack::PageFailed(const QString& logText, const QString& reason) {
  SendDepackEvent(QStringLiteral("ERR"), Lang(5006, kText5006, logText, reason), QString());
}

// QSaveFile replaces the target only on commit, and cancelWriting leaves any earlier file
// untouched. JPEG pages are re-encoded at quality 75 with the page's DPI; all other pages are
// written as PNG.
bool TForm_Depack::WritePicture(const TPagePicture& picture, const QString& path, bool jpeg, QString& reason) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    reason = file.errorString();
    return false;
  }
  if (jpeg) {
    // The encoder's default quality, as a new JPEG of the page.
    QByteArray bytes;
    if (!EncodeJpeg(picture.Image, 75, picture.DpiX, picture.DpiY, bytes, &reason)) {
      file.cancelWriting();
      return false;
    }
    if (file.write(bytes) != bytes.size()) {
      reason = file.errorString();
      file.cancelWriting();
      return false;
    }
  } else {
    QImageWriter writer(&file, "png");
    if (!writer.write(picture.Image)) {
      reason = writer.errorString();
      file.cancelWriting();
      return false;
    }
  }
  if (!file.commit()) {
    reason = file.errorString();
    return false;
  }
  return true;
}

// The name is appended to DestDir as it stands, so DestDir must end with a separator. A refused
// name still consumes its record, and a run stopped during the decode writes nothing.
void TForm_Depack::WritePageImage(TExportContainer& container, const TDepackParam& param) {
  const QString name = ReadField(container, 32);
  const QString path = param.DestDir + name;
  const QString logText = CurrentFile + QStringLiteral("  ->  ") + path;
  if (!IsPlainPageName(name)) {
    RefusePage(container, logText);
    return;
  }
  TPagePicture pic = ReadPageImage(container, CurrentKey, logText, param.Preview);
  if (pic.IsNull() || !Running) return;
  QString reason;
  if (WritePicture(pic, path, IsJpegPageName(name), reason))
    SendDepackEvent(QStringLiteral("OK"), Lang(5002, kText5002, logText), QString());
  else
    PageFailed(logText, reason);
}

// Each page becomes its own PDF. The document is built without naming a spill folder, and both the
// name as read and the derived PDF name must pass the plain-name check.
void TForm_Depack::WritePagePdf(TExportContainer& container, const TDepackParam& param) {
  const QString name = ReadField(container, 32);
  const QString outName = PdfPageName(name);
  const QString path = param.DestDir + outName;
  const QString logText = CurrentFile + QStringLiteral("  ->  ") + path;
  if (!IsPlainPageName(name) || !IsPlainPageName(outName)) {
    RefusePage(container, logText);
    return;
  }
  TPagePicture pic = ReadPageImage(container, CurrentKey, logText, param.Preview);
  if (pic.IsNull() || !Running) return;
  TPdfDocument doc;
  QString reason;
  bool ok = doc.IsValid();
  if (!ok) {
    HaruCheck(doc);
    reason = QStringLiteral("no PDF document could be made");
  }
  // The && order adds the info only once the page is in, and skips both after a failure.
  ok = ok && AddPdfPage(doc, pic, param, &reason) && SetPdfInfo(doc, outName);
  // Drops this function's share of the pixels before the save.
  pic = {};
  if (ok && SavePdfFile(doc, path, &reason))
    SendDepackEvent(QStringLiteral("OK"), Lang(5002, kText5002, logText), QString());
  else
    PageFailed(logText, reason.isEmpty() ? QStringLiteral("PDF error") : reason);
}

// The name serves only as log text here, so it is not checked; the page goes into the run's shared
// document.
void TForm_Depack::AddPageToMultiPdf(TExportContainer& container, const TDepackParam& param, TPdfDocument& doc) {
  const QString name = ReadField(container, 32);
  const QString logText = CurrentFile + QStringLiteral("  ->  ") + MultiPdfLogName(name);
  TPagePicture pic = ReadPageImage(container, CurrentKey, logText, param.Preview);
  if (pic.IsNull() || !Running) return;
  QString reason;
  if (AddPdfPage(doc, pic, param, &reason))
    SendDepackEvent(QStringLiteral("OK"), Lang(5002, kText5002, logText), QString());
  else
    PageFailed(logText, reason.isEmpty() ? QStringLiteral("PDF error") : reason);
}

// Takes ownership. A stopped run saves nothing; either way the reset frees the document and its
// spill file.
void TForm_Depack::SaveMultiPdf(std::unique_ptr<TPdfDocument> doc, const TDepackParam& param) {
  if (Running && doc && doc->IsValid()) {
    const QString path = param.DestDir + param.MultiPdfName;
    QString reason;
    if (SetPdfInfo(*doc, param.MultiPdfName) && SavePdfFile(*doc, path, &reason))
      SendDepackEvent(QStringLiteral("OK"), Lang(5003, kText5003, path), QString());
    else
      PageFailed(path, reason.isEmpty() ? QStringLiteral("PDF error") : reason);
  }
  doc.reset();
}

// The page size in points comes from the pixels and the DPI, the pixels are converted to the
// image's colour layout, the byte budget is checked, and then the image (with an optional soft
// mask) is drawn to fill a page of exactly that size.
bool TForm_Depack::AddPdfPage(TPdfDocument& doc, const TPagePicture& picture, const TDepackParam& param,
                              QString* reason) {
  (void)param;
  const QImage& src = picture.Image;
  const int w = src.width(), h = src.height();
  if (w <= 0 || h <= 0) return false;

  // libharu refuses page sides outside 3 to 14400 points, but only after
  // the page has joined the document; such a page is refused beforehand.
  const QSizeF size = PdfPageSize(w, h, picture.DpiX, picture.DpiY);
  // Written as a negated range so that a NaN size is refused too.
  if (!(size.width() >= 3 && size.width() <= 14400 && size.height() >= 3 && size.height() <= 14400)) {
    if (reason)
      *reason = QStringLiteral("the page size %1 x %2 points is outside 3 to 14400 points")
                    .arg(QString::number(size.width(), 'f', 1), QString::number(size.height(), 'f', 1));
    return false;
  }

  // The page holds exactly the decoded pixels: grey stays grey, colour goes
  // as RGB, and alpha (when any pixel is not opaque) as a soft mask.
  QImage pixels;
  QByteArray rgb, alpha;
  int components = 3;
  // Indexed and mono pictures count as grey only when every palette entry is grey and there is no
  // alpha.
  const bool grey = src.format() == QImage::Format_Grayscale8 || src.format() == QImage::Format_Grayscale16 ||
                    ((src.format() == QImage::Format_Indexed8 || src.format() == QImage::Format_Mono ||
                      src.format() == QImage::Format_MonoLSB) &&
                     !src.hasAlphaChannel() && src.isGrayscale());
  if (grey) {
    components = 1;
    pixels = src.format() == QImage::Format_Grayscale8 ? src : src.convertToFormat(QImage::Format_Grayscale8);
  } else if (src.hasAlphaChannel()) {
    // Alpha pictures are split into packed RGB bytes and a separate alpha plane.
    const QImage rgba = src.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) return false;
    rgb.resize(qsizetype(w) * h * 3);
    alpha.resize(qsizetype(w) * h);
    uchar* p = reinterpret_cast<uchar*>(rgb.data());
    uchar* a = reinterpret_cast<uchar*>(alpha.data());
    uchar all = 255;
    for (int y = 0; y < h; ++y) {
      const uchar* s = rgba.constScanLine(y);
      for (int x = 0; x < w; ++x, s += 4) {
        p[0] = s[0];
        p[1] = s[1];
        p[2] = s[2];
        p += 3;
        all &= s[3];
        *a++ = s[3];
      }
    }
    // AND-ing every alpha byte leaves 255 only when all of them are 255; a fully opaque picture
    // then has no mask.
    if (all == 255) alpha.clear();
  } else if (src.format() == QImage::Format_RGB888) {
    // Its scanlines may be padded; AddRawImage writes or reads them row by row.
    pixels = src;
  } else if (src.format() == QImage::Format_RGB32) {
    // Into the reused buffer: a fresh one per page costs more than the copy.
    if (rgbBuffer_.size() != src.size() || !rgbBuffer_.isDetached())
      rgbBuffer_ = QImage(src.size(), QImage::Format_RGB888);
    if (rgbBuffer_.isNull()) return false;
    uchar* d = rgbBuffer_.bits();
    const qsizetype stride = rgbBuffer_.bytesPerLine();
    for (int y = 0; y < h; ++y) {
      const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      uchar* p = d + y * stride;
      for (int x = 0; x < w; ++x, p += 3) {
        // QRgb is 0xAARRGGBB: the bytes go out as R, G, B, and alpha is dropped.
        p[0] = uchar(s[x] >> 16);
        p[1] = uchar(s[x] >> 8);
        p[2] = uchar(s[x]);
      }
    }
    pixels = rgbBuffer_;
  } else {
    pixels = src.convertToFormat(QImage::Format_RGB888);
  }
  if (pixels.isNull() && rgb.isEmpty()) return false;

  // An A4 page at 300 dpi (2480×3508 RGB) counts 26,099,520 bytes, so about 79 such pages fit the
  // limit.
  const qint64 bytes = qint64(w) * h * components + alpha.size();
  if (doc.ImageBytes + bytes > kPdfByteLimit) {
    if (reason) *reason = QStringLiteral("the PDF file would exceed 2 GB");
    return false;
  }
  // The packed bytes are used only on the alpha path, where pixels is null.
  HPDF_Image image = doc.AddRawImage(pixels, rgb, w, h, components, reason);
  // Releases the local shares; an in-memory source keeps its own.
  pixels = QImage();
  rgb = QByteArray();
  // HaruCheck comes first, so pending errors are logged even when an image was returned.
  if (!HaruCheck(doc) || !image) return false;
  if (!alpha.isEmpty()) {
    HPDF_Image mask = doc.AddRawImage(QImage(), alpha, w, h, 1, reason);
    if (!HaruCheck(doc) || !mask) return false;
    HPDF_Image_AddSMask(image, mask);
    if (!HaruCheck(doc)) return false;
  }
  // The page is added only after its images have succeeded, and the counters move only once the
  // page exists.
  HPDF_Page page = HPDF_AddPage(doc.Handle());
  if (!HaruCheck(doc) || !page) return false;
  doc.ImageBytes += bytes;
  ++doc.PageCount;
  HPDF_Page_SetWidth(page, HPDF_REAL(size.width()));
  HPDF_Page_SetHeight(page, HPDF_REAL(size.height()));
  // The image is drawn from the origin, filling the whole page.
  HPDF_Page_DrawImage(page, image, 0, 0, HPDF_REAL(size.width()), HPDF_REAL(size.height()));
  return HaruCheck(doc);
}

bool TForm_Depack::SetPdfInfo(TPdfDocument& doc, const QString& title) {
  // The title goes to libharu as Windows-1250 bytes.
  HPDF_SetInfoAttr(doc.Handle(), HPDF_INFO_TITLE, platform::ToWindows1250(title).constData());
  HPDF_SetInfoAttr(doc.Handle(), HPDF_INFO_SUBJECT, "Tessaline");
  HPDF_SetInfoAttr(doc.Handle(), HPDF_INFO_PRODUCER, "Vantor :: Folivo");
  return HaruCheck(doc);
}

// Saves to a hidden temporary file in the target's folder, checks its size and fixes its
// permissions, then renames it over the target; on any failure the temporary file removes itself.
bool TForm_Depack::SavePdfFile(TPdfDocument& doc, const QString& path, QString* reason) {
  const QFileInfo target(path);
  QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  temp.setAutoRemove(true);
  if (!temp.open()) {
    if (reason) *reason = temp.errorString();
    return false;
  }
  const QString tempPath = temp.fileName();
  // Closed so that libharu can open the file by its name.
  temp.close();
  const HPDF_STATUS saved = HPDF_SaveToFile(doc.Handle(), QFile::encodeName(tempPath).constData());
  if (!HaruCheck(doc) || saved != HPDF_OK) {
    if (reason) *reason = QStringLiteral("the PDF could not be saved");
    return false;
  }
  // A file over the signed 32-bit offset range is refused and removed.
  if (QFileInfo(tempPath).size() > kPdfFileLimit) {
    if (reason) *reason = QStringLiteral("the PDF file would exceed 2 GB");
    return false;
  }
  // A temporary file is private to its owner; the PDF gets the permissions
  // of any other file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(QFile::encodeName(tempPath).constData(), 0666 & ~mask);
  // The temporary file lies in the target's folder, so a POSIX rename replaces any existing target
  // in one step.
  if (::rename(QFile::encodeName(tempPath).constData(), QFile::encodeName(path).constData()) != 0) {
    if (reason) *reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  // The file now lives at path, so QTemporaryFile must not try to remove it.
  temp.setAutoRemove(false);
  return true;
}

// ---------------------------------------------------------------------------
// The run

void TForm_Depack::DepackPages(TExportContainer& container, int pageCount, const TDepackParam& param,
                               TPdfDocument* doc) {
  // A stop (Running cleared) ends the loop before the next page.
  for (int page = 1; page <= pageCount && Running; ++page) {
    // A count beyond the data would only repeat the same failure page after
    // page: one line says where the file ends.
    if (container.Remaining() < kMinPageRecord) {
      SendDepackEvent(QStringLiteral("ERR"), Lang(5007, kText5007, CurrentFile, page, pageCount), QString());
      break;
    }
    switch (param.OutputFormat) {
      case 0: WritePageImage(container, param); break;
      case 1: WritePagePdf(container, param); break;
      case 2:
        if (doc) AddPageToMultiPdf(container, param, *doc);
        break;
      default: break;
    }
  }
  // A closing progress event at 100 of 100 is sent for every file, even after an early break.
  SendDepackEvent(QStringLiteral("PROGRESS"), QStringLiteral("100"), QStringLiteral("100"));
}

// The run's entry point. An invalid output format ends it at once, and a file that cannot be
// opened is logged while the others continue. Any other exception ends the whole run, and the
// multi-page document is dropped unsaved.
void TForm_Depack::DepackFiles(const QStringList& files, const TDepackParam& param, TDepackEvent onEvent) {
  OnEvent = std::move(onEvent);
  Running = true;
  const QString errorPrefix = QStringLiteral("Depack error: ");
  std::unique_ptr<TPdfDocument> doc;
  try {
    if (param.OutputFormat < 0 || param.OutputFormat > 2) {
      SendDepackEvent(QStringLiteral("ERR"), errorPrefix + Lang(5008, kText5008, param.OutputFormat), QString());
      Running = false;
      return;
    }
    if (param.OutputFormat == 2) {
      // Multi-page pages spill to TempDir, or to the system temporary folder when it is empty.
      doc = std::make_unique<TPdfDocument>(param.TempDir.isEmpty() ? QDir::tempPath() : param.TempDir);
      if (!doc->IsValid()) {
        HaruCheck(*doc);
        throw platform::Error(QStringLiteral("no PDF document could be made"));
      }
    }
    for (const QString& file : files) {
      if (!Running) break;
      CurrentFile = file;
      std::unique_ptr<TExportContainer> container;
      try {
        container = LoadExportFile(file);
      } catch (const std::exception& e) {
        // The other files still go through; a multi-page PDF keeps their pages.
        SendDepackEvent(QStringLiteral("ERR"), errorPrefix + QString::fromUtf8(e.what()), QString());
        SendDepackEvent(QStringLiteral("NEXTFILE"), QString(), QString());
        continue;
      }
      // The progress total is the decoded size × 3 / 2; 1,000,000 decoded bytes give "1500000".
      ProgressTotal = QString::number(container->Size() * 3 / 2);
      const int pages = ReadExportHeader(*container);
      DepackPages(*container, pages, param, doc.get());
      SendDepackEvent(QStringLiteral("NEXTFILE"), QString(), QString());
    }
    // The shared document is saved once, after every file.
    if (doc) SaveMultiPdf(std::move(doc), param);
  } catch (...) {
    // Frees the document and its spill file before the error is reported.
    doc.reset();
    SendDepackEvent(QStringLiteral("ERR"), errorPrefix + platform::CurrentExceptionMessage(), QString());
  }
  // Cleared on every path out except the invalid-format return, which clears it itself.
  Running = false;
}

}  // namespace orderextractor

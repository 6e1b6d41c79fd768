/*
 * Turns page pictures into PDF image streams through libharu. PixelPlanes reduces a QImage to a
 * grey or RGB plane plus an optional alpha plane, and DeflatePlane compresses a plane with the PNG
 * Up predictor. TPdfDocument lets libharu build each image dictionary, then swaps its stream for a
 * callback reader over a TImageSource: bytes in memory, or a range of one spill file shared by
 * every image. The sources stay owned by the document until it is destroyed, because the readers
 * run only when the document is saved. libharu's errors reach the document through ErrorHandler.
 */
#include "orderextractor/pdf/pdfdocument.h"

#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>
#include <zlib.h>

#include <QDir>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>

namespace orderextractor {

// Points are pixels * 72 / dpi, computed in float: 2480 pixels at 300 dpi give 595.2 points.
QSizeF PdfPageSize(int w, int h, double dpiX, double dpiY) {
  const float pw = float(qint64(w) * 72) / float(dpiX);
  const float ph = float(qint64(h) * 72) / float(dpiY);
  return QSizeF(pw, ph);
}

// ---------------------------------------------------------------------------
// Pixel planes

TPixelPlanes PixelPlanes(const QImage& src, QImage* buffer) {
  TPixelPlanes planes;
  const int w = src.width(), h = src.height();
  // A picture with no pixels gives null planes.
  if (w <= 0 || h <= 0) return planes;
  const QImage::Format f = src.format();
  // Grey stays grey, colour goes as RGB, alpha (when any pixel is not
  // opaque) as a separate plane.
  const bool grey = f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16 ||
                    ((f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB) &&
                     !src.hasAlphaChannel() && src.isGrayscale());
  // Indexed and mono pictures count as grey only when every palette entry is grey and none is
  // transparent.
  if (grey) {
    planes.Colour = f == QImage::Format_Grayscale8 ? src : src.convertToFormat(QImage::Format_Grayscale8);
  } else if (src.hasAlphaChannel()) {
    const QImage rgba = src.convertToFormat(QImage::Format_RGBA8888);
    QImage rgb(w, h, QImage::Format_RGB888), alpha(w, h, QImage::Format_Grayscale8);
    if (rgba.isNull() || rgb.isNull() || alpha.isNull()) return {};
    // `all` ANDs every alpha byte, so it stays 255 only if each pixel is fully opaque (255 & 254 =
    // 254); only then is the alpha plane dropped.
    uchar all = 255;
    for (int y = 0; y < h; ++y) {
      const uchar* s = rgba.constScanLine(y);
      uchar* p = rgb.scanLine(y);
      uchar* a = alpha.scanLine(y);
      for (int x = 0; x < w; ++x, s += 4, p += 3) {
        p[0] = s[0];
        p[1] = s[1];
        p[2] = s[2];
        all &= s[3];
        a[x] = s[3];
      }
    }
    planes.Colour = rgb;
    if (all != 255) planes.Alpha = alpha;
  } else if (f == QImage::Format_RGB888) {
    // Assigning the QImage shares its pixels rather than copying them.
    planes.Colour = src;
  } else if (f == QImage::Format_RGB32 && buffer) {
    // Into the reused buffer: a fresh one per page costs more than the copy.
    if (buffer->size() != src.size() || buffer->format() != QImage::Format_RGB888 || !buffer->isDetached())
      *buffer = QImage(src.size(), QImage::Format_RGB888);
    if (buffer->isNull()) return {};
    for (int y = 0; y < h; ++y) {
      // An RGB32 pixel is 0xffRRGGBB: the shifts pick out R, G and B, and the top byte is ignored.
      const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
      uchar* p = buffer->scanLine(y);
      for (int x = 0; x < w; ++x, p += 3) {
        p[0] = uchar(s[x] >> 16);
        p[1] = uchar(s[x] >> 8);
        p[2] = uchar(s[x]);
      }
    }
    // Colour now shares the buffer's pixels. While a caller still holds these planes, the buffer
    // is not detached, so the next call allocates a new one instead of overwriting pixels in use.
    planes.Colour = *buffer;
  } else {
    planes.Colour = src.convertToFormat(QImage::Format_RGB888);
  }
  // Any of the conversions above can fail and leave a null image.
  if (planes.Colour.isNull()) return {};
  return planes;
}

QByteArray DeflatePlane(const QImage& plane, QString* reason) {
  auto fail = [&](const char* why) {
    if (reason) *reason = QString::fromLatin1(why);
    return QByteArray();
  };
  const int w = plane.width(), h = plane.height();
  // Three components are accepted only as RGB888; any other non-grey format is refused below.
  const int components = plane.format() == QImage::Format_Grayscale8 ? 1 : 3;
  if (w <= 0 || h <= 0 || (components == 3 && plane.format() != QImage::Format_RGB888))
    return fail("no picture to compress");
  // Each row is fed with one filter byte in front of it, so the input is (rowBytes + 1) * h bytes.
  const qint64 rowBytes = qint64(w) * components;
  z_stream z{};
  // The fastest level: photographs gain little from more effort, and a run
  // of hundreds of pages must not wait for it.
  if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) return fail("the compressor could not start");
  QByteArray out;
  const qint64 bound = qint64(deflateBound(&z, uLong((rowBytes + 1) * h)));
  // The first output buffer is the smaller of zlib's bound and half the input plus 1 KiB: a 1000 x
  // 1000 RGB plane has 3,001,000 input bytes and starts with 1,501,524. It grows below when full.
  out.resize(qsizetype(std::min<qint64>(bound, (rowBytes + 1) * h / 2 + 1024)));
  std::vector<uchar> row(size_t(rowBytes + 1));
  // Only bytes from index 1 on are rewritten per row, so this filter byte holds for every row.
  row[0] = 2;  // PNG predictor "Up": each byte minus the one above it
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  for (int y = 0; y < h; ++y) {
    const uchar* cur = plane.constScanLine(y);
    // The first row goes raw: Up against a row of zeros above leaves it unchanged.
    if (y == 0) {
      std::memcpy(row.data() + 1, cur, size_t(rowBytes));
    } else {
      const uchar* up = plane.constScanLine(y - 1);
      // The difference wraps modulo 256, as the predictor expects.
      for (qint64 i = 0; i < rowBytes; ++i) row[size_t(i + 1)] = uchar(cur[i] - up[i]);
    }
    z.next_in = row.data();
    z.avail_in = uInt(row.size());
    // Z_FINISH only with the last row, so the stream ends exactly after h rows.
    const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
    for (;;) {
      if (z.avail_out == 0) {
        const qsizetype done = out.size();
        // Grows by half the output so far, at least 64 KiB.
        out.resize(done + std::max<qsizetype>(done / 2, 65536));
        if (out.size() <= done) {
          deflateEnd(&z);
          return fail("out of memory");
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        z.avail_out = uInt(out.size() - done);
      }
      const int rc = deflate(&z, flush);
      if (rc == Z_STREAM_END) break;
      // Z_BUF_ERROR only means no progress this call, for want of output room; the loop then grows
      // the buffer.
      if (rc != Z_OK && rc != Z_BUF_ERROR) {
        deflateEnd(&z);
        return fail("the compressor failed");
      }
      // A middle row is done once all its input is taken; the last row keeps looping until
      // Z_STREAM_END.
      if (flush == Z_NO_FLUSH && z.avail_in == 0) break;
    }
  }
  // Drops the unused tail of the buffer.
  out.truncate(qsizetype(z.total_out));
  deflateEnd(&z);
  return out;
}

QByteArray PdfTextString(const QString& text) {
  bool ascii = true;
  for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
  if (ascii) return text.toLatin1();
  // Each QChar is one UTF-16 code unit, written high byte first after the FE FF mark: "é" gives FE
  // FF 00 E9.
  QByteArray out("\xFE\xFF", 2);
  for (QChar c : text) {
    out.append(char(c.unicode() >> 8));
    out.append(char(c.unicode() & 0xFF));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Image streams

// Where an image stream's bytes come from: a byte array, or a range of the
// document's spill file.
struct TPdfDocument::TImageSource {
  // The image's bytes when there is no spill file.
  QByteArray Bytes;
  // The document's spill file, not owned; null means `Bytes` is read.
  QFile* File = nullptr;
  // Where this image's bytes start in the spill file.
  qint64 Offset = 0;
  qint64 Size = 0;
  // Read position, counted from `Offset`, from 0 to `Size`.
  qint64 Pos = 0;
};

namespace {

using TSource = TPdfDocument::TImageSource;

// Copies up to *siz bytes from `Pos` on and reports EOF once `Pos` reaches `Size`.
HPDF_STATUS SourceRead(HPDF_Stream stream, HPDF_BYTE* ptr, HPDF_UINT* siz) noexcept {
  auto* s = static_cast<TSource*>(stream->attr);
  const qint64 n = std::min<qint64>(*siz, s->Size - s->Pos);
  if (n > 0) {
    if (s->File) {
      const qint64 at = s->Offset + s->Pos;
      // The file is shared by all sources, so it is sought only when another read has moved it;
      // consecutive reads of one image continue in place.
      if ((s->File->pos() != at && !s->File->seek(at)) || s->File->read(reinterpret_cast<char*>(ptr), n) != n) {
        *siz = 0;
        return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
      }
    } else {
      std::memcpy(ptr, s->Bytes.constData() + s->Pos, size_t(n));
    }
  }
  s->Pos += std::max<qint64>(n, 0);
  *siz = HPDF_UINT(std::max<qint64>(n, 0));
  return s->Pos >= s->Size ? HPDF_STREAM_EOF : HPDF_OK;
}

HPDF_STATUS SourceSeek(HPDF_Stream stream, HPDF_INT pos, HPDF_WhenceMode mode) noexcept {
  auto* s = static_cast<TSource*>(stream->attr);
  qint64 p = pos;
  if (mode == HPDF_SEEK_CUR) p += s->Pos;
  else if (mode == HPDF_SEEK_END) p = s->Size - pos;
  // Positions outside 0 .. Size are refused and `Pos` is left unchanged.
  if (p < 0 || p > s->Size) return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
  s->Pos = p;
  return HPDF_OK;
}

HPDF_INT32 SourceTell(HPDF_Stream stream) noexcept { return HPDF_INT32(static_cast<TSource*>(stream->attr)->Pos); }

HPDF_UINT32 SourceSize(HPDF_Stream stream) noexcept { return HPDF_UINT32(static_cast<TSource*>(stream->attr)->Size); }

// libharu drops a "Filter" entry from a stream it does not compress itself,
// so the entry of our already compressed streams is written here, inside
// the image's dictionary.
HPDF_STATUS WriteFlateFilter(HPDF_Dict, HPDF_Stream stream) noexcept {
  // Runs while libharu writes the image dictionary, adding the entry it would otherwise drop.
  return HPDF_Stream_WriteStr(stream, "/Filter /FlateDecode\012");
}

}  // namespace

TPdfDocument::TPdfDocument(const QString& spillDir) : spillDir_(spillDir) {
  // HPDF_New may fail and leave doc_ null (see IsValid). libharu keeps `this` for its error
  // callback, so the object cannot be copied.
  doc_ = HPDF_New(&TPdfDocument::ErrorHandler, this);
}

TPdfDocument::~TPdfDocument() {
  if (doc_) HPDF_Free(doc_);
}

void TPdfDocument::ErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept {
  auto* doc = static_cast<TPdfDocument*>(userData);
  if (!doc) return;
  // The append may throw, and no exception may pass back into libharu; a lost error is kept as
  // ErrorOverflow.
  try {
    doc->Errors.append({errorNo, detailNo});
  } catch (...) {
    doc->ErrorOverflow = true;
  }
}

HPDF_Image TPdfDocument::AddFlateImage(const QByteArray& deflated, int w, int h, int components, QString* reason,
                                       const QByteArray& palette) {
  // A palette needs one index component, whole RGB triples and at most 256 entries (768 bytes).
  if (!palette.isEmpty() && (components != 1 || palette.size() % 3 != 0 || palette.size() > 768)) {
    if (reason) *reason = QStringLiteral("bad palette");
    return nullptr;
  }
  HPDF_Image image = AddStoredImage(deflated, w, h, components, reason);
  if (!image) return nullptr;
  // Predictor 15: each row starts with its own PNG filter type, as PNG rows do.
  HPDF_Dict parms = HPDF_Dict_New(image->mmgr);
  // These parameters tell the reader how to undo the row filters: Colors and Columns must match
  // the rows as compressed. Failures here set no `reason`; libharu's errors are recorded by the
  // handler.
  if (!parms || HPDF_Dict_AddNumber(parms, "Predictor", 15) != HPDF_OK ||
      HPDF_Dict_AddNumber(parms, "Colors", components) != HPDF_OK ||
      HPDF_Dict_AddNumber(parms, "BitsPerComponent", 8) != HPDF_OK ||
      HPDF_Dict_AddNumber(parms, "Columns", w) != HPDF_OK || HPDF_Dict_Add(image, "DecodeParms", parms) != HPDF_OK)
    return nullptr;
  if (!palette.isEmpty()) {
    // [/Indexed /DeviceRGB highest-index <RGB triples>]
    HPDF_Array space = HPDF_Array_New(image->mmgr);
    HPDF_Binary lookup = HPDF_Binary_New(image->mmgr, reinterpret_cast<HPDF_BYTE*>(const_cast<char*>(palette.constData())),
                                         HPDF_UINT(palette.size()));
    if (!space || !lookup || HPDF_Array_AddName(space, "Indexed") != HPDF_OK ||
        HPDF_Array_AddName(space, "DeviceRGB") != HPDF_OK ||
        HPDF_Array_AddNumber(space, HPDF_INT32(palette.size() / 3 - 1)) != HPDF_OK ||
        HPDF_Array_Add(space, lookup) != HPDF_OK || HPDF_Dict_Add(image, "ColorSpace", space) != HPDF_OK)
      return nullptr;
  }
  // AddStoredImage refused any image that already had a write_fn, so this does not displace one of
  // libharu's.
  image->write_fn = WriteFlateFilter;
  return image;
}

HPDF_Image TPdfDocument::AddJpegImage(const QByteArray& jpeg, int w, int h, int components, QString* reason) {
  HPDF_Image image = AddStoredImage(jpeg, w, h, components, reason);
  // Set after AddStoredImage chose FILTER_NONE; the bytes still go out as stored, only named
  // DCTDecode.
  if (image) image->filter = HPDF_STREAM_FILTER_DCT_DECODE;  // written as stored, named DCTDecode
  return image;
}

HPDF_Image TPdfDocument::AddStoredImage(const QByteArray& stored, int w, int h, int components, QString* reason) {
  auto fail = [&](const QString& why) -> HPDF_Image {
    if (reason && !why.isEmpty()) *reason = why;
    return nullptr;
  };
  // An empty picture is refused before any spill write.
  if (stored.isEmpty()) return fail(QStringLiteral("no picture data"));
  auto src = std::make_unique<TImageSource>();
  src->Size = stored.size();
  if (!spillDir_.isNull()) {
    if (!spill_) {
      // A spill directory that does not exist falls back to the system temporary directory.
      const QString dir = QDir(spillDir_).exists() ? spillDir_ : QDir::tempPath();
      // One spill file per document, opened on the first image and appended to by each later one.
      auto file = std::make_unique<QTemporaryFile>(QDir(dir).filePath(QStringLiteral("pages-XXXXXX.raw")));
      if (!file->open()) return fail(file->errorString());
      spill_ = std::move(file);
    }
    src->File = spill_.get();
    // Appended at the end: a first image of 5000 bytes sits at 0, the next at 5000.
    src->Offset = spill_->size();
    // Flushed so that the bytes are in the file before any read of the range.
    if (!spill_->seek(src->Offset) || spill_->write(stored) != stored.size() || !spill_->flush())
      return fail(spill_->errorString());
  } else {
    src->Bytes = stored;
  }

  // libharu makes the image object; its stream is then replaced by one that
  // reads our source when the document is saved.
  static const HPDF_BYTE dummy[3] = {0, 0, 0};
  // A 1 x 1 raw image gives the dictionary its colour space and bits per component; three dummy
  // bytes fit an RGB pixel. Width and Height are set to the real size next.
  HPDF_Image image = HPDF_LoadRawImageFromMem(doc_, dummy, 1, 1,
                                              components == 1 ? HPDF_CS_DEVICE_GRAY : HPDF_CS_DEVICE_RGB, 8);
  // An empty reason keeps the caller's text: libharu's own error is recorded through the handler.
  if (!image) return fail(QString());
  if (image->write_fn) return fail(QStringLiteral("this libharu writes image dictionaries itself"));
  if (HPDF_Dict_AddNumber(image, "Width", w) != HPDF_OK || HPDF_Dict_AddNumber(image, "Height", h) != HPDF_OK)
    return fail(QString());
  // The reader keeps a raw pointer to `src`; moving it into sources_ below keeps it alive as long
  // as the document.
  HPDF_Stream stream = HPDF_CallbackReader_New(image->mmgr, SourceRead, SourceSeek, SourceTell, SourceSize, src.get());
  if (!stream) return fail(QString());
  // The dummy pixel's stream is freed and replaced.
  HPDF_Stream_Free(image->stream);
  image->stream = stream;
  // libharu compresses nothing of ours: the bytes are written as they are.
  image->filter = HPDF_STREAM_FILTER_NONE;
  sources_.push_back(std::move(src));
  return image;
}

void TPdfDocument::SetInfoText(HPDF_InfoType type, const QString& text) {
  const QByteArray bytes = PdfTextString(text);
  // Only the UTF-16 form starts with FE FF, so plain ASCII goes straight to libharu.
  if (!bytes.startsWith("\xFE\xFF")) {
    HPDF_SetInfoAttr(doc_, type, bytes.constData());
    return;
  }
  // libharu takes information texts as C strings, which UTF-16 is not: the
  // entry is made by libharu and its value replaced by the bytes as a hex string.
  if (HPDF_SetInfoAttr(doc_, type, "") != HPDF_OK || !doc_->info) return;
  // Listed in the order of HPDF_InfoType, so the type indexes the key; any other type keeps the
  // empty value.
  static const char* const keys[] = {"CreationDate", "ModDate", "Author", "Creator",  "Producer",
                                     "Title",        "Subject", "Keywords", "Trapped"};
  if (int(type) < 0 || size_t(type) >= std::size(keys)) return;
  // A binary object is written as a hex string, so the UTF-16 bytes, zeros included, survive.
  HPDF_Binary value = HPDF_Binary_New(doc_->mmgr, reinterpret_cast<HPDF_BYTE*>(const_cast<char*>(bytes.constData())),
                                      HPDF_UINT(bytes.size()));
  if (value) HPDF_Dict_Add(doc_->info, keys[type], value);
}

}  // namespace orderextractor

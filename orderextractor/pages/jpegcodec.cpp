/*
 * Drives libjpeg on buffers in memory: decoding into a QImage, reading only the header, and
 * encoding a QImage. Each worker points libjpeg's errors at a TJpegError through RouteErrors and
 * sets its own setjmp. On a jump it destroys the codec object and copies the message into the
 * caller's char buffer. The public functions supply those buffers and turn them into QStrings.
 * Pixels move in batches of up to 16 rows, straight between libjpeg and the image's own lines.
 */
#include "orderextractor/pages/jpegcodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include <QtEndian>

namespace orderextractor {

namespace {

// libjpeg ends the program on an error unless told otherwise: its errors
// jump back to the caller, which cleans up and reports the message.
struct TJpegError {
  // Must stay the first member: the handlers cast cinfo->err back to the whole struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  // Filled by ErrorExit just before the jump.
  char message[JMSG_LENGTH_MAX];
  char warning[JMSG_LENGTH_MAX];  // the first warning, "" when none
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  // Never returns to libjpeg: control resumes at the worker's setjmp, which then returns 1.
  std::longjmp(err->jump, 1);
}

// Warnings (a truncated file, extra bytes) are not printed; libjpeg goes on.
void Silent(j_common_ptr) {}

// The first warning is kept: it says the picture data is damaged.
void KeepWarning(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  // A negative level is a warning; only the first one's text is kept, but each one is counted.
  if (level < 0 && err->warning[0] == 0) (*cinfo->err->format_message)(cinfo, err->warning);
  if (level < 0) ++cinfo->err->num_warnings;
}

// Points a codec's errors at `jerr`: they jump back to the caller's setjmp
// (which stays in the caller's frame) and warnings are not printed.
jpeg_error_mgr* RouteErrors(TJpegError& jerr) {
  jpeg_error_mgr* err = jpeg_std_error(&jerr.pub);
  jerr.pub.error_exit = ErrorExit;
  jerr.pub.output_message = Silent;
  jerr.message[0] = 0;
  jerr.warning[0] = 0;
  return err;
}

// Only plain data between setjmp and longjmp: no C++ object with a
// destructor lives in these frames.
bool DecodeRows(const QByteArray& bytes, QImage& image, qint64 maxBytes, char* message, char* warning) {
  jpeg_decompress_struct cinfo;
  TJpegError jerr;
  cinfo.err = RouteErrors(jerr);
  jerr.pub.emit_message = KeepWarning;
  // Reached a second time, with a nonzero result, when ErrorExit jumps back.
  if (setjmp(jerr.jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::strncpy(message, jerr.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  // TRUE makes a stream without a picture an error, which jumps to the setjmp above.
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&cinfo);
    std::strcpy(message, "CMYK picture");
    return false;
  }
  const bool grey = cinfo.num_components == 1;
  // libjpeg converts any other colour space to RGB, or keeps one component as grey.
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&cinfo);
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  // The pixel bytes are checked before any allocation: 10000 by 8000 RGB needs 240,000,000 bytes.
  if (w <= 0 || h <= 0 || qint64(w) * h * (grey ? 1 : 3) > maxBytes) {
    jpeg_destroy_decompress(&cinfo);
    std::strcpy(message, "picture too large");
    return false;
  }
  const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
  // A buffer shared with another QImage is not written into; a new image is made instead.
  if (image.size() != QSize(w, h) || image.format() != format || !image.isDetached()) image = QImage(w, h, format);
  if (image.isNull()) {
    jpeg_destroy_decompress(&cinfo);
    std::strcpy(message, "out of memory");
    return false;
  }
  uchar* base = image.bits();
  const qsizetype stride = image.bytesPerLine();
  jpeg_start_decompress(&cinfo);
  JSAMPROW rows[16];
  while (cinfo.output_scanline < cinfo.output_height) {
    const int first = int(cinfo.output_scanline);
    const int n = std::min(16, h - first);
    // Rows point straight into the image's lines, using bytesPerLine because lines may be padded.
    for (int i = 0; i < n; ++i) rows[i] = base + (first + i) * stride;
    jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n));
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::strncpy(warning, jerr.warning, JMSG_LENGTH_MAX);
  return true;
}

bool ReadHeader(const QByteArray& bytes, TJpegHeader& header) {
  jpeg_decompress_struct cinfo;
  TJpegError jerr;
  cinfo.err = RouteErrors(jerr);
  if (setjmp(jerr.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  header.Width = int(cinfo.image_width);
  header.Height = int(cinfo.image_height);
  header.Components = cinfo.num_components;
  // True only for 8-bit Huffman-coded grey or YCbCr data; width and height are filled either way.
  header.Embeddable = cinfo.data_precision == 8 && !cinfo.arith_code &&
                      ((cinfo.num_components == 1 && cinfo.jpeg_color_space == JCS_GRAYSCALE) ||
                       (cinfo.num_components == 3 && cinfo.jpeg_color_space == JCS_YCbCr));
  jpeg_destroy_decompress(&cinfo);
  return header.Width > 0 && header.Height > 0;
}

bool EncodeRows(const QImage& image, int quality, int dpiX, int dpiY, unsigned char** buffer, unsigned long* size,
                char* message) {
  jpeg_compress_struct cinfo;
  TJpegError jerr;
  cinfo.err = RouteErrors(jerr);
  if (setjmp(jerr.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::strncpy(message, jerr.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // libjpeg allocates and grows the output buffer; EncodeJpeg frees it.
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = JDIMENSION(image.width());
  cinfo.image_height = JDIMENSION(image.height());
  switch (image.format()) {
    case QImage::Format_Grayscale8:
      cinfo.input_components = 1;
      cinfo.in_color_space = JCS_GRAYSCALE;
      break;
    case QImage::Format_RGB888:
      cinfo.input_components = 3;
      cinfo.in_color_space = JCS_RGB;
      break;
    default:  // RGB32: 0xffRRGGBB words, stored B, G, R, X on this machine
      cinfo.input_components = 4;
      cinfo.in_color_space = JCS_EXT_BGRX;
      break;
  }
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.density_unit = 1;
  // The caller has already clamped both values to 1..65535, so they fit.
  cinfo.X_density = UINT16(dpiX);
  cinfo.Y_density = UINT16(dpiY);
  jpeg_start_compress(&cinfo, TRUE);
  const uchar* base = image.constBits();
  const qsizetype stride = image.bytesPerLine();
  JSAMPROW rows[16];
  while (cinfo.next_scanline < cinfo.image_height) {
    const int first = int(cinfo.next_scanline);
    const int n = std::min(16, image.height() - first);
    // libjpeg takes non-const rows but only reads them while compressing.
    for (int i = 0; i < n; ++i) rows[i] = const_cast<uchar*>(base + (first + i) * stride);
    jpeg_write_scanlines(&cinfo, rows, JDIMENSION(n));
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const QByteArray& bytes, QImage& image, qint64 maxBytes, QString* error, QString* damage) {
  char message[JMSG_LENGTH_MAX] = {0};
  char warning[JMSG_LENGTH_MAX] = {0};
  if (DecodeRows(bytes, image, maxBytes, message, warning)) {
    // damage is set on every success, empty when libjpeg gave no warning.
    if (damage) *damage = QString::fromLatin1(warning);
    return true;
  }
  if (error) *error = QString::fromLatin1(message);
  return false;
}

bool ReadJpegHeader(const QByteArray& bytes, TJpegHeader& header) {
  header = {};
  return ReadHeader(bytes, header);
}

bool EncodeJpeg(const QImage& image, int quality, double dpiX, double dpiY, QByteArray& out, QString* error) {
  static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "RGB32 rows are handed over as B, G, R, X bytes");
  // Formats handed to libjpeg as they are stay unchanged; any other is converted to RGB888.
  QImage rows = image;
  if (rows.format() != QImage::Format_RGB888 && rows.format() != QImage::Format_Grayscale8 &&
      rows.format() != QImage::Format_RGB32)
    rows = image.convertToFormat(QImage::Format_RGB888);
  if (rows.isNull() || rows.width() <= 0 || rows.height() <= 0) {
    if (error) *error = QStringLiteral("no picture to encode");
    return false;
  }
  // Rounded and clamped to what the 16-bit JFIF fields hold: 299.72 gives 300, and 0 gives 1.
  auto density = [](double dpi) { return int(std::clamp(dpi + 0.5, 1.0, 65535.0)); };
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {0};
  const bool ok = EncodeRows(rows, quality, density(dpiX), density(dpiY), &buffer, &size, message);
  // Copied out before the free below, which runs on success and failure alike.
  if (ok) out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  if (!ok && error) *error = QString::fromLatin1(message);
  return ok;
}

}  // namespace orderextractor

#pragma once
// The PDF files the depack run writes, through libharu: pages that hold one
// picture each, stored compactly (a JPEG page as the customer's own JPEG
// bytes, a PNG page that allows it as its own compressed rows, every other
// picture Flate-compressed as it is added), so a run of hundreds of A4 pages
// makes a PDF of about the size of its pictures.
#include <hpdf.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

namespace orderextractor {

// libharu writes file offsets as signed 32-bit numbers: in a PDF beyond
// 2 GiB they come out clamped and the file is broken. Image streams are the
// bulk of our PDFs, so their bytes as written are counted against this
// limit, with room left for the other objects.
constexpr qint64 kPdfFileLimit = 0x7FFFFFFFLL;
constexpr qint64 kPdfByteLimit = kPdfFileLimit - 64LL * 1024 * 1024;

// PDF page size in points for w x h pixels at dpiX x dpiY.
QSizeF PdfPageSize(int w, int h, double dpiX, double dpiY);

// A page's pixels as the PDF stores them: the colour plane (Grayscale8 for
// grey pictures, else RGB888) and, only when some pixel is not opaque, the
// alpha plane (Grayscale8) that becomes the image's soft mask.
struct TPixelPlanes {
  QImage Colour;
  QImage Alpha;
  int Components() const { return Colour.format() == QImage::Format_Grayscale8 ? 1 : 3; }
};
// Null planes when the picture cannot be converted (out of memory).
// `buffer` is reused for RGB32 pictures, the common case of decoded PNG pages.
TPixelPlanes PixelPlanes(const QImage& picture, QImage* buffer = nullptr);

// The rows of a Grayscale8 or RGB888 plane with the PNG "Up" predictor,
// Flate-compressed; empty with `reason` on failure.
QByteArray DeflatePlane(const QImage& plane, QString* reason = nullptr);

// A text of the document information as a PDF text string: ASCII as it is,
// any other text as UTF-16 (big-endian) with its byte-order mark.
QByteArray PdfTextString(const QString& text);

// A libharu document with the errors its handler recorded since the last check.
// Image bytes are not copied into libharu: each image's stream reads them at
// save time from memory we keep, or, for a document that collects a whole
// run, from a spill file in `spillDir`, so a run of hundreds of pages does not
// hold them all in memory.
class TPdfDocument {
 public:
  explicit TPdfDocument(const QString& spillDir = QString());
  ~TPdfDocument();
  TPdfDocument(const TPdfDocument&) = delete;
  TPdfDocument& operator=(const TPdfDocument&) = delete;

  HPDF_Doc Handle() const { return doc_; }
  bool IsValid() const { return doc_ != nullptr; }

  // An image of w x h pixels, 8 bits per component, 1 (grey) or 3 (RGB)
  // components, from `deflated`: rows with PNG filters in a zlib stream (made
  // by DeflatePlane, or a PNG's IDAT data as stored). With `palette` (RGB
  // triples) the one component is an index into it. Null with `reason` set
  // on failure.
  HPDF_Image AddFlateImage(const QByteArray& deflated, int w, int h, int components, QString* reason,
                           const QByteArray& palette = QByteArray());
  // An image holding a baseline or progressive JPEG of 1 (grey) or 3 (YCbCr)
  // components exactly as stored.
  HPDF_Image AddJpegImage(const QByteArray& jpeg, int w, int h, int components, QString* reason);
  // One entry of the document information (HPDF_INFO_TITLE, ...).
  void SetInfoText(HPDF_InfoType type, const QString& text);

  // libharu's error callback: records the error in the document given as
  // user data; never throws back into libharu.
  static void ErrorHandler(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept;

  struct TError {
    HPDF_STATUS ErrorNo = 0;
    HPDF_STATUS DetailNo = 0;
  };
  QList<TError> Errors;
  bool ErrorOverflow = false;  // an error could not be recorded
  bool HasErrors() const { return !Errors.isEmpty() || ErrorOverflow; }
  qint64 ImageBytes = 0;       // image stream bytes as they are written, for the 2 GB file limit
  int PageCount = 0;
  // Pages of the run that are not in the document (failed, refused, or in
  // an order file that could not be read).
  bool Incomplete = false;

  struct TImageSource;

 private:
  HPDF_Image AddStoredImage(const QByteArray& stored, int w, int h, int components, QString* reason);

  HPDF_Doc doc_ = nullptr;
  QString spillDir_;
  std::unique_ptr<QFile> spill_;
  std::vector<std::unique_ptr<TImageSource>> sources_;
};

}  // namespace orderextractor

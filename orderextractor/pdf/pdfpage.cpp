#include "orderextractor/pdf/pdfpage.h"

#include <QByteArray>
#include <QSizeF>

namespace orderextractor {

namespace {

// The adding half of AddPdfPage: the page, sized in points, drawing the
// stored picture (JPEG or Flate bytes, with a Flate alpha plane or none;
// Flate rows of palette indices with their palette). Stops at libharu's
// first error.
bool AddPictureToPage(TPdfDocument& doc, const QByteArray& stored, const QByteArray& alpha, bool jpeg, int w, int h,
                      int components, const QSizeF& size, qint64 bytes, QString* reason, const QByteArray& palette) {
  HPDF_Image image = jpeg ? doc.AddJpegImage(stored, w, h, components, reason)
                          : doc.AddFlateImage(stored, w, h, components, reason, palette);
  if (doc.HasErrors() || !image) return false;
  if (!alpha.isEmpty()) {
    HPDF_Image mask = doc.AddFlateImage(alpha, w, h, 1, reason);
    if (doc.HasErrors() || !mask) return false;
    HPDF_Image_AddSMask(image, mask);
    if (doc.HasErrors()) return false;
  }
  HPDF_Page page = HPDF_AddPage(doc.Handle());
  if (doc.HasErrors() || !page) return false;
  doc.ImageBytes += bytes;
  ++doc.PageCount;
  HPDF_Page_SetWidth(page, HPDF_REAL(size.width()));
  HPDF_Page_SetHeight(page, HPDF_REAL(size.height()));
  HPDF_Page_DrawImage(page, image, 0, 0, HPDF_REAL(size.width()), HPDF_REAL(size.height()));
  return !doc.HasErrors();
}

}  // namespace

bool AddPdfPage(TPdfDocument& doc, const TPagePicture& picture, QString* reason, QImage* rgbBuffer) {
  const QSize pixels = picture.Size();
  const int w = pixels.width(), h = pixels.height();
  if (w <= 0 || h <= 0) return false;

  // libharu refuses page sides outside 3 to 14400 points, but only after
  // the page has joined the document; such a page is refused beforehand.
  const QSizeF size = PdfPageSize(w, h, picture.DpiX, picture.DpiY);
  if (!(size.width() >= 3 && size.width() <= 14400 && size.height() >= 3 && size.height() <= 14400)) {
    if (reason)
      *reason = QStringLiteral("the page size %1 x %2 points is outside 3 to 14400 points")
                    .arg(QString::number(size.width(), 'f', 1), QString::number(size.height(), 'f', 1));
    return false;
  }

  // What the page stores: the JPEG as it came, the PNG's compressed rows as
  // they came, or the pixel planes compressed now, so the file limit counts
  // the bytes really written.
  QByteArray colour, alpha;
  int components = picture.JpegComponents;
  if (!picture.Png.IsNull()) {
    colour = picture.Png.Rows;
    alpha = picture.Png.Alpha;
    components = picture.Png.Components;
  } else if (picture.Jpeg.isEmpty()) {
    TPixelPlanes planes = PixelPlanes(picture.Image, rgbBuffer);
    if (planes.Colour.isNull()) {
      if (reason) *reason = QStringLiteral("out of memory");
      return false;
    }
    components = planes.Components();
    colour = DeflatePlane(planes.Colour, reason);
    if (!planes.Alpha.isNull() && !colour.isEmpty()) alpha = DeflatePlane(planes.Alpha, reason);
    if (colour.isEmpty() || (!planes.Alpha.isNull() && alpha.isEmpty())) return false;
  }
  const qint64 bytes = (picture.Jpeg.isEmpty() ? colour.size() : picture.Jpeg.size()) + alpha.size();
  if (doc.ImageBytes + bytes > kPdfByteLimit) {
    if (reason) *reason = QStringLiteral("the PDF file would exceed 2 GB");
    return false;
  }
  return AddPictureToPage(doc, picture.Jpeg.isEmpty() ? colour : picture.Jpeg, alpha, !picture.Jpeg.isEmpty(), w, h,
                          components, size, bytes, reason, picture.Png.Palette);
}

}  // namespace orderextractor

#pragma once
// A page's picture as the reader hands it to the writers.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include "orderextractor/pdf/pngstream.h"

namespace orderextractor {

// A decoded page picture with the resolution stored in its bytes. A JPEG
// page that a PDF page can hold as stored is not decoded: `Jpeg` keeps its
// bytes and `Image` stays null; likewise a PNG page whose compressed rows a
// PDF page can hold as stored, in `Png`.
struct TPagePicture {
  QImage Image;
  QByteArray Jpeg;
  QSize JpegSize;
  int JpegComponents = 0;
  TPngStream Png;
  double DpiX = 96.0;
  double DpiY = 96.0;
  // The picture data is damaged (a JPEG cut short): the page is written as
  // far as it could be read and reported as an error.
  QString Damage;
  bool IsNull() const { return Image.isNull() && Jpeg.isEmpty() && Png.IsNull(); }
  QSize Size() const {
    return !Jpeg.isEmpty() ? JpegSize : !Png.IsNull() ? QSize(Png.Width, Png.Height) : Image.size();
  }
};

}  // namespace orderextractor

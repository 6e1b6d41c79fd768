/*
 * Converts pictures between QImage and encoded bytes through QImageReader and QImageWriter over
 * in-memory QBuffers, and paints the checkerboard and the colour box. Decoding runs through the
 * byte-array StreamToBitmap, which the device overload and BlobToBitmap reuse. Encoding runs
 * through SaveImageToStream, which ImageToBlob calls with "PNG". The drawing helpers end in
 * DrawColorBox or DrawCheckerboard, which share one static checker brush, so checkers on any
 * surface line up with the painter's origin.
 */
#include "common/pictures.h"

#include "platform/ui/application.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace common {

namespace {

// Navy frame when a colour is present, grey when not; kInnerBorder is the one-pixel white ring
// inside the frame.
const QColor kFrameNavy(0, 0, 128);
const QColor kFrameGrey(100, 100, 100);
const QColor kInnerBorder(255, 255, 255);
const QColor kCheckerFore(175, 175, 175);
const QColor kCheckerBack(239, 239, 239);
const QColor kStripeEven(200, 200, 200);
const QColor kStripeOdd(220, 220, 220);
constexpr int kStripeWidth = 5;
constexpr int kStripeStep = 7;  // sqrt(50), truncated

// The large checkerboard hatch: squares of 4 pixels, aligned to the drawing
// surface's origin whatever rectangle is filled.
const QBrush& CheckerBrush() {
  // Built once, on first use. In the 8 by 8 tile a pixel takes the fore colour when x/4 + y/4 is
  // even: (0,0)–(3,3) and (4,4)–(7,7) are fore, the other two quarters back.
  static const QBrush brush = [] {
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        tile.setPixel(x, y, (((x / 4) + (y / 4)) % 2 == 0 ? kCheckerFore : kCheckerBack).rgb());
    return QBrush(tile);
  }();
  return brush;
}

QString PictureError(const QImageReader& reader) {
  return QStringLiteral("The picture cannot be read: ") + reader.errorString();
}

}  // namespace

int FindEncoder(const QString& mimeType, TEncoderClsid& clsid) {
  const QList<QByteArray> mimes = QImageWriter::supportedMimeTypes();
  const QByteArray wanted = mimeType.toUtf8();
  // The returned index is the position in the writer's MIME list, not in the format list; a MIME
  // type that matches but has no formats returns -1 and leaves `clsid` alone.
  for (int i = 0; i < mimes.size(); ++i) {
    if (mimes[i] != wanted) continue;
    const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(wanted);
    if (formats.isEmpty()) return -1;
    // Prefer the format named like the MIME subtype ("jpeg" over "jpg").
    QByteArray format = formats.first();
    const QByteArray subtype = wanted.mid(wanted.indexOf('/') + 1);
    for (const QByteArray& f : formats)
      if (f == subtype) format = f;
    // Stored upper-cased, the same form ImageToBlob passes ("PNG").
    clsid = format.toUpper();
    return i;
  }
  return -1;
}

QImage StreamToBitmap(QIODevice& stream, QString* error) {
  // A random-access device is rewound so the whole content is read wherever an earlier read left
  // it; a sequential device cannot seek and is read from where it stands.
  if (!stream.isSequential()) stream.seek(0);
  return StreamToBitmap(stream.readAll(), error);
}

QImage StreamToBitmap(const QByteArray& bytes, QString* error) {
  // Cleared first, so success and empty input both leave it empty.
  if (error) error->clear();
  if (bytes.isEmpty()) return QImage();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // No format is given, so the reader tells the format from the bytes themselves.
  QImageReader reader(&buffer);
  QImage image = reader.read();
  if (image.isNull() && error) *error = PictureError(reader);
  return image;
}

QByteArray SaveImageToStream(const QImage& image, const TEncoderClsid& clsid) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, clsid);
  // An empty format name is rejected before any write is tried; either failure throws with the
  // writer's error text.
  if (clsid.isEmpty() || !writer.write(image))
    throw platform::Error(QStringLiteral("Cannot encode the picture as %1: %2")
                              .arg(QString::fromLatin1(clsid), writer.errorString()));
  return bytes;
}

QImage BlobToBitmap(const QByteArray& blob, QString* error) { return StreamToBitmap(blob, error); }

QByteArray ImageToBlob(const QImage& image) { return SaveImageToStream(image, QByteArrayLiteral("PNG")); }

QImage RenderImageCentered(const QSize& size, const QImage& image) {
  QImage canvas(size, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  FillCheckerboard(p, size.width(), size.height());
  if (!image.isNull()) {
    // Negative when the picture is larger than the canvas: a 300-pixel-wide picture on a 200-pixel
    // canvas gets x = -50, so its middle 200 columns show.
    const int x = (size.width() - image.width()) / 2;
    const int y = (size.height() - image.height()) / 2;
    p.drawImage(QRect(x, y, image.width(), image.height()), image, image.rect());
  }
  return canvas;
}

void DrawImageCentered(QLabel* imageControl, const QImage& image) {
  imageControl->clear();
  imageControl->setPixmap(QPixmap::fromImage(RenderImageCentered(imageControl->size(), image)));
}

QImage MakeColorSwatchImage(TArgb colour, bool hasColour) {
  // Transparent first, so nothing outside the painted box shows on the swatch.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  DrawColorBoxOnImage(image, colour, 1, hasColour);
  return image;
}

void DrawColorBoxOnImage(QImage& image, TArgb colour, int frameWidth, bool hasColour) {
  QPainter p(&image);
  DrawColorBox(p, image.rect(), colour, frameWidth, hasColour);
}

void DrawColorBoxOnBitmap(QPixmap& bitmap, TArgb colour, int frameWidth, bool hasColour) {
  QPainter p(&bitmap);
  DrawColorBox(p, QRect(0, 0, bitmap.width(), bitmap.height()), colour, frameWidth, hasColour);
}

void DrawColorBox(QPainter& graphics, const QRect& rect, TArgb colour, int frameWidth, bool hasColour) {
  // Saving and restoring keeps the antialiasing change and the stripe pen from leaking into the
  // caller's painter.
  graphics.save();
  // Antialiasing is off so the frame and border rectangles fall on whole pixels.
  graphics.setRenderHint(QPainter::Antialiasing, false);
  QRect r = rect;
  if (frameWidth != 0) {
    graphics.fillRect(r, hasColour ? kFrameNavy : kFrameGrey);
    // A 16 by 16 box with frame width 1: 16×16 frame colour, 14×14 white, then 12×12 left for the
    // checkerboard and the colour.
    r.adjust(frameWidth, frameWidth, -frameWidth, -frameWidth);
    graphics.fillRect(r, kInnerBorder);
    r.adjust(1, 1, -1, -1);
  }
  DrawCheckerboard(graphics, r);
  if (hasColour) {
    // Left to right across the box: fully opaque at the left edge, the colour with its own alpha
    // at the right, so its transparency shows as a fade onto the checkers.
    QLinearGradient g(r.left(), 0, r.left() + r.width(), 0);
    g.setSpread(QGradient::RepeatSpread);
    g.setColorAt(0, QColor::fromRgba(colour | 0xFF000000u));
    g.setColorAt(1, QColor::fromRgba(colour));
    graphics.fillRect(r, QBrush(g));
  } else {
    // Stripes start at the surface's origin and are not clipped, so they
    // cover the frame and the border as well.
    const double w = r.width(), h = r.height();
    // Twice the box diagonal: a 12×12 box gives sqrt(288) ≈ 17.0, l = 33 and n = 6 stripes, each a
    // 45° line from (-7, 7k) to (7k, -7) in alternating colours.
    const int l = static_cast<int>(std::sqrt(w * w + h * h) * 2);
    const int n = l / kStripeWidth;
    for (int k = 0; k < n; ++k) {
      QPen pen(k % 2 == 0 ? kStripeEven : kStripeOdd, kStripeWidth);
      pen.setCapStyle(Qt::FlatCap);
      graphics.setPen(pen);
      graphics.drawLine(QLineF(-kStripeStep, kStripeStep * k, kStripeStep * k, -kStripeStep));
    }
  }
  graphics.restore();
}

void FillCheckerboard(QPainter& graphics, int width, int height) {
  DrawCheckerboard(graphics, QRect(0, 0, width, height));
}

void DrawCheckerboard(QPainter& graphics, const QRect& rect) { graphics.fillRect(rect, CheckerBrush()); }

bool LoadPictureIfExists(QImage* picture, const QString& path, QString* error) {
  if (error) error->clear();
  // A null pointer or a path that is no regular file (missing, a folder) returns false without an
  // error text.
  if (!picture || !QFileInfo(path).isFile()) return false;
  QImageReader reader(path);
  const QImage loaded = reader.read();
  if (loaded.isNull()) {
    if (error) *error = PictureError(reader);
    return false;
  }
  *picture = loaded;
  return true;
}

}  // namespace common

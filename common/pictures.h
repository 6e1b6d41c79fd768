#pragma once
// Picture routines the editors share: encoder lookup, pictures to bytes and
// back, a picture centred on a checkerboard and the colour box that shows a
// colour with or without transparency.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

class QIODevice;
class QLabel;
class QPainter;
class QPixmap;

namespace common {

// An encoder is named by its image format ("PNG", "JPEG"); empty when none was found.
using TEncoderClsid = QByteArray;

// Colours are 32-bit ARGB (0xAARRGGBB), the layout of QRgb.
using TArgb = quint32;

// Index of the first encoder whose MIME type equals `mimeType` exactly, or -1
// (then `clsid` is left as it was).
int FindEncoder(const QString& mimeType, TEncoderClsid& clsid);

// Decodes the whole content of a stream (read from position 0) or of a byte
// array; a null image when it is no picture. Bytes that do not decode leave
// their reason in `error` (empty otherwise, also for no bytes at all), so the
// caller can log it under its own error tag.
QImage StreamToBitmap(QIODevice& stream, QString* error = nullptr);
QImage StreamToBitmap(const QByteArray& bytes, QString* error = nullptr);
// Encodes a picture; throws platform::Error when it cannot be encoded.
QByteArray SaveImageToStream(const QImage& image, const TEncoderClsid& clsid);

// Pictures kept in database blobs are PNG.
QImage BlobToBitmap(const QByteArray& blob, QString* error = nullptr);
QByteArray ImageToBlob(const QImage& image);

// A picture of `size` filled with the checkerboard, with `image` (when not
// null) drawn unscaled in its middle and cut off at the edges.
QImage RenderImageCentered(const QSize& size, const QImage& image);
// Shows that picture in a picture control, at the control's size.
void DrawImageCentered(QLabel* imageControl, const QImage& image);

// A 16 by 16 colour box with a 1-pixel frame.
QImage MakeColorSwatchImage(TArgb colour, bool hasColour);
void DrawColorBoxOnImage(QImage& image, TArgb colour, int frameWidth, bool hasColour);
void DrawColorBoxOnBitmap(QPixmap& bitmap, TArgb colour, int frameWidth, bool hasColour);
void DrawColorBox(QPainter& graphics, const QRect& rect, TArgb colour, int frameWidth, bool hasColour);
void FillCheckerboard(QPainter& graphics, int width, int height);
void DrawCheckerboard(QPainter& graphics, const QRect& rect);

// Loads the file into the picture when both exist; true when it loaded. A
// file that exists but does not decode leaves the picture as it was and its
// reason in `error` (empty otherwise).
bool LoadPictureIfExists(QImage* picture, const QString& path, QString* error = nullptr);

}  // namespace common

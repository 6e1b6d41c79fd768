#pragma once
// Pixel work of the layout renderer that needs no window: the names stored in
// scenarios resolved on this machine, pictures decoded at the size a drawing
// needs, and the drawing steps whose exact pixels matter (gradients, object
// opacity, fold lines, border, photo crops).
//
// Drawing model: integer rectangles fill whole pixels [x, x + width); a
// 1-pixel line at x covers pixel column x; colours are sampled at integer
// pixel positions. Work on object canvases is done on straight
// (non-premultiplied) alpha.
#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include "common/colortext.h"

class QPainter;

namespace layoutplanner {

using common::TArgb;

// Decodes a whole picture file (null when it is no picture or larger than
// the decoder's allocation limit).
QImage LoadPictureFile(const QString& path);

// Decoded pictures kept by path, modification time and size, decoded no
// larger than needed. Least recently used pictures go first.
class TPictureCache {
 public:
  explicit TPictureCache(qint64 maxBytes = 384ll * 1024 * 1024);
  // The picture's size in its own pixels (invalid when it cannot be read).
  QSize PictureSize(const QString& path);
  // The whole picture, decoded at a power-of-two fraction of its size that is
  // at least `scale` (1 or more: its full size). `scaleOut` gets the
  // fractions of width and height the returned picture has.
  QImage Picture(const QString& path, double scale, QSizeF* scaleOut = nullptr);
  // The whole picture stretched to the object canvas, straight alpha
  // (null when it cannot be read).
  QImage PictureAt256(const QString& path);
  void Clear();

 private:
  struct Stamp {
    QDateTime modified;
    qint64 size = -1;
  };
  bool StampOf(const QString& path, Stamp& s) const;
  QCache<QString, QImage> images_;
  QHash<QString, std::pair<qint64, QSize>> sizes_;  // key: path + stamp
};

// Fills `rect` (clipped to the image) with a linear gradient from `a` to `b`
// at `angleDegrees` (0: left to right, 90: top to bottom), the angle not
// scaled with the rectangle: the first corner met along the direction gets
// `a`, the opposite one `b`. The colours are mixed on their own (straight)
// components and drawn over what is there.
void FillLinearGradient(QImage& image, const QRect& rect, TArgb a, TArgb b, int angleDegrees);
// The colour of that gradient at a pixel position (straight components).
class TLinearGradient {
 public:
  TLinearGradient(const QRectF& rect, TArgb a, TArgb b, int angleDegrees);
  TArgb At(int x, int y) const;

 private:
  double dx_ = 1, dy_ = 0, pmin_ = 0, len_ = 0;
  TArgb a_, b_;
};
// Fills `rect` with one colour, drawn over what is there.
void FillSolid(QImage& image, const QRect& rect, TArgb colour);

// Multiplies every pixel's alpha by opacity / 100 (straight alpha, colours
// kept); 0 leaves the canvas as it is. `canvas` must be Format_ARGB32.
void ApplyOpacityToCanvas(QImage& canvas, int opacity);

// The guide lines of a spread's fold by the first two characters of PLModel:
// "CD" a spine band, "ID" a gutter; black of alpha 200, 100 and 50.
void DrawFoldLines(QImage& image, const QString& plModel, int width, int height);
// A 1-pixel grey (127, 127, 127) ring on the outermost pixels.
void DrawBorder(QImage& image, int width, int height);

// Draws the part `source` of `picture` (in its own pixels) stretched into
// `target`; an empty part draws nothing.
void DrawPicturePart(QPainter& g, const QRectF& target, const QImage& picture, const QRectF& source);

// The canvas on which photo, text and calendar objects are composed.
constexpr int kObjectCanvasSize = 256;
QImage NewObjectCanvas();

}  // namespace layoutplanner

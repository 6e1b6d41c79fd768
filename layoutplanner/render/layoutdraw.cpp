/*
 * The drawing steps that need no window: decoding pictures through a size-aware cache, and fills,
 * opacity, fold lines and borders written straight into scanlines. TPictureCache builds every key
 * from path, modification time and file size, so when a file's time or size changes it gets new
 * entries. Sizes live in a bounded hash, and decoded images in a QCache whose cost is counted in
 * kilobytes. The fills convert their target to premultiplied ARGB32 and blend with Over, while
 * ApplyOpacityToCanvas works on straight ARGB32.
 */
#include "layoutplanner/render/layoutdraw.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace layoutplanner {

// ---- pictures ----

namespace {
// Formats the painter draws without a conversion of its own.
QImage Drawable(QImage img) {
  if (img.format() == QImage::Format_RGB32 || img.format() == QImage::Format_ARGB32_Premultiplied) return img;
  return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

QImage LoadPictureFile(const QString& path) {
  QImageReader reader(path);
  // Auto-transform is off, so pictures keep their stored orientation, matching the sizes
  // PictureSize reads the same way.
  reader.setAutoTransform(false);
  QImage img = reader.read();
  if (img.isNull()) return {};
  return Drawable(img);
}

// The cost budget is in kilobytes: maxBytes / 1024, at least 1. The default 384 MiB gives 393216.
TPictureCache::TPictureCache(qint64 maxBytes) : images_(static_cast<int>(std::max<qint64>(1, maxBytes / 1024))) {}

bool TPictureCache::StampOf(const QString& path, Stamp& s) const {
  const QFileInfo fi(path);
  // Anything that is not a regular file gives no stamp, so every lookup built on it returns an
  // empty result.
  if (!fi.isFile()) return false;
  s.modified = fi.lastModified();
  s.size = fi.size();
  return true;
}

namespace {
QString KeyOf(const QString& path, const QDateTime& modified, qint64 size) {
  return path + u'\x1f' + QString::number(modified.toMSecsSinceEpoch()) + u'\x1f' + QString::number(size);
}
}  // namespace

QSize TPictureCache::PictureSize(const QString& path) {
  Stamp s;
  if (!StampOf(path, s)) return {};
  const QString key = KeyOf(path, s.modified, s.size);
  auto it = sizes_.constFind(key);
  if (it != sizes_.constEnd()) return it->second;
  QImageReader reader(path);
  reader.setAutoTransform(false);
  // Reads the size without decoding the pixels. An unreadable file yields an invalid QSize, which
  // is cached too.
  const QSize size = reader.size();
  // The whole size table is dropped at once when it holds more than 4096 entries; entries are not
  // evicted one by one.
  if (sizes_.size() > 4096) sizes_.clear();
  sizes_.insert(key, {s.size, size});
  return size;
}

QImage TPictureCache::Picture(const QString& path, double scale, QSizeF* scaleOut) {
  if (scaleOut) *scaleOut = QSizeF(1, 1);
  Stamp s;
  if (!StampOf(path, s)) return {};
  int denom = 1;
  // denom becomes the largest power of two, at most 64, for which 1/denom is still at least scale.
  // Scale 0.3 gives 2 (1/4 is below 0.3), and 0.1 gives 8. A scale of 0 or less, or 1 or more,
  // keeps 1.
  if (scale > 0 && scale < 1)
    while (denom < 64 && 1.0 / (denom * 2) >= scale) denom *= 2;
  const QSize full = PictureSize(path);
  if (!full.isValid() || full.isEmpty()) return {};
  // A picture too thin to shrink by denom is decoded at full size instead; for example, 100x3 with
  // denom 4 gives 3/4 = 0.
  if (denom > 1 && (full.width() / denom < 1 || full.height() / denom < 1)) denom = 1;
  // The denominator is part of the key, so each reduction of one file is cached separately.
  const QString key = KeyOf(path, s.modified, s.size) + u'\x1f' + QString::number(denom);
  if (QImage* hit = images_.object(key)) {
    if (scaleOut)
      *scaleOut = QSizeF(static_cast<double>(hit->width()) / full.width(),
                         static_cast<double>(hit->height()) / full.height());
    return *hit;
  }
  QImageReader reader(path);
  reader.setAutoTransform(false);
  if (denom > 1)
    reader.setScaledSize(QSize((full.width() + denom - 1) / denom, (full.height() + denom - 1) / denom));
  QImage img = reader.read();
  if (img.isNull()) return {};
  img = Drawable(img);
  // The fractions the decoded picture really has (the scaled size is rounded).
  if (scaleOut)
    *scaleOut = QSizeF(static_cast<double>(img.width()) / full.width(),
                       static_cast<double>(img.height()) / full.height());
  // The cost is in kilobytes, matching the budget set in the constructor.
  const int cost = static_cast<int>(std::max<qint64>(1, img.sizeInBytes() / 1024));
  images_.insert(key, new QImage(img), cost);
  return img;
}

QImage TPictureCache::PictureAt256(const QString& path) {
  Stamp s;
  if (!StampOf(path, s)) return {};
  // The suffix keeps this stretched copy apart from the reduced decodes of the same file.
  const QString key = KeyOf(path, s.modified, s.size) + QStringLiteral("\x1f" "256");
  if (QImage* hit = images_.object(key)) return *hit;
  const QSize full = PictureSize(path);
  if (!full.isValid() || full.isEmpty()) return {};
  // Decoded no larger than needed for 256 x 256, then stretched over it.
  const double need = std::max(256.0 / full.width(), 256.0 / full.height());
  const QImage picture = Picture(path, need);
  if (picture.isNull()) return {};
  // The canvas is square, so a picture of any shape is stretched over it, not fitted.
  QImage img(kObjectCanvasSize, kObjectCanvasSize, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter g(&img);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.drawImage(QRectF(0, 0, kObjectCanvasSize, kObjectCanvasSize), picture);
  }
  // Returned and cached in straight alpha, the form object canvases use.
  img = img.convertToFormat(QImage::Format_ARGB32);
  images_.insert(key, new QImage(img), static_cast<int>(std::max<qint64>(1, img.sizeInBytes() / 1024)));
  return img;
}

void TPictureCache::Clear() {
  images_.clear();
  sizes_.clear();
}

// ---- pixel work ----

namespace {

// Source-over on premultiplied pixels, lane by lane including alpha: src + dst * (255 - sa) / 255,
// rounded and capped at 255. For example, alpha 128 over opaque gives 128 + 127 = 255.
inline uint32_t Over(uint32_t src, uint32_t dst) {
  const uint32_t sa = qAlpha(src);
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const uint32_t inv = 255 - sa;
  auto ch = [&](int shift) {
    const uint32_t s = (src >> shift) & 0xFF;
    const uint32_t d = (dst >> shift) & 0xFF;
    return std::min<uint32_t>(255, s + (d * inv + 127) / 255) << shift;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

// The image as premultiplied 32-bit pixels, converted in place when needed.
void EnsurePremultiplied(QImage& image) {
  if (image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Rounded half away from zero like lround, without its library call (the
// mix of two bytes with t in 0..1 is never negative).
inline int Mix(int a, int b, double t) {
  // For example, a = 0, b = 255, t = 0.5 gives v = 127.5, which rounds to 128.
  const double v = a + (b - a) * t;
  const int whole = static_cast<int>(v);
  return whole + (v - whole >= 0.5 ? 1 : 0);
}

}  // namespace

TLinearGradient::TLinearGradient(const QRectF& rect, TArgb a, TArgb b, int angleDegrees) : a_(a), b_(b) {
  const double th = angleDegrees * M_PI / 180.0;
  // Right angles exactly: cos(180 degrees) must not leave a trace of sine.
  auto snap = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
  dx_ = snap(std::cos(th));
  dy_ = snap(std::sin(th));
  const double x0 = rect.x(), x1 = rect.x() + rect.width();
  const double y0 = rect.y(), y1 = rect.y() + rect.height();
  // The rectangle's corners are projected onto the direction. The smallest projection gets t = 0,
  // and the spread is the gradient's length. At 0 degrees over x 10..110, pmin is 10 and len is
  // 100.
  const double p[4] = {x0 * dx_ + y0 * dy_, x1 * dx_ + y0 * dy_, x0 * dx_ + y1 * dy_, x1 * dx_ + y1 * dy_};
  pmin_ = *std::min_element(p, p + 4);
  len_ = *std::max_element(p, p + 4) - pmin_;
}

TArgb TLinearGradient::At(int x, int y) const {
  // A zero-length spread gives colour a everywhere.
  double t = len_ > 0 ? ((x * dx_ + y * dy_) - pmin_) / len_ : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return qRgba(Mix(qRed(a_), qRed(b_), t), Mix(qGreen(a_), qGreen(b_), t), Mix(qBlue(a_), qBlue(b_), t),
               Mix(qAlpha(a_), qAlpha(b_), t));
}

void FillLinearGradient(QImage& image, const QRect& rect, TArgb a, TArgb b, int angleDegrees) {
  EnsurePremultiplied(image);
  const QRect area = rect & image.rect();
  if (area.isEmpty()) return;
  // The gradient spans the whole rect, not the clipped area, so clipping does not shift its
  // colours.
  const TLinearGradient gradient(QRectF(rect), a, b, angleDegrees);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Each colour is mixed on straight components and premultiplied only for the blend.
    for (int x = area.left(); x <= area.right(); ++x) line[x] = Over(qPremultiply(gradient.At(x, y)), line[x]);
  }
}

void FillSolid(QImage& image, const QRect& rect, TArgb colour) {
  EnsurePremultiplied(image);
  const QRect area = rect & image.rect();
  if (area.isEmpty()) return;
  const uint32_t src = qPremultiply(colour);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x) line[x] = Over(src, line[x]);
  }
}

void ApplyOpacityToCanvas(QImage& canvas, int opacity) {
  // Whole percent: a value read from a file beyond 0..100 would overflow the
  // alpha table's conversion.
  opacity = std::clamp(opacity, 0, 100);
  if (opacity == 0) return;
  if (canvas.format() != QImage::Format_ARGB32) canvas = canvas.convertToFormat(QImage::Format_ARGB32);
  // 100 keeps every alpha as it is.
  if (opacity == 100) return;
  const float m = static_cast<float>(opacity) * 0.01f;
  // One table for the 256 alpha values: the colour matrix's alpha row.
  uint8_t table[256];
  // Each alpha value is scaled and rounded half up once into the table, so the pixel loop only
  // indexes it.
  for (int i = 0; i < 256; ++i)
    table[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(std::floor(i * m + 0.5f)), 0, 255));
  const int w = canvas.width(), h = canvas.height();
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(canvas.scanLine(y));
    // Only the top (alpha) byte is replaced; the colour bytes are kept bit for bit.
    for (int x = 0; x < w; ++x) line[x] = (line[x] & 0x00FFFFFFu) | (static_cast<uint32_t>(table[line[x] >> 24]) << 24);
  }
}

namespace {
void BlendColumn(QImage& image, int x, int height, int alpha) {
  // Blends a one-pixel black column at the given alpha; any part outside the image is clipped
  // away.
  FillSolid(image, QRect(x, 0, 1, height), qRgba(0, 0, 0, alpha));
}
}  // namespace

void DrawFoldLines(QImage& image, const QString& plModel, int width, int height) {
  const QString code = plModel.left(2);
  if (code == u"CD") {
    // Width 800 gives x0 = 400 - 20 = 380 and x1 = 420, so the band is darkest at both edges and
    // fades inward.
    const int x0 = width / 2 - width / 40;
    const int x1 = x0 + width / 20;
    BlendColumn(image, x0, height, 200);
    BlendColumn(image, x0 + 1, height, 100);
    BlendColumn(image, x0 + 2, height, 50);
    BlendColumn(image, x1 - 2, height, 50);
    BlendColumn(image, x1 - 1, height, 100);
    BlendColumn(image, x1, height, 200);
  } else if (code == u"ID") {
    // With width 800 the columns 398..402 are darkened, the strongest at 400.
    const int m = width / 2;
    BlendColumn(image, m - 2, height, 50);
    BlendColumn(image, m - 1, height, 100);
    BlendColumn(image, m, height, 200);
    BlendColumn(image, m + 1, height, 100);
    BlendColumn(image, m + 2, height, 50);
  }
}

void DrawBorder(QImage& image, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const TArgb grey = qRgb(127, 127, 127);
  // The corners are covered by two strips, but the grey is opaque, so blending twice leaves the
  // same pixel.
  FillSolid(image, QRect(0, 0, width, 1), grey);
  FillSolid(image, QRect(0, height - 1, width, 1), grey);
  FillSolid(image, QRect(0, 0, 1, height), grey);
  FillSolid(image, QRect(width - 1, 0, 1, height), grey);
}

void DrawPicturePart(QPainter& g, const QRectF& target, const QImage& picture, const QRectF& source) {
  // Qt would draw the whole picture for a null part.
  if (picture.isNull() || !(source.width() > 0) || !(source.height() > 0)) return;
  // A NaN size also fails these tests, so such a target draws nothing.
  if (!(target.width() > 0) || !(target.height() > 0)) return;
  g.drawImage(target, picture, source);
}

QImage NewObjectCanvas() {
  // Straight ARGB32, as ApplyOpacityToCanvas requires.
  QImage canvas(kObjectCanvasSize, kObjectCanvasSize, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  return canvas;
}

}  // namespace layoutplanner

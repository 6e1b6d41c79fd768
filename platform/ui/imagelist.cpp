/*
 * Keeps pictures of one fixed size in a list addressed by index, scaling each one on entry, and
 * builds icons from them. The disabled state of an icon comes from a second list's picture at the
 * same index or, where that is missing, from a greyed and faded copy of the normal picture.
 */
#include "platform/ui/imagelist.h"

#include <QImage>

namespace platform {

TImageList::TImageList(const QString& name, int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {
  setObjectName(name);
}

int TImageList::Add(const QPixmap& pixmap) {
  QPixmap p = pixmap;
  // A null pixmap is stored as it is, so it still gets an index and Pixmap later returns it null.
  if (!p.isNull() && (p.width() != width_ || p.height() != height_))
    p = p.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  images_ << p;
  return Count() - 1;
}

QPixmap TImageList::Pixmap(int index) const {
  return index >= 0 && index < images_.size() ? images_[index] : QPixmap();
}

QPixmap TImageList::Disabled(const QPixmap& pixmap) {
  QImage img = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = line[x];
      // Grey from the luminance, lifted towards white, at half the opacity.
      const int g = (qRed(c) * 11 + qGreen(c) * 16 + qBlue(c) * 5) / 32;
      // Maps the grey 0..255 onto 96..255: black becomes 96, white 96 + 255*5/8 = 255; an opaque
      // alpha of 255 becomes 153.
      const int v = 96 + g * 5 / 8;
      line[x] = qRgba(v, v, v, qAlpha(c) * 6 / 10);
    }
  }
  return QPixmap::fromImage(img);
}

QIcon IconFromLists(const TImageList& images, const TImageList* disabledImages, int index) {
  QIcon icon;
  const QPixmap normal = images.Pixmap(index);
  if (normal.isNull()) return icon;
  icon.addPixmap(normal, QIcon::Normal);
  const QPixmap dis = disabledImages ? disabledImages->Pixmap(index) : QPixmap();
  icon.addPixmap(dis.isNull() ? TImageList::Disabled(normal) : dis, QIcon::Disabled);
  return icon;
}

}  // namespace platform

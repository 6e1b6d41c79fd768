#pragma once
// An image list: pictures of one size, addressed by index, shared by the
// toolbars, menus and buttons that draw from it.
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

namespace platform {

class TImageList : public QObject {
  Q_OBJECT
 public:
  TImageList(const QString& name, int width, int height, QObject* parent = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }
  // Adds a picture (scaled to the list's size when it differs); returns its index.
  int Add(const QPixmap& pixmap);
  // An empty pixmap for an index outside the list.
  QPixmap Pixmap(int index) const;

  // The greyed, faded variant of a picture, as a disabled-images list holds it.
  static QPixmap Disabled(const QPixmap& pixmap);

 private:
  int width_, height_;
  QList<QPixmap> images_;
};

// An icon from a list and, for the disabled state, the same index of a second list.
QIcon IconFromLists(const TImageList& images, const TImageList* disabledImages, int index);

}  // namespace platform

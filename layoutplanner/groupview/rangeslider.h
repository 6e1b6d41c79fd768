#pragma once
// A horizontal slider with two thumbs over a range of whole numbers, with a
// numbered tick at every step: the layout list uses it to set how many
// leading layouts form range A (left of the left thumb) and how many trailing
// layouts form range C (right of the right thumb).
#include <QWidget>
#include <vector>

namespace layoutplanner {

// The numbers behind the slider, apart from any drawing. The thumbs stand on
// the first and the last value of the middle part; an empty middle part has
// the left thumb one step past the right one (drawn as meeting), so
// left <= right + 1, with minimum <= left <= maximum + 1 and
// minimum - 1 <= right <= maximum.
class TRangeSliderModel {
 public:
  // An empty range (maximum < minimum) keeps both thumbs on the minimum.
  void SetRange(int minimum, int maximum);
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  // Each returns whether the position changed; values are clamped.
  bool SetLeft(int value);
  bool SetRight(int value);
  int Left() const { return left_; }
  int Right() const { return right_; }

 private:
  int min_ = 0;
  int max_ = 0;
  int left_ = 0;
  int right_ = 0;
};

// Geometry of the drawn slider: the track runs from `trackLeft` to
// `trackRight` (pixels); position p lies at an even share of it.
struct TRangeSliderGeometry {
  int TrackLeft = 0;
  int TrackRight = 0;
  int XOf(int value, int minimum, int maximum) const;
  // The nearest position to pixel x (clamped to the range).
  int ValueAt(int x, int minimum, int maximum) const;
};

// One tick mark under the track.
struct TRangeSliderTick {
  int Value = 0;
  int X = 0;
  bool Labelled = false;
};
// The ticks of a range on a track: one per value while the values fit the
// pixels, else at an even stride, so there are never more ticks than the
// track has pixels whatever the range; labels where `labelWidth` pixels fit.
std::vector<TRangeSliderTick> RangeSliderTicks(const TRangeSliderGeometry& g, int minimum, int maximum,
                                               int labelWidth);

class TRangeSlider : public QWidget {
  Q_OBJECT
 public:
  explicit TRangeSlider(const QString& name, QWidget* parent = nullptr);

  void SetRange(int minimum, int maximum);
  int Minimum() const { return model_.Minimum(); }
  int Maximum() const { return model_.Maximum(); }
  void SetPositionLeft(int value);
  void SetPositionRight(int value);
  int PositionLeft() const { return model_.Left(); }
  int PositionRight() const { return model_.Right(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  TRangeSliderGeometry Geometry() const;

 Q_SIGNALS:
  // After every change of a thumb's position, by the user or by code.
  void Change();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  enum class Thumb { None, Left, Right };
  void MoveThumb(Thumb thumb, int value);
  // The value a dragged thumb takes at pixel x.
  int DragValue(int x) const;
  TRangeSliderModel model_;
  Thumb dragging_ = Thumb::None;
  Thumb focusThumb_ = Thumb::Left;
};

}  // namespace layoutplanner

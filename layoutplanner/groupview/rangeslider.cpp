/*
 * A two-thumb slider widget over an integer range, built from a plain model, a pixel geometry and
 * the QWidget. TRangeSliderModel keeps the left value at most one past the right value; left ==
 * right + 1 stands for an empty middle part. TRangeSliderGeometry maps values to x positions on
 * the track and back, and RangeSliderTicks uses it to space the marks and numbers. TRangeSlider
 * routes mouse and key input through MoveThumb, which repaints and emits Change only when the
 * model really moved.
 */
#include "layoutplanner/groupview/rangeslider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace layoutplanner {

void TRangeSliderModel::SetRange(int minimum, int maximum) {
  min_ = minimum;
  // Maximum is never stored below minimum.
  max_ = std::max(minimum, maximum);
  // An empty range has no step to stand past.
  const bool empty = maximum < minimum;
  // With range 1..10, left may stand at 11 with right at 10, meaning an empty middle past the end.
  left_ = std::clamp(left_, min_, empty ? min_ : max_ + 1);
  // The lower bound keeps right ≥ left − 1, so the invariant survives any new range.
  right_ = std::clamp(right_, empty ? min_ : std::max(min_ - 1, left_ - 1), max_);
}

bool TRangeSliderModel::SetLeft(int value) {
  // The widening keeps right_ + 1 from overflowing int.
  const int v = std::clamp<long long>(value, min_, static_cast<long long>(right_) + 1);
  if (v == left_) return false;
  left_ = v;
  return true;
}

bool TRangeSliderModel::SetRight(int value) {
  const int v = std::clamp<long long>(value, static_cast<long long>(left_) - 1, max_);
  if (v == right_) return false;
  right_ = v;
  return true;
}

int TRangeSliderGeometry::XOf(int value, int minimum, int maximum) const {
  // A range of one value puts every value at the track's left end.
  if (maximum <= minimum) return TrackLeft;
  const double share = (static_cast<double>(value) - minimum) / (static_cast<double>(maximum) - minimum);
  // For example, track 12..288, range 0..10 and value 5 give 12 + round(0.5 × 276) = 150.
  return TrackLeft + static_cast<int>(std::lround(std::clamp(share, 0.0, 1.0) * (TrackRight - TrackLeft)));
}

int TRangeSliderGeometry::ValueAt(int x, int minimum, int maximum) const {
  if (maximum <= minimum || TrackRight <= TrackLeft) return minimum;
  const double share = static_cast<double>(x - TrackLeft) / (TrackRight - TrackLeft);
  // Rounds to the nearest value, so a click between two ticks snaps to the closer one.
  const double v = minimum + std::round(share * (static_cast<double>(maximum) - minimum));
  return static_cast<int>(std::clamp<double>(v, minimum, maximum));
}

std::vector<TRangeSliderTick> RangeSliderTicks(const TRangeSliderGeometry& g, int minimum, int maximum,
                                               int labelWidth) {
  std::vector<TRangeSliderTick> out;
  if (maximum < minimum) return out;
  const long long steps = static_cast<long long>(maximum) - minimum;
  const long long pixels = std::max(1, g.TrackRight - g.TrackLeft);
  // At most one tick every second pixel: beyond that the marks run together.
  const long long stride = std::max<long long>(1, (2 * steps + pixels - 1) / pixels);
  const double stepWidth = steps > 0 ? static_cast<double>(pixels) / steps : 1e9;
  // Labels every `every` values, a multiple of the tick stride.
  long long every = stride;
  if (stepWidth * every < labelWidth) {
    const long long need = static_cast<long long>(std::ceil(labelWidth / stepWidth));
    // With 0.92 px per step and labels 20 px wide, need = 22, rounded up to a multiple of 3, gives
    // 24.
    every = (need + stride - 1) / stride * stride;
  }
  every = std::min(every, std::max<long long>(1, steps));
  // The last labelled regular tick; for example, 288 of 300 with every = 24.
  const long long lastRegular = steps / every * every;
  for (long long k = 0; k <= steps; k += stride) {
    const int v = static_cast<int>(minimum + k);
    out.push_back({v, g.XOf(v, minimum, maximum), k % every == 0});
  }
  // The last value always gets its tick; its number when it does not run
  // into the one before.
  if (out.back().Value != maximum) out.push_back({maximum, g.XOf(maximum, minimum, maximum), false});
  // In the example, 300 − 288 = 12 steps are only 11 px, so the final 300 stays unnumbered.
  if (steps > 0 && !out.back().Labelled && (steps - lastRegular) * stepWidth >= labelWidth) out.back().Labelled = true;
  return out;
}

namespace {
constexpr int kMargin = 12;
constexpr int kTrackY = 14;
const QColor kColourA(255, 170, 170);
const QColor kColourB(170, 255, 170);
const QColor kColourC(170, 170, 255);
}  // namespace

TRangeSlider::TRangeSlider(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TRangeSlider::sizeHint() const { return {300, 48}; }
QSize TRangeSlider::minimumSizeHint() const { return {80, 48}; }

// The right end never falls left of the left end, however narrow the widget.
TRangeSliderGeometry TRangeSlider::Geometry() const { return {kMargin, std::max(kMargin, width() - kMargin)}; }

void TRangeSlider::SetRange(int minimum, int maximum) {
  const int l = model_.Left(), r = model_.Right();
  model_.SetRange(minimum, maximum);
  update();
  // Change is emitted only when the new range clamped a thumb.
  if (l != model_.Left() || r != model_.Right()) emit Change();
}

void TRangeSlider::SetPositionLeft(int value) { MoveThumb(Thumb::Left, value); }
void TRangeSlider::SetPositionRight(int value) { MoveThumb(Thumb::Right, value); }

void TRangeSlider::MoveThumb(Thumb thumb, int value) {
  const bool moved = thumb == Thumb::Left ? model_.SetLeft(value) : model_.SetRight(value);
  if (!moved) return;
  update();
  emit Change();
}

void TRangeSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TRangeSliderGeometry g = Geometry();
  const int mn = model_.Minimum(), mx = model_.Maximum();
  int xl = g.XOf(model_.Left(), mn, mx);
  int xr = g.XOf(model_.Right(), mn, mx);
  // An empty middle part: the thumbs meet half way between their values.
  if (model_.Left() > model_.Right()) {
    // For example, range 0..10 with left 6 and right 5 gives a = 0.5 and b = 0.6, so both thumbs
    // stand at 0.55 of the track.
    const double a = (static_cast<double>(model_.Right()) - mn) / std::max(1.0, static_cast<double>(mx) - mn);
    const double b = (static_cast<double>(model_.Left()) - mn) / std::max(1.0, static_cast<double>(mx) - mn);
    const double mid = std::clamp((a + b) / 2, 0.0, 1.0);
    xl = xr = g.TrackLeft + static_cast<int>(std::lround(mid * (g.TrackRight - g.TrackLeft)));
  }
  const bool on = isEnabled();

  // The track in the colours of the three ranges.
  const QRect track(g.TrackLeft, kTrackY - 3, g.TrackRight - g.TrackLeft, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(on ? kColourA : palette().color(QPalette::Disabled, QPalette::Button));
  // Three parts: below the left thumb, between the thumbs, and from the right thumb to the track's
  // end.
  p.drawRect(QRect(track.left(), track.top(), xl - track.left(), track.height()));
  p.setBrush(on ? kColourB : palette().color(QPalette::Disabled, QPalette::Button));
  p.drawRect(QRect(xl, track.top(), xr - xl, track.height()));
  p.setBrush(on ? kColourC : palette().color(QPalette::Disabled, QPalette::Button));
  p.drawRect(QRect(xr, track.top(), track.right() - xr + 1, track.height()));
  p.setBrush(Qt::NoBrush);
  p.setPen(palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::Mid));
  p.drawRect(track);

  // Ticks at every step, numbered as often as the numbers fit.
  const QFontMetrics fm(font());
  const int labelWidth =
      fm.horizontalAdvance(QString::number(std::max(std::abs(static_cast<long long>(mn)), std::abs(static_cast<long long>(mx))))) + 6;
  p.setPen(palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  // Ticks and numbers are drawn only while the widget is enabled.
  if (mx >= mn && on) {
    for (const TRangeSliderTick& t : RangeSliderTicks(g, mn, mx, labelWidth)) {
      p.drawLine(t.X, kTrackY + 10, t.X, kTrackY + (t.Labelled ? 16 : 13));
      if (t.Labelled) {
        const QString text = QString::number(t.Value);
        const int w = fm.horizontalAdvance(text);
        p.drawText(QRect(t.X - w / 2 - 2, kTrackY + 17, w + 4, fm.height()), Qt::AlignCenter, text);
      }
    }
  }

  // The two thumbs: pointers standing on the track.
  auto thumb = [&](int x, bool focused) {
    QPainterPath path;
    path.moveTo(x - 6, kTrackY - 9);
    path.lineTo(x + 6, kTrackY - 9);
    path.lineTo(x + 6, kTrackY + 3);
    path.lineTo(x, kTrackY + 9);
    path.lineTo(x - 6, kTrackY + 3);
    path.closeSubpath();
    p.setBrush(palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::Button));
    // Only the thumb that takes key input is highlighted, and only while the widget has focus.
    p.setPen(QPen(focused && hasFocus() ? palette().color(QPalette::Highlight)
                                        : palette().color(QPalette::Active, QPalette::Dark),
                  focused && hasFocus() ? 2 : 1));
    p.drawPath(path);
  };
  if (mx >= mn) {
    thumb(xl, focusThumb_ == Thumb::Left);
    thumb(xr, focusThumb_ == Thumb::Right);
  }
}

void TRangeSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  const TRangeSliderGeometry g = Geometry();
  const int mn = model_.Minimum(), mx = model_.Maximum();
  const int x = e->position().toPoint().x();
  const int dl = std::abs(x - g.XOf(model_.Left(), mn, mx));
  const int dr = std::abs(x - g.XOf(model_.Right(), mn, mx));
  // Thumbs on one spot: the side of the click decides which one moves.
  if (dl == dr)
    dragging_ = x < g.XOf(model_.Left(), mn, mx) ? Thumb::Left : Thumb::Right;
  else
    dragging_ = dl < dr ? Thumb::Left : Thumb::Right;
  focusThumb_ = dragging_;
  // The chosen thumb jumps to the click at once, not only on the first move.
  MoveThumb(dragging_, DragValue(x));
  update();
}

int TRangeSlider::DragValue(int x) const {
  const TRangeSliderGeometry g = Geometry();
  const int mn = model_.Minimum(), mx = model_.Maximum();
  const int v = g.ValueAt(x, mn, mx);
  // Half a step past the other thumb empties the middle part.
  const double half = mx > mn ? 0.5 * (g.TrackRight - g.TrackLeft) / (static_cast<double>(mx) - mn) : 0;
  // Dragging the left thumb that far past the right thumb gives right + 1, the empty middle.
  if (dragging_ == Thumb::Left && x > g.XOf(model_.Right(), mn, mx) + half) return model_.Right() + 1;
  if (dragging_ == Thumb::Right && x < g.XOf(model_.Left(), mn, mx) - half) return model_.Left() - 1;
  return v;
}

void TRangeSlider::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_ == Thumb::None) return;
  MoveThumb(dragging_, DragValue(e->position().toPoint().x()));
}

// The focused thumb stays as it was after the button is released.
void TRangeSlider::mouseReleaseEvent(QMouseEvent*) { dragging_ = Thumb::None; }

void TRangeSlider::keyPressEvent(QKeyEvent* e) {
  const int current = focusThumb_ == Thumb::Right ? model_.Right() : model_.Left();
  switch (e->key()) {
    case Qt::Key_Left:
    // The model clamps, so stepping past the other thumb stops at one beyond it.
    case Qt::Key_Down: MoveThumb(focusThumb_, current - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: MoveThumb(focusThumb_, current + 1); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QWidget::keyPressEvent(e);
    case Qt::Key_Space:
      // Space switches which thumb the arrow keys move.
      focusThumb_ = focusThumb_ == Thumb::Left ? Thumb::Right : Thumb::Left;
      update();
      break;
    default: return QWidget::keyPressEvent(e);
  }
}

}  // namespace layoutplanner

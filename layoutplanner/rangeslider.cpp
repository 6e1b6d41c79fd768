/*
 * Implements the two-thumb slider. TRangeSliderModel holds and clamps the positions,
 * TRangeSliderGeometry maps values to pixels and back, and TRangeSlider paints the slider and
 * handles mouse and keys. Every position change goes through MoveThumb or SetRange, which repaint
 * and emit Change only when a thumb really moved. The model keeps min ≤ left ≤ right ≤ max,
 * because each thumb is clamped against the other.
 */
#include "layoutplanner/rangeslider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace layoutplanner {

void TRangeSliderModel::SetRange(int minimum, int maximum) {
  min_ = minimum;
  // A maximum below the minimum is raised to it, so (5, 3) becomes 5..5.
  max_ = std::max(minimum, maximum);
  // Left is clamped first so that right can then be clamped against the new left. For example,
  // thumbs 2 and 8 under SetRange(4, 6) become 4 and 6.
  left_ = std::clamp(left_, min_, max_);
  right_ = std::clamp(right_, left_, max_);
}

bool TRangeSliderModel::SetLeft(int value) {
  // Left cannot pass right: with right at 3, SetLeft(7) gives 3. It returns false when the clamped
  // value equals the current one.
  const int v = std::clamp(value, min_, right_);
  if (v == left_) return false;
  left_ = v;
  return true;
}

bool TRangeSliderModel::SetRight(int value) {
  const int v = std::clamp(value, left_, max_);
  if (v == right_) return false;
  right_ = v;
  return true;
}

int TRangeSliderGeometry::XOf(int value, int minimum, int maximum) const {
  // A one-value range puts every value at the track's left end, which also avoids dividing by
  // zero.
  if (maximum <= minimum) return TrackLeft;
  // For a track from 12 to 288 and range 0..10, value 3 maps to 12 + lround(82.8) = 95.
  return TrackLeft + static_cast<int>(std::lround(static_cast<double>(value - minimum) * (TrackRight - TrackLeft) /
                                                  (maximum - minimum)));
}

int TRangeSliderGeometry::ValueAt(int x, int minimum, int maximum) const {
  // A degenerate range or track always gives the minimum.
  if (maximum <= minimum || TrackRight <= TrackLeft) return minimum;
  const double share = static_cast<double>(x - TrackLeft) / (TrackRight - TrackLeft);
  // On the same track, x = 100 gives share ≈ 0.319, which rounds to 3; pixels past either end are
  // clamped to the range.
  const int v = minimum + static_cast<int>(std::lround(share * (maximum - minimum)));
  return std::clamp(v, minimum, maximum);
}

namespace {
// The margin leaves room for the 12-pixel-wide thumbs at the track's ends.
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

// On a widget narrower than 2 × kMargin, the right end stays at kMargin and the track has zero
// length.
TRangeSliderGeometry TRangeSlider::Geometry() const { return {kMargin, std::max(kMargin, width() - kMargin)}; }

void TRangeSlider::SetRange(int minimum, int maximum) {
  // The positions are saved so that Change fires only when SetRange actually clamped a thumb.
  const int l = model_.Left(), r = model_.Right();
  model_.SetRange(minimum, maximum);
  update();
  if (l != model_.Left() || r != model_.Right()) emit Change();
}

void TRangeSlider::SetPositionLeft(int value) { MoveThumb(Thumb::Left, value); }
void TRangeSlider::SetPositionRight(int value) { MoveThumb(Thumb::Right, value); }

void TRangeSlider::MoveThumb(Thumb thumb, int value) {
  const bool moved = thumb == Thumb::Left ? model_.SetLeft(value) : model_.SetRight(value);
  // A clamped value equal to the current one means no repaint and no signal.
  if (!moved) return;
  update();
  emit Change();
}

void TRangeSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TRangeSliderGeometry g = Geometry();
  const int mn = model_.Minimum(), mx = model_.Maximum();
  const int xl = g.XOf(model_.Left(), mn, mx);
  const int xr = g.XOf(model_.Right(), mn, mx);
  const bool on = isEnabled();

  // The track in the colours of the three ranges.
  const QRect track(g.TrackLeft, kTrackY - 3, g.TrackRight - g.TrackLeft, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(on ? kColourA : palette().color(QPalette::Disabled, QPalette::Button));
  // Three bands: A from the track start to the left thumb, B between the thumbs, and C to the
  // track's end; the +1 is there because QRect::right() is left + width − 1.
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
  const int steps = std::max(0, mx - mn);
  const int labelWidth = fm.horizontalAdvance(QString::number(std::max(std::abs(mn), std::abs(mx)))) + 6;
  // With no steps the huge width keeps every at 1.
  const double stepWidth = steps > 0 ? static_cast<double>(g.TrackRight - g.TrackLeft) / steps : 1e9;
  int every = 1;
  while (every * stepWidth < labelWidth && every < steps) ++every;
  p.setPen(palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  if (mx >= mn && on) {
    // lastRegular is the last value on the stride; with 0..23 and every 5 it is 20.
    const int lastRegular = mn + (steps / every) * every;
    for (int v = mn; v <= mx; ++v) {
      const int x = g.XOf(v, mn, mx);
      // The last number is shown too when it does not run into the one before.
      const bool labelled = (v - mn) % every == 0 || (v == mx && (mx - lastRegular) * stepWidth >= labelWidth);
      p.drawLine(x, kTrackY + 10, x, kTrackY + (labelled ? 16 : 13));
      if (labelled) {
        const QString t = QString::number(v);
        const int w = fm.horizontalAdvance(t);
        p.drawText(QRect(x - w / 2 - 2, kTrackY + 17, w + 4, fm.height()), Qt::AlignCenter, t);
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
    // The focus thumb gets the highlight pen, 2 pixels wide, only while the widget has focus.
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
  // The nearer thumb, by pixel distance, takes the press.
  const int dl = std::abs(x - g.XOf(model_.Left(), mn, mx));
  const int dr = std::abs(x - g.XOf(model_.Right(), mn, mx));
  // Thumbs on one spot: the side of the click decides which one moves.
  if (dl == dr)
    dragging_ = x < g.XOf(model_.Left(), mn, mx) ? Thumb::Left : Thumb::Right;
  else
    dragging_ = dl < dr ? Thumb::Left : Thumb::Right;
  // The pressed thumb becomes the one keys move, and it jumps to the press at once; the update
  // repaints the focus mark even when the thumb did not move.
  focusThumb_ = dragging_;
  MoveThumb(dragging_, g.ValueAt(x, mn, mx));
  update();
}

void TRangeSlider::mouseMoveEvent(QMouseEvent* e) {
  // Moves count only after a left-button press has picked a thumb.
  if (dragging_ == Thumb::None) return;
  MoveThumb(dragging_, Geometry().ValueAt(e->position().toPoint().x(), model_.Minimum(), model_.Maximum()));
}

// Any button's release ends the drag.
void TRangeSlider::mouseReleaseEvent(QMouseEvent*) { dragging_ = Thumb::None; }

void TRangeSlider::keyPressEvent(QKeyEvent* e) {
  const int current = focusThumb_ == Thumb::Right ? model_.Right() : model_.Left();
  switch (e->key()) {
    case Qt::Key_Left:
    // Steps of one; the model stops a thumb at the range ends and at the other thumb.
    case Qt::Key_Down: MoveThumb(focusThumb_, current - 1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: MoveThumb(focusThumb_, current + 1); break;
    case Qt::Key_Tab:
    // Tab keys are passed on so focus moves between widgets.
    case Qt::Key_Backtab: return QWidget::keyPressEvent(e);
    case Qt::Key_Space:
      // Space switches which thumb the keys move.
      focusThumb_ = focusThumb_ == Thumb::Left ? Thumb::Right : Thumb::Left;
      update();
      break;
    default: return QWidget::keyPressEvent(e);
  }
}

}  // namespace layoutplanner

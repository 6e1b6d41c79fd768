#pragma once
// The routines LayoutPlanner's helper form has besides the common ones: the
// warning box, the two geometry routines, the picture copy and the decimal
// rectangle text of scenario files.
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include "common/colortext.h"

class QWidget;

namespace layoutplanner {

// A rectangle as scenario files store it: x, y, width, height.
struct TRectF {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;
  friend bool operator==(const TRectF&, const TRectF&) = default;
};

// The width a warning box needs so the window manager shows its caption whole.
int CaptionBoxWidth(const QString& caption, const QFont& font);
// A warning box with an OK button; caption "Błąd: " + tag. Never throws.
void ShowErrorBox(const QString& tag, const QString& message);

// The place of a control centred in a W x H client area, as large as fits
// inside the area less `margin` on each side, with width / (width + height) = ratio.
QRect FitRectToAspect(int clientWidth, int clientHeight, float ratio, int margin);
// Places `control` that way in its parent's client area.
void FitControlToAspect(QWidget* control, float ratio, int margin);

// Scales width and height, in place, by one factor so that they fit the box;
// the factor may enlarge.
void ScaleToFit(float& width, float& height, float largestWidth, float largestHeight);

// A 32-bit copy of the picture, the same size.
QImage ImageToBitmap(const QImage& image);

// "%f;%f;%f;%f" with a point, whatever the user's locale.
QString RectFToText(float x, float y, float width, float height);
inline QString RectFToText(const TRectF& r) { return RectFToText(r.X, r.Y, r.Width, r.Height); }
// Exactly four parts at ";" (a final ";" adds none), each a decimal number
// with a point (0 when it is not one); any other count gives four zeros.
TRectF TextToRectF(const QString& text);

// Font texts as LayoutPlanner writes and reads them: its window colours know
// no "null" (a "null" reads as the pairs it holds, that is black).
inline QString FontToText(const common::TFontSpec& font) {
  return common::FontToText(font, common::TWindowColorTexts::WithoutNull);
}
inline common::TFontSpec TextToFont(const QString& text) {
  return common::TextToFont(text, common::TWindowColorTexts::WithoutNull);
}

}  // namespace layoutplanner

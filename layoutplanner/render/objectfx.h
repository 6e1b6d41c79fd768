#pragma once
// What a photo or another object gets on its 256 x 256 canvas besides the
// picture itself: procedural frames, masks cut into its alpha, and the soft
// drop shadow. All pixel work here is on Format_ARGB32 images, that is on
// straight (non-premultiplied) alpha.
#include <QImage>
#include <QString>
#include <QStringList>

#include "common/colortext.h"

namespace layoutplanner {

using common::TArgb;

// ---- procedural frames ("Standard:...") ----

// A parsed procedural frame text.
struct TStdFrame {
  QString Shape;             // "Ellipse": elliptic; anything else: rectangular
  int Thickness = 10;        // the ring is thickness / 2000 of width + height wide
  TArgb Color1 = 0xFF000000;
  TArgb Color2 = 0xFF000000;
  int Angle = 0;             // gradient angle in degrees
  bool Gradient = false;     // the colour 2 field is present and not empty
};

// True when `ramka` names a procedural frame (its first nine characters are
// exactly "Standard:").
bool IsStandardFrame(const QString& ramka);
// The fields after the nine-character prefix, split at ";" (a final ";"
// adds no field), read by position with their defaults.
TStdFrame TextToStdFrame(const QString& text);

// Draws the ring of the frame over the canvas (for an elliptic frame, the
// canvas is first cut to the inscribed ellipse). Coverage is decided per
// pixel without smoothing, pixel centres at integer coordinates.
void DrawStandardFrame(QImage& canvas, const QString& text);

// ---- masks ----

// The canvas's alpha AND NOT the mask's blue, pixel by pixel: white clears,
// black keeps, grey clears bit by bit. Both images are made Format_ARGB32
// when they are not; only the area both cover is touched.
void MaskAlpha(QImage& canvas, const QImage& mask);
// Everything of the canvas outside its inscribed ellipse becomes transparent.
void CutToEllipse(QImage& canvas);

// Draws `picture` (the canvas's size) over the canvas with source-over
// blending on straight colours.
void DrawOverStraight(QImage& canvas, const QImage& picture);

// A premultiplied copy for drawing, converted here in one pass (the
// painter's own conversion of a straight picture is far slower).
QImage PremultipliedCopy(const QImage& image);
// The same conversion on the picture itself, for one that is made to be
// drawn and kept: no second picture to fill.
void PremultiplyInPlace(QImage& image);

// ---- shadows ----

// A shadow definition: colour, blur radius in pixels of the 256 x 256 shadow
// picture, offsets in units of three sheet pixels.
struct TShadow {
  TArgb Color = 0xFF000000;
  int Blur = 10;
  int DX = 10;
  int DY = 10;
  friend bool operator==(const TShadow&, const TShadow&) = default;
};

// No shadow: empty or exactly "NoShadow".
bool IsNoShadow(const QString& cien);
// The text names a shadow file: its extension is exactly ".shadow".
bool IsShadowFileName(const QString& cien);
// An inline shadow text: colour; blur; dx; dy.
TShadow InlineShadow(const QString& text);
// The lines of a shadow file: "Color", "Blur", "DX", "DY" found without
// regard to letter case, the first line of a name counting.
TShadow ShadowFromLines(const QStringList& lines);

// The extension of a stored file name as the Windows side reads it: from
// the last "." after the last "\", "/" or ":" (empty when there is none).
QString StoredFileExt(const QString& name);

// The whole-bitmap effects the shadow is made with.
// A 5 x 5 colour matrix on straight components scaled to 0..1 (rows: the
// input R, G, B, A and the constant 1; columns: the output R, G, B, A, -).
void ApplyColorMatrix(QImage& bitmap, const float m[5][5]);
enum class TCurveChannel { Red, Green, Blue };
// The exposure curve of one channel; adjust in -255..255, 0 changes nothing.
// A positive value lifts the channel along the straight line from
// (0, adjust) to (255, 255); a negative one lowers it along the line from
// (0, 0) to (255, 255 + adjust).
void ApplyExposureCurve(QImage& bitmap, TCurveChannel channel, int adjust);
// A Gaussian blur of the given radius (the kernel reaches `radius` pixels,
// sigma = radius / 3), computed on premultiplied colours; the bitmap keeps
// its size and what lies beyond its edges counts as transparent. A radius
// outside 1..255 changes nothing.
void ApplyBlur(QImage& bitmap, int radius);

// The shadow picture of a canvas: the canvas shrunk into (25, 25, 206, 206)
// of a new transparent 256 x 256 bitmap, tinted with the shadow's colour,
// its alpha scaled by the colour's alpha, then blurred.
QImage MakeShadowBitmap(const QImage& canvas, const TShadow& shadow);

}  // namespace layoutplanner

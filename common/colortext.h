#pragma once
// Colours, fonts and rectangles as the short texts the programs store in
// template texts, look tables, typed-value tables, palettes and scenarios.
// Free functions: the colour picker needs them before the language form exists.
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

namespace common {

// 32-bit ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7 (the same
// layout as QRgb).
using TArgb = uint32_t;

// Window colour: red in bits 0-7, green 8-15, blue 16-23; top byte 0 for plain
// colours.
using TColor = int32_t;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBlack = 0;

// OfferDesk writes "null" for no colour and reads the empty text and any text
// containing "null" as no colour; LayoutPlanner's window colours know no such
// case.
enum class TWindowColorTexts { WithNull, WithoutNull };

// Four integers in the caller's order, whatever they mean to it (position and
// size, centre offset and size, or four margins).
struct TIntRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TIntRect&, const TIntRect&) = default;
};

// Font style bits as stored in font texts.
enum TFontStyleBit : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontSpec {
  QString Name = QStringLiteral("Tahoma");
  int Size = 10;  // points
  int Style = 0;  // TFontStyleBit bits
  TColor Color = clBlack;
  int Charset = 1;

  QFont ToQFont() const;
  // Name, point size and style of `font`; colour and character set as given.
  static TFontSpec FromQFont(const QFont& font, TColor color = clBlack, int charset = 1);
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

TArgb TextToArgb(const QString& text);
QString ArgbToText(TArgb color, bool withAlpha);

TColor TextToTColor(const QString& text, TWindowColorTexts variant = TWindowColorTexts::WithNull);
QString TColorToText(TColor color, TWindowColorTexts variant = TWindowColorTexts::WithNull);

QString RectToText(int a, int b, int c, int d);
TIntRect TextToRect(const QString& text);

QString FontToText(const TFontSpec& font, TWindowColorTexts variant = TWindowColorTexts::WithNull);
TFontSpec TextToFont(const QString& text, TWindowColorTexts variant = TWindowColorTexts::WithNull);

// Conversions for drawing; clNone gives an invalid QColor.
inline QColor ArgbToQColor(TArgb c) { return QColor::fromRgba(c); }
inline TArgb QColorToArgb(const QColor& c) { return c.rgba(); }
QColor TColorToQColor(TColor c);
TColor QColorToTColor(const QColor& c);

}  // namespace common

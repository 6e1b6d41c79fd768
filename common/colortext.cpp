/*
 * Text forms of colours, rectangles and fonts. ARGB text is "RRGGBB" with an optional trailing
 * "AA". Window colour text is also "RRGGBB", but TColor packs r + g·256 + b·65536. Rectangle and
 * font texts are ";"-joined fields.
 */
#include "common/colortext.h"

#include <QStringList>

#include "platform/text/textutil.h"

namespace common {

namespace {

// The pair at 1-based `pos`, or what is left of it, read as "0x" + pair; a
// pair that does not convert (or is missing) is 0.
int HexPair(const QString& text, int pos) {
  // The 1-based position becomes a 0-based mid(); past the end, mid gives one or no characters.
  return platform::StrToIntDef(QStringLiteral("0x") + text.mid(pos - 1, 2), 0);
}

// Only the low byte is used, in uppercase and padded to two digits: 10 becomes "0A".
QString Hex2(unsigned v) { return QString::number(v & 0xFF, 16).toUpper().rightJustified(2, u'0'); }

// Split at ";" only; a ";" at the very end starts no further part.
QStringList SplitParts(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList parts = text.split(u';');
  // "a;b;" gives ["a","b"], while "a;;b" keeps its empty middle part.
  if (text.endsWith(u';')) parts.removeLast();
  return parts;
}

}  // namespace

TArgb TextToArgb(const QString& text) {
  const uint32_t r = HexPair(text, 1) & 0xFF;
  const uint32_t g = HexPair(text, 3) & 0xFF;
  const uint32_t b = HexPair(text, 5) & 0xFF;
  // "FF8000" is shorter than 7 characters, so alpha is 255 (0xFF808000); "FF800080" gives alpha
  // 128.
  const uint32_t a = text.size() < 7 ? 255u : static_cast<uint32_t>(HexPair(text, 7)) & 0xFF;
  return (a << 24) | (r << 16) | (g << 8) | b;
}

QString ArgbToText(TArgb c, bool withAlpha) {
  QString s = Hex2(c >> 16) + Hex2(c >> 8) + Hex2(c);
  if (withAlpha) s += Hex2(c >> 24);
  return s;
}

TColor TextToTColor(const QString& text, TWindowColorTexts variant) {
  // With WithNull, empty text or any text containing "null" in any case gives clNone.
  if (variant == TWindowColorTexts::WithNull &&
      (text.isEmpty() || text.toLower().contains(QStringLiteral("null"))))
    return clNone;
  const int r = HexPair(text, 1) & 0xFF;
  const int g = HexPair(text, 3) & 0xFF;
  const int b = HexPair(text, 5) & 0xFF;
  // "FF8000" gives 255 + 128·256 = 33023; red is the low byte.
  return r + g * 256 + b * 65536;
}

QString TColorToText(TColor c, TWindowColorTexts variant) {
  if (variant == TWindowColorTexts::WithNull && c == clNone) return QStringLiteral("null");
  const auto u = static_cast<uint32_t>(c);
  // Low byte first, so 33023 gives back "FF8000".
  return Hex2(u) + Hex2(u >> 8) + Hex2(u >> 16);
}

QString RectToText(int a, int b, int c, int d) {
  return QString::number(a) + u';' + QString::number(b) + u';' + QString::number(c) + u';' + QString::number(d);
}

TIntRect TextToRect(const QString& text) {
  QString t = text;
  // ";" becomes a line break so SplitLines can divide the text; anything other than exactly four
  // parts, such as "1;2;3", gives the default rectangle.
  t.replace(u';', u'\n');
  const QStringList lines = platform::SplitLines(t);
  if (lines.size() != 4) return {};
  return {platform::StrToIntDef(lines[0], 0), platform::StrToIntDef(lines[1], 0),
          platform::StrToIntDef(lines[2], 0), platform::StrToIntDef(lines[3], 0)};
}

QString FontToText(const TFontSpec& f, TWindowColorTexts variant) {
  // Joined, not a chain of arg(): a font name such as "%0R" must stay as it is.
  return f.Name + u';' + QString::number(f.Size) + u';' + QString::number(f.Style) + u';' +
         TColorToText(f.Color, variant) + u';' + QString::number(f.Charset);
}

TFontSpec TextToFont(const QString& text, TWindowColorTexts variant) {
  const QStringList p = SplitParts(text);
  TFontSpec f;
  if (p.size() > 0) f.Name = p[0];
  // Fields that are absent keep TFontSpec's defaults. A size that is present but unreadable
  // becomes 10, and an unreadable charset becomes 1.
  if (p.size() > 1) f.Size = platform::StrToIntDef(p[1], 10);
  if (p.size() > 2) f.Style = platform::StrToIntDef(p[2], 0) & 0xFF;
  if (p.size() > 3) f.Color = TextToTColor(p[3], variant);
  if (p.size() > 4) f.Charset = platform::StrToIntDef(p[4], 1);
  return f;
}

QFont TFontSpec::ToQFont() const {
  QFont font(Name);
  // A size of 0 or less keeps QFont's default point size.
  if (Size > 0) font.setPointSize(Size);
  font.setBold(Style & fsBold);
  font.setItalic(Style & fsItalic);
  font.setUnderline(Style & fsUnderline);
  font.setStrikeOut(Style & fsStrikeOut);
  return font;
}

TFontSpec TFontSpec::FromQFont(const QFont& font, TColor color, int charset) {
  TFontSpec f;
  f.Name = font.family();
  // pointSize() is not positive for a font sized in pixels, so the default size is kept.
  f.Size = font.pointSize() > 0 ? font.pointSize() : f.Size;
  f.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
            (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
  f.Color = color;
  f.Charset = charset;
  return f;
}

QColor TColorToQColor(TColor c) {
  // clNone maps to an invalid QColor, and QColorToTColor maps an invalid QColor back to clNone.
  if (c == clNone) return QColor();
  const auto u = static_cast<uint32_t>(c);
  return QColor(u & 0xFF, (u >> 8) & 0xFF, (u >> 16) & 0xFF);
}

TColor QColorToTColor(const QColor& c) {
  if (!c.isValid()) return clNone;
  return c.red() + c.green() * 256 + c.blue() * 65536;
}

}  // namespace common

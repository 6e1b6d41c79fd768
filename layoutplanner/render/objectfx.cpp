#include "layoutplanner/render/objectfx.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "layoutplanner/render/layoutdraw.h"
#include "platform/text/textutil.h"

namespace layoutplanner {

namespace {

void EnsureStraight(QImage& image) {
  if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
}

// Source-over of two straight pixels.
// Forced inline: called once per pixel, the call itself cost as much as the mix.
[[gnu::always_inline]] inline QRgb OverStraight(QRgb src, QRgb dst) {
  const int sa = qAlpha(src);
  if (sa == 255) return src;
  if (sa == 0) return dst;
  const int da = qAlpha(dst);
  if (da == 255) {
    // Over an opaque pixel: a plain mix, divided by 255 exactly with
    // rounding. Red and blue are mixed together in two 16-bit halves of one
    // word (no half exceeds 255 * 255 + 128 + 254, so none spills), green
    // alone: the same sums, a third of the work.
    const uint32_t inv = 255 - sa;
    const uint32_t us = static_cast<uint32_t>(sa);
    uint32_t rb = (src & 0xFF00FFu) * us + (dst & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = ((src >> 8) & 0xFFu) * us + ((dst >> 8) & 0xFFu) * inv + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return 0xFF000000u | rb | (g << 8);
  }
  // Everything in units of 255 * 255 to round once at the end.
  const int dw = da * (255 - sa);          // the destination's weight
  const int oa255 = sa * 255 + dw;         // the result's alpha times 255
  if (oa255 == 0) return 0;
  auto ch = [&](int s, int d) { return (s * sa * 255 + d * dw + oa255 / 2) / oa255; };
  return qRgba(ch(qRed(src), qRed(dst)), ch(qGreen(src), qGreen(dst)), ch(qBlue(src), qBlue(dst)),
               (oa255 + 127) / 255);
}

// The fields of a ";"-separated text; a final ";" adds no empty field and an
// empty text has none.
QStringList SplitFields(const QString& text) {
  if (text.isEmpty()) return {};
  QStringList f = text.split(u';');
  if (text.endsWith(u';')) f.removeLast();
  return f;
}

// Pixel (x, y) samples the point (x, y): the pixel centres of drawing
// without smoothing lie on integer coordinates. The pixels of one row that a
// figure covers: first..last (empty when last < first).
struct TSpan {
  int First = 0;
  int Last = -1;
  bool Has(int x) const { return x >= First && x <= Last; }
};

TSpan RectSpan(int py, double x, double y, double w, double h) {
  if (!(w > 0) || !(h > 0) || py < y || py >= y + h) return {};
  return {static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(x + w)) - 1};
}

TSpan EllipseSpan(int py, double x, double y, double w, double h) {
  if (!(w > 0) || !(h > 0)) return {};
  const double rx = w / 2, ry = h / 2;
  const double uy = (py - (y + ry)) / ry;
  const double q = 1.0 - uy * uy;
  if (q < 0) return {};
  const double hw = rx * std::sqrt(q);
  return {static_cast<int>(std::ceil(x + rx - hw)), static_cast<int>(std::floor(x + rx + hw))};
}

// Rounded half up and clamped to a byte.
inline uint8_t Clamp255(double v) {
  if (!(v > 0)) return 0;
  if (v >= 254.5) return 255;
  return static_cast<uint8_t>(static_cast<int>(v + 0.5));
}

}  // namespace

// ---- procedural frames ----

bool IsStandardFrame(const QString& ramka) { return ramka.left(9) == u"Standard:"; }

TStdFrame TextToStdFrame(const QString& text) {
  const QStringList f = SplitFields(text.mid(9));
  TStdFrame s;
  s.Shape = f.value(0);
  s.Thickness = f.size() > 1 ? platform::StrToIntDef(f[1], 10) : 10;
  s.Color1 = common::TextToArgb(f.size() > 2 ? f[2] : QStringLiteral("FFFFFFFF"));
  const QString c2 = f.value(3);
  s.Color2 = common::TextToArgb(c2);
  s.Gradient = !c2.isEmpty();
  s.Angle = f.size() > 4 ? platform::StrToIntDef(f[4], 0) : 0;
  return s;
}

void DrawStandardFrame(QImage& canvas, const QString& text) {
  EnsureStraight(canvas);
  const TStdFrame f = TextToStdFrame(text);
  const double rw = canvas.width(), rh = canvas.height();
  const bool ellipse = f.Shape == u"Ellipse";
  if (ellipse) CutToEllipse(canvas);
  const double d = (rw + rh) * f.Thickness * 0.0005;
  const double ix = d, iy = d, iw = rw - 2 * d, ih = rh - 2 * d;
  const TLinearGradient gradient(QRectF(0, 0, rw, rh), f.Color1, f.Color2, f.Angle);
  for (int y = 0; y < canvas.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    const TSpan outer = ellipse ? EllipseSpan(y, 0, 0, rw, rh) : RectSpan(y, 0, 0, rw, rh);
    const TSpan inner = ellipse ? EllipseSpan(y, ix, iy, iw, ih) : RectSpan(y, ix, iy, iw, ih);
    const int from = std::max(0, outer.Last >= outer.First ? outer.First : inner.First);
    const int to = std::min(canvas.width() - 1, std::max(outer.Last, inner.Last));
    // Where both figures cover a pixel the alternate fill leaves it alone:
    // that run (the frame's opening) is stepped over.
    const int skipFrom = std::max(outer.First, inner.First), skipTo = std::min(outer.Last, inner.Last);
    for (int x = from; x <= to; ++x) {
      if (x == skipFrom && skipFrom <= skipTo) {
        x = skipTo;
        continue;
      }
      // The alternate fill: the outer figure without the inner one.
      if (outer.Has(x) == inner.Has(x)) continue;
      line[x] = OverStraight(f.Gradient ? gradient.At(x, y) : f.Color1, line[x]);
    }
  }
}

// ---- masks ----

void MaskAlpha(QImage& canvas, const QImage& mask) {
  EnsureStraight(canvas);
  const QImage m = mask.format() == QImage::Format_ARGB32 ? mask : mask.convertToFormat(QImage::Format_ARGB32);
  const int w = std::min(canvas.width(), m.width());
  const int h = std::min(canvas.height(), m.height());
  for (int y = 0; y < h; ++y) {
    auto* c = canvas.scanLine(y);
    const auto* k = m.constScanLine(y);
    // One pass over the bytes: 32-bit ARGB lies in memory as B, G, R, A.
    for (int x = 0; x < w; ++x) c[4 * x + 3] &= static_cast<uint8_t>(~k[4 * x]);
  }
}

namespace {

// White with the inscribed ellipse black, drawn without smoothing.
QImage EllipseMask(int w, int h) {
  QImage mask(w, h, QImage::Format_ARGB32);
  mask.fill(qRgb(255, 255, 255));
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
    const TSpan span = EllipseSpan(y, 0, 0, w, h);
    for (int x = std::max(0, span.First); x <= std::min(w - 1, span.Last); ++x) line[x] = qRgb(0, 0, 0);
  }
  return mask;
}

}  // namespace

void CutToEllipse(QImage& canvas) {
  EnsureStraight(canvas);
  if (canvas.width() == kObjectCanvasSize && canvas.height() == kObjectCanvasSize) {
    static const QImage mask256 = EllipseMask(kObjectCanvasSize, kObjectCanvasSize);
    MaskAlpha(canvas, mask256);
  } else {
    MaskAlpha(canvas, EllipseMask(canvas.width(), canvas.height()));
  }
}

namespace {

// One row of source-over. Four pixels over four opaque ones (a photo under
// its overlay or frame) are mixed at once, every channel in a 16-bit lane
// with the very sums of the single-pixel mix, so the results are the same.
void OverStraightRow(QRgb* c, const QRgb* s, int w) {
  int x = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  auto mix = [&](__m128i sc, __m128i dc, __m128i sa) {
    const __m128i v = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(sc, sa), _mm_mullo_epi16(dc, _mm_sub_epi16(c255, sa))), c128);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  for (; x + 4 <= w; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(d, opaque), opaque)) != 0xFFFF) {
      for (int j = 0; j < 4; ++j) c[x + j] = OverStraight(s[x + j], c[x + j]);
      continue;
    }
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    // Each pixel's alpha in all four of its lanes.
    __m128i a = _mm_srli_epi32(sv, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i lo = mix(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(a, a));
    const __m128i hi = mix(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(a, a));
    // Over an opaque pixel the result is opaque.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
  }
#endif
  for (; x < w; ++x) c[x] = OverStraight(s[x], c[x]);
}

}  // namespace

void DrawOverStraight(QImage& canvas, const QImage& picture) {
  EnsureStraight(canvas);
  const QImage p =
      picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
  const int w = std::min(canvas.width(), p.width());
  const int h = std::min(canvas.height(), p.height());
  for (int y = 0; y < h; ++y)
    OverStraightRow(reinterpret_cast<QRgb*>(canvas.scanLine(y)), reinterpret_cast<const QRgb*>(p.constScanLine(y)), w);
}

namespace {

// One row made premultiplied; `s` and `d` may be the same row.
void PremultiplyRow(const QRgb* s, QRgb* d, int w) {
  // Opaque and black pixels (a shadow's) are their own premultiplied form.
  auto one = [](QRgb p) {
    const uint a = qAlpha(p);
    return a == 255 || (p & 0xFFFFFFu) == 0 ? p : a == 0 ? 0u : qPremultiply(p);
  };
  int x = 0;
#ifdef __SSE2__
  // Four at a time where each is opaque or black (kept as they are), or
  // where all four are invisible (cleared); others one by one.
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i zero = _mm_setzero_si128();
  for (; x + 4 <= w; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    const __m128i a = _mm_and_si128(p, alpha);
    const __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(a, alpha), _mm_cmpeq_epi32(_mm_andnot_si128(alpha, p), zero));
    if (_mm_movemask_epi8(keep) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), p);
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), zero);
    } else {
      for (int j = 0; j < 4; ++j) d[x + j] = one(s[x + j]);
    }
  }
#endif
  for (; x < w; ++x) d[x] = one(s[x]);
}

}  // namespace

QImage PremultipliedCopy(const QImage& image) {
  if (image.format() != QImage::Format_ARGB32) return image;
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y)
    PremultiplyRow(reinterpret_cast<const QRgb*>(image.constScanLine(y)), reinterpret_cast<QRgb*>(out.scanLine(y)),
                   image.width());
  return out;
}

void PremultiplyInPlace(QImage& image) {
  if (image.format() != QImage::Format_ARGB32) return;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    PremultiplyRow(line, line, image.width());
  }
  image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

// ---- shadows ----

bool IsNoShadow(const QString& cien) { return cien.isEmpty() || cien == u"NoShadow"; }

QString StoredFileExt(const QString& name) {
  for (qsizetype i = name.size() - 1; i >= 0; --i) {
    const QChar c = name[i];
    if (c == u'.') return name.mid(i);
    if (c == u'\\' || c == u'/' || c == u':') break;
  }
  return {};
}

bool IsShadowFileName(const QString& cien) { return StoredFileExt(cien) == u".shadow"; }

TShadow InlineShadow(const QString& text) {
  const QStringList f = SplitFields(text);
  TShadow s;
  if (!f.isEmpty()) s.Color = common::TextToArgb(f[0]);
  s.Blur = f.size() > 1 ? platform::StrToIntDef(f[1], 10) : 10;
  s.DX = f.size() > 2 ? platform::StrToIntDef(f[2], 10) : 10;
  s.DY = f.size() > 3 ? platform::StrToIntDef(f[3], 10) : 10;
  return s;
}

TShadow ShadowFromLines(const QStringList& lines) {
  auto value = [&](const QString& name) -> QString {
    for (const QString& l : lines) {
      const qsizetype eq = l.indexOf(u'=');
      if (eq < 0) continue;
      if (l.left(eq).compare(name, Qt::CaseInsensitive) == 0) return l.mid(eq + 1);
    }
    return {};
  };
  TShadow s;
  s.Color = common::TextToArgb(value(QStringLiteral("Color")));
  s.Blur = platform::StrToIntDef(value(QStringLiteral("Blur")), 10);
  s.DX = platform::StrToIntDef(value(QStringLiteral("DX")), 10);
  s.DY = platform::StrToIntDef(value(QStringLiteral("DY")), 10);
  return s;
}

void ApplyColorMatrix(QImage& bitmap, const float m[5][5]) {
  EnsureStraight(bitmap);
  // Rows of input channels in the pixel's byte order B, G, R, A.
  const int rowOf[4] = {2, 1, 0, 3};
  // Each output depending on at most its own input: four tables.
  bool separable = true;
  for (int out = 0; out < 4; ++out)
    for (int in = 0; in < 4; ++in)
      if (in != out && m[in][out] != 0) separable = false;
  if (separable) {
    uint8_t table[4][256];
    for (int b = 0; b < 4; ++b) {
      const int c = rowOf[b];
      for (int v = 0; v < 256; ++v) table[b][v] = Clamp255((v / 255.0f * m[c][c] + m[4][c]) * 255.0f);
    }
    const int n = bitmap.width() * 4, h = bitmap.height();
    // Colour channels that the matrix sets to one value whatever they held
    // (a shadow's black) need no look-up per pixel.
    bool constantColour = true;
    for (int b = 0; b < 3 && constantColour; ++b)
      for (int v = 1; v < 256; ++v)
        if (table[b][v] != table[b][0]) {
          constantColour = false;
          break;
        }
    if (constantColour) {
      const QRgb colour = qRgb(table[2][0], table[1][0], table[0][0]) & 0xFFFFFFu;
      const int w = bitmap.width();
      for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < w; ++x) line[x] = (static_cast<QRgb>(table[3][line[x] >> 24]) << 24) | colour;
      }
      return;
    }
    for (int y = 0; y < h; ++y) {
      uint8_t* p = bitmap.scanLine(y);
      for (int x = 0; x < n; x += 4)
        for (int b = 0; b < 4; ++b) p[x + b] = table[b][p[x + b]];
    }
    return;
  }
  const int bw = bitmap.width(), bh = bitmap.height();
  for (int y = 0; y < bh; ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    for (int x = 0; x < bw; ++x) {
      const float in[5] = {qRed(line[x]) / 255.0f, qGreen(line[x]) / 255.0f, qBlue(line[x]) / 255.0f,
                           qAlpha(line[x]) / 255.0f, 1.0f};
      float out[4];
      for (int c = 0; c < 4; ++c) {
        float v = 0;
        for (int r = 0; r < 5; ++r) v += in[r] * m[r][c];
        out[c] = v * 255.0f;
      }
      line[x] = qRgba(Clamp255(out[0]), Clamp255(out[1]), Clamp255(out[2]), Clamp255(out[3]));
    }
  }
}

void ApplyExposureCurve(QImage& bitmap, TCurveChannel channel, int adjust) {
  EnsureStraight(bitmap);
  adjust = std::clamp(adjust, -255, 255);
  if (adjust == 0) return;
  uint8_t table[256];
  for (int v = 0; v < 256; ++v)
    table[v] = adjust > 0 ? Clamp255(adjust + v * (255.0 - adjust) / 255.0) : Clamp255(v * (255.0 + adjust) / 255.0);
  const int byte = channel == TCurveChannel::Red ? 2 : channel == TCurveChannel::Green ? 1 : 0;
  const int w = bitmap.width(), h = bitmap.height();
  for (int y = 0; y < h; ++y) {
    uint8_t* p = bitmap.scanLine(y);
    for (int x = 0; x < w; ++x) p[4 * x + byte] = table[p[4 * x + byte]];
  }
}

namespace {

// dst[x] += (a[x] + b[x]) * k over a row: the kernel is symmetric, so the
// two taps at the same distance share one multiplication. These loops run
// over whole rows in blocks of eight, which the compiler turns into vector
// instructions at every optimisation level.
inline void AddPairRow(float* __restrict dst, const float* a, const float* b, float k, int n) {
  int x = 0;
  for (; x + 8 <= n; x += 8)
    for (int j = 0; j < 8; ++j) dst[x + j] += (a[x + j] + b[x + j]) * k;
  for (; x < n; ++x) dst[x] += (a[x] + b[x]) * k;
}
inline void AddScaledRow(float* __restrict dst, const float* __restrict src, float k, int n) {
  int x = 0;
  for (; x + 8 <= n; x += 8)
    for (int j = 0; j < 8; ++j) dst[x + j] += src[x + j] * k;
  for (; x < n; ++x) dst[x] += src[x] * k;
}
inline void SetScaledRow(float* __restrict dst, const float* __restrict src, float k, int n) {
  int x = 0;
  for (; x + 8 <= n; x += 8)
    for (int j = 0; j < 8; ++j) dst[x + j] = src[x + j] * k;
  for (; x < n; ++x) dst[x] = src[x] * k;
}

// One separable pass pair over `planes` float planes of w x h; beyond the
// edges counts as 0, and so do rows before `firstRow` and after `lastRow`
// (the input holds nothing there, so the horizontal pass skips them).
// Built twice, the machine picking at load time: with eight-float vectors
// where the processor has them, with the baseline's four otherwise. The
// same operations in the same order either way, so the same results.
__attribute__((target_clones("avx2", "default"))) void GaussPlanes(std::vector<std::vector<float>>& planes, int w,
                                                                    int h, int firstRow, int lastRow,
                 const std::vector<float>& k, int r) {
  // Kept between calls: fresh large blocks cost a page fault per page.
  thread_local std::vector<float> tmp, pad;
  tmp.assign(static_cast<size_t>(w) * h, 0.0f);
  pad.assign(static_cast<size_t>(w) + 2 * r, 0.0f);
  const float* centre = k.data() + r;
  for (auto& p : planes) {
    for (int y = firstRow; y <= lastRow; ++y) {
      const float* src = p.data() + static_cast<size_t>(y) * w;
      float* dst = tmp.data() + static_cast<size_t>(y) * w;
      std::copy(src, src + w, pad.begin() + r);
      const float* mid = pad.data() + r;
      SetScaledRow(dst, mid, centre[0], w);
      for (int i = 1; i <= r; ++i) AddPairRow(dst, mid - i, mid + i, centre[i], w);
    }
    for (int y = 0; y < h; ++y) {
      float* dst = p.data() + static_cast<size_t>(y) * w;
      const float* row = tmp.data() + static_cast<size_t>(y) * w;
      SetScaledRow(dst, row, centre[0], w);
      // Both neighbours inside: one multiplication for the pair.
      const int both = std::min({r, y, h - 1 - y});
      for (int i = 1; i <= both; ++i) {
        const size_t d = static_cast<size_t>(i) * w;
        AddPairRow(dst, row - d, row + d, centre[i], w);
      }
      for (int i = both + 1; i <= r; ++i) {
        const size_t d = static_cast<size_t>(i) * w;
        if (y - i >= 0) AddScaledRow(dst, row - d, centre[i], w);
        if (y + i < h) AddScaledRow(dst, row + d, centre[i], w);
      }
    }
  }
}

}  // namespace

void ApplyBlur(QImage& bitmap, int radius) {
  EnsureStraight(bitmap);
  if (radius < 1 || radius > 255) return;
  const int w = bitmap.width(), h = bitmap.height();
  const int r = radius;
  const double sigma = radius / 3.0;
  std::vector<float> k(2 * r + 1);
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[i + r] = static_cast<float>(std::exp(-(i * i) / (2 * sigma * sigma)));
  for (float& v : k) v = static_cast<float>(v / sum);

  // A bitmap of one colour (a tinted shadow) needs its alpha blurred only;
  // and only the box around its visible pixels, grown by the radius, can
  // come out visible.
  const QRgb first = w > 0 && h > 0 ? reinterpret_cast<const QRgb*>(bitmap.constScanLine(0))[0] & 0xFFFFFFu : 0;
  uint32_t otherColours = 0;
  int top = h, bottom = -1, left = w, right = -1;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
    // Branch-free and in blocks of eight, so it vectorises: any colour but
    // the first shows here.
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      uint32_t block = 0;
      for (int j = 0; j < 8; ++j) block |= line[x + j] ^ first;
      otherColours |= block & 0xFFFFFFu;
    }
    for (; x < w; ++x) otherColours |= (line[x] ^ first) & 0xFFFFFFu;
    // The visible pixels of the row, sought from both ends.
    int x0 = 0;
    while (x0 < w && !(line[x0] >> 24)) ++x0;
    if (x0 == w) continue;
    int x1 = w - 1;
    while (!(line[x1] >> 24)) --x1;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  const bool oneColour = otherColours == 0;
  // Nothing visible stays nothing visible.
  if (bottom < 0) return;
  const int bx = std::max(0, left - r), by = std::max(0, top - r);
  const int bw = std::min(w - 1, right + r) - bx + 1, bh = std::min(h - 1, bottom + r) - by + 1;
  const int planesCount = oneColour ? 1 : 4;
  thread_local std::vector<std::vector<float>> planes;
  planes.resize(planesCount);
  for (auto& p : planes) p.resize(static_cast<size_t>(bw) * bh);
  for (int y = 0; y < bh; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(bitmap.constScanLine(by + y)) + bx;
    float* alpha = planes[0].data() + static_cast<size_t>(y) * bw;
    int x = 0;
    for (; x + 8 <= bw; x += 8)
      for (int j = 0; j < 8; ++j) alpha[x + j] = static_cast<float>(line[x + j] >> 24);
    for (; x < bw; ++x) alpha[x] = static_cast<float>(line[x] >> 24);
    if (oneColour) continue;
    for (x = 0; x < bw; ++x) {
      const size_t i = static_cast<size_t>(y) * bw + x;
      const float a = alpha[x];
      // Premultiplied, so transparent pixels lend no colour.
      planes[1][i] = qRed(line[x]) * a;
      planes[2][i] = qGreen(line[x]) * a;
      planes[3][i] = qBlue(line[x]) * a;
    }
  }
  GaussPlanes(planes, bw, bh, top - by, bottom - by, k, r);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
    const bool inside = y >= by && y < by + bh;
    // Out of the blur's reach everything was and stays transparent; a
    // picture of many colours has its transparent pixels cleared throughout.
    if (!oneColour) {
      for (int x = 0; x < w; ++x)
        if (!inside || x < bx || x >= bx + bw) line[x] = 0;
    }
    if (!inside) continue;
    const size_t row = static_cast<size_t>(y - by) * bw;
    const float* alpha = planes[0].data() + row;
    QRgb* out = line + bx;
    if (oneColour) {
      int x = 0;
#ifdef __SSE2__
      // Clamp255 four at a time. Below one half the byte is 0; from one half
      // up, v + 0.5 in float lands on the same side of every whole number
      // as the exact sum, so truncating it rounds like Clamp255.
      const __m128 zero = _mm_setzero_ps(), top = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
      const __m128i colour = _mm_set1_epi32(static_cast<int>(first));
      for (; x + 4 <= bw; x += 4) {
        // The maximum with zero first: it also turns a NaN into 0.
        const __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(alpha + x), zero), top);
        const __m128i byte = _mm_andnot_si128(_mm_castps_si128(_mm_cmplt_ps(v, half)),
                                              _mm_cvttps_epi32(_mm_add_ps(v, half)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_or_si128(_mm_slli_epi32(byte, 24), colour));
      }
#endif
      for (; x < bw; ++x) out[x] = (static_cast<QRgb>(Clamp255(alpha[x])) << 24) | first;
      continue;
    }
    for (int x = 0; x < bw; ++x) {
      const size_t i = row + x;
      const float a = alpha[x];
      const uint8_t a8 = Clamp255(a);
      out[x] = a8 == 0 ? 0u
                       : qRgba(Clamp255(planes[1][i] / a), Clamp255(planes[2][i] / a), Clamp255(planes[3][i] / a), a8);
    }
  }
}

QImage MakeShadowBitmap(const QImage& canvas, const TShadow& shadow) {
  QImage bitmap(kObjectCanvasSize, kObjectCanvasSize, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  {
    QPainter g(&bitmap);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.drawImage(QRectF(25, 25, 206, 206), canvas);
  }
  // Premultiplied and straight pixels share their alpha, and the matrix
  // below keeps nothing of the colours: no conversion is needed.
  bitmap.reinterpretAsFormat(QImage::Format_ARGB32);
  // Black, its alpha scaled by the colour's.
  float m[5][5] = {};
  m[3][3] = qAlpha(shadow.Color) / 255.0f;
  m[4][4] = 1;
  ApplyColorMatrix(bitmap, m);
  ApplyExposureCurve(bitmap, TCurveChannel::Red, qRed(shadow.Color));
  ApplyExposureCurve(bitmap, TCurveChannel::Green, qGreen(shadow.Color));
  ApplyExposureCurve(bitmap, TCurveChannel::Blue, qBlue(shadow.Color));
  ApplyBlur(bitmap, shadow.Blur);
  return bitmap;
}

}  // namespace layoutplanner

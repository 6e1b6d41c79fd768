/*
 * Sizes a preview picture and lays its nine marks on a three-by-three grid of fifth-size cells,
 * each mark shifted by caller-supplied random offsets.
 */
#include "orderextractor/pages/watermark.h"

#include <cmath>

namespace orderextractor {

QSize ThumbnailSize(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  const float s = float(w) + float(h);
  const float r = float(w) / s;
  // Example: 3000 x 1000 gives s = 4000, above 2000, so total 2000; r = 0.75 gives 1500 x 500. A
  // sum of exactly 2000 takes the 1000 total.
  const int total = s > 2000.0f ? 2000 : 1000;
  const int nw = int(std::trunc(double(total) * double(r)));
  return QSize(nw, total - nw);
}

QList<TWatermarkMark> PlaceWatermarks(int w, int h, double tw, double th, const std::function<int(int)>& random) {
  QList<TWatermarkMark> marks;
  const int cw = w / 5, ch = h / 5;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const int dx = random(cw);
      const int dy = random(ch);
      const int a = random(360);
      TWatermarkMark m;
      m.X = dx + j * cw + (cw - tw) / 2 - cw / 2;
      m.Y = dy + i * ch + (ch - th) / 2 - ch / 2;
      m.Angle = a;
      marks.append(m);
    }
  return marks;
}

}  // namespace orderextractor

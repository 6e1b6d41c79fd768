#pragma once
// The geometry of preview pictures: their size and where the nine "VIEW"
// marks go.
#include <QList>
#include <QSize>
#include <functional>

namespace orderextractor {

// Size of a preview: width + height = 1000 or 2000, proportions kept.
QSize ThumbnailSize(int w, int h);

// One "VIEW" mark of a preview: top-left corner and gradient angle in degrees.
struct TWatermarkMark {
  double X = 0;
  double Y = 0;
  int Angle = 0;
};
// Places the nine marks of a w x h preview for a text of tw x th; `random`
// gives 0 .. bound-1 (0 for the bound 0) and is called three times per mark.
QList<TWatermarkMark> PlaceWatermarks(int w, int h, double tw, double th,
                                      const std::function<int(int)>& random);

}  // namespace orderextractor

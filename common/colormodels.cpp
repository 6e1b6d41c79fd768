/*
 * HSV to RGB and RGB to HSV in single precision with double intermediates, plus ARGB packing;
 * HsvArgb chains HsvToRgb and MakeArgb, truncating each channel.
 */
#include "common/colormodels.h"

#include <algorithm>
#include <cmath>

namespace common {

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  // s', v', x and the channels are singles; f, p, q, t are doubles computed
  // from them. The default palette's texts depend on exactly this.
  const float sp = static_cast<float>(static_cast<double>(s) * 0.01);
  const float vp = static_cast<float>(static_cast<double>(v) * 0.01);
  // Zero saturation gives a grey with every channel equal to v'.
  if (sp == 0.0f) {
    r = g = b = vp;
  } else {
    // Hue 360 wraps to sector 0. Any sector index other than 0 to 4, such as one from a hue
    // outside 0..360, falls to the default case.
    if (h == 360.0f) h = 0.0f;
    const float x = static_cast<float>(static_cast<double>(h) * (1.0 / 60.0));
    const int i = static_cast<int>(std::trunc(x));
    // Worked case h=90, s=100, v=100: x=1.5, i=1, f=0.5, p=0, q=0.5, which gives r=q=0.5, g=1, b=0
    // and then 127.5, 255, 0.
    const double f = static_cast<double>(x) - i;
    const double p = vp * (1.0 - sp);
    const double q = vp * (1.0 - sp * f);
    const double t = vp * (1.0 - sp * (1.0 - f));
    double rr = 0, gg = 0, bb = 0;
    switch (i) {
      case 0: rr = vp; gg = t; bb = p; break;
      case 1: rr = q; gg = vp; bb = p; break;
      case 2: rr = p; gg = vp; bb = t; break;
      case 3: rr = p; gg = q; bb = vp; break;
      case 4: rr = t; gg = p; bb = vp; break;
      default: rr = vp; gg = p; bb = q; break;
    }
    r = static_cast<float>(rr);
    g = static_cast<float>(gg);
    b = static_cast<float>(bb);
  }
  r = static_cast<float>(static_cast<double>(r) * 255.0);
  g = static_cast<float>(static_cast<double>(g) * 255.0);
  b = static_cast<float>(static_cast<double>(b) * 255.0);
}

void RgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
  const float rp = static_cast<float>(r / 255.0);
  const float gp = static_cast<float>(g / 255.0);
  const float bp = static_cast<float>(b / 255.0);
  const float mx = std::max(rp, std::max(gp, bp));
  const float mn = std::min(rp, std::min(gp, bp));
  const float d = mx - mn;
  v = mx;
  // v is the largest channel and s is the spread over it; black has s=0 and hue 0.
  s = mx == 0.0f ? 0.0f : static_cast<float>(static_cast<double>(d) / mx);
  if (s == 0.0f) {
    h = 0.0f;
  } else {
    // Ties go to red first, then green. Example r=255, g=0, b=128: (0−0.502)/1·60 ≈ −30.1, so 360
    // is added to give ≈ 329.9, with s=100 and v=100.
    if (rp == mx)
      h = static_cast<float>((static_cast<double>(gp) - bp) / d);
    else if (gp == mx)
      h = static_cast<float>(2.0 + (static_cast<double>(bp) - rp) / d);
    else
      h = static_cast<float>(4.0 + (static_cast<double>(rp) - gp) / d);
    h = static_cast<float>(static_cast<double>(h) * 60.0);
    if (h < 0.0f) h = static_cast<float>(static_cast<double>(h) + 360.0);
  }
  s = static_cast<float>(static_cast<double>(s) * 100.0);
  v = static_cast<float>(static_cast<double>(v) * 100.0);
}

TArgb MakeArgb(int a, int r, int g, int b) {
  // Each channel is masked to its byte, so 256 becomes 0 and −1 becomes 255.
  return (static_cast<TArgb>(a & 0xFF) << 24) | (static_cast<TArgb>(r & 0xFF) << 16) |
         (static_cast<TArgb>(g & 0xFF) << 8) | static_cast<TArgb>(b & 0xFF);
}

TArgb HsvArgb(int a, float h, float s, float v) {
  float r, g, b;
  HsvToRgb(h, s, v, r, g, b);
  // Truncation toward zero turns 127.5 into 127.
  return MakeArgb(a, static_cast<int>(std::trunc(r)), static_cast<int>(std::trunc(g)),
                  static_cast<int>(std::trunc(b)));
}

}  // namespace common

#pragma once
// Colour models for the colour picker: HSV <-> RGB in single precision (the
// default palette's texts depend on exactly these roundings) and ARGB packing.
#include "common/colortext.h"

namespace common {

// Single-precision conversions; callers truncate the results toward zero.
// h 0..360, s and v 0..100 <-> r, g, b 0..255.
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b);
void RgbToHsv(float r, float g, float b, float& h, float& s, float& v);

// The ARGB colour of four channels 0..255 (each masked to its byte).
TArgb MakeArgb(int a, int r, int g, int b);
// The ARGB colour of an HSV colour, its channels truncated toward zero.
TArgb HsvArgb(int a, float h, float s, float v);

}  // namespace common

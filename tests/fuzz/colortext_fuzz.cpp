// Colour, font and rectangle texts as template texts, look tables, palettes
// and scenarios store them: any text reads, and what is read writes back to a
// text that reads the same.
#include "common/colortext.h"
#include "fuzzsupport.h"

using namespace common;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Text(data, size);

  const TArgb argb = TextToArgb(text);
  FUZZ_CHECK(TextToArgb(ArgbToText(argb, true)) == argb);

  for (const auto variant : {TWindowColorTexts::WithNull, TWindowColorTexts::WithoutNull}) {
    const TColor color = TextToTColor(text, variant);
    FUZZ_CHECK(TextToTColor(TColorToText(color, variant), variant) == color);

    const TFontSpec font = TextToFont(text, variant);
    FUZZ_CHECK(TextToFont(FontToText(font, variant), variant) == font);
  }

  const TIntRect r = TextToRect(text);
  FUZZ_CHECK(TextToRect(RectToText(r.X, r.Y, r.Width, r.Height)) == r);
  return 0;
}

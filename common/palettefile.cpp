/*
 * Produces and stores the 80 colour texts of a palette. The built-in set is computed from even HSV
 * steps. A file's set is its lines normalised through PaletteTextsFromLines. Reading first checks
 * that the path is a regular file, and only then reads and converts the lines. Writing hands the
 * texts unchanged to the CRLF Windows-1250 line writer.
 */
#include "common/palettefile.h"

#include "common/colormodels.h"
#include "common/colortext.h"
#include "platform/text/textfile.h"

#include <QFileInfo>

namespace common {

QStringList BuildDefaultPaletteTexts() {
  // Each range is split into one more step than there are columns or rows: hue 360/17 ≈ 21.2°, so
  // column 15 gets about 317.6°, and shade 200/6 ≈ 33.3. Rows 0–2 are tints with saturation 33.3,
  // 66.7 and 100 at value 100; rows 3 and 4 are shades with value 66.7 and 33.3 at saturation 100.
  const float hueStep = static_cast<float>(360.0 / (kPaletteColumns + 1));
  const float shadeStep = static_cast<float>(200.0 / (kPaletteRows + 1));
  QStringList cells;
  cells.reserve(kPaletteCells);
  for (int i = 0; i < kPaletteRows; ++i) {
    for (int j = 0; j < kPaletteColumns; ++j) {
      const float hue = static_cast<float>(j * static_cast<double>(hueStep));
      float sat, val;
      if (i < kPaletteRows / 2.0) {  // the upper rows are tints
        sat = static_cast<float>((i + 1) * static_cast<double>(shadeStep));
        val = 100.0f;
      } else {  // the lower ones shades
        sat = 100.0f;
        val = static_cast<float>(200.0 - (i + 1) * static_cast<double>(shadeStep));
      }
      cells << ArgbToText(HsvArgb(255, hue, sat, val), true);
    }
  }
  return cells;
}

QStringList PaletteTextsFromLines(const QStringList& lines) {
  QStringList cells;
  cells.reserve(kPaletteCells);
  // Each line is parsed and printed back, so any spelling TextToArgb accepts comes out in the one
  // text form ArgbToText writes.
  for (int i = 0; i < kPaletteCells; ++i)
    cells << ArgbToText(TextToArgb(i < lines.size() ? lines[i] : QStringLiteral("FFFFFFFF")), true);
  return cells;
}

bool ReadPaletteFile(const QString& path, QStringList& cells) {
  QStringList lines;
  if (!QFileInfo(path).isFile() || !platform::ReadTextLines(path, lines)) return false;
  cells = PaletteTextsFromLines(lines);
  return true;
}

bool WritePaletteFile(const QString& path, const QStringList& cells, QString* why) {
  return platform::WriteTextLinesCRLF(path, cells, platform::TextEncoding::Windows1250, why);
}

}  // namespace common

#pragma once
// Palette files of the colour picker: 80 cells of colour texts ("RRGGBBAA"),
// one a line; the built-in palette, and reading and writing the files.
#include <QString>
#include <QStringList>

namespace common {

constexpr int kPaletteColumns = 16;
constexpr int kPaletteRows = 5;
constexpr int kPaletteCells = kPaletteColumns * kPaletteRows;

// The 80 cell texts of the built-in palette ("RRGGBBAA").
QStringList BuildDefaultPaletteTexts();
// The 80 normalised cell texts of a palette file's lines: missing lines are
// opaque white, extra lines are ignored.
QStringList PaletteTextsFromLines(const QStringList& lines);

// True when `path` is a file that could be read; `cells` then holds its 80
// normalised texts, otherwise it is left as it was.
bool ReadPaletteFile(const QString& path, QStringList& cells);
// Writes the cells one a line (CRLF, Windows-1250); false with the reason in
// `why` when the file cannot be written.
bool WritePaletteFile(const QString& path, const QStringList& cells, QString* why);

}  // namespace common

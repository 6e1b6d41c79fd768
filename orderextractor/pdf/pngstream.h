#pragma once
// What a PDF image can take over from a PNG page as it is stored: the
// compressed rows of its IDAT chunks, which are a zlib stream of rows with
// PNG filters, exactly what a PDF Flate stream with the PNG predictors holds.
// A page taken over this way is neither decoded nor compressed again.
#include <QByteArray>
#include <QString>

namespace orderextractor {

struct TPngStream {
  int Width = 0;
  int Height = 0;
  // Samples per pixel in the stored rows: 1 (grey, or a palette index) or 3 (RGB).
  int Components = 0;
  // The palette's RGB triples (PLTE) of a palette picture, else empty.
  QByteArray Palette;
  // The zlib stream of all IDAT chunks, joined as stored.
  QByteArray Rows;
  // Only for a palette picture whose pixels use a transparent entry: the
  // alpha plane, Flate-compressed with the PNG "Up" predictor (one byte a
  // pixel), for the image's soft mask.
  QByteArray Alpha;
  bool IsNull() const { return Rows.isEmpty(); }
};

// Takes over a PNG of 8 bits a sample, not interlaced, grey, RGB or palette
// (grey and RGB without a transparent colour), whose chunks and compressed
// rows are whole and sound. False, with `why`, for every other PNG: those are
// decoded as pixels; a damaged one the decoder refuses is reported as damaged.
bool ReadPngStream(const QByteArray& png, TPngStream& out, QString* why = nullptr);

// What is wrong with a PNG file as far as its chunks tell: a chunk cut short
// or whose type is not four letters, IHDR not first or impossible, a critical
// chunk's CRC that does not match, compressed rows that are damaged or cut
// short, no IEND. Empty when none of these is found.
QString PngDamage(const QByteArray& png);

}  // namespace orderextractor

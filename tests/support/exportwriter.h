#pragma once
// Writes order files (".export") the way the customer program does, with
// switches for broken and hostile variants. Used by the tests, the run tests
// of the main window and the depack benchmark; no gtest in here.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace exportwriter {

struct Page {
  QByteArray Name;     // page name as stored (Windows-1250 bytes), NUL-padded to 32
  QByteArray Picture;  // the picture file's bytes
  int Seed = 0;        // filler seed; the filler is (key mod modulus) + Seed bytes
  // Raw field texts written in place of the computed ones (hostile variants).
  std::optional<QByteArray> SeedField;    // 4 bytes
  std::optional<QByteArray> LengthField;  // 16 bytes; default: picture length + key
  std::optional<QByteArray> NameField;    // 32 bytes, exactly as given (no NUL added)
};

struct Order {
  QByteArray Identifier = "ORDER-0001";  // up to 16 bytes; the key is computed from it
  QList<Page> Pages;
  std::optional<QByteArray> CountField;  // raw page-count text; default: the number of pages
  std::optional<QByteArray> IdentifierField;  // raw 16 bytes in place of the identifier
  int FillerModulus = 13;
  QByteArray Trailing;     // container bytes after the last page
  qint64 CutContainer = -1;  // keep only this many container bytes (-1: all)
  QByteArray TextSuffix;   // characters appended to the encoded text (1-3: ignored by the reader)
  char FillerByte = 'x';
};

// The key: the sum of the UTF-16 code units of the identifier text.
int32_t Key(const QByteArray& identifier);
// The decoded container.
QByteArray Container(const Order& order);
// Base64 with "4" as fill character.
QByteArray Encode(const QByteArray& bytes);
// The whole file's text.
QByteArray FileText(const Order& order);
bool WriteFile(const QString& path, const Order& order, QString* error = nullptr);
// Writes the file a piece at a time, for orders too large to hold twice.
bool WriteLargeFile(const QString& path, const Order& order, QString* error = nullptr);

// Test pictures.
QByteArray EncodePicture(const QImage& image, const char* format, int quality = -1);
// A small picture with a recognisable pattern (w x h, opaque unless alpha).
QImage PatternImage(int w, int h, bool alpha = false, int variant = 0);
// Photo-like content: smooth shading with shapes and fine grain.
QImage PhotoImage(int w, int h, int variant = 0);
// JPEG bytes with a JFIF density (units 0 none, 1 per inch, 2 per cm).
QByteArray WithJfifDensity(QByteArray jpeg, int units, int x, int y);
// JPEG bytes with an EXIF segment holding the resolution (unit 2 inch, 3 cm)
// and no JFIF density.
QByteArray WithExifResolution(QByteArray jpeg, uint32_t xNum, uint32_t xDen, uint32_t yNum, uint32_t yDen,
                              int unit, bool bigEndian = false);
// PNG bytes with a pHYs chunk (unit 1: per metre).
QByteArray WithPngPhys(QByteArray png, uint32_t x, uint32_t y, int unit);
// The same PNG with its compressed rows in IDAT chunks of `size` bytes (the
// last one shorter), where the first IDAT was: the pixels and the rows'
// bytes stay as they are. A size of 0 puts them all in one chunk.
QByteArray WithIdatChunks(const QByteArray& png, qsizetype size);

}  // namespace exportwriter

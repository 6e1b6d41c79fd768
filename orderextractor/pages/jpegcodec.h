#pragma once
// JPEG pages straight through libjpeg: decoded to packed RGB (or grey) rows
// that the PDF writer and the JPEG encoder take as they are, into a buffer
// that is reused from page to page.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace orderextractor {

// Decodes into `image` (Format_RGB888, or Format_Grayscale8 for a grey
// picture), reusing its buffer when size and format match and nothing else
// shares it. False with `error` for what libjpeg cannot read, for CMYK
// pictures (left to the general reader) and for pictures whose pixels would
// take more than `maxBytes`.
// `damage` gets libjpeg's warning when the picture data is damaged (cut
// short, corrupt): the picture is then decoded as far as it could be read.
bool DecodeJpeg(const QByteArray& bytes, QImage& image, qint64 maxBytes, QString* error, QString* damage = nullptr);

// What a JPEG's header says, read without decoding the pixels.
struct TJpegHeader {
  int Width = 0;
  int Height = 0;
  int Components = 0;
  // 8-bit, Huffman-coded, grey or YCbCr: every PDF reader shows it as stored.
  bool Embeddable = false;
};
bool ReadJpegHeader(const QByteArray& bytes, TJpegHeader& header);

// Encodes at `quality` with libjpeg's defaults otherwise, storing the
// resolution in the JFIF header. Takes RGB888, Grayscale8 and RGB32 rows
// directly; other formats are converted first.
bool EncodeJpeg(const QImage& image, int quality, double dpiX, double dpiY, QByteArray& out, QString* error);

}  // namespace orderextractor

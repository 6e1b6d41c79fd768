#pragma once
// What a page picture's bytes say about it before it is decoded: its kind
// and the resolution it stores.
#include <QByteArray>

namespace orderextractor {

enum class TPictureKind { None, Jpeg, Png };

// JPEG and PNG are recognised by their first bytes.
TPictureKind PictureKind(const QByteArray& bytes);

// Resolution stored in a JPEG (JFIF density, else EXIF resolution) or PNG
// (pHYs); 96 dpi each way when the picture stores none, or an absurd one
// (outside kMinDpi .. kMaxDpi either way), which would overflow the
// conversions to dots per metre and page sizes.
constexpr double kMinDpi = 1.0;
constexpr double kMaxDpi = 100000.0;
struct TResolution {
  double X = 96.0;
  double Y = 96.0;
};
TResolution ReadPictureResolution(const QByteArray& bytes);

// False for a JPEG that is cut short: no end marker after its picture data.
bool JpegComplete(const QByteArray& bytes);

}  // namespace orderextractor

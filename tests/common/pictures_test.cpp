/*
 * Checks the picture helpers: finding encoders by MIME type, encoding and decoding images through
 * byte arrays and streams, drawing colour swatches, framed colour boxes and a checkerboard,
 * centring a picture on a canvas, and loading a picture file. Numbered pictures carry their own
 * coordinates in each pixel, so an expected pixel names the source pixel it must come from. The
 * drawing tests compare exact colours, so they pin down the shades the helpers paint, such as the
 * navy frame, white inner line, two checker greys and two stripe greys.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include "common/Unit_funpublic.h"
#include "common/pictures.h"
#include "platform/ui/application.h"

using namespace common;

namespace {

// The exact colours the drawing helpers are expected to paint; kCheckerA and kCheckerB are the two
// squares of the checkerboard.
const QRgb kNavy = qRgb(0, 0, 128);
const QRgb kGrey100 = qRgb(100, 100, 100);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kCheckerA = qRgb(175, 175, 175);
const QRgb kCheckerB = qRgb(239, 239, 239);

bool IsChecker(QRgb c) { return c == kCheckerA || c == kCheckerB; }

// A picture whose every pixel tells where it came from.
QImage Numbered(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgba(x, y, 77, 255));
  return img;
}

}  // namespace

// FindEncoder succeeds only on an exact, case-sensitive match, returning a non-negative value and
// filling the id. On a miss it returns -1 and leaves the argument as it was.
TEST(FindEncoder, MatchesTheMimeTypeExactly) {
  TEncoderClsid png, jpeg;
  EXPECT_GE(FindEncoder("image/png", png), 0);
  EXPECT_EQ(png, "PNG");
  EXPECT_GE(FindEncoder("image/jpeg", jpeg), 0);
  EXPECT_EQ(jpeg, "JPEG");

  TEncoderClsid untouched = "KEEP";
  EXPECT_EQ(FindEncoder("image/PNG", untouched), -1);
  EXPECT_EQ(FindEncoder("image/x-nothing", untouched), -1);
  EXPECT_EQ(FindEncoder("", untouched), -1);
  EXPECT_EQ(untouched, "KEEP");
}

// Constructing a TFunPublic looks up both encoders and makes the object the one FunPublic points
// to.
TEST(FunPublicPictures, EncodersAreFoundAtCreation) {
  TFunPublic fun(QStringLiteral("FunPublic"));
  EXPECT_EQ(fun.PngEncoderClsid, "PNG");
  EXPECT_EQ(fun.JpegEncoderClsid, "JPEG");
  EXPECT_EQ(fun.Caption(), "FunPublic");
  EXPECT_EQ(FunPublic, &fun);
}

// Pixel (3, 4) gets alpha 40, so the PNG round trip must keep partial transparency. Seeking to the
// middle shows StreamToBitmap reads from the start. JPEG is checked only by its leading bytes. An
// empty encoder id or a null image throws platform::Error.
TEST(PictureStreams, RoundTripAndErrors) {
  QImage img = Numbered(20, 10);
  img.setPixel(3, 4, qRgba(10, 20, 30, 40));

  const QByteArray png = SaveImageToStream(img, "PNG");
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  QBuffer buffer;
  buffer.setData(png);
  buffer.open(QIODevice::ReadOnly);
  buffer.seek(png.size() / 2);  // read from the start whatever the position
  const QImage back = StreamToBitmap(buffer);
  ASSERT_EQ(back.size(), img.size());
  EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), img);

  const QImage fromBlob = BlobToBitmap(ImageToBlob(img));
  EXPECT_EQ(fromBlob.convertToFormat(QImage::Format_ARGB32), img);
  EXPECT_TRUE(ImageToBlob(img).startsWith("\x89PNG"));

  EXPECT_TRUE(SaveImageToStream(img, "JPEG").startsWith("\xFF\xD8"));
  EXPECT_THROW(SaveImageToStream(img, TEncoderClsid()), platform::Error);
  EXPECT_THROW(SaveImageToStream(QImage(), "PNG"), platform::Error);
}

// A picture that does not decode stays a null image; the reason is handed
// to the caller, which logs it under its own tag. No bytes is no picture,
// not an error.
TEST(PictureStreams, UndecodableBytesGiveANullImageAndTheirReason) {
  const QByteArray png = ImageToBlob(Numbered(4, 3));
  const struct {
    const char* what;
    QByteArray bytes;
    bool decodes, reported;
  } cases[] = {
      {"picture", png, true, false},
      {"no bytes", QByteArray(), false, false},
      {"text", QByteArray("not a picture"), false, true},
      {"cut PNG", png.left(png.size() / 2), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Presetting "stale" shows the functions clear the reason themselves when there is nothing to
    // report, not only fill it on failure.
    QString error = "stale";
    EXPECT_EQ(!BlobToBitmap(c.bytes, &error).isNull(), c.decodes);
    EXPECT_EQ(!error.isEmpty(), c.reported) << error.toStdString();
    QBuffer buffer;
    buffer.setData(c.bytes);
    buffer.open(QIODevice::ReadOnly);
    error = "stale";
    EXPECT_EQ(!StreamToBitmap(buffer, &error).isNull(), c.decodes);
    EXPECT_EQ(!error.isEmpty(), c.reported);
    // The call passes no error argument and must give the same decode result.
    EXPECT_EQ(StreamToBitmap(c.bytes).isNull(), !c.decodes);  // without a reason wanted
  }
}

// Here ring is the distance to the nearest edge: 0 gives navy, 1 gives white, and every inner
// pixel is the colour itself. For example, (1, 5) is on ring 1.
TEST(ColorSwatch, OpaqueColourShowsFrameBorderAndSolidFill) {
  const QImage s = MakeColorSwatchImage(0xFFFF0000u, true);
  ASSERT_EQ(s.size(), QSize(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int ring = std::min({x, y, 15 - x, 15 - y});
      const QRgb expected = ring == 0 ? kNavy : ring == 1 ? kWhite : qRgb(255, 0, 0);
      EXPECT_EQ(s.pixel(x, y), expected) << x << "," << y;
    }
}

// With alpha 0 the red fades across the checkerboard: red minus green must fall at every step from
// x 2 to 13. Starting at 256 lets the first comparison pass for any value.
TEST(ColorSwatch, TransparentColourFadesIntoTheCheckerboard) {
  const QImage s = MakeColorSwatchImage(0x00FF0000u, true);
  EXPECT_EQ(s.pixel(0, 0), kNavy);
  EXPECT_EQ(s.pixel(1, 5), kWhite);
  // Along a row the red share falls from nearly all at the left to nearly none at the right.
  int previousRedness = 256;
  for (int x = 2; x <= 13; ++x) {
    const QRgb c = s.pixel(x, 6);
    const int redness = qRed(c) - qGreen(c);
    EXPECT_LT(redness, previousRedness) << x;
    previousRedness = redness;
  }
  EXPECT_GT(qRed(s.pixel(2, 6)) - qGreen(s.pixel(2, 6)), 200);
  EXPECT_LT(qRed(s.pixel(13, 6)) - qGreen(s.pixel(13, 6)), 30);
}

// When the last argument is false, every pixel is one of the two stripe greys. (3, 9) and (9, 3)
// share x + y = 12 and match.
TEST(ColorSwatch, NoColourIsAllStripes) {
  const QImage s = MakeColorSwatchImage(0xFFFF0000u, false);
  int even = 0, odd = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QRgb c = s.pixel(x, y);
      if (c == qRgb(200, 200, 200)) ++even;
      else if (c == qRgb(220, 220, 220)) ++odd;
      else ADD_FAILURE() << x << "," << y << " " << std::hex << c;
    }
  EXPECT_GT(even, 0);
  EXPECT_GT(odd, 0);
  // Stripes run along the anti-diagonals.
  EXPECT_EQ(s.pixel(3, 9), s.pixel(9, 3));
}

// The box covers x 5 to 24 and y 4 to 19. A frame of f gives f navy pixels, then one white pixel,
// and the colour begins f + 1 in from each side; with f = 0 the colour reaches the edge. The
// pixels just outside the box stay black.
TEST(ColorBox, FrameWidthsAndAnOffsetRectangle) {
  for (const int frame : {0, 2, 3}) {
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    DrawColorBox(p, QRect(5, 4, 20, 16), 0xFF00FF00u, frame, true);
    p.end();
    EXPECT_EQ(img.pixel(4, 4), qRgb(0, 0, 0)) << frame;    // left of the box: untouched
    EXPECT_EQ(img.pixel(25, 19), qRgb(0, 0, 0)) << frame;  // right of the box: untouched
    if (frame > 0) {
      EXPECT_EQ(img.pixel(5, 4), kNavy) << frame;
      EXPECT_EQ(img.pixel(5 + frame - 1, 10), kNavy) << frame;
      EXPECT_EQ(img.pixel(5 + frame, 10), kWhite) << frame;
    }
    const int inner = frame > 0 ? frame + 1 : 0;
    EXPECT_EQ(img.pixel(5 + inner, 10), qRgb(0, 255, 0)) << frame;
    EXPECT_EQ(img.pixel(24 - inner, 10), qRgb(0, 255, 0)) << frame;
  }

  // Without a colour the stripes start at the surface's origin, unclipped.
  QImage img(40, 30, QImage::Format_ARGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  DrawColorBox(p, QRect(5, 4, 20, 16), 0xFF00FF00u, 2, false);
  p.end();
  EXPECT_EQ(img.pixel(0, 0), qRgb(220, 220, 220));  // line k = 1 runs through the origin
  // The opposite corner of the surface stays black, so the stripes do not fill the whole image.
  EXPECT_EQ(img.pixel(39, 29), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(24, 19), kGrey100);           // far corner of the frame: beyond the stripes
}

// Both helpers treat the whole surface as the box: with frame 1 the corners are navy, the pixel
// one in from a corner is white, and the centre is the colour.
TEST(ColorBox, BitmapAndImageAreCoveredWhole) {
  QPixmap pm(10, 10);
  pm.fill(Qt::black);
  DrawColorBoxOnBitmap(pm, 0xFF0000FFu, 1, true);
  const QImage fromPixmap = pm.toImage();
  EXPECT_EQ(fromPixmap.pixel(0, 0), kNavy);
  EXPECT_EQ(fromPixmap.pixel(9, 9), kNavy);
  EXPECT_EQ(fromPixmap.pixel(5, 5), qRgb(0, 0, 255));

  QImage img(10, 10, QImage::Format_ARGB32);
  img.fill(Qt::black);
  DrawColorBoxOnImage(img, 0xFF0000FFu, 1, true);
  EXPECT_EQ(img.pixel(9, 0), kNavy);
  EXPECT_EQ(img.pixel(8, 8), kWhite);
}

// The 4-pixel squares alternate from (0, 0). Refilling a 4 by 4 rectangle at (3, 3) straddles four
// squares, yet the expectation is unchanged, so the pattern follows surface coordinates, not the
// rectangle.
TEST(Checkerboard, FourPixelSquaresAlignedToTheSurface) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  FillCheckerboard(p, 16, 16);
  DrawCheckerboard(p, QRect(3, 3, 4, 4));  // refilling a part keeps the pattern
  p.end();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool first = ((x / 4) + (y / 4)) % 2 == 0;
      EXPECT_EQ(img.pixel(x, y), first ? kCheckerA : kCheckerB) << x << "," << y;
    }
}

// The offset is (canvas - picture) / 2: (64 - 100) / 2 = -18 and (64 - 50) / 2 = 7. So canvas (0,
// 7) shows picture (18, 0), picture columns past 81 are cut off, and rows 0 to 6 and 57 to 63 show
// the checkerboard. A null picture leaves the whole canvas checkerboard, and DrawImageCentered
// puts the same render on a label of that size.
TEST(ImageCentered, DrawsUnscaledInTheMiddleAndCutsOff) {
  const QImage pic = Numbered(100, 50);
  const QImage canvas = RenderImageCentered(QSize(64, 64), pic);
  ASSERT_EQ(canvas.size(), QSize(64, 64));
  // Top-left corner at (-18, 7).
  EXPECT_EQ(canvas.pixel(0, 7), pic.pixel(18, 0));
  EXPECT_EQ(canvas.pixel(63, 56), pic.pixel(81, 49));
  EXPECT_EQ(canvas.pixel(30, 30), pic.pixel(48, 23));
  EXPECT_TRUE(IsChecker(canvas.pixel(0, 6)));
  EXPECT_TRUE(IsChecker(canvas.pixel(63, 57)));

  const QImage odd = RenderImageCentered(QSize(5, 5), Numbered(2, 2));  // (5-2)/2 = 1
  EXPECT_EQ(odd.pixel(1, 1), qRgb(0, 0, 77));
  EXPECT_TRUE(IsChecker(odd.pixel(0, 0)));
  EXPECT_TRUE(IsChecker(odd.pixel(3, 3)));

  const QImage empty = RenderImageCentered(QSize(64, 64), QImage());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_TRUE(IsChecker(empty.pixel(x, y))) << x << "," << y;

  QLabel control;
  control.resize(64, 64);
  DrawImageCentered(&control, pic);
  EXPECT_EQ(control.pixmap().toImage().convertToFormat(QImage::Format_RGB32),
            canvas.convertToFormat(QImage::Format_RGB32));
}

// A failed load returns false and leaves the picture as it was, whether the target is null, the
// file is missing, the path is a folder or the file will not decode. Only a failed decode fills
// the reason; a successful load returns true, clears the reason and replaces the picture.
TEST(LoadPicture, OnlyWhenBothExist) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.png");
  const QString broken = dir.filePath("broken.png");
  ASSERT_TRUE(Numbered(3, 2).save(good));
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("garbage");
  }
  // Starting from 1 by 1 lets the size check show that the failed loads left the picture alone.
  QImage picture = Numbered(1, 1);
  EXPECT_FALSE(LoadPictureIfExists(nullptr, good));
  EXPECT_FALSE(LoadPictureIfExists(&picture, dir.filePath("missing.png")));
  EXPECT_FALSE(LoadPictureIfExists(&picture, dir.path()));
  EXPECT_FALSE(LoadPictureIfExists(&picture, broken));
  EXPECT_EQ(picture.size(), QSize(1, 1));
  // Only a file that is there and does not decode has a reason to log.
  QString error;
  EXPECT_FALSE(LoadPictureIfExists(&picture, broken, &error));
  EXPECT_TRUE(error.startsWith("The picture cannot be read: ")) << error.toStdString();
  EXPECT_FALSE(LoadPictureIfExists(&picture, dir.filePath("missing.png"), &error));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_TRUE(LoadPictureIfExists(&picture, good, &error));
  EXPECT_TRUE(error.isEmpty());
  EXPECT_TRUE(LoadPictureIfExists(&picture, good));
  EXPECT_EQ(picture.size(), QSize(3, 2));
}

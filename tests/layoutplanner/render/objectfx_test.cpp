// Frames, masks, effect overlays and shadows of layout objects, pixel by
// pixel on small generated pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include <random>

#include <array>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "layoutplanner/render/objectfx.h"
#include "layoutplanner/render/renderer.h"
#include "layoutplanner/render/renderpictures.h"
#include "platform/ui/dialogs.h"

using namespace layoutplanner;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

std::string Hex(QRgb c) { return QString::number(c, 16).rightJustified(8, u'0').toStdString(); }

// ---- frame texts ----

struct FrameCase {
  const char* text;
  const char* shape;
  int thickness;
  TArgb c1;
  TArgb c2;
  int angle;
  bool gradient;
};

TEST(StdFrameText, FieldsByPositionWithTheirDefaults) {
  const FrameCase cases[] = {
      {"Standard:", "", 10, 0xFFFFFFFF, 0xFF000000, 0, false},
      {"Standard:Ellipse;20;FF000080", "Ellipse", 20, 0x80FF0000, 0xFF000000, 0, false},
      {"Standard:;10;FFFFFF;000000;90", "", 10, 0xFFFFFFFF, 0xFF000000, 90, true},
      // Present but empty fields: the colour reads as black, not as the default white.
      {"Standard:;;;;", "", 10, 0xFF000000, 0xFF000000, 0, false},
      {"Standard:Box;x1;00FF00;;zz", "Box", 10, 0xFF00FF00, 0xFF000000, 0, false},
      // Not trimmed: " Ellipse" is no ellipse (a number may lead with blanks).
      {"Standard: Ellipse; 7;0000FF;00FF0040;45;", " Ellipse", 7, 0xFF0000FF, 0x4000FF00, 45, true},
  };
  for (const FrameCase& c : cases) {
    const TStdFrame f = TextToStdFrame(QString::fromUtf8(c.text));
    SCOPED_TRACE(c.text);
    EXPECT_EQ(f.Shape, QString::fromUtf8(c.shape));
    EXPECT_EQ(f.Thickness, c.thickness);
    EXPECT_EQ(Hex(f.Color1), Hex(c.c1));
    EXPECT_EQ(Hex(f.Color2), Hex(c.c2));
    EXPECT_EQ(f.Angle, c.angle);
    EXPECT_EQ(f.Gradient, c.gradient);
  }
  EXPECT_TRUE(IsStandardFrame("Standard:"));
  EXPECT_FALSE(IsStandardFrame("standard:"));
  EXPECT_FALSE(IsStandardFrame("Standard;10"));
  EXPECT_FALSE(IsStandardFrame("Standard"));
}

TEST(StdFrameDrawing, RectangularRingCoversWholePixelsFromTheEdge) {
  QImage c = Solid(256, 256, kRed);
  DrawStandardFrame(c, "Standard:");
  // 2.56 pixels: columns and rows 0..2 at the start, 254..255 at the end
  // (pixel centres on integer coordinates).
  for (int x : {0, 1, 2, 254, 255}) EXPECT_EQ(c.pixel(x, 128), kWhite) << x;
  for (int x : {3, 128, 253}) EXPECT_EQ(c.pixel(x, 128), kRed) << x;
  EXPECT_EQ(c.pixel(128, 2), kWhite);
  EXPECT_EQ(c.pixel(128, 3), kRed);

  QImage zero = Solid(256, 256, kRed);
  DrawStandardFrame(zero, "Standard:;0");
  EXPECT_EQ(zero, Solid(256, 256, kRed));
}

TEST(StdFrameDrawing, EllipseCutsThePhotoAndBlendsTheRingOnStraightAlpha) {
  QImage c = Solid(256, 256, kBlue);
  DrawStandardFrame(c, "Standard:Ellipse;20;FF000080");
  EXPECT_EQ(qAlpha(c.pixel(10, 10)), 0);     // outside the ellipse: cut
  EXPECT_EQ(qAlpha(c.pixel(250, 250)), 0);
  EXPECT_EQ(c.pixel(128, 128), kBlue);       // inside the ring: the photo
  // 5.12 pixels of red at alpha 128 over opaque blue.
  EXPECT_EQ(Hex(c.pixel(3, 128)), Hex(qRgba(128, 0, 127, 255)));
  EXPECT_EQ(Hex(c.pixel(128, 5)), Hex(qRgba(128, 0, 127, 255)));
  EXPECT_EQ(c.pixel(128, 6), kBlue);
  // The ring over a transparent canvas keeps its own colour and alpha.
  QImage t = Solid(256, 256, 0);
  DrawStandardFrame(t, "Standard:Ellipse;20;FF000080");
  EXPECT_EQ(Hex(t.pixel(3, 128)), Hex(qRgba(255, 0, 0, 128)));
}

TEST(StdFrameDrawing, GradientRunsAtItsAngleOverTheCanvas) {
  QImage c = Solid(256, 256, kRed);
  DrawStandardFrame(c, "Standard:;10;FFFFFF;000000;90");
  EXPECT_EQ(c.pixel(128, 0), kWhite);                  // top: colour 1
  EXPECT_LE(qRed(c.pixel(128, 255)), 2);               // bottom: colour 2
  EXPECT_EQ(qRed(c.pixel(0, 128)), qRed(c.pixel(255, 128)));  // vertical: rows are even
  EXPECT_NEAR(qRed(c.pixel(0, 128)), 128, 1);
  EXPECT_EQ(c.pixel(128, 128), kRed);
}

// ---- masks ----

TEST(MaskAlpha, ClearsTheBitsOfTheMasksBlue) {
  struct {
    int alpha;
    int blue;
    int expected;
  } cases[] = {{255, 255, 0}, {255, 0, 255}, {255, 128, 127}, {0xC8, 0x88, 0x40}, {0, 0, 0}};
  for (const auto& k : cases) {
    QImage canvas = Solid(2, 2, qRgba(10, 20, 30, k.alpha));
    // Red and green of the mask play no part.
    MaskAlpha(canvas, Solid(2, 2, qRgba(255, 255, k.blue, 255)));
    EXPECT_EQ(qAlpha(canvas.pixel(1, 1)), k.expected) << k.alpha << " " << k.blue;
    EXPECT_EQ(qRed(canvas.pixel(1, 1)), 10);
  }
  QImage c = Solid(256, 256, kRed);
  CutToEllipse(c);
  EXPECT_EQ(qAlpha(c.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(c.pixel(255, 255)), 0);
  EXPECT_EQ(c.pixel(128, 128), kRed);
  EXPECT_EQ(c.pixel(128, 1), kRed);
}

// ---- shadow texts ----

// Source-over on straight colours: over an opaque pixel each channel is
// (source * alpha + under * (255 - alpha)) / 255 rounded, for every source
// alpha; over a transparent one the source shows as it is (an invisible
// source leaves it alone). Rows of odd width, the transparent pixels mixed
// in among opaque ones.
TEST(OverlayDrawing, SourceOverOnStraightColoursForEveryAlpha) {
  const int w = 259;
  QImage under(w, 3, QImage::Format_ARGB32), over(w, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < w; ++x) {
      const bool clear = y == 1 && x % 4 == y + x / 64 % 3;  // one gap in most blocks of four
      under.setPixel(x, y, clear ? qRgba(9, 8, 7, 0) : qRgba((x * 7 + y) % 256, 255 - x % 256, (x * 31) % 256, 255));
      over.setPixel(x, y, qRgba((x * 13) % 256, (x * 5 + 100 * y) % 256, 255 - (x * 3) % 256, y == 2 ? 255 - x % 256 : x % 256));
    }
  QImage got = under;
  DrawOverStraight(got, over);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb s = over.pixel(x, y), d = under.pixel(x, y);
      const int sa = qAlpha(s);
      QRgb want;
      if (qAlpha(d) == 0) {
        want = sa == 0 ? d : s;
      } else {
        auto ch = [&](int sc, int dc) { return int(std::lround((sc * sa + dc * (255 - sa)) / 255.0)); };
        want = qRgba(ch(qRed(s), qRed(d)), ch(qGreen(s), qGreen(d)), ch(qBlue(s), qBlue(d)), 255);
      }
      ASSERT_EQ(Hex(got.pixel(x, y)), Hex(want)) << x << "," << y;
    }
}

// The renderer's own premultiplied copy and conversion in place against the
// library's conversion, on rows of opaque, black see-through, invisible
// coloured and half-transparent pixels, alone and mixed in runs of four,
// odd widths.
TEST(OverlayDrawing, PremultipliedCopyMatchesTheLibrarysConversion) {
  const QRgb kinds[] = {qRgba(10, 200, 30, 255), qRgba(0, 0, 0, 77), qRgba(90, 80, 70, 0), qRgba(200, 100, 50, 128),
                        qRgba(0, 0, 0, 0)};
  const int w = 43;
  QImage in(w, 7, QImage::Format_ARGB32);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < w; ++x) in.setPixel(x, y, kinds[y < 5 ? (x < 20 ? y : (x + y) % 5) : (x * y) % 5]);
  const QImage want = in.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage inPlace = in;
  PremultiplyInPlace(inPlace);
  for (const QImage& got : {PremultipliedCopy(in), inPlace}) {
    ASSERT_EQ(got.format(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(Hex(reinterpret_cast<const QRgb*>(got.constScanLine(y))[x]),
                  Hex(reinterpret_cast<const QRgb*>(want.constScanLine(y))[x]))
            << x << "," << y;
  }
  // The picture it was copied from is left as it was.
  EXPECT_EQ(in.format(), QImage::Format_ARGB32);
  EXPECT_EQ(Hex(in.pixel(0, 2)), Hex(kinds[2]));
}

TEST(ShadowText, InlineAndFileFormsWithTheirDefaults) {
  struct {
    const char* text;
    TShadow expected;
  } inlineCases[] = {
      {"00000099", {0x99000000, 10, 10, 10}},
      {"000000", {0xFF000000, 10, 10, 10}},
      {"FF000080;4;-3;7", {0x80FF0000, 4, -3, 7}},
      {"000000;x;;5;", {0xFF000000, 10, 10, 5}},
      {";0;0;0", {0xFF000000, 0, 0, 0}},
  };
  for (const auto& c : inlineCases) EXPECT_EQ(InlineShadow(c.text), c.expected) << c.text;

  EXPECT_TRUE(IsNoShadow(""));
  EXPECT_TRUE(IsNoShadow("NoShadow"));
  EXPECT_FALSE(IsNoShadow("noshadow"));  // read as an inline text then
  EXPECT_EQ(InlineShadow("noshadow").Blur, 10);

  EXPECT_TRUE(IsShadowFileName("soft.shadow"));
  EXPECT_TRUE(IsShadowFileName("C:\\a.b\\soft.shadow"));
  EXPECT_FALSE(IsShadowFileName("soft.SHADOW"));
  EXPECT_FALSE(IsShadowFileName("x.shadow\\soft"));
  EXPECT_FALSE(IsShadowFileName("shadow"));

  EXPECT_EQ(ShadowFromLines({"blur=4", "BLUR=9", "dX=-2", "Dy=3"}), (TShadow{0xFF000000, 4, -2, 3}));
  EXPECT_EQ(ShadowFromLines({"Color=FF000080", "Blur = 4", "DX=a"}), (TShadow{0x80FF0000, 10, 10, 10}));
  EXPECT_EQ(ShadowFromLines({}), TShadow{});
  EXPECT_EQ(StoredFileExt("Masks\\a.mask"), ".mask");
  EXPECT_EQ(StoredFileExt("a.b\\c"), "");
}

// ---- effects ----

TEST(ShadowEffects, ColourMatrixExposureAndBlur) {
  // The shadow's matrix: black, alpha scaled.
  QImage m = Solid(1, 1, qRgba(10, 20, 30, 200));
  float mat[5][5] = {};
  mat[3][3] = 153 / 255.0f;
  mat[4][4] = 1;
  ApplyColorMatrix(m, mat);
  EXPECT_EQ(Hex(m.pixel(0, 0)), Hex(qRgba(0, 0, 0, 120)));

  // Exposure lifts black to the adjust value and keeps white; negative lowers white.
  QImage e(3, 1, QImage::Format_ARGB32);
  e.setPixel(0, 0, qRgba(0, 0, 0, 77));
  e.setPixel(1, 0, qRgba(255, 255, 255, 255));
  e.setPixel(2, 0, qRgba(100, 100, 100, 255));
  ApplyExposureCurve(e, TCurveChannel::Red, 200);
  ApplyExposureCurve(e, TCurveChannel::Blue, -55);
  EXPECT_EQ(Hex(e.pixel(0, 0)), Hex(qRgba(200, 0, 0, 77)));
  EXPECT_EQ(Hex(e.pixel(1, 0)), Hex(qRgba(255, 255, 200, 255)));
  EXPECT_EQ(Hex(e.pixel(2, 0)), Hex(qRgba(222, 100, 78, 255)));

  // Blur: a 5 x 5 block spreads symmetrically, keeps its colour, loses
  // nothing away from the edges.
  QImage b = Solid(41, 41, qRgba(0, 0, 255, 0));
  for (int y = 18; y <= 22; ++y)
    for (int x = 18; x <= 22; ++x) b.setPixel(x, y, qRgba(0, 0, 255, 255));
  QImage none = b;
  ApplyBlur(none, 0);
  EXPECT_EQ(none, b);
  ApplyBlur(b, 6);
  int sum = 0;
  for (int y = 0; y < 41; ++y)
    for (int x = 0; x < 41; ++x) sum += qAlpha(b.pixel(x, y));
  EXPECT_NEAR(sum, 25 * 255, 60);
  EXPECT_EQ(b.pixel(15, 20), b.pixel(25, 20));
  EXPECT_EQ(b.pixel(20, 17), b.pixel(17, 20));
  EXPECT_GT(qAlpha(b.pixel(27, 20)), 0);
  EXPECT_EQ(qAlpha(b.pixel(29, 20)), 0);  // beyond the radius
  EXPECT_EQ(qBlue(b.pixel(24, 20)), 255);
  // Edges are not expanded: beyond them counts as transparent.
  QImage edge = Solid(20, 20, kRed);
  ApplyBlur(edge, 4);
  EXPECT_EQ(qAlpha(edge.pixel(10, 10)), 255);
  EXPECT_LT(qAlpha(edge.pixel(0, 10)), 200);
  // Colours are blurred premultiplied: red next to transparent black stays red.
  QImage mixed = Solid(20, 20, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 10; ++x) mixed.setPixel(x, y, kRed);
  ApplyBlur(mixed, 3);
  EXPECT_EQ(qRed(mixed.pixel(11, 10)), 255);
  EXPECT_GT(qAlpha(mixed.pixel(11, 10)), 0);
}

// The blur against the Gaussian written out plainly (kernel to the radius,
// sigma a third of it, zero beyond the edges, colours premultiplied): the
// same to one level on shapes a shadow meets, a thin line, noise and an
// empty picture, with narrow and wide radii.
TEST(ShadowEffects, BlurIsTheGaussianOfItsRadius) {
  auto reference = [](const QImage& in, int r) {
    const int w = in.width(), h = in.height();
    const double sigma = r / 3.0;
    std::vector<double> k(2 * r + 1);
    double total = 0;
    for (int i = -r; i <= r; ++i) total += k[i + r] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double& v : k) v /= total;
    std::vector<std::array<double, 4>> a(size_t(w) * h), b(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const QRgb p = in.pixel(x, y);
        const double al = qAlpha(p);
        a[size_t(y) * w + x] = {al, qRed(p) * al, qGreen(p) * al, qBlue(p) * al};
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c) {
          double v = 0;
          for (int i = -r; i <= r; ++i)
            if (x + i >= 0 && x + i < w) v += a[size_t(y) * w + x + i][c] * k[i + r];
          b[size_t(y) * w + x][c] = v;
        }
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::array<double, 4> v{};
        for (int c = 0; c < 4; ++c)
          for (int i = -r; i <= r; ++i)
            if (y + i >= 0 && y + i < h) v[c] += b[size_t(y + i) * w + x][c] * k[i + r];
        auto byte = [](double d) { return std::clamp(int(std::floor(d + 0.5)), 0, 255); };
        const int al = byte(v[0]);
        out.setPixel(x, y, al == 0 ? 0 : qRgba(byte(v[1] / v[0]), byte(v[2] / v[0]), byte(v[3] / v[0]), al));
      }
    return out;
  };
  std::mt19937 random(7);
  QImage shapes[4];
  for (QImage& img : shapes) img = Solid(64, 48, 0);
  for (int y = 8; y < 40; ++y)
    for (int x = 6; x < 58; ++x) shapes[0].setPixel(x, y, qRgba(200, 120, 60, 255));
  for (int y = 0; y < 48; ++y) shapes[1].setPixel(30, y, qRgba(0, 0, 0, 128));
  for (int y = 4; y < 44; ++y)
    for (int x = 4; x < 60; ++x) shapes[2].setPixel(x, y, qRgba(random() % 256, random() % 256, random() % 256, random() % 256));
  for (int radius : {1, 3, 10, 25}) {
    for (int i = 0; i < 4; ++i) {
      QImage got = shapes[i];
      ApplyBlur(got, radius);
      const QImage want = reference(shapes[i], radius);
      int worst = 0;
      for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
          const QRgb g = got.pixel(x, y), v = want.pixel(x, y);
          worst = std::max({worst, std::abs(qAlpha(g) - qAlpha(v)), qAlpha(v) < 8 ? 0 : std::abs(qRed(g) - qRed(v)),
                            qAlpha(v) < 8 ? 0 : std::abs(qGreen(g) - qGreen(v)),
                            qAlpha(v) < 8 ? 0 : std::abs(qBlue(g) - qBlue(v))});
        }
      EXPECT_LE(worst, 1) << "radius " << radius << " shape " << i;
    }
  }
}

TEST(ShadowEffects, ShadowBitmapTintsTheSilhouetteInItsMargin) {
  struct {
    const char* colour;
    int opacityAlpha;
    QRgb centre;
  } cases[] = {
      {"00000099", 255, qRgba(0, 0, 0, 153)},
      {"000000", 255, qRgba(0, 0, 0, 255)},
      {"FF000080", 255, qRgba(255, 0, 0, 128)},
      {"000000", 128, qRgba(0, 0, 0, 128)},  // a half transparent object: a fainter shadow
  };
  for (const auto& c : cases) {
    TShadow s = InlineShadow(c.colour);
    s.Blur = 0;
    const QImage b = MakeShadowBitmap(Solid(256, 256, qRgba(0, 255, 0, c.opacityAlpha)), s);
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(Hex(b.pixel(128, 128)), Hex(c.centre));
    EXPECT_EQ(qAlpha(b.pixel(23, 128)), 0);
    EXPECT_EQ(qAlpha(b.pixel(128, 232)), 0);
    EXPECT_EQ(qAlpha(b.pixel(27, 128)), qAlpha(c.centre));
  }
  TShadow soft = InlineShadow("000000;10");
  const QImage b = MakeShadowBitmap(Solid(256, 256, kRed), soft);
  EXPECT_GT(qAlpha(b.pixel(20, 128)), 0);   // spread into the margin
  EXPECT_LT(qAlpha(b.pixel(25, 128)), 200);
  EXPECT_EQ(qAlpha(b.pixel(128, 128)), 255);
}

// ---- in the renderer ----

class ObjectFxRender : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    root = tmp.path() + u'/';
    folders = TRenderFolders::Under(root + "prog/", root + "data/");
    for (const QString& d : {folders.FramesDir, folders.MasksDir, folders.EffectsDir}) QDir().mkpath(d);
    SavePng(folders.ProgramDir + "ImgLP/ObjPhoto.png", Solid(16, 16, kRed));
    SavePng(folders.ProgramDir + "ImgLP/ObjText.png", Solid(16, 16, kBlue));
    SavePng(folders.ProgramDir + "ImgLP/ObjCalendar.png", Solid(16, 16, kBlue));
    renderer.SetFolders(folders);
    auto s = std::make_unique<platform::ScriptedDialogs>();
    previousDialogs = platform::SetDialogService(std::move(s));
  }
  void TearDown() override { platform::SetDialogService(std::move(previousDialogs)); }

  // A 256 x 256 sheet on a transparent background.
  static TLayoutData Sheet(int size = 256) {
    TLayoutData l;
    l.ArkuszSzer = size;
    l.ArkuszWys = size;
    TBackgroundData bg;
    bg.SZYK = "XX";
    l.Background = bg;
    return l;
  }
  static TObjectData Photo(TRectF rect = {0, 0, 100, 100}) {
    TObjectData o;
    o.Type = "FOTKA";
    o.Rect = rect;
    return o;
  }
  QImage RenderOne(const TObjectData& o, int size = 256) {
    TLayoutData l = Sheet(size);
    l.Objects << o;
    missing.clear();
    return renderer.RenderLayout(l, size, size, false, &missing).convertToFormat(QImage::Format_ARGB32);
  }

  QTemporaryDir tmp;
  QString root;
  TRenderFolders folders;
  TLayoutRenderer renderer;
  QStringList missing;
  std::unique_ptr<platform::DialogService> previousDialogs;
};

TEST_F(ObjectFxRender, PhotoGetsOverlayThenMaskThenFrame) {
  // Overlay: the left half blue. Mask: the top half white (cleared). Frame:
  // a picture whose bottom strip's right half is opaque white.
  QImage overlay = Solid(8, 8, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x) overlay.setPixel(x, y, kBlue);
  SavePng(folders.EffectsDir + "half.png", overlay);
  QImage mask = Solid(8, 8, qRgb(0, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) mask.setPixel(x, y, kWhite);
  SavePng(folders.MasksDir + "top.png", mask);
  QImage frame = Solid(8, 8, 0);
  for (int y = 6; y < 8; ++y)
    for (int x = 4; x < 8; ++x) frame.setPixel(x, y, kWhite);
  SavePng(folders.FramesDir + "corner.png", frame);

  TObjectData o = Photo();
  o.Efekt = "half.png";
  o.Maska = "top.png";
  o.Ramka = "corner.png";
  const QImage img = RenderOne(o);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
  EXPECT_EQ(qAlpha(img.pixel(40, 40)), 0);    // masked away, overlay too
  EXPECT_EQ(qAlpha(img.pixel(200, 40)), 0);
  EXPECT_EQ(img.pixel(40, 200), kBlue);       // overlay over the photo
  EXPECT_EQ(img.pixel(200, 160), kRed);       // the photo
  EXPECT_EQ(img.pixel(200, 235), kWhite);     // the frame, not cut by the mask
}

TEST_F(ObjectFxRender, MaskAndFrameNamesFindTheirFolders) {
  const QImage white = Solid(4, 4, kWhite);
  SavePng(folders.FramesDir + "cut.mask", white);  // ".mask": with the frames
  QFile::copy(folders.FramesDir + "cut.mask", folders.MasksDir + "other.msk");
  struct {
    const char* maska;
    bool cleared;
    QString reported;
  } cases[] = {
      {"cut.mask", true, {}},
      {"other.msk", true, {}},  // another extension: the masks folder too
      {"gone.png", false, folders.MasksDir + "gone.png"},
      {"gone.mask", false, folders.FramesDir + "gone.mask"},
      {"..\\..\\cut.mask", false, "Frames: \"..\\..\\cut.mask\" refused (the name leaves its folder)"},
  };
  for (const auto& c : cases) {
    TObjectData o = Photo();
    o.Maska = c.maska;
    const QImage img = RenderOne(o);
    SCOPED_TRACE(c.maska);
    EXPECT_EQ(qAlpha(img.pixel(128, 128)), c.cleared ? 0 : 255);
    EXPECT_EQ(missing, c.reported.isEmpty() ? QStringList() : QStringList{c.reported});
  }
  // Only "Standard:" exactly is a procedural frame; anything else is a file name.
  for (const char* ramka : {"standard:", "Standard;10", "Standard"}) {
    TObjectData o = Photo();
    o.Ramka = ramka;
    const QImage img = RenderOne(o);
    EXPECT_EQ(missing, QStringList{folders.FramesDir + ramka}) << ramka;
    EXPECT_EQ(img.pixel(1, 128), kRed) << ramka;
  }
  TObjectData o = Photo();
  o.Ramka = "Standard:";
  EXPECT_EQ(RenderOne(o).pixel(1, 128), kWhite);
  EXPECT_TRUE(missing.isEmpty());
  // A missing effect overlay leaves the photo as it is.
  o = Photo();
  o.Efekt = "none.png";
  EXPECT_EQ(RenderOne(o).pixel(128, 128), kRed);
  EXPECT_EQ(missing, QStringList{folders.EffectsDir + "none.png"});
}

TEST_F(ObjectFxRender, ShadowFallsByItsOffsetUnderTheObject) {
  // Sheet 400 rendered at 400: offsets count three pixels each. The object
  // covers 100..300; its shadow picture, grown by an eighth on every side,
  // covers 75..325 before the offset, the silhouette 99.4..300.6.
  const TRectF rect{25, 25, 50, 50};
  WriteFile(folders.DataDir + "Shadows/up.shadow", "Blur=0\r\nDX=-10\r\nDY=-10\r\nColor=0000FF\r\n");
  struct {
    QString cien;
    QPoint shadowAt;   // a pixel in the shadow, outside the object
    QPoint clearAt;    // a pixel where no shadow falls
    QRgb colour;
    QString reported;
  } cases[] = {
      {"000000;0;10;10", {320, 320}, {90, 90}, qRgb(0, 0, 0), {}},
      {"FF0000;0;10;10", {320, 320}, {320, 110}, qRgb(255, 0, 0), {}},
      {"Shadows\\up.shadow", {80, 80}, {320, 320}, kBlue, {}},
      {"C:\\ProgramData\\Vantor\\nv2\\Shadows\\up.shadow", {80, 80}, {320, 320}, kBlue, {}},
      {"NoShadow", {-1, -1}, {320, 320}, 0, {}},
      {"Shadows\\gone.shadow", {-1, -1}, {320, 320}, 0, folders.DataDir + "Shadows/gone.shadow"},
      {"..\\up.shadow", {-1, -1}, {320, 320}, 0, QFileInfo(folders.DataDir + "x").dir().dirName() +
                                                      ": \"..\\up.shadow\" refused (the name leaves its folder)"},
  };
  for (const auto& c : cases) {
    TObjectData o = Photo(rect);
    o.Cien = c.cien;
    const QImage img = RenderOne(o, 400);
    SCOPED_TRACE(c.cien.toStdString());
    EXPECT_EQ(img.pixel(200, 200), kRed);  // the object over its shadow
    if (c.shadowAt.x() >= 0) {
      EXPECT_EQ(Hex(img.pixel(c.shadowAt)), Hex(c.colour));
    }
    EXPECT_EQ(qAlpha(img.pixel(c.clearAt)), 0);
    EXPECT_EQ(missing, c.reported.isEmpty() ? QStringList() : QStringList{c.reported});
  }
  // A shadow file that cannot be read does not stop the other objects.
  TLayoutData l = Sheet(400);
  TObjectData bad = Photo({0, 0, 10, 10});
  bad.Cien = "gone.shadow";
  TObjectData good = Photo(rect);
  good.Cien = "000000;0;10;10";
  l.Objects << bad << good;
  missing.clear();
  const QImage img = renderer.RenderLayout(l, 400, 400, false, &missing).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(img.pixel(320, 320), qRgb(0, 0, 0));
  EXPECT_EQ(missing.size(), 1);
}

}  // namespace

// The layout renderer's pixels on small generated pictures.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include "layoutplanner/Unit1.h"
#include "layoutplanner/render/Unit_pagelayout.h"
#include "layoutplanner/resources.h"
#include "layoutplanner/startup.h"
#include "platform/text/folders.h"
#include "layoutplanner/render/layoutdraw.h"
#include "layoutplanner/render/renderer.h"
#include "layoutplanner/render/renderpictures.h"
#include "platform/text/xmldoc.h"
#include "platform/ui/dialogs.h"

using namespace layoutplanner;

namespace {

// A program folder with the three placeholders and a data folder tree.
class RendererTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    root = tmp.path() + u'/';
    folders = TRenderFolders::Under(root + "prog/", root + "data/");
    folders.DataDir.clear();  // no shadow files: their names are listed as missing
    for (const QString& d : {folders.ThemesDir, folders.ClipartsDir}) QDir().mkpath(d);
    SavePng(folders.ProgramDir + "ImgLP/ObjPhoto.png", Solid(16, 16, kRed));
    SavePng(folders.ProgramDir + "ImgLP/ObjText.png", Solid(16, 16, kGreen));
    SavePng(folders.ProgramDir + "ImgLP/ObjCalendar.png", Solid(16, 16, kBlue));
    renderer.SetFolders(folders);
    auto s = std::make_unique<platform::ScriptedDialogs>();
    dialogs = s.get();
    previousDialogs = platform::SetDialogService(std::move(s));
  }
  void TearDown() override { platform::SetDialogService(std::move(previousDialogs)); }

  static TLayoutData Sheet(int w, int h, const QString& szyk = QStringLiteral("XX")) {
    TLayoutData l;
    l.ArkuszSzer = w;
    l.ArkuszWys = h;
    TBackgroundData bg;
    bg.SZYK = szyk;  // "XX": no background, so objects show on transparency
    l.Background = bg;
    return l;
  }
  static TObjectData Object(const QString& type, TRectF rect, int rotare = 0, int opacity = 0) {
    TObjectData o;
    o.Type = type;
    o.Rect = rect;
    o.Rotare = rotare;
    o.Opacity = opacity;
    return o;
  }
  QImage Render(const TLayoutData& l, int maxW, int maxH, bool border = false) {
    return renderer.RenderLayout(l, maxW, maxH, border, &missing);
  }

  QTemporaryDir tmp;
  QString root;
  TRenderFolders folders;
  TLayoutRenderer renderer;
  QStringList missing;
  platform::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::DialogService> previousDialogs;
};

TEST_F(RendererTest, FitsTheBoxAndSetsTheShadowOffsetScale) {
  const QImage img = Render(Sheet(200, 100), 50, 50);
  EXPECT_EQ(img.size(), QSize(50, 25));
  EXPECT_FLOAT_EQ(renderer.ShadowOffsetScale, 0.75f);  // 3 * (50 + 25) / 300
  EXPECT_EQ(Render(Sheet(30, 20), 300, 400).size(), QSize(300, 200));  // enlarges

  // A sheet without a size: an empty picture of the box, no division by zero.
  for (auto [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, 10}}) {
    const QImage empty = Render(Sheet(w, h), 40, 30);
    EXPECT_EQ(empty.size(), QSize(40, 30));
    EXPECT_EQ(qAlpha(empty.pixel(20, 15)), 0);
  }
}

struct BackgroundCase {
  const char* name;
  bool hasBackground;
  const char* szyk;
  // Expected colours of columns 0, 4, 5, 9 and 10 of an 11-pixel-wide sheet (0: transparent).
  QRgb columns[5];
};

void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class BackgroundKinds : public RendererTest, public testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundKinds, ComposeBySzyk) {
  const BackgroundCase& c = GetParam();
  TLayoutData l = Sheet(11, 4, QString::fromUtf8(c.szyk));
  if (!c.hasBackground) {
    l.Background.reset();
  } else {
    l.Background->Side[0] = {"KOLOR", "FF0000", "", 0, "", ""};
    l.Background->Side[1] = {"KOLOR", "00FF00", "", 0, "", ""};
    l.Background->Side[2] = {"SOMETHING", "0000FF", "", 0, "", ""};  // not a kind: white
  }
  const QImage img = Render(l, 11, 4);
  ASSERT_EQ(img.size(), QSize(11, 4));
  const int xs[5] = {0, 4, 5, 9, 10};
  for (int i = 0; i < 5; ++i)
    for (int y : {0, 3}) EXPECT_EQ(img.pixel(xs[i], y), c.columns[i]) << c.name << " x=" << xs[i] << " y=" << y;
}

INSTANTIATE_TEST_SUITE_P(
    Szyk, BackgroundKinds,
    testing::Values(BackgroundCase{"none", false, "", {kWhite, kWhite, kWhite, kWhite, kWhite}},
                    BackgroundCase{"empty", true, "", {kRed, kRed, kRed, kRed, kRed}},
                    BackgroundCase{"CC", true, "CC", {kGreen, kGreen, kGreen, kGreen, kGreen}},
                    // Odd width: halves of 5 pixels, the last column keeps the transparency.
                    BackgroundCase{"LR", true, "LR", {kGreen, kGreen, kWhite, kWhite, 0}},
                    BackgroundCase{"other", true, "lr", {0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererTest, GradientEndsAndAngles) {
  TLayoutData l = Sheet(10, 10, "");
  l.Background->Side[0] = {"KOLOR", "000000", "FFFFFF", 0, "", ""};
  QImage img = Render(l, 10, 10);
  // Colours are taken at whole pixel positions: the first column is A exactly.
  EXPECT_EQ(img.pixel(0, 5), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(5, 5), qRgb(128, 128, 128));  // 255 * 5 / 10 = 127.5
  EXPECT_EQ(img.pixel(9, 5), qRgb(230, 230, 230));  // 255 * 9 / 10 = 229.5
  EXPECT_EQ(img.pixel(9, 0), img.pixel(9, 9));

  l.Background->Side[0].GradKat = 90;  // top to bottom
  img = Render(l, 10, 10);
  EXPECT_EQ(img.pixel(5, 0), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(5, 9), qRgb(230, 230, 230));
  EXPECT_EQ(img.pixel(0, 9), img.pixel(9, 9));

  l.Background->Side[0].GradKat = 180;  // right to left
  img = Render(l, 10, 10);
  EXPECT_EQ(img.pixel(0, 5), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(9, 5), qRgb(26, 26, 26));

  // The angle is not scaled with the rectangle: 45 degrees on a 20 x 10 side
  // runs from the top-left corner (A) to the bottom-right one.
  l = Sheet(20, 10, "");
  l.Background->Side[0] = {"KOLOR", "000000", "FFFFFF", 45, "", ""};
  img = Render(l, 20, 10);
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
  // Points on one perpendicular share their colour: (x, y) and (x + 1, y - 1).
  EXPECT_EQ(img.pixel(6, 4), img.pixel(7, 3));
  EXPECT_LT(qRed(img.pixel(2, 2)), qRed(img.pixel(17, 7)));
}

TEST_F(RendererTest, GradientMixesStraightComponents) {
  // From transparent red to opaque blue: half way the colour is half red, half
  // blue at half alpha (a mix of premultiplied colours would be plain blue).
  TLayoutData l = Sheet(3, 1, "");
  l.Background->Side[0] = {"KOLOR", "FF000000", "0000FFFF", 0, "", ""};
  const QImage img = Render(l, 3, 1);
  const QColor mid = img.pixelColor(1, 0);  // t = 1/3
  EXPECT_NEAR(mid.alpha(), 85, 1);
  EXPECT_NEAR(mid.red(), 170, 3);
  EXPECT_NEAR(mid.blue(), 85, 3);
}

TEST_F(RendererTest, PhotoBackgroundCrops) {
  // 20 x 20: left half red, right half blue.
  QImage pic = Solid(20, 20, kBlue);
  {
    QPainter p(&pic);
    p.fillRect(0, 0, 10, 20, kRed);
  }
  SavePng(folders.ThemesDir + "Sub/Pic.png", pic);

  struct Case {
    const char* plik;
    const char* kadr;
    QRgb centre;     // pixel (4, 4) of an 8 x 8 rendering
    bool reported;
  } cases[] = {
      {"Sub\\Pic.png", "10;0;10;20", kBlue, false},
      {"Sub\\Pic.png", "0.000000;0.000000;10.000000;20.000000", kRed, false},
      {"sub\\PIC.PNG", "0;0;10;20", kRed, false},  // another letter case
      {"Sub\\Pic.png", "", 0, false},             // an empty part draws nothing
      {"Sub\\Pic.png", "0;0;0;20", 0, false},
      {"Sub\\Nope.png", "0;0;10;20", kWhite, true},
  };
  for (const Case& c : cases) {
    TLayoutData l = Sheet(8, 8, "");
    l.Background->Side[0] = {"FOTKA", "", "", 0, QString::fromUtf8(c.plik), QString::fromUtf8(c.kadr)};
    missing.clear();
    const QImage img = Render(l, 8, 8);
    EXPECT_EQ(img.pixel(4, 4), c.centre) << c.plik << " " << c.kadr;
    EXPECT_EQ(img.pixel(0, 0), c.centre) << c.plik << " " << c.kadr;
    EXPECT_EQ(missing.size(), c.reported ? 1 : 0) << c.plik;
  }
  EXPECT_EQ(missing, QStringList{folders.ThemesDir + "Sub/Nope.png"});

  // "OPouchFOTO" is a photo as well; a crop of the right half on the right side.
  TLayoutData l = Sheet(8, 4, "LR");
  l.Background->Side[1] = {"OPouchFOTO", "", "", 0, "Sub/Pic.png", "0;0;10;20"};
  l.Background->Side[2] = {"FOTKA", "", "", 0, "Sub/Pic.png", "10;0;10;20"};
  const QImage img = Render(l, 8, 4);
  EXPECT_EQ(img.pixel(1, 2), kRed);
  EXPECT_EQ(img.pixel(6, 2), kBlue);
}

TEST_F(RendererTest, HostileNamesStayInTheirFolder) {
  // A picture beside the data folder that a scenario must not reach.
  SavePng(root + "data/secret.png", Solid(4, 4, kRed));
  SavePng(root + "data/Themes/in.png", Solid(4, 4, kBlue));
  // A PNG that declares a picture far beyond the decoder's allocation limit.
  QImage small = Solid(2, 2, kRed);
  small.save(folders.ThemesDir + "huge.png", "PNG");
  {
    QFile f(folders.ThemesDir + "huge.png");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // IHDR: width and height at bytes 16..23, its CRC at 29..32.
    const quint32 big = 200000;
    for (int i = 0; i < 4; ++i) b[16 + i] = b[20 + i] = char((big >> (24 - 8 * i)) & 0xFF);
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
      crc ^= quint8(b[i]);
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) b[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    f.seek(0);
    f.write(b);
  }
  const QStringList names = {"..\\secret.png", "../secret.png", "Sub\\..\\..\\secret.png",
                              root + "data/secret.png", "C:\\secret.png", "\\\\server\\share\\secret.png",
                              "huge.png"};
  for (const QString& n : names) {
    TLayoutData l = Sheet(4, 4, "");
    l.Background->Side[0] = {"FOTKA", "", "", 0, n, "0;0;4;4"};
    missing.clear();
    const QImage img = Render(l, 4, 4);
    EXPECT_EQ(img.pixel(2, 2), kWhite) << n.toStdString();
    EXPECT_EQ(missing.size(), 1) << n.toStdString();
    if (n == "..\\secret.png") {
      EXPECT_EQ(missing.value(0), "Themes: \"..\\secret.png\" refused (the name leaves its folder)");
    }
  }
  // A ".." that stays inside the folder is fine.
  TLayoutData l = Sheet(4, 4, "");
  l.Background->Side[0] = {"FOTKA", "", "", 0, "Sub\\..\\in.png", "0;0;4;4"};
  missing.clear();
  EXPECT_EQ(Render(l, 4, 4).pixel(2, 2), kBlue);
  EXPECT_TRUE(missing.isEmpty());
}

// A refused or empty name is listed as stored, with the reason, never as a
// path inside the folder; every object kind has its shadow file looked up.
TEST_F(RendererTest, MissingFileLinesSayWhatWasStored) {
  folders.DataDir = root + "data/";
  renderer.SetFolders(folders);
  struct Case {
    const char* type;
    const char* file;
    const char* cien;
    QStringList want;
  };
  const QString data = root + "data/";
  const Case cases[] = {
      {"KLIPART", "", "NoShadow", {"Cliparts: no file name stored"}},
      {"KLIPART", "..\\..\\..\\etc\\passwd", "",
       {"Cliparts: \"..\\..\\..\\etc\\passwd\" refused (the name leaves its folder)"}},
      {"KLIPART", "\\\\server\\share\\x.png", "", {"Cliparts: \"\\\\server\\share\\x.png\" refused (a network path)"}},
      {"KLIPART", "C:\\x.png", "", {"Cliparts: \"C:\\x.png\" refused (a path on a drive)"}},
      {"KLIPART", "/etc/passwd", "", {"Cliparts: \"/etc/passwd\" refused (an absolute path)"}},
      {"KLIPART", "Gone.png", "Shadows\\Gone.shadow", {data + "Cliparts/Gone.png", data + "Shadows/Gone.shadow"}},
      {"KLIPART", "Gone.png", "\\\\server\\share\\x.shadow",
       {data + "Cliparts/Gone.png", "nv2: \"\\\\server\\share\\x.shadow\" refused (a network path)"}},
      {"XYZ", "", "Gone.shadow", {data + "Gone.shadow"}},
      {"TEKST", "", "Gone.shadow", {data + "Gone.shadow"}},
  };
  for (const Case& c : cases) {
    TLayoutData l = Sheet(10, 10);
    TObjectData o = Object(c.type, {0, 0, 50, 50});
    o.File = c.file;
    o.Cien = c.cien;
    l.Objects << o;
    missing.clear();
    Render(l, 10, 10);
    QStringList got = missing;
    // The data folder of the fixture is not named nv2: compare the reason only.
    for (QString& line : got) line.replace(QRegularExpression("^data: "), "nv2: ");
    EXPECT_EQ(got, c.want) << c.type << " " << c.file << " " << c.cien;
  }
}

TEST_F(RendererTest, HostileRectanglesDrawWithinThePicture) {
  TLayoutData l = Sheet(100, 100);
  l.Objects << Object("FOTKA", {-1e30f, -1e30f, 3e30f, 3e30f}, 45) << Object("TEKST", {1e30f, 0, 1e30f, 10}, 30)
            << Object("KALENDARZ", {10, 10, -20, -20}) << Object("FOTKA", {50, 50, 0, 0}, 90);
  const QImage img = Render(l, 100, 100);
  EXPECT_EQ(img.size(), QSize(100, 100));
}

TEST_F(RendererTest, ObjectsTakeTheirPlaceholders) {
  TLayoutData l = Sheet(100, 100);
  l.Objects << Object("FOTKA", {10, 20, 30, 40}) << Object("TEKST", {50, 10, 40, 20})
            << Object("KALENDARZ", {50, 50, 40, 40});
  const QImage img = Render(l, 100, 100);
  EXPECT_EQ(img.pixel(25, 40), kRed);
  EXPECT_EQ(img.pixel(11, 21), kRed);
  EXPECT_EQ(img.pixel(38, 58), kRed);
  EXPECT_EQ(qAlpha(img.pixel(8, 40)), 0);
  EXPECT_EQ(qAlpha(img.pixel(25, 18)), 0);
  EXPECT_EQ(qAlpha(img.pixel(41, 40)), 0);
  EXPECT_EQ(qAlpha(img.pixel(25, 61)), 0);
  EXPECT_EQ(img.pixel(70, 20), kGreen);
  EXPECT_EQ(img.pixel(70, 70), kBlue);
  EXPECT_TRUE(missing.isEmpty());
  EXPECT_EQ(dialogs->Count("message"), 0);
}

TEST_F(RendererTest, OpacityWorksOnStraightAlpha) {
  // Values outside whole percent are taken as the nearest end, however large.
  for (auto [opacity, alpha] : {std::pair{0, 255}, std::pair{100, 255}, std::pair{50, 128}, std::pair{20, 51},
                                std::pair{900000000, 255}, std::pair{2147483647, 255}, std::pair{-900000000, 255},
                                std::pair{-2147483647 - 1, 255}, std::pair{250, 255}}) {
    TLayoutData l = Sheet(10, 10);
    l.Objects << Object("TEKST", {0, 0, 100, 100}, 0, opacity);
    const QImage img = Render(l, 10, 10);
    const QColor c = img.pixelColor(5, 5);
    EXPECT_EQ(c.alpha(), alpha) << opacity;
    EXPECT_EQ(c.green(), 255) << opacity;  // the colour itself stays
  }
  // On the canvas itself: only the alpha byte changes.
  QImage canvas = NewObjectCanvas();
  canvas.setPixel(3, 3, qRgba(10, 20, 30, 200));
  ApplyOpacityToCanvas(canvas, 50);
  EXPECT_EQ(canvas.pixel(3, 3), qRgba(10, 20, 30, 100));
  EXPECT_EQ(canvas.pixel(0, 0), qRgba(0, 0, 0, 0));
}

TEST_F(RendererTest, ClipartsAreDrawnStraightAndOpaque) {
  SavePng(folders.ClipartsDir + "Stars/Blue.png", Solid(8, 8, kBlue));
  TLayoutData l = Sheet(10, 10);
  TObjectData clip = Object("KLIPART", {0, 0, 50, 100}, 0, 50);
  clip.File = "Stars\\Blue.png";
  TObjectData gone = Object("KLIPART", {50, 0, 50, 100});
  gone.File = "Stars\\Gone.png";
  l.Objects << clip << gone;
  const QImage img = Render(l, 10, 10);
  EXPECT_EQ(img.pixel(2, 5), kBlue);  // Opacity does not apply to cliparts
  EXPECT_EQ(qAlpha(img.pixel(7, 5)), 0);
  EXPECT_EQ(missing, QStringList{folders.ClipartsDir + "Stars/Gone.png"});

  // Every miss is listed, repeats included, across the layouts of one fill.
  missing.clear();
  Render(l, 10, 10);
  Render(l, 10, 10);
  EXPECT_EQ(missing.size(), 2);
}

TEST_F(RendererTest, MissingPlaceholdersAndUnknownTypesBecomeBoxes) {
  QFile::remove(folders.ProgramDir + "ImgLP/ObjText.png");
  TLayoutData l = Sheet(100, 100, "");
  l.Background->Side[0] = {"KOLOR", "FFFFFF", "", 0, "", ""};
  l.Objects << Object("TEKST", {10, 10, 80, 30}) << Object("Napis", {10, 60, 30, 30})
            << Object("Napis", {60, 60, 30, 30});
  const QImage img = Render(l, 100, 100);
  // Light green of alpha 200 over white, with a green outline on the edge pixels.
  const QColor fill = img.pixelColor(50, 25);
  EXPECT_NEAR(fill.red(), 200 * 200 / 255 + 55, 1);
  EXPECT_EQ(fill.green(), 255);
  EXPECT_EQ(img.pixel(10, 25), qRgb(100, 150, 100));
  EXPECT_EQ(img.pixel(50, 10), qRgb(100, 150, 100));
  EXPECT_EQ(img.pixel(9, 25), kWhite);
  // The unknown type is an opaque black box, with one warning.
  EXPECT_EQ(img.pixel(25, 75), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(75, 75), qRgb(0, 0, 0));
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message")[0].caption, QStringLiteral("Błąd: UPL.RIT.529"));
  EXPECT_EQ(dialogs->Of("message")[0].text, QStringLiteral("'Napis'?"));
  // Within one fill of the layout list it warns once; a new fill warns again.
  Render(l, 100, 100);
  EXPECT_EQ(dialogs->Count("message"), 1);
  renderer.ResetWarnedTypes();
  Render(l, 100, 100);
  EXPECT_EQ(dialogs->Count("message"), 2);
  EXPECT_TRUE(missing.isEmpty());  // a missing placeholder is not reported
}

TEST_F(RendererTest, RotationTurnsAboutTheCentre) {
  TLayoutData l = Sheet(100, 100);
  l.Objects << Object("FOTKA", {30, 45, 40, 10}, 90);  // 40 wide, 10 high, centred at 50, 50
  const QImage img = Render(l, 100, 100);
  EXPECT_EQ(img.pixel(50, 50), kRed);
  EXPECT_EQ(img.pixel(50, 33), kRed);  // outside its own rectangle
  EXPECT_EQ(img.pixel(50, 67), kRed);
  EXPECT_EQ(qAlpha(img.pixel(33, 50)), 0);  // inside it, but turned away
  EXPECT_EQ(qAlpha(img.pixel(67, 50)), 0);
}

TEST_F(RendererTest, FoldLinesCoverWholePixelColumns) {
  TLayoutData l = Sheet(2000, 10);
  l.PLModel = "CD50";
  QImage img = Render(l, 2000, 10);
  ASSERT_EQ(img.width(), 2000);
  const std::pair<int, int> cd[] = {{949, 0},  {950, 200}, {951, 100}, {952, 50},  {953, 0},
                                    {1047, 0}, {1048, 50}, {1049, 100}, {1050, 200}, {1051, 0}};
  for (auto [x, a] : cd)
    for (int y : {0, 5, 9}) EXPECT_EQ(qAlpha(img.pixel(x, y)), a) << "x=" << x << " y=" << y;

  l = Sheet(100, 4);
  l.PLModel = "ID50";
  img = Render(l, 100, 4);
  const std::pair<int, int> id[] = {{47, 0}, {48, 50}, {49, 100}, {50, 200}, {51, 100}, {52, 50}, {53, 0}};
  for (auto [x, a] : id)
    for (int y : {0, 3}) EXPECT_EQ(qAlpha(img.pixel(x, y)), a) << "x=" << x;
  for (const char* other : {"IS50", "CS50", "cd50", ""}) {
    l.PLModel = other;
    img = Render(l, 100, 4);
    EXPECT_EQ(qAlpha(img.pixel(50, 1)), 0) << other;
  }
}

TEST_F(RendererTest, BorderIsTheOutermostRing) {
  TLayoutData l = Sheet(20, 10, "");
  l.Background->Side[0] = {"KOLOR", "FFFFFF", "", 0, "", ""};
  const QImage img = Render(l, 20, 10, true);
  const QRgb grey = qRgb(127, 127, 127);
  for (QPoint p : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 9), QPoint(19, 9), QPoint(10, 0), QPoint(10, 9),
                   QPoint(0, 5), QPoint(19, 5)})
    EXPECT_EQ(img.pixel(p), grey) << p.x() << "," << p.y();
  for (QPoint p : {QPoint(1, 1), QPoint(18, 8), QPoint(10, 5)}) EXPECT_EQ(img.pixel(p), kWhite);
  EXPECT_EQ(Render(l, 20, 10, false).pixel(0, 0), kWhite);
}

// A layout as the customer program's import writes it, read through the
// scenario readers.
TEST_F(RendererTest, ReadsTheLayoutElement) {
  SavePng(folders.ClipartsDir + "Gwiazdy/Star.png", Solid(4, 4, kBlue));
  const QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
      "<Scenario ALModel=\"NCDN66\"><Info/><Group Count=\"2\">"
      "<Layout ArkuszSzer=\"200\" ArkuszWys=\"100\" PLModel=\"ID66\" PhotoCount=\"1\">"
      "<Object><Type>FOTKA</Type><Rect>5.000000;10.000000;20.000000;80.000000</Rect><Rotare>0</Rotare>"
      "<Ramka></Ramka><Cien>NoShadow</Cien></Object>"
      "<!-- a comment between objects -->\r\n"
      "<object><Type>KALENDARZ</Type><Rect>0;0;100;100</Rect></object>"
      "<Object><Type>KLIPART</Type><Rect>30.000000;10.000000;10.000000;20.000000</Rect>"
      "<File>gwiazdy\\star.png</File><Opacity>50</Opacity></Object>"
      "<Object><Type>TEKST</Type><Rect>30.000000;60.000000;10.000000;20.000000</Rect><Opacity>x</Opacity></Object>"
      "<Background><SZYK>LR</SZYK><Typ1>KOLOR</Typ1><KolorA1>FFFF00FF</KolorA1>"
      "<Typ2>KOLOR</Typ2><KolorA2>000000</KolorA2><KolorB2>FFFFFF</KolorB2><GradKat2>abc</GradKat2></Background>"
      "</Layout>"
      "<Layout ArkuszSzer=\"10\" ArkuszWys=\"10\"><Object><Type>TEKST</Type></Object></Layout>"
      "</Group></Scenario>");
  platform::TXmlDocument doc;
  QString error;
  // Stored as the files are: UTF-16 little-endian with a byte-order mark.
  const QByteArray bytes = QByteArray("\xFF\xFE", 2) +
                           QByteArray(reinterpret_cast<const char*>(xml.utf16()), xml.size() * 2);
  ASSERT_TRUE(doc.LoadFromBytes(bytes, &error)) << error.toStdString();
  const platform::TXmlNode* group = doc.DocumentElement()->FindChildElement("Group");
  const platform::TXmlNode* first = group->ChildElements()[0];

  const TLayoutData d = ReadLayoutData(first);
  EXPECT_EQ(d.ArkuszSzer, 200);
  EXPECT_EQ(d.PLModel, QStringLiteral("ID66"));
  ASSERT_EQ(d.Objects.size(), 3);  // only elements named exactly "Object"
  EXPECT_EQ(d.Objects[0].Rect, (TRectF{5, 10, 20, 80}));
  EXPECT_EQ(d.Objects[0].Cien, QStringLiteral("NoShadow"));
  EXPECT_EQ(d.Objects[1].Opacity, 50);
  EXPECT_EQ(d.Objects[2].Opacity, 0);  // not a number
  ASSERT_TRUE(d.Background.has_value());
  EXPECT_EQ(d.Background->SZYK, QStringLiteral("LR"));
  EXPECT_EQ(d.Background->Side[2].KolorB, QStringLiteral("FFFFFF"));
  EXPECT_EQ(d.Background->Side[2].GradKat, 0);

  TForm_PageLayout form;
  EXPECT_EQ(form.objectName(), QStringLiteral("Form_PageLayout"));
  form.Renderer.SetFolders(folders);
  QStringList list;
  const QImage img = form.Renderer.RenderLayout(ReadLayoutData(first), 200, 100, false, &list);
  EXPECT_EQ(img.pixel(20, 50), kRed);              // the photo
  EXPECT_EQ(img.pixel(70, 20), kBlue);             // the clipart, found in another letter case
  EXPECT_EQ(img.pixel(70, 70), kGreen);            // the text: an opacity that is no number is none
  EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 0));   // the left half
  EXPECT_EQ(img.pixel(150, 50), qRgb(128, 128, 128));  // half way along the right half's gradient
  EXPECT_EQ(qAlpha(img.pixel(100, 0)), 255);       // the gutter line over it
  EXPECT_TRUE(list.isEmpty());

  // A layout without Background draws white, and the document stays as it was.
  const platform::TXmlNode* second = group->ChildElements()[1];
  const int children = second->ChildCount();
  EXPECT_EQ(form.Renderer.RenderLayout(ReadLayoutData(second), 10, 10, false, nullptr).pixel(0, 9), kWhite);
  EXPECT_EQ(second->ChildCount(), children);
  EXPECT_EQ(ReadLayoutData(nullptr).ArkuszSzer, 0);
}

// In the program the renderer takes its folders from the program resources.
TEST_F(RendererTest, FormTakesTheMainWindowsFolders) {
  platform::SetProgramFolderForTests(folders.ProgramDir);
  CreateForms();
  ASSERT_TRUE(Form1 && Form_PageLayout);
  Form1->Resources().ProgramDir = folders.ProgramDir;
  Form1->Resources().ThemesDir = folders.ThemesDir;
  SavePng(folders.ThemesDir + "Lato.png", Solid(4, 4, kBlue));
  platform::TXmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes(
      "<?xml version=\"1.0\"?><Layout ArkuszSzer=\"20\" ArkuszWys=\"10\"><Object><Type>FOTKA</Type>"
      "<Rect>0;0;50;100</Rect></Object><Background><Typ>FOTKA</Typ><Plik>Lato.png</Plik><Kadr>0;0;4;4</Kadr>"
      "</Background></Layout>"));
  QStringList list;
  const QImage img = Form_PageLayout->RenderLayout(doc.DocumentElement(), 20, 10, false, &list);
  EXPECT_EQ(img.pixel(15, 5), kBlue);
  EXPECT_EQ(img.pixel(5, 5), kRed);  // the photo placeholder of the program folder
  EXPECT_TRUE(list.isEmpty());
  DestroyForms();
  platform::SetProgramFolderForTests(QString());
}

TEST(PictureCache, ReloadsAChangedFile) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/p.png";
  Solid(4, 4, kRed).save(path, "PNG");
  TPictureCache cache;
  EXPECT_EQ(cache.Picture(path, 1).pixel(0, 0), kRed);
  QThread::msleep(20);
  Solid(6, 6, kBlue).save(path, "PNG");
  const QImage again = cache.Picture(path, 1);
  EXPECT_EQ(again.size(), QSize(6, 6));
  EXPECT_EQ(again.pixel(0, 0), kBlue);
  QFile::remove(path);
  EXPECT_TRUE(cache.Picture(path, 1).isNull());
  EXPECT_FALSE(cache.PictureSize(path).isValid());
}

TEST(PictureCache, DecodesNoLargerThanNeeded) {
  QTemporaryDir tmp;
  const QString path = tmp.path() + "/big.jpg";
  Solid(800, 600, kBlue).save(path, "JPEG");
  TPictureCache cache;
  QSizeF frac;
  const QImage img = cache.Picture(path, 0.1, &frac);
  EXPECT_EQ(img.size(), QSize(100, 75));  // an eighth: the largest power of two not below 0.1
  EXPECT_EQ(frac, QSizeF(0.125, 0.125));
  EXPECT_EQ(cache.Picture(path, 1, &frac).size(), QSize(800, 600));
  EXPECT_EQ(frac, QSizeF(1, 1));
  // A fraction that does not divide the size: each side keeps its own.
  const QString odd = tmp.path() + "/odd.jpg";
  Solid(801, 603, kBlue).save(odd, "JPEG");
  cache.Picture(odd, 0.5, &frac);
  EXPECT_DOUBLE_EQ(frac.width(), 401.0 / 801);
  EXPECT_DOUBLE_EQ(frac.height(), 302.0 / 603);
}

}  // namespace

// The layout renderer on layouts and tiny pictures made from the input:
// sheet sizes, objects of every kind with frames, masks, effects, shadows
// and cliparts, and backgrounds, drawn into a small box. Pictures are a few
// pixels large so every input runs quickly; the values are not bounded.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "fuzzsupport.h"
#include "layoutplanner/render/renderer.h"
#include "platform/ui/dialogs.h"

using namespace layoutplanner;

namespace {

// Made in LLVMFuzzerInitialize and deleted by the atexit handler there.
QTemporaryDir* work = nullptr;
TRenderFolders folders;
platform::ScriptedDialogs* dialogs = nullptr;

// Draws values from the fuzz input. Once the bytes run out, Byte gives 0, so every draw still
// yields a value and the same input always gives the same layout.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
  uint8_t Byte() { return n_ ? (--n_, *p_++) : 0; }
  // Needs hi >= lo. For example, Range(1, 6) on word 13 gives 1 + 13 % 6 = 2.
  int Range(int lo, int hi) { return lo + static_cast<int>(Word() % static_cast<uint32_t>(hi - lo + 1)); }
  uint32_t Word() {
    uint32_t w = 0;
    // Four bytes, first byte highest; a missing byte counts as 0.
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
  int Int() { return static_cast<int>(Word()); }
  // Mostly ordinary percentages, sometimes any float at all.
  float Percent() {
    // One byte value in eight takes a raw bit pattern, which can be NaN, infinity or a denormal.
    if (Byte() % 8 == 0) {
      const uint32_t w = Word();
      float f;
      memcpy(&f, &w, sizeof f);
      return f;
    }
    // Otherwise the result runs from -50.00 to 150.00 in steps of 0.01.
    return static_cast<float>(Range(-5000, 15000)) / 100.0f;
  }
  QString Text(int maxLength) {
    const int len = Range(0, maxLength);
    QByteArray b;
    for (int i = 0; i < len; ++i) b += static_cast<char>(Byte());
    // fromLatin1 maps each byte to one character, so NUL and control characters reach the
    // renderer.
    return QString::fromLatin1(b);
  }
  template <size_t N>
  QString Pick(const char* const (&choices)[N]) {
    // A byte value equal to N picks random text instead of a fixed choice. With the four models,
    // byte 9 gives 9 % 5 = 4, which is random text.
    const uint8_t i = Byte() % (N + 1);
    return i < N ? QString::fromLatin1(choices[i]) : Text(12);
  }

 private:
  const uint8_t* p_;
  size_t n_;
};

void Picture(Input& in, const QString& path) {
  // Each side is 1 to 6 pixels, and each pixel takes a full word, alpha included.
  QImage img(in.Range(1, 6), in.Range(1, 6), QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, in.Word());
  QDir().mkpath(QFileInfo(path).absolutePath());
  img.save(path, "PNG");
}

// Always eight hex digits, e.g. word 0x80FF0000 gives "80FF0000".
QString Colour(Input& in) { return QString::asprintf("%08X", in.Word()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureApplication();
  work = new QTemporaryDir;  // lives as long as the process
  // libFuzzer ends with exit(): remove the scratch folder then, so no run
  // leaves one behind in the temporary folder.
  std::atexit([] { delete work; work = nullptr; });
  const QString root = work->path() + u'/';
  folders = TRenderFolders::Under(root + "prog/", root + "data/");
  // Object pictures in the program folder's ImgLP, written once for all runs.
  for (const char* name : {"ObjPhoto.png", "ObjText.png", "ObjCalendar.png"}) {
    QImage img(3, 2, QImage::Format_ARGB32);
    img.fill(qRgba(200, 100, 50, 180));
    QDir().mkpath(folders.ProgramDir + "ImgLP");
    img.save(folders.ProgramDir + "ImgLP/" + name, "PNG");
  }
  // Scripted dialogs answer any message box, so none stops a run; the calls are cleared after each
  // input.
  auto d = std::make_unique<platform::ScriptedDialogs>();
  dialogs = d.get();
  platform::SetDialogService(std::move(d));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  // One side picture made anew by this input (all of them at the first);
  // writing every one each time would slow the runs down to a crawl.
  static bool made = false;
  const QString pictures[] = {folders.FramesDir + "f.png",   folders.FramesDir + "k.mask",
                              folders.MasksDir + "m.png",    folders.EffectsDir + "e.png",
                              folders.ClipartsDir + "c.png", folders.ThemesDir + "t.png"};
  // The first input writes all six files so each referenced name exists. Later inputs rewrite one,
  // chosen by byte % 6.
  if (!made) {
    for (const QString& p : pictures) Picture(in, p);
    made = true;
  } else {
    Picture(in, pictures[in.Byte() % 6]);
  }
  {
    // The shadow file uses CRLF lines. Blur is usually -2 to 12; one byte value in sixteen gives
    // -300 to 300, and the offsets take any int.
    QFile shadow(folders.DataDir + "s.shadow");
    if (shadow.open(QIODevice::WriteOnly | QIODevice::Truncate))
      shadow.write(QStringLiteral("Color=%1\r\nBlur=%2\r\nDX=%3\r\nDY=%4\r\n")
                       .arg(Colour(in))
                       .arg(in.Byte() % 16 == 0 ? in.Range(-300, 300) : in.Range(-2, 12))
                       .arg(in.Int())
                       .arg(in.Int())
                       .toLatin1());
  }

  TLayoutData l;
  // Sheet sizes are usually -2 to 400; one byte value in sixteen gives any int, negatives and huge
  // values included.
  l.ArkuszSzer = in.Byte() % 16 == 0 ? in.Int() : in.Range(-2, 400);
  l.ArkuszWys = in.Byte() % 16 == 0 ? in.Int() : in.Range(-2, 400);
  static const char* const kModels[] = {"CD50", "ID50", "IS50", "CS"};
  l.PLModel = in.Pick(kModels);
  const int objects = in.Range(0, 4);
  for (int i = 0; i < objects; ++i) {
    TObjectData o;
    static const char* const kTypes[] = {"FOTKA", "TEKST", "KLIPART", "KALENDARZ"};
    o.Type = in.Pick(kTypes);
    o.Rect = {in.Percent(), in.Percent(), in.Percent(), in.Percent()};
    o.Rotare = in.Byte() % 4 == 0 ? in.Int() : in.Range(-360, 360);
    o.Opacity = in.Byte() % 4 == 0 ? in.Int() : in.Range(-10, 110);
    static const char* const kFiles[] = {"c.png", "..\\c.png", "C:\\c.png", ""};
    o.File = in.Pick(kFiles);
    static const char* const kFrames[] = {"f.png", "", "Standard:", "Standard:10;FF000000;FF00FF00;45",
                                          "Standard:Ellipse;30;80FFFFFF"};
    o.Ramka = in.Pick(kFrames);
    // A bare "Standard:" gets up to 24 random characters appended after the prefix.
    if (o.Ramka == u"Standard:") o.Ramka += in.Text(24);
    static const char* const kMasks[] = {"m.png", "k.mask", "", "..\\..\\m.png"};
    o.Maska = in.Pick(kMasks);
    static const char* const kEffects[] = {"e.png", "", "gone.png"};
    o.Efekt = in.Pick(kEffects);
    static const char* const kShadows[] = {"NoShadow", "", "s.shadow", "\\\\server\\x.shadow"};
    o.Cien = in.Pick(kShadows);
    // One object in three replaces its picked shadow with an inline colour;blur;dx;dy text.
    if (in.Byte() % 3 == 0)
      o.Cien = QStringLiteral("%1;%2;%3;%4")
                   .arg(Colour(in))
                   .arg(in.Byte() % 16 == 0 ? in.Range(-20, 300) : in.Range(-2, 12))
                   .arg(in.Int())
                   .arg(in.Int());
    l.Objects << o;
  }
  if (in.Byte() % 2) {
    TBackgroundData b;
    static const char* const kSzyk[] = {"", "CC", "LR"};
    b.SZYK = in.Pick(kSzyk);
    for (TBackgroundSide& side : b.Side) {
      static const char* const kTyp[] = {"KOLOR", "FOTKA", "OPouchFOTO", ""};
      side.Typ = in.Pick(kTyp);
      side.KolorA = Colour(in);
      side.KolorB = in.Byte() % 2 ? Colour(in) : QString();
      side.GradKat = in.Byte() % 4 == 0 ? in.Int() : in.Range(-360, 360);
      side.Plik = in.Byte() % 4 == 0 ? in.Text(12) : QStringLiteral("t.png");
      side.Kadr = QStringLiteral("%1;%2;%3;%4").arg(in.Percent()).arg(in.Percent()).arg(in.Percent()).arg(in.Percent());
    }
    l.Background = b;
  }

  TLayoutRenderer renderer;
  renderer.SetFolders(folders);
  // Limits run from -1 to 96. The check below treats anything under 1 as 1, so a zero or negative
  // limit still allows a 1-pixel image.
  const int maxW = in.Range(-1, 96), maxH = in.Range(-1, 96);
  QStringList missing;
  const QImage img = renderer.RenderLayout(l, maxW, maxH, in.Byte() % 2, &missing);
  FUZZ_CHECK(!img.isNull());
  FUZZ_CHECK(img.width() <= std::max(1, maxW) && img.height() <= std::max(1, maxH));
  // Cleared here so the record of dialog calls does not grow across runs.
  dialogs->calls.clear();
  return 0;
}

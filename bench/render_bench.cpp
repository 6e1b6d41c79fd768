// Layout renderer benchmark: a generated scenario file (written and loaded
// through the scenario document) whose group of layouts each have a crop
// of its own 4000 x 3000 JPEG background, six photo objects, a text, a
// clipart and a calendar, rendered into 122 x 82 thumbnails (the layout
// list) and into a 1600 x 1000 large view, cold (every picture decoded for
// the first time by a fresh renderer) and warm (the same renderer again).
// Every photo has an effect overlay, a mask, a frame (a picture or a
// procedural one) and a blur-10 shadow; the time per such photo object is
// measured apart against plain photos.
//
//   render_bench [--layouts 50] [--workdir DIR] [--png DIR]
// --png writes the first layout's large view and thumbnail there to look at.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

#include "layoutplanner/render/renderer.h"
#include "layoutplanner/scenario/scenario.h"

using namespace layoutplanner;

namespace {

// Builds a synthetic photo: a diagonal gradient whose two hues come from the seed (seed 2 gives
// hues 74 and 214), covered by 60 translucent antialiased ellipses whose centres and radii depend
// on i and seed. Each background differs, so every JPEG has to be decoded on its own.
QImage PhotoLike(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 120, 230));
  g.setColorAt(1, QColor::fromHsv((seed * 37 + 140) % 360, 160, 90));
  p.fillRect(img.rect(), g);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 60; ++i) {
    const int x = (i * 7919 + seed * 104729) % w, y = (i * 6271 + seed * 1299709) % h;
    p.setBrush(QColor::fromHsv((i * 53 + seed) % 360, 180, 200, 160));
    p.setPen(Qt::NoPen);
    // Precedence makes the radii 80 + (i*9 % 300) and 60 + (i*13 % 200); for i = 40 the x radius
    // is 80 + 60 = 140.
    p.drawEllipse(QPoint(x, y), 80 + i * 9 % 300, 60 + i * 13 % 200);
  }
  return img;
}

// Writes one Layout element on a 6000 x 4000 sheet with six decorated photos, a text, a clipart
// and a calendar, plus a background that crops bg<i>.jpg.
void WriteLayout(TXmlNode* group, int i) {
  TXmlNode* l = group->AddChildElement("Layout");
  WriteAttrInt(l, "ArkuszSzer", 6000);
  WriteAttrInt(l, "ArkuszWys", 4000);
  WriteAttrText(l, "PLModel", "ID60");
  // Every object gets Type, Rect and Rotare. Photos in every third layout (i % 3 == 0) are rotated
  // by 5, and File is written only when a name is given. The node is returned so photos can add
  // their effect children.
  auto add = [&](const QString& type, float x, float y, float w, float h, const QString& file = {}) {
    TXmlNode* o = l->AddChildElement("Object");
    WriteChildText(o, "Type", type);
    WriteChildText(o, "Rect", RectFToText(x, y, w, h));
    WriteChildInt(o, "Rotare", (i % 3 == 0 && type == u"FOTKA") ? 5 : 0);
    if (!file.isEmpty()) WriteChildText(o, "File", file);
    return o;
  };
  // The photos fill a 3 x 2 grid, columns 31 apart from x = 4 and rows 44 apart from y = 6; k = 4
  // lands at (35, 50). Odd k use the picture frame and even k the procedural one.
  for (int k = 0; k < 6; ++k) {
    TXmlNode* o = add("FOTKA", 4.0f + (k % 3) * 31, 6.0f + (k / 3) * 44, 28, 38);
    WriteChildText(o, "Efekt", "Warm.png");
    WriteChildText(o, "Maska", "Round.png");
    WriteChildText(o, "Ramka", k % 2 ? QStringLiteral("Gold.png") : QStringLiteral("Standard:Ellipse;30;FFFFFF;C0A060;45"));
    WriteChildText(o, "Cien", "00000080;10;10;10");
  }
  add("TEKST", 60, 90, 30, 6);
  add("KLIPART", 2, 88, 10, 10, "Stars\\Star.png");
  add("KALENDARZ", 80, 2, 18, 14);
  TXmlNode* bg = l->AddChildElement("Background");
  WriteChildText(bg, "Typ", "FOTKA");
  WriteChildText(bg, "Plik", QStringLiteral("bg%1.jpg").arg(i));
  // The crop's x steps through 200..600 by i % 5 (i = 7 gives 400). A 3600 x 2400 crop always
  // stays inside the 4000 x 3000 background.
  WriteChildText(bg, "Kadr", RectFToText(200.0f + (i % 5) * 100, 150.0f, 3600.0f, 2400.0f));
}

// One timing: elapsed milliseconds and how many entries the renderer put into the missing-file
// list.
struct Run {
  double ms = 0;
  int missing = 0;
};

// Renders every layout as a 122 x 82 thumbnail into one shared missing list. The conversion
// through ImageToBitmap falls inside the timed loop. ResetWarnedTypes is called before each pass,
// so the cold and warm passes start alike in that respect.
Run Thumbnails(TLayoutRenderer& r, const QList<TXmlNode*>& layouts) {
  QStringList missing;
  r.ResetWarnedTypes();
  QElapsedTimer t;
  t.start();
  for (const TXmlNode* l : layouts) {
    const QImage img = ImageToBitmap(r.RenderLayout(ReadLayoutData(l), 122, 82, true, &missing));
    if (img.isNull()) std::fprintf(stderr, "null thumbnail\n");
  }
  return {t.nsecsElapsed() / 1e6, static_cast<int>(missing.size())};
}

// A single non-thumbnail 1600 x 1000 render with no missing list, so `missing` is always 0 here.
Run Large(TLayoutRenderer& r, const TXmlNode* l) {
  QElapsedTimer t;
  t.start();
  const QImage img = r.RenderLayout(ReadLayoutData(l), 1600, 1000, false, nullptr);
  if (img.isNull()) std::fprintf(stderr, "null view\n");
  return {t.nsecsElapsed() / 1e6, 0};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int count = 50;
  QString workdir;
  QString pngDir;
  // Each option needs a following value; a flag given last without one, or an unknown argument, is
  // ignored.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--layouts") && i + 1 < argc) count = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--workdir") && i + 1 < argc) workdir = QString::fromLocal8Bit(argv[++i]);
    else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) pngDir = QString::fromLocal8Bit(argv[++i]);
  }
  // A temporary folder is made only when no --workdir is given, and it is removed when `tmp` goes
  // out of scope at the end of main.
  std::unique_ptr<QTemporaryDir> tmp;
  if (workdir.isEmpty()) {
    tmp = std::make_unique<QTemporaryDir>();
    workdir = tmp->path();
  }
  const QString root = workdir + u'/';
  TRenderFolders f;
  f.ProgramDir = QCoreApplication::applicationDirPath() + "/../bin/";
  f.ThemesDir = root + "Themes/";
  f.ClipartsDir = root + "Cliparts/";
  QDir().mkpath(f.ThemesDir);
  QDir().mkpath(f.ClipartsDir + "Stars");
  std::printf("generating %d backgrounds of 4000 x 3000 in %s ...\n", count, qPrintable(root));
  for (int i = 0; i < count; ++i) {
    const QString path = f.ThemesDir + QStringLiteral("bg%1.jpg").arg(i);
    // Existing backgrounds are reused, so a second run with the same --workdir skips the slow
    // generation.
    if (!QFileInfo::exists(path)) PhotoLike(4000, 3000, i).save(path, "JPEG", 85);
  }
  // The clipart is a yellow disc on a transparent 600 x 600 picture, saved under the Stars folder
  // that the KLIPART objects point to.
  QImage star(600, 600, QImage::Format_ARGB32);
  star.fill(Qt::transparent);
  {
    QPainter p(&star);
    p.setBrush(QColor(240, 200, 40));
    p.drawEllipse(50, 50, 500, 500);
  }
  star.save(f.ClipartsDir + "Stars/Star.png");
  f.DataDir = root;
  f.EffectsDir = root + "Effects/";
  f.MasksDir = root + "Masks/";
  f.FramesDir = root + "Frames/";
  for (const QString& d : {f.EffectsDir, f.MasksDir, f.FramesDir}) QDir().mkpath(d);
  {
    // CompositionMode_Source copies the gradient's alpha straight into the unfilled image instead
    // of blending over its undefined contents, which leaves the centre transparent and the edge
    // semi-opaque brown.
    QImage warm(800, 800, QImage::Format_ARGB32);
    QPainter p(&warm);
    QRadialGradient g(400, 400, 560);
    g.setColorAt(0, QColor(255, 200, 120, 0));
    g.setColorAt(1, QColor(120, 60, 0, 200));
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(warm.rect(), g);
    p.end();
    warm.save(f.EffectsDir + "Warm.png");
    // The mask is RGB32 with no alpha channel: white outside and a black rounded square inset by
    // 40 px.
    QImage round(800, 800, QImage::Format_RGB32);
    round.fill(Qt::white);
    QPainter q(&round);
    q.setRenderHint(QPainter::Antialiasing);
    q.setBrush(Qt::black);
    q.drawRoundedRect(QRectF(40, 40, 720, 720), 160, 160);
    q.end();
    round.save(f.MasksDir + "Round.png");
    // The picture frame is only a 36 px gold rounded outline on a transparent picture.
    QImage gold(800, 800, QImage::Format_ARGB32);
    gold.fill(Qt::transparent);
    QPainter r(&gold);
    r.setRenderHint(QPainter::Antialiasing);
    r.setPen(QPen(QColor(200, 160, 60), 36));
    r.drawRoundedRect(QRectF(40, 40, 720, 720), 160, 160);
    r.end();
    gold.save(f.FramesDir + "Gold.png");
  }

  const QString file = root + "Bench.NCDN60.scenar";
  {
    TXmlDocument doc;
    const TScenarioNodes n = NewScenarioDocument(doc);
    WriteAttrText(n.Root, "ALModel", "NCDN60");
    SetInfoDefaults(n.Info, "Bench", "");
    for (int i = 0; i < count; ++i) WriteLayout(n.Group, i);
    WriteAttrInt(n.Group, "Count", count);
    QString error;
    if (!doc.SaveToFile(file, &error)) {
      std::fprintf(stderr, "cannot save %s: %s\n", qPrintable(file), qPrintable(error));
      return 1;
    }
  }
  TXmlDocument doc;
  TScenarioNodes nodes;
  QString error;
  if (!LoadScenarioDocument(doc, file, nodes, &error)) {
    std::fprintf(stderr, "cannot load %s: %s\n", qPrintable(file), qPrintable(error));
    return 1;
  }
  QList<TXmlNode*> layouts = nodes.Group->ChildElements();

  {
    // The same renderer is used for both passes: the first decodes every picture (cold) and the
    // second reuses what it kept (warm). The missing count printed is that of the cold pass.
    TLayoutRenderer cold;
    cold.SetFolders(f);
    const Run c = Thumbnails(cold, layouts);
    const Run w = Thumbnails(cold, layouts);
    std::printf("%d thumbnails 122x82: cold %.0f ms, warm %.0f ms (missing files %d)\n", count, c.ms, w.ms,
                c.missing);
  }
  {
    // A fresh renderer, so the large view's cold time gets no help from pictures decoded for the
    // thumbnails.
    TLayoutRenderer view;
    view.SetFolders(f);
    const Run c = Large(view, layouts[0]);
    double warm = 0;
    for (int k = 0; k < 5; ++k) warm += Large(view, layouts[0]).ms;
    std::printf("large view 1600x1000: cold %.0f ms, warm %.0f ms (mean of 5)\n", c.ms, warm / 5);
    if (!pngDir.isEmpty()) {
      // The pictures for --png are rendered after the timings, so they do not affect the numbers.
      view.RenderLayout(ReadLayoutData(layouts[0]), 1600, 1000, false, nullptr).save(pngDir + "/large.png");
      view.RenderLayout(ReadLayoutData(layouts[0]), 122, 82, true, nullptr).save(pngDir + "/thumb.png");
    }
  }
  {
    // Per photo object: 40 photos with overlay, mask, frame and a blur-10
    // shadow against the same 40 plain photos, in a 1600 x 1000 view.
    TLayoutData fx, plain;
    // Both layouts hold the same 40 rectangles in an 8 x 5 grid (k = 13 lands at x 61, y 21).
    // `plain` gets each object before the effect fields are set, so the two differ only in Efekt,
    // Maska, Ramka and Cien.
    fx.ArkuszSzer = plain.ArkuszSzer = 6000;
    fx.ArkuszWys = plain.ArkuszWys = 4000;
    for (int k = 0; k < 40; ++k) {
      TObjectData o;
      o.Type = "FOTKA";
      o.Rect = {1.0f + (k % 8) * 12, 2.0f + (k / 8) * 19, 11, 17};
      plain.Objects << o;
      o.Efekt = "Warm.png";
      o.Maska = "Round.png";
      o.Ramka = k % 2 ? QStringLiteral("Gold.png") : QStringLiteral("Standard:Ellipse;30;FFFFFF;C0A060;45");
      o.Cien = "00000080;10;10;10";
      fx.Objects << o;
    }
    TLayoutRenderer r;
    r.SetFolders(f);
    QStringList missing;
    // This untimed render loads every picture, so both timed layouts run warm. Its missing list is
    // the one reported.
    r.RenderLayout(fx, 1600, 1000, false, &missing);  // pictures decoded once
    auto time = [&](const TLayoutData& l) {
      QElapsedTimer t;
      t.start();
      for (int k = 0; k < 5; ++k) r.RenderLayout(l, 1600, 1000, false, nullptr);
      return t.nsecsElapsed() / 1e6 / 5;
    };
    // The per-object figures divide by the 40 photos. For example, 120 ms against 40 ms gives 3.00
    // ms per object and 2.00 ms more than a plain photo.
    const double tf = time(fx), tp = time(plain);
    std::printf("40 photos with effect, mask, frame, blur-10 shadow: %.1f ms (plain %.1f ms): %.2f ms per object "
                "(%.2f ms more than a plain photo), missing files %d\n",
                tf, tp, tf / 40, (tf - tp) / 40, static_cast<int>(missing.size()));
    // The same photos with nothing shared: every object has an opacity of
    // its own, so no canvas and no shadow is made twice (the worst case).
    double unshared = 0;
    for (int k = 0; k < 5; ++k) {
      TLayoutData u = fx;
      // The opacities are 1 + k*40 + i: run 0 uses 1..40 and run 4 uses 161..200, so no value
      // repeats within a layout or across the five runs.
      for (int i = 0; i < u.Objects.size(); ++i) u.Objects[i].Opacity = 1 + k * 40 + i;
      QElapsedTimer t;
      t.start();
      r.RenderLayout(u, 1600, 1000, false, nullptr);
      unshared += t.nsecsElapsed() / 1e6;
    }
    unshared /= 5;
    std::printf("the same 40 photos, no two alike: %.1f ms: %.2f ms per object\n", unshared, unshared / 40);
    if (!pngDir.isEmpty()) r.RenderLayout(fx, 1600, 1000, false, nullptr).save(pngDir + "/photos_fx.png");
    // The steps on their own, 200 times each.
    QImage canvas(256, 256, QImage::Format_ARGB32);
    canvas.fill(QColor(200, 120, 60));
    // Runs `fn` 200 times and prints the mean per call. The steps that copy `canvas` inside the
    // lambda pay for that copy, because writing to the shared copy detaches it.
    auto step = [&](const char* name, auto&& fn) {
      QElapsedTimer t;
      t.start();
      for (int k = 0; k < 200; ++k) fn();
      std::printf("  %-34s %.3f ms\n", name, t.nsecsElapsed() / 1e6 / 200);
    };
    const QImage mask = r.LoadPictureAt256(f.MasksDir + "Round.png");
    // The premultiplied copy is made once, outside any timing, so the shadow step measures only
    // MakeShadowBitmap.
    const QImage drawable = PremultipliedCopy(canvas);
    step("shadow picture (blur 10)", [&] { MakeShadowBitmap(drawable, InlineShadow("00000080;10")); });
    step("blur 10 alone", [&] { QImage c = canvas; ApplyBlur(c, 10); });
    step("elliptic gradient frame", [&] { QImage c = canvas; DrawStandardFrame(c, "Standard:Ellipse;30;FFFFFF;C0A060;45"); });
    step("mask", [&] { QImage c = canvas; MaskAlpha(c, mask); });
    step("overlay", [&] { QImage c = canvas; DrawOverStraight(c, mask); });
  }
  return 0;
}

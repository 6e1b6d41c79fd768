#include "layoutplanner/render/renderer.h"

#include <QFileInfo>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "layoutplanner/scenario/scenario.h"
#include "platform/text/folders.h"
#include "platform/text/textfile.h"

namespace layoutplanner {

TRenderFolders TRenderFolders::Under(const QString& programDir, const QString& dataDir) {
  TRenderFolders f;
  f.ProgramDir = programDir;
  f.ThemesDir = dataDir + QStringLiteral("Themes/");
  f.FramesDir = dataDir + QStringLiteral("Frames/");
  f.MasksDir = dataDir + QStringLiteral("Masks/");
  f.EffectsDir = dataDir + QStringLiteral("Effects/");
  f.ClipartsDir = dataDir + QStringLiteral("Cliparts/");
  f.CalendarsDir = dataDir + QStringLiteral("Calendars/");
  f.DataDir = dataDir;
  return f;
}

namespace {

// A picture file a scenario names, and the path to report when it is not there.
struct TResolvedFile {
  QString Path;
  bool Found = false;
};

TResolvedFile ResolveStoredFile(const QString& folder, const QString& storedName) {
  const QString path = ResolveScenarioFile(folder, storedName);
  if (!path.isEmpty() && QFileInfo(path).isFile()) return {path, true};
  if (!path.isEmpty()) return {path, false};
  // A refused name is never looked up: the line says what was stored and why.
  return {RefusedFileLine(folder, storedName), false};
}

QImage TransparentPicture(int width, int height) {
  QImage img(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// The fraction of a picture's size that drawing `part` of it into `target` needs.
double NeededScale(const QSizeF& target, const QSizeF& part) {
  if (!(part.width() > 0) || !(part.height() > 0)) return 1;
  return std::max(std::fabs(target.width()) / part.width(), std::fabs(target.height()) / part.height());
}

}  // namespace

QImage TLayoutRenderer::RenderLayout(const TLayoutData& layout, int maxWidth, int maxHeight, bool border,
                                     QStringList* missingFiles) {
  missing_ = missingFiles;
  // The large view renders on its own: its warnings count per picture.
  if (!missingFiles) warnedTypes_.clear();
  const int sheetW = layout.ArkuszSzer;
  const int sheetH = layout.ArkuszWys;
  // A sheet without a size has nothing to scale.
  if (sheetW <= 0 || sheetH <= 0) {
    ShadowOffsetScale = 0;
    return TransparentPicture(maxWidth, maxHeight);
  }
  float w = static_cast<float>(sheetW);
  float h = static_cast<float>(sheetH);
  ScaleToFit(w, h, static_cast<float>(maxWidth), static_cast<float>(maxHeight));
  ShadowOffsetScale = static_cast<float>(3.0L * (static_cast<long double>(w) + h) /
                                         (static_cast<long double>(sheetW) + sheetH));
  const int wb = std::isfinite(w) ? static_cast<int>(w) : 0;
  const int hb = std::isfinite(h) ? static_cast<int>(h) : 0;
  if (wb < 1 || hb < 1) return TransparentPicture(maxWidth, maxHeight);

  QImage bitmap(wb, hb, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  LoadPlaceholders();
  DrawBackground(bitmap, layout, wb, hb);
  {
    QPainter g(&bitmap);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TObjectData& object : layout.Objects) {
      const QRectF rect(static_cast<float>(static_cast<long double>(object.Rect.X) * w / 100),
                        static_cast<float>(static_cast<long double>(object.Rect.Y) * h / 100),
                        static_cast<float>(static_cast<long double>(object.Rect.Width) * w / 100),
                        static_cast<float>(static_cast<long double>(object.Rect.Height) * h / 100));
      DrawObject(g, rect, object);
    }
  }
  DrawFoldLines(bitmap, layout.PLModel, wb, hb);
  if (border) DrawBorder(bitmap, wb, hb);
  return bitmap;
}

void TLayoutRenderer::ReportMissingFile(const QString& path) {
  if (missing_) missing_->append(path);
}

QImage TLayoutRenderer::Stretch256(const QImage& picture) {
  if (picture.isNull()) return {};
  return picture.scaled(kObjectCanvasSize, kObjectCanvasSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

QImage TLayoutRenderer::LoadPictureAt256(const QString& path) { return pictures_.PictureAt256(path); }

void TLayoutRenderer::LoadPlaceholders() {
  if (PlaceholdersLoaded) return;
  PlaceholdersLoaded = true;
  const QString dir = folders_.ProgramDir + QStringLiteral("ImgLP/");
  PhotoPlaceholder = LoadPictureFile(dir + QStringLiteral("ObjPhoto.png"));
  TextPlaceholder = LoadPictureFile(dir + QStringLiteral("ObjText.png"));
  CalendarPlaceholder = LoadPictureFile(dir + QStringLiteral("ObjCalendar.png"));
  photo256_ = Stretch256(PhotoPlaceholder);
  text256_ = Stretch256(TextPlaceholder);
  calendar256_ = Stretch256(CalendarPlaceholder);
}

void TLayoutRenderer::DrawBackground(QImage& bitmap, const TLayoutData& layout, int wb, int hb) {
  if (!layout.Background) {
    FillSolid(bitmap, QRect(0, 0, wb, hb), qRgb(255, 255, 255));
    return;
  }
  const TBackgroundData& bg = *layout.Background;
  if (bg.SZYK.isEmpty()) {
    DrawBackgroundSide(bitmap, QRect(0, 0, wb, hb), bg.Side[0]);
  } else if (bg.SZYK == u"CC") {
    DrawBackgroundSide(bitmap, QRect(0, 0, wb, hb), bg.Side[1]);
  } else if (bg.SZYK == u"LR") {
    // Integer halves: an odd width leaves the last column as it was.
    DrawBackgroundSide(bitmap, QRect(0, 0, wb / 2, hb), bg.Side[1]);
    DrawBackgroundSide(bitmap, QRect(wb / 2, 0, wb / 2, hb), bg.Side[2]);
  }
}

void TLayoutRenderer::DrawBackgroundSide(QImage& bitmap, const QRect& rect, const TBackgroundSide& side) {
  if (side.Typ == u"KOLOR") {
    const TArgb a = common::TextToArgb(side.KolorA);
    if (!side.KolorB.isEmpty())
      FillLinearGradient(bitmap, rect, a, common::TextToArgb(side.KolorB), side.GradKat);
    else
      FillSolid(bitmap, rect, a);
  } else if (side.Typ == u"FOTKA" || side.Typ == u"OPouchFOTO") {
    const TResolvedFile file = ResolveStoredFile(folders_.ThemesDir, side.Plik);
    const QSize full = file.Found ? pictures_.PictureSize(file.Path) : QSize();
    if (!full.isValid() || full.isEmpty()) {
      FillSolid(bitmap, rect, qRgb(255, 255, 255));
      ReportMissingFile(file.Path);
      return;
    }
    const TRectF kadr = TextToRectF(side.Kadr);
    const QRectF part(kadr.X, kadr.Y, kadr.Width, kadr.Height);
    // An empty part draws nothing: the side keeps what was under it.
    if (!(part.width() > 0) || !(part.height() > 0)) return;
    QSizeF frac(1, 1);
    const QImage picture = pictures_.Picture(file.Path, NeededScale(QSizeF(rect.size()), part.size()), &frac);
    if (picture.isNull()) {
      FillSolid(bitmap, rect, qRgb(255, 255, 255));
      ReportMissingFile(file.Path);
      return;
    }
    const QRectF source(part.x() * frac.width(), part.y() * frac.height(), part.width() * frac.width(),
                        part.height() * frac.height());
    QPainter g(&bitmap);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    DrawPicturePart(g, QRectF(rect), picture, source);
  } else {
    FillSolid(bitmap, rect, qRgb(255, 255, 255));
  }
}

void TLayoutRenderer::ApplyRotation(QPainter& g, const QRectF& rect, const TObjectData& object) {
  if (object.Rotare == 0) return;
  const QPointF c(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2);
  QTransform rot;
  rot.translate(c.x(), c.y());
  rot.rotate(object.Rotare);
  rot.translate(-c.x(), -c.y());
  // Prepended: the object turns first, then whatever the graphics already does.
  g.setTransform(rot * g.transform());
}

void TLayoutRenderer::DrawObject(QPainter& g, const QRectF& rect, const TObjectData& object) {
  const QString& type = object.Type;
  ApplyRotation(g, rect, object);
  // The object's canvas, ready to draw, and what it was made from.
  QImage drawable;
  QByteArray key;
  if (type == u"FOTKA" && !photo256_.isNull()) {
    drawable = PhotoCanvas(object, key);
  } else if (type == u"KLIPART") {
    // Straight onto the layout: it turns with the object but has no opacity.
    const TResolvedFile file = ResolveStoredFile(folders_.ClipartsDir, object.File);
    const QSize full = file.Found ? pictures_.PictureSize(file.Path) : QSize();
    QImage picture;
    if (full.isValid() && !full.isEmpty())
      picture = pictures_.Picture(file.Path, NeededScale(rect.size(), QSizeF(full)));
    if (picture.isNull())
      ReportMissingFile(file.Path);
    else
      DrawPicturePart(g, rect, picture, QRectF(0, 0, picture.width(), picture.height()));
  } else if (type == u"TEKST" && !text256_.isNull()) {
    drawable = PlaceholderCanvas(text256_, object.Opacity, key);
  } else if (type == u"KALENDARZ" && !calendar256_.isNull()) {
    drawable = PlaceholderCanvas(calendar256_, object.Opacity, key);
  } else {
    DrawObjectBox(g, rect, type);
  }
  if (!drawable.isNull()) {
    DrawShadow(g, drawable, key, object, rect);
    g.drawImage(rect, drawable);
  } else if (!IsNoShadow(object.Cien)) {
    // Drawn straight onto the layout, the object leaves its canvas empty, so
    // its shadow shows nothing; its shadow file is still looked up, and a
    // missing one reported like every other missing file.
    ReadShadow(object.Cien);
  }
  g.resetTransform();
}

namespace {
QByteArray KeyPart(const QImage& image) { return QByteArray::number(image.isNull() ? 0 : image.cacheKey()) + ':'; }
}  // namespace

QImage TLayoutRenderer::PlaceholderCanvas(const QImage& placeholder, int opacity, QByteArray& key) {
  key = "P:" + KeyPart(placeholder) + QByteArray::number(opacity);
  if (const QImage* hit = canvases_.object(key)) return *hit;
  QImage canvas = placeholder;
  ApplyOpacityToCanvas(canvas, opacity);
  // The same picture in the painter's own format, for the shadow and the object.
  PremultiplyInPlace(canvas);
  canvases_.insert(key, new QImage(canvas), std::max<int>(1, static_cast<int>(canvas.sizeInBytes() / 1024)));
  return canvas;
}

QImage TLayoutRenderer::PhotoCanvas(const TObjectData& object, QByteArray& key) {
  // The pictures are looked up (and missing ones reported) for every object;
  // only their composition is shared. Each picture comes from the picture
  // cache, which decodes a file anew when it changed: its cache key then
  // changes, and so does the composition's.
  const TPhotoParts parts = ReadPhotoParts(object);
  key = "F:" + KeyPart(photo256_) + KeyPart(parts.Effect) + KeyPart(parts.Mask) + KeyPart(parts.Frame) +
        parts.StandardFrame.toUtf8() + ':' + QByteArray::number(object.Opacity);
  if (const QImage* hit = canvases_.object(key)) return *hit;
  QImage canvas = photo256_;
  if (!parts.Effect.isNull()) DrawOverStraight(canvas, parts.Effect);
  // The mask cuts the photo and its overlay; the frame comes on top, uncut.
  if (!parts.Mask.isNull()) MaskAlpha(canvas, parts.Mask);
  if (!parts.StandardFrame.isEmpty())
    DrawStandardFrame(canvas, parts.StandardFrame);
  else if (!parts.Frame.isNull())
    DrawOverStraight(canvas, parts.Frame);
  ApplyOpacityToCanvas(canvas, object.Opacity);
  PremultiplyInPlace(canvas);
  canvases_.insert(key, new QImage(canvas), std::max<int>(1, static_cast<int>(canvas.sizeInBytes() / 1024)));
  return canvas;
}

QString TLayoutRenderer::FoundFile(const QString& folder, const QString& storedName) {
  const TResolvedFile file = ResolveStoredFile(folder, storedName);
  if (file.Found) return file.Path;
  ReportMissingFile(file.Path);
  return {};
}

QImage TLayoutRenderer::PartPicture(const QString& folder, const QString& name) {
  const QString path = FoundFile(folder, name);
  if (path.isEmpty()) return {};
  QImage picture = LoadPictureAt256(path);
  if (picture.isNull()) ReportMissingFile(path);
  return picture;
}

TLayoutRenderer::TPhotoParts TLayoutRenderer::ReadPhotoParts(const TObjectData& object) {
  TPhotoParts parts;
  // Looked up in drawing order, so missing files are listed in that order.
  if (!object.Efekt.isEmpty()) parts.Effect = PartPicture(folders_.EffectsDir, object.Efekt);
  if (!object.Maska.isEmpty()) {
    // ".mask" pictures lie with the frames; ".png" and any other name in the
    // masks folder (names are never used outside their folder).
    const QString ext = StoredFileExt(object.Maska);
    parts.Mask = PartPicture(ext == u".mask" ? folders_.FramesDir : folders_.MasksDir, object.Maska);
  }
  if (IsStandardFrame(object.Ramka))
    parts.StandardFrame = object.Ramka;
  else if (!object.Ramka.isEmpty())
    parts.Frame = PartPicture(folders_.FramesDir, object.Ramka);
  return parts;
}

std::optional<TShadow> TLayoutRenderer::ReadShadow(const QString& cien) {
  if (!IsShadowFileName(cien)) return InlineShadow(cien);
  // Written on the customer's PC the name may be a full path into its data
  // folder: the part after the data folder's marker is ours.
  // The name is kept as stored otherwise, so a refused one is listed as such.
  QString slashed = cien;
  slashed.replace(u'\\', u'/');
  static const QString marker = QStringLiteral("/Vantor/nv2/");
  const qsizetype at = slashed.indexOf(marker, 0, Qt::CaseInsensitive);
  const QString name = at >= 0 ? cien.mid(at + marker.size()) : cien;
  if (folders_.DataDir.isEmpty()) {
    ReportMissingFile(cien);
    return std::nullopt;
  }
  const QString path = FoundFile(folders_.DataDir, name);
  if (path.isEmpty()) return std::nullopt;
  QStringList lines;
  if (!platform::ReadTextLines(path, lines)) {
    ReportMissingFile(path);
    return std::nullopt;
  }
  return ShadowFromLines(lines);
}

void TLayoutRenderer::DrawShadow(QPainter& g, const QImage& canvas, const QByteArray& canvasKey,
                                 const TObjectData& object, const QRectF& rect) {
  if (IsNoShadow(object.Cien)) return;
  const std::optional<TShadow> shadow = ReadShadow(object.Cien);
  if (!shadow) return;
  const float x = static_cast<float>(rect.x()), y = static_cast<float>(rect.y());
  const float w = static_cast<float>(rect.width()), h = static_cast<float>(rect.height());
  QRectF target(x - 32 * w / 256, y - 32 * h / 256, w + 64 * w / 256, h + 64 * h / 256);
  target.translate(shadow->DX * ShadowOffsetScale, shadow->DY * ShadowOffsetScale);
  // The photos of a layout list mostly share their placeholder, frame, mask
  // and effect: a shadow is made once per canvas and shadow colour and blur.
  const QByteArray key = canvasKey + ":S:" + QByteArray::number(shadow->Color) + ':' + QByteArray::number(shadow->Blur);
  if (const QImage* hit = shadows_.object(key)) {
    g.drawImage(target, *hit);
    return;
  }
  QImage made = MakeShadowBitmap(canvas, *shadow);
  PremultiplyInPlace(made);
  shadows_.insert(key, new QImage(made), std::max<int>(1, static_cast<int>(made.sizeInBytes() / 1024)));
  g.drawImage(target, made);
}

void TLayoutRenderer::DrawObjectBox(QPainter& g, const QRectF& rect, const QString& type) {
  QColor fill(0, 0, 0, 255);
  QColor outline(0, 0, 0);
  if (type == u"FOTKA") {
    fill = QColor(200, 200, 255, 200);  // alpha 200, red 200, green 200, blue 255
    outline = QColor(100, 100, 150);
  } else if (type == u"TEKST") {
    fill = QColor(200, 255, 200, 200);
    outline = QColor(100, 150, 100);
  } else if (type == u"KALENDARZ") {
    fill = QColor(255, 200, 200, 200);
    outline = QColor(150, 100, 100);
  } else {
    if (!warnedTypes_.contains(type)) {
      warnedTypes_.insert(type);
      ShowErrorBox(QStringLiteral("UPL.RIT.529"), QStringLiteral("'") + type + QStringLiteral("'?"));
    }
  }
  g.fillRect(rect, fill);
  // The outline runs through the pixel centres of the rectangle's edges.
  g.save();
  g.setTransform(g.transform() * QTransform::fromTranslate(0.5, 0.5));
  g.setPen(QPen(outline, 1));
  g.setBrush(Qt::NoBrush);
  g.drawRect(rect);
  g.restore();
}

TLayoutData ReadLayoutData(const TXmlNode* layout) {
  TLayoutData d;
  d.ArkuszSzer = ReadAttrInt(layout, QStringLiteral("ArkuszSzer"));
  d.ArkuszWys = ReadAttrInt(layout, QStringLiteral("ArkuszWys"));
  d.PLModel = ReadAttrText(layout, QStringLiteral("PLModel"));
  if (!layout) return d;
  for (const TXmlNode* o : layout->ChildElements(QStringLiteral("Object"))) {
    TObjectData obj;
    obj.Type = ReadChildText(o, QStringLiteral("Type"));
    obj.Rect = TextToRectF(ReadChildText(o, QStringLiteral("Rect")));
    obj.Rotare = ReadChildInt(o, QStringLiteral("Rotare"));
    obj.Opacity = ReadChildInt(o, QStringLiteral("Opacity"));
    obj.File = ReadChildText(o, QStringLiteral("File"));
    obj.Efekt = ReadChildText(o, QStringLiteral("Efekt"));
    obj.Maska = ReadChildText(o, QStringLiteral("Maska"));
    obj.Ramka = ReadChildText(o, QStringLiteral("Ramka"));
    obj.Cien = ReadChildText(o, QStringLiteral("Cien"));
    d.Objects << obj;
  }
  // Looked up without creating it: a layout without one stays so and draws white.
  if (const TXmlNode* bg = layout->FindChildElement(QStringLiteral("Background"))) {
    TBackgroundData b;
    b.SZYK = ReadChildText(bg, QStringLiteral("SZYK"));
    const QString suffixes[3] = {QString(), QStringLiteral("1"), QStringLiteral("2")};
    for (int i = 0; i < 3; ++i) {
      const QString& s = suffixes[i];
      TBackgroundSide& side = b.Side[i];
      side.Typ = ReadChildText(bg, QStringLiteral("Typ") + s);
      side.KolorA = ReadChildText(bg, QStringLiteral("KolorA") + s);
      side.KolorB = ReadChildText(bg, QStringLiteral("KolorB") + s);
      side.GradKat = ReadChildInt(bg, QStringLiteral("GradKat") + s);
      side.Plik = ReadChildText(bg, QStringLiteral("Plik") + s);
      side.Kadr = ReadChildText(bg, QStringLiteral("Kadr") + s);
    }
    d.Background = b;
  }
  return d;
}

}  // namespace layoutplanner

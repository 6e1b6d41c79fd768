#pragma once
// The layout renderer: one layout of a scenario drawn into a new 32-bit ARGB
// picture that fits a box. Works on the values read from the scenario
// (TLayoutData), so it needs neither the document nor a window.
#include <QCache>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "layoutplanner/render/layoutdraw.h"
#include "layoutplanner/lproutines.h"
#include "layoutplanner/render/objectfx.h"
#include "platform/text/xmldoc.h"

class QPainter;

namespace layoutplanner {

// The values of one `Object` element, read with the scenario readers' defaults.
struct TObjectData {
  QString Type;
  TRectF Rect;      // percent of the sheet
  int Rotare = 0;   // degrees
  int Opacity = 0;  // percent; 0: unchanged
  QString File;     // clipart, relative to the Cliparts folder
  // For the photo frame, mask and effect and the shadow.
  QString Efekt;
  QString Maska;
  QString Ramka;
  QString Cien;
};

// One side of a background: the elements with one suffix ("", "1" or "2").
struct TBackgroundSide {
  QString Typ;
  QString KolorA;
  QString KolorB;
  int GradKat = 0;
  QString Plik;  // relative to the Themes folder
  QString Kadr;  // rectangle text: the part of the photo in its own pixels
};

struct TBackgroundData {
  QString SZYK;
  TBackgroundSide Side[3];  // suffix "", "1", "2"
};

struct TLayoutData {
  int ArkuszSzer = 0;
  int ArkuszWys = 0;
  QString PLModel;
  QList<TObjectData> Objects;              // in document order
  std::optional<TBackgroundData> Background;  // none: white
};

// The values the renderer uses, read from a `Layout` element with the
// scenario readers' defaults; the document is not changed.
TLayoutData ReadLayoutData(const platform::TXmlNode* layout);

// The folders the stored names are relative to, each ending with "/".
struct TRenderFolders {
  QString ProgramDir;
  QString ThemesDir;
  QString FramesDir;
  QString MasksDir;
  QString EffectsDir;
  QString ClipartsDir;
  QString CalendarsDir;
  QString DataDir;  // the data folder the sub-folders lie in: shadow files

  // The folders as the program lays them out: "Themes/", "Frames/" and the
  // others inside the data folder `dataDir` (which ends with "/").
  static TRenderFolders Under(const QString& programDir, const QString& dataDir);
};

class TLayoutRenderer {
 public:
  TLayoutRenderer() = default;

  void SetFolders(const TRenderFolders& folders) { folders_ = folders; }
  const TRenderFolders& Folders() const { return folders_; }

  // A new picture of the layout, as large as fits maxWidth x maxHeight; paths
  // of missing pictures go to `missingFiles` when given.
  QImage RenderLayout(const TLayoutData& layout, int maxWidth, int maxHeight, bool border,
                      QStringList* missingFiles);

  // Adds the path to the current render's missing-file list, when it has one.
  void ReportMissingFile(const QString& path);
  // The whole picture file stretched to the object canvas, straight alpha
  // (null when unreadable).
  QImage LoadPictureAt256(const QString& path);
  // The path of a stored name in its folder, or reported missing (empty then).
  QString FoundFile(const QString& folder, const QString& storedName);

  // A type that is none of the four warns once per fill of the layout list;
  // the list calls this before it renders its layouts.
  void ResetWarnedTypes() { warnedTypes_.clear(); }

  float ShadowOffsetScale = 0;

  // The placeholders, loaded at the first render (null when missing).
  QImage PhotoPlaceholder;
  QImage TextPlaceholder;
  QImage CalendarPlaceholder;
  bool PlaceholdersLoaded = false;

  TPictureCache& Pictures() { return pictures_; }

 protected:
  void LoadPlaceholders();
  void DrawBackground(QImage& bitmap, const TLayoutData& layout, int wb, int hb);
  void DrawBackgroundSide(QImage& bitmap, const QRect& rect, const TBackgroundSide& side);
  void DrawObject(QPainter& g, const QRectF& rect, const TObjectData& object);
  void DrawObjectBox(QPainter& g, const QRectF& rect, const QString& type);
  void ApplyRotation(QPainter& g, const QRectF& rect, const TObjectData& object);
  // The pictures a photo is composed of, looked up in its folders (missing
  // ones reported), each stretched to the canvas.
  struct TPhotoParts {
    QImage Effect;
    QImage Mask;
    QImage Frame;
    QString StandardFrame;  // a procedural frame text, in place of Frame
  };
  TPhotoParts ReadPhotoParts(const TObjectData& object);
  QImage PartPicture(const QString& folder, const QString& name);
  // The photo on its canvas (placeholder, effect overlay, mask, frame, then
  // the opacity), premultiplied for drawing; `key` names what it was made
  // of. Made once per such set of parts.
  QImage PhotoCanvas(const TObjectData& object, QByteArray& key);
  // A text or calendar placeholder with the opacity, likewise.
  QImage PlaceholderCanvas(const QImage& placeholder, int opacity, QByteArray& key);
  // The object's shadow from its `Cien`, drawn before the canvas into the
  // object's rectangle grown by an eighth of its size on every side and
  // moved by its offset; made once per canvas key, colour and blur.
  void DrawShadow(QPainter& g, const QImage& canvas, const QByteArray& canvasKey, const TObjectData& object,
                  const QRectF& rect);
  // The shadow definition of `Cien`; none when the named shadow file cannot
  // be read (its path is reported like a missing picture).
  std::optional<TShadow> ReadShadow(const QString& cien);

 private:
  // A placeholder stretched over the whole canvas.
  static QImage Stretch256(const QImage& picture);

  TRenderFolders folders_;
  QStringList* missing_ = nullptr;
  QSet<QString> warnedTypes_;
  QImage photo256_, text256_, calendar256_;
  TPictureCache pictures_;
  // Composed canvases and their shadows, 256 KiB each: about 64 of each
  // (cost in KiB).
  QCache<QByteArray, QImage> canvases_{64 * 256};
  QCache<QByteArray, QImage> shadows_{64 * 256};
};

}  // namespace layoutplanner

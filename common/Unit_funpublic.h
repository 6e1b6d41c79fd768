#pragma once
// The never-shown helper form every program creates: the language store and
// the routines that apply it to the forms, and the picture helpers.
#include "common/IniStrings.h"
#include "common/pictures.h"
#include "platform/ui/form.h"
#include "platform/text/textutil.h"

class QObject;

namespace common {

class TFunPublic : public platform::TForm {
  Q_OBJECT
 public:
  // `defaultCaption`: "Funkcje publiczne" (OfferDesk, LayoutPlanner) or "FunPublic".
  explicit TFunPublic(const QString& defaultCaption, QWidget* parent = nullptr);
  ~TFunPublic() override;

  TIniStrings* LangStrings = nullptr;
  TEncoderClsid PngEncoderClsid;
  TEncoderClsid JpegEncoderClsid;

  // The language file: program folder + "Lang/" + title without blanks + ".lang".
  QString LanguageFilePath() const;
  // Reads the language file (when there is one) and applies it to every form named in it.
  void LoadLanguage();
  void ApplyLanguageToForm(platform::TForm* form);
  void ApplyLanguageToFrames(platform::TForm* form);
  void ApplyLanguageToFrame(platform::TFrame* frame);
  // Sets one property of one component of `owner` (a form or a frame); true
  // when the component has that property.
  bool ApplyText(QObject* owner, const QStringList& parts, const QString& text);
  void ApplyStringsText(QObject* component, const QStringList& parts, const QString& text);
  void ApplyTreeNodeText(QObject* component, const QStringList& parts, const QString& text);
  void ApplyStatusPanelText(QObject* component, const QStringList& parts, const QString& text);

  // The pattern of numbered text `number` ("" when missing).
  QString LangPattern(int number) const;
  template <typename... A>
  QString LangText(int number, const A&... args) const {
    return platform::FormatText(LangPattern(number), QList<platform::FmtArg>{platform::ToFmtArg(args)...});
  }

  // Picture helpers (see common/pictures.h).
  int FindEncoder(const QString& mimeType, TEncoderClsid& clsid) const { return common::FindEncoder(mimeType, clsid); }
  QImage StreamToBitmap(QIODevice& stream) const { return common::StreamToBitmap(stream); }
  QByteArray SaveImageToStream(const QImage& image, const TEncoderClsid& clsid) const {
    return common::SaveImageToStream(image, clsid);
  }
  QImage BlobToBitmap(const QByteArray& blob) const { return common::BlobToBitmap(blob); }
  QByteArray ImageToBlob(const QImage& image) const { return common::ImageToBlob(image); }
  void DrawImageCentered(QLabel* imageControl, const QImage& image) const {
    common::DrawImageCentered(imageControl, image);
  }
  void MakeColorSwatchPicture(QImage& picture, TArgb colour, bool hasColour) const {
    picture = MakeColorSwatchImage(colour, hasColour);
  }
  void DrawColorBoxOnBitmap(QPixmap& bitmap, TArgb colour, int frameWidth, bool hasColour) const {
    common::DrawColorBoxOnBitmap(bitmap, colour, frameWidth, hasColour);
  }
  void DrawColorBoxOnImage(QImage& image, TArgb colour, int frameWidth, bool hasColour) const {
    common::DrawColorBoxOnImage(image, colour, frameWidth, hasColour);
  }
  void DrawColorBox(QPainter& graphics, const QRect& rect, TArgb colour, int frameWidth, bool hasColour) const {
    common::DrawColorBox(graphics, rect, colour, frameWidth, hasColour);
  }
  void FillCheckerboard(QPainter& graphics, int width, int height) const {
    common::FillCheckerboard(graphics, width, height);
  }
  void DrawCheckerboard(QPainter& graphics, const QRect& rect) const { common::DrawCheckerboard(graphics, rect); }
  bool LoadPictureIfExists(QImage* picture, const QString& path) const {
    return common::LoadPictureIfExists(picture, path);
  }
  void LoadGdipPictureIfExists(QImage* picture, const QString& path) const {
    common::LoadPictureIfExists(picture, path);
  }
};

extern TFunPublic* FunPublic;

// Numbered text `number` of the language file, filled with `args` ("" while
// no language store exists or the file has no such text).
template <typename... A>
QString LangText(int number, const A&... args) {
  return FunPublic ? FunPublic->LangText(number, args...) : QString();
}

// Numbered text `number`, or the program's default wording `fallback` when
// the language file has none.
inline QString LangTextOr(int number, const char* fallback) {
  const QString text = LangText(number);
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

}  // namespace common

#pragma once
// The never-shown helper form every program creates: the language store and
// the routines that apply it to the forms.
#include "common/IniStrings.h"
#include "platform/form.h"
#include "platform/textutil.h"

namespace common {

class TFunPublic : public platform::TForm {
  Q_OBJECT
 public:
  // `designedCaption`: "Funkcje publiczne" (OfferDesk, LayoutPlanner) or "FunPublic".
  explicit TFunPublic(const QString& designedCaption, QWidget* parent = nullptr);
  ~TFunPublic() override;

  TIniStrings* LangStrings = nullptr;

  // The language file: program folder + "Lang/" + title without blanks + ".lang".
  QString LanguageFilePath() const;
  void LoadLanguage();
  void ApplyLanguageToForm(platform::TForm* form);
  void ApplyLanguageToFrames(platform::TForm* form);
  void ApplyLanguageToFrame(platform::TFrame* frame);
  bool ApplyText(QObject* owner, const QStringList& parts, const QString& text);

  // The pattern of numbered text `number` ("" when missing).
  QString LangPattern(int number) const;
  template <typename... A>
  QString LangText(int number, const A&... args) const {
    return platform::FormatText(LangPattern(number), QList<platform::FmtArg>{platform::ToFmtArg(args)...});
  }
};

extern TFunPublic* FunPublic;

}  // namespace common

#include "common/Unit_funpublic.h"

#include "platform/application.h"
#include "platform/folders.h"

namespace common {

TFunPublic* FunPublic = nullptr;

TFunPublic::TFunPublic(const QString& designedCaption, QWidget* parent)
    : platform::TForm(QStringLiteral("FunPublic"), 0, parent), LangStrings(new TIniStrings) {
  SetCaption(designedCaption);
  FunPublic = this;
}

TFunPublic::~TFunPublic() {
  delete LangStrings;
  if (FunPublic == this) FunPublic = nullptr;
}

QString TFunPublic::LanguageFilePath() const {
  QString title = platform::Application().Title();
  title.remove(u' ');
  return platform::ProgramFolder() + QStringLiteral("Lang/") + title + QStringLiteral(".lang");
}

QString TFunPublic::LangPattern(int number) const {
  const QString prefix = QString::number(number) + u'=';
  for (const QString& l : LangStrings->Lines())
    if (l.startsWith(prefix)) return l.mid(prefix.size());
  return {};
}

}  // namespace common

// Placeholders until the language store lands.
namespace common {
void TFunPublic::LoadLanguage() {}
void TFunPublic::ApplyLanguageToForm(platform::TForm*) {}
void TFunPublic::ApplyLanguageToFrames(platform::TForm*) {}
void TFunPublic::ApplyLanguageToFrame(platform::TFrame*) {}
bool TFunPublic::ApplyText(QObject*, const QStringList&, const QString&) { return false; }
}  // namespace common

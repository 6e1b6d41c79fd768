/*
 * Loads the program's language file into the shared store and puts its texts onto forms and
 * frames. LoadLanguage reads the file into LangStrings, then for each section named after an
 * existing form applies its "Component.Property[.x.N]" keys to that form through ApplyText, then
 * applies each frame's class section to that frame. Keys a form takes are blanked in the store,
 * while frame keys stay for other frames of the same class. Numbered texts are found by
 * LangPattern, which scans the raw lines, and the constructor registers the instance as the global
 * FunPublic.
 */
#include "common/Unit_funpublic.h"

#include "platform/ui/application.h"
#include "platform/text/folders.h"
#include "platform/ui/propbridge.h"

#include <QFileInfo>

namespace common {

TFunPublic* FunPublic = nullptr;

TFunPublic::TFunPublic(const QString& defaultCaption, QWidget* parent)
    : platform::TForm(QStringLiteral("FunPublic"), 0, parent), LangStrings(new TIniStrings) {
  SetCaption(defaultCaption);
  common::FindEncoder(QStringLiteral("image/png"), PngEncoderClsid);
  common::FindEncoder(QStringLiteral("image/jpeg"), JpegEncoderClsid);
  FunPublic = this;
}

TFunPublic::~TFunPublic() {
  delete LangStrings;
  // Cleared only while the global still points here, so a later instance that replaced it stays
  // registered.
  if (FunPublic == this) FunPublic = nullptr;
}

QString TFunPublic::LanguageFilePath() const {
  QString title = platform::Application().Title();
  // Blanks are dropped from the title, so a title "My App" gives the program folder +
  // "Lang/MyApp.lang".
  title.remove(u' ');
  return platform::ProgramFolder() + QStringLiteral("Lang/") + title + QStringLiteral(".lang");
}

QString TFunPublic::LangPattern(int number) const {
  // The untrimmed line: the number must stand right at its start, followed by "=".
  const QString prefix = QString::number(number) + u'=';
  // The first matching line wins. Because the prefix includes "=", number 12 matches "12=Save"
  // (giving "Save") but not "120=x" or " 12=x".
  for (const QString& l : LangStrings->Lines())
    if (l.startsWith(prefix)) return l.mid(prefix.size());
  return {};
}

void TFunPublic::LoadLanguage() {
  const QString path = LanguageFilePath();
  // A missing or unreadable file leaves the current store as it was; the file is read into a local
  // store first for that reason.
  if (!QFileInfo(path).isFile()) return;
  TIniStrings loaded;
  if (!loaded.LoadFromFile(path)) return;
  *LangStrings = loaded;

  QStringList sections;
  LangStrings->ReadSections(sections);
  for (const QString& name : sections) {
    platform::TForm* form = platform::Application().FindForm(name);
    // Sections that name no form, frame class sections among them, are skipped here; frames are
    // reached only through the forms holding them.
    if (!form) continue;
    ApplyLanguageToForm(form);
    ApplyLanguageToFrames(form);
  }
}

namespace {

// The key of a section line: its text before the first "=", untrimmed.
QString LineKey(const QString& line) {
  const qsizetype eq = line.indexOf(u'=');
  // A line without "=" gives an empty key.
  return eq < 0 ? QString() : line.left(eq);
}

}  // namespace

void TFunPublic::ApplyLanguageToForm(platform::TForm* form) {
  const QString section = form->Name();
  QStringList lines;
  LangStrings->ReadSectionLines(section, lines);
  for (const QString& line : lines) {
    const QString key = LineKey(line);
    const QString text = LangStrings->ReadString(section, key, QString());
    // Applied keys leave the store, so what remains is what no form took.
    if (ApplyText(form, key.split(u'.'), text)) LangStrings->WriteString(section, key, QString());
  }
  // The caption is set after the section's keys, from the numbered text given by the form's Tag.
  form->SetCaption(LangText(form->Tag()));
}

void TFunPublic::ApplyLanguageToFrames(platform::TForm* form) {
  for (QObject* o : form->Components()) {
    // Only components whose direct base class is TFrame count; TFrame itself and classes derived
    // further down are skipped.
    if (o->metaObject()->superClass() != &platform::TFrame::staticMetaObject) continue;
    ApplyLanguageToFrame(static_cast<platform::TFrame*>(o));
  }
}

void TFunPublic::ApplyLanguageToFrame(platform::TFrame* frame) {
  // Every frame of a class takes the same keys, so they stay in the store.
  const QString section = frame->ClassName();
  QStringList lines;
  LangStrings->ReadSectionLines(section, lines);
  for (const QString& line : lines) {
    const QString key = LineKey(line);
    ApplyText(frame, key.split(u'.'), LangStrings->ReadString(section, key, QString()));
  }
}

bool TFunPublic::ApplyText(QObject* owner, const QStringList& parts, const QString& text) {
  // value() yields an empty string for a missing part, so a key with no "." has an empty property
  // name.
  const QString componentName = parts.value(0);
  const QString propertyName = parts.value(1);
  QObject* component = nullptr;
  if (auto* form = qobject_cast<platform::TForm*>(owner))
    component = form->FindComponent(componentName);
  else if (auto* frame = qobject_cast<platform::TFrame*>(owner))
    component = frame->FindComponent(componentName);
  // An owner that is neither a form nor a frame finds no component, so the key is reported as not
  // applied.
  if (!component) return false;

  switch (platform::LookupProperty(component, propertyName)) {
    case platform::PropKind::None:
      // An unknown property returns false, so a form's key stays in the store; PropKind::Other
      // returns true without setting anything, and the key is cleared.
      return false;
    case platform::PropKind::String:
    case platform::PropKind::PanelCaption:
      platform::SetPropertyText(component, propertyName, text);
      break;
    case platform::PropKind::Strings:
      ApplyStringsText(component, parts, text);
      break;
    case platform::PropKind::TreeNodes:
      ApplyTreeNodeText(component, parts, text);
      break;
    case platform::PropKind::StatusPanels:
      ApplyStatusPanelText(component, parts, text);
      break;
    case platform::PropKind::Other:
      break;
  }
  return true;
}

namespace {

// Item N of a list property: "Component.Property.x.N".
void SetItem(QObject* component, const QStringList& parts, const QString& text) {
  // Only keys of exactly four parts are used; the third part is not read. "ListBox1.Items.x.2"
  // sets item 2 when the list has at least three items.
  if (parts.size() != 4) return;
  // A non-numeric index becomes -1 and, like an index past the item count, is ignored.
  const int index = platform::StrToIntDef(parts[3], -1);
  if (index >= 0 && index < platform::PropertyItemCount(component, parts[1]))
    platform::SetPropertyItemText(component, parts[1], index, text);
}

}  // namespace

void TFunPublic::ApplyStringsText(QObject* component, const QStringList& parts, const QString& text) {
  int selected = -1;
  // For components whose name contains "ComboBox" (case-sensitive), the selected index is read
  // first and put back after the item text is set.
  if (component->objectName().contains(QStringLiteral("ComboBox"), Qt::CaseSensitive))
    selected = platform::ItemIndex(component).value_or(-1);
  SetItem(component, parts, text);
  if (selected >= 0) platform::SetItemIndex(component, selected);
}

void TFunPublic::ApplyTreeNodeText(QObject* component, const QStringList& parts, const QString& text) {
  SetItem(component, parts, text);
}

void TFunPublic::ApplyStatusPanelText(QObject* component, const QStringList& parts, const QString& text) {
  SetItem(component, parts, text);
}

}  // namespace common

// Look files: an imported file is checked (values the table cannot hold
// refused, a style index in range, the lab's link keys removed in any letter
// case and without "="), applied to the preview's model without painting and
// read back, leaving the lab's link labels as they were and giving one box at
// most for each pass; every stage's file text, read again, gives the same text.
#include "common/IniStrings.h"
#include "fuzzsupport.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/lookapply.h"
#include "offerdesk/look/lookstore.h"
#include "platform/ui/dialogs.h"
#include "platform/text/textfile.h"

using namespace offerdesk;
using common::TIniStrings;

namespace {

struct Preview {
  TIniStrings enums, types;
  TForm_Interface2* form = nullptr;
  platform::ScriptedDialogs* dialogs = nullptr;
  Preview() {
    fuzz::EnsureApplication();
    auto d = std::make_unique<platform::ScriptedDialogs>();
    dialogs = d.get();
    platform::SetDialogService(std::move(d));
    SetLookLogForTests([](const QString&, const QString&, bool) {});
    LoadLookEnumsText(enums);
    for (const TLookDefault& r : LookDefaultRows())
      types.WriteString(QString::fromLatin1(r.Key), QString::fromLatin1(r.Name), QString::fromLatin1(r.Type));
    // Rows of the kinds the special readers and the sizes use.
    types.WriteString(QStringLiteral("TThumbPage"), QStringLiteral("Space"), QStringLiteral("Integer"));
    types.WriteString(QStringLiteral("TAdvPanel3"), QStringLiteral("BorderWidth"), QStringLiteral("Integer"));
    types.WriteString(QStringLiteral("TLabel0"), QStringLiteral("Font"), QStringLiteral("TFont"));
    types.WriteString(QStringLiteral("TAdvSmoothPanel0"), QStringLiteral("Fill.Color"), QStringLiteral("TColorRGBA"));
    form = new TForm_Interface2();
    form->LookEnums = &enums;
    InitPreview(form, QStringLiteral("/nonexistent/"));
  }
};

// The text of a look file, read back from that text once more.
QString Reread(const QString& text) {
  TIniStrings again;
  again.SetText(text);
  return LookFileText(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  static Preview p;
  p.dialogs->calls.clear();
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  TIniStrings values;
  values.SetText(platform::DecodeText(bytes));  // as a look file is read
  RefuseLongLookValues(values);
  for (int i = 0; i < values.Count(); ++i)
    if (!values.IsSectionLine(i) && values.TrimmedLine(i).contains(u'='))
      FUZZ_CHECK(values.LineValue(i).size() <= kLookValueLength);
  KeepStyleIndexInRange(values, 0);
  TIniStrings types = p.types;
  AddMissingDefaults(values, types, nullptr);
  RemoveLinkCaptions(values);
  QString section;
  for (int i = 0; i < values.Count(); ++i) {
    if (values.IsSectionLine(i)) section = values.LineSection(i);
    else FUZZ_CHECK(!IsLinkCaptionKey(section, values.TrimmedLine(i).section(u'=', 0, 0)));
  }
  const QString imported = LookFileText(values);
  FUZZ_CHECK(Reread(imported) == imported);

  const int style = values.ReadInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), 0);
  FUZZ_CHECK(style >= 0 && style <= 19);
  ApplyBaseStyleToPreview(p.form, style);
  // The lab's link labels keep their texts whatever the file says.
  TPreviewParts& parts = *p.form->Parts();
  for (TPvControl* l : {parts.Label3, parts.Label4}) {
    l->SetText(QStringLiteral("Caption"), QStringLiteral("lab link"));
    l->Hint = QStringLiteral("https://lab.example/");
  }
  p.dialogs->calls.clear();
  ApplyLookToPreview(p.form, values);
  ReadLookFromPreview(p.form, types, values);
  // One box at most for the apply and one for the read-back.
  FUZZ_CHECK(p.dialogs->Count(QStringLiteral("message")) <= 2);
  for (TPvControl* l : {parts.Label3, parts.Label4}) {
    FUZZ_CHECK(l->Text(QStringLiteral("Caption")) == QLatin1String("lab link"));
    FUZZ_CHECK(l->Hint == QLatin1String("https://lab.example/"));
  }
  const QString readBack = LookFileText(values);
  FUZZ_CHECK(Reread(readBack) == readBack);
  return 0;
}

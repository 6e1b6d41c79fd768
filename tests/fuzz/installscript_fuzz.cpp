// Installer scripts: whatever a script holds, writing it and reading the
// result gives the same lines in the same encoding, the bytes are stable
// from the first save on, and a define set to a safe value reads back.
#include "fuzzsupport.h"
#include "offerdesk/customerdata/installscript.h"

using offerdesk::TScriptLines;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TScriptLines s;
  s.SetText(bytes);
  const QByteArray saved = s.Bytes();
  TScriptLines back;
  back.SetText(saved);
  FUZZ_CHECK(back.FileEncoding == s.FileEncoding);
  FUZZ_CHECK(back.Lines == s.Lines);
  FUZZ_CHECK(back.Bytes() == saved);

  const QString value = QStringLiteral("Zdj\u0119cia 2.0");
  for (const char* name : offerdesk::kInstallerDefines) {
    const QString old = s.GetDefine(QString::fromLatin1(name));
    (void)old;
    s.SetDefine(QString::fromLatin1(name), value);
  }
  TScriptLines edited;
  edited.SetText(s.Bytes());
  for (const char* name : offerdesk::kInstallerDefines) {
    // Windows-1250 holds the value; the defines read back as set.
    FUZZ_CHECK(edited.GetDefine(QString::fromLatin1(name)) == value);
  }
  return 0;
}

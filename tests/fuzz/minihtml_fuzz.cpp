// Mini-HTML: whatever the lines hold, the rich text keeps its FONT values
// to a colour, a plain font name and a size in range (nothing else gets
// into a style), and the same lines give the same text again.
#include <QRegularExpression>

#include "common/minihtml.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QStringList lines = fuzz::Text(data, size).split(u'\n');
  const QString rich = common::MiniHtmlToRichText(lines);
  FUZZ_CHECK(rich.startsWith(QStringLiteral("<qt>")) && rich.endsWith(QStringLiteral("</qt>")));
  static const QRegularExpression styleAttr(QStringLiteral(R"(style="([^"]*)\")"));
  static const QRegularExpression declaration(QStringLiteral(
      R"(^((background-)?color:(#[0-9A-Fa-f]{6}|[A-Za-z]+)|font-family:'[\w .-]+'|font-size:[0-9]{1,3}pt)$)"),
      QRegularExpression::UseUnicodePropertiesOption);
  for (auto it = styleAttr.globalMatch(rich); it.hasNext();) {
    const QString style = it.next().captured(1);
    if (style.isEmpty()) continue;
    for (const QString& d : style.split(u';')) FUZZ_CHECK(declaration.match(d).hasMatch());
  }
  FUZZ_CHECK(common::MiniHtmlToRichText(lines) == rich);
  // The tag buttons' output translates too.
  const QString wrapped = common::WrapInTag(common::THtmlTag::FontColor, lines.value(0), QString(), 0xFF123456u);
  FUZZ_CHECK(common::MiniHtmlToRichText({wrapped}).startsWith(QStringLiteral("<qt>")));
  return 0;
}

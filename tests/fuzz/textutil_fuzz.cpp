// The shared text rules: trimming, the integer parser, line splitting and the
// printf-style formatter, whose patterns come from language files.
#include <cstdio>
#include <cstring>

#include "fuzzsupport.h"
#include "platform/text/textutil.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Text(data, size);

  // Trimming never leaves a blank at an end it trimmed.
  const QString t = Trim(text);
  FUZZ_CHECK(t.isEmpty() || (t.front().unicode() > 0x20 && t.back().unicode() > 0x20));
  FUZZ_CHECK(Trim(t) == t);
  FUZZ_CHECK(TrimLeft(TrimRight(text)) == t);

  // A number the parser accepts reads back from its decimal text.
  if (const auto v = TryStrToInt(text)) {
    FUZZ_CHECK(TryStrToInt(QString::number(*v)) == v);
    FUZZ_CHECK(StrToIntDef(text, 7) == *v);
  }
  (void)TryStrToFloatC(text);

  // Lines split and joined again split the same way.
  const QStringList lines = SplitLines(text);
  FUZZ_CHECK(SplitLines(JoinLinesCRLF(lines)) == lines);

  // The text as a pattern, with each kind of argument and with too few.
  long long number = 0;
  std::memcpy(&number, data, size < sizeof number ? size : sizeof number);
  double real = 0;
  if (size >= sizeof real) std::memcpy(&real, data + size - sizeof real, sizeof real);
  (void)FormatText(text, {});
  (void)FormatText(text, {FmtArg(number), FmtArg(real), FmtArg(text)});
  (void)FormatText(text, {FmtArg(text), FmtArg(number), FmtArg(number), FmtArg(real)});
  (void)Format(text, -1, 2.5, "x", static_cast<long long>(INT64_MIN), 0x7FFFFFFF);
  return 0;
}

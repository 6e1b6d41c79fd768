#pragma once
// The numbered texts OrderExtractor shows. Every one of them follows one
// rule: the language file's text, or, when the file lacks that number, the
// program's own English wording (the one the shipped English file holds),
// so no log line, question or summary ever comes out empty.
#include <QString>

#include "common/Unit_funpublic.h"
#include "platform/text/textutil.h"

namespace orderextractor {

// The program's own wording of text `number` ("" for a number it does not use).
QString BuiltInText(int number);

template <typename... A>
QString LangText(int number, const A&... args) {
  QString pattern = common::FunPublic ? common::FunPublic->LangPattern(number) : QString();
  if (pattern.isEmpty()) pattern = BuiltInText(number);
  return platform::Format(pattern, args...);
}

}  // namespace orderextractor

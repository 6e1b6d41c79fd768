#include "common/IniStrings.h"

#include "platform/textfile.h"
#include "platform/textutil.h"

namespace common {

QString TIniStrings::Text() const { return platform::JoinLinesCRLF(lines_); }

void TIniStrings::SetText(const QString& text) { lines_ = platform::SplitLines(text); }

bool TIniStrings::LoadFromFile(const QString& path) { return platform::ReadTextLines(path, lines_); }

}  // namespace common

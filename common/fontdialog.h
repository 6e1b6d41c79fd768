#pragma once
// The font dialog of the editors: Qt's font selection with a text colour
// through the colour picker; the character set is left as given.
#include <QWidget>

#include "common/colortext.h"

namespace common {

// Returns false when cancelled; `font` then holds the choice. A font missing
// on this machine keeps its name, size and style when the user changed nothing.
bool ExecuteFontDialog(QWidget* parent, TFontSpec& font);

}  // namespace common

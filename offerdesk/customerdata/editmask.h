#pragma once
// Edit masks as the lab writes them in MASKA (the Windows edit-mask syntax:
// "0" digit, "9" optional digit, "#" digit or sign, "L"/"l" letter, "A"/"a"
// letter or digit, "C"/"c" any character, ">" "<" "<>" case, "\" literal,
// "_" a blank literal, "!" blanks first; fields after ";") and their form for
// Qt's line edits. Values are stored with their literal characters and with a
// blank wherever a character was left out, as the customer program keeps them.
#include <QString>

class QLineEdit;

namespace offerdesk {

// Qt's input mask for a MASKA text (only the part before its first
// unescaped ";" counts: literals are always kept and the blank is " ").
// Empty for an empty mask.
QString QtInputMask(const QString& editMask);

// Puts the mask (when any) on the edit and shows the value in it.
void ApplyEditMask(QLineEdit* edit, const QString& editMask, const QString& value);
// The value as stored: the value ApplyEditMask showed while the user has not
// edited it; after an edit the shown text with its literals and blanks
// (trimmed at both ends only without a mask).
QString MaskedValue(const QLineEdit* edit);

// Something was typed into the masked edit, but not every position the mask
// requires: the value does not fit the mask. An edit left wholly blank, or
// one without a mask, is never incomplete.
bool MaskedValueIncomplete(const QLineEdit* edit);
// Says so: a beep at once and, once the cell edit has ended, a message
// naming the value and the mask (once per edit). The value is not taken.
void RefuseIncompleteValue(QLineEdit* edit, const QString& editMask);

}  // namespace offerdesk

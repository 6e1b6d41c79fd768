// Edit masks and the typed-value frame's value forms. Input lines: a MASKA
// text, a stored value, what the user types. A value shown and left without
// an edit comes back unchanged; a typed value, stored and shown again, shows
// the same and is stored the same; combo values go to their index form and
// back.
#include <QLineEdit>

#include "fuzzsupport.h"
#include "offerdesk/customerdata/editmask.h"
#include "offerdesk/customerdata/typedtable.h"

using namespace offerdesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 2048) return 0;  // longer masks only repeat what shorter ones find
  fuzz::EnsureApplication();
  const QStringList parts = fuzz::Text(data, size).split(u'\n');
  const QString mask = parts.value(0), value = parts.value(1), typed = parts.value(2);

  QLineEdit shown;
  ApplyEditMask(&shown, mask, value);
  FUZZ_CHECK(MaskedValue(&shown) == value);

  QLineEdit edit;
  ApplyEditMask(&edit, mask, value);
  edit.selectAll();
  edit.del();
  edit.setCursorPosition(0);
  edit.insert(typed);
  const QString stored = MaskedValue(&edit);
  QLineEdit again;
  ApplyEditMask(&again, mask, stored);
  FUZZ_CHECK(MaskedValue(&again) == stored);
  if (!edit.inputMask().isEmpty()) {
    FUZZ_CHECK(again.displayText() == edit.displayText());
  }

  // The value forms of the frame.
  for (const QString& type : TypedValueTypeNames()) (void)IsValueValid(value, type, typed, mask, true);
  const QStringList items = ComboItems(mask);
  bool found = false;
  const QString text = ComboTextOfIndex(value, items, &found);
  if (found) {
    const QString index = ComboIndexOfText(text, items);
    bool again2 = false;
    FUZZ_CHECK(ComboTextOfIndex(index, items, &again2) == text && again2);
  }
  return 0;
}

// Translation of the Windows edit-mask syntax into Qt's input masks.
#include "offerdesk/customerdata/editmask.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVariant>

#include "platform/ui/dialogs.h"
#include "platform/text/textutil.h"

namespace offerdesk {

namespace {

// Characters with a meaning in Qt's input masks; as literals they need "\".
bool IsQtMaskSpecial(QChar c) {
  static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!;[]{}\\");
  return special.contains(c);
}

QString QtLiteral(QChar c) { return IsQtMaskSpecial(c) ? QString(u'\\') + c : QString(c); }

}  // namespace

QString QtInputMask(const QString& editMask) {
  QString out;
  for (qsizetype i = 0; i < editMask.size(); ++i) {
    const QChar c = editMask[i];
    switch (c.unicode()) {
      case u';':
        i = editMask.size();  // the fields after the mask are ours to set
        continue;
      case u'\\':
        // Qt's masks end at their first ";", escaped or not, so a literal ";"
        // cannot be shown: such a mask would reshape every value it holds.
        // The value is then edited as plain text instead.
        if (i + 1 < editMask.size() && editMask[i + 1] == u';') return {};
        if (i + 1 < editMask.size()) out += QtLiteral(editMask[++i]);
        continue;
      case u'L': out += u'A'; continue;
      case u'l': out += u'a'; continue;
      case u'A': out += u'N'; continue;
      case u'a': out += u'n'; continue;
      case u'C': out += u'X'; continue;
      case u'c': out += u'x'; continue;
      case u'0': out += u'9'; continue;
      case u'9': out += u'0'; continue;
      case u'#': out += u'#'; continue;
      case u'!': continue;  // blanks-first has no counterpart in Qt's masks
      case u'_': out += u' '; continue;
      case u'>': out += u'>'; continue;
      case u'<':
        if (i + 1 < editMask.size() && editMask[i + 1] == u'>') {
          out += u'!';  // "<>": no case conversion
          ++i;
        } else {
          out += u'<';
        }
        continue;
      default: out += QtLiteral(c);
    }
  }
  if (out.isEmpty()) return {};
  return out + QStringLiteral("; ");
}

namespace {
const char* const kShownValue = "vantorShownValue";
}

void ApplyEditMask(QLineEdit* edit, const QString& editMask, const QString& value) {
  edit->setInputMask(QtInputMask(editMask));
  edit->setText(value);
  if (!edit->inputMask().isEmpty() && edit->displayText() != value) {
    // Qt fits a text into a mask by searching ahead, so a stored value with
    // blanks can land one position off (" D  " shows as " D d"). A value
    // stored with one character per mask position goes back in place.
    edit->setText(QString());
    const QString empty = edit->displayText();
    if (empty.size() == value.size()) {
      for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u' ' || empty[i] != u' ') continue;  // a blank, or a literal of the mask
        edit->setCursorPosition(static_cast<int>(i));
        edit->insert(QString(value[i]));
      }
    }
    if (edit->displayText() != value) edit->setText(value);  // not in that form: as Qt fits it
  }
  edit->setModified(false);
  // A mask reshapes what it shows (a blank moves, a missing literal comes
  // in); opening and leaving the cell must still give back the stored value.
  edit->setProperty(kShownValue, value);
}

QString MaskedValue(const QLineEdit* edit) {
  const QVariant shown = edit->property(kShownValue);
  if (!edit->isModified() && shown.isValid()) return shown.toString();
  // displayText keeps a blank in each position left empty, so the literals
  // and blanks stay where the mask puts them; text() would close the gaps.
  return edit->inputMask().isEmpty() ? platform::Trim(edit->text()) : edit->displayText();
}

bool MaskedValueIncomplete(const QLineEdit* edit) {
  if (edit->inputMask().isEmpty() || edit->hasAcceptableInput()) return false;
  // The text of the same mask with nothing typed: the literals alone.
  QLineEdit blank;
  blank.setInputMask(edit->inputMask());
  return edit->text() != blank.text();
}

void RefuseIncompleteValue(QLineEdit* edit, const QString& editMask) {
  // A cell edit can be ended twice (Enter, then the focus leaving).
  if (edit->property("maskRefused").toBool()) return;
  edit->setProperty("maskRefused", true);
  platform::Dialogs().Beep();
  const QString text = QStringLiteral("The value \"%1\" does not fit the mask \"%2\".")
                           .arg(edit->displayText(), editMask);
  QTimer::singleShot(0, qApp, [text] { platform::ShowMessage(text); });
}

}  // namespace offerdesk

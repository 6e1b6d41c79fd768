/*
 * Implements two spin boxes. TAdvSpinEdit creates its caption label and optional unit label beside
 * it, places the three in a grid or at fixed coordinates, greys them with itself, and registers
 * once a "LabelCaption" property so the caption can be read and set by name. TLimitSpinEdit
 * accepts any integer typed, but stepping with arrows or keys stays within limits parsed from
 * text.
 */
#include "offerdesk/album/advspinedit.h"

#include <QEvent>
#include <algorithm>
#include <limits>
#include <QGridLayout>
#include <QLabel>

#include "platform/ui/propbridge.h"
#include "platform/text/textutil.h"

namespace offerdesk {

namespace {

void RegisterLabelCaption() {
  // A static local is initialised once, so the entry is added only for the first box built. The
  // accepts test admits only TAdvSpinEdit objects, which keeps the casts in get and set non-null.
  static const bool registered = [] {
    platform::PropertyEntry e;
    e.accepts = [](const QObject* o) { return qobject_cast<const TAdvSpinEdit*>(o) != nullptr; };
    e.name = QStringLiteral("LabelCaption");
    e.kind = platform::PropKind::String;
    e.get = [](const QObject* o) { return qobject_cast<const TAdvSpinEdit*>(o)->LabelCaption(); };
    e.set = [](QObject* o, const QString& t) { qobject_cast<TAdvSpinEdit*>(o)->SetLabelCaption(t); };
    platform::AddPropertyEntry(std::move(e));
    return true;
  }();
  (void)registered;
}

}  // namespace

TAdvSpinEdit::TAdvSpinEdit(const QString& name, int minimum, int maximum, const QString& labelCaption,
                           const QString& unit, QWidget* parent)
    : QSpinBox(parent) {
  RegisterLabelCaption();
  setObjectName(name);
  setRange(minimum, maximum);
  // A typed value outside the range is moved to the nearest bound when editing ends.
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  setAlignment(Qt::AlignRight);
  label_ = new QLabel(labelCaption, parent);
  label_->setBuddy(this);
  if (!unit.isEmpty()) unit_ = new QLabel(unit, parent);
}

QString TAdvSpinEdit::LabelCaption() const { return label_->text(); }

void TAdvSpinEdit::SetLabelCaption(const QString& caption) { label_->setText(caption); }

void TAdvSpinEdit::AddToGrid(QGridLayout* grid, int row, int column) {
  grid->addWidget(label_, row, column);
  grid->addWidget(this, row, column + 1);
  if (unit_) grid->addWidget(unit_, row, column + 2);
}

// The unit goes 4 pixels right of the box and is 30 pixels wide. A labelWidth of 0 puts the box at
// x itself.
void TAdvSpinEdit::PlaceRow(int x, int y, int labelWidth, int boxWidth) {
  const int h = sizeHint().height();
  label_->setGeometry(x, y, labelWidth, h);
  setGeometry(x + labelWidth, y, boxWidth, h);
  if (unit_) unit_->setGeometry(x + labelWidth + boxWidth + 4, y, 30, h);
}

void TAdvSpinEdit::changeEvent(QEvent* e) {
  // The labels grey with the box, as one control.
  if (e->type() == QEvent::EnabledChange) {
    label_->setEnabled(isEnabled());
    if (unit_) unit_->setEnabled(isEnabled());
  }
  QSpinBox::changeEvent(e);
}

TLimitSpinEdit::TLimitSpinEdit(const QString& minimum, const QString& maximum, QWidget* parent) : QSpinBox(parent) {
  // A limit that is empty or not a number becomes 0 for the minimum and INT_MAX for the maximum.
  min_ = platform::TryStrToInt(minimum).value_or(0);
  max_ = platform::TryStrToInt(maximum).value_or(std::numeric_limits<int>::max());
  // The box itself takes every integer: a typed value is never corrected.
  setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

void TLimitSpinEdit::stepBy(int steps) {
  // Summing in long long keeps INT_MAX + 1 from overflowing. The limits apply only when they are
  // in order, then the value is brought back into int range.
  long long v = static_cast<long long>(value()) + steps;
  if (min_ <= max_) v = std::clamp<long long>(v, min_, max_);
  v = std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  setValue(static_cast<int>(v));
}

QAbstractSpinBox::StepEnabled TLimitSpinEdit::stepEnabled() const {
  // With reversed limits, stepping falls back to the plain spin box over the whole int range.
  if (min_ > max_) return QSpinBox::stepEnabled();
  StepEnabled e = StepNone;
  if (value() < max_) e |= StepUpEnabled;
  if (value() > min_) e |= StepDownEnabled;
  return e;
}

}  // namespace offerdesk

#pragma once
// A spin edit with its own label, as the editor pages use them: the label
// ("Width:") sits left of the box, the unit ("mm") right of it; the label
// text is the "LabelCaption" property for the language file. A typed value
// outside the range is clamped into it when the box is left.
#include <QSpinBox>

class QGridLayout;
class QLabel;

namespace offerdesk {

class TAdvSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  // The label and unit label are created as siblings (same parent); an empty
  // unit gives no unit label.
  TAdvSpinEdit(const QString& name, int minimum, int maximum, const QString& labelCaption, const QString& unit,
               QWidget* parent);

  QString LabelCaption() const;
  void SetLabelCaption(const QString& caption);
  QLabel* Label() const { return label_; }
  QLabel* UnitLabel() const { return unit_; }

  // Puts label, box and unit into three cells of a grid row from `column`.
  void AddToGrid(QGridLayout* grid, int row, int column = 0);
  // Places label (`labelWidth` wide), box and unit in a row at (x, y) of the parent.
  void PlaceRow(int x, int y, int labelWidth, int boxWidth = 70);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  QLabel* label_ = nullptr;
  QLabel* unit_ = nullptr;
};

// The spin editor of a "Number" value of a typed-value table: the arrows and
// keys step within the row's limits (VMIN, VMAX as stored: 0 and 2147483647
// when empty or not a number), but what the user types is kept as typed, in
// range or not, and limits in the wrong order restrict nothing; the value's
// validity is shown by the table, never enforced by changing it.
class TLimitSpinEdit : public QSpinBox {
  Q_OBJECT
 public:
  TLimitSpinEdit(const QString& minimum, const QString& maximum, QWidget* parent);
  int LimitMin() const { return min_; }
  int LimitMax() const { return max_; }
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int min_ = 0, max_ = 0;
};

}  // namespace offerdesk

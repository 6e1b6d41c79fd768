#pragma once
// The frame that shows a typed-value table the way the customer program
// presents its form: labels left, values right, foldable groups, an editor
// by each row's type, check boxes, colour buttons, invalid values marked and
// switched-off groups greyed.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "common/IniStrings.h"
#include "common/colortext.h"
#include "platform/db/fbdb.h"
#include "platform/ui/form.h"

class QTableWidget;
class QTableWidgetItem;

namespace offerdesk {

// (group symbol, symbol, stored value) of a value reported to the frame's owner.
using TTableValueEvent = std::function<void(const QString& groupSymbol, const QString& symbol, const QString& value)>;

class TFrame_Tabela : public platform::TFrame {
  Q_OBJECT
 public:
  // Columns of SG1.
  enum { colName = 0, colValue, colId, colType, colMask, colMin, colMax, colSymbol, colCount };

  explicit TFrame_Tabela(QWidget* parent = nullptr, const QString& name = QStringLiteral("Frame_Tabela"));
  ~TFrame_Tabela() override;

  int Tag() const { return 10000; }

  bool WriteBack = false;
  Qt::Alignment NameAlignment = Qt::AlignLeft;
  TTableValueEvent OnValue;
  QPixmap CollapsedIcon, ExpandedIcon;
  QColor DisabledColor{238, 238, 238};
  QColor InvalidColor{255, 238, 238};

  QTableWidget* SG1 = nullptr;
  platform::DataSet* sqlTabela = nullptr;

  void LoadGroupIcons(const QString& folder);
  void LoadTable(platform::Transaction& tr, const QString& tableName, bool writeBack, Qt::Alignment nameAlignment,
                 TTableValueEvent onValue, bool emitValues);
  void LoadValuesFromIni(const common::TIniStrings& ini);
  void SaveValuesToIni(common::TIniStrings& ini, bool allRows);

  void FormatRows();
  void ClearGrid();
  void EmitValues();
  void CommitValue(int row);
  // A click on a "Group" row folds its rows away or shows them again.
  void ToggleGroup(int row);
  int CountGroupRows(int groupRow) const;

  // Forms of a value.
  QString DisplayedValue(const QString& stored, const QString& type, const QString& mask) const;
  QString StoredValue(int row) const;
  bool IsRowValid(int row) const;
  bool IsRowEnabled(int row) const;  // the value cell is not greyed
  bool IsRowChecked(int row) const;

  // Handlers, public so that tests act as the user does.
  void SG1CheckBoxChange(int row);
  void SG1EditCellDone(int row, const QString& text);
  void PickColor(int row);
  void ColorSelected(common::TArgb colour, const QString& key);

  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString Text(int number) const;
  QTableWidgetItem* Item(int col, int row) const;
  void SetChecked(int row, bool checked);
  void AddColorButton(int row);
  void SetGroupIcon(int row);
  void SetSelectionColours(bool focused);
  void CellClicked(int row, int col);
  bool formatting_ = false;
  QPoint lastMouse_;
};

}  // namespace offerdesk

/*
 * Shows a typed-value table in a two-column grid. LoadTable reads the rows from a dataset into the
 * visible name and value cells and into hidden cells for the id, type, mask, limits and symbol.
 * FormatRows then styles every row from its type and from the on/off state of its group. Each
 * edit, check toggle or colour pick goes through SG1EditCellDone, SG1CheckBoxChange or
 * ColorSelected; these restyle the grid and call CommitValue, which can write the value back to
 * the dataset and reports it through OnValue. Changes the code makes itself set `formatting_`, so
 * the `itemChanged` handler ignores them. Values can also be saved to and loaded from INI-style
 * strings, keyed by group name and row name.
 */
#include "offerdesk/customerdata/Unit_tabela.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/pictures.h"
#include "offerdesk/album/advspinedit.h"
#include "offerdesk/customerdata/editmask.h"
#include "offerdesk/formparts.h"
#include "offerdesk/customerdata/typedtable.h"
#include "platform/text/textutil.h"

namespace offerdesk {

namespace {

// Fixed row height in pixels. It also sizes the colour swatch (22 - 9 = 13) and the click area of
// the colour button in CellClicked.
constexpr int kRowHeight = 22;
// StoredValue compares this with the shown text to tell an untouched combo value from a changed
// one. LoadTable sets it, and CommitValue updates it after a write.
constexpr int kRawRole = Qt::UserRole + 1;  // the stored value the row was loaded with

// The in-place editors of the value column, chosen by the row's type.
class TTabelaDelegate : public QStyledItemDelegate {
 public:
  // Parented to the frame, so the frame owns the delegate.
  explicit TTabelaDelegate(TFrame_Tabela* frame) : QStyledItemDelegate(frame), frame_(frame) {}

  // Returns no editor for other columns, for greyed rows and for check types. "Number" rows get a
  // spin edit bounded by the min/max cell texts, combo types get a drop-down, and all other types
  // get a line edit.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    if (index.column() != TFrame_Tabela::colValue || !frame_->IsRowEnabled(row)) return nullptr;
    const QString type = frame_->Cell(TFrame_Tabela::colType, row);
    if (type == QStringLiteral("Number")) {
      return new TLimitSpinEdit(frame_->Cell(TFrame_Tabela::colMin, row), frame_->Cell(TFrame_Tabela::colMax, row),
                                parent);
    }
    if (StartsAsCombo(type)) {
      auto* combo = new QComboBox(parent);
      combo->setEditable(type == QStringLiteral("ComboEdit"));
      combo->setMaxVisibleItems(32);
      combo->clear();
      combo->addItems(ComboItems(frame_->Cell(TFrame_Tabela::colMask, row)));
      // createEditor is const, but commitData and closeEditor are signals emitted on the delegate
      // itself.
      auto* self = const_cast<TTabelaDelegate*>(this);
      // Picking a line commits it and closes the editor at once, so the choice takes effect
      // without the user leaving the cell.
      QObject::connect(combo, &QComboBox::activated, combo, [self, combo] {
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
      });
      // A drop-down opens on the first click.
      QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
      return combo;
    }
    // Check rows change through their check state, which the constructor's `itemChanged` handler
    // watches.
    if (IsCheckType(type)) return nullptr;
    auto* edit = new QLineEdit(parent);
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const int row = index.row();
    const QString text = frame_->Cell(TFrame_Tabela::colValue, row);
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // Text that is not a number starts the spin box at 0.
      spin->setValue(platform::StrToIntDef(text, 0));
      // A value outside the limits is shown clamped; leaving it untouched keeps it.
      spin->setProperty("untouched", true);
      // Any change clears the marker, so setModelData writes the new number.
      QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin] { spin->setProperty("untouched", QVariant()); });
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // An unlisted text gives index -1, which leaves no line selected. An editable combo still
      // shows the text through setEditText.
      const int i = combo->findText(text, Qt::MatchExactly);
      combo->setCurrentIndex(i);
      if (combo->isEditable()) combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      const QString type = frame_->Cell(TFrame_Tabela::colType, row);
      const QString mask = frame_->Cell(TFrame_Tabela::colMask, row);
      // Only "Text" rows get their mask. Every other type is edited as plain text with an empty
      // mask.
      ApplyEditMask(edit, type == QStringLiteral("Text") ? mask : QString(), text);
    }
  }

  // The model argument is ignored. The result goes through SG1EditCellDone, which stores, restyles
  // and commits it.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QString text;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // An untouched spin box writes nothing, so a stored value outside the limits is not replaced
      // by its clamped form.
      if (spin->property("untouched").isValid()) return;
      text = QString::number(spin->value());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // A non-editable combo with no selection falls back to column 1 (colValue), that is, the
      // text it already had.
      text = combo->isEditable() ? combo->currentText() : (combo->currentIndex() >= 0 ? combo->currentText()
                                                                                      : frame_->Cell(1, index.row()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      // An input that only partly fills its mask is refused with a message, and the cell keeps its
      // old value.
      if (MaskedValueIncomplete(edit)) {
        RefuseIncompleteValue(edit, frame_->Cell(TFrame_Tabela::colMask, index.row()));
        return;
      }
      text = MaskedValue(edit);
    }
    // An unchanged text triggers no commit: no dataset write and no OnValue call.
    if (text == frame_->Cell(TFrame_Tabela::colValue, index.row())) return;
    frame_->SG1EditCellDone(index.row(), text);
  }

 private:
  TFrame_Tabela* frame_;
};

// Vertical gradient from white to light grey. ObjectBoundingMode makes the 0..1 coordinates span
// each label cell from top to bottom.
QBrush LabelBrush() {
  QLinearGradient g(0, 0, 0, 1);
  g.setCoordinateMode(QGradient::ObjectBoundingMode);
  g.setColorAt(0, Qt::white);
  g.setColorAt(1, QColor(214, 214, 214));
  return QBrush(g);
}

}  // namespace

TFrame_Tabela::TFrame_Tabela(QWidget* parent, const QString& name) : platform::TFrame(name, parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  SG1 = new QTableWidget(this);
  SG1->setObjectName(QStringLiteral("SG1"));
  SG1->setColumnCount(colCount);
  // The grid starts with one empty row; LoadTable sets the real count.
  SG1->setRowCount(1);
  SG1->horizontalHeader()->hide();
  SG1->verticalHeader()->hide();
  // Minimum and default section size are both kRowHeight, which pins each row at 22 px.
  SG1->verticalHeader()->setMinimumSectionSize(kRowHeight);
  SG1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  SG1->horizontalHeader()->setStretchLastSection(true);
  SG1->setColumnWidth(colName, 130);
  SG1->setSelectionMode(QAbstractItemView::SingleSelection);
  SG1->setSelectionBehavior(QAbstractItemView::SelectItems);
  SG1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  // Mouse tracking lets MouseMove reach the viewport filter without a pressed button, so
  // lastMouse_ stays current.
  SG1->setMouseTracking(true);
  SG1->setWordWrap(false);
  SG1->setItemDelegate(new TTabelaDelegate(this));
  // The viewport filter records the mouse position for the colour-button hit test. The filter on
  // SG1 itself swaps highlight colours on focus changes.
  SG1->viewport()->installEventFilter(this);
  SG1->installEventFilter(this);
  layout->addWidget(SG1);
  // Columns from colId on carry per-row data only. Just the name and value columns are shown.
  for (int c = colId; c < colCount; ++c) SG1->setColumnHidden(c, true);
  SetSelectionColours(false);

  sqlTabela = new platform::DataSet(nullptr, this);
  sqlTabela->setObjectName(QStringLiteral("sqlTabela"));
  // Records are read in KOLEJ order, which fixes the row order and the group structure.
  sqlTabela->SetSelectSQL(QStringList{QStringLiteral("select *"), QStringLiteral("from OPCJE"),
                                      QStringLiteral("order by KOLEJ")});

  // Reacts only to user toggles of a check-type value cell. `formatting_` filters out the code's
  // own changes. UserRole+2 holds the state last set by SetChecked, so a signal that leaves the
  // check state as recorded (for example a text or colour change) is ignored.
  connect(SG1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (formatting_ || item->column() != colValue) return;
    const int row = item->row();
    if (!IsCheckType(Cell(colType, row))) return;
    const bool nowChecked = item->checkState() == Qt::Checked;
    if (nowChecked == item->data(Qt::UserRole + 2).toBool()) return;
    SG1CheckBoxChange(row);
  });
  connect(SG1, &QTableWidget::cellClicked, this, [this](int row, int col) { CellClicked(row, col); });
}

TFrame_Tabela::~TFrame_Tabela() = default;

QString TFrame_Tabela::Text(int number) const {
  return common::LangText(number);
}

QTableWidgetItem* TFrame_Tabela::Item(int col, int row) const { return SG1->item(row, col); }

// Arguments are (column, row), the reverse of Qt's order. A missing item reads as an empty string.
QString TFrame_Tabela::Cell(int col, int row) const {
  const QTableWidgetItem* it = SG1->item(row, col);
  return it ? it->text() : QString();
}

// The previous `formatting_` value is restored rather than cleared, so calls from inside LoadTable
// or FormatRows keep the flag on for the rest of that pass. The item is created when missing.
void TFrame_Tabela::SetCell(int col, int row, const QString& text) {
  const bool was = formatting_;
  formatting_ = true;
  QTableWidgetItem* it = SG1->item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    SG1->setItem(row, col, it);
  }
  it->setText(text);
  formatting_ = was;
}

// `folder` is joined without a separator, so it must end with one. A missing file leaves its
// pixmap null, and SetGroupIcon then shows no icon.
void TFrame_Tabela::LoadGroupIcons(const QString& folder) {
  const QString collapsed = folder + QStringLiteral("GroupCollapsed.png");
  const QString expanded = folder + QStringLiteral("GroupExpanded.png");
  if (QFileInfo::exists(collapsed)) CollapsedIcon.load(collapsed);
  if (QFileInfo::exists(expanded)) ExpandedIcon.load(expanded);
}

// Resets the grid to one unhidden empty row and disables it. LoadTable enables it again.
void TFrame_Tabela::ClearGrid() {
  formatting_ = true;
  SG1->clearSpans();
  SG1->clearContents();
  SG1->setRowCount(1);
  for (int r = 0; r < SG1->rowCount(); ++r) SG1->setRowHidden(r, false);
  SG1->setEnabled(false);
  formatting_ = false;
  SG1->viewport()->update();
}

QString TFrame_Tabela::DisplayedValue(const QString& stored, const QString& type, const QString& mask) const {
  // A check row shows Text(10001) only for a stored "1"; any other stored text shows Text(10002).
  if (IsCheckType(type)) return stored == QStringLiteral("1") ? Text(10001) : Text(10002);
  if (StartsAsCombo(type)) return ComboTextOfIndex(stored, ComboItems(mask));
  return stored;
}

// Reverses DisplayedValue. Check rows give "1"/"0", combo rows map the shown line back, and other
// types return the shown text unchanged.
QString TFrame_Tabela::StoredValue(int row) const {
  const QString type = Cell(colType, row);
  const QString shown = Cell(colValue, row);
  if (IsCheckType(type)) return IsRowChecked(row) ? QStringLiteral("1") : QStringLiteral("0");
  if (StartsAsCombo(type)) {
    // A value the user has not changed keeps its stored form, also when
    // its index names no line.
    const QTableWidgetItem* it = Item(colValue, row);
    const QVariant raw = it ? it->data(kRawRole) : QVariant();
    // The raw value is kept only while it still displays as the shown text. Once the user picks
    // another line, the shown text is converted anew through ComboIndexOfText.
    if (raw.isValid() && DisplayedValue(raw.toString(), type, Cell(colMask, row)) == shown) return raw.toString();
    return ComboIndexOfText(shown, ComboItems(Cell(colMask, row)));
  }
  return shown;
}

// A cell that is neither checkable nor carries a check state is never counted as checked, whatever
// its text.
bool TFrame_Tabela::IsRowChecked(int row) const {
  const QTableWidgetItem* it = Item(colValue, row);
  return it && (it->flags() & Qt::ItemIsUserCheckable || it->data(Qt::CheckStateRole).isValid()) &&
         it->checkState() == Qt::Checked;
}

void TFrame_Tabela::SetChecked(int row, bool checked) {
  QTableWidgetItem* it = Item(colValue, row);
  if (!it) return;
  const bool was = formatting_;
  formatting_ = true;
  it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  // Mirrors the state into UserRole+2, the reference the `itemChanged` handler compares against.
  it->setData(Qt::UserRole + 2, checked);
  formatting_ = was;
}

bool TFrame_Tabela::IsRowValid(int row) const {
  return IsValueValid(Cell(colValue, row), Cell(colType, row), Cell(colMin, row), Cell(colMax, row),
                      /*maskAsText=*/true);
}

// Only FormatRows paints DisabledColor, so this answer is current only after a FormatRows pass. A
// row without a value item counts as disabled.
bool TFrame_Tabela::IsRowEnabled(int row) const {
  const QTableWidgetItem* it = Item(colValue, row);
  return it && it->background().color() != DisabledColor;
}

void TFrame_Tabela::LoadTable(platform::Transaction& tr, const QString& tableName, bool writeBack,
                              Qt::Alignment nameAlignment, TTableValueEvent onValue, bool emitValues) {
  WriteBack = writeBack;
  NameAlignment = nameAlignment;
  OnValue = std::move(onValue);
  // Every column is unhidden while loading; FormatRows hides the data columns again.
  for (int c = 0; c < SG1->columnCount(); ++c) SG1->setColumnHidden(c, false);
  sqlTabela->Close();
  ClearGrid();
  SG1->setEnabled(true);
  OpenTable(*sqlTabela, tr, tableName, writeBack);

  formatting_ = true;
  SG1->setColumnCount(sqlTabela->FieldCount() - 2);
  SG1->setRowCount(sqlTabela->RecordCount());
  const QFontMetrics fm(SG1->font());
  int widest = 0;
  int row = 0;
  auto field = [this](const char* name) { return sqlTabela->FieldByName(QLatin1String(name)).AsString(); };
  for (sqlTabela->First(); !sqlTabela->Eof(); sqlTabela->Next(), ++row) {
    // The displayed value is derived from the stored WARTOSC, while kRawRole keeps WARTOSC itself.
    const QString type = field("TYP"), mask = field("MASKA"), stored = field("WARTOSC");
    SetCell(colName, row, field("NAZWA"));
    SetCell(colValue, row, DisplayedValue(stored, type, mask));
    Item(colValue, row)->setData(kRawRole, stored);
    SetCell(colId, row, field("ID"));
    SetCell(colType, row, type);
    SetCell(colMask, row, mask);
    SetCell(colMin, row, field("VMIN"));
    SetCell(colMax, row, field("VMAX"));
    SetCell(colSymbol, row, field("SYMBOL"));
    const QString hint = field("OPIS");
    // OPIS becomes the value cell's tooltip when it is not empty.
    if (!hint.isEmpty()) Item(colValue, row)->setToolTip(hint);
    // Check rows take their initial state from a stored "1".
    if (IsCheckType(type)) SetChecked(row, stored == QStringLiteral("1"));
    widest = std::max(widest, fm.horizontalAdvance(field("NAZWA")));
  }
  formatting_ = false;
  // Name column width = widest name + 10 px, plus the icon width and 4 px when a collapsed icon is
  // loaded. Example: names up to 120 px and a 16 px icon give 150.
  SG1->setColumnWidth(colName, widest + 10 + (CollapsedIcon.isNull() ? 0 : CollapsedIcon.width() + 4));
  FormatRows();
  // With `emitValues` set, every non-group row is reported once through OnValue right after
  // loading.
  if (emitValues) EmitValues();
}

void TFrame_Tabela::SetGroupIcon(int row) {
  QTableWidgetItem* it = Item(colName, row);
  if (!it) return;
  // A group shows the collapsed icon when the row right after it is hidden, and the expanded icon
  // otherwise, including for a group in the last row.
  const bool nextHidden = row + 1 < SG1->rowCount() && SG1->isRowHidden(row + 1);
  const QPixmap& icon = nextHidden ? CollapsedIcon : ExpandedIcon;
  it->setData(Qt::DecorationRole, icon.isNull() ? QVariant() : QVariant(icon));
}

void TFrame_Tabela::AddColorButton(int row) {
  // The decoration is built from the cell's colour text at 13 px (kRowHeight - 9). CellClicked
  // hit-tests this area.
  Item(colValue, row)->setData(Qt::DecorationRole, ColorSwatchButton(Cell(colValue, row), kRowHeight - 9));
}

// Restyles the whole grid. `on` resets to true at each "Group" row and turns false after a
// "GroupOnOff" row whose box is unchecked; the rows after that, up to the next Group, are greyed
// and locked. Example: Group, unchecked GroupOnOff, Text, Number, Group, Text greys only the Text
// and Number rows. The GroupOnOff row itself stays editable.
void TFrame_Tabela::FormatRows() {
  formatting_ = true;
  // Hides the data columns again, because LoadTable unhides them.
  for (int c = colValue + 1; c < SG1->columnCount(); ++c) SG1->setColumnHidden(c, true);
  // All spans are cleared and then set again on the current group rows.
  SG1->clearSpans();
  const QFont base = SG1->font();
  QFont bold = base;
  bold.setBold(true);
  bool on = true;
  for (int row = 0; row < SG1->rowCount(); ++row) {
    QTableWidgetItem* label = Item(colName, row);
    QTableWidgetItem* value = Item(colValue, row);
    if (!label || !value) continue;
    // Labels are enabled but neither selectable nor editable.
    label->setFlags(Qt::ItemIsEnabled);
    const QString type = Cell(colType, row);
    if (type == QStringLiteral("Group")) on = true;
    if (type == QStringLiteral("Group")) {
      SetGroupIcon(row);
      // A group's label spans the name and value columns.
      SG1->setSpan(row, colName, 1, 2);
      label->setFont(bold);
      label->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      label->setBackground(QBrush());
      label->setForeground(QBrush(Qt::black));
      // The group's value cell loses any check, icon or editability it had.
      value->setData(Qt::CheckStateRole, QVariant());
      value->setData(Qt::DecorationRole, QVariant());
      value->setFlags(Qt::ItemIsEnabled);
      continue;
    }
    if (SG1->isRowHidden(row)) {
      // Hidden rows keep their state for the rows below them.
    }
    label->setData(Qt::DecorationRole, QVariant());
    label->setBackground(LabelBrush());
    label->setFont(base);
    label->setTextAlignment(NameAlignment | Qt::AlignVCenter);

    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsCheckType(type)) {
      // A check row without a check state takes one from whether its text equals Text(10001).
      if (!value->data(Qt::CheckStateRole).isValid()) SetChecked(row, value->text() == Text(10001));
      value->setText(IsRowChecked(row) ? Text(10001) : Text(10002));
      flags |= Qt::ItemIsUserCheckable;
    } else {
      value->setData(Qt::CheckStateRole, QVariant());
      flags |= Qt::ItemIsEditable;
    }
    if (type == QStringLiteral("ColorRGB") || type == QStringLiteral("ColorRGBA"))
      AddColorButton(row);
    else
      value->setData(Qt::DecorationRole, QVariant());

    if (on) {
      const bool valid = IsRowValid(row);
      label->setForeground(QBrush(Qt::black));
      value->setForeground(QBrush(valid ? Qt::black : Qt::red));
      // Invalid values get red text on InvalidColor; valid ones get the palette's base background.
      value->setBackground(valid ? QBrush(SG1->palette().color(QPalette::Base)) : QBrush(InvalidColor));
    } else {
      label->setForeground(QBrush(QColor(128, 128, 128)));
      value->setForeground(QBrush(QColor(128, 128, 128)));
      value->setBackground(QBrush(DisabledColor));
      // Greyed rows lose the edit and check flags, and IsRowEnabled later reads their grey
      // background.
      flags &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    }
    value->setFlags(flags);
    // Tested only while `on` is true, so a switched-off group stays off until the next Group row.
    if (on && type == QStringLiteral("GroupOnOff")) on = IsRowChecked(row);
  }
  formatting_ = false;
  SG1->viewport()->update();
}

// Rows before the first Group are reported with an empty group symbol. Unlike CommitValue, there
// is no validity check here.
void TFrame_Tabela::EmitValues() {
  if (!OnValue) return;
  QString group;
  for (int row = 0; row < SG1->rowCount(); ++row) {
    if (Cell(colType, row) == QStringLiteral("Group")) {
      group = Cell(colSymbol, row);
      continue;
    }
    OnValue(group, Cell(colSymbol, row), StoredValue(row));
  }
}

// For an invalid row, OnValue still fires, with three empty strings, and nothing is written. The
// group is found by scanning upward to the nearest "Group" row.
void TFrame_Tabela::CommitValue(int row) {
  QString group, symbol, stored;
  if (IsRowValid(row)) {
    for (int r = row; r >= 0; --r)
      if (Cell(colType, r) == QStringLiteral("Group")) {
        group = Cell(colSymbol, r);
        break;
      }
    symbol = Cell(colSymbol, row);
    stored = StoredValue(row);
    // Writes only when write-back was requested, the dataset is open and a record with the row's
    // ID exists. An unreadable ID is looked up as 0.
    if (WriteBack && sqlTabela->Active() &&
        sqlTabela->Locate(QStringLiteral("ID"), platform::StrToIntDef(Cell(colId, row), 0))) {
      sqlTabela->Edit();
      sqlTabela->FieldByName(QStringLiteral("WARTOSC")).SetString(stored);
      sqlTabela->Post();
      // The row's stored form is now what was written.
      if (QTableWidgetItem* it = Item(colValue, row)) it->setData(kRawRole, stored);
    }
  }
  if (OnValue) OnValue(group, symbol, stored);
}

// When the first row after the group is hidden (folded), counts the run of consecutive hidden
// rows. Otherwise counts visible rows up to the next Group. Example: group at row 3, rows 4–6
// visible and row 7 a Group gives 3.
int TFrame_Tabela::CountGroupRows(int groupRow) const {
  const int first = groupRow + 1;
  int n = 0;
  if (first >= SG1->rowCount()) return 0;
  if (SG1->isRowHidden(first)) {
    for (int r = first; r < SG1->rowCount() && SG1->isRowHidden(r); ++r) ++n;
  } else {
    for (int r = first; r < SG1->rowCount() && Cell(colType, r) != QStringLiteral("Group"); ++r)
      if (!SG1->isRowHidden(r)) ++n;
  }
  return n;
}

void TFrame_Tabela::ToggleGroup(int row) {
  const int current = SG1->currentRow();
  const int first = row + 1;
  const int n = CountGroupRows(row);
  // The group is shown again when its first row is hidden, and folded otherwise.
  const bool show = first < SG1->rowCount() && SG1->isRowHidden(first);
  for (int r = first; r < first + n; ++r) SG1->setRowHidden(r, !show);
  // The current cell is restored only if its row is still visible.
  if (current >= 0 && !SG1->isRowHidden(current)) SG1->setCurrentCell(current, std::max(0, SG1->currentColumn()));
  FormatRows();
}

// Records the new state as the reference, swaps the text, and restyles before committing, since a
// "GroupOnOff" toggle can switch the rows below it on or off.
void TFrame_Tabela::SG1CheckBoxChange(int row) {
  QTableWidgetItem* it = Item(colValue, row);
  if (!it) return;
  const bool checked = it->checkState() == Qt::Checked;
  SetChecked(row, checked);
  SetCell(colValue, row, checked ? Text(10001) : Text(10002));
  FormatRows();
  CommitValue(row);
}

void TFrame_Tabela::SG1EditCellDone(int row, const QString& text) {
  const QString type = Cell(colType, row);
  QString value = text;
  // Colour text is normalised through TArgb; the alpha part is kept only for "ColorRGBA".
  if (StartsAsColor(type)) value = common::ArgbToText(common::TextToArgb(text), type == QStringLiteral("ColorRGBA"));
  SetCell(colValue, row, value);
  FormatRows();
  CommitValue(row);
}

void TFrame_Tabela::PickColor(int row) {
  const QString type = Cell(colType, row);
  if (!StartsAsColor(type) || !IsRowEnabled(row) || !common::Form_Color) return;
  SG1->setFocus();
  // ColorSelected writes to the current row, so the row is made current here before the picker
  // opens.
  SG1->setCurrentCell(row, colValue);
  const QRect cell = SG1->visualItemRect(Item(colValue, row));
  // The picker is placed on the cell's rectangle in screen coordinates.
  const QRect screen(SG1->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  common::Form_Color->ShowColorPicker(screen, common::TextToArgb(Cell(colValue, row)),
                                      type == QStringLiteral("ColorRGBA"), window(),
                                      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); },
                                      QString());
}

void TFrame_Tabela::ColorSelected(common::TArgb colour, const QString&) {
  const int row = SG1->currentRow();
  if (row < 0) return;
  SetCell(colValue, row, common::ArgbToText(colour, true));
  CommitValue(row);
  FormatRows();
}

// A click anywhere on a Group row folds or unfolds it. On enabled value cells, colour rows open
// the picker and combo rows open their editor on a single click.
void TFrame_Tabela::CellClicked(int row, int col) {
  const QString type = Cell(colType, row);
  if (type == QStringLiteral("Group")) {
    ToggleGroup(row);
    return;
  }
  if (col != colValue || !IsRowEnabled(row)) return;
  const QRect cell = SG1->visualRect(SG1->model()->index(row, col));
  if (StartsAsColor(type)) {
    // The button sits before the text.
    if (lastMouse_.x() < cell.left() + 2 * (kRowHeight - 9) + 6) PickColor(row);
    return;
  }
  if (StartsAsCombo(type)) SG1->edit(SG1->model()->index(row, col));
}

void TFrame_Tabela::SetSelectionColours(bool focused) {
  QPalette p = SG1->palette();
  // Highlight is blue while the grid has focus and grey otherwise; the inactive colour group is
  // always grey.
  p.setColor(QPalette::Highlight, focused ? QColor(182, 202, 234) : QColor(208, 208, 208));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(208, 208, 208));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  SG1->setPalette(p);
}

// Only observes events: it records the viewport's mouse position (read later by CellClicked) and
// updates the highlight colours. Every event is passed on.
bool TFrame_Tabela::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SG1->viewport() && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress))
    lastMouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  if (watched == SG1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    SetSelectionColours(event->type() == QEvent::FocusIn);
  return platform::TFrame::eventFilter(watched, event);
}

// Rows before the first Group go to an empty section name. The displayed text is written, not the
// stored form. With `allRows` false, rows after an unchecked "GroupOnOff" up to the next Group are
// left out.
void TFrame_Tabela::SaveValuesToIni(common::TIniStrings& ini, bool allRows) {
  ini.Clear();
  bool on = true;
  QString section;
  for (int row = 0; row < SG1->rowCount(); ++row) {
    const QString type = Cell(colType, row);
    if (type == QStringLiteral("Group")) {
      section = Cell(colName, row);
      on = true;
      continue;
    }
    if (on) ini.WriteString(section, Cell(colName, row), Cell(colValue, row));
    if (!allRows && type == QStringLiteral("GroupOnOff")) on = IsRowChecked(row);
  }
}

// Keys that are missing or empty leave their cell unchanged. Loaded values are neither committed
// nor reported. kRawRole is not updated, so StoredValue derives a changed combo text anew.
void TFrame_Tabela::LoadValuesFromIni(const common::TIniStrings& ini) {
  QString section;
  for (int row = 0; row < SG1->rowCount(); ++row) {
    const QString type = Cell(colType, row);
    if (type == QStringLiteral("Group")) {
      section = Cell(colName, row);
      continue;
    }
    const QString key = Cell(colName, row);
    if (!ini.ValueExists(section, key)) continue;
    const QString value = ini.ReadString(section, key, QString());
    if (value.isEmpty()) continue;
    SetCell(colValue, row, value);
    if (IsCheckType(type)) SetChecked(row, value == Text(10001));
  }
  FormatRows();
}

}  // namespace offerdesk

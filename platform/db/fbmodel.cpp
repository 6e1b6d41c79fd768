// Table model over a cached dataset.
#include "platform/db/fbmodel.h"

#include "platform/db/fbinternal.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace platform {

namespace {
// Blob content arrives as a QByteArray and is shown as the "(BLOB)" placeholder instead of raw
// bytes; every other value goes through fbi::ValueText, so grid text matches what a field's
// AsString gives.
QString CellText(const QVariant& v) {
  if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("(BLOB)");
  return fbi::ValueText(v);
}
}  // namespace

// With a null dataset nothing is connected, rowCount stays 0 and data() returns nothing.
DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {
  if (!ds_) return;
  connect(ds_, &DataSet::DataReset, this, &DataSetModel::Reset);
  connect(ds_, &DataSet::RowChanged, this, [this](int row) {
    // Rows outside the model are ignored, and so is a model with no columns, because index(row,
    // -1) would be invalid.
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
  });
  // The dataset has already changed its cache; views ask for data only
  // after the end notification, so announcing both now is enough.
  connect(ds_, &DataSet::RowInserted, this, [this](int row) {
    beginInsertRows({}, row, row);
    endInsertRows();
  });
  connect(ds_, &DataSet::RowRemoved, this, [this](int row) {
    beginRemoveRows({}, row, row);
    endRemoveRows();
  });
  // Builds fieldIndex_ at once, so a dataset that is already active shows its rows without waiting
  // for DataReset.
  Reset();
}

// Changing the columns changes the column count and the field mapping, so a full reset is needed.
// Headers may be shorter than fields, because headerData falls back to the field name.
void DataSetModel::SetColumns(const QStringList& fields, const QStringList& headers) {
  fields_ = fields;
  headers_ = headers;
  Reset();
}

// An empty field list means every field of the dataset, in the dataset's order. With no dataset
// the result is empty.
QStringList DataSetModel::Columns() const { return fields_.isEmpty() && ds_ ? ds_->FieldNames() : fields_; }

// Case-insensitive and first match wins, e.g. "name" finds column "NAME".
int DataSetModel::ColumnOf(const QString& field) const {
  const QStringList cols = Columns();
  for (qsizetype i = 0; i < cols.size(); ++i)
    if (cols[i].compare(field, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// display_ grows on demand. Slots left empty hold an empty std::function, which data() treats as
// "use CellText". Only the changed column is announced, over all rows, so views repaint it.
void DataSetModel::SetDisplayText(int column, DisplayText fn) {
  if (column < 0) return;
  if (size_t(column) >= display_.size()) display_.resize(size_t(column) + 1);
  display_[size_t(column)] = std::move(fn);
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Slots created by growing get left and vertically centred. No signal is emitted, so views pick up
// the change on their next repaint.
void DataSetModel::SetAlignment(int column, Qt::Alignment alignment) {
  if (column < 0) return;
  if (size_t(column) >= align_.size()) align_.resize(size_t(column) + 1, Qt::AlignLeft | Qt::AlignVCenter);
  align_[size_t(column)] = alignment;
}

// Maps each shown column to the dataset's field index by case-insensitive name, or -1 when the
// field is missing. The inner loop has no break, so with duplicate field names the last one wins.
// An inactive dataset leaves the map empty, so FieldIndex gives -1 everywhere.
void DataSetModel::Reset() {
  beginResetModel();
  fieldIndex_.clear();
  if (ds_ && ds_->Active()) {
    const QStringList all = ds_->FieldNames();
    for (const QString& name : Columns()) {
      int idx = -1;
      for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].compare(name, Qt::CaseInsensitive) == 0) idx = int(i);
      fieldIndex_.push_back(idx);
    }
  }
  endResetModel();
}

int DataSetModel::FieldIndex(int column) const {
  return column >= 0 && size_t(column) < fieldIndex_.size() ? fieldIndex_[size_t(column)] : -1;
}

// A valid parent would be a cell, and a table's cells have no children.
int DataSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !ds_ || !ds_->Active()) return 0;
  return ds_->RowCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return int(Columns().size());
}

// Display text comes from the column's function (given the value and row), else CellText. EditRole
// gives the raw value, so editors see the typed value. Alignment is given only for columns set
// through SetAlignment; the rest return nothing, so the view's default applies.
QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  if (!ds_ || !index.isValid()) return {};
  const int f = FieldIndex(index.column());
  if (f < 0) return {};
  const QVariant v = ds_->CellValue(index.row(), f);
  if (role == Qt::DisplayRole) {
    if (size_t(index.column()) < display_.size() && display_[size_t(index.column())])
      return display_[size_t(index.column())](v, index.row());
    return CellText(v);
  }
  if (role == Qt::EditRole) return v;
  if (role == Qt::TextAlignmentRole && size_t(index.column()) < align_.size())
    return QVariant::fromValue(align_[size_t(index.column())]);
  return {};
}

// A non-empty header text is used first, then the field name. For example, with headers {"",
// "Amount"} column 0 shows its field name.
QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o == Qt::Horizontal && role == Qt::DisplayRole) {
    if (section >= 0 && section < headers_.size() && !headers_[section].isEmpty()) return headers_[section];
    const QStringList cols = Columns();
    if (section >= 0 && section < cols.size()) return cols[section];
  }
  return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // A column whose field is missing (-1) is never editable, because setData could not write it.
  if (index.isValid() && !readOnly_ && FieldIndex(index.column()) >= 0) f |= Qt::ItemIsEditable;
  return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!ds_ || !index.isValid() || role != Qt::EditRole || readOnly_) return false;
  const int f = FieldIndex(index.column());
  if (f < 0) return false;
  // If MoveToRow stays on another row, nothing is written. Edit is entered only from Browse, so a
  // row already being inserted or edited keeps its state and values.
  ds_->MoveToRow(index.row());
  if (ds_->CurrentRow() != index.row()) return false;
  if (ds_->State() == DataSetState::Browse) ds_->Edit();
  ds_->Fields(f).SetValue(value);
  return true;
}

void SyncCurrentRow(QAbstractItemView* view, DataSetModel* model) {
  if (!view || !model || !model->GetDataSet()) return;
  DataSet* ds = model->GetDataSet();
  // Keeps the view's current column, clamped into the model. For example, column 5 in a 3-column
  // model becomes column 2. The current index is set only when the row differs, so this does not
  // trigger currentRowChanged back into the dataset for no reason.
  auto showCurrent = [view, model](int row) {
    QItemSelectionModel* sel = view->selectionModel();
    if (!sel) return;
    if (row < 0 || row >= model->rowCount()) {
      sel->clearCurrentIndex();
      return;
    }
    const int col = std::max(0, view->currentIndex().column());
    const QModelIndex idx = model->index(row, std::min(col, std::max(0, model->columnCount() - 1)));
    if (sel->currentIndex().row() != row)
      sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  };
  QObject::connect(ds, &DataSet::CurrentRowChanged, view, showCurrent);
  // A model reset clears the view's current index, so it is put back on the dataset's row.
  QObject::connect(model, &QAbstractItemModel::modelReset, view, [ds, showCurrent] { showCurrent(ds->CurrentRow()); });
  // View to dataset. The early return for the same row breaks the loop with CurrentRowChanged,
  // which calls showCurrent again.
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                   [view, ds, showCurrent](const QModelIndex& current, const QModelIndex&) {
                     if (!current.isValid() || !ds->Active() || current.row() == ds->CurrentRow()) return;
                     try {
                       ds->MoveToRow(current.row());
                     } catch (...) {
                       // The row could not be left (its post failed): the view
                       // goes back to the dataset's row once this signal is done.
                       QMetaObject::invokeMethod(view, [ds, showCurrent] { showCurrent(ds->CurrentRow()); },
                                                 Qt::QueuedConnection);
                       throw;
                     }
                   });
  // Aligns the view once at the start, before any signal arrives.
  showCurrent(ds->CurrentRow());
}

}  // namespace platform

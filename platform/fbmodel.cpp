/*
 * Presents a DataSet as a Qt table model whose columns are a chosen list of field names, with
 * their header texts. The column count follows that list. Rows, cell data and edits report
 * nothing: there are no rows, values are empty and setData refuses every change.
 */
#include "platform/fbmodel.h"

namespace platform {

DataSetModel::DataSetModel(DataSet* ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {}
void DataSetModel::SetColumns(const QStringList& f, const QStringList& h) { fields_ = f; headers_ = h; }
QStringList DataSetModel::Columns() const { return fields_; }
// Gives -1 for a field that is not among the columns; the match is case-sensitive.
int DataSetModel::ColumnOf(const QString& field) const { return int(fields_.indexOf(field)); }
void DataSetModel::SetDisplayText(int, DisplayText) {}
int DataSetModel::rowCount(const QModelIndex&) const { return 0; }
int DataSetModel::columnCount(const QModelIndex&) const { return int(fields_.size()); }
QVariant DataSetModel::data(const QModelIndex&, int) const { return {}; }
QVariant DataSetModel::headerData(int s, Qt::Orientation o, int r) const { return QAbstractTableModel::headerData(s, o, r); }
Qt::ItemFlags DataSetModel::flags(const QModelIndex& i) const { return QAbstractTableModel::flags(i); }
bool DataSetModel::setData(const QModelIndex&, const QVariant&, int) { return false; }
void DataSetModel::Reset() {}
int DataSetModel::FieldIndex(int) const { return -1; }
void SyncCurrentRow(QAbstractItemView*, DataSetModel*) {}

}  // namespace platform

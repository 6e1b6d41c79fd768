#pragma once
// A table model over a cached dataset for the grids: one model row per
// cached row (an unposted new row included), columns chosen by field name.
// The dataset's current row and a view's current index follow each other.
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "platform/db/fbdb.h"

class QAbstractItemView;

namespace platform {

class DataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Display text of one cell; the default shows Field::AsString's form.
  using DisplayText = std::function<QString(const QVariant& value, int row)>;

  explicit DataSetModel(DataSet* ds, QObject* parent = nullptr);
  DataSet* GetDataSet() const { return ds_; }

  // Columns as field names with their headers; empty = every field.
  void SetColumns(const QStringList& fields, const QStringList& headers = {});
  QStringList Columns() const;
  int ColumnOf(const QString& field) const;  // -1 when not shown
  void SetReadOnly(bool ro) { readOnly_ = ro; }
  void SetDisplayText(int column, DisplayText fn);
  // Alignment of a column's cells (left and vertically centred unless set).
  void SetAlignment(int column, Qt::Alignment alignment);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Moves the dataset to the row, puts it into edit state and sets the field.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  void Reset();
  int FieldIndex(int column) const;
  QPointer<DataSet> ds_;
  QStringList fields_, headers_;
  std::vector<int> fieldIndex_;
  std::vector<DisplayText> display_;
  std::vector<Qt::Alignment> align_;
  bool readOnly_ = false;
};

// Keeps a view's current row and the dataset's current row in step both ways.
// Call after the view got the model (it uses the view's selection model).
void SyncCurrentRow(QAbstractItemView* view, DataSetModel* model);

}  // namespace platform

#pragma once
// The data-bound grid of the catalogue lists: a table view over a dataset
// model with whole-row selection, no editing in the cells, a pop-up menu
// that first selects the row under the pointer, an optional one row per
// wheel step, a double click reported with its cell, and the two selection
// looks (focused and not focused).
#include <QHash>
#include <QImage>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

class QMenu;

namespace platform {

class DataSet;
class DataSetModel;

class TDBGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TDBGrid(const QString& name, QWidget* parent = nullptr);

  // Binds the grid to a model over a dataset and keeps the current rows in step.
  void SetDataSource(DataSetModel* model);
  DataSetModel* DataSource() const { return model_; }

  // The pop-up menu shown on a right click (after the row under the pointer is selected).
  void SetPopupMenu(QMenu* menu) { popup_ = menu; }
  QMenu* PopupMenu() const { return popup_; }
  // One turn step of the wheel scrolls exactly one row.
  void SetOneRowPerWheelStep(bool on) { oneRowPerStep_ = on; }

  // Column layout: width in pixels (0 = stretched over the free width).
  void SetColumnWidths(const QList<int>& widths);

  // The selection drawn as a vertical gradient in the focused or the unfocused colours.
  void SetActiveLook(bool active);
  bool ActiveLook() const { return active_; }

  // Right click: selects the data row under the point (none on the header or
  // below the rows) and answers whether one was there. Shows no menu.
  bool SelectRowAt(const QPoint& viewportPos);

  // Double click on a data cell: row and column of the model (the header row is never reported).
  std::function<void(int row, int column)> OnDblClickCell;
  // Runs before the pop-up menu is shown.
  std::function<void()> OnBeforePopup;

 protected:
  void wheelEvent(QWheelEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  DataSetModel* model_ = nullptr;
  QMenu* popup_ = nullptr;
  bool oneRowPerStep_ = false;
  bool active_ = false;
  int wheelRest_ = 0;
};

// Paints a blob column's bytes as a picture at its own size, centred and cut
// to the cell (no stretching). Decoded pictures are kept per content.
class TPictureCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  mutable QHash<QByteArray, QImage> cache_;
};

// Paints a text cell as the standard delegate does (background, selection,
// focus, the text elided at the right and aligned as the model says), with
// the laid-out text kept per text, width and font: a list shown again, or
// a row repainted, is not laid out again.
class TTextCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  mutable QHash<QString, QStaticText> laidOut_;
};

}  // namespace platform

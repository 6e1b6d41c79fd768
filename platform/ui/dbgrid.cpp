/*
 * Sets up a table view over a dataset model for browsing rows read-only, one whole row selected at
 * a time. Its event overrides turn the wheel into row steps, report double clicks with their cell,
 * and select the row under the pointer before showing the pop-up menu. The two cell delegates
 * paint pictures and text, and keep what they decode or lay out in hashes keyed by content. Each
 * hash is cleared whole once it grows past a set size.
 */
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/db/fbmodel.h"

namespace platform {

namespace {

QBrush VerticalGradient(const QColor& from, const QColor& to) {
  QLinearGradient g(0, 0, 0, 1);
  // ObjectMode gives coordinates from 0 to 1 within the filled rectangle, so the gradient runs
  // from the top to the bottom of each cell, whatever the row height.
  g.setCoordinateMode(QGradient::ObjectMode);  // spans each cell it fills
  g.setColorAt(0, from);
  g.setColorAt(1, to);
  return QBrush(g);
}

}  // namespace

TDBGrid::TDBGrid(const QString& name, QWidget* parent) : QTableView(parent) {
  setObjectName(name);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setWordWrap(false);
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  // The row height is the font height plus 6 pixels, and Fixed mode keeps every row at it.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsMovable(false);
  // The grid starts in the unfocused look; only SetActiveLook switches looks.
  SetActiveLook(false);
}

void TDBGrid::SetDataSource(DataSetModel* model) {
  model_ = model;
  setModel(model);
  if (model) {
    // The model is made read-only each time it is bound; a null model only clears the view.
    model->SetReadOnly(true);
    SyncCurrentRow(this, model);
  }
}

void TDBGrid::SetColumnWidths(const QList<int>& widths) {
  QHeaderView* h = horizontalHeader();
  // Stretching of the last section is turned off, so only zero entries stretch. Example: {80, 0,
  // 120} gives 80 pixels, then the free width, then 120. Columns past the list keep their mode.
  h->setStretchLastSection(false);
  for (int i = 0; i < widths.size(); ++i) {
    if (widths[i] > 0) {
      h->setSectionResizeMode(i, QHeaderView::Interactive);
      h->resizeSection(i, widths[i]);
    } else {
      h->setSectionResizeMode(i, QHeaderView::Stretch);
    }
  }
}

void TDBGrid::SetActiveLook(bool active) {
  active_ = active;
  QPalette p = palette();
  const QBrush b = active ? VerticalGradient(QColor(0xDB, 0xE9, 0xF9), QColor(0xA6, 0xCA, 0xF0))
                          : VerticalGradient(QColor(0xE9, 0xE9, 0xE9), QColor(0xCA, 0xCA, 0xCA));
  // Both Active and Inactive groups get the brush, so the selection keeps the chosen look when the
  // window loses focus.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setBrush(g, QPalette::Highlight, b);
    p.setColor(g, QPalette::HighlightedText, Qt::black);
  }
  setPalette(p);
  // The viewport is repainted so the selected row shows the new look at once.
  viewport()->update();
}

bool TDBGrid::SelectRowAt(const QPoint& viewportPos) {
  const QModelIndex idx = indexAt(viewportPos);
  if (!idx.isValid()) return false;
  setCurrentIndex(idx);
  return true;
}

void TDBGrid::wheelEvent(QWheelEvent* e) {
  if (!oneRowPerStep_ || e->angleDelta().y() == 0) {
    QTableView::wheelEvent(e);
    return;
  }
  // Whole notches of 120 each move one row; finer wheels add up to a notch.
  wheelRest_ += e->angleDelta().y();
  // Example: touchpad deltas of 40, 40 and 50 give rests of 40, 80 and 130, so one step with 10
  // left over. Integer division keeps the sign: -130 gives -1 step with -10 left over.
  const int steps = wheelRest_ / 120;
  wheelRest_ -= steps * 120;
  // Per-item scrolling makes one scroll-bar unit one row. A positive delta (wheel turned away from
  // the user) lowers the value and so scrolls up.
  if (steps != 0) verticalScrollBar()->setValue(verticalScrollBar()->value() - steps);
  // Accepted so the wheel event does not go on to the parent.
  e->accept();
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // The base handling runs first, for every button; only a left double click on a cell is
  // reported.
  QTableView::mouseDoubleClickEvent(e);
  if (e->button() != Qt::LeftButton) return;
  const QModelIndex idx = indexAt(e->position().toPoint());
  if (idx.isValid() && OnDblClickCell) OnDblClickCell(idx.row(), idx.column());
}

void TDBGrid::contextMenuEvent(QContextMenuEvent* e) {
  // Delivered through the viewport: the position is the viewport's.
  if (e->reason() == QContextMenuEvent::Mouse) SelectRowAt(e->pos());
  if (!popup_) return;
  // The menu's actions follow the selected row before they are shown.
  if (OnBeforePopup) OnBeforePopup();
  // exec blocks until the menu closes.
  popup_->exec(e->globalPos());
  e->accept();
}

void TPictureCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  // With the text cleared and HasDisplay removed, the style draws only the background, selection
  // and focus.
  opt.text.clear();
  opt.features &= ~QStyleOptionViewItem::HasDisplay;
  const QWidget* w = option.widget;
  (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  // EditRole holds the raw bytes of the column.
  const QByteArray bytes = index.data(Qt::EditRole).toByteArray();
  if (bytes.isEmpty()) return;
  auto it = cache_.constFind(bytes);
  if (it == cache_.constEnd()) {
    // The cache is cleared whole past 200 entries, to bound memory. Bytes that do not decode are
    // stored as a null image, so they are not decoded again.
    if (cache_.size() > 200) cache_.clear();
    it = cache_.insert(bytes, QImage::fromData(bytes));
  }
  const QImage& image = *it;
  if (image.isNull()) return;
  const QRect cell = option.rect;
  // A picture larger than the cell gets a negative offset and is cut by the clip below.
  const QRect target(cell.x() + (cell.width() - image.width()) / 2, cell.y() + (cell.height() - image.height()) / 2,
                     image.width(), image.height());
  painter->save();
  painter->setClipRect(cell);
  painter->drawImage(target, image);
  painter->restore();
}

}  // namespace platform

namespace platform {

void TTextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* w = opt.widget;
  QStyle* style = w ? w->style() : QApplication::style();
  const QString text = opt.text;
  // Background, selection and focus frame by the style; the text below.
  opt.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  if (text.isEmpty()) return;
  // Example: a focus margin of 2 gives 3, so a cell 100 wide leaves 94 for the text.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
  const QRect r = opt.rect.adjusted(margin, 0, -margin, 0);
  if (r.width() <= 0) return;
  // The zero characters keep the parts apart, so that text "a1" at width 2 and text "a" at width
  // 12 give different keys.
  const QString key = text + QChar(0) + QString::number(r.width()) + QChar(0) + opt.font.key();
  auto it = laidOut_.find(key);
  if (it == laidOut_.end()) {
    // The whole cache is dropped at 4096 entries rather than evicting one at a time.
    if (laidOut_.size() >= 4096) laidOut_.clear();
    const QFontMetrics fm(opt.font);
    QString shown = text;
    // Line breaks become spaces so that a multi-line value stays on one line.
    shown.replace(QChar(u'\n'), QChar(u' ')).replace(QChar(u'\r'), QChar(u' '));
    // Elided to the width before it is stored; the width is in the key, so a resized column lays
    // the text out anew.
    QStaticText st(fm.elidedText(shown, opt.textElideMode, r.width()));
    st.setTextFormat(Qt::PlainText);
    st.prepare(QTransform(), opt.font);
    it = laidOut_.insert(key, st);
  }
  const QSizeF size = it->size();
  qreal x = r.left();
  // Example: r at left 3 and 100 wide, text 40 wide; centred gives x = 33, and right-aligned gives
  // 3 + 99 + 1 - 40 = 63.
  if (opt.displayAlignment & Qt::AlignHCenter) x = r.left() + (r.width() - size.width()) / 2;
  else if (opt.displayAlignment & Qt::AlignRight) x = r.right() + 1 - size.width();
  const qreal y = r.top() + (r.height() - size.height()) / 2;
  // Disabled takes precedence; otherwise the window's active state picks Normal or Inactive,
  // matching how the style drew the background.
  const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                           : QPalette::Inactive;
  painter->save();
  painter->setFont(opt.font);
  painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                : QPalette::Text));
  // Clipped to the whole cell so long text cannot spill into its neighbours.
  painter->setClipRect(opt.rect);
  painter->drawStaticText(QPointF(x, y), *it);
  painter->restore();
}

}  // namespace platform

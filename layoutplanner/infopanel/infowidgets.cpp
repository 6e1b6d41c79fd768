/*
 * Builds the controls of the information panel page. TMemoDropDown pairs a read-only line with a
 * floating frame that holds six tag buttons, a plain-text memo and an OK button. The frame is
 * moved into the top window each time it drops down, and an application-wide event filter closes
 * it on an outside click or Escape. TToolSelector fills its menu from its values, drawing each
 * with AlignmentIcon, and reports a choice through Select. TPictureBox and TInfoPanel draw the
 * preview, and ExecuteFontDialog goes through FontDialogHook whenever one is set.
 */
#include "layoutplanner/infopanel/infowidgets.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/fontdialog.h"
#include "common/minihtml.h"
#include "common/pictures.h"

namespace layoutplanner {

// ---------------------------------------------------------------------------
// The drop-down memo

TMemoDropDown::TMemoDropDown(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  line_ = new QLineEdit(this);
  line_->setReadOnly(true);
  // The filter on the line turns a double-click into DropDown; see eventFilter.
  line_->installEventFilter(this);
  dropButton_ = new QToolButton(this);
  dropButton_->setArrowType(Qt::DownArrow);
  dropButton_->setFixedWidth(22);
  h->addWidget(line_, 1);
  h->addWidget(dropButton_);
  // The arrow toggles the panel: a click while it shows closes it, any other click opens it.
  connect(dropButton_, &QToolButton::clicked, this, [this] { IsDroppedDown() ? CloseUp() : DropDown(); });

  // The panel gets no parent here, so it is not laid out inside this widget; DropDown gives it the
  // top window as parent, and the destructor deletes it whichever parent it has by then.
  panel_ = new QFrame(nullptr);
  panel_->setObjectName(name + QStringLiteral("DropDown"));
  panel_->setFrameShape(QFrame::Box);
  panel_->setAutoFillBackground(true);
  auto* v = new QVBoxLayout(panel_);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  header_ = new QWidget(panel_);
  auto* hh = new QHBoxLayout(header_);
  hh->setContentsMargins(0, 0, 0, 0);
  hh->setSpacing(0);
  // kTags and kHints run in step: index i gives button i its icon and tool tip, and is also the
  // index HeaderButtonClick sends.
  static const common::THtmlTag kTags[] = {common::THtmlTag::Bold,     common::THtmlTag::Italic,
                                           common::THtmlTag::Underline, common::THtmlTag::Link,
                                           common::THtmlTag::FontColor, common::THtmlTag::FontBg};
  static const char* kHints[] = {"Bold", "Italic", "Underline", "Link", "Text colour", "Background colour"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QToolButton(header_);
    b->setObjectName(name + QStringLiteral("HeaderButton") + QString::number(i));
    b->setIcon(QIcon(common::HtmlToolIcon(kTags[i])));
    b->setToolTip(QString::fromLatin1(kHints[i]));
    b->setFixedSize(24, 24);
    // NoFocus means clicking a button leaves keyboard focus where it was, normally in the memo.
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, i] { emit HeaderButtonClick(i); });
    hh->addWidget(b);
    headerButtons_ << b;
  }
  hh->addStretch(1);
  memo_ = new QPlainTextEdit(panel_);
  memo_->setObjectName(name + QStringLiteral("Memo"));
  auto* footer = new QHBoxLayout();
  auto* ok = new QPushButton(QStringLiteral("OK"), panel_);
  ok->setObjectName(name + QStringLiteral("OK"));
  footer->addStretch(1);
  footer->addWidget(ok);
  v->addWidget(header_);
  v->addWidget(memo_, 1);
  v->addLayout(footer);
  connect(ok, &QPushButton::clicked, this, [this] { CloseUp(); });
  // The one-line view is refreshed before MemoChange goes out, so listeners read a line that
  // matches the memo.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    ShowLine();
    emit MemoChange();
  });
  panel_->hide();
  // Every object's events pass through this filter, so a press anywhere can close the panel; the
  // destructor removes it first.
  qApp->installEventFilter(this);
}

TMemoDropDown::~TMemoDropDown() {
  qApp->removeEventFilter(this);
  delete panel_;
}

QToolButton* TMemoDropDown::HeaderButton(int index) const {
  // An index outside the list gives nullptr.
  return index >= 0 && index < headerButtons_.size() ? headerButtons_[index] : nullptr;
}

// With no buttons this falls back to 24, the fixed size each button is given.
int TMemoDropDown::DropDownButtonWidth() const { return headerButtons_.isEmpty() ? 24 : headerButtons_[0]->width(); }
int TMemoDropDown::DropDownHeaderHeight() const { return header_->height() + 2; }

QString TMemoDropDown::Text() const { return memo_->toPlainText(); }

void TMemoDropDown::SetText(const QString& text) {
  memo_->setPlainText(text);
  ShowLine();
}

QStringList TMemoDropDown::Lines() const {
  const QString t = memo_->toPlainText();
  // An empty memo gives no lines rather than one empty line; "a\nb" gives two.
  return t.isEmpty() ? QStringList() : t.split(u'\n');
}

// The lines are joined with spaces, so "a\nb" shows as "a b".
void TMemoDropDown::ShowLine() { line_->setText(Lines().join(u' ')); }

bool TMemoDropDown::IsDroppedDown() const { return panel_->isVisible(); }

void TMemoDropDown::DropDown() {
  QWidget* top = window();
  // The panel is reparented only when the window differs; setParent hides a widget, and show
  // follows below.
  if (panel_->parentWidget() != top) panel_->setParent(top);
  // The panel opens just under this widget, in the top window's coordinates, at least 320 pixels
  // wide and dropDownHeight_ tall.
  const QPoint at = mapTo(top, QPoint(0, height()));
  const int w = std::max(width(), 320);
  panel_->setGeometry(at.x(), at.y(), w, dropDownHeight_);
  // raise lays the panel over its sibling controls in the window.
  panel_->raise();
  panel_->show();
  memo_->setFocus();
}

void TMemoDropDown::CloseUp() {
  // A call while the panel is closed returns here, so it does not pull focus to the line.
  if (!panel_->isVisible()) return;
  panel_->hide();
  line_->setFocus();
}

bool TMemoDropDown::eventFilter(QObject* watched, QEvent* event) {
  // The double-click is consumed so the line does not also act on it.
  if (watched == line_ && event->type() == QEvent::MouseButtonDblClick) {
    DropDown();
    return true;
  }
  // A click anywhere else in the window closes the drop-down, as a list that
  // drops down closes.
  if (event->type() == QEvent::MouseButtonPress && panel_->isVisible()) {
    // Presses on the panel, inside it or in another window leave it open. The drop button is
    // excluded too, otherwise its press would close the panel and its click would open it again.
    // The press is not consumed and still reaches its target.
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == panel_->window() && w != panel_ && !panel_->isAncestorOf(w) && w != dropButton_)
      CloseUp();
  }
  // Escape only counts while the memo receives it, and it is consumed so it goes no further.
  if (event->type() == QEvent::KeyPress && watched == memo_) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      CloseUp();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Tool selectors

QIcon AlignmentIcon(const QString& value) {
  // Draws a grey frame with black bars for the value. For "RB": x = 18 − 8 = 10 and y0 = 18 − 6 =
  // 12, so two bars at y 12 and 15, the last 6 wide. For "C": three 14-wide bars from x 3 and y 4.
  QPixmap pm(20, 20);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, 19, 19);
  // An empty value reads as 'L' and a missing second character as 'T'.
  const QChar hc = value.isEmpty() ? u'L' : value[0];
  const QChar vc = value.size() > 1 ? value[1] : u'T';
  // Nine-position values get two short bars, three-position values three long ones.
  const int lineWidth = value.size() > 1 ? 8 : 14;
  const int x = hc == u'L' ? 2 : hc == u'C' ? (20 - lineWidth) / 2 : 18 - lineWidth;
  const int lines = value.size() > 1 ? 2 : 3;
  const int block = lines * 3;
  const int y0 = value.size() == 1 ? 4 : vc == u'T' ? 2 : vc == u'C' ? (20 - block) / 2 : 18 - block;
  // The last bar is 2 pixels shorter, like the ragged end of a paragraph.
  for (int i = 0; i < lines; ++i) p.fillRect(x, y0 + i * 3, i == lines - 1 ? lineWidth - 2 : lineWidth, 2, Qt::black);
  return QIcon(pm);
}

TToolSelector::TToolSelector(const QString& name, const QStringList& values, QWidget* parent)
    : QToolButton(parent), values_(values) {
  setObjectName(name);
  // InstantPopup opens the menu on any click of the button.
  setPopupMode(QToolButton::InstantPopup);
  setIconSize(QSize(20, 20));
  auto* menu = new QMenu(this);
  for (int i = 0; i < values_.size(); ++i) {
    QAction* a = menu->addAction(AlignmentIcon(values_[i]), values_[i]);
    // Each action captures its own index and goes through ChooseItem, so a menu choice emits
    // Select.
    connect(a, &QAction::triggered, this, [this, i] { ChooseItem(i); });
  }
  setMenu(menu);
  // The first item is shown at start without emitting Select.
  SetItemIndex(0);
}

void TToolSelector::SetItemIndex(int index) {
  // The index is stored as given; for one outside the list ItemValue gives an empty text for the
  // icon and tool tip.
  index_ = index;
  setIcon(AlignmentIcon(ItemValue(index)));
  setToolTip(ItemValue(index));
}

void TToolSelector::ChooseItem(int index) {
  // An index outside the list is ignored, and nothing is emitted.
  if (index < 0 || index >= values_.size()) return;
  SetItemIndex(index);
  emit Select(index);
}

// ---------------------------------------------------------------------------
// Preview

TPictureBox::TPictureBox(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  // The Ignored policy lets the layout give the box any size regardless of the picture; the
  // picture is scaled to whatever it gets.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void TPictureBox::SetPicture(const QImage& picture) {
  picture_ = picture;
  update();
}

QRect TPictureBox::PlaceProportional(const QSize& picture, const QSize& box) {
  // An empty picture or box gives a null rectangle, so nothing is drawn.
  if (picture.isEmpty() || box.isEmpty()) return {};
  // The picture is scaled up or down to fit. For example, a 400x200 picture in a 100x100 box lands
  // at (0, 25), 100x50.
  const QSize s = picture.scaled(box, Qt::KeepAspectRatio);
  return QRect((box.width() - s.width()) / 2, (box.height() - s.height()) / 2, s.width(), s.height());
}

void TPictureBox::paintEvent(QPaintEvent*) {
  // A null picture leaves the box unpainted.
  if (picture_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(PlaceProportional(picture_.size(), size()), picture_);
}

TInfoPanel::TInfoPanel(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  auto* v = new QVBoxLayout(this);
  v->setSpacing(2);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("ASInfoPanel2Caption"));
  // PlainText keeps a name that looks like markup from being read as rich text.
  caption_->setTextFormat(Qt::PlainText);
  html_ = new common::THtmlLabel(QStringLiteral("ASInfoPanel2"), this);
  html_->setWordWrap(true);
  v->addWidget(caption_);
  v->addWidget(html_, 1);
  SetPadding(4);
}

void TInfoPanel::SetFillColour(common::TArgb colour) {
  // paintEvent reads this as ARGB through fromRgba, so its alpha is the panel's opacity.
  fill_ = colour;
  update();
}

void TInfoPanel::SetPadding(int padding) { layout()->setContentsMargins(padding, padding, padding, padding); }

void TInfoPanel::SetCaption(const QString& text, const QFont& font, const QColor& colour, int position) {
  caption_->setText(text);
  caption_->setFont(font);
  QPalette pal = caption_->palette();
  pal.setColor(QPalette::WindowText, colour);
  caption_->setPalette(pal);
  // 1 is centre, 2 is right, and any other value is left.
  const Qt::Alignment h = position == 1 ? Qt::AlignHCenter : position == 2 ? Qt::AlignRight : Qt::AlignLeft;
  caption_->setAlignment(h | Qt::AlignTop);
}

void TInfoPanel::SetHtml(const QStringList& lines, const QFont& font, int position) {
  html_->setFont(font);
  // The position splits into a column (position % 3) and a row (position / 3). For example, 5
  // gives column 2 and row 1: right, vertically centred. A negative position gives top left.
  const int col = position >= 0 ? position % 3 : 0;
  const int row = position >= 0 ? position / 3 : 0;
  const Qt::Alignment h = col == 1 ? Qt::AlignHCenter : col == 2 ? Qt::AlignRight : Qt::AlignLeft;
  const Qt::Alignment v = row == 1 ? Qt::AlignVCenter : row == 2 ? Qt::AlignBottom : Qt::AlignTop;
  html_->setAlignment(h | v);
  html_->SetHtmlText(lines);
}

void TInfoPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(fill_));
  // Only the rounded background is painted here; the caption and the text paint themselves on top
  // of it.
  p.drawRoundedRect(QRectF(rect()), 4, 4);
}

// ---------------------------------------------------------------------------
// The font dialog

std::function<bool(QWidget*, common::TFontSpec&)> FontDialogHook;

bool ExecuteFontDialog(QWidget* parent, common::TFontSpec& font) {
  // A set hook replaces the dialog completely.
  if (FontDialogHook) return FontDialogHook(parent, font);
  return common::ExecuteFontDialog(parent, font);
}

QChar PolishAOgonek(int key, Qt::KeyboardModifiers modifiers, bool capsLock, const QString& text) {
  // Only A with Alt or the group switch qualifies, and only when the key brought no printable text
  // of its own.
  if (key != Qt::Key_A || !(modifiers & (Qt::AltModifier | Qt::GroupSwitchModifier))) return {};
  for (QChar ch : text)
    if (ch.isPrint()) return {};
  // Caps Lock and Shift cancel each other: either one alone gives the capital letter.
  const bool capital = capsLock != static_cast<bool>(modifiers & Qt::ShiftModifier);
  return capital ? QChar(0x0104) : QChar(0x0105);
}

}  // namespace layoutplanner

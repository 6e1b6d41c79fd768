/*
 * Edits the customer program's look, a store of key/name/value settings with a matching store of
 * types, and shows it live on the preview pages borrowed from Form_Interface2. FormShow creates
 * LookValues, LookTypes and LookEnums, fills them from the sqlInterfejs dataset, lists the keys
 * from sqlKlasy and wires the preview's callbacks; FormClose unwires them, rolls back and frees
 * the stores, so every edit must happen between the two. Choosing a key (from the combo box or by
 * clicking a preview element) fills the property grid SG1, whose cell editors and buttons, through
 * the delegate, write each accepted value into LookValues and apply it to the preview. OK writes
 * the rows back and commits; Open and Save exchange the look with a file.
 */
#include "offerdesk/look/Unit_interface.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/fontdialog.h"
#include "common/pictures.h"
#include "offerdesk/resources.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/editsave.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "offerdesk/look/looklog.h"
#include "offerdesk/look/lookstore.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/dialogs.h"
#include "platform/db/fbdb.h"
#include "platform/ui/imagelist.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// Set by the constructor; the destructor clears it only while it still points at this window.
TForm_Interface* Form_Interface = nullptr;
// When set, it replaces common::ExecuteFontDialog for font cells: it gets the font to edit and
// answers whether the user accepted it.
std::function<bool(QWidget*, common::TFontSpec&)> LookFontDialogHook;

namespace {

// Every row is this high; the swatch (12) and the font button (14) are derived from it.
constexpr int kRowHeight = 19;
// Range of the spin editor of Integer and Byte rows: -500 to 500.
constexpr int kSpinMax = 500;
constexpr int kButtonRole = Qt::UserRole + 1;  // which cell button a value cell carries
constexpr int kSwatchRole = Qt::UserRole + 2;  // the swatch picture of a colour cell

// Any type text containing TColor counts, so every type built on that name takes the swatch, the
// picker and the "null" handling.
bool IsColorRowType(const QString& type) { return type.contains(QLatin1String("TColor")); }

// A blue square with a yellow border around the selected preview element;
// it never takes a click.
class TSelectionHandle : public QFrame {
 public:
  // Disabled and transparent for the mouse so a click reaches the preview element below; it is
  // hidden until ShowSelectionHandles places it.
  TSelectionHandle(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name);
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(7, 7);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 255));
    p.setPen(QColor(255, 255, 0));
    // The frame is drawn inside the 7×7 square: rect adjusted by -1 puts a one-pixel pen on its
    // outermost pixels.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// The rectangle of the "…" button at the right of a font cell.
QRect FontButtonRect(const QRect& cell) {
  // s = 14; for a cell whose right edge is at x 199 and height 19 the button is at x 184, two
  // pixels below the cell's top, 14×14.
  const int s = kRowHeight - 5;
  return QRect(cell.right() - s - 1, cell.top() + (cell.height() - s) / 2, s, s);
}

}  // namespace

// The property grid's painting and cell editors.
class TLookGridDelegate : public QStyledItemDelegate {
 public:
  // Parented to the grid so it goes with it; f_ gives it the form's cells and handlers.
  explicit TLookGridDelegate(TForm_Interface* form) : QStyledItemDelegate(form->SG1), f_(form) {}

  // Where the style puts the cell's decoration, which initStyleOption made the swatch; this is the
  // area a click must hit to open the colour picker.
  QRect SwatchRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, w);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int row = index.row();
    // Group rows are recognised by the text of the hidden type column, not by an item flag.
    const bool group = f_->Cell(TForm_Interface::colType, row) == QLatin1String("GROUP");
    if (group) {
      painter->fillRect(opt.rect, QColor(0xE4, 0xE4, 0xE4));
      opt.font.setBold(true);
    } else if (opt.state & QStyle::State_Selected) {
      // The grid's selection: a vertical gradient, brighter while the grid has the focus.
      const bool focused = f_->SG1->hasFocus() || f_->SG1->Editing();
      QLinearGradient g(opt.rect.topLeft(), opt.rect.bottomLeft());
      g.setColorAt(0, focused ? QColor(0xDB, 0xE9, 0xF9) : QColor(0xE9, 0xE9, 0xE9));
      g.setColorAt(1, focused ? QColor(0xA6, 0xCA, 0xF0) : QColor(0xCA, 0xCA, 0xCA));
      painter->fillRect(opt.rect, g);
    }
    // The selection and focus states are dropped after the background is filled so the style draws
    // no highlight of its own over it, and text is always black.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    opt.backgroundBrush = Qt::NoBrush;
    opt.palette.setColor(QPalette::Text, Qt::black);
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    // The font button is painted over the cell after its text, at the same place editorEvent tests
    // for clicks.
    if (index.column() == TForm_Interface::colValue && f_->ButtonOf(row) == TForm_Interface::CellButton::Font) {
      QStyleOptionButton b;
      b.rect = FontButtonRect(option.rect);
      b.text = QString(QChar(0x2026));
      b.state = QStyle::State_Enabled | QStyle::State_Raised;
      b.palette = option.palette;
      style->drawControl(QStyle::CE_PushButton, &b, painter, w);
    }
  }

  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();
    if (index.column() == TForm_Interface::colName) {
      // Only the last part of a property path is shown.
      const QString path = option->text;
      // lastIndexOf gives -1 when there is no dot, so mid(0) keeps the whole name;
      // "Panel.Font.Color" shows as "Color".
      option->text = path.mid(path.lastIndexOf(u'.') + 1);
    } else if (index.column() == TForm_Interface::colValue) {
      // A font row shows the word "font" instead of its stored text.
      if (f_->Cell(TForm_Interface::colType, row) == QLatin1String("TFont")) option->text = QStringLiteral("font");
      const QPixmap swatch = f_->SwatchOf(row);
      // The swatch goes in as a decoration, so the style lays it out to the left of the value's
      // text.
      if (!swatch.isNull()) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon(swatch);
        option->decorationSize = swatch.size();
      }
    }
  }

  // A left press inside a cell's button area runs the form's button handler and is consumed, so no
  // editor opens; any other event goes to the default handling.
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (event->type() == QEvent::MouseButtonPress && index.column() == TForm_Interface::colValue) {
      auto* me = static_cast<QMouseEvent*>(event);
      const int row = index.row();
      const TForm_Interface::CellButton kind = f_->ButtonOf(row);
      // Rows without a button get an empty rectangle, which contains no point.
      const QRect hit = kind == TForm_Interface::CellButton::Font ? FontButtonRect(option.rect)
                        : kind == TForm_Interface::CellButton::Swatch ? SwatchRect(option, index)
                                                                       : QRect();
      if (me->button() == Qt::LeftButton && hit.contains(me->position().toPoint())) {
        f_->SG1_OnButtonClick(row);
        return true;
      }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

  // Only the value column is edited. Group and font rows get no editor (fonts are changed through
  // the dialog); Integer and Byte rows get a spin box, enum types a combo box of their values, all
  // others, colour rows included, a line edit.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (index.column() != TForm_Interface::colValue) return nullptr;
    const QString type = f_->Cell(TForm_Interface::colType, index.row());
    if (type == QLatin1String("GROUP") || type == QLatin1String("TFont")) return nullptr;
    if (type == QLatin1String("Integer") || type == QLatin1String("Byte")) {
      auto* spin = new QSpinBox(parent);
      spin->setRange(-kSpinMax, kSpinMax);
      spin->setFrame(false);
      return spin;
    }
    if (f_->LookEnums && IsLookEnumType(*f_->LookEnums, type)) {
      auto* combo = new QComboBox(parent);
      combo->addItems(LookEnumValues(*f_->LookEnums, type));
      combo->setFrame(false);
      // Choosing a value ends the edit at once, as a drop-down list does.
      connect(combo, &QComboBox::activated, combo, [this, combo] {
        // createEditor is const but the signals are not; the lambda runs later, after the combo
        // box was handed over as the editor.
        auto* self = const_cast<TLookGridDelegate*>(this);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
      });
      return combo;
    }
    // No length limit here: a longer text, typed or pasted, is refused with
    // a message when the edit ends instead of being cut without a word.
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString value = f_->Cell(TForm_Interface::colValue, index.row());
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // A text that is not a number starts the spin box at 0.
      spin->setValue(platform::StrToIntDef(value, 0));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Matching ignores case and the last match wins; with none, index -1 leaves the combo box
      // without a choice.
      int at = -1;
      for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(value, Qt::CaseInsensitive) == 0) at = i;
      combo->setCurrentIndex(at);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->setText(value);
    }
  }

  static QString EditorText(QWidget* editor) {
    // cleanText is the number without any prefix or suffix the spin box shows.
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) return spin->cleanText();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
    return {};
  }

  // Only line edits can show a rewritten value; spin and combo boxes keep theirs.
  static void SetEditorText(QWidget* editor, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(text);
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    const int row = index.row();
    QString value = EditorText(editor);
    // An unchanged text ends the edit without writing, so no change is marked and the preview is
    // not touched.
    if (value == f_->Cell(TForm_Interface::colValue, row)) return;
    // The length check comes first so a too long text gets its message and not a beep;
    // SG1_OnCellValidate can rewrite `value` into its normal form, which is what gets stored.
    if (f_->RefuseTooLongValue(row, value)) return;
    if (!f_->SG1_OnCellValidate(row, value)) {
      // Leaving the cell with a text that does not pass keeps the stored value.
      platform::Dialogs().Beep();
      return;
    }
    f_->SetCell(TForm_Interface::colValue, row, value);
    // After the cell holds the new text, SG1_OnEditCellDone writes it into LookValues and applies
    // it to the preview.
    f_->SG1_OnEditCellDone(row);
  }

  // Sees the keys that end an edit before the default filter commits and closes the editor; a text
  // that is unchanged or passes both checks goes on to the default handling, which commits it
  // through setModelData.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // The current row is the edited one, since only the value cell of the current row can be
        // open.
        const int row = f_->CurrentRow();
        const QString typed = EditorText(editor);
        QString value = typed;
        if (row >= 0 && typed != f_->Cell(TForm_Interface::colValue, row) && f_->RefuseTooLongValue(row, typed))
          return true;  // the editor stays open for the user to shorten the text
        // When the check rewrote the value no beep is given: the editor shows the rewritten form
        // instead.
        if (row >= 0 && typed != f_->Cell(TForm_Interface::colValue, row) && !f_->SG1_OnCellValidate(row, value)) {
          // The check failed: the editor stays open, showing the normal
          // form when there is one; confirming again accepts it.
          if (value == typed) platform::Dialogs().Beep();
          SetEditorText(editor, value);
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TForm_Interface* f_;
};

// ---------------------------------------------------------------------------

TForm_Interface::TForm_Interface(TProgramResources* res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Interface"), 9000, parent), res_(res) {
  // Registers the window in the global pointer the other code uses.
  Form_Interface = this;
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
  SetCaption(QStringLiteral("Customer program look"));
  BuildActions();
  BuildLayout();
  // Without resources both datasets are built with no transaction.
  platform::Transaction* tr = res_ ? res_->IBTransaction1 : nullptr;
  sqlInterfejs = new platform::DataSet(tr, this);
  sqlInterfejs->setObjectName(QStringLiteral("sqlInterfejs"));
  sqlKlasy = new platform::DataSet(tr, this);
  sqlKlasy->setObjectName(QStringLiteral("sqlKlasy"));
  // Both datasets are only set up here; they are opened by the load, save and key-list methods and
  // closed again right after.
  SetupLookDataSets(*sqlInterfejs, *sqlKlasy);
  // This size stays only when there is no primary screen; otherwise the geometry below replaces
  // it.
  resize(921, 613);
  // FormCreate: the look editor takes the screen's work area less 20 pixels on every side.
  if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry().adjusted(20, 20, -20, -20));
}

TForm_Interface::~TForm_Interface() {
  if (Form_Interface == this) Form_Interface = nullptr;
}

// Texts from the language file by number: 9001 is the close question, 9002 the heading of the
// defaults message.
QString TForm_Interface::Text(int number) const {
  return common::LangText(number);
}

// Without resources nothing is logged: only entries meant to be shown appear, as a message box of
// tag and message.
void TForm_Interface::Log(const QString& tag, const QString& message, bool show) {
  if (res_) res_->LogError(tag, message, show);
  else if (show) platform::ShowMessage(tag + u'\n' + message);
}

// Each action is added to the window and gets its picture only when the 16-pixel image list
// exists.
void TForm_Interface::BuildActions() {
  auto make = [this](const char* name, const char* caption, int image) {
    auto* a = new QAction(QString::fromLatin1(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    if (res_ && res_->ImageList16)
      a->setIcon(platform::IconFromLists(*res_->ImageList16, res_->ImageList16NA, image));
    addAction(a);
    return a;
  };
  aOpen = make("aOpen", "Open", icoOpen);
  aSave = make("aSave", "Save", icoSave);
  aOk = make("aOk", "OK", icoOK);
  aCancel = make("aCancel", "Cancel", icoCancel);
  connect(aOpen, &QAction::triggered, this, [this] { aOpenExecute(); });
  connect(aSave, &QAction::triggered, this, [this] { aSaveExecute(); });
  connect(aOk, &QAction::triggered, this, [this] { aOkExecute(); });
  connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });
}

// Toolbar at the top; a horizontal splitter with the base-style box, the structure tree and the
// property grid on the left and the preview host AdvPanel2 on the right; OK and Cancel at the
// bottom.
void TForm_Interface::BuildLayout() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolButton1 = new QToolButton(ToolBar1);
  ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
  ToolButton1->setDefaultAction(aOpen);
  ToolButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolButton2 = new QToolButton(ToolBar1);
  ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
  ToolButton2->setDefaultAction(aSave);
  ToolButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar1->addWidget(ToolButton1);
  ToolBar1->addWidget(ToolButton2);
  ToolBar1->addSeparator();
  root->addWidget(ToolBar1);

  AdvSplitter1 = new QSplitter(Qt::Horizontal, this);
  AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
  root->addWidget(AdvSplitter1, 1);

  AdvPanel1 = new QWidget(AdvSplitter1);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  auto* left = new QVBoxLayout(AdvPanel1);
  left->setContentsMargins(0, 0, 0, 0);
  left->setSpacing(2);

  AdvPanel3 = new platform::TCaptionPanel(QStringLiteral("AdvPanel3"), AdvPanel1);
  AdvPanel3->SetCaption(QStringLiteral("Base style"));
  auto* l3 = new QVBoxLayout(AdvPanel3->Content());
  l3->setContentsMargins(4, 4, 4, 4);
  AdvOfficeComboBox1 = new QComboBox(AdvPanel3->Content());
  AdvOfficeComboBox1->setObjectName(QStringLiteral("AdvOfficeComboBox1"));
  AdvOfficeComboBox1->setMaxVisibleItems(32);
  AdvOfficeComboBox1->addItems(BaseStyleNames());
  l3->addWidget(AdvOfficeComboBox1);
  // activated comes only from a user's choice, so setCurrentIndex in ApplyStoredBaseStyle does not
  // run the base-style change.
  connect(AdvOfficeComboBox1, &QComboBox::activated, this, [this] { AdvOfficeComboBox1CloseUp(); });
  left->addWidget(AdvPanel3);

  AdvSplitter2 = new QSplitter(Qt::Vertical, AdvPanel1);
  AdvSplitter2->setObjectName(QStringLiteral("AdvSplitter2"));
  left->addWidget(AdvSplitter2, 1);

  AdvPanel4 = new platform::TCaptionPanel(QStringLiteral("AdvPanel4"), AdvSplitter2);
  AdvPanel4->SetCaption(QStringLiteral("Structure"));
  auto* l4 = new QVBoxLayout(AdvPanel4->Content());
  l4->setContentsMargins(0, 0, 0, 0);
  TreeView1 = new QTreeWidget(AdvPanel4->Content());
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The order of these four nodes is the order of the preview pages: TreeView1Change shows the
  // page with the node's index.
  for (const char* text : {"Main window", "Dialog windows", "Wizards", "About the program"})
    new QTreeWidgetItem(TreeView1, QStringList{QString::fromLatin1(text)});
  // Node colours: the selection A6CAF0 while the tree has the focus, CCCCCC without it.
  QPalette tp = TreeView1->palette();
  tp.setColor(QPalette::Active, QPalette::Highlight, QColor(0xA6, 0xCA, 0xF0));
  tp.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xCC, 0xCC, 0xCC));
  tp.setColor(QPalette::Active, QPalette::HighlightedText, tp.color(QPalette::WindowText));
  tp.setColor(QPalette::Inactive, QPalette::HighlightedText, tp.color(QPalette::WindowText));
  TreeView1->setPalette(tp);
  TreeView1->setContextMenuPolicy(Qt::PreventContextMenu);
  // The viewport is filtered so a right click can select a node (see eventFilter).
  TreeView1->viewport()->installEventFilter(this);
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now, QTreeWidgetItem*) { TreeView1Change(now); });
  l4->addWidget(TreeView1);

  AdvPanel5 = new platform::TCaptionPanel(QStringLiteral("AdvPanel5"), AdvSplitter2);
  AdvPanel5->SetCaption(QStringLiteral("Properties"));
  auto* l5 = new QVBoxLayout(AdvPanel5->Content());
  l5->setContentsMargins(4, 4, 4, 4);
  l5->setSpacing(4);
  AdvOfficeComboBox2 = new QComboBox(AdvPanel5->Content());
  AdvOfficeComboBox2->setObjectName(QStringLiteral("AdvOfficeComboBox2"));
  AdvOfficeComboBox2->setMaxVisibleItems(32);
  connect(AdvOfficeComboBox2, &QComboBox::activated, this, [this] { AdvOfficeComboBox2CloseUp(); });
  l5->addWidget(AdvOfficeComboBox2);
  BuildGrid();
  l5->addWidget(SG1, 1);
  AdvSplitter2->setStretchFactor(0, 1);
  AdvSplitter2->setStretchFactor(1, 3);

  AdvPanel2 = new platform::TCaptionPanel(QStringLiteral("AdvPanel2"), AdvSplitter1);
  AdvPanel2->CaptionLabel()->setFixedHeight(30);
  AdvPanel2->CaptionLabel()->setStyleSheet(QStringLiteral(
      "QLabel { color: white; font-weight: bold; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
      "stop:0 #00C0C1, stop:1 #008080); }"));
  auto* l2 = new QVBoxLayout(AdvPanel2->Content());
  l2->setContentsMargins(0, 0, 0, 0);
  // A press on the panel or on its content clears the selection; a resize of the panel moves the
  // handles away.
  AdvPanel2->installEventFilter(this);
  AdvPanel2->Content()->installEventFilter(this);
  // The handles are children of AdvPanel2, so they are placed in its coordinates and can be raised
  // over the borrowed pages; names run 01 to 08.
  for (int i = 0; i < 8; ++i)
    AdvPanelHandle[i] = new TSelectionHandle(QStringLiteral("AdvPanelHandle0%1").arg(i + 1), AdvPanel2);

  AdvSplitter1->addWidget(AdvPanel1);
  AdvSplitter1->addWidget(AdvPanel2);
  AdvSplitter1->setStretchFactor(1, 1);
  // 272 + 649 = 921, the window's initial width.
  AdvSplitter1->setSizes({272, 649});

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(8, 6, 8, 6);
  bottom->addStretch(1);
  btnOK = new QPushButton(Panel1);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  BindButton(btnOK, aOk);
  btnOK->setDefault(true);
  btnAnuluj = new QPushButton(Panel1);
  btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
  BindButton(btnAnuluj, aCancel);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnAnuluj);
  root->addWidget(Panel1);
}

void TForm_Interface::BuildGrid() {
  // Four columns: colGroup, colName, colValue and colType; the value column takes all spare width.
  SG1 = new TLookGrid(0, 4, AdvPanel5->Content());
  SG1->setObjectName(QStringLiteral("SG1"));
  SG1->horizontalHeader()->hide();
  SG1->verticalHeader()->hide();
  SG1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  SG1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SG1->horizontalHeader()->setMinimumSectionSize(0);
  SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  SG1->horizontalHeader()->setSectionResizeMode(colValue, QHeaderView::Stretch);
  SG1->setColumnWidth(colGroup, 20);
  SG1->setColumnWidth(colName, 110);
  SG1->setSelectionMode(QAbstractItemView::SingleSelection);
  SG1->setSelectionBehavior(QAbstractItemView::SelectItems);
  // Typing on a value cell opens its editor, but keys that reach the grid while no editor is open
  // pass through eventFilter and SG1_OnKeyDown first.
  SG1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
  SG1->setWordWrap(false);
  // 26×14 is the picture ColorSwatchButton makes for a height of 12 (kRowHeight - 7).
  SG1->setIconSize(QSize(2 * (kRowHeight - 7) + 2, kRowHeight - 7 + 2));
  delegate_ = new TLookGridDelegate(this);
  SG1->setItemDelegate(delegate_);
  // The grid is filtered for its keys and its focus changes (see eventFilter).
  SG1->installEventFilter(this);
  // Only the value column can become current.
  connect(SG1, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    // A click or key that lands on another column moves to the value column of the same row.
    if (row >= 0 && col != colValue) SG1->setCurrentCell(row, colValue);
  });
  connect(SG1, &QTableWidget::cellClicked, this, [this](int row, int col) { SG1_OnClickCell(row, col); });
  connect(SG1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { SG1_OnDblClick(); });
}

// --- cells -------------------------------------------------------------------------

QString TForm_Interface::Cell(int col, int row) const {
  // Rows out of range and cells without an item give an empty text, so callers may ask with row
  // -1.
  if (!SG1 || row < 0 || row >= SG1->rowCount()) return {};
  const QTableWidgetItem* it = SG1->item(row, col);
  return it ? it->text() : QString();
}

// Creates a missing item; only items of the value column stay editable. Rows out of range are
// ignored.
void TForm_Interface::SetCell(int col, int row, const QString& text) {
  if (row < 0 || row >= SG1->rowCount()) return;
  QTableWidgetItem* it = SG1->item(row, col);
  if (!it) {
    it = new QTableWidgetItem();
    if (col != colValue) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    SG1->setItem(row, col, it);
  }
  it->setText(text);
}

int TForm_Interface::CurrentRow() const { return SG1->currentRow(); }

// The kind of button is stored as an int in kButtonRole of the value item; a missing item gives
// None.
TForm_Interface::CellButton TForm_Interface::ButtonOf(int row) const {
  const QTableWidgetItem* it = row >= 0 && row < SG1->rowCount() ? SG1->item(row, colValue) : nullptr;
  return it ? static_cast<CellButton>(it->data(kButtonRole).toInt()) : CellButton::None;
}

QPixmap TForm_Interface::SwatchOf(int row) const {
  const QTableWidgetItem* it = row >= 0 && row < SG1->rowCount() ? SG1->item(row, colValue) : nullptr;
  return it ? it->data(kSwatchRole).value<QPixmap>() : QPixmap();
}

// Clears both roles on every value item, so no row keeps a swatch or button from the key shown
// before.
void TForm_Interface::RemoveCellButtons() {
  for (int r = 0; r < SG1->rowCount(); ++r)
    if (QTableWidgetItem* it = SG1->item(r, colValue)) {
      it->setData(kButtonRole, QVariant());
      it->setData(kSwatchRole, QVariant());
    }
}

// --- life cycle ------------------------------------------------------------------------

void TForm_Interface::FormShow() {
  // Everything a show needs is made anew here, since FormClose frees it. The order counts: the
  // stores exist before the preview's callbacks and the loads use them, and the look is loaded
  // before the base style is applied to the preview.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    LookEnums = std::make_unique<common::TIniStrings>();
    LookValues = std::make_unique<common::TIniStrings>();
    LookTypes = std::make_unique<common::TIniStrings>();
    GroupCollapsedPicture = QPixmap();
    GroupExpandedPicture = QPixmap();
    CurrentLookKey.clear();
    if (Form_Interface2) {
      // Clicks in the preview select a key, its handles show on this window, and values it reports
      // are merged into LookValues.
      Form_Interface2->SelectObject = [this](QObject* o) { ObiektX_OnClick(o); };
      Form_Interface2->ShowSelectionHandles = [this](QObject* o) { ShowSelectionHandles(o); };
      Form_Interface2->MergeLookValues = [this](const QString& k, const QStringList& p) { MergeLookValues(k, p); };
      Form_Interface2->GroupPicture = [this](bool collapsed) {
        return collapsed ? GroupCollapsedPicture : GroupExpandedPicture;
      };
      // A plain pointer: FormClose sets it to null before the stores are freed.
      Form_Interface2->LookEnums = LookEnums.get();
    }
    LoadLookEnums();
    // A failed load also makes SaveLook refuse and ConfirmCloseLook close without asking, so an
    // incomplete look is never written.
    LookLoadFailed = !LoadLookFromDatabase();
    aOk->setEnabled(!LookLoadFailed);
    FillLookKeyList();
    ApplyStoredBaseStyle();
    LoadGroupPictures();
    if (Form_Interface2 && Form_Interface2->AdvPageControl1) {
      QWidget* pages = Form_Interface2->AdvPageControl1;
      AdvPanel2->Content()->layout()->addWidget(pages);
      pages->show();
      // The pages go below the handles, so the handles stay visible over them.
      pages->lower();
      for (QFrame* h : AdvPanelHandle) h->raise();
      InitPreview(Form_Interface2, res_ ? res_->ProgramDir : QString());
    }
    // The page of the node chosen last time (the first one at the first show).
    if (!TreeView1->currentItem()) TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    else TreeView1Change(TreeView1->currentItem());
    // No element is selected at first: the grid is empty and disabled and the handles are hidden.
    ObiektX_OnClick(nullptr);
    // Both columns leave the view, but Cell still reads the type column's text.
    SG1->setColumnWidth(colGroup, 0);
    SG1->setColumnHidden(colType, true);
    if (SG1->rowCount() > 0) SG1->setCurrentCell(0, colValue);
  } catch (...) {
    Log(QStringLiteral("UI.FS.75"), platform::CurrentExceptionMessage());
  }
  // Loading writes values too (defaults, the base style read back from the preview), and those are
  // no change of the user.
  LookModified = false;
  QApplication::restoreOverrideCursor();
}

// canClose is false when the user cancelled or a chosen save failed.
void TForm_Interface::FormCloseQuery(bool& canClose) { canClose = ConfirmCloseLook(); }

// Yes saves and closes with OK, but a failed save keeps the window open; No discards and closes
// with Cancel; Cancel (or closing the box) keeps the window open. No is the default answer.
bool TForm_Interface::ConfirmCloseLook() {
  // After a failed load nothing can be saved: closing only discards.
  if (!LookModified || LookLoadFailed) return true;
  const int answer = platform::Dialogs().MessageBox(this, Text(9001), Caption(), platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo | platform::mbCancel,
                                                    platform::mbNo);
  if (answer == platform::mrYes) {
    if (!SaveLook()) return false;
    SetModalResultOnly(platform::mrOk);
    return true;
  }
  if (answer == platform::mrNo) {
    SetModalResultOnly(platform::mrCancel);
    return true;
  }
  return false;
}

// Undoes FormShow: gives the page control back, unwires the callbacks, empties the grid and rolls
// back what was not committed. The datasets are closed and the stores freed outside the try, so
// this happens even when something before it threw.
void TForm_Interface::FormClose() {
  try {
    ShowSelectionHandles(nullptr);
    if (Form_Interface2) {
      Form_Interface2->GiveBackPageControl();
      ReleasePreview(Form_Interface2);
      Form_Interface2->LookEnums = nullptr;
      Form_Interface2->SelectObject = nullptr;
      Form_Interface2->ShowSelectionHandles = nullptr;
      Form_Interface2->MergeLookValues = nullptr;
      Form_Interface2->GroupPicture = nullptr;
    }
    RemoveCellButtons();
    SG1->clearSpans();
    SG1->clearContents();
    SG1->setRowCount(0);
    if (res_) res_->RollbackWork();
  } catch (...) {
    Log(QStringLiteral("UI.FC.101"), platform::CurrentExceptionMessage());
  }
  if (sqlInterfejs->Active()) sqlInterfejs->Close();
  if (sqlKlasy->Active()) sqlKlasy->Close();
  LookValues.reset();
  LookTypes.reset();
  LookEnums.reset();
  GroupCollapsedPicture = QPixmap();
  GroupExpandedPicture = QPixmap();
  CurrentLookKey.clear();
}

// The base style is stored from the preview before the rows are written. A failed commit returns
// false with LookModified still set, so closing asks again.
bool TForm_Interface::SaveLook() {
  if (LookLoadFailed || !LookValues) return false;
  StoreBaseStyleFromPreview();
  if (!SaveLookToDatabase()) return false;  // shown; nothing committed, the window stays open
  if (res_ && !res_->CommitWork()) return false;
  LookModified = false;
  return true;
}

// A modal window ends through its modal result; otherwise the result is set and the window closed,
// which runs FormCloseQuery, where LookModified now decides whether the question comes.
void TForm_Interface::CloseWith(int result) {
  if (IsShownModal()) {
    SetModalResult(result);
  } else {
    SetModalResultOnly(result);
    close();
  }
}

void TForm_Interface::aOkExecute() {
  if (SaveLook()) CloseWith(platform::mrOk);
}

void TForm_Interface::aCancelExecute() {
  // Clearing the flag first lets the close go through without the question.
  LookModified = false;
  CloseWith(platform::mrCancel);
}

void TForm_Interface::keyPressEvent(QKeyEvent* e) {
  // Esc is the Cancel button's key: it discards without the question.
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    aCancel->trigger();
    return;
  }
  platform::TForm::keyPressEvent(e);
}

// Grid keys are taken only when SG1_OnKeyDown answers true; every event still goes on to the base
// filter, taken or not.
bool TForm_Interface::eventFilter(QObject* watched, QEvent* event) {
  if (!SG1 || !AdvPanel2 || !TreeView1) return platform::TForm::eventFilter(watched, event);  // still being built
  if (watched == SG1 && event->type() == QEvent::KeyPress && !SG1->Editing()) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (SG1_OnKeyDown(ke->key(), ke->modifiers())) return true;
  } else if (watched == SG1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The delegate's selection colour depends on the grid's focus, so the viewport is repainted on
    // each focus change.
    SG1->viewport()->update();
  } else if ((watched == AdvPanel2 || watched == AdvPanel2->Content()) && event->type() == QEvent::MouseButtonPress) {
    AdvPanel2Click();
  } else if (watched == AdvPanel2 && event->type() == QEvent::Resize) {
    AdvPanel2Resize();
  } else if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonPress) {
    // A right click selects the node too.
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::RightButton)
      if (QTreeWidgetItem* it = TreeView1->itemAt(me->position().toPoint())) TreeView1->setCurrentItem(it);
  }
  return platform::TForm::eventFilter(watched, event);
}

// --- look store ------------------------------------------------------------------------

void TForm_Interface::LoadLookEnums() {
  try {
    LoadLookEnumsText(*LookEnums);
  } catch (...) {
    Log(QStringLiteral("UI.WE.171"), platform::CurrentExceptionMessage());
  }
}

namespace {
// After a failed load or save: drop what was half done without a second error.
void CloseQuietly(platform::DataSet& ds) {
  // Cancels a pending edit or insert before closing; any error while doing it is swallowed so the
  // first error stays the one reported.
  try {
    if (ds.Active()) {
      if (ds.State() != platform::DataSetState::Browse) ds.Cancel();
      ds.Close();
    }
  } catch (...) {
  }
}
}  // namespace

bool TForm_Interface::LoadLookFromDatabase() {
  try {
    // The stores are emptied first so a reload never mixes with values of an earlier show.
    LookValues->Clear();
    LookTypes->Clear();
    sqlInterfejs->Open();
    ReadLookRows(*sqlInterfejs, *LookValues, *LookTypes);
    // Called while the dataset is still open, so the defaults can be looked up through it (see the
    // Active test in AddMissingLookDefaults).
    AddMissingLookDefaults();
    sqlInterfejs->Close();
    return true;
  } catch (...) {
    // Shown as well: OK would empty every row the load did not reach.
    Log(QStringLiteral("UI.WI.203"), platform::CurrentExceptionMessage(), true);
    CloseQuietly(*sqlInterfejs);
    return false;
  }
}

bool TForm_Interface::SaveLookToDatabase() {
  try {
    // Only writes the rows; the commit is left to SaveLook.
    sqlInterfejs->Open();
    WriteLookRows(*sqlInterfejs, *LookValues);
    sqlInterfejs->Close();
    return true;
  } catch (...) {
    Log(QStringLiteral("UI.ZI.234"), platform::CurrentExceptionMessage(), true);
    CloseQuietly(*sqlInterfejs);
    return false;
  }
}

void TForm_Interface::AddMissingLookDefaults() {
  // With the dataset closed (after a file was opened), the defaults are added without it.
  QStringList list = AddMissingDefaults(*LookValues, *LookTypes, sqlInterfejs->Active() ? sqlInterfejs : nullptr);
  if (list.isEmpty()) return;
  // The shown text is the heading, an empty line, then one entry per line, joined by CRLF and
  // trimmed: two entries A and B give "heading\r\n\r\nA\r\nB".
  list.insert(0, QString());
  list.insert(0, Text(9002));
  platform::ShowMessage(platform::Trim(list.join(QStringLiteral("\r\n"))));
}

void TForm_Interface::RemoveLinkCaptions() { offerdesk::RemoveLinkCaptions(*LookValues); }

void TForm_Interface::ApplyStoredBaseStyle() {
  // The apply and the read-back after it report in one box.
  const TLookReportPass pass;
  try {
    // A missing index reads as 0; it is written back with the combo box's name for it, so both
    // values exist after a load or an import.
    const int s = LookValues->ReadInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), 0);
    AdvOfficeComboBox1->setCurrentIndex(PositionOfStyleIndex(s));
    LookValues->WriteInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), s);
    LookValues->WriteString(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleName"),
                            AdvOfficeComboBox1->currentText());
    SelectBaseStyle(s);
    if (Form_Interface2) {
      // The stored values are applied over the base style, then read back from the preview, so
      // LookValues holds every value the preview carries.
      ApplyLookToPreview(Form_Interface2, *LookValues);
      ReadLookFromPreview(Form_Interface2, *LookTypes, *LookValues);
      PreviewSampleLeave();
    }
  } catch (...) {
    Log(QStringLiteral("UI.WP.257"), platform::CurrentExceptionMessage());
  }
}

// Runs the mouse-leave handler of each sample panel that exists, as when the pointer leaves it,
// after new values reached the preview.
void TForm_Interface::PreviewSampleLeave() {
  if (!Form_Interface2) return;
  if (Form_Interface2->AdvSmoothPanel2) Form_Interface2->AdvSmoothPanel26_OnMouseLeave(Form_Interface2->AdvSmoothPanel2);
  if (Form_Interface2->AdvSmoothPanel6) Form_Interface2->AdvSmoothPanel26_OnMouseLeave(Form_Interface2->AdvSmoothPanel6);
}

// Applies the base style to the preview and records its index and the combo box's text at that
// index.
void TForm_Interface::SelectBaseStyle(int style) {
  try {
    if (Form_Interface2) ApplyBaseStyleToPreview(Form_Interface2, style);
    LookValues->WriteInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), style);
    LookValues->WriteString(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleName"),
                            AdvOfficeComboBox1->itemText(PositionOfStyleIndex(style)));
  } catch (...) {
    Log(QStringLiteral("UI.ZSB.878"), platform::CurrentExceptionMessage());
  }
}

// The index comes from the preview when it exists, else from the store; the name is the combo
// box's current text.
void TForm_Interface::StoreBaseStyleFromPreview() {
  const int style = Form_Interface2 ? Form_Interface2->CurrentStyleIndex()
                                    : LookValues->ReadInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), 0);
  LookValues->WriteInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), style);
  LookValues->WriteString(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleName"), AdvOfficeComboBox1->currentText());
}

// Each pair is split at its first '=': "Color=Red" writes Color as Red, and "Visible" writes
// Visible with an empty value. The look counts as changed, and the grid is refilled when the key
// is the one shown.
void TForm_Interface::MergeLookValues(const QString& key, const QStringList& pairs) {
  if (!LookValues) return;
  for (const QString& pair : pairs) {
    const int eq = pair.indexOf(u'=');
    const QString name = eq < 0 ? pair : pair.left(eq);
    const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
    LookValues->WriteString(key, name, value);
  }
  LookModified = true;
  if (key == CurrentLookKey) FillPropertyGrid();
}

// A set, so elements sharing a key give that key once.
QSet<QString> TForm_Interface::PreviewKeys() const {
  QSet<QString> keys;
  if (!Form_Interface2) return keys;
  for (QObject* c : Form_Interface2->LookComponents()) keys.insert(LookKeyOf(Form_Interface2, c));
  return keys;
}

void TForm_Interface::AdvOfficeComboBox1CloseUp() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The combo box's position is mapped to the style's index, as the list's order is not the
    // index.
    const int s = StyleIndexOfPosition(AdvOfficeComboBox1->currentIndex());
    ObiektX_OnClick(nullptr);
    // Lets the cleared selection repaint before the slow restyle.
    QApplication::processEvents();
    // What the preview does not read back stays: the group headings and the
    // keys no preview element carries.
    const common::TIniStrings before = *LookValues;
    const TLookReportPass pass;
    // Values are rebuilt from the preview under the new style; KeepValuesAfterBaseStyle then puts
    // back, from the copy, what the preview does not read back.
    LookValues->Clear();
    SelectBaseStyle(s);
    if (Form_Interface2) ReadLookFromPreview(Form_Interface2, *LookTypes, *LookValues);
    KeepValuesAfterBaseStyle(before, *LookValues, *LookTypes, PreviewKeys());
    SG1->setFocus();
  } catch (...) {
    Log(QStringLiteral("UI.AOCB1CU.329"), platform::CurrentExceptionMessage());
  }
  // Marked changed even when the restyle threw, since LookValues may already be cleared.
  LookModified = true;
  QApplication::restoreOverrideCursor();
}

void TForm_Interface::aOpenExecute() {
  try {
    platform::FileDialogRequest req;
    req.filter = platform::VclFilterToQt(QStringLiteral("Pliki konfiguracji|*.conf|Wszystkie pliki|*.*"));
    req.defaultExt = QStringLiteral("conf");
    const QStringList files = platform::Dialogs().OpenFiles(this, req);
    if (files.isEmpty()) return;
    if (!QFileInfo(files.first()).isFile()) return;  // opening requires an existing file
    // A file that cannot be read is reported through the log entry below; the steps after it are
    // skipped.
    if (!ReadLookFile(files.first(), *LookValues))
      throw platform::Error(QStringLiteral("Cannot read ") + files.first());
    RefuseImportedLongValues();
    // An index out of range falls back to the preview's current style, or without the preview to
    // the style the combo box shows.
    KeepStyleIndexInRange(*LookValues, Form_Interface2 ? Form_Interface2->CurrentStyleIndex()
                                                       : StyleIndexOfPosition(AdvOfficeComboBox1->currentIndex()));
    AddMissingLookDefaults();
    RemoveLinkCaptions();
    ApplyStoredBaseStyle();
    ObiektX_OnClick(nullptr);
    // The imported look replaces what the table holds: it is a change to save.
    LookModified = true;
  } catch (...) {
    Log(QStringLiteral("UI.aOE.135"), platform::CurrentExceptionMessage());
  }
}

// All refused rows go into one warning box; each is also logged, its name=value cut to 100
// characters plus "..." (a 150-character line logs 103).
void TForm_Interface::RefuseImportedLongValues() {
  const std::vector<TRefusedLookRow> refused = RefuseLongLookValues(*LookValues);
  if (refused.empty()) return;
  QStringList lines{QStringLiteral("Values longer than %1 characters were not imported:").arg(kLookValueLength)};
  for (const TRefusedLookRow& r : refused) {
    lines << r.Text();
    // The log keeps the start of the line, not a whole flood.
    QString start = r.Name + u'=' + r.Value;
    if (start.size() > 100) start = start.left(100) + QStringLiteral("...");
    Log(QStringLiteral("UI.aOE.135"), r.Text() + u'\n' + start);
  }
  platform::Dialogs().MessageBox(this, lines.join(u'\n'), Caption(), platform::MsgType::Warning, platform::mbOK,
                                 platform::mbOK);
}

void TForm_Interface::aSaveExecute() {
  try {
    platform::FileDialogRequest req;
    req.filter = platform::VclFilterToQt(QStringLiteral("Pliki konfiguracji|*.conf|Wszystkie pliki|*.*"));
    req.defaultExt = QStringLiteral("conf");
    QString path = platform::Dialogs().SaveFile(this, req);
    if (path.isEmpty()) return;
    // A name without a suffix gets ".conf": "look" is saved as "look.conf", while "look.txt" stays
    // as given.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".conf");
    QString error;
    // A failed write becomes an exception so it is logged with this method's tag.
    if (!WriteLookFile(path, *LookValues, &error)) throw platform::Error(error);
  } catch (...) {
    Log(QStringLiteral("UI.aSE.153"), platform::CurrentExceptionMessage());
  }
}

// --- editor ------------------------------------------------------------------------------

void TForm_Interface::FillLookKeyList() {
  // One entry per KLASA value of sqlKlasy, in the dataset's order; these are the keys
  // AdvOfficeComboBox2 offers and ObiektX_OnClick looks up.
  try {
    AdvOfficeComboBox2->clear();
    sqlKlasy->Open();
    for (sqlKlasy->First(); !sqlKlasy->Eof(); sqlKlasy->Next())
      AdvOfficeComboBox2->addItem(sqlKlasy->FieldByName(QStringLiteral("KLASA")).AsString());
    sqlKlasy->Close();
  } catch (...) {
    Log(QStringLiteral("UI.WK.699"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::LoadGroupPictures() {
  try {
    const QString dir = res_ ? res_->ProgramDir : QString();
    QImage img;
    // A missing picture leaves its pixmap null, and group rows then show no picture.
    if (common::LoadPictureIfExists(&img, dir + QStringLiteral("ImgOD/GroupCollapsed.png")))
      GroupCollapsedPicture = QPixmap::fromImage(img);
    img = QImage();
    if (common::LoadPictureIfExists(&img, dir + QStringLiteral("ImgOD/GroupExpanded.png")))
      GroupExpandedPicture = QPixmap::fromImage(img);
  } catch (...) {
    Log(QStringLiteral("UI.WG.288"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::TreeView1Change(QTreeWidgetItem* node) {
  try {
    if (!node) return;
    QString caption = node->text(0);
    // The caption lists the ancestors first, joined by " >> ".
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) caption = p->text(0) + QStringLiteral(" >> ") + caption;
    AdvPanel2->SetCaption(caption);
    // The absolute index of the node.
    int index = 0;
    // The iterator walks the tree top-down, so with a flat tree the index is the node's row; a
    // page is shown only when the page control has that many.
    for (QTreeWidgetItemIterator it(TreeView1); *it && *it != node; ++it) ++index;
    if (Form_Interface2 && Form_Interface2->AdvPageControl1 && index < Form_Interface2->AdvPageControl1->count())
      Form_Interface2->AdvPageControl1->setCurrentIndex(index);
    ObiektX_OnClick(nullptr);
  } catch (...) {
    Log(QStringLiteral("UI.TV1C."), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::ObiektX_OnClick(QObject* object) {
  try {
    // A null object or a missing preview gives the empty key, which selects nothing in the combo
    // box and empties the grid.
    CurrentLookKey = object && Form_Interface2 ? LookKeyOf(Form_Interface2, object) : QString();
    AdvOfficeComboBox2->setCurrentIndex(CurrentLookKey.isEmpty() ? -1 : AdvOfficeComboBox2->findText(CurrentLookKey));
    FillPropertyGrid();
    ShowSelectionHandles(object);
  } catch (...) {
    Log(QStringLiteral("UI.OXOC.956"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::AdvPanel2Click() { ObiektX_OnClick(nullptr); }

void TForm_Interface::AdvPanel2Resize() {
  // The handles would stand in the wrong place.
  if (!CurrentLookKey.isEmpty()) ObiektX_OnClick(nullptr);
}

void TForm_Interface::AdvOfficeComboBox2CloseUp() {
  ShowSelectionHandles(nullptr);
  // A key chosen from the list has no preview element, so the handles are hidden first.
  CurrentLookKey = AdvOfficeComboBox2->currentText();
  FillPropertyGrid();
  SG1->setFocus();
}

void TForm_Interface::ShowSelectionHandles(QObject* object) {
  try {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) {
      for (QFrame* h : AdvPanelHandle) h->hide();
      return;
    }
    // X and Y are 3 less than the element's corner so the 7-pixel handles are centred on corners
    // and edge middles: an element at (50,40), 100×20, gets handles at x 47, 97, 147 and y 37, 47,
    // 57.
    const int W = w->width(), H = w->height();
    const QPoint origin = AdvPanel2->mapFromGlobal(w->mapToGlobal(QPoint(0, 0)));
    const int X = origin.x() - 3, Y = origin.y() - 3;
    const QPoint at[8] = {{X, Y},         {X + W / 2, Y},     {X + W, Y},     {X + W, Y + H / 2},
                          {X + W, Y + H}, {X + W / 2, Y + H}, {X, Y + H},     {X, Y + H / 2}};
    for (int i = 0; i < 8; ++i) {
      AdvPanelHandle[i]->setGeometry(at[i].x(), at[i].y(), 7, 7);
      AdvPanelHandle[i]->show();
      AdvPanelHandle[i]->raise();
    }
    // Focus goes to the element only when it can take it; pagers are skipped.
    if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->isEnabled() &&
        ComponentClassName(w) != QLatin1String("TAdvOfficePager"))
      w->setFocus();
  } catch (...) {
    Log(QStringLiteral("UI.UU.922"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::FillPropertyGrid() {
  try {
    QStringList lines;
    // The rows are the lines of the current key's section in LookTypes, with empty lines and those
    // starting with ';' dropped.
    if (LookTypes) LookTypes->ReadSectionLines(CurrentLookKey, lines);
    for (int i = lines.size() - 1; i >= 0; --i)
      if (lines[i].isEmpty() || lines[i].startsWith(u';')) lines.removeAt(i);
    // Moving the current index away ends an open edit before the rows it belongs to are rebuilt.
    if (SG1->Editing()) SG1->setCurrentIndex(QModelIndex());
    // Rows hidden by a collapsed group are shown again, since the new rows start expanded.
    for (int r = 0; r < SG1->rowCount(); ++r) SG1->setRowHidden(r, false);
    RemoveCellButtons();
    SG1->clearSpans();
    SG1->clearContents();
    // The grid keeps at least one empty row, disabled, when the key has no properties.
    SG1->setRowCount(std::max<int>(1, lines.size()));
    for (int r = 0; r < SG1->rowCount(); ++r)
      for (int c = 0; c < 4; ++c) SetCell(c, r, QString());
    SG1->setEnabled(false);
    if (!lines.isEmpty()) SG1->setEnabled(true);
    for (int i = 0; i < lines.size(); ++i) {
      const int eq = lines[i].indexOf(u'=');
      // The name is the trimmed text before the first '='; a line without '=' gives an empty name.
      const QString name = platform::Trim(eq < 0 ? QString() : lines[i].left(eq));
      const QString value = LookValues->ReadString(CurrentLookKey, name, QString());
      const QString type = LookTypes->ReadString(CurrentLookKey, name, QString());
      SetCell(colGroup, i, QString());
      SetCell(colName, i, name);
      SetCell(colValue, i, value);
      SetCell(colType, i, type);
      if (IsColorRowType(type)) SetColorSwatch(i, value);
      else if (type == QLatin1String("TFont")) AddFontButton(i);
      else if (type == QLatin1String("GROUP")) MakeGroupRow(i, name);
    }
    // Runs after all rows were filled, so every value item exists here.
    for (int r = 0; r < SG1->rowCount(); ++r) {
      // Group rows and the value column are the only ones that react; a
      // group row has no value to edit.
      if (Cell(colType, r) == QLatin1String("GROUP"))
        SG1->item(r, colValue)->setFlags(SG1->item(r, colValue)->flags() & ~Qt::ItemIsEditable);
    }
  } catch (...) {
    Log(QStringLiteral("UI.WW.749"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::SetColorSwatch(int row, const QString& value) {
  try {
    QTableWidgetItem* it = SG1->item(row, colValue);
    it->setData(kButtonRole, static_cast<int>(CellButton::Swatch));
    // The value "null" draws the no-colour stripes instead of a colour.
    it->setData(kSwatchRole, ColorSwatchButton(value, kRowHeight - 7, value != QLatin1String("null")));
  } catch (...) {
    Log(QStringLiteral("UI.SG1PK.774"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::AddFontButton(int row) {
  SG1->item(row, colValue)->setData(kButtonRole, static_cast<int>(CellButton::Font));
}

void TForm_Interface::MakeGroupRow(int row, const QString& name) {
  SetCell(colGroup, row, name);
  // The span covers the group, name and value columns, so the heading runs across the row.
  SG1->setSpan(row, colGroup, 1, 3);
  SetGroupPicture(row);
}

void TForm_Interface::SetGroupPicture(int row) {
  try {
    // The picture follows the next row: hidden means collapsed, and a group on the last row counts
    // as expanded.
    const bool collapsed = row + 1 < SG1->rowCount() && SG1->isRowHidden(row + 1);
    const QPixmap& pic = collapsed ? GroupCollapsedPicture : GroupExpandedPicture;
    SG1->item(row, colGroup)->setIcon(pic.isNull() ? QIcon() : QIcon(pic));
  } catch (...) {
    Log(QStringLiteral("UI.SG1DIG.858"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::ToggleGroupRows(int row) {
  try {
    if (row + 1 >= SG1->rowCount()) {
      SetGroupPicture(row);
      return;
    }
    // Whether to hide or show is taken from the row right after; the loop stops at the next group
    // row, so a group at row 2 with the next at row 6 toggles rows 3 to 5.
    const bool hide = !SG1->isRowHidden(row + 1);
    for (int r = row + 1; r < SG1->rowCount() && Cell(colType, r) != QLatin1String("GROUP"); ++r)
      SG1->setRowHidden(r, hide);
    SetGroupPicture(row);
  } catch (...) {
    Log(QStringLiteral("UI.SG1ZRG.835"), platform::CurrentExceptionMessage());
  }
}

// --- grid events ---------------------------------------------------------------------------

void TForm_Interface::SG1_OnClickCell(int row, int col) {
  // A click on a group row toggles it; on another row the value cell becomes current.
  try {
    if (row < 0) return;
    if (Cell(colType, row) == QLatin1String("GROUP")) {
      ToggleGroupRows(row);
    } else if (SG1->currentRow() != row || SG1->currentColumn() != colValue) {
      SG1->setCurrentCell(row, colValue);
    }
  } catch (...) {
    Log(QStringLiteral("UI.SG1OCC.456"), platform::CurrentExceptionMessage());
  }
}

// Colour and font rows open their picker or dialog; enum rows step to the next value and apply it
// at once; other rows open the editor, and group rows do nothing.
void TForm_Interface::SG1_OnDblClick() {
  try {
    const int row = CurrentRow();
    if (row < 0) return;
    const QString type = Cell(colType, row);
    if (IsColorRowType(type) || type == QLatin1String("TFont")) {
      SG1_OnButtonClick(row);
    } else if (LookEnums && IsLookEnumType(*LookEnums, type)) {
      SetCell(colValue, row, NextLookEnumValue(*LookEnums, type, Cell(colValue, row)));
      SG1_OnEditCellDone(row);
    } else if (type != QLatin1String("GROUP")) {
      SG1->editItem(SG1->item(row, colValue));
    }
  } catch (...) {
    Log(QStringLiteral("UI.SG1ODC.484"), platform::CurrentExceptionMessage());
  }
}

bool TForm_Interface::SG1_OnCellValidate(int row, QString& value) {
  try {
    // Without loaded enums an empty store is passed. An exception counts as a failed check.
    static const common::TIniStrings none;
    return CheckLookValue(value, Cell(colType, row), LookEnums ? *LookEnums : none);
  } catch (...) {
    Log(QStringLiteral("UI.SG1OCV.547"), platform::CurrentExceptionMessage());
    return false;
  }
}

bool TForm_Interface::RefuseTooLongValue(int row, const QString& value) {
  // An empty text from LookValueTooLongText means the value fits.
  const QString text = LookValueTooLongText(CurrentLookKey, Cell(colName, row), value);
  if (text.isEmpty()) return false;
  platform::Dialogs().MessageBox(this, text + QStringLiteral(".\nThe value stays as it was."), Caption(),
                                 platform::MsgType::Warning, platform::mbOK, platform::mbOK);
  return true;
}

void TForm_Interface::SG1_OnEditCellDone(int row) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    const QString name = Cell(colName, row);
    QString value = Cell(colValue, row);
    const QString type = Cell(colType, row);
    LookModified = true;
    // An emptied colour is stored as "null" and shown as such, so the swatch draws the no-colour
    // stripes.
    if (IsColorRowType(type) && value.isEmpty()) {
      value = QStringLiteral("null");
      SetCell(colValue, row, value);
    }
    if (IsColorRowType(type)) SetColorSwatch(row, value);
    LookValues->WriteString(CurrentLookKey, name, value);
    if (Form_Interface2) {
      // Only this one value is applied to the preview, through a store holding just it, so no
      // other value is applied again.
      common::TIniStrings one;
      one.WriteString(CurrentLookKey, name, value);
      ApplyLookToPreview(Form_Interface2, one);
      if (CurrentLookKey == QLatin1String("TThumbPanelFillNORM")) PreviewSampleLeave();
    }
  } catch (...) {
    Log(QStringLiteral("UI.SG1OECD.589"), platform::CurrentExceptionMessage());
  }
  QApplication::restoreOverrideCursor();
}

void TForm_Interface::SG1_OnButtonClick(int row) {
  try {
    if (row < 0) return;
    // The row is made current first: ColorSelected later reads the current row to know where the
    // chosen colour goes.
    SG1->setCurrentCell(row, colValue);
    const QString type = Cell(colType, row);
    const QString value = Cell(colValue, row);
    if (IsColorRowType(type)) {
      if (!common::Form_Color) return;
      const QRect cell = SG1->visualRect(SG1->model()->index(row, colValue));
      // The cell's rectangle in screen coordinates, for placing the picker over the cell.
      const QRect screen(SG1->viewport()->mapToGlobal(cell.topLeft()), cell.size());
      // Types containing RGBA pass true here; ColorSelected makes the same test when it turns the
      // colour into text.
      common::Form_Color->ShowColorPicker(screen, common::TextToArgb(value), type.contains(QLatin1String("RGBA")), this,
                                          [this](common::TArgb c, const QString& n) { ColorSelected(c, n); },
                                          QString());
    } else if (type == QLatin1String("TFont")) {
      common::TFontSpec font = common::TextToFont(value);
      const bool ok = LookFontDialogHook ? LookFontDialogHook(this, font) : common::ExecuteFontDialog(this, font);
      // A longer size or colour can make a text the table cannot hold.
      if (ok && !RefuseTooLongValue(row, common::FontToText(font))) {
        SetCell(colValue, row, common::FontToText(font));
        SG1_OnEditCellDone(row);
      }
    }
  } catch (...) {
    Log(QStringLiteral("UI.SG1OBC.633"), platform::CurrentExceptionMessage());
  }
}

void TForm_Interface::ColorSelected(common::TArgb colour, const QString&) {
  try {
    // The picker answers later, so the row is the current one, set when it was opened.
    const int row = CurrentRow();
    if (row < 0 || !LookValues) return;
    const QString text = common::ArgbToText(colour, Cell(colType, row).contains(QLatin1String("RGBA")));
    if (RefuseTooLongValue(row, text)) return;
    SetCell(colValue, row, text);
    SG1_OnEditCellDone(row);
  } catch (...) {
    Log(QStringLiteral("UI.SG1UK.799"), platform::CurrentExceptionMessage());
  }
}

bool TForm_Interface::SG1_OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  try {
    const int row = CurrentRow();
    // Keys are left alone without a current row or on the disabled empty grid.
    if (row < 0 || !SG1->isEnabled()) return false;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (ctrl && key == Qt::Key_C) {
      QGuiApplication::clipboard()->setText(Cell(colValue, row));
      return true;
    }
    if (ctrl && key == Qt::Key_V) {
      const QString type = Cell(colType, row);
      QString value = QGuiApplication::clipboard()->text();
      // Pasted text gets the same length and validity checks as typed text; a group row just
      // beeps.
      if (type != QLatin1String("GROUP") && RefuseTooLongValue(row, value)) return true;
      if (type != QLatin1String("GROUP") && SG1_OnCellValidate(row, value)) {
        SetCell(colValue, row, value);
        SG1_OnEditCellDone(row);
      } else {
        platform::Dialogs().Beep();
      }
      return true;
    }
    // Delete empties only colour rows, setting them to "null"; on other rows the key is still
    // taken so it does nothing.
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
      if (IsColorRowType(Cell(colType, row))) {
        SetCell(colValue, row, QStringLiteral("null"));
        SG1_OnEditCellDone(row);
      }
      return true;
    }
  } catch (...) {
    Log(QStringLiteral("UI.SG1OKD."), platform::CurrentExceptionMessage());
  }
  // Keys not taken here reach the grid, where typing can open the editor.
  return false;
}

}  // namespace offerdesk

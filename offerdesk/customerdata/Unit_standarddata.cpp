/*
 * Edits a table of typed values (name, value, type, mask, limits, description, symbol, ID and
 * order) in a grid over the dataset sqlDane, and tests them on a second page. TStandardDataModel
 * reads cells through the form's CellText and styles each row from its type and from rowOn_.
 * TStandardDataDelegate picks each cell's editor by column and by the row's type. Every change
 * goes through PostOrRestore and then StyleAllRows, because one row's value can switch other rows
 * on or off. OK commits the work through the program resources, and closing the form rolls back
 * anything left uncommitted.
 */
#include "offerdesk/customerdata/Unit_standarddata.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <type_traits>

#include "common/IniStrings.h"
#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "common/pictures.h"
#include "offerdesk/resources.h"
#include "offerdesk/customerdata/Unit_tabela.h"
#include "offerdesk/album/advspinedit.h"
#include "offerdesk/customerdata/editmask.h"
#include "offerdesk/formparts.h"
#include "offerdesk/customerdata/typedtable.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// The one live form. The constructor sets it, and the destructor clears it only while it still
// points at that form.
TForm_StandardData* Form_StandardData = nullptr;

namespace {

// Sets the grid's row height. It also sizes the colour swatch (22 - 9 = 13 px) and the click zone
// that GridClicked tests.
constexpr int kRowHeight = 22;
// Column lengths of the typed-value table, by model column.
constexpr int kLengths[] = {32, 256, 16, 512, 0, 0, 512, 16, 0, 0};

// The swatch is drawn from the cell's own text, and its side is kRowHeight - 9 = 13 pixels.
QPixmap ColorButton(const QString& value) { return ColorSwatchButton(value, kRowHeight - 9); }

}  // namespace

// The grid's model: the dataset's columns with the styling of each row.
class TStandardDataModel : public platform::DataSetModel {
 public:
  // All styling reads raw field values through the form's CellText, not this model's display text,
  // so a check value is seen as "1" or "0".
  TStandardDataModel(TForm_StandardData* form, platform::DataSet* ds) : platform::DataSetModel(ds, form), f_(form) {}

  QVariant data(const QModelIndex& index, int role) const override {
    const int row = index.row(), col = index.column();
    const QString type = f_->CellText(row, TForm_StandardData::colType);
    const bool on = f_->RowIsOn(row);
    const bool check = IsCheckType(type) && col == TForm_StandardData::colValue;
    switch (role) {
      case Qt::DisplayRole:
        // A check-type value shows one of two language texts instead of its digit. Any value other
        // than exactly "1" counts as unchecked.
        if (check) return f_->CellText(row, col) == QStringLiteral("1") ? f_->Text(7002) : f_->Text(7003);
        break;
      case Qt::CheckStateRole:
        // A switched-off row gets no check state, so no box is drawn for it at all.
        if (check && on) return f_->CellText(row, col) == QStringLiteral("1") ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::DecorationRole:
        if (col == TForm_StandardData::colValue && on && IsColorType(type)) return ColorButton(f_->CellText(row, col));
        return {};
      // Background has a fixed priority: Group rows, then switched-off rows, then invalid values,
      // then locked cells, then white. For example, an off row whose value is also invalid gets
      // DisabledColor, because the "on" test comes first.
      case Qt::BackgroundRole: {
        if (type == QStringLiteral("Group")) return QBrush(f_->GroupColor);
        if (!on) return QBrush(f_->DisabledColor);
        if (col == TForm_StandardData::colValue && !Valid(row, type)) return QBrush(f_->InvalidColor);
        if (f_->IsCellLocked(row, col)) return QBrush(f_->DisabledColor);
        return QBrush(Qt::white);
      }
      case Qt::ForegroundRole:
        // Grey text marks off or locked cells. Red marks an invalid value, except on Group rows.
        if (!on || f_->IsCellLocked(row, col)) return QBrush(QColor(128, 128, 128));
        if (col == TForm_StandardData::colValue && type != QStringLiteral("Group") && !Valid(row, type))
          return QBrush(Qt::red);
        return QBrush(Qt::black);
      case Qt::FontRole:
        if (type == QStringLiteral("Group")) {
          QFont b = f_->DBG1->font();
          b.setBold(true);
          return b;
        }
        return {};
      case Qt::ToolTipRole:
        // The value cell's tooltip is the row's description. On the mask column, Text rows show
        // the help file's lines and combo rows show a language text.
        if (col == TForm_StandardData::colValue) return f_->CellText(row, TForm_StandardData::colDescription);
        if (col == TForm_StandardData::colMask) {
          if (type == QStringLiteral("Text")) return platform::Trim(f_->HelpMaskLines.join(QStringLiteral("\n")));
          if (IsComboType(type)) return f_->Text(7004);
        }
        return {};
      default:
        break;
    }
    // The other roles, and the display of non-check cells, come from the dataset model unchanged.
    return platform::DataSetModel::data(index, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags fl = platform::DataSetModel::flags(index);
    const int row = index.row(), col = index.column();
    // A locked cell loses both editing and checking, so neither the delegate nor a click can
    // change it.
    if (f_->IsCellLocked(row, col)) return fl & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    // A check-type value is checkable but not editable, so a click toggles it and no editor opens.
    if (col == TForm_StandardData::colValue && IsCheckType(f_->CellText(row, TForm_StandardData::colType)))
      return (fl & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable;
    return fl;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    platform::DataSet* ds = GetDataSet();
    const int row = index.row(), col = index.column();
    if (f_->IsCellLocked(row, col)) return false;
    // A toggle writes "1" or "0" straight into WARTOSC on the current dataset row. It posts at
    // once and restyles every row, since the check may switch the rows that follow.
    if (role == Qt::CheckStateRole) {
      ds->MoveToRow(row);
      ds->Edit();
      ds->FieldByName(QStringLiteral("WARTOSC"))
          .SetString(value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
      f_->PostOrRestore();
      f_->StyleAllRows();
      f_->Modified = true;
      return true;
    }
    if (role != Qt::EditRole) return false;
    QVariant v = value;
    // Strings are trimmed first. Min and Max then become null when empty or an int when they
    // parse, and anything else is refused. For example, " 12 " is stored as 12, while "1a" returns
    // false and the cell keeps its old value.
    if (v.typeId() == QMetaType::QString) {
      QString s = platform::Trim(v.toString());
      if (col == TForm_StandardData::colMin || col == TForm_StandardData::colMax) {
        if (s.isEmpty()) {
          v = QVariant();
        } else if (auto n = platform::TryStrToInt(s)) {
          v = *n;
        } else {
          return false;
        }
      } else {
        // Other text is cut to its column length. A 40-character name keeps 32 characters, and a
        // zero length means no cut.
        if (kLengths[col] > 0) s = s.left(kLengths[col]);
        v = s;
      }
    }
    // An unchanged value returns true without posting or marking the form modified. The null test
    // keeps a null and a non-null value apart even when == holds.
    if (v == platform::DataSetModel::data(index, Qt::EditRole) && v.isNull() == platform::DataSetModel::data(index, Qt::EditRole).isNull())
      return true;
    // The base model writes into the dataset's edit buffer. PostOrRestore then stores the row, or
    // cancels it when the limits clash or the post fails.
    if (!platform::DataSetModel::setData(index, v, role)) return false;
    f_->PostOrRestore();
    if (col == TForm_StandardData::colType)
      f_->StyleAllRows();
    else
      f_->StyleAllRows();  // a value may switch the rows below it
    f_->Modified = true;
    f_->UpdateActions();
    return true;
  }

  void Restyle() {
    // Repaints the whole grid so every role is asked again after rowOn_ changes. With no rows
    // there is nothing to signal.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

 private:
  // Checks the value against the row's type and its Min and Max, all passed as cell text.
  bool Valid(int row, const QString& type) const {
    return IsValueValid(f_->CellText(row, TForm_StandardData::colValue), type,
                        f_->CellText(row, TForm_StandardData::colMin), f_->CellText(row, TForm_StandardData::colMax));
  }
  TForm_StandardData* f_;
};

// The cell editors of DBG1, chosen by column and by the row's type.
class TStandardDataDelegate : public QStyledItemDelegate {
 public:
  explicit TStandardDataDelegate(TForm_StandardData* f) : QStyledItemDelegate(f), f_(f) {}

  // Locked cells and check-type values get no editor. A null editor means the view does not edit
  // the cell.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const int row = index.row(), col = index.column();
    if (f_->IsCellLocked(row, col)) return nullptr;
    const QString type = f_->CellText(row, TForm_StandardData::colType);
    // commitData and closeEditor are signals, and they must be emitted from inside this const
    // method.
    auto* self = const_cast<TStandardDataDelegate*>(this);
    // Picking an item commits it and closes the combo at once. The popup opens on the next
    // event-loop turn, after the view has placed and shown the editor.
    auto closeOnChoice = [self](QComboBox* combo) {
      QObject::connect(combo, &QComboBox::activated, combo, [self, combo] {
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
      });
      QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    };
    if (col == TForm_StandardData::colValue) {
      if (IsCheckType(type)) return nullptr;
      // Number values get a spin edit bounded by the row's Min and Max texts.
      if (type == QStringLiteral("Number")) {
        return new TLimitSpinEdit(f_->CellText(row, TForm_StandardData::colMin),
                                  f_->CellText(row, TForm_StandardData::colMax), parent);
      }
      // ComboEdit allows free text and ComboList does not. The items come from the row's mask text
      // through ComboItems.
      if (IsComboType(type)) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(type == QStringLiteral("ComboEdit"));
        combo->setMaxVisibleItems(16);
        combo->clear();
        combo->addItems(ComboItems(f_->CellText(row, TForm_StandardData::colMask)));
        // Free text in an editable combo is held to the value column's 256 characters.
        if (combo->lineEdit()) combo->lineEdit()->setMaxLength(kLengths[TForm_StandardData::colValue]);
        closeOnChoice(combo);
        return combo;
      }
    }
    // The type column offers the list of type names and closes as soon as one is picked.
    if (col == TForm_StandardData::colType) {
      auto* combo = new QComboBox(parent);
      combo->addItems(TypedValueTypeNames());
      combo->setMaxVisibleItems(16);
      closeOnChoice(combo);
      return combo;
    }
    // Descriptions and the masks of combo rows use a multi-line memo. Text past the limit is cut
    // as soon as it is typed or pasted; the cut raises textChanged again, but the text then fits,
    // so it stops.
    if (col == TForm_StandardData::colDescription || (col == TForm_StandardData::colMask && IsComboType(type))) {
      auto* memo = new QPlainTextEdit(parent);
      memo->setObjectName(QStringLiteral("MemoDropDown"));
      const int limit = kLengths[col];
      QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString t = memo->toPlainText();
        if (t.size() > limit) memo->setPlainText(t.left(limit));
      });
      return memo;
    }
    // Any other cell gets a single-line edit.
    auto* edit = new QLineEdit(parent);
    if (col == TForm_StandardData::colMin || col == TForm_StandardData::colMax) {
      // The pattern allows spaces, an optional minus and up to ten digits. Text such as a lone "-"
      // passes it and is left to setData's parse.
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\s*-?\\d{0,10}\\s*")), edit));
    } else if (kLengths[col] > 0) {
      edit->setMaxLength(kLengths[col]);
    }
    return edit;
  }

  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    QRect r = option.rect;
    // The memo drops down below its cell.
    if (qobject_cast<QPlainTextEdit*>(editor)) r.setSize(QSize(std::max(r.width(), 220), 110));
    // Memos use the cell's top-left corner and a size of at least 220 by 110, so they drop down
    // below the cell.
    editor->setGeometry(r);
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const int row = index.row(), col = index.column();
    const QString text = f_->CellText(row, col);
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // Text that is not a number shows as 0.
      spin->setValue(platform::StrToIntDef(text, 0));
      // A value outside the limits is shown clamped; leaving it untouched keeps it.
      spin->setProperty("untouched", true);
      // Any change clears the flag, so setModelData writes the new number.
      QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin] { spin->setProperty("untouched", QVariant()); });
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // Text with no exact match leaves no item chosen. An editable combo still shows that text as
      // typed.
      combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
      if (combo->isEditable()) combo->setEditText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
      memo->setPlainText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      const bool masked = col == TForm_StandardData::colValue &&
                          f_->CellText(row, TForm_StandardData::colType) == QStringLiteral("Text");
      // Only Text values are masked. The mask is also kept on the edit so the Enter filter can
      // name it in its message.
      ApplyEditMask(edit, masked ? f_->CellText(row, TForm_StandardData::colMask) : QString(), text);
      edit->setProperty("maskText", masked ? f_->CellText(row, TForm_StandardData::colMask) : QString());
    }
  }

  // Enter on a value that does not fill its mask says so and keeps the
  // editor open for the rest of the value.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      auto* edit = qobject_cast<QLineEdit*>(object);
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && edit && MaskedValueIncomplete(edit)) {
        RefuseIncompleteValue(edit, edit->property("maskText").toString());
        // Swallowing the key stops the base filter from committing and closing the editor.
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QString text;
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
      // An untouched spin writes nothing, so a stored value outside the limits is kept.
      if (spin->property("untouched").isValid()) return;
      text = QString::number(spin->value());
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // A fixed list with nothing chosen writes nothing.
      if (!combo->isEditable() && combo->currentIndex() < 0) return;
      text = combo->currentText();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
      // Lines as the Windows side keeps them.
      text = platform::SplitLines(memo->toPlainText()).join(QStringLiteral("\r\n"));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      // This also catches an incomplete masked value when the editor closes by any way other than
      // Enter. Nothing is written.
      if (MaskedValueIncomplete(edit)) {
        RefuseIncompleteValue(edit, f_->CellText(index.row(), TForm_StandardData::colMask));
        return;
      }
      text = MaskedValue(edit);
    }
    // Every editor writes through the model's setData, which trims, limits and compares the value
    // before posting.
    model->setData(index, text, Qt::EditRole);
  }

 private:
  TForm_StandardData* f_;
};

TForm_StandardData::TForm_StandardData(TProgramResources* res, std::function<void()> runTranslator, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_StandardData"), 7000, parent),
      res_(res),
      runTranslator_(std::move(runTranslator)) {
  Form_StandardData = this;
  SetCaption(QStringLiteral("Customer Data"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

  // Makes a named action whose shortcut works only in this window. It adds the action to the form
  // so the shortcut works even when no toolbar shows it.
  auto act = [this](const char* name, const QString& caption, const QKeySequence& key = {}) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);
    return a;
  };
  aOk = act("aOk", QStringLiteral("OK"));
  aCancel = act("aCancel", QStringLiteral("Cancel"));
  aAppend = act("aAppend", QStringLiteral("Append"), QKeySequence(Qt::Key_Insert));
  aInsert = act("aInsert", QStringLiteral("Insert"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
  aDelete = act("aDelete", QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  aMoveUp = act("aMoveUp", QStringLiteral("Up"), QKeySequence(Qt::CTRL | Qt::Key_Up));
  aMoveDown = act("aMoveDown", QStringLiteral("Down"), QKeySequence(Qt::CTRL | Qt::Key_Down));
  aOpenData = act("aOpenData", QStringLiteral("Open data"));
  aSaveData = act("aSaveData", QStringLiteral("Save data"));
  aShowData = act("aShowData", QStringLiteral("Show data"));
  // aTranslator has no caption and appears on no toolbar, so it is reached only through its
  // shortcut. It does nothing when no callback was given.
  aTranslator = act("aTranslator", QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F9));
  connect(aOk, &QAction::triggered, this, [this] { aOkExecute(); });
  connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });
  connect(aAppend, &QAction::triggered, this, [this] { aAppendExecute(); });
  connect(aInsert, &QAction::triggered, this, [this] { aInsertExecute(); });
  connect(aDelete, &QAction::triggered, this, [this] { aDeleteExecute(); });
  connect(aMoveUp, &QAction::triggered, this, [this] { aMoveUpExecute(); });
  connect(aMoveDown, &QAction::triggered, this, [this] { aMoveDownExecute(); });
  connect(aOpenData, &QAction::triggered, this, [this] { aOpenDataExecute(); });
  connect(aSaveData, &QAction::triggered, this, [this] { aSaveDataExecute(); });
  connect(aShowData, &QAction::triggered, this, [this] { aShowDataExecute(); });
  connect(aTranslator, &QAction::triggered, this, [this] {
    if (runTranslator_) runTranslator_();
  });

  auto* layout = new QVBoxLayout(this);
  AdvPageControl1 = new QTabWidget(this);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  layout->addWidget(AdvPageControl1);

  tsDataEdit = new QWidget;
  tsDataEdit->setObjectName(QStringLiteral("tsDataEdit"));
  auto* editLayout = new QVBoxLayout(tsDataEdit);
  editLayout->setContentsMargins(2, 2, 2, 2);
  ToolBar1 = new QToolBar(tsDataEdit);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  popupDodaj = new QMenu(this);
  popupDodaj->setObjectName(QStringLiteral("popupDodaj"));
  popupDodaj->addAction(aInsert);
  ToolBar1->addAction(aAppend);
  // The Append button gets a drop-down part that holds Insert.
  if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(aAppend))) {
    b->setMenu(popupDodaj);
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  ToolBar1->addAction(aDelete);
  ToolBar1->addAction(aMoveUp);
  ToolBar1->addAction(aMoveDown);
  editLayout->addWidget(ToolBar1);

  // Both datasets start unbound, and FormShow builds their SQL. sqlDane feeds the grid, and
  // sqlDane2 goes with it to MoveRow and RenumberRows.
  sqlDane = new platform::DataSet(nullptr, this);
  sqlDane->setObjectName(QStringLiteral("sqlDane"));
  sqlDane2 = new platform::DataSet(nullptr, this);
  sqlDane2->setObjectName(QStringLiteral("sqlDane2"));
  sqlDane->SetAfterScroll([this](platform::DataSet&) { UpdateActions(); });

  DBG1 = new QTableView(tsDataEdit);
  DBG1->setObjectName(QStringLiteral("DBG1"));
  dsDaneKlienta = new TStandardDataModel(this, sqlDane);
  dsDaneKlienta->setObjectName(QStringLiteral("dsDaneKlienta"));
  // Model columns come in this order. kLengths and the width table below are indexed by the same
  // positions.
  dsDaneKlienta->SetColumns({QStringLiteral("NAZWA"), QStringLiteral("WARTOSC"), QStringLiteral("TYP"),
                             QStringLiteral("MASKA"), QStringLiteral("VMIN"), QStringLiteral("VMAX"),
                             QStringLiteral("OPIS"), QStringLiteral("SYMBOL"), QStringLiteral("ID"),
                             QStringLiteral("KOLEJ")},
                            {QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Type"),
                             QStringLiteral("Mask"), QStringLiteral("Min"), QStringLiteral("Max"),
                             QStringLiteral("Description"), QStringLiteral("Symbol"), QStringLiteral("ID"),
                             QStringLiteral("KOLEJ")});
  DBG1->setModel(dsDaneKlienta);
  DBG1->setItemDelegate(new TStandardDataDelegate(this));
  platform::SyncCurrentRow(DBG1, dsDaneKlienta);
  DBG1->verticalHeader()->setDefaultSectionSize(kRowHeight);
  DBG1->verticalHeader()->setMinimumWidth(26);
  DBG1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any typed key starts editing the current cell.
  DBG1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  DBG1->setMouseTracking(true);
  // The viewport filter records the mouse position that GridClicked compares with the swatch.
  DBG1->viewport()->installEventFilter(this);
  const int widths[] = {150, 150, 80, 80, 50, 50, 180, 80, 40, 40};
  for (int c = 0; c < colCount; ++c) DBG1->setColumnWidth(c, widths[c]);
  // Rows are moved by dragging their number; the table's order follows and
  // the header goes back to its plain order.
  DBG1->verticalHeader()->setSectionsMovable(true);
  // The header's move is undone with its signals blocked, so this handler is not re-entered. The
  // data row is moved instead.
  connect(DBG1->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    QHeaderView* h = DBG1->verticalHeader();
    {
      const QSignalBlocker block(h);
      h->moveSection(to, from);
    }
    // This test comes after the undo, so the header is restored even when nothing moves.
    if (from == to || !sqlDane->Active()) return;
    PostOrRestore();
    sqlDane->MoveToRow(from);
    // The header gives zero-based positions and MoveRow takes one-based numbers. For example,
    // dragging the third row to the top gives from 2 and to 0, which becomes MoveRow 3 to 1.
    MoveRow(*sqlDane2, *sqlDane, from + 1, to + 1);
    StyleAllRows();
    Modified = true;
    UpdateActions();
  });
  editLayout->addWidget(DBG1);
  connect(DBG1, &QTableView::clicked, this, [this](const QModelIndex& i) { GridClicked(i); });
  connect(DBG1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
  AdvPageControl1->addTab(tsDataEdit, QStringLiteral("Editing"));

  tsDataTest = new QWidget;
  tsDataTest->setObjectName(QStringLiteral("tsDataTest"));
  auto* testLayout = new QVBoxLayout(tsDataTest);
  testLayout->setContentsMargins(2, 2, 2, 2);
  ToolBar2 = new QToolBar(tsDataTest);
  ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
  ToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar2->addAction(aOpenData);
  ToolBar2->addAction(aSaveData);
  ToolBar2->addAction(aShowData);
  testLayout->addWidget(ToolBar2);
  FTest = new TFrame_Tabela(tsDataTest, QStringLiteral("FTest"));
  // Resizes of the Testing page re-centre the frame in eventFilter.
  tsDataTest->installEventFilter(this);
  testLayout->addWidget(FTest, 1);
  AdvPageControl1->addTab(tsDataTest, QStringLiteral("Testing"));
  connect(AdvPageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageChanged(i); });

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  btnOK = new QPushButton(QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnAnuluj = new QPushButton(QStringLiteral("Cancel"), this);
  btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
  // The buttons trigger the actions, so clicks and shortcuts share one path.
  connect(btnOK, &QPushButton::clicked, aOk, &QAction::trigger);
  connect(btnAnuluj, &QPushButton::clicked, aCancel, &QAction::trigger);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnAnuluj);
  SetCancelButton(btnAnuluj);
  layout->addLayout(bottom);

  resize(900, 540);
}

TForm_StandardData::~TForm_StandardData() {
  if (Form_StandardData == this) Form_StandardData = nullptr;
}

QString TForm_StandardData::Text(int number) const {
  return common::LangText(number);
}

// Reads the dataset model's EditRole directly, bypassing this form's display override. A null
// field comes back as an empty string.
QString TForm_StandardData::CellText(int row, int column) const {
  const QModelIndex i = dsDaneKlienta->index(row, column);
  const QVariant v = dsDaneKlienta->platform::DataSetModel::data(i, Qt::EditRole);
  return v.isNull() ? QString() : v.toString();
}

bool TForm_StandardData::RowIsOn(int row) const {
  // Rows outside rowOn_, such as before the first StyleAllRows, count as on.
  return row < 0 || size_t(row) >= rowOn_.size() || rowOn_[size_t(row)];
}

// Off rows are fully locked, and ID and KOLEJ always are. Other columns are locked by type.
bool TForm_StandardData::IsCellLocked(int row, int column) const {
  if (!RowIsOn(row)) return true;
  if (column == colId || column == colKolej) return true;
  // The trailing ';' makes a type match only a whole entry. For example, "Combo;" matches nothing
  // in any of the lists below.
  const QString key = CellText(row, colType) + u';';
  switch (column) {
    case colMask:
      return QStringLiteral("Number;CheckBox;GroupOnOff;ColorRGB;ColorRGBA;").contains(key);
    case colMin:
    case colMax:
      return QStringLiteral("CheckBox;ComboEdit;ComboList;GroupOnOff;ColorRGB;ColorRGBA;").contains(key);
    case colDescription:
      return QStringLiteral("CheckBox;GroupOnOff;ColorRGB;ColorRGBA;").contains(key);
    default:
      return false;
  }
}

void TForm_StandardData::StyleAllRows() {
  const int n = dsDaneKlienta->rowCount();
  QStringList types;
  std::vector<bool> checked;
  // Collects each row's type and whether its value is "1". RowStates turns these into rowOn_, and
  // the grid is then repainted.
  for (int r = 0; r < n; ++r) {
    types << CellText(r, colType);
    checked.push_back(CellText(r, colValue) == QStringLiteral("1"));
  }
  rowOn_ = RowStates(types, checked);
  dsDaneKlienta->Restyle();
}

int TForm_StandardData::CurrentRowNumber() const {
  // Gives the one-based current row, or 0 when the dataset is closed or has no current row.
  return sqlDane->Active() && sqlDane->CurrentRow() >= 0 ? sqlDane->CurrentRow() + 1 : 0;
}

void TForm_StandardData::UpdateActions() {
  // Editing actions work only on the Editing page, with the dataset open and nothing pending.
  const bool on = AdvPageControl1->currentWidget() == tsDataEdit && sqlDane->Active() &&
                  sqlDane->State() == platform::DataSetState::Browse;
  const int row = CurrentRowNumber();
  aAppend->setEnabled(on);
  aInsert->setEnabled(on);
  // Delete also needs a current row with a non-zero ID.
  aDelete->setEnabled(on && !sqlDane->IsEmpty() && sqlDane->FieldByName(QStringLiteral("ID")).AsInteger() != 0);
  aMoveUp->setEnabled(on && row > 1);
  // Moving needs a row to move past. With 5 rows, row 1 cannot go up and row 5 cannot go down.
  aMoveDown->setEnabled(on && row > 0 && row < sqlDane->RecordCount());
}

void TForm_StandardData::PostOrRestore() {
  // In browse state nothing is pending, so there is nothing to post.
  if (sqlDane->State() == platform::DataSetState::Browse) return;
  const QString minimum = sqlDane->FieldByName(QStringLiteral("VMIN")).AsString();
  const QString maximum = sqlDane->FieldByName(QStringLiteral("VMAX")).AsString();
  if (!LimitsInOrder(minimum, maximum)) {
    // Limits in the wrong order admit no value: the row keeps what it had.
    sqlDane->Cancel();
    platform::Dialogs().Beep();
    platform::ShowMessage(QStringLiteral("Min (%1) is greater than Max (%2): the row is not stored.").arg(minimum, maximum));
    return;
  }
  try {
    sqlDane->Post();
  } catch (...) {
    // The database refused the row: say why and go back to what it stored.
    const QString message = platform::CurrentExceptionMessage();
    sqlDane->Cancel();
    platform::ShowMessage(message);
  }
}

void TForm_StandardData::SetupGrid() {
  // All columns are first shown again. Symbol then follows ShowSymbolColumn, while ID and KOLEJ
  // stay hidden.
  for (int c = 0; c < colCount; ++c) DBG1->setColumnHidden(c, false);
  DBG1->setColumnHidden(colSymbol, !ShowSymbolColumn);
  DBG1->setColumnHidden(colId, true);
  DBG1->setColumnHidden(colKolej, true);
  HelpMaskLines.clear();
  const QString help = platform::ProgramFolder() + QStringLiteral("Lang/HelpMask.txt");
  // Without the help file, Text masks get an empty tooltip.
  if (QFileInfo::exists(help)) platform::ReadTextLines(help, HelpMaskLines);
}

void TForm_StandardData::FormShow() {
  AdvPageControl1->setCurrentWidget(tsDataEdit);
  // The SQL must be built before Open. SetupGrid and StyleAllRows need the columns and the rows.
  BuildTableSql(*res_->IBTransaction1, TableName, *sqlDane, *sqlDane2);
  SetupGrid();
  sqlDane->Open();
  StyleAllRows();
  // max(0, ...) selects the first row when the dataset reports no current row.
  DBG1->setCurrentIndex(dsDaneKlienta->index(std::max(0, sqlDane->CurrentRow()), colName));
  DBG1->setFocus();
  UpdateActions();
  FTest->LoadGroupIcons(platform::ProgramFolder() + QStringLiteral("ImgOD/"));
  common::CenterHorizontally(FTest, 500);
  // Reset last, so that opening the form does not count as a change.
  Modified = false;
}

void TForm_StandardData::resizeEvent(QResizeEvent* e) {
  platform::TForm::resizeEvent(e);
  common::CenterHorizontally(FTest, 500);
}

bool TForm_StandardData::Commit() {
  PostOrRestore();
  // Without program resources this returns false, and OK keeps the form open.
  return res_ ? res_->CommitWork() : false;
}

void TForm_StandardData::aOkExecute() {
  // Moving focus to OK closes any open cell editor so its value is committed before the post.
  btnOK->setFocus();
  if (!Commit()) return;
  Modified = false;
  SetModalResult(platform::mrOk);
}

void TForm_StandardData::aCancelExecute() {
  // Clearing Modified stops the close query from asking. FormClose then rolls the work back.
  Modified = false;
  SetModalResult(platform::mrCancel);
}

bool TForm_StandardData::AskSaveChanges() {
  if (!Modified) return true;
  // No is the default button. Yes commits and keeps the form open if the commit fails, and No
  // closes, leaving FormClose to roll back.
  const int answer = platform::Dialogs().MessageBox(this, Text(7001), Caption(), platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo | platform::mbCancel,
                                                    platform::mbNo);
  if (answer == platform::mrCancel) return false;
  if (answer == platform::mrYes) {
    btnOK->setFocus();
    if (!Commit()) return false;
    Modified = false;
  }
  return true;
}

void TForm_StandardData::FormCloseQuery(bool& canClose) { canClose = AskSaveChanges(); }

void TForm_StandardData::FormClose() {
  // A pending edit is dropped and uncommitted work rolled back. The grid, the row states and the
  // help lines are reset for the next opening.
  if (sqlDane->Active() && sqlDane->State() != platform::DataSetState::Browse) sqlDane->Cancel();
  if (res_) res_->RollbackWork();
  for (int c = 0; c < colCount; ++c) DBG1->setColumnHidden(c, false);
  sqlDane->Close();
  rowOn_.clear();
  HelpMaskLines.clear();
  Modified = false;
}

void TForm_StandardData::aAppendExecute() {
  PostOrRestore();
  // Appends after the last row. KOLEJ is set from the new row's position, and its type defaults to
  // Text.
  sqlDane->Last();
  sqlDane->Append();
  sqlDane->FieldByName(QStringLiteral("KOLEJ")).SetInteger(sqlDane->CurrentRow() + 1);
  sqlDane->FieldByName(QStringLiteral("TYP")).SetString(QStringLiteral("Text"));
  PostOrRestore();
  StyleAllRows();
  Modified = true;
  UpdateActions();
}

void TForm_StandardData::aInsertExecute() {
  PostOrRestore();
  // Inserts at the current row. Rows below it shift, so every row is renumbered.
  sqlDane->Insert();
  sqlDane->FieldByName(QStringLiteral("KOLEJ")).SetInteger(sqlDane->CurrentRow() + 1);
  sqlDane->FieldByName(QStringLiteral("TYP")).SetString(QStringLiteral("Text"));
  PostOrRestore();
  RenumberRows(*sqlDane2, *sqlDane);
  StyleAllRows();
  Modified = true;
  UpdateActions();
}

void TForm_StandardData::aDeleteExecute() {
  PostOrRestore();
  // An empty table has nothing to delete, and the remaining rows are renumbered afterwards.
  if (sqlDane->IsEmpty()) return;
  sqlDane->Delete();
  RenumberRows(*sqlDane2, *sqlDane);
  StyleAllRows();
  Modified = true;
  UpdateActions();
}

void TForm_StandardData::aMoveUpExecute() {
  PostOrRestore();
  const int row = CurrentRowNumber();
  if (row <= 1) return;
  // MoveRow takes one-based row numbers. Row 3 moving up becomes MoveRow 3 to 2.
  MoveRow(*sqlDane2, *sqlDane, row, row - 1);
  StyleAllRows();
  Modified = true;
  UpdateActions();
}

void TForm_StandardData::aMoveDownExecute() {
  PostOrRestore();
  const int row = CurrentRowNumber();
  if (row <= 0 || row >= sqlDane->RecordCount()) return;
  MoveRow(*sqlDane2, *sqlDane, row, row + 1);
  StyleAllRows();
  Modified = true;
  UpdateActions();
}

void TForm_StandardData::PageChanged(int) {
  // Entering Testing posts pending edits and loads the table into the test frame. Returning to
  // Editing reopens the dataset and restyles it.
  if (AdvPageControl1->currentWidget() == tsDataTest) {
    PostOrRestore();
    if (res_) FTest->LoadTable(*res_->IBTransaction1, TableName, false, Qt::AlignRight, {}, false);
  } else if (sqlDane->Active()) {
    common::ReopenAndLocate(*sqlDane, 0);
    StyleAllRows();
  }
  UpdateActions();
}

void TForm_StandardData::GridClicked(const QModelIndex& index) {
  const int row = index.row();
  // Only unlocked colour values react to a click.
  if (index.column() != colValue || IsCellLocked(row, colValue)) return;
  if (!IsColorType(CellText(row, colType))) return;
  const QRect cell = DBG1->visualRect(index);
  // The picker opens only for clicks within 2 * 22 - 14 + 6 = 36 px of the cell's left edge, where
  // the swatch lies. lastMouse_ and visualRect both use viewport coordinates.
  if (lastMouse_.x() < cell.left() + 2 * kRowHeight - 14 + 6) PickColor(row);
}

void TForm_StandardData::PickColor(int row) {
  // Without the colour form, clicks on a swatch do nothing.
  if (!common::Form_Color) return;
  const QModelIndex index = dsDaneKlienta->index(row, colValue);
  DBG1->setCurrentIndex(index);
  const QRect cell = DBG1->visualRect(index);
  // The picker is placed over the cell on screen. Alpha is allowed only for ColorRGBA, and the
  // row's ID travels as the key.
  const QRect screen(DBG1->viewport()->mapToGlobal(cell.topLeft()), cell.size());
  common::Form_Color->ShowColorPicker(screen, common::TextToArgb(CellText(row, colValue)),
                                      CellText(row, colType) == QStringLiteral("ColorRGBA"), this,
                                      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); },
                                      CellText(row, colId));
}

// The row is found again by the ID key, since the current row may have moved while the picker was
// open. A key that is not a number, or an ID not found, is ignored.
void TForm_StandardData::ColorSelected(common::TArgb colour, const QString& key) {
  if (!sqlDane->Active()) return;
  PostOrRestore();
  const auto id = platform::TryStrToInt(key);
  if (!id || !sqlDane->Locate(QStringLiteral("ID"), *id)) return;
  const bool alpha = sqlDane->FieldByName(QStringLiteral("TYP")).AsString() == QStringLiteral("ColorRGBA");
  sqlDane->Edit();
  sqlDane->FieldByName(QStringLiteral("WARTOSC")).SetString(common::ArgbToText(colour, alpha));
  PostOrRestore();
  StyleAllRows();
  Modified = true;
}

void TForm_StandardData::aOpenDataExecute() {
  platform::FileDialogRequest req;
  req.defaultExt = QStringLiteral("ini");
  req.filter = platform::VclFilterToQt(QStringLiteral("Pliki INI|*.ini|Wszystkie pliki|*.*"));
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  if (files.isEmpty()) return;
  QString text;
  // Only the first chosen file is read. A read failure shows its path.
  if (!platform::ReadTextFile(files.first(), text)) {
    platform::ShowMessage(files.first());
    return;
  }
  common::TIniStrings ini;
  ini.SetText(text);
  FTest->LoadValuesFromIni(ini);
}

void TForm_StandardData::aSaveDataExecute() {
  platform::FileDialogRequest req;
  req.defaultExt = QStringLiteral("ini");
  req.filter = platform::VclFilterToQt(QStringLiteral("Pliki INI|*.ini|Wszystkie pliki|*.*"));
  QString path = platform::Dialogs().SaveFile(this, req);
  if (path.isEmpty()) return;
  // A name with no suffix gets one, so "test" is saved as "test.ini".
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ini");
  common::TIniStrings ini;
  FTest->SaveValuesToIni(ini, true);
  ini.TidyBlankLines();
  QString error;
  // The file is written UTF-8 with a BOM. A failure shows the path and the reason.
  if (!platform::WriteFileAtomic(path, platform::EncodeText(ini.Text(), platform::TextEncoding::Utf8Bom), &error))
    platform::ShowMessage(path + u'\n' + error);
}

void TForm_StandardData::aShowDataExecute() {
  common::TIniStrings ini;
  // Shows the test values as INI text in a message, without writing any file.
  FTest->SaveValuesToIni(ini, false);
  ini.TidyBlankLines();
  platform::ShowMessage(ini.Text());
}

bool TForm_StandardData::eventFilter(QObject* watched, QEvent* event) {
  // The Testing page gets its size only when it is first shown: the frame
  // is centred then, and whenever the page changes its size.
  if (watched == tsDataTest && event->type() == QEvent::Resize) common::CenterHorizontally(FTest, 500);
  // Records the mouse over the grid for GridClicked. Every event still goes on to the base filter.
  if (watched == DBG1->viewport() && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress))
    lastMouse_ = static_cast<QMouseEvent*>(event)->position().toPoint();
  return platform::TForm::eventFilter(watched, event);
}

}  // namespace offerdesk

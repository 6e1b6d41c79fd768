/*
 * The album template editor. A page tree on the left picks one page of a stacked control on the
 * right: basic data, icon, spread and margins, six cover pages supplied by TAlbumCoverPages, price
 * list, options and other settings. FormShow copies the current row of rows_ into the controls and
 * decodes PARAMS into loaded_. Save reads the controls back, writes every field and calls
 * PostAndCommit. The price list and the two option lists are separate datasets in the program
 * transaction, filtered by AlbumId. Changed drives the save question on close; while loading_ is
 * set, handlers do not count changes.
 */
#include "offerdesk/album/Unit_editalbum.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QAbstractItemView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "common/pictures.h"
#include "offerdesk/formparts.h"
#include "offerdesk/resources.h"
#include "offerdesk/album/Unit_edithtmltext.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/album/advspinedit.h"
#include "offerdesk/album/albumcover.h"
#include "offerdesk/editsave.h"
#include "offerdesk/icons.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/db/fbmodel.h"
#include "platform/ui/imagelist.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// Set by the constructor and cleared by the destructor only while it still names that instance.
TForm_EditAlbum* Form_EditAlbum = nullptr;

namespace {

using common::LangTextOr;

// Fallback captions for price basis indexes 0 to 2, in the same order as the codes A, K and R.
const char* const kDefaultBases[3] = {"Album", "Kartę", "Rozkładówkę"};

// Tree nodes in tree order (children counted); the page of node n is page n.
enum Node {
  // These indexes must match both the tree built in BuildFrame and the order in which pages are
  // added to AdvPageControl1: basic, icon, the two spread pages, the cover's six, then price list,
  // options and other.
  nBasic, nIcon, nSpread, nSpreadMargins, nCover, nCoverMargins, nInside, nMaterials, nPhoto, nPouch,
  nPricelist, nOptions, nOther, nNodeCount
};

// The action is owned by list; without resources, or with icon -1, it gets no icon.
QAction* NewAction(const TProgramResources* res, QObject* list, const QString& name, const QString& caption,
                   int icon = -1) {
  auto* a = new QAction(caption, list);
  a->setObjectName(name);
  if (icon >= 0 && res) a->setIcon(platform::IconFromLists(*res->ImageList16, res->ImageList16NA, icon));
  return a;
}

QLabel* NewLabel(const QString& name, const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  return l;
}

// The page has no parent here; AdvPageControl1->addWidget takes ownership of it later.
QWidget* NewPage(const QString& name) {
  auto* w = new QWidget;
  w->setObjectName(name);
  return w;
}

TAdvSpinEdit* NewSpin(const QString& name, int lo, int hi, const QString& caption, const QString& unit,
                      QWidget* parent) {
  // TAdvSpinEdit creates its own caption and unit labels, which the page layouts place through
  // Label(), UnitLabel() or AddToGrid.
  auto* s = new TAdvSpinEdit(name, lo, hi, caption, unit, parent);
  s->setMinimumWidth(70);
  return s;
}

QComboBox* NewCombo(const QString& name, const QStringList& items, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  c->addItems(items);
  return c;
}

// One row of a grid layout: caption, control, unit.
void AddRow(QGridLayout* g, int row, QLabel* caption, QWidget* control, const QString& unit = QString()) {
  g->addWidget(caption, row, 0);
  g->addWidget(control, row, 1);
  // The unit label gets the control's parent, so it lives on the same page; an empty unit leaves
  // column 2 of that row empty.
  if (!unit.isEmpty()) g->addWidget(new QLabel(unit, control->parentWidget()), row, 2);
}

QIcon Swatch(common::TArgb colour) { return QIcon(QPixmap::fromImage(common::MakeColorSwatchImage(colour, true))); }

// The description as the row stores it: lines joined by CR LF.
QString StoredForm(const QString& plain) {
  QString s = plain;
  // Works on editor text, which separates lines with LF only; for example, "a\nb" becomes
  // "a\r\nb", which is the form that Save stores and CheckLengths measures.
  s.replace(u'\n', QStringLiteral("\r\n"));
  return s;
}

// Ends a cell edit still open in a grid, handing its text to the row: a
// tool-bar click does not take the focus from the cell editor.
bool EditingCell(const QTableView* grid) {
  const QWidget* f = QApplication::focusWidget();
  // True when the focus is on a widget inside the grid other than the grid itself, which is where
  // an open cell editor sits.
  return grid && f && f != grid && grid->isAncestorOf(f);
}

void EndCellEdit(QTableView* grid) {
  // Moving the focus to the grid closes the open editor; on that focus loss the delegate commits
  // the editor's text to the model before the tool-bar action goes on.
  if (EditingCell(grid)) grid->setFocus(Qt::OtherFocusReason);
}

// ---- cell editors of the three grids -----------------------------------------------------

enum class CellKind { Integer, Decimal, Text, PriceBasis };

// Picks each column's editor from kinds_: a price basis combo, an integer or decimal line edit, or
// a length-limited text edit. setEditorData fills the editor from the model, and setModelData
// writes back only a value that differs from the stored one.
class TCellDelegate : public QStyledItemDelegate {
 public:
  TCellDelegate(QObject* parent, QList<CellKind> kinds) : QStyledItemDelegate(parent), kinds_(std::move(kinds)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    switch (Kind(index)) {
      case CellKind::PriceBasis: {
        auto* c = new QComboBox(parent);
        c->addItems(PriceBasisTexts());
        return c;
      }
      case CellKind::Integer: {
        auto* e = new QLineEdit(parent);
        // Integer cells accept 0 to 999999, with no sign.
        e->setValidator(new QIntValidator(0, 999999, e));
        e->setAlignment(Qt::AlignCenter);
        return e;
      }
      case CellKind::Decimal: {
        // While typing, the pattern also lets through partial input such as "-", "12," or "12.";
        // setModelData turns the comma into a point, drops a trailing point and treats a lone "-"
        // as empty.
        auto* e = new QLineEdit(parent);
        // 18 digits with 4 decimals; a comma is taken as the decimal point too.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral(R"(-?\d{0,14}([.,]\d{0,4})?)")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
      }
      case CellKind::Text: {
        auto* e = new QLineEdit(parent);
        // New text is capped at 64 characters; setEditorData raises the cap when the stored value
        // is already longer.
        e->setMaxLength(64);
        return e;
      }
    }
    // Reached only for a value outside the four kinds; no editor is created then.
    return nullptr;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QVariant v = index.data(Qt::EditRole);
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
      // An unknown code gives index -1, which leaves the combo with no current item.
      c->setCurrentIndex(PriceBasisIndex(v.toString()));
      return;
    }
    // Every other kind was created as a QLineEdit in createEditor.
    auto* e = static_cast<QLineEdit*>(editor);
    QString text;
    if (!v.isNull()) {
      if (Kind(index) == CellKind::Decimal) {
        // Four fixed decimals with trailing zeros and the point trimmed: 12.5 gives "12.5000" and
        // then "12.5", and 3.0 gives "3.0000", then "3." and finally "3".
        text = QString::number(v.toDouble(), 'f', 4);
        while (text.endsWith(u'0')) text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
      } else {
        text = v.toString();
      }
    }
    // A stored text longer than the column is shown whole, not cut.
    if (Kind(index) == CellKind::Text && text.size() > e->maxLength()) e->setMaxLength(int(text.size()));
    e->setText(text);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* c = qobject_cast<QComboBox*>(editor)) {
      // A choice outside the three leaves the stored value as it is.
      const QString code = PriceBasisCode(c->currentIndex());
      // Picking the same basis again writes nothing, so the row does not go into edit state.
      if (!code.isEmpty() && code != index.data(Qt::EditRole).toString()) model->setData(index, code);
      return;
    }
    auto* e = static_cast<QLineEdit*>(editor);
    const QString text = e->text();
    const QVariant old = index.data(Qt::EditRole);
    QVariant value;
    switch (Kind(index)) {
      case CellKind::Integer:
        // An emptied cell stores null rather than 0.
        if (!text.isEmpty()) value = text.toInt();
        break;
      case CellKind::Decimal:
        if (!text.isEmpty() && text != u"-") {
          QString t = text;
          t.replace(u',', u'.');
          // For example, "7," becomes "7." and then "7", stored as 7.0.
          if (t.endsWith(u'.')) t.chop(1);
          // The dataset keeps the column's four decimals exactly.
          value = t.toDouble();
        }
        break;
      default:
        value = text;
    }
    // Leaving a cell untouched does not put the row into edit.
    const bool same = (old.isNull() && value.isNull()) ||
                      (!old.isNull() && !value.isNull() &&
                       (Kind(index) == CellKind::Text ? old.toString() == value.toString()
                                                      : old.toDouble() == value.toDouble()));
    // Numbers compare as doubles, so retyping 5 over a stored 5.0000 writes nothing; a null on one
    // side and a value on the other counts as a change.
    if (!same) model->setData(index, value);
  }

 private:
  CellKind Kind(const QModelIndex& index) const {
    // Columns beyond the list given at construction are edited as plain text.
    return index.column() < kinds_.size() ? kinds_[index.column()] : CellKind::Text;
  }
  QList<CellKind> kinds_;
};

// The page tree's looks: grey text for a disabled node, the selected node in
// sky blue while the tree has the focus and in grey when it has not.
class TTreeDelegate : public QStyledItemDelegate {
 public:
  explicit TTreeDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}
  // The delegate paints the background and the text itself, so the style draws no selection or
  // focus frame; the disabled state comes from the item flags set by UpdateTreeNodes.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const bool enabled = index.flags() & Qt::ItemIsEnabled;
    const bool selected = o.state & QStyle::State_Selected;
    const QColor back = !selected ? QColor(Qt::white)
                        : tree_->hasFocus() ? QColor(0xA6, 0xCA, 0xF0)
                                            : QColor(0xCC, 0xCC, 0xCC);
    p->fillRect(o.rect, back);
    p->setPen(enabled ? o.palette.color(QPalette::Active, QPalette::WindowText) : QColor(0x80, 0x80, 0x80));
    p->setFont(o.font);
    // The text is inset 3 pixels on the left and 2 on the right, vertically centred.
    p->drawText(o.rect.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, o.text);
  }

 private:
  QTreeWidget* tree_;
};

QString PriceText(const QVariant& v) {
  // Null shows as empty text; a value shows with two decimals, so 12.5 appears as "12.50" even
  // though the dataset keeps four.
  return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

}  // namespace

QString PriceBasisCode(int index) {
  // Indexes 0 to 2 map to "A", "K" and "R"; any other index, including a combo's -1, gives an
  // empty string, which callers treat as no choice.
  static const char* const codes[3] = {"A", "K", "R"};
  return index >= 0 && index < 3 ? QString::fromLatin1(codes[index]) : QString();
}

int PriceBasisIndex(const QString& code) {
  // The inverse of PriceBasisCode: "K" gives 1, and an empty or unknown code gives -1.
  for (int i = 0; i < 3; ++i)
    if (PriceBasisCode(i) == code) return i;
  return -1;
}

QStringList PriceBasisTexts() {
  QStringList items;
  // Captions come from language texts 3001 to 3003, each falling back to the matching
  // kDefaultBases entry.
  for (int i = 0; i < 3; ++i) items << LangTextOr(3001 + i, kDefaultBases[i]);
  return items;
}

// ===========================================================================================

TForm_EditAlbum::TForm_EditAlbum(TProgramResources* res, platform::DataSet* rows, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_EditAlbum"), 3000, parent), res_(res), rows_(rows) {
  Form_EditAlbum = this;
  SetCaption(QStringLiteral("Edit album"));
  SetPosition(platform::TPosition::ScreenCenter);
  // A fixed-size dialog; the icon page places its widgets at absolute positions inside it.
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::FixedSystemMenu);
  setFixedSize(633, 416);

  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  aOk = NewAction(res_, ActionList1, QStringLiteral("aOk"), QStringLiteral("OK"), icoOK);
  aCancel = NewAction(res_, ActionList1, QStringLiteral("aCancel"), QStringLiteral("Cancel"), icoCancel);

  // The order matters. The datasets must exist before the grids bind to them, and pages are added
  // to AdvPageControl1 in Node order, so page n follows node n; the cover's six pages go between
  // the spread pages and the price list.
  BuildDataSets();
  BuildFrame();
  BuildBasicPage();
  BuildIconPage();
  BuildSpreadPages();
  // The cover's six pages (nodes 4..9).
  TAlbumCoverHost host;
  // The cover pages reach the editor only through these callbacks: the transaction, the changed
  // flag, the tree refresh, the scenario mask, help pictures and hover looks.
  host.Owner = this;
  // The transaction is fetched at each call rather than captured once; it is null without
  // resources.
  host.Transaction = [this] { return res_ ? res_->IBTransaction1 : nullptr; };
  host.SetChanged = [this] { ZmianyNaTRUE(); };
  host.UpdateTreeNodes = [this] { UpdateTreeNodes(); };
  host.ShowScenarioMask = [this] { ShowScenarioMask(); };
  host.ShowHelpPicture = [this](const QString& name) { ShowHelpPicture(name); };
  host.MouseEnter = [this](QWidget* w) { CBRB_OnMouseEnter(w); };
  host.MouseLeave = [this](QWidget* w) { CBRB_OnMouseLeave(w); };
  // The page size as typed; an empty or non-numeric field counts as 0.
  host.AlbumPageSize = [this] {
    return QSize(platform::StrToIntDef(DBAdvEdit2->text(), 0), platform::StrToIntDef(DBAdvEdit3->text(), 0));
  };
  Cover = new TAlbumCoverPages(host, this);
  // Pages() must return them in the order of nodes 4 to 9, because the page index is the node
  // index.
  for (QWidget* page : Cover->Pages()) AdvPageControl1->addWidget(page);
  BuildPricePage();
  BuildOptionsPage();
  BuildOtherPage();

  connect(aOk, &QAction::triggered, this, [this] { aOkExecute(); });
  connect(aCancel, &QAction::triggered, this, [this] { aCancelExecute(); });

  // The grids look inactive until they get the focus.
  for (QTableView* g : {static_cast<QTableView*>(Cover->DBAdvGrid1), static_cast<QTableView*>(DBAdvGrid2),
                        static_cast<QTableView*>(DBAdvGrid3), static_cast<QTableView*>(DBAdvGrid4),
                        static_cast<QTableView*>(Cover->SG1)}) {
    // The filter lets FocusIn and FocusOut switch each grid's look, and gives the three editable
    // grids their Insert and Delete keys.
    g->installEventFilter(this);
    GridFocusLook(g, false);
  }
}

TForm_EditAlbum::~TForm_EditAlbum() {
  if (Form_EditAlbum == this) Form_EditAlbum = nullptr;
}

// ---- construction -------------------------------------------------------------------------

void TForm_EditAlbum::BuildDataSets() {
  // Without resources the three datasets have no transaction.
  platform::Transaction* tr = res_ ? res_->IBTransaction1 : nullptr;
  auto make = [&](const char* name, const QStringList& select, const char* generator) {
    auto* ds = new platform::DataSet(tr, this);
    ds->setObjectName(QString::fromLatin1(name));
    ds->SetSelectSQL(select);
    // IDs are drawn from the named generator when a row is created, so a new option already has
    // its ID before it is posted, and a value added under it can link to that ID.
    ds->SetGenerator(QString::fromLatin1(generator), QStringLiteral("ID"), platform::GeneratorApply::OnNewRecord);
    return ds;
  };
  // Price rows belong to one album (:albumid) and are ordered by ILSTRON, the number of spreads,
  // which is why the Sort action re-reads the list.
  sqlCennik = make("sqlCennik",
                   {QStringLiteral("select *"), QStringLiteral("from CENNIK"), QStringLiteral("where ALBUMID = :albumid"),
                    QStringLiteral("order by ILSTRON")},
                   "GEN_CENNIK_ID");
  sqlAlbumOpcje1 = make("sqlAlbumOpcje1",
                        {QStringLiteral("select *"), QStringLiteral("from ALBUMOPCJE1"),
                         QStringLiteral("where ALBUMID = :albumid"), QStringLiteral("order by ID")},
                        "GEN_ALBUMOPCJE1_ID");
  // Values belong to one option (:opcja1id), which sqlAlbumOpcje1AfterScroll sets to the current
  // option.
  sqlAlbumOpcje2 = make("sqlAlbumOpcje2",
                        {QStringLiteral("select *"), QStringLiteral("from ALBUMOPCJE2"),
                         QStringLiteral("where ALBUMOPCJA1ID = :opcja1id"), QStringLiteral("order by ID")},
                        "GEN_ALBUMOPCJE2_ID");

  sqlCennik->SetOnNewRecord([this](platform::DataSet& ds) {
    // A new price row belongs to the album being edited, taking AlbumId as FormShow or ReopenGrids
    // last set it.
    ds.FieldByName(QStringLiteral("ALBUMID")).SetInteger(AlbumId);
  });
  // Posting or deleting a price row sets both flags: Changed makes closing ask first, and
  // listsChanged_ lets a reconnect tell the user that these edits were lost.
  sqlCennik->SetAfterPost([this](platform::DataSet&) { Changed = listsChanged_ = true; });
  sqlCennik->SetAfterDelete([this](platform::DataSet&) { Changed = listsChanged_ = true; });

  // Moving to another option re-reads the value list below it.
  sqlAlbumOpcje1->SetAfterScroll([this](platform::DataSet&) { sqlAlbumOpcje1AfterScroll(); });
  sqlAlbumOpcje1->SetOnNewRecord([this](platform::DataSet& ds) {
    ds.FieldByName(QStringLiteral("ALBUMID")).SetInteger(AlbumId);
    // A new option starts priced per album, code "A" (index 0 of the combo).
    ds.FieldByName(QStringLiteral("TYPCENY")).SetString(QStringLiteral("A"));
  });
  sqlAlbumOpcje1->SetAfterPost([this](platform::DataSet&) { Changed = listsChanged_ = true; });
  sqlAlbumOpcje1->SetAfterDelete([this](platform::DataSet&) { Changed = listsChanged_ = true; });

  sqlAlbumOpcje2->SetOnNewRecord([this](platform::DataSet& ds) {
    // A new value links to the option current in the upper grid.
    ds.FieldByName(QStringLiteral("ALBUMOPCJA1ID")).SetInteger(CurrentInt(sqlAlbumOpcje1, QStringLiteral("ID")));
  });
  sqlAlbumOpcje2->SetAfterPost([this](platform::DataSet&) {
    Changed = listsChanged_ = true;
    // Posting or deleting a value also re-checks whether the value Delete action stays enabled.
    UpdateOptionActions();
  });
  sqlAlbumOpcje2->SetAfterDelete([this](platform::DataSet&) {
    Changed = listsChanged_ = true;
    UpdateOptionActions();
  });

  dsCennik = new platform::DataSetModel(sqlCennik, this);
  dsCennik->setObjectName(QStringLiteral("dsCennik"));
  dsCennik->SetColumns({QStringLiteral("ILSTRON"), QStringLiteral("CENA")},
                       {QStringLiteral("Number of spreads"), QStringLiteral("Price")});
  dsCennik->SetAlignment(0, Qt::AlignCenter);
  dsCennik->SetAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  // The price column shows two decimals through PriceText.
  dsCennik->SetDisplayText(1, [](const QVariant& v, int) { return PriceText(v); });

  dsAlbumOpcje1 = new platform::DataSetModel(sqlAlbumOpcje1, this);
  dsAlbumOpcje1->setObjectName(QStringLiteral("dsAlbumOpcje1"));
  dsAlbumOpcje1->SetColumns({QStringLiteral("NAZWA"), QStringLiteral("TYPCENY")},
                            {QStringLiteral("Name"), QStringLiteral("Price per")});
  // "A", "K", "R" show as the three choices; any other value shows nothing.
  dsAlbumOpcje1->SetDisplayText(1, [](const QVariant& v, int) {
    const int i = PriceBasisIndex(v.toString());
    return i < 0 ? QString() : PriceBasisTexts().value(i);
  });

  dsAlbumOpcje2 = new platform::DataSetModel(sqlAlbumOpcje2, this);
  dsAlbumOpcje2->setObjectName(QStringLiteral("dsAlbumOpcje2"));
  dsAlbumOpcje2->SetColumns({QStringLiteral("TEKST"), QStringLiteral("CENA")},
                            {QStringLiteral("Name"), QStringLiteral("Price")});
  dsAlbumOpcje2->SetAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  dsAlbumOpcje2->SetDisplayText(1, [](const QVariant& v, int) { return PriceText(v); });
}

// Left side: the page tree with a help picture below it. Right side: the captioned page area.
// Along the bottom: the scenario mask and the OK and Cancel buttons.
void TForm_EditAlbum::BuildFrame() {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  root->addLayout(top, 1);

  AdvPanel1 = new QWidget(this);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  AdvPanel1->setFixedWidth(185);
  auto* left = new QVBoxLayout(AdvPanel1);
  left->setContentsMargins(1, 1, 1, 1);
  left->setSpacing(0);
  TreeView1 = new QTreeWidget(AdvPanel1);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setFrameShape(QFrame::NoFrame);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Node text and background are painted by TTreeDelegate.
  TreeView1->setItemDelegate(new TTreeDelegate(TreeView1));
  TreeView1->setIndentation(14);
  {
    // The branch area beside the chosen node in the node's own colour.
    QPalette tp = TreeView1->palette();
    for (QPalette::ColorGroup cg : {QPalette::Active, QPalette::Inactive}) {
      tp.setColor(cg, QPalette::Highlight, QColor(0xA6, 0xCA, 0xF0));
      tp.setColor(cg, QPalette::HighlightedText, Qt::black);
    }
    TreeView1->setPalette(tp);
  }
  TreeView1->setRootIsDecorated(true);
  auto node = [this](QTreeWidgetItem* parent, const QString& text) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TreeView1);
    item->setText(0, text);
    return item;
  };
  // Nodes are created in Node order. QTreeWidgetItemIterator walks them depth-first, collapsed or
  // not, so each child takes the next index: Spread is 2 and its Margins is 3.
  node(nullptr, QStringLiteral("Basic"));
  node(nullptr, QStringLiteral("Icon"));
  QTreeWidgetItem* spread = node(nullptr, QStringLiteral("Spread"));
  node(spread, QStringLiteral("Margins"));
  QTreeWidgetItem* cover = node(nullptr, QStringLiteral("Cover"));
  // The cover's five children become nodes 5 to 9, so Pricelist is node 10.
  for (const char* t : {"Margins", "Inside cover", "Materials", "Photo", "OPouch"}) node(cover, QString::fromLatin1(t));
  node(nullptr, QStringLiteral("Pricelist"));
  node(nullptr, QStringLiteral("Options"));
  node(nullptr, QStringLiteral("Other"));
  left->addWidget(TreeView1, 1);
  Image2 = new QLabel(AdvPanel1);
  Image2->setObjectName(QStringLiteral("Image2"));
  // The help picture area; ShowHelpPicture fills and clears it.
  Image2->setFixedSize(183, 151);
  Image2->setAlignment(Qt::AlignCenter);
  Image2->setAutoFillBackground(true);
  QPalette white = Image2->palette();
  white.setColor(QPalette::Window, Qt::white);
  Image2->setPalette(white);
  left->addWidget(Image2);
  top->addWidget(AdvPanel1);

  // Only an enabled node can be chosen, by click or by keyboard.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    // Going back to before fires this handler again with before as the new item, so its page is
    // shown again.
    if (now && now->isDisabled()) {
      if (before) TreeView1->setCurrentItem(before);
      return;
    }
    TreeView1Change(now);
  });
  // Tree focus changes repaint the tree so the delegate switches the selected node between blue
  // and grey.
  TreeView1->installEventFilter(this);

  AdvPanel2 = new platform::TCaptionPanel(QStringLiteral("AdvPanel2"), this);
  AdvPanel2->SetCaption(QStringLiteral("Podstawowe"));
  AdvPanel2->CaptionLabel()->setFixedHeight(30);
  QFont captionFont = AdvPanel2->CaptionLabel()->font();
  captionFont.setPointSize(captionFont.pointSize() + 2);
  AdvPanel2->CaptionLabel()->setFont(captionFont);
  AdvPanel2->SetCaptionColors(QColor(0x00, 0xC1, 0xC1), QColor(0x00, 0x80, 0x80));
  auto* right = new QVBoxLayout(AdvPanel2->Content());
  right->setContentsMargins(0, 0, 0, 0);
  AdvPageControl1 = new QStackedWidget(AdvPanel2->Content());
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  right->addWidget(AdvPageControl1);
  top->addWidget(AdvPanel2, 1);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(8, 6, 8, 6);
  Label18 = NewLabel(QStringLiteral("Label18"), QStringLiteral("Mask of scenario:"), Panel1);
  Label19 = NewLabel(QStringLiteral("Label19"), QStringLiteral("*.*.scenar"), Panel1);
  QFont bold = Label19->font();
  bold.setBold(true);
  Label19->setFont(bold);
  // The mask can be selected and copied but not edited.
  Label19->setTextInteractionFlags(Qt::TextSelectableByMouse);
  btnOK = new QPushButton(Panel1);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  BindButton(btnOK, aOk);
  btnOK->setDefault(true);
  btnOK->setMinimumWidth(88);
  btnAnuluj = new QPushButton(Panel1);
  btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
  BindButton(btnAnuluj, aCancel);
  btnAnuluj->setMinimumWidth(88);
  bottom->addWidget(Label18);
  bottom->addWidget(Label19, 1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnAnuluj);
  root->addWidget(Panel1);
}

void TForm_EditAlbum::BuildBasicPage() {
  tsPodst = NewPage(QStringLiteral("tsPodst"));
  auto* g = new QGridLayout(tsPodst);
  g->setContentsMargins(10, 10, 10, 10);
  g->setVerticalSpacing(6);

  Label1 = NewLabel(QStringLiteral("Label1"), QStringLiteral("Name:"), tsPodst);
  DBAdvEdit1 = new QLineEdit(tsPodst);
  DBAdvEdit1->setObjectName(QStringLiteral("DBAdvEdit1"));
  // This caps typing only; FormShow widens the cap for a longer stored name, and CheckLengths
  // refuses such a name at OK.
  DBAdvEdit1->setMaxLength(kAlbumNameMaxLength);
  QFont bold = DBAdvEdit1->font();
  bold.setBold(true);
  DBAdvEdit1->setFont(bold);
  g->addWidget(Label1, 0, 0);
  g->addWidget(DBAdvEdit1, 0, 1, 1, 3);

  Label2 = NewLabel(QStringLiteral("Label2"), QStringLiteral("Description:"), tsPodst);
  g->addWidget(Label2, 1, 0, Qt::AlignTop);
  auto* descr = new QVBoxLayout;
  descr->setSpacing(2);
  // The tag bar creates the six buttons and stores them through these pointers; each is connected
  // at the end of this method.
  ToolBar2 = NewHtmlTagBar(QStringLiteral("ToolBar2"), tsPodst,
                           {.Bold = &btnBold, .Italic = &btnItalic, .Underline = &btnUnderline,
                            .HyperLink = &btnHyperLink, .FontColor = &btnFontColor, .FontBg = &btnFontBg});
  descr->addWidget(ToolBar2);
  // CheckLengths measures the text at OK in its stored CR LF form, where each line break counts as
  // two characters.
  DBMemo1 = new TLimitedTextEdit(QStringLiteral("DBMemo1"), kAlbumDescriptionMaxLength, tsPodst);
  DBMemo1->setMinimumHeight(70);
  // Tab leaves the editor instead of inserting a tab character.
  DBMemo1->setTabChangesFocus(true);
  descr->addWidget(DBMemo1, 1);
  // A live preview of the description, rebuilt by DBMemo1Change.
  HTMLabel1 = new common::THtmlLabel(QStringLiteral("HTMLabel1"), tsPodst);
  HTMLabel1->setFrameShape(QFrame::Box);
  HTMLabel1->setMaximumHeight(55);
  HTMLabel1->setMinimumHeight(20);
  HTMLabel1->setAutoFillBackground(true);
  QPalette white = HTMLabel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  HTMLabel1->setPalette(white);
  descr->addWidget(HTMLabel1);
  g->addLayout(descr, 1, 1, 1, 3);
  g->setRowStretch(1, 1);

  auto sizeEdit = [this](const char* name) {
    auto* e = new QLineEdit(tsPodst);
    e->setObjectName(QString::fromLatin1(name));
    // Sizes and the resolution are non-negative whole numbers.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,9})")), e));
    // For example, "-5" or "1.5" cannot be typed; an empty field is allowed while typing, and
    // CheckSizes refuses it at OK.
    e->setMaximumWidth(80);
    // Mouse tracking and the event filter let hovering show the size help pictures through
    // HoverEnter.
    e->setMouseTracking(true);
    e->installEventFilter(this);
    return e;
  };
  Label4 = NewLabel(QStringLiteral("Label4"), QStringLiteral("Width:"), tsPodst);
  DBAdvEdit2 = sizeEdit("DBAdvEdit2");
  Label5 = NewLabel(QStringLiteral("Label5"), QStringLiteral("Height:"), tsPodst);
  DBAdvEdit3 = sizeEdit("DBAdvEdit3");
  Label6 = NewLabel(QStringLiteral("Label6"), QStringLiteral("Resolution:"), tsPodst);
  DBAdvEdit4 = sizeEdit("DBAdvEdit4");
  AddRow(g, 2, Label4, DBAdvEdit2, QStringLiteral("mm"));
  AddRow(g, 3, Label5, DBAdvEdit3, QStringLiteral("mm"));
  AddRow(g, 4, Label6, DBAdvEdit4, QStringLiteral("dpi"));
  g->setColumnStretch(3, 1);
  AdvPageControl1->addWidget(tsPodst);

  // Name and resolution only mark the album changed; width and height also change the scenario
  // mask, so they go through DBAdvEdit23_OnChange.
  connect(DBAdvEdit1, &QLineEdit::textChanged, this, [this] { ZmianyNaTRUE(); });
  connect(DBAdvEdit4, &QLineEdit::textChanged, this, [this] { ZmianyNaTRUE(); });
  connect(DBAdvEdit2, &QLineEdit::textChanged, this, [this] { DBAdvEdit23_OnChange(); });
  connect(DBAdvEdit3, &QLineEdit::textChanged, this, [this] { DBAdvEdit23_OnChange(); });
  connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] { DBMemo1Change(); });
  // Each tag button wraps the description's selection in its tag through WrapDescription.
  connect(btnBold, &QToolButton::clicked, this, [this] { WrapDescription(int(common::THtmlTag::Bold), {}, 0); });
  connect(btnItalic, &QToolButton::clicked, this, [this] { WrapDescription(int(common::THtmlTag::Italic), {}, 0); });
  connect(btnUnderline, &QToolButton::clicked, this,
          [this] { WrapDescription(int(common::THtmlTag::Underline), {}, 0); });
  connect(btnHyperLink, &QToolButton::clicked, this, [this] { btnHyperLinkClick(); });
  connect(btnFontColor, &QToolButton::clicked, this, [this] { btnFontColorClick(); });
  connect(btnFontBg, &QToolButton::clicked, this, [this] { btnFontBgClick(); });
  connect(HTMLabel1, &common::THtmlLabel::anchorClick, this, [this](const QString& l) { HTMLabel1AnchorClick(l); });
}

void TForm_EditAlbum::BuildIconPage() {
  tsIkona = NewPage(QStringLiteral("tsIkona"));
  IconPanel = new QWidget(tsIkona);
  IconPanel->setObjectName(QStringLiteral("IconPanel"));
  // A white 132-pixel frame around the 128-pixel icon label, which matches the 128x128 PNG size
  // the caption asks for.
  IconPanel->setGeometry(20, 20, 132, 132);
  IconPanel->setAutoFillBackground(true);
  QPalette white = IconPanel->palette();
  white.setColor(QPalette::Window, Qt::white);
  IconPanel->setPalette(white);
  Image1 = new QLabel(IconPanel);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(2, 2, 128, 128);
  AdvGlowButton1 = new QPushButton(QStringLiteral("Change Icon"), tsIkona);
  AdvGlowButton1->setObjectName(QStringLiteral("AdvGlowButton1"));
  if (res_) AdvGlowButton1->setIcon(platform::IconFromLists(*res_->ImageList16, res_->ImageList16NA, icoOpen));
  AdvGlowButton1->setGeometry(170, 20, 140, 28);
  Label3 = NewLabel(QStringLiteral("Label3"), QStringLiteral("Format PNG 128x128 px"), tsIkona);
  Label3->setGeometry(170, 56, 250, 20);
  AdvPageControl1->addWidget(tsIkona);
  connect(AdvGlowButton1, &QPushButton::clicked, this, [this] { AdvGlowButton1Click(); });
}

void TForm_EditAlbum::BuildSpreadPages() {
  tsRozklad = NewPage(QStringLiteral("tsRozklad"));
  auto* g = new QGridLayout(tsRozklad);
  g->setContentsMargins(12, 12, 12, 12);
  g->setVerticalSpacing(8);
  // Every check box gets the event filter, so hovering over it shows its help picture.
  auto check = [this](const char* name, const char* caption, QWidget* parent) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    c->installEventFilter(this);
    return c;
  };
  CheckBox1 = check("CheckBox1", "Spread with 2 sides.", tsRozklad);
  CheckBox2 = check("CheckBox2", "Staple", tsRozklad);
  CheckBox3 = check("CheckBox3", "Show indentation", tsRozklad);
  CheckBox3->setToolTip(QStringLiteral("Pokazuj wciecie na obszarze roboczym"));
  // The staple width, from 0 to 100 mm.
  AdvSpinEdit1 = NewSpin(QStringLiteral("AdvSpinEdit1"), 0, 100, QStringLiteral("Width:"), QStringLiteral("mm"),
                         tsRozklad);
  AdvSpinEdit1->installEventFilter(this);
  AdvComboBox1 = NewCombo(QStringLiteral("AdvComboBox1"),
                          {QStringLiteral("Without the calendar"), QStringLiteral("Monthly calendar"),
                           QStringLiteral("Weekly calendar")},
                          tsRozklad);
  AdvGlowButton2 = new QToolButton(tsRozklad);
  AdvGlowButton2->setObjectName(QStringLiteral("AdvGlowButton2"));
  AdvGlowButton2->setText(QStringLiteral("Default page background"));
  AdvGlowButton2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  AdvGlowButton2->setMinimumHeight(28);
  g->addWidget(CheckBox1, 0, 0, 1, 3);
  g->addWidget(CheckBox2, 1, 0, 1, 3);
  auto* staple = new QHBoxLayout;
  // The staple width is indented 20 pixels under the Staple box it depends on.
  staple->setContentsMargins(20, 0, 0, 0);
  staple->addWidget(AdvSpinEdit1->Label());
  staple->addWidget(AdvSpinEdit1);
  staple->addWidget(AdvSpinEdit1->UnitLabel());
  staple->addStretch(1);
  g->addLayout(staple, 2, 0, 1, 3);
  g->addWidget(CheckBox3, 3, 0, 1, 3);
  g->addWidget(NewLabel(QStringLiteral("Label8"), QStringLiteral("Calendar:"), tsRozklad), 4, 0);
  g->addWidget(AdvComboBox1, 4, 1);
  g->addWidget(AdvGlowButton2, 5, 0, 1, 2, Qt::AlignLeft);
  g->setRowStretch(6, 1);
  g->setColumnStretch(2, 1);
  AdvPageControl1->addWidget(tsRozklad);

  tsRMargins = NewPage(QStringLiteral("tsRMargins"));
  auto* m = new QVBoxLayout(tsRMargins);
  m->setContentsMargins(12, 12, 12, 12);
  GroupBox6 = new QGroupBox(QStringLiteral("The safety margin"), tsRMargins);
  GroupBox6->setObjectName(QStringLiteral("GroupBox6"));
  auto* g6 = new QGridLayout(GroupBox6);
  AdvSpinEdit14 = NewSpin(QStringLiteral("AdvSpinEdit14"), 0, 100, QStringLiteral("External:"), QStringLiteral("mm"),
                          GroupBox6);
  AdvSpinEdit15 = NewSpin(QStringLiteral("AdvSpinEdit15"), 0, 100, QStringLiteral("Internal:"), QStringLiteral("mm"),
                          GroupBox6);
  AdvSpinEdit14->AddToGrid(g6, 0);
  AdvSpinEdit15->AddToGrid(g6, 1);
  g6->setColumnStretch(3, 1);
  GroupBox7 = new QGroupBox(QStringLiteral("Outer area"), tsRMargins);
  GroupBox7->setObjectName(QStringLiteral("GroupBox7"));
  auto* g7 = new QGridLayout(GroupBox7);
  AdvSpinEdit20 = NewSpin(QStringLiteral("AdvSpinEdit20"), 0, 100, QStringLiteral("Bleed:"), QStringLiteral("mm"),
                          GroupBox7);
  AdvSpinEdit21 = NewSpin(QStringLiteral("AdvSpinEdit21"), 0, 100, QStringLiteral("Punch:"), QStringLiteral("mm"),
                          GroupBox7);
  // Both draw lists share the first four choices, and the punch list adds four more with slants;
  // their indexes, 0 to 3 and 0 to 7, are stored as SpadRysuj and ObWykRysuj.
  const QStringList bleedDraw{QStringLiteral("Not draw"), QStringLiteral("Tags"), QStringLiteral("Lines"),
                              QStringLiteral("Tags, lines")};
  AdvComboBox2 = NewCombo(QStringLiteral("AdvComboBox2"), bleedDraw, GroupBox7);
  AdvComboBox3 = NewCombo(QStringLiteral("AdvComboBox3"),
                          bleedDraw + QStringList{QStringLiteral("Slants"), QStringLiteral("Tags, slants"),
                                                  QStringLiteral("Lines, slants"),
                                                  QStringLiteral("Tags, lines, slants")},
                          GroupBox7);
  AdvSpinEdit20->AddToGrid(g7, 0);
  g7->addWidget(NewLabel(QStringLiteral("Label12"), QStringLiteral("Draw:"), GroupBox7), 0, 3);
  g7->addWidget(AdvComboBox2, 0, 4);
  AdvSpinEdit21->AddToGrid(g7, 1);
  g7->addWidget(NewLabel(QStringLiteral("Label14"), QStringLiteral("Draw:"), GroupBox7), 1, 3);
  g7->addWidget(AdvComboBox3, 1, 4);
  g7->setColumnStretch(5, 1);
  m->addWidget(GroupBox6);
  m->addWidget(GroupBox7);
  m->addStretch(1);
  AdvPageControl1->addWidget(tsRMargins);

  // The filter shows hover help pictures for the margin and draw controls.
  for (QWidget* w : {static_cast<QWidget*>(AdvSpinEdit14), static_cast<QWidget*>(AdvSpinEdit15),
                     static_cast<QWidget*>(AdvSpinEdit20), static_cast<QWidget*>(AdvSpinEdit21),
                     static_cast<QWidget*>(AdvComboBox2), static_cast<QWidget*>(AdvComboBox3)})
    w->installEventFilter(this);

  // Connected to clicked, not to toggled, so setChecked while loading runs no handler; FormShow
  // and ShowStoredRow call CheckBox123_OnClick themselves.
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox123_OnClick(CheckBox1); });
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox123_OnClick(CheckBox2); });
  connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox123_OnClick(CheckBox3); });
  // currentIndexChanged also fires while the controls are filled, and AdvComboBox1Change ignores
  // it then.
  connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, [this] { AdvComboBox1Change(); });
  connect(AdvGlowButton2, &QToolButton::clicked, this, [this] { AdvGlowButton2Click(); });
  for (TAdvSpinEdit* s : {AdvSpinEdit1, AdvSpinEdit14, AdvSpinEdit15})
    connect(s, &QSpinBox::valueChanged, this, [this] { ZmianyNaTRUE(); });
  for (TAdvSpinEdit* s : {AdvSpinEdit20, AdvSpinEdit21})
    connect(s, &QSpinBox::valueChanged, this, [this] { AdvSpinEdit2021_OnChange(); });
  for (QComboBox* c : {AdvComboBox2, AdvComboBox3})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { ZmianyNaTRUE(); });
}

namespace {
QToolBar* NewToolBar(const QString& name, QWidget* parent, Qt::Orientation o = Qt::Horizontal) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  bar->setOrientation(o);
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return bar;
}

// Makes a read-only grid edit in place: the model accepts writes; editing starts on double click,
// a click on the selected cell, the edit key or any typed key; selection is per cell; and
// TCellDelegate picks each column's editor.
void MakeEditable(platform::TDBGrid* grid, QList<CellKind> kinds) {
  grid->DataSource()->SetReadOnly(false);
  grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  grid->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid->setItemDelegate(new TCellDelegate(grid, std::move(kinds)));
  // Tab moves between cells instead of leaving the grid.
  grid->setTabKeyNavigation(true);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}
}  // namespace

void TForm_EditAlbum::BuildPricePage() {
  tsCennik = NewPage(QStringLiteral("tsCennik"));
  auto* v = new QVBoxLayout(tsCennik);
  v->setContentsMargins(4, 4, 4, 6);
  ToolBar1 = NewToolBar(QStringLiteral("ToolBar1"), tsCennik);
  aPricelist_Add = NewAction(res_, this, QStringLiteral("aPricelist_Add"), QStringLiteral("Add"), icoAdd);
  aPricelist_Delete = NewAction(res_, this, QStringLiteral("aPricelist_Delete"), QStringLiteral("Delete"), icoDelete);
  aPricelist_Sort = NewAction(res_, this, QStringLiteral("aPricelist_Sort"), QStringLiteral("Sort"), icoRefresh);
  ToolBar1->addAction(aPricelist_Add);
  ToolBar1->addAction(aPricelist_Delete);
  ToolBar1->addSeparator();
  ToolBar1->addAction(aPricelist_Sort);
  v->addWidget(ToolBar1);
  DBAdvGrid2 = new platform::TDBGrid(QStringLiteral("DBAdvGrid2"), tsCennik);
  DBAdvGrid2->SetDataSource(dsCennik);
  // Column 0, the number of spreads, is edited as an integer; column 1, the price, as a decimal.
  MakeEditable(DBAdvGrid2, {CellKind::Integer, CellKind::Decimal});
  DBAdvGrid2->SetColumnWidths({140, 120});
  v->addWidget(DBAdvGrid2, 1);
  // Hides the price column of this grid (CheckBox6_OnClick) and is saved as UkryjCeny in PARAMS.
  CheckBox6 = new QCheckBox(QStringLiteral("Hide prices (in Leafcraft)"), tsCennik);
  CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
  CheckBox6->installEventFilter(this);
  v->addWidget(CheckBox6);
  AdvPageControl1->addWidget(tsCennik);

  connect(aPricelist_Add, &QAction::triggered, this, [this] { aPricelist_AddExecute(); });
  connect(aPricelist_Delete, &QAction::triggered, this, [this] { aPricelist_DeleteExecute(); });
  connect(aPricelist_Sort, &QAction::triggered, this, [this] { aPricelist_SortExecute(); });
  connect(CheckBox6, &QCheckBox::clicked, this, [this] {
    CheckBox6_OnClick();
    // Saved by the next OK, so closing asks first.
    if (!loading_) Changed = true;
  });
}

void TForm_EditAlbum::BuildOptionsPage() {
  tsOpcje = NewPage(QStringLiteral("tsOpcje"));
  auto* v = new QVBoxLayout(tsOpcje);
  v->setContentsMargins(4, 4, 4, 4);
  // Options above, their values below; neither half can be collapsed away.
  Splitter1 = new QSplitter(Qt::Vertical, tsOpcje);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);
  v->addWidget(Splitter1);

  auto* upper = new QWidget(Splitter1);
  upper->setMinimumHeight(60);
  auto* uh = new QHBoxLayout(upper);
  uh->setContentsMargins(0, 0, 0, 0);
  ToolBar4 = NewToolBar(QStringLiteral("ToolBar4"), upper, Qt::Vertical);
  aOption_Add = NewAction(res_, this, QStringLiteral("aOption_Add"), QStringLiteral("Add"), icoAdd);
  aOption_Delete = NewAction(res_, this, QStringLiteral("aOption_Delete"), QStringLiteral("Delete"), icoDelete);
  aOption_Refresh = NewAction(res_, this, QStringLiteral("aOption_Refresh"), QStringLiteral("Refresh"), icoRefresh);
  for (QAction* a : {aOption_Add, aOption_Delete, aOption_Refresh}) ToolBar4->addAction(a);
  uh->addWidget(ToolBar4);
  DBAdvGrid3 = new platform::TDBGrid(QStringLiteral("DBAdvGrid3"), upper);
  DBAdvGrid3->SetDataSource(dsAlbumOpcje1);
  // The option name is edited as text and its price basis with the three-choice combo.
  MakeEditable(DBAdvGrid3, {CellKind::Text, CellKind::PriceBasis});
  DBAdvGrid3->SetColumnWidths({0, 120});
  uh->addWidget(DBAdvGrid3, 1);

  auto* lower = new QWidget(Splitter1);
  auto* lv = new QVBoxLayout(lower);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->setSpacing(0);
  GradientLabel1 = NewLabel(QStringLiteral("GradientLabel1"), QStringLiteral("Available values"), lower);
  GradientLabel1->setStyleSheet(QStringLiteral(
      "QLabel { color: white; font-weight: bold; padding: 2px 6px; "
      "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #008080, stop:1 #A6CAF0); }"));
  lv->addWidget(GradientLabel1);
  auto* lh = new QHBoxLayout;
  lh->setContentsMargins(0, 0, 0, 0);
  ToolBar5 = NewToolBar(QStringLiteral("ToolBar5"), lower, Qt::Vertical);
  aOptionValue_Add = NewAction(res_, this, QStringLiteral("aOptionValue_Add"), QStringLiteral("Add"), icoAdd);
  aOptionValue_Delete =
      NewAction(res_, this, QStringLiteral("aOptionValue_Delete"), QStringLiteral("Delete"), icoDelete);
  aOptionValue_Refresh =
      NewAction(res_, this, QStringLiteral("aOptionValue_Refresh"), QStringLiteral("Refresh"), icoRefresh);
  for (QAction* a : {aOptionValue_Add, aOptionValue_Delete, aOptionValue_Refresh}) ToolBar5->addAction(a);
  lh->addWidget(ToolBar5);
  DBAdvGrid4 = new platform::TDBGrid(QStringLiteral("DBAdvGrid4"), lower);
  DBAdvGrid4->SetDataSource(dsAlbumOpcje2);
  // The value text is edited as text and its price as a decimal.
  MakeEditable(DBAdvGrid4, {CellKind::Text, CellKind::Decimal});
  DBAdvGrid4->SetColumnWidths({0, 120});
  lh->addWidget(DBAdvGrid4, 1);
  lv->addLayout(lh, 1);
  Splitter1->setSizes({150, 170});
  AdvPageControl1->addWidget(tsOpcje);

  connect(aOption_Add, &QAction::triggered, this, [this] { aOption_AddExecute(); });
  connect(aOption_Delete, &QAction::triggered, this, [this] { aOption_DeleteExecute(); });
  connect(aOption_Refresh, &QAction::triggered, this, [this] { aOption_RefreshExecute(); });
  connect(aOptionValue_Add, &QAction::triggered, this, [this] { aOptionValue_AddExecute(); });
  connect(aOptionValue_Delete, &QAction::triggered, this, [this] { aOptionValue_DeleteExecute(); });
  connect(aOptionValue_Refresh, &QAction::triggered, this, [this] { aOptionValue_RefreshExecute(); });
}

void TForm_EditAlbum::BuildOtherPage() {
  tsInne = NewPage(QStringLiteral("tsInne"));
  auto* v = new QVBoxLayout(tsInne);
  v->setContentsMargins(12, 12, 12, 12);
  GroupBox2 = new QGroupBox(QStringLiteral("Default values"), tsInne);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* g = new QGridLayout(GroupBox2);
  // Default grid densities range from 10 to 100.
  AdvSpinEdit18 = NewSpin(QStringLiteral("AdvSpinEdit18"), 10, 100, QStringLiteral("Grid, density X:"), QString(),
                          GroupBox2);
  AdvSpinEdit19 = NewSpin(QStringLiteral("AdvSpinEdit19"), 10, 100, QStringLiteral("Grid, density Y:"), QString(),
                          GroupBox2);
  AdvSpinEdit18->AddToGrid(g, 0);
  AdvSpinEdit19->AddToGrid(g, 1);
  g->setColumnStretch(2, 1);
  v->addWidget(GroupBox2);
  v->addStretch(1);
  AdvPageControl1->addWidget(tsInne);
  for (TAdvSpinEdit* s : {AdvSpinEdit18, AdvSpinEdit19})
    connect(s, &QSpinBox::valueChanged, this, [this] { ZmianyNaTRUE(); });
}

// ---- showing --------------------------------------------------------------------------------

void TForm_EditAlbum::FormShow() {
  platform::DataSet* ds = rows_;
  // Without an active dataset or a current row, AlbumId stays 0.
  const bool onRow = ds && ds->Active() && ds->CurrentRow() >= 0;
  AlbumId = onRow ? ds->FieldByName(QStringLiteral("ID")).AsInteger() : 0;

  // loading_ stops the handlers fired by setText and setValue from marking the album changed.
  loading_ = true;
  // The fields bound to the row.
  const QString name = CurrentText(ds, QStringLiteral("NAZWA"));
  // A stored name longer than the column allows is shown whole; OK refuses it.
  DBAdvEdit1->setMaxLength(std::max<int>(kAlbumNameMaxLength, int(name.size())));
  DBAdvEdit1->setText(name);
  // Stored lines may end in CR LF; SplitLines followed by a join on LF gives the editor's form.
  DBMemo1->setPlainText(platform::SplitLines(CurrentText(ds, QStringLiteral("OPIS"))).join(u'\n'));
  DBAdvEdit2->setText(CurrentText(ds, QStringLiteral("SZER")));
  DBAdvEdit3->setText(CurrentText(ds, QStringLiteral("WYS")));
  DBAdvEdit4->setText(CurrentText(ds, QStringLiteral("DPI")));
  // Decodes PARAMS into loaded_ and fills the spread, margin, price and other controls from it.
  LoadParams();
  Cover->Load(loaded_);
  loading_ = false;
  // Run once after loading to build the preview; with loading_ now false, it sets Changed, which
  // the last line of FormShow clears.
  DBMemo1Change();

  HelpPictureName.clear();
  Image2->clear();

  // An empty blob, or no row at all, gives a null image and an empty icon box.
  IconImage = common::BlobToBitmap(onRow ? ds->FieldByName(QStringLiteral("IKONA")).AsBytes() : QByteArray());
  common::DrawImageCentered(Image1, IconImage);

  // With nullptr as the sender, the enable states follow the check boxes and no help picture is
  // shown.
  CheckBox123_OnClick(nullptr);
  AdvSpinEdit2021_OnChange();
  Cover->AfterLoad();
  UpdateTreeNodes();
  ShowScenarioMask();

  // The arrangement captions come from the material editor's radio buttons if that form exists;
  // otherwise the list stays empty.
  ArrangementCaptions.clear();
  if (Form_MaterialsEdit)
    for (QRadioButton* r : Form_MaterialsEdit->RadioItems()) ArrangementCaptions << r->text();
  Cover->SetArrangementCaptions(ArrangementCaptions);
  Cover->Open();

  // The grids open after the row is read, because they are filtered by AlbumId.
  OpenGrids();
  // read_ records the controls as first shown; it is the base that ShowStoredRow merges against
  // after a refused save.
  read_ = Shown();
  iconChosen_ = false;
  // row_ is handed to RowOpenForSave and PostAndCommit when OK is pressed.
  if (onRow) row_.Take(*ds);
  row_.valuesInEditor = true;
  // A copy's price list and options are not stored yet either.
  listsChanged_ = ds && ds->State() == platform::DataSetState::Insert &&
                  (sqlCennik->RowCount() > 0 || sqlAlbumOpcje1->RowCount() > 0);

  // The basic page opens first with the tree focused; Changed is cleared last, after every handler
  // above has run.
  QTreeWidgetItem* first = Node(nBasic);
  TreeView1->expandAll();
  TreeView1->setCurrentItem(first);
  TreeView1->setFocus();
  // Called directly because setCurrentItem fires no change signal when that item is already
  // current, as it is when the form is shown again.
  TreeView1Change(first);
  Changed = false;
}

void TForm_EditAlbum::LoadParams() {
  platform::DataSet* ds = rows_;
  // The page width and height go in as numbers, 0 when empty or not a number.
  loaded_ = offerdesk::LoadParams(CurrentText(ds, QStringLiteral("PARAMS")),
                                  platform::StrToIntDef(CurrentText(ds, QStringLiteral("SZER")), 0),
                                  platform::StrToIntDef(CurrentText(ds, QStringLiteral("WYS")), 0));
  ShowParams();
}

void TForm_EditAlbum::ShowParams() {
  const TAlbumParams& p = loaded_;
  // Sets every control from loaded_; both callers set loading_ around it, so the value-changed
  // handlers do not mark the album changed.
  CheckBox1->setChecked(p.Podwojna);
  CheckBox2->setChecked(p.Zszywka);
  AdvSpinEdit1->setValue(p.ZszywkaSzer);
  CheckBox3->setChecked(p.Wciecie);
  AdvComboBox1->setCurrentIndex(p.Kalendarz);
  // The page background lives in a member, not in a control; the button's swatch is redrawn from
  // it.
  PageBgColor = p.PageBgColor;
  ShowSwatch();
  AdvSpinEdit14->setValue(p.MBZew);
  AdvSpinEdit15->setValue(p.MBWew);
  AdvSpinEdit20->setValue(p.Spad);
  AdvComboBox2->setCurrentIndex(p.SpadRysuj);
  AdvSpinEdit21->setValue(p.ObWyk);
  AdvComboBox3->setCurrentIndex(p.ObWykRysuj);
  CheckBox6->setChecked(p.UkryjCeny);
  AdvSpinEdit18->setValue(p.DefGridDensityX);
  AdvSpinEdit19->setValue(p.DefGridDensityY);
}

TAlbumParams TForm_EditAlbum::ParamsFromControls() const {
  // Starts from loaded_, so settings without a control here keep their loaded values; the cover
  // pages write theirs next, then the controls below overwrite the rest.
  TAlbumParams p = loaded_;
  Cover->Store(p);
  p.Podwojna = CheckBox1->isChecked();
  p.Zszywka = CheckBox2->isChecked();
  p.ZszywkaSzer = AdvSpinEdit1->value();
  p.Wciecie = CheckBox3->isChecked();
  p.Kalendarz = AdvComboBox1->currentIndex();
  p.PageBgColor = PageBgColor;
  p.MBZew = AdvSpinEdit14->value();
  p.MBWew = AdvSpinEdit15->value();
  p.Spad = AdvSpinEdit20->value();
  p.SpadRysuj = AdvComboBox2->currentIndex();
  p.ObWyk = AdvSpinEdit21->value();
  p.ObWykRysuj = AdvComboBox3->currentIndex();
  p.UkryjCeny = CheckBox6->isChecked();
  p.DefGridDensityX = AdvSpinEdit18->value();
  p.DefGridDensityY = AdvSpinEdit19->value();
  p.PageWidthText = DBAdvEdit2->text();
  p.PageHeightText = DBAdvEdit3->text();
  return p;
}

TForm_EditAlbum::TShownRow TForm_EditAlbum::Shown() const {
  // The row as the controls would store it, with the description in CR LF form and PARAMS
  // re-encoded, so it can be compared field by field with StoredRow.
  return {DBAdvEdit1->text(), StoredForm(DBMemo1->toPlainText()), DBAdvEdit2->text(), DBAdvEdit3->text(),
          DBAdvEdit4->text(), offerdesk::SaveParams(ParamsFromControls())};
}

TForm_EditAlbum::TShownRow TForm_EditAlbum::StoredRow() const {
  platform::DataSet* ds = rows_;
  const QString width = CurrentText(ds, QStringLiteral("SZER")), height = CurrentText(ds, QStringLiteral("WYS"));
  // In the forms the controls give, so that equal values compare equal.
  const TAlbumParams params = offerdesk::LoadParams(CurrentText(ds, QStringLiteral("PARAMS")),
                                                    platform::StrToIntDef(width, 0), platform::StrToIntDef(height, 0));
  // The description goes through the same split and join as the editor, so a stored "a\r\nb" and a
  // typed "a\nb" compare equal.
  return {CurrentText(ds, QStringLiteral("NAZWA")),
          StoredForm(platform::SplitLines(CurrentText(ds, QStringLiteral("OPIS"))).join(u'\n')),
          width,
          height,
          CurrentText(ds, QStringLiteral("DPI")),
          offerdesk::SaveParams(params)};
}

// Runs after a refused save. TakeStored settles each field from what is typed, what was first read
// and what is stored now, and MergeParams settles PARAMS from the same three; the controls are
// then refilled with the result.
void TForm_EditAlbum::ShowStoredRow() {
  TShownRow mine = Shown();
  const TShownRow now = StoredRow();
  const QString params = MergeParams(read_.params, mine.params, now.params);
  // The newly stored PARAMS becomes the base for any later refusal.
  read_.params = now.params;
  TakeStored(mine.name, read_.name, now.name);
  TakeStored(mine.description, read_.description, now.description);
  TakeStored(mine.width, read_.width, now.width);
  TakeStored(mine.height, read_.height, now.height);
  TakeStored(mine.dpi, read_.dpi, now.dpi);

  loading_ = true;
  DBAdvEdit1->setText(mine.name);
  // The editor is refilled only when its text differs, because setPlainText would drop the cursor
  // position and the undo history.
  if (StoredForm(DBMemo1->toPlainText()) != mine.description)
    DBMemo1->setPlainText(platform::SplitLines(mine.description).join(u'\n'));
  DBAdvEdit2->setText(mine.width);
  DBAdvEdit3->setText(mine.height);
  DBAdvEdit4->setText(mine.dpi);
  loaded_ = offerdesk::LoadParams(params, platform::StrToIntDef(mine.width, 0), platform::StrToIntDef(mine.height, 0));
  ShowParams();
  Cover->Load(loaded_);
  loading_ = false;
  DBMemo1Change();
  // A picture chosen in this window is kept; otherwise the stored icon is shown again.
  if (!iconChosen_) {
    IconImage = common::BlobToBitmap(CurrentBytes(rows_, QStringLiteral("IKONA")));
    common::DrawImageCentered(Image1, IconImage);
  }
  CheckBox123_OnClick(nullptr);
  AdvSpinEdit2021_OnChange();
  Cover->AfterLoad();
  Cover->Open();
  UpdateTreeNodes();
  ShowScenarioMask();
  Changed = true;  // what the user changed is still to be saved
}

QString TForm_EditAlbum::BuildALModel() const { return offerdesk::BuildALModel(ParamsFromControls()); }

void TForm_EditAlbum::SaveParams() {
  rows_->FieldByName(QStringLiteral("PARAMS")).SetString(offerdesk::SaveParams(ParamsFromControls()));
}

void TForm_EditAlbum::OpenGrids() {
  // Closing, setting the parameter and opening again re-reads the price list for AlbumId.
  sqlCennik->Close();
  sqlCennik->ParamByName(QStringLiteral("albumid")).SetInteger(AlbumId);
  sqlCennik->Open();
  sqlCennik->First();
  // The grid's current cell is put on the first price row, if there is one.
  if (dsCennik->rowCount() > 0) DBAdvGrid2->setCurrentIndex(dsCennik->index(0, 0));
  // Applies the hide-prices check box to the freshly opened grid.
  CheckBox6_OnClick();
  UpdatePriceActions();
  sqlAlbumOpcje1->Close();
  sqlAlbumOpcje1->ParamByName(QStringLiteral("albumid")).SetInteger(AlbumId);
  sqlAlbumOpcje1->Open();
  // An empty option list runs no scroll handler: its values are opened here.
  if (sqlAlbumOpcje1->IsEmpty()) sqlAlbumOpcje1AfterScroll();
  UpdateOptionActions();
}

// ---- OK, Cancel, closing --------------------------------------------------------------------

bool TForm_EditAlbum::PostPendingRows() {
  struct Pending {
    platform::DataSet* ds;
    QTableView* grid;
    int node;
  };
  // Order: price list, options, then values, so an option row is posted before the values that
  // link to it.
  const Pending pending[] = {{sqlCennik, DBAdvGrid2, nPricelist},
                             {sqlAlbumOpcje1, DBAdvGrid3, nOptions},
                             {sqlAlbumOpcje2, DBAdvGrid4, nOptions}};
  for (const Pending& p : pending) {
    try {
      // CheckBrowseMode posts a row still being inserted or edited; a failed post lands in the
      // catch.
      p.ds->CheckBrowseMode();
    } catch (...) {
      const QString message = platform::CurrentExceptionMessage();
      if (res_) res_->LogError(QStringLiteral("EA.OK.0"), message);
      // Shows the page of the failing list and focuses its grid, so the user can correct the row
      // there.
      TreeView1->setCurrentItem(Node(p.node));
      p.grid->setFocus();
      platform::Dialogs().MessageBox(this, message, Caption(), platform::MsgType::Error, platform::mbOK,
                                     platform::mbOK);
      return false;
    }
  }
  return true;
}

void TForm_EditAlbum::RefuseTooLong(const QString& field, int length, int limit, QWidget* focus) {
  // %s is the field caption, and the two %d are the length and the limit; with a limit of 64, a
  // 70-character name reports 70 and 64.
  const QString pattern = LangTextOr(3005, "The field \"%s\" is too long: %d characters, at most %d can be stored.");
  // With no control to focus, as for PARAMS, the current page stays where it is.
  if (focus) {
    TreeView1->setCurrentItem(Node(nBasic));
    focus->setFocus();
  }
  platform::Dialogs().MessageBox(this, platform::Format(pattern, field, length, limit), Caption(),
                                 platform::MsgType::Warning, platform::mbOK, platform::mbOK);
}

bool TForm_EditAlbum::CheckLengths(const QString& params) {
  auto caption = [](QLabel* l) {
    QString t = l->text();
    // "Name:" becomes "Name" for use in the message.
    if (t.endsWith(u':')) t.chop(1);
    return t;
  };
  const int name = int(DBAdvEdit1->text().size());
  if (name > kAlbumNameMaxLength) {
    RefuseTooLong(caption(Label1), name, kAlbumNameMaxLength, DBAdvEdit1);
    return false;
  }
  // Measured in the stored CR LF form, so three lines of 10 characters count as 32.
  const int description = int(StoredForm(DBMemo1->toPlainText()).size());
  if (description > kAlbumDescriptionMaxLength) {
    RefuseTooLong(caption(Label2), description, kAlbumDescriptionMaxLength, DBMemo1);
    return false;
  }
  if (params.size() > kAlbumParamsMaxLength) {
    RefuseTooLong(LangTextOr(3006, "Album template settings"), int(params.size()), kAlbumParamsMaxLength, nullptr);
    return false;
  }
  return true;
}

// A page without a size or a resolution has no model code and no layout:
// an empty or zero value is refused before anything is posted.
bool TForm_EditAlbum::CheckSizes() {
  for (const auto& [label, edit] : {std::pair{Label4, DBAdvEdit2}, std::pair{Label5, DBAdvEdit3},
                                    std::pair{Label6, DBAdvEdit4}}) {
    // StrToIntDef gives 0 for empty or non-numeric text, so "", "0" and "abc" all stop here; only
    // the first failing field, in the order width, height, resolution, is reported.
    if (platform::StrToIntDef(edit->text(), 0) > 0) continue;
    QString field = label->text();
    if (field.endsWith(u':')) field.chop(1);
    TreeView1->setCurrentItem(Node(nBasic));
    edit->setFocus();
    const QString pattern = LangTextOr(3008, "The field \"%s\" must hold a whole number greater than 0.");
    platform::Dialogs().MessageBox(this, platform::Format(pattern, field), Caption(), platform::MsgType::Warning,
                                   platform::mbOK, platform::mbOK);
    return false;
  }
  return true;
}

// The order of the checks matters: sizes, then the album row still open, then lists lost with a
// connection, then pending grid rows, then the length of the final PARAMS. Only after all of these
// are the fields written and the row posted.
bool TForm_EditAlbum::Save() {
  // The control being edited hands its text over (a grid cell included).
  btnOK->setFocus(Qt::OtherFocusReason);
  if (!rows_) return false;
  if (!CheckSizes()) return false;
  // A false result leaves the window open with everything that was typed.
  if (!RowOpenForSave(res_, *rows_, row_)) return false;
  // Attached again since the connection was lost: the price list and the
  // options show what is stored; changes to them are to be entered again.
  if (!sqlCennik->Active() && ReopenAfterReconnect()) return false;
  if (!PostPendingRows()) return false;
  // PARAMS is encoded once and used both for the length check and for the field.
  const QString params = offerdesk::SaveParams(ParamsFromControls());
  if (!CheckLengths(params)) return false;

  platform::DataSet& ds = *rows_;
  try {
    // A browsing row is put into edit; a row already being inserted, such as a new album or a
    // copy, stays in insert.
    if (ds.State() == platform::DataSetState::Browse) ds.Edit();
    ds.FieldByName(QStringLiteral("NAZWA")).SetString(DBAdvEdit1->text());
    ds.FieldByName(QStringLiteral("OPIS")).SetString(StoredForm(DBMemo1->toPlainText()));
    auto setInt = [&](const char* field, QLineEdit* e) {
      platform::Field& f = ds.FieldByName(QString::fromLatin1(field));
      // Empty text or a lone "-" clears the field to null; any other text is passed to the field
      // to convert.
      if (e->text().isEmpty() || e->text() == u"-") f.Clear();
      else f.SetValue(e->text());
    };
    setInt("SZER", DBAdvEdit2);
    setInt("WYS", DBAdvEdit3);
    setInt("DPI", DBAdvEdit4);
    ds.FieldByName(QStringLiteral("PARAMS")).SetString(params);
    // Stored as PNG, re-encoded on every OK; no icon stores no data.
    ds.FieldByName(QStringLiteral("IKONA")).SetBytes(IconImage.isNull() ? QByteArray() : common::ImageToBlob(IconImage));
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    res_->LogError(QStringLiteral("EA.OK.1"), message);
    platform::Dialogs().MessageBox(this, message, Caption(), platform::MsgType::Error, platform::mbOK, platform::mbOK);
    return false;
  }
  // PostAndCommit posts the album row through row_; its outcome decides what the window shows
  // next.
  const TSaveOutcome outcome = PostAndCommit(res_, ds, &row_);
  // A refused save shows the stored row merged with what was typed, and the window stays open.
  if (outcome == TSaveOutcome::Refused) {
    ShowStoredRow();
    return false;
  }
  if (outcome != TSaveOutcome::Saved) {
    // A refused commit (or a lost connection) undid the price and option
    // rows too: show what is stored.
    // (Still unattached, the lists stay as they are until the next OK.)
    if (ds.Active() && !sqlCennik->Active()) ReopenAfterReconnect();
    else if (ds.Active() && outcome == TSaveOutcome::Failed) ReopenGrids();
    return false;
  }
  // Both flags are cleared only on success, so closing after a failed save still asks first.
  Changed = listsChanged_ = false;
  return true;
}

void TForm_EditAlbum::ReopenGrids() {
  // AlbumId is read again from the current row before the lists are reopened for it.
  AlbumId = CurrentInt(rows_, QStringLiteral("ID"));
  try {
    OpenGrids();
    Cover->Open();
  } catch (...) {
    // A failure to reopen is only logged, and the window goes on.
    res_->LogError(QStringLiteral("EA.OK.2"), platform::CurrentExceptionMessage());
  }
}

bool TForm_EditAlbum::ReopenAfterReconnect() {
  ReopenGrids();
  // Returns true only when unsaved list edits were lost. It first shows the price list page and
  // the message, and Save then stops so the user can enter the edits again.
  if (!listsChanged_) return false;
  listsChanged_ = false;
  TreeView1->setCurrentItem(Node(nPricelist));
  platform::Dialogs().MessageBox(
      this,
      LangTextOr(3010, "The price list and the options show what the catalogue holds: what was changed in them in this "
                   "window was not stored. Enter it again before OK."),
      Caption(), platform::MsgType::Warning, platform::mbOK, platform::mbOK);
  return true;
}

void TForm_EditAlbum::aOkExecute() {
  if (Save()) SetModalResult(platform::mrOk);
}

void TForm_EditAlbum::aCancelExecute() {
  // Changed is cleared first, so the close query does not offer to save what is being cancelled.
  Changed = false;
  SetModalResult(platform::mrCancel);
}

bool TForm_EditAlbum::AskSaveChanges() {
  if (!Changed) return true;
  const int answer = platform::Dialogs().MessageBox(
      this, LangTextOr(3004, "The album template has been changed. Save the changes?"), Caption(),
      platform::MsgType::Confirmation, platform::mbYes | platform::mbNo | platform::mbCancel, platform::mbYes);
  // Cancel keeps the window open; No closes it without saving.
  if (answer == platform::mrCancel) return false;
  if (answer == platform::mrYes) {
    // A save that cannot be done keeps the window open with what was typed.
    if (!Save()) return false;
    // A successful save through Yes sets the result to mrOk, so the caller treats the close as an
    // OK.
    SetModalResultOnly(platform::mrOk);
  }
  return true;
}

void TForm_EditAlbum::FormCloseQuery(bool& canClose) { canClose = AskSaveChanges(); }

void TForm_EditAlbum::FormClose() {
  Cover->Close();
  try {
    // Values, then options, then prices. A close error is swallowed so that CancelRowAndRollback
    // still runs.
    for (platform::DataSet* d : {sqlAlbumOpcje2, sqlAlbumOpcje1, sqlCennik}) d->Close();
  } catch (...) {
  }
  CancelRowAndRollback(res_, rows_);
  // Releases the icon image until the next FormShow.
  IconImage = QImage();
}

void TForm_EditAlbum::keyPressEvent(QKeyEvent* e) {
  // Enter is OK from every control, the page tree and the grids included,
  // except while a grid cell is being edited: there it ends the cell edit.
  if (IsShownModal() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && EditingAnyCell()) return;
  if (IsShownModal() && HandleEditorKey(e, focusWidget(), aOk, aCancel, true)) return;
  platform::TForm::keyPressEvent(e);
}

bool TForm_EditAlbum::EditingAnyCell() const {
  // For example, a line edit editor is parented to the grid's viewport, and walking up its parents
  // reaches the grid.
  const QWidget* f = QApplication::focusWidget();
  // A cell editor is a widget inside a grid that has the focus in its place.
  for (const QWidget* w = f ? f->parentWidget() : nullptr; w && w != this; w = w->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(w)) return true;
  return false;
}

// ---- page tree ------------------------------------------------------------------------------

QTreeWidgetItem* TForm_EditAlbum::Node(int n) const {
  // Counts items depth-first across the whole tree, collapsed branches included; an n outside 0 to
  // 12 gives null.
  int i = 0;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it, ++i)
    if (i == n) return *it;
  return nullptr;
}

// Returns -1 for null or for an item not in the tree.
int TForm_EditAlbum::NodeIndex(const QTreeWidgetItem* node) const {
  int i = 0;
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it, ++i)
    if (*it == node) return i;
  return -1;
}

void TForm_EditAlbum::TreeView1Change(QTreeWidgetItem* node) {
  if (!node) return;
  const int n = NodeIndex(node);
  // The node index is the page index.
  if (n >= 0 && n < AdvPageControl1->count()) AdvPageControl1->setCurrentIndex(n);
  QString caption = node->text(0);
  // A child node's caption includes its parents, such as "Cover >> Photo".
  for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) caption = up->text(0) + QStringLiteral(" >> ") + caption;
  AdvPanel2->SetCaption(caption);
}

void TForm_EditAlbum::UpdateTreeNodes() {
  // A node is disabled while its page is disabled; the repaint makes the delegate draw the new
  // grey state.
  for (int n = 0; n < nNodeCount && n < AdvPageControl1->count(); ++n)
    if (QTreeWidgetItem* item = Node(n)) item->setDisabled(!AdvPageControl1->widget(n)->isEnabled());
  TreeView1->viewport()->update();
}

// ---- changed flag and the page handlers ------------------------------------------------------

void TForm_EditAlbum::ZmianyNaTRUE() {
  // The shared change handler: while loading_ is set, no change is counted.
  if (!loading_) Changed = true;
}

void TForm_EditAlbum::DBMemo1Change() {
  QStringList lines;
  // Each line of the trimmed text becomes one centred paragraph of the preview; the preview is
  // rebuilt even while loading.
  for (const QString& line : platform::SplitLines(platform::Trim(DBMemo1->toPlainText())))
    lines << common::CenteredParagraph(line);
  HTMLabel1->SetHtmlText(lines);
  ZmianyNaTRUE();
}

void TForm_EditAlbum::WrapDescription(int tag, const QString& argument, common::TArgb colour) {
  // Works on a copy of the editor's cursor; setting the copy back makes the editor show the
  // selection as ApplyTag left it.
  QTextCursor c = DBMemo1->textCursor();
  common::ApplyTag(c, static_cast<common::THtmlTag>(tag), argument, colour);
  DBMemo1->setTextCursor(c);
}

void TForm_EditAlbum::btnHyperLinkClick() {
  QString address;
  if (!platform::Dialogs().InputQuery(this, QStringLiteral("Adres:"), QStringLiteral("Link"), address)) return;
  // A quote would end the attribute early.
  address.replace(u'"', QStringLiteral("%22"));
  // For example, a"b is inserted as a%22b.
  WrapDescription(int(common::THtmlTag::Link), address, 0);
}

void TForm_EditAlbum::btnFontColorClick() {
  // Without the colour picker form nothing happens.
  if (!common::Form_Color) return;
  // The key given here comes back in ColorSelected and tells which control opened the picker.
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(btnFontColor), 0xFF000000u, false, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("OpisFontKolor"));
}

void TForm_EditAlbum::btnFontBgClick() {
  if (!common::Form_Color) return;
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(btnFontBg), 0xFF000000u, false, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("OpisFontTlo"));
}

void TForm_EditAlbum::AdvGlowButton2Click() {
  if (!common::Form_Color) return;
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(AdvGlowButton2), PageBgColor, false, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("DomyslneTloStrony"));
}

// Routes the picked colour by the key each picker was opened with; the two cover keys go to the
// cover pages.
void TForm_EditAlbum::ColorSelected(common::TArgb colour, const QString& key) {
  if (key == u"OpisFontKolor") {
    WrapDescription(int(common::THtmlTag::FontColor), {}, colour);
  } else if (key == u"OpisFontTlo") {
    WrapDescription(int(common::THtmlTag::FontBg), {}, colour);
  } else if (key == u"DomyslneTloStrony") {
    PageBgColor = colour;
    ShowSwatch();
  } else if (key == u"WewnStronaOkladki" || key == u"OPouchKolor") {
    Cover->ColorSelected(colour, key);
  }
  // Sets Changed directly, not through ZmianyNaTRUE.
  Changed = true;
}

void TForm_EditAlbum::ShowSwatch() { AdvGlowButton2->setIcon(Swatch(PageBgColor)); }

void TForm_EditAlbum::HTMLabel1AnchorClick(const QString& link) {
  // The label itself opens web and mail links only; nothing else leaves the program.
  (void)link;
}

void TForm_EditAlbum::DBAdvEdit23_OnChange() {
  // Width and height change the model code, so the mask is rebuilt; while loading, nothing
  // happens.
  if (loading_) return;
  ShowScenarioMask();
  Changed = true;
}

void TForm_EditAlbum::AdvGlowButton1Click() {
  platform::FileDialogRequest req;
  req.filter = QStringLiteral("Pliki PNG (*.png);;Wszystkie pliki (*)");
  req.defaultExt = QStringLiteral("png");
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  if (files.isEmpty()) return;
  // Decoded within the reader's allocation limit: a huge or broken file is refused.
  QImageReader reader(files.first());
  // EXIF orientation is not applied; the picture is taken as its pixels are stored.
  reader.setAutoTransform(false);
  const QImage image = reader.read();
  if (image.isNull()) {
    const QString pattern = LangTextOr(3007, "The file is not a picture that can be read; the icon stays as it was.");
    platform::Dialogs().MessageBox(this, pattern + u'\n' + files.first() + u'\n' + reader.errorString(), Caption(),
                                   platform::MsgType::Warning, platform::mbOK, platform::mbOK);
    return;
  }
  // The picture keeps its own size: it is drawn centred in the 128-pixel box and encoded as PNG at
  // OK.
  IconImage = image;
  common::DrawImageCentered(Image1, IconImage);
  // iconChosen_ keeps this picture when a refused save reloads the stored row.
  iconChosen_ = true;
  Changed = true;
}

void TForm_EditAlbum::CheckBox123_OnClick(QWidget* sender) {
  // Single-sided spreads disable staple, indent and the inner safety margin; the staple width
  // needs both boxes checked, so spread on and staple off leaves the width disabled.
  const bool t = CheckBox1->isChecked();
  CheckBox2->setEnabled(t);
  CheckBox3->setEnabled(t);
  AdvSpinEdit15->setEnabled(t);
  AdvSpinEdit1->setEnabled(t && CheckBox2->isChecked());
  ShowSpreadHelp(sender);
  ShowScenarioMask();
  // Sets Changed even when called while filling the controls; FormShow clears it at its end.
  Changed = true;
}

void TForm_EditAlbum::AdvSpinEdit2021_OnChange() {
  // A bleed or punch of 0 has nothing to draw, so its draw list is disabled.
  AdvComboBox2->setEnabled(AdvSpinEdit20->value() != 0);
  AdvComboBox3->setEnabled(AdvSpinEdit21->value() != 0);
  ZmianyNaTRUE();
}

void TForm_EditAlbum::AdvComboBox1Change() {
  if (loading_) return;
  ShowScenarioMask();
  Changed = true;
}

void TForm_EditAlbum::ShowScenarioMask() {
  // With a model code X, the mask reads "*.X.scenar"; the code is built from the controls' current
  // values.
  Label19->setText(QStringLiteral("*.") + BuildALModel() + QStringLiteral(".scenar"));
}

void TForm_EditAlbum::SetGroupEnabled(QWidget* control, bool enabled) {
  if (!control) return;
  control->setEnabled(enabled);
}

// ---- help pictures and hover looks ------------------------------------------------------------

void TForm_EditAlbum::ShowHelpPicture(const QString& name) {
  // A picture already shown is not loaded again.
  if (name == HelpPictureName) return;
  HelpPictureName = name;
  Image2->clear();
  if (name.isEmpty() || !res_) return;
  QImage picture;
  // Pictures are read from the ImgOD folder under the program folder; if the file is missing, the
  // area stays empty.
  if (common::LoadPictureIfExists(&picture, res_->ProgramDir + QStringLiteral("ImgOD/") + name))
    Image2->setPixmap(QPixmap::fromImage(picture));
}

void TForm_EditAlbum::ShowSpreadHelp(QWidget* control) {
  if (!control) return;
  QString name;
  // The picture depends on the control and, for the check boxes, on their new state; any other
  // control leaves the picture as it is.
  if (control == CheckBox1) name = CheckBox1->isChecked() ? "SpreadOn.png" : "SpreadOff.png";
  else if (control == CheckBox2) name = CheckBox2->isChecked() ? "Staple.png" : "SpreadOn.png";
  else if (control == AdvSpinEdit1) name = "StapleA.png";
  else if (control == CheckBox3) name = CheckBox3->isChecked() ? "SpreadIndentOn.png" : "SpreadIndentOff.png";
  else if (control == AdvSpinEdit14) name = CheckBox1->isChecked() ? "SpreadOnSMOut.png" : "SpreadOffSMOut.png";
  else if (control == AdvSpinEdit15) name = "SpreadOnSMInn.png";
  else if (control == AdvSpinEdit20) name = "AreaBleed.png";
  else if (control == AdvSpinEdit21) name = "AreaPunch.png";
  else return;
  ShowHelpPicture(name);
}

void TForm_EditAlbum::HoverEnter(QWidget* w) {
  if (w == DBAdvEdit2) ShowHelpPicture(QStringLiteral("AlbumSizeW.png"));
  else if (w == DBAdvEdit3) ShowHelpPicture(QStringLiteral("AlbumSizeH.png"));
  else if (w == DBAdvEdit4) ShowHelpPicture(QStringLiteral("AlbumDPI.png"));
  else if (w == AdvComboBox2 || w == AdvComboBox3)
    ShowHelpPicture(platform::Format("DrawArea%02d.png", static_cast<QComboBox*>(w)->currentIndex()));
  else ShowSpreadHelp(w);
  CBRB_OnMouseEnter(w);
}

void TForm_EditAlbum::HoverLeave(QWidget* w) {
  // Leaving CheckBox6 keeps the picture that is showing.
  if (w != CheckBox6) ShowHelpPicture(QString());
  CBRB_OnMouseLeave(w);
}

void TForm_EditAlbum::CBRB_OnMouseEnter(QWidget* w) { HoverColour(w, true); }

void TForm_EditAlbum::CBRB_OnMouseLeave(QWidget* w) { HoverColour(w, false); }

bool TForm_EditAlbum::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove:
      // Hover help applies to edits, boxes and spins, not to the tree or the grids; MouseMove
      // repeats the Enter handling, so a draw list's picture follows its index.
      if (w && w != TreeView1 && !qobject_cast<QTableView*>(w)) HoverEnter(w);
      break;
    case QEvent::Leave:
      if (w && w != TreeView1 && !qobject_cast<QTableView*>(w)) HoverLeave(w);
      break;
    case QEvent::FocusIn:
      if (w == TreeView1) TreeView1->viewport()->update();
      else if (auto* g = qobject_cast<QTableView*>(w); g) GridFocusLook(g, true);
      break;
    case QEvent::FocusOut:
      if (w == TreeView1) TreeView1->viewport()->update();
      else if (auto* g = qobject_cast<QTableView*>(w); g && !EditingCell(g))
        GridFocusLook(g, false);
      break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      // Keys with Ctrl, Alt or Shift pass through untouched.
      if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) break;
      QAction* add = nullptr;
      QAction* del = nullptr;
      if (watched == DBAdvGrid2) add = aPricelist_Add, del = aPricelist_Delete;
      else if (watched == DBAdvGrid3) add = aOption_Add, del = aOption_Delete;
      else if (watched == DBAdvGrid4) add = aOptionValue_Add, del = aOptionValue_Delete;
      if (!add) break;
      if (event->type() == QEvent::ShortcutOverride) {
        // The grid's own keys: no shortcut of another window takes them.
        if (k->key() == Qt::Key_Insert || k->key() == Qt::Key_Delete) event->accept();
        break;
      }
      // Insert adds and Delete deletes in the focused grid, each only while its action is enabled;
      // the key is consumed either way.
      if (k->key() == Qt::Key_Insert) {
        if (add->isEnabled()) add->trigger();
        return true;
      }
      if (k->key() == Qt::Key_Delete) {
        if (del->isEnabled()) del->trigger();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return platform::TForm::eventFilter(watched, event);
}

// ---- price list ---------------------------------------------------------------------------------

void TForm_EditAlbum::aPricelist_AddExecute() {
  // A cell still being edited is committed first; the new row is appended and its first cell
  // becomes current.
  EndCellEdit(DBAdvGrid2);
  sqlCennik->Append();
  DBAdvGrid2->setFocus();
  DBAdvGrid2->setCurrentIndex(dsCennik->index(sqlCennik->CurrentRow(), 0));
}

void TForm_EditAlbum::aPricelist_DeleteExecute() {
  EndCellEdit(DBAdvGrid2);
  sqlCennik->Delete();
  // The list is re-read after the delete, which also re-checks the Delete action.
  aPricelist_SortExecute();
}

void TForm_EditAlbum::aPricelist_SortExecute() {
  EndCellEdit(DBAdvGrid2);
  // Posts the pending row, re-reads the list in ILSTRON order and returns to the same row by ID;
  // when there was no current row, no locate is tried.
  sqlCennik->CheckBrowseMode();
  const int id = CurrentInt(sqlCennik, QStringLiteral("ID"));
  sqlCennik->Close();
  sqlCennik->Open();
  if (id != 0) sqlCennik->Locate(QStringLiteral("ID"), id);
  DBAdvGrid2->setFocus();
  UpdatePriceActions();
}

// Delete is offered only while the list has a current row with an ID.
void TForm_EditAlbum::UpdatePriceActions() { aPricelist_Delete->setEnabled(CurrentInt(sqlCennik, QStringLiteral("ID")) != 0); }

// Column 1 is the price.
void TForm_EditAlbum::CheckBox6_OnClick() { DBAdvGrid2->setColumnHidden(1, CheckBox6->isChecked()); }

// ---- options ------------------------------------------------------------------------------------

void TForm_EditAlbum::sqlAlbumOpcje1AfterScroll() {
  // A value still being typed belongs to the option that was current: it is
  // posted before the list turns to the next option.
  EndCellEdit(DBAdvGrid4);
  sqlAlbumOpcje2->CheckBrowseMode();
  sqlAlbumOpcje2->Close();
  // The values are re-read for the option that is now current.
  sqlAlbumOpcje2->ParamByName(QStringLiteral("opcja1id")).SetInteger(CurrentInt(sqlAlbumOpcje1, QStringLiteral("ID")));
  sqlAlbumOpcje2->Open();
  UpdateOptionActions();
}

void TForm_EditAlbum::aOption_AddExecute() {
  EndCellEdit(DBAdvGrid3);
  // The new option takes its ID on creation, so values can be added under it before it is posted.
  sqlAlbumOpcje1->Append();
  DBAdvGrid3->setFocus();
  DBAdvGrid3->setCurrentIndex(dsAlbumOpcje1->index(sqlAlbumOpcje1->CurrentRow(), 0));
  UpdateOptionActions();
}

void TForm_EditAlbum::aOption_DeleteExecute() {
  EndCellEdit(DBAdvGrid3);
  // Its values go with it (the database removes them in the same transaction).
  sqlAlbumOpcje1->Delete();
  // The re-read also re-reads the values of whatever option becomes current.
  aOption_RefreshExecute();
  UpdateOptionActions();
}

void TForm_EditAlbum::aOption_RefreshExecute() {
  EndCellEdit(DBAdvGrid3);
  // The pending option row is posted first; the re-read resets the current option.
  sqlAlbumOpcje1->CheckBrowseMode();
  sqlAlbumOpcje1->Close();
  sqlAlbumOpcje1->Open();
  if (sqlAlbumOpcje1->IsEmpty()) sqlAlbumOpcje1AfterScroll();
}

void TForm_EditAlbum::aOptionValue_AddExecute() {
  EndCellEdit(DBAdvGrid4);
  sqlAlbumOpcje2->Append();
  DBAdvGrid4->setFocus();
  DBAdvGrid4->setCurrentIndex(dsAlbumOpcje2->index(sqlAlbumOpcje2->CurrentRow(), 0));
}

void TForm_EditAlbum::aOptionValue_DeleteExecute() {
  EndCellEdit(DBAdvGrid4);
  // The re-read below also re-checks the value actions.
  sqlAlbumOpcje2->Delete();
  aOptionValue_RefreshExecute();
  UpdateOptionActions();
}

void TForm_EditAlbum::aOptionValue_RefreshExecute() {
  EndCellEdit(DBAdvGrid4);
  // The pending value row is posted first, then the list is re-read for the same option.
  sqlAlbumOpcje2->CheckBrowseMode();
  sqlAlbumOpcje2->Close();
  sqlAlbumOpcje2->Open();
}

void TForm_EditAlbum::UpdateOptionActions() {
  // Values can be added only while at least one option exists; each Delete needs a row in its own
  // list.
  const bool options = sqlAlbumOpcje1->Active() && sqlAlbumOpcje1->RowCount() > 0;
  aOption_Delete->setEnabled(options);
  aOptionValue_Add->setEnabled(options);
  aOptionValue_Delete->setEnabled(sqlAlbumOpcje2->Active() && sqlAlbumOpcje2->RowCount() > 0);
}

}  // namespace offerdesk

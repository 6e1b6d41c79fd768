/*
 * Maps the property names that language files use (Caption, Hint, Text, Items, Lines, Tabs,
 * Panels) onto Qt objects through one table of rows. Each row has an accepts test on the object's
 * type, a name, a kind and either text accessors or per-item accessors. A lookup matches names
 * case-insensitively and takes the first row whose name matches and whose test passes, so a
 * narrower type must come before a broader one. Rows added at run time go to the front and so win
 * over the built-in ones. Rows of kind Other carry no accessors: lookup reports them, but reading
 * and writing refuse them.
 */
#include "platform/ui/propbridge.h"

#include "platform/ui/captionpanel.h"
#include "platform/ui/form.h"
#include "platform/ui/statusbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

namespace platform {

namespace {

// qobject_cast matches subclasses too, so a row for QWidget accepts every widget, menus and forms
// included.
template <class W>
bool Is(const QObject* o) {
  return qobject_cast<const W*>(o) != nullptr;
}

template <class W>
W* As(QObject* o) {
  return qobject_cast<W*>(o);
}

template <class W>
const W* As(const QObject* o) {
  return qobject_cast<const W*>(o);
}

// The accessors get the object already cast to W; they run only after Find has passed the same
// object through this row's accepts test, so the cast is not null there.
template <class W, class G, class S>
PropertyEntry TextRow(const char* name, G get, S set, PropKind kind = PropKind::String) {
  PropertyEntry e;
  e.accepts = &Is<W>;
  e.name = QString::fromLatin1(name);
  e.kind = kind;
  e.get = [get](const QObject* o) { return get(As<W>(o)); };
  e.set = [set](QObject* o, const QString& t) { set(As<W>(o), t); };
  return e;
}

// The item accessors do no range checks of their own; the public functions check the index against
// count before calling them.
template <class W, class C, class G, class S>
PropertyEntry ListRow(const char* name, PropKind kind, C count, G get, S set) {
  PropertyEntry e;
  e.accepts = &Is<W>;
  e.name = QString::fromLatin1(name);
  e.kind = kind;
  e.count = [count](const QObject* o) { return count(As<W>(o)); };
  e.getItem = [get](const QObject* o, int i) { return get(As<W>(o), i); };
  e.setItem = [set](QObject* o, int i, const QString& t) { set(As<W>(o), i, t); };
  return e;
}

// Without get, set or count, IsText and IsList both reject such a row, while LookupProperty still
// returns Other for it.
PropertyEntry OtherRow(std::function<bool(const QObject*)> accepts, const QString& name) {
  PropertyEntry e;
  e.accepts = std::move(accepts);
  e.name = name;
  e.kind = PropKind::Other;
  return e;
}

// A page of a tab widget: its caption is the tab's text.
QTabWidget* TabWidgetOfPage(const QObject* o) {
  // The code relies on a page's parent being a QStackedWidget whose parent is the tab widget;
  // indexOf then confirms the widget is one of that tab widget's pages and not some other child of
  // the stack.
  auto* w = qobject_cast<const QWidget*>(o);
  if (!w || !qobject_cast<QStackedWidget*>(w->parentWidget())) return nullptr;
  auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
  if (!tabs || tabs->indexOf(const_cast<QWidget*>(w)) < 0) return nullptr;
  return tabs;
}

// Tree nodes are counted over the whole tree in pre-order, as the tree's own node list is.
void Preorder(QTreeWidgetItem* item, QList<QTreeWidgetItem*>& out) {
  out << item;
  for (int i = 0; i < item->childCount(); ++i) Preorder(item->child(i), out);
}
// Only direct children, in the box's child order, count as items; a radio button inside a nested
// widget is not one of them.
QList<QRadioButton*> RadioItems(const QGroupBox* box) {
  return box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Rebuilt on every call, so count, get and set each walk the whole tree again.
QList<QTreeWidgetItem*> TreeNodes(const QTreeWidget* tree) {
  QList<QTreeWidgetItem*> out;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) Preorder(tree->topLevelItem(i), out);
  return out;
}

// A memo's lines are the blocks of its document; an empty memo has none.
int DocLineCount(const QTextDocument* doc) { return doc->isEmpty() ? 0 : doc->blockCount(); }
QString DocLine(const QTextDocument* doc, int i) { return doc->findBlockByNumber(i).text(); }
// Selecting from the start to the end of the block and inserting replaces just that line's text;
// the neighbouring lines stay.
void SetDocLine(QTextDocument* doc, int i, const QString& text) {
  QTextCursor c(doc->findBlockByNumber(i));
  c.movePosition(QTextCursor::StartOfBlock);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(text);
}

// Published properties of the run time's controls that hold no text: a
// language line naming one is taken as applied and changes nothing.
const char* const kControlNonText[] = {
    "Action", "ActivePage", "Align", "AlignWithMargins", "Alignment", "AllowAllUp", "AllowGrayed",
    "Anchors", "AutoCheck", "AutoSelect", "AutoSize", "BevelEdges", "BevelInner", "BevelKind",
    "BevelOuter", "BevelWidth", "BiDiMode", "BorderIcons", "BorderStyle", "BorderWidth", "Cancel",
    "Center", "CharCase", "Checked", "ClientHeight", "ClientWidth", "Color", "Columns",
    "Constraints", "Ctl3D", "Cursor", "Default", "DoubleBuffered", "DownArrow", "DragCursor",
    "DragKind", "DragMode", "DropDownCount", "Enabled", "ExtendedSelect", "Flat", "Font",
    "Glyph", "GroupIndex", "Height", "HelpContext", "HelpKeyword", "HelpType", "HideSelection",
    "HotTrack", "ImageIndex", "Images", "Increment", "Indent", "IntegralHeight", "ItemHeight",
    "ItemIndex", "Kind", "Layout", "Left", "Margins", "Max", "MaxLength", "Min", "ModalResult",
    "MultiLine", "MultiSelect", "Name", "NumGlyphs", "Padding", "ParentBackground",
    "ParentBiDiMode", "ParentColor", "ParentCtl3D", "ParentDoubleBuffered", "ParentFont",
    "ParentShowHint", "PasswordChar", "Picture", "PopupMenu", "Position", "Proportional",
    "ReadOnly", "RowSelect", "ScrollBars", "ShowCaption", "ShowHint", "ShowLines", "ShowRoot",
    "SizeGrip", "Sorted", "Spacing", "State", "Stretch", "Style", "TabIndex", "TabOrder",
    "TabPosition", "TabStop", "Tag", "Top", "Transparent", "Visible", "WantReturns", "WantTabs",
    "Width", "WordWrap",
};
// The same idea for actions, checked against QAction.
const char* const kActionNonText[] = {
    "AutoCheck", "Category", "Checked", "Enabled", "GroupIndex", "HelpContext", "HelpKeyword",
    "HelpType", "ImageIndex", "Name", "SecondaryShortCuts", "ShortCut", "Tag", "Visible",
};

// Order is significant, because Find stops at the first row that matches both name and type.
QList<PropertyEntry> BuiltInRows() {
  QList<PropertyEntry> t;
  // Caption
  t << TextRow<TCaptionPanel>(
      "Caption", [](const TCaptionPanel* w) { return w->Caption(); },
      [](TCaptionPanel* w, const QString& s) { w->SetCaption(s); }, PropKind::PanelCaption);
  // A form's caption is its window title.
  t << TextRow<TForm>(
      "Caption", [](const TForm* w) { return w->windowTitle(); },
      [](TForm* w, const QString& s) { w->setWindowTitle(s); });
  t << TextRow<QAbstractButton>(
      "Caption", [](const QAbstractButton* w) { return w->text(); },
      [](QAbstractButton* w, const QString& s) { w->setText(s); });
  t << TextRow<QLabel>(
      "Caption", [](const QLabel* w) { return w->text(); }, [](QLabel* w, const QString& s) { w->setText(s); });
  t << TextRow<QGroupBox>(
      "Caption", [](const QGroupBox* w) { return w->title(); },
      [](QGroupBox* w, const QString& s) { w->setTitle(s); });
  t << TextRow<QAction>(
      "Caption", [](const QAction* a) { return a->text(); }, [](QAction* a, const QString& s) { a->setText(s); });
  t << TextRow<QMenu>(
      "Caption", [](const QMenu* m) { return m->title(); }, [](QMenu* m, const QString& s) { m->setTitle(s); });
  {
    // The tab index is looked up anew on each access, so it stays right after tabs are moved or
    // removed.
    PropertyEntry e;
    e.accepts = [](const QObject* o) { return TabWidgetOfPage(o) != nullptr; };
    e.name = QStringLiteral("Caption");
    e.kind = PropKind::String;
    e.get = [](const QObject* o) {
      QTabWidget* tabs = TabWidgetOfPage(o);
      return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(qobject_cast<const QWidget*>(o))));
    };
    e.set = [](QObject* o, const QString& s) {
      QTabWidget* tabs = TabWidgetOfPage(o);
      tabs->setTabText(tabs->indexOf(qobject_cast<QWidget*>(o)), s);
    };
    t << e;
  }
  // A plain panel has a caption property but shows no text on our forms.
  t << OtherRow(
      [](const QObject* o) {
        // An exact class comparison, so subclasses such as QLabel or a form never match; a tab
        // page that is a plain QWidget is caught earlier by the tab-page row.
        return o->metaObject() == &QFrame::staticMetaObject || o->metaObject() == &QWidget::staticMetaObject;
      },
      QStringLiteral("Caption"));

  // Hint
  t << TextRow<QMenu>(
      "Hint", [](const QMenu* m) { return m->menuAction()->toolTip(); },
      [](QMenu* m, const QString& s) { m->menuAction()->setToolTip(s); });
  // A QMenu is a QWidget too, so the menu row must come first for the hint to go on the menu's
  // action and not on the menu widget.
  t << TextRow<QWidget>(
      "Hint", [](const QWidget* w) { return w->toolTip(); }, [](QWidget* w, const QString& s) { w->setToolTip(s); });
  t << TextRow<QAction>(
      "Hint", [](const QAction* a) { return a->toolTip(); }, [](QAction* a, const QString& s) { a->setToolTip(s); });

  // Text
  t << TextRow<QLineEdit>(
      "Text", [](const QLineEdit* w) { return w->text(); }, [](QLineEdit* w, const QString& s) { w->setText(s); });
  t << TextRow<QLabel>(
      "Text", [](const QLabel* w) { return w->text(); }, [](QLabel* w, const QString& s) { w->setText(s); });
  t << TextRow<QAbstractButton>(
      "Text", [](const QAbstractButton* w) { return w->text(); },
      [](QAbstractButton* w, const QString& s) { w->setText(s); });
  // Reads and writes the combo's current text, not its item list, which the Items row covers.
  t << TextRow<QComboBox>(
      "Text", [](const QComboBox* w) { return w->currentText(); },
      [](QComboBox* w, const QString& s) { w->setCurrentText(s); });
  t << TextRow<QPlainTextEdit>(
      "Text", [](const QPlainTextEdit* w) { return w->toPlainText(); },
      [](QPlainTextEdit* w, const QString& s) { w->setPlainText(s); });
  t << TextRow<QTextEdit>(
      "Text", [](const QTextEdit* w) { return w->toPlainText(); },
      [](QTextEdit* w, const QString& s) { w->setPlainText(s); });

  // Lists
  t << ListRow<QComboBox>(
      "Items", PropKind::Strings, [](const QComboBox* w) { return w->count(); },
      [](const QComboBox* w, int i) { return w->itemText(i); },
      [](QComboBox* w, int i, const QString& s) { w->setItemText(i, s); });
  t << ListRow<QListWidget>(
      "Items", PropKind::Strings, [](const QListWidget* w) { return w->count(); },
      [](const QListWidget* w, int i) { return w->item(i)->text(); },
      [](QListWidget* w, int i, const QString& s) { w->item(i)->setText(s); });
  // One item per block of the document, matching DocLineCount.
  t << ListRow<QPlainTextEdit>(
      "Lines", PropKind::Strings, [](const QPlainTextEdit* w) { return DocLineCount(w->document()); },
      [](const QPlainTextEdit* w, int i) { return DocLine(w->document(), i); },
      [](QPlainTextEdit* w, int i, const QString& s) { SetDocLine(w->document(), i, s); });
  t << ListRow<QTextEdit>(
      "Lines", PropKind::Strings, [](const QTextEdit* w) { return DocLineCount(w->document()); },
      [](const QTextEdit* w, int i) { return DocLine(w->document(), i); },
      [](QTextEdit* w, int i, const QString& s) { SetDocLine(w->document(), i, s); });
  t << ListRow<QTabBar>(
      "Tabs", PropKind::Strings, [](const QTabBar* w) { return w->count(); },
      [](const QTabBar* w, int i) { return w->tabText(i); },
      [](QTabBar* w, int i, const QString& s) { w->setTabText(i, s); });
  t << ListRow<QTabWidget>(
      "Tabs", PropKind::Strings, [](const QTabWidget* w) { return w->count(); },
      [](const QTabWidget* w, int i) { return w->tabText(i); },
      [](QTabWidget* w, int i, const QString& s) { w->setTabText(i, s); });
  // An option group: its radio buttons, in order, are its items.
  t << ListRow<QGroupBox>(
      "Items", PropKind::Strings, [](const QGroupBox* w) { return int(RadioItems(w).size()); },
      [](const QGroupBox* w, int i) { return RadioItems(w).at(i)->text(); },
      [](QGroupBox* w, int i, const QString& s) { RadioItems(w).at(i)->setText(s); });
  // Only column 0 of each node is read or written, with nodes indexed in pre-order.
  t << ListRow<QTreeWidget>(
      "Items", PropKind::TreeNodes, [](const QTreeWidget* w) { return static_cast<int>(TreeNodes(w).size()); },
      [](const QTreeWidget* w, int i) { return TreeNodes(w).at(i)->text(0); },
      [](QTreeWidget* w, int i, const QString& s) { TreeNodes(w).at(i)->setText(0, s); });
  // The status bar's own panel accessors give count and text.
  t << ListRow<TStatusBar>(
      "Panels", PropKind::StatusPanels, [](const TStatusBar* w) { return w->PanelCount(); },
      [](const TStatusBar* w, int i) { return w->PanelText(i); },
      [](TStatusBar* w, int i, const QString& s) { w->SetPanelText(i, s); });

  // These come last, after every text row, and mark names that carry no text as Other for any
  // widget or action.
  for (const char* n : kControlNonText) t << OtherRow(&Is<QWidget>, QString::fromLatin1(n));
  for (const char* n : kActionNonText) t << OtherRow(&Is<QAction>, QString::fromLatin1(n));
  return t;
}

// Built once on first use; AddPropertyEntry then changes this same list.
QList<PropertyEntry>& Table() {
  static QList<PropertyEntry> table = BuiltInRows();
  return table;
}

// A null object or an empty name finds nothing; otherwise the first matching row in table order is
// returned.
const PropertyEntry* Find(const QObject* component, const QString& name) {
  if (!component || name.isEmpty()) return nullptr;
  for (const PropertyEntry& e : Table())
    if (e.name.compare(name, Qt::CaseInsensitive) == 0 && e.accepts(component)) return &e;
  return nullptr;
}

// A text row also needs a setter, so a row with only a getter is refused for reading as well.
bool IsText(const PropertyEntry* e) {
  return e && (e->kind == PropKind::String || e->kind == PropKind::PanelCaption) && e->set;
}

// A list row needs a count, which the range checks below depend on.
bool IsList(const PropertyEntry* e) {
  return e && (e->kind == PropKind::Strings || e->kind == PropKind::TreeNodes ||
               e->kind == PropKind::StatusPanels) && e->count;
}

}  // namespace

// Prepending lets an added row override a built-in or earlier row with the same name for the types
// it accepts.
void AddPropertyEntry(PropertyEntry entry) { Table().prepend(std::move(entry)); }

// None when no row matches; Other for a known name that carries no text.
PropKind LookupProperty(const QObject* component, const QString& name) {
  const PropertyEntry* e = Find(component, name);
  return e ? e->kind : PropKind::None;
}

// False for an unknown name, a non-text row or a row without a setter.
bool SetPropertyText(QObject* component, const QString& name, const QString& text) {
  const PropertyEntry* e = Find(component, name);
  if (!IsText(e)) return false;
  e->set(component, text);
  return true;
}

// Empty when there is no text row or the row has no getter.
std::optional<QString> PropertyText(const QObject* component, const QString& name) {
  const PropertyEntry* e = Find(component, name);
  if (!IsText(e) || !e->get) return std::nullopt;
  return e->get(component);
}

// -1 means there is no list property, as distinct from a list with 0 items.
int PropertyItemCount(const QObject* component, const QString& name) {
  const PropertyEntry* e = Find(component, name);
  return IsList(e) ? e->count(component) : -1;
}

// The index must lie in 0..count-1, and the count is asked for anew on each call.
bool SetPropertyItemText(QObject* component, const QString& name, int index, const QString& text) {
  const PropertyEntry* e = Find(component, name);
  if (!IsList(e) || !e->setItem || index < 0 || index >= e->count(component)) return false;
  e->setItem(component, index, text);
  return true;
}

// Same checks as the setter; an index outside the range gives no value.
std::optional<QString> PropertyItemText(const QObject* component, const QString& name, int index) {
  const PropertyEntry* e = Find(component, name);
  if (!IsList(e) || !e->getItem || index < 0 || index >= e->count(component)) return std::nullopt;
  return e->getItem(component, index);
}

// Only combo boxes and list widgets have an item index; any other object gives no value.
std::optional<int> ItemIndex(const QObject* component) {
  if (auto* c = qobject_cast<const QComboBox*>(component)) return c->currentIndex();
  if (auto* l = qobject_cast<const QListWidget*>(component)) return l->currentRow();
  return std::nullopt;
}

// Returns true whenever the type matches; the index goes to Qt as it is.
bool SetItemIndex(QObject* component, int index) {
  if (auto* c = qobject_cast<QComboBox*>(component)) {
    c->setCurrentIndex(index);
    return true;
  }
  if (auto* l = qobject_cast<QListWidget*>(component)) {
    l->setCurrentRow(index);
    return true;
  }
  return false;
}

}  // namespace platform

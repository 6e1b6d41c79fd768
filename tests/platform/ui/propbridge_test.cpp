/*
 * Tests the bridge that maps form-file property names onto Qt widgets. For an object and a name,
 * LookupProperty gives a kind: None for an unknown name, Other for a known name that is not text,
 * or String, PanelCaption or a list kind. The text and item getters and setters act only through
 * the kinds that hold text, and entries added with AddPropertyEntry are tried before the built-in
 * ones. It also checks TStatusBar panels and TCaptionPanel captions. The added entry stays
 * registered for the rest of the process.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "platform/ui/captionpanel.h"
#include "platform/ui/form.h"
#include "platform/ui/propbridge.h"
#include "platform/ui/statusbar.h"

using namespace platform;

TEST(PropertyBridge, TextPropertiesReachTheMatchingQtText) {
  QWidget host;
  auto* tabs = new QTabWidget(&host);
  // The page gets its parent only from addTab. Its Caption is the tab's text, so the bridge must
  // go through the tab widget that holds it.
  auto* page = new QWidget;
  tabs->addTab(page, "page");

  struct Case {
    const char* what;
    QObject* component;
    const char* name;
    PropKind kind;
    std::function<QString()> shown;
  };
  auto* button = new QPushButton(&host);
  auto* check = new QCheckBox(&host);
  auto* label = new QLabel(&host);
  auto* group = new QGroupBox(&host);
  auto* edit = new QLineEdit(&host);
  auto* combo = new QComboBox(&host);
  // Editable, so that setting the combo's text changes currentText even without matching items.
  combo->setEditable(true);
  auto* memo = new QPlainTextEdit(&host);
  auto* action = new QAction(&host);
  auto* menu = new QMenu(&host);
  auto* panel = new TCaptionPanel("Panel1", &host);
  TForm form("Form2", 0);
  // One name maps to a different Qt property for each class. Caption becomes text, title,
  // windowTitle or the tab text, Hint becomes the tool tip, and names match without regard to
  // case. The caption panel reports PanelCaption, not String.
  const QList<Case> cases = {
      {"button caption", button, "Caption", PropKind::String, [=] { return button->text(); }},
      {"name ignores case", button, "cAPTION", PropKind::String, [=] { return button->text(); }},
      {"button text", button, "Text", PropKind::String, [=] { return button->text(); }},
      {"button hint", button, "Hint", PropKind::String, [=] { return button->toolTip(); }},
      {"check box caption", check, "Caption", PropKind::String, [=] { return check->text(); }},
      {"label caption", label, "Caption", PropKind::String, [=] { return label->text(); }},
      {"group caption", group, "Caption", PropKind::String, [=] { return group->title(); }},
      {"edit text", edit, "Text", PropKind::String, [=] { return edit->text(); }},
      {"combo text", combo, "Text", PropKind::String, [=] { return combo->currentText(); }},
      {"memo text", memo, "Text", PropKind::String, [=] { return memo->toPlainText(); }},
      {"action caption", action, "Caption", PropKind::String, [=] { return action->text(); }},
      {"action hint", action, "Hint", PropKind::String, [=] { return action->toolTip(); }},
      {"menu caption", menu, "Caption", PropKind::String, [=] { return menu->title(); }},
      {"form caption", &form, "Caption", PropKind::String, [&form] { return form.windowTitle(); }},
      {"tab sheet caption", page, "Caption", PropKind::String, [=] { return tabs->tabText(0); }},
      {"caption panel", panel, "Caption", PropKind::PanelCaption, [=] { return panel->Caption(); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookupProperty(c.component, c.name), c.kind) << c.what;
    // The non-ASCII text checks that the value goes through unchanged in both directions.
    EXPECT_TRUE(SetPropertyText(c.component, c.name, QString::fromUtf8("Zapisz ąę"))) << c.what;
    EXPECT_EQ(c.shown(), QString::fromUtf8("Zapisz ąę")) << c.what;
    EXPECT_EQ(PropertyText(c.component, c.name), QString::fromUtf8("Zapisz ąę")) << c.what;
  }
}

TEST(PropertyBridge, NamesWithoutTextAndUnknownNames) {
  QWidget host;
  auto* edit = new QLineEdit(&host);
  auto* list = new QListWidget(&host);
  auto* plain = new QFrame(&host);
  auto* action = new QAction(&host);
  struct Case { QObject* component; const char* name; PropKind kind; };
  // Other covers names known for the class that carry no text, such as font, size, visibility and
  // shortcut; a plain QFrame knows Caption but shows none. None covers the rest: Caption on an
  // edit or list, an empty name, a trailing space, a null object, and Qt's own property names.
  const Case cases[] = {
      {edit, "Font", PropKind::Other},       {edit, "width", PropKind::Other},
      {edit, "TabOrder", PropKind::Other},   {edit, "Visible", PropKind::Other},
      {action, "Enabled", PropKind::Other},  {action, "ShortCut", PropKind::Other},
      {plain, "Caption", PropKind::Other},   // a plain panel shows no caption
      {edit, "Caption", PropKind::None},     {list, "Caption", PropKind::None},
      {action, "Width", PropKind::None},     {edit, "Bogus", PropKind::None},
      {edit, "", PropKind::None},            {edit, "Caption ", PropKind::None},
      {nullptr, "Caption", PropKind::None},
      // Qt's own property names are not the file's names.
      {edit, "objectName", PropKind::None},  {edit, "toolTip", PropKind::None},
      {edit, "windowTitle", PropKind::None}, {&host, "styleSheet", PropKind::None},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupProperty(c.component, c.name), c.kind) << c.name;

  edit->setObjectName("Edit1");
  // Both a Qt property name and a non-text name are refused. The object keeps its name and gains
  // no dynamic properties.
  EXPECT_FALSE(SetPropertyText(edit, "objectName", "hacked"));
  EXPECT_FALSE(SetPropertyText(edit, "Font", "Arial"));
  EXPECT_EQ(edit->objectName(), "Edit1");
  EXPECT_TRUE(edit->dynamicPropertyNames().isEmpty());
}

TEST(PropertyBridge, ListItemsByIndex) {
  QWidget host;
  auto* combo = new QComboBox(&host);
  combo->addItems({"a", "b", "c"});
  auto* list = new QListWidget(&host);
  list->addItems({"a", "b"});
  auto* memo = new QPlainTextEdit(&host);
  memo->setPlainText("first\nsecond\nthird");
  auto* rich = new QTextEdit(&host);
  rich->setPlainText("x\ny");
  auto* emptyMemo = new QPlainTextEdit(&host);
  auto* tabBar = new QTabBar(&host);
  tabBar->addTab("t0");
  tabBar->addTab("t1");
  auto* tabs = new QTabWidget(&host);
  tabs->addTab(new QWidget, "p0");
  auto* tree = new QTreeWidget(&host);
  auto* a = new QTreeWidgetItem(tree, {"a"});
  auto* a1 = new QTreeWidgetItem(a, {"a1"});
  new QTreeWidgetItem(a1, {"a1x"});
  new QTreeWidgetItem(a, {"a2"});
  new QTreeWidgetItem(tree, {"b"});
  auto* status = new TStatusBar("StatusBar1", &host);
  // Two panels, widths 50 and 0, so "Panels" has two items.
  status->AddPanel(50);
  status->AddPanel(0);

  struct Case {
    QObject* component;
    const char* name;
    PropKind kind;
    int count;
    int index;
    std::function<QString()> shown;
  };
  // Each row gives the list property, its expected item count, the index to overwrite, and a
  // reader of what the widget shows afterwards. "items" in lower case also resolves.
  const QList<Case> cases = {
      {combo, "Items", PropKind::Strings, 3, 2, [=] { return combo->itemText(2); }},
      {list, "items", PropKind::Strings, 2, 0, [=] { return list->item(0)->text(); }},
      {memo, "Lines", PropKind::Strings, 3, 1, [=] { return memo->toPlainText(); }},
      {rich, "Lines", PropKind::Strings, 2, 0, [=] { return rich->toPlainText(); }},
      {tabBar, "Tabs", PropKind::Strings, 2, 1, [=] { return tabBar->tabText(1); }},
      {tabs, "Tabs", PropKind::Strings, 1, 0, [=] { return tabs->tabText(0); }},
      {tree, "Items", PropKind::TreeNodes, 5, 2, [=] { return a1->child(0)->text(0); }},
      {status, "Panels", PropKind::StatusPanels, 2, 1, [=] { return status->PanelText(1); }},
  };
  // In a memo, each line is one item. Overwriting index 1 of three lines rewrites only the middle
  // line, which gives "first\nX\nthird".
  const QStringList expectedShown = {"X", "X", "first\nX\nthird", "X\ny", "X", "X", "X", "X"};
  for (int i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(LookupProperty(c.component, c.name), c.kind) << c.name << i;
    // The tree counts every node, not just top-level items: a, a1, a1x, a2 and b give 5.
    EXPECT_EQ(PropertyItemCount(c.component, c.name), c.count) << c.name << i;
    // Both the index equal to the count and -1 are refused, so valid indexes run from 0 to
    // count-1.
    EXPECT_FALSE(SetPropertyItemText(c.component, c.name, c.count, "out")) << i;
    EXPECT_FALSE(SetPropertyItemText(c.component, c.name, -1, "out")) << i;
    EXPECT_TRUE(SetPropertyItemText(c.component, c.name, c.index, "X")) << i;
    EXPECT_EQ(c.shown(), expectedShown[i]) << i;
    EXPECT_EQ(PropertyItemText(c.component, c.name, c.index), "X") << i;
  }
  // An empty memo has zero lines, not one empty line.
  EXPECT_EQ(PropertyItemCount(emptyMemo, "Lines"), 0);
  // A name that is not a list gives -1.
  EXPECT_EQ(PropertyItemCount(combo, "Caption"), -1);
  // A list property cannot be set as one whole text.
  EXPECT_FALSE(SetPropertyText(combo, "Items", "whole list"));
  // Pre-order over the whole tree.
  QStringList order;
  // Index 2 is a1x, the grandchild, because the items are numbered in pre-order. Dereferencing is
  // valid because i stays below the count.
  for (int i = 0; i < PropertyItemCount(tree, "Items"); ++i) order << *PropertyItemText(tree, "Items", i);
  EXPECT_EQ(order, (QStringList{"a", "a1", "X", "a2", "b"}));
}

TEST(PropertyBridge, ItemIndexOfCombosAndLists) {
  QWidget host;
  auto* combo = new QComboBox(&host);
  combo->addItems({"a", "b", "c"});
  auto* list = new QListWidget(&host);
  list->addItems({"a", "b"});
  auto* edit = new QLineEdit(&host);

  // Combos and lists have an item index. A line edit has none: the getter gives nullopt and the
  // setter gives false.
  EXPECT_TRUE(SetItemIndex(combo, 2));
  EXPECT_EQ(ItemIndex(combo), 2);
  EXPECT_TRUE(SetItemIndex(list, 1));
  EXPECT_EQ(ItemIndex(list), 1);
  EXPECT_EQ(ItemIndex(edit), std::nullopt);
  EXPECT_FALSE(SetItemIndex(edit, 0));
}

namespace {
// A label with an extra field that only the added entry knows about.
class TFancyLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QString fancy;
};
}  // namespace

TEST(PropertyBridge, AddedRowsComeFirst) {
  PropertyEntry e;
  // The entry accepts objects by name, so it applies only to the object called FancyLabel1.
  e.accepts = [](const QObject* o) { return o->objectName() == "FancyLabel1"; };
  e.name = "Caption";
  e.kind = PropKind::String;
  // The static_cast relies on accepts having admitted only a TFancyLabel.
  e.get = [](const QObject* o) { return static_cast<const TFancyLabel*>(o)->fancy; };
  e.set = [](QObject* o, const QString& s) { static_cast<TFancyLabel*>(o)->fancy = s; };
  AddPropertyEntry(e);

  TFancyLabel fancy;
  fancy.setObjectName("FancyLabel1");
  // The added entry is tried first: the caption goes to fancy, and the label's own text stays
  // empty.
  ASSERT_TRUE(SetPropertyText(&fancy, "Caption", "via row"));
  EXPECT_EQ(fancy.fancy, "via row");
  EXPECT_EQ(fancy.text(), "");
  QLabel plain;
  // Any other label still goes through the built-in Caption entry.
  ASSERT_TRUE(SetPropertyText(&plain, "Caption", "plain"));
  EXPECT_EQ(plain.text(), "plain");
}

TEST(StatusBar, PanelsHoldTheirTexts) {
  TStatusBar bar("StatusBar1");
  EXPECT_EQ(bar.objectName(), "StatusBar1");
  bar.AddPanel(80);
  bar.AddPanel(0);
  EXPECT_EQ(bar.PanelCount(), 2);
  bar.SetPanelText(0, "ready");
  // An index out of range is ignored when set and reads back as an empty string.
  bar.SetPanelText(5, "ignored");
  EXPECT_EQ(bar.PanelText(0), "ready");
  EXPECT_EQ(bar.PanelText(5), "");
  EXPECT_EQ(bar.Panel(0)->width(), 80);
}

TEST(CaptionPanel, CaptionIsPlainText) {
  TCaptionPanel panel("AdvPanel1");
  EXPECT_EQ(panel.objectName(), "AdvPanel1");
  // The caption is kept exactly as given. The label is set to plain text, so the markup and
  // ampersand are shown literally.
  panel.SetCaption("<b>a & b</b>");
  EXPECT_EQ(panel.Caption(), "<b>a & b</b>");
  EXPECT_EQ(panel.CaptionLabel()->textFormat(), Qt::PlainText);
  // The content area is a direct child of the panel.
  EXPECT_EQ(panel.Content()->parentWidget(), &panel);
  // The caption bar and the content area are not components of a form.
  EXPECT_EQ(CollectComponents(&panel).size(), 0);
}

#pragma once
// The property bridge: texts addressed by a component and a property name as
// the language and look files name them ("Button1.Caption"), reaching the
// matching Qt getter and setter through one table. A name read from a file
// never reaches QObject::setProperty.
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace platform {

// How a named property is handled.
enum class PropKind {
  None,          // the component has no property of that name
  String,        // a text (Caption, Hint, Text)
  PanelCaption,  // the caption text of a panel with a caption bar
  Strings,       // a list of lines (Items, Lines, Tabs)
  TreeNodes,     // the nodes of a tree, all of them in pre-order
  StatusPanels,  // the panels of a status bar
  Other,         // a property that carries no text: applying it sets nothing
};

// One row of the table. `accepts` decides whether the row is for a component;
// the first accepting row whose name matches (case-insensitive) wins. Text
// rows fill `get`/`set`; list rows fill `count`/`getItem`/`setItem`.
struct PropertyEntry {
  std::function<bool(const QObject*)> accepts;
  QString name;
  PropKind kind = PropKind::None;
  std::function<QString(const QObject*)> get;
  std::function<void(QObject*, const QString&)> set;
  std::function<int(const QObject*)> count;
  std::function<QString(const QObject*, int)> getItem;
  std::function<void(QObject*, int, const QString&)> setItem;
};

// Adds rows ahead of the built-in ones (for widgets defined outside platform/).
void AddPropertyEntry(PropertyEntry entry);

PropKind LookupProperty(const QObject* component, const QString& name);

// Text properties (String and PanelCaption). False when there is no such text property.
bool SetPropertyText(QObject* component, const QString& name, const QString& text);
std::optional<QString> PropertyText(const QObject* component, const QString& name);

// List properties (Strings, TreeNodes, StatusPanels). -1 when there is no such list.
int PropertyItemCount(const QObject* component, const QString& name);
// False when there is no such list or the index lies outside it.
bool SetPropertyItemText(QObject* component, const QString& name, int index, const QString& text);
std::optional<QString> PropertyItemText(const QObject* component, const QString& name, int index);

// `ItemIndex` of the components that have one (combo boxes, list boxes).
std::optional<int> ItemIndex(const QObject* component);
bool SetItemIndex(QObject* component, int index);

}  // namespace platform

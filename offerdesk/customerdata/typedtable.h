#pragma once
// Typed-value tables: tables of the lab database whose rows describe the
// fields of a form the customer program shows (label, value, type, mask,
// limits, description, symbol, order). The table is named at run time; every
// statement and the generator name are built from that name once it has been
// checked against the database.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/fbdb.h"

namespace offerdesk {

// The nine type names, in the order the editor offers them.
QStringList TypedValueTypeNames();

// The editor asks whether a type contains "Combo" / "Color"; the frame asks
// whether it starts with them. Both agree for the nine names.
bool IsComboType(const QString& type);
bool IsColorType(const QString& type);
bool StartsAsCombo(const QString& type);
bool StartsAsColor(const QString& type);
// "CheckBox" and "GroupOnOff" rows carry a check box.
bool IsCheckType(const QString& type);

// Table names: an upper-case identifier (a letter, then letters, digits, "_"
// or "$") of at most 24 characters, so that "GEN_" + name + "_ID" stays within
// the engine's 31-character names.
bool IsValidTableName(const QString& name);
// The name is well formed and names a table with the ten typed-value columns
// (looked up with a parameterised query); platform::Error saying what is wrong
// otherwise.
void CheckTypedTable(platform::Transaction& tr, const QString& name);

// The statements for a (checked) table name, one string-list line each.
struct TTypedTableSql {
  QStringList Select, Modify, Insert, Delete, Refresh;
  QString Generator;  // "GEN_" + name + "_ID"
};
TTypedTableSql TypedTableStatements(const QString& name);

// The editor's two datasets: the editing one and the renumbering one (whose
// select adds ", ID desc"); both get the generator, applied on post.
void BuildTableSql(platform::Transaction& tr, const QString& name, platform::DataSet& editing,
                   platform::DataSet& renumbering);
// The frame's dataset: on the transaction, only the select unless the frame
// writes values back; opened with every row fetched.
void OpenTable(platform::DataSet& ds, platform::Transaction& tr, const QString& name, bool writeBack);

// The validity of a value for its type and its limit texts (empty: no limit).
// `maskAsText`: the frame's check, which treats "Mask" like "Text".
bool IsValueValid(const QString& value, const QString& type, const QString& minimum, const QString& maximum,
                  bool maskAsText = false);

// The limit texts are in order: false only when both are integers and the
// minimum is above the maximum.
bool LimitsInOrder(const QString& minimum, const QString& maximum);

// On/off state of each row from the types and each row's own check state: on
// at the first row and at every "Group" row; after a "GroupOnOff" row that is
// on itself, the state is that row's check.
std::vector<bool> RowStates(const QStringList& types, const std::vector<bool>& checked);

// Order operations on the renumbering dataset; afterwards the editing dataset
// is reopened on the row it had. Nothing is committed.
void RenumberRows(platform::DataSet& renumbering, platform::DataSet& editing);
void MoveRow(platform::DataSet& renumbering, platform::DataSet& editing, int from, int to);

// Combo rows: the lines of MASKA, and the frame's index form of a value.
QStringList ComboItems(const QString& mask);
// The item a stored index names; empty when the index names no line.
QString ComboTextOfIndex(const QString& stored, const QStringList& items, bool* found = nullptr);
// The index of a displayed text among the items in decimal; "-1" when it is none of them.
QString ComboIndexOfText(const QString& text, const QStringList& items);

}  // namespace offerdesk

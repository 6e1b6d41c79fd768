// Typed-value tables: names, statements, validity and order.
#include "offerdesk/customerdata/typedtable.h"

#include <QRegularExpression>

#include "common/ordering.h"
#include "platform/text/textutil.h"

namespace offerdesk {

namespace {

// The ten columns CheckTypedTable requires. Names are compared exactly after trimming, and extra
// columns in the table are allowed.
const QStringList& Columns() {
  static const QStringList c = {QStringLiteral("ID"),    QStringLiteral("KOLEJ"), QStringLiteral("NAZWA"),
                                QStringLiteral("WARTOSC"), QStringLiteral("TYP"), QStringLiteral("MASKA"),
                                QStringLiteral("VMIN"),  QStringLiteral("VMAX"),  QStringLiteral("OPIS"),
                                QStringLiteral("SYMBOL")};
  return c;
}

// A limit text read as an integer, 0 when it is not one.
int LimitValue(const QString& text) { return platform::StrToIntDef(text, 0); }

}  // namespace

// Mask is not among these names; IsValueValid handles it only when maskAsText is set.
QStringList TypedValueTypeNames() {
  return {QStringLiteral("Text"),      QStringLiteral("Number"), QStringLiteral("CheckBox"),
          QStringLiteral("ComboEdit"), QStringLiteral("ComboList"), QStringLiteral("Group"),
          QStringLiteral("GroupOnOff"), QStringLiteral("ColorRGB"), QStringLiteral("ColorRGBA")};
}

bool IsComboType(const QString& type) { return type.contains(QStringLiteral("Combo")); }
bool IsColorType(const QString& type) { return type.contains(QStringLiteral("Color")); }
// left(5) on a shorter string returns the whole string, so a name like Comb is not taken as a
// combo.
bool StartsAsCombo(const QString& type) { return type.left(5) == QStringLiteral("Combo"); }
bool StartsAsColor(const QString& type) { return type.left(5) == QStringLiteral("Color"); }
bool IsCheckType(const QString& type) {
  return type == QStringLiteral("CheckBox") || type == QStringLiteral("GroupOnOff");
}

bool IsValidTableName(const QString& name) {
  // The pattern is anchored, so lower-case letters and leading digits are refused. PARAMS_1
  // matches; 1PARAMS does not, and neither does any name of 25 characters or more.
  static const QRegularExpression re(QStringLiteral("^[A-Z][A-Z0-9_$]{0,23}$"));
  return re.match(name).hasMatch();
}

// The name is checked first. The database is then asked only through the bound :T parameter, and
// the field names are trimmed both in SQL and in Qt.
void CheckTypedTable(platform::Transaction& tr, const QString& name) {
  if (!IsValidTableName(name)) throw platform::Error(QStringLiteral("Invalid table name: ") + name);
  platform::Query q(&tr);
  q.SetSQL(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :T"));
  q.ParamByName(QStringLiteral("T")).SetString(name);
  q.Open();
  QStringList present;
  for (q.First(); !q.Eof(); q.Next()) present << q.Fields(0).AsString().trimmed();
  q.Close();
  // No column rows means the relation does not exist under that exact upper-case name.
  if (present.isEmpty()) throw platform::Error(QStringLiteral("Table not found: ") + name);
  QStringList missing;
  for (const QString& c : Columns())
    if (!present.contains(c)) missing << c;
  // Missing columns are listed in the order given by Columns(), so the message is the same on
  // every run.
  if (!missing.isEmpty())
    throw platform::Error(QStringLiteral("Table ") + name + QStringLiteral(" lacks the columns ") +
                          missing.join(QStringLiteral(", ")));
}

TTypedTableSql TypedTableStatements(const QString& t) {
  // Only a checked name may reach a statement.
  if (!IsValidTableName(t)) throw platform::Error(QStringLiteral("Invalid table name: ") + t);
  TTypedTableSql s;
  s.Select = {QStringLiteral("select *"), QStringLiteral("from ") + t, QStringLiteral("order by KOLEJ")};
  // The row is matched by OLD_ID, while ID itself is also written, so an edit may change the key.
  s.Modify = {QStringLiteral("update ") + t,   QStringLiteral("set"),
              QStringLiteral("  ID = :ID,"),   QStringLiteral("  KOLEJ = :KOLEJ,"),
              QStringLiteral("  MASKA = :MASKA,"), QStringLiteral("  NAZWA = :NAZWA,"),
              QStringLiteral("  OPIS = :OPIS,"), QStringLiteral("  SYMBOL = :SYMBOL,"),
              QStringLiteral("  TYP = :TYP,"), QStringLiteral("  VMAX = :VMAX,"),
              QStringLiteral("  VMIN = :VMIN,"), QStringLiteral("  WARTOSC = :WARTOSC"),
              QStringLiteral("where"),         QStringLiteral("  ID = :OLD_ID")};
  s.Insert = {QStringLiteral("insert into ") + t,
              QStringLiteral("  (ID, KOLEJ, MASKA, NAZWA, OPIS, SYMBOL, TYP, VMAX, VMIN, WARTOSC)"),
              QStringLiteral("values"),
              QStringLiteral("  (:ID,:KOLEJ,:MASKA,:NAZWA,:OPIS,:SYMBOL,:TYP,:VMAX,:VMIN,:WARTOSC)")};
  s.Delete = {QStringLiteral("delete from ") + t, QStringLiteral("where"), QStringLiteral("  ID = :OLD_ID")};
  s.Refresh = {QStringLiteral("Select"), QStringLiteral("  ID, KOLEJ, NAZWA, WARTOSC, TYP, MASKA, VMIN, VMAX, OPIS, SYMBOL"),
               QStringLiteral("from ") + t, QStringLiteral("where ID = :ID")};
  // For example, PARAMS gives GEN_PARAMS_ID; a 24-character name gives 31 characters.
  s.Generator = QStringLiteral("GEN_") + t + QStringLiteral("_ID");
  return s;
}

namespace {

// The select comes in separately so the two datasets can order rows differently. All other
// statements are shared, and the generator fills ID on post with step 1.
void ApplyStatements(platform::DataSet& ds, const TTypedTableSql& s, const QStringList& select) {
  ds.SetSelectSQL(select);
  ds.SetModifySQL(s.Modify.join(u'\n'));
  ds.SetInsertSQL(s.Insert.join(u'\n'));
  ds.SetDeleteSQL(s.Delete.join(u'\n'));
  ds.SetRefreshSQL(s.Refresh.join(u'\n'));
  ds.SetGenerator(s.Generator, QStringLiteral("ID"), platform::GeneratorApply::OnPost, 1);
}

}  // namespace

// Both datasets are closed before their statements change, and both run on the same transaction.
void BuildTableSql(platform::Transaction& tr, const QString& name, platform::DataSet& editing,
                   platform::DataSet& renumbering) {
  CheckTypedTable(tr, name);
  const TTypedTableSql s = TypedTableStatements(name);
  editing.Close();
  renumbering.Close();
  editing.SetTransaction(&tr);
  renumbering.SetTransaction(&tr);
  ApplyStatements(editing, s, s.Select);
  // Adding a line after "order by KOLEJ" gives "order by KOLEJ , ID desc". Rows with equal KOLEJ
  // then come with the higher ID first.
  ApplyStatements(renumbering, s, QStringList(s.Select) << QStringLiteral(", ID desc"));
}

void OpenTable(platform::DataSet& ds, platform::Transaction& tr, const QString& name, bool writeBack) {
  CheckTypedTable(tr, name);
  const TTypedTableSql s = TypedTableStatements(name);
  ds.Close();
  ds.SetTransaction(&tr);
  // Every statement and the generator are cleared first, so a read-only open cannot keep write
  // statements from a table opened earlier.
  ds.SetSelectSQL(QString());
  ds.SetModifySQL(QString());
  ds.SetInsertSQL(QString());
  ds.SetDeleteSQL(QString());
  ds.SetRefreshSQL(QString());
  ds.ClearGenerator();
  if (writeBack) {
    ApplyStatements(ds, s, s.Select);
  } else {
    ds.SetSelectSQL(s.Select);
  }
  ds.Open();  // the cached dataset fetches every row at open
}

// Any type other than Text, Number or (with maskAsText) Mask is always valid. A limit that is not
// an integer counts as 0.
bool IsValueValid(const QString& value, const QString& type, const QString& minimum, const QString& maximum,
                  bool maskAsText) {
  if (type == QStringLiteral("Text") || (maskAsText && type == QStringLiteral("Mask"))) {
    // Text limits apply to the trimmed length, so "  ab " has length 2.
    const int length = int(platform::Trim(value).size());
    if (!minimum.isEmpty() && length < LimitValue(minimum)) return false;
    if (!maximum.isEmpty() && LimitValue(maximum) < length) return false;
    return true;
  }
  if (type == QStringLiteral("Number")) {
    // A number that cannot be read counts as 0; for example, abc with a minimum of 1 is invalid.
    const int n = platform::StrToIntDef(value, 0);
    if (!minimum.isEmpty() && n < LimitValue(minimum)) return false;
    if (!maximum.isEmpty() && LimitValue(maximum) < n) return false;
    return true;
  }
  return true;
}

bool LimitsInOrder(const QString& minimum, const QString& maximum) {
  const auto lo = platform::TryStrToInt(minimum), hi = platform::TryStrToInt(maximum);
  // Only two integers can be out of order. For example, 5 and 3 give false, while 5 and x give
  // true.
  return !lo || !hi || *lo <= *hi;
}

// For types Text, GroupOnOff (unchecked), Text, Group, Text, the states are on, on, off, on, on.
// The GroupOnOff row keeps the state it entered with, and only the rows after it follow its check.
std::vector<bool> RowStates(const QStringList& types, const std::vector<bool>& checked) {
  std::vector<bool> states;
  states.reserve(size_t(types.size()));
  bool on = true;
  for (qsizetype i = 0; i < types.size(); ++i) {
    if (types[i] == QStringLiteral("Group")) on = true;
    states.push_back(on);
    // A GroupOnOff inside an off section leaves the state off. A row with no entry in checked
    // counts as unchecked.
    if (on && types[i] == QStringLiteral("GroupOnOff")) on = size_t(i) < checked.size() && checked[size_t(i)];
  }
  return states;
}

namespace {

// A closed or empty dataset, or one without an ID field, gives 0. That 0 is then what
// ReopenEditing tries to locate.
int CurrentId(platform::DataSet& ds) {
  if (!ds.Active() || ds.IsEmpty()) return 0;
  platform::Field* f = ds.FindField(QStringLiteral("ID"));
  return f ? f->AsInteger() : 0;
}

// Reopens the editing dataset on the row it had before the order changed.
void ReopenEditing(platform::DataSet& editing, int id) {
  // A closed editing dataset stays closed.
  if (!editing.Active()) return;
  common::ReopenAndLocate(editing, id);
}

}  // namespace

// The dataset is reopened so it reads the current order. Rows get 1..n in the KOLEJ, ID desc
// order, and only rows whose KOLEJ differs or is null are posted. For example, KOLEJ 1, 3 (ID 9),
// 3 (ID 7) become 1, 2, 3.
void RenumberRows(platform::DataSet& renumbering, platform::DataSet& editing) {
  const int id = CurrentId(editing);
  renumbering.Close();
  renumbering.Open();
  platform::Field& kolej = renumbering.FieldByName(QStringLiteral("KOLEJ"));
  int i = 1;
  for (renumbering.First(); !renumbering.Eof(); renumbering.Next(), ++i) {
    if (kolej.IsNull() || kolej.AsInteger() != i) {
      renumbering.Edit();
      kolej.SetInteger(i);
      renumbering.Post();
    }
  }
  renumbering.Close();
  ReopenEditing(editing, id);
}

// For from 2 and to 5, row 2 becomes 5 and rows 3..5 become 2..4. For from 5 and to 2, row 5
// becomes 2 and rows 2..4 become 3..5. Equal from and to changes nothing, and every row numbered
// from moves to to.
void MoveRow(platform::DataSet& renumbering, platform::DataSet& editing, int from, int to) {
  const int id = CurrentId(editing);
  renumbering.Close();
  renumbering.Open();
  platform::Field& kolej = renumbering.FieldByName(QStringLiteral("KOLEJ"));
  for (renumbering.First(); !renumbering.Eof(); renumbering.Next()) {
    const int c = kolej.AsInteger();
    int target = c;
    if (c == from) {
      target = to;
    } else if (to < from && to <= c && c < from) {
      target = c + 1;
    } else if (from < to && from < c && c <= to) {
      target = c - 1;
    }
    if (target != c) {
      renumbering.Edit();
      kolej.SetInteger(target);
      renumbering.Post();
    }
  }
  renumbering.Close();
  ReopenEditing(editing, id);
}

// Each line of MASKA is one item, in order.
QStringList ComboItems(const QString& mask) { return platform::SplitLines(mask); }

QString ComboTextOfIndex(const QString& stored, const QStringList& items, bool* found) {
  // A stored text that is not an integer counts as 0, so it names the first item. With items a and
  // b, 1 gives b, while 2 or -1 gives empty with found false.
  const int index = platform::StrToIntDef(stored, 0);
  const bool ok = index >= 0 && index < items.size();
  if (found) *found = ok;
  return ok ? items[index] : QString();
}

QString ComboIndexOfText(const QString& text, const QStringList& items) {
  // The match is exact and case-sensitive, and among duplicate items the first index is used.
  return QString::number(items.indexOf(text));
}

}  // namespace offerdesk

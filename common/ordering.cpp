// Order column helpers on an open dataset and a small layout helper.
#include "common/ordering.h"

#include <QWidget>
#include <algorithm>
#include <vector>

namespace common {

namespace {

CommitCallback& CommitSlot() {
  static CommitCallback fn;
  return fn;
}

RollbackCallback& RollbackSlot() {
  static RollbackCallback fn;
  return fn;
}

bool Commit(platform::DataSet& ds) {
  if (const CommitCallback& fn = CommitSlot()) return fn();
  if (platform::Transaction* tr = ds.GetTransaction()) tr->CommitRetaining();
  return true;
}

void Rollback(platform::DataSet& ds) {
  if (const RollbackCallback& fn = RollbackSlot()) {
    fn();
    return;
  }
  if (platform::Transaction* tr = ds.GetTransaction()) tr->RollbackRetaining();
}

// After a rollback the cache still holds what was posted: read the rows again.
void ReloadQuietly(platform::DataSet& ds, int id) {
  try {
    ReopenAndLocate(ds, id);
  } catch (...) {
  }
}

int CurrentId(platform::DataSet& ds) {
  if (!ds.Active() || ds.CurrentRow() < 0) return 0;
  platform::Field* id = ds.FindField(QStringLiteral("ID"));
  return id ? id->AsInteger() : 0;
}

// Table names reach the statement text only as plain upper-case identifiers
// taken from the program's own select.
bool IsPlainTableName(const QString& name) {
  if (name.isEmpty() || !(name[0] >= u'A' && name[0] <= u'Z')) return false;
  for (QChar c : name)
    if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_')) return false;
  return true;
}

}  // namespace

void SetCommitWork(CommitCallback fn) { CommitSlot() = std::move(fn); }
CommitCallback GetCommitWork() { return CommitSlot(); }
void SetRollbackWork(RollbackCallback fn) { RollbackSlot() = std::move(fn); }
RollbackCallback GetRollbackWork() { return RollbackSlot(); }

namespace {

const QString kOrderSavepoint = QStringLiteral("VANTOR_ORDER");

void Savepoint(platform::DataSet& ds, const QString& what) {
  if (platform::Transaction* tr = ds.GetTransaction()) tr->ExecuteImmediate(what + kOrderSavepoint);
}

// Gives back what was done since the savepoint (the row locks included),
// leaving the transaction's earlier work alone.
void UndoToSavepoint(platform::DataSet& ds) {
  try {
    Savepoint(ds, QStringLiteral("ROLLBACK TO SAVEPOINT "));
    Savepoint(ds, QStringLiteral("RELEASE SAVEPOINT "));
  } catch (...) {
  }
}

// Reads the list again as the database holds it, every row locked by this
// transaction, and goes back to the row `id`. Positions computed from it
// cannot clash with another workstation's: whoever comes second meets the
// lock, and after the first one's commit sees its rows.
void ReopenLocked(platform::DataSet& ds, int id) {
  ds.Close();
  ds.OpenLocked();
  if (id != 0) ds.Locate(QStringLiteral("ID"), id);
}

// Gives every cached row its place as KOLEJ (rows sharing a place, gaps and
// missing places are mended); true when a row was changed.
bool NumberInOrder(platform::DataSet& ds) {
  platform::Field& kolej = ds.FieldByName(QStringLiteral("KOLEJ"));
  bool changed = false;
  ds.First();
  for (int position = 1; !ds.Eof(); ++position) {
    if (kolej.IsNull() || kolej.AsInteger() != position) {
      ds.Edit();
      kolej.SetInteger(position);
      ds.Post();
      changed = true;
    }
    ds.Next();
  }
  return changed;
}

}  // namespace

bool MoveRecordBy(platform::DataSet& ds, int delta) {
  ScrollHandlerGuard guard(ds);
  // An empty list has no row to move (editing it would make a new row).
  if (ds.IsEmpty()) return true;
  const int id = CurrentId(ds);
  platform::Field& kolej = ds.FieldByName(QStringLiteral("KOLEJ"));
  try {
    // The swap is computed from the rows as stored, not from what this
    // window read some time ago; duplicates found there are numbered first.
    ReopenLocked(ds, id);
    if (CurrentId(ds) != id)
      throw platform::RecordChangedError(
          QStringLiteral("The record was deleted by another user since it was read. Nothing was saved."));
    NumberInOrder(ds);
    ds.Locate(QStringLiteral("ID"), id);
    ds.Edit();
    kolej.SetInteger(kolej.AsInteger() + delta);
    ds.Post();
    ds.MoveBy(delta);
    ds.Edit();
    kolej.SetInteger(kolej.AsInteger() - delta);
    ds.Post();
  } catch (...) {
    // Half a swap must never reach a later commit: two rows would share a
    // position. Undo the first post with the failed second one.
    try {
      ds.Cancel();
    } catch (...) {
    }
    try {
      Rollback(ds);
    } catch (...) {
    }
    ReloadQuietly(ds, id);
    throw;
  }
  if (!Commit(ds)) {
    ReloadQuietly(ds, id);
    return false;
  }
  ReopenAndLocate(ds, id);
  return true;
}

bool RenumberKolej(platform::DataSet& ds) {
  ScrollHandlerGuard guard(ds);
  const int id = CurrentId(ds);
  Savepoint(ds, QStringLiteral("SAVEPOINT "));
  bool changed = false;
  try {
    ReopenLocked(ds, id);
    changed = NumberInOrder(ds);
  } catch (...) {
    try {
      ds.Cancel();
    } catch (...) {
    }
    UndoToSavepoint(ds);
    ReloadQuietly(ds, id);
    throw;
  }
  if (!changed) {
    // Nothing to store: the locks go, the transaction's other work stays.
    UndoToSavepoint(ds);
    ds.Locate(QStringLiteral("ID"), id);
    return true;
  }
  Savepoint(ds, QStringLiteral("RELEASE SAVEPOINT "));
  // One commit for the whole list: no other workstation sees it half numbered.
  if (!Commit(ds)) {
    ReloadQuietly(ds, id);
    return false;
  }
  ds.Locate(QStringLiteral("ID"), id);
  return true;
}

void GiveNewRowLastPosition(platform::DataSet& ds) {
  if (ds.State() != platform::DataSetState::Insert) return;
  platform::Transaction* tr = ds.GetTransaction();
  const QString table = ds.TableName();
  if (!tr || !IsPlainTableName(table)) return;
  // The list as stored, locked (see ReopenLocked), without the new row.
  platform::Query stored(tr);
  stored.SetSQL(ds.SelectSQL() + QStringLiteral("\nwith lock"));
  for (const QString& name : ds.ParamNames()) stored.ParamByName(name).SetValue(ds.ParamByName(name).Value());
  stored.Open();
  struct Row {
    int id;
    QVariant kolej;
  };
  std::vector<Row> rows;
  platform::Field& storedId = stored.FieldByName(QStringLiteral("ID"));
  platform::Field& storedKolej = stored.FieldByName(QStringLiteral("KOLEJ"));
  for (; !stored.Eof(); stored.Next()) rows.push_back({storedId.AsInteger(), storedKolej.Value()});
  stored.Close();
  // As the list shows them: by position (none first), then by key.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const bool an = a.kolej.isNull(), bn = b.kolej.isNull();
    if (an != bn) return an;
    if (!an && a.kolej.toInt() != b.kolej.toInt()) return a.kolej.toInt() < b.kolej.toInt();
    return a.id < b.id;
  });
  platform::Query renumber(tr);
  renumber.SetSQL(QStringLiteral("update %1 set KOLEJ = :KOLEJ where ID = :ID").arg(table));
  for (size_t i = 0; i < rows.size(); ++i) {
    const int position = int(i) + 1;
    if (!rows[i].kolej.isNull() && rows[i].kolej.toInt() == position) continue;
    renumber.ParamByName(QStringLiteral("KOLEJ")).SetInteger(position);
    renumber.ParamByName(QStringLiteral("ID")).SetInteger(rows[i].id);
    renumber.ExecSQL();
  }
  ds.FieldByName(QStringLiteral("KOLEJ")).SetInteger(int(rows.size()) + 1);
}

void ReopenAndLocate(platform::DataSet& ds, int id) {
  ScrollHandlerGuard guard(ds);
  if (id == 0) id = CurrentId(ds);
  ds.Close();
  ds.Open();
  if (id != 0) ds.Locate(QStringLiteral("ID"), id);
}

void CenterHorizontally(QWidget* control, int width) {
  if (!control || !control->parentWidget()) return;
  // Truncated toward zero as integer division does; a parent narrower than
  // the width leaves no margin rather than a negative one.
  const int margin = std::max(0, (control->parentWidget()->width() - width) / 2);
  const QMargins m = control->contentsMargins();
  control->setContentsMargins(margin, m.top(), margin, m.bottom());
}

}  // namespace common

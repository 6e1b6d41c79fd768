// Order column helpers on an open dataset and a small layout helper.
#include "common/ordering.h"

#include <QWidget>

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
  platform::Field* id = ds.FindField(QStringLiteral("ID"));
  return id ? id->AsInteger() : 0;
}

}  // namespace

void SetCommitWork(CommitCallback fn) { CommitSlot() = std::move(fn); }
CommitCallback GetCommitWork() { return CommitSlot(); }
void SetRollbackWork(RollbackCallback fn) { RollbackSlot() = std::move(fn); }
RollbackCallback GetRollbackWork() { return RollbackSlot(); }

bool MoveRecordBy(platform::DataSet& ds, int delta) {
  ScrollHandlerGuard guard(ds);
  // An empty list has no row to move (editing it would make a new row).
  if (ds.IsEmpty()) return true;
  const int id = CurrentId(ds);
  platform::Field& kolej = ds.FieldByName(QStringLiteral("KOLEJ"));
  try {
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
  platform::Field& kolej = ds.FieldByName(QStringLiteral("KOLEJ"));
  ds.First();
  for (int position = 1; !ds.Eof(); ++position) {
    if (kolej.IsNull() || kolej.AsInteger() != position) {
      ds.Edit();
      kolej.SetInteger(position);
      ds.Post();
      if (!Commit(ds)) {
        // One report is enough; the rows that were rolled back are read again.
        ReloadQuietly(ds, id);
        return false;
      }
    }
    ds.Next();
  }
  ds.Locate(QStringLiteral("ID"), id);
  return true;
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

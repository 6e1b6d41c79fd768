#pragma once
// Helpers that keep the 1-based order column KOLEJ of an open dataset
// (ordered by KOLEJ, with integer fields ID and KOLEJ) and reopen it on a row,
// plus a small layout helper. The dataset's AfterScroll callback is detached
// while they work and put back on every path, errors included, without
// being called.
#include <functional>

#include "platform/db/fbdb.h"

class QWidget;

namespace common {

// How the ordering helpers commit and undo (retaining the transaction): the
// program installs its own (OfferDesk's CommitWork and RollbackWork). The
// commit answers whether it succeeded; a failed one has already reported
// itself and rolled back. Without them the dataset's transaction commits or
// rolls back retaining, and a failed commit throws.
using CommitCallback = std::function<bool()>;
using RollbackCallback = std::function<void()>;
void SetCommitWork(CommitCallback fn);
CommitCallback GetCommitWork();
void SetRollbackWork(RollbackCallback fn);
RollbackCallback GetRollbackWork();

// Swaps the current row's KOLEJ with its neighbour's (delta +1 or -1),
// computed from the list as the database holds it (read again with every
// row locked; places shared by several rows are numbered first), commits
// once and reopens on the moved row. A row another connection holds fails at
// once (nowait); a row deleted meanwhile gives RecordChangedError. When an edit, post or move
// fails, what the move posted is cancelled and rolled back, the dataset is
// reopened on the row and the error reaches the caller; false when the
// commit failed (the dataset is then reopened on the row as well).
bool MoveRecordBy(platform::DataSet& ds, int delta);
// Reads the list again as stored (rows locked), gives every row its
// position as KOLEJ, commits once when a row changed and returns to the row
// that was current. With nothing to change, the locks are given back and
// the transaction's other work is left alone. A failed commit reopens the
// dataset on the row and answers false.
bool RenumberKolej(platform::DataSet& ds);
// For a dataset in Insert state (its BeforePost): KOLEJ of the new row :=
// the number of rows the list holds in the database + 1, with the stored
// rows locked until the commit and numbered 1..n first where places repeat
// or are missing. Nothing in other states.
void GiveNewRowLastPosition(platform::DataSet& ds);
// Closes and reopens the dataset and moves to the row with that ID (0: the
// current row's).
void ReopenAndLocate(platform::DataSet& ds, int id);

// Left and right margins of the control's layout become
// (parent's width - width) / 2, truncated toward zero.
void CenterHorizontally(QWidget* control, int width);

// Detaches a dataset's AfterScroll callback for its lifetime.
class ScrollHandlerGuard {
 public:
  explicit ScrollHandlerGuard(platform::DataSet& ds) : ds_(ds), saved_(ds.GetAfterScroll()) {
    ds_.SetAfterScroll({});
  }
  ~ScrollHandlerGuard() { ds_.SetAfterScroll(saved_); }
  ScrollHandlerGuard(const ScrollHandlerGuard&) = delete;
  ScrollHandlerGuard& operator=(const ScrollHandlerGuard&) = delete;

 private:
  platform::DataSet& ds_;
  platform::DataSet::Event saved_;
};

}  // namespace common

#include "common/ordering.h"

#include <QWidget>

namespace common {

namespace {
CommitCallback& CommitSlot() {
  static CommitCallback fn;
  return fn;
}
}  // namespace

void SetCommitWork(CommitCallback fn) { CommitSlot() = std::move(fn); }
CommitCallback GetCommitWork() { return CommitSlot(); }
void MoveRecordBy(platform::DataSet&, int) {}
void RenumberKolej(platform::DataSet&) {}
void ReopenAndLocate(platform::DataSet&, int) {}
void CenterHorizontally(QWidget*, int) {}

}  // namespace common

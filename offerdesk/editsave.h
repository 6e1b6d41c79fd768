#pragma once
// The OK path of the row editors: post the row and commit. A save that the
// database refuses never passes for a success: the error is shown (a failed
// commit shows its own text through CommitWork), the row is back in its
// edit or insert state with the values it had, and the editor stays open.
#include <QWidget>

#include "platform/fbdb.h"

class QPushButton;
class QAction;

namespace offerdesk {

// Posts the row (in Edit or Insert state) and commits through Form1's
// CommitWork; true when both succeeded.
bool PostAndCommit(platform::DataSet& ds);

// A push button that shows and runs an action (caption, hint, enabled state).
void BindButton(QPushButton* button, QAction* action);

}  // namespace offerdesk

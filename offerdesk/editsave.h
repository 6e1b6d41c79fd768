#pragma once
// The OK path of the row editors: post the row and commit. A save that the
// database refuses never passes for a success: the error is shown (a failed
// commit shows its own text through CommitWork), the row is back in its
// edit or insert state with the values it had, and the editor stays open.
#include <QWidget>

#include "platform/db/fbdb.h"

class QPushButton;
class QKeyEvent;
class QAction;

namespace offerdesk {

class TProgramResources;

// Posts the row (in Edit or Insert state) and commits through the program's
// CommitWork (without resources, the row's own transaction); true when both
// succeeded. A row another workstation changed or deleted since it was read
// is not written: the user is told so (text 1022) and the row keeps the
// values typed into it, to be applied again.
bool PostAndCommit(TProgramResources* res, platform::DataSet& ds);

// Text 1022 of the language file, or its built-in wording when the file has none.
QString RecordChangedText();

// Values of the current row; 0, empty when there is no row or no such field.
int CurrentInt(platform::DataSet* ds, const QString& field);
QString CurrentText(platform::DataSet* ds, const QString& field);
QByteArray CurrentBytes(platform::DataSet* ds, const QString& field);

// Closing a row editor: the row leaves its edit or insert state and whatever
// OK did not commit is rolled back (through the program's RollbackWork).
void CancelRowAndRollback(TProgramResources* res, platform::DataSet* ds);

// The keys of a modal row editor: Esc runs `cancel`; Enter clicks the focused
// button or runs `ok` (from any other widget when `enterFromAnyWidget`, else
// only from one-line edits, spin and combo boxes and check boxes, so that
// grids and memos keep their Enter). True when the key was taken.
bool HandleEditorKey(QKeyEvent* e, QWidget* focus, QAction* ok, QAction* cancel, bool enterFromAnyWidget);

// A push button that shows and runs an action (caption, hint, enabled state).
void BindButton(QPushButton* button, QAction* action);

}  // namespace offerdesk

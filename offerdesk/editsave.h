#pragma once
// The OK path of the row editors: post the row and commit. A save that the
// database refuses never passes for a success: the error is shown (a failed
// commit shows its own text through CommitWork), the row is back in its
// edit or insert state with the values it had, and the editor stays open.
#include <QVariant>
#include <QWidget>
#include <vector>

#include "platform/db/fbdb.h"

class QPushButton;
class QKeyEvent;
class QAction;

namespace offerdesk {

class TProgramResources;

enum class TSaveOutcome {
  Saved,
  // Another workstation changed or deleted the row since it was read: nothing
  // was written, the user was told (text 1022), and the row is in edit state
  // again holding what is stored now. The editor puts what its user changed
  // on top (see TakeStored) and shows it; the next OK applies it.
  Refused,
  // The connection to the catalogue is gone: said at once (text 1023). After
  // a successful Retry the row is found again and back in edit or insert
  // state (a new row with what was typed), so the next OK can store what the
  // editor holds; otherwise the next OK asks again.
  ConnectionLost,
  // Shown to the user; the row keeps its edit or insert state and values.
  Failed,
};

// The row an editor writes, known well enough to be found again once the
// lists were closed and opened anew on a new connection.
struct TEditedRow {
  QVariant id;                  // null for a new row
  std::vector<QVariant> typed;  // a new row's values as last written
  // The editor writes every value at each OK (none lives only in the row):
  // while the connection is gone the row can leave its edit state, so that
  // the list shows the stored row and not an edit that was not saved.
  bool valuesInEditor = false;
  // Takes the dataset's current row (in edit or insert state).
  void Take(platform::DataSet& ds);
};

// Posts the row (in Edit or Insert state) and commits through the program's
// CommitWork (without resources, the row's own transaction). With `row`, a
// lost connection can find the row again later (see RowOpenForSave).
TSaveOutcome PostAndCommit(TProgramResources* res, platform::DataSet& ds, TEditedRow* row = nullptr);

// Before an OK writes into the row: true when the row's list is open. A list
// closed since the connection was lost (a Retry that could not attach) is
// said at once (text 1023); after a successful Retry the row is found again
// and true is answered, so the same OK stores what the editor holds.
bool RowOpenForSave(TProgramResources* res, platform::DataSet& ds, TEditedRow& row);

// A value an editor shows, after a refused save: a value its user left as it
// was read (`read`) takes what the row holds now; what the user changed stays.
// `read` becomes the row's value, for the next refusal. True when `shown` changed.
template <class T>
bool TakeStored(T& shown, T& read, const T& now) {
  const bool take = shown == read && !(shown == now);
  if (take) shown = now;
  read = now;
  return take;
}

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

#include "offerdesk/editsave.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "offerdesk/resources.h"
#include "platform/ui/dialogs.h"

namespace offerdesk {

namespace {

// Attaching again closed and reopened the program's lists: the row the editor
// edits is found again by its key (a new row is started anew with what was
// typed), so its next OK can store what the editor holds. False when the row
// is not there to be found.
bool FindRowAgain(platform::DataSet& ds, const TEditedRow& row) {
  if (!ds.Active()) return false;
  common::ScrollHandlerGuard guard(ds);
  if (row.id.isNull()) {
    ds.Append();
    for (int i = 0; i < ds.FieldCount() && size_t(i) < row.typed.size(); ++i)
      if (!row.typed[size_t(i)].isNull()) ds.Fields(i).SetValue(row.typed[size_t(i)]);
    return true;
  }
  if (!ds.Locate(QStringLiteral("ID"), row.id)) return false;
  ds.Edit();
  return true;
}

// Says that the connection is gone; true when attached again with the row
// open for the next save. A row that cannot be found again is said plainly.
bool ReconnectForRow(TProgramResources* res, platform::DataSet& ds, const TEditedRow& row) {
  if (!res->AskReconnect || !res->AskReconnect()) return false;
  try {
    if (FindRowAgain(ds, row)) return true;
  } catch (...) {
    res->LogError(QStringLiteral("U1.AEE.0"), platform::CurrentExceptionMessage());
  }
  platform::ShowMessage(common::LangTextOr(
      1024,
      "The catalogue is attached again, but the record this window edits is no longer open in it. Nothing of "
      "this window was stored: close it and open the record again."));
  return false;
}

}  // namespace

void TEditedRow::Take(platform::DataSet& ds) {
  const bool inserting = ds.State() == platform::DataSetState::Insert;
  const platform::Field* key = ds.FindField(QStringLiteral("ID"));
  id = inserting || !key ? QVariant() : key->Value();
  typed.clear();
  if (inserting)
    for (int i = 0; i < ds.FieldCount(); ++i) typed.push_back(ds.Fields(i).Value());
}

TSaveOutcome PostAndCommit(TProgramResources* res, platform::DataSet& ds, TEditedRow* row) {
  const bool inserting = ds.State() == platform::DataSetState::Insert;
  TEditedRow taken;
  taken.Take(ds);
  if (row) {
    taken.valuesInEditor = row->valuesInEditor;
    *row = taken;
  } else {
    row = &taken;
  }
  auto lost = [&] {
    // What the editor holds stays there for the next OK; the list shows the
    // stored row meanwhile, not an edit that did not reach the server.
    if (row->valuesInEditor && ds.State() == platform::DataSetState::Edit) {
      try {
        ds.Cancel();
      } catch (...) {
      }
    }
    ReconnectForRow(res, ds, *row);
    return TSaveOutcome::ConnectionLost;
  };
  try {
    ds.Post();
  } catch (const platform::RecordChangedError& e) {
    // Nothing was written and the row was read again underneath the edit.
    if (res) res->LogError(QStringLiteral("U1.AEE.0"), e.Message());
    // The edit starts again from the stored row, so the lists show what is
    // stored, not an edit that was never saved (also behind the message).
    try {
      ds.Cancel();
      ds.Edit();
    } catch (...) {
      if (res) res->LogError(QStringLiteral("U1.AEE.0"), platform::CurrentExceptionMessage());
    }
    platform::ShowMessage(RecordChangedText());
    return TSaveOutcome::Refused;
  } catch (...) {
    // The row keeps its edit state and what was typed.
    const QString message = platform::CurrentExceptionMessage();
    if (res) res->LogError(QStringLiteral("U1.AEE.0"), message);
    if (res && res->ConnectionLost()) return lost();
    platform::ShowMessage(message);
    return TSaveOutcome::Failed;
  }
  if (!res) {
    ds.GetTransaction()->CommitRetaining();
    return TSaveOutcome::Saved;
  }
  if (res->CommitWork()) return TSaveOutcome::Saved;
  if (res->ConnectionLost()) return lost();
  // The commit was refused and rolled back: the cache still holds the row as
  // posted. Put it back into its former state so the user can try again.
  try {
    common::ScrollHandlerGuard guard(ds);
    if (inserting) {
      // The new row never reached the database: forget it and start it anew.
      ds.Delete();
      ds.Append();
      for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i).FieldName().compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
          ds.Fields(i).SetValue(row->typed[size_t(i)]);
    } else {
      ds.Edit();
    }
  } catch (...) {
    if (res) res->LogError(QStringLiteral("U1.AEE.0"), platform::CurrentExceptionMessage());
  }
  return TSaveOutcome::Failed;
}

bool RowOpenForSave(TProgramResources* res, platform::DataSet& ds, TEditedRow& row) {
  if (ds.Active()) return true;
  return res && res->ConnectionLost() && ReconnectForRow(res, ds, row);
}

QString RecordChangedText() {
  return common::LangTextOr(1022,
                            "Another workstation has changed or deleted this record since it was opened here. "
                            "Nothing was saved; the record has been read again.");
}

int CurrentInt(platform::DataSet* ds, const QString& field) {
  if (!ds || !ds->Active() || ds->CurrentRow() < 0) return 0;
  platform::Field* f = ds->FindField(field);
  return f ? f->AsInteger() : 0;
}

QString CurrentText(platform::DataSet* ds, const QString& field) {
  if (!ds || !ds->Active() || ds->CurrentRow() < 0) return {};
  platform::Field* f = ds->FindField(field);
  return f ? f->AsString() : QString();
}

QByteArray CurrentBytes(platform::DataSet* ds, const QString& field) {
  if (!ds || !ds->Active() || ds->CurrentRow() < 0) return {};
  platform::Field* f = ds->FindField(field);
  return f ? f->AsBytes() : QByteArray();
}

void CancelRowAndRollback(TProgramResources* res, platform::DataSet* ds) {
  try {
    if (ds) ds->Cancel();
  } catch (...) {
  }
  if (res) res->RollbackWork();
}

bool HandleEditorKey(QKeyEvent* e, QWidget* focus, QAction* ok, QAction* cancel, bool enterFromAnyWidget) {
  if (e->key() == Qt::Key_Escape) {
    cancel->trigger();
    return true;
  }
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (auto* b = qobject_cast<QPushButton*>(focus))
    b->click();
  else if (enterFromAnyWidget || qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
           qobject_cast<QCheckBox*>(focus) || qobject_cast<QComboBox*>(focus))
    ok->trigger();
  return true;
}

void BindButton(QPushButton* button, QAction* action) {
  auto sync = [button, action] {
    button->setText(action->text());
    button->setToolTip(action->toolTip() == action->text() ? QString() : action->toolTip());
    button->setEnabled(action->isEnabled());
    button->setIcon(action->icon());
  };
  sync();
  QObject::connect(action, &QAction::changed, button, sync);
  QObject::connect(button, &QPushButton::clicked, action, [action] { action->trigger(); });
}

}  // namespace offerdesk

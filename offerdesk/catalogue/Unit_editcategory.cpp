/*
 * A modal dialog that edits the name and icon of the current row of a data set the caller hands
 * in. FormShow loads the row into the edit and the picture, records it in row_ and clears Changed.
 * Typing or choosing an icon sets Changed, which AskSaveChanges consults before the dialog closes.
 * Save writes both fields, posts and commits; a refused save refreshes, through ShowStoredRow,
 * what the user left untouched and keeps the dialog open. FormClose always hands the data set to
 * CancelRowAndRollback.
 */
#include "offerdesk/catalogue/Unit_editcategory.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Unit_funpublic.h"
#include "common/pictures.h"
#include "offerdesk/resources.h"
#include "offerdesk/editsave.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

// The instance other code reaches; set by the constructor and cleared by the destructor only while
// it still points to that instance.
TForm_EditCategory* Form_EditCategory = nullptr;

namespace {

QString Text(int number) { return common::LangText(number); }

}  // namespace

TForm_EditCategory::TForm_EditCategory(TProgramResources* res, platform::DataSet* rows, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_EditCategory"), 2000, parent), res_(res), rows_(rows) {
  Form_EditCategory = this;
  SetCaption(QStringLiteral("Edit Category"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::FixedSystemMenu);
  setFixedSize(361, 201);

  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  aOk = NewAction(res_, ActionList1, QStringLiteral("aOk"), QStringLiteral("OK"));
  aCancel = NewAction(res_, ActionList1, QStringLiteral("aCancel"), QStringLiteral("Cancel"));
  aChangeIcon = NewAction(res_, ActionList1, QStringLiteral("aChangeIcon"), QStringLiteral("Change icon"));
  if (res_) {
    aOk->setIcon(platform::IconFromLists(*res_->ImageList16, res_->ImageList16NA, icoOK));
    aCancel->setIcon(platform::IconFromLists(*res_->ImageList16, res_->ImageList16NA, icoCancel));
    aChangeIcon->setIcon(platform::IconFromLists(*res_->ImageList16, res_->ImageList16NA, icoOpen));
  }

  Label1 = NewLabel(QStringLiteral("Label1"), QStringLiteral("Name:"), this, QRect(16, 19, 50, 17));
  DBAdvEdit1 = new QLineEdit(this);
  DBAdvEdit1->setObjectName(QStringLiteral("DBAdvEdit1"));
  DBAdvEdit1->setGeometry(70, 16, 275, 24);
  // QLineEdit truncates typed and set text to this limit, so the name Save writes has at most 32
  // characters.
  DBAdvEdit1->setMaxLength(32);
  Label2 = NewLabel(QStringLiteral("Label2"), QStringLiteral("Icon:"), this, QRect(16, 56, 50, 17));
  AdvPanel3 = new QWidget(this);
  AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
  AdvPanel3->setGeometry(70, 54, 68, 68);
  AdvPanel3->setAutoFillBackground(true);
  QPalette white = AdvPanel3->palette();
  white.setColor(QPalette::Window, Qt::white);
  AdvPanel3->setPalette(white);
  Image1 = new QLabel(AdvPanel3);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(2, 2, 64, 64);
  Label3 = NewLabel(QStringLiteral("Label3"), QStringLiteral("Format PNG 64x64 px"), this, QRect(150, 56, 200, 17));
  AdvGlowButton1 = NewButton(QStringLiteral("AdvGlowButton1"), aChangeIcon, this, QRect(150, 80, 130, 28));
  btnOK = NewButton(QStringLiteral("btnOK"), aOk, this, QRect(165, 160, 88, 28));
  btnAnuluj = NewButton(QStringLiteral("btnAnuluj"), aCancel, this, QRect(261, 160, 88, 28));
  btnOK->setDefault(true);

  // Also fires for the setText calls of FormShow and ShowStoredRow; FormShow resets Changed
  // afterwards, while after a refused save the dialog stays marked changed.
  connect(DBAdvEdit1, &QLineEdit::textChanged, this, [this] { ZmianyNaTrue(); });
  connect(aOk, &QAction::triggered, this, [this] {
    // Any outcome but a successful save leaves the modal result unset, so the dialog stays open
    // with what was typed.
    if (Save()) SetModalResult(platform::mrOk);
  });
  connect(aCancel, &QAction::triggered, this, [this] {
    // Changed is cleared first, so AskSaveChanges lets the dialog close without asking.
    aCancelExecute();
    SetModalResult(platform::mrCancel);
  });
  connect(aChangeIcon, &QAction::triggered, this, [this] { aChangeIconExecute(); });
}

TForm_EditCategory::~TForm_EditCategory() {
  if (Form_EditCategory == this) Form_EditCategory = nullptr;
}

void TForm_EditCategory::FormShow() {
  platform::DataSet* ds = rows_;
  // A closed data set or one without a current row shows an empty name and no icon, and row_ takes
  // nothing.
  const bool onRow = ds && ds->Active() && ds->CurrentRow() >= 0;
  IconImage = common::BlobToBitmap(onRow ? ds->FieldByName(QStringLiteral("IKONA")).AsBytes() : QByteArray());
  common::DrawImageCentered(Image1, IconImage);
  iconChosen_ = false;
  if (onRow) row_.Take(*ds);
  row_.valuesInEditor = true;
  // The bound edit shows the row's name.
  nameRead_ = onRow ? ds->FieldByName(QStringLiteral("NAZWA")).AsString() : QString();
  DBAdvEdit1->setText(nameRead_);
  DBAdvEdit1->setFocus();
  // Cleared last, because the setText above fires textChanged and would leave the dialog marked
  // changed.
  Changed = false;
}

// Runs only after a refused save. TakeStored compares the shown text, the name as read and the
// name stored now, and only when it returns true is the edit replaced. The icon is reloaded only
// if the user chose none.
void TForm_EditCategory::ShowStoredRow() {
  platform::DataSet& ds = *rows_;
  const QString name = ds.FieldByName(QStringLiteral("NAZWA")).AsString();
  QString shown = DBAdvEdit1->text();
  if (TakeStored(shown, nameRead_, name)) DBAdvEdit1->setText(shown);
  if (!iconChosen_) {
    IconImage = common::BlobToBitmap(ds.FieldByName(QStringLiteral("IKONA")).AsBytes());
    common::DrawImageCentered(Image1, IconImage);
  }
}

void TForm_EditCategory::ZmianyNaTrue() { Changed = true; }

void TForm_EditCategory::aChangeIconExecute() {
  platform::FileDialogRequest req;
  req.filter = QStringLiteral("Pliki PNG (*.png);;Wszystkie pliki (*.*)");
  req.defaultExt = QStringLiteral("png");
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  if (files.isEmpty()) return;
  // Any picture format; a file that cannot be read gives an empty picture.
  IconImage = QImage();
  IconImage.load(files.first());
  common::DrawImageCentered(Image1, IconImage);
  // Remembered so that ShowStoredRow after a refused save keeps this choice instead of reloading
  // the stored icon.
  iconChosen_ = true;
  Changed = true;
}

bool TForm_EditCategory::Save() {
  btnOK->setFocus();
  platform::DataSet& ds = *rows_;
  // When RowOpenForSave gives up, nothing is written and the dialog stays.
  if (!RowOpenForSave(res_, ds, row_)) return false;
  // A row back in browse state is put into edit state before the fields are set; one still in
  // insert or edit state is written as it is.
  if (ds.State() == platform::DataSetState::Browse) ds.Edit();
  ds.FieldByName(QStringLiteral("NAZWA")).SetString(DBAdvEdit1->text());
  // An empty picture stores empty data: a category without an icon stays so.
  ds.FieldByName(QStringLiteral("IKONA")).SetBytes(IconImage.isNull() ? QByteArray() : common::ImageToBlob(IconImage));
  // Only Saved clears Changed and lets the dialog close. Refused first shows the stored row where
  // nothing was changed, and any other outcome just keeps the dialog open.
  const TSaveOutcome outcome = PostAndCommit(res_, ds, &row_);
  if (outcome == TSaveOutcome::Refused) ShowStoredRow();
  if (outcome != TSaveOutcome::Saved) return false;
  Changed = false;
  return true;
}

void TForm_EditCategory::aOkExecute() {
  if (Save()) SetModalResult(platform::mrOk);
}

void TForm_EditCategory::aCancelExecute() { Changed = false; }

// Returns whether the dialog may close. It returns true at once when nothing changed. Otherwise
// Cancel keeps the dialog open, No closes it and FormClose then drops the change, and Yes closes
// it only after a save that succeeded, with OK as the result.
bool TForm_EditCategory::AskSaveChanges() {
  if (!Changed) return true;
  const int answer = platform::Dialogs().MessageBox(this, Text(2001), Caption(), platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo | platform::mbCancel,
                                                    platform::mbYes);
  if (answer == platform::mrCancel) return false;
  if (answer == platform::mrYes) {
    // A save the database refuses keeps the dialog open with what was typed.
    if (!Save()) return false;
    SetModalResultOnly(platform::mrOk);
  }
  return true;
}

void TForm_EditCategory::FormCloseQuery(bool& canClose) { canClose = AskSaveChanges(); }

void TForm_EditCategory::FormClose() {
  // Runs for every close, whether the row was saved, discarded or cancelled; the picture is
  // released as well.
  if (rows_) CancelRowAndRollback(res_, rows_);
  IconImage = QImage();
}

void TForm_EditCategory::keyPressEvent(QKeyEvent* e) {
  // Only while the dialog is shown modally does HandleEditorKey get the key first, with OK and
  // Cancel as its actions; keys it does not take go to the base form.
  if (IsShownModal() && HandleEditorKey(e, focusWidget(), aOk, aCancel, true)) return;
  platform::TForm::keyPressEvent(e);
}

}  // namespace offerdesk

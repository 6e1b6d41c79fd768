/*
 * Edits one row of the materials list in a fixed-size dialog, where the name box, the
 * "Arrangement" option group and the sample picture stand for the row's NAZWA, UKLAD and FOTO
 * fields. FormShow copies the row into the controls and records its values in read_ and row_. The
 * option group and Change sample write into the row at once, while the name reaches it only in
 * Save. OK runs Save, and the dialog closes only when the row was saved; on a refused post, Save
 * lays the user's changes over the stored values and the dialog stays open. FormClose cancels the
 * row and rolls back.
 */
#include "offerdesk/catalogue/Unit_materialsedit.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/pictures.h"
#include "offerdesk/resources.h"
#include "offerdesk/editsave.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "platform/ui/dialogs.h"
#include "platform/db/fbdb.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

// The most recently built editor; the destructor clears it only while it still points to that
// instance.
TForm_MaterialsEdit* Form_MaterialsEdit = nullptr;

namespace {

// Stored UKLAD values in the option group's item order: index 0 ("Tiles") is "K" and index 1
// ("Stretching") is "R".
const char* const kValues[] = {"K", "R"};

// True only for an open data set positioned on a row; a null pointer or a current row below 0
// gives false.
bool OnRow(platform::DataSet* ds) { return ds && ds->Active() && ds->CurrentRow() >= 0; }

}  // namespace

TForm_MaterialsEdit::TForm_MaterialsEdit(TProgramResources* res, platform::DataSet* rows,
                                         std::function<void()> sampleChanged, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_MaterialsEdit"), 5000, parent),
      res_(res),
      rows_(rows),
      sampleChanged_(std::move(sampleChanged)) {
  Form_MaterialsEdit = this;
  SetCaption(QStringLiteral("Edit material"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::FixedSystemMenu);
  setFixedSize(419, 281);

  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  aOk = NewAction(res_, ActionList1, QStringLiteral("aOk"), QStringLiteral("OK"), {}, {}, icoOK);
  aCancel = NewAction(res_, ActionList1, QStringLiteral("aCancel"), QStringLiteral("Cancel"), {}, {}, icoCancel);
  aChangeSample =
      NewAction(res_, ActionList1, QStringLiteral("aChangeSample"), QStringLiteral("Change sample"), {}, {}, icoOpen);

  Label1 = new QLabel(QStringLiteral("Name:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(16, 19, 52, 17);
  DBAdvEdit1 = new QLineEdit(this);
  DBAdvEdit1->setObjectName(QStringLiteral("DBAdvEdit1"));
  DBAdvEdit1->setGeometry(70, 16, 333, 24);
  DBAdvEdit1->setMaxLength(64);
  Label2 = new QLabel(QStringLiteral("Sample:"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(16, 56, 52, 17);
  AdvPanel1 = new QWidget(this);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  AdvPanel1->setGeometry(70, 54, 137, 137);
  AdvPanel1->setAutoFillBackground(true);
  QPalette white = AdvPanel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  AdvPanel1->setPalette(white);
  DBAdvGDIPPicture1 = new QLabel(AdvPanel1);
  DBAdvGDIPPicture1->setObjectName(QStringLiteral("DBAdvGDIPPicture1"));
  DBAdvGDIPPicture1->setGeometry(2, 2, 133, 133);
  DBAdvGDIPPicture1->setAlignment(Qt::AlignCenter);
  AdvGlowButton1 = NewButton(QStringLiteral("AdvGlowButton1"), aChangeSample, this, QRect(220, 54, 150, 28));
  DBRadioGroup1 = new QGroupBox(QStringLiteral("Arrangement"), this);
  DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
  DBRadioGroup1->setGeometry(220, 92, 183, 99);
  auto* radios = new QVBoxLayout(DBRadioGroup1);
  for (const QString& caption : {QStringLiteral("Tiles"), QStringLiteral("Stretching")}) {
    auto* r = new QRadioButton(caption, DBRadioGroup1);
    radios->addWidget(r);
    connect(r, &QRadioButton::clicked, this, [this, r] {
      // The option group writes its value into the row as soon as it is chosen.
      platform::DataSet* ds = Row();
      // The button's index in RadioItems picks the stored value: clicking "Stretching" gives 1 and
      // writes "R". In browse state nothing is written, so the click changes only what is shown.
      const int i = int(RadioItems().indexOf(r));
      if (OnRow(ds) && ds->State() != platform::DataSetState::Browse && i >= 0)
        ds->FieldByName(QStringLiteral("UKLAD")).SetString(QString::fromLatin1(kValues[i]));
    });
  }
  btnOK = NewButton(QStringLiteral("btnOK"), aOk, this, QRect(223, 240, 88, 28));
  btnAnuluj = NewButton(QStringLiteral("btnAnuluj"), aCancel, this, QRect(315, 240, 88, 28));
  btnOK->setDefault(true);
  SetCancelButton(btnAnuluj);

  connect(aOk, &QAction::triggered, this, [this] { aOkExecute(); });
  // aCancelExecute does nothing; the modal result alone closes the dialog, and the row is
  // cancelled in FormClose.
  connect(aCancel, &QAction::triggered, this, [this] {
    aCancelExecute();
    SetModalResult(platform::mrCancel);
  });
  connect(aChangeSample, &QAction::triggered, this, [this] { aChangeSampleExecute(); });
}

TForm_MaterialsEdit::~TForm_MaterialsEdit() {
  // A later editor may have replaced the global in the meantime, so only this instance's own entry
  // is cleared.
  if (Form_MaterialsEdit == this) Form_MaterialsEdit = nullptr;
}

QList<QRadioButton*> TForm_MaterialsEdit::RadioItems() const {
  // Only the group's direct children are found, in creation order, which keeps the list index in
  // step with kValues.
  return DBRadioGroup1->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void TForm_MaterialsEdit::FormShow() {
  // The bound controls show the row.
  platform::DataSet* ds = Row();
  // Without a row, read_ holds empty values and row_ is not taken, so the dialog shows an empty
  // name, no checked option and no picture.
  const bool onRow = OnRow(ds);
  read_ = onRow ? ReadRow(*ds) : TRowValues{};
  if (onRow) row_.Take(*ds);
  DBAdvEdit1->setText(read_.name);
  ShowArrangement(read_.arrangement);
  ShowSample();
  DBAdvEdit1->setFocus();
}

TForm_MaterialsEdit::TRowValues TForm_MaterialsEdit::ReadRow(platform::DataSet& ds) {
  return {ds.FieldByName(QStringLiteral("NAZWA")).AsString(), ds.FieldByName(QStringLiteral("UKLAD")).AsString(),
          ds.FieldByName(QStringLiteral("FOTO")).AsBytes()};
}

void TForm_MaterialsEdit::ShowArrangement(const QString& value) {
  const QList<QRadioButton*> items = RadioItems();
  // With auto-exclusivity on, a checked radio button cannot be cleared by setChecked(false);
  // turning it off lets a value matching neither entry, such as an empty UKLAD, leave both buttons
  // unchecked.
  for (QRadioButton* r : items) r->setAutoExclusive(false);
  for (int i = 0; i < items.size(); ++i) items[i]->setChecked(value == QLatin1String(kValues[i]));
  for (QRadioButton* r : items) r->setAutoExclusive(true);
}

void TForm_MaterialsEdit::ShowSample() {
  platform::DataSet* ds = Row();
  const QImage image =
      common::StreamToBitmap(OnRow(ds) ? ds->FieldByName(QStringLiteral("FOTO")).AsBytes() : QByteArray());
  // An empty FOTO field and bytes that are not a readable image both clear the picture.
  if (image.isNull()) {
    DBAdvGDIPPicture1->clear();
    return;
  }
  // Example: a 400x200 picture in the 133x133 label becomes 133x66, while a 100x80 one keeps its
  // size and is centred by the label's alignment.
  const QSize box = DBAdvGDIPPicture1->size();
  // Centred; a sample larger than the box is shown reduced to fit.
  const QImage shown = image.width() > box.width() || image.height() > box.height()
                           ? image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           : image;
  DBAdvGDIPPicture1->setPixmap(QPixmap::fromImage(shown));
}

void TForm_MaterialsEdit::aChangeSampleExecute() {
  platform::FileDialogRequest req;
  req.filter = QStringLiteral("Pliki graficzne (jpg, png, bmp) (*.jpg *.jpeg *.png *.bmp);;Wszystkie pliki (*.*)");
  req.defaultExt = QStringLiteral("png");
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  // Cancelling the file dialog leaves the row untouched; of several chosen files only the first is
  // used.
  if (files.isEmpty()) return;
  QFile f(files.first());
  // An unreadable file raises platform::Error with the path and the system's reason before
  // anything is written.
  if (!f.open(QIODevice::ReadOnly)) throw platform::Error(QStringLiteral("Cannot open file \"") + files.first() +
                                                          QStringLiteral("\". ") + f.errorString());
  // The file's bytes as they are: JPEG, PNG or BMP.
  Row()->FieldByName(QStringLiteral("FOTO")).SetBytes(f.readAll());
  ShowSample();
  // The list is told only after the row and the preview both hold the new picture.
  if (sampleChanged_) sampleChanged_();
}

bool TForm_MaterialsEdit::Save() {
  btnOK->setFocus();
  platform::DataSet& ds = *Row();
  // When RowOpenForSave returns false, Save returns false and the dialog stays open.
  if (!RowOpenForSave(res_, ds, row_)) return false;
  if (ds.State() == platform::DataSetState::Browse) ds.Edit();
  // The name box is not bound to the row, so its text is copied in here; arrangement and sample
  // are already in the row.
  ds.FieldByName(QStringLiteral("NAZWA")).SetString(DBAdvEdit1->text());
  // mine keeps the values about to be posted, for use if the post is refused.
  TRowValues mine = ReadRow(ds);
  const TSaveOutcome outcome = PostAndCommit(res_, ds, &row_);
  // Saved lets aOkExecute close the dialog; any outcome other than Saved or Refused returns false
  // with nothing on screen changed.
  if (outcome != TSaveOutcome::Refused) return outcome == TSaveOutcome::Saved;
  // The row holds what is stored now; what the user changed goes on top of it.
  const TRowValues now = ReadRow(ds);
  // TakeStored gets the user's value, the value read when shown and the stored value; when it
  // returns true for the name, the name box is refreshed from mine.
  if (TakeStored(mine.name, read_.name, now.name)) DBAdvEdit1->setText(mine.name);
  TakeStored(mine.arrangement, read_.arrangement, now.arrangement);
  TakeStored(mine.sample, read_.sample, now.sample);
  // UKLAD and FOTO are written back only where the merged value differs from the stored one.
  if (mine.arrangement != now.arrangement) ds.FieldByName(QStringLiteral("UKLAD")).SetString(mine.arrangement);
  if (mine.sample != now.sample) ds.FieldByName(QStringLiteral("FOTO")).SetBytes(mine.sample);
  ShowArrangement(mine.arrangement);
  ShowSample();
  if (sampleChanged_) sampleChanged_();
  // After a refusal the dialog stays open with the merged values, so the user can press OK again.
  return false;
}

void TForm_MaterialsEdit::aOkExecute() {
  if (Save()) SetModalResult(platform::mrOk);
}

// The row is cancelled and rolled back when the form closes, whichever button closed it.
void TForm_MaterialsEdit::FormClose() { CancelRowAndRollback(res_, Row()); }

void TForm_MaterialsEdit::keyPressEvent(QKeyEvent* e) {
  // In modal display, Enter clicks the focused push button, so Enter on Cancel cancels; from any
  // other control it triggers OK. Otherwise the key goes to the base form.
  if (IsShownModal() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    if (auto* b = qobject_cast<QPushButton*>(focusWidget()))
      b->click();
    else
      aOk->trigger();
    return;
  }
  platform::TForm::keyPressEvent(e);
}

}  // namespace offerdesk

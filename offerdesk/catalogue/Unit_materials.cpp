/*
 * A dialog listing the cover materials of table SKORY in KOLEJ order, with the current row's
 * sample picture beside the grid. sqlMaterialy feeds the grid through dsMaterialy. Add and Edit
 * put the data set into insert or edit state and show Form_MaterialsEdit modally, while Delete and
 * the two moves change the rows directly. After each command and each scroll,
 * UpdateMaterialActions enables the commands from the current row's ID and KOLEJ, which it expects
 * to number the rows 1 to count. The arrangement column shows captions read from the editor's
 * radio buttons when the form is shown.
 */
#include "offerdesk/catalogue/Unit_materials.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <QHeaderView>
#include <QVBoxLayout>

#include "common/Unit_funpublic.h"
#include "common/ordering.h"
#include "common/pictures.h"
#include "offerdesk/resources.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/editsave.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/db/fbmodel.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

// The instance other code reaches; set by the constructor and cleared by the destructor only while
// it still points to that instance.
TForm_Materials* Form_Materials = nullptr;

namespace {

QString Text(int number) { return common::LangText(number); }

// Index of UKLAD among the grid columns set below: ID 0, FOTO 1, NAZWA 2, UKLAD 3.
constexpr int kArrangementColumn = 3;

}  // namespace

TForm_Materials::TForm_Materials(TProgramResources* res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Materials"), 4000, parent), res_(res) {
  Form_Materials = this;
  SetCaption(QStringLiteral("Materials"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::SizeableSystemMenu);
  resize(828, 452);

  // Without resources the data set has no transaction yet; FormShow gives it one when resources
  // exist.
  sqlMaterialy = new platform::DataSet(res_ ? res_->IBTransaction1 : nullptr, this);
  sqlMaterialy->setObjectName(QStringLiteral("sqlMaterialy"));
  sqlMaterialy->SetSelectSQL(
      QStringList{QStringLiteral("select *"), QStringLiteral("from SKORY"), QStringLiteral("order by KOLEJ")});
  // ID comes from GEN_SKORY_ID when a row is posted, so an inserted row has its ID only after
  // posting.
  sqlMaterialy->SetGenerator(QStringLiteral("GEN_SKORY_ID"), QStringLiteral("ID"), platform::GeneratorApply::OnPost);
  sqlMaterialy->SetAfterScroll([this](platform::DataSet&) { sqlMaterialyAfterScroll(); });
  // A new material's place comes from the list as stored when it is posted.
  sqlMaterialy->SetBeforePost([](platform::DataSet& ds) { common::GiveNewRowLastPosition(ds); });
  dsMaterialy = new platform::DataSetModel(sqlMaterialy, this);
  dsMaterialy->setObjectName(QStringLiteral("dsMaterialy"));
  dsMaterialy->SetColumns({QStringLiteral("ID"), QStringLiteral("FOTO"), QStringLiteral("NAZWA"), QStringLiteral("UKLAD")},
                          {QStringLiteral("ID"), QStringLiteral("Sample"), QStringLiteral("Name"),
                           QStringLiteral("Arrangement")});
  dsMaterialy->SetAlignment(0, Qt::AlignCenter);
  // The sample column shows no text; the picture delegate set on the grid below draws the cell
  // instead.
  dsMaterialy->SetDisplayText(1, [](const QVariant&, int) { return QString(); });
  // row + 1 turns the model's 0-based row into the 1-based grid row that DBAdvGrid1GetDisplText
  // expects: model row 0 is grid row 1, below the header.
  dsMaterialy->SetDisplayText(kArrangementColumn, [this](const QVariant& v, int row) {
    QString text = v.toString();
    DBAdvGrid1GetDisplText(kArrangementColumn, row + 1, text);
    return text;
  });
  // The sample follows the row, also when it changes inside the editor.
  connect(sqlMaterialy, &platform::DataSet::RowChanged, this, [this] { ShowSample(); });
  connect(sqlMaterialy, &platform::DataSet::CurrentRowChanged, this, [this] { ShowSample(); });
  connect(sqlMaterialy, &platform::DataSet::DataReset, this, [this] { ShowSample(); });

  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  aAdd = NewAction(res_, ActionList1, QStringLiteral("aAdd"), QStringLiteral("Add"), {}, QKeySequence(Qt::Key_Insert),
                   icoAdd);
  aDelete = NewAction(res_, ActionList1, QStringLiteral("aDelete"), QStringLiteral("Delete"), {},
                      QKeySequence(Qt::Key_Delete), icoDelete);
  aEdit = NewAction(res_, ActionList1, QStringLiteral("aEdit"), QStringLiteral("Edit"), {},
                    QKeySequence(Qt::Key_Return), icoEdit);
  // Return and keypad Enter both open the editor; this replaces the single shortcut given above.
  aEdit->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  aMoveUp = NewAction(res_, ActionList1, QStringLiteral("aMoveUp"), QStringLiteral("Up"), QStringLiteral("Move up"),
                      QKeySequence(Qt::CTRL | Qt::Key_Up), icoUp);
  aMoveDown = NewAction(res_, ActionList1, QStringLiteral("aMoveDown"), QStringLiteral("Down"),
                        QStringLiteral("Move down"), QKeySequence(Qt::CTRL | Qt::Key_Down), icoDown);
  connect(aAdd, &QAction::triggered, this, [this] { aAddExecute(); });
  connect(aDelete, &QAction::triggered, this, [this] { aDeleteExecute(); });
  connect(aEdit, &QAction::triggered, this, [this] { aEditExecute(); });
  connect(aMoveUp, &QAction::triggered, this, [this] { aMoveUpExecute(); });
  connect(aMoveDown, &QAction::triggered, this, [this] { aMoveDownExecute(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ToolBar1->addAction(aAdd);
  ToolBar1->addAction(aDelete);
  ToolBar1->addAction(aEdit);
  ToolBar1->addSeparator();
  ToolBar1->addAction(aMoveUp);
  ToolBar1->addAction(aMoveDown);
  layout->addWidget(ToolBar1);

  AdvSplitter1 = new QSplitter(Qt::Horizontal, this);
  AdvSplitter1->setObjectName(QStringLiteral("AdvSplitter1"));
  AdvSplitter1->setChildrenCollapsible(false);
  DBAdvGrid1 = new platform::TDBGrid(QStringLiteral("DBAdvGrid1"), AdvSplitter1);
  DBAdvGrid1->SetDataSource(dsMaterialy);
  DBAdvGrid1->SetColumnWidths({40, 80, 0, 85});
  DBAdvGrid1->setItemDelegateForColumn(1, new platform::TPictureCellDelegate(DBAdvGrid1));
  DBAdvGrid1->verticalHeader()->setDefaultSectionSize(40);
  DBAdvGrid1->SetActiveLook(true);
  DBAdvGrid1->setMinimumWidth(60);
  DBAdvGrid1->OnDblClickCell = [this](int r, int c) { DBAdvGrid1DblClickCell(r, c); };
  // These shortcuts act only while the grid or one of its children has focus, so Insert, Delete
  // and Return elsewhere keep their usual meaning.
  for (QAction* a : {aAdd, aDelete, aEdit, aMoveUp, aMoveDown}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    DBAdvGrid1->addAction(a);
  }
  AdvPanel1 = new QWidget(AdvSplitter1);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  AdvPanel1->setMinimumWidth(60);
  AdvPanel1->setAutoFillBackground(true);
  QPalette white = AdvPanel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  AdvPanel1->setPalette(white);
  auto* pictureLayout = new QVBoxLayout(AdvPanel1);
  pictureLayout->setContentsMargins(0, 0, 0, 0);
  DBAdvGDIPPicture1 = new QLabel(AdvPanel1);
  DBAdvGDIPPicture1->setObjectName(QStringLiteral("DBAdvGDIPPicture1"));
  DBAdvGDIPPicture1->setAlignment(Qt::AlignCenter);
  DBAdvGDIPPicture1->setMinimumSize(1, 1);
  pictureLayout->addWidget(DBAdvGDIPPicture1);
  AdvSplitter1->addWidget(DBAdvGrid1);
  AdvSplitter1->addWidget(AdvPanel1);
  // The grid starts 465 pixels wide and the picture panel gets the rest of the 828-pixel form; on
  // resize only the panel grows, because its stretch factor is 1 and the grid's is 0.
  AdvSplitter1->setSizes({465, 828 - 465});
  AdvSplitter1->setStretchFactor(0, 0);
  AdvSplitter1->setStretchFactor(1, 1);
  layout->addWidget(AdvSplitter1, 1);
}

TForm_Materials::~TForm_Materials() {
  // The after-scroll hook calls back into this form, and the data set, a child object, outlives
  // this destructor body, so the hook is removed first.
  if (sqlMaterialy) sqlMaterialy->SetAfterScroll({});
  if (Form_Materials == this) Form_Materials = nullptr;
}

void TForm_Materials::FormShow() {
  // Rebuilt on each show, in the editor's button order. With no editor the list stays empty and
  // the arrangement column shows the stored letters.
  ArrangementCaptions.clear();
  if (Form_MaterialsEdit)
    for (QRadioButton* r : Form_MaterialsEdit->RadioItems()) ArrangementCaptions << r->text();
  if (sqlMaterialy->GetTransaction() == nullptr && res_) sqlMaterialy->SetTransaction(res_->IBTransaction1);
  sqlMaterialy->Open();
  DBAdvGrid1->setFocus();
  // An empty table leaves no current row, which disables every command but Add.
  UpdateMaterialActions();
}

void TForm_Materials::FormClose() { sqlMaterialy->Close(); }

void TForm_Materials::resizeEvent(QResizeEvent* e) {
  platform::TForm::resizeEvent(e);
  // The sample is fitted again to the panel's new size.
  ShowSample();
}

void TForm_Materials::ShowSample() {
  if (!DBAdvGDIPPicture1) return;
  QByteArray bytes;
  // With no open data set or no current row the bytes stay empty and the picture is cleared.
  if (sqlMaterialy->Active() && sqlMaterialy->CurrentRow() >= 0)
    bytes = sqlMaterialy->FieldByName(QStringLiteral("FOTO")).AsBytes();
  const QImage image = common::StreamToBitmap(bytes);
  if (image.isNull()) {
    DBAdvGDIPPicture1->clear();
    return;
  }
  // Centred; a sample larger than the panel is shown reduced to fit it.
  const QSize box = DBAdvGDIPPicture1->size();
  // Example: a 200x100 sample in a 150x150 panel is too wide and is shown at 150x75, while a
  // 100x100 sample is shown unscaled. An empty box also shows the sample unscaled.
  const bool larger = image.width() > box.width() || image.height() > box.height();
  DBAdvGDIPPicture1->setPixmap(QPixmap::fromImage(
      larger && !box.isEmpty() ? image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation) : image));
}

void TForm_Materials::aAddExecute() {
  sqlMaterialy->Insert();
  // A position after the last row for the editor; the before-post hook sets the final one.
  sqlMaterialy->FieldByName(QStringLiteral("KOLEJ")).SetInteger(sqlMaterialy->RecordCount() + 1);
  sqlMaterialy->FieldByName(QStringLiteral("UKLAD")).SetString(QStringLiteral("K"));
  // The new row was inserted above the current one: reread the list in its
  // order, or a later move would swap with the wrong neighbour.
  if (Form_MaterialsEdit->ShowModal() == platform::mrOk) common::ReopenAndLocate(*sqlMaterialy, 0);
  UpdateMaterialActions();
}

void TForm_Materials::aEditExecute() {
  sqlMaterialy->Edit();
  // The result is not checked, and the list is not reread after editing, unlike after adding.
  Form_MaterialsEdit->ShowModal();
  UpdateMaterialActions();
}

void TForm_Materials::aDeleteExecute() {
  const int answer = platform::Dialogs().MessageBox(this, Text(4001) + u'\n' + Text(4002), Text(4003),
                                                    platform::MsgType::Confirmation, platform::mbYes | platform::mbNo,
                                                    platform::mbNo);
  if (answer != platform::mrYes) return;
  // After a delete that succeeded, the list is reread and KOLEJ renumbered to close the gap; only
  // then is the work committed, so the deletion and the new numbering are committed together.
  try {
    sqlMaterialy->Delete();
  } catch (const platform::RecordChangedError&) {
    // Nothing was deleted; the list shows the materials as stored now.
    platform::ShowMessage(RecordChangedText());
    common::ReopenAndLocate(*sqlMaterialy, 0);
    UpdateMaterialActions();
    return;
  }
  common::ReopenAndLocate(*sqlMaterialy, 0);
  common::RenumberKolej(*sqlMaterialy);
  sqlMaterialyAfterScroll();
  res_->CommitWork();
  UpdateMaterialActions();
}

void TForm_Materials::MoveBy(int delta) {
  try {
    // Delta is -1 for Up and +1 for Down. A RecordChangedError is shown to the user and the list
    // reread, and the command states are refreshed either way.
    common::MoveRecordBy(*sqlMaterialy, delta);
  } catch (const platform::RecordChangedError&) {
    platform::ShowMessage(RecordChangedText());
    common::ReopenAndLocate(*sqlMaterialy, 0);
  }
  UpdateMaterialActions();
}

void TForm_Materials::aMoveUpExecute() { MoveBy(-1); }

void TForm_Materials::aMoveDownExecute() { MoveBy(+1); }

void TForm_Materials::sqlMaterialyAfterScroll() { UpdateMaterialActions(); }

void TForm_Materials::DBAdvGrid1DblClickCell(int row, int column) {
  (void)column;
  // Negative rows lie outside the data; a double-click edits only while Edit is enabled, that is,
  // while the current row has an ID.
  if (row >= 0 && aEdit->isEnabled()) aEditExecute();
}

void TForm_Materials::DBAdvGrid1GetDisplText(int column, int row, QString& value) {
  // Rows count from 1 below the header row.
  if (column != kArrangementColumn || row < 1) return;
  // "K" selects the first caption and any other value, the empty one included, the second: "K"
  // gives captions[0], "P" gives captions[1]. With fewer captions the stored text stays.
  const int which = value == QStringLiteral("K") ? 0 : 1;
  if (which < ArrangementCaptions.size()) value = ArrangementCaptions[which];
}

void TForm_Materials::UpdateMaterialActions() {
  // All three stay 0 without a current row, which disables everything but Add.
  int id = 0, pos = 0, count = 0;
  if (sqlMaterialy->Active() && sqlMaterialy->CurrentRow() >= 0) {
    id = sqlMaterialy->FieldByName(QStringLiteral("ID")).AsInteger();
    pos = sqlMaterialy->FieldByName(QStringLiteral("KOLEJ")).AsInteger();
    count = sqlMaterialy->RecordCount();
  }
  aDelete->setEnabled(id != 0);
  aEdit->setEnabled(id != 0);
  // Example with 4 rows: KOLEJ 1 disables Up and KOLEJ 4 disables Down. Numbering other than 1 to
  // count would enable the wrong moves.
  aMoveUp->setEnabled(id != 0 && pos > 1);
  aMoveDown->setEnabled(id != 0 && pos < count);
  aAdd->setEnabled(true);
}

}  // namespace offerdesk

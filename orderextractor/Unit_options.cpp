/*
 * Runs the options dialog, which shows the output settings held in a TProgramResources and writes
 * them back only when OK is chosen. It also defines two small widgets: a radio group whose
 * exclusive buttons are addressed by position, and a line edit that carries a separate caption
 * label. Their "Items" and "LabelCaption" properties are registered with the platform's property
 * bridge. FormShow centres the dialog and copies the settings into the controls, aOkExecute copies
 * them back and closes with mrOk, and Cancel closes without copying. The multipage PDF group is
 * enabled only while the third format is selected.
 */
#include "orderextractor/Unit_options.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "orderextractor/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/propbridge.h"

namespace orderextractor {

// Set by the constructor to the most recently made options form; null until one is made.
TForm_Options* Form_Options = nullptr;

// ---------------------------------------------------------------------------

TRadioGroup::TRadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent) {
  setObjectName(name);
  auto* v = new QVBoxLayout(this);
  for (const QString& t : items) {
    auto* b = new QRadioButton(t, this);
    v->addWidget(b);
    buttons_ << b;
    // Each button's click is re-emitted as the group's own clicked signal, so a listener connects
    // once to the group rather than to every button.
    connect(b, &QRadioButton::clicked, this, [this] { Q_EMIT clicked(); });
  }
}

// An index outside the items gives an empty string rather than failing.
QString TRadioGroup::Item(int i) const { return i >= 0 && i < Count() ? buttons_[i]->text() : QString(); }

void TRadioGroup::SetItem(int i, const QString& text) {
  if (i >= 0 && i < Count()) buttons_[i]->setText(text);
}

// -1 when no button is checked, which is the state until SetItemIndex picks one.
int TRadioGroup::ItemIndex() const {
  for (int i = 0; i < Count(); ++i)
    if (buttons_[i]->isChecked()) return i;
  return -1;
}

void TRadioGroup::SetItemIndex(int i) {
  // Beyond the last item means the last one, as the radio group clamps it.
  i = std::clamp(i, -1, Count() - 1);
  for (int k = 0; k < Count(); ++k) {
    // Exclusive buttons cannot all be unchecked without leaving exclusivity.
    buttons_[k]->setAutoExclusive(false);
    buttons_[k]->setChecked(k == i);
    buttons_[k]->setAutoExclusive(true);
  }
}

TLabeledEdit::TLabeledEdit(const QString& name, const QString& labelCaption, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(labelCaption, parent)) {
  setObjectName(name);
  label_->setBuddy(this);
}

void RegisterOptionsProperties() {
  // The static flag makes repeated calls add the two entries only once.
  static bool done = false;
  if (done) return;
  done = true;
  platform::PropertyEntry items;
  items.accepts = [](const QObject* o) { return qobject_cast<const TRadioGroup*>(o) != nullptr; };
  items.name = QStringLiteral("Items");
  items.kind = platform::PropKind::Strings;
  // The unchecked casts in these accessors assume the object is a TRadioGroup, which is what
  // accepts tests for.
  items.count = [](const QObject* o) { return qobject_cast<const TRadioGroup*>(o)->Count(); };
  items.getItem = [](const QObject* o, int i) { return qobject_cast<const TRadioGroup*>(o)->Item(i); };
  items.setItem = [](QObject* o, int i, const QString& t) { qobject_cast<TRadioGroup*>(o)->SetItem(i, t); };
  platform::AddPropertyEntry(items);
  platform::PropertyEntry label;
  label.accepts = [](const QObject* o) { return qobject_cast<const TLabeledEdit*>(o) != nullptr; };
  label.name = QStringLiteral("LabelCaption");
  label.kind = platform::PropKind::String;
  label.get = [](const QObject* o) { return qobject_cast<const TLabeledEdit*>(o)->EditLabel()->text(); };
  label.set = [](QObject* o, const QString& t) { qobject_cast<TLabeledEdit*>(o)->EditLabel()->setText(t); };
  platform::AddPropertyEntry(label);
}

// ---------------------------------------------------------------------------

TForm_Options::TForm_Options(TProgramResources& res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Options"), 6000, parent), res_(res) {
  Form_Options = this;
  SetCaption(QStringLiteral("Options"));
  SetPosition(platform::TPosition::MainFormCenter);
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::FixedSingle);

  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  aOk = new QAction(QStringLiteral("OK"), ActionList1);
  aOk->setObjectName(QStringLiteral("aOk"));
  aCancel = new QAction(QStringLiteral("Cancel"), ActionList1);
  aCancel->setObjectName(QStringLiteral("aCancel"));
  connect(aOk, &QAction::triggered, this, &TForm_Options::aOkExecute);
  connect(aCancel, &QAction::triggered, this, &TForm_Options::aCancelExecute);

  auto* v = new QVBoxLayout(this);
  RadioGroup1 = new TRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Output format:"),
                                {QStringLiteral("JPG/PNG"), QStringLiteral("PDF"), QStringLiteral("Multipage PDF")},
                                this);
  v->addWidget(RadioGroup1);
  connect(RadioGroup1, &TRadioGroup::clicked, this, &TForm_Options::RadioGroup1Click);

  GroupBox1 = new QGroupBox(QStringLiteral("Multipage PDF"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* g1 = new QVBoxLayout(GroupBox1);
  AdvEdit1 = new TLabeledEdit(QStringLiteral("AdvEdit1"), QStringLiteral("File Name:"), GroupBox1);
  auto* row = new QHBoxLayout;
  row->addWidget(AdvEdit1->EditLabel());
  row->addWidget(AdvEdit1, 1);
  g1->addLayout(row);
  CheckBox1 = new QCheckBox(QStringLiteral("Always ask"), GroupBox1);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  g1->addWidget(CheckBox1);
  v->addWidget(GroupBox1);

  GroupBox2 = new QGroupBox(QStringLiteral("Other"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* g2 = new QVBoxLayout(GroupBox2);
  CheckBox2 = new QCheckBox(QStringLiteral("Confirm full unpacking"), GroupBox2);
  CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
  g2->addWidget(CheckBox2);
  v->addWidget(GroupBox2);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnOK = new QPushButton(aOk->text(), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnAnuluj = new QPushButton(aCancel->text(), this);
  btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
  buttons->addWidget(btnOK);
  buttons->addWidget(btnAnuluj);
  SetCancelButton(btnAnuluj);
  v->addLayout(buttons);
  // The buttons show their actions' captions, also after a language file changed them.
  connect(aOk, &QAction::changed, this, [this] { btnOK->setText(aOk->text()); });
  connect(aCancel, &QAction::changed, this, [this] { btnAnuluj->setText(aCancel->text()); });
  // Clicking a button triggers its action, so both the buttons and the actions end up in
  // aOkExecute or aCancelExecute.
  connect(btnOK, &QPushButton::clicked, aOk, &QAction::trigger);
  connect(btnAnuluj, &QPushButton::clicked, aCancel, &QAction::trigger);
  setFixedWidth(360);
}

void TForm_Options::FormShow() {
  // Centring is skipped when there is no main form, or when this dialog is itself the main form.
  if (QWidget* main = platform::Application().MainForm(); main && main != this) {
    QRect r = frameGeometry();
    r.moveCenter(main->frameGeometry().center());
    move(r.topLeft());
  }
  // A stored format above 2 selects the last item through the clamp in SetItemIndex, and a
  // negative one leaves nothing checked.
  RadioGroup1->SetItemIndex(res_.OutputFormat);
  AdvEdit1->setText(res_.MultiPdfName);
  CheckBox1->setChecked(res_.AskPdfName);
  CheckBox2->setChecked(res_.ConfirmFullUnpack);
  // Called directly because setChecked does not emit clicked, so without this call the PDF group
  // would keep its old enabled state.
  RadioGroup1Click();
}

void TForm_Options::RadioGroup1Click() { EnableGroup(GroupBox1, RadioGroup1->ItemIndex() == 2); }

void TForm_Options::EnableGroup(QGroupBox* group, bool on) {
  group->setEnabled(on);
  QPalette pal = group->palette();
  // The caption colour is taken from the form's palette in its Active or Disabled group, so the
  // group title looks greyed out together with its controls.
  pal.setColor(QPalette::WindowText,
               palette().color(on ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  group->setPalette(pal);
  // Only direct children are switched. The edit's label is itself a direct child of the group, so
  // it is disabled along with the edit and the check box.
  for (QWidget* w : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(on);
}

void TForm_Options::aOkExecute() {
  // ItemIndex returns -1 when no button is checked, and that value is stored unchanged.
  res_.OutputFormat = RadioGroup1->ItemIndex();
  res_.MultiPdfName = AdvEdit1->text();
  res_.AskPdfName = CheckBox1->isChecked();
  res_.ConfirmFullUnpack = CheckBox2->isChecked();
  SetModalResult(platform::mrOk);
}

void TForm_Options::aCancelExecute() { SetModalResult(platform::mrCancel); }

void TForm_Options::keyPressEvent(QKeyEvent* e) {
  // Return or Enter presses OK only while it is enabled; otherwise the key goes to the base form's
  // handling.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && btnOK->isEnabled()) {
    btnOK->click();
    return;
  }
  platform::TForm::keyPressEvent(e);
}

}  // namespace orderextractor

/*
 * Builds and runs the Parameters dialog. A tree of ten page names on the left picks the matching
 * page in a stacked widget on the right. Each page's controls are bound to stored parameters by
 * object name through the ParamKeys table. FormShow opens sqlParametry and fills the controls with
 * ApplyValues. OK reads them back with CollectValues, saves them, commits retaining on the shared
 * transaction and refreshes loaded_. Closing rolls back retaining and closes the dataset, and the
 * Modified flag decides whether closing asks first. The FTP and e-mail pages also read and write
 * profile files and run connection tests through a TNetTestRunner, whose signals write into a
 * read-only log.
 */
#include "offerdesk/settings/Unit_parameters.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "offerdesk/resources.h"
#include "offerdesk/album/Unit_edithtmltext.h"
#include "offerdesk/formparts.h"
#include "offerdesk/icons.h"
#include "offerdesk/settings/nettest.h"
#include "offerdesk/settings/profilefile.h"
#include "offerdesk/settings/paramstore.h"
#include "platform/ui/application.h"
#include "platform/ui/captionpanel.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so a later dialog's pointer is not wiped by an older one.
TForm_Parameters* Form_Parameters = nullptr;

namespace {

// The selection fill for the page tree while it has the focus, and for every selected non-heading
// row of the function list.
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
// The grey SetEditColour gives the password edits and the encryption list while they cannot be
// edited.
const QColor kDisabledEdit(238, 238, 238);
// Row indices of FunctionsOnOff.txt that MakeHeaderRow turns into headings. An index past the end
// of the list is skipped, so a shorter file just has fewer headings.
const int kHeaderLines[] = {0, 14, 20, 24};
// Item data role that marks a heading row. SwitchLines leaves these rows out, so headings never
// become stored switches.
constexpr int kHeaderRole = Qt::UserRole + 1;
// Item data role that keeps the file's plain line. A heading's display text is replaced with
// markup, so the delegate reads the heading text from here.
constexpr int kLineRole = Qt::UserRole + 2;

// The password edits and the encryption list keep the window colour while
// they can be edited and turn light grey when they cannot; the list is
// painted with the button role, the edits with the base role.
void SetEditColour(QWidget* w, bool window) {
  QPalette pal = w->palette();
  // The editable colour comes from the application palette for this widget, not from its own
  // palette. A widget greyed by an earlier call therefore gets the normal Base colour back.
  const QColor c = window ? QApplication::palette(w).color(QPalette::Active, QPalette::Base) : kDisabledEdit;
  pal.setColor(QPalette::Base, c);
  // Combo boxes paint their face with the Button role, so the same colour goes there as well.
  if (qobject_cast<QComboBox*>(w)) pal.setColor(QPalette::Button, c);
  w->setPalette(pal);
}

// The lab symbol is typed in capitals.
class TUpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Upper-cases the text in place and then accepts it, so this validator never refuses input. Only
  // the edit's 256-character limit bounds it.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// The selected node stands out in sky blue while the tree has the focus,
// in grey when it has not.
class TTreeDelegate : public QStyledItemDelegate {
 public:
  // The tree is kept so that paint can ask whether it has the focus. eventFilter repaints the
  // viewport on FocusIn and FocusOut, so the fill colour follows the focus at once.
  TTreeDelegate(QTreeWidget* tree) : QStyledItemDelegate(tree), tree_(tree) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    // The selection is filled here, and the Selected flag is then cleared so the style does not
    // paint its own highlight on top.
    if (o.state & QStyle::State_Selected) {
      p->fillRect(o.rect, tree_->hasFocus() ? kSkyBlue : QColor(204, 204, 204));
      o.state &= ~QStyle::State_Selected;
    }
    // No focus rectangle is drawn around the current node.
    o.state &= ~QStyle::State_HasFocus;
    // With Selected cleared, the style draws the text in the Text colour. Setting Text to
    // WindowText makes node captions match the window's ordinary text.
    o.palette.setColor(QPalette::Text, o.palette.color(QPalette::WindowText));
    QStyledItemDelegate::paint(p, o, index);
  }

 private:
  QTreeWidget* tree_;
};

// Headings of the function list: a lime-to-white band with the heading
// icon and bold text, no check box.
class TFunctionListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Ordinary switch rows get the sky-blue fill whenever they are selected, whether or not the
    // list has the focus, and then the normal check box and text.
    if (!index.data(kHeaderRole).toBool()) {
      QStyleOptionViewItem o = option;
      initStyleOption(&o, index);
      if (o.state & QStyle::State_Selected) {
        p->fillRect(o.rect, kSkyBlue);
        o.state &= ~QStyle::State_Selected;
      }
      // The stored item text is the plain line for switches.
      QStyledItemDelegate::paint(p, o, index);
      return;
    }
    // The painter state is saved because the font and pen change below, and the other rows must
    // not inherit them.
    p->save();
    QLinearGradient g(option.rect.topLeft(), option.rect.topRight());
    g.setColorAt(0, QColor(0, 255, 0));
    g.setColorAt(1, Qt::white);
    p->fillRect(option.rect, g);
    const QPixmap icon = DrawIcon16(icoGroupHeader);
    // Centres the 16-pixel icon vertically. With the 18-pixel row height set below, it sits one
    // pixel below the row's top.
    p->drawPixmap(option.rect.left() + 2, option.rect.top() + (option.rect.height() - 16) / 2, icon);
    QFont f = option.font;
    f.setBold(true);
    p->setFont(f);
    p->setPen(Qt::black);
    // The text starts 22 pixels in: a 2-pixel margin, the 16-pixel icon and a 4-pixel gap. It is
    // read from kLineRole, because the item's display text holds markup.
    p->drawText(option.rect.adjusted(22, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                index.data(kLineRole).toString());
    p->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Every row is 18 pixels high. Because the list uses uniform item sizes, this one height
    // applies to headings and switches alike.
    s.setHeight(18);
    return s;
  }
};

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// Pages are added in creation order. That order must match the tree's top-level order, because
// TreeView1Change turns a node index into a page index and ShowFieldFault turns a page back into a
// node.
QWidget* NewPage(const QString& name, QStackedWidget* stack) {
  auto* page = new QWidget(stack);
  page->setObjectName(name);
  stack->addWidget(page);
  return page;
}

QToolButton* NewGlowButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(caption);
  // Not a tab stop, and a click leaves the focus where it is (the
  // placeholder buttons insert into the field that has it).
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// Builds every page, connects the handlers and loads the function list. No parameter is read here:
// values come in at FormShow.
TForm_Parameters::TForm_Parameters(TProgramResources* res, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Parameters"), 6000, parent), res_(res) {
  // Publishes this instance through the global pointer that the destructor clears again.
  Form_Parameters = this;
  SetCaption(QStringLiteral("Parameters"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(Qt::Dialog);
  SetFormBorder(platform::TFormBorder::FixedSystemMenu);
  setMinimumSize(700, 500);
  resize(700, 500);
  sqlParametry = new platform::DataSet(nullptr, this);
  sqlParametry->setObjectName(QStringLiteral("sqlParametry"));
  SetUpParametryDataSet(*sqlParametry);
  // The dataset gets the shared transaction only when the resources provide one.
  if (res_ && res_->IBTransaction1) SetTransaction(res_->IBTransaction1);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  root->addLayout(body, 1);

  // --- left: tree and preview
  AdvPanel1 = new QWidget(this);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  AdvPanel1->setFixedWidth(192);
  // The left panel is filled with the Base colour, so the frameless tree and the preview picture
  // sit on one plain background.
  AdvPanel1->setAutoFillBackground(true);
  {
    QPalette pal = AdvPanel1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    AdvPanel1->setPalette(pal);
  }
  auto* left = new QVBoxLayout(AdvPanel1);
  left->setContentsMargins(1, 1, 1, 1);
  TreeView1 = new QTreeWidget(AdvPanel1);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(19);
  TreeView1->setFrameShape(QFrame::NoFrame);
  // No root decoration and no editing: the tree is a flat list of page names.
  TreeView1->setRootIsDecorated(false);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setItemDelegate(new TTreeDelegate(TreeView1));
  // The filter repaints the tree when it gains or loses the focus, so the selection colour
  // switches between sky blue and grey.
  TreeView1->installEventFilter(this);
  // Ten top-level nodes, in the same order as pages 0 to 9 below. A node's top-level index is its
  // page index.
  for (const char* text : {"Company data", "Customer data", "Start the program", "Links", "Export files",
                           "FTP Parameters", "E-Mail Notifications", "Sending order", "Available functions",
                           "Other"})
    new QTreeWidgetItem(TreeView1, QStringList{QString::fromUtf8(text)});
  // The tree takes the panel's spare height; the preview below keeps its fixed 190 by 151 size.
  left->addWidget(TreeView1, 1);
  Image2 = new QLabel(AdvPanel1);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setFixedSize(190, 151);
  Image2->setAlignment(Qt::AlignCenter);
  left->addWidget(Image2);
  body->addWidget(AdvPanel1);

  // --- right: caption bar and pages
  AdvPanel2 = new platform::TCaptionPanel(QStringLiteral("AdvPanel2"), this);
  // The caption bar above the pages shows the selected node's path, set by TreeView1Change.
  AdvPanel2->CaptionLabel()->setFixedHeight(30);
  {
    QFont f = AdvPanel2->CaptionLabel()->font();
    f.setBold(true);
    AdvPanel2->CaptionLabel()->setFont(f);
  }
  auto* pagesLayout = new QVBoxLayout(AdvPanel2->Content());
  pagesLayout->setContentsMargins(8, 8, 8, 8);
  AdvPageControl1 = new QStackedWidget(AdvPanel2->Content());
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  pagesLayout->addWidget(AdvPageControl1);
  body->addWidget(AdvPanel2, 1);

  // A maxLength of 0 leaves Qt's default limit in place.
  auto edit = [](const QString& name, QWidget* parent, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
  };
  auto check = [](const QString& name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
  };
  auto group = [](const QString& name, const QString& caption, QWidget* parent) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
  };
  // The pattern accepts empty text, so a port edit can be left blank. The port's range is judged
  // later by CheckFtpSettings or CheckMailSettings.
  const QRegularExpression digits(QStringLiteral("[0-9]*"));

  // 0 Company data
  {
    QWidget* page = NewPage(QStringLiteral("tsFirma"), AdvPageControl1);
    auto* form = new QFormLayout(page);
    // The numbers give the object names AdvEdit1 to AdvEdit10 and AdvEdit25. ApplyValues and
    // CollectValues find the controls by these names, so the names must match the key table.
    const struct {
      int n;
      const char* caption;
    } rows[] = {{1, "Symbol:"}, {2, "Name:"},         {3, ""},           {4, "Address:"},
                {5, ""},        {6, ""},              {7, "VAT Reg. No:"}, {8, "Web address:"},
                {9, "E-mail:"}, {10, "Telephone:"},   {25, "Currency:"}};
    for (const auto& r : rows) {
      // Edits 1 to 6 are limited to 256 characters; the rest keep Qt's default. For example,
      // AdvEdit7 gets 0 and therefore no explicit limit.
      QLineEdit* e = edit(QStringLiteral("AdvEdit%1").arg(r.n), page, r.n <= 6 ? 256 : 0);
      // AdvEdit1 holds the symbol that aOkExecute copies into CompanyIdent after a successful
      // save.
      if (r.n == 1) {
        e->setValidator(new TUpperCaseValidator(e));
        e->setMaximumWidth(120);
      }
      form->addRow(NewLabel(QStringLiteral("LabelFirma%1").arg(r.n), QString::fromUtf8(r.caption), page), e);
      // textChanged also fires when ApplyValues fills the edit, which is why FormShow clears
      // Modified last.
      connect(e, &QLineEdit::textChanged, this, [this] { Modified = true; });
    }
  }
  // 1 Customer data
  {
    QWidget* page = NewPage(QStringLiteral("tsKlient"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    QGroupBox* g = group(QStringLiteral("GroupBox1"), QStringLiteral("Collect customer data by:"), page);
    auto* gv = new QVBoxLayout(g);
    RadioButton1 = new QRadioButton(QStringLiteral("Table 'Customer Data'"), g);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("Website"), g);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    gv->addWidget(RadioButton1);
    gv->addWidget(RadioButton2);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 0, 0);
    AdvEdit11 = edit(QStringLiteral("AdvEdit11"), g);
    // The filter defers AdvEdit11_OnEnterExit on focus changes, so the three placeholder buttons
    // are enabled only while this edit has the focus.
    AdvEdit11->installEventFilter(this);
    row->addWidget(AdvEdit11, 1);
    AdvGlowButton1 = NewGlowButton(QStringLiteral("AdvGlowButton1"), QStringLiteral("Open"), g);
    row->addWidget(AdvGlowButton1);
    gv->addLayout(row);
    auto* ph = new QHBoxLayout;
    ph->setContentsMargins(20, 0, 0, 0);
    AdvGlowButton7 = NewGlowButton(QStringLiteral("AdvGlowButton7"), QStringLiteral("<albumid>"), g);
    AdvGlowButton7->setToolTip(QStringLiteral("Add parameter 'Album ID'"));
    AdvGlowButton8 = NewGlowButton(QStringLiteral("AdvGlowButton8"), QStringLiteral("<pagescount>"), g);
    AdvGlowButton8->setToolTip(QStringLiteral("Add parameter 'Pages count'"));
    AdvGlowButton9 = NewGlowButton(QStringLiteral("AdvGlowButton9"), QStringLiteral("<price>"), g);
    AdvGlowButton9->setToolTip(QStringLiteral("Add parameter 'Price'"));
    // Each placeholder button inserts its own caption, such as "<albumid>", at the edit's cursor.
    for (QToolButton* b : {AdvGlowButton7, AdvGlowButton8, AdvGlowButton9}) {
      ph->addWidget(b);
      connect(b, &QToolButton::clicked, this, [this, b] { AdvGlowButton789_OnClick(b); });
    }
    ph->addStretch(1);
    gv->addLayout(ph);
    CheckBox13 = check(QStringLiteral("CheckBox13"), QStringLiteral("Convert UTF-8 to Unicode"), g);
    auto* cb = new QHBoxLayout;
    cb->setContentsMargins(20, 0, 0, 0);
    cb->addWidget(CheckBox13);
    gv->addLayout(cb);
    v->addWidget(g);
    v->addStretch(1);
    // These are connected to clicked, which setChecked does not emit, so FormShow calls
    // ZmianaDanychKlienta itself after loading.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{RadioButton1, RadioButton2, CheckBox13})
      connect(b, &QAbstractButton::clicked, this, [this] { ZmianaDanychKlienta(); });
    connect(AdvEdit11, &QLineEdit::textChanged, this, [this] { ZmianaDanychKlienta(); });
    // Opens whatever AdvEdit11 holds at the time of the click.
    connect(AdvGlowButton1, &QToolButton::clicked, this, [this] { OpenLink(AdvEdit11->text()); });
  }
  // 2 Start the program
  {
    QWidget* page = NewPage(QStringLiteral("tsStart"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    QGroupBox* g1 = group(QStringLiteral("GroupBox5"), QStringLiteral("Splash screen (StartPage1.png):"), page);
    auto* g1v = new QVBoxLayout(g1);
    CheckBox7 = check(QStringLiteral("CheckBox7"), QStringLiteral("Show splash screen"), g1);
    CheckBox8 = check(QStringLiteral("CheckBox8"), QStringLiteral("Appearing"), g1);
    CheckBox9 = check(QStringLiteral("CheckBox9"), QStringLiteral("Transparency"), g1);
    g1v->addWidget(CheckBox7);
    // The contents margin indents the dependent boxes under "Show splash screen".
    for (QCheckBox* c : {CheckBox8, CheckBox9}) {
      c->setContentsMargins(20, 0, 0, 0);
      g1v->addWidget(c);
    }
    QGroupBox* g2 = group(QStringLiteral("GroupBox6"), QStringLiteral("Monitor calibration window (Calibration.png):"), page);
    auto* g2v = new QVBoxLayout(g2);
    // Kept only as a local, but still reached by name: by the key table as "CheckBox14" and by the
    // hover filter loop below.
    QCheckBox* c14 = check(QStringLiteral("CheckBox14"), QStringLiteral("Show on startup (default value)"), g2);
    g2v->addWidget(c14);
    QGroupBox* g3 = group(QStringLiteral("GroupBox7"), QStringLiteral("Window startup (StartPage2.png):"), page);
    auto* g3v = new QVBoxLayout(g3);
    CheckBox10 = check(QStringLiteral("CheckBox10"), QStringLiteral("Show window startup"), g3);
    CheckBox11 = check(QStringLiteral("CheckBox11"), QStringLiteral("Appearing"), g3);
    CheckBox11->setContentsMargins(20, 0, 0, 0);
    g3v->addWidget(CheckBox10);
    g3v->addWidget(CheckBox11);
    v->addWidget(g1);
    v->addWidget(g2);
    v->addWidget(g3);
    v->addStretch(1);
    for (QCheckBox* c : {CheckBox8, CheckBox9, CheckBox11, c14})
      connect(c, &QCheckBox::clicked, this, [this] { Modified = true; });
    // CheckBox7 governs CheckBox8 and CheckBox9. FormShow repeats the same rule after loading,
    // because loading checks the box without a click.
    connect(CheckBox7, &QCheckBox::clicked, this, [this] {
      CheckBox8->setEnabled(CheckBox7->isChecked());
      CheckBox9->setEnabled(CheckBox7->isChecked());
      Modified = true;
    });
    // Likewise CheckBox10 governs CheckBox11 here and in FormShow.
    connect(CheckBox10, &QCheckBox::clicked, this, [this] {
      CheckBox11->setEnabled(CheckBox10->isChecked());
      Modified = true;
    });
  }
  // 3 Links
  {
    QWidget* page = NewPage(QStringLiteral("tsLinki"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    const char* captions[] = {"Themes:", "Frames:", "Masks:", "Cliparts:", "Help:"};
    // Each index gets an edit and an Open button. For example, i = 2 gives AdvEdit22 and
    // AdvGlowButton4 on the "Masks:" row.
    for (int i = 0; i < 5; ++i) {
      LinkEdits[i] = edit(QStringLiteral("AdvEdit%1").arg(20 + i), page);
      LinkButtons[i] = NewGlowButton(QStringLiteral("AdvGlowButton%1").arg(2 + i), QStringLiteral("Open"), page);
      auto* row = new QHBoxLayout;
      row->addWidget(LinkEdits[i], 1);
      row->addWidget(LinkButtons[i]);
      form->addRow(NewLabel(QStringLiteral("LabelLink%1").arg(i), QString::fromUtf8(captions[i]), page), row);
      connect(LinkEdits[i], &QLineEdit::textChanged, this, [this] { ZmianaLinkow(); });
      // Each button captures its own edit, so it opens the text that edit holds at the time of the
      // click.
      QLineEdit* e = LinkEdits[i];
      connect(LinkButtons[i], &QToolButton::clicked, this, [this, e] { OpenLink(e->text()); });
    }
    v->addLayout(form);
    v->addStretch(1);
  }
  // 4 Export files
  {
    QWidget* page = NewPage(QStringLiteral("tsEksport"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    QGroupBox* g = group(QStringLiteral("GroupBox2"), QStringLiteral("Export File format"), page);
    auto* gv = new QVBoxLayout(g);
    RadioButton3 = new QRadioButton(QStringLiteral("JPG"), g);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton4 = new QRadioButton(QStringLiteral("PNG"), g);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    gv->addWidget(RadioButton3);
    gv->addWidget(RadioButton4);
    auto* q = new QHBoxLayout;
    q->addWidget(NewLabel(QStringLiteral("Label3"), QStringLiteral("JPG quality:"), g));
    AdvSpinEdit1 = new QSpinBox(g);
    AdvSpinEdit1->setObjectName(QStringLiteral("AdvSpinEdit1"));
    // Loaded values outside 70 to 100 are clamped by QSpinBox. A stored 50 shows as 70 and is
    // saved as 70 at the next OK.
    AdvSpinEdit1->setRange(70, 100);
    q->addWidget(AdvSpinEdit1);
    q->addStretch(1);
    gv->addLayout(q);
    v->addWidget(g);
    v->addStretch(1);
    // RadioButton34_OnClick enables the quality box only for JPG.
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton34_OnClick(); });
    connect(RadioButton4, &QRadioButton::clicked, this, [this] { RadioButton34_OnClick(); });
    connect(AdvSpinEdit1, &QSpinBox::valueChanged, this, [this] { Modified = true; });
  }
  // 5 FTP and 6 e-mail: the values, the profile files and the connection tests.
  auto toolbar = [](const QString& name, const QString& prefix, QWidget* parent, QAction* actions[3]) {
    // Fills actions[0..2] with Open, Save and Test. Their object names are the prefix followed by
    // Otworz, Zapisz or Test, for example "btnFtpTest".
    auto* tb = new QToolBar(parent);
    tb->setObjectName(name);
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add = [&](const QString& n, const QString& caption, int icon) {
      QAction* a = tb->addAction(QIcon(DrawIcon16(icon)), caption);
      a->setObjectName(n);
      return a;
    };
    actions[0] = add(prefix + QStringLiteral("Otworz"), QStringLiteral("Open"), icoOpen);
    actions[1] = add(prefix + QStringLiteral("Zapisz"), QStringLiteral("Save"), icoSave);
    tb->addSeparator();
    actions[2] = add(prefix + QStringLiteral("Test"), QStringLiteral("Test"), icoTest);
    return tb;
  };
  auto testLog = [](const QString& name, QWidget* parent) {
    // The test log is read-only and monospaced, so the hyphen rule lines line up with the text
    // above them.
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    m->setFont(mono);
    m->setStyleSheet(QStringLiteral("background: #F0F0F0;"));
    return m;
  };
  auto password = [&](const QString& name, const QString& showName, QWidget* parent, QCheckBox*& show) {
    // The password edit starts masked. The "Show" box uses toggled rather than clicked, so the
    // echo mode follows programmatic changes too.
    QLineEdit* e = edit(name, parent, 256);
    e->setEchoMode(QLineEdit::Password);
    show = check(showName, QStringLiteral("Show"), parent);
    connect(show, &QCheckBox::toggled, e, [e](bool on) { e->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    return e;
  };
  auto savePassword = [&](const QString& name, QWidget* parent) {
    // FormShow clears both of these boxes on every show, so a password goes into a profile file
    // only when the box is ticked in the current session.
    QCheckBox* c = check(name, QStringLiteral("Save password in profile file"), parent);
    c->setToolTip(QStringLiteral("The profile file then holds the password in plain text, readable by you only."));
    return c;
  };
  {
    QWidget* page = NewPage(QStringLiteral("tsFTP"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    CheckBox1 = check(QStringLiteral("CheckBox1"), QStringLiteral("Use FTP server"), page);
    v->addWidget(CheckBox1);
    GroupBox3 = group(QStringLiteral("GroupBox3"), QStringLiteral("Parametry"), page);
    auto* gv = new QVBoxLayout(GroupBox3);
    QAction* actions[3];
    gv->addWidget(toolbar(QStringLiteral("ToolBar1"), QStringLiteral("btnFtp"), GroupBox3, actions));
    // The toolbar lambda filled the local array; the three actions are kept as members for the
    // click handlers and UpdateTestButtons.
    btnFtpOtworz = actions[0];
    btnFtpZapisz = actions[1];
    btnFtpTest = actions[2];
    auto* form = new QFormLayout;
    AdvEdit12 = edit(QStringLiteral("AdvEdit12"), GroupBox3, 256);
    AdvEdit13 = edit(QStringLiteral("AdvEdit13"), GroupBox3, 256);
    // Digits only; the empty text is still allowed by the pattern.
    AdvEdit13->setValidator(new QRegularExpressionValidator(digits, AdvEdit13));
    AdvEdit13->setMaximumWidth(80);
    AdvEdit14 = edit(QStringLiteral("AdvEdit14"), GroupBox3, 256);
    AdvMaskEdit1 = password(QStringLiteral("AdvMaskEdit1"), QStringLiteral("CheckBox2"), GroupBox3, CheckBox2);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(AdvMaskEdit1, 1);
    passRow->addWidget(CheckBox2);
    cbFtpSavePassword = savePassword(QStringLiteral("cbFtpSavePassword"), GroupBox3);
    passRow->addWidget(cbFtpSavePassword);
    CheckBox3 = check(QStringLiteral("CheckBox3"), QStringLiteral("Passive mode"), GroupBox3);
    AdvEdit15 = edit(QStringLiteral("AdvEdit15"), GroupBox3, 256);
    form->addRow(QStringLiteral("Host:"), AdvEdit12);
    form->addRow(QStringLiteral("Port:"), AdvEdit13);
    form->addRow(QStringLiteral("User:"), AdvEdit14);
    form->addRow(QStringLiteral("Pass:"), passRow);
    form->addRow(QString(), CheckBox3);
    form->addRow(QStringLiteral("Dir:"), AdvEdit15);
    gv->addLayout(form);
    v->addWidget(GroupBox3);
    v->addWidget(NewLabel(QStringLiteral("Label1"), QStringLiteral("Test results:"), page));
    Memo1 = testLog(QStringLiteral("Memo1"), page);
    v->addWidget(Memo1, 1);
    for (QLineEdit* e : {AdvEdit12, AdvEdit13, AdvEdit14, AdvMaskEdit1, AdvEdit15})
      connect(e, &QLineEdit::textChanged, this, [this] { Modified = true; });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { Modified = true; });
    // CheckBox1 enables or disables the whole FTP group through SetGroupEnabled.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(btnFtpOtworz, &QAction::triggered, this, [this] { btnFtpOtworzClick(); });
    connect(btnFtpZapisz, &QAction::triggered, this, [this] { btnFtpZapiszClick(); });
    connect(btnFtpTest, &QAction::triggered, this, [this] { btnFtpTestClick(); });
  }
  {
    QWidget* page = NewPage(QStringLiteral("tsEMail"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    CheckBox4 = check(QStringLiteral("CheckBox4"), QStringLiteral("Send e-mail notification of order"), page);
    v->addWidget(CheckBox4);
    GroupBox4 = group(QStringLiteral("GroupBox4"), QStringLiteral("Parameters"), page);
    auto* gv = new QVBoxLayout(GroupBox4);
    QAction* actions[3];
    gv->addWidget(toolbar(QStringLiteral("ToolBar2"), QStringLiteral("btnEMail"), GroupBox4, actions));
    btnEMailOtworz = actions[0];
    btnEMailZapisz = actions[1];
    btnEMailTest = actions[2];
    gv->addWidget(NewLabel(QStringLiteral("Label2"), QStringLiteral("Sender data (SMTP):"), GroupBox4));
    auto* form = new QFormLayout;
    AdvEdit16 = edit(QStringLiteral("AdvEdit16"), GroupBox4, 256);
    AdvEdit17 = edit(QStringLiteral("AdvEdit17"), GroupBox4, 256);
    AdvEdit17->setValidator(new QRegularExpressionValidator(digits, AdvEdit17));
    AdvEdit17->setMaximumWidth(80);
    CheckBox5 = check(QStringLiteral("CheckBox5"), QStringLiteral("SSL/TLS:"), GroupBox4);
    ComboBox1 = new QComboBox(GroupBox4);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The stored sslMethod is this list's index, so the order of the four entries must stay as it
    // is for saved parameters and profiles to keep their meaning.
    ComboBox1->addItems({QStringLiteral("SSLv2"), QStringLiteral("SSLv23"), QStringLiteral("SSLv3"), QStringLiteral("TLSv1")});
    // The TLS choice beside the port it goes with, leaving room for the test log.
    auto* sslRow = new QHBoxLayout;
    // The port, the TLS check box and the method list share one form row labelled "Port:".
    // RowLabelOf finds that label for any of them by searching inside the row's layout.
    sslRow->addWidget(AdvEdit17);
    sslRow->addSpacing(12);
    sslRow->addWidget(CheckBox5);
    sslRow->addWidget(ComboBox1);
    sslRow->addStretch(1);
    AdvEdit18 = edit(QStringLiteral("AdvEdit18"), GroupBox4, 256);
    AdvMaskEdit2 = password(QStringLiteral("AdvMaskEdit2"), QStringLiteral("CheckBox6"), GroupBox4, CheckBox6);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(AdvMaskEdit2, 1);
    passRow->addWidget(CheckBox6);
    cbEMailSavePassword = savePassword(QStringLiteral("cbEMailSavePassword"), GroupBox4);
    passRow->addWidget(cbEMailSavePassword);
    AdvEdit19 = edit(QStringLiteral("AdvEdit19"), GroupBox4, 256);
    form->addRow(QStringLiteral("Host:"), AdvEdit16);
    form->addRow(QStringLiteral("Port:"), sslRow);
    form->addRow(QStringLiteral("User:"), AdvEdit18);
    form->addRow(QStringLiteral("Pass:"), passRow);
    form->addRow(QStringLiteral("E-mail address:"), AdvEdit19);
    gv->addLayout(form);
    v->addWidget(GroupBox4);
    v->addWidget(NewLabel(QStringLiteral("Label4"), QStringLiteral("Test results:"), page));
    Memo2 = testLog(QStringLiteral("Memo2"), page);
    v->addWidget(Memo2, 1);
    for (QLineEdit* e : {AdvEdit16, AdvEdit17, AdvEdit18, AdvMaskEdit2, AdvEdit19})
      connect(e, &QLineEdit::textChanged, this, [this] { Modified = true; });
    // The method list marks the dialog modified on any index change, including the one made by
    // loading.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { Modified = true; });
    connect(CheckBox4, &QCheckBox::clicked, this, [this] { CheckBox4Click(); });
    // CheckBox5 alone switches the method list. CheckBox4Click also requires the e-mail group to
    // be on.
    connect(CheckBox5, &QCheckBox::clicked, this, [this] { CheckBox5Click(); });
    connect(btnEMailOtworz, &QAction::triggered, this, [this] { btnEMailOtworzClick(); });
    connect(btnEMailZapisz, &QAction::triggered, this, [this] { btnEMailZapiszClick(); });
    connect(btnEMailTest, &QAction::triggered, this, [this] { btnEMailTestClick(); });
  }
  // One runner serves both pages, and TestRunning refuses a second test while it works. Line feeds
  // the log, Stage adds the e-mail progress texts, and Finished closes the log.
  NetTest = new TNetTestRunner(this);
  connect(NetTest, &TNetTestRunner::Line, this, [this](const QString& line) { TestLine(line); });
  connect(NetTest, &TNetTestRunner::Stage, this, [this](TNetStage stage) { TestStage(stage); });
  connect(NetTest, &TNetTestRunner::Finished, this,
          [this](bool ok, bool aborted, const QString& error) { TestFinished(ok, aborted, error); });
  // 7 Sending order
  {
    QWidget* page = NewPage(QStringLiteral("tsZamowienie"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    v->addWidget(NewLabel(QStringLiteral("Label5"), QString::fromUtf8("Umieść tekst HTML na zakładce:"), page));
    // This menu's two actions hold the "top" and "bottom" captions. Each step's own menu copies
    // them each time it opens, and UpdateStepButtons uses them as the button text.
    popmenuPozycjaTekstu = new QMenu(this);
    popmenuPozycjaTekstu->setObjectName(QStringLiteral("popmenuPozycjaTekstu"));
    pmTextAtPageTop = popmenuPozycjaTekstu->addAction(QStringLiteral("Text at top of page"));
    pmTextAtPageTop->setObjectName(QStringLiteral("pmTextAtPageTop"));
    pmTextAtPageBottom = popmenuPozycjaTekstu->addAction(QStringLiteral("Text at bottom of page"));
    pmTextAtPageBottom->setObjectName(QStringLiteral("pmTextAtPageBottom"));
    auto* positions = new QActionGroup(popmenuPozycjaTekstu);
    for (QAction* a : {pmTextAtPageTop, pmTextAtPageBottom}) {
      a->setCheckable(true);
      positions->addAction(a);
    }
    const char* steps[] = {"Step 1 (Album testing)", "Step 2 (Customer Data)",
                           "Step 3 (Generating and sending album)"};
    // Index i names the step's widgets. For example, i = 1 gives Panel4 with header Panel5,
    // Label7, the buttons AdvGlowButton12 and AdvGlowButton13, and HTMLabel2.
    for (int i = 0; i < 3; ++i) {
      auto* panel = new QFrame(page);
      panel->setObjectName(QStringLiteral("Panel%1").arg(2 + 2 * i));
      panel->setFrameShape(QFrame::StyledPanel);
      auto* pv = new QVBoxLayout(panel);
      pv->setContentsMargins(4, 4, 4, 4);
      auto* header = new QFrame(panel);
      header->setObjectName(QStringLiteral("Panel%1").arg(3 + 2 * i));
      header->setFrameShape(QFrame::NoFrame);
      // The selector matches only this header by its object name, so the bottom border is not
      // inherited by the label and buttons inside it.
      header->setStyleSheet(QStringLiteral("QFrame#%1 { border-bottom: 1px solid #A0A0A0; }").arg(header->objectName()));
      auto* hh = new QHBoxLayout(header);
      hh->setContentsMargins(0, 0, 0, 2);
      QLabel* label = NewLabel(QStringLiteral("Label%1").arg(6 + i), QString::fromUtf8(steps[i]), header);
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
      hh->addWidget(label, 1);
      StepEditButtons[i] = NewGlowButton(QStringLiteral("AdvGlowButton%1").arg(10 + 2 * i), QStringLiteral("Edit"), header);
      StepEditButtons[i]->setIcon(QIcon(DrawIcon16(icoEdit)));
      StepEditButtons[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      // Starts without text; UpdateStepButtons gives it the current position's caption.
      StepPositionButtons[i] = NewGlowButton(QStringLiteral("AdvGlowButton%1").arg(11 + 2 * i), QString(), header);
      StepPositionButtons[i]->setPopupMode(QToolButton::InstantPopup);
      StepPositionButtons[i]->setMinimumWidth(150);
      // No minimum fixed from the default text: a caption from the language
      // file keeps its whole width (the dialog's fixed size holds it).
      hh->addWidget(StepEditButtons[i]);
      hh->addWidget(StepPositionButtons[i]);
      pv->addWidget(header);
      // The step's HTML text. The key table addresses it by the name HTMLabel1 to HTMLabel3.
      StepLabels[i] = new common::THtmlLabel(QStringLiteral("HTMLabel%1").arg(1 + i), panel);
      StepLabels[i]->setWordWrap(true);
      StepLabels[i]->setMinimumHeight(40);
      StepLabels[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      pv->addWidget(StepLabels[i]);
      v->addWidget(panel);
      // Opens the HTML editor on this step's text.
      connect(StepEditButtons[i], &QToolButton::clicked, this, [this, i] { EditStepText(i); });
      // Each button gets its own menu so the menu knows the step it serves.
      auto* menu = new QMenu(StepPositionButtons[i]);
      // The position menu's two checkable entries form an exclusive pair; this menu belongs to
      // step i only.
      QAction* top = menu->addAction(pmTextAtPageTop->text());
      QAction* bottom = menu->addAction(pmTextAtPageBottom->text());
      auto* grp = new QActionGroup(menu);
      for (QAction* a : {top, bottom}) {
        a->setCheckable(true);
        grp->addAction(a);
      }
      // Before the menu opens, its captions are refreshed from the shared actions and the check
      // mark is set from StepTextAtBottom[i].
      connect(menu, &QMenu::aboutToShow, this, [this, i, top, bottom] {
        top->setText(pmTextAtPageTop->text());
        bottom->setText(pmTextAtPageBottom->text());
        top->setChecked(!StepTextAtBottom[i]);
        bottom->setChecked(StepTextAtBottom[i]);
      });
      // The choice is stored in StepTextAtBottom and shown on the button. It reaches the database
      // only at OK, through CollectValues.
      connect(top, &QAction::triggered, this, [this, i] { SetStepPosition(i, false); });
      connect(bottom, &QAction::triggered, this, [this, i] { SetStepPosition(i, true); });
      StepPositionButtons[i]->setMenu(menu);
    }
    v->addStretch(1);
  }
  // 8 Available functions
  {
    QWidget* page = NewPage(QStringLiteral("tsFunkcjeOnOff"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    auto* tb = new QToolBar(page);
    tb->setObjectName(QStringLiteral("ToolBar3"));
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* all = tb->addAction(QIcon(DrawIcon16(icoSelectAll)), QStringLiteral("Select all"));
    all->setObjectName(QStringLiteral("btnFooSelAll"));
    QAction* invert = tb->addAction(QIcon(DrawIcon16(icoInvertSelection)), QStringLiteral("Invert selection"));
    invert->setObjectName(QStringLiteral("btnFooInvertSel"));
    v->addWidget(tb);
    ParamCheckList1 = new QListWidget(page);
    ParamCheckList1->setObjectName(QStringLiteral("ParamCheckList1"));
    ParamCheckList1->setItemDelegate(new TFunctionListDelegate(ParamCheckList1));
    ParamCheckList1->setUniformItemSizes(true);
    v->addWidget(ParamCheckList1, 1);
    // A single-shot 50 ms timer that each wheel or key release on the list restarts. A burst of
    // scrolling therefore ends in one viewport repaint, 50 ms after the last event.
    timerParamCheckList1_Refresh = new QTimer(this);
    timerParamCheckList1_Refresh->setObjectName(QStringLiteral("timerParamCheckList1_Refresh"));
    timerParamCheckList1_Refresh->setSingleShot(true);
    timerParamCheckList1_Refresh->setInterval(50);
    connect(timerParamCheckList1_Refresh, &QTimer::timeout, ParamCheckList1->viewport(), [this] {
      ParamCheckList1->viewport()->update();
    });
    // The filter restarts the repaint timer on wheel and key release events.
    ParamCheckList1->installEventFilter(this);
    // itemChanged fires for every check change, including those made by loading, which is why
    // FormShow clears Modified last.
    connect(ParamCheckList1, &QListWidget::itemChanged, this, [this] { Modified = true; });
    connect(all, &QAction::triggered, this, [this] {
      // Checks every row, headings included. Heading states are never stored, because
      // CollectValues writes only SwitchLines rows.
      for (int i = 0; i < ParamCheckList1->count(); ++i) ParamCheckList1->item(i)->setCheckState(Qt::Checked);
      Modified = true;
    });
    connect(invert, &QAction::triggered, this, [this] {
      for (int i = 0; i < ParamCheckList1->count(); ++i) {
        QListWidgetItem* it = ParamCheckList1->item(i);
        // Flips each row's state; a heading's state is ignored in the same way.
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      }
      Modified = true;
    });
  }
  // 9 Other
  {
    QWidget* page = NewPage(QStringLiteral("tsInne"), AdvPageControl1);
    auto* v = new QVBoxLayout(page);
    // Each spin box gets the event filter, so hovering shows its preview picture where one exists.
    auto spin = [this](const QString& name, int lo, int hi, QWidget* parent) {
      auto* s = new QSpinBox(parent);
      s->setObjectName(name);
      s->setRange(lo, hi);
      s->installEventFilter(this);
      return s;
    };
    // Every combo built here marks the dialog modified on any index change.
    auto combo = [this](const QString& name, const QStringList& items, QWidget* parent) {
      auto* c = new QComboBox(parent);
      c->setObjectName(name);
      c->addItems(items);
      connect(c, &QComboBox::currentIndexChanged, this, [this] { Modified = true; });
      return c;
    };
    QGroupBox* g1 = group(QStringLiteral("GroupBox8"), QStringLiteral("Leafcraft"), page);
    auto* f1 = new QFormLayout(g1);
    // The chosen index, 0 to 2, is what the key table stores for AdvComboBox2.
    f1->addRow(QStringLiteral("Default page count of album:"),
               combo(QStringLiteral("AdvComboBox2"),
                     {QStringLiteral("Minimum"), QStringLiteral("Average"), QStringLiteral("Maximum")}, g1));
    QCheckBox* c12 = check(QStringLiteral("CheckBox12"), QStringLiteral("Skip step 'Photos'"), g1);
    f1->addRow(QString(), c12);
    connect(c12, &QCheckBox::clicked, this, [this] { Modified = true; });
    QGroupBox* g2 = group(QStringLiteral("GroupBox9"), QStringLiteral("Window 'Color'"), page);
    auto* f2 = new QFormLayout(g2);
    f2->addRow(QStringLiteral("Default tab:"),
               combo(QStringLiteral("AdvComboBox1"),
                     {QStringLiteral("RGB"), QStringLiteral("HSV"), QStringLiteral("Spectrum"), QStringLiteral("Palette")},
                     g2));
    QGroupBox* g3 = group(QStringLiteral("GroupBox10"), QStringLiteral("Bookmarks Panel"), page);
    auto* f3 = new QFormLayout(g3);
    // The value 0 to 9 picks the preview file. For example, 3 shows "RPanel03.png".
    AdvSpinEdit2 = spin(QStringLiteral("AdvSpinEdit2"), 0, 9, g3);
    f3->addRow(QStringLiteral("Visible tabs:"), AdvSpinEdit2);
    // Changing the value also refreshes the preview, so it follows the spin arrows while the mouse
    // is over them.
    connect(AdvSpinEdit2, &QSpinBox::valueChanged, this, [this] {
      ShowPreviewPicture(AdvSpinEdit2);
      Modified = true;
    });
    QGroupBox* g4 = group(QStringLiteral("GroupBox11"), QStringLiteral("New photo in album"), page);
    auto* f4 = new QVBoxLayout(g4);
    CheckBox15 = check(QStringLiteral("CheckBox15"), QStringLiteral("Default frame 3/4"), g4);
    f4->addWidget(CheckBox15);
    connect(CheckBox15, &QCheckBox::clicked, this, [this] {
      ShowPreviewPicture(CheckBox15);
      Modified = true;
    });
    QGroupBox* g5 = group(QStringLiteral("GroupBox12"),
                          QString::fromUtf8("Ostrzeżenia o niskiej rozdzielczości zdjęcia [% DPI albumu]"), page);
    auto* f5 = new QFormLayout(g5);
    // Both thresholds are bounded to 10 to 100 by the spin boxes themselves.
    QSpinBox* s3 = spin(QStringLiteral("AdvSpinEdit3"), 10, 100, g5);
    QSpinBox* s4 = spin(QStringLiteral("AdvSpinEdit4"), 10, 100, g5);
    f5->addRow(QString::fromUtf8("Niska jakość:"), s3);
    f5->addRow(QString::fromUtf8("Bardzo niska jakość:"), s4);
    for (QSpinBox* s : {s3, s4}) connect(s, &QSpinBox::valueChanged, this, [this] { Modified = true; });
    for (QGroupBox* g : {g1, g2, g3, g4, g5}) v->addWidget(g);
    v->addStretch(1);
  }

  // Hover colour and preview for every check box and radio button.
  for (int i = 1; i <= 4; ++i) findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(i))->installEventFilter(this);
  // Every name from RadioButton1 to RadioButton4 and CheckBox1 to CheckBox15 exists by this point.
  // All of them get the hover colour and the preview handling in eventFilter.
  for (int i = 1; i <= 15; ++i) findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i))->installEventFilter(this);

  // --- bottom
  auto* panel1 = new QWidget(this);
  // The bottom panel holds the OK and Cancel buttons, right-aligned by the stretch.
  panel1->setObjectName(QStringLiteral("Panel1"));
  auto* bottom = new QHBoxLayout(panel1);
  bottom->setContentsMargins(8, 6, 8, 6);
  bottom->addStretch(1);
  // The actions carry the button captions and icons. When an action changes, the changed signals
  // below copy its text onto the push button.
  aOk = new QAction(QIcon(DrawIcon16(icoOK)), QStringLiteral("OK"), this);
  aOk->setObjectName(QStringLiteral("aOk"));
  aCancel = new QAction(QIcon(DrawIcon16(icoCancel)), QStringLiteral("Cancel"), this);
  aCancel->setObjectName(QStringLiteral("aCancel"));
  btnOK = new QPushButton(aOk->icon(), aOk->text(), panel1);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  // OK is the default button, so Enter in most fields triggers it.
  btnOK->setDefault(true);
  btnAnuluj = new QPushButton(aCancel->icon(), aCancel->text(), panel1);
  btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
  connect(aOk, &QAction::changed, btnOK, [this] { btnOK->setText(aOk->text()); });
  connect(aCancel, &QAction::changed, btnAnuluj, [this] { btnAnuluj->setText(aCancel->text()); });
  // The dialog closes with mrOk only when aOkExecute reports a successful save. Otherwise it stays
  // open with the typed values.
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (aOkExecute()) SetModalResult(platform::mrOk);
  });
  // Cancel always closes with mrCancel, after clearing Modified so the close query does not ask
  // about unsaved changes.
  connect(btnAnuluj, &QPushButton::clicked, this, [this] {
    aCancelExecute();
    SetModalResult(platform::mrCancel);
  });
  bottom->addWidget(btnOK);
  bottom->addWidget(btnAnuluj);
  SetCancelButton(btnAnuluj);
  root->addWidget(panel1);

  // currentItemChanged passes null when the current item goes away, so the page switch runs only
  // for a real node.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
    if (node) TreeView1Change(node);
  });

  // The function list is read once, here. FormShow only sets the switches' check states from the
  // stored values.
  LoadFunctionList();
}

TForm_Parameters::~TForm_Parameters() {
  // Clears the global only if it still refers to this instance.
  if (Form_Parameters == this) Form_Parameters = nullptr;
}

void TForm_Parameters::SetTransaction(platform::Transaction* tr) {
  // tr_ is the transaction that OK commits and that closing rolls back; the dataset uses the same
  // one.
  tr_ = tr;
  sqlParametry->SetTransaction(tr);
}

QString TForm_Parameters::Text(int number) const {
  // Language text by number, for messages, log lines and captions.
  return common::LangText(number);
}

QString TForm_Parameters::ReadParam(const QString& section, const QString& name, const QString& def, bool base64) {
  // Reads through sqlParametry. The base64 flag says whether the stored text is base64-encoded.
  return ReadParamValue(*sqlParametry, section, name, def, base64);
}

bool TForm_Parameters::ReadParamBool(const QString& section, const QString& name, bool def) {
  // Stored as "1" or "0". Any other stored text reads as false; for example, "true" gives false.
  return ReadParam(section, name, def ? QStringLiteral("1") : QStringLiteral("0"), false) == u"1";
}

int TForm_Parameters::ReadParamInt(const QString& section, const QString& name, int def) {
  // A stored text that is not a number falls back to def. For example, "abc" with def 5 gives 5.
  return platform::StrToIntDef(ReadParam(section, name, QString::number(def), false), def);
}

void TForm_Parameters::WriteParam(const QString& section, const QString& name, const QString& value, bool base64) {
  WriteParamValue(*sqlParametry, section, name, value, base64);
}

void TForm_Parameters::WriteParamBool(const QString& section, const QString& name, bool value) {
  // Writes "1" or "0", the form ReadParamBool expects.
  WriteParam(section, name, value ? QStringLiteral("1") : QStringLiteral("0"), false);
}

void TForm_Parameters::WriteParamInt(const QString& section, const QString& name, int value) {
  WriteParam(section, name, QString::number(value), false);
}

QString TForm_Parameters::GetParameter(const QString& section, const QString& name, const QString& def) {
  // Opens the dataset for a single read. The guard below closes it on every way out, an exception
  // included.
  sqlParametry->Open();
  struct CloseAfter {
    platform::DataSet* ds;
    ~CloseAfter() { ds->Close(); }
  } closeAfter{sqlParametry};
  return ReadParam(section, name, def, false);
}

// --- values <-> controls --------------------------------------------------------

QList<int> TForm_Parameters::SwitchLines() const {
  QList<int> lines;
  for (int i = 0; i < ParamCheckList1->count(); ++i)
    if (!ParamCheckList1->item(i)->data(kHeaderRole).toBool()) lines << i;
  return lines;
}

// Puts each key's value into its control. The value is looked up under ParamValueKey(section,
// name), and a missing entry gives empty text.
void TForm_Parameters::ApplyValues(const TParamValues& values) {
  for (const TParamKey& key : ParamKeys()) {
    const QString value = values.value(ParamValueKey(key.section, key.name));
    switch (key.form) {
      case TParamForm::Text:
      case TParamForm::Base64:
        // Text and base64 values are already decoded in the map, so both just fill the edit.
        findChild<QLineEdit*>(key.control)->setText(value);
        break;
      case TParamForm::Flag:
        // A Flag names either a check box or a step position button. For a button it sets
        // StepTextAtBottom, and the button's caption follows when FormShow calls
        // UpdateStepButtons.
        if (auto* c = findChild<QCheckBox*>(key.control)) c->setChecked(value == u"1");
        else
          for (int i = 0; i < 3; ++i)
            if (StepPositionButtons[i]->objectName() == key.control) StepTextAtBottom[i] = value == u"1";
        break;
      case TParamForm::Choice: {
        // Only two radio pairs exist: RadioButton1 and RadioButton2 when the control is
        // RadioButton1, and RadioButton3 and RadioButton4 for any other name.
        QRadioButton* first = key.control == u"RadioButton1" ? RadioButton1 : RadioButton3;
        QRadioButton* second = key.control == u"RadioButton1" ? RadioButton2 : RadioButton4;
        // Neither word: both clear, which the exclusive group only allows off.
        first->setAutoExclusive(false);
        second->setAutoExclusive(false);
        // word1 checks the first button and word2 the second. An empty value, or any other word,
        // leaves both clear.
        first->setChecked(value == key.word1);
        second->setChecked(value == key.word2);
        first->setAutoExclusive(true);
        second->setAutoExclusive(true);
        break;
      }
      case TParamForm::Integer: {
        // A non-numeric value becomes 0. A combo index outside its items, such as 5 for three
        // items, gives -1: no selection.
        const int n = value.toInt();
        if (auto* s = findChild<QSpinBox*>(key.control)) s->setValue(n);
        else if (auto* c = findChild<QComboBox*>(key.control)) c->setCurrentIndex(n >= 0 && n < c->count() ? n : -1);
        break;
      }
      case TParamForm::Html:
        // The stored text is split into lines for the HTML label.
        findChild<common::THtmlLabel*>(key.control)->SetHtmlText(platform::SplitLines(value));
        break;
      case TParamForm::Switches:
        // Each switch line reads its own key. Anything but "1", including a missing entry, leaves
        // the switch unchecked.
        for (const int line : SwitchLines())
          ParamCheckList1->item(line)->setCheckState(
              values.value(ParamValueKey(key.section, SwitchKeyName(line))) == u"1" ? Qt::Checked : Qt::Unchecked);
        break;
    }
  }
}

TParamValues TForm_Parameters::CollectValues() const {
  // The reverse of ApplyValues: builds the value map from the controls, with the same keys and the
  // same forms.
  TParamValues values;
  for (const TParamKey& key : ParamKeys()) {
    const QString vk = ParamValueKey(key.section, key.name);
    switch (key.form) {
      case TParamForm::Text:
      case TParamForm::Base64:
        values[vk] = findChild<QLineEdit*>(key.control)->text();
        break;
      case TParamForm::Flag:
        // Check boxes store "1" or "0"; a step position button stores its StepTextAtBottom flag
        // the same way.
        if (auto* c = findChild<QCheckBox*>(key.control)) values[vk] = c->isChecked() ? "1" : "0";
        else
          for (int i = 0; i < 3; ++i)
            if (StepPositionButtons[i]->objectName() == key.control) values[vk] = StepTextAtBottom[i] ? "1" : "0";
        break;
      case TParamForm::Choice: {
        QRadioButton* first = key.control == u"RadioButton1" ? RadioButton1 : RadioButton3;
        QRadioButton* second = key.control == u"RadioButton1" ? RadioButton2 : RadioButton4;
        // Nothing chosen keeps what was stored, whatever it is.
        values[vk] = first->isChecked() ? key.word1 : second->isChecked() ? key.word2 : loaded_.value(vk, key.def);
        // With neither button chosen, the value read at load time is kept, or key.def when nothing
        // was read.
        break;
      }
      case TParamForm::Integer:
        if (auto* s = findChild<QSpinBox*>(key.control)) values[vk] = QString::number(s->value());
        else if (auto* c = findChild<QComboBox*>(key.control))
          values[vk] = c->currentIndex() >= 0 ? QString::number(c->currentIndex()) : loaded_.value(vk, key.def);
        break;
      case TParamForm::Html:
        // The HTML lines are joined with CR LF into one stored text.
        values[vk] = platform::JoinLinesCRLF(findChild<common::THtmlLabel*>(key.control)->HtmlText());
        break;
      case TParamForm::Switches:
        for (const int line : SwitchLines())
          values[ParamValueKey(key.section, SwitchKeyName(line))] =
              ParamCheckList1->item(line)->checkState() == Qt::Checked ? "1" : "0";
        break;
    }
  }
  return values;
}

QWidget* TForm_Parameters::ControlOf(const QString& valueKey) const {
  // The value key is split at its first slash. For "A/B" the section is "A" and the name is "B".
  // Without a slash, left(-1) and mid(0) both give the whole key.
  const int slash = int(valueKey.indexOf(u'/'));
  const TParamKey* key = FindParamKey(valueKey.left(slash), valueKey.mid(slash + 1));
  // A key not found in the table falls back to the function list.
  if (!key) return ParamCheckList1;
  // An HTML label cannot take the focus, so its step's Edit button stands in for it.
  if (key->form == TParamForm::Html) {
    for (int i = 0; i < 3; ++i)
      if (StepLabels[i]->objectName() == key->control) return StepEditButtons[i];
  }
  return findChild<QWidget*>(key->control);
}

namespace {
// Whether a form row's field holds the control: the field itself, a widget
// around it, or a row of several controls (a layout) with it inside.
bool FieldHolds(QLayoutItem* item, QWidget* control) {
  if (!item) return false;
  // isAncestorOf also matches a control nested in a widget that fills the field.
  if (QWidget* w = item->widget()) return w == control || w->isAncestorOf(control);
  if (QLayout* l = item->layout())
    for (int i = 0; i < l->count(); ++i)
      if (FieldHolds(l->itemAt(i), control)) return true;
  return false;
}
}  // namespace

QLabel* TForm_Parameters::RowLabelOf(QWidget* control) const {
  // Scans every form layout of the dialog for the row whose field holds the control.
  if (!control) return nullptr;
  for (QFormLayout* form : findChildren<QFormLayout*>()) {
    for (int r = 0; r < form->rowCount(); ++r) {
      if (!FieldHolds(form->itemAt(r, QFormLayout::FieldRole), control)) continue;
      QLayoutItem* li = form->itemAt(r, QFormLayout::LabelRole);
      // Rows added with an empty caption still carry a label. Those are skipped so the search can
      // continue; null means no captioned row holds the control.
      if (auto* label = li ? qobject_cast<QLabel*>(li->widget()) : nullptr; label && !label->text().isEmpty())
        return label;
    }
  }
  return nullptr;
}

void TForm_Parameters::LoadParameters() {
  // loaded_ keeps the stored values as read. CollectValues falls back to them for choices left
  // without a selection.
  loaded_ = LoadParamValues(*sqlParametry, SwitchLines());
  ApplyValues(loaded_);
}

bool TForm_Parameters::SaveParameters() {
  const TParamValues values = CollectValues();
  const TParamFault fault = SaveParamValues(*sqlParametry, values, SwitchLines());
  // An empty fault key means every value was written.
  if (fault.valueKey.isEmpty()) return true;
  // The fault names its value key. badCharacter chooses text 6019 over 6018, and ShowFieldFault
  // takes the user to the control.
  ShowFieldFault(ControlOf(fault.valueKey), fault.valueKey, fault.badCharacter ? 6019 : 6018);
  return false;
}

void TForm_Parameters::ShowFieldFault(QWidget* control, const QString& fallbackName, int textNumber) {
  // Name the field by its page and label, and take the user there.
  QString field = fallbackName;
  // The page that holds the control becomes current, and its tree caption starts the field name. A
  // null or pageless control keeps fallbackName.
  for (int i = 0; i < AdvPageControl1->count(); ++i)
    if (AdvPageControl1->widget(i)->isAncestorOf(control)) {
      TreeView1->setCurrentItem(TreeView1->topLevelItem(i));
      field = TreeView1->topLevelItem(i)->text(0);
    }
  // The row label is appended. For example, a fault in AdvEdit13 with the default captions reads
  // "FTP Parameters >> Port:".
  if (QLabel* label = RowLabelOf(control); label && !label->text().isEmpty())
    field += QStringLiteral(" >> ") + label->text();
  platform::Dialogs().MessageBox(this, platform::Format(Text(textNumber), field), Caption(),
                                 platform::MsgType::Warning, platform::mbOK, platform::mbOK);
  // The focus goes to the field after the message box has closed.
  if (control) control->setFocus();
}

bool TForm_Parameters::RefuseControlCharacters(std::initializer_list<QLineEdit*> edits) {
  // Null entries are skipped; the callers pass null for a password that will not be saved. The
  // first edit whose text is not a single line gets text 6019 and stops the check.
  for (QLineEdit* edit : edits)
    if (edit && !IsOneLineText(edit->text())) {
      ShowFieldFault(edit, edit->objectName(), 6019);
      return true;
    }
  return false;
}

// --- show, OK, cancel, close ----------------------------------------------------

void TForm_Parameters::FormShow() {
  // Opens the dataset before loading. The handlers below then recompute what is enabled from the
  // loaded values, because loading uses setChecked, which emits no clicked signal.
  sqlParametry->Open();
  LoadParameters();
  PreviewName.clear();
  Image2->clear();
  ZmianaDanychKlienta();
  RadioButton34_OnClick();
  CheckBox1Click();
  static_cast<QPlainTextEdit*>(Memo1)->clear();
  // Passwords enter profile files only when the box is ticked again in this session.
  cbFtpSavePassword->setChecked(false);
  cbEMailSavePassword->setChecked(false);
  CheckBox4Click();
  CheckBox5Click();
  static_cast<QPlainTextEdit*>(Memo2)->clear();
  // Each step's Edit caption is language text 6017.
  for (QToolButton* b : StepEditButtons) b->setText(Text(6017));
  UpdateStepButtons();
  CheckBox8->setEnabled(CheckBox7->isChecked());
  CheckBox9->setEnabled(CheckBox7->isChecked());
  CheckBox11->setEnabled(CheckBox10->isChecked());
  // The open buttons follow their links also when a text did not change
  // from what the edit held before (empty at the first show).
  ZmianaLinkow();
  // The dialog always opens on the first page, with the tree focused so the sky-blue selection
  // shows.
  TreeView1->expandAll();
  TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
  TreeView1->setFocus();
  TreeView1Change(TreeView1->topLevelItem(0));
  // Cleared last: loading and the handlers above all set Modified.
  Modified = false;
}

bool TForm_Parameters::Reconnect() {
  // Without a reconnect callback, or when the user does not attach again, this reports false.
  if (!res_ || !res_->AskReconnect || !res_->AskReconnect()) return false;
  // Attaching again closed every list: the parameters are read from the new connection.
  try {
    // Close before Open so the dataset reads again over the new connection. A failure is logged
    // and reported as false.
    sqlParametry->Close();
    sqlParametry->Open();
    return true;
  } catch (...) {
    res_->LogError(QStringLiteral("UPAR.OK.0"), platform::CurrentExceptionMessage());
    return false;
  }
}

bool TForm_Parameters::aOkExecute() {
  // Takes the focus from the field being edited before the values are read.
  btnOK->setFocus();
  // Closed since the connection was lost (a Retry that could not attach):
  // asked again, and once attached this OK stores what the controls hold.
  if (!sqlParametry->Active() && res_ && res_->ConnectionLost() && !Reconnect()) return false;
  // A dataset closed by a lost connection needs a successful reconnect before anything is saved.
  // Otherwise OK stays refused and the dialog stays open.
  bool saved = false;
  try {
    saved = SaveParameters();
    // Commits only when SaveParameters reported no field fault. A field fault has already been
    // shown, and the function returns false below without a commit.
    if (saved && tr_) tr_->CommitRetaining();
  } catch (...) {
    // A refused write: nothing of this save is kept, the values stay in the
    // controls and the dialog stays open.
    const QString message = platform::CurrentExceptionMessage();
    // Every refused write is logged, whatever happens next.
    if (res_) res_->LogError(QStringLiteral("UPAR.OK.0"), message);
    if (res_ && res_->ConnectionLost()) {
      // Said at once; the values stay in the controls for the next OK.
      Reconnect();
      // With the connection gone, no rollback is tried; the reconnect question stands in for the
      // error box.
      return false;
    }
    try {
      // Rolls back this save's writes and reopens the dataset so it holds the stored state again.
      // A failure here is only logged, so the error box still appears.
      if (tr_) tr_->RollbackRetaining();
      sqlParametry->Close();
      sqlParametry->Open();
    } catch (...) {
      if (res_) res_->LogError(QStringLiteral("UPAR.OK.0"), platform::CurrentExceptionMessage());
    }
    platform::Dialogs().MessageBox(this, message, Caption(), platform::MsgType::Error, platform::mbOK, platform::mbOK);
    return false;
  }
  if (!saved) return false;
  Modified = false;
  // The saved values become the new fallback for choices left without a selection.
  loaded_ = CollectValues();
  // Publishes the saved symbol to the rest of the program.
  if (res_) res_->CompanyIdent = findChild<QLineEdit*>(QStringLiteral("AdvEdit1"))->text();
  return true;
}

// Nothing is rolled back here; FormClose does that. Clearing the flag keeps the close query from
// asking.
void TForm_Parameters::aCancelExecute() { Modified = false; }

bool TForm_Parameters::AskSaveChanges() {
  // Unchanged: the dialog may close without a question.
  if (!Modified) return true;
  const int answer = platform::Dialogs().MessageBox(this, Text(6001), Caption(), platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo | platform::mbCancel,
                                                    platform::mbYes);
  // Cancel keeps the dialog open; Yes closes it only when the save succeeds; No closes without
  // saving.
  if (answer == platform::mrCancel) return false;
  if (answer == platform::mrYes) return aOkExecute();
  return true;
}

void TForm_Parameters::FormCloseQuery(bool& canClose) {
  // A running connection test is stopped before anything else.
  if (TestRunning()) NetTest->AbortAndWait();
  // The running test is stopped and waited for first, so no test signal arrives while the question
  // is up.
  canClose = AskSaveChanges();
}

void TForm_Parameters::FormClose() {
  // Any running test is stopped before the transaction is touched.
  if (TestRunning()) NetTest->AbortAndWait();
  if (tr_) {
    try {
      // Drops anything uncommitted on the transaction. A failure is logged but does not stop the
      // close.
      tr_->RollbackRetaining();
    } catch (...) {
      if (res_) res_->LogError(QStringLiteral("UPAR.FC.0"), platform::CurrentExceptionMessage());
    }
  }
  sqlParametry->Close();
}

// --- pages ------------------------------------------------------------------------

void TForm_Parameters::TreeView1Change(QTreeWidgetItem* node) {
  // Builds the caption from the node and its ancestors, joined by " >> ". In this flat tree it is
  // the node's own text.
  QString caption = node->text(0);
  for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) caption = p->text(0) + QStringLiteral(" >> ") + caption;
  AdvPanel2->SetCaption(caption);
  int index = TreeView1->indexOfTopLevelItem(node);
  // Only top-level nodes map to pages; index -1 leaves the current page in place.
  if (index >= 0 && index < AdvPageControl1->count()) AdvPageControl1->setCurrentIndex(index);
}

void TForm_Parameters::ZmianaDanychKlienta() {
  // The URL edit and the UTF-8 box work only with "Website". Open also needs text that is not
  // blank after trimming.
  const bool www = RadioButton2->isChecked();
  AdvEdit11->setEnabled(www);
  AdvGlowButton1->setEnabled(AdvEdit11->isEnabled() && !platform::Trim(AdvEdit11->text()).isEmpty());
  CheckBox13->setEnabled(www);
  AdvEdit11_OnEnterExit();
  Modified = true;
}

void TForm_Parameters::AdvEdit11_OnEnterExit() {
  // The placeholder buttons are enabled only while "Website" is chosen and the URL edit has the
  // focus.
  const bool on = RadioButton2->isChecked() && AdvEdit11->hasFocus();
  for (QToolButton* b : {AdvGlowButton7, AdvGlowButton8, AdvGlowButton9}) b->setEnabled(on);
}

// Inserts the caption at the cursor, replacing any selected text.
void TForm_Parameters::AdvGlowButton789_OnClick(QToolButton* button) { AdvEdit11->insert(button->text()); }

void TForm_Parameters::OpenLink(const QString& text) {
  // Web, ftp and mail links only: the desktop never gets a file or a program to run.
  const QUrl url = QUrl::fromUserInput(platform::Trim(text));
  if (url.isValid()) platform::Dialogs().OpenUrl(url, true);
}

void TForm_Parameters::ZmianaLinkow() {
  // Each Open button needs text that is not blank after trimming; all five links mark the dialog
  // modified.
  for (int i = 0; i < 5; ++i) LinkButtons[i]->setEnabled(!platform::Trim(LinkEdits[i]->text()).isEmpty());
  Modified = true;
}

void TForm_Parameters::RadioButton34_OnClick() {
  // The quality box is used only while JPG is chosen.
  AdvSpinEdit1->setEnabled(RadioButton3->isChecked());
  Modified = true;
}

void TForm_Parameters::SetGroupEnabled(QGroupBox* group, bool enabled) {
  // Disables the group and then each direct child widget and toolbar action one by one. The title
  // takes the form's active or disabled text colour.
  group->setEnabled(enabled);
  QPalette pal = group->palette();
  pal.setColor(QPalette::WindowText, palette().color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  group->setPalette(pal);
  for (QObject* child : group->children()) {
    if (auto* w = qobject_cast<QWidget*>(child)) w->setEnabled(enabled);
    if (auto* tb = qobject_cast<QToolBar*>(child))
      for (QAction* a : tb->actions()) a->setEnabled(enabled);
  }
  // The test buttons depend on their group being enabled, so they are recomputed here.
  UpdateTestButtons();
}

void TForm_Parameters::CheckBox1Click() {
  // The FTP group and the FTP password edit's colour both follow CheckBox1.
  SetGroupEnabled(GroupBox3, CheckBox1->isChecked());
  SetEditColour(AdvMaskEdit1, CheckBox1->isChecked());
  Modified = true;
}

void TForm_Parameters::CheckBox4Click() {
  SetGroupEnabled(GroupBox4, CheckBox4->isChecked());
  // The method list needs both the e-mail box and the TLS box ticked.
  const bool list = CheckBox4->isChecked() && CheckBox5->isChecked();
  ComboBox1->setEnabled(list);
  SetEditColour(ComboBox1, list);
  // The password edit's colour follows the e-mail box alone.
  SetEditColour(AdvMaskEdit2, CheckBox4->isChecked());
  Modified = true;
}

void TForm_Parameters::CheckBox5Click() {
  // The method list and its colour follow the TLS box.
  ComboBox1->setEnabled(CheckBox5->isChecked());
  SetEditColour(ComboBox1, CheckBox5->isChecked());
  Modified = true;
}

// --- FTP and e-mail: profile files --------------------------------------------------

QString TForm_Parameters::ProfileFilter(int number) const {
  // The filter comes from language text. Empty text gives no filter; otherwise it is converted
  // with VclFilterToQt.
  const QString filter = Text(number);
  return filter.isEmpty() ? QString() : platform::VclFilterToQt(filter);
}

namespace {

// Starts in the program's documents folder.
QString PickProfile(QWidget* parent, const TProgramResources* res, bool save, const QString& filter,
                    const QString& ext) {
  // Save mode returns the chosen path. Open mode returns the first chosen file, and a cancelled
  // dialog returns empty text.
  platform::FileDialogRequest req;
  req.filter = filter;
  req.defaultExt = ext;
  if (res) req.initialDir = res->DocumentsDir;
  if (save) return platform::Dialogs().SaveFile(parent, req);
  const QStringList files = platform::Dialogs().OpenFiles(parent, req);
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

void TForm_Parameters::btnFtpOtworzClick() {
  const QString path = PickProfile(this, res_, false, ProfileFilter(6002), QStringLiteral("ftp"));
  if (path.isEmpty()) return;
  QStringList lines;
  QString why;
  // An unreadable file is reported with text 6028, which gets the path and the reason; the
  // controls stay as they were.
  if (!ReadProfileFile(path, lines, &why)) {
    platform::Dialogs().MessageBox(this, platform::Format(Text(6028), path, why), Caption(), platform::MsgType::Error,
                                   platform::mbOK, platform::mbOK);
    return;
  }
  AdvEdit12->setText(ProfileValue(lines, QStringLiteral("host")));
  AdvEdit13->setText(ProfileValue(lines, QStringLiteral("port")));
  AdvEdit14->setText(ProfileValue(lines, QStringLiteral("user")));
  AdvMaskEdit1->setText(ProfileValue(lines, QStringLiteral("pass")));
  // Only "1" turns passive mode on.
  const bool passive = ProfileValue(lines, QStringLiteral("pasv")) == u"1";
  // setChecked emits no clicked signal, so a changed passive flag marks the dialog modified here;
  // the edits mark it through textChanged.
  if (CheckBox3->isChecked() != passive) Modified = true;
  CheckBox3->setChecked(passive);
  AdvEdit15->setText(ProfileValue(lines, QStringLiteral("dir")));
}

void TForm_Parameters::btnFtpZapiszClick() {
  const bool withPassword = cbFtpSavePassword->isChecked();
  // Refused as OK refuses it: a pasted line break would end the value's
  // line in the file and hand the rest to another name.
  if (RefuseControlCharacters({AdvEdit12, AdvEdit13, AdvEdit14, withPassword ? AdvMaskEdit1 : nullptr, AdvEdit15}))
    return;
  // The fields are checked before the save dialog, so a refused value never leaves a file half
  // chosen.
  const QString path = PickProfile(this, res_, true, ProfileFilter(6002), QStringLiteral("ftp"));
  if (path.isEmpty()) return;
  const TProfileValues values = {
      {QStringLiteral("host"), AdvEdit12->text()},
      {QStringLiteral("port"), AdvEdit13->text()},
      {QStringLiteral("user"), AdvEdit14->text()},
      {QStringLiteral("pass"), withPassword ? AdvMaskEdit1->text() : QString()},
      {QStringLiteral("pasv"), CheckBox3->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("dir"), AdvEdit15->text()},
  };
  QString why;
  // A failed write is reported with text 6029, the path and the reason.
  if (!WriteProfileFile(path, values, withPassword, &why))
    platform::Dialogs().MessageBox(this, platform::Format(Text(6029), path, why), Caption(), platform::MsgType::Error,
                                   platform::mbOK, platform::mbOK);
}

void TForm_Parameters::btnEMailOtworzClick() {
  const QString path = PickProfile(this, res_, false, ProfileFilter(6007), QStringLiteral("smtp"));
  if (!path.isEmpty()) {
    QStringList lines;
    QString why;
    if (ReadProfileFile(path, lines, &why)) {
      AdvEdit16->setText(ProfileValue(lines, QStringLiteral("host")));
      // A missing or non-numeric port becomes 25. For example, "abc" shows as "25".
      AdvEdit17->setText(QString::number(platform::StrToIntDef(ProfileValue(lines, QStringLiteral("port")), 25)));
      CheckBox5->setChecked(ProfileValue(lines, QStringLiteral("ssltls")) == u"1");
      const int method = platform::StrToIntDef(ProfileValue(lines, QStringLiteral("sslmethod")), 0);
      // A method outside the four entries leaves the list without a selection.
      ComboBox1->setCurrentIndex(method >= 0 && method < ComboBox1->count() ? method : -1);
      AdvEdit18->setText(ProfileValue(lines, QStringLiteral("user")));
      AdvMaskEdit2->setText(ProfileValue(lines, QStringLiteral("pass")));
      AdvEdit19->setText(ProfileValue(lines, QStringLiteral("email")));
      // The TLS box was set with setChecked, so the method list's enabling is refreshed by hand.
      CheckBox5Click();
    } else {
      platform::Dialogs().MessageBox(this, platform::Format(Text(6028), path, why), Caption(),
                                     platform::MsgType::Error, platform::mbOK, platform::mbOK);
    }
  }
  // Marks the dialog modified on every path once the file dialog has been shown.
  Modified = true;
}

void TForm_Parameters::btnEMailZapiszClick() {
  const bool withPassword = cbEMailSavePassword->isChecked();
  // The same line-break check as the FTP save, with the password checked only when it will be
  // written.
  if (RefuseControlCharacters({AdvEdit16, AdvEdit17, AdvEdit18, withPassword ? AdvMaskEdit2 : nullptr, AdvEdit19}))
    return;
  const QString path = PickProfile(this, res_, true, ProfileFilter(6007), QStringLiteral("smtp"));
  if (path.isEmpty()) return;
  const TProfileValues values = {
      {QStringLiteral("host"), AdvEdit16->text()},
      {QStringLiteral("port"), AdvEdit17->text()},
      {QStringLiteral("ssltls"), CheckBox5->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
      {QStringLiteral("sslmethod"), QString::number(ComboBox1->currentIndex())},
      {QStringLiteral("user"), AdvEdit18->text()},
      {QStringLiteral("pass"), withPassword ? AdvMaskEdit2->text() : QString()},
      {QStringLiteral("email"), AdvEdit19->text()},
  };
  QString why;
  if (!WriteProfileFile(path, values, withPassword, &why))
    platform::Dialogs().MessageBox(this, platform::Format(Text(6029), path, why), Caption(), platform::MsgType::Error,
                                   platform::mbOK, platform::mbOK);
}

// --- FTP and e-mail: connection tests -------------------------------------------------

bool TForm_Parameters::TestRunning() const { return NetTest && NetTest->Running(); }

// Does nothing while the test actions do not exist yet.
void TForm_Parameters::UpdateTestButtons() {
  // One test at a time; a finished test gives the buttons back to their groups.
  if (!btnFtpTest || !btnEMailTest) return;
  // A button is enabled only while no test runs and its group is enabled.
  btnFtpTest->setEnabled(!TestRunning() && GroupBox3->isEnabled());
  btnEMailTest->setEnabled(!TestRunning() && GroupBox4->isEnabled());
}

QString TForm_Parameters::CheckMessage(const TNetCheck& check) const {
  // Maps each check fault to its language text. ControlCharacters and MethodNotOffered insert the
  // field the check names.
  switch (check.fault) {
    case TNetFault::None: return QString();
    case TNetFault::NoHost: return Text(6020);
    case TNetFault::BadHost: return Text(6021);
    case TNetFault::BadPort: return Text(6022);
    case TNetFault::ControlCharacters: return platform::Format(Text(6023), check.field);
    case TNetFault::BadAddress: return Text(6024);
    case TNetFault::MethodNotOffered: return platform::Format(Text(6025), check.field);
    case TNetFault::NoMethod: return Text(6026);
  }
  return QString();
}

void TForm_Parameters::StartTestLog(QPlainTextEdit* memo, int first, int hyphens) {
  // Starts a test log: busy cursor, cleared memo, title text and a rule line.
  setCursor(Qt::BusyCursor);
  memo->clear();
  testMemo_ = memo;
  // The hyphen count is kept so that FailTest and TestFinished close the log with a rule of the
  // same length.
  testHyphens_ = hyphens;
  TestLine(Text(first));
  TestLine(QString(hyphens, u'-'));
  // Paints at once, so the header is visible before the checks and the job start run.
  memo->repaint();
}

void TForm_Parameters::TestLine(const QString& line) {
  if (!testMemo_) return;
  // Lines that arrive with no test log are dropped.
  QString shown = line;
  // The server never gets the password back to us in its replies, but should
  // one echo it, it stays out of the log.
  if (testSecret_.size() >= 3) shown.replace(testSecret_, QStringLiteral("****"));
  // The password is replaced by "****" only when it has at least three characters; "ab" would stay
  // as typed.
  testMemo_->appendPlainText(shown);
}

void TForm_Parameters::FailTest(const QString& message, bool beep) {
  // Beeps unless the caller is ending an aborted test.
  if (beep) platform::Dialogs().Beep();
  // The library's note of the fault is often the very reason it returns
  // (a refused certificate): the reason then stands once in the log.
  const QStringList logged = testMemo_ ? testMemo_->toPlainText().split(u'\n') : QStringList();
  // Compares whole log lines, so the message is added only if no line already equals it.
  if (!logged.contains(message)) TestLine(message);
  TestLine(QString(testHyphens_, u'-'));
  // The FTP log gets text 6004 before its closing text; the e-mail log does not.
  if (testMemo_ == Memo1) TestLine(Text(6004));
  // The closing failure text is 6006 for FTP and 6016 for e-mail.
  TestLine(Text(testMemo_ == Memo1 ? 6006 : 6016));
  // Clears the password and the busy cursor, and gives the test buttons back.
  testSecret_.clear();
  unsetCursor();
  UpdateTestButtons();
}

void TForm_Parameters::TestStage(TNetStage stage) {
  // Only the e-mail log shows stages: Connected gives text 6012, Sending 6013, and any other stage
  // 6014.
  if (testMemo_ != Memo2) return;
  TestLine(Text(stage == TNetStage::Connected ? 6012 : stage == TNetStage::Sending ? 6013 : 6014));
}

void TForm_Parameters::TestFinished(bool ok, bool aborted, const QString& error) {
  // A failed run goes to FailTest. An aborted run logs text 6027 in place of the runner's error.
  if (!ok) {
    // A test stopped by closing the dialog ends without the failure beep.
    FailTest(aborted ? Text(6027) : error, !aborted);
    return;
  }
  TestLine(QString(testHyphens_, u'-'));
  if (testMemo_ == Memo1) TestLine(Text(6004));
  // The closing success text is 6005 for FTP and 6015 for e-mail, after the same rule and FTP line
  // as a failure.
  TestLine(Text(testMemo_ == Memo1 ? 6005 : 6015));
  testSecret_.clear();
  unsetCursor();
  UpdateTestButtons();
}

void TForm_Parameters::btnFtpTestClick() {
  // A second click while a test runs is ignored.
  if (TestRunning()) return;
  // The FTP log's rule is 39 hyphens; the e-mail log's is 19.
  StartTestLog(static_cast<QPlainTextEdit*>(Memo1), 6003, 39);
  TFtpSettings s;
  s.host = AdvEdit12->text();
  s.port = AdvEdit13->text();
  s.user = AdvEdit14->text();
  s.password = AdvMaskEdit1->text();
  s.passive = CheckBox3->isChecked();
  s.dir = AdvEdit15->text();
  // The password is kept before anything is logged, so every later line is masked.
  testSecret_ = s.password;
  const TNetCheck check = CheckFtpSettings(s);
  // A settings fault ends the test in the log before any connection is tried.
  if (!check.ok()) return FailTest(CheckMessage(check));
  TNetJob job;
  PrepareFtpJob(s, job);
  NetTest->Start(job);
  // Start makes TestRunning true, so both test buttons are disabled until Finished.
  UpdateTestButtons();
}

void TForm_Parameters::btnEMailTestClick() {
  if (TestRunning()) return;
  StartTestLog(static_cast<QPlainTextEdit*>(Memo2), 6010, 19);
  TMailSettings s;
  s.host = AdvEdit16->text();
  s.port = AdvEdit17->text();
  s.tls = CheckBox5->isChecked();
  s.sslMethod = ComboBox1->currentIndex();
  s.user = AdvEdit18->text();
  s.password = AdvMaskEdit2->text();
  s.address = AdvEdit19->text();
  testSecret_ = s.password;
  const TNetCheck check = CheckMailSettings(s);
  if (!check.ok()) return FailTest(CheckMessage(check));
  QString title = platform::TApplication::Instance().Title();
  // An empty application title becomes "OfferDesk" in the test message.
  if (title.isEmpty()) title = QStringLiteral("OfferDesk");
  const QByteArray message = BuildTestMessage(title, s.address, Text(6008), Text(6009));
  TNetJob job;
  QString why;
  // TlsCaFile, when set, is trusted beside the system's certificates. A job that cannot be
  // prepared fails with text 6030 and the reason.
  if (!PrepareMailJob(s, res_ ? res_->TlsCaFile : QString(), message, job, &why))
    return FailTest(platform::Format(Text(6030), why));
  // Text 6011 is logged just before the runner starts.
  TestLine(Text(6011));
  NetTest->Start(job);
  UpdateTestButtons();
}

void TForm_Parameters::ShowPreviewPicture(QWidget* control) {
  QString name;
  // The spin box value gives a two-digit name: 7 gives "RPanel07.png". CheckBox15 picks the 3/4
  // frame or the full frame, and any other control or null gives an empty name.
  if (control && control == AdvSpinEdit2) name = QStringLiteral("RPanel%1.png").arg(AdvSpinEdit2->value(), 2, 10, QLatin1Char('0'));
  else if (control && control == CheckBox15)
    name = CheckBox15->isChecked() ? QStringLiteral("PhotoFrame34.png") : QStringLiteral("PhotoFrameFull.png");
  // The same picture is not loaded twice; hovering back and forth keeps it.
  if (name == PreviewName) return;
  PreviewName = name;
  Image2->clear();
  // An empty name only clears the preview.
  if (name.isEmpty()) return;
  const QString path = platform::ProgramFolder() + QStringLiteral("ImgOD/") + name;
  QPixmap picture;
  // A missing or unreadable file leaves the preview blank.
  if (QFile::exists(path) && picture.load(path)) Image2->setPixmap(picture);
}

bool TForm_Parameters::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Repaints the tree so its selection switches between sky blue and grey.
  if (watched == TreeView1 && (type == QEvent::FocusIn || type == QEvent::FocusOut)) TreeView1->viewport()->update();
  // The update is deferred to a zero-delay timer, so it runs once the focus change has finished
  // and hasFocus reports the new state.
  if (watched == AdvEdit11 && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
    // The placeholder buttons are not focusable, so clicking one does not
    // move the focus out of the edit.
    QTimer::singleShot(0, this, [this] { AdvEdit11_OnEnterExit(); });
  }
  // Scrolling and key releases restart the 50 ms repaint timer.
  if (watched == ParamCheckList1 && (type == QEvent::Wheel || type == QEvent::KeyRelease))
    timerParamCheckList1_Refresh->start();
  // Entering a check box or radio button sets its hover colour and shows its preview; a spin box
  // shows only the preview. Leaving passes null, which clears the preview.
  if (type == QEvent::Enter || type == QEvent::Leave) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (qobject_cast<QCheckBox*>(watched) || qobject_cast<QRadioButton*>(watched)) {
      HoverColour(w, type == QEvent::Enter);
      ShowPreviewPicture(type == QEvent::Enter ? w : nullptr);
    } else if (qobject_cast<QSpinBox*>(watched)) {
      ShowPreviewPicture(type == QEvent::Enter ? w : nullptr);
    }
  }
  // The filter never consumes an event; everything goes on to the base form.
  return platform::TForm::eventFilter(watched, event);
}

// --- order steps and function switches ---------------------------------------------

void TForm_Parameters::UpdateStepButtons() {
  // Each position button shows the caption of its step's current place, top or bottom.
  for (int i = 0; i < 3; ++i)
    StepPositionButtons[i]->setText(StepTextAtBottom[i] ? pmTextAtPageBottom->text() : pmTextAtPageTop->text());
}

void TForm_Parameters::SetStepPosition(int step, bool atBottom) {
  // Only a real change marks the dialog modified.
  if (StepTextAtBottom[step] != atBottom) Modified = true;
  StepTextAtBottom[step] = atBottom;
  UpdateStepButtons();
}

void TForm_Parameters::EditStepText(int step) {
  // Without the HTML editor window, nothing happens.
  if (!Form_EditHtmlText) return;
  Form_EditHtmlText->EditHtml(platform::JoinLinesCRLF(StepLabels[step]->HtmlText()));
  // Anything but OK in the editor leaves the step text unchanged.
  if (Form_EditHtmlText->ModalResult() != platform::mrOk) return;
  const QStringList edited = Form_EditHtmlText->HTMLabel1->HtmlText();
  // The editor's HTMLabel1 holds the result. Modified is set only when the lines differ from the
  // current text.
  if (edited != StepLabels[step]->HtmlText()) Modified = true;
  StepLabels[step]->SetHtmlText(edited);
}

void TForm_Parameters::LoadFunctionList() {
  // Reads FunctionsOnOff.txt from the program's Lang folder, one row per line, each checked at
  // first. A missing or unreadable file gives an empty list, and the heading indices are then all
  // skipped.
  ParamCheckList1->clear();
  QStringList lines;
  const QString path = platform::ProgramFolder() + QStringLiteral("Lang/FunctionsOnOff.txt");
  if (QFile::exists(path) && platform::ReadTextLines(path, lines)) {
    for (const QString& line : lines) {
      auto* item = new QListWidgetItem(line, ParamCheckList1);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
      // The plain line is kept in kLineRole as well as shown as the text.
      item->setData(kLineRole, line);
    }
  }
  for (const int index : kHeaderLines) MakeHeaderRow(index);
}

void TForm_Parameters::MakeHeaderRow(int index) {
  // An index past the list's end is skipped, so a short file causes no error.
  if (index >= ParamCheckList1->count()) return;
  QListWidgetItem* item = ParamCheckList1->item(index);
  const QString line = item->data(kLineRole).toString();
  // The display text becomes markup, but the heading delegate paints the kLineRole text and
  // ignores this string.
  item->setText(QStringLiteral("<p bgcolor=\"clLime\" bgcolorto=\"clWhite\"><IMG src=\"idx:17\"><b>") + line +
                QStringLiteral("</b></p>"));
  item->setData(kHeaderRole, true);
  // Headings are drawn without a check box; their check state is kept but
  // never shown or stored.
  item->setFlags(Qt::ItemIsEnabled);
  // Removing the check-state data hides the heading's check box.
  item->setData(Qt::CheckStateRole, QVariant());
}

}  // namespace offerdesk

/*
 * Main window of the scenario editor: builds the actions, menus, tree, three stacked pages
 * (information, layout list, one large layout) and status bar, then keeps them in step with the
 * XML document XMLDoc1. Loading or creating a document resets Nodes and refills the info page, the
 * list, the tree, the panel, the texts and the picture in a fixed order. Control edits write back
 * to the document's nodes and set Modified, but only while ControlsLoaded is true, so filling the
 * controls writes nothing. The tree's current node picks the page. Right-clicks on the tree, list
 * or large view reach aDeleteLayoutExecute through PopupDeleteMenu, which records their source.
 */
#include "layoutplanner/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QSpinBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "common/pictures.h"
#include "layoutplanner/infopanel/infowidgets.h"
#include "layoutplanner/groupview/rangeslider.h"
#include "platform/ui/imagelist.h"
#include "layoutplanner/render/Unit_errorlist.h"
#include "layoutplanner/albumimport/Unit_import.h"
#include "layoutplanner/render/Unit_pagelayout.h"
#include "layoutplanner/lproutines.h"
#include "layoutplanner/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/inifile.h"
#include "platform/ui/statusbar.h"
#include "platform/text/textfile.h"

namespace layoutplanner {

// Set by the constructor; the destructor clears it only while it still points at that instance.
TForm1* Form1 = nullptr;

namespace {

// Ini section that holds the three folders.
const QString kSection = QStringLiteral("Katalogi");

template <typename... A>
QString LT(int number, const A&... args) {
  return common::LangText(number, args...);
}

// "Name|*.ext|Name|*.ext" as the dialogs hold it by default, in the form Qt's
// dialogs take ("Name (*.ext);;..."). Qt reads the patterns from the last
// brackets, so a name that shows its patterns gets them replaced by the real
// ones; "*.*" means every file, also one without a point.
QString QtFilter(const QString& vclFilter) {
  const QStringList parts = vclFilter.split(u'|');
  QStringList out;
  // Parts come as name/pattern pairs; a last name without patterns is dropped. Example:
  // "Scenariusze (*.scenar)|*.scenar|Wszystkie pliki (*.*)|*.*" becomes "Scenariusze
  // (*.scenar);;Wszystkie pliki (*)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    // Several patterns split on ';' end up space-separated in the brackets: "*.png;*.jpg" gives
    // "(*.png *.jpg)".
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns)
      if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
    QString name = parts[i].trimmed();
    if (name.endsWith(u')')) {
      const qsizetype open = name.lastIndexOf(u'(');
      // A '(' at position 0 is not cut, so a name that is only brackets stays whole.
      if (open > 0) name = name.left(open).trimmed();
    }
    out << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return out.join(QStringLiteral(";;"));
}

// Tree nodes keep their picture index here: 0 information, 1 layouts,
// 2..4 a layout of range A, B or C.
constexpr int kImageRole = Qt::UserRole + 1;

// Null gives -1; an item without the role reads as 0, the same as the information node.
int NodeImage(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toInt() : -1; }

// Selected tree nodes: light blue while the tree has the focus, grey otherwise.
class TTreeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The selection background is painted here, and the Selected and HasFocus flags are cleared so
  // the style draws neither its own highlight nor a focus frame.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    if (opt.state & QStyle::State_Selected) {
      const bool focused = opt.widget && opt.widget->hasFocus();
      painter->fillRect(opt.rect, focused ? QColor(166, 202, 240) : QColor(204, 204, 204));
      opt.state &= ~QStyle::State_Selected;
    }
    opt.state &= ~QStyle::State_HasFocus;
    const bool enabled = opt.state & QStyle::State_Enabled;
    // The text takes the active WindowText colour, or the disabled PlaceholderText colour for a
    // disabled item, in every colour group.
    opt.palette.setColor(QPalette::Text, opt.palette.color(enabled ? QPalette::Active : QPalette::Disabled,
                                                           enabled ? QPalette::WindowText : QPalette::PlaceholderText));
    QStyledItemDelegate::paint(painter, opt, index);
  }
};

// The layout list: selected rows in a gradient (blue with the focus, grey
// without), the range cells keep their colour, thumbnails stand centred.
class TGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt(option);
    // Fills opt.text (and the rest of the option) from the model; without it the text drawn below
    // would be empty.
    initStyleOption(&opt, index);
    const bool selected = opt.state & QStyle::State_Selected;
    // Column 0 gets its own background and centred black text and no selection gradient, so a
    // selected row keeps the A, B or C colour.
    if (index.column() == 0) {
      const QVariant bg = index.data(Qt::BackgroundRole);
      if (bg.isValid()) painter->fillRect(opt.rect, bg.value<QBrush>());
      painter->setPen(Qt::black);
      painter->drawText(opt.rect, Qt::AlignCenter, opt.text);
      return;
    }
    if (selected) {
      const bool focused = opt.widget && opt.widget->hasFocus();
      QLinearGradient g(opt.rect.topLeft(), opt.rect.bottomLeft());
      g.setColorAt(0, focused ? QColor(206, 225, 247) : QColor(226, 226, 226));
      g.setColorAt(1, focused ? QColor(166, 202, 240) : QColor(202, 202, 202));
      painter->fillRect(opt.rect, g);
    }
    const QVariant deco = index.data(Qt::DecorationRole);
    if (deco.canConvert<QPixmap>() && !deco.value<QPixmap>().isNull()) {
      const QPixmap pm = deco.value<QPixmap>();
      const QRect r(QPoint(0, 0), pm.size());
      // Centres without scaling: a 130×90 cell at (0,0) has centre (64,44), a 120×80 pixmap has
      // centre (59,39), so the pixmap moves by (5,5).
      painter->drawPixmap(r.translated(opt.rect.center() - r.center()), pm);
      return;
    }
    painter->setPen(opt.palette.color(QPalette::Text));
    painter->drawText(opt.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, opt.text);
  }
};

// A small picture of the tree: a page (information), a stack of pages
// (layouts) or a page marked with its range letter in the range's colour.
QPixmap TreePicture(int image) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  if (image == 0) {
    p.setPen(QColor(40, 90, 160));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(40, 90, 160), 2));
    p.drawLine(QPointF(8, 7), QPointF(8, 12));
    p.drawPoint(QPointF(8, 4.5));
  } else if (image == 1) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(QRectF(4.5, 1.5, 10, 11));
    p.drawRect(QRectF(1.5, 3.5, 10, 11));
  } else {
    static const QColor kColours[] = {QColor(255, 170, 170), QColor(170, 255, 170), QColor(170, 170, 255)};
    p.setPen(QColor(90, 90, 90));
    // The three colours for pictures 2, 3 and 4 are the ones RangeColour gives A, B and C.
    p.setBrush(kColours[std::clamp(image - 2, 0, 2)]);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(u'A' + (image - 2))));
  }
  return pm;
}

QColor RangeColour(const QString& letter) {
  if (letter == QStringLiteral("A")) return QColor(255, 170, 170);
  if (letter == QStringLiteral("B")) return QColor(170, 255, 170);
  // Any other letter, the empty one included, gets the C colour.
  return QColor(170, 170, 255);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction; the form's create handler runs at the end

TForm1::TForm1(TProgramResources& res) : platform::TForm(QStringLiteral("Form1"), 1000), res_(res) {
  // Set before any view is built.
  Form1 = this;
  SetCaption(QStringLiteral("Layout Planner 2"));
  resize(1100, 720);

  // Order matters: the menus and tool bar take the actions, and BuildWindow places MainMenu1 and
  // ToolBar1 and creates StatusBar1, which is used further down.
  BuildActions();
  BuildMenus();
  BuildWindow();

  // A single-shot 500 ms timer: eventFilter restarts it on each resize of the large view, so the
  // layout is drawn again only after 500 ms without a resize.
  timerPokazDuzyUklad = new QTimer(this);
  timerPokazDuzyUklad->setObjectName(QStringLiteral("timerPokazDuzyUklad"));
  timerPokazDuzyUklad->setInterval(500);
  timerPokazDuzyUklad->setSingleShot(true);
  connect(timerPokazDuzyUklad, &QTimer::timeout, this, [this] { timerPokazDuzyUkladTimer(); });

  // FormCreate. Qt draws with its own painter: nothing to start here.
  StatusBar1->SetPanelText(0, platform::Application().Title() + QStringLiteral("  (") +
                                  QStringLiteral(VANTOR_VERSION) + u')');
  // ReadSettings later replaces this with the ini value, using the same default.
  ScenarioDir = res_.DataFolder + QStringLiteral("Scenarios/");
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildActions() {
  ActionList1 = new QObject(this);
  ActionList1->setObjectName(QStringLiteral("ActionList1"));
  QStyle* st = style();
  auto make = [&](const char* name, const QString& caption, const QString& hint, QStyle::StandardPixmap icon,
                  const QKeySequence& key) {
    // An empty hint passes the caption in its place as the third argument.
    QAction* a = platform::NewAction(ActionList1, st, name, caption, hint.isEmpty() ? caption : hint, hint, icon);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      // Fires anywhere in this window, but not in other windows.
      a->setShortcutContext(Qt::WindowShortcut);
    }
    addAction(a);  // shortcuts work whether or not a menu shows the action
    return a;
  };
  aScenarioNew = make("aScenarioNew", QStringLiteral("New"), QStringLiteral("New scenario"), QStyle::SP_FileIcon,
                      QKeySequence(Qt::CTRL | Qt::Key_N));
  aScenarioOpen = make("aScenarioOpen", QStringLiteral("Open"), QStringLiteral("Open scenario"),
                       QStyle::SP_DialogOpenButton, QKeySequence(Qt::CTRL | Qt::Key_O));
  aScenarioSave = make("aScenarioSave", QStringLiteral("Save"), QStringLiteral("Save scenario"),
                       QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
  aScenarioSaveAs = make("aScenarioSaveAs", QStringLiteral("Save as..."), QString(), QStyle::SP_CustomBase,
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  aClose = make("aClose", QStringLiteral("Close"), QString(), QStyle::SP_DialogCloseButton,
                QKeySequence(Qt::ALT | Qt::Key_F4));
  aImport = make("aImport", QStringLiteral("Import"), QStringLiteral("Import from album"), QStyle::SP_ArrowDown,
                 QKeySequence(Qt::CTRL | Qt::Key_I));
  aErrors = make("aErrors", QStringLiteral("Errors"), QStringLiteral("Show errors"), QStyle::SP_MessageBoxWarning,
                 QKeySequence());
  aDeleteLayout = make("aDeleteLayout", QStringLiteral("Delete layout"), QString(), QStyle::SP_TrashIcon,
                       QKeySequence());
  aTranslator = make("aTranslator", QString(), QString(), QStyle::SP_CustomBase,
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F9));
  // Hidden, so it is reached only through its key combination.
  aTranslator->setVisible(false);

  // Errors in the handlers go on to the application's error box.
  connect(aScenarioNew, &QAction::triggered, this, [this] { aScenarioNewExecute(); });
  connect(aScenarioOpen, &QAction::triggered, this, [this] { aScenarioOpenExecute(); });
  connect(aScenarioSave, &QAction::triggered, this, [this] { aScenarioSaveExecute(); });
  connect(aScenarioSaveAs, &QAction::triggered, this, [this] { aScenarioSaveAsExecute(); });
  connect(aClose, &QAction::triggered, this, [this] { aCloseExecute(); });
  connect(aImport, &QAction::triggered, this, [this] { aImportExecute(); });
  connect(aErrors, &QAction::triggered, this, [this] { aErrorsExecute(); });
  connect(aDeleteLayout, &QAction::triggered, this, [this] { aDeleteLayoutExecute(); });
  connect(aTranslator, &QAction::triggered, this, [this] { aTranslatorExecute(); });
}

void TForm1::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  File1 = MainMenu1->addMenu(QStringLiteral("File"));
  File1->setObjectName(QStringLiteral("File1"));
  File1->addAction(aScenarioNew);
  File1->addAction(aScenarioOpen);
  File1->addAction(aScenarioSave);
  File1->addAction(aScenarioSaveAs);
  File1->addSeparator();
  File1->addAction(aClose);
  Tools1 = MainMenu1->addMenu(QStringLiteral("Tools"));
  Tools1->setObjectName(QStringLiteral("Tools1"));
  Tools1->addAction(aImport);
  Tools1->addAction(aErrors);

  popmenuZapisz = new QMenu(this);
  popmenuZapisz->setObjectName(QStringLiteral("popmenuZapisz"));
  popmenuZapisz->addAction(aScenarioSaveAs);
  // Opened by PopupDeleteMenu for the tree, the list and the large view alike.
  popmenuUsunLayout = new QMenu(this);
  popmenuUsunLayout->setObjectName(QStringLiteral("popmenuUsunLayout"));
  popmenuUsunLayout->addAction(aDeleteLayout);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar1->setIconSize(QSize(24, 24));
  ToolBar1->setMovable(false);
  ToolBar1->addAction(aScenarioNew);
  ToolBar1->addAction(aScenarioOpen);
  ToolBar1->addAction(aScenarioSave);
  // The tool bar's button for Save becomes a split button whose arrow opens popmenuZapisz;
  // widgetForAction may give null, hence the check.
  tbSave = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(aScenarioSave));
  if (tbSave) {
    tbSave->setObjectName(QStringLiteral("tbSave"));
    tbSave->setMenu(popmenuZapisz);
    tbSave->setPopupMode(QToolButton::MenuButtonPopup);
  }
  ToolBar1->addSeparator();
  ToolBar1->addAction(aImport);
  ToolBar1->addAction(aErrors);
  ToolBar1->addSeparator();
}

void TForm1::BuildWindow() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The menu bar goes above everything else in the layout.
  layout->setMenuBar(MainMenu1);
  layout->addWidget(ToolBar1);

  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setChildrenCollapsible(false);

  TreeView1 = new QTreeWidget(Splitter1);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setHeaderHidden(true);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Several layout nodes can be selected and deleted together.
  TreeView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  TreeView1->setMinimumWidth(120);
  TreeView1->setItemDelegate(new TTreeDelegate(TreeView1));
  // Item views get their mouse presses on the viewport, hence the filter there; the filter on the
  // tree itself catches its focus changes.
  TreeView1->viewport()->installEventFilter(this);
  TreeView1->installEventFilter(this);
  BuildTreeImages();
  // FillScenarioTree, RefreshLayoutNodes and aDeleteLayoutExecute block this signal while they
  // rebuild, and call TreeView1Change themselves.
  connect(TreeView1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now, QTreeWidgetItem*) { TreeView1Change(now); });

  AdvPageControl1 = new QStackedWidget(Splitter1);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  tsInfo = BuildInfoPage();
  tsGroup = BuildGroupPage();
  tsLayout = BuildLayoutPage();
  tsNone = new QWidget();
  tsNone->setObjectName(QStringLiteral("tsNone"));
  // ShowPage switches by widget, so the order of the pages does not matter.
  for (QWidget* page : {tsInfo, tsGroup, tsLayout, tsNone}) AdvPageControl1->addWidget(page);
  AdvPageControl1->setCurrentWidget(tsNone);

  Splitter1->addWidget(TreeView1);
  Splitter1->addWidget(AdvPageControl1);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  // Only the right pane grows with the window, because of the stretch factors above.
  Splitter1->setSizes({220, 880});
  layout->addWidget(Splitter1, 1);

  StatusBar1 = new platform::TStatusBar(QStringLiteral("StatusBar1"), this);
  StatusBar1->AddPanel(220);
  StatusBar1->AddPanel(130);
  StatusBar1->AddPanel(120);
  StatusBar1->AddPanel(0);
  // Panel 1 holds this fixed label; ShowALModel writes the model into panel 2.
  StatusBar1->SetPanelText(1, QStringLiteral("AlbumLayoutModel:"));
  StatusBar1->setSizeGripEnabled(true);
  layout->addWidget(StatusBar1);
}

QWidget* TForm1::BuildInfoPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tsInfo"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);
  GradientLabel1 = new QLabel(QStringLiteral("Information"), page);
  GradientLabel1->setObjectName(QStringLiteral("GradientLabel1"));
  GradientLabel1->setStyleSheet(QStringLiteral(
      "QLabel { font-weight: bold; padding: 3px; color: #1f3c66;"
      " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #c8dcf5, stop:1 palette(window)); }"));
  v->addWidget(GradientLabel1);

  AdvPageControl2 = new QTabWidget(page);
  AdvPageControl2->setObjectName(QStringLiteral("AdvPageControl2"));
  // Fixed height, so the preview below takes all the extra space.
  AdvPageControl2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

  // Name and description with their fonts and alignments.
  tsNameDesc = new QWidget();
  tsNameDesc->setObjectName(QStringLiteral("tsNameDesc"));
  auto* g1 = new QGridLayout(tsNameDesc);
  edInfoPanelName = new QLineEdit(tsNameDesc);
  edInfoPanelName->setObjectName(QStringLiteral("edInfoPanelName"));
  mddInfoPanelDesc = new TMemoDropDown(QStringLiteral("mddInfoPanelDesc"), tsNameDesc);
  auto* l1 = new QLabel(QStringLiteral("Name:"), tsNameDesc);
  l1->setObjectName(QStringLiteral("lblInfoPanelName"));
  auto* l2 = new QLabel(QStringLiteral("Description:"), tsNameDesc);
  l2->setObjectName(QStringLiteral("lblInfoPanelDesc"));
  ToolButton5 = new QToolButton(tsNameDesc);
  ToolButton5->setObjectName(QStringLiteral("ToolButton5"));
  ToolButton5->setText(QStringLiteral("Font"));
  ToolButton5->setToolTip(QStringLiteral("Font of the name"));
  ToolButton6 = new QToolButton(tsNameDesc);
  ToolButton6->setObjectName(QStringLiteral("ToolButton6"));
  ToolButton6->setText(QStringLiteral("Font"));
  ToolButton6->setToolTip(QStringLiteral("Font of the description"));
  // Index 0–2 is stored as NameAlign, 0–8 as DescAlign; DescriptionHtml reads the first letter of
  // the second selector's value.
  AdvToolSelector1 = new TToolSelector(QStringLiteral("AdvToolSelector1"), {"L", "C", "R"}, tsNameDesc);
  AdvToolSelector2 = new TToolSelector(QStringLiteral("AdvToolSelector2"),
                                       {"LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB"}, tsNameDesc);
  g1->addWidget(l1, 0, 0);
  g1->addWidget(edInfoPanelName, 0, 1);
  g1->addWidget(ToolButton5, 0, 2);
  g1->addWidget(AdvToolSelector1, 0, 3);
  g1->addWidget(l2, 1, 0);
  g1->addWidget(mddInfoPanelDesc, 1, 1);
  g1->addWidget(ToolButton6, 1, 2);
  g1->addWidget(AdvToolSelector2, 1, 3);
  g1->setColumnStretch(1, 1);
  g1->setRowStretch(2, 1);
  AdvPageControl2->addTab(tsNameDesc, QStringLiteral("Name, description"));

  // Place, size and colour of the panel.
  tsPanelInfo = new QWidget();
  tsPanelInfo->setObjectName(QStringLiteral("tsPanelInfo"));
  auto* g2 = new QGridLayout(tsPanelInfo);
  ComboBoxEx1 = new QComboBox(tsPanelInfo);
  ComboBoxEx1->setObjectName(QStringLiteral("ComboBoxEx1"));
  // The order matches PlaceInfoPanel's position numbers: 0–2 top, 3–5 centre, 6–8 bottom, each
  // left, centre, right.
  ComboBoxEx1->addItems({"TopLeft", "TopCenter", "TopRight", "CenterLeft", "CenterCenter", "CenterRight",
                         "BottomLeft", "BottomCenter", "BottomRight"});
  auto* l3 = new QLabel(QStringLiteral("Position:"), tsPanelInfo);
  l3->setObjectName(QStringLiteral("lblInfoPanelPosition"));
  auto spin = [&](const char* name, const char* label, const char* labelName, int maximum) {
    auto* sp = new QSpinBox(tsPanelInfo);
    sp->setObjectName(QString::fromLatin1(name));
    sp->setRange(0, maximum);
    auto* l = new QLabel(QString::fromLatin1(label), tsPanelInfo);
    l->setObjectName(QString::fromLatin1(labelName));
    return std::make_pair(l, sp);
  };
  auto [lx, sx] = spin("seInfoPanelMargX", "Margin X:", "lblInfoPanelMargX", 1000);
  auto [ly, sy] = spin("seInfoPanelMargY", "Margin Y:", "lblInfoPanelMargY", 1000);
  auto [lw, sw] = spin("seInfoPanelWidth", "Width:", "lblInfoPanelWidth", 1000);
  auto [lh, sh] = spin("seInfoPanelHeight", "Height:", "lblInfoPanelHeight", 1000);
  // Padding is limited to 100, the margins and size to 1000.
  auto [lp, spd] = spin("seInfoPanelPadding", "Inner margin:", "lblInfoPanelPadding", 100);
  seInfoPanelMargX = sx;
  seInfoPanelMargY = sy;
  seInfoPanelWidth = sw;
  seInfoPanelHeight = sh;
  seInfoPanelPadding = spd;
  btnInfoPanelColor = new QPushButton(QStringLiteral("Panel color"), tsPanelInfo);
  btnInfoPanelColor->setObjectName(QStringLiteral("btnInfoPanelColor"));
  g2->addWidget(l3, 0, 0);
  g2->addWidget(ComboBoxEx1, 0, 1);
  g2->addWidget(lp, 0, 2);
  g2->addWidget(seInfoPanelPadding, 0, 3);
  g2->addWidget(btnInfoPanelColor, 0, 4);
  g2->addWidget(lx, 1, 0);
  g2->addWidget(seInfoPanelMargX, 1, 1);
  g2->addWidget(ly, 1, 2);
  g2->addWidget(seInfoPanelMargY, 1, 3);
  g2->addWidget(lw, 2, 0);
  g2->addWidget(seInfoPanelWidth, 2, 1);
  g2->addWidget(lh, 2, 2);
  g2->addWidget(seInfoPanelHeight, 2, 3);
  g2->setColumnStretch(5, 1);
  AdvPageControl2->addTab(tsPanelInfo, QStringLiteral("Information panel"));

  // The picture and the colour behind it.
  tsPhoto = new QWidget();
  tsPhoto->setObjectName(QStringLiteral("tsPhoto"));
  auto* v3 = new QVBoxLayout(tsPhoto);
  auto* h3 = new QHBoxLayout();
  v3->addLayout(h3);
  v3->addStretch(1);
  btnSelectPhoto = new QPushButton(QStringLiteral("Select an picture"), tsPhoto);
  btnSelectPhoto->setObjectName(QStringLiteral("btnSelectPhoto"));
  btnBgColor = new QPushButton(QStringLiteral("Background color"), tsPhoto);
  btnBgColor->setObjectName(QStringLiteral("btnBgColor"));
  h3->addWidget(btnSelectPhoto);
  h3->addWidget(btnBgColor);
  h3->addStretch(1);
  AdvPageControl2->addTab(tsPhoto, QStringLiteral("Picture"));
  v->addWidget(AdvPageControl2);

  // The preview: the scenario's picture on its background colour, the panel over it.
  AdvPanel2 = new QFrame(page);
  AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
  AdvPanel2->setFrameShape(QFrame::NoFrame);
  // The panel paints its palette's Window colour, which ApplyBackgroundColor sets.
  AdvPanel2->setAutoFillBackground(true);
  auto* pv = new QVBoxLayout(AdvPanel2);
  pv->setContentsMargins(0, 0, 0, 0);
  Image1 = new TPictureBox(QStringLiteral("Image1"), AdvPanel2);
  pv->addWidget(Image1);
  // Not in a layout: PlaceInfoPanel sets its geometry, and raise keeps it above Image1.
  ASInfoPanel1 = new TInfoPanel(QStringLiteral("ASInfoPanel1"), AdvPanel2);
  ASInfoPanel1->raise();
  AdvPanel2->installEventFilter(this);
  v->addWidget(AdvPanel2, 1);

  connect(edInfoPanelName, &QLineEdit::textChanged, this, [this] { edInfoPanelNameChange(); });
  connect(mddInfoPanelDesc, &TMemoDropDown::MemoChange, this, [this] { mddInfoPanelDescMemoChange(); });
  connect(mddInfoPanelDesc, &TMemoDropDown::HeaderButtonClick, this,
          [this](int i) { mddInfoPanelDescDropDownHeaderButtonClick(i); });
  // Key presses in the description memo go through eventFilter to DescriptionKey.
  mddInfoPanelDesc->Memo()->installEventFilter(this);
  connect(ToolButton5, &QToolButton::clicked, this, [this] { ToolButton5Click(); });
  connect(ToolButton6, &QToolButton::clicked, this, [this] { ToolButton6Click(); });
  connect(AdvToolSelector1, &TToolSelector::Select, this, [this] { AdvToolSelector1Select(); });
  connect(AdvToolSelector2, &TToolSelector::Select, this, [this] { AdvToolSelector2Select(); });
  connect(ComboBoxEx1, &QComboBox::currentIndexChanged, this, [this] { PozycjaRozmiarInfoPanel_OnChange(); });
  // All six position and size controls feed one handler, which writes all six values each time.
  for (QSpinBox* sp : {seInfoPanelMargX, seInfoPanelMargY, seInfoPanelWidth, seInfoPanelHeight, seInfoPanelPadding})
    connect(sp, &QSpinBox::valueChanged, this, [this] { PozycjaRozmiarInfoPanel_OnChange(); });
  connect(btnInfoPanelColor, &QPushButton::clicked, this, [this] { btnInfoPanelColorClick(); });
  connect(btnBgColor, &QPushButton::clicked, this, [this] { btnBgColorClick(); });
  connect(btnSelectPhoto, &QPushButton::clicked, this, [this] { btnSelectPhotoClick(); });
  return page;
}

QWidget* TForm1::BuildGroupPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tsGroup"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 4, 4, 4);
  GradientLabel2 = new QLabel(QStringLiteral("Layouts"), page);
  GradientLabel2->setObjectName(QStringLiteral("GradientLabel2"));
  GradientLabel2->setStyleSheet(GradientLabel1->styleSheet());
  v->addWidget(GradientLabel2);
  AdvRangeSlider1 = new TRangeSlider(QStringLiteral("AdvRangeSlider1"), page);
  connect(AdvRangeSlider1, &TRangeSlider::Change, this, [this] { AdvRangeSlider1Change(); });
  v->addWidget(AdvRangeSlider1);
  // One row even with no layouts; FillLayoutGrid resets to one row and grows from there.
  SG1 = new QTableWidget(1, 3, page);
  SG1->setObjectName(QStringLiteral("SG1"));
  SG1->setHorizontalHeaderLabels({QStringLiteral("Gr."), QStringLiteral("Thumbnail"), QStringLiteral("Page")});
  SG1->setColumnWidth(0, 30);
  SG1->setColumnWidth(1, 130);
  SG1->setColumnWidth(2, 200);
  SG1->verticalHeader()->setVisible(false);
  // Thumbnails are drawn 8 pixels smaller than the cell: 122 by 82 with these sizes.
  SG1->verticalHeader()->setDefaultSectionSize(90);
  SG1->horizontalHeader()->setFixedHeight(22);
  SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  SG1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // ContiguousSelection, which CollectGridSelection reads as one span from the top to the bottom
  // selected row.
  SG1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  SG1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SG1->setItemDelegate(new TGridDelegate(SG1));
  SG1->installEventFilter(this);
  SG1->viewport()->installEventFilter(this);
  // Making the layout's node current switches to the layout page through TreeView1Change.
  connect(SG1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SG1DblClickCell(row); });
  v->addWidget(SG1, 1);
  return page;
}

QWidget* TForm1::BuildLayoutPage() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("tsLayout"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  GradientLabel3 = new QLabel(QStringLiteral("Layout"), page);
  GradientLabel3->setObjectName(QStringLiteral("GradientLabel3"));
  GradientLabel3->setStyleSheet(GradientLabel1->styleSheet());
  v->addWidget(GradientLabel3);
  AdvPanel3 = new QFrame(page);
  AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
  // Drawn behind Image2 as its border; PlaceLargeImage sizes it 2 pixels wider on each side.
  Shape1 = new QFrame(AdvPanel3);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setStyleSheet(QStringLiteral("background: #808080; border: 1px solid #a0a0a0;"));
  Shape1->hide();
  Image2 = new QLabel(AdvPanel3);
  Image2->setObjectName(QStringLiteral("Image2"));
  // The pixmap is stretched to Image2's size, which PlaceLargeImage sets from LargeViewRatio.
  Image2->setScaledContents(true);
  Image2->hide();
  // Image2 is watched for right-clicks, AdvPanel3 for resizes.
  Image2->installEventFilter(this);
  AdvPanel3->installEventFilter(this);
  v->addWidget(AdvPanel3, 1);
  return page;
}

void TForm1::BuildTreeImages() {
  ImageList16Scenario = new platform::TImageList(QStringLiteral("ImageList16Scenario"), 16, 16, this);
  // The list index equals the kImageRole value a node carries.
  for (int i = 0; i < 5; ++i) ImageList16Scenario->Add(TreePicture(i));
}

// ---------------------------------------------------------------------------
// Folders and settings

void TForm1::ReadSettings() {
  platform::TIniFile ini(res_.SettingsPath());
  // Missing keys fall back to the defaults given here.
  ScenarioDir =
      ini.ReadString(kSection, QStringLiteral("ScenarioDir"), res_.DataFolder + QStringLiteral("Scenarios/"));
  PhotoDir = ini.ReadString(kSection, QStringLiteral("PhotoDir"), res_.DocumentsDir);
  res_.AlbumDir = ini.ReadString(kSection, QStringLiteral("AlbumDir"), res_.DocumentsDir);
  // The colour window's settings share the same ini file when it exists.
  if (common::Form_Color) common::Form_Color->LoadColorSettings(ini);
}

void TForm1::WriteSettings() {
  platform::TIniFile ini(res_.SettingsPath());
  ini.WriteString(kSection, QStringLiteral("ScenarioDir"), ScenarioDir);
  ini.WriteString(kSection, QStringLiteral("PhotoDir"), PhotoDir);
  ini.WriteString(kSection, QStringLiteral("AlbumDir"), res_.AlbumDir);
  if (common::Form_Color) common::Form_Color->SaveColorSettings(ini);
  QString error;
  // A failed write throws; FormClose drops it.
  if (!ini.UpdateFile(&error)) throw platform::Error(error);
}

void TForm1::LoadAppIcon() {
  try {
    // Any failure leaves the icon the application already has.
    platform::LoadApplicationIcon(res_.ProgramDir + QStringLiteral("LayoutPlanner.ico"));
  } catch (...) {
  }
}

// ---------------------------------------------------------------------------
// Window events

void TForm1::FormShow() {
  try {
    ReadSettings();
    LoadAppIcon();
    OpenPictureDialog1InitialDir = PhotoDir;
    ShowPage(tsNone);
    TreeView1->clear();
    // Cleared together with the tree, because clear() deletes the items these point at.
    InfoNode = LayoutsNode = nullptr;
    edInfoPanelName->clear();
    mddInfoPanelDesc->SetText(QString());
    // Index 1 is TopCenter.
    ComboBoxEx1->setCurrentIndex(1);
    if (common::FunPublic) common::FunPublic->LoadLanguage();
    UpdateNodeTexts();
    // Menus show the actions without their pictures; the tool bar keeps them.
    for (QAction* a : ActionList1->findChildren<QAction*>()) a->setIconVisibleInMenu(false);
    UpdateCaption();
    UpdateActions();
  } catch (...) {
    // Dropped: the window opens with what it has.
  }
}

void TForm1::FormCloseQuery(bool& canClose) {
  canClose = AskSaveChanges();
  // The translator is asked only once the save question has allowed the close.
  if (canClose && res_.Translator.HasClose()) canClose = res_.Translator.MayClose();
}

void TForm1::FormClose() {
  try {
    // Stopped so the timer cannot draw a layout while the window closes.
    timerPokazDuzyUklad->stop();
    WriteSettings();
    // Drops the thumbnails; a throw from WriteSettings skips this step.
    ClearGridBitmaps();
  } catch (...) {
    // Dropped: settings that cannot be written are lost without a message.
  }
}

// ---------------------------------------------------------------------------
// Caption, actions and the question about unsaved changes

void TForm1::UpdateCaption() {
  QString text = platform::Application().Title();
  // With title T and a modified document a.scenar the caption reads "*T  -  [a.scenar]".
  if (HasDocument() && XMLDoc1.Modified()) text = u'*' + text;
  if (HasDocument()) text += QStringLiteral("  -  [") + XMLDoc1.FileName() + u']';
  SetCaption(text);
}

void TForm1::UpdateActions() {
  // Saving needs the root and a non-empty model; import needs the group node; the error list needs
  // at least one line.
  const bool canSave = HasDocument() && Nodes.Root && !ALModel.isEmpty();
  aScenarioSave->setEnabled(canSave);
  aScenarioSaveAs->setEnabled(canSave);
  aImport->setEnabled(HasDocument() && Nodes.Group);
  aErrors->setEnabled(HasDocument() && MissingFileCount() > 0);
}

// 0 when no error list window exists.
int TForm1::MissingFileCount() const { return Form_ErrorList ? Form_ErrorList->LineCount() : 0; }

bool TForm1::AskSaveChanges() {
  // No question when there is no document, no change, or no model (Save is disabled then anyway);
  // true means the caller may go on.
  if (!HasDocument() || !XMLDoc1.Modified() || ALModel.isEmpty()) return true;
  const int answer =
      platform::Dialogs().MessageBox(this, LT(1006), LT(1007), platform::MsgType::Confirmation,
                                     platform::mbYes | platform::mbNo | platform::mbCancel, platform::mbYes);
  if (answer == platform::mrCancel) return false;
  // No, or any answer other than Yes and Cancel, goes on without saving.
  if (answer != platform::mrYes) return true;
  // A save that is cancelled or fails keeps the window and the edits.
  try {
    return aScenarioSaveExecute();
  } catch (...) {
    platform::Application().HandleException(platform::CurrentExceptionMessage());
    return false;
  }
}

// ---------------------------------------------------------------------------
// Document

bool TForm1::FileNameMatchesModel() const {
  return layoutplanner::FileNameMatchesModel(XMLDoc1.FileName(), ALModel);
}

QString TForm1::DefaultFileName() const { return layoutplanner::DefaultFileName(XMLDoc1.FileName()); }

TXmlNode* TForm1::GetLayoutNode(int index) const { return layoutplanner::GetLayoutNode(Nodes.Group, index); }

void TForm1::ShowALModel() { StatusBar1->SetPanelText(2, ALModel); }

void TForm1::LoadScenario(const QString& fileName, QStringList importLeftOut) {
  // Nodes are reset first, so a failed load leaves no nodes of the old document, and the views
  // below show the empty state.
  Nodes = TScenarioNodes();
  ImportLeftOut.clear();
  QString error;
  if (LoadScenarioDocument(XMLDoc1, fileName, Nodes, &error)) {
    ALModel = ReadAttrText(Nodes.Root, QStringLiteral("ALModel"), QString());
    ImportLeftOut = std::move(importLeftOut);
  } else {
    ALModel.clear();
    platform::ShowMessage(LT(1005) + u'\n' + fileName + QStringLiteral("\n\n") + error);
  }
  ShowALModel();
  // FillLayoutGrid fits CountA and CountC into the document before FillScenarioTree rebuilds the
  // tree, whose marks read those attributes.
  FillInfoPage();
  FillLayoutGrid();
  FillScenarioTree();
  PlaceInfoPanel();
  ShowInfoTexts();
  ShowScenarioPicture();
  UpdateCaption();
  // FillLayoutGrid has just refilled the error list, so missing files open it at once.
  if (MissingFileCount() > 0) aErrorsExecute();
}

void TForm1::SaveDocumentTo(const QString& fileName) {
  QString error;
  if (!XMLDoc1.SaveToFile(fileName, &error)) throw platform::Error(error);
}

bool TForm1::aScenarioSaveExecute() {
  bool saved = false;
  struct ActionsLater {
    TForm1* f;
    ~ActionsLater() { f->UpdateActions(); }
  } later{this};
  // Saved in place only under a name that matches the model; otherwise the user picks a name.
  if (!XMLDoc1.FileName().isEmpty() && FileNameMatchesModel()) {
    SaveDocumentTo(XMLDoc1.FileName());
    XMLDoc1.SetModified(false);
    UpdateCaption();
    saved = true;
  } else {
    saved = aScenarioSaveAsExecute();
  }
  return saved;
}

bool TForm1::aScenarioSaveAsExecute() {
  const QString ext = ScenarioExtension(ALModel);
  platform::FileDialogRequest req;
  req.filter = QtFilter(ScenarioSaveFilter(ALModel, LT(1001), LT(1002)));
  req.defaultExt = ext;
  req.initialDir = ScenarioDir;
  req.fileName = DefaultFileName();
  SaveDialog1InitialDir = ScenarioDir;
  const QString newName = platform::Dialogs().SaveFile(this, req);
  // Cancelling the dialog returns false and changes nothing.
  if (newName.isEmpty()) return false;
  const QString oldName = XMLDoc1.FileName();
  // A failed write throws here, before the folder or the loaded document change.
  SaveDocumentTo(newName);
  CopyScenarioPicture(oldName, newName);  // failures ignored
  DeleteScenarioThumbnail(newName);
  // The same scenario under its new name: what its import left out stays listed.
  LoadScenario(newName, ImportLeftOut);
  ScenarioDir = platform::ExtractFilePath(newName);
  UpdateActions();
  return true;
}

void TForm1::aScenarioNewExecute() {
  // A cancelled save question leaves the document as it was; caption and actions are refreshed
  // either way.
  if (AskSaveChanges()) {
    ImportLeftOut.clear();
    Nodes = NewScenarioDocument(XMLDoc1);
    ALModel.clear();
    ShowALModel();
    // The defaults go into the info node before FillInfoPage reads it.
    SetInfoDefaults(Nodes.Info, LT(1009), LT(1010));
    FillInfoPage();
    FillScenarioTree();
    FillLayoutGrid();
    PlaceInfoPanel();
    ShowInfoTexts();
    ShowScenarioPicture();
  }
  UpdateCaption();
  UpdateActions();
}

void TForm1::aScenarioOpenExecute() {
  platform::FileDialogRequest req;
  // QtFilter gives "Scenariusze (*.scenar);;Wszystkie pliki (*)".
  req.filter = QtFilter(QStringLiteral("Scenariusze (*.scenar)|*.scenar|Wszystkie pliki (*.*)|*.*"));
  req.defaultExt = QStringLiteral("scenar");
  req.initialDir = ScenarioDir;
  OpenDialog1InitialDir = ScenarioDir;
  if (AskSaveChanges()) {
    const QStringList files = platform::Dialogs().OpenFiles(this, req);
    // Only the first chosen file is used; a file that does not exist is passed over without a
    // message.
    if (!files.isEmpty() && QFileInfo::exists(files.first())) {
      LoadScenario(files.first());
      ScenarioDir = platform::ExtractFilePath(files.first());
    }
  }
  UpdateCaption();
  UpdateActions();
}

void TForm1::aCloseExecute() { close(); }

void TForm1::aImportExecute() {
  // The information node becomes current, which shows the information page.
  if (InfoNode) TreeView1->setCurrentItem(InfoNode);
  if (Form_Import && Form_Import->ShowModal() == platform::mrOk) {
    RefreshLayoutNodes();
    FillLayoutGrid();
    if (LayoutsNode) TreeView1->setCurrentItem(LayoutsNode);
    // Read again from the root after the import.
    ALModel = ReadAttrText(Nodes.Root, QStringLiteral("ALModel"), QString());
    ShowALModel();
    // The names the import left out head the missing-files list.
    if (!ImportLeftOut.isEmpty() && Form_ErrorList) Form_ErrorList->ShowModal();
  }
  UpdateCaption();
  UpdateActions();
}

bool TForm1::HasLayouts() const { return LayoutsNode && LayoutsNode->childCount() > 0; }

void TForm1::TakeImport(TImportResult& result) {
  // Throws before anything changes when there is no group to import into.
  if (!HasDocument() || !Nodes.Group) throw platform::Error(QStringLiteral("No scenario is open."));
  ApplyImport(XMLDoc1, Nodes, result);
  // The names the import left out replace the earlier ones.
  ImportLeftOut = result.LeftOut;
}

void TForm1::aErrorsExecute() {
  if (Form_ErrorList) Form_ErrorList->ShowModal();
}

void TForm1::aTranslatorExecute() {
  // Nothing happens without a generator; the language text is empty when no strings are loaded.
  if (!res_.Translator.HasGenerate()) return;
  const QString text = common::FunPublic && common::FunPublic->LangStrings ? common::FunPublic->LangStrings->Text()
                                                                           : QString();
  res_.Translator.Generate(qApp, text, [this](const QString& message) { TranslatorMessage(message); });
}

void TForm1::TranslatorMessage(const QString& text) {
  // Only "RELOAD" is acted on: the language is loaded again and the node texts renamed.
  if (text == QStringLiteral("RELOAD") && common::FunPublic) {
    common::FunPublic->LoadLanguage();
    UpdateNodeTexts();
  }
}

// ---------------------------------------------------------------------------
// Views of the open scenario. The information page, the layout list and the
// large view fill themselves from the document in their own units; here the
// window shows the state of the document.

void TForm1::ShowPage(QWidget* page) { AdvPageControl1->setCurrentWidget(page); }

void TForm1::FillInfoPage() { InfoToControls(); }

void TForm1::UpdateNodeTexts() {
  // Every node takes the text of its page's label, so every layout node shows the same text.
  if (InfoNode) InfoNode->setText(0, GradientLabel1->text());
  if (LayoutsNode) {
    LayoutsNode->setText(0, GradientLabel2->text());
    for (int i = 0; i < LayoutsNode->childCount(); ++i) LayoutsNode->child(i)->setText(0, GradientLabel3->text());
  }
}

void TForm1::FillScenarioTree() {
  // Signals are blocked while the tree is rebuilt; TreeView1Change is called once at the end.
  const QSignalBlocker block(TreeView1);
  TreeView1->clear();
  InfoNode = LayoutsNode = nullptr;
  // Without a group node the tree stays empty and the empty page shows.
  if (!Nodes.Group) {
    ShowPage(tsNone);
    return;
  }
  InfoNode = new QTreeWidgetItem(TreeView1, {GradientLabel1->text()});
  InfoNode->setData(0, kImageRole, 0);
  InfoNode->setIcon(0, QIcon(ImageList16Scenario->Pixmap(0)));
  LayoutsNode = new QTreeWidgetItem(TreeView1, {GradientLabel2->text()});
  LayoutsNode->setData(0, kImageRole, 1);
  LayoutsNode->setIcon(0, QIcon(ImageList16Scenario->Pixmap(1)));
  RefreshLayoutNodes();
  TreeView1->setCurrentItem(InfoNode);
  TreeView1Change(InfoNode);
}

void TForm1::RefreshLayoutNodes() {
  if (!LayoutsNode) return;
  const QSignalBlocker block(TreeView1);
  // Old layout nodes are deleted; one new node is made per child element of the group, in the same
  // order as the list rows.
  qDeleteAll(LayoutsNode->takeChildren());
  const int count = Nodes.Group ? static_cast<int>(Nodes.Group->ChildElements().size()) : 0;
  for (int i = 0; i < count; ++i) new QTreeWidgetItem(LayoutsNode, {GradientLabel3->text()});
  LayoutsNode->setExpanded(true);
  // Marks read CountA and CountC from the document.
  MarkTreeRanges(ReadAttrInt(Nodes.Group, QStringLiteral("CountA"), 0),
                 ReadAttrInt(Nodes.Group, QStringLiteral("CountC"), 0));
}

void TForm1::MarkTreeRanges(int countA, int countC) {
  if (!LayoutsNode) return;
  const int n = LayoutsNode->childCount();
  for (int i = 0; i < n; ++i) {
    // Pictures 2–4 stand for ranges A–C; picture 3 (range B) is the only one the tree's delete
    // menu and CollectTreeSelection act on.
    const int image = 2 + static_cast<int>(RangeOfLayout(i, n, countA, countC));
    QTreeWidgetItem* node = LayoutsNode->child(i);
    node->setData(0, kImageRole, image);
    node->setIcon(0, QIcon(ImageList16Scenario->Pixmap(image)));
  }
}

void TForm1::TreeView1Change(QTreeWidgetItem* node) {
  if (!node) return;
  if (node == InfoNode) {
    ShowPage(tsInfo);
    PlaceInfoPanel();
  } else if (node == LayoutsNode) {
    ShowPage(tsGroup);
  } else if (node->parent() && node->parent() == LayoutsNode) {
    ShowPage(tsLayout);
    ShowLargeLayout(LayoutsNode->indexOfChild(node));
  }
}

void TForm1::TreeView1MouseDown(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return;
  QTreeWidgetItem* node = TreeView1->itemAt(event->position().toPoint());
  if (!node) return;
  // A node of a multiple selection stays with the others, so the menu
  // deletes them all; any other node becomes the one selected node.
  if (node->isSelected())
    TreeView1->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
  else
    TreeView1->setCurrentItem(node);
  TreeView1->setFocus();
  // Only range B nodes open the delete menu, with source 1 (the tree).
  if (NodeImage(node) == 3) PopupDeleteMenu(event->globalPosition().toPoint(), 1);
}

void TForm1::PopupDeleteMenu(const QPoint& globalPos, int source) {
  // exec blocks until the menu closes, and aDeleteLayoutExecute runs inside it and reads the
  // source; Reset puts it back to 0 on the way out, so a later trigger falls back to the focus.
  popupSource_ = source;
  struct Reset {
    int& s;
    ~Reset() { s = 0; }
  } reset{popupSource_};
  popmenuUsunLayout->exec(globalPos);
}

void TForm1::FillLayoutGrid() {
  // The thumbnail box is the thumbnail cell less 8 pixels each way.
  const int boxWidth = SG1->columnWidth(1) - 8;
  const int boxHeight = SG1->verticalHeader()->defaultSectionSize() - 8;
  // RestoreCursor restores the cursor on every way out.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  ClearGridBitmaps();
  SG1->clearContents();
  SG1->setRowCount(1);
  gridLayoutCount_ = 0;
  HasCoverLayout = false;
  if (Form_ErrorList) Form_ErrorList->ClearLines();
  StripNonElements(Nodes.Group);
  // Every fill warns afresh about object types the renderer does not know.
  if (Form_PageLayout) Form_PageLayout->ResetWarnedTypes();

  QStringList missing;
  const QList<TXmlNode*> layouts = Nodes.Group ? Nodes.Group->ChildElements() : QList<TXmlNode*>();
  int row = 0;
  int page = 1;
  for (TXmlNode* layout : layouts) {
    // Rows grow one per layout; row 0 exists even without layouts.
    if (row >= SG1->rowCount()) SG1->setRowCount(row + 1);
    QImage picture;
    // `missing` collects the file names the renderer did not find, for the error list below.
    if (Form_PageLayout) picture = Form_PageLayout->RenderLayout(layout, boxWidth, boxHeight, true, &missing);
    auto* thumb = new QTableWidgetItem();
    thumb->setData(Qt::DecorationRole, QPixmap::fromImage(ImageToBitmap(picture)));
    SG1->setItem(row, 1, thumb);
    // A layout whose PLModel starts with 'C' gets page 0 and the other text, and counting starts
    // over: models "C…", "X", "Y" give that text, page 1, page 2.
    if (ReadAttrText(layout, QStringLiteral("PLModel")).startsWith(u'C')) {
      page = 0;
      HasCoverLayout = true;
    }
    SG1->setItem(row, 2, new QTableWidgetItem(page != 0 ? LT(1011, page) : LT(1012)));
    ++row;
    ++page;
  }
  gridLayoutCount_ = row;
  // Names the last import left out stay listed until another scenario is
  // opened, ahead of what this drawing missed.
  if (Form_ErrorList) Form_ErrorList->SetLines(ImportLeftOut + missing);

  // False while the slider is set up, so AdvRangeSlider1Change ignores the slider's own change
  // signals.
  ControlsLoaded = false;
  MinA = ReadAttrInt(Nodes.Group, QStringLiteral("MinA"), 0);
  MinC = ReadAttrInt(Nodes.Group, QStringLiteral("MinC"), 0);
  SetupRangeSlider();
  ControlsLoaded = true;
}

void TForm1::SetupRangeSlider() {
  // The slider spans the layouts really present; counts and limits read from
  // the file are brought within it (and stored so), so the slider, the list,
  // the tree and the file agree.
  const TGroupCounts read{ReadAttrInt(Nodes.Group, QStringLiteral("Count"), 0),
                          ReadAttrInt(Nodes.Group, QStringLiteral("CountA"), 0),
                          ReadAttrInt(Nodes.Group, QStringLiteral("CountC"), 0), MinA, MinC};
  const TGroupCounts g = FitGroupCounts(gridLayoutCount_, read);
  // Written back only when the fitted counts differ from the ones read; Modified is not set here.
  if (Nodes.Group && !(g == read)) {
    WriteAttrInt(Nodes.Group, QStringLiteral("Count"), g.Count);
    WriteAttrInt(Nodes.Group, QStringLiteral("CountA"), g.CountA);
    WriteAttrInt(Nodes.Group, QStringLiteral("CountC"), g.CountC);
    if (g.MinA != read.MinA) WriteAttrInt(Nodes.Group, QStringLiteral("MinA"), g.MinA);
    if (g.MinC != read.MinC) WriteAttrInt(Nodes.Group, QStringLiteral("MinC"), g.MinC);
  }
  MinA = g.MinA;
  MinC = g.MinC;
  // With a cover the slider runs 0…Count-1, without one 1…Count. Ten layouts, no cover, CountA 2,
  // CountC 3: range 1–10, left thumb at 3, right thumb at 7.
  const int minimum = HasCoverLayout ? 0 : 1;
  const int maximum = minimum + g.Count - 1;
  // Both thumbs go to the ends of the new range first, so their final places do not depend on
  // where they stood for the last scenario.
  AdvRangeSlider1->SetRange(minimum, maximum);
  AdvRangeSlider1->SetPositionLeft(minimum);
  AdvRangeSlider1->SetPositionRight(maximum);
  AdvRangeSlider1->SetPositionLeft(minimum + g.CountA);
  AdvRangeSlider1->SetPositionRight(maximum - g.CountC);
  // No layouts: nothing to divide into ranges.
  AdvRangeSlider1->setEnabled(gridLayoutCount_ > 0);
  MarkTreeRanges(g.CountA, g.CountC);
  MarkGridRanges(g.CountA, g.CountC);
}

void TForm1::AdvRangeSlider1Change() {
  if (!ControlsLoaded || !Nodes.Group) return;
  const int minimum = AdvRangeSlider1->Minimum();
  const int maximum = AdvRangeSlider1->Maximum();
  // The snaps below report their own change; the outer call then writes the
  // same values again.
  if (AdvRangeSlider1->PositionLeft() - minimum < MinA) AdvRangeSlider1->SetPositionLeft(minimum + MinA);
  if (maximum - AdvRangeSlider1->PositionRight() < MinC) AdvRangeSlider1->SetPositionRight(maximum - MinC);
  // Range 1–10 with thumbs at 3 and 7 gives a = 2 and c = 3.
  const int a = AdvRangeSlider1->PositionLeft() - minimum;
  const int c = maximum - AdvRangeSlider1->PositionRight();
  WriteAttrInt(Nodes.Group, QStringLiteral("CountA"), a);
  WriteAttrInt(Nodes.Group, QStringLiteral("CountC"), c);
  XMLDoc1.SetModified(true);
  MarkTreeRanges(a, c);
  MarkGridRanges(a, c);
  UpdateCaption();
}

void TForm1::MarkGridRanges(int countA, int countC) {
  // Rows are counted from 1 below the header, as the list numbers them; the
  // empty row of a group without layouts gets no letter.
  const int rowCount = gridLayoutCount_ + 1;
  for (int i = 1; i < rowCount; ++i) {
    QString letter;
    if (i <= countA)
      letter = QStringLiteral("A");
    else if (i < rowCount - countC)
      letter = QStringLiteral("B");
    else
      letter = QStringLiteral("C");
    auto* cell = new QTableWidgetItem(letter);
    cell->setTextAlignment(Qt::AlignCenter);
    cell->setBackground(RangeColour(letter));
    // setItem replaces the cell's earlier item, so marking again leaves no old letters.
    SG1->setItem(i - 1, 0, cell);
  }
  // With no layouts the loop does nothing, and any letter left in the single empty row is removed.
  if (gridLayoutCount_ == 0) delete SG1->takeItem(0, 0);
}

QString TForm1::GridRangeLetter(int row) const {
  // Rows outside the layouts give an empty letter, so the empty row never counts as B.
  if (row < 0 || row >= gridLayoutCount_) return QString();
  const QTableWidgetItem* cell = SG1->item(row, 0);
  return cell ? cell->text() : QString();
}

void TForm1::ClearGridBitmaps() {
  // Only the pictures go; the items stay in place.
  for (int r = 0; r < SG1->rowCount(); ++r)
    if (QTableWidgetItem* item = SG1->item(r, 1)) item->setData(Qt::DecorationRole, QVariant());
}

void TForm1::SG1DblClickCell(int row) {
  // Rows past the tree's layout nodes are ignored.
  if (!LayoutsNode || row < 0 || row >= LayoutsNode->childCount()) return;
  TreeView1->setCurrentItem(LayoutsNode->child(row));
}

void TForm1::SG1RightClickCell(int row, int column, const QPoint& globalPos) {
  // Only the picture and page cells of range B rows open the menu. An unselected row becomes the
  // selection; a selected row keeps a larger selection.
  if (row < 0 || column <= 0 || GridRangeLetter(row) != QStringLiteral("B")) return;
  if (!SG1->selectionModel()->isRowSelected(row, QModelIndex())) SG1->selectRow(row);
  SG1->setFocus();
  PopupDeleteMenu(globalPos, 2);
}

void TForm1::Image2MouseDown(QMouseEvent* event) {
  if (event->button() != Qt::RightButton || !LayoutsNode) return;
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (!node || node->parent() != LayoutsNode) return;
  const int index = LayoutsNode->indexOfChild(node);
  if (GridRangeLetter(index) != QStringLiteral("B")) return;
  // The index is kept for aDeleteLayoutExecute, which reads it for source 3.
  largeViewIndex_ = index;
  PopupDeleteMenu(event->globalPosition().toPoint(), 3);
}

QList<int> TForm1::CollectTreeSelection() const {
  QList<int> out;
  if (!LayoutsNode) return out;
  // Only selected range B nodes; selected A and C nodes are passed over.
  for (int i = 0; i < LayoutsNode->childCount(); ++i)
    if (LayoutsNode->child(i)->isSelected() && NodeImage(LayoutsNode->child(i)) == 3) out << i;
  return out;
}

QList<int> TForm1::CollectGridSelection() const {
  QList<int> out;
  const QList<QTableWidgetSelectionRange> ranges = SG1->selectedRanges();
  if (ranges.isEmpty()) return out;
  // The selected ranges are merged into one span from the highest top to the lowest bottom; rows
  // outside range B are skipped.
  int top = ranges.first().topRow(), bottom = ranges.first().bottomRow();
  for (const auto& r : ranges) {
    top = std::min(top, r.topRow());
    bottom = std::max(bottom, r.bottomRow());
  }
  for (int row = top; row <= bottom; ++row)
    if (GridRangeLetter(row) == QStringLiteral("B")) out << row;
  return out;
}

void TForm1::aDeleteLayoutExecute() {
  struct Later {
    TForm1* f;
    ~Later() {
      f->UpdateCaption();
      f->UpdateActions();
    }
  } later{this};
  QList<int> stack;
  // Source 3 is the large view, 1 the tree, 2 the list; with 0 the widget holding the focus
  // decides. Both collectors give ascending indexes.
  if (popupSource_ == 3)
    stack << largeViewIndex_;
  else if (popupSource_ == 1 || (popupSource_ == 0 && TreeView1->hasFocus()))
    stack = CollectTreeSelection();
  else if (popupSource_ == 2 || (popupSource_ == 0 && SG1->hasFocus()))
    stack = CollectGridSelection();
  if (!Nodes.Group) return;
  const int answer = platform::Dialogs().MessageBox(this, LT(1003), LT(1004), platform::MsgType::Confirmation,
                                                    platform::mbYes | platform::mbNo, platform::mbYes);
  if (answer != platform::mrYes) return;
  // The layout the large view shows (the tree's current layout node) keeps
  // its node selected; when it goes, the layout that takes its place does.
  int shown = -1;
  if (QTreeWidgetItem* cur = TreeView1->currentItem(); cur && LayoutsNode && cur->parent() == LayoutsNode)
    shown = LayoutsNode->indexOfChild(cur);
  // Shifted by the deleted layouts above it: shown 5 with 1 and 3 deleted becomes 3. When shown
  // itself goes, its index now points at the layout after it.
  if (shown >= 0) shown -= static_cast<int>(std::count_if(stack.begin(), stack.end(), [&](int i) { return i < shown; }));
  // Highest first, so the indexes below stay right; an index past the
  // layouts is ignored.
  {
    const QSignalBlocker block(TreeView1);
    while (!stack.isEmpty()) {
      const int index = stack.takeLast();
      TXmlNode* layout = GetLayoutNode(index);
      // An index with no layout node in the document is skipped.
      if (!layout) continue;
      if (LayoutsNode && index < LayoutsNode->childCount()) delete LayoutsNode->takeChild(index);
      const int child = Nodes.Group->IndexOf(layout);
      if (child >= 0) Nodes.Group->RemoveChild(child);
    }
  }
  // Count is set to the layouts left; FillLayoutGrid then fits CountA and CountC to it through
  // SetupRangeSlider.
  WriteAttrInt(Nodes.Group, QStringLiteral("Count"), static_cast<int>(Nodes.Group->ChildElements().size()));
  XMLDoc1.SetModified(true);
  FillLayoutGrid();
  QTreeWidgetItem* node = TreeView1->currentItem();
  if (shown >= 0 && LayoutsNode) {
    const int count = LayoutsNode->childCount();
    // Clamped to the last layout: shown 5 with four left gives child 3; with none left the layouts
    // node is chosen.
    node = count > 0 ? LayoutsNode->child(std::min(shown, count - 1)) : LayoutsNode;
  } else if (!node && LayoutsNode) {
    node = LayoutsNode;
  }
  if (node) {
    const QSignalBlocker block(TreeView1);
    TreeView1->clearSelection();
    TreeView1->setCurrentItem(node);
  }
  // Called directly because the tree's signals were blocked while the node was made current.
  TreeView1Change(node);
}

void TForm1::ShowLargeLayout(int index) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  // The view is cleared before rendering, so an early return leaves an empty page.
  Image2->clear();
  Image2->hide();
  Shape1->hide();
  // The cleared page is painted at once, without running the event loop
  // inside a render.
  if (AdvPanel3->isVisible()) AdvPanel3->repaint();
  TXmlNode* layout = GetLayoutNode(index);
  if (!layout || !Form_PageLayout) return;
  const QImage picture =
      Form_PageLayout->RenderLayout(layout, AdvPanel3->width() - 8, AdvPanel3->height() - 8, false, nullptr);
  const float w = static_cast<float>(picture.width());
  const float h = static_cast<float>(picture.height());
  // The width's share of width plus height: 300×200 gives 0.6; an empty picture gives 0.5.
  LargeViewRatio = w + h > 0 ? w / (w + h) : 0.5f;
  // Placed before the size check, so Shape1's outline shows for an unsized sheet as well.
  PlaceLargeImage();
  // A sheet without a size has nothing to draw: a white (or grey) sheet here
  // would pass for a real page, so only the frame's outline is shown.
  const bool unsized =
      ReadAttrInt(layout, QStringLiteral("ArkuszSzer")) <= 0 || ReadAttrInt(layout, QStringLiteral("ArkuszWys")) <= 0;
  Shape1->setStyleSheet(unsized ? QStringLiteral("background: transparent; border: 1px solid #a0a0a0;")
                                : QStringLiteral("background: #808080; border: 1px solid #a0a0a0;"));
  if (unsized) return;
  // Drawn onto a white canvas: what the layout leaves transparent shows
  // white, not the frame shape behind the picture.
  QPixmap canvas(picture.size());
  canvas.fill(Qt::white);
  {
    QPainter painter(&canvas);
    painter.drawImage(0, 0, picture);
  }
  Image2->setPixmap(canvas);
  Image2->show();
}

void TForm1::PlaceLargeImage() {
  // Shape1 frames Image2 with 2 pixels on each side and is lowered behind it, so it shows as a
  // border.
  FitControlToAspect(Image2, LargeViewRatio, 8);
  Shape1->setGeometry(Image2->x() - 2, Image2->y() - 2, Image2->width() + 4, Image2->height() + 4);
  Shape1->show();
  Shape1->lower();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Events that arrive while the window is being built find no views yet.
  if (!SG1 || !AdvPanel3 || !AdvPanel2 || !mddInfoPanelDesc) return platform::TForm::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (watched == AdvPanel3 && type == QEvent::Resize && AdvPageControl1->currentWidget() == tsLayout &&
      Image2->isVisible()) {
    // The picture is moved at once, but drawn again only when the restarted timer fires.
    PlaceLargeImage();
    timerPokazDuzyUklad->stop();
    timerPokazDuzyUklad->start();
  } else if (watched == AdvPanel2 && type == QEvent::Resize) {
    // The information panel is placed again only while its page shows.
    if (AdvPageControl1->currentWidget() == tsInfo) PlaceInfoPanel();
  } else if (watched == TreeView1->viewport() && type == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::RightButton) {
      TreeView1MouseDown(me);
      // Consumed, so the tree does not change the selection itself; TreeView1MouseDown decides it.
      return true;
    }
  } else if (watched == SG1->viewport() && type == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(event);
    if (me->button() == Qt::RightButton) {
      const QModelIndex at = SG1->indexAt(me->position().toPoint());
      if (at.isValid()) SG1RightClickCell(at.row(), at.column(), me->globalPosition().toPoint());
      // Consumed even where no cell lies under the pointer.
      return true;
    }
  } else if (watched == Image2 && type == QEvent::MouseButtonPress) {
    // Not consumed: the press goes on to Image2 as well.
    Image2MouseDown(static_cast<QMouseEvent*>(event));
  } else if ((watched == SG1 || watched == TreeView1) && (type == QEvent::FocusIn || type == QEvent::FocusOut)) {
    // The selection colours follow the focus (SG1Enter, SG1Exit); the tree's
    // row background beside its node (the branch area) takes them too.
    if (watched == TreeView1) {
      QPalette pal = TreeView1->palette();
      const QColor c = type == QEvent::FocusIn ? QColor(166, 202, 240) : QColor(204, 204, 204);
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) pal.setColor(g, QPalette::Highlight, c);
      TreeView1->setPalette(pal);
    }
    // Repainting the viewport lets the delegates draw the selection in the new focus colours.
    static_cast<QAbstractItemView*>(watched)->viewport()->update();
  } else if (watched == mddInfoPanelDesc->Memo() && type == QEvent::KeyPress) {
    // A key DescriptionKey handled is consumed, so the memo does not also insert it.
    if (DescriptionKey(static_cast<QKeyEvent*>(event))) return true;
  }
  return platform::TForm::eventFilter(watched, event);
}

void TForm1::timerPokazDuzyUkladTimer() {
  timerPokazDuzyUklad->stop();
  QTreeWidgetItem* node = TreeView1->currentItem();
  // Draws only if the current node is still a layout node.
  if (node && node->parent() == LayoutsNode && LayoutsNode) ShowLargeLayout(LayoutsNode->indexOfChild(node));
}

// ---------------------------------------------------------------------------
// The information panel editor

void TForm1::WriteInfoText(const QString& name, const QString& value) {
  // Without an info node nothing is written and Modified stays as it was.
  if (!Nodes.Info) return;
  WriteChildText(Nodes.Info, name, value);
  XMLDoc1.SetModified(true);
}

void TForm1::WriteInfoInt(const QString& name, int value) {
  if (!Nodes.Info) return;
  WriteChildInt(Nodes.Info, name, value);
  XMLDoc1.SetModified(true);
}

void TForm1::InfoToControls() {
  // The change signals the setters below fire are ignored while loading; Loaded sets the flag back
  // on every way out, a throw included.
  ControlsLoaded = false;
  struct Loaded {
    bool& b;
    ~Loaded() { b = true; }
  } loaded{ControlsLoaded};
  edInfoPanelName->setText(ReadChildText(Nodes.Info, QStringLiteral("Name")));
  const common::TFontSpec nameFont = layoutplanner::TextToFont(ReadChildText(Nodes.Info, QStringLiteral("NameFont")));
  ASInfoPanel1->Caption()->setFont(nameFont.ToQFont());
  nameFont_ = nameFont;
  // Out-of-range indexes from the file are clamped; the defaults are NameAlign 0, DescAlign 4,
  // IPPosition 6 (BottomLeft), margins 10, size 200 by 200, padding 4.
  AdvToolSelector1->SetItemIndex(std::clamp(ReadChildInt(Nodes.Info, QStringLiteral("NameAlign"), 0), 0, 2));
  mddInfoPanelDesc->SetText(ReadChildText(Nodes.Info, QStringLiteral("Desc")));
  descFont_ = layoutplanner::TextToFont(ReadChildText(Nodes.Info, QStringLiteral("DescFont")));
  AdvToolSelector2->SetItemIndex(std::clamp(ReadChildInt(Nodes.Info, QStringLiteral("DescAlign"), 4), 0, 8));
  ComboBoxEx1->setCurrentIndex(std::clamp(ReadChildInt(Nodes.Info, QStringLiteral("IPPosition"), 6), 0, 8));
  seInfoPanelMargX->setValue(ReadChildInt(Nodes.Info, QStringLiteral("IPMargX"), 10));
  seInfoPanelMargY->setValue(ReadChildInt(Nodes.Info, QStringLiteral("IPMargY"), 10));
  seInfoPanelWidth->setValue(ReadChildInt(Nodes.Info, QStringLiteral("IPWidth"), 200));
  seInfoPanelHeight->setValue(ReadChildInt(Nodes.Info, QStringLiteral("IPHeight"), 200));
  seInfoPanelPadding->setValue(ReadChildInt(Nodes.Info, QStringLiteral("IPPadding"), 4));
  IPColor = common::TextToArgb(ReadChildText(Nodes.Info, QStringLiteral("IPColor"), QStringLiteral("0000002B")));
  ApplyPanelColor();
  BgColor = common::TextToArgb(ReadChildText(Nodes.Info, QStringLiteral("BgColor"), QStringLiteral("FFFFFF")));
  ApplyBackgroundColor();
  // Each loaded document opens on the first tab.
  AdvPageControl2->setCurrentIndex(0);
}

void TForm1::PlaceInfoPanel() {
  const int W = AdvPanel2->width();
  const int H = AdvPanel2->height();
  const int position = ComboBoxEx1->currentIndex();
  const int w = seInfoPanelWidth->value();
  const int h = seInfoPanelHeight->value();
  int x = seInfoPanelMargX->value();
  int y = seInfoPanelMargY->value();
  // Margins are added even when centred: W 800, H 600, a 200 by 200 panel and margins 10 give
  // (310, 210) at position 4 and (590, 390) at position 8.
  if (position == 1 || position == 4 || position == 7) x = seInfoPanelMargX->value() + (W - w) / 2;
  if (position == 2 || position == 5 || position == 8) x = W - w - seInfoPanelMargX->value();
  if (position == 3 || position == 4 || position == 5) y = seInfoPanelMargY->value() + (H - h) / 2;
  if (position == 6 || position == 7 || position == 8) y = H - h - seInfoPanelMargY->value();
  ASInfoPanel1->setGeometry(x, y, w, h);
  ASInfoPanel1->SetPadding(seInfoPanelPadding->value());
  // Raised each time so it stays above Image1.
  ASInfoPanel1->raise();
  ASInfoPanel1->update();
}

static QStringList DescriptionHtml(const QStringList& lines, const QString& alignValue) {
  const QChar first = alignValue.isEmpty() ? u'L' : alignValue[0];
  // The first letter of the selector's value picks the alignment: "CB" gives center; an empty
  // value gives left.
  const QString a = first == u'C' ? QStringLiteral("center") : first == u'R' ? QStringLiteral("right")
                                                                             : QStringLiteral("left");
  QString html;
  // Each line becomes its own paragraph with its tags kept, and all paragraphs are joined into the
  // one string the list holds.
  for (const QString& line : lines) html += QStringLiteral("<P align=\"") + a + QStringLiteral("\">") + line +
                                            QStringLiteral("</P>");
  return {html};
}

void TForm1::ShowInfoTexts() {
  // Built from the controls, not from the document, so edits show before they are written.
  ASInfoPanel1->SetCaption(edInfoPanelName->text(), nameFont_.ToQFont(), common::TColorToQColor(nameFont_.Color),
                           AdvToolSelector1->ItemIndex());
  const int position = AdvToolSelector2->ItemIndex();
  QFont descFont = descFont_.ToQFont();
  ASInfoPanel1->SetHtml(DescriptionHtml(mddInfoPanelDesc->Lines(), AdvToolSelector2->ItemValue(position)), descFont,
                        position);
  QPalette pal = ASInfoPanel1->Html()->palette();
  // The description colour goes in through the palette's WindowText.
  pal.setColor(QPalette::WindowText, common::TColorToQColor(descFont_.Color));
  ASInfoPanel1->Html()->setPalette(pal);
}

void TForm1::edInfoPanelNameChange() {
  // Ignored while InfoToControls fills the controls; otherwise the panel is updated first, then
  // the document.
  if (!ControlsLoaded) return;
  ShowInfoTexts();
  WriteInfoText(QStringLiteral("Name"), edInfoPanelName->text());
  UpdateCaption();
}

void TForm1::mddInfoPanelDescMemoChange() {
  if (!ControlsLoaded) return;
  ShowInfoTexts();
  // Lines joined by the line breaks a Windows text keeps.
  WriteInfoText(QStringLiteral("Desc"), mddInfoPanelDesc->Lines().join(QStringLiteral("\r\n")));
  UpdateCaption();
}

void TForm1::AdvToolSelector1Select() {
  // No ControlsLoaded check here, unlike the text and position handlers.
  ShowInfoTexts();
  WriteInfoInt(QStringLiteral("NameAlign"), AdvToolSelector1->ItemIndex());
  UpdateCaption();
}

void TForm1::AdvToolSelector2Select() {
  ShowInfoTexts();
  WriteInfoInt(QStringLiteral("DescAlign"), AdvToolSelector2->ItemIndex());
  UpdateCaption();
}

void TForm1::ToolButton5Click() {
  // Edited on a copy, so cancelling the dialog leaves the font as it was.
  common::TFontSpec font = nameFont_;
  if (!ExecuteFontDialog(this, font)) return;
  nameFont_ = font;
  ShowInfoTexts();
  WriteInfoText(QStringLiteral("NameFont"), layoutplanner::FontToText(font));
  UpdateCaption();
}

void TForm1::ToolButton6Click() {
  common::TFontSpec font = descFont_;
  if (!ExecuteFontDialog(this, font)) return;
  descFont_ = font;
  ShowInfoTexts();
  WriteInfoText(QStringLiteral("DescFont"), layoutplanner::FontToText(font));
  UpdateCaption();
}

void TForm1::PozycjaRozmiarInfoPanel_OnChange() {
  // All six values are written at each change, whichever control changed.
  if (!ControlsLoaded) return;
  PlaceInfoPanel();
  WriteInfoInt(QStringLiteral("IPPosition"), ComboBoxEx1->currentIndex());
  WriteInfoInt(QStringLiteral("IPMargX"), seInfoPanelMargX->value());
  WriteInfoInt(QStringLiteral("IPMargY"), seInfoPanelMargY->value());
  WriteInfoInt(QStringLiteral("IPWidth"), seInfoPanelWidth->value());
  WriteInfoInt(QStringLiteral("IPHeight"), seInfoPanelHeight->value());
  WriteInfoInt(QStringLiteral("IPPadding"), seInfoPanelPadding->value());
  UpdateCaption();
}

QRect TForm1::HeaderButtonRect(int index) const {
  const int b = mddInfoPanelDesc->DropDownButtonWidth();
  const QPoint origin = mddInfoPanelDesc->mapToGlobal(QPoint(0, 0));
  // Button width 20, control at (100,50) on screen and 24 high, header 30 high: index 4 gives
  // QRect(180, 74, 20, 30).
  const int left = index * b;
  const int top = mddInfoPanelDesc->height();
  // Qt keeps a width and a height: the rectangle reaches down to the bottom
  // of the header that drops down under the control.
  return QRect(origin.x() + left, origin.y() + top, b, mddInfoPanelDesc->DropDownHeaderHeight());
}

void TForm1::mddInfoPanelDescDropDownHeaderButtonClick(int index) {
  QTextCursor cursor = mddInfoPanelDesc->Memo()->textCursor();
  switch (index) {
    case 0: common::ApplyTag(cursor, common::THtmlTag::Bold); break;
    case 1: common::ApplyTag(cursor, common::THtmlTag::Italic); break;
    case 2: common::ApplyTag(cursor, common::THtmlTag::Underline); break;
    case 3: {
      QString link;
      // A cancelled query applies no link.
      if (platform::Dialogs().InputQuery(this, QStringLiteral("Adres:"), QStringLiteral("Link"), link))
        common::ApplyTag(cursor, common::THtmlTag::Link, link);
      break;
    }
    case 4:
    case 5:
      // Both colour buttons open the picker at opaque black; ColorSelected applies the tag later,
      // so the cursor is not handed back here.
      if (common::Form_Color)
        common::Form_Color->ShowColorPicker(
            HeaderButtonRect(index), 0xFF000000u, true, nullptr,
            [this](common::TArgb c, const QString& key) { ColorSelected(c, key); },
            index == 4 ? QStringLiteral("OpisFontKolor") : QStringLiteral("OpisFontTlo"));
      return;
    default: return;
  }
  // Hands the memo the cursor ApplyTag changed, so the memo shows the resulting selection.
  mddInfoPanelDesc->Memo()->setTextCursor(cursor);
}

void TForm1::btnInfoPanelColorClick() {
  if (!common::Form_Color) return;
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(btnInfoPanelColor), IPColor, true, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("IPColor"));
}

void TForm1::btnBgColorClick() {
  if (!common::Form_Color) return;
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(btnBgColor), BgColor, false, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("BgColor"));
}

void TForm1::ColorSelected(quint32 colour, const QString& name) {
  // Chooses by the key given when the picker was opened; an unknown key only refreshes the
  // caption.
  if (name == QStringLiteral("OpisFontKolor") || name == QStringLiteral("OpisFontTlo")) {
    QTextCursor cursor = mddInfoPanelDesc->Memo()->textCursor();
    common::ApplyTag(cursor, name == QStringLiteral("OpisFontKolor") ? common::THtmlTag::FontColor
                                                                     : common::THtmlTag::FontBg,
                     QString(), colour);
    mddInfoPanelDesc->Memo()->setTextCursor(cursor);
  } else if (name == QStringLiteral("IPColor")) {
    IPColor = colour;
    // Stored as colour text with the same flag the palette file uses.
    WriteInfoText(QStringLiteral("IPColor"), common::ArgbToText(colour, true));
    ApplyPanelColor();
  } else if (name == QStringLiteral("BgColor")) {
    BgColor = colour;
    WriteInfoText(QStringLiteral("BgColor"), common::ArgbToText(colour, true));
    ApplyBackgroundColor();
  }
  UpdateCaption();
}

void TForm1::ApplyPanelColor() {
  // The swatch keeps the alpha, so a transparent panel colour shows as a fade onto the checkers.
  btnInfoPanelColor->setIcon(QIcon(QPixmap::fromImage(common::MakeColorSwatchImage(IPColor, true))));
  ASInfoPanel1->SetFillColour(IPColor);
}

void TForm1::ApplyBackgroundColor() {
  // The background ignores alpha: the swatch is made opaque, and 0x80FF0000 shows as plain red.
  btnBgColor->setIcon(QIcon(QPixmap::fromImage(common::MakeColorSwatchImage(BgColor | 0xFF000000u, true))));
  QPalette pal = AdvPanel2->palette();
  pal.setColor(QPalette::Window, QColor::fromRgb(BgColor & 0x00FFFFFFu));
  AdvPanel2->setPalette(pal);
}

void TForm1::btnSelectPhotoClick() {
  const QString scenario = HasDocument() ? XMLDoc1.FileName() : QString();
  // The picture's file name comes from the scenario's, so a scenario never saved cannot take a
  // picture.
  if (scenario.isEmpty() || !QFileInfo::exists(scenario)) {
    platform::ShowMessage(LT(1008));
    return;
  }
  platform::FileDialogRequest req;
  req.filter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff);;All files (*)");
  req.initialDir = PhotoDir;
  OpenPictureDialog1InitialDir = PhotoDir;
  const QStringList files = platform::Dialogs().OpenFiles(this, req);
  if (files.isEmpty()) return;
  // The folder is remembered even when the file does not load.
  PhotoDir = platform::ExtractFilePath(files.first());
  QImage picture;
  // A picture that does not load leaves the old picture file in place, and
  // the user learns why nothing changed.
  if (!picture.load(files.first())) {
    platform::Dialogs().MessageBox(this, QStringLiteral("The file is not a picture that can be read:\n") +
                                             QDir::toNativeSeparators(files.first()),
                                   windowTitle(), platform::MsgType::Warning, platform::mbOK, platform::mbOK);
    return;
  }
  // Any readable picture is stored as PNG under the scenario's picture name.
  const QString target = PictureFileName(scenario);
  QString error;
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A picture that does not encode leaves quietly, with the old file untouched.
    if (!picture.save(&buffer, "PNG")) return;
  }
  // A failed write throws before the thumbnail is deleted.
  if (!platform::WriteFileAtomic(target, bytes, &error)) throw platform::Error(error);
  QFile::remove(ThumbnailFileName(scenario));
  ShowScenarioPicture();
}

void TForm1::ShowScenarioPicture() {
  Image1->Clear();
  QImage picture;
  if (HasDocument() && !XMLDoc1.FileName().isEmpty()) picture.load(PictureFileName(XMLDoc1.FileName()));
  // Without a saved scenario or its picture, the placeholder from the program folder shows.
  if (picture.isNull()) picture.load(res_.ProgramDir + QStringLiteral("ImgLP/InsertPhoto.png"));
  Image1->SetPicture(picture);
  AdvPanel2->update();
  ASInfoPanel1->update();
}

bool TForm1::DescriptionKey(QKeyEvent* event) {
  // Keys are taken over only while the drop-down is open.
  if (!mddInfoPanelDesc->IsDroppedDown()) return false;
  // Caps Lock is read from the key's own state (X11's lock bit).
  const bool capsLock = (event->nativeModifiers() & 0x2) != 0;
  // A non-null character from PolishAOgonek is inserted in place of the key's normal handling.
  const QChar letter = PolishAOgonek(event->key(), event->modifiers(), capsLock, event->text());
  if (!letter.isNull()) {
    mddInfoPanelDesc->Memo()->insertPlainText(QString(letter));
    return true;
  }
  // Ctrl+A selects the whole description.
  if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
    mddInfoPanelDesc->Memo()->selectAll();
    return true;
  }
  return false;
}

}  // namespace layoutplanner

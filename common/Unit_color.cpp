/*
 * Implements a frameless tool-window colour picker with RGB, HSV, spectrum and palette pages, an
 * optional alpha slider row and a hexadecimal field. The seven slider rows share channels_,
 * indexed through ChannelLetters. Mouse, button and key input flows through SliderInput to
 * SetChannelValue (clamp, marker, label) and then ApplyChannelValues, which rebuilds CurrentColor
 * from the visible page and redraws the gradients and preview. ShowColorPicker must run before
 * each showing: it sets the colour, alpha mode, callback and key, hangs the window on the caller's
 * window and places it by the anchor. OK or a double-click report through OnColorSelected; Cancel,
 * Escape, deactivation or the owner hiding close without reporting. Palette edits are saved
 * straight to the default palette file.
 */
#include "common/Unit_color.h"

#include "common/Unit_funpublic.h"
#include "common/pictures.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/text/inifile.h"
#include "platform/ui/propbridge.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace common {

// Set by each constructor and cleared by the destructor only if it still points at that instance,
// so destroying an older picker does not clear a newer one.
TForm_Color* Form_Color = nullptr;

// ---- configuration -------------------------------------------------------------

TColorPickerConfig TColorPickerConfig::OfferDesk(std::function<QString()> paletteDir,
                                                 std::function<void(const QString&, const QString&)> logError) {
  // The two presets differ in Tag, the cancel button's object name, the filter text, whether
  // FormShow takes the filter from language text, and whether the default palette is loaded once
  // at creation (here) or on every show (LayoutPlanner). Only this preset sets LogError, so only
  // here does Guard catch exceptions.
  TColorPickerConfig c;
  c.Tag = 8000;
  c.CancelButtonName = QStringLiteral("btnCancel");
  c.PaletteFilter = QStringLiteral("Palete files|*.palet");
  c.FilterFromLangText = true;
  c.ReloadPaletteOnShow = false;
  c.PaletteDir = std::move(paletteDir);
  c.LogError = std::move(logError);
  return c;
}

TColorPickerConfig TColorPickerConfig::LayoutPlanner(std::function<QString()> paletteDir) {
  TColorPickerConfig c;
  c.Tag = 2000;
  c.CancelButtonName = QStringLiteral("btnAnuluj");
  c.PaletteFilter = QStringLiteral("Pliki palet|*.palet");
  c.FilterFromLangText = false;
  c.ReloadPaletteOnShow = true;
  c.PaletteDir = std::move(paletteDir);
  return c;
}

namespace {

// Rounds toward zero: 254.9 gives 254.
int Trunc(float x) { return static_cast<int>(std::trunc(x)); }

const QColor kNavy(0, 0, 128);
const QColor kSilver(192, 192, 192);
const QColor kPaletteBackground(0xDF, 0xDF, 0xDF);  // 14671839

// "Name|*.a;*.b|Other|*.c" -> "Name (*.a *.b);;Other (*.c)".
QString QtFilter(const QString& filter) {
  // Parts are taken in name/pattern pairs; an unpaired trailing part is dropped and an empty
  // filter gives an empty result.
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  return out.join(QStringLiteral(";;"));
}

}  // namespace

// Opens below the anchor, left-aligned with it. If it would pass the work area's right edge minus
// a 2 px margin it is shifted left, and if it would pass the bottom it opens above the anchor
// instead. Example: a work area 1600 wide, anchor x 1500 and width 291 give left = 1600 - 291 - 2
// = 1307.
QPoint PlaceColorPicker(const QRect& anchor, const QSize& picker, const QRect& workArea) {
  const int workRight = workArea.x() + workArea.width();
  const int workBottom = workArea.y() + workArea.height();
  int left = anchor.x();
  int top = anchor.y() + anchor.height();
  if (left + picker.width() > workRight - 2) left = workRight - picker.width() - 2;
  if (top + picker.height() > workBottom - 2) top = anchor.y() - picker.height();
  return {left, top};
}

// A null widget gives an empty rectangle.
QRect ScreenRectOf(const QWidget* widget) {
  if (!widget) return {};
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Maps a click on the gradient picture to a channel value, skipping its 1 px left border; integer
// division truncates. With width 177, maximum 255 and x 88: 255*87/174 = 127. Values outside the
// range are clamped later by SetChannelValue.
int SliderValueAt(int x, int imageWidth, int maximum) { return maximum * (x - 1) / (imageWidth - 3); }

// Roughly the inverse of SliderValueAt: with value 127, maximum 255, width 177 and left 40 it
// gives 175*127/255 + 40 = 127.
int SliderMarkerLeft(int value, int maximum, int imageWidth, int imageLeft) {
  return (imageWidth - 2) * value / maximum + imageLeft;
}

// ---- widgets of the form ------------------------------------------------------------

// A picture control that stretches its picture and reports the mouse.
class TPictureControl : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void(int x, int y, bool leftDown)> onMove;
  std::function<void()> onLeave;
  std::function<void()> onDblClick;

 protected:
  // A press reports the button as down. Moves report whether the left button is still held, so
  // dragging across the picture keeps updating the value, and with mouse tracking on, hovering is
  // reported too.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onMove) onMove(e->position().toPoint().x(), e->position().toPoint().y(), true);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (onMove) onMove(e->position().toPoint().x(), e->position().toPoint().y(), e->buttons() & Qt::LeftButton);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onDblClick) onDblClick();
  }
  void leaveEvent(QEvent* e) override {
    QLabel::leaveEvent(e);
    if (onLeave) onLeave();
  }
};

// The 3-pixel marker of a slider.
class TSliderShape : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void(int x)> onDrag;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(kNavy);
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
  // Accepting the press keeps it from reaching the slider panel and lets the marker receive the
  // move events of the drag that follows.
  void mousePressEvent(QMouseEvent*) override {}
  void mouseMoveEvent(QMouseEvent* e) override {
    // x is relative to the 3 px marker; the form adds x - 1, so the middle pixel leaves the value
    // unchanged.
    if ((e->buttons() & Qt::LeftButton) && onDrag) onDrag(e->position().toPoint().x());
  }
};

// One slider row: the focusable panel holding the letter, the buttons, the
// gradient picture, the marker and the value.
class TColorSlider : public QFrame {
 public:
  // Strong focus lets the panel take the keys, while the NoFocus buttons do not steal focus when
  // clicked. Holding a button repeats its click every 20 ms, and each click adds its Tag property
  // (-1 or +1).
  TColorSlider(QChar letter, QWidget* parent) : QFrame(parent), letter_(letter) {
    setObjectName(QString(letter) + QStringLiteral("Panel"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(283, 22);
    auto* caption = new QLabel(QString(letter) + u':', this);
    caption->setGeometry(4, 3, 14, 16);
    minus = new QToolButton(this);
    minus->setObjectName(QString(letter) + QStringLiteral("MinusButton"));
    minus->setText(QStringLiteral("-"));
    minus->setGeometry(20, 3, 17, 16);
    plus = new QToolButton(this);
    plus->setObjectName(QString(letter) + QStringLiteral("PlusButton"));
    plus->setText(QStringLiteral("+"));
    plus->setGeometry(221, 3, 17, 16);
    for (QToolButton* b : {minus, plus}) {
      b->setAutoRepeat(true);
      b->setAutoRepeatInterval(20);
      b->setFocusPolicy(Qt::NoFocus);
    }
    minus->setProperty("Tag", -1);
    plus->setProperty("Tag", 1);
    image = new TPictureControl(this);
    image->setObjectName(QString(letter) + QStringLiteral("Image"));
    image->setGeometry(40, 5, 177, 13);
    image->setScaledContents(true);
    shape = new TSliderShape(this);
    shape->setObjectName(QString(letter) + QStringLiteral("Shape"));
    shape->setGeometry(40, 1, 3, 20);
    value = new QLabel(QStringLiteral("0"), this);
    value->setObjectName(QString(letter) + QStringLiteral("Value"));
    value->setGeometry(242, 3, 36, 16);
  }

  QChar Letter() const { return letter_; }
  QToolButton* minus;
  QToolButton* plus;
  TPictureControl* image;
  TSliderShape* shape;
  QLabel* value;
  std::function<void(int key, Qt::KeyboardModifiers)> onKey;
  std::function<void()> onFocusChange;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    if (hasFocus()) {
      QPainter p(this);
      p.setPen(QColor(0, 0, 255));
      p.drawRect(0, 0, width() - 1, height() - 1);
    }
  }
  void focusInEvent(QFocusEvent* e) override {
    QFrame::focusInEvent(e);
    if (onFocusChange) onFocusChange();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QFrame::focusOutEvent(e);
    if (onFocusChange) onFocusChange();
  }
  void keyPressEvent(QKeyEvent* e) override {
    // onKey sees every key, including those accepted below. Any other key also reaches
    // PanelX_OnKeyDown, which leaves the value unchanged but applies it again.
    if (onKey) onKey(e->key(), e->modifiers());
    switch (e->key()) {
      case Qt::Key_Plus: case Qt::Key_Equal: case Qt::Key_Minus: case Qt::Key_Underscore: case Qt::Key_PageUp:
      case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        e->accept();
        break;
      default:
        e->ignore();  // Esc and Enter reach the form
    }
  }

 private:
  QChar letter_;
};

// The 16 by 5 palette grid: swatches centred in 17 by 13 cells, a border that
// flashes in add mode and a hover mark.
class TPaletteGrid : public QWidget {
 public:
  // Mouse tracking reports hovering without a button held, for the hover mark. The swatch list
  // always has one entry per cell, even before any is drawn.
  explicit TPaletteGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SG1"));
    setFixedSize(276, 69);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    swatches.resize(kPaletteCells);
  }
  static constexpr int kBorder = 2, kCellW = 17, kCellH = 13;
  QList<QImage> swatches;
  QColor border = kSilver;
  QColor selectionColor = kPaletteBackground;
  int selCol = 0, selRow = 0;
  std::function<void(int, int)> onClick, onDblClick, onMove;
  std::function<void()> onLeave;

  // Removes the border and divides by the cell size: (36, 17) gives column 2, row 1. Points left
  // of or above the border, or past the last column or row, hit no cell.
  bool CellAt(const QPoint& p, int& col, int& row) const {
    const int x = p.x() - kBorder, y = p.y() - kBorder;
    if (x < 0 || y < 0) return false;
    col = x / kCellW;
    row = y / kCellH;
    return col < kPaletteColumns && row < kPaletteRows;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The whole widget is filled with the border colour and the inside with the background. The
    // hovered cell is drawn in selectionColor, which matches the background once the mouse has
    // left.
    p.fillRect(rect(), border);
    p.fillRect(rect().adjusted(kBorder, kBorder, -kBorder, -kBorder), kPaletteBackground);
    for (int row = 0; row < kPaletteRows; ++row) {
      for (int col = 0; col < kPaletteColumns; ++col) {
        const QRect cell(kBorder + col * kCellW, kBorder + row * kCellH, kCellW, kCellH);
        if (col == selCol && row == selRow) p.fillRect(cell, selectionColor);
        const QImage& img = swatches[row * kPaletteColumns + col];
        if (!img.isNull())
          p.drawImage(cell.x() + (kCellW - img.width()) / 2, cell.y() + (kCellH - img.height()) / 2, img);
      }
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    int c, r;
    if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), c, r) && onClick) onClick(c, r);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    int c, r;
    if (e->button() == Qt::LeftButton && CellAt(e->position().toPoint(), c, r) && onDblClick) onDblClick(c, r);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    int c, r;
    if (CellAt(e->position().toPoint(), c, r) && onMove) onMove(c, r);
  }
  void leaveEvent(QEvent*) override {
    if (onLeave) onLeave();
  }
};

namespace {

// The palette's open and save dialogs: their default settings, which the
// language file may change ("OpenDialog1.Filter").
class TPaletteDialog : public QObject {
 public:
  // Holds only the filter text. The object name lets the property entry registered below set the
  // filter from the language file.
  TPaletteDialog(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }
  QString Filter;
};

void RegisterDialogFilterProperty() {
  // The static initializer runs once per process, so building a second picker does not register
  // the Filter property twice. The entry applies only to TPaletteDialog objects.
  static const bool done = [] {
    platform::PropertyEntry e;
    e.accepts = [](const QObject* o) { return dynamic_cast<const TPaletteDialog*>(o) != nullptr; };
    e.name = QStringLiteral("Filter");
    e.kind = platform::PropKind::String;
    e.get = [](const QObject* o) { return static_cast<const TPaletteDialog*>(o)->Filter; };
    e.set = [](QObject* o, const QString& s) { static_cast<TPaletteDialog*>(o)->Filter = s; };
    platform::AddPropertyEntry(e);
    return true;
  }();
  (void)done;
}

// Paints a 16 x 16 tool icon; any kind other than 0, 1 and 2 gives the default-palette icon.
QPixmap ToolIcon(int kind) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (kind) {
    case 0: {  // add: a swatch with a plus
      p.fillRect(QRect(1, 4, 10, 10), QColor(230, 80, 60));
      p.setPen(QColor(60, 60, 60));
      p.drawRect(QRectF(1.5, 4.5, 9, 9));
      p.setPen(QPen(QColor(0, 140, 0), 2));
      p.drawLine(QPointF(12, 1), QPointF(12, 9));
      p.drawLine(QPointF(8, 5), QPointF(16, 5));
      break;
    }
    case 1: {  // open: a folder
      p.setPen(QColor(150, 110, 20));
      p.setBrush(QColor(240, 200, 80));
      p.drawRect(QRectF(1.5, 4.5, 13, 9));
      p.drawRect(QRectF(1.5, 2.5, 5, 2));
      break;
    }
    case 2: {  // save: a disk
      p.setPen(QColor(30, 50, 120));
      p.setBrush(QColor(70, 110, 200));
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.fillRect(QRectF(4, 2, 8, 5), Qt::white);
      p.fillRect(QRectF(4, 10, 8, 4), QColor(200, 200, 210));
      break;
    }
    default: {  // default palette: four swatches
      const QColor cs[4] = {QColor(255, 170, 170), QColor(255, 255, 0), QColor(0, 170, 255), QColor(85, 0, 60)};
      for (int k = 0; k < 4; ++k) p.fillRect(QRect(1 + (k % 2) * 7, 1 + (k / 2) * 7, 6, 6), cs[k]);
      break;
    }
  }
  return pm;
}

}  // namespace

// ---- the form ---------------------------------------------------------------------

template <typename F>
void TForm_Color::Guard(const char* tag, F&& body) {
  // Without LogError, exceptions pass to the caller. With it, they are logged under `tag` and
  // swallowed, so the caller continues after the guarded body; nested guards catch at the
  // innermost one.
  if (!config_.LogError) {
    body();
    return;
  }
  try {
    body();
  } catch (...) {
    config_.LogError(QString::fromLatin1(tag), platform::CurrentExceptionMessage());
  }
}

TForm_Color::TForm_Color(const TColorPickerConfig& config, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Color"), config.Tag, parent), config_(config) {
  // BuildForm has to run before FormCreate, which uses Image2, the sliders and SG1.
  Form_Color = this;
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  RegisterDialogFilterProperty();
  BuildForm();
  FormCreate();
}

TForm_Color::~TForm_Color() {
  if (Form_Color == this) Form_Color = nullptr;
}

void TForm_Color::BuildForm() {
  AdvPanel3 = new QFrame(this);
  AdvPanel3->setObjectName(QStringLiteral("AdvPanel3"));
  static_cast<QFrame*>(AdvPanel3)->setFrameShape(QFrame::Box);
  static_cast<QFrame*>(AdvPanel3)->setStyleSheet(QStringLiteral("#AdvPanel3 { border: 1px solid #808080; }"));

  AdvPageControl1 = new QTabWidget(AdvPanel3);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  AdvPageControl1->setGeometry(2, 2, 287, 134);
  auto page = [this](const char* name, const char* caption) {
    auto* w = new QWidget();
    w->setObjectName(QString::fromLatin1(name));
    w->setFocusPolicy(Qt::ClickFocus);
    AdvPageControl1->addTab(w, QString::fromLatin1(caption));
    return w;
  };
  tsRGB = page("tsRGB", "RGB");
  tsHSV = page("tsHSV", "HSV");
  tsSpectrum = page("tsSpectrum", "Spectrum");
  tsPalette = page("tsPalette", "Palette");

  for (int k = 0; k < 7; ++k) {
    const QChar letter = ChannelLetters[k];
    // The first row goes on AdvPanel2, which is shown only with alpha. Rows 1..3 go on the RGB
    // page and rows 4..6 on the HSV page, at y = 4 + index*25 (row 5 sits at y 29).
    QWidget* host = k == 0 ? nullptr : (k <= 3 ? tsRGB : tsHSV);
    if (k == 0) {
      AdvPanel2 = new QFrame(AdvPanel3);
      AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
      host = AdvPanel2;
    }
    auto* row = new TColorSlider(letter, host);
    const int index = k <= 3 ? k - 1 : k - 4;
    row->move(0, k == 0 ? 2 : 4 + index * 25);
    sliders_[k] = row;
    // Only a pressed or dragging button changes the value. The action also ends add mode, so a
    // slider change is never stored into a palette cell by accident.
    row->image->onMove = [this, letter](int x, int, bool down) {
      if (down) Guard("UC.IXOMM.974", [&] {
          EndPaletteAddMode();
          TColorSlider* s = Slider(letter);
          SliderInput(letter, SliderValueAt(x, s->image->width(), channels_[ChannelIndex(letter)].Max), true);
        });
    };
    row->shape->onDrag = [this, letter](int x) {
      Guard("UC.SXOMM.942", [&] { SliderInput(letter, GetChannelValue(letter) + x - 1, true); });
    };
    for (QToolButton* b : {row->minus, row->plus}) {
      connect(b, &QToolButton::clicked, this, [this, letter, b] {
        Guard("UC.bPMOC.", [&] { SliderInput(letter, GetChannelValue(letter) + b->property("Tag").toInt(), true); });
      });
    }
    row->onKey = [this, letter](int key, Qt::KeyboardModifiers m) { PanelX_OnKeyDown(letter, key, m); };
    // Repainting on focus in and out draws or removes the blue focus outline.
    row->onFocusChange = [this, row] { Guard("UC.PXOEE.989", [&] { row->update(); }); };
  }
  AdvPanel2->setFixedSize(287, 26);

  // Spectrum page.
  AdvPanel4 = new QFrame(tsSpectrum);
  AdvPanel4->setObjectName(QStringLiteral("AdvPanel4"));
  AdvPanel4->setGeometry(6, 6, 207, 89);
  AdvPanel4->setStyleSheet(QStringLiteral("#AdvPanel4 { border: 1px solid #000080; }"));
  auto* img2 = new TPictureControl(AdvPanel4);
  img2->setObjectName(QStringLiteral("Image2"));
  img2->setGeometry(1, 1, 205, 87);
  img2->setScaledContents(true);
  img2->setMouseTracking(true);
  img2->setCursor(Qt::CrossCursor);
  // Hovering previews a colour in Image3, pressing or dragging picks it, and a double-click
  // confirms it as OK does.
  img2->onMove = [this](int x, int y, bool down) { Image2MouseMove(x, y, down); };
  img2->onLeave = [this] { Image2MouseLeave(); };
  img2->onDblClick = [this] { btnOKClick(); };
  Image2 = img2;
  Image3 = new QLabel(tsSpectrum);
  Image3->setObjectName(QStringLiteral("Image3"));
  Image3->setGeometry(226, 6, 41, 41);

  // Palette page.
  ToolBar1 = new QToolBar(tsPalette);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setGeometry(4, 2, 276, 26);
  auto tool = [this](const char* name, const char* hint, int icon) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setIcon(QIcon(ToolIcon(icon)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    ToolBar1->addWidget(b);
    return b;
  };
  btnPaletteAdd = tool("btnPaletteAdd", "Add color to palette", 0);
  // The add mode is just this button's checked state.
  btnPaletteAdd->setCheckable(true);
  ToolBar1->addSeparator();
  btnPaletteOpen = tool("btnPaletteOpen", "Open palette from file", 1);
  btnPaletteSave = tool("btnPaletteSave", "Save palette to file", 2);
  ToolBar1->addSeparator();
  btnPaletteDefault = tool("btnPaletteDefault", "Restore default palette", 3);
  connect(btnPaletteAdd, &QToolButton::clicked, this, [this] { btnPaletteAddClick(); });
  connect(btnPaletteOpen, &QToolButton::clicked, this, [this] { btnPaletteOpenClick(); });
  connect(btnPaletteSave, &QToolButton::clicked, this, [this] { btnPaletteSaveClick(); });
  connect(btnPaletteDefault, &QToolButton::clicked, this, [this] { btnPaletteDefaultClick(); });
  SG1 = new TPaletteGrid(tsPalette);
  SG1->move(4, 30);
  SG1->onClick = [this](int c, int r) { SG1ClickCell(c, r); };
  SG1->onDblClick = [this](int c, int r) { SG1DblClickCell(c, r); };
  SG1->onMove = [this](int c, int r) { SG1MouseMove(c, r); };
  SG1->onLeave = [this] { SG1MouseLeave(); };
  auto* open = new TPaletteDialog(QStringLiteral("OpenDialog1"), this);
  auto* save = new TPaletteDialog(QStringLiteral("SaveDialog1"), this);
  // Both dialogs start with the preset's filter; FormShow may replace it with language text.
  open->Filter = save->Filter = config_.PaletteFilter;
  OpenDialog1 = open;
  SaveDialog1 = save;
  timerPaletteBorderFlash = new QTimer(this);
  timerPaletteBorderFlash->setObjectName(QStringLiteral("timerPaletteBorderFlash"));
  // While add mode is on, the palette border toggles every 500 ms.
  timerPaletteBorderFlash->setInterval(500);
  connect(timerPaletteBorderFlash, &QTimer::timeout, this, [this] { timerPaletteBorderFlashTimer(); });

  // Preview, hexadecimal field and buttons.
  AdvPanel1 = new QFrame(AdvPanel3);
  AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
  AdvPanel1->setFixedSize(287, 32);
  Image1 = new QLabel(AdvPanel1);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(6, 6, 31, 20);
  AdvEdit1Label = new QLabel(QStringLiteral("RGBA:"), AdvPanel1);
  AdvEdit1Label->setObjectName(QStringLiteral("AdvEdit1Label"));
  AdvEdit1Label->setGeometry(42, 8, 38, 16);
  AdvEdit1 = new QLineEdit(QStringLiteral("RRGGBBAA"), AdvPanel1);
  AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
  AdvEdit1->setGeometry(80, 5, 76, 22);
  AdvEdit1->installEventFilter(this);
  // textEdited fires only for typing, so only user input is upper-cased; the cursor position is
  // kept across setText.
  connect(AdvEdit1, &QLineEdit::textEdited, this, [this](const QString& t) {
    const QString upper = t.toUpper();
    if (upper != t) {
      const int pos = AdvEdit1->cursorPosition();
      AdvEdit1->setText(upper);
      AdvEdit1->setCursorPosition(pos);
    }
  });
  connect(AdvEdit1, &QLineEdit::textChanged, this, [this] { AdvEdit1Change(); });
  btnOK = new QPushButton(QStringLiteral("OK"), AdvPanel1);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setGeometry(161, 4, 58, 24);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), AdvPanel1);
  btnCancel->setObjectName(config_.CancelButtonName);
  btnCancel->setGeometry(223, 4, 58, 24);
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

  connect(AdvPageControl1, &QTabWidget::currentChanged, this, [this] {
    // Page changes made by code set settingPage_, so only the user's tab changes call
    // AdvPageControl1Change(true).
    if (!settingPage_) AdvPageControl1Change(true);
  });
  UpdatePanelHeight();
}

void TForm_Color::FormCreate() {
  Guard("UC.FC.61", [&] {
    // Selecting the first page here must not run the page handler, because the channels are not
    // set up yet.
    settingPage_ = true;
    AdvPageControl1->setCurrentIndex(0);
    settingPage_ = false;
    // The picker's spectrum: hue along the width, white at the top through
    // the full colour in the middle row to black at the bottom.
    spectrum_ = QImage(205, 87, QImage::Format_RGB32);
    // With 87 rows, mid is 43: row 0 is white, row 43 the full colour and row 86 black. Hue is
    // x*360/204, so column 102 shows hue 180.
    const int mid = spectrum_.height() / 2;
    for (int x = 0; x < spectrum_.width(); ++x) {
      const QColor full = QColor::fromRgb(HsvArgb(255, static_cast<float>(x * 360.0 / (spectrum_.width() - 1)), 100, 100));
      for (int y = 0; y < spectrum_.height(); ++y) {
        double t;
        QColor to;
        if (y <= mid) {
          t = static_cast<double>(mid - y) / mid;
          to = Qt::white;
        } else {
          t = static_cast<double>(y - mid) / (spectrum_.height() - 1 - mid);
          to = Qt::black;
        }
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        spectrum_.setPixel(x, y, qRgb(mix(full.red(), to.red()), mix(full.green(), to.green()), mix(full.blue(), to.blue())));
      }
    }
    Image2->setPixmap(QPixmap::fromImage(spectrum_));
    DrawHueSlider();
    // Hue runs to 360, saturation and value to 100, and the others to 255; their page steps are
    // 32, 45 and 10.
    const TSliderChannel setup[7] = {{0, 255, 0, 32}, {0, 255, 0, 32}, {0, 255, 0, 32}, {0, 255, 0, 32},
                                     {0, 360, 0, 45}, {0, 100, 0, 10}, {0, 100, 0, 10}};
    for (int k = 0; k < 7; ++k) channels_[k] = setup[k];
    // Each swatch is two pixels smaller than its cell: with 16 columns and 5 rows, 276/16 - 2 = 15
    // by 69/5 - 2 = 11.
    SwatchWidth = SG1->width() / kPaletteColumns - 2;
    SwatchHeight = SG1->height() / kPaletteRows - 2;
    cells_.clear();
    // Every cell starts as opaque white text, so the palette is complete even if no file gets
    // loaded.
    for (int i = 0; i < kPaletteCells; ++i) cells_ << QStringLiteral("FFFFFFFF");
  });
  // ReloadPaletteOnShow presets load the palette in ShowColorPicker instead.
  if (!config_.ReloadPaletteOnShow) LoadPalette(DefaultPalettePath());
}

// Stacks the page control, the alpha row when shown, and the button panel, plus 4 px: 134 + 26 +
// 32 + 4 = 196 with alpha and 170 without. The size is fixed, so it has to be recomputed whenever
// WithAlpha changes, as ShowColorPicker does.
void TForm_Color::UpdatePanelHeight() {
  int y = 2;
  AdvPageControl1->move(2, y);
  y += AdvPageControl1->height();
  if (WithAlpha) {
    AdvPanel2->move(2, y);
    y += AdvPanel2->height();
  }
  AdvPanel2->setVisible(WithAlpha);
  AdvPanel1->move(2, y);
  y += AdvPanel1->height();
  const int height = (WithAlpha ? AdvPanel2->height() : 0) + AdvPageControl1->height() + AdvPanel1->height() + 4;
  AdvPanel3->setGeometry(0, 0, 291, height);
  setFixedSize(291, height);
}

QString TForm_Color::DefaultPalettePath() const {
  // The file name is appended directly, so the directory text must end in a separator for the file
  // to lie inside it; no directory gives a relative "Default.palet".
  const QString dir = config_.PaletteDir ? config_.PaletteDir() : QString();
  return dir + QStringLiteral("Default.palet");
}

int TForm_Color::PageIndex() const { return AdvPageControl1->currentIndex(); }

void TForm_Color::SetPageIndex(int index) {
  // A stored page index out of range is ignored, so a bad setting keeps the current page.
  if (index < 0 || index >= AdvPageControl1->count()) return;
  settingPage_ = true;
  AdvPageControl1->setCurrentIndex(index);
  settingPage_ = false;
}

void TForm_Color::LoadColorSettings(platform::TIniFile& ini) {
  SetPageIndex(ini.ReadInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), 0));
}

void TForm_Color::SaveColorSettings(platform::TIniFile& ini) {
  ini.WriteInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), PageIndex());
}

// ---- showing and closing ----------------------------------------------------------------

void TForm_Color::ShowColorPicker(const QRect& screenRect, TArgb colour, bool withAlpha, QWidget* owner,
                                  TColorSelectedEvent onColorSelected, const QString& key) {
  Guard("UC.S.140", [&] {
    CurrentColor = colour;
    WithAlpha = withAlpha;
    OnColorSelected = std::move(onColorSelected);
    ColorKey = key;
    UpdatePanelHeight();
    if (config_.ReloadPaletteOnShow) LoadPalette(DefaultPalettePath());

    // A window outside the active modal window gets no input: ride on the
    // caller's window (or the modal one) for this show.
    QWidget* host = owner ? owner->window() : QApplication::activeModalWidget();
    // The picker never becomes its own parent. It is reparented, and the event filter moved, only
    // when the host window changes; the filter on the owner lets eventFilter close the picker when
    // the owner hides.
    if (host == this) host = nullptr;
    if (parentWidget() != host) {
      if (owner_) owner_->removeEventFilter(this);
      hide();
      setParent(host, windowFlags());
    }
    owner_ = host;
    if (owner_) owner_->installEventFilter(this);

    // The screen is chosen by the anchor's centre, falling back to the host's screen and then the
    // primary one; with no screen at all, a 1600 x 1000 work area is assumed.
    QScreen* screen = QGuiApplication::screenAt(screenRect.center());
    if (!screen) screen = host ? host->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    move(PlaceColorPicker(screenRect, size(), work));

    // The channels are read from the colour before the page refresh so that it shows them. Alpha
    // is set apart because the page refresh touches only the current page's sliders.
    ReadColorChannels();
    AdvPageControl1Change(false);
    if (WithAlpha) {
      SetChannelValue(u'A', a_);
      DrawAlphaSlider();
    }
    ShowCurrentColor();
    AdvEdit1Label->setText(WithAlpha ? QStringLiteral("RGBA:") : QStringLiteral("RGB:"));
    // Deactivation closes the picker from this showing on.
    closeOnDeactivate_ = true;
    show();
    raise();
    activateWindow();
  });
}

void TForm_Color::FormShow() {
  Guard("UC.FS.75", [&] {
    auto* open = static_cast<TPaletteDialog*>(OpenDialog1);
    auto* save = static_cast<TPaletteDialog*>(SaveDialog1);
    if (config_.FilterFromLangText) {
      // With no FunPublic, the filter becomes empty.
      const QString f = FunPublic ? FunPublic->LangText(config_.Tag + 1) : QString();
      open->Filter = save->Filter = f;
    }
  });
}

void TForm_Color::FormClose() { EndPaletteAddMode(); }

void TForm_Color::btnOKClick() {
  // The callback runs before closing and gets ColorKey, so one picker can serve several callers.
  if (OnColorSelected) OnColorSelected(CurrentColor, ColorKey);
  close();
}

void TForm_Color::btnCancelClick() { close(); }

void TForm_Color::FormDeactivate() {
  if (closeOnDeactivate_ && isVisible()) close();
}

bool TForm_Color::event(QEvent* e) {
  // Losing activation closes the picker like a popup unless closeOnDeactivate_ is off, as it is
  // while a file dialog is up.
  if (e->type() == QEvent::WindowDeactivate) FormDeactivate();
  return platform::TForm::event(e);
}

void TForm_Color::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      btnCancelClick();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      btnOKClick();
      return;
    default:
      platform::TForm::keyPressEvent(e);
  }
}

bool TForm_Color::eventFilter(QObject* watched, QEvent* e) {
  // Leaving the hexadecimal field rewrites it from CurrentColor, which discards any half-typed
  // text.
  if (watched == AdvEdit1 && e->type() == QEvent::FocusOut) AdvEdit1Exit();
  if (watched == owner_ && e->type() == QEvent::Hide) {
    // The calling window goes away: so does the picker, and it no longer
    // hangs on that window.
    if (isVisible()) close();
    DetachFromOwner();
  }
  return platform::TForm::eventFilter(watched, e);
}

// Turns the picker back into a top-level window with the same flags.
void TForm_Color::DetachFromOwner() {
  if (owner_) owner_->removeEventFilter(this);
  owner_ = nullptr;
  if (parentWidget()) setParent(nullptr, windowFlags());
}

// ---- channels -------------------------------------------------------------------------

int TForm_Color::ChannelIndex(QChar letter) const {
  // The letter is matched case-insensitively; an unknown letter throws, which Guard logs only when
  // LogError is set.
  const int i = static_cast<int>(ChannelLetters.indexOf(letter.toUpper()));
  if (i < 0) throw platform::Error(QStringLiteral("No colour channel \"") + letter + QStringLiteral("\"."));
  return i;
}

TColorSlider* TForm_Color::Slider(QChar letter) const { return sliders_[ChannelIndex(letter)]; }

int TForm_Color::GetChannelValue(QChar letter) const { return channels_[ChannelIndex(letter)].Value; }

void TForm_Color::SetChannelValue(QChar letter, int value) {
  Guard("UC.855.US", [&] {
    TSliderChannel& ch = channels_[ChannelIndex(letter)];
    // Only the clamped value is stored: setting H to 400 stores 360.
    value = std::clamp(value, ch.Min, ch.Max);
    TColorSlider* s = Slider(letter);
    s->shape->move(SliderMarkerLeft(value, ch.Max, s->image->width(), s->image->x()), s->shape->y());
    s->value->setText(QString::number(value));
    ch.Value = value;
  });
}

void TForm_Color::SliderInput(QChar letter, int newValue, bool focusPanel) {
  SetChannelValue(letter, newValue);
  ApplyChannelValues();
  // Mouse and button input moves the focus to that row; key input comes from a row that already
  // has the focus.
  if (focusPanel) Slider(letter)->setFocus();
}

void TForm_Color::PanelX_OnKeyDown(QChar letter, int key, Qt::KeyboardModifiers) {
  Guard("UC.PXOKD.", [&] {
    const TSliderChannel& ch = channels_[ChannelIndex(letter)];
    int v = ch.Value;
    switch (key) {
      case Qt::Key_Plus: case Qt::Key_Equal: v += 1; break;
      // The minus key with Shift held (the underscore) is still the minus key.
      case Qt::Key_Minus: case Qt::Key_Underscore: v -= 1; break;
      // Results out of range are clamped: H at 340 plus a page of 45 gives 385, stored as 360.
      case Qt::Key_PageUp: v += ch.PageStep; break;
      case Qt::Key_PageDown: v -= ch.PageStep; break;
      case Qt::Key_Home: v = ch.Min; break;
      case Qt::Key_End: v = ch.Max; break;
      default: break;
    }
    SliderInput(letter, v, false);
  });
}

void TForm_Color::ReadColorChannels() {
  Guard("UC.USK.171", [&] {
    // Without alpha, alpha is forced to 255. 0x80FF8000 with alpha gives a 128, r 255, g 128, b 0.
    // The HSV fields are left alone and are recomputed when the HSV page is shown.
    a_ = WithAlpha ? static_cast<int>(CurrentColor >> 24) : 255;
    r_ = (CurrentColor >> 16) & 0xFF;
    g_ = (CurrentColor >> 8) & 0xFF;
    b_ = CurrentColor & 0xFF;
  });
}

void TForm_Color::ShowRgbValues() {
  SetChannelValue(u'R', r_);
  SetChannelValue(u'G', g_);
  SetChannelValue(u'B', b_);
}

void TForm_Color::ShowHsvValues() {
  SetChannelValue(u'H', h_);
  SetChannelValue(u'S', s_);
  SetChannelValue(u'V', v_);
}

void TForm_Color::ColorFromHsvChannels() {
  Guard("UC.UKWHSV.335", [&] {
    h_ = GetChannelValue(u'H');
    s_ = GetChannelValue(u'S');
    v_ = GetChannelValue(u'V');
    float r, g, b;
    // The float results are truncated, so a channel of 127.9 becomes 127.
    HsvToRgb(static_cast<float>(h_), static_cast<float>(s_), static_cast<float>(v_), r, g, b);
    r_ = Trunc(r);
    g_ = Trunc(g);
    b_ = Trunc(b);
    CurrentColor = MakeArgb(a_, r_, g_, b_);
  });
}

void TForm_Color::ApplyChannelValues() {
  Guard("UC.UK.218", [&] {
    a_ = WithAlpha ? GetChannelValue(u'A') : 255;
    switch (PageIndex()) {
      case 0:
        r_ = GetChannelValue(u'R');
        g_ = GetChannelValue(u'G');
        b_ = GetChannelValue(u'B');
        CurrentColor = MakeArgb(a_, r_, g_, b_);
        DrawRgbSliders();
        break;
      case 1:
        ColorFromHsvChannels();
        DrawSvSliders();
        break;
      // On the spectrum and palette pages only alpha comes from a slider; r, g and b stay as the
      // last spectrum or palette pick set them.
      case 2:
        CurrentColor = MakeArgb(a_, r_, g_, b_);
        DrawPreview(Image3, CurrentColor);
        break;
      default:
        CurrentColor = MakeArgb(a_, r_, g_, b_);
        break;
    }
    if (WithAlpha) DrawAlphaSlider();
    ShowCurrentColor();
  });
}

void TForm_Color::AdvPageControl1Change(bool byUser) {
  Guard("UC.APC1C.262", [&] {
    switch (PageIndex()) {
      case 0:
        ShowRgbValues();
        DrawRgbSliders();
        break;
      case 1: {
        float h, s, v;
        // HSV is recomputed from RGB each time the HSV page is shown, so switching pages back and
        // forth can shift a value by truncation.
        RgbToHsv(static_cast<float>(r_), static_cast<float>(g_), static_cast<float>(b_), h, s, v);
        h_ = Trunc(h);
        s_ = Trunc(s);
        v_ = Trunc(v);
        ShowHsvValues();
        DrawSvSliders();
        break;
      }
      case 2:
        DrawPreview(Image3, CurrentColor);
        break;
      default:
        if (byUser) tsPalette->setFocus();
        break;
    }
    // Every page change, by code or by the user, ends add mode.
    EndPaletteAddMode();
  });
}

// ---- pictures ---------------------------------------------------------------------------

void TForm_Color::DrawSliderGradient(QChar letter, TArgb from, TArgb to, bool checkerboard) {
  Guard("UC.GKP.886", [&] {
    TPictureControl* image = Slider(letter)->image;
    QImage pic(image->size(), QImage::Format_RGB32);
    QPainter p(&pic);
    // The 1 px navy border is left around the gradient. For alpha, a checkerboard is drawn
    // underneath first so that transparency shows.
    p.fillRect(pic.rect(), kNavy);
    const QRect inner = pic.rect().adjusted(1, 1, -1, -1);
    if (checkerboard) DrawCheckerboard(p, inner);
    QLinearGradient gr(inner.left(), 0, inner.left() + inner.width(), 0);
    gr.setColorAt(0, QColor::fromRgba(from));
    gr.setColorAt(1, QColor::fromRgba(to));
    p.fillRect(inner, QBrush(gr));
    p.end();
    image->setPixmap(QPixmap::fromImage(pic));
  });
}

void TForm_Color::DrawRgbSliders() {
  Guard("UC.KSRGB.310", [&] {
    // Each gradient holds the other two channels at their current values, showing what moving this
    // slider would give.
    DrawSliderGradient(u'R', MakeArgb(255, 0, g_, b_), MakeArgb(255, 255, g_, b_), false);
    DrawSliderGradient(u'G', MakeArgb(255, r_, 0, b_), MakeArgb(255, r_, 255, b_), false);
    DrawSliderGradient(u'B', MakeArgb(255, r_, g_, 0), MakeArgb(255, r_, g_, 255), false);
  });
}

void TForm_Color::DrawSvSliders() {
  Guard("UC.KSHSV.373", [&] {
    const float h = static_cast<float>(h_), s = static_cast<float>(s_), v = static_cast<float>(v_);
    DrawSliderGradient(u'S', HsvArgb(255, h, 0, v), HsvArgb(255, h, 100, v), false);
    DrawSliderGradient(u'V', HsvArgb(255, h, s, 0), HsvArgb(255, h, s, 100), false);
  });
}

void TForm_Color::DrawAlphaSlider() {
  DrawSliderGradient(u'A', MakeArgb(0, r_, g_, b_), MakeArgb(255, r_, g_, b_), true);
}

void TForm_Color::DrawHueSlider() {
  Guard("UC.GPPH.405", [&] {
    TPictureControl* image = Slider(u'H')->image;
    const int w = image->width(), h = image->height();
    QImage pic(w, h, QImage::Format_RGB32);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setPen(kNavy);
    p.drawRect(0, 0, w - 1, h - 1);
    for (int x = 1; x <= w - 2; ++x) {
      // Each inner column x gets hue x*360/(w-1) in integer steps: with w 177, column 88 shows hue
      // 180.
      p.setPen(QColor::fromRgb(HsvArgb(255, static_cast<float>(x * 360 / (w - 1)), 100, 100)));
      p.drawLine(x, 1, x, h - 2);
    }
    p.end();
    image->setPixmap(QPixmap::fromImage(pic));
  });
}

void TForm_Color::DrawPreview(QLabel* image, TArgb colour) {
  QImage pic(image->size(), QImage::Format_RGB32);
  pic.fill(Qt::white);
  DrawColorBoxOnImage(pic, colour, 1, true);
  image->setPixmap(QPixmap::fromImage(pic));
}

void TForm_Color::ShowCurrentColor() {
  Guard("UC.PPK.785", [&] {
    DrawPreview(Image1, CurrentColor);
    // The field is not overwritten while the user is typing in it. The blocker stops textChanged
    // from calling AdvEdit1Change.
    if (!AdvEdit1->hasFocus()) {
      const QSignalBlocker block(AdvEdit1);
      AdvEdit1->setText(ArgbToText(CurrentColor, WithAlpha));
    }
  });
}

// ---- spectrum and hexadecimal field ----------------------------------------------------------

void TForm_Color::Image2MouseMove(int x, int y, bool leftDown) {
  Guard("UC.I2MM.443", [&] {
    // The label stretches the spectrum, so label coordinates are scaled to spectrum pixels and
    // clamped: a label 410 wide maps x 100 to column 50. The current alpha is kept with the picked
    // colour.
    const int px = std::clamp(x * spectrum_.width() / std::max(1, Image2->width()), 0, spectrum_.width() - 1);
    const int py = std::clamp(y * spectrum_.height() / std::max(1, Image2->height()), 0, spectrum_.height() - 1);
    const TArgb colour = (spectrum_.pixel(px, py) & 0x00FFFFFFu) | (static_cast<TArgb>(a_ & 0xFF) << 24);
    DrawPreview(Image3, colour);
    if (leftDown) {
      CurrentColor = colour;
      ReadColorChannels();
      if (WithAlpha) DrawAlphaSlider();
      ShowCurrentColor();
    }
  });
}

void TForm_Color::Image2MouseLeave() { DrawPreview(Image3, CurrentColor); }

void TForm_Color::AdvEdit1Change() {
  Guard("UC.AE1C.811", [&] {
    // Only text the user types counts; changes made by code happen without focus and are ignored.
    // Characters beyond 8 (or 6 without alpha) are ignored.
    if (!AdvEdit1->hasFocus()) return;
    CurrentColor = TextToArgb(AdvEdit1->text().left(WithAlpha ? 8 : 6));
    ReadColorChannels();
    AdvPageControl1Change(false);
    if (WithAlpha) {
      SetChannelValue(u'A', a_);
      DrawAlphaSlider();
    }
    ShowCurrentColor();
  });
}

void TForm_Color::AdvEdit1Exit() {
  const QSignalBlocker block(AdvEdit1);
  AdvEdit1->setText(ArgbToText(CurrentColor, WithAlpha));
}

// ---- palette ------------------------------------------------------------------------------

bool TForm_Color::LoadPalette(const QString& path) {
  bool loaded = false;
  Guard("UC.WP.559", [&] {
    // Files are compared by absolute path. Only a successful read returns true; when the defaults
    // had to be built instead, the result is false.
    const bool isDefault = QFileInfo(path).absoluteFilePath() == QFileInfo(DefaultPalettePath()).absoluteFilePath();
    const bool exists = QFileInfo::exists(path);
    if (ReadPaletteFile(path, cells_)) {
      DrawSwatches();
      loaded = true;
      return;
    }
    if (!isDefault) {
      // Another palette that cannot be read changes nothing.
      throw platform::Error(QStringLiteral("Cannot read the palette file \"") + path + QStringLiteral("\"."));
    }
    BuildDefaultPalette();
    // A default palette file that exists but cannot be read is left alone:
    // the other program may be writing it.
    if (!exists) SavePalette(DefaultPalettePath());
  });
  return loaded;
}

void TForm_Color::SavePalette(const QString& path) {
  Guard("UC.ZP.584", [&] {
    QString why;
    if (!WritePaletteFile(path, cells_, &why))
      throw platform::Error(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ") + why);
  });
}

void TForm_Color::BuildDefaultPalette() {
  Guard("UC.PD.634", [&] {
    cells_ = BuildDefaultPaletteTexts();
    DrawSwatches();
  });
}

namespace {
QImage SwatchImage(int w, int h, TArgb colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  DrawColorBoxOnImage(img, colour, 0, true);
  return img;
}
}  // namespace

void TForm_Color::DrawSwatches() {
  // Without alpha, the stored alpha is replaced by FF, so the swatches look opaque. Each cell is
  // guarded on its own, so one bad text does not stop the others.
  for (int i = 0; i < kPaletteCells && i < cells_.size(); ++i) {
    Guard("UC.FP.665", [&] {
      const QString& text = cells_[i];
      const TArgb colour = TextToArgb(WithAlpha ? text : text.left(6) + QStringLiteral("FF"));
      SG1->swatches[i] = SwatchImage(SwatchWidth, SwatchHeight, colour);
    });
  }
  SG1->update();
}

void TForm_Color::ClearSwatchBitmaps() {
  Guard("UC.WP.603", [&] {
    for (QImage& img : SG1->swatches) img = QImage();
    SG1->update();
  });
}

void TForm_Color::FreeSwatches() { ClearSwatchBitmaps(); }

QColor TForm_Color::PaletteBorderColor() const { return SG1->border; }

bool TForm_Color::PaletteAddMode() const { return btnPaletteAdd->isChecked(); }

void TForm_Color::btnPaletteAddClick() {
  // The clicked signal comes after the toggle, so isChecked is already the new state. The flash
  // shows at once, then every 500 ms.
  if (btnPaletteAdd->isChecked()) {
    timerPaletteBorderFlashTimer();
    timerPaletteBorderFlash->start();
  } else {
    SG1->border = kSilver;
    SG1->update();
    timerPaletteBorderFlash->stop();
  }
}

void TForm_Color::timerPaletteBorderFlashTimer() {
  // From silver the border goes black first, then alternates between black and white.
  SG1->border = SG1->border == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black);
  SG1->update();
}

void TForm_Color::EndPaletteAddMode() {
  if (!btnPaletteAdd->isChecked()) return;
  btnPaletteAdd->setChecked(false);
  timerPaletteBorderFlash->stop();
  SG1->border = kSilver;
  SG1->update();
}

void TForm_Color::SG1ClickCell(int col, int row) {
  Guard("UC.SG1CC.749", [&] {
    if (col < 0 || row < 0 || col >= kPaletteColumns || row >= kPaletteRows) return;
    const int i = row * kPaletteColumns + col;
    // In add mode the current colour is stored as text, with or without alpha. Only that cell is
    // redrawn, the default palette file is rewritten at once, and add mode ends.
    if (btnPaletteAdd->isChecked()) {
      cells_[i] = ArgbToText(CurrentColor, WithAlpha);
      SG1->swatches[i] = SwatchImage(SwatchWidth, SwatchHeight, WithAlpha ? CurrentColor : (CurrentColor | 0xFF000000u));
      SG1->update();
      SavePalette(DefaultPalettePath());
      EndPaletteAddMode();
      return;
    }
    // The cell's own alpha is kept also when the picker is shown without
    // alpha: the swatch looks opaque, the reported colour is the stored one.
    CurrentColor = TextToArgb(cells_[i]);
    ReadColorChannels();
    if (WithAlpha) {
      SetChannelValue(u'A', a_);
      DrawAlphaSlider();
    }
    ShowCurrentColor();
  });
}

void TForm_Color::SG1DblClickCell(int, int) { btnOKClick(); }

void TForm_Color::SG1MouseMove(int col, int row) {
  Guard("UC.SG1MM.707", [&] {
    SG1->selCol = col;
    SG1->selRow = row;
    // Hovering marks the cell in black; SG1MouseLeave turns the mark back to the background
    // colour.
    SG1->selectionColor = Qt::black;
    SG1->update();
  });
}

void TForm_Color::SG1MouseLeave() {
  SG1->selectionColor = kPaletteBackground;
  SG1->update();
}

// Uses OpenDialog1's filter, which may come from the language file.
QString TForm_Color::PaletteDialogFilter() const { return QtFilter(static_cast<TPaletteDialog*>(OpenDialog1)->Filter); }

namespace {
// Closing on deactivation stays off while a file dialog is up, and comes
// back however the dialog ends.
struct SuspendDeactivation {
  bool& flag;
  // The destructor sets the flag back to true, whatever it was before.
  explicit SuspendDeactivation(bool& f) : flag(f) { flag = false; }
  ~SuspendDeactivation() { flag = true; }
};
}  // namespace

void TForm_Color::btnPaletteOpenClick() {
  Guard("UC.bPOC.492", [&] {
    EndPaletteAddMode();
    QString file;
    {
      SuspendDeactivation suspend(closeOnDeactivate_);
      platform::FileDialogRequest req;
      req.initialDir = config_.PaletteDir ? config_.PaletteDir() : QString();
      req.filter = PaletteDialogFilter();
      req.defaultExt = QStringLiteral("palet");
      const QStringList chosen = platform::Dialogs().OpenFiles(this, req);
      if (!chosen.isEmpty()) {
        file = chosen.first();
        // A palette opened successfully is copied into the default file, so it is the one loaded
        // next time.
        if (LoadPalette(file)) SavePalette(DefaultPalettePath());
      }
    }
    // The file dialog took the activation, so the picker asks for it back if it is still showing.
    if (isVisible()) activateWindow();
  });
}

void TForm_Color::btnPaletteSaveClick() {
  EndPaletteAddMode();
  {
    SuspendDeactivation suspend(closeOnDeactivate_);
    platform::FileDialogRequest req;
    req.initialDir = config_.PaletteDir ? config_.PaletteDir() : QString();
    req.filter = QtFilter(static_cast<TPaletteDialog*>(SaveDialog1)->Filter);
    req.defaultExt = QStringLiteral("palet");
    const QString file = platform::Dialogs().SaveFile(this, req);
    // A cancelled dialog returns an empty name and nothing is written.
    if (!file.isEmpty()) SavePalette(file);
  }
  if (isVisible()) activateWindow();
}

void TForm_Color::btnPaletteDefaultClick() {
  EndPaletteAddMode();
  // The bitmaps are cleared first, then the default palette is rebuilt and overwrites the default
  // file.
  ClearSwatchBitmaps();
  BuildDefaultPalette();
  SavePalette(DefaultPalettePath());
}

}  // namespace common

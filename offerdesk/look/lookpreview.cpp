/*
 * Defines the preview's look objects and the registry that says which look properties each preview
 * class has and how they are read and written. Components and parts keep named child parts (fonts,
 * fills, appearances) in maps, and property paths descend through them via the object properties
 * made by Part. TPvControl is a QWidget that passes paint, mouse, hover and resize events to
 * optional callbacks and keeps its own top or bottom alignment against its parent.
 * RegisterPreviewLookClasses fills the registry once, with getter and setter lambdas that act on
 * the widgets. It also adds a Caption entry to the platform property bridge, so text set through
 * that bridge reaches the preview's captions.
 */
#include "offerdesk/look/lookpreview.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "offerdesk/look/looklog.h"
#include "platform/ui/propbridge.h"

namespace offerdesk {

using common::TColor;

// --- parts and components ----------------------------------------------------------

TLookObject* TLookPart::Part(const QString& name) const {
  // Returns a non-owning pointer into the parts map, or null for a name the part does not hold, so
  // callers must check before use.
  auto it = parts.find(name);
  return it == parts.end() ? nullptr : it->second.get();
}

TLookObject* TLookComponent::Part(const QString& name) const {
  auto it = parts.find(name);
  return it == parts.end() ? nullptr : it->second.get();
}

// A component without a "Font" part, or whose part is not a TLookFont, gets one static default
// font shared by every such caller; writing through it changes that shared object, not the
// component.
TLookFont& TLookComponent::Font() const {
  static TLookFont none;
  auto* f = dynamic_cast<TLookFont*>(Part(QStringLiteral("Font")));
  return f ? *f : none;
}

// The object name is the component's name, and ClassName is the look class whose registered
// properties apply. With mouse tracking off, Qt delivers mouseMoveEvent only while a button is
// held.
TPvControl::TPvControl(const QString& name, const QString& cls, int tag, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  ClassName = cls;
  Tag = tag;
  setMouseTracking(false);
}

TPvComponent::TPvComponent(const QString& name, const QString& cls, int tag, QObject* parent) : QObject(parent) {
  setObjectName(name);
  ClassName = cls;
  Tag = tag;
}

// Negative sizes are clamped to zero, and onResized runs here only when the size actually changed;
// a pure move does not call it.
void TPvControl::SetBoundsNow(int x, int y, int w, int h) {
  const QSize old = size();
  setGeometry(x, y, std::max(0, w), std::max(0, h));
  if (old != size() && onResized) onResized();
}

// The parent's resize filter is installed only when the alignment moves from an earlier "alNone"
// to another value; a first assignment (align_ still empty) installs nothing.
void TPvControl::SetAlignName(const QString& name) {
  if (!align_.isEmpty() && parentWidget() && align_ == QLatin1String("alNone") && name != QLatin1String("alNone"))
    parentWidget()->installEventFilter(this);
  align_ = name;
  Realign();
}

// "alTop" keeps the height and spans the parent's width at y=0; "alBottom" sits on the parent's
// bottom edge. Example: parent 400x300, own height 40 gives bounds (0, 260, 400, 40). Any other
// name leaves the geometry alone.
void TPvControl::Realign() {
  QWidget* pw = parentWidget();
  if (!pw) return;
  if (align_ == QLatin1String("alTop")) SetBoundsNow(0, 0, pw->width(), height());
  else if (align_ == QLatin1String("alBottom")) SetBoundsNow(0, pw->height() - height(), pw->width(), height());
}

bool TPvControl::eventFilter(QObject* o, QEvent* e) {
  // Returns false so the parent still handles its own resize after this control realigns.
  if (o == parentWidget() && e->type() == QEvent::Resize) Realign();
  return false;
}

void TPvControl::paintEvent(QPaintEvent*) {
  // With no onPaint callback nothing is drawn beyond what QWidget paints itself.
  if (!onPaint) return;
  QPainter g(this);
  g.setRenderHint(QPainter::Antialiasing, true);
  g.setRenderHint(QPainter::TextAntialiasing, true);
  onPaint(g);
}

void TPvControl::mousePressEvent(QMouseEvent* e) {
  // pressed_ records that the press began on this control, so the release can decide whether it
  // was a click; accepting the event keeps it from reaching the parent.
  pressed_ = true;
  if (onMouseDown) onMouseDown(e);
  e->accept();
}

void TPvControl::mouseMoveEvent(QMouseEvent* e) {
  if (onMouseMove) onMouseMove(e);
}

void TPvControl::mouseReleaseEvent(QMouseEvent* e) {
  if (onMouseUp) onMouseUp(e);
  // A click needs a press on this control, a release inside its rectangle and the left button.
  // pressed_ is cleared before onClick runs, so the callback sees the press as finished.
  const bool click = pressed_ && rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton;
  pressed_ = false;
  if (click && onClick) onClick();
  e->accept();
}

void TPvControl::enterEvent(QEnterEvent*) {
  // hot marks the pointer as over the control for painting code, and update() repaints so the
  // hover look appears.
  hot = true;
  if (onEnter) onEnter();
  update();
}

void TPvControl::leaveEvent(QEvent*) {
  hot = false;
  if (onLeave) onLeave();
  update();
}

void TPvControl::resizeEvent(QResizeEvent*) {
  if (onResized) onResized();
}

// --- grid data ------------------------------------------------------------------------

QString TPvGridData::Cell(int c, int r) const {
  // Coordinates outside the stored cells give an empty string rather than an error, so rows and
  // columns never written read as blank.
  return r >= 0 && r < cells.size() && c >= 0 && c < cells[r].size() ? cells[r][c] : QString();
}

void TPvGridData::SetCell(int c, int r, const QString& t) {
  // Negative coordinates are ignored. Rows and cells grow with empty strings up to the target:
  // SetCell(2, 1, t) on an empty grid makes two rows, row 1 with three cells and row 0 still
  // empty.
  if (r < 0 || c < 0) return;
  while (cells.size() <= r) cells.append(QStringList());
  while (cells[r].size() <= c) cells[r].append(QString());
  cells[r][c] = t;
}

int TPvGridData::RowHeight(int r) const {
  // A hidden row is zero high. A stored height counts only if positive, otherwise defaultRowHeight
  // applies; rows missing from hidden read as not hidden.
  if (hidden.value(r)) return 0;
  return r < rowHeights.size() && rowHeights[r] > 0 ? rowHeights[r] : defaultRowHeight;
}

// clNone becomes an invalid QColor, so painting code can tell "no colour" apart from any real
// colour.
QColor LookQColor(TColor c) { return c == common::clNone ? QColor() : common::TColorToQColor(c); }

// --- the registry of the preview's classes ---------------------------------------------

namespace {

// Null when the look object is not a preview control (for example a font or fill part), which is
// why every geometry accessor checks it.
TPvControl* W(TLookObject& o) { return dynamic_cast<TPvControl*>(&o); }
const TPvControl* W(const TLookObject& o) { return dynamic_cast<const TPvControl*>(&o); }

// which selects the side: 0 Left, 1 Top, 2 Width, 3 Height. Reading a non-control gives 0. Writing
// clamps sizes at zero and then realigns, so an aligned control snaps back: setting Top to 50 on
// an "alTop" control leaves it at y=0.
TLookProp Geo(const char* name, int which) {
  TLookProp p;
  p.name = QString::fromLatin1(name);
  p.type = QStringLiteral("Integer");
  p.kind = TLookKind::Int;
  p.getInt = [which](const TLookObject& o) {
    const TPvControl* w = W(o);
    if (!w) return 0;
    const QRect g = w->geometry();
    return which == 0 ? g.x() : which == 1 ? g.y() : which == 2 ? g.width() : g.height();
  };
  p.setInt = [which](TLookObject& o, int v) {
    TPvControl* w = W(o);
    if (!w) return;
    QRect g = w->geometry();
    if (which == 0) g.moveLeft(v);
    else if (which == 1) g.moveTop(v);
    else if (which == 2) g.setWidth(std::max(0, v));
    else g.setHeight(std::max(0, v));
    w->SetBoundsNow(g.x(), g.y(), g.width(), g.height());
    w->Realign();
  };
  return p;
}

// An object property whose value is the child part of the same name, found on a component or a
// part; any other owner gives null.
TLookProp Part(const char* name, const char* type) {
  const QString n = QString::fromLatin1(name);
  return ObjectProp(n, QString::fromLatin1(type), [n](TLookObject& o) -> TLookObject* {
    if (auto* c = dynamic_cast<TLookComponent*>(&o)) return c->Part(n);
    if (auto* p = dynamic_cast<TLookPart*>(&o)) return p->Part(n);
    return nullptr;
  });
}

TLookProp FontProp(const char* name = "Font") { return Part(name, "TFont"); }

// Builds one colour property per name, all with the same default.
QList<TLookProp> Colors(std::initializer_list<const char*> names, TColor def = 0) {
  QList<TLookProp> out;
  for (const char* n : names) out << ColorProp(QString::fromLatin1(n), def);
  return out;
}

void Reg(const char* name, const char* parent, QList<TLookProp> props) {
  RegisterLookClass({QString::fromLatin1(name), QString::fromLatin1(parent), std::move(props)});
}

}  // namespace

void RegisterPreviewLookClasses() {
  // Registration runs once per process; later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;

  TLookProp visible;
  visible.name = QStringLiteral("Visible");
  visible.type = QStringLiteral("Boolean");
  visible.kind = TLookKind::Enum;
  visible.enumNames = LookEnumNames(QStringLiteral("Boolean"));
  // Reads isHidden rather than isVisible, so a control that is not hidden itself reads 1 even
  // while a parent hides it.
  visible.getInt = [](const TLookObject& o) { return W(o) && !W(o)->isHidden() ? 1 : 0; };
  visible.setInt = [](TLookObject& o, int v) {
    if (W(o)) W(o)->setVisible(v != 0);
  };
  Reg("TControl", "", {Geo("Left", 0), Geo("Top", 1), Geo("Width", 2), Geo("Height", 3), visible});

  TLookProp align;
  align.name = QStringLiteral("Align");
  align.type = QStringLiteral("TAlign");
  align.kind = TLookKind::Enum;
  align.enumNames = LookEnumNames(QStringLiteral("TAlign"));
  align.getText = [](const TLookObject& o) { return W(o) ? W(o)->AlignName() : QString(); };
  // Matching ignores case but stores the registered spelling, so "altop" becomes "alTop"; a name
  // not in TAlign's list throws TLookError with the offending text.
  align.setText = [names = align.enumNames](TLookObject& o, const QString& v) {
    for (const QString& n : names)
      if (n.compare(v, Qt::CaseInsensitive) == 0) {
        if (W(o)) W(o)->SetAlignName(n);
        return;
      }
    throw TLookError(QStringLiteral("Invalid property element: ") + v);
  };

  TLookProp caption = TextProp(QStringLiteral("Caption"), QStringLiteral("TCaption"));
  TLookProp hint;
  hint.name = QStringLiteral("Hint");
  hint.type = QStringLiteral("string");
  hint.kind = TLookKind::Text;
  // Components outside the preview's control tree still keep their hint; only controls also get it
  // as the tooltip.
  hint.getText = [](const TLookObject& o) {
    auto* c = dynamic_cast<const TLookComponent*>(&o);
    return c ? c->Hint : QString();
  };
  hint.setText = [](TLookObject& o, const QString& v) {
    if (auto* c = dynamic_cast<TLookComponent*>(&o)) c->Hint = v;
    if (W(o)) W(o)->setToolTip(v);
  };

  Reg("TFont", "", {ColorProp(QStringLiteral("Color")), IntProp(QStringLiteral("Size"), QStringLiteral("Integer"))});
  // TLookFont keeps its values in its font spec (`Spec`).
  {
    // These Color and Size accessors read and write the font's Spec.Color and Spec.Size.
    TLookProp fc = ColorProp(QStringLiteral("Color"));
    fc.plain = false;
    fc.getInt = [](const TLookObject& o) { return static_cast<const TLookFont&>(o).Spec.Color; };
    fc.setInt = [](TLookObject& o, int v) { static_cast<TLookFont&>(o).Spec.Color = v; };
    TLookProp fs = IntProp(QStringLiteral("Size"), QStringLiteral("Integer"));
    fs.plain = false;
    fs.getInt = [](const TLookObject& o) { return static_cast<const TLookFont&>(o).Spec.Size; };
    fs.setInt = [](TLookObject& o, int v) { static_cast<TLookFont&>(o).Spec.Size = v; };
    Reg("TFont", "", {fc, fs});
  }
  // Margins default to 3 on every side.
  Reg("TMargins", "", {IntProp("Left", "Integer", 3), IntProp("Top", "Integer", 3), IntProp("Right", "Integer", 3),
                       IntProp("Bottom", "Integer", 3)});
  Reg("TBrush", "", {ColorProp("Color", 0xFFFFFF)});
  Reg("TPen", "", {ColorProp("Color", 0), IntProp("Width", "Integer", 1)});
  {
    QList<TLookProp> fill = Colors({"Color", "ColorTo", "ColorMirror", "ColorMirrorTo"}, 0xFFFFFF);
    fill << EnumProp("GradientType", "TAdvGradientType", 2) << EnumProp("GradientMirrorType", "TAdvGradientType", 2)
         << IntProp("Opacity", "Byte", 255) << IntProp("OpacityTo", "Byte", 255)
         << IntProp("OpacityMirror", "Byte", 255) << IntProp("OpacityMirrorTo", "Byte", 255)
         << ColorProp("BorderColor", 0xA0A0A0) << IntProp("BorderWidth", "Integer", 1)
         << IntProp("BorderOpacity", "Byte", 255) << IntProp("Rounding", "Integer", 8)
         << EnumProp("RoundingType", "TFillRoundingType", 3) << EnumProp("Glow", "TGlowMode", 0)
         << ColorProp("GlowGradientColor", 0xFFFFFF) << ColorProp("ShadowColor", 0x808080)
         << IntProp("ShadowOffset", "Integer", 0);
    Reg("TGDIPFill", "", fill);
  }
  {
    QList<TLookProp> a = Colors({"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "ColorHot", "ColorHotTo",
                                 "ColorMirrorHot", "ColorMirrorHotTo", "ColorDown", "ColorDownTo", "ColorMirrorDown",
                                 "ColorMirrorDownTo", "BorderColor", "BorderColorHot", "BorderColorDown"});
    a << EnumProp("Gradient", "TGDIPGradient", 1) << EnumProp("GradientMirror", "TGDIPGradient", 1)
      << IntProp("Rounding", "Integer", 3);
    Reg("TGlowButtonAppearance", "", a);
  }
  {
    QList<TLookProp> v = Colors({"Color", "ColorTo", "ColorMirror", "ColorMirrorTo", "BorderColor"});
    v << EnumProp("Gradient", "TGDIPGradient", 1) << EnumProp("GradientMirror", "TGDIPGradient", 1);
    Reg("TVistaBackground", "", v);
  }
  {
    QList<TLookProp> t = Colors({"BorderColor", "BorderColorHot", "BorderColorSelected", "BorderColorSelectedHot",
                                 "BorderColorDisabled", "Color", "ColorTo", "ColorHot", "ColorHotTo", "ColorSelected",
                                 "ColorSelectedTo", "ColorMirror", "ColorMirrorTo", "ColorMirrorHot",
                                 "ColorMirrorHotTo", "ColorMirrorSelected", "ColorMirrorSelectedTo", "ColorDisabled",
                                 "ColorDisabledTo", "TextColor", "TextColorHot", "TextColorSelected",
                                 "TextColorDisabled"});
    t << FontProp() << EnumProp("Gradient", "TGDIPGradient", 1) << EnumProp("GradientMirror", "TGDIPGradient", 1)
      << EnumProp("Shape", "TAdvTabShape", 0);
    Reg("TTabAppearance", "", t);
  }
  Reg("TControlLook", "", Colors({"FixedGradientFrom", "FixedGradientTo", "FixedGradientMirrorFrom",
                                  "FixedGradientMirrorTo", "FixedGradientHoverFrom", "FixedGradientHoverTo"}));
  {
    QList<TLookProp> s = Colors({"ActiveColor", "InActiveColor", "ProcessedColor", "BorderColor"});
    s << EnumProp("Layout", "TStepActionsLayout", 0) << EnumProp("Shape", "TStepActionsShape", 0) << FontProp();
    Reg("TStepActionAppearance", "", s);
  }
  Reg("TSplitterAppearance", "", Colors({"Color", "ColorTo", "ColorHot", "ColorHotTo", "BorderColor", "BorderColorHot"}));
  Reg("TTrackBarSlider", "", Colors({"Color", "ColorTo", "BorderColor", "ColorCompleted", "ColorCompletedTo"}));
  {
    QList<TLookProp> c = Colors({"ColorStart", "ColorEnd"});
    c << TextProp("Text") << FontProp();
    Reg("TAdvSmoothLabelCaption", "", c);
  }

  // Components.
  Reg("TPanel", "TControl",
      {ColorProp("Color", 0xF0F0F0), EnumProp("BevelInner", "TBevelCut", 0), EnumProp("BevelOuter", "TBevelCut", 2),
       IntProp("BorderWidth", "TBorderWidth", 0), FontProp(), align, caption});
  {
    // Gradient colours default to clNone, which LookQColor turns into "no colour".
    QList<TLookProp> a = Colors({"ColorTo", "ColorMirror", "ColorMirrorTo"}, common::clNone);
    a << EnumProp("GradientDirection", "TGradientDirection", 0) << ColorProp("BorderColor", 0x808080)
      << BoolProp("BorderShadow", false) << Part("Margins", "TMargins");
    Reg("TAdvPanel", "TPanel", a);
  }
  Reg("TLabel", "TControl",
      {caption, FontProp(), ColorProp("Color", 0xF0F0F0), BoolProp("Transparent", true),
       ColorProp("FontColorHot", 0xFF0000), hint});
  Reg("THTMLabel", "TControl",
      {FontProp(), ColorProp("Color", 0xFFFFFF), BoolProp("Transparent", true), ColorProp("URLColor", 0xFF0000)});
  Reg("TAdvGlowButton", "TControl", {caption, FontProp(), Part("Appearance", "TGlowButtonAppearance")});
  {
    QList<TLookProp> g = Colors({"BackColor", "ForeColor", "GlowColor", "InnerBorderColor", "OuterBorderColor",
                                 "ShineColor"});
    g << IntProp("CornerRadius", "Integer", 20) << FontProp();
    Reg("TAdvGlassButton", "TControl", g);
  }
  Reg("TAdvSmoothPanel", "TControl", {Part("Fill", "TGDIPFill")});
  Reg("TAdvSmoothLabel", "TControl", {Part("Caption", "TAdvSmoothLabelCaption")});
  Reg("TShape", "TControl", {Part("Brush", "TBrush"), Part("Pen", "TPen")});
  Reg("TImage", "TControl", {});
  {
    QList<TLookProp> n = Colors({"Color", "ColorTo", "BorderColor", "CaptionColor", "CaptionColorTo", "ActiveColor",
                                 "ActiveColorTo", "HoverColor", "HoverColorTo", "SectionColor", "SectionColorTo"});
    n << FontProp() << FontProp("CaptionFont");
    Reg("TAdvNavBar", "TControl", n);
  }
  Reg("TAdvNavBarPanel", "TControl", {ColorProp("Color", 0xFFFFFF), ColorProp("ColorTo", common::clNone), caption});
  Reg("TTreeView", "TControl", {ColorProp("Color", 0xFFFFFF), FontProp()});
  {
    QList<TLookProp> g = {ColorProp("Color", 0xFFFFFF), FontProp(), ColorProp("FixedColor", 0xF0F0F0),
                          FontProp("FixedFont")};
    g << Colors({"GridLineColor", "SelectionColor", "SelectionColorTo", "SelectionMirrorColor",
                 "SelectionMirrorColorTo", "SelectionTextColor", "ActiveCellColor", "ActiveCellColorTo"})
      << FontProp("ActiveCellFont") << Part("ControlLook", "TControlLook");
    Reg("TAdvStringGrid", "TControl", g);
  }
  Reg("TAdvOfficePager", "TControl", {});
  Reg("TAdvOfficePage", "TControl",
      {caption, BoolProp("Show3D", false), BoolProp("ShowShadow", false), Part("PageAppearance", "TVistaBackground"),
       Part("TabAppearance", "TTabAppearance")});
  Reg("TAdvOfficePagerOfficeStyler", "",
      {Part("PageAppearance", "TVistaBackground"), Part("TabAppearance", "TTabAppearance"),
       IntProp("TabRounding", "TTabRounding", 2), BoolProp("RoundEdges", true)});
  Reg("TAdvOfficeComboBox", "TControl", {ColorProp("Color", 0xFFFFFF), FontProp(), ColorProp("BorderColor", 0xA0A0A0)});
  Reg("TAdvFontSelector", "TAdvOfficeComboBox", {});
  Reg("TAdvGroupBox", "TControl",
      {caption, ColorProp("Color", common::clNone), FontProp(), ColorProp("BorderColor", 0xA0A0A0),
       EnumProp("CaptionPosition", "TCaptionPosition", 0), BoolProp("RoundEdges", true),
       EnumProp("BorderStyle", "TBorderStyle", 1)});
  Reg("TAdvTrackBar", "TControl",
      {ColorProp("Color", common::clNone), ColorProp("ColorTo", common::clNone), Part("Slider", "TTrackBarSlider")});
  Reg("TAdvSmoothStepControl", "TControl",
      {Part("Fill", "TGDIPFill"), Part("ActionAppearance", "TStepActionAppearance"), FontProp()});
  Reg("TAdvSmoothTabPager", "TControl", {});
  Reg("TAdvSmoothTabPage", "TControl", {caption, Part("PageAppearance", "TGDIPFill")});
  Reg("TAdvSplitter", "TControl",
      {Part("Appearance", "TSplitterAppearance"), EnumProp("GripStyle", "TSplitterGripStyle", 0)});
  Reg("TScrollBox", "TControl", {ColorProp("Color", 0xF0F0F0)});
  Reg("TToolBar", "TControl", {ColorProp("Color", 0xF0F0F0), ColorProp("ColorTo", common::clNone)});
  Reg("TToolButton", "TControl", {caption});
  // The language file reaches the mock-up's captions through the property bridge.
  platform::PropertyEntry captionRow;
  // Only preview controls whose class registers Caption as a text property qualify; get and set
  // cast without a null check, so they assume objects that accepts approved.
  captionRow.accepts = [](const QObject* o) {
    auto* c = dynamic_cast<const TPvControl*>(o);
    const TLookProp* p = c ? FindLookProp(c, QStringLiteral("Caption")) : nullptr;
    return p && p->kind == TLookKind::Text;
  };
  captionRow.name = QStringLiteral("Caption");
  captionRow.kind = platform::PropKind::String;
  captionRow.get = [](const QObject* o) { return dynamic_cast<const TPvControl*>(o)->Text(QStringLiteral("Caption")); };
  captionRow.set = [](QObject* o, const QString& t) {
    auto* c = dynamic_cast<TPvControl*>(o);
    c->SetText(QStringLiteral("Caption"), t);
    // A TLabel is resized to its new text: width is the text advance plus 2 and height the font's
    // line height, both measured with the label's own font, so a larger font gives a wider, taller
    // label.
    if (c->ClassName == QLatin1String("TLabel")) {
      const QFontMetrics fm(c->Font().Spec.ToQFont());
      c->SetBoundsNow(c->x(), c->y(), fm.horizontalAdvance(t) + 2, fm.height());
    }
    c->update();
  };
  platform::AddPropertyEntry(captionRow);

  Reg("TAdvAppStyler", "", {});
  Reg("TAdvFormStyler", "", {});
  Reg("TAdvPanelStyler", "", {});
}

// Asks the control and every child widget, depth first, to repaint. An exception is logged under
// the tag without a box and stops the walk at that point.
void RepaintControlTree(QWidget* control) {
  try {
    if (!control) return;
    control->update();
    for (QObject* ch : control->children())
      if (auto* w = qobject_cast<QWidget*>(ch)) RepaintControlTree(w);
  } catch (const std::exception& e) {
    // The false keeps the message out of the box and in the log only.
    LogLook(QStringLiteral("UI2.O.580"), QString::fromStdString(e.what()), false);
  }
}

}  // namespace offerdesk

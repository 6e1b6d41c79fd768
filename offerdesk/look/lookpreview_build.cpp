// The mock-up's widgets, the preview's fixed geometry and their drawing.
#include <QApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QTextDocument>
#include <random>

#include "common/minihtml.h"
#include "common/pictures.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/lookpreview.h"

namespace offerdesk {

using common::clNone;
using common::TColor;

namespace {

// --- drawing helpers ------------------------------------------------------------------

QColor Q(TColor c, int alpha = 255) {
  // LookQColor turns the look colour into a QColor. The alpha is set only on a valid result, so an
  // invalid colour comes back unchanged and callers can test isValid() to skip drawing.
  QColor q = LookQColor(c);
  if (q.isValid()) q.setAlpha(alpha);
  return q;
}

// Fills r with a two-stop linear gradient from a to b. When `vertical` is true it runs top to
// bottom, otherwise left to right. A clip path, when given, narrows the fill to that shape.
void Grad(QPainter& g, const QRectF& r, TColor a, TColor b, bool vertical = true, const QPainterPath* clip = nullptr,
          int alphaA = 255, int alphaB = 255) {
  QColor ca = Q(a, alphaA), cb = Q(b, alphaB);
  // Neither end resolves to a valid colour, so nothing is drawn and the painter is left untouched.
  if (!ca.isValid() && !cb.isValid()) return;
  // Only the end colour is valid, so it is used for both ends. The fill becomes solid instead of
  // being skipped.
  if (!ca.isValid()) ca = cb;
  QBrush brush(ca);
  // The brush starts solid in ca. It becomes a gradient only when the end colour is valid, so an
  // invalid end colour gives a plain fill of the start colour.
  if (cb.isValid()) {
    QLinearGradient lg(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    lg.setColorAt(0, ca);
    lg.setColorAt(1, cb);
    brush = QBrush(lg);
  }
  // The clip is intersected with any clip already on the painter. save/restore keeps it from
  // leaking into later drawing.
  if (clip) {
    g.save();
    g.setClipPath(*clip, Qt::IntersectClip);
    g.fillRect(r, brush);
    g.restore();
  } else {
    g.fillRect(r, brush);
  }
}

// Upper half colour to colour-to, lower half mirror to mirror-to (one
// gradient over the whole when there is no mirror).
void Mirror(QPainter& g, const QRectF& r, TColor c, TColor cTo, TColor m, TColor mTo, bool vertical = true,
            const QPainterPath* clip = nullptr) {
  // Without a mirror colour the whole rectangle gets the single c-to-cTo gradient, and the
  // mirror-to colour is ignored.
  if (m == clNone) {
    Grad(g, r, c, cTo, vertical, clip);
    return;
  }
  // The rectangle is cut in half along the gradient direction. For a vertical 40-high rect, a
  // covers y 0..20, and b starts at a.bottom(), which for QRectF is top+height = 20, so the halves
  // meet without a gap.
  QRectF a = r, b = r;
  if (vertical) {
    a.setHeight(r.height() / 2);
    b.setTop(a.bottom());
  } else {
    a.setWidth(r.width() / 2);
    b.setLeft(a.right());
  }
  Grad(g, a, c, cTo, vertical, clip);
  // A mirror-to of clNone makes the lower half a solid mirror colour instead of fading to nothing.
  Grad(g, b, m, mTo == clNone ? m : mTo, vertical, clip);
}

// Builds a rectangle path with some corners rounded. A non-positive radius or type 0 gives a plain
// rectangle.
QPainterPath Rounded(const QRectF& r, qreal rad, int roundingType = 3) {
  QPainterPath p;
  if (rad <= 0 || roundingType == 0) {
    p.addRect(r);
    return p;
  }
  // The radius is held to half the shorter side, so corners never overlap. For a 40×20 rect, a
  // radius of 15 becomes 10.
  rad = std::min(rad, std::min(r.width(), r.height()) / 2);
  // rtTop, rtBottom, rtBoth, rtLeft, rtRight
  const bool tl = roundingType == 1 || roundingType == 3 || roundingType == 4;
  const bool tr = roundingType == 1 || roundingType == 3 || roundingType == 5;
  const bool bl = roundingType == 2 || roundingType == 3 || roundingType == 4;
  const bool br = roundingType == 2 || roundingType == 3 || roundingType == 5;
  // The outline is walked clockwise from the top-left. Type 1 rounds the top corners, 2 the
  // bottom, 3 all four, 4 the left, 5 the right. Any other type draws square corners. Each corner
  // is a quadratic curve whose control point is the rectangle's corner.
  p.moveTo(r.left() + (tl ? rad : 0), r.top());
  p.lineTo(r.right() - (tr ? rad : 0), r.top());
  if (tr) p.quadTo(r.topRight(), QPointF(r.right(), r.top() + rad));
  p.lineTo(r.right(), r.bottom() - (br ? rad : 0));
  if (br) p.quadTo(r.bottomRight(), QPointF(r.right() - rad, r.bottom()));
  p.lineTo(r.left() + (bl ? rad : 0), r.bottom());
  if (bl) p.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - rad));
  p.lineTo(r.left(), r.top() + (tl ? rad : 0));
  if (tl) p.quadTo(r.topLeft(), QPointF(r.left() + rad, r.top()));
  p.closeSubpath();
  return p;
}

// A TGDIPFill.
void PaintFill(QPainter& g, const QRectF& r0, const TLookObject& f) {
  // Draws a fill part from its registered properties: colours, gradient kind, mirror half,
  // opacities, glow, rounding and border, in that order.
  const int bw = f.Int(QStringLiteral("BorderWidth"));
  // The rect is inset by half the border width so the stroked border falls inside the control.
  // With BorderWidth 2 the inset is 1 on the left and top and 1.5 on the right and bottom.
  const QRectF r = r0.adjusted(bw / 2.0, bw / 2.0, -bw / 2.0 - 0.5, -bw / 2.0 - 0.5);
  const QPainterPath path = Rounded(r, f.Int(QStringLiteral("Rounding")), f.Int(QStringLiteral("RoundingType")));
  // GradientType selects the upper fill. 0 is solid, 1 is radial, 3 is a horizontal linear fill,
  // and any other value is a vertical linear fill.
  const int type = f.Int(QStringLiteral("GradientType"));
  const TColor c = f.Int(QStringLiteral("Color")), cTo = f.Int(QStringLiteral("ColorTo"));
  const TColor m = f.Int(QStringLiteral("ColorMirror")), mTo = f.Int(QStringLiteral("ColorMirrorTo"));
  const int o = f.Int(QStringLiteral("Opacity")), oTo = f.Int(QStringLiteral("OpacityTo"));
  QRectF top = r;
  // With a mirror colour the main fill covers only the upper half, and the mirror fills the rest.
  if (m != clNone) top.setHeight(r.height() / 2);
  if (c != clNone) {
    // A solid fill is used for type 0, and also whenever there is no second colour, whatever the
    // type.
    if (type == 0 || cTo == clNone) {
      g.save();
      g.setClipPath(path);
      g.fillRect(top, Q(c, o));
      g.restore();
    } else if (type == 1) {
      QRadialGradient rg(top.center(), std::max(top.width(), top.height()) / 1.4);
      rg.setColorAt(0, Q(c, o));
      rg.setColorAt(1, Q(cTo, oTo));
      g.save();
      g.setClipPath(path);
      g.fillRect(top, rg);
      g.restore();
    } else {
      // Linear gradients go through Grad with the rounded path as clip and the two opacities as
      // alphas. Only type 3 runs left to right.
      Grad(g, top, c, cTo, type != 3, &path, o, oTo);
    }
  }
  // The lower half starts exactly where the upper half ends. It has its own gradient direction
  // rule and its own mirror opacities.
  if (m != clNone) {
    QRectF bottom = r;
    bottom.setTop(top.bottom());
    Grad(g, bottom, m, mTo, f.Int(QStringLiteral("GradientMirrorType")) != 3, &path,
         f.Int(QStringLiteral("OpacityMirror")), f.Int(QStringLiteral("OpacityMirrorTo")));
  }
  // The glow is a radial highlight centred on the top edge, with a radius of two thirds of the
  // width. It fades from the glow colour at alpha 150 to transparent white.
  if (f.Int(QStringLiteral("Glow")) != 0) {
    QRadialGradient rg(QPointF(r.center().x(), r.top()), r.width() / 1.5);
    rg.setColorAt(0, Q(f.Int(QStringLiteral("GlowGradientColor")), 150));
    rg.setColorAt(1, QColor(255, 255, 255, 0));
    g.save();
    g.setClipPath(path);
    g.fillRect(r, rg);
    g.restore();
  }
  const TColor bc = f.Int(QStringLiteral("BorderColor"));
  // The border is stroked along the same rounded path, only when it has a width and a colour.
  // BorderOpacity becomes the pen's alpha.
  if (bw > 0 && bc != clNone) {
    g.setPen(QPen(Q(bc, f.Int(QStringLiteral("BorderOpacity"))), bw));
    g.setBrush(Qt::NoBrush);
    g.drawPath(path);
  }
}

// Converts a font spec to a QFont through the spec's own conversion.
QFont F(const common::TFontSpec& s) {
  QFont f = s.ToQFont();
  return f;
}

// Draws text in the spec's font. A colour of -1 means the spec's own colour is used. Any other
// value overrides it, which is how selected or disabled text is tinted.
void Text(QPainter& g, const QRectF& r, const QString& t, const common::TFontSpec& font, int flags,
          TColor colour = -1) {
  g.setFont(F(font));
  g.setPen(Q(colour == -1 ? font.Color : colour));
  g.drawText(r, flags, t);
}

// A glyph for the buttons: a few plain symbols.
void Glyph(QPainter& g, const QRectF& r, int kind, const QColor& c) {
  // Draws one of eight outline symbols in colour c inside r. The painter state is saved so pen and
  // brush changes stay local.
  g.save();
  // The stroke width grows with the glyph size but is never thinner than 1.5 px.
  g.setPen(QPen(c, std::max(1.5, r.width() / 14)));
  g.setBrush(Qt::NoBrush);
  // The symbol is drawn in the inner 60% of r, leaving a 20% margin on each side.
  const QRectF s = r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2, -r.height() * 0.2);
  // The kind is taken modulo 8. Because C++ keeps the sign of the remainder, a negative kind lands
  // in the default case.
  switch (kind % 8) {
    case 0: {  // document
      QPainterPath p;
      p.moveTo(s.left(), s.top());
      p.lineTo(s.right() - s.width() / 3, s.top());
      p.lineTo(s.right(), s.top() + s.height() / 3);
      p.lineTo(s.right(), s.bottom());
      p.lineTo(s.left(), s.bottom());
      p.closeSubpath();
      g.drawPath(p);
      break;
    }
    case 1:  // folder
      g.drawRect(s.adjusted(0, s.height() / 4, 0, 0));
      g.drawLine(QPointF(s.left(), s.top() + s.height() / 4), QPointF(s.left() + s.width() / 3, s.top()));
      break;
    case 2:  // disk
      g.drawRoundedRect(s, 2, 2);
      g.drawRect(QRectF(s.left() + s.width() / 4, s.top(), s.width() / 2, s.height() / 3));
      break;
    case 3:  // cart
      g.drawLine(s.topLeft(), QPointF(s.left() + s.width() / 5, s.bottom() - s.height() / 4));
      g.drawLine(QPointF(s.left() + s.width() / 5, s.bottom() - s.height() / 4),
                 QPointF(s.right(), s.bottom() - s.height() / 4));
      g.drawEllipse(QPointF(s.left() + s.width() / 3, s.bottom()), 2, 2);
      g.drawEllipse(QPointF(s.right() - s.width() / 5, s.bottom()), 2, 2);
      break;
    case 4:  // arrow left
      g.drawLine(QPointF(s.right(), s.center().y()), QPointF(s.left(), s.center().y()));
      g.drawLine(QPointF(s.left(), s.center().y()), QPointF(s.center().x(), s.top()));
      g.drawLine(QPointF(s.left(), s.center().y()), QPointF(s.center().x(), s.bottom()));
      break;
    case 5:  // arrow right
      g.drawLine(QPointF(s.left(), s.center().y()), QPointF(s.right(), s.center().y()));
      g.drawLine(QPointF(s.right(), s.center().y()), QPointF(s.center().x(), s.top()));
      g.drawLine(QPointF(s.right(), s.center().y()), QPointF(s.center().x(), s.bottom()));
      break;
    case 6:  // plus
      g.drawLine(QPointF(s.center().x(), s.top()), QPointF(s.center().x(), s.bottom()));
      g.drawLine(QPointF(s.left(), s.center().y()), QPointF(s.right(), s.center().y()));
      break;
    default:  // picture
      g.drawRect(s);
      g.drawLine(QPointF(s.left(), s.bottom()), QPointF(s.center().x(), s.center().y()));
      g.drawLine(QPointF(s.center().x(), s.center().y()), QPointF(s.right(), s.bottom()));
      break;
  }
  g.restore();
}

// A made-up photo: sky, hills, sun.
QImage Photo(int w, int h, int seed) {
  // Makes a synthetic picture with a sky gradient, a sun and one hill. It uses no randomness, so
  // the same size and seed always give the same image.
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor skies[] = {QColor(120, 170, 230), QColor(240, 170, 110), QColor(150, 200, 220), QColor(90, 120, 190)};
  QLinearGradient sky(0, 0, 0, h);
  // The seed selects one of four sky colours. Seed 5, for instance, takes index 1.
  sky.setColorAt(0, skies[seed % 4]);
  sky.setColorAt(1, QColor(240, 240, 250));
  g.fillRect(img.rect(), sky);
  g.setBrush(QColor(255, 230, 120));
  g.setPen(Qt::NoPen);
  // The sun's horizontal place moves with seed % 3. Seed 5 puts it at 0.2 + 0.15×2 = half the
  // width.
  g.drawEllipse(QPointF(w * (0.2 + 0.15 * (seed % 3)), h * 0.28), h * 0.1, h * 0.1);
  QPainterPath hill;
  hill.moveTo(0, h);
  hill.lineTo(0, h * 0.65);
  // The hill's first control height depends on seed % 2 and its green channel on seed % 3. Seed 5
  // gives a height of 0.5 h and a green of 160.
  hill.cubicTo(w * 0.3, h * (0.45 + 0.05 * (seed % 2)), w * 0.6, h * 0.8, w, h * 0.6);
  hill.lineTo(w, h);
  g.setBrush(QColor(80, 140 + 10 * (seed % 3), 70));
  g.drawPath(hill);
  return img;
}

// Builds an 80×64 transparent icon that shows a framed photo. The icon index is the photo seed, so
// each icon looks different.
QPixmap FileIcon(int i) {
  QPixmap pm(80, 64);
  pm.fill(Qt::transparent);
  QPainter g(&pm);
  g.setRenderHint(QPainter::Antialiasing);
  const QImage ph = Photo(60, 44, i);
  g.setPen(QColor(160, 160, 160));
  g.setBrush(Qt::white);
  g.drawRect(8, 6, 64, 50);
  // The 60×44 photo is drawn into a 60×46 rectangle, so it is stretched two pixels in height
  // inside its white frame.
  g.drawImage(QRect(10, 8, 60, 46), ph);
  return pm;
}

using Parts = TPreviewParts;

// Builder creates the mock-up's components for one form. Every object goes through Add, so
// TPreviewParts::components lists them in creation order. AutoSizeLabels depends on that list.
struct Builder {
  TForm_Interface2* form;
  Parts& p;

  // Returns the same pointer it was given, so creation and registration fit in one expression.
  template <class T>
  T* Add(T* t) {
    p.components.append(t);
    return t;
  }

  // Creates a visible component with its class name and tag, places it, gives it its object parts
  // and then applies the registered look defaults.
  TPvControl* Ctl(const char* name, const char* cls, int tag, QWidget* parent, QRect geo) {
    auto* c = Add(new TPvControl(QString::fromLatin1(name), QString::fromLatin1(cls), tag, parent));
    c->setGeometry(geo);
    // Adds a part for each object-kind property the class registers. A name that is already
    // present is left as it is, so a part set up beforehand is not replaced.
    for (const TLookProp* prop : LookPropsOf(c->ClassName))
      if (prop->kind == TLookKind::Object && !c->parts.count(prop->name)) AddPart(*c, prop->name, prop->type);
    // Defaults are applied only after every part exists, so default values for nested parts have
    // somewhere to go.
    InitLookDefaults(*c);
    return c;
  }

  // Creates the part object for one property. Parts are held by shared_ptr so a pager page can
  // later share its styler's parts.
  static void AddPart(TLookComponent& c, const QString& name, const QString& type) {
    // A TFont property gets a TLookFont that starts as Tahoma 8.
    if (type == QLatin1String("TFont")) {
      auto f = std::make_shared<TLookFont>();
      f->Spec = common::TFontSpec{QStringLiteral("Tahoma"), 8, 0, 0, 1};
      c.parts[name] = f;
    } else {
      // Any other type becomes a generic part named after its type. Each object-kind property of
      // that type is filled with a TLookFont, whatever type it declares, and the paint code casts
      // these nested parts to TLookFont.
      auto part = std::make_shared<TLookPart>(type);
      for (const TLookProp* prop : LookPropsOf(type))
        if (prop->kind == TLookKind::Object) {
          auto f = std::make_unique<TLookFont>();
          f->Spec = common::TFontSpec{QStringLiteral("Tahoma"), 8, 0, 0, 1};
          part->parts[prop->name] = std::move(f);
        }
      c.parts[name] = part;
    }
  }

  // Creates a windowless component owned by the form. Unlike Ctl, it adds every object part
  // without a presence check, because the component is new.
  TPvComponent* Comp(const char* name, const char* cls, int tag) {
    auto* c = Add(new TPvComponent(QString::fromLatin1(name), QString::fromLatin1(cls), tag, form));
    for (const TLookProp* prop : LookPropsOf(c->ClassName))
      if (prop->kind == TLookKind::Object) AddPart(*c, prop->name, prop->type);
    InitLookDefaults(*c);
    return c;
  }

  // Stores the hint string and turns ShowHint off. The thumb pages, the workspace panel and the
  // sample panels are given fixed hint strings this way.
  void Keyed(TPvControl* c, const char* hint) {
    c->Hint = QString::fromLatin1(hint);
    c->ShowHint = false;
  }

  // --- kinds ---------------------------------------------------------------------------

  TPvControl* AdvPanel(const char* name, int tag, QWidget* parent, QRect geo, const QString& caption = {}) {
    // Creates a TAdvPanel with a caption and a starting gradient. Its paint code reads the
    // gradient, border, bevels, shadow and caption back from the look properties each time it
    // draws.
    TPvControl* c = Ctl(name, "TAdvPanel", tag, parent, geo);
    c->SetText(QStringLiteral("Caption"), caption);
    c->SetInt(QStringLiteral("Color"), 0xFCE8D8);
    c->SetInt(QStringLiteral("ColorTo"), 0xE8C8A8);
    c->Font().Spec.Size = 8;
    c->onPaint = [c](QPainter& g) {
      const QRectF r = c->rect();
      // GradientDirection 0 gives a top-to-bottom gradient. Any other value runs left to right.
      const bool vertical = c->Int(QStringLiteral("GradientDirection")) == 0;
      Mirror(g, r, c->Int(QStringLiteral("Color")), c->Int(QStringLiteral("ColorTo")),
             c->Int(QStringLiteral("ColorMirror")), c->Int(QStringLiteral("ColorMirrorTo")), vertical);
      g.setRenderHint(QPainter::Antialiasing, false);
      // Draws a one-pixel bevel frame inset by `inset` pixels. Kind 0 draws nothing.
      auto bevel = [&](int kind, int inset) {
        if (kind == 0) return;
        const QRect b = c->rect().adjusted(inset, inset, -1 - inset, -1 - inset);
        const QColor light(255, 255, 255, 200), dark(0, 0, 0, 90);
        // Kind 2 has a light top-left and a dark bottom-right. Every other non-zero kind swaps
        // them.
        const QColor tl = kind == 2 ? light : dark, brc = kind == 2 ? dark : light;
        g.setPen(tl);
        g.drawLine(b.topLeft(), b.topRight());
        g.drawLine(b.topLeft(), b.bottomLeft());
        g.setPen(brc);
        g.drawLine(b.bottomLeft(), b.bottomRight());
        g.drawLine(b.topRight(), b.bottomRight());
      };
      const int bw = c->Int(QStringLiteral("BorderWidth"));
      // The plain border is drawn when a border colour is set and there is either a border width
      // or an outer bevel.
      if (c->Int(QStringLiteral("BorderColor")) != clNone && (bw > 0 || c->Int(QStringLiteral("BevelOuter")) != 0)) {
        g.setPen(Q(c->Int(QStringLiteral("BorderColor"))));
        g.drawRect(c->rect().adjusted(0, 0, -1, -1));
      }
      // The outer bevel moves one pixel in when there is a border, so it does not cover it. The
      // inner bevel sits at BorderWidth+2. With BorderWidth 1 they sit at insets 1 and 3.
      bevel(c->Int(QStringLiteral("BevelOuter")), bw > 0 ? 1 : 0);
      bevel(c->Int(QStringLiteral("BevelInner")), bw + 2);
      // The shadow is a translucent dark line along the bottom and right edges, starting 2 px in
      // from the corner.
      if (c->Bool(QStringLiteral("BorderShadow"))) {
        g.setPen(QColor(0, 0, 0, 60));
        g.drawLine(2, c->height() - 1, c->width() - 1, c->height() - 1);
        g.drawLine(c->width() - 1, 2, c->width() - 1, c->height() - 1);
      }
      const QString cap = c->Text(QStringLiteral("Caption"));
      // The caption is drawn top-left with 8 px side padding and 4 px top and bottom padding. An
      // empty caption draws nothing.
      if (!cap.isEmpty()) Text(g, c->rect().adjusted(8, 4, -8, -4), cap, c->Font().Spec, Qt::AlignLeft | Qt::AlignTop);
    };
    return c;
  }

  // Creates a TAdvGlowButton with caption and glyph. It seeds its Appearance part with colours for
  // normal, hot and down states.
  TPvControl* GlowButton(const char* name, int tag, QWidget* parent, QRect geo, const QString& caption, int glyph) {
    TPvControl* c = Ctl(name, "TAdvGlowButton", tag, parent, geo);
    c->SetText(QStringLiteral("Caption"), caption);
    TLookObject* a = c->Part(QStringLiteral("Appearance"));
    const std::pair<const char*, TColor> init[] = {
        {"Color", 0xFFFFFF}, {"ColorTo", 0xF0E6DC}, {"ColorMirror", 0xF0E6DC}, {"ColorMirrorTo", 0xFFFFFF},
        {"BorderColor", 0xC0A080}, {"ColorHot", 0xEBFDFF}, {"ColorHotTo", 0xACECFF}, {"ColorMirrorHot", 0x59DAFF},
        {"ColorMirrorHotTo", 0xA4E9FF}, {"BorderColorHot", 0x99CEDB}, {"ColorDown", 0x76AFF1},
        {"ColorDownTo", 0x4190F3}, {"ColorMirrorDown", 0x0E72F1}, {"ColorMirrorDownTo", 0x4C9FFD},
        {"BorderColorDown", 0x45667B}};
    // Every pair is written into the Appearance part before the first paint, so the colours can be
    // read right away.
    for (const auto& [n, v] : init) a->SetInt(QString::fromLatin1(n), v);
    c->onPaint = [c, glyph](QPainter& g) {
      TLookObject* a = c->Part(QStringLiteral("Appearance"));
      // Hot colours are used only while the mouse is over the button and the button is enabled. A
      // disabled button always shows its normal colours.
      const bool hot = c->hot && c->isEnabled();
      auto col = [&](const char* n, const char* h) {
        return a->Int(QString::fromLatin1(hot ? h : n));
      };
      // The rect is inset half a pixel so the one-pixel outline falls on whole pixels.
      const QRectF r = QRectF(c->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
      const QPainterPath path = Rounded(r, a->Int(QStringLiteral("Rounding")));
      Mirror(g, r, col("Color", "ColorHot"), col("ColorTo", "ColorHotTo"), col("ColorMirror", "ColorMirrorHot"),
             col("ColorMirrorTo", "ColorMirrorHotTo"), true, &path);
      g.setPen(Q(col("BorderColor", "BorderColorHot")));
      g.setBrush(Qt::NoBrush);
      g.drawPath(path);
      const QString cap = c->Text(QStringLiteral("Caption"));
      const common::TFontSpec& f = c->Font().Spec;
      if (glyph >= 0) {
        // Without a caption the glyph takes 80% of the shorter side. With a caption it takes 80%
        // of the height, capped at 22. For an 84×44 button, r is 83×43, so the glyph size is
        // min(34.4, 22) = 22.
        const qreal s = cap.isEmpty() ? std::min(r.width(), r.height()) * 0.8 : std::min(r.height() * 0.8, 22.0);
        QRectF gr(0, 0, s, s);
        // A button narrower than 60 px, or one without a caption, centres the glyph. A wider one
        // places the glyph 6 px from the left, and the text starts after it at glyph size + 8 (30
        // px for a 22-px glyph).
        if (cap.isEmpty() || r.width() < 60) gr.moveCenter(r.center());
        else gr.moveCenter(QPointF(r.left() + 6 + s / 2, r.center().y()));
        Glyph(g, gr, glyph, c->isEnabled() ? Q(f.Color) : QColor(150, 150, 150));
        // The caption is drawn only beside the glyph on buttons at least 60 wide. Narrower buttons
        // show the glyph alone.
        if (!cap.isEmpty() && r.width() >= 60)
          Text(g, r.adjusted(s + 8, 0, -4, 0), cap, f, Qt::AlignCenter, c->isEnabled() ? f.Color : 0x999999);
      } else {
        // A glyph value below 0 means a text-only button with the caption centred. It is greyed
        // when the button is disabled.
        Text(g, r, cap, f, Qt::AlignCenter, c->isEnabled() ? f.Color : 0x999999);
      }
    };
    // A click reports the button itself as the clicked component.
    c->onClick = [form = form, c] { ObiektX_OnClick(form, c); };
    return c;
  }

  // Creates a TAdvGlassButton named AdvGlassButton<i>. The index also chooses its glyph.
  TPvControl* GlassButton(int i, QWidget* parent, QRect geo) {
    const QByteArray name = "AdvGlassButton" + QByteArray::number(i);
    TPvControl* c = Ctl(name.constData(), "TAdvGlassButton", 0, parent, geo);
    c->SetInt(QStringLiteral("ForeColor"), 0xFFFFFF);
    c->onPaint = [c, i](QPainter& g) {
      const QRectF r = QRectF(c->rect()).adjusted(1, 1, -1, -1);
      // The corner radius is capped at half the height, so CornerRadius can at most make round
      // ends.
      const qreal rad = std::min<qreal>(c->Int(QStringLiteral("CornerRadius")), r.height() / 2);
      const QPainterPath path = Rounded(r, rad);
      // The base colour is drawn at alpha 220, so the parent shows through a little.
      g.fillPath(path, Q(c->Int(QStringLiteral("BackColor")), 220));
      // While the mouse is over the button, a radial glow rises from the bottom centre, fading
      // from GlowColor to transparent.
      if (c->hot) {
        QRadialGradient rg(QPointF(r.center().x(), r.bottom()), r.width() * 0.7);
        rg.setColorAt(0, Q(c->Int(QStringLiteral("GlowColor")), 230));
        rg.setColorAt(1, Q(c->Int(QStringLiteral("GlowColor")), 0));
        g.save();
        g.setClipPath(path);
        g.fillRect(r, rg);
        g.restore();
      }
      // The shine covers the upper half, inset 2 px at the top and sides.
      QRectF shine = r.adjusted(2, 2, -2, 0);
      shine.setHeight(r.height() / 2);
      QLinearGradient lg(shine.topLeft(), shine.bottomLeft());
      lg.setColorAt(0, Q(c->Int(QStringLiteral("ShineColor")), 150));
      lg.setColorAt(1, Q(c->Int(QStringLiteral("ShineColor")), 30));
      // Rounding type 1 rounds only the shine's top corners. Its radius is 2 less than the
      // button's so it follows the inner curve.
      g.fillPath(Rounded(shine, rad - 2, 1), lg);
      g.setBrush(Qt::NoBrush);
      g.setPen(QPen(Q(c->Int(QStringLiteral("OuterBorderColor"))), 1));
      g.drawPath(path);
      g.setPen(QPen(Q(c->Int(QStringLiteral("InnerBorderColor"))), 1));
      // A second outline 1 px inside the first gives the double border, with its radius reduced by
      // 1 to stay parallel.
      g.drawPath(Rounded(r.adjusted(1, 1, -1, -1), rad - 1));
      // Glyph kind i+3 gives buttons 1 to 4 the kinds 4 to 7: arrow left, arrow right, plus and
      // picture.
      Glyph(g, r.adjusted(r.width() * 0.15, r.height() * 0.15, -r.width() * 0.15, -r.height() * 0.15), i + 3,
            Q(c->Int(QStringLiteral("ForeColor"))));
    };
    return c;
  }

  // A TAdvSmoothPanel is drawn entirely from its Fill part, so a look change to Fill fully decides
  // its appearance.
  TPvControl* SmoothPanel(const char* name, int tag, QWidget* parent, QRect geo) {
    TPvControl* c = Ctl(name, "TAdvSmoothPanel", tag, parent, geo);
    c->onPaint = [c](QPainter& g) { PaintFill(g, c->rect(), *c->Part(QStringLiteral("Fill"))); };
    return c;
  }

  // The 80×16 starting size is temporary. AutoSizeLabels resets every TLabel to its caption at the
  // end of BuildPreview.
  TPvControl* Label(const char* name, int tag, QWidget* parent, QPoint at, const QString& caption, int style = 0) {
    TPvControl* c = Ctl(name, "TLabel", tag, parent, QRect(at, QSize(80, 16)));
    c->SetText(QStringLiteral("Caption"), caption);
    c->Font().Spec.Style = style;
    c->onPaint = [c](QPainter& g) {
      // A non-transparent label fills its background with Color first. The text is vertically
      // centred and left-aligned.
      if (!c->Bool(QStringLiteral("Transparent"))) g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color"))));
      Text(g, c->rect(), c->Text(QStringLiteral("Caption")), c->Font().Spec, Qt::AlignLeft | Qt::AlignVCenter);
    };
    return c;
  }

  // Creates a THTMLabel that renders the given lines through a QTextDocument each time it paints.
  TPvControl* Html(const char* name, int tag, QWidget* parent, QRect geo, const QStringList& lines) {
    TPvControl* c = Ctl(name, "THTMLabel", tag, parent, geo);
    c->onPaint = [c, lines](QPainter& g) {
      if (!c->Bool(QStringLiteral("Transparent"))) g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color"))));
      QTextDocument doc;
      doc.setDefaultFont(F(c->Font().Spec));
      // The text colour comes from the control's font and the link colour from URLColor. Both go
      // in as a default stylesheet so the converted markup does not need them.
      doc.setDefaultStyleSheet(QStringLiteral("body { color: ") + Q(c->Font().Spec.Color).name() +
                               QStringLiteral("; } a { color: ") + Q(c->Int(QStringLiteral("URLColor"))).name() +
                               QStringLiteral("; }"));
      // The mini-HTML lines are converted to Qt rich text and wrapped in a body element, so the
      // body rule of the stylesheet applies.
      doc.setHtml(QStringLiteral("<body>") + common::MiniHtmlToRichText(lines) + QStringLiteral("</body>"));
      // The text width is the control width, so long lines wrap inside the label instead of being
      // clipped.
      doc.setTextWidth(c->width());
      doc.setDocumentMargin(1);
      doc.drawContents(&g);
    };
    return c;
  }

  // Creates a TShape drawn as a filled rectangle from its Brush part with an optional frame from
  // its Pen part.
  TPvControl* Shape(const char* name, int tag, QWidget* parent, QRect geo) {
    TPvControl* c = Ctl(name, "TShape", tag, parent, geo);
    c->onPaint = [c](QPainter& g) {
      g.setRenderHint(QPainter::Antialiasing, false);
      // A negative pen width is treated as 0, which means no frame.
      const int pw = std::max(0, c->Part(QStringLiteral("Pen"))->Int(QStringLiteral("Width")));
      g.fillRect(c->rect(), Q(c->Part(QStringLiteral("Brush"))->Int(QStringLiteral("Color"))));
      if (pw > 0) {
        QPen pen(Q(c->Part(QStringLiteral("Pen"))->Int(QStringLiteral("Color"))), pw);
        pen.setJoinStyle(Qt::MiterJoin);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        // The pen is centred on a rectangle inset by half its width, so the stroke stays inside.
        // An odd width takes one more pixel off the right and bottom. Width 3 gives insets of 1.5
        // on the left and top and 2.5 on the right and bottom.
        g.drawRect(QRectF(c->rect()).adjusted(pw / 2.0, pw / 2.0, -pw / 2.0 - (pw % 2 ? 1 : 0), -pw / 2.0 - (pw % 2 ? 1 : 0)));
      }
    };
    return c;
  }

  // The picture is supplied by a function, so the control always paints the current image behind
  // that function.
  TPvControl* Image(const char* name, QWidget* parent, QRect geo, std::function<QImage()> picture) {
    TPvControl* c = Ctl(name, "TImage", 0, parent, geo);
    // The image is scaled to fill the control's whole rectangle.
    c->onPaint = [c, picture](QPainter& g) { g.drawImage(c->rect(), picture()); };
    return c;
  }

  // Creates a TAdvSplitter with an appearance gradient and a grip in the middle.
  TPvControl* Splitter(const char* name, QWidget* parent, QRect geo) {
    TPvControl* c = Ctl(name, "TAdvSplitter", 0, parent, geo);
    TLookObject* a = c->Part(QStringLiteral("Appearance"));
    a->SetInt(QStringLiteral("Color"), 0xF0E0D0);
    a->SetInt(QStringLiteral("ColorTo"), 0xD8C0A8);
    a->SetInt(QStringLiteral("BorderColor"), common::clNone);
    c->onPaint = [c](QPainter& g) {
      TLookObject* a = c->Part(QStringLiteral("Appearance"));
      // A splitter taller than wide counts as vertical. The gradient then runs across its
      // thickness, left to right.
      const bool vertical = c->width() < c->height();
      Grad(g, c->rect(), a->Int(QString::fromLatin1(c->hot ? "ColorHot" : "Color")),
           a->Int(QString::fromLatin1(c->hot ? "ColorHotTo" : "ColorTo")), !vertical);
      const int grip = c->Int(QStringLiteral("GripStyle"));
      // GripStyle 4 draws no grip at all.
      if (grip == 4) return;
      g.setPen(QColor(100, 100, 100));
      g.setBrush(QColor(100, 100, 100));
      const QPointF m = QRectF(c->rect()).center();
      // Seven grip positions are spaced 4 px apart along the splitter's length, from -12 to +12
      // around the centre.
      for (int k = -3; k <= 3; ++k) {
        const QPointF at = vertical ? QPointF(m.x(), m.y() + k * 4) : QPointF(m.x() + k * 4, m.y());
        if (grip == 1 || grip == 2) {
          if (k == 0) {
            const qreal off = grip == 2 ? 1.5 : 0;
            for (qreal o : {-off, off})
              vertical ? g.drawLine(QPointF(m.x() + o, m.y() - 12), QPointF(m.x() + o, m.y() + 12))
                       : g.drawLine(QPointF(m.x() - 12, m.y() + o), QPointF(m.x() + 12, m.y() + o));
          }
        } else {
          // Every other style draws a dot at each of the seven positions.
          g.drawEllipse(at, 1, 1);
        }
      }
    };
    c->onClick = [form = form, c] { ObiektX_OnClick(form, c); };
    return c;
  }

  // Creates a combo-box look-alike whose shown text comes from a function at paint time.
  TPvControl* Combo(const char* name, const char* cls, QWidget* parent, QRect geo, std::function<QString()> text) {
    TPvControl* c = Ctl(name, cls, 0, parent, geo);
    c->onPaint = [c, text](QPainter& g) {
      g.setRenderHint(QPainter::Antialiasing, false);
      g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color"))));
      g.setPen(Q(c->Int(QStringLiteral("BorderColor"))));
      g.drawRect(c->rect().adjusted(0, 0, -1, -1));
      // The drop button is a 16-px strip against the right border. It is highlighted while the
      // mouse is over the control.
      const QRect btn(c->width() - 17, 1, 16, c->height() - 2);
      g.fillRect(btn, c->hot ? QColor(255, 230, 160) : QColor(240, 240, 240));
      g.setPen(QColor(60, 60, 60));
      g.setBrush(QColor(60, 60, 60));
      const QPointF m = QRectF(btn).center();
      g.setRenderHint(QPainter::Antialiasing, true);
      g.drawPolygon(QPolygonF({QPointF(m.x() - 3, m.y() - 2), QPointF(m.x() + 3, m.y() - 2), QPointF(m.x(), m.y() + 2)}));
      // The text area stops 20 px short of the right edge so it never runs under the button.
      Text(g, QRectF(c->rect()).adjusted(4, 0, -20, 0), text(), c->Font().Spec, Qt::AlignLeft | Qt::AlignVCenter);
    };
    c->onClick = [form = form, c] { ObiektX_OnClick(form, c); };
    return c;
  }

  // Creates a TAdvGroupBox whose caption sits on its frame line.
  TPvControl* GroupBox(const char* name, QWidget* parent, QRect geo, const QString& caption) {
    TPvControl* c = Ctl(name, "TAdvGroupBox", 0, parent, geo);
    c->SetText(QStringLiteral("Caption"), caption);
    c->onPaint = [c](QPainter& g) {
      const common::TFontSpec& f = c->Font().Spec;
      const QFontMetrics fm(F(f));
      const QString cap = c->Text(QStringLiteral("Caption"));
      const int pos = c->Int(QStringLiteral("CaptionPosition"));
      // CaptionPosition values 3 and above put the caption on the bottom edge. pos % 3 then gives
      // the horizontal alignment.
      const bool bottom = pos >= 3;
      const int th = fm.height();
      // The box starts half a caption height below the top edge, so the frame line passes through
      // the middle of the caption.
      QRectF box = QRectF(c->rect()).adjusted(0.5, th / 2.0, -0.5, -0.5);
      if (bottom) box = QRectF(c->rect()).adjusted(0.5, 0.5, -0.5, -th / 2.0);
      if (c->Int(QStringLiteral("Color")) != clNone) g.fillRect(box, Q(c->Int(QStringLiteral("Color"))));
      const int tw = fm.horizontalAdvance(cap) + 8;
      const int align = pos % 3;
      // Alignment 0 puts the caption 10 px from the left, 1 puts it 10 px from the right, and 2
      // centres it. In a 300-wide box with a 60-px caption, the padded width is 68 and the centred
      // x is (300−68)/2 = 116.
      const int x = align == 0 ? 10 : align == 1 ? c->width() - tw - 10 : (c->width() - tw) / 2;
      const QRect tr(x, bottom ? c->height() - th : 0, tw, th);
      if (c->Int(QStringLiteral("BorderStyle")) != 0) {
        // The frame stops beside the caption.
        g.save();
        // The caption's rectangle is removed from the clip, so the frame stops on either side of
        // the text.
        g.setClipRegion(QRegion(c->rect()).subtracted(QRegion(tr)));
        g.setPen(Q(c->Int(QStringLiteral("BorderColor"))));
        g.setBrush(Qt::NoBrush);
        g.drawPath(Rounded(box, c->Bool(QStringLiteral("RoundEdges")) ? 5 : 0));
        g.restore();
      }
      Text(g, tr, cap, f, Qt::AlignCenter);
    };
    return c;
  }

  // Creates a TAdvTrackBar showing a fixed position in percent, drawn enabled or disabled.
  TPvControl* TrackBar(const char* name, QWidget* parent, QRect geo, int position, bool enabled) {
    TPvControl* c = Ctl(name, "TAdvTrackBar", 0, parent, geo);
    // The widget itself stays enabled. The `enabled` flag only changes how the paint code draws
    // it.
    c->setEnabled(true);
    TLookObject* s = c->Part(QStringLiteral("Slider"));
    s->SetInt(QStringLiteral("Color"), 0xF0F0F0);
    s->SetInt(QStringLiteral("ColorTo"), 0xD0D0D0);
    s->SetInt(QStringLiteral("BorderColor"), 0x909090);
    s->SetInt(QStringLiteral("ColorCompleted"), 0xE0A060);
    s->SetInt(QStringLiteral("ColorCompletedTo"), 0xB06020);
    c->onPaint = [form = form, c, position, enabled](QPainter& g) {
      Grad(g, c->rect(), c->Int(QStringLiteral("Color")), c->Int(QStringLiteral("ColorTo")));
      TLookObject* s = c->Part(QStringLiteral("Slider"));
      // The track is 6 px high, centred vertically and inset 10 px at each end.
      const QRectF track(10, c->height() / 2.0 - 3, c->width() - 20, 6);
      const QPainterPath path = Rounded(track, 3);
      Grad(g, track, s->Int(QStringLiteral("Color")), s->Int(QStringLiteral("ColorTo")), true, &path);
      QRectF done = track;
      // The completed part is the track width times position/100. A 276-wide control has a 256-px
      // track, so position 60 fills 153.6 px.
      done.setWidth(track.width() * position / 100.0);
      // The completed colour is drawn only on the enabled look. The disabled one shows an empty
      // track.
      if (enabled) Grad(g, done, s->Int(QStringLiteral("ColorCompleted")), s->Int(QStringLiteral("ColorCompletedTo")), true, &path);
      g.setPen(Q(s->Int(QStringLiteral("BorderColor"))));
      g.setBrush(Qt::NoBrush);
      g.drawPath(path);
      g.setPen(QColor(140, 140, 140));
      // Eleven ticks mark each tenth. Ticks 0, 5 and 10 are 4 px long and the rest 2 px.
      for (int k = 0; k <= 10; ++k) {
        const qreal x = track.left() + track.width() * k / 10.0;
        g.drawLine(QPointF(x, track.bottom() + 5), QPointF(x, track.bottom() + (k % 5 ? 7 : 9)));
      }
      // The thumb is centred on the end of the completed part.
      const QPointF at(done.right(), track.center().y());
      // The thumb pixmaps are read from the form's parts at paint time, so pictures loaded later
      // show on the next repaint.
      const QPixmap& pm = enabled ? form->Parts()->trackThumb : form->Parts()->trackThumbDisabled;
      // Without a loaded pixmap, a 12×18 rounded thumb is drawn in code instead.
      if (!pm.isNull()) {
        g.drawPixmap(QPointF(at.x() - pm.width() / 2.0, at.y() - pm.height() / 2.0), pm);
      } else {
        QRectF t(at.x() - 6, at.y() - 9, 12, 18);
        QLinearGradient lg(t.topLeft(), t.topRight());
        lg.setColorAt(0, enabled ? QColor(255, 255, 255) : QColor(230, 230, 230));
        lg.setColorAt(1, enabled ? QColor(190, 200, 215) : QColor(200, 200, 200));
        g.setBrush(lg);
        g.setPen(enabled ? QColor(90, 100, 120) : QColor(160, 160, 160));
        g.drawRoundedRect(t, 3, 3);
      }
    };
    c->onClick = [form = form, c] { ObiektX_OnClick(form, c); };
    return c;
  }

  // An office pager with its pages; `styler` gives tab and page looks.
  TPvControl* Pager(const char* name, int tag, QWidget* parent, QRect geo, TPvComponent* styler, const QStringList& tabs,
                    QList<TPvControl*>& pages, int* active, int stylerKeyTag) {
    TPvControl* c = Ctl(name, "TAdvOfficePager", tag, parent, geo);
    // The tab strip is 26 px high. Pages sit below it and take the rest of the pager.
    const int tabH = 26;
    for (int i = 0; i < tabs.size(); ++i) {
      // Pages are named after the pager, e.g. AdvOfficePager1Page1 for the first tab.
      const QByteArray pn = QByteArray(name) + "Page" + QByteArray::number(i + 1);
      TPvControl* page = Ctl(pn.constData(), "TAdvOfficePage", 0, c, QRect(0, tabH, geo.width(), geo.height() - tabH));
      // The page hint names its styler by tag, so pages of AdvOfficePager2 carry
      // TAdvOfficePagerOfficeStyler1 because stylerKeyTag is 1 there.
      page->Hint = QStringLiteral("TAdvOfficePagerOfficeStyler") + QString::number(stylerKeyTag);
      page->ShowHint = false;
      page->SetText(QStringLiteral("Caption"), tabs[i]);
      // The page holds the same shared_ptr parts as its styler, so a look change to the styler
      // shows on every page. This needs the styler to have been built first.
      page->parts[QStringLiteral("PageAppearance")] = styler->parts[QStringLiteral("PageAppearance")];
      page->parts[QStringLiteral("TabAppearance")] = styler->parts[QStringLiteral("TabAppearance")];
      // Only the page at *active starts visible. The mouse handler later switches visibility.
      page->setVisible(i == *active);
      page->onPaint = [page](QPainter& g) {
        TLookObject* a = page->Part(QStringLiteral("PageAppearance"));
        const QRectF r = QRectF(page->rect()).adjusted(0.5, 0, -0.5, -0.5);
        Mirror(g, r, a->Int(QStringLiteral("Color")), a->Int(QStringLiteral("ColorTo")),
               a->Int(QStringLiteral("ColorMirror")), a->Int(QStringLiteral("ColorMirrorTo")));
        g.setPen(Q(a->Int(QStringLiteral("BorderColor"))));
        g.setBrush(Qt::NoBrush);
        g.drawRect(r);
      };
      page->onClick = [form = form, page] { ObiektX_OnClick(form, page); };
      pages << page;
    }
    // The lambda captures `pages` by reference into TPreviewParts. Those parts must outlive the
    // pager, and each resize stretches every page to the area below the tabs.
    c->onResized = [c, &pages] {
      for (TPvControl* pg : pages) pg->SetBoundsNow(0, tabH, c->width(), c->height() - tabH);
    };
    // Tabs are drawn from the styler's TabAppearance and TabRounding at paint time, and the active
    // index is read through the pointer each time.
    c->onPaint = [styler, tabs, active](QPainter& g) {
      TLookObject* t = styler->Part(QStringLiteral("TabAppearance"));
      const int rounding = styler->Int(QStringLiteral("TabRounding"));
      // The tab font is the Font part nested in TabAppearance. If it is not a TLookFont, a default
      // spec is used.
      auto* tabFont = dynamic_cast<TLookFont*>(static_cast<TLookPart*>(t)->Part(QStringLiteral("Font")));
      const QFontMetrics fm(F(tabFont ? tabFont->Spec : common::TFontSpec{}));
      // Tabs are laid out from x = 4. Each is its caption's width plus 24, with 2 px between tabs.
      int x = 4;
      for (int i = 0; i < tabs.size(); ++i) {
        const bool sel = i == *active, disabled = tabs[i] == QLatin1String("Disabled");
        const int w = fm.horizontalAdvance(tabs[i]) + 24;
        // The selected tab starts at y 1.5 and the others at 4.5, so the selected one stands 3 px
        // taller.
        const QRectF r(x + 0.5, sel ? 1.5 : 4.5, w, tabH - (sel ? 1 : 4));
        // Rounding type 1 rounds only the top corners. The radius is TabRounding + 1, so even 0
        // gives a slight curve.
        const QPainterPath path = Rounded(r, rounding + 1, 1);
        auto col = [&](const char* n) { return t->Int(QString::fromLatin1(n)); };
        // A tab whose caption is exactly "Disabled" takes the disabled colours, and the mouse
        // handler never activates it.
        if (sel)
          Mirror(g, r, col("ColorSelected"), col("ColorSelectedTo"), col("ColorMirrorSelected"),
                 col("ColorMirrorSelectedTo"), true, &path);
        else if (disabled)
          Grad(g, r, col("ColorDisabled"), col("ColorDisabledTo"), true, &path);
        else
          Mirror(g, r, col("Color"), col("ColorTo"), col("ColorMirror"), col("ColorMirrorTo"), true, &path);
        // Border and text colours follow the same choice: selected, else disabled, else normal.
        g.setPen(Q(col(sel ? "BorderColorSelected" : disabled ? "BorderColorDisabled" : "BorderColor")));
        g.setBrush(Qt::NoBrush);
        g.drawPath(path);
        auto* fp = dynamic_cast<TLookFont*>(static_cast<TLookPart*>(t)->Part(QStringLiteral("Font")));
        Text(g, r, tabs[i], fp ? fp->Spec : common::TFontSpec{}, Qt::AlignCenter,
             col(sel ? "TextColorSelected" : disabled ? "TextColorDisabled" : "TextColor"));
        x += w + 2;
      }
    };
    // The press is hit-tested against the same tab layout. A hit on an enabled tab makes it
    // active, shows only its page and repaints the strip.
    c->onMouseDown = [form = form, c, tabs, active, &pages](QMouseEvent* e) {
      // Tab widths for hit-testing are measured with Tahoma 8, not with the look's tab font.
      const QFontMetrics fm(QFont(QStringLiteral("Tahoma"), 8));
      int x = 4;
      for (int i = 0; i < tabs.size(); ++i) {
        const int w = fm.horizontalAdvance(tabs[i]) + 24;
        if (e->position().x() >= x && e->position().x() < x + w && tabs[i] != QLatin1String("Disabled")) {
          *active = i;
          for (int k = 0; k < pages.size(); ++k) pages[k]->setVisible(k == i);
          c->update();
        }
        x += w + 2;
      }
      // The mouse-down notice goes out whether or not a tab was hit.
      ObiektX_OnMouseDown(form, c);
    };
    return c;
  }

  // Gives a TAdvStringGrid control its paint and mouse code over the grid data `d`. `d` is
  // captured by reference and must outlive the control. `sample` chooses the sample grid's cell
  // and button handlers.
  void Grid(TPvControl* c, TPvGridData& d, bool sample) {
    c->setFocusPolicy(Qt::ClickFocus);
    // Cells are painted row by row, then column by column. The background comes from Color, the
    // fixed cells from ControlLook, and the merged row from the base style colours in the data.
    c->onPaint = [c, &d](QPainter& g) {
      g.setRenderHint(QPainter::Antialiasing, false);
      g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color"))));
      TLookObject* look = c->Part(QStringLiteral("ControlLook"));
      const common::TFontSpec& font = c->Font().Spec;
      // FixedFont is assumed to hold a TLookFont, as AddPart creates for every font property.
      const common::TFontSpec& fixedFont = static_cast<TLookFont*>(c->Part(QStringLiteral("FixedFont")))->Spec;
      int y = 0;
      for (int r = 0; r < d.rows; ++r) {
        const int h = d.RowHeight(r);
        // A row whose height is 0 takes no space and draws nothing.
        if (h == 0) continue;
        int x = 0;
        for (int col = 0; col < d.cols; ++col) {
          // Columns without a set width are 64 px wide.
          const int w = d.colWidths.value(col, 64);
          QRect cell(x, y, w, h);
          const bool merged = r == d.mergedRow;
          // The merged row's single cell spans the control's full width. The loop breaks after its
          // first column.
          if (merged) cell.setWidth(c->width());
          // A cell is fixed when it lies in the leading fixedRows rows or fixedCols columns.
          const bool fixed = r < d.fixedRows || col < d.fixedCols;
          // The current cell is never in the merged row, which only ever shows the style gradient.
          const bool current = r == d.curRow && col == d.curCol && !merged;
          if (fixed && !merged) {
            Mirror(g, cell, look->Int(QStringLiteral("FixedGradientFrom")), look->Int(QStringLiteral("FixedGradientTo")),
                   look->Int(QStringLiteral("FixedGradientMirrorFrom")), look->Int(QStringLiteral("FixedGradientMirrorTo")));
          } else if (merged) {
            Mirror(g, cell, d.styleFrom, d.styleTo, d.styleMirrorFrom, d.styleMirrorTo);
          } else if (current) {
            Mirror(g, cell, c->Int(QStringLiteral("SelectionColor")), c->Int(QStringLiteral("SelectionColorTo")),
                   c->Int(QStringLiteral("SelectionMirrorColor")), c->Int(QStringLiteral("SelectionMirrorColorTo")));
          }
          g.setPen(Q(c->Int(QStringLiteral("GridLineColor"))));
          g.drawLine(cell.bottomLeft(), cell.bottomRight());
          g.drawLine(cell.topRight(), cell.bottomRight());
          // Pictures are keyed row×1000+col, so the picture for row 3, column 1 is under 3001.
          const QPixmap pm = d.pictures.value(r * 1000 + col);
          QRect tr = cell.adjusted(3, 0, -3, 0);
          if (!pm.isNull()) {
            // Centred grids put the picture 2 px below the cell top and the text in the space
            // under it. Otherwise the picture sits on the left, vertically centred, and the text
            // starts 7 px past it.
            if (d.centered) {
              g.drawPixmap(cell.left() + (cell.width() - pm.width()) / 2, cell.top() + 2, pm);
              tr = QRect(cell.left(), cell.top() + pm.height(), cell.width(), cell.height() - pm.height());
            } else {
              g.drawPixmap(cell.left() + 3, cell.top() + (cell.height() - pm.height()) / 2, pm);
              tr.setLeft(cell.left() + pm.width() + 7);
            }
          }
          // Fixed cells use FixedFont and others the grid font. The merged row may use a group
          // font, and the button cell a button font.
          common::TFontSpec f = fixed && !merged ? fixedFont : font;
          if (merged && d.groupFontSet) f = d.groupFont;
          // With belowGroupPlain, first-column data cells below the merged row drop their style to
          // plain.
          if (!fixed && col == 0 && d.belowGroupPlain && r > d.mergedRow) f.Style = 0;
          // The button cell's text is cut 21 px short on the right so it stays clear of the 18-px
          // button.
          if (r == d.buttonRow && col == d.buttonCol) {
            if (d.buttonFontSet) f = d.buttonFont;
            tr.setRight(cell.right() - 21);  // the text stays clear of the button
          }
          // The current cell's text takes SelectionTextColor. Every other cell uses its font's
          // colour.
          TColor colour = current ? c->Int(QStringLiteral("SelectionTextColor")) : f.Color;
          // In non-centred grids, fixed and merged cells are left-aligned and data cells
          // right-aligned. A centred grid centres everything.
          const int align = d.centered ? Qt::AlignHCenter | Qt::AlignVCenter
                                       : (fixed || merged ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
          Text(g, tr, d.Cell(col, r), f, align, colour);
          if (r == d.buttonRow && col == d.buttonCol) {
            // The button is 18×18, flush with the cell's right edge and vertically centred. A
            // button picture replaces the drawn arrow when one is set.
            const QRect b(cell.right() - 18, cell.top() + (cell.height() - 18) / 2, 18, 18);
            if (!d.buttonPicture.isNull()) {
              g.drawPixmap(b, d.buttonPicture);
            } else {
              g.fillRect(b, QColor(235, 235, 235));
              g.setPen(QColor(150, 150, 150));
              g.drawRect(b.adjusted(0, 0, -1, -1));
              g.setRenderHint(QPainter::Antialiasing, true);
              g.setBrush(QColor(40, 40, 40));
              const QPointF m = QRectF(b).center();
              g.drawPolygon(QPolygonF({QPointF(m.x() - 4, m.y() - 2), QPointF(m.x() + 4, m.y() - 2), QPointF(m.x(), m.y() + 3)}));
              g.setRenderHint(QPainter::Antialiasing, false);
            }
          }
          // The frame around the current cell is drawn last, so it lies over the grid lines.
          if (current && d.selectionRectangleColor != clNone) {
            g.setPen(Q(d.selectionRectangleColor));
            g.setBrush(Qt::NoBrush);
            g.drawRect(cell.adjusted(0, 0, -1, -1));
          }
          // The merged row has drawn its one wide cell, so the rest of its columns are skipped.
          if (merged) break;
          x += w;
        }
        y += h;
      }
    };
    // A press finds its row and column by adding up heights and widths. A point outside every row
    // or column leaves -1.
    c->onMouseDown = [form = form, c, &d, sample](QMouseEvent* e) {
      const QPoint pos = e->position().toPoint();
      int y = 0, row = -1, col = -1;
      // Rows of height 0 can never match, because their range is empty.
      for (int r = 0; r < d.rows; ++r) {
        const int h = d.RowHeight(r);
        if (pos.y() >= y && pos.y() < y + h) row = r;
        y += h;
      }
      int x = 0;
      for (int k = 0; k < d.cols; ++k) {
        const int w = d.colWidths.value(k, 64);
        if (pos.x() >= x && pos.x() < x + w) col = k;
        x += w;
      }
      // Only data cells become current. Fixed cells, the merged row and misses leave the selection
      // as it was.
      if (row >= d.fixedRows && col >= d.fixedCols && row != d.mergedRow) {
        d.curRow = row;
        d.curCol = col;
        c->update();
      }
      // The sample grid reports a mouse-down and then checks its button cell. Other grids report a
      // plain click.
      if (sample) {
        ObiektX_OnMouseDown(form, c);
        if (row == d.buttonRow && col == d.buttonCol && pos.x() >= x - 1000000) {
          // The button's right edge is the sum of widths up to the hit column. For SG1's column 2
          // that is 72+84+84 = 240, so x ≥ 221 counts as the button.
          int right = 0;
          for (int k = 0; k <= col; ++k) right += d.colWidths.value(k, 64);
          if (pos.x() >= right - 19) {
            SG1_OnButtonClick(form, col, row);
            return;
          }
        }
        // A hit that is not on the button becomes a cell click. Presses outside the cells give no
        // cell click.
        if (row >= 0 && col >= 0) SG1_OnClickCell(form, col, row);
      } else {
        ObiektX_OnClick(form, c);
      }
    };
  }
};

}  // namespace

// Builds the mock-up on the form's four pages and records each component in `p`. Stylers come
// first because pager pages share their parts.
void BuildPreview(TForm_Interface2* form, TPreviewParts& p) {
  // The preview's look classes are registered before any component asks LookPropsOf for its
  // properties.
  RegisterPreviewLookClasses();
  Builder b{form, p};
  // The app styler is created directly instead of through Comp, so it gets no object parts and no
  // look defaults.
  p.AdvAppStyler1 = b.Add(new TPvAppStyler(QStringLiteral("AdvAppStyler1"), QStringLiteral("TAdvAppStyler"), 0, form));
  p.AdvFormStyler1 = b.Comp("AdvFormStyler1", "TAdvFormStyler", 0);
  p.AdvPanelStyler1 = b.Comp("AdvPanelStyler1", "TAdvPanelStyler", 0);
  p.AdvOfficePagerOfficeStyler1 = b.Comp("AdvOfficePagerOfficeStyler1", "TAdvOfficePagerOfficeStyler", 0);
  p.AdvOfficePagerOfficeStyler2 = b.Comp("AdvOfficePagerOfficeStyler2", "TAdvOfficePagerOfficeStyler", 1);
  // Both pager stylers receive the same tab and page colours. Tags 0 and 1 tell them apart.
  for (TPvComponent* s : {p.AdvOfficePagerOfficeStyler1, p.AdvOfficePagerOfficeStyler2}) {
    TLookObject* t = s->Part(QStringLiteral("TabAppearance"));
    const std::pair<const char*, TColor> init[] = {
        {"Color", 0xFFF4E8}, {"ColorTo", 0xF0DCC8}, {"ColorMirror", 0xF0DCC8}, {"ColorMirrorTo", 0xFFF4E8},
        {"ColorSelected", 0xFFFFFF}, {"ColorSelectedTo", 0xFFFFFF}, {"ColorMirrorSelected", 0xFFFFFF},
        {"ColorMirrorSelectedTo", 0xFFFFFF}, {"ColorDisabled", 0xF0F0F0}, {"ColorDisabledTo", 0xE0E0E0},
        {"BorderColor", 0xC0A080}, {"BorderColorSelected", 0x806040}, {"BorderColorDisabled", 0xC0C0C0},
        {"ColorMirrorHot", clNone}, {"TextColorDisabled", 0x909090}};
    for (const auto& [n, v] : init) t->SetInt(QString::fromLatin1(n), v);
    TLookObject* pa = s->Part(QStringLiteral("PageAppearance"));
    pa->SetInt(QStringLiteral("Color"), 0xFFFFFF);
    pa->SetInt(QStringLiteral("ColorTo"), 0xF8F0E8);
    pa->SetInt(QStringLiteral("ColorMirror"), clNone);
    pa->SetInt(QStringLiteral("BorderColor"), 0x806040);
  }

  // ===== main window =====
  QWidget* pg = form->tsOknoGlowne;
  // The main window starts at a 900-wide layout. LayoutPreviewPage later fits these parts to the
  // real page size.
  p.AdvPanel1 = b.AdvPanel("AdvPanel1", 1, pg, QRect(0, 0, 900, 54));
  const char* toolCaps[] = {"New", "Open", "Save", "Order"};
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = "AdvGlowButton" + QByteArray::number(i + 1);
    // The four toolbar buttons are 84 wide with 4 px between, each with a glyph matching its
    // index.
    TPvControl* gb = b.GlowButton(n.constData(), 32, p.AdvPanel1, QRect(6 + i * 88, 5, 84, 44), QString::fromLatin1(toolCaps[i]), i);
    gb->Font().Spec.Size = 9;
  }
  // Panel2 is the workspace behind the picture. It is keyed as TWorkSpace and drawn as a flat fill
  // of Color.
  p.Panel2 = b.Ctl("Panel2", "TPanel", 0, pg, QRect(0, 54, 630, 400));
  b.Keyed(p.Panel2, "TWorkSpace");
  p.Panel2->SetInt(QStringLiteral("BevelOuter"), 0);
  p.Panel2->SetInt(QStringLiteral("Color"), 0x707070);
  p.Panel2->onPaint = [c = p.Panel2](QPainter& g) { g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color")))); };
  p.Panel2->onClick = [form] { ObiektX_OnClick(form, form->Parts()->Panel2); };
  // The picture is kept in a static so the image lambda can return it without capturing anything.
  // It is rebuilt on every BuildPreview.
  static QImage spread;
  spread = Photo(480, 300, 1);
  {
    QPainter g(&spread);
    g.setPen(QPen(QColor(0, 0, 0, 60), 1));
    // A faint vertical line through the middle splits the picture into two halves.
    g.drawLine(240, 0, 240, 300);
  }
  // Image4 passes its presses and moves to its handlers, and a click on it selects Panel2 rather
  // than the image.
  p.Image4 = b.Image("Image4", p.Panel2, QRect(75, 60, 480, 300), [] { return spread; });
  p.Image4->onMouseDown = [form](QMouseEvent* e) { Image4_OnMouseDown(form, e->position().toPoint()); };
  p.Image4->onMouseMove = [form](QMouseEvent* e) { Image4_OnMouseMove(form, e->position().toPoint(), e->buttons()); };
  p.Image4->onClick = [form] { ObiektX_OnClick(form, form->Parts()->Panel2); };
  p.AdvSmoothPanel1 = b.SmoothPanel("AdvSmoothPanel1", 1, p.Panel2, QRect(10, 10, 390, 52));
  p.AdvSmoothPanel1->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvSmoothPanel1); };
  // Glass buttons fill slots 1 to 4 of AdvGlassButton, and slot 0 stays null. They are spaced 46
  // px apart inside AdvSmoothPanel1.
  for (int i = 1; i <= 4; ++i) {
    TPvControl* gb = b.GlassButton(i, p.AdvSmoothPanel1, QRect(8 + (i - 1) * 46, 6, 40, 40));
    p.AdvGlassButton[i] = gb;
    // Only the first three glass buttons get hover handlers. The fourth still reports clicks.
    if (i <= 3) {
      gb->onEnter = [form, gb] { AdvGlassButtonX_OnMouseEnter(form, gb); };
      gb->onLeave = [form, gb] { AdvGlassButtonX_OnMouseLeave(form, gb); };
    }
    gb->onClick = [form, gb] { ObiektX_OnClick(form, gb); };
  }
  // Four more glow buttons without captions follow the glass buttons, with glyph kinds 4 to 7.
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = "AdvGlowButton" + QByteArray::number(10 + i);
    b.GlowButton(n.constData(), 16, p.AdvSmoothPanel1, QRect(198 + i * 46, 8, 36, 36), QString(), 4 + i);
  }
  // Splitters are appended in creation order: index 0 is AdvSplitter1, 1 is AdvSplitter2 and 2 is
  // AdvSplitter3. The layout code reaches them by these indexes.
  p.splitters << b.Splitter("AdvSplitter1", pg, QRect(630, 54, 5, 400));
  p.AdvNavBar1 = b.Ctl("AdvNavBar1", "TAdvNavBar", 0, pg, QRect(635, 54, 265, 400));
  {
    TPvControl* n = p.AdvNavBar1;
    const std::pair<const char*, TColor> init[] = {
        {"Color", 0xFFF0E0}, {"ColorTo", 0xF0D8C0}, {"BorderColor", 0xC0A080}, {"CaptionColor", 0xE8C8A0},
        {"CaptionColorTo", 0xC89868}, {"ActiveColor", 0x9EE8FF}, {"ActiveColorTo", 0x50C0FF},
        {"HoverColor", 0xDCF8FF}, {"HoverColorTo", 0x9EE8FF}, {"SectionColor", 0xFFF0E0}, {"SectionColorTo", 0xE8D0B8}};
    // Colour defaults for the nav bar's body, caption strip and section buttons.
    for (const auto& [k, v] : init) n->SetInt(QString::fromLatin1(k), v);
    static_cast<TLookFont*>(n->Part(QStringLiteral("CaptionFont")))->Spec = common::TFontSpec{QStringLiteral("Tahoma"), 10, 1, 0x402000, 1};
  }
  const QStringList navCaps = {QStringLiteral("Frames"), QStringLiteral("Themes"), QStringLiteral("Files")};
  // The three nav panels fill the area between the caption and the section buttons. Only the one
  // at navActive (2 at start, "Files") is visible.
  for (int i = 0; i < 3; ++i) {
    const QByteArray n = "AdvNavBarPanel" + QByteArray::number(i + 1);
    TPvControl* np = b.Ctl(n.constData(), "TAdvNavBarPanel", 0, p.AdvNavBar1, QRect(1, 28, 263, 280));
    np->SetText(QStringLiteral("Caption"), navCaps[i]);
    np->setVisible(i == p.navActive);
    np->onPaint = [np](QPainter& g) {
      Grad(g, np->rect(), np->Int(QStringLiteral("Color")), np->Int(QStringLiteral("ColorTo")));
    };
    np->onClick = [form, np] { ObiektX_OnClick(form, np); };
    p.navPanels << np;
  }
  // The Files panel holds the tree, a splitter, a button panel and the picture grid, stacked top
  // to bottom.
  TPvControl* files = p.navPanels[2];
  p.TreeView1 = b.Ctl("TreeView1", "TTreeView", 0, files, QRect(0, 0, 263, 120));
  p.TreeView1->setFocusPolicy(Qt::ClickFocus);
  // Two leading spaces mark a child node. The paint code indents it by 18 and trims the spaces.
  p.treeNodes = {QStringLiteral("Pictures"), QStringLiteral("  Holidays 2025"), QStringLiteral("  Wedding"),
                 QStringLiteral("  Family"), QStringLiteral("Documents"), QStringLiteral("Desktop")};
  p.TreeView1->onPaint = [form, c = p.TreeView1](QPainter& g) {
    TPreviewParts& p = *form->Parts();
    g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color"))));
    const common::TFontSpec& f = c->Font().Spec;
    // Each tree row is the font height plus 4 px.
    const int h = QFontMetrics(F(f)).height() + 4;
    for (int i = 0; i < p.treeNodes.size(); ++i) {
      const QString t = p.treeNodes[i];
      const int indent = t.startsWith(QStringLiteral("  ")) ? 18 : 0;
      const QRect row(4 + indent, 3 + i * h, c->width() - 8 - indent, h);
      QRect icon(row.left() + 14, row.top() + 2, 16, h - 4);
      // Top-level nodes draw an expander sign: "-" on the first node, "+" on the rest.
      if (indent == 0) {
        g.setPen(QColor(120, 120, 120));
        g.drawText(QRect(row.left(), row.top(), 12, h), Qt::AlignCenter, i == 0 ? QStringLiteral("-") : QStringLiteral("+"));
      }
      g.fillRect(icon.adjusted(0, 3, 0, 0), QColor(240, 200, 90));
      g.fillRect(QRect(icon.left(), icon.top() + 1, 7, 3), QColor(220, 180, 70));
      const QString label = t.trimmed();
      QRect tr(icon.right() + 5, row.top(), QFontMetrics(F(f)).horizontalAdvance(label) + 6, h);
      // The selected row's highlight colour depends on whether the tree has focus. Both colours
      // come from the form's PreviewLookState.
      if (i == p.treeSelected) {
        const TColor sel = c->hasFocus() ? form->PreviewLookState.TreeSelColorFocused
                                         : form->PreviewLookState.TreeSelColorUnfocused;
        g.fillRect(tr, Q(sel));
      }
      Text(g, tr.adjusted(3, 0, 0, 0), label, f, Qt::AlignLeft | Qt::AlignVCenter);
    }
  };
  // The hit row is (y − 3) / row height. With a 17-px row, y = 40 gives row 2. Clicks in the top 3
  // px also give row 0, because integer division truncates toward zero.
  p.TreeView1->onMouseDown = [form, c = p.TreeView1](QMouseEvent* e) {
    const int h = QFontMetrics(F(c->Font().Spec)).height() + 4;
    const int i = (static_cast<int>(e->position().y()) - 3) / h;
    if (i >= 0 && i < form->Parts()->treeNodes.size()) form->Parts()->treeSelected = i;
    c->update();
  };
  p.TreeView1->onClick = [form, c = p.TreeView1] { ObiektX_OnClick(form, c); };
  // AdvSplitter2 sits between the tree and AdvPanel8 inside the Files panel.
  p.splitters << b.Splitter("AdvSplitter2", files, QRect(0, 120, 263, 5));
  p.AdvPanel8 = b.AdvPanel("AdvPanel8", 4, files, QRect(0, 125, 263, 34));
  b.GlowButton("AdvGlowButton20", 16, p.AdvPanel8, QRect(4, 3, 28, 28), QString(), 6);
  b.GlowButton("AdvGlowButton21", 16, p.AdvPanel8, QRect(34, 3, 28, 28), QString(), 1);
  b.GlowButton("AdvGlowButton22", 16, p.AdvPanel8, QRect(64, 3, 28, 28), QString(), 7);
  p.AdvPanel8->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvPanel8); };
  // SG2 is a picture grid: two 120-px columns and three 80-px rows, with no fixed cells and with
  // centred content.
  p.SG2 = b.Ctl("SG2", "TAdvStringGrid", 1, files, QRect(0, 159, 263, 250));
  p.sg2.cols = 2;
  p.sg2.rows = 3;
  p.sg2.fixedCols = 0;
  p.sg2.fixedRows = 0;
  p.sg2.defaultRowHeight = 80;
  p.sg2.colWidths = {120, 120};
  p.sg2.centered = true;
  p.sg2.curCol = 0;
  p.sg2.curRow = 0;
  b.Grid(p.SG2, p.sg2, false);
  // On resize the Files panel restacks its children at full width. The tree and AdvPanel8 keep
  // their heights, and SG2 takes what is left.
  files->onResized = [form] {
    TPreviewParts& p = *form->Parts();
    TPvControl* f = p.navPanels[2];
    p.TreeView1->SetBoundsNow(0, 0, f->width(), p.TreeView1->height());
    p.splitters[1]->SetBoundsNow(0, p.TreeView1->height(), f->width(), 5);
    p.AdvPanel8->SetBoundsNow(0, p.TreeView1->height() + 5, f->width(), p.AdvPanel8->height());
    // QRect::bottom() is top + height − 1, so +1 gives the first free row below the panel.
    const int y = p.AdvPanel8->geometry().bottom() + 1;
    p.SG2->SetBoundsNow(0, y, f->width(), f->height() - y);
  };
  // Nav panels sit below the 28-px caption and above three 28-px section buttons plus one pixel.
  // At height 400 that is 400 − 28 − 84 − 1 = 287.
  p.AdvNavBar1->onResized = [form] {
    TPreviewParts& p = *form->Parts();
    for (TPvControl* np : p.navPanels)
      np->SetBoundsNow(1, 28, p.AdvNavBar1->width() - 2, p.AdvNavBar1->height() - 28 - 3 * 28 - 1);
  };
  // The caption strip shows the active panel's caption. The sections along the bottom show each
  // panel's caption with a glyph.
  p.AdvNavBar1->onPaint = [form, n = p.AdvNavBar1](QPainter& g) {
    TPreviewParts& p = *form->Parts();
    Grad(g, n->rect(), n->Int(QStringLiteral("Color")), n->Int(QStringLiteral("ColorTo")));
    const QRect cap(0, 0, n->width(), 28);
    Grad(g, cap, n->Int(QStringLiteral("CaptionColor")), n->Int(QStringLiteral("CaptionColorTo")));
    Text(g, cap.adjusted(8, 0, 0, 0), p.navPanels[p.navActive]->Text(QStringLiteral("Caption")),
         static_cast<TLookFont*>(n->Part(QStringLiteral("CaptionFont")))->Spec, Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < 3; ++i) {
      // Section i sits (3 − i)×28 px above the bottom, so section 2 is the lowest.
      const QRect s(0, n->height() - (3 - i) * 28, n->width(), 28);
      if (i == p.navActive) Grad(g, s, n->Int(QStringLiteral("ActiveColor")), n->Int(QStringLiteral("ActiveColorTo")));
      else Grad(g, s, n->Int(QStringLiteral("SectionColor")), n->Int(QStringLiteral("SectionColorTo")));
      g.setPen(Q(n->Int(QStringLiteral("BorderColor"))));
      g.drawLine(s.topLeft(), s.topRight());
      Glyph(g, QRectF(s.left() + 6, s.top() + 4, 20, 20), i == 2 ? 1 : 7, Q(n->Font().Spec.Color));
      Text(g, s.adjusted(32, 0, 0, 0), p.navPanels[i]->Text(QStringLiteral("Caption")), n->Font().Spec,
           Qt::AlignLeft | Qt::AlignVCenter);
    }
    g.setPen(Q(n->Int(QStringLiteral("BorderColor"))));
    g.setBrush(Qt::NoBrush);
    g.drawRect(n->rect().adjusted(0, 0, -1, -1));
  };
  // The nav bar's own font, used for the section captions, starts with style 1.
  p.AdvNavBar1->Font().Spec.Style = 1;
  p.AdvNavBar1->onMouseDown = [form, n = p.AdvNavBar1](QMouseEvent* e) {
    TPreviewParts& p = *form->Parts();
    const int y = static_cast<int>(e->position().y());
    // The section is 3 − (height − y + 27) / 28. At height 400, y = 380 gives 47/28 = 1, so i = 2.
    // y = 316 gives 111/28 = 3, so i = 0.
    const int i = 3 - (n->height() - y + 27) / 28;
    // Only presses inside the bottom three sections switch panels. The active panel alone is made
    // visible.
    if (y >= n->height() - 3 * 28 && i >= 0 && i < 3) {
      p.navActive = i;
      for (int k = 0; k < 3; ++k) p.navPanels[k]->setVisible(k == i);
      n->update();
    }
  };
  p.AdvNavBar1->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvNavBar1); };

  // AdvSplitter3 separates the workspace from the thumbnail strip.
  p.splitters << b.Splitter("AdvSplitter3", pg, QRect(0, 454, 900, 5));
  p.AdvPanel2 = b.AdvPanel("AdvPanel2", 2, pg, QRect(0, 459, 900, 110));
  p.AdvPanel2->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvPanel2); };
  p.Shape1 = b.Shape("Shape1", 0, p.AdvPanel2, QRect(5, 5, 150, 90));
  p.Shape1->onClick = [form] { ObiektX_OnClick(form, form->Parts()->Shape1); };
  // Thumb pictures live in a static array so each image lambda returns its picture by index
  // without capturing it.
  static QImage thumbs[3];
  const char* labelCaps[] = {"Cover", "1", "2"};
  // Each of the three thumb pages is an AdvPanel keyed TThumbPage. It holds a picture and a small
  // label over the picture.
  for (int i = 0; i < 3; ++i) {
    thumbs[i] = Photo(160, 92, i + 2);
    const QByteArray pn = "AdvPanel" + QByteArray::number(4 + i);
    TPvControl* page = b.AdvPanel(pn.constData(), 0, p.AdvPanel2, QRect(10 + i * 160, 7, 150, 92));
    b.Keyed(page, "TThumbPage");
    // The page's own paint fills its whole rect, so Qt is told it need not clear the background
    // first.
    page->setAttribute(Qt::WA_OpaquePaintEvent);
    const QByteArray in = "Image" + QByteArray::number(1 + i);
    TPvControl* img = b.Image(in.constData(), page, QRect(1, 1, 148, 90), [i] { return thumbs[i]; });
    // The picture lets mouse events through, so the page itself gets enter, leave and click.
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QByteArray ln = "AdvSmoothLabel" + QByteArray::number(1 + i);
    TPvControl* lab = b.Ctl(ln.constData(), "TAdvSmoothLabel", 0, page, QRect(50, 70, 60, 18));
    // The label is disabled and lets mouse events through, so it never takes the page's clicks.
    lab->setEnabled(false);
    lab->setAttribute(Qt::WA_TransparentForMouseEvents);
    lab->Part(QStringLiteral("Caption"))->SetText(QStringLiteral("Text"), QString::fromLatin1(labelCaps[i]));
    lab->onPaint = [form, lab, i](QPainter& g) {
      TPreviewParts& p = *form->Parts();
      // The first label always uses the active pixmap. The others switch on their Active property.
      // Without a loaded pixmap, a dark translucent rounded box stands in.
      const QPixmap& pm = i == 0 || lab->Int(QStringLiteral("Active")) ? p.thumbLabelActive : p.thumbLabelInactive;
      if (!pm.isNull()) g.drawPixmap(lab->rect(), pm);
      else g.fillPath(Rounded(QRectF(lab->rect()).adjusted(0, 0, 0, 0), 4, 1), QColor(0, 0, 0, 110));
      auto* cap = static_cast<TLookPart*>(lab->Part(QStringLiteral("Caption")));
      // The caption text and its font come from the label's Caption part, and its colour from
      // ColorStart.
      Text(g, lab->rect(), cap->Text(QStringLiteral("Text")), static_cast<TLookFont*>(cap->Part(QStringLiteral("Font")))->Spec,
           Qt::AlignCenter, cap->Int(QStringLiteral("ColorStart")));
    };
    // Thumb pages draw only Color and a one-pixel border. Their panel gradient is not used.
    page->onPaint = [page, img](QPainter& g) {
      g.setRenderHint(QPainter::Antialiasing, false);
      g.fillRect(page->rect(), Q(page->Int(QStringLiteral("Color"))));
      g.setPen(Q(page->Int(QStringLiteral("BorderColor"))));
      g.drawRect(page->rect().adjusted(0, 0, -1, -1));
      (void)img;
    };
    // The picture follows the page's size, keeping one pixel of border on each side.
    page->onResized = [page, img] { img->SetBoundsNow(1, 1, page->width() - 2, page->height() - 2); };
    page->onEnter = [form, page] { ThumbPage_OnMouseEnter(form, page); };
    page->onLeave = [form, page] { ThumbPage_OnMouseLeave(form, page); };
    page->onClick = [form, page] { ObiektX_OnClick(form, page); };
    (i == 0 ? p.AdvPanel4 : i == 1 ? p.AdvPanel5 : p.AdvPanel6) = page;
    (i == 0 ? p.AdvSmoothLabel1 : i == 1 ? p.AdvSmoothLabel2 : p.AdvSmoothLabel3) = lab;
    (i == 0 ? p.Image1 : i == 1 ? p.Image2 : p.Image3) = img;
  }
  // Resizes of the strip and the workspace are passed to their named handlers.
  p.AdvPanel2->onResized = [form] { AdvPanel2Resize(form); };
  p.Panel2->onResized = [form] { Panel2Resize(form); };

  // ===== dialog windows =====
  QWidget* dl = form->tsOknoDialog;
  // The dialog page is a scroll box with AdvPanel3 centred in it.
  p.ScrollBox1 = b.Ctl("ScrollBox1", "TScrollBox", 0, dl, QRect(0, 0, 900, 600));
  p.ScrollBox1->SetInt(QStringLiteral("Color"), 0xE8E8E8);
  p.ScrollBox1->onPaint = [c = p.ScrollBox1](QPainter& g) { g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color")))); };
  // A press on the bare scroll box selects AdvPanel3, the dialog itself.
  p.ScrollBox1->onMouseDown = [form](QMouseEvent*) { ObiektX_OnClick(form, form->Parts()->AdvPanel3); };
  p.AdvPanel3 = b.AdvPanel("AdvPanel3", 0, p.ScrollBox1, QRect(20, 20, 660, 470));
  // AdvPanel3 selects itself on press rather than on click.
  p.AdvPanel3->onMouseDown = [form](QMouseEvent*) { ObiektX_OnClick(form, form->Parts()->AdvPanel3); };
  p.AdvPanel7 = b.AdvPanel("AdvPanel7", 3, p.AdvPanel3, QRect(16, 16, 230, 190));
  p.AdvPanel7->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvPanel7); };
  // A function-local static is initialised only on the first call, so this picture is built once
  // and kept across rebuilds.
  static QImage dialogPicture = Photo(180, 130, 3);
  // Shape2 is 2 px larger than Image5 on every side, so it shows as a frame around the picture.
  p.Shape2 = b.Shape("Shape2", 1, p.AdvPanel7, QRect(23, 28, 184, 134));
  p.Image5 = b.Image("Image5", p.AdvPanel7, QRect(25, 30, 180, 130), [] { return dialogPicture; });
  // A click on the picture selects the frame shape, not the image.
  p.Image5->onClick = [form] { ObiektX_OnClick(form, form->Parts()->Shape2); };
  // AdvOfficePager1 uses styler 1. Its last tab is "Disabled" and cannot be activated.
  p.AdvOfficePager1 = b.Pager("AdvOfficePager1", 0, p.AdvPanel3, QRect(262, 16, 382, 190), p.AdvOfficePagerOfficeStyler1,
                              {QStringLiteral("Font Component"), QStringLiteral("Tab 2"), QStringLiteral("Tab 3"),
                               QStringLiteral("Disabled")},
                              p.pager1Pages, &p.pager1Active, 0);
  {
    TPvControl* fp = p.pager1Pages[0];
    b.Label("Label5", 0, fp, QPoint(14, 14), QStringLiteral("Font:"));
    // The font selector shows the first font name, or "Tahoma" while the list is empty.
    p.cbFontName = b.Combo("cbFontName", "TAdvFontSelector", fp, QRect(14, 32, 200, 22),
                           [form] { return form->Parts()->fontNames.value(0, QStringLiteral("Tahoma")); });
    b.Label("Label6", 0, fp, QPoint(14, 62), QStringLiteral("Style:"));
    // The style combo shows the name at fontIndex, with "Tahoma" when the index is outside the
    // list.
    p.AdvOfficeComboBox1 = b.Combo("AdvOfficeComboBox1", "TAdvOfficeComboBox", fp, QRect(14, 80, 200, 22), [form] {
      TPreviewParts& p = *form->Parts();
      return p.fontNames.value(p.fontIndex, QStringLiteral("Tahoma"));
    });
    p.AdvOfficeComboBox1->Font().Spec = common::TFontSpec{QStringLiteral("Tahoma"), 10, 0, 0, 1};
    // A click first selects the combo, then pops up a menu of up to 40 font names below it.
    p.AdvOfficeComboBox1->onClick = [form] {
      TPreviewParts& p = *form->Parts();
      ObiektX_OnClick(form, p.AdvOfficeComboBox1);
      // The menu deletes itself when closed, so repeated clicks do not pile up menus.
      auto* menu = new QMenu(p.AdvOfficeComboBox1);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      // Choosing an entry stores its index, repaints the combo and calls the close-up handler.
      for (int i = 0; i < p.fontNames.size() && i < 40; ++i)
        menu->addAction(p.fontNames[i], [form, i] {
          form->Parts()->fontIndex = i;
          form->Parts()->AdvOfficeComboBox1->update();
          AdvOfficeComboBox1CloseUp(form);
        });
      menu->popup(p.AdvOfficeComboBox1->mapToGlobal(QPoint(0, p.AdvOfficeComboBox1->height())));
    };
    b.GlowButton("AdvGlowButton30", 0, fp, QRect(230, 30, 120, 26), QStringLiteral("Apply"), -1);
    b.GlowButton("AdvGlowButton31", 0, fp, QRect(230, 78, 120, 26), QStringLiteral("Reset"), -1);
  }
  // AdvGroupBox2 holds two labels, an HTML label and two track bars.
  p.AdvGroupBox2 = b.GroupBox("AdvGroupBox2", p.AdvPanel3, QRect(16, 222, 300, 230), QStringLiteral("Group Box"));
  p.AdvGroupBox2->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvGroupBox2); };
  {
    TPvControl* gb = p.AdvGroupBox2;
    TPvControl* l0 = b.Label("Label7", 0, gb, QPoint(16, 26), QStringLiteral("Standard text"));
    TPvControl* l7 = b.Label("Label8", 7, gb, QPoint(16, 48), QStringLiteral("Bold text"), 1);
    TPvControl* h1 = b.Html("HTMLabel1", 1, gb, QRect(16, 72, 270, 48),
                            {QStringLiteral("<B>HTML</B> label with <I>formatting</I>"),
                             QStringLiteral("and <A href=\"http://example.com\">a link</A>")});
    h1->Font().Spec = common::TFontSpec{QStringLiteral("Tahoma"), 10, 0, 0, 1};
    l7->Font().Spec = common::TFontSpec{QStringLiteral("Tahoma"), 8, 1, 0, 1};
    // The first track bar shows 60% in the enabled look and the second 30% in the disabled look.
    p.AdvTrackBar1 = b.TrackBar("AdvTrackBar1", gb, QRect(12, 130, 276, 40), 60, true);
    p.AdvTrackBar2 = b.TrackBar("AdvTrackBar2", gb, QRect(12, 176, 276, 40), 30, false);
    // The three labels report themselves as the clicked component.
    for (TPvControl* l : {l0, l7, h1}) l->onClick = [form, l] { ObiektX_OnClick(form, l); };
  }
  // AdvGroupBox1 holds four captioned buttons in a 2×2 grid and three glyph buttons below them.
  p.AdvGroupBox1 = b.GroupBox("AdvGroupBox1", p.AdvPanel3, QRect(330, 222, 314, 230), QStringLiteral("Buttons"));
  {
    TPvControl* gb = p.AdvGroupBox1;
    const char* caps[] = {"OK", "Cancel", "Back", "Next"};
    for (int i = 0; i < 4; ++i) {
      const QByteArray n = "AdvGlowButton" + QByteArray::number(40 + i);
      // Button i goes to column i % 2 and row i / 2. Button 3 lands at (162, 70).
      b.GlowButton(n.constData(), 0, gb, QRect(16 + (i % 2) * 146, 30 + (i / 2) * 40, 136, 30), QString::fromLatin1(caps[i]),
                   -1);
    }
    // The glyph buttons use kinds 4 to 6, spaced 50 px apart on one row at y 130.
    for (int i = 0; i < 3; ++i) {
      const QByteArray n = "AdvGlowButton" + QByteArray::number(44 + i);
      b.GlowButton(n.constData(), 16, gb, QRect(16 + i * 50, 130, 40, 40), QString(), i + 4);
    }
  }
  // A click on the buttons' group box selects the dialog it stands in.
  p.AdvGroupBox1->onClick = [form] { ObiektX_OnClickParent(form, form->Parts()->AdvGroupBox1); };
  // AdvPanel3 is recentred in the scroll box on each resize. A 900×600 box with a 660×470 panel
  // puts it at (120, 65). A box smaller than the panel keeps it at 0.
  p.ScrollBox1->onResized = [form] {
    TPreviewParts& p = *form->Parts();
    p.AdvPanel3->SetBoundsNow(std::max(0, (p.ScrollBox1->width() - p.AdvPanel3->width()) / 2),
                              std::max(0, (p.ScrollBox1->height() - p.AdvPanel3->height()) / 2), p.AdvPanel3->width(),
                              p.AdvPanel3->height());
  };

  // ===== wizards =====
  QWidget* wz = form->tsKreatory;
  // On the wizards page AdvPanel9 fills the whole page and holds the step control, the smooth tab
  // pager and the button bar.
  p.AdvPanel9 = b.AdvPanel("AdvPanel9", 0, wz, QRect(0, 0, 900, 600));
  p.AdvPanel9->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvPanel9); };
  // The step control shows four steps in its ActionAppearance colours over its Fill.
  p.StepControl = b.Ctl("AdvSmoothStepControl1", "TAdvSmoothStepControl", 0, p.AdvPanel9, QRect(10, 10, 880, 64));
  {
    TPvControl* s = p.StepControl;
    TLookObject* a = s->Part(QStringLiteral("ActionAppearance"));
    a->SetInt(QStringLiteral("ActiveColor"), 0x2080F0);
    a->SetInt(QStringLiteral("ProcessedColor"), 0x40A040);
    a->SetInt(QStringLiteral("InActiveColor"), 0xD0D0D0);
    a->SetInt(QStringLiteral("BorderColor"), 0x808080);
    s->Part(QStringLiteral("Fill"))->SetInt(QStringLiteral("Rounding"), 6);
    s->Font().Spec.Size = 9;
    s->onPaint = [s](QPainter& g) {
      PaintFill(g, s->rect(), *s->Part(QStringLiteral("Fill")));
      TLookObject* a = s->Part(QStringLiteral("ActionAppearance"));
      const int layout = a->Int(QStringLiteral("Layout")), shape = a->Int(QStringLiteral("Shape"));
      // The step count and active step are fixed: four steps, with index 1 active.
      const int n = 4, active = 1;
      // Each step gets an equal share of the width. At 880 px that is 220, with circles centred at
      // 110, 330, 550 and 770.
      const qreal step = s->width() / qreal(n);
      const qreal cy = 22, rad = 11;
      for (int i = 0; i < n; ++i) {
        const QPointF c(step * i + step / 2, cy);
        // Steps before the active one take ProcessedColor, the active one ActiveColor, and later
        // ones InActiveColor.
        const TColor col = i < active ? a->Int(QStringLiteral("ProcessedColor"))
                                      : i == active ? a->Int(QStringLiteral("ActiveColor"))
                                                    : a->Int(QStringLiteral("InActiveColor"));
        // A 3-px connector joins each step to the next, stopping 2 px short of both shapes. It
        // takes the processed colour only before the active step.
        if (i + 1 < n) {
          g.setPen(QPen(Q(i < active ? a->Int(QStringLiteral("ProcessedColor")) : a->Int(QStringLiteral("InActiveColor"))), 3));
          g.drawLine(QPointF(c.x() + rad + 2, cy), QPointF(c.x() + step - rad - 2, cy));
        }
        g.setPen(QPen(Q(a->Int(QStringLiteral("BorderColor"))), 1));
        g.setBrush(Q(col));
        const QRectF r(c.x() - rad, cy - rad, 2 * rad, 2 * rad);
        // Shape 1 or 3 draws a square, 2 a triangle, 0 a circle. Shape 4 draws no shape and no
        // number.
        if (shape == 1 || shape == 3) g.drawRect(r);
        else if (shape == 2) g.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        else if (shape == 0) g.drawEllipse(r);
        // Numbers are white on processed and active steps. Later steps take the control's font
        // colour.
        if (shape != 4)
          Text(g, r, QString::number(i + 1), common::TFontSpec{QStringLiteral("Tahoma"), 8, 1, 0xFFFFFF, 1},
               Qt::AlignCenter, i <= active ? 0xFFFFFF : s->Font().Spec.Color);
        Text(g, QRectF(c.x() - step / 2, cy + rad + 2, step, 18), QStringLiteral("Step %1").arg(i + 1), s->Font().Spec,
             Qt::AlignCenter);
        // Layout 0 marks the active step with a small triangle on the bottom edge.
        if (i == active && layout == 0) {
          g.setPen(Qt::NoPen);
          g.setBrush(Q(col));
          g.drawPolygon(QPolygonF({QPointF(c.x() - 6, s->height() - 1), QPointF(c.x() + 6, s->height() - 1),
                                   QPointF(c.x(), s->height() - 7)}));
        }
      }
      if (layout == 2) {
        // Layout 2 draws a bar that reaches the middle of the active step: (width − 8)×1.5/4, or
        // 327 px at width 880.
        g.fillRect(QRectF(4, s->height() - 5, (s->width() - 8) * (active + 0.5) / n, 3), Q(a->Int(QStringLiteral("ActiveColor"))));
      }
    };
    s->onClick = [form, s] { ObiektX_OnClick(form, s); };
  }
  // The smooth tab pager holds a single page that always fills it.
  p.AdvSmoothTabPager1 = b.Ctl("AdvSmoothTabPager1", "TAdvSmoothTabPager", 0, p.AdvPanel9, QRect(10, 82, 880, 470));
  p.AdvSmoothTabPage1 = b.Ctl("AdvSmoothTabPage1", "TAdvSmoothTabPage", 0, p.AdvSmoothTabPager1, QRect(0, 0, 880, 470));
  {
    TPvControl* tp = p.AdvSmoothTabPage1;
    tp->onPaint = [tp](QPainter& g) { PaintFill(g, tp->rect(), *tp->Part(QStringLiteral("PageAppearance"))); };
    // A press on the tab page is reported as a mouse-down on AdvPanel9.
    tp->onMouseDown = [form](QMouseEvent*) { ObiektX_OnMouseDown(form, form->Parts()->AdvPanel9); };
    p.AdvSmoothTabPager1->onResized = [form] {
      TPreviewParts& p = *form->Parts();
      p.AdvSmoothTabPage1->SetBoundsNow(0, 0, p.AdvSmoothTabPager1->width(), p.AdvSmoothTabPager1->height());
    };
  }
  TPvControl* tp = p.AdvSmoothTabPage1;
  // AdvOfficePager2 uses styler 2, so its pages carry the TAdvOfficePagerOfficeStyler1 hint.
  p.AdvOfficePager2 = b.Pager("AdvOfficePager2", 1, tp, QRect(8, 8, 340, 440), p.AdvOfficePagerOfficeStyler2,
                              {QStringLiteral("Category 1"), QStringLiteral("Category 2"), QStringLiteral("Category 3")},
                              p.pager2Pages, &p.pager2Active, 1);
  // SG1 is the sample grid on the pager's first page.
  p.SG1 = b.Ctl("SG1", "TAdvStringGrid", 0, p.pager2Pages[0], QRect(6, 6, 326, 400));
  p.sg1.cols = 4;
  p.sg1.rows = 20;
  p.sg1.defaultRowHeight = 20;
  p.sg1.colWidths = {72, 84, 84, 84};
  // Row 12 is the merged group row, and cell (2, 2) carries the drop button.
  p.sg1.mergedRow = 12;
  p.sg1.buttonCol = 2;
  p.sg1.buttonRow = 2;
  p.sg1.curCol = 1;
  p.sg1.curRow = 1;
  p.SG1->SetInt(QStringLiteral("ActiveCellColor"), 0xA6E8FF);
  p.SG1->SetInt(QStringLiteral("ActiveCellColorTo"), 0x60D0FF);
  p.SG1->SetInt(QStringLiteral("GridLineColor"), 0xD0D0D0);
  // `true` makes SG1 the sample grid, with the cell-click and button-click handlers.
  b.Grid(p.SG1, p.sg1, true);
  // The drop-down list stays hidden until the button handler shows it.
  p.SampleDropDown = b.Ctl("SG1GridDropDown", "TControl", 0, p.pager2Pages[0], QRect(0, 0, 170, 200));
  p.SampleDropDown->hide();
  // Rows are the grid's default height with one pixel between them. Each row draws the first
  // list's text on the left and the second list's on the right.
  p.SampleDropDown->onPaint = [form, d = p.SampleDropDown](QPainter& g) {
    TPreviewParts& p = *form->Parts();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.fillRect(d->rect(), Qt::white);
    g.setPen(QColor(120, 120, 120));
    g.drawRect(d->rect().adjusted(0, 0, -1, -1));
    const int h = p.sg1.defaultRowHeight;
    // The hover row is found from the cursor's current position at paint time, not from a stored
    // index.
    const QPoint m = d->mapFromGlobal(QCursor::pos());
    for (int i = 0; i < p.dropItems1.size(); ++i) {
      const QRect r(1, 1 + i * (h + 1), d->width() - 2, h);
      if (r.contains(m)) g.fillRect(r, QColor(200, 225, 250));
      // The split between the two texts is the width of grid column 2, or 84 when that width is
      // unset.
      const int w1 = p.sg1.colWidths.value(2, 84);
      const common::TFontSpec f{QStringLiteral("Tahoma"), 8, 0, 0, 1};
      Text(g, QRect(r.left() + 4, r.top(), w1 - 4, h), p.dropItems1[i], f, Qt::AlignLeft | Qt::AlignVCenter);
      Text(g, QRect(r.left() + w1, r.top(), r.width() - w1 - 4, h), p.dropItems2.value(i), f,
           Qt::AlignRight | Qt::AlignVCenter);
    }
  };
  // Mouse tracking makes plain moves arrive, and each move repaints the hover highlight.
  p.SampleDropDown->setMouseTracking(true);
  p.SampleDropDown->onMouseMove = [d = p.SampleDropDown](QMouseEvent*) { d->update(); };
  // The picked item is (y − 1) / (row height + 1). With 20-px rows, y = 43 gives 42/21 = 2. The
  // list hides after the pick.
  p.SampleDropDown->onMouseDown = [form, d = p.SampleDropDown](QMouseEvent* e) {
    const int h = form->Parts()->sg1.defaultRowHeight + 1;
    SG1GridDropDown_OnChange(form, (static_cast<int>(e->position().y()) - 1) / h);
    d->hide();
  };

  // fill samples
  const char* sampleKeys[] = {"TThumbPanelFillNORM", "TThumbPanelFillHOT", "TThumbPanelFillSEL"};
  const char* sampleCaps[] = {"Normal panel", "Hot panel", "Selected panel"};
  // Three sample panels show the normal, hot and selected thumb fills, each keyed by its fill
  // name.
  for (int i = 0; i < 3; ++i) {
    const QByteArray n = "AdvSmoothPanel" + QByteArray::number(3 + i);
    TPvControl* sp = b.SmoothPanel(n.constData(), 0, tp, QRect(360 + i * 208, 8, 200, 220));
    b.Keyed(sp, sampleKeys[i]);
    TPvControl* l = b.Label(QByteArray("LabelSample" + QByteArray::number(i)).constData(), 2, sp, QPoint(10, 8),
                            QString::fromLatin1(sampleCaps[i]), 1);
    l->onClick = [form, l] { ObiektX_OnClick(form, l); };
    sp->onClick = [form, sp] { ObiektX_OnClick(form, sp); };
    (i == 0 ? p.AdvSmoothPanel3 : i == 1 ? p.AdvSmoothPanel4 : p.AdvSmoothPanel5) = sp;
  }
  // The three sample fills are two-colour gradients with the mirror half turned off.
  const std::pair<TColor, TColor> sampleFill[] = {{0xF8F0E8, 0xE8D8C8}, {0xC0F0FF, 0x80D8FF}, {0x80C0FF, 0x4090F0}};
  for (int i = 0; i < 3; ++i) {
    TPvControl* sp = i == 0 ? p.AdvSmoothPanel3 : i == 1 ? p.AdvSmoothPanel4 : p.AdvSmoothPanel5;
    sp->Part(QStringLiteral("Fill"))->SetInt(QStringLiteral("Color"), sampleFill[i].first);
    sp->Part(QStringLiteral("Fill"))->SetInt(QStringLiteral("ColorTo"), sampleFill[i].second);
    sp->Part(QStringLiteral("Fill"))->SetInt(QStringLiteral("ColorMirror"), clNone);
  }
  // Two test panels, AdvSmoothPanel2 and AdvSmoothPanel6, sit below the samples with a picture, a
  // label and an HTML label each.
  static QImage samplePics[2] = {Photo(150, 110, 0), Photo(150, 110, 5)};
  for (int i = 0; i < 2; ++i) {
    const QByteArray n = "AdvSmoothPanel" + QByteArray::number(i == 0 ? 2 : 6);
    TPvControl* sp = b.SmoothPanel(n.constData(), -1, tp, QRect(360 + i * 208, 236, 200, 220));
    // Each test panel starts with a copy of the normal sample's fill values, not a shared part.
    sp->Part(QStringLiteral("Fill"))->CopyValuesFrom(*p.AdvSmoothPanel3->Part(QStringLiteral("Fill")));
    TPvControl* pic = b.Image(QByteArray("ImageSample" + QByteArray::number(i)).constData(), sp, QRect(25, 34, 150, 110),
                              [i] { return samplePics[i]; });
    // The picture lets mouse events through so the panel's own hover and press handlers fire.
    pic->setAttribute(Qt::WA_TransparentForMouseEvents);
    TPvControl* l = i == 0 ? b.Label("LabelTest", 2, sp, QPoint(10, 8), QStringLiteral("Test panel"), 1)
                           : b.Label("LabelFile", 1, sp, QPoint(10, 150), QStringLiteral("File001.jpg"));
    TPvControl* h = b.Html(QByteArray("HTMLabelSample" + QByteArray::number(i)).constData(), 0, sp, QRect(10, 172, 180, 40),
                           i == 0 ? QStringList{QStringLiteral("<B>12</B> pages, <I>30 x 30 cm</I>")}
                                  : QStringList{QStringLiteral("3264 x 2448"), QStringLiteral("<I>2.4 MB</I>")});
    // Hover enter goes to the free handler and leave goes to the form's member handler.
    sp->onEnter = [form, sp] { AdvSmoothPanel26_OnMouseEnter(form, sp); };
    sp->onLeave = [form, sp] { form->AdvSmoothPanel26_OnMouseLeave(sp); };
    // A press on the panel or on either of its labels calls the panel handler with the pressed
    // control as the sender.
    for (TPvControl* t : {sp, l, h}) t->onMouseDown = [form, t](QMouseEvent*) { AdvSmoothPanel26_OnMouseDown(form, t); };
    (i == 0 ? p.AdvSmoothPanel2 : p.AdvSmoothPanel6) = sp;
  }
  p.AdvSmoothPanel3->onResized = [form] { AdvSmoothPanel3Resize(form); };
  // AdvPanel10 is the bottom bar with Back and Next buttons.
  p.AdvPanel10 = b.AdvPanel("AdvPanel10", 5, p.AdvPanel9, QRect(0, 563, 900, 37));
  b.GlowButton("AdvGlowButton50", 0, p.AdvPanel10, QRect(600, 5, 100, 27), QStringLiteral("< Back"), -1);
  b.GlowButton("AdvGlowButton51", 0, p.AdvPanel10, QRect(706, 5, 100, 27), QStringLiteral("Next >"), -1);
  p.AdvPanel10->onClick = [form] { ObiektX_OnClick(form, form->Parts()->AdvPanel10); };
  // The bar's direct children are right-aligned from the right edge minus 8, with 6 px between
  // them and vertical centring. At width 900 the last 100-px button goes to x 792 and the one
  // before it to 686.
  p.AdvPanel10->onResized = [form] {
    TPreviewParts& p = *form->Parts();
    // Direct children only, so buttons nested deeper are not moved.
    const QList<TPvControl*> bs = p.AdvPanel10->findChildren<TPvControl*>(QString(), Qt::FindDirectChildrenOnly);
    int x = p.AdvPanel10->width() - 8;
    for (int i = static_cast<int>(bs.size()) - 1; i >= 0; --i) {
      x -= bs[i]->width();
      bs[i]->SetBoundsNow(x, (p.AdvPanel10->height() - bs[i]->height()) / 2, bs[i]->width(), bs[i]->height());
      x -= 6;
    }
  };
  // The step control and tab pager take the panel width minus 10 px on each side. The pager leaves
  // room for the bottom bar unless it is hidden: 600 − 82 − 37 − 8 = 473.
  p.AdvPanel9->onResized = [form] {
    TPreviewParts& p = *form->Parts();
    const int bottom = p.AdvPanel10->isHidden() ? 0 : p.AdvPanel10->height();
    p.StepControl->SetBoundsNow(10, 10, p.AdvPanel9->width() - 20, p.StepControl->height());
    p.AdvSmoothTabPager1->SetBoundsNow(10, 82, p.AdvPanel9->width() - 20, p.AdvPanel9->height() - 82 - bottom - 8);
  };

  // ===== About =====
  QWidget* ab = form->tsOProgramie;
  // The About page has a toolbar of five text buttons above a white scroll box with a picture and
  // four labels.
  p.ToolBar1 = b.Ctl("ToolBar1", "TToolBar", 0, ab, QRect(0, 0, 900, 30));
  p.ToolBar1->onPaint = [c = p.ToolBar1](QPainter& g) {
    Grad(g, c->rect(), c->Int(QStringLiteral("Color")), c->Int(QStringLiteral("ColorTo")));
    g.setPen(QColor(0, 0, 0, 50));
    g.drawLine(0, c->height() - 1, c->width(), c->height() - 1);
  };
  const char* tbCaps[] = {"Program Name", "Program Version", "Website", "E-mail", "Test links"};
  // Toolbar buttons are placed left to right, each its caption's Tahoma 8 width plus 20, with 2 px
  // between.
  int tx = 4;
  for (int i = 0; i < 5; ++i) {
    const QByteArray n = i == 4 ? QByteArray("btnTestLinks") : "ToolButton" + QByteArray::number(i + 1);
    const QString cap = QString::fromLatin1(tbCaps[i]);
    const int w = QFontMetrics(QFont(QStringLiteral("Tahoma"), 8)).horizontalAdvance(cap) + 20;
    TPvControl* tb = b.Ctl(n.constData(), "TToolButton", 0, p.ToolBar1, QRect(tx, 3, w, 24));
    tx += w + 2;
    tb->SetText(QStringLiteral("Caption"), cap);
    // Only the fifth button, btnTestLinks, acts as a check button and draws pressed while
    // testLinksDown is set.
    const bool check = i == 4;
    tb->onPaint = [form, tb, check](QPainter& g) {
      const bool down = check && form->Parts()->testLinksDown;
      if (tb->hot || down) {
        g.setPen(QColor(0, 0, 0, 80));
        g.setBrush(down ? QColor(0, 0, 0, 30) : QColor(255, 255, 255, 120));
        g.drawRoundedRect(QRectF(tb->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
      }
      Text(g, tb->rect(), tb->Text(QStringLiteral("Caption")), common::TFontSpec{QStringLiteral("Tahoma"), 8, 0, 0, 1},
           Qt::AlignCenter);
    };
    // The first four buttons show Label1 to Label4. The labels are read from the parts when
    // clicked, so it does not matter that they are created after the buttons.
    tb->onClick = [form, i] {
      TPreviewParts& p = *form->Parts();
      if (i == 4) btnTestLinksClick(form);
      else ShowAboutLabel(form, i == 0 ? p.Label1 : i == 1 ? p.Label2 : i == 2 ? p.Label3 : p.Label4);
    };
    if (check) p.btnTestLinks = tb;
  }
  // The white scroll box and the picture both report a click on no component.
  p.ScrollBox2 = b.Ctl("ScrollBox2", "TScrollBox", 0, ab, QRect(0, 30, 900, 570));
  p.ScrollBox2->SetInt(QStringLiteral("Color"), 0xFFFFFF);
  p.ScrollBox2->onPaint = [c = p.ScrollBox2](QPainter& g) { g.fillRect(c->rect(), Q(c->Int(QStringLiteral("Color")))); };
  p.ScrollBox2->onClick = [form] { ObiektX_OnClickNULL(form); };
  // Image10 paints whatever picture the parts hold at the time, so a picture loaded later shows on
  // the next repaint.
  p.Image10 = b.Image("Image10", p.ScrollBox2, QRect(0, 0, 300, 200), [form] { return form->Parts()->image10; });
  p.Image10->onClick = [form] { ObiektX_OnClickNULL(form); };
  const char* aboutCaps[] = {"Program Name", "Program Version", "www.example.com", "lab@example.com"};
  for (int i = 0; i < 4; ++i) {
    const QByteArray n = "Label" + QByteArray::number(i + 1);
    TPvControl* l = b.Label(n.constData(), 3 + i, p.ScrollBox2, QPoint(20, 20 + 30 * i), QString::fromLatin1(aboutCaps[i]),
                            i == 0 ? 1 : 0);
    // The first label is 14 pt and bold. The others are 10 pt.
    l->Font().Spec.Size = i == 0 ? 14 : 10;
    // The first two labels are transparent. The others fill their background with Color.
    l->SetInt(QStringLiteral("Transparent"), i < 2 ? 1 : 0);
    l->SetInt(QStringLiteral("Color"), 0xFFFFFF);
    if (i == 2) l->Hint = QStringLiteral("http://www.example.com");
    if (i == 3) l->Hint = QStringLiteral("mailto:lab@example.com");
    // The web and mail labels carry their link as hint and tooltip.
    l->setToolTip(l->Hint);
    // Press, move, release and leave feed the label-dragging handlers, and a click goes to the
    // link handler.
    l->onMouseDown = [form, l](QMouseEvent* e) { LabelMove_OnMouseDown(form, l, e->button(), e->position().toPoint()); };
    l->onMouseMove = [form, l](QMouseEvent* e) {
      LabelMove_OnMouseMove(form, l, e->position().toPoint(), e->buttons(), e->modifiers());
    };
    l->onMouseUp = [form, l](QMouseEvent* e) { LabelMove_OnMouseUp(form, l, e->button()); };
    l->onLeave = [form, l] { LabelMove_OnMouseLeave(form, l); };
    l->onClick = [form, l] { Label34_OnClick(form, l); };
    (i == 0 ? p.Label1 : i == 1 ? p.Label2 : i == 2 ? p.Label3 : p.Label4) = l;
  }
  // The form filters the events of all four pages.
  for (QWidget* page : {form->tsOknoGlowne, form->tsOknoDialog, form->tsKreatory, form->tsOProgramie})
    page->installEventFilter(form);

  // The six file icons are rebuilt with seeds 0 to 5.
  p.fileIcons.clear();
  for (int i = 0; i < 6; ++i) p.fileIcons << FileIcon(i);
  // Labels are sized last, after every caption and font above is set, so each fits its final text.
  AutoSizeLabels(form);
}

// Resizes each TLabel in creation order to its caption's width plus 2 and its font's height,
// keeping its position. HTML and smooth labels have other class names and keep their size.
void AutoSizeLabels(TForm_Interface2* form) {
  for (QObject* o : form->Parts()->components) {
    auto* c = dynamic_cast<TPvControl*>(o);
    if (!c || c->ClassName != QLatin1String("TLabel")) continue;
    const QFontMetrics fm(F(c->Font().Spec));
    c->SetBoundsNow(c->x(), c->y(), fm.horizontalAdvance(c->Text(QStringLiteral("Caption"))) + 2, fm.height());
  }
}

// Lays the pages' top-level parts out when a page changes size (the
// original's aligned panels).
void LayoutPreviewPage(TForm_Interface2* form, QWidget* page) {
  // Fits a page's top-level parts to its current size. The main window is split into a toolbar, a
  // bottom strip, a right-hand nav bar and the workspace, with splitters between them.
  TPreviewParts& p = *form->Parts();
  const int W = page->width(), H = page->height();
  if (page == form->tsOknoGlowne) {
    const int strip = p.AdvPanel2->height();
    // A hidden toolbar gives its space back, and everything below moves up to y 0.
    const int top = p.AdvPanel1->isHidden() ? 0 : p.AdvPanel1->height();
    // The strip keeps its height and the nav bar its width. Only the workspace and the lengths
    // along the page change.
    const int nav = p.AdvNavBar1->width();
    p.AdvPanel1->SetBoundsNow(0, 0, W, p.AdvPanel1->height());
    p.AdvPanel2->SetBoundsNow(0, H - strip, W, strip);
    p.splitters[2]->SetBoundsNow(0, H - strip - 5, W, 5);
    // At 900×600 with a 54-px toolbar, a 110-px strip and a 265-px nav bar, the nav bar gets (635,
    // 54, 265, 431) and the splitter sits at x 630.
    p.AdvNavBar1->SetBoundsNow(W - nav, top, nav, H - strip - 5 - top);
    p.splitters[0]->SetBoundsNow(W - nav - 5, top, 5, H - strip - 5 - top);
    // The workspace fills what remains on the left: (0, 54, 630, 431) in the same example.
    p.Panel2->SetBoundsNow(0, top, W - nav - 5, H - strip - 5 - top);
  } else if (page == form->tsOknoDialog) {
    // The dialog and wizard pages each fill the page with one container, which lays out its own
    // children.
    p.ScrollBox1->SetBoundsNow(0, 0, W, H);
  } else if (page == form->tsKreatory) {
    p.AdvPanel9->SetBoundsNow(0, 0, W, H);
  } else if (page == form->tsOProgramie) {
    // The About toolbar keeps its height across the top, and the scroll box takes the rest.
    p.ToolBar1->SetBoundsNow(0, 0, W, p.ToolBar1->height());
    p.ScrollBox2->SetBoundsNow(0, p.ToolBar1->height(), W, H - p.ToolBar1->height());
  }
}

}  // namespace offerdesk

/*
 * Applies look values, held in INI-like sections keyed per preview component, to the mock-up's
 * look objects and reads them back. ApplyLookToPreview and ReadLookFromPreview walk the form's
 * LookComponents and turn each one into a key with LookKeyOf. Where the values or types hold a
 * section of that key, they pass it to a per-key handler or to the generic type-driven setter or
 * reader. Dotted property paths such as "Margins.Top" are resolved through object-valued
 * properties by ResolvePropertyPath. Some looks are kept outside the components, in the form's
 * PreviewLookState and in grid data, so each apply handler and its read handler must use the same
 * place. ApplyBaseStyleToPreview sets the styler's style, recolours components from a palette
 * resource and then applies its own fixed overrides through ApplyLookToPreview.
 */
#include "offerdesk/look/lookapply.h"

#include <algorithm>
#include <QFile>
#include <QSet>
#include <QStackedWidget>

#include "common/pictures.h"
#include "offerdesk/look/lookstore.h"
#include "platform/ui/dialogs.h"
#include "platform/text/textutil.h"

namespace offerdesk {

using common::TColor;
using common::TIniStrings;

namespace {


// Null when the object is not a look component, so every caller tests the result before using it.
TLookComponent* Comp(QObject* o) { return dynamic_cast<TLookComponent*>(o); }
// Narrows the same way to preview controls; only controls can be keyed by their hint.
TPvControl* Control(QObject* o) { return dynamic_cast<TPvControl*>(o); }

// "Byte" becomes "*Byte*", which is found in the list; the stars around each name keep part of a
// name such as "Int", or an empty type, from matching.
bool IsIntegerType(const QString& t) {
  return QStringLiteral("*Integer*Byte*TBorderWidth*TTabRounding*").contains(u'*' + t + u'*');
}

bool IsEnumType(TForm_Interface2* form, const QString& t) {
  // While the editor's enumeration store is set, only its sections count as enumeration types;
  // otherwise a type counts when the preview has enumeration names registered for it.
  if (form && form->LookEnums) return form->LookEnums->SectionExists(t);
  return !LookEnumNames(t).isEmpty();
}

// "Color" -> "Opacity" once, case-sensitive: the alpha sibling of a colour.
std::optional<QString> OpacitySibling(const QString& name) {
  // Example: "BorderColorHot" gives "BorderOpacityHot"; a name without "Color" gives no sibling,
  // and both callers then raise a TLookError.
  const qsizetype at = name.indexOf(QStringLiteral("Color"));
  if (at < 0) return std::nullopt;
  QString s = name;
  s.replace(at, 5, QStringLiteral("Opacity"));
  return s;
}

// Throws instead of returning null, so the setters and readers drop straight into their catch
// blocks, which log the missing name.
const TLookProp& NeedProp(TLookObject* owner, const QString& name) {
  const TLookProp* p = FindLookProp(owner, name);
  if (!p) throw TLookError(QStringLiteral("Property ") + name + QStringLiteral(" does not exist"));
  return *p;
}

// Only enumeration properties are accepted; anything else is reported as an invalid type.
void SetEnumByName(const TLookProp& p, TLookObject& owner, const QString& value) {
  if (p.kind != TLookKind::Enum) throw TLookError(QStringLiteral("Invalid property type: ") + p.type);
  // The property's own text setter wins when it has one, so it can parse the name itself.
  if (p.setText) {
    p.setText(owner, value);
    return;
  }
  // Otherwise the value is matched case-insensitively against the enumeration names and its index
  // is stored: with names "x" and "y", the value "Y" stores 1. A value matching no name throws.
  for (int i = 0; i < p.enumNames.size(); ++i)
    if (p.enumNames[i].compare(value, Qt::CaseInsensitive) == 0) {
      p.setInt(owner, i);
      return;
    }
  throw TLookError(QStringLiteral("Invalid property element: ") + value);
}

// Dereferences Parts() without a check.
TPreviewParts& P(TForm_Interface2* form) { return *form->Parts(); }

// Look numbers come from files and rows anyone can edit, and the preview
// computes positions and sizes with them: they are held to what a window
// can show, so no sum or product of them overflows.
int LookInt(const QString& v, int lo = -kLookIntLimit, int hi = kLookIntLimit) {
  // Text that is not a number becomes 0 before the clamp; for example, LookInt("300", 0, 255)
  // gives 255.
  return std::clamp(platform::StrToIntDef(v, 0), lo, hi);
}

common::TFontSpec LookFont(const QString& v) {
  // Only the size is held to the font limit; name, style and colour are used as parsed.
  common::TFontSpec f = common::TextToFont(v);
  f.Size = std::clamp(f.Size, -kLookFontSizeLimit, kLookFontSizeLimit);
  return f;
}




}  // namespace


// --- keys and paths ------------------------------------------------------------------

QString ComponentClassName(const QObject* component) {
  // A look component answers with the class name that look files use, even when it differs from
  // its Qt class; null gives an empty string, and any other object drops its namespace, so
  // "ns::Foo" gives "Foo".
  if (auto* c = dynamic_cast<const TLookComponent*>(component)) return c->ClassName;
  if (!component) return {};
  QString n = QString::fromLatin1(component->metaObject()->className());
  const qsizetype at = n.lastIndexOf(QStringLiteral("::"));
  return at < 0 ? n : n.mid(at + 2);
}

QString LookKeyOf(TForm_Interface2* form, QObject* component) {
  (void)form;
  // Objects that are not look components get their class name plus "0". ApplyLookToPreview and
  // ReadLookFromPreview pass over that key, because they also need a look component.
  TLookComponent* c = Comp(component);
  if (!c) return ComponentClassName(component) + u'0';
  // Only a control with ShowHint off and a non-empty hint is keyed by its hint; every other look
  // component uses its class name plus its Tag.
  if (Control(component) && !c->ShowHint && !c->Hint.isEmpty()) return c->Hint;
  return c->ClassName + QString::number(c->Tag);
}

TResolvedPath ResolvePropertyPath(TForm_Interface2* form, TLookObject* component, const QString& path) {
  (void)form;
  // Walks the dotted path one object at a time. For "Margins.Top" it looks up "Margins" on the
  // component, steps into that property's child object and ends with owner at the margins and name
  // "Top". A one-part path returns the component and the name unchanged.
  TResolvedPath r;
  r.owner = component;
  const QStringList parts = path.split(u'.');
  r.name = parts.value(0);
  for (int i = 1; i < parts.size(); ++i) {
    const TLookProp* p = FindLookProp(r.owner, r.name);
    // An unknown middle name is logged and returned as it stands, without broken set; the caller
    // then fails to find r.name on r.owner.
    if (!p) {
      LogLook(QStringLiteral("UI2.UOD.822"),
              QStringLiteral("Property ") + r.name + QStringLiteral(" does not exist\nName: '") + path +
                  QStringLiteral("', PropName: '") + r.name + u'\'',
              true);
      return r;
    }
    // A middle part that is not an object property, or whose child is null, marks the path broken,
    // so the caller reports it instead of setting a property on the wrong object.
    TLookObject* child = p->kind == TLookKind::Object ? p->child(*r.owner) : nullptr;
    if (!child) {
      r.broken = true;
      return r;
    }
    r.owner = child;
    r.name = parts[i];
  }
  return r;
}

// --- applying ------------------------------------------------------------------------

void SetColorProperty(TLookObject* owner, const QString& name, const QString& value) {
  // Errors are logged here and not passed on, so a bad colour never stops the caller's loop over a
  // section.
  try {
    const TLookProp& p = NeedProp(owner, name);
    if (p.kind != TLookKind::Int) throw TLookError(QStringLiteral("Invalid property type: ") + p.type);
    p.setInt(*owner, common::TextToTColor(value));
    // An 8-character value also carries an alpha byte. TextToArgb puts it in bits 24..31, and it
    // is written to the opacity sibling ("Color" to "Opacity"); shorter values leave the opacity
    // as it was.
    if (value.size() == 8) {
      const auto sibling = OpacitySibling(name);
      if (!sibling) throw TLookError(QStringLiteral("No opacity beside ") + name);
      const TLookProp& o = NeedProp(owner, *sibling);
      if (o.kind != TLookKind::Int) throw TLookError(QStringLiteral("Invalid property type: ") + o.type);
      o.setInt(*owner, static_cast<int>((common::TextToArgb(value) >> 24) & 0xFF));
    }
  } catch (const TLookError& e) {
    LogLook(QStringLiteral("UI2.UTTC.537"), e.text, false);
  }
}

void SetFontProperty(TLookObject* owner, const QString& name, const QString& value) {
  try {
    const TLookProp& p = NeedProp(owner, name);
    // A font is an object property whose child is a TLookFont; the parsed spec replaces the
    // child's whole spec at once.
    auto* font = p.kind == TLookKind::Object ? dynamic_cast<TLookFont*>(p.child(*owner)) : nullptr;
    if (!font) throw TLookError(QStringLiteral("Invalid property type: ") + p.type);
    font->Spec = LookFont(value);
  } catch (const TLookError& e) {
    LogLook(QStringLiteral("UI2.UTTF.558"), e.text, false);
  }
}

void SetMarginSides(TLookObject* control, const QString& sides, int value) {
  try {
    // Sides are given as letters: "TB" sets Top and Bottom, and "L" sets only Left; letters
    // outside L, T, R and B are ignored.
    TLookObject* m = NeedProp(control, QStringLiteral("Margins")).child(*control);
    if (!m) throw TLookError(QStringLiteral("No margins"));
    const std::pair<QChar, const char*> map[] = {{u'L', "Left"}, {u'T', "Top"}, {u'R', "Right"}, {u'B', "Bottom"}};
    for (const auto& [letter, side] : map)
      if (sides.contains(letter)) m->SetInt(QString::fromLatin1(side), value);
  } catch (const TLookError& e) {
    LogLook(QStringLiteral("UI2.UOM.507"), e.text, false);
  }
}

void SetPropertiesByRtti(TForm_Interface2* form, TLookObject* component, const QString& key,
                         const TIniStrings& values) {
  // Each line runs in its own try, so a bad line is logged together with its text and the rest of
  // the section still applies.
  QStringList lines;
  values.ReadSectionLines(key, lines);
  for (const QString& line : lines) {
    try {
      // A line without "=" names no property: applying it would set an empty value.
      const QString name = LookLineName(line);
      if (name.isEmpty()) continue;
      const QString value = values.ReadString(key, name, QString());
      const TResolvedPath r = ResolvePropertyPath(form, component, name);
      if (r.broken) throw TLookError(QStringLiteral("'") + name + QStringLiteral("' holds no object"));
      const TLookProp* p = FindLookProp(r.owner, r.name);
      // A property that the resolved object lacks is skipped silently here; a missing middle part
      // of the path has already been logged by ResolvePropertyPath.
      if (!p) continue;
      const QString& t = p->type;
      // The declared type, not the kind, picks the setter; the kind checks only ensure that the
      // setter used exists. Integers are clamped by LookInt, and Byte to 0..255.
      if (IsIntegerType(t)) {
        if (p->kind != TLookKind::Int) throw TLookError(QStringLiteral("Invalid property type: ") + t);
        p->setInt(*r.owner, t == QLatin1String("Byte") ? LookInt(value, 0, 255) : LookInt(value));
      } else if (t == QLatin1String("TColor")) {
        SetColorProperty(r.owner, r.name, value);
      } else if (t == QLatin1String("TFont")) {
        SetFontProperty(r.owner, r.name, value);
      } else if (IsEnumType(form, t)) {
        SetEnumByName(*p, *r.owner, value);
      } else if (t == QLatin1String("TCaption") || t == QLatin1String("string")) {
        if (!p->setText) throw TLookError(QStringLiteral("Invalid property type: ") + t);
        p->setText(*r.owner, value);
      } else {
        ReportLook(QStringLiteral("UI2.UO.205"), QStringLiteral("[UI2.UO.205]  Unknown type: ") + t);
      }
    } catch (const TLookError& e) {
      LogLook(QStringLiteral("UI2.UO.339"), e.text + u'\n' + line, false);
    }
  }
}

namespace {

// The TThumbPage section drives several preview parts at once: the thumb panel, the hover label,
// the selection shape and the form's look state used by the hover and drawing handlers. Names it
// does not list are ignored.
void ApplyThumbPageLook(TForm_Interface2* form, TPvControl* c, const TIniStrings& values) {
  TPreviewParts& p = P(form);
  TPreviewLookState& st = form->PreviewLookState;
  QStringList lines;
  values.ReadSectionLines(QStringLiteral("TThumbPage"), lines);
  for (const QString& line : lines) {
    try {
      const QString name = LookLineName(line);
      if (name.isEmpty()) continue;
      const QString v = values.ReadString(QStringLiteral("TThumbPage"), name, QString());
      // BorderColor is both applied and kept in the state; BorderColorHot is only kept in the
      // state.
      if (name == QLatin1String("BorderColor")) {
        st.ThumbBorderColor = common::TextToTColor(v);
        SetColorProperty(c, name, v);
      } else if (name == QLatin1String("BorderColorHot")) {
        st.ThumbBorderColorHot = common::TextToTColor(v);
      } else if (name == QLatin1String("Color")) {
        SetColorProperty(c, name, v);
      } else if (name == QLatin1String("Font")) {
        SetFontProperty(c, name, v);
        // The thumbnail labels follow the same font, with its size clamped the same way as the
        // panel's.
        SetThumbLabelFont(form, LookFont(v));
      } else if (name == QLatin1String("FontHotColor")) {
        p.AdvSmoothLabel1->Part(QStringLiteral("Caption"))->SetInt(QStringLiteral("ColorStart"), common::TextToTColor(v));
      } else if (name == QLatin1String("Margin")) {
        // Margin sets only top and bottom; the left margin is computed from Space.
        SetMarginSides(c, QStringLiteral("TB"), LookInt(v, -kLookMarginLimit, kLookMarginLimit));
      } else if (name == QLatin1String("SelBorderColor")) {
        p.Shape1->Part(QStringLiteral("Pen"))->SetInt(QStringLiteral("Color"), common::TextToTColor(v));
      } else if (name == QLatin1String("SelColor")) {
        p.Shape1->Part(QStringLiteral("Brush"))->SetInt(QStringLiteral("Color"), common::TextToTColor(v));
      } else if (name == QLatin1String("SelWidth")) {
        st.ThumbSelWidth = LookInt(v, 0, kLookMarginLimit);
      } else if (name == QLatin1String("Space")) {
        st.ThumbSpace = LookInt(v, 0, kLookPercentLimit);
        // The left margin is Space percent of the panel's width plus 2, computed in 64 bits with
        // integer division: a 120-pixel panel with Space 10 gets 12 + 2 = 14.
        SetMarginSides(c, QStringLiteral("L"), static_cast<int>(qint64(c->width()) * st.ThumbSpace / 100 + 2));
      }
    } catch (const std::exception& e) {
      LogLook(QStringLiteral("UI2.UOTTP.395"), QString::fromStdString(e.what()), false);
    }
  }
  // Runs once after the whole section, so the thumbnails are laid out with every new margin and
  // font.
  LayoutThumbPages(form);
}

void ApplyGlassButtonLook(TForm_Interface2* form, TPvControl* c, const TIniStrings& values) {
  try {
    const QString sec = QStringLiteral("TAdvGlassButton0");
    TPreviewLookState& st = form->PreviewLookState;
    // The four border colours are kept in the look state before the generic pass, which then
    // applies every line of the section, these included, to the button's own properties.
    const std::pair<const char*, TColor*> map[] = {{"InnerBorderColor", &st.GlassInnerBorderColor},
                                                   {"OuterBorderColor", &st.GlassOuterBorderColor},
                                                   {"InnerBorderColorHot", &st.GlassInnerBorderColorHot},
                                                   {"OuterBorderColorHot", &st.GlassOuterBorderColorHot}};
    for (const auto& [name, target] : map)
      if (values.ValueExists(sec, QString::fromLatin1(name)))
        *target = common::TextToTColor(values.ReadString(sec, QString::fromLatin1(name), QString()));
    SetPropertiesByRtti(form, c, sec, values);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UOTAGB0.425"), QString::fromStdString(e.what()), false);
  }
}

void ApplyPagerStylerLook(TForm_Interface2* form, TLookObject* c, TIniStrings& values) {
  try {
    const QString sec = QStringLiteral("TAdvOfficePagerOfficeStyler1");
    // Writes into the caller's values before the generic pass, so the page border follows the
    // selected tab's border, or "000000" when that value is absent. The copied line stays in the
    // values after the call.
    values.WriteString(sec, QStringLiteral("PageAppearance.BorderColor"),
                       values.ReadString(sec, QStringLiteral("TabAppearance.BorderColorSelected"), QStringLiteral("000000")));
    SetPropertiesByRtti(form, c, sec, values);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UOTAOPOS1.444"), QString::fromStdString(e.what()), false);
  }
}

void ApplyTreeViewLook(TForm_Interface2* form, const TIniStrings& values) {
  try {
    const QString sec = QStringLiteral("TTreeView0");
    // The tree's selection colours are kept only in the look state; no property of the tree is
    // set, and ReadPropertyText reads them back from the same state.
    if (values.ValueExists(sec, QStringLiteral("SelColorFocused")))
      form->PreviewLookState.TreeSelColorFocused =
          common::TextToTColor(values.ReadString(sec, QStringLiteral("SelColorFocused"), QString()));
    if (values.ValueExists(sec, QStringLiteral("SelColorUnfocused")))
      form->PreviewLookState.TreeSelColorUnfocused =
          common::TextToTColor(values.ReadString(sec, QStringLiteral("SelColorUnfocused"), QString()));
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UOTTV0.461"), QString::fromStdString(e.what()), false);
  }
}

void ApplyFileGridLook(TForm_Interface2* form, TPvControl* c, const TIniStrings& values) {
  try {
    const QString sec = QStringLiteral("TAdvStringGrid1");
    // The rectangle colour is kept in the grid's extra data, not in a property, and is set only
    // when the object really is a TAdvStringGrid.
    if (values.ValueExists(sec, QStringLiteral("SelectionRectangleColor")) && c &&
        c->ClassName == QLatin1String("TAdvStringGrid"))
      GridDataOf(form, c)->selectionRectangleColor =
          common::TextToTColor(values.ReadString(sec, QStringLiteral("SelectionRectangleColor"), QString()));
    SetPropertiesByRtti(form, c, sec, values);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UOTASG1.485"), QString::fromStdString(e.what()), false);
  }
}

}  // namespace


void ApplyLookToPreview(TForm_Interface2* form, TIniStrings& values) {
  // key is declared outside the try so the error log names the component being applied when the
  // loop stops. An exception that escapes a handler ends the loop for every later component.
  const TLookReportPass pass;
  QString key;
  try {
    for (QObject* o : form->LookComponents()) {
      key = LookKeyOf(form, o);
      // Only components whose key has a section are touched, so a one-value list changes just its
      // own component.
      if (!values.SectionExists(key)) continue;
      TLookComponent* c = Comp(o);
      if (!c) continue;
      // The special keys go to their own handlers; every other key is set line by line from its
      // section.
      if (key == QLatin1String("TThumbPage")) ApplyThumbPageLook(form, Control(o), values);
      else if (key == QLatin1String("TAdvGlassButton0")) ApplyGlassButtonLook(form, Control(o), values);
      else if (key == QLatin1String("TAdvOfficePagerOfficeStyler1")) ApplyPagerStylerLook(form, c, values);
      else if (key == QLatin1String("TTreeView0")) ApplyTreeViewLook(form, values);
      else if (key == QLatin1String("TAdvStringGrid1")) ApplyFileGridLook(form, Control(o), values);
      else SetPropertiesByRtti(form, c, key, values);
      // Reached only for grids whose key had a section: it records the new fixed gradient in the
      // grid data and resets the sample grid's group font.
      if (c->ClassName == QLatin1String("TAdvStringGrid")) {
        SyncGridStyleColors(form, Control(o));
        SetSampleGroupFont(form, P(form).SG1);
      }
    }
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UI.290"), QString::fromStdString(e.what()) + QStringLiteral("\nOType: ") + key, true);
  }
  // Runs even after the loop has failed, so the pages are sized, laid out and repainted with
  // whatever was applied.
  AutoSizeLabels(form);
  // Aligned parts follow the sizes the values changed.
  for (QWidget* page : {form->tsOknoGlowne, form->tsOknoDialog, form->tsKreatory, form->tsOProgramie})
    LayoutPreviewPage(form, page);
  // Only the page currently shown is repainted.
  RepaintControlTree(form->AdvPageControl1->currentWidget());
}

// --- grids and fills ---------------------------------------------------------------------

void ResetGridSelectionLook(TForm_Interface2* form, TPvControl* grid) {
  // Returns a grid's selection look to the stored style. The fixed gradient comes from its grid
  // data, the selection gradient from SG1's active-cell colours, the mirror colours become clNone,
  // and the rectangle, selection text and font become black.
  try {
    TPvGridData* d = GridDataOf(form, grid);
    TLookObject* look = grid->Part(QStringLiteral("ControlLook"));
    look->SetInt(QStringLiteral("FixedGradientFrom"), d->styleFrom);
    look->SetInt(QStringLiteral("FixedGradientTo"), d->styleTo);
    look->SetInt(QStringLiteral("FixedGradientMirrorFrom"), d->styleMirrorFrom);
    look->SetInt(QStringLiteral("FixedGradientMirrorTo"), d->styleMirrorTo);
    TPvControl* sg1 = P(form).SG1;
    grid->SetInt(QStringLiteral("SelectionColor"), sg1->Int(QStringLiteral("ActiveCellColor")));
    grid->SetInt(QStringLiteral("SelectionColorTo"), sg1->Int(QStringLiteral("ActiveCellColorTo")));
    grid->SetInt(QStringLiteral("SelectionMirrorColor"), common::clNone);
    grid->SetInt(QStringLiteral("SelectionMirrorColorTo"), common::clNone);
    d->selectionRectangleColor = common::clBlack;
    grid->SetInt(QStringLiteral("SelectionTextColor"), common::clBlack);
    grid->Font().Spec.Color = common::clBlack;
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.1341.UKTASG1"), QString::fromStdString(e.what()), false);
  }
}

void SyncGridStyleColors(TForm_Interface2* form, TPvControl* grid) {
  try {
    // Stores the grid's current fixed gradient in its grid data crosswise: styleFrom takes
    // FixedGradientTo and styleTo takes FixedGradientFrom, and the mirror pair is stored the same
    // way.
    TPvGridData* d = GridDataOf(form, grid);
    TLookObject* look = grid->Part(QStringLiteral("ControlLook"));
    d->styleFrom = look->Int(QStringLiteral("FixedGradientTo"));
    d->styleTo = look->Int(QStringLiteral("FixedGradientFrom"));
    d->styleMirrorFrom = look->Int(QStringLiteral("FixedGradientMirrorTo"));
    d->styleMirrorTo = look->Int(QStringLiteral("FixedGradientMirrorFrom"));
    // A grid with a button column takes its button font from the grid font. The button font keeps
    // its own style once it has been set; on the first call the style is cleared.
    if (d->buttonCol >= 0) {
      common::TFontSpec f = grid->Font().Spec;
      f.Style = d->buttonFontSet ? d->buttonFont.Style : 0;
      d->buttonFont = f;
      d->buttonFontSet = true;
    }
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.UKTASG2.1368"), QString::fromStdString(e.what()), false);
  }
}

TColor ShiftColorChannels(TColor colour, int amount) {
  // clNone passes through unchanged, so "no colour" stays no colour.
  if (colour == common::clNone) return colour;
  // Adds amount to each of the three low bytes, clamps each to 0..255 and drops the top byte:
  // 0x102030 shifted by 60 gives 0x4C5C6C, and 0x0000F0 shifted by 60 gives 0x0000FF.
  auto ch = [&](int shift) { return std::clamp(((colour >> shift) & 0xFF) + amount, 0, 255); };
  return ch(0) | (ch(8) << 8) | (ch(16) << 16);
}

void ShiftFillColors(TLookObject* fill, int amount) {
  try {
    // All four gradient stops shift by the same amount; a positive amount lightens the fill.
    for (const char* n : {"Color", "ColorTo", "ColorMirror", "ColorMirrorTo"})
      fill->SetInt(QString::fromLatin1(n), ShiftColorChannels(fill->Int(QString::fromLatin1(n)), amount));
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.KF.1096"), QString::fromStdString(e.what()), false);
  }
}

// --- base style ----------------------------------------------------------------------------

void ApplyBaseStyleToPreview(TForm_Interface2* form, int style) {
  try {
    // The styler and palette set the base colours first, and then the fixed overrides go through
    // ApplyLookToPreview. Only after that are the smooth-panel fills shifted and AdvPanel3's
    // border set, so these last steps win over any override of the same property.
    TPreviewParts& p = P(form);
    p.AdvAppStyler1->Style = style;
    ApplyStylePalette(form, style);
    // Panel2 follows AdvPanel1's ColorTo as the palette just left it, or AdvPanel1's Color when
    // ColorTo is clNone.
    const TColor to = p.AdvPanel1->Int(QStringLiteral("ColorTo"));
    p.Panel2->SetInt(QStringLiteral("Color"), to == common::clNone ? p.AdvPanel1->Int(QStringLiteral("Color")) : to);

    // The overrides are built in a fresh store keyed like the editor's values. They therefore pass
    // through the same handlers, including the thumb and glass-button cases that fill the look
    // state.
    TIniStrings o;
    auto w = [&](const char* k, const char* n, const QString& v) {
      o.WriteString(QString::fromLatin1(k), QString::fromLatin1(n), v);
    };
    w("TThumbPage", "BorderColor", "808080");
    w("TThumbPage", "BorderColorHot", "FF0000");
    w("TThumbPage", "Color", "FFFFFF");
    w("TThumbPage", "Font", "Tahoma;8;0;000000;1");
    w("TThumbPage", "FontHotColor", "FFFFFF");
    w("TThumbPage", "Margin", "7");
    w("TThumbPage", "SelBorderColor", "BF4040");
    w("TThumbPage", "SelColor", "FF0000");
    w("TThumbPage", "SelWidth", "3");
    w("TThumbPage", "Space", "10");
    w("TAdvGlassButton0", "BackColor", "000000");
    w("TAdvGlassButton0", "GlowColor", "8DBDFF");
    w("TAdvGlassButton0", "InnerBorderColor", "000000");
    w("TAdvGlassButton0", "OuterBorderColor", "808080");
    w("TAdvGlassButton0", "InnerBorderColorHot", "FF8000");
    w("TAdvGlassButton0", "OuterBorderColorHot", "9E7147");
    w("TAdvGlassButton0", "ShineColor", "FFFFFF");
    w("TAdvPanel3", "BevelOuter", "bvLowered");
    // AdvPanel3's mirror gradient takes AdvPanel7's two colours in reverse order.
    w("TAdvPanel3", "ColorMirror", common::TColorToText(p.AdvPanel7->Int(QStringLiteral("ColorTo"))));
    w("TAdvPanel3", "ColorMirrorTo", common::TColorToText(p.AdvPanel7->Int(QStringLiteral("Color"))));
    w("TShape1", "Brush.Color", "000000");
    w("TShape1", "Pen.Color", "888888");
    w("TAdvOfficePagerOfficeStyler1", "PageAppearance.Color", "FFFFFF");
    w("TAdvOfficePagerOfficeStyler1", "PageAppearance.ColorTo", "null");
    w("TAdvOfficePagerOfficeStyler1", "PageAppearance.ColorMirror", "null");
    w("TAdvOfficePagerOfficeStyler1", "PageAppearance.ColorMirrorTo", "null");
    w("TAdvSmoothTabPage0", "PageAppearance.BorderWidth", "0");
    w("TAdvSmoothTabPage0", "PageAppearance.Color", "null");
    w("TAdvSmoothTabPage0", "PageAppearance.ColorTo", "null");
    w("TAdvSmoothTabPage0", "PageAppearance.ColorMirror", "null");
    w("TAdvSmoothTabPage0", "PageAppearance.ColorMirrorTo", "null");
    w("TAdvSmoothTabPage0", "PageAppearance.Glow", "gmNone");
    w("TAdvSmoothTabPage0", "PageAppearance.RoundingType", "rtNone");
    // TLabel0 gets AdvPanel3's current font, and TLabel1 gets the same font with only its colour
    // changed.
    common::TFontSpec font = p.AdvPanel3->Font().Spec;
    w("TLabel0", "Font", common::FontToText(font));
    w("TTreeView0", "SelColorFocused", "A6CAF0");
    w("TTreeView0", "SelColorUnfocused", "BBBBBB");
    font.Color = 0x800000;  // navy
    w("TLabel1", "Font", common::FontToText(font));
    w("TLabel1", "FontColorHot", "0000FF");

    // Both grids return to the style's selection look before the overrides are applied.
    ResetGridSelectionLook(form, p.SG1);
    ResetGridSelectionLook(form, p.SG2);
    ApplyLookToPreview(form, o);

    // Lightens the palette fills of two smooth panels by different amounts; the two thumbnail
    // samples then copy AdvSmoothPanel3's shifted fill.
    ShiftFillColors(p.AdvSmoothPanel3->Part(QStringLiteral("Fill")), 60);
    ShiftFillColors(p.AdvSmoothPanel4->Part(QStringLiteral("Fill")), 30);
    p.AdvSmoothPanel2->Part(QStringLiteral("Fill"))->CopyValuesFrom(*p.AdvSmoothPanel3->Part(QStringLiteral("Fill")));
    p.AdvSmoothPanel6->Part(QStringLiteral("Fill"))->CopyValuesFrom(*p.AdvSmoothPanel3->Part(QStringLiteral("Fill")));

    p.AdvPanel3->SetInt(QStringLiteral("BevelOuter"), 2);  // bvRaised
    p.AdvPanel3->SetInt(QStringLiteral("BorderColor"), 0x808080);
    p.AdvPanel3->SetInt(QStringLiteral("BorderShadow"), 1);
    p.AdvPanel3->SetInt(QStringLiteral("BorderWidth"), 1);

    QImage img;
    // A picture that is not found keeps whatever slider thumb was loaded before; img is reused for
    // the second load.
    if (common::LoadPictureIfExists(&img, form->ProgramDir + QStringLiteral("ImgOD/SliderThumb20x16.png")))
      p.trackThumb = QPixmap::fromImage(img);
    if (common::LoadPictureIfExists(&img, form->ProgramDir + QStringLiteral("ImgOD/SliderThumb20x16_noactiv.png")))
      p.trackThumbDisabled = QPixmap::fromImage(img);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.ZSB.147"), QString::fromStdString(e.what()), false);
  }
  // Outside the try, so the whole page control repaints even after an error.
  RepaintControlTree(form->AdvPageControl1);
}

// --- reading back -------------------------------------------------------------------------

QString ReadRgbaPropertyText(TForm_Interface2* form, TLookObject* owner, const QString& name, TColor colour) {
  (void)form;
  // clNone reads back as "null", the same text the overrides use for "no colour".
  if (colour == common::clNone) return QStringLiteral("null");
  // The colour's low byte is taken as red, and the bytes are rebuilt as alpha, red, green, blue:
  // 0x00112233 with opacity 0x80 gives 0x80332211.
  const unsigned r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // When no opacity sibling can be read, the colour reads back fully opaque and the miss is
  // logged.
  unsigned alpha = 0xFF;
  try {
    const auto sibling = OpacitySibling(name);
    if (!sibling) throw TLookError(QStringLiteral("No opacity beside ") + name);
    const TLookProp& o = NeedProp(owner, *sibling);
    if (o.kind != TLookKind::Int) throw TLookError(QStringLiteral("Invalid property type: ") + o.type);
    alpha = static_cast<unsigned>(o.getInt(*owner)) & 0xFF;
  } catch (const TLookError& e) {
    LogLook(QStringLiteral("UI2.WTCRGBA.796"), e.text, false);
  }
  return common::ArgbToText((alpha << 24) | (r << 16) | (g << 8) | b, true);
}

std::optional<QString> ReadPropertyText(TForm_Interface2* form, TLookObject* component, const QString& path,
                                        const QString& type) {
  // propName is declared outside the try so the error log can name the last part of the path.
  QString propName;
  try {
    const TResolvedPath r = ResolvePropertyPath(form, component, path);
    propName = r.name;
    const QString cls = r.owner ? r.owner->LookClassName() : QString();
    // These special cases compare the whole path, so they only match an unqualified name. The two
    // office-page flags read back as an empty string, which the caller still writes.
    if (cls == QLatin1String("TAdvOfficePage") &&
        (path == QLatin1String("Show3D") || path == QLatin1String("ShowShadow")))
      return QString();
    if (cls == QLatin1String("TTreeView")) {
      if (path == QLatin1String("SelColorFocused"))
        return common::TColorToText(form->PreviewLookState.TreeSelColorFocused);
      if (path == QLatin1String("SelColorUnfocused"))
        return common::TColorToText(form->PreviewLookState.TreeSelColorUnfocused);
    }
    if (cls == QLatin1String("TAdvStringGrid") && path == QLatin1String("SelectionRectangleColor"))
      return common::TColorToText(GridDataOf(form, dynamic_cast<TPvControl*>(r.owner))->selectionRectangleColor);
    if (r.broken) throw TLookError(QStringLiteral("'") + path + QStringLiteral("' holds no object"));
    const TLookProp& p = NeedProp(r.owner, r.name);
    auto unknownType = [&]() -> std::optional<QString> {
      ReportLook(QStringLiteral("UI2.W.226"), QStringLiteral("[UI2.W.226]  Unknown type: ") + type);
      return std::nullopt;
    };
    // The property's kind picks the reader and the requested type picks the text form. TColorRGBA
    // is tested before the general "contains TColor" test, which also catches other colour types.
    switch (p.kind) {
      case TLookKind::Int: {
        const int n = p.getInt(*r.owner);
        if (IsIntegerType(type)) return QString::number(n);
        if (type == QLatin1String("TColorRGBA")) return ReadRgbaPropertyText(form, r.owner, r.name, n);
        if (type.contains(QLatin1String("TColor"))) return common::TColorToText(n);
        return unknownType();
      }
      case TLookKind::Object: {
        auto* font = dynamic_cast<TLookFont*>(p.child(*r.owner));
        if (type == QLatin1String("TFont") && font) return common::FontToText(font->Spec);
        return unknownType();
      }
      case TLookKind::Enum:
        // An index outside the enumeration names gives an empty string.
        return p.getText ? p.getText(*r.owner) : p.enumNames.value(p.getInt(*r.owner));
      case TLookKind::Text:
        return p.getText(*r.owner);
      // A nullopt return means no text, and the caller writes nothing for that name.
      case TLookKind::Other:
        ReportLook(QStringLiteral("UI2.W.229"), QStringLiteral("[UI2.W.229]  Unknown VarType: ") +
                                                    QString::number(p.varType) + QStringLiteral("\nNazwa: ") + path +
                                                    QStringLiteral(", PropType: ") + type);
        return std::nullopt;
    }
    return std::nullopt;
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.W.742"), QString::fromStdString(e.what()) + QStringLiteral("'\nName: ") + path +
                                             QStringLiteral(", PropName: ") + propName +
                                             QStringLiteral(", PropType: ") + type,
            true);
    return std::nullopt;
  }
}

namespace {

void ReadComponentLook(TForm_Interface2* form, TLookObject* c, const QString& key, const TIniStrings& types,
                       TIniStrings& values) {
  try {
    QStringList lines;
    // A types section maps each property name to its type; GROUP lines name no property and are
    // skipped.
    types.ReadSectionLines(key, lines);
    for (const QString& line : lines) {
      const QString name = LookLineName(line);
      if (name.isEmpty()) continue;
      const QString type = types.ReadString(key, name, QString());
      if (type == QLatin1String("GROUP")) continue;
      // A property that cannot be read leaves any earlier value for its name in place.
      if (const auto text = ReadPropertyText(form, c, name, type)) values.WriteString(key, name, *text);
    }
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.WO.646"), QString::fromStdString(e.what()), false);
  }
}

// Writes only when a text was read, so a failed read never blanks a value.
void Put(TIniStrings& values, const QString& sec, const char* name, const std::optional<QString>& text) {
  if (text) values.WriteString(sec, QString::fromLatin1(name), *text);
}

// The reverse of ApplyThumbPageLook: each name is read back from the place that handler put it.
void ReadThumbPageLook(TForm_Interface2* form, TIniStrings& values) {
  try {
    TPreviewParts& p = P(form);
    const TPreviewLookState& st = form->PreviewLookState;
    const QString sec = QStringLiteral("TThumbPage");
    Put(values, sec, "BorderColor", common::TColorToText(st.ThumbBorderColor));
    Put(values, sec, "BorderColorHot", common::TColorToText(st.ThumbBorderColorHot));
    Put(values, sec, "Color", ReadPropertyText(form, p.AdvPanel4, QStringLiteral("Color"), QStringLiteral("TColor")));
    Put(values, sec, "Font", ReadPropertyText(form, p.AdvPanel4, QStringLiteral("Font"), QStringLiteral("TFont")));
    Put(values, sec, "FontHotColor",
        common::TColorToText(p.AdvSmoothLabel1->Part(QStringLiteral("Caption"))->Int(QStringLiteral("ColorStart"))));
    // Margin comes back from the top margin only, since applying sets top and bottom alike.
    // SelWidth and Space come from the look state, with Space as the percent rather than the
    // computed left margin.
    Put(values, sec, "Margin",
        ReadPropertyText(form, p.AdvPanel4, QStringLiteral("Margins.Top"), QStringLiteral("Integer")));
    Put(values, sec, "SelBorderColor",
        ReadPropertyText(form, p.Shape1, QStringLiteral("Pen.Color"), QStringLiteral("TColor")));
    Put(values, sec, "SelColor", ReadPropertyText(form, p.Shape1, QStringLiteral("Brush.Color"), QStringLiteral("TColor")));
    values.WriteInteger(sec, QStringLiteral("SelWidth"), st.ThumbSelWidth);
    values.WriteInteger(sec, QStringLiteral("Space"), st.ThumbSpace);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.."), QString::fromStdString(e.what()), false);
  }
}

void ReadGlassButtonLook(TForm_Interface2* form, TIniStrings& values) {
  try {
    // The colours the generic pass set are read from one sample button; the border colours come
    // from the look state, where ApplyGlassButtonLook keeps them.
    TPvControl* b = P(form).AdvGlassButton[1];
    const TPreviewLookState& st = form->PreviewLookState;
    const QString sec = QStringLiteral("TAdvGlassButton0");
    const QString tc = QStringLiteral("TColor");
    Put(values, sec, "BackColor", ReadPropertyText(form, b, QStringLiteral("BackColor"), tc));
    Put(values, sec, "GlowColor", ReadPropertyText(form, b, QStringLiteral("GlowColor"), tc));
    Put(values, sec, "InnerBorderColor", common::TColorToText(st.GlassInnerBorderColor));
    Put(values, sec, "OuterBorderColor", common::TColorToText(st.GlassOuterBorderColor));
    Put(values, sec, "InnerBorderColorHot", common::TColorToText(st.GlassInnerBorderColorHot));
    Put(values, sec, "OuterBorderColorHot", common::TColorToText(st.GlassOuterBorderColorHot));
    Put(values, sec, "ShineColor", ReadPropertyText(form, b, QStringLiteral("ShineColor"), tc));
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.WOTAGB0.690"), QString::fromStdString(e.what()), false);
  }
}

}  // namespace

// Driven by the types store, not by the values: a component is read only when its key has a types
// section, and every result is written into values under that same key.
void ReadLookFromPreview(TForm_Interface2* form, const TIniStrings& types, TIniStrings& values) {
  const TLookReportPass pass;
  try {
    for (QObject* o : form->LookComponents()) {
      const QString key = LookKeyOf(form, o);
      if (!types.SectionExists(key)) continue;
      TLookComponent* c = Comp(o);
      if (!c) continue;
      if (key == QLatin1String("TThumbPage")) ReadThumbPageLook(form, values);
      else if (key == QLatin1String("TAdvGlassButton0")) ReadGlassButtonLook(form, values);
      else ReadComponentLook(form, c, key, types, values);
    }
    LayoutThumbPages(form);
  } catch (const std::exception& e) {
    LogLook(QStringLiteral("UI2.WI.613"), QString::fromStdString(e.what()), false);
  }
}

// --- the base styles' colour schemes ------------------------------------------------------------

namespace {

const TIniStrings& StylePalettes() {
  // Built once, on the first call, from the application's resources; if the resource cannot be
  // opened, the store stays empty and ApplyStylePalette changes nothing for any style.
  static const TIniStrings palettes = [] {
    TIniStrings t;
    QFile f(QStringLiteral(":/offerdesk/LookStyles.ini"));
    if (f.open(QIODevice::ReadOnly)) t.SetText(QString::fromUtf8(f.readAll()));
    return t;
  }();
  return palettes;
}

}  // namespace

void ApplyStylePalette(TForm_Interface2* form, int style) {
  // Sections are named by the decimal style number, so style 7 reads section "7"; a style without
  // a section leaves every colour as it was.
  const QString sec = QString::number(style);
  const TIniStrings& pal = StylePalettes();
  if (!pal.SectionExists(sec)) return;
  auto c = [&](const char* name) { return common::TextToTColor(pal.ReadString(sec, QString::fromLatin1(name), QString())); };
  const TColor light = c("Light"), medium = c("Medium"), dark = c("Dark"), mirror = c("Mirror"),
               mirrorTo = c("MirrorTo"), border = c("Border"), text = c("Text"), hotFrom = c("HotFrom"),
               hotTo = c("HotTo"), downFrom = c("DownFrom"), downTo = c("DownTo"), accent = c("Accent"),
               work = c("Work");
  TPreviewParts& p = *form->Parts();
  // A missing part is skipped, so a component without that sub-object is not recoloured there.
  auto setAll = [](TLookObject* o, std::initializer_list<std::pair<const char*, TColor>> list) {
    if (!o) return;
    for (const auto& [n, v] : list) o->SetInt(QString::fromLatin1(n), v);
  };
  // Recolours by class name, so every component of a class gets the same palette colours.
  for (QObject* obj : p.components) {
    auto* k = dynamic_cast<TLookComponent*>(obj);
    if (!k) continue;
    const QString& cls = k->ClassName;
    if (cls == QLatin1String("TAdvPanel")) {
      setAll(k, {{"Color", light}, {"ColorTo", medium}, {"ColorMirror", common::clNone},
                 {"ColorMirrorTo", common::clNone}, {"BorderColor", border}});
      k->Font().Spec.Color = text;
    } else if (cls == QLatin1String("TAdvGlowButton")) {
      // A glow button's mirror half runs the hot and down gradients in reverse: ColorMirrorHot
      // takes hotTo and ColorMirrorHotTo takes hotFrom.
      setAll(k->Part(QStringLiteral("Appearance")),
             {{"Color", light}, {"ColorTo", medium}, {"ColorMirror", mirror}, {"ColorMirrorTo", mirrorTo},
              {"BorderColor", border}, {"ColorHot", hotFrom}, {"ColorHotTo", hotTo}, {"ColorMirrorHot", hotTo},
              {"ColorMirrorHotTo", hotFrom}, {"BorderColorHot", dark}, {"ColorDown", downFrom},
              {"ColorDownTo", downTo}, {"ColorMirrorDown", downTo}, {"ColorMirrorDownTo", downFrom},
              {"BorderColorDown", dark}});
      k->Font().Spec.Color = text;
    } else if (cls == QLatin1String("TAdvOfficePagerOfficeStyler")) {
      // Selected tabs and the page run between 0xFFFFFF and the palette's light colour. The
      // selected-tab border is dark, and ApplyPagerStylerLook copies that value to the page border
      // when a look is applied.
      setAll(k->Part(QStringLiteral("TabAppearance")),
             {{"Color", light}, {"ColorTo", medium}, {"ColorMirror", mirror}, {"ColorMirrorTo", mirrorTo},
              {"ColorHot", hotFrom}, {"ColorHotTo", hotTo}, {"ColorSelected", 0xFFFFFF}, {"ColorSelectedTo", light},
              {"ColorMirrorSelected", light}, {"ColorMirrorSelectedTo", 0xFFFFFF}, {"BorderColor", border},
              {"BorderColorSelected", dark}, {"BorderColorHot", dark}, {"TextColor", text},
              {"TextColorSelected", text}, {"TextColorHot", text}});
      setAll(k->Part(QStringLiteral("PageAppearance")),
             {{"Color", 0xFFFFFF}, {"ColorTo", light}, {"ColorMirror", light}, {"ColorMirrorTo", medium},
              {"BorderColor", dark}});
    } else if (cls == QLatin1String("TAdvNavBar")) {
      setAll(k, {{"Color", light}, {"ColorTo", medium}, {"BorderColor", border}, {"CaptionColor", light},
                 {"CaptionColorTo", medium}, {"ActiveColor", hotFrom}, {"ActiveColorTo", hotTo},
                 {"HoverColor", light}, {"HoverColorTo", hotFrom}, {"SectionColor", light},
                 {"SectionColorTo", medium}});
      if (auto* f = dynamic_cast<TLookFont*>(k->Part(QStringLiteral("CaptionFont")))) f->Spec.Color = text;
    } else if (cls == QLatin1String("TAdvNavBarPanel") || cls == QLatin1String("TToolBar")) {
      setAll(k, {{"Color", light}, {"ColorTo", medium}});
    } else if (cls == QLatin1String("TAdvStringGrid")) {
      // The grid data gets the same four gradient colours as ControlLook, so a later
      // ResetGridSelectionLook writes back exactly the palette's gradient.
      TPvGridData* d = GridDataOf(form, dynamic_cast<TPvControl*>(obj));
      d->styleFrom = light;
      d->styleTo = medium;
      d->styleMirrorFrom = mirror;
      d->styleMirrorTo = mirrorTo;
      setAll(k, {{"ActiveCellColor", hotFrom}, {"ActiveCellColorTo", hotTo}, {"GridLineColor", border},
                 {"FixedColor", light}});
      setAll(k->Part(QStringLiteral("ControlLook")),
             {{"FixedGradientFrom", light}, {"FixedGradientTo", medium}, {"FixedGradientMirrorFrom", mirror},
              {"FixedGradientMirrorTo", mirrorTo}});
      if (auto* f = dynamic_cast<TLookFont*>(k->Part(QStringLiteral("FixedFont")))) f->Spec.Color = text;
    } else if (cls == QLatin1String("TAdvSmoothPanel") || cls == QLatin1String("TAdvSmoothStepControl")) {
      setAll(k->Part(QStringLiteral("Fill")), {{"Color", light}, {"ColorTo", medium}, {"ColorMirror", mirror},
                                               {"ColorMirrorTo", mirrorTo}, {"BorderColor", border}});
      if (cls == QLatin1String("TAdvSmoothStepControl"))
        setAll(k->Part(QStringLiteral("ActionAppearance")),
               {{"ActiveColor", accent}, {"ProcessedColor", dark}, {"InActiveColor", light}, {"BorderColor", border}});
    } else if (cls == QLatin1String("TAdvSmoothTabPage")) {
      setAll(k->Part(QStringLiteral("PageAppearance")),
             {{"Color", light}, {"ColorTo", medium}, {"ColorMirror", mirror}, {"ColorMirrorTo", mirrorTo}});
    } else if (cls == QLatin1String("TAdvGroupBox")) {
      setAll(k, {{"BorderColor", border}});
      k->Font().Spec.Color = text;
    } else if (cls == QLatin1String("TAdvTrackBar")) {
      setAll(k->Part(QStringLiteral("Slider")),
             {{"Color", light}, {"ColorTo", medium}, {"BorderColor", border}, {"ColorCompleted", accent},
              {"ColorCompletedTo", dark}});
    } else if (cls == QLatin1String("TAdvSplitter")) {
      setAll(k->Part(QStringLiteral("Appearance")),
             {{"Color", light}, {"ColorTo", medium}, {"BorderColor", border}, {"ColorHot", hotFrom},
              {"ColorHotTo", hotTo}});
    } else if (cls == QLatin1String("TAdvOfficeComboBox") || cls == QLatin1String("TAdvFontSelector")) {
      setAll(k, {{"BorderColor", border}});
    } else if (cls == QLatin1String("TPanel") && obj == p.Panel2) {
      setAll(k, {{"Color", work}});
    }
  }
}

}  // namespace offerdesk

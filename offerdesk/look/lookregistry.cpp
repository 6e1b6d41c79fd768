/*
 * Keeps one process-wide registry of look classes and builds the property descriptors they hold.
 * Each class has a list of properties and an optional parent class name. Lookups walk up the
 * parent chain. FindLookProp searches from the object's own class upward, and LookPropsOf lists
 * inherited properties before the class's own. Plain properties keep an int in the object under
 * their own name, text properties use the object's text store, and object properties reach a child
 * through a callback. InitLookDefaults relies on the classes already being registered.
 */
#include "offerdesk/look/lookregistry.h"

#include <QMap>

namespace offerdesk {

namespace {

struct Registry {
  QHash<QString, TLookClass> classes;
  QHash<QString, QHash<QString, int>> defaults;  // class -> plain name -> default value
  QHash<QString, QHash<QString, QString>> textDefaults;
};

// The function-local static is built on first use, so registration can happen before any other
// global is ready.
Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

// An int name that was never set reads as 0.
int TLookObject::Int(const QString& name) const { return ints_.value(name, 0); }

const QList<std::pair<QString, QStringList>>& LookEnumerations() {
  static const QList<std::pair<QString, QStringList>> list = {
      {"Boolean", {"false", "true"}},
      {"TBorderStyle", {"bsNone", "bsSingle"}},
      {"TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"}},
      {"TGradientDirection", {"gdVertical", "gdHorizontal"}},
      {"TGDIPGradient", {"ggRadial", "ggVertical", "ggDiagonalForward", "ggDiagonalBackward"}},
      {"TAdvGradientType",
       {"gtSolid", "gtRadial", "gtVertical", "gtHorizontal", "gtForwardDiagonal", "gtBackwardDiagonal"}},
      {"TGlowMode", {"gmNone", "gmGradient", "gmRadial", "gmRadialGradient"}},
      {"TSplitterGripStyle", {"sgDots", "sgSingleLine", "sgDoubleLine", "sgFlatDots", "sgNone"}},
      {"TFillRoundingType", {"rtNone", "rtTop", "rtBottom", "rtBoth", "rtLeft", "rtRight"}},
      {"TAdvTabShape", {"tsRectangle", "tsLeftRamp", "tsRightRamp", "tsLeftRightRamp"}},
      {"TSelectionGradient", {"sgVertical", "sgHorizontal", "sgVerticalInOut", "sgHorizontalInOut"}},
      {"TCaptionPosition",
       {"cpTopLeft", "cpTopRight", "cpTopCenter", "cpBottomLeft", "cpBottomRight", "cpBottomCenter"}},
      {"TStepActionsLayout", {"salPointer", "salSquare", "salProgress", "salNone"}},
      {"TStepActionsShape", {"sasCircle", "sasSquare", "sasTriangle", "sasCustom", "sasNone"}},
      {"TAlign", {"alTop", "alBottom"}},
  };
  return list;
}

// A type not in the table gives an empty list. An enum property of that type then has no value
// names.
QStringList LookEnumNames(const QString& type) {
  for (const auto& [name, values] : LookEnumerations())
    if (name == type) return values;
  return {};
}

// Registering a name a second time replaces the earlier class.
void RegisterLookClass(const TLookClass& cls) { Reg().classes.insert(cls.name, cls); }

const TLookClass* FindLookClass(const QString& name) {
  auto it = Reg().classes.constFind(name);
  return it == Reg().classes.constEnd() ? nullptr : &*it;
}

const TLookProp* FindLookProp(const TLookObject* object, const QString& name) {
  if (!object) return nullptr;
  const TLookClass* cls = FindLookClass(object->LookClassName());
  while (cls) {
    for (const TLookProp& p : cls->props)
      if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    // The walk stops at an empty parent name, and also at a parent that was never registered.
    cls = cls->parent.isEmpty() ? nullptr : FindLookClass(cls->parent);
  }
  return nullptr;
}

QList<const TLookProp*> LookPropsOf(const QString& className) {
  QList<const TLookProp*> out;
  const TLookClass* cls = FindLookClass(className);
  if (!cls) return out;
  // The parent comes first. If parent A has x and child B has y, LookPropsOf("B") gives [x, y].
  if (!cls->parent.isEmpty()) out = LookPropsOf(cls->parent);
  for (const TLookProp& p : cls->props) out.append(&p);
  return out;
}

namespace {

// A plain value kept in the object under the property's own name.
TLookProp Plain(const QString& name, const QString& type, TLookKind kind, int def) {
  TLookProp p;
  p.name = name;
  p.type = type;
  p.kind = kind;
  // The lambdas capture the name by value, so the accessors stay valid after the caller's string
  // is gone.
  p.getInt = [name](const TLookObject& o) { return o.Int(name); };
  p.setInt = [name](TLookObject& o, int v) { o.SetInt(name, v); };
  p.def = def;
  p.plain = true;
  return p;
}

}  // namespace

TLookProp IntProp(const QString& name, const QString& type, int def) { return Plain(name, type, TLookKind::Int, def); }
TLookProp ColorProp(const QString& name, common::TColor def) {
  return Plain(name, QStringLiteral("TColor"), TLookKind::Int, def);
}
TLookProp EnumProp(const QString& name, const QString& type, int def) {
  TLookProp p = Plain(name, type, TLookKind::Enum, def);
  p.enumNames = LookEnumNames(type);
  return p;
}
// The index matches the "Boolean" list order, so true stores 1 ("true") and false stores 0.
TLookProp BoolProp(const QString& name, bool def) { return EnumProp(name, QStringLiteral("Boolean"), def ? 1 : 0); }
TLookProp TextProp(const QString& name, const QString& type) {
  TLookProp p;
  p.name = name;
  p.type = type;
  p.kind = TLookKind::Text;
  p.getText = [name](const TLookObject& o) { return o.Text(name); };
  p.setText = [name](TLookObject& o, const QString& v) { o.SetText(name, v); };
  return p;
}
TLookProp ObjectProp(const QString& name, const QString& type, std::function<TLookObject*(TLookObject&)> child) {
  TLookProp p;
  p.name = name;
  p.type = type;
  p.kind = TLookKind::Object;
  p.child = std::move(child);
  return p;
}

void InitLookDefaults(TLookObject& object) {
  for (const TLookProp* p : LookPropsOf(object.LookClassName())) {
    if (p->kind == TLookKind::Object) {
      // A child callback that returns null skips that branch. Otherwise the child's own class
      // defaults are filled in recursively.
      if (TLookObject* c = p->child(object)) InitLookDefaults(*c);
    } else if (p->plain) {
      // Only plain properties get a default here. Text properties are left unchanged.
      p->setInt(object, p->def);
    }
  }
}

}  // namespace offerdesk

#pragma once
// The look properties of the preview's components: for each original class
// name an ordered table of the properties a look value may reach, with the
// original's type name, a getter, a setter and, for object-valued
// properties, the child object a property path continues in. A look file can
// reach nothing that is not in these tables.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "common/colortext.h"

class QObject;

namespace offerdesk {

// An error of one look operation; its text goes into the log.
class TLookError : public std::runtime_error {
 public:
  explicit TLookError(const QString& message)
      : std::runtime_error(message.toStdString()), text(message) {}
  QString text;
};

// Something the look reaches by name: a preview component or one of its
// persistent parts (a font, a fill, a pen). Plain values (colours, integers,
// enumeration positions, texts) are kept by their registered name.
class TLookObject {
 public:
  virtual ~TLookObject() = default;
  virtual QString LookClassName() const = 0;

  int Int(const QString& name) const;
  void SetInt(const QString& name, int value) { ints_[name] = value; }
  QString Text(const QString& name) const { return texts_.value(name); }
  void SetText(const QString& name, const QString& value) { texts_[name] = value; }
  bool Bool(const QString& name) const { return Int(name) != 0; }
  common::TColor Color(const QString& name) const { return Int(name); }
  // Takes over every plain value of `other` (a fill copied from a sample).
  void CopyValuesFrom(const TLookObject& other) {
    ints_ = other.ints_;
    texts_ = other.texts_;
  }

 private:
  QHash<QString, int> ints_;
  QHash<QString, QString> texts_;
};

// A font as the look keeps it: the requested family and character set stay
// even where the family is not installed.
class TLookFont : public TLookObject {
 public:
  QString LookClassName() const override { return QStringLiteral("TFont"); }
  common::TFontSpec Spec;
};

// How a property reads "with strings preferred".
enum class TLookKind {
  Int,     // integers and colours
  Enum,    // enumerations and booleans: read and set by value name
  Text,    // captions, hints, link targets
  Object,  // fonts, fills, pens...: continued by a path or assigned whole
  Other,   // a value of another kind (VarType in `varType`)
};

struct TLookProp {
  QString name;
  QString type;  // the type name look files use: "TColor", "Integer", "TBevelCut"...
  TLookKind kind = TLookKind::Int;
  QStringList enumNames;  // Enum: the value names in order
  int varType = 0;        // Other: the kind number reported when it is read
  int def = 0;            // plain values: the default value
  bool plain = false;     // kept in the object under its own name
  std::function<int(const TLookObject&)> getInt;
  std::function<void(TLookObject&, int)> setInt;
  std::function<QString(const TLookObject&)> getText;
  std::function<void(TLookObject&, const QString&)> setText;
  std::function<TLookObject*(TLookObject&)> child;
};

struct TLookClass {
  QString name;
  QString parent;  // the class whose properties come first; empty for none
  QList<TLookProp> props;
};

// The enumeration types the preview's properties use, in "ID_ENUMS" order,
// with their value names.
const QList<std::pair<QString, QStringList>>& LookEnumerations();
QStringList LookEnumNames(const QString& type);

// Registers or replaces a class (the preview registers its own at first use).
void RegisterLookClass(const TLookClass& cls);
const TLookClass* FindLookClass(const QString& name);
// A published property of `object`'s class or one of its ancestors, found
// without regard to case; nullptr when there is none.
const TLookProp* FindLookProp(const TLookObject* object, const QString& name);
// Every property of a class, ancestors' first.
QList<const TLookProp*> LookPropsOf(const QString& className);

// Table builders for the common cases: a value kept by name with a default.
TLookProp IntProp(const QString& name, const QString& type, int def = 0);
TLookProp ColorProp(const QString& name, common::TColor def = 0);
TLookProp EnumProp(const QString& name, const QString& type, int def = 0);
TLookProp BoolProp(const QString& name, bool def = false);
TLookProp TextProp(const QString& name, const QString& type = QStringLiteral("string"));
// An object-valued property: `child` gives the part.
TLookProp ObjectProp(const QString& name, const QString& type, std::function<TLookObject*(TLookObject&)> child);

// Values of plain look properties that the registry sets before anything is
// applied (the default values of the components).
void InitLookDefaults(TLookObject& object);

// The preview's own classes; called once before the preview is built.
void RegisterPreviewLookClasses();

}  // namespace offerdesk

#pragma once
// Applying look values to the preview's components and reading them back:
// dispatch by the type names look files use, property paths, opacity siblings,
// fonts, enumerations by name, and the elements whose look the preview
// keeps in its own members.
#include <QString>
#include <functional>
#include <optional>

#include "common/IniStrings.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/looklog.h"
#include "offerdesk/look/lookpreview.h"

namespace offerdesk {

struct TResolvedPath {
  TLookObject* owner = nullptr;
  QString name;
  bool broken = false;  // a middle name held no object
};
TResolvedPath ResolvePropertyPath(TForm_Interface2* form, TLookObject* component, const QString& path);

void SetPropertiesByRtti(TForm_Interface2* form, TLookObject* component, const QString& key,
                         const common::TIniStrings& values);
void SetColorProperty(TLookObject* owner, const QString& name, const QString& value);
void SetFontProperty(TLookObject* owner, const QString& name, const QString& value);
void SetMarginSides(TLookObject* control, const QString& sides, int value);

// One property as a value text; no value when it cannot be read (the
// stored value then stays as it was).
std::optional<QString> ReadPropertyText(TForm_Interface2* form, TLookObject* component, const QString& path,
                                        const QString& type);
QString ReadRgbaPropertyText(TForm_Interface2* form, TLookObject* owner, const QString& name,
                             common::TColor colour);

void ResetGridSelectionLook(TForm_Interface2* form, TPvControl* grid);
void SyncGridStyleColors(TForm_Interface2* form, TPvControl* grid);
void ShiftFillColors(TLookObject* fill, int amount);
common::TColor ShiftColorChannels(common::TColor colour, int amount);

// The base style's colour scheme (resources/LookStyles.ini, one section per
// style index); an index without a section leaves the colours as they are.
void ApplyStylePalette(TForm_Interface2* form, int style);


}  // namespace offerdesk

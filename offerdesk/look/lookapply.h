#pragma once
// Applying look values to the preview's components and reading them back:
// dispatch by the original type names, property paths, opacity siblings,
// fonts, enumerations by name, and the elements whose look the preview
// keeps in its own members.
#include <QString>
#include <functional>
#include <optional>

#include "common/IniStrings.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/lookpreview.h"

namespace offerdesk {

// The ranges look numbers are held to when applied: sizes and positions,
// margins and the selection frame's width, percentages, font sizes.
constexpr int kLookIntLimit = 100000;
constexpr int kLookMarginLimit = 1000;
constexpr int kLookPercentLimit = 1000;
constexpr int kLookFontSizeLimit = 500;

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

void RepaintControlTree(QWidget* control);
void ResetGridSelectionLook(TForm_Interface2* form, TPvControl* grid);
void SyncGridStyleColors(TForm_Interface2* form, TPvControl* grid);
void ShiftFillColors(TLookObject* fill, int amount);
common::TColor ShiftColorChannels(common::TColor colour, int amount);

// The base style's colour scheme (resources/LookStyles.ini, one section per
// style index); an index without a section leaves the colours as they are.
void ApplyStylePalette(TForm_Interface2* form, int style);

// One apply or read-back: while one is running, each distinct message box
// of the look routines is shown once; every occurrence is still logged.
// Passes nest; the outermost one decides.
class TLookReportPass {
 public:
  TLookReportPass();
  ~TLookReportPass();
  TLookReportPass(const TLookReportPass&) = delete;
  TLookReportPass& operator=(const TLookReportPass&) = delete;
};

// Where look errors go: the program's log, which start-up hands in (it
// shows the message when asked to). Tests collect them instead (tag,
// message, shown) and the messages are shown here.
using TLookLog = std::function<void(const QString& tag, const QString& message, bool shown)>;
void SetLookLog(TLookLog log);
void SetLookLogForTests(TLookLog log);
void LogLook(const QString& tag, const QString& message, bool show);

}  // namespace offerdesk

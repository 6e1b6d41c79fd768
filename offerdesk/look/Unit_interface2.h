#pragma once
// The never-shown mock-up of the customer program's windows. The look editor
// borrows its page control while it is open, selects elements by clicking on
// them and applies look values to them and reads them back.
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "common/IniStrings.h"
#include "common/colortext.h"
#include "platform/ui/form.h"

class QStackedWidget;

namespace offerdesk {

class TProgramResources;

struct TPreviewParts;  // the mock-up's widgets, built in lookpreview.cpp

// The look the preview keeps in its own members, filled by the special
// appliers and used by its hover and drawing handlers.
struct TPreviewLookState {
  common::TColor ThumbBorderColor = 0;
  common::TColor ThumbBorderColorHot = 0;
  int ThumbSelWidth = 0;
  int ThumbSpace = 0;  // percent of a thumbnail's width
  common::TColor GlassInnerBorderColor = 0;
  common::TColor GlassOuterBorderColor = 0;
  common::TColor GlassInnerBorderColorHot = 0;
  common::TColor GlassOuterBorderColorHot = 0;
  common::TColor TreeSelColorFocused = 0;
  common::TColor TreeSelColorUnfocused = 0;
};

class TForm_Interface2 : public platform::TForm {
  Q_OBJECT
 public:
  // Without resources (a preview made on its own) the about picture is
  // looked for in the default data folder.
  explicit TForm_Interface2(TProgramResources* res = nullptr, QWidget* parent = nullptr);
  ~TForm_Interface2() override;
  TProgramResources* Resources() const { return res_; }

  // --- the page control the editor borrows ------------------------------------
  // Tabs hidden; the editor re-parents it into its own panel while it is open
  // and gives it back (GiveBackPageControl) when it closes. Page i of the
  // editor's tree is page i here.
  QStackedWidget* AdvPageControl1 = nullptr;
  QWidget* tsOknoGlowne = nullptr;  // 0: main window
  QWidget* tsOknoDialog = nullptr;  // 1: dialog windows
  QWidget* tsKreatory = nullptr;    // 2: wizards
  QWidget* tsOProgramie = nullptr;  // 3: About the program
  // Puts AdvPageControl1 back on this form.
  void GiveBackPageControl();

  // The two thumbnail samples whose fill the editor resets through
  // AdvSmoothPanel26_OnMouseLeave.
  QWidget* AdvSmoothPanel2 = nullptr;
  QWidget* AdvSmoothPanel6 = nullptr;

  // --- what the preview calls in the editor (set by the editor) ----------------
  // The editor's ObiektX_OnClick: selects a preview element (nullptr: none).
  std::function<void(QObject* object)> SelectObject;
  // The editor's ShowSelectionHandles: handles around an element (a dragged label).
  std::function<void(QObject* object)> ShowSelectionHandles;
  // The editor's MergeLookValues: name=value pairs into section `key` of its look values.
  std::function<void(const QString& key, const QStringList& pairs)> MergeLookValues;
  // The editor's group pictures (collapsed or expanded), for the sample grid's group row.
  std::function<QPixmap(bool collapsed)> GroupPicture;
  // The editor's LookEnums ("ID_ENUMS"): which property types are enumerations.
  // Set it while the editor is open and back to nullptr before the store is
  // freed; without it the preview uses the enumerations it registers itself.
  const common::TIniStrings* LookEnums = nullptr;

  // --- state ---------------------------------------------------------------------
  TPreviewLookState PreviewLookState;
  int SampleGroupRow = 12;
  QString ProgramDir;  // set by InitPreview

  // The base style the preview's application styler carries (0..19).
  int CurrentStyleIndex() const;

  // --- handlers the editor calls -------------------------------------------------
  // Thumbnail sample left: back to the normal fill unless the mouse is still
  // over AdvSmoothPanel2; clears the selected sample.
  void AdvSmoothPanel26_OnMouseLeave(QWidget* sender);

  // Every component the look reaches, in creation order (keyed or not).
  const QList<QObject*>& LookComponents() const;
  // A named element of the mock-up (case-insensitive), or nullptr.
  QObject* FindPreviewComponent(const QString& name) const;

  // The mock-up's widgets; internal to the preview and its tests.
  TPreviewParts* Parts() const { return parts_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TProgramResources* res_;
  TPreviewParts* parts_ = nullptr;
  QPointer<QObject> pageGuard_;  // tells whether the page control still exists at destruction
};

extern TForm_Interface2* Form_Interface2;

// --- set-up, called by the editor at its show and close ----------------------------
void InitPreview(TForm_Interface2* form, const QString& programDir);
void ReleasePreview(TForm_Interface2* form);

// --- look keys ----------------------------------------------------------------------
// The object key of a component: its Hint when ShowHint is off and the Hint
// is not empty; otherwise its class name followed by the decimal Tag
// ("TAdvGlassButton0", "TAdvSmoothPanel-1").
QString LookKeyOf(TForm_Interface2* form, QObject* component);
// The class name look files use for a preview component ("TAdvOfficePager"); the
// Qt class name without namespace for anything else.
QString ComponentClassName(const QObject* component);

// --- applying and reading back ------------------------------------------------------
// Applies look values (all of the editor's values, a one-value list or the
// base style's overrides) to every component that carries one of their keys.
// The pager styler's border colour is copied into `values` itself.
void ApplyLookToPreview(TForm_Interface2* form, common::TIniStrings& values);
// Base style 0..19 with its built-in overrides.
void ApplyBaseStyleToPreview(TForm_Interface2* form, int style);
// Reads every property named in `types` of every keyed component into `values`.
void ReadLookFromPreview(TForm_Interface2* form, const common::TIniStrings& types,
                         common::TIniStrings& values);

}  // namespace offerdesk

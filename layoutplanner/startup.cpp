/*
 * Builds and tears down the program's windows around one shared resources object. CreateForms
 * makes the resources first, then each form, handing the resources to those that take them, and
 * registers every form with the application object through Add. DestroyForms lets the application
 * object free the forms, clears each global form pointer, and frees the resources last, so no form
 * is left holding them.
 */
#include "layoutplanner/startup.h"

#include <memory>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "layoutplanner/Unit1.h"
#include "layoutplanner/render/Unit_errorlist.h"
#include "layoutplanner/albumimport/Unit_import.h"
#include "layoutplanner/render/Unit_pagelayout.h"
#include "layoutplanner/resources.h"
#include "platform/ui/application.h"

namespace layoutplanner {

namespace {
// Outlives every form: created before them, freed after them.
std::unique_ptr<TProgramResources> resources;

template <typename F>
F* Add(F* form) {
  return platform::Application().Create(form);
}
}  // namespace

void InitApplication() { platform::Application().SetTitle(QStringLiteral("LayoutPlanner")); }

void CreateForms() {
  resources = std::make_unique<TProgramResources>();
  TProgramResources* res = resources.get();
  Form1 = Add(new TForm1(*res));
  common::FunPublic = Add(new common::TFunPublic(QStringLiteral("Funkcje publiczne")));
  // The colour picker keeps the resources pointer and reads PaletteDir each time it asks, so it
  // sees the folder as it is then, not as it was at creation.
  common::Form_Color =
      Add(new common::TForm_Color(common::TColorPickerConfig::LayoutPlanner([res] { return res->PaletteDir; })));
  Form_Import = Add(new TForm_Import(*res, *Form1));
  Form_PageLayout = Add(new TForm_PageLayout(res));
  Form_ErrorList = Add(new TForm_ErrorList());
}

void DestroyForms() {
  platform::Application().DestroyForms();
  Form1 = nullptr;
  common::FunPublic = nullptr;
  common::Form_Color = nullptr;
  Form_Import = nullptr;
  Form_PageLayout = nullptr;
  Form_ErrorList = nullptr;
  resources.reset();
}

}  // namespace layoutplanner

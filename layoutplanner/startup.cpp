#include "layoutplanner/startup.h"

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "layoutplanner/Unit1.h"
#include "layoutplanner/Unit_errorlist.h"
#include "layoutplanner/Unit_import.h"
#include "layoutplanner/Unit_pagelayout.h"
#include "platform/application.h"
#include "platform/folders.h"

namespace layoutplanner {

namespace {
template <typename F>
F* Add(F* form) {
  return platform::Application().Create(form);
}
}  // namespace

void InitApplication() { platform::Application().SetTitle(QStringLiteral("LayoutPlanner")); }

void CreateForms() {
  Form1 = Add(new TForm1());
  common::FunPublic = Add(new common::TFunPublic(QStringLiteral("Funkcje publiczne")));
  common::Form_Color = Add(new common::TForm_Color(common::TColorPickerConfig::LayoutPlanner(
      [] { return Form1 ? Form1->PaletteDir : platform::DataFolder() + QStringLiteral("Palettes/"); })));
  Form_Import = Add(new TForm_Import());
  Form_PageLayout = Add(new TForm_PageLayout());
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
}

}  // namespace layoutplanner

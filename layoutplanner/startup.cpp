#include "layoutplanner/startup.h"

#include <QList>
#include <QPointer>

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
QList<QPointer<platform::TForm>>& Created() {
  static QList<QPointer<platform::TForm>> forms;
  return forms;
}

template <typename F>
F* Add(F* form) {
  platform::Application().AddForm(form);
  Created() << form;
  return form;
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
  auto& forms = Created();
  while (!forms.isEmpty()) {
    QPointer<platform::TForm> f = forms.takeLast();
    if (!f) continue;
    platform::Application().RemoveForm(f);
    delete f.data();
  }
  Form1 = nullptr;
  common::FunPublic = nullptr;
  common::Form_Color = nullptr;
  Form_Import = nullptr;
  Form_PageLayout = nullptr;
  Form_ErrorList = nullptr;
}

}  // namespace layoutplanner

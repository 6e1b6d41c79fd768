/*
 * Creates the shared resources object and then each form in a fixed order, handing each form to
 * the application object. Later forms receive datasets, callbacks or pointers taken from forms
 * made before them, so the order cannot change freely. DestroyForms undoes this: the forms go
 * first, then the look log callback is cleared, and only then are the resources freed, because
 * both the forms and the callback hold the raw resource pointer.
 */
#include "offerdesk/startup.h"

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include <memory>

#include "offerdesk/Unit1.h"
#include "offerdesk/resources.h"
#include "offerdesk/look/lookapply.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/album/Unit_edithtmltext.h"
#include "offerdesk/customerdata/Unit_installer.h"
#include "offerdesk/look/Unit_interface.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/settings/Unit_parameters.h"
#include "offerdesk/customerdata/Unit_standarddata.h"
#include "platform/ui/application.h"


namespace offerdesk {

namespace {
// Made before the first window and freed after the last.
std::unique_ptr<TProgramResources> resources;

// Hands the new form to the application object and returns what Create returns, so each global
// form pointer is set in one line.
template <typename F>
F* Add(F* form) {
  return platform::Application().Create(form);
}
}  // namespace

void CreateForms() {
  platform::Application().SetTitle(QStringLiteral("OfferDesk"));
  resources = std::make_unique<TProgramResources>();
  TProgramResources* res = resources.get();
  // The callback captures the raw pointer, so DestroyForms clears it before the resources are
  // reset.
  SetLookLog([res](const QString& tag, const QString& message, bool show) { res->LogError(tag, message, show); });
  // Form1 comes first because the category and album editors take its datasets.
  Form1 = Add(new TForm1(*res));
  Form_EditCategory = Add(new TForm_EditCategory(res, Form1->sqlKategorie));
  Form_EditAlbum = Add(new TForm_EditAlbum(res, Form1->sqlAlbumy));
  Form_Materials = Add(new TForm_Materials(res));
  // Local copies are captured by value, so the callbacks do not depend on the global pointers
  // later.
  TForm_Materials* materials = Form_Materials;
  Form_MaterialsEdit =
      Add(new TForm_MaterialsEdit(res, materials->sqlMaterialy, [materials] { materials->ShowSample(); }));
  Form_Parameters = Add(new TForm_Parameters(res));
  TForm1* main = Form1;
  Form_StandardData = Add(new TForm_StandardData(res, [main] { main->aTranslatorExecute(); }));
  common::Form_Color = Add(new common::TForm_Color(common::TColorPickerConfig::OfferDesk(
      [res] { return res->PaletteDir; },
      [res](const QString& tag, const QString& message) { res->LogError(tag, message); })));
  common::FunPublic = Add(new common::TFunPublic(QStringLiteral("Funkcje publiczne")));
  Form_Interface = Add(new TForm_Interface(res));
  Form_Interface2 = Add(new TForm_Interface2(res));
  Form_Installer = Add(new TForm_Installer(res));
  Form_EditHtmlText = Add(new TForm_EditHtmlText());
}

void DestroyForms() {
  platform::Application().DestroyForms();
  // Cleared after the forms are destroyed, since their teardown may still log through it.
  SetLookLog({});
  resources.reset();
}

}  // namespace offerdesk

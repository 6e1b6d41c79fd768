#include "offerdesk/startup.h"

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "offerdesk/Unit1.h"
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
template <typename F>
F* Add(F* form) {
  return platform::Application().Create(form);
}
}  // namespace

void CreateForms() {
  platform::Application().SetTitle(QStringLiteral("OfferDesk"));
  Form1 = Add(new TForm1());
  Form_EditCategory = Add(new TForm_EditCategory());
  Form_EditAlbum = Add(new TForm_EditAlbum());
  Form_Materials = Add(new TForm_Materials());
  Form_MaterialsEdit = Add(new TForm_MaterialsEdit());
  Form_Parameters = Add(new TForm_Parameters());
  Form_StandardData = Add(new TForm_StandardData());
  common::Form_Color = Add(new common::TForm_Color(common::TColorPickerConfig::OfferDesk(
      [] { return Form1 ? Form1->PaletteDir : QString(); },
      [](const QString& tag, const QString& message) {
        if (Form1) Form1->LogError(tag, message);
      })));
  common::FunPublic = Add(new common::TFunPublic(QStringLiteral("Funkcje publiczne")));
  Form_Interface = Add(new TForm_Interface());
  Form_Interface2 = Add(new TForm_Interface2());
  Form_Installer = Add(new TForm_Installer());
  Form_EditHtmlText = Add(new TForm_EditHtmlText());
}

void DestroyForms() {
  platform::Application().DestroyForms();
}

}  // namespace offerdesk

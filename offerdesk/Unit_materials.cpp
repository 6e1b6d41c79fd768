/*
 * Creates the cover materials list as a centred 828 by 452 window captioned Materials;
 * Form_Materials names it until that instance is destroyed.
 */
#include "offerdesk/Unit_materials.h"

namespace offerdesk {

TForm_Materials* Form_Materials = nullptr;

TForm_Materials::TForm_Materials(QWidget* parent) : platform::TForm(QStringLiteral("Form_Materials"), 4000, parent) {
  Form_Materials = this;
  SetCaption(QStringLiteral("Materials"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(828, 452);
}

TForm_Materials::~TForm_Materials() {
  if (Form_Materials == this) Form_Materials = nullptr;
}

}  // namespace offerdesk

/*
 * Creates the category editor as a centred 361 by 201 window captioned Edit Category;
 * Form_EditCategory names it until that same instance is destroyed.
 */
#include "offerdesk/Unit_editcategory.h"

namespace offerdesk {

TForm_EditCategory* Form_EditCategory = nullptr;

TForm_EditCategory::TForm_EditCategory(QWidget* parent) : platform::TForm(QStringLiteral("Form_EditCategory"), 2000, parent) {
  Form_EditCategory = this;
  SetCaption(QStringLiteral("Edit Category"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(361, 201);
}

TForm_EditCategory::~TForm_EditCategory() {
  if (Form_EditCategory == this) Form_EditCategory = nullptr;
}

}  // namespace offerdesk

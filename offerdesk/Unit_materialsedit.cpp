/*
 * Creates the editor of one cover material as a centred 419 by 281 window; Form_MaterialsEdit
 * names it until that same instance is destroyed.
 */
#include "offerdesk/Unit_materialsedit.h"

namespace offerdesk {

TForm_MaterialsEdit* Form_MaterialsEdit = nullptr;

TForm_MaterialsEdit::TForm_MaterialsEdit(QWidget* parent) : platform::TForm(QStringLiteral("Form_MaterialsEdit"), 5000, parent) {
  Form_MaterialsEdit = this;
  SetCaption(QStringLiteral("Edit material"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(419, 281);
}

TForm_MaterialsEdit::~TForm_MaterialsEdit() {
  if (Form_MaterialsEdit == this) Form_MaterialsEdit = nullptr;
}

}  // namespace offerdesk

#include "offerdesk/Unit_interface2.h"

namespace offerdesk {

TForm_Interface2* Form_Interface2 = nullptr;

TForm_Interface2::TForm_Interface2(QWidget* parent) : platform::TForm(QStringLiteral("Form_Interface2"), 0, parent) {
  Form_Interface2 = this;
  resize(921, 613);
}

TForm_Interface2::~TForm_Interface2() {
  if (Form_Interface2 == this) Form_Interface2 = nullptr;
}

}  // namespace offerdesk

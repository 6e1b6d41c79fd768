#include "offerdesk/Unit_interface.h"

namespace offerdesk {

TForm_Interface* Form_Interface = nullptr;

TForm_Interface::TForm_Interface(QWidget* parent) : platform::TForm(QStringLiteral("Form_Interface"), 9000, parent) {
  Form_Interface = this;
  resize(921, 613);
}

TForm_Interface::~TForm_Interface() {
  if (Form_Interface == this) Form_Interface = nullptr;
}

}  // namespace offerdesk

#include "offerdesk/Unit_interface.h"

#include <QGuiApplication>
#include <QScreen>

namespace offerdesk {

TForm_Interface* Form_Interface = nullptr;

TForm_Interface::TForm_Interface(QWidget* parent) : platform::TForm(QStringLiteral("Form_Interface"), 9000, parent) {
  Form_Interface = this;
  resize(921, 613);
  // The look editor takes the screen's work area less 20 pixels on every side.
  if (QScreen* s = QGuiApplication::primaryScreen()) setGeometry(s->availableGeometry().adjusted(20, 20, -20, -20));
}

TForm_Interface::~TForm_Interface() {
  if (Form_Interface == this) Form_Interface = nullptr;
}

}  // namespace offerdesk

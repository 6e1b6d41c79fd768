/*
 * Creates the installer builder as a centred 600 by 400 window captioned Application installer;
 * Form_Installer names it until that instance is destroyed.
 */
#include "offerdesk/Unit_installer.h"

namespace offerdesk {

TForm_Installer* Form_Installer = nullptr;

TForm_Installer::TForm_Installer(QWidget* parent) : platform::TForm(QStringLiteral("Form_Installer"), 11000, parent) {
  Form_Installer = this;
  SetCaption(QStringLiteral("Application installer"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(600, 400);
}

TForm_Installer::~TForm_Installer() {
  if (Form_Installer == this) Form_Installer = nullptr;
}

}  // namespace offerdesk

#pragma once
#include "platform/form.h"

namespace offerdesk {

// The installer builder; it works with the database closed.
class TForm_Installer : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Installer(QWidget* parent = nullptr);
  ~TForm_Installer() override;

};

extern TForm_Installer* Form_Installer;

}  // namespace offerdesk

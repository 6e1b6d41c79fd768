#pragma once
#include "platform/form.h"

namespace offerdesk {

// The never-shown mock-up of the customer program's windows the look editor borrows.
class TForm_Interface2 : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Interface2(QWidget* parent = nullptr);
  ~TForm_Interface2() override;

};

extern TForm_Interface2* Form_Interface2;

}  // namespace offerdesk

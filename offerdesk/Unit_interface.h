#pragma once
#include "platform/form.h"

namespace offerdesk {

// The look editor of the customer program.
class TForm_Interface : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Interface(QWidget* parent = nullptr);
  ~TForm_Interface() override;

};

extern TForm_Interface* Form_Interface;

}  // namespace offerdesk

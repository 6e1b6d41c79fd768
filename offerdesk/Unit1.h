#pragma once
#include "platform/form.h"

namespace offerdesk {

// The main window; the catalogue fills it.
class TForm1 : public platform::TForm {
  Q_OBJECT
 public:
  TForm1();
};

extern TForm1* Form1;

}  // namespace offerdesk

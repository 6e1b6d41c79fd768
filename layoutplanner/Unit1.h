#pragma once
#include "platform/form.h"

namespace layoutplanner {

// The main window; the scenario editor fills it.
class TForm1 : public platform::TForm {
  Q_OBJECT
 public:
  TForm1();
};

extern TForm1* Form1;

}  // namespace layoutplanner

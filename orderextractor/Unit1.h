#pragma once
#include "platform/form.h"

namespace orderextractor {

// The main window; the two-pane window fills it.
class TForm1 : public platform::TForm {
  Q_OBJECT
 public:
  TForm1();
};

extern TForm1* Form1;

}  // namespace orderextractor

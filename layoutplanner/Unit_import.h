#pragma once
// The dialog that imports the layouts of a customer's album file into the
// open scenario. Its import steps come with the album import; until then it
// offers only to close.
#include "platform/form.h"

class QPushButton;

namespace layoutplanner {

class TForm_Import : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Import(QWidget* parent = nullptr);

  QPushButton* btnCancel = nullptr;
};

extern TForm_Import* Form_Import;

}  // namespace layoutplanner

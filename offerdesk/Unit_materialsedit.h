#pragma once
#include "platform/form.h"

namespace offerdesk {

// The editor of one cover material.
class TForm_MaterialsEdit : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_MaterialsEdit(QWidget* parent = nullptr);
  ~TForm_MaterialsEdit() override;

};

extern TForm_MaterialsEdit* Form_MaterialsEdit;

}  // namespace offerdesk

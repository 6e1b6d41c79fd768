#pragma once
#include "platform/form.h"

namespace offerdesk {

// The category editor, shown modally over the catalogue.
class TForm_EditCategory : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_EditCategory(QWidget* parent = nullptr);
  ~TForm_EditCategory() override;

};

extern TForm_EditCategory* Form_EditCategory;

}  // namespace offerdesk

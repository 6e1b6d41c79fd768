#pragma once
#include "platform/form.h"

namespace offerdesk {

// The list of cover materials.
class TForm_Materials : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Materials(QWidget* parent = nullptr);
  ~TForm_Materials() override;

};

extern TForm_Materials* Form_Materials;

}  // namespace offerdesk

#pragma once
#include "platform/form.h"

namespace offerdesk {

// The editor of short formatted texts.
class TForm_EditHtmlText : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_EditHtmlText(QWidget* parent = nullptr);
  ~TForm_EditHtmlText() override;

};

extern TForm_EditHtmlText* Form_EditHtmlText;

}  // namespace offerdesk

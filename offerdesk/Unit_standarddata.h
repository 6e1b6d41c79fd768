#pragma once
#include "platform/form.h"

namespace offerdesk {

// The editor of a typed-value table.
class TForm_StandardData : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_StandardData(QWidget* parent = nullptr);
  ~TForm_StandardData() override;

  // The table edited (its name builds every statement) and whether its
  // SYMBOL column is shown.
  QString TableName;
  bool ShowSymbolColumn = true;
};

extern TForm_StandardData* Form_StandardData;

}  // namespace offerdesk

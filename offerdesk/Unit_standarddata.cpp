/*
 * Creates the typed-value table editor as a centred 694 by 485 window captioned Customer Data;
 * Form_StandardData names it until that instance is destroyed.
 */
#include "offerdesk/Unit_standarddata.h"

namespace offerdesk {

TForm_StandardData* Form_StandardData = nullptr;

TForm_StandardData::TForm_StandardData(QWidget* parent) : platform::TForm(QStringLiteral("Form_StandardData"), 7000, parent) {
  Form_StandardData = this;
  SetCaption(QStringLiteral("Customer Data"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(694, 485);
}

TForm_StandardData::~TForm_StandardData() {
  if (Form_StandardData == this) Form_StandardData = nullptr;
}

}  // namespace offerdesk

/*
 * Creates the formatted-text editor as a centred 643 by 281 window captioned Edit HTML Text;
 * Form_EditHtmlText names it until that instance is destroyed.
 */
#include "offerdesk/Unit_edithtmltext.h"

namespace offerdesk {

TForm_EditHtmlText* Form_EditHtmlText = nullptr;

TForm_EditHtmlText::TForm_EditHtmlText(QWidget* parent) : platform::TForm(QStringLiteral("Form_EditHtmlText"), 12000, parent) {
  Form_EditHtmlText = this;
  SetCaption(QStringLiteral("Edit HTML Text"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(643, 281);
}

TForm_EditHtmlText::~TForm_EditHtmlText() {
  if (Form_EditHtmlText == this) Form_EditHtmlText = nullptr;
}

}  // namespace offerdesk

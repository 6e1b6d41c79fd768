#include "offerdesk/Unit1.h"

namespace offerdesk {

TForm1* Form1 = nullptr;

TForm1::TForm1() : platform::TForm(QStringLiteral("Form1"), 0) {
  Form1 = this;
  SetCaption(QStringLiteral("OfferDesk"));
  resize(800, 600);
}

}  // namespace offerdesk

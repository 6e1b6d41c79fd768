#include "orderextractor/Unit1.h"

namespace orderextractor {

TForm1* Form1 = nullptr;

TForm1::TForm1() : platform::TForm(QStringLiteral("Form1"), 0) {
  Form1 = this;
  SetCaption(QStringLiteral("Order Extractor"));
  resize(800, 600);
}

}  // namespace orderextractor

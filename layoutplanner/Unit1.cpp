#include "layoutplanner/Unit1.h"

namespace layoutplanner {

TForm1* Form1 = nullptr;

TForm1::TForm1() : platform::TForm(QStringLiteral("Form1"), 0) {
  Form1 = this;
  SetCaption(QStringLiteral("LayoutPlanner"));
  resize(800, 600);
}

}  // namespace layoutplanner

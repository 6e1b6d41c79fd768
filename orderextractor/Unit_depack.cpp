#include "orderextractor/Unit_depack.h"

namespace orderextractor {

TForm_Depack* Form_Depack = nullptr;

TForm_Depack::TForm_Depack(QWidget* parent) : platform::TForm(QStringLiteral("Form_Depack"), 5000, parent) {
  SetCaption(QStringLiteral("Form_Depack"));
  Form_Depack = this;
}

TForm_Depack::~TForm_Depack() {
  if (Form_Depack == this) Form_Depack = nullptr;
}

void TForm_Depack::DepackFiles(const QStringList&, const TDepackParam&, TDepackEvent onEvent) {
  OnEvent = std::move(onEvent);
  Running = false;
}

}  // namespace orderextractor

#include "common/Unit_color.h"

#include "platform/inifile.h"

namespace common {

TForm_Color* Form_Color = nullptr;

TForm_Color::TForm_Color(int tag, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Color"), tag, parent) {
  Form_Color = this;
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  resize(291, 202);
}

TForm_Color::~TForm_Color() {
  if (Form_Color == this) Form_Color = nullptr;
}

void TForm_Color::LoadColorSettings(platform::TIniFile& ini) {
  pageIndex_ = ini.ReadInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), 0);
}

void TForm_Color::SaveColorSettings(platform::TIniFile& ini) {
  ini.WriteInteger(QStringLiteral("FormColor"), QStringLiteral("PageIdx"), pageIndex_);
}

void TForm_Color::FreeSwatches() {}

}  // namespace common

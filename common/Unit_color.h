#pragma once
// The pop-up colour picker shared by the editors. Its settings live in the
// section "FormColor" of the program's settings file.
#include "platform/form.h"

namespace platform {
class TIniFile;
}

namespace common {

class TForm_Color : public platform::TForm {
  Q_OBJECT
 public:
  // `tag`: the number of its caption text, which differs per program.
  explicit TForm_Color(int tag, QWidget* parent = nullptr);
  ~TForm_Color() override;

  // The active page, carried across runs as "FormColor"/"PageIdx".
  int PageIndex() const { return pageIndex_; }
  void SetPageIndex(int index) { pageIndex_ = index; }

  void LoadColorSettings(platform::TIniFile& ini);
  void SaveColorSettings(platform::TIniFile& ini);
  // Drops the cached swatch pictures of the palette page.
  void FreeSwatches();

 private:
  int pageIndex_ = 0;
};

extern TForm_Color* Form_Color;

}  // namespace common

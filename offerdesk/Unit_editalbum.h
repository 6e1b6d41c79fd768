#pragma once
#include "platform/form.h"

namespace offerdesk {

// The album template editor, created once and reused for every album.
class TForm_EditAlbum : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_EditAlbum(QWidget* parent = nullptr);
  ~TForm_EditAlbum() override;

};

extern TForm_EditAlbum* Form_EditAlbum;

}  // namespace offerdesk

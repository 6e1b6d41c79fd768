/*
 * Creates the album template editor as a centred 633 by 416 window; Form_EditAlbum names it until
 * that same instance is destroyed.
 */
#include "offerdesk/Unit_editalbum.h"

namespace offerdesk {

TForm_EditAlbum* Form_EditAlbum = nullptr;

// The destructor clears Form_EditAlbum only while it still names this instance, so an older form's
// destruction cannot clear a newer form's pointer.
TForm_EditAlbum::TForm_EditAlbum(QWidget* parent) : platform::TForm(QStringLiteral("Form_EditAlbum"), 3000, parent) {
  Form_EditAlbum = this;
  SetCaption(QStringLiteral("Edit album"));
  SetPosition(platform::TPosition::ScreenCenter);
  resize(633, 416);
}

TForm_EditAlbum::~TForm_EditAlbum() {
  if (Form_EditAlbum == this) Form_EditAlbum = nullptr;
}

}  // namespace offerdesk

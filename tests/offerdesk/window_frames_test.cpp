// The title bars of the program's dialogs: only the close
// button where the dialogs have only the system menu, and a fixed size where
// their border is fixed.
#include <QApplication>

#include "od_fixture.h"
#include "offerdesk/Unit1.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/customerdata/Unit_installer.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/settings/Unit_parameters.h"

namespace {

class WindowFrames : public odtest::OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    offerdesk::CreateForms();
  }
};

TEST_F(WindowFrames, DialogsWithOnlyTheSystemMenuOfferOnlyTheCloseButton) {
  struct Case {
    platform::TForm* form;
    bool fixed;
  };
  const Case cases[] = {
      {offerdesk::Form_EditAlbum, true},     {offerdesk::Form_EditCategory, true},
      {offerdesk::Form_MaterialsEdit, true}, {offerdesk::Form_Parameters, true},
      {offerdesk::Form_Materials, false},    {offerdesk::Form_Installer, false},
  };
  for (const Case& tc : cases) {
    ASSERT_TRUE(tc.form);
    SCOPED_TRACE(tc.form->Name().toStdString());
    // The hints as the window manager gets them, before and after a show.
    for (int shown = 0; shown < 2; ++shown) {
      const Qt::WindowFlags f = tc.form->windowFlags();
      EXPECT_TRUE(f & Qt::CustomizeWindowHint) << "else the window manager adds its own buttons";
      EXPECT_TRUE(f & Qt::WindowTitleHint);
      EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
      EXPECT_FALSE(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
      if (shown) {
        EXPECT_EQ(tc.form->minimumSize() == tc.form->maximumSize(), tc.fixed);
      } else {
        tc.form->setAttribute(Qt::WA_DontShowOnScreen);
        tc.form->show();
      }
    }
    tc.form->hide();
  }
}

// The installer's outer height is fixed at 635 pixels, frame included (off
// screen there is no frame); its width can change.
TEST_F(WindowFrames, InstallerHasItsFixedOuterHeight) {
  auto* f = offerdesk::Form_Installer;
  f->setAttribute(Qt::WA_DontShowOnScreen);
  f->show();
  QApplication::processEvents();
  EXPECT_EQ(f->frameGeometry().height(), 635);
  EXPECT_EQ(f->minimumHeight(), f->maximumHeight());
  EXPECT_LT(f->minimumWidth(), f->maximumWidth());
  f->hide();
}

}  // namespace

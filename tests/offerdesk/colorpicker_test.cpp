#include "od_fixture.h"

#include <QToolButton>

#include "common/Unit_color.h"

using namespace odtest;
using offerdesk::Form1;

// OfferDesk's picker keeps its palette in the main window's palette folder,
// logs what it catches into the program's log and takes its dialog filter
// from the language file whenever it is shown.
TEST_F(OfferDeskTest, ColourPickerWiring) {
  WriteLanguage("[Form_Color]\n8000=Color\n8001=Palettes|*.palet\n");
  QDir(dataDir + "Palettes").removeRecursively();
  offerdesk::CreateForms();  // no Palettes folder yet: the built palette cannot be saved
  ASSERT_TRUE(common::Form_Color);
  EXPECT_EQ(common::Form_Color->Tag(), 8000);
  EXPECT_TRUE(ReadAll(LogPath()).contains("[UC.ZP.584]"));
  EXPECT_EQ(common::Form_Color->PaletteCells(), common::BuildDefaultPaletteTexts());

  Form1->DoShow();
  QDir().mkpath(Form1->Resources().PaletteDir);
  common::Form_Color->ShowColorPicker(QRect(10, 10, 20, 20), 0xFF000000u, false, Form1, {}, QStringLiteral("k"));
  common::Form_Color->btnPaletteDefault->click();
  EXPECT_TRUE(QFile::exists(dataDir + "Palettes/Default.palet"));
  common::Form_Color->btnPaletteSave->click();
  ASSERT_EQ(dialogs->Of("save").size(), 1);
  EXPECT_EQ(dialogs->Of("save")[0].args[0], QString("Palettes (*.palet)"));
  EXPECT_EQ(dialogs->Of("save")[0].caption, dataDir + "Palettes/");
  common::Form_Color->close();
}

/*
 * Checks what CreateForms builds before any settings are read: the forms and their order, the main
 * window's layout, its toolbar and hidden translator action, the folders in Form1's Resources, and
 * the log file. A variant fixture leaves out the data folder. It shows that a log that cannot open
 * is reported once and the program carries on. The last test loads the shipped language file and
 * checks that every entry naming a component was applied.
 */
#include "od_fixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "common/Unit_color.h"
#include "common/IniStrings.h"
#include "common/Unit_funpublic.h"
#include "platform/ui/imagelist.h"
#include "platform/ui/statusbar.h"

using namespace odtest;
using offerdesk::Form1;

TEST_F(OfferDeskTest, StartUpCreatesEveryFormOnceInOrder) {
  offerdesk::CreateForms();
  EXPECT_EQ(platform::Application().Title(), QString("OfferDesk"));
  QStringList names;
  QList<int> tags;
  for (platform::TForm* f : platform::Application().Forms()) {
    names << f->Name();
    tags << f->Tag();
  }
  EXPECT_EQ(names, (QStringList{"Form1", "Form_EditCategory", "Form_EditAlbum", "Form_Materials",
                                "Form_MaterialsEdit", "Form_Parameters", "Form_StandardData", "Form_Color",
                                "FunPublic", "Form_Interface", "Form_Interface2", "Form_Installer",
                                "Form_EditHtmlText"}));
  // Tags rise in thousands in creation order, but FunPublic and Form_Interface2 carry 0. The
  // language test below skips forms tagged 0.
  EXPECT_EQ(tags, (QList<int>{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 0, 9000, 0, 11000, 12000}));
  EXPECT_EQ(platform::Application().MainForm(), Form1);
  EXPECT_EQ(common::FunPublic->Caption(), QString("Funkcje publiczne"));
  // A clean start shows no dialog.
  EXPECT_TRUE(dialogs->calls.isEmpty());
}

TEST_F(OfferDeskTest, MainWindowAtStart) {
  offerdesk::CreateForms();
  EXPECT_EQ(Form1->Caption(), QString("OfferDesk  -  []"));
  EXPECT_EQ(Form1->StatusBar1->PanelText(0), QString("OfferDesk  (" VANTOR_VERSION ")"));
  EXPECT_EQ(Form1->StatusBar1->PanelCount(), 2);
  EXPECT_EQ(Form1->StatusBar1->Panel(0)->width(), 170);
  EXPECT_EQ(Form1->StatusBar1->Panel(1)->width(), 50);
  EXPECT_EQ(Form1->size(), QSize(905, 680));

  // The database button drops down export, import, a separator and selection.
  QStringList menu;
  for (QAction* a : Form1->popupBazaDanych->actions()) menu << (a->isSeparator() ? "-" : a->objectName());
  EXPECT_EQ(menu, (QStringList{"aDBExport", "aDBImport", "-", "aDBSelect"}));

  QStringList buttons;
  for (QToolButton* b : Form1->ToolBar1->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Toolbar children without a default action are not action buttons and are skipped. The six
    // that remain must keep this order.
    if (!b->defaultAction()) continue;
    buttons << b->defaultAction()->objectName();
    EXPECT_EQ(b->size(), QSize(79, 52));
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_FALSE(b->defaultAction()->icon().isNull());
  }
  EXPECT_EQ(buttons, (QStringList{"aDatabase", "aMaterials", "aParameters", "aCustomerData", "aInterface",
                                  "aInstaller"}));

  // The translator action is hidden, but it is added to the form's own actions, so its shortcut
  // still works.
  EXPECT_FALSE(Form1->aTranslator->isVisible());
  EXPECT_EQ(Form1->aTranslator->shortcut(), QKeySequence("Ctrl+Shift+Alt+F9"));
  EXPECT_TRUE(Form1->actions().contains(Form1->aTranslator));

  // Every named component is found by its name, as the language file finds it.
  for (const char* n : {"ToolBar1", "popupBazaDanych", "ActionList1", "ActionList2", "AdvPanel1", "AdvSplitter1",
                        "AdvPanel2", "DBAdvGrid1", "DBAdvGrid2", "StatusBar1", "ImageList16", "ImageList16NA",
                        "ImageList32", "ImageList32NA", "ExeInfo1", "ApplicationEvents1", "aCategAdd",
                        "aAlbumImport"})
    EXPECT_NE(Form1->FindComponent(n), nullptr) << n;
  // Each list is paired with its NA list and must hold as many images, so an index that is valid
  // in one is valid in the other.
  EXPECT_EQ(Form1->Resources().ImageList16->Count(), Form1->Resources().ImageList16NA->Count());
  EXPECT_EQ(Form1->Resources().ImageList32->Count(), Form1->Resources().ImageList32NA->Count());
}

TEST_F(OfferDeskTest, FoldersAfterCreation) {
  offerdesk::CreateForms();
  EXPECT_EQ(Form1->Resources().ProgramDir, platform::WithTrailingBackslash(programDir.path()));
  EXPECT_EQ(Form1->Resources().DataFolder, dataDir);
  EXPECT_EQ(Form1->Resources().PaletteDir, dataDir + "Palettes/");
  // DocumentsDir ends with a slash, matching what DocumentsFolder returns.
  EXPECT_TRUE(Form1->Resources().DocumentsDir.endsWith('/'));
  EXPECT_EQ(Form1->Resources().DocumentsDir, platform::DocumentsFolder());
}

TEST_F(OfferDeskTest, LogFileIsEmptiedAtStart) {
  WriteAll(LogPath(), "old entries\n");
  offerdesk::CreateForms();
  EXPECT_TRUE(Form1->Resources().LogStream.IsOpen());
  // An existing log is truncated rather than appended to, and the stream stays open.
  EXPECT_TRUE(ReadAll(LogPath()).isEmpty());
  EXPECT_TRUE(dialogs->calls.isEmpty());
}

class OfferDeskWithoutDataFolder : public OfferDeskTest {
 protected:
  // Leaves the data folder uncreated, so opening the log at start fails.
  OfferDeskWithoutDataFolder() { createDataFolder = false; }
};

TEST_F(OfferDeskWithoutDataFolder, CreateReportsTheLogFileAndRunsOnWithoutLog) {
  offerdesk::CreateForms();
  const QStringList texts = MessageTexts();
  ASSERT_EQ(texts.size(), 1);
  // The failure is reported once, as a FormCreate error that names OfferDesk.log.
  EXPECT_TRUE(texts[0].startsWith("Error on 'FormCreate':\n")) << texts[0].toStdString();
  EXPECT_TRUE(texts[0].contains("OfferDesk.log"));
  EXPECT_FALSE(Form1->Resources().LogStream.IsOpen());
  // Folders were set before the log was attempted; entries are dropped.
  EXPECT_EQ(Form1->Resources().DataFolder, dataDir);
  // Without a log, a plain LogError is lost, while one with true as its third argument is still
  // shown as the code, a newline and the text.
  Form1->LogError("U1.FS.70", "dropped");
  Form1->LogError("U1.FS.70", "shown", true);
  EXPECT_EQ(MessageTexts().last(), QString("U1.FS.70\nshown"));
  EXPECT_FALSE(QFile::exists(LogPath()));
}

TEST_F(OfferDeskTest, ShippedLanguageFileNamesOnlyExistingComponents) {
  WriteAll(programDir.path() + "/Lang/OfferDesk.lang", ReadAll(VANTOR_SOURCE_DIR "/resources/Lang/OfferDesk.lang"));
  offerdesk::CreateForms();
  Form1->DoShow();
  EXPECT_EQ(Form1->Caption(), QString("OfferDesk"));
  EXPECT_EQ(Form1->aCustomerData->text(), QString("Customer Data"));
  // Every form with a nonzero tag must get its caption from the file.
  for (platform::TForm* f : platform::Application().Forms())
    if (f->Tag() != 0) {
      EXPECT_FALSE(f->Caption().isEmpty()) << f->Name().toStdString();
    }
  // Applied keys leave the store: what remains of the form sections are numbered texts.
  QStringList left;
  // Keys with a dot name a component property and are removed from LangStrings once applied. Any
  // that remain name a component that does not exist.
  for (const QString& line : common::FunPublic->LangStrings->Lines()) {
    const QString key = line.section('=', 0, 0);
    if (line.contains('=') && key.contains('.')) left << line;
  }
  EXPECT_TRUE(left.isEmpty()) << left.join(" | ").toStdString();
  // Numbered texts stay in the store so they can later be looked up by number.
  EXPECT_FALSE(common::FunPublic->LangText(1006).isEmpty());
}

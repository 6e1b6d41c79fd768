// Two workstations on one catalogue, seen from the first one's windows: an
// editor's OK over a record the other one changed meanwhile is refused with
// text 1022 and stays open; the lists show the other one's rows again when
// the window is active again and before Add, Delete and the moves; closed
// lists leave no album description behind.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>

#include "catalogue_fixture.h"
#include "common/pictures.h"
#include "offerdesk/album/Unit_editalbum.h"
#include "offerdesk/album/advspinedit.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/editsave.h"

using namespace odtest;
using offerdesk::Form1;

namespace {

int CurrentId(platform::DataSet* ds) { return offerdesk::CurrentInt(ds, "ID"); }

QImage Filled(QRgb colour) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// A picture as the other workstation's statements store it.
QString PictureLiteral(QRgb colour) {
  return "x'" + QString::fromLatin1(common::ImageToBlob(Filled(colour)).toHex()) + "'";
}

// The colour in the middle of a picture (0 without one).
QRgb Middle(const QImage& image) {
  return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2) | 0xFF000000u;
}
QRgb Middle(const QByteArray& blob) { return Middle(common::StreamToBitmap(blob)); }

// The committed row's name and the middle colour of its picture, "name:colour".
QString NameAndPicture(const QString& path, const QString& sql) {
  QString row;
  ForEachCommitted(path, sql, [&](platform::Query& q) {
    row = q.Fields(0).AsString() + ':' + QString::number(Middle(q.Fields(1).AsBytes()), 16);
  });
  return row;
}

// What the list behind the editor shows of its current row.
QString Listed(platform::DataSet* ds, const char* field) {
  return ds->CellValue(ds->CurrentRow(), int(ds->FieldNames().indexOf(field))).toString();
}

class Workstations : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    WriteLanguage(QString::fromUtf8(kCatalogueTexts) + "1022=Changed elsewhere.\r\n");
    common::FunPublic->LoadLanguage();
  }
  // The other workstation stores and commits.
  void Other(const QStringList& statements) { Execute(db.Path(), statements); }
};

TEST_F(Workstations, AnEditorsOkOverAChangedRecordIsRefusedAndCanBeAppliedAgain) {
  Open(Categories(1) + Albums(1, 10, 1) +
       QStringList{"insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 1, 'M1', 'K')"});
  struct Case {
    const char* what;
    std::function<void()> open;          // puts the row into edit state and shows the editor
    std::function<void(const QString&)> type;  // into the shown editor's name field
    QAction* ok;
    QString change;  // by the other workstation while the editor is open
    QString check;   // the stored name and the other workstation's column
    QString afterRefusal, afterSecondOk;
  };
  const Case cases[] = {
      {"category",
       [] { Form1->aCategEditExecute(); },
       [](const QString& s) { offerdesk::Form_EditCategory->DBAdvEdit1->setText(s); },
       offerdesk::Form_EditCategory->aOk, "update KATEGORIE set KOLEJ = 5 where ID = 1",
       "select NAZWA, KOLEJ from KATEGORIE", "C1:5", "Mine:5"},
      {"album",
       [] {
         Form1->sqlAlbumy->Locate("ID", 10);
         Form1->aAlbumEditExecute();
       },
       [](const QString& s) { offerdesk::Form_EditAlbum->DBAdvEdit1->setText(s); }, offerdesk::Form_EditAlbum->aOk,
       // The editor writes all its fields at every OK: the size the user left
       // alone is the other workstation's after the second OK too.
       "update ALBUMY set NAZWA = 'Theirs', SZER = 333, KOLEJ = 3 where ID = 10",
       "select NAZWA, SZER, KOLEJ from ALBUMY", "Theirs:333:3", "Mine:333:3"},
      {"material",
       [] {
         offerdesk::Form_Materials->show();
         offerdesk::Form_Materials->sqlMaterialy->Open();
         offerdesk::Form_Materials->aEditExecute();
       },
       [](const QString& s) { offerdesk::Form_MaterialsEdit->DBAdvEdit1->setText(s); },
       offerdesk::Form_MaterialsEdit->aOk, "update SKORY set UKLAD = 'R' where ID = 1",
       "select NAZWA, UKLAD from SKORY", "M1:R", "Mine:R"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    dialogs->calls.clear();
    QStringList messages;
    bool stayedOpen = false;
    QString stored;
    WhenModal([&](QWidget* editor) {
      tc.type("Mine");
      Other({tc.change});
      tc.ok->trigger();
      messages = MessageTexts();
      stayedOpen = editor->isVisible();
      stored = Rows(tc.check).join('|');
      tc.ok->trigger();  // applied again
    });
    tc.open();
    EXPECT_EQ(messages, QStringList{"Changed elsewhere."});
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(stored, tc.afterRefusal) << "nothing written, nothing reverted";
    EXPECT_EQ(Rows(tc.check).join('|'), tc.afterSecondOk);
    EXPECT_EQ(MessageTexts().size(), 1) << "the second OK saves";
  }
  offerdesk::Form_Materials->hide();
}

// After a refused OK the editor shows what the other workstation stored for
// every value its user left alone, and keeps what its user changed; the list
// behind shows what is stored; the second OK stores both.
TEST_F(Workstations, AfterARefusalTheEditorShowsTheOtherChangeAndTheSecondOkKeepsIt) {
  Open(Categories(1) + Albums(1, 10, 1) +
       QStringList{"insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 1, 'M1', 'K')"});
  const QString blueFile = dataDir + "blue.png";
  ASSERT_TRUE(Filled(0xFF0000FFu).save(blueFile));
  auto category = [] { return offerdesk::Form_EditCategory; };
  auto material = [] { return offerdesk::Form_MaterialsEdit; };
  struct Case {
    const char* what;
    std::function<void()> open;    // puts the row into edit state and shows the editor
    std::function<void()> mine;    // the user's change in the shown editor
    QString theirs;                // the other workstation's, while the editor is open
    std::function<QString()> shown;  // what the editor shows, "name:middle colour of the picture"
    QString check;                 // the stored name and picture
    QString shownAfterRefusal;
    QString listedAfterRefusal;    // the name the list behind shows
  };
  const QString red = QString::number(0xFFFF0000u, 16), blue = QString::number(0xFF0000FFu, 16);
  const Case cases[] = {
      {"category, the other changes the icon",
       [] { Form1->aCategEditExecute(); }, [&] { category()->DBAdvEdit1->setText("Mine"); },
       "update KATEGORIE set IKONA = " + PictureLiteral(0xFFFF0000u) + " where ID = 1",
       [&] { return category()->DBAdvEdit1->text() + ':' + QString::number(Middle(category()->IconImage), 16); },
       "select NAZWA, IKONA from KATEGORIE", "Mine:" + red, "C1"},
      {"category, the other changes the name",
       [] { Form1->aCategEditExecute(); },
       [&] {
         dialogs->openAnswers << QStringList{blueFile};
         category()->aChangeIcon->trigger();
       },
       "update KATEGORIE set NAZWA = 'Theirs' where ID = 1",
       [&] { return category()->DBAdvEdit1->text() + ':' + QString::number(Middle(category()->IconImage), 16); },
       "select NAZWA, IKONA from KATEGORIE", "Theirs:" + blue, "Theirs"},
      {"material, the other changes the sample",
       [] {
         offerdesk::Form_Materials->show();
         offerdesk::Form_Materials->sqlMaterialy->Open();
         offerdesk::Form_Materials->aEditExecute();
       },
       [&] { material()->DBAdvEdit1->setText("Mine"); },
       "update SKORY set FOTO = " + PictureLiteral(0xFFFF0000u) + " where ID = 1",
       [&] {
         return material()->DBAdvEdit1->text() + ':' +
                QString::number(Middle(material()->DBAdvGDIPPicture1->pixmap().toImage()), 16);
       },
       "select NAZWA, FOTO from SKORY", "Mine:" + red, "M1"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    dialogs->calls.clear();
    QString shown, listed;
    QStringList messages;
    WhenModal([&](QWidget* editor) {
      tc.mine();
      Other({tc.theirs});
      // Behind the message already.
      dialogs->onCall = [&](const platform::ScriptedDialogs::Call&) {
        listed = Listed(editor == category() ? Form1->sqlKategorie : offerdesk::Form_Materials->sqlMaterialy, "NAZWA");
      };
      (editor == category() ? category()->aOk : material()->aOk)->trigger();
      dialogs->onCall = {};
      messages = MessageTexts();
      shown = tc.shown();
      (editor == category() ? category()->aOk : material()->aOk)->trigger();
    });
    tc.open();
    EXPECT_EQ(messages, QStringList{"Changed elsewhere."});
    EXPECT_EQ(shown.toStdString(), tc.shownAfterRefusal.toStdString());
    EXPECT_EQ(listed.toStdString(), tc.listedAfterRefusal.toStdString()) << "the list shows what is stored";
    EXPECT_EQ(NameAndPicture(db.Path(), tc.check), tc.shownAfterRefusal) << "the second OK stores what was shown";
    Other({"update KATEGORIE set NAZWA = 'C1', IKONA = null", "update SKORY set NAZWA = 'M1', FOTO = null"});
  }
  offerdesk::Form_Materials->hide();
}

// The album editor's options all live in one text: after a refusal they are
// put together key by key, and the model code follows what was put together.
TEST_F(Workstations, AnAlbumsOptionsNameAndIconFromTheOtherWorkstationSurviveTheSecondOk) {
  offerdesk::TAlbumParams stored;  // the template as both workstations read it
  stored.PageWidthText = "100";
  stored.PageHeightText = "200";
  offerdesk::TAlbumParams theirs = stored;
  theirs.UkryjCeny = true;  // "Hide prices"
  theirs.Kalendarz = 1;     // in the model code
  Open(Categories(1) + Albums(1, 10, 1) +
       QStringList{"update ALBUMY set PARAMS = '" + offerdesk::SaveParams(stored) + "' where ID = 10"});
  // Mine: the width and one option of another page.
  offerdesk::TAlbumParams merged = theirs;
  merged.PageWidthText = "150";
  merged.DefGridDensityX = 77;
  const QString red = QString::number(0xFFFF0000u, 16);
  struct Case {
    const char* what;
    QString theirs;  // the other workstation's change while the editor is open
    QString shown;   // "name:icon colour:hide prices:calendar:model" after the refusal
    QString storedName, storedIcon;
    offerdesk::TAlbumParams storedParams;
  };
  offerdesk::TAlbumParams mineOnly = stored;
  mineOnly.PageWidthText = "150";
  mineOnly.DefGridDensityX = 77;
  const Case cases[] = {
      {"an option in the template text",
       "update ALBUMY set PARAMS = '" + offerdesk::SaveParams(theirs) + "' where ID = 10",
       "A10:0:1:1:" + offerdesk::BuildALModel(merged), "A10", "0", merged},
      {"the name", "update ALBUMY set NAZWA = 'Theirs' where ID = 10",
       "Theirs:0:0:0:" + offerdesk::BuildALModel(mineOnly), "Theirs", "0", mineOnly},
      {"the icon", "update ALBUMY set IKONA = " + PictureLiteral(0xFFFF0000u) + " where ID = 10",
       "A10:" + red + ":0:0:" + offerdesk::BuildALModel(mineOnly), "A10", red, mineOnly},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    Other({"update ALBUMY set NAZWA = 'A10', SZER = 100, IKONA = null, PARAMS = '" + offerdesk::SaveParams(stored) +
           "' where ID = 10"});
    Form1->RereadCatalogueLists();
    Form1->sqlAlbumy->Locate("ID", 10);
    dialogs->calls.clear();
    QStringList messages;
    QString shown, listedWidth;
    WhenModal([&](QWidget*) {
      auto* f = offerdesk::Form_EditAlbum;
      f->DBAdvEdit2->setText("150");
      f->AdvSpinEdit18->setValue(77);
      Other({tc.theirs});
      dialogs->onCall = [&](const platform::ScriptedDialogs::Call&) { listedWidth = Listed(Form1->sqlAlbumy, "SZER"); };
      f->aOk->trigger();
      dialogs->onCall = {};
      messages = MessageTexts();
      shown = QStringList{f->DBAdvEdit1->text(), QString::number(Middle(f->IconImage), 16),
                          f->CheckBox6->isChecked() ? "1" : "0", QString::number(f->AdvComboBox1->currentIndex()),
                          f->BuildALModel()}
                  .join(':');
      EXPECT_EQ(f->DBAdvEdit2->text(), "150");
      EXPECT_EQ(f->AdvSpinEdit18->value(), 77);
      f->aOk->trigger();
    });
    Form1->aAlbumEditExecute();
    EXPECT_EQ(messages, QStringList{"Changed elsewhere."});
    EXPECT_EQ(shown.toStdString(), tc.shown.toStdString());
    EXPECT_EQ(listedWidth.toStdString(), "100") << "the list behind shows what is stored, not the unsaved edit";
    EXPECT_EQ(NameAndPicture(db.Path(), "select NAZWA, IKONA from ALBUMY where ID = 10"),
              tc.storedName + ':' + tc.storedIcon);
    const QStringList row = Rows("select SZER, WYS, PARAMS from ALBUMY where ID = 10");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0].section(':', 0, 0), "150");
    // The whole text: the model code included.
    EXPECT_EQ(row[0].section(':', 2), offerdesk::SaveParams(tc.storedParams));
  }
}

TEST_F(Workstations, DeletingARecordChangedOrDeletedElsewhereIsRefusedAndTheListReadAgain) {
  Open(Categories(3) + Albums(1, 10, 2));
  Form1->sqlKategorie->Locate("ID", 1);
  Form1->sqlAlbumy->Locate("ID", 11);
  Form1->DBAdvGrid2->setFocus();
  // Changed after the list was read, before the delete: the re-read before the
  // question shows it, so the delete that follows is of what the user saw.
  Other({"update ALBUMY set NAZWA = 'Theirs' where ID = 11"});
  dialogs->messageAnswers << platform::mrYes;
  Form1->aAlbumDeleteExecute();
  EXPECT_EQ(Rows("select ID from ALBUMY order by ID"), QStringList{"10"});

  // Deleted elsewhere: said, nothing deleted, the list without it.
  Form1->sqlKategorie->Locate("ID", 2);
  Other({"delete from KATEGORIE where ID = 2"});
  dialogs->calls.clear();
  dialogs->messageAnswers << platform::mrYes;
  Form1->aCategDeleteExecute();
  EXPECT_EQ(MessageTexts(), QStringList{"Changed elsewhere."}) << "no question about another row";
  EXPECT_EQ(Rows("select ID, KOLEJ from KATEGORIE order by ID"), (QStringList{"1:1", "3:3"}));
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 2);
}

TEST_F(Workstations, TheListsShowTheOtherWorkstationsRowsWhenActiveAgainAndBeforeAdd) {
  Open(Categories(3) + Albums(2, 20, 2));
  Form1->sqlKategorie->Locate("ID", 2);
  Form1->sqlAlbumy->Locate("ID", 21);
  Other({"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (4, 4, 'C4')",
         "insert into ALBUMY (ID, KATEGORIAID, KOLEJ, NAZWA) values (22, 2, 3, 'A22')"});
  // Another window takes the activation, then the main window has it back.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  QApplication::processEvents();
  Form1->activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 4);
  EXPECT_EQ(Form1->DBAdvGrid2->model()->rowCount(), 3);
  EXPECT_EQ(CurrentId(Form1->sqlKategorie), 2) << "on the same rows";
  EXPECT_EQ(CurrentId(Form1->sqlAlbumy), 21);

  Other({"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (5, 5, 'C5')"});
  WhenModal([](QWidget*) {
    offerdesk::Form_EditCategory->DBAdvEdit1->setText("Mine");
    offerdesk::Form_EditCategory->aOk->trigger();
  });
  Form1->aCategAddExecute();
  EXPECT_EQ(Rows("select KOLEJ from KATEGORIE where NAZWA = 'Mine'"), QStringList{"6"});
  EXPECT_EQ(Form1->DBAdvGrid1->model()->rowCount(), 6);
}

TEST_F(Workstations, ClosedListsLeaveNoAlbumDescriptionOrIconBehind) {
  Open(Categories(1) + Albums(1, 10, 1));
  ASSERT_FALSE(Form1->HTMLabel1->text().isEmpty());
  Form1->Resources().IBDatabase1->Close();  // as backup, restore and selection do
  EXPECT_TRUE(Form1->HTMLabel1->text().isEmpty());
  EXPECT_TRUE(Form1->DBText2->text().isEmpty());
  // A failed selection leaves the lists closed as well.
  Form1->Resources().DatabasePath = db.Path() + ".missing";
  Form1->ConnectDatabase();
  EXPECT_TRUE(Form1->HTMLabel1->text().isEmpty());
}

}  // namespace

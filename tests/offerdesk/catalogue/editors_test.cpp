// The category editor and the cover materials list and editor on a real catalogue database.
#include <QAction>
#include <QBuffer>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "offerdesk/catalogue_fixture.h"
#include "common/pictures.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/fbmodel.h"

using namespace odtest;
using offerdesk::Form1;
using offerdesk::Form_EditCategory;
using offerdesk::Form_Materials;
using offerdesk::Form_MaterialsEdit;

namespace {

// Encodes `image` in memory in `format` and returns the bytes, for writing to sample files and
// fields.
QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return bytes;
}

QImage Filled(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// What a second copy of the program holds locked until it ends its transaction.
struct RowLock {
  // Declared before `tr`, so the connection exists when the transaction is built on it.
  platform::Database db;
  platform::Transaction tr{&db};
  RowLock(const QString& path, const QString& update) {
    db.SetDatabaseName(path);
    db.Open();
    // The update runs read committed without waiting for locks and stays uncommitted while the
    // object lives, holding the row against other connections.
    tr.SetParams({"read_committed", "rec_version", "nowait"});
    tr.ExecuteImmediate(update);
  }
};

using CategoryEditor = CatalogueTest;

TEST_F(CategoryEditor, ClosingAChangedCategoryAsksAndFollowsTheAnswer) {
  struct Case {
    const char* what;
    int answer;
    QString stored;
    int result;
  };
  // Each answer to the save question decides both the stored name and the dialog's modal result.
  const Case cases[] = {
      {"Yes saves", platform::mrYes, "Renamed", platform::mrOk},
      {"No discards", platform::mrNo, "C1", platform::mrCancel},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    // A fresh database for each case keeps the first case's saved name out of the second.
    testsupport::TestDatabase fresh;
    Form1->Resources().IBDatabase1->Close();
    Execute(fresh.Path(), Categories(1));
    Form1->Resources().DatabasePath = fresh.Path();
    Form1->ConnectDatabase();
    dialogs->calls.clear();
    dialogs->messageAnswers = {tc.answer};
    WhenModal([](QWidget*) {
      Form_EditCategory->DBAdvEdit1->setText("Renamed");
      // Closing with a changed field is what raises the save question.
      Form_EditCategory->close();  // the title bar's button
    });
    // The category's data set is put into edit mode before the dialog opens on it.
    Form1->sqlKategorie->Edit();
    const int result = Form_EditCategory->ShowModal();
    EXPECT_EQ(result, tc.result);
    const auto asked = dialogs->Of("message");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, QString("Save the category?"));
    EXPECT_EQ(asked[0].caption, QString("Edit Category"));
    EXPECT_EQ(Committed(fresh.Path(), "select NAZWA from KATEGORIE"), QStringList{tc.stored});
    // Either answer leaves the data set browsing: posted after Yes, cancelled after No.
    EXPECT_EQ(Form1->sqlKategorie->State(), platform::DataSetState::Browse);
    Form1->Resources().IBDatabase1->Close();  // before the file goes
  }
}

TEST_F(CategoryEditor, CancelInTheQuestionKeepsTheDialogAndCancelOrEscAskNothing) {
  Open(Categories(1));
  dialogs->messageAnswers = {platform::mrCancel};
  bool stayed = false;
  QString kept;
  WhenModal([&](QWidget*) {
    Form_EditCategory->DBAdvEdit1->setText("Typed");
    // Cancel in the question refuses the close, so close returns false and the text stays as
    // typed.
    EXPECT_FALSE(Form_EditCategory->close());
    stayed = Form_EditCategory->isVisible();
    kept = Form_EditCategory->DBAdvEdit1->text();
    // Escape ends the dialog with Cancel without asking, so the message count stays at 1.
    QTest::keyClick(Form_EditCategory->DBAdvEdit1, Qt::Key_Escape);  // no question
  });
  Form1->sqlKategorie->Edit();
  EXPECT_EQ(Form_EditCategory->ShowModal(), platform::mrCancel);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(kept, "Typed");
  EXPECT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(Rows("select NAZWA from KATEGORIE"), QStringList{"C1"});

  WhenModal([&](QWidget*) {
    Form_EditCategory->DBAdvEdit1->setText("Typed");
    // The Cancel action discards the change without asking either.
    Form_EditCategory->aCancel->trigger();
  });
  Form1->sqlKategorie->Edit();
  EXPECT_EQ(Form_EditCategory->ShowModal(), platform::mrCancel);
  EXPECT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(Rows("select NAZWA from KATEGORIE"), QStringList{"C1"});
}

TEST_F(CategoryEditor, ASaveTheDatabaseRefusesKeepsTheDialogOpenWithWhatWasTyped) {
  Open(Categories(2));
  // The editor opens on category 2, the row the lock holds.
  Form1->sqlKategorie->Locate("ID", 2);
  auto lock = std::make_unique<RowLock>(db.Path(), "update KATEGORIE set NAZWA = 'held' where ID = 2");
  bool stayed = false;
  WhenModal([&](QWidget*) {
    Form_EditCategory->DBAdvEdit1->setText("Mine");
    // The post conflicts with the uncommitted update on row 2, so a message shows and the dialog
    // stays open.
    Form_EditCategory->aOk->trigger();  // refused: the other copy holds the row
    stayed = Form_EditCategory->isVisible() && Form_EditCategory->DBAdvEdit1->text() == "Mine";
    // Destroying the lock object ends the other connection's work, freeing the row.
    lock.reset();                       // the other copy ends its work
    Form_EditCategory->aOk->trigger();  // now it saves
  });
  Form1->aCategEditExecute();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(dialogs->Count("message"), 1) << "the refusal was shown";
  EXPECT_EQ(Rows("select ID, NAZWA from KATEGORIE order by ID"), (QStringList{"1:C1", "2:Mine"}));
  // The main window's field shows the saved name.
  EXPECT_EQ(Form1->DBText1->text(), "Mine");
}

TEST_F(CategoryEditor, IconsAreStoredAsPngAtTheirOwnSize) {
  const QByteArray jpeg = Encoded(Filled(200, 100, Qt::red), "JPEG");
  const QString file = programDir.path() + "/icon.jpg";
  WriteAll(file, jpeg);
  Open(Categories(1));
  // The icon stored beforehand is a 30x20 BMP.
  const QByteArray bmpIcon = Encoded(Filled(30, 20, Qt::blue), "BMP");
  Form1->sqlKategorie->Edit();
  Form1->sqlKategorie->FieldByName("IKONA").SetBytes(bmpIcon);
  Form1->sqlKategorie->Post();
  Form1->CommitWork();

  // OK without a change re-encodes the icon as PNG.
  WhenModal([](QWidget*) { Form_EditCategory->aOk->trigger(); });
  Form1->aCategEditExecute();
  QByteArray stored = Form1->sqlKategorie->FieldByName("IKONA").AsBytes();
  // Stored bytes begin with the PNG signature whatever format went in.
  EXPECT_TRUE(stored.startsWith("\x89PNG"));
  EXPECT_EQ(common::BlobToBitmap(stored).size(), QSize(30, 20));

  dialogs->openAnswers << QStringList{file};
  WhenModal([](QWidget*) {
    Form_EditCategory->aChangeIcon->trigger();
    EXPECT_TRUE(Form_EditCategory->Changed);
    Form_EditCategory->aOk->trigger();
  });
  Form1->aCategEditExecute();
  stored = Form1->sqlKategorie->FieldByName("IKONA").AsBytes();
  EXPECT_TRUE(stored.startsWith("\x89PNG"));
  // The JPEG file's 200x100 size is kept; the icon is not scaled.
  EXPECT_EQ(common::BlobToBitmap(stored).size(), QSize(200, 100));
  // The committed field has exactly the bytes the data set holds.
  EXPECT_EQ(Rows("select octet_length(IKONA) from KATEGORIE"), QStringList{QString::number(stored.size())});
}

using Materials = CatalogueTest;

TEST_F(Materials, AddEditDeleteAndTheArrangementNames) {
  // UKLAD 'K' is shown as Tiles, and any other value, here 'R' and 'X', as Stretching.
  Open({"alter sequence GEN_SKORY_ID restart with 100",
        "insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 1, 'Linen', 'K')",
        "insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (2, 2, 'Leather', 'R')",
        "insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (3, 3, 'Velvet', 'X')"});
  bool tilesChecked = false;
  WhenModal([&](QWidget*) {
    // The list is up; add a material from it.
    WhenModal([&](QWidget* editor) {
      EXPECT_EQ(editor, Form_MaterialsEdit);
      // A new material starts with the first arrangement, Tiles, checked.
      tilesChecked = Form_MaterialsEdit->RadioItems().at(0)->isChecked();
      Form_MaterialsEdit->DBAdvEdit1->setText("Silk");
      Form_MaterialsEdit->aOk->trigger();
    });
    Form_Materials->aAddExecute();
    // The list shows the arrangement names, "K" first, anything else second.
    QAbstractItemModel* m = Form_Materials->DBAdvGrid1->model();
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r)
      shown << m->index(r, 2).data().toString() + "=" + m->index(r, 3).data().toString();
    EXPECT_EQ(shown, (QStringList{"Linen=Tiles", "Leather=Stretching", "Velvet=Stretching", "Silk=Tiles"}));
    // Deleting position 2 of 4 closes the gap.
    Form_Materials->sqlMaterialy->Locate("ID", 2);
    dialogs->messageAnswers << platform::mrYes;
    Form_Materials->aDeleteExecute();
    Form_Materials->close();
  });
  Form1->aMaterialsExecute();
  EXPECT_TRUE(tilesChecked);
  // After the delete, the remaining rows are renumbered 1 to 3, so Silk's KOLEJ goes from 4 to 3;
  // Silk was stored with 'K'.
  EXPECT_EQ(Rows("select NAZWA, KOLEJ, UKLAD from SKORY order by KOLEJ"),
            (QStringList{"Linen:1:K", "Velvet:2:X", "Silk:3:K"}));
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message").first().text, "Delete material?\nSure?");
  EXPECT_EQ(dialogs->Of("message").first().caption, "Material");
}

TEST_F(Materials, ANewSampleIsDroppedByCancelAndKeptAsItsBytesByOk) {
  const QByteArray before = Encoded(Filled(8, 8, Qt::green), "PNG");
  const QByteArray jpeg = Encoded(Filled(40, 30, Qt::red), "JPEG");
  const QString file = programDir.path() + "/sample.jpg";
  WriteAll(file, jpeg);
  Open({"insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 1, 'Linen', 'K')"});
  {
    // A separate data set on the main transaction stores the initial 8x8 PNG sample and commits
    // it.
    platform::DataSet ds(Form1->Resources().IBTransaction1);
    ds.SetSelectSQL("select * from SKORY");
    ds.Open();
    ds.Edit();
    ds.FieldByName("FOTO").SetBytes(before);
    ds.Post();
    Form1->CommitWork();
  }
  // Cancel runs first, so the original sample is still there when OK stores the new one.
  for (bool ok : {false, true}) {
    dialogs->openAnswers << QStringList{file};
    WhenModal([ok](QWidget*) {
      WhenModal([ok](QWidget*) {
        Form_MaterialsEdit->aChangeSample->trigger();
        if (ok)
          Form_MaterialsEdit->aOk->trigger();
        else
          Form_MaterialsEdit->aCancel->trigger();
        // The list is closed once the editor's modal loop has returned.
        Form_Materials->close();
      });
      Form_Materials->aEditExecute();
    });
    Form1->aMaterialsExecute();
    platform::Query q(Form1->Resources().IBTransaction1);
    q.SetSQL("select FOTO from SKORY");
    q.Open();
    // OK stores the file's JPEG bytes unchanged, unlike category icons, which are re-encoded as
    // PNG.
    EXPECT_EQ(q.Fields(0).AsBytes(), ok ? jpeg : before) << (ok ? "OK" : "Cancel");
  }
}

TEST_F(Materials, AnEmptyListOffersOnlyAdd) {
  // With SKORY empty, no row exists for delete, edit or moves to act on.
  Open();
  WhenModal([](QWidget*) {
    EXPECT_TRUE(Form_Materials->aAdd->isEnabled());
    for (QAction* a : {Form_Materials->aDelete, Form_Materials->aEdit, Form_Materials->aMoveUp,
                       Form_Materials->aMoveDown})
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    Form_Materials->close();
  });
  Form1->aMaterialsExecute();
}

}  // namespace

// Escape in the dialogs that have a Cancel button: the key must do what the
// button does, so a change is dropped without the close question (whose
// default Yes would store it).
#include <QLineEdit>
#include <QTest>

#include "catalogue_fixture.h"
#include "offerdesk/catalogue/Unit_editcategory.h"
#include "offerdesk/catalogue/Unit_materials.h"
#include "offerdesk/catalogue/Unit_materialsedit.h"
#include "offerdesk/settings/Unit_parameters.h"
#include "offerdesk/customerdata/Unit_standarddata.h"
#include "platform/ui/dbgrid.h"

using namespace odtest;
using namespace offerdesk;

namespace {

using EscapeKey = CatalogueTest;

// Every dialog goes through the same steps: note the rows, queue a Yes, show it modally, change a
// value, and press Escape on the focused widget. The dialog must then be closed, must have shown
// no message, and must have left the rows unchanged.
TEST_F(EscapeKey, DropsTheChangeWithoutAskingInEveryDialogWithACancelButton) {
  Open({"insert into KATEGORIE (ID, KOLEJ, NAZWA) values (1, 1, 'C1')",
        "insert into SKORY (ID, KOLEJ, NAZWA, UKLAD) values (1, 1, 'Linen', 'K')",
        "insert into DANEKLIENTA (KOLEJ, NAZWA, WARTOSC, TYP) values (1, 'Name', 'Jan', 'Text')"});
  using Inside = std::function<void(QWidget*)>;
  // `show` registers `inside` before its blocking ShowModal, so `inside` runs while the dialog is
  // modal. `sql` reads the rows the change would reach if it were stored.
  struct Case {
    const char* form;
    std::function<void(Inside)> show;  // shows the dialog modally and runs `inside` in it
    std::function<QWidget*()> change;  // changes a value; gives the widget with the focus
    const char* sql;
  };
  const Case cases[] = {
      {"Form_Parameters",
       [](Inside inside) {
         // The callback is registered first because ShowModal does not return until the dialog
         // closes.
         WhenModal(inside);
         Form_Parameters->ShowModal();
       },
       [] {
         auto* e = Form_Parameters->findChild<QLineEdit*>("AdvEdit2");
         e->setFocus();
         QTest::keyClicks(e, "Nowa");
         return static_cast<QWidget*>(e);
       },
       "select count(*) from PARAMETRY where NAZWA = 'nazwa1'"},
      {"Form_StandardData",
       [](Inside inside) {
         // The table name and the column switch are set before showing, since the dialog opens on
         // them.
         Form_StandardData->TableName = "DANEKLIENTA";
         Form_StandardData->ShowSymbolColumn = false;
         WhenModal(inside);
         Form_StandardData->ShowModal();
       },
       [] {
         auto* m = Form_StandardData->DBG1->model();
         // The new name is written through the grid's model into column 0 of the first row, as an
         // edit in the grid would do.
         m->setData(m->index(0, 0), "Typed");
         Form_StandardData->DBG1->setFocus();
         return static_cast<QWidget*>(Form_StandardData->DBG1);
       },
       "select NAZWA from DANEKLIENTA"},
      {"Form_EditCategory",
       [](Inside inside) {
         // The category dataset is put into edit mode first, because the category editor works on
         // its current row.
         Form1->sqlKategorie->Edit();
         WhenModal(inside);
         Form_EditCategory->ShowModal();
       },
       [] {
         Form_EditCategory->DBAdvEdit1->setFocus();
         QTest::keyClicks(Form_EditCategory->DBAdvEdit1, "Typed");
         return static_cast<QWidget*>(Form_EditCategory->DBAdvEdit1);
       },
       "select NAZWA from KATEGORIE"},
      {"Form_MaterialsEdit",
       [](Inside inside) {
         // The editor opens from the list of materials.
         WhenModal([inside](QWidget*) {
           // Once the list is modal, the callback is moved to the editor and the editor is opened
           // from the list. When the editor has closed, the list is closed so its ShowModal can
           // return.
           WhenModal(inside);
           Form_Materials->aEditExecute();
           Form_Materials->close();
         });
         Form_Materials->ShowModal();
       },
       [] {
         Form_MaterialsEdit->DBAdvEdit1->setFocus();
         QTest::keyClicks(Form_MaterialsEdit->DBAdvEdit1, "Typed");
         return static_cast<QWidget*>(Form_MaterialsEdit->DBAdvEdit1);
       },
       "select NAZWA from SKORY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const QStringList before = Rows(c.sql);
    dialogs->calls.clear();
    // If a close question appeared anyway, this Yes would store the change, and the row comparison
    // would fail.
    dialogs->messageAnswers = {platform::mrYes};  // a blind Enter in a question
    QString shown;
    bool stillOpen = true;
    c.show([&](QWidget* w) {
      shown = w->objectName();
      QWidget* focus = c.change();
      QTest::keyClick(focus, Qt::Key_Escape);
      stillOpen = w->isVisible();
      // If Escape left the dialog open, AbortModal ends its modal loop so the test can go on to
      // the next case instead of waiting.
      if (stillOpen) static_cast<platform::TForm*>(w)->AbortModal();
    });
    EXPECT_EQ(shown, c.form);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(MessageTexts(), QStringList());
    EXPECT_EQ(Rows(c.sql), before);
  }
}

}  // namespace

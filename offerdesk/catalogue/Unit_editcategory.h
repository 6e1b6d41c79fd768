#pragma once
// The category editor: name and icon of the catalogue's current category.
#include <QImage>

#include "offerdesk/editsave.h"
#include "platform/ui/form.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class DataSet;
}  // namespace platform

namespace offerdesk {

class TProgramResources;

// The category editor, shown modally over the catalogue. It edits the
// current row of the catalogue's category list, which the caller put into
// insert or edit state, and asks before it discards a change.
class TForm_EditCategory : public platform::TForm {
  Q_OBJECT
 public:
  // `rows`: the catalogue list whose current row the editor edits.
  TForm_EditCategory(TProgramResources* res, platform::DataSet* rows, QWidget* parent = nullptr);
  ~TForm_EditCategory() override;

  QLabel* Label1 = nullptr;  // "Name:"
  QLineEdit* DBAdvEdit1 = nullptr;
  QWidget* AdvPanel3 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* AdvGlowButton1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;
  QObject* ActionList1 = nullptr;
  QAction* aOk = nullptr;
  QAction* aCancel = nullptr;
  QAction* aChangeIcon = nullptr;

  QImage IconImage;      // the picture being edited
  bool Changed = false;  // name or icon changed since shown or last saved

  void aOkExecute();
  void aCancelExecute();
  void aChangeIconExecute();
  void ZmianyNaTrue();
  bool AskSaveChanges();

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TProgramResources* res_;
  platform::DataSet* rows_;
  TEditedRow row_;           // the row being edited, found again after a lost connection
  QString nameRead_;          // the name as the row held it when shown or last refused
  bool iconChosen_ = false;  // the user chose an icon since shown
  // OK's work; false when the database refused it (the dialog then stays).
  bool Save();
  // After a refused OK: what the user did not change shows the row as stored now.
  void ShowStoredRow();
};

extern TForm_EditCategory* Form_EditCategory;

}  // namespace offerdesk

#pragma once
// The editor of one cover material of the materials list.
#include <QByteArray>
#include <QString>
#include <functional>

#include "offerdesk/editsave.h"
#include "platform/ui/form.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class DataSet;
}  // namespace platform

namespace offerdesk {

class TProgramResources;

// The editor of one cover material: the current row of the materials list,
// which the list put into insert or edit state.
class TForm_MaterialsEdit : public platform::TForm {
  Q_OBJECT
 public:
  // `rows`: the materials list; `sampleChanged` tells the list that the
  // row's sample picture was replaced.
  TForm_MaterialsEdit(TProgramResources* res, platform::DataSet* rows, std::function<void()> sampleChanged,
                      QWidget* parent = nullptr);
  ~TForm_MaterialsEdit() override;

  QLabel* Label1 = nullptr;  // "Name:"
  QLineEdit* DBAdvEdit1 = nullptr;
  QLabel* Label2 = nullptr;  // "Sample:"
  QWidget* AdvPanel1 = nullptr;
  QLabel* DBAdvGDIPPicture1 = nullptr;
  QPushButton* AdvGlowButton1 = nullptr;
  QGroupBox* DBRadioGroup1 = nullptr;  // "Arrangement": "Tiles" (K), "Stretching" (R)
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;
  QObject* ActionList1 = nullptr;
  QAction *aOk = nullptr, *aCancel = nullptr, *aChangeSample = nullptr;

  // The option group's items in order; their stored values are "K" and "R".
  QList<QRadioButton*> RadioItems() const;

  void aOkExecute();
  void aCancelExecute() {}
  void aChangeSampleExecute();

 protected:
  void FormShow() override;
  void FormClose() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TProgramResources* res_;
  platform::DataSet* rows_;
  std::function<void()> sampleChanged_;
  platform::DataSet* Row() const { return rows_; }
  bool Save();
  void ShowSample();
  // The row's values this editor shows and writes.
  struct TRowValues {
    QString name, arrangement;
    QByteArray sample;
  };
  static TRowValues ReadRow(platform::DataSet& ds);
  void ShowArrangement(const QString& value);
  TRowValues read_;  // as the row held them when shown or last refused
  TEditedRow row_;   // the row being edited, found again after a lost connection
};

extern TForm_MaterialsEdit* Form_MaterialsEdit;

}  // namespace offerdesk

#pragma once
// The options dialog: output format, the multi-page PDF's name and question,
// and the confirmation before a full-page run.
#include <QGroupBox>
#include <QLineEdit>
#include <QList>

#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orderextractor {

// A group of radio buttons addressed by item number, as a radio group is.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& name, const QString& caption, const QStringList& items, QWidget* parent = nullptr);
  int Count() const { return static_cast<int>(buttons_.size()); }
  QString Item(int i) const;
  void SetItem(int i, const QString& text);
  // -1 when no item is chosen.
  int ItemIndex() const;
  void SetItemIndex(int i);

 Q_SIGNALS:
  void clicked();

 private:
  QList<QRadioButton*> buttons_;
};

// An edit with its caption label beside it.
class TLabeledEdit : public QLineEdit {
  Q_OBJECT
 public:
  TLabeledEdit(const QString& name, const QString& labelCaption, QWidget* parent = nullptr);
  QLabel* EditLabel() const { return label_; }

 private:
  QLabel* label_;
};

class TProgramResources;

class TForm_Options : public platform::TForm {
  Q_OBJECT
 public:
  // Shows and edits the output options of `res`.
  explicit TForm_Options(TProgramResources& res, QWidget* parent = nullptr);

  TRadioGroup* RadioGroup1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TLabeledEdit* AdvEdit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QObject* ActionList1 = nullptr;
  QAction* aOk = nullptr;
  QAction* aCancel = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;

  void aOkExecute();
  void aCancelExecute();
  void RadioGroup1Click();
  void EnableGroup(QGroupBox* group, bool on);

 protected:
  void FormShow() override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TProgramResources& res_;
};

extern TForm_Options* Form_Options;

// Lets language files reach the radio group's items and the edit's label.
void RegisterOptionsProperties();

}  // namespace orderextractor

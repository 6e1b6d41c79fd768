#pragma once
// The parameters dialog: the customer program's settings, kept in table
// PARAMETRY. The form lives for the whole run; its settings store is also
// used without the dialog (GetParameter).
#include <QString>
#include <initializer_list>

#include "offerdesk/settings/paramkeys.h"
#include "platform/db/fbdb.h"
#include "platform/ui/form.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace common {
class THtmlLabel;
}
namespace platform {
class TCaptionPanel;
}

namespace offerdesk {

class TProgramResources;

class TNetTestRunner;
enum class TNetStage;
struct TNetCheck;

class TForm_Parameters : public platform::TForm {
  Q_OBJECT
 public:
  // Sits on the program's transaction when it has resources; tests may hand
  // another one over with SetTransaction.
  explicit TForm_Parameters(TProgramResources* res = nullptr, QWidget* parent = nullptr);
  ~TForm_Parameters() override;

  void SetTransaction(platform::Transaction* tr);

  // All rows of PARAMETRY; open while the dialog is shown.
  platform::DataSet* sqlParametry = nullptr;

  // The settings store. All but GetParameter expect sqlParametry to be open.
  QString ReadParam(const QString& section, const QString& name, const QString& def, bool base64);
  bool ReadParamBool(const QString& section, const QString& name, bool def);
  int ReadParamInt(const QString& section, const QString& name, int def);
  void WriteParam(const QString& section, const QString& name, const QString& value, bool base64);
  void WriteParamBool(const QString& section, const QString& name, bool value);
  void WriteParamInt(const QString& section, const QString& name, int value);
  // Reads one plain value without the dialog: opens the dataset for the call.
  QString GetParameter(const QString& section, const QString& name, const QString& def);

  // Every key into its control, and back (posting, no commit). Save checks
  // first and returns false, naming the field, when a value does not fit.
  void LoadParameters();
  bool SaveParameters();

  bool Modified = false;
  QString PreviewName;
  bool StepTextAtBottom[3] = {false, false, false};

  // Left: the page tree and the preview picture.
  QWidget* AdvPanel1 = nullptr;
  QTreeWidget* TreeView1 = nullptr;
  QLabel* Image2 = nullptr;
  platform::TCaptionPanel* AdvPanel2 = nullptr;
  QStackedWidget* AdvPageControl1 = nullptr;
  QAction* aOk = nullptr;
  QAction* aCancel = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;

  // Customer data page.
  QRadioButton* RadioButton1 = nullptr;
  QRadioButton* RadioButton2 = nullptr;
  QLineEdit* AdvEdit11 = nullptr;
  QCheckBox* CheckBox13 = nullptr;
  QToolButton* AdvGlowButton1 = nullptr;
  QToolButton* AdvGlowButton7 = nullptr;
  QToolButton* AdvGlowButton8 = nullptr;
  QToolButton* AdvGlowButton9 = nullptr;
  // Start page, links, export.
  QCheckBox* CheckBox7 = nullptr;
  QCheckBox* CheckBox8 = nullptr;
  QCheckBox* CheckBox9 = nullptr;
  QCheckBox* CheckBox10 = nullptr;
  QCheckBox* CheckBox11 = nullptr;
  QLineEdit* LinkEdits[5] = {};         // AdvEdit20..24
  QToolButton* LinkButtons[5] = {};     // AdvGlowButton2..6
  QRadioButton* RadioButton3 = nullptr;
  QRadioButton* RadioButton4 = nullptr;
  QSpinBox* AdvSpinEdit1 = nullptr;
  // FTP and e-mail pages.
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit* AdvMaskEdit1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLineEdit* AdvMaskEdit2 = nullptr;
  QCheckBox* CheckBox6 = nullptr;
  QWidget* Memo1 = nullptr;
  QWidget* Memo2 = nullptr;
  QLineEdit* AdvEdit12 = nullptr;  // FTP host, port, user, folder
  QLineEdit* AdvEdit13 = nullptr;
  QLineEdit* AdvEdit14 = nullptr;
  QLineEdit* AdvEdit15 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QLineEdit* AdvEdit16 = nullptr;  // SMTP host, port, user, address
  QLineEdit* AdvEdit17 = nullptr;
  QLineEdit* AdvEdit18 = nullptr;
  QLineEdit* AdvEdit19 = nullptr;
  QAction* btnFtpOtworz = nullptr;
  QAction* btnFtpZapisz = nullptr;
  QAction* btnFtpTest = nullptr;
  QAction* btnEMailOtworz = nullptr;
  QAction* btnEMailZapisz = nullptr;
  QAction* btnEMailTest = nullptr;
  // Whether a profile file saved now keeps the password (off at every show).
  QCheckBox* cbFtpSavePassword = nullptr;
  QCheckBox* cbEMailSavePassword = nullptr;
  // The connection test running on its worker thread, if any.
  TNetTestRunner* NetTest = nullptr;
  // Sending order.
  QToolButton* StepEditButtons[3] = {};      // AdvGlowButton10, 12, 14
  QToolButton* StepPositionButtons[3] = {};  // AdvGlowButton11, 13, 15
  common::THtmlLabel* StepLabels[3] = {};    // HTMLabel1..3
  QMenu* popmenuPozycjaTekstu = nullptr;
  QAction* pmTextAtPageTop = nullptr;
  QAction* pmTextAtPageBottom = nullptr;
  // Available functions.
  QListWidget* ParamCheckList1 = nullptr;
  QTimer* timerParamCheckList1_Refresh = nullptr;
  // Other.
  QSpinBox* AdvSpinEdit2 = nullptr;
  QCheckBox* CheckBox15 = nullptr;

  bool AskSaveChanges();  // false: stay open
  void ShowPreviewPicture(QWidget* control);
  void SetGroupEnabled(QGroupBox* group, bool enabled);
  bool aOkExecute();
  // Says that the connection is gone (text 1023); true when attached again
  // with the parameters read anew.
  bool Reconnect();
  void aCancelExecute();
  void TreeView1Change(QTreeWidgetItem* node);
  void ZmianaDanychKlienta();
  void AdvEdit11_OnEnterExit();
  void AdvGlowButton789_OnClick(QToolButton* button);
  void OpenLink(const QString& text);
  void ZmianaLinkow();
  void RadioButton34_OnClick();
  void CheckBox1Click();
  void CheckBox4Click();
  void CheckBox5Click();
  void btnFtpOtworzClick();
  void btnFtpZapiszClick();
  void btnFtpTestClick();
  void btnEMailOtworzClick();
  void btnEMailZapiszClick();
  void btnEMailTestClick();
  bool TestRunning() const;
  void UpdateStepButtons();
  void EditStepText(int step);
  void SetStepPosition(int step, bool atBottom);
  void LoadFunctionList();
  void MakeHeaderRow(int index);
  // Line indexes of the function list that are switches (not headings).
  QList<int> SwitchLines() const;

 protected:
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TProgramResources* res_;
  TParamValues CollectValues() const;
  void ApplyValues(const TParamValues& values);
  QWidget* ControlOf(const QString& valueKey) const;
  // The label of the form row that holds the control, also when the control
  // shares its row with others; none when it stands in no labelled row.
  QLabel* RowLabelOf(QWidget* control) const;
  // Shows text `textNumber` naming the control's field by its page and label
  // (`fallbackName` when it has none), on its page, and focuses it.
  void ShowFieldFault(QWidget* control, const QString& fallbackName, int textNumber);
  // The first edit holding a control character is shown as OK shows it
  // (text 6019); true then. Null edits are skipped.
  bool RefuseControlCharacters(std::initializer_list<QLineEdit*> edits);
  QString Text(int number) const;
  void UpdateTestButtons();
  void StartTestLog(QPlainTextEdit* memo, int first, int hyphens);
  void FailTest(const QString& message, bool beep = true);
  void TestLine(const QString& line);
  void TestStage(TNetStage stage);
  void TestFinished(bool ok, bool aborted, const QString& error);
  QString CheckMessage(const TNetCheck& check) const;
  QString ProfileFilter(int number) const;

  platform::Transaction* tr_ = nullptr;
  TParamValues loaded_;  // as read at the show: kept where the user chose nothing
  // The log of the running test, its hyphen line and the password to keep out of it.
  QPlainTextEdit* testMemo_ = nullptr;
  int testHyphens_ = 0;
  QString testSecret_;
};

extern TForm_Parameters* Form_Parameters;

}  // namespace offerdesk

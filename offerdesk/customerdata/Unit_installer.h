#pragma once
// The installer builder: the installer script written from the lab's data
// and the compiler run on it, with the database closed.
#include <QLineEdit>
#include <QString>
#include <memory>

#include "offerdesk/customerdata/installscript.h"
#include "platform/ui/form.h"

class QAction;
class QGroupBox;
class QLabel;
class QToolButton;

namespace offerdesk {

class TProgramResources;

// An edit with its label and, for file and folder fields, a browse button "...".
class TLabeledEdit : public QWidget {
  Q_OBJECT
 public:
  // The label stands left of the edit, or above it for a long caption.
  TLabeledEdit(const QString& name, const QString& labelCaption, bool browse, bool labelAbove, QWidget* parent);
  QLineEdit* Edit() const { return edit_; }
  QLabel* Label() const { return label_; }
  QToolButton* Button() const { return button_; }
  QString Text() const { return edit_->text(); }
  void SetText(const QString& t) { edit_->setText(t); }
  QString LabelCaption() const;

 Q_SIGNALS:
  void browse();

 private:
  QLabel* label_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QToolButton* button_ = nullptr;
};

// The installer builder; it works with the database closed.
class TForm_Installer : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Installer(TProgramResources* res, QWidget* parent = nullptr);
  ~TForm_Installer() override;

  QString ScriptPath;
  std::unique_ptr<TScriptLines> ScriptLines;
  bool Modified = false;

  QAction* aNew = nullptr;
  QAction* aOpen = nullptr;
  QAction* aSave = nullptr;
  QAction* aSaveAs = nullptr;
  QAction* aGenerate = nullptr;

  QLabel* Label1 = nullptr;  // the link to the compiler's web site
  QLabel* Label2 = nullptr;  // the status line
  QLabel* Image1 = nullptr;  // the program icon
  QLabel* Image2 = nullptr;  // the setup icon
  TLabeledEdit* AdvEditBtn1 = nullptr;  // the compiler
  TLabeledEdit* AdvEditBtn2 = nullptr;
  TLabeledEdit* AdvEditBtn3 = nullptr;
  TLabeledEdit* AdvEdit1 = nullptr;
  TLabeledEdit* AdvEdit2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  TLabeledEdit* AdvEditBtn4 = nullptr;
  TLabeledEdit* AdvEdit3 = nullptr;
  TLabeledEdit* AdvEditBtn5 = nullptr;
  TLabeledEdit* AdvEditBtn6 = nullptr;
  TLabeledEdit* AdvEditBtn7 = nullptr;
  TLabeledEdit* AdvEditBtn8 = nullptr;
  TLabeledEdit* AdvEditBtn9 = nullptr;
  TLabeledEdit* AdvEditBtn10 = nullptr;

  void LoadScript();
  bool SaveScript();
  void ShowScriptStatus();
  // false when the user cancelled, or chose Yes and the save did not happen.
  bool AskSaveScript();
  bool CheckInstallerFields();
  void ShowProgramIcon();
  void LoadPreviewPicture(QLabel* image, const QString& path);

  void aNewExecute();
  void aOpenExecute();
  bool aSaveExecute();
  bool aSaveAsExecute();
  void aGenerateExecute();

  // The field edit that holds a define, in the order of kInstallerDefines.
  QLineEdit* DefineEdit(int index) const;
  // The text naming a field in messages: its label, or the define's name for
  // the two unlabelled edits.
  QString FieldCaption(int index) const;

 protected:
  void FormShow() override;
  void FormActivate() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TProgramResources* res_;
  // The window's outer height (title bar and frame included) is fixed: the
  // client area gives way to the frame the window manager draws.
  void KeepOuterHeight();
  QString Text(int number) const;
  void ZmianyNaTRUE();
  void BrowseFile(TLabeledEdit* field, const QString& ext, const QString& filter);
  void BrowseFolder(TLabeledEdit* field);
  bool StartCompiler();
};

extern TForm_Installer* Form_Installer;

// The compiler link's address.
inline constexpr const char* kInstallerCompilerSite = "https://jrsoftware.org/isinfo.php";

}  // namespace offerdesk

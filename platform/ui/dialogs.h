#pragma once
// Every message box, input box, file/folder dialog, beep, link opening and
// process start goes through this one service, so tests can script answers.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// Message-box kinds, buttons and answers (the modal results forms return).
enum class MsgType { Warning, Error, Information, Confirmation, Custom };
enum MsgButton : unsigned {
  mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
  mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6,
};
enum ModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
};

struct FileDialogRequest {
  QString title;
  QString initialDir;
  QString fileName;     // proposed name
  QString filter;       // Qt filter text: "Order files (*.export);;All files (*)"
  QString defaultExt;   // without the point
  bool multiSelect = false;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // Returns one of ModalResult. `defaultButton` is one MsgButton (0: the first).
  virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgType type,
                         unsigned buttons, unsigned defaultButton) = 0;
  // false when cancelled; `value` holds the entry.
  virtual bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) = 0;
  // Empty list when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const FileDialogRequest& req) = 0;
  virtual QString SaveFile(QWidget* parent, const FileDialogRequest& req) = 0;
  virtual QString SelectFolder(QWidget* parent, const QString& title, const QString& initialDir) = 0;
  virtual void Beep() = 0;
  // Opens a link through the desktop; only http, https and mailto are opened,
  // and ftp where the caller allows it (never a file or a program).
  virtual bool OpenUrl(const QUrl& url, bool allowFtp = false) = 0;
  // Starts a program with an argument list (never a shell line), not waiting.
  virtual bool StartProcess(const QString& program, const QStringList& args, const QString& workDir) = 0;
};

// The window a box without a parent of its own goes on: the window the user
// works in, i.e. the active modal window, else the active window, else the
// topmost visible window of the program (a stay-on-top one first). Never a
// hidden window, such as the one the window system leaves active for a
// moment after a file dialog closed. `requested` wins when it is given.
QWidget* BoxParent(QWidget* requested = nullptr);

DialogService& Dialogs();
// Installs a service (tests); returns the previous one.
std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> s);

// Shortcuts used throughout the programs.
void ShowMessage(const QString& text);
int MessageDlg(const QString& text, MsgType type, unsigned buttons, unsigned defaultButton = 0);

bool IsSafeUrl(const QUrl& url, bool allowFtp = false);

// A file filter as the language files write it ("Scripts|*.iss|All files|*.*")
// in Qt's form ("Scripts (*.iss);;All files (*)"); a text without "|" is
// taken as Qt's form already.
QString VclFilterToQt(const QString& filter);

// A scripted service for tests: every call is recorded; answers are taken from
// queues, falling back to a fixed default (OK / Cancel / empty).
class ScriptedDialogs : public DialogService {
 public:
  struct Call {
    QString kind;  // "message", "input", "open", "save", "folder", "beep", "url", "process"
    QString text;
    QString caption;
    unsigned buttons = 0;
    unsigned defaultButton = 0;
    QStringList args;
  };
  QList<Call> calls;
  QList<int> messageAnswers;          // ModalResult values
  QList<std::pair<bool, QString>> inputAnswers;
  QList<QStringList> openAnswers;
  QStringList saveAnswers, folderAnswers;
  bool processResult = true;
  std::function<void(const Call&)> onCall;  // e.g. to act while a modal box is "open"

  int MessageBox(QWidget*, const QString& text, const QString& caption, MsgType, unsigned buttons,
                 unsigned defaultButton) override;
  bool InputQuery(QWidget*, const QString& caption, const QString& prompt, QString& value) override;
  QStringList OpenFiles(QWidget*, const FileDialogRequest& req) override;
  QString SaveFile(QWidget*, const FileDialogRequest& req) override;
  QString SelectFolder(QWidget*, const QString& title, const QString& initialDir) override;
  void Beep() override;
  bool OpenUrl(const QUrl& url, bool allowFtp = false) override;
  bool StartProcess(const QString& program, const QStringList& args, const QString& workDir) override;

  int Count(const QString& kind) const;
  QList<Call> Of(const QString& kind) const;

 private:
  void Record(const Call& c);
};

}  // namespace platform

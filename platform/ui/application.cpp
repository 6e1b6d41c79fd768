#include "platform/ui/application.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/termination.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

namespace platform {

namespace {

// A dialog or form that does not close when asked is closed without asking
// after this long; a main form whose close query keeps refusing (it may be
// stopping a long run first) after the longer time.
constexpr qint64 kGraceMs = 2000;
constexpr qint64 kMainGraceMs = 5000;

// Closes the program step by step on the window thread: each step closes
// the top modal dialog, or, when none is open, the main form; the nested
// loop of a closed dialog unwinds before the next step.
class OrderlyClose : public QObject {
 public:
  explicit OrderlyClose(QObject* parent) : QObject(parent) {
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
  }
  void Start() {
    if (timer_.isActive()) return;
    clock_.start();
    mainAsked_ = false;
    timer_.start();
    Step();
  }

 private:
  void Step() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      CloseModal(modal);
      return;
    }
    TForm* main = Application().MainForm();
    if (main && main->isVisible()) {
      if (!mainAsked_) {
        mainAsked_ = true;
        mainAskedAt_ = clock_.elapsed();
        main->Close();
      } else if (clock_.elapsed() - mainAskedAt_ > kMainGraceMs) {
        main->CloseWithoutQuery();
      }
      if (main->isVisible()) return;
    }
    timer_.stop();
    QCoreApplication::exit(0);
  }

  void CloseModal(QWidget* w) {
    if (w != current_) {
      current_ = w;
      askedAt_ = clock_.elapsed();
      if (auto* form = qobject_cast<TForm*>(w); form && form->IsShownModal())
        form->SetModalResult(mrCancel);
      else if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
      else
        w->close();
      return;
    }
    if (clock_.elapsed() - askedAt_ <= kGraceMs) return;
    // It refused (a close query said no): closed without asking.
    if (auto* form = qobject_cast<TForm*>(w); form && form->IsShownModal())
      form->AbortModal();
    else
      w->hide();
  }

  QTimer timer_;
  QElapsedTimer clock_;
  bool mainAsked_ = false;
  qint64 mainAskedAt_ = 0;
  QPointer<QWidget> current_;
  qint64 askedAt_ = 0;
};

OrderlyClose* Closer() {
  static QPointer<OrderlyClose> closer;
  if (!closer) closer = new OrderlyClose(QCoreApplication::instance());
  return closer;
}

// The form base and the termination handling know no application object;
// they are handed what they need from it when the program is loaded.
[[maybe_unused]] const bool kHooksRegistered = [] {
  SetDefaultTerminationAction(CloseApplicationOrderly);
  TForm::SetMainFormLookup([] { return Application().MainForm(); });
  return true;
}();

}  // namespace

void CloseApplicationOrderly(int) { Closer()->Start(); }

TApplication& TApplication::Instance() {
  static TApplication app;
  return app;
}

void TApplication::SetTitle(const QString& t) {
  title_ = t;
  // No application display name: Qt would append it to every window title
  // (" — OfferDesk"), and the titles are exactly the forms' captions.
  QCoreApplication::setApplicationName(t);
}

void TApplication::AddForm(TForm* form) { forms_ << form; }

void TApplication::RemoveForm(TForm* form) { forms_.removeAll(form); }

void TApplication::DestroyForms() {
  while (!forms_.isEmpty()) {
    QPointer<TForm> f = forms_.takeLast();
    delete f.data();
  }
}

QList<TForm*> TApplication::Forms() const {
  QList<TForm*> r;
  for (const auto& f : forms_)
    if (f) r << f.data();
  return r;
}

TForm* TApplication::MainForm() const {
  for (const auto& f : forms_)
    if (f) return f.data();
  return nullptr;
}

TForm* TApplication::FindForm(const QString& name) const {
  for (const auto& f : forms_)
    if (f && f->objectName().compare(name, Qt::CaseInsensitive) == 0) return f.data();
  return nullptr;
}

void TApplication::Clear() { forms_.clear(); }

void TApplication::HandleException(const QString& message) {
  if (policy_) {
    policy_(message);
    return;
  }
  Dialogs().MessageBox(nullptr, message, title_, MsgType::Error, mbOK, mbOK);
}


GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    TApplication::Instance().HandleException(CurrentExceptionMessage());
    return false;
  }
}

}  // namespace platform

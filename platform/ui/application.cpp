#include "platform/ui/application.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace platform {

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

QString CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Error& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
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

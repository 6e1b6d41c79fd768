#pragma once
// The application object: title, the forms created at start-up (the
// components the application owns), and the guard that applies a program's
// policy to errors that reach the event loop.
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

#include "platform/text/error.h"

namespace platform {

class TForm;

class TApplication {
 public:
  static TApplication& Instance();

  QString Title() const { return title_; }
  void SetTitle(const QString& t);

  // Registers a form created at start-up (in creation order); the first one is the main form.
  void AddForm(TForm* form);
  void RemoveForm(TForm* form);
  QList<TForm*> Forms() const;
  TForm* MainForm() const;
  TForm* FindForm(const QString& name) const;  // case-insensitive
  void Clear();                                // tests: forget every form
  // Deletes the registered forms, the last created first, since later forms
  // may refer to earlier ones while they go.
  void DestroyForms();
  // Registers a form as AddForm does and hands it back, for one-line creation.
  template <typename F>
  F* Create(F* form) {
    AddForm(form);
    return form;
  }

  // The program's policy for errors that reach the application object.
  using ErrorPolicy = std::function<void(const QString& message)>;
  void SetErrorPolicy(ErrorPolicy p) { policy_ = std::move(p); }
  void HandleException(const QString& message);

 private:
  QString title_;
  QList<QPointer<TForm>> forms_;
  ErrorPolicy policy_;
};

inline TApplication& Application() { return TApplication::Instance(); }

// QApplication whose notify() catches what a handler let escape and hands it
// to the application object's policy instead of ending the program.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// Closes the program in order: open modal dialogs first, then the main form,
// then the event loop ends. The termination handling's default action.
void CloseApplicationOrderly(int why);


}  // namespace platform

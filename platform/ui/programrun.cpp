#include "platform/ui/programrun.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/termination.h"

namespace platform {

int RunProgram(int& argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish) {
  GuardedApplication app(argc, argv);
  // SIGTERM, SIGINT and SIGHUP close the program through the main form's
  // close path (settings written, temporary folders removed).
  InstallTerminationSignals();
  try {
    start();
    if (TForm* main = Application().MainForm()) main->show();
  } catch (...) {
    Application().HandleException(CurrentExceptionMessage());
    return 1;
  }
  const int rc = app.exec();
  finish();
  return rc;
}

}  // namespace platform

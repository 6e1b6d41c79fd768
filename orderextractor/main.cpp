#include "orderextractor/Unit1.h"
#include "orderextractor/startup.h"
#include "platform/application.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  // SIGTERM, SIGINT and SIGHUP close the program through Form1's close path
  // (settings written, temporary folder removed).
  platform::InstallTerminationSignals();
  try {
    orderextractor::InitApplication();
    orderextractor::CreateForms();
    orderextractor::Form1->show();
  } catch (...) {
    platform::Application().HandleException(platform::CurrentExceptionMessage());
    return 1;
  }
  const int rc = app.exec();
  orderextractor::DestroyForms();
  return rc;
}

#include "layoutplanner/Unit1.h"
#include "layoutplanner/startup.h"
#include "platform/application.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  // SIGTERM, SIGINT and SIGHUP close the program through Form1's close path.
  platform::InstallTerminationSignals();
  try {
    layoutplanner::InitApplication();
    layoutplanner::CreateForms();
    layoutplanner::Form1->show();
  } catch (...) {
    platform::Application().HandleException(platform::CurrentExceptionMessage());
    return 1;
  }
  const int rc = app.exec();
  layoutplanner::DestroyForms();
  return rc;
}

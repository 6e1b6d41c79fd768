#include "orderextractor/Unit1.h"
#include "orderextractor/startup.h"
#include "platform/application.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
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

#include "layoutplanner/Unit1.h"

#include "platform/application.h"
#include "platform/termination.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  // SIGTERM, SIGINT and SIGHUP close the program through Form1's close path.
  platform::InstallTerminationSignals();
  platform::Application().SetTitle(QStringLiteral("LayoutPlanner"));
  auto* form1 = new layoutplanner::TForm1();
  platform::Application().AddForm(form1);
  form1->show();
  return app.exec();
}

#include "offerdesk/Unit1.h"
#include "offerdesk/startup.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/db/fbdb.h"
#include "platform/ui/termination.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  // SIGTERM, SIGINT and SIGHUP close the program through Form1's close path.
  platform::InstallTerminationSignals();
  platform::Application().SetTitle(QStringLiteral("OfferDesk"));
  offerdesk::CreateForms();
  offerdesk::Form1->show();
  // A desktop without a window manager never activates the window by itself;
  // the first activation is what opens the catalogue.
  offerdesk::Form1->activateWindow();
  int rc = 0;
  try {
    rc = app.exec();
  } catch (...) {
    platform::Dialogs().MessageBox(nullptr, platform::CurrentExceptionMessage(), platform::Application().Title(),
                                   platform::MsgType::Error, platform::mbOK, platform::mbOK);
  }
  offerdesk::DestroyForms();
  platform::ShutdownFirebirdClient();
  return rc;
}

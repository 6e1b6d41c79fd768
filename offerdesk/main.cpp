#include "offerdesk/Unit1.h"

#include "platform/application.h"

int main(int argc, char** argv) {
  platform::GuardedApplication app(argc, argv);
  platform::Application().SetTitle(QStringLiteral("OfferDesk"));
  auto* form1 = new offerdesk::TForm1();
  platform::Application().AddForm(form1);
  form1->show();
  return app.exec();
}

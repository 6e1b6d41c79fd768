/*
 * Builds the mock-up form, which is never shown: a stacked page control holding four empty, named
 * pages, with tsKreatory as the current page. The page control can be placed in another window and
 * brought back with GiveBackPageControl, which makes this form its parent again and resizes it to
 * fill the whole form.
 */
#include "offerdesk/Unit_interface2.h"

#include <QStackedWidget>

namespace offerdesk {

TForm_Interface2* Form_Interface2 = nullptr;

TForm_Interface2::TForm_Interface2(QWidget* parent) : platform::TForm(QStringLiteral("Form_Interface2"), 0, parent) {
  Form_Interface2 = this;
  resize(921, 613);
  AdvPageControl1 = new QStackedWidget(this);
  AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
  // Each page is created under the stacked widget, given its object name so it can be found by
  // name, and appended; the order of the calls fixes the page indexes at 0 to 3.
  auto page = [&](const char* name) {
    auto* w = new QWidget(AdvPageControl1);
    w->setObjectName(QString::fromLatin1(name));
    AdvPageControl1->addWidget(w);
    return w;
  };
  tsOknoGlowne = page("tsOknoGlowne");
  tsOknoDialog = page("tsOknoDialog");
  tsKreatory = page("tsKreatory");
  tsOProgramie = page("tsOProgramie");
  AdvPageControl1->setCurrentWidget(tsKreatory);
}

TForm_Interface2::~TForm_Interface2() {
  if (Form_Interface2 == this) Form_Interface2 = nullptr;
}

void TForm_Interface2::GiveBackPageControl() {
  AdvPageControl1->setParent(this);
  // Sized to fill the form's whole client area, whatever size it had while it sat in another
  // window.
  AdvPageControl1->setGeometry(rect());
}

int TForm_Interface2::CurrentStyleIndex() const { return 0; }
void TForm_Interface2::AdvSmoothPanel26_OnMouseLeave(QWidget*) {}
const QList<QObject*>& TForm_Interface2::LookComponents() const {
  static const QList<QObject*> none;
  return none;
}
QObject* TForm_Interface2::FindPreviewComponent(const QString&) const { return nullptr; }

void InitPreview(TForm_Interface2*, const QString&) {}
void ReleasePreview(TForm_Interface2*) {}
QString LookKeyOf(TForm_Interface2*, QObject*) { return {}; }
QString ComponentClassName(const QObject*) { return {}; }
void ApplyLookToPreview(TForm_Interface2*, common::TIniStrings&) {}
void ApplyBaseStyleToPreview(TForm_Interface2*, int) {}
void ReadLookFromPreview(TForm_Interface2*, const common::TIniStrings&, common::TIniStrings&) {}

}  // namespace offerdesk

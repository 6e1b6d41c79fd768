// Shows the look preview's four pages in a plain window, for looking at them
// as a user would: a page list on the left, the pages on the right, the key
// of the clicked element below. Arguments: [style] [--shots folder].
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/IniStrings.h"
#include "offerdesk/look/Unit_interface2.h"
#include "offerdesk/look/lookapply.h"
#include "offerdesk/look/lookpreview.h"

using namespace offerdesk;

namespace {

// Keeps the preview's page control filling this widget on every resize, but only while the page
// control is still a child of it.
class Host : public QWidget {
 public:
  QWidget* frame = nullptr;
  void resizeEvent(QResizeEvent*) override {
    if (Form_Interface2 && Form_Interface2->AdvPageControl1->parentWidget() == this)
      Form_Interface2->AdvPageControl1->setGeometry(rect());
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int style = 0;
  QString shots;
  // Any argument other than "--shots folder" is read as the style number; a non-number reads as 0,
  // and the last one wins.
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("--shots") && i + 1 < argc) shots = QString::fromLocal8Bit(argv[++i]);
    else style = a.toInt();
  }
  auto* form = new TForm_Interface2();
  QWidget window;
  window.setWindowTitle(QStringLiteral("Look preview"));
  auto* pagesList = new QListWidget;
  pagesList->addItems({QStringLiteral("Main window"), QStringLiteral("Dialog windows"), QStringLiteral("Wizards"),
                       QStringLiteral("About the program")});
  pagesList->setFixedWidth(180);
  auto* host = new Host;
  auto* status = new QLabel(QStringLiteral("Nothing selected"));
  auto* frame = new QWidget(host);
  // The outline is drawn over the selected element, so it lets clicks pass through to the preview
  // underneath.
  frame->setAttribute(Qt::WA_TransparentForMouseEvents);
  frame->setStyleSheet(QStringLiteral("border: 2px solid #2060ff;"));
  frame->hide();
  auto* right = new QVBoxLayout;
  right->addWidget(host, 1);
  right->addWidget(status);
  auto* lay = new QHBoxLayout(&window);
  lay->addWidget(pagesList);
  lay->addLayout(right, 1);
  form->AdvPageControl1->setParent(host);
  // Lowered so the outline frame, a sibling inside the host, stays painted above the pages.
  form->AdvPageControl1->lower();
  // Shows the clicked object's name and key, then outlines it 2 pixels beyond each side: a widget
  // at (10, 20) sized 100 x 30 gets a frame at (8, 18) sized 104 x 34.
  form->SelectObject = [&](QObject* o) {
    status->setText(o ? QStringLiteral("Selected: ") + o->objectName() + QStringLiteral("  key ") + LookKeyOf(form, o)
                      : QStringLiteral("Nothing selected"));
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) {
      frame->hide();
      return;
    }
    const QPoint at = w->mapTo(host, QPoint(0, 0));
    frame->setGeometry(QRect(at, w->size()).adjusted(-2, -2, 2, 2));
    frame->show();
    frame->raise();
  };
  form->ShowSelectionHandles = form->SelectObject;
  // Switching pages clears the selection, since the outline would belong to a widget on the page
  // just left.
  QObject::connect(pagesList, &QListWidget::currentRowChanged, [&](int r) {
    form->AdvPageControl1->setCurrentIndex(r);
    form->SelectObject(nullptr);
  });
  InitPreview(form, QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"));
  ApplyBaseStyleToPreview(form, style);
  // These values are applied after the base style, so they act on the already styled pages.
  common::TIniStrings values;
  values.SetText(QStringLiteral(
      "[TLabel7]\nFont=Tahoma;8;1;000000;1\n[TThumbPanelFillNORM]\nWidth=200\nHeight=220\n"
      "[TAdvOfficeComboBox0]\nFont=Tahoma;10;0;000000;1\n[THTMLabel1]\nFont=Tahoma;10;0;000000;1\n"
      "[TAdvPanel5]\nAlign=alBottom\nBevelInner=bvNone\nBevelOuter=bvNone\nBorderColor=808080\nBorderShadow=false\n"
      "BorderWidth=0\nColor=FFFFFF\nColorTo=D5D1C9\nColorMirror=D5D1C9\nColorMirrorTo=FFFFFF\n"
      "GradientDirection=gdVertical\nHeight=37\n"));
  ApplyLookToPreview(form, values);
  form->AdvSmoothPanel26_OnMouseLeave(form->AdvSmoothPanel2);
  form->AdvSmoothPanel26_OnMouseLeave(form->AdvSmoothPanel6);
  // Emits currentRowChanged, which shows the first page and clears the selection.
  pagesList->setCurrentRow(0);
  window.resize(1400, 900);
  window.show();
  if (!shots.isEmpty()) {
    // The delay lets the window appear first; processEvents paints each page before it is grabbed
    // into page0.png to page3.png, then the program quits.
    QTimer::singleShot(500, [&] {
      QDir().mkpath(shots);
      for (int i = 0; i < 4; ++i) {
        pagesList->setCurrentRow(i);
        QApplication::processEvents();
        window.grab().save(shots + QStringLiteral("/page%1.png").arg(i));
      }
      app.quit();
    });
  }
  return app.exec();
}

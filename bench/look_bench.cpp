// Shows the look editor on a catalogue whose INTERFEJS holds the built-in
// defaults, a base style and 200 further rows (loading, applying to the
// preview and reading back included) and prints the time to the painted
// window, then the time of a base-style change, then the time from the
// main window's show request to the first frame painted of the editor's
// window as the user gets it (modal, through the event loop). With DISPLAY
// set the windows go to that X server (run it under a window manager);
// without one they are drawn off screen.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/offerdesk_bench.h"
#include "offerdesk/Unit1.h"
#include "offerdesk/resources.h"
#include "offerdesk/look/Unit_interface.h"
#include "offerdesk/look/lookstore.h"
#include "offerdesk/startup.h"
#include "platform/db/fbdb.h"

namespace {

void Fill(const QString& path) {
  platform::Database db;
  db.SetDatabaseName(path);
  db.Open();
  platform::Transaction tr(&db);
  platform::Query q(&tr);
  q.SetSQL("insert into INTERFEJS (KLASA, NAZWA, WART, TYP) values (:K, :N, :W, :T)");
  auto row = [&](const QString& k, const QString& n, const QString& w, const QString& t) {
    q.ParamByName("K").SetString(k);
    q.ParamByName("N").SetString(n);
    q.ParamByName("W").SetString(w);
    q.ParamByName("T").SetString(t);
    q.ExecSQL();
  };
  for (const auto& d : offerdesk::LookDefaultRows()) row(d.Key, d.Name, d.Value, d.Type);
  row("Basic", "BasedOnStyleIdx", "4", "Integer");
  row("Basic", "BasedOnStyleName", "Office 2007 Luna", "string");
  // 200 rows more: colours, sizes, fonts and switches of keys the preview carries and of others.
  const char* keys[] = {"TAdvPanel3", "TAdvGlassButton0", "TThumbPage", "TLabel1", "TShape1",
                        "TAdvSmoothTabPage0", "TAdvOfficePagerOfficeStyler1", "TExtra"};
  for (int i = 0; i < 200; ++i) {
    const QString k = QString::fromLatin1(keys[i % 8]) + (i % 8 == 7 ? QString::number(i) : QString());
    switch (i % 4) {
      case 0: row(k, "Color", QString("%1").arg((i * 2654435761u) & 0xFFFFFF, 6, 16, QChar('0')).toUpper(), "TColor"); break;
      case 1: row(k, "Width" + QString::number(i), QString::number(i), "Integer"); break;
      case 2: row(k, "Font", "Tahoma;9;1;000080;1", "TFont"); break;
      default: row(k, "Visible" + QString::number(i), "true", "Boolean"); break;
    }
  }
  tr.Commit();
}

// Ends the modal showing once the window's first frame is painted: the
// window's own paint comes first in a paint pass, its children and the flush
// to the screen follow within the same pass, so the frame is complete when
// the event posted from that first paint is handled.
class FirstFrame : public QObject {
 public:
  FirstFrame(QWidget* window, const QElapsedTimer& since) : window_(window), since_(since) {
    window_->installEventFilter(this);
  }
  ~FirstFrame() override { window_->removeEventFilter(this); }
  double ms = -1;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == window_ && e->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QTimer::singleShot(0, window_, [this] {
        ms = since_.nsecsElapsed() / 1e6;
        offerdesk::Form_Interface->LookModified = false;
        offerdesk::Form_Interface->close();
      });
    }
    return false;
  }

 private:
  QWidget* window_;
  const QElapsedTimer& since_;
  bool seen_ = false;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  const QString path = NewBenchCatalogue(home);
  Fill(path);

  offerdesk::CreateForms();
  offerdesk::TForm1* f = offerdesk::Form1;
  f->Resources().DatabasePath = path;
  f->ConnectDatabase();
  offerdesk::TForm_Interface* e = offerdesk::Form_Interface;

  // From the show request (the main window's action) to the first painted
  // frame, the modal loop, the window manager's mapping and every child
  // painted included.
  std::vector<double> frames;
  for (int run = 0; run < 7; ++run) {
    QElapsedTimer t;
    FirstFrame watch(e, t);
    t.start();
    f->aInterfaceExecute();
    frames.push_back(watch.ms);
    QApplication::processEvents();
  }
  std::vector<double> shows, styles;
  for (int run = 0; run < 7; ++run) {
    QElapsedTimer t;
    t.start();
    e->show();
    e->repaint();
    QApplication::processEvents();
    shows.push_back(t.nsecsElapsed() / 1e6);

    e->AdvOfficeComboBox1->setCurrentIndex((run % 18) + 1);
    t.restart();
    e->AdvOfficeComboBox1CloseUp();
    e->repaint();
    QApplication::processEvents();
    styles.push_back(t.nsecsElapsed() / 1e6);

    e->LookModified = false;
    e->close();
    QApplication::processEvents();
  }
  std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("look editor, show request to first painted frame: median %.1f ms, first %.1f ms (target <= 300 ms)\n",
              Median(frames), frames.front());
  std::printf("look editor shown (defaults + 200 rows, applied and read back): median %.1f ms, first %.1f ms\n",
              Median(shows), shows.front());
  std::printf("base style change: median %.1f ms, first %.1f ms\n", Median(styles), styles.front());
  f->Resources().IBDatabase1->Close();
  offerdesk::DestroyForms();
  return 0;
}

// Album template text benchmark: saving and reopening templates with many
// cover photos (each photo is one key line of section Okladka). The time per
// photo must stay flat as the count grows: a doubling of the count that
// doubles the time per photo means a quadratic step somewhere.
//
//   albumparams_bench [--photos 250,500,1000,2000,4000] [--runs 5]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

#include "offerdesk/album/albumparams.h"

namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    work();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QList<int> counts = {250, 500, 1000, 2000, 4000};
  int runs = 5;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == "--photos") {
      counts.clear();
      for (const QString& c : args[i + 1].split(',')) counts << c.toInt();
    } else if (args[i] == "--runs") {
      runs = std::max(1, args[i + 1].toInt());
    }
  }

  std::printf("%8s %12s %14s %12s %14s\n", "photos", "save ms", "save us/photo", "load ms", "load us/photo");
  for (int n : counts) {
    offerdesk::TAlbumParams p = offerdesk::LoadParams(QString(), 300, 300);
    p.HasCover = true;
    p.Photos.clear();
    for (int i = 0; i < n; ++i) p.Photos.append({i % 100 - 50, i % 70 - 35, 40 + i % 30, 30 + i % 20});
    QString text;
    const double save = MedianMs(runs, [&] { text = offerdesk::SaveParams(p); });
    // The reader stops at its photo limit; the keys beyond it are still scanned past.
    const double load = MedianMs(runs, [&] { (void)offerdesk::LoadParams(text, 300, 300); });
    std::printf("%8d %12.2f %14.2f %12.2f %14.2f\n", n, save, save * 1000 / n, load, load * 1000 / n);
  }
  return 0;
}

// Album import benchmark: a generated album of N sheets with M objects each
// (photos with frame, mask, effect and shadow, texts, cliparts, calendars,
// two-sided backgrounds) read through the private copy and converted,
// without rendering.
//
//   albumimport_bench [--sheets 100] [--objects 10] [--runs 5] [--keep path.fol2]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "layoutplanner/albumimport/albumimport.h"
#include "support/albumfile.h"

using namespace layoutplanner;

namespace {

// Builds the album that gets written to disk. It sets fixed album parameters, then gives each
// sheet a layout code and a two-sided background, and adds `objects` objects per sheet whose types
// cycle through kTypes.
testsupport::AlbumSpec GeneratedAlbum(int sheets, int objects) {
  testsupport::AlbumSpec a;
  a.params = {{"album", "dpi", "300"},        {"album", "dubel", "T"},          {"strona", "szer", "210"},
              {"strona", "wys", "297"},       {"okladka", "okladka", "T"},      {"okladka", "rodzaj", "FOTO"},
              {"okladka", "grzbietszer", "12,5"}, {"okladka", "szer", "215"},   {"okladka", "wys", "303"},
              {"album", "ALModel", "FEDN41"}};
  const QString base = QStringLiteral("C:\\ProgramData\\Vantor\\nv2\\");
  // FOTKA is listed twice, so with o % 5 two of every five objects are photos; for objects = 10
  // these are indices 0, 4, 5 and 9.
  static const char* kTypes[] = {"FOTKA", "TEKST", "KLIPART", "KALENDARZ", "FOTKA"};
  for (int s = 0; s < sheets; ++s) {
    // Sheet 1 gets "LX", the last sheet "XR" and every other sheet "CC". With sheets = 2, sheet 1
    // is both, and the first test wins, so it gets "LX".
    const QString uklad = s == 1 ? "LX" : s == sheets - 1 ? "XR" : "CC";
    a.sheets.append({s + 1, s, uklad,
                     "SZYK=LR\r\nTyp1=FOTKA\r\nPlik1=" + base + "Themes\\Wesele\\tlo" + QString::number(s) +
                         ".jpg\r\nKadr1=0;0;100;100\r\nTyp2=KOLOR\r\nKolorA2=FFEEDDCC\r\nKolorB2=FF000000\r\nGradKat2=90"});
    for (int o = 0; o < objects; ++o) {
      const QString type = QLatin1String(kTypes[o % 5]);
      QString params, plik;
      if (type == "FOTKA")
        params = "Ramka=" + base + "Frames\\Zlote\\r" + QString::number(o) + ".png\r\nMaska=" + base +
                 "Masks\\owal.png\r\nEfekt=" + base + "Effects\\sepia.png\r\nCien=5;5;80;000000";
      else if (type == "TEKST")
        params = "Tekst=Ala ma kota\r\nFont=Arial;12;1;000000;238\r\nAlign=1\r\nFontKolorA=FF000000\r\nCien=";
      else if (type == "KLIPART")
        plik = base + "Cliparts\\Kwiaty\\roza.png";
      else
        plik = base + "Calendars\\2027\\styczen.png", params = "CalendarType=1";
      // The numeric fields are derived from o: for o = 3 they are 250, 203.5, 800, 600, 3 and 90.
      a.objects.append({s + 1, o, type, 100.0 + o * 50, 200.5 + o, 800, 600, o % 7, 90, plik, params});
    }
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int sheets = 100, objects = 10, runs = 5;
  QString keep;
  // Flags are read in pairs, so a trailing flag without a value is ignored and an unknown flag is
  // skipped together with its value; atoi turns a non-number into 0.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--sheets")) sheets = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--objects")) objects = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--keep")) keep = QString::fromLocal8Bit(argv[i + 1]);
  }
  // The temporary folder is removed on exit, which is why --keep copies the file out beforehand.
  QTemporaryDir dir;
  const QString path = dir.filePath("album.fol2");
  testsupport::WriteAlbumFile(path, GeneratedAlbum(sheets, objects));
  if (!keep.isEmpty()) QFile::copy(path, keep);
  std::vector<double> ms;
  int layouts = 0;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    // Each run parses the same file from scratch, and only the last run's layout count is kept for
    // the report.
    TImportResult result = ImportAlbumFile(path, {});
    ms.push_back(t.nsecsElapsed() / 1e6);
    layouts = static_cast<int>(result.Layouts.size());
  }
  // Once sorted, ms[size / 2] is the median, the third fastest of 5 runs, and front() is the best
  // run.
  std::sort(ms.begin(), ms.end());
  std::printf("album import: %d sheets, %d objects, %d layouts: median %.1f ms, best %.1f ms (target <= 1000 ms)\n",
              sheets, sheets * objects, layouts, ms[ms.size() / 2], ms.front());
  return 0;
}

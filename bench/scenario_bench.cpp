// Scenario file benchmark: a generated scenario of N layouts with M objects
// each (photos, texts, cliparts and calendars with their usual values and a
// two-sided background), loaded and saved again as the editor does it.
//
//   scenario_bench [--layouts 100] [--objects 10] [--runs 20]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "layoutplanner/scenario/scenario.h"
#include "platform/text/textfile.h"

using namespace layoutplanner;

namespace {

// Four %f fields: x follows i % 40 from 3.5 and y follows i % 30 from 7.25; the height 31/3 prints
// as 10.333333, so the reader must parse long decimals. For i = 45:
// "8.500000;22.250000;22.125000;10.333333".
QString Rect(int i) {
  return QString::asprintf("%f;%f;%f;%f", 3.5 + i % 40, 7.25 + i % 30, 22.125, 31.0 / 3.0);
}

// Builds the whole file as one string. Object types cycle through kTypes by o % 4, and each type
// gets its own child elements.
QString GeneratedScenario(int layouts, int objects) {
  static const char* kTypes[] = {"FOTKA", "TEKST", "KLIPART", "KALENDARZ"};
  // The declared utf-16 matches the encoding used when writing at 523. The Info block mixes
  // non-ASCII letters with a character reference and a raw newline inside Desc.
  QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<Scenario ALModel=\"ABCD45\"><Info>"
                             "<Name>Wesele – Zażółć</Name><Desc>Linia 1&#13;\nLinia 2</Desc>"
                             "<IPColor>0000002B</IPColor></Info>");
  s += QString::asprintf("<Group Count=\"%d\" CountA=\"1\" CountC=\"1\" MinA=\"1\" MinC=\"1\">", layouts);
  for (int l = 0; l < layouts; ++l) {
    // The width 4961 + l differs per layout, so no two Layout elements are identical.
    s += QString::asprintf("<Layout ArkuszSzer=\"%d\" ArkuszWys=\"3508\" PLModel=\"ID66\" PhotoCount=\"%d\">",
                           4961 + l, objects);
    for (int o = 0; o < objects; ++o) {
      const char* type = kTypes[o % 4];
      s += QStringLiteral("<Object><Type>") + QLatin1String(type) + QStringLiteral("</Type><Rect>") + Rect(o + l) +
           QStringLiteral("</Rect><Rotare>") + QString::number(o % 7) + QStringLiteral("</Rotare><Opacity>90</Opacity>");
      if (o % 4 == 0)
        s += QStringLiteral("<Ramka>Standard:2;FFFFFFFF</Ramka><Maska>Owal.png</Maska><Efekt>Stare\\efekt 1.png</Efekt>");
      if (o % 4 == 1)
        s += QStringLiteral("<Font>Tahoma;12;0;000000;238</Font><Align>1</Align><FontKolorA>000000FF</FontKolorA>");
      if (o % 4 >= 2) s += QStringLiteral("<File>Kwiaty\\roza.png</File>");
      s += QStringLiteral("<Cien>NoShadow</Cien></Object>");
    }
    s += QStringLiteral("<Background><SZYK>LR</SZYK><Typ1>FOTKA</Typ1><Plik1>Wesele\\tlo.jpg</Plik1><Kadr1>") +
         Rect(l) + QStringLiteral("</Kadr1><Typ2>KOLOR</Typ2><KolorA2>FFEEDDFF</KolorA2><KolorB2>112233FF</KolorB2>"
                                  "<GradKat2>45</GradKat2></Background></Layout>");
  }
  s += QStringLiteral("</Group></Scenario>\r\n");
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int layouts = 100, objects = 10, runs = 20;
  // Arguments are read in name/value pairs. An unknown name is skipped together with its value,
  // and an odd argument at the end is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--layouts")) layouts = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--objects")) objects = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("Bench.ABCD45.scenar");
  // Written once as UTF-16LE with a byte order mark. If the write fails, the benchmark exits with
  // 1.
  const QByteArray bytes = platform::EncodeText(GeneratedScenario(layouts, objects), platform::TextEncoding::Utf16LeBom);
  if (!platform::WriteFileAtomic(path, bytes)) return 1;

  std::vector<double> load, save;
  // Each run loads into a fresh document and saves back over the same file, so later runs load
  // what the previous save wrote. Exit codes 2 and 3 mark a failed load or save.
  for (int r = 0; r < runs; ++r) {
    TXmlDocument doc;
    TScenarioNodes nodes;
    QElapsedTimer t;
    t.start();
    if (!LoadScenarioDocument(doc, path, nodes, nullptr)) return 2;
    load.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    if (!doc.SaveToFile(path)) return 3;
    save.push_back(t.nsecsElapsed() / 1e6);
  }
  // For an even count this takes the upper middle element: with 20 runs, index 10 of the sorted
  // times.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("scenario: %d layouts x %d objects, %lld bytes\n", layouts, objects, static_cast<long long>(bytes.size()));
  std::printf("load  median %.2f ms  (min %.2f)\n", median(load), *std::min_element(load.begin(), load.end()));
  std::printf("save  median %.2f ms  (min %.2f)\n", median(save), *std::min_element(save.begin(), save.end()));
  // The sum of the two medians, not the median of per-run sums.
  std::printf("load + save median %.2f ms (target <= 50 ms)\n", median(load) + median(save));
  return 0;
}

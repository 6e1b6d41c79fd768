// Writes the seeds the order-file fuzz target starts from: small orders with
// JPEG and PNG pages, stored resolutions and a few damaged records, as the
// target reads them (a flag byte, then the decoded container).
// Usage: make_fuzz_seeds <folder>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "support/exportwriter.h"

using namespace exportwriter;

namespace {

// A page whose fields are all computed (no raw field texts).
Page Computed(const QByteArray& name, const QByteArray& picture, int seed) {
  Page p;
  p.Name = name;
  p.Picture = picture;
  p.Seed = seed;
  return p;
}

bool Write(const QString& dir, const QString& name, char flags, const QByteArray& container) {
  QFile f(dir + u'/' + name);
  return f.open(QIODevice::WriteOnly) && f.write(QByteArray(1, flags) + container) == container.size() + 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);

  const QByteArray jpeg = EncodePicture(PatternImage(24, 16), "JPEG", 80);
  const QByteArray png = EncodePicture(PatternImage(12, 20, true), "PNG");
  Order plain;
  plain.Pages = {Computed("page001.jpg", jpeg, 2), Computed("page002.png", png, 0)};

  Order resolutions;
  resolutions.Identifier = "ORDER-7";
  resolutions.Pages = {Computed("a.jpg", WithJfifDensity(jpeg, 1, 300, 300), 1),
                       Computed("b.jpg", WithExifResolution(jpeg, 600, 2, 300, 1, 2, true), 0),
                       Computed("c.png", WithPngPhys(png, 11811, 11811, 1), 3)};

  Order damaged = plain;
  damaged.Pages[0].LengthField = QByteArray("99999999");
  damaged.Pages[1].NameField = QByteArray("../up.png");
  damaged.CountField = QByteArray("  5");

  bool ok = true;
  for (const char flags : {0, 1}) {
    const QString suffix = flags ? QStringLiteral("-preview") : QString();
    ok = ok && Write(dir, "plain" + suffix, flags, Container(plain));
    ok = ok && Write(dir, "resolutions" + suffix, flags, Container(resolutions));
  }
  ok = ok && Write(dir, QStringLiteral("damaged"), 0, Container(damaged));
  // One seed as the stored text, with the fill characters of the outer layer.
  ok = ok && Write(dir, QStringLiteral("text"), 2, FileText(plain));
  if (!ok) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// FTP and e-mail profile files: what a file read gives, written again and
// read back, gives the same value for every name.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzzsupport.h"
#include "offerdesk/settings/profilefile.h"

using namespace offerdesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  const QString in = dir.filePath(QStringLiteral("in.prof")), out = dir.filePath(QStringLiteral("out.prof"));
  {
    QFile f(in);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  QStringList lines;
  FUZZ_CHECK(ReadProfileFile(in, lines, nullptr));
  // The names the dialog reads, and every name the file holds.
  QStringList names{QStringLiteral("Host"), QStringLiteral("Port"), QStringLiteral("User"), QStringLiteral("Pass"),
                    QStringLiteral("Dir"),  QStringLiteral("Pasv"), QStringLiteral("SSL"),  QStringLiteral("Email")};
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0) names << line.left(eq);
  }
  TProfileValues values;
  for (const QString& n : names) values.append({n, ProfileValue(lines, n)});
  FUZZ_CHECK(WriteProfileFile(out, values, true, nullptr));
  QStringList back;
  FUZZ_CHECK(ReadProfileFile(out, back, nullptr));
  for (const QString& n : names) FUZZ_CHECK(ProfileValue(back, n) == ProfileValue(lines, n));
  return 0;
}

// FTP and e-mail profile files: what a file read gives, written again and
// read back, gives the same value for every name; a value is written only
// when it is one line, so it can never give another name a value.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fuzzsupport.h"
#include "offerdesk/settings/paramkeys.h"
#include "offerdesk/settings/profilefile.h"
#include "platform/text/textfile.h"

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
  // (A name with a lone surrogate has no UTF-8 form: written, it would turn
  // into another name, so it is not handed to the writer.)
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && QStringView(line).left(eq).isValidUtf16()) names << line.left(eq);
  }
  TProfileValues values;
  bool oneLine = true;
  for (const QString& n : names) {
    values.append({n, ProfileValue(lines, n)});
    oneLine = oneLine && IsOneLineText(values.last().second);
  }
  // A value read with a control character in it (a tab, say) is not
  // written back: Save refuses it as the dialog's OK does.
  QFile::remove(out);
  FUZZ_CHECK(WriteProfileFile(out, values, true, nullptr) == oneLine);
  QStringList back;
  if (oneLine) {
    FUZZ_CHECK(ReadProfileFile(out, back, nullptr));
    for (const QString& n : names) {
      const QString value = ProfileValue(lines, n);
      if (QStringView(value).isValidUtf16()) FUZZ_CHECK(ProfileValue(back, n) == value);
    }
  } else {
    FUZZ_CHECK(!QFile::exists(out));
  }

  // The whole input as one value, as a pasted text would be: it is written
  // only when it is one line, and then it comes back whole and no other
  // name gains or loses a value.
  const QString pasted = platform::DecodeText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  const TProfileValues one = {{QStringLiteral("host"), QStringLiteral("h")},
                              {QStringLiteral("dir"), pasted},
                              {QStringLiteral("pass"), QStringLiteral("p")}};
  QFile::remove(out);
  const bool written = WriteProfileFile(out, one, true, nullptr);
  FUZZ_CHECK(written == IsOneLineText(pasted));
  if (written) {
    FUZZ_CHECK(ReadProfileFile(out, back, nullptr));
    // (A lone surrogate has no UTF-8 form; it comes back as the encoder writes it.)
    if (QStringView(pasted).isValidUtf16()) FUZZ_CHECK(ProfileValue(back, QStringLiteral("dir")) == pasted);
    FUZZ_CHECK(ProfileValue(back, QStringLiteral("host")) == QLatin1String("h"));
    FUZZ_CHECK(ProfileValue(back, QStringLiteral("pass")) == QLatin1String("p"));
    FUZZ_CHECK(back.size() == (pasted.isEmpty() ? 2 : 3));
  } else {
    FUZZ_CHECK(!QFile::exists(out));
  }
  return 0;
}

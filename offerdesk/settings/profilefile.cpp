/*
 * Reads profile files into lines for case-insensitive lookup and writes them through QSaveFile. A
 * write either replaces the whole file or leaves the old one in place, and it refuses any value
 * that would break the name=value line format.
 */
#include "offerdesk/settings/profilefile.h"

#include <QFile>
#include <QSaveFile>

#include "offerdesk/settings/paramkeys.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

namespace offerdesk {

bool ReadProfileFile(const QString& path, QStringList& lines, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    if (error) *error = f.errorString();
    return false;
  }
  // DecodeText chooses the encoding as the header describes, and the lines are split before any
  // name is looked up.
  lines = platform::SplitLines(platform::DecodeText(bytes));
  return true;
}

QString ProfileValue(const QStringList& lines, const QString& name) {
  for (const QString& line : lines) {
    // Lines without "=" are skipped. For "Host=a=b" the name is "Host" and the value is "a=b".
    const qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}

bool WriteProfileFile(const QString& path, const TProfileValues& values, bool ownerOnly, QString* error) {
  QStringList lines;
  for (const auto& [name, value] : values) {
    // Leaving out empty values loses nothing, because ProfileValue returns empty for a missing
    // name too.
    if (value.isEmpty()) continue;
    if (!IsOneLineText(value)) {
      if (error) *error = QStringLiteral("The value of \"%1\" holds a line break or another control character.").arg(name);
      return false;
    }
    lines << name + u'=' + value;
  }
  // Checked before QSaveFile runs, so a read-only target gets its own message and no temporary
  // file is made.
  if (platform::IsWriteProtected(path)) {
    if (error) *error = QStringLiteral("The file is read-only.");
    return false;
  }
  const QByteArray bytes = platform::EncodeText(platform::JoinLinesCRLF(lines), platform::TextEncoding::Utf8Bom);
  QSaveFile f(path);
  bool ok = f.open(QIODevice::WriteOnly);
  // The new file is private before anything is written into it.
  if (ok && ownerOnly) ok = f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A short write counts as a failure. Without a commit, QSaveFile discards its temporary file and
  // the old file stays as it was.
  ok = ok && f.write(bytes) == bytes.size();
  ok = ok && f.commit();
  if (!ok && error) *error = f.errorString();
  return ok;
}

}  // namespace offerdesk

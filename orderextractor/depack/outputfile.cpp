#include "orderextractor/depack/outputfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orderextractor {

TOutputFile::TOutputFile(const QString& path)
    : path_(path),
      // A hidden name beside the output, never resolved through a link of
      // that name.
      temp_(QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName() +
            QStringLiteral(".XXXXXX")) {
  temp_.setAutoRemove(true);
}

bool TOutputFile::Open(QString* reason) {
  if (temp_.open()) return true;
  if (reason) *reason = temp_.errorString();
  return false;
}

bool TOutputFile::Commit(QString* reason) {
  const auto fail = [&](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  if (temp_.isOpen()) {
    if (!temp_.flush()) return fail(temp_.errorString());
    // On disk before the rename, so a crash leaves the old file or the new
    // one under the name, never an empty one.
    if (::fsync(temp_.handle()) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    temp_.close();
  }
  const QByteArray tempName = QFile::encodeName(temp_.fileName());
  // A temporary file is private to its owner; the output gets the
  // permissions of any other file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::chmod(tempName.constData(), 0666 & ~mask) != 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
  if (::rename(tempName.constData(), QFile::encodeName(path_).constData()) != 0)
    return fail(QString::fromLocal8Bit(std::strerror(errno)));
  temp_.setAutoRemove(false);
  return true;
}

}  // namespace orderextractor

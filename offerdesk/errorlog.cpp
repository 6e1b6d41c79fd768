#include "offerdesk/errorlog.h"

#include "platform/text/textfile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace offerdesk {

namespace {
TErrorLog::Clock& ClockOverride() {
  static TErrorLog::Clock c;
  return c;
}
QTime Now() { return ClockOverride() ? ClockOverride()() : QTime::currentTime(); }

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* p = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= n;
  }
  return true;
}
}  // namespace

TErrorLog::~TErrorLog() { Close(); }

void TErrorLog::SetClockForTests(Clock clock) { ClockOverride() = std::move(clock); }

bool TErrorLog::Open(const QString& path, QString* error) {
  Close();
  const QByteArray native = QFile::encodeName(path);
  // Not O_TRUNC: emptying before the lock is held would wipe the log of a
  // copy of the program that is already running.
  const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (error) *error = QStringLiteral("The file is in use by another process.");
    ::close(fd);
    return false;
  }
  if (::ftruncate(fd, 0) != 0) {
    if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return false;
  }
  fd_ = fd;
  path_ = path;
  return true;
}

void TErrorLog::Close() {
  if (fd_ >= 0) {
    ::close(fd_);  // releases the lock
    fd_ = -1;
  }
  path_.clear();
}

QByteArray TErrorLog::FormatEntry(const QTime& time, const QString& tag, const QString& message) {
  const QString line1 = time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" [") + tag + u']';
  const QString line2 = QString(9, u' ') + message;
  return platform::ToWindows1250(line1) + '\n' + platform::ToWindows1250(line2) + '\n';
}

void TErrorLog::Write(const QString& tag, const QString& message) {
  if (fd_ < 0) return;
  // A log that cannot be written must not take the program down with it.
  WriteAll(fd_, FormatEntry(Now(), tag, message));
}

}  // namespace offerdesk

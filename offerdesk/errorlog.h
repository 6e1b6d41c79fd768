#pragma once
// The program's error log: one file held open for the whole run, every entry
// written at once (no buffering), so the log survives a crash.
//
// Entry format, each line ended by a single LF, text in Windows-1250:
//   HH:NN:SS [tag]
//            message
#include <QString>
#include <QTime>
#include <functional>

namespace offerdesk {

class TErrorLog {
 public:
  TErrorLog() = default;
  ~TErrorLog();
  TErrorLog(const TErrorLog&) = delete;
  TErrorLog& operator=(const TErrorLog&) = delete;

  // Opens `path` for the run and empties it. The file is locked first and
  // emptied only after the lock is held, so a second running copy of the
  // program gets false and leaves the first copy's log intact.
  bool Open(const QString& path, QString* error = nullptr);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  const QString& Path() const { return path_; }

  // Writes one entry; does nothing when the file is not open.
  void Write(const QString& tag, const QString& message);

  // The bytes of one entry as they go to the file.
  static QByteArray FormatEntry(const QTime& time, const QString& tag, const QString& message);

  // The clock the entries are stamped with (tests fix it; empty restores the real one).
  using Clock = std::function<QTime()>;
  static void SetClockForTests(Clock clock);

 private:
  int fd_ = -1;
  QString path_;
};

}  // namespace offerdesk

#pragma once
// A file the depack run writes into its destination folder.
#include <QString>
#include <QTemporaryFile>

namespace orderextractor {

// Written under a temporary name in the destination folder and renamed over
// its name only when complete, so a failed write never leaves a broken file
// under that name. The rename replaces whatever holds the name, a symbolic
// link too, and nothing is written through it: a run writes only inside
// the folder it was given.
class TOutputFile {
 public:
  explicit TOutputFile(const QString& path);
  // An output that was not committed is removed.
  ~TOutputFile() = default;
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Makes the temporary file; false with `reason` when it cannot.
  bool Open(QString* reason);
  // The open temporary file, for writers that take a device.
  QFile& File() { return temp_; }
  // Its name, for writers that open a file by name themselves.
  QString TempPath() const { return temp_.fileName(); }
  // Puts the written file in place under its name, with the permissions of
  // any other file the user makes; false with `reason` when it cannot.
  bool Commit(QString* reason);

 private:
  QString path_;
  QTemporaryFile temp_;
};

}  // namespace orderextractor

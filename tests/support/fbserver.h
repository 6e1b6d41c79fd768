#pragma once
// A private Firebird server for tests: Debian's server binary with its own
// configuration root, lock folder and security database (user sysdba with
// the programs' default password) in a temporary folder, listening on a free
// port of 127.0.0.1 only; stopped when the object goes.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class FirebirdServer {
 public:
  FirebirdServer();  // starts it; see Error()
  ~FirebirdServer();
  FirebirdServer(const FirebirdServer&) = delete;
  FirebirdServer& operator=(const FirebirdServer&) = delete;

  // Whether the server and its tools are installed (firebird3.0-server).
  static bool Installed();
  // Why the server is not running; empty when it is.
  const QString& Error() const { return error_; }
  int Port() const { return port_; }
  // The connection name of a database file through this server.
  QString Name(const QString& path) const;
  // A folder the server can reach, removed with the server.
  QString Folder() const { return dir_.path(); }
  // Stops the server (SIGTERM, as a system shutdown would) and starts it
  // again on the same port, as a lab's server restart does.
  void Stop();
  bool Restart();

 private:
  bool StartOnce();
  bool Launch();
  QTemporaryDir dir_;
  QProcess proc_;
  int port_ = 0;
  QString error_;
};

}  // namespace testsupport

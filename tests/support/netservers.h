#pragma once
// Loopback FTP and SMTP servers for the connection tests, run by
// tests/support/netservers.py under the system's Python (the Debian
// packages python3-pyftpdlib and python3-aiosmtpd), and a certificate made
// for them with openssl.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class LoopbackServer {
 public:
  // Starts the script in `mode` and waits until it listens; Port() is 0
  // when it did not come up (the reason is in Error()).
  LoopbackServer(const QString& mode, const QStringList& args);
  ~LoopbackServer();
  int Port() const { return port_; }
  QString Error() const { return error_; }

 private:
  QProcess proc_;
  int port_ = 0;
  QString error_;
};

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

// A self-signed certificate for 127.0.0.1 (also its own authority).
struct TestCertificate {
  QTemporaryDir dir;
  QString cert, key;
  bool ok = false;
  TestCertificate();
};

}  // namespace testsupport

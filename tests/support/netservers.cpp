/*
 * Starts tests/support/netservers.py as a child process and waits for it to announce its port,
 * picks a loopback port with no listener, and makes a self-signed certificate with openssl; every
 * wait goes through Scaled.
 */
#include "support/netservers.h"
#include "support/timescale.h"

#include <QDeadlineTimer>
#include <QTcpServer>

namespace testsupport {

LoopbackServer::LoopbackServer(const QString& mode, const QStringList& args) {
  proc_.setProcessChannelMode(QProcess::SeparateChannels);
  // The system's interpreter: the Debian packages live there, whatever
  // other Python the PATH finds first.
  proc_.start(QStringLiteral("/usr/bin/python3"),
              QStringList{QStringLiteral(VANTOR_SOURCE_DIR "/tests/support/netservers.py"), mode} + args);
  if (!proc_.waitForStarted(Scaled(10000))) {
    error_ = proc_.errorString();
    return;
  }
  QByteArray out;
  QDeadlineTimer deadline(Scaled(30000));  // a loaded machine imports slowly
  while (!deadline.hasExpired()) {
    // Buffered lines are read before waiting, and the wait is at least 1 ms, since a remaining
    // time of -1 would mean waiting without limit.
    if (proc_.canReadLine() || proc_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
      out += proc_.readLine();
      // A line such as "READY 2121" gives port 2121; any other output line is dropped.
      if (out.startsWith("READY ")) {
        port_ = out.mid(6).trimmed().toInt();
        return;
      }
      out.clear();
    } else if (proc_.state() != QProcess::Running) {
      break;
    }
  }
  // Reached on timeout or when the script exits early; Port() stays 0.
  error_ = QString::fromUtf8(proc_.readAllStandardError());
}

LoopbackServer::~LoopbackServer() {
  if (proc_.state() == QProcess::NotRunning) return;
  // Nothing of the servers' state is kept, so they are simply ended.
  proc_.kill();
  proc_.waitForFinished(Scaled(5000));
}

int ClosedPort() {
  QTcpServer s;
  // Port 0 lets the system choose a free port; closing it leaves nothing listening there.
  s.listen(QHostAddress::LocalHost, 0);
  const int port = s.serverPort();
  s.close();
  return port;
}

TestCertificate::TestCertificate() {
  cert = dir.path() + "/cert.pem";
  key = dir.path() + "/key.pem";
  QProcess p;
  p.start(QStringLiteral("openssl"),
          {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
           "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
  ok = p.waitForFinished(Scaled(30000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace testsupport

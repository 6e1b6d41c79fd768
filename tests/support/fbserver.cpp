#include "support/fbserver.h"
#include "support/timescale.h"

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <mutex>

namespace testsupport {

namespace {

const QString kServer = QStringLiteral("/usr/sbin/firebird");
const QString kIsql = QStringLiteral("/usr/bin/isql-fb");
const QString kSystemRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

void WriteFile(const QString& path, const QByteArray& content) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

// A configuration root for the server or its tools.
void MakeRoot(const QString& root, const QByteArray& conf) {
  QDir().mkpath(root);
  WriteFile(root + QStringLiteral("/firebird.conf"), conf);
  for (const char* name : {"firebird.msg", "plugins.conf"}) {
    const QString target = kSystemRoot + u'/' + QLatin1String(name);
    if (QFileInfo::exists(target)) QFile::link(target, root + u'/' + QLatin1String(name));
  }
}

QProcessEnvironment ToolEnvironment(const QString& root, const QString& locks) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("FIREBIRD"), root);
  env.insert(QStringLiteral("FIREBIRD_LOCK"), locks);
  env.remove(QStringLiteral("ISC_USER"));
  env.remove(QStringLiteral("ISC_PASSWORD"));
  return env;
}

// Runs isql on its input; the error text when it fails.
QString Isql(const QProcessEnvironment& env, const QStringList& args, const QByteArray& input) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(kIsql, args);
  if (!p.waitForStarted(Scaled(10000))) return QStringLiteral("isql-fb did not start");
  p.write(input);
  p.closeWriteChannel();
  if (!p.waitForFinished(Scaled(60000))) {
    p.kill();
    return QStringLiteral("isql-fb did not finish");
  }
  const QString out = QString::fromLocal8Bit(p.readAll());
  if (p.exitCode() != 0 || out.contains(QStringLiteral("Statement failed"))) return QStringLiteral("isql-fb: ") + out;
  return {};
}

// A security database holding the user sysdba with the programs' default
// password, made once per build tree with the server's own tool (as the
// package makes the system's) and copied for every server.
QString SecurityTemplate(QString* error) {
  static std::once_flag once;
  static QString path, failure;
  std::call_once(once, [] {
    const QString folder = QStringLiteral(VANTOR_BIN_DIR "/../testdb-cache");
    QDir().mkpath(folder);
    path = folder + QStringLiteral("/security-sysdba-1.fdb");
    if (QFileInfo::exists(path)) return;
    QTemporaryDir work(folder + QStringLiteral("/security-XXXXXX"));
    const QString made = work.path() + QStringLiteral("/security.fdb");
    const QString root = work.path() + QStringLiteral("/root");
    // The file is its own security database while it is being made.
    MakeRoot(root, "SecurityDatabase = " + QFile::encodeName(made) + "\n");
    QDir().mkpath(work.path() + QStringLiteral("/locks"));
    const QProcessEnvironment env = ToolEnvironment(root, work.path() + QStringLiteral("/locks"));
    failure = Isql(env, {QStringLiteral("-q")}, "create database '" + QFile::encodeName(made) + "';\n");
    if (failure.isEmpty())
      failure = Isql(env, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), made},
                     "create or alter user SYSDBA password 'plumtrove' using plugin Srp;\ncommit;\n");
    if (failure.isEmpty() && !QFile::rename(made, path) && !QFileInfo::exists(path))
      failure = QStringLiteral("cannot place ") + path;
  });
  if (!failure.isEmpty()) *error = failure;
  return failure.isEmpty() ? path : QString();
}

int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
  return probe.serverPort();
}

}  // namespace

bool FirebirdServer::Installed() { return QFileInfo(kServer).isExecutable() && QFileInfo(kIsql).isExecutable(); }

FirebirdServer::FirebirdServer() {
  if (!Installed()) {
    error_ = QStringLiteral("the Firebird server is not installed (firebird3.0-server)");
    return;
  }
  const QString security = SecurityTemplate(&error_);
  if (security.isEmpty()) return;
  const QString copy = dir_.path() + QStringLiteral("/security.fdb");
  if (!QFile::copy(security, copy)) {
    error_ = QStringLiteral("cannot copy the security database");
    return;
  }
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  // A port taken between the probe and the server's start: another one.
  for (int attempt = 0; attempt < 3; ++attempt)
    if (StartOnce()) return;
}

bool FirebirdServer::StartOnce() {
  port_ = FreePort();
  if (port_ == 0) {
    error_ = QStringLiteral("no free port on 127.0.0.1");
    return false;
  }
  return Launch();
}

bool FirebirdServer::Restart() {
  Stop();
  // The port can stay in use for a moment after the old server went.
  for (int attempt = 0; attempt < 50; ++attempt) {
    QTcpServer probe;
    if (probe.listen(QHostAddress::LocalHost, quint16(port_))) break;
    QThread::msleep(100);
  }
  return Launch();
}

bool FirebirdServer::Launch() {
  const QString root = dir_.path() + QStringLiteral("/root");
  const QString locks = dir_.path() + QStringLiteral("/locks");
  QDir(root).removeRecursively();
  QDir().mkpath(locks);
  QDir().mkpath(dir_.path() + QStringLiteral("/tmp"));
  QByteArray conf;
  conf += "RemoteServicePort = " + QByteArray::number(port_) + "\n";
  conf += "RemoteBindAddress = 127.0.0.1\n";
  conf += "SecurityDatabase = " + QFile::encodeName(dir_.path() + QStringLiteral("/security.fdb")) + "\n";
  conf += "ServerMode = Super\n";
  conf += "AuthServer = Srp\n";
  conf += "UserManager = Srp\n";
  MakeRoot(root, conf);
  QProcessEnvironment env = ToolEnvironment(root, locks);
  env.insert(QStringLiteral("FIREBIRD_TMP"), dir_.path() + QStringLiteral("/tmp"));
  proc_.setProcessEnvironment(env);
  proc_.setProcessChannelMode(QProcess::MergedChannels);
  proc_.start(kServer, {});
  if (!proc_.waitForStarted(Scaled(10000))) {
    error_ = QStringLiteral("the server did not start: ") + proc_.errorString();
    return false;
  }
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Scaled(20000)) {
    if (proc_.state() == QProcess::NotRunning || proc_.waitForFinished(0)) {
      error_ = QStringLiteral("the server ended at start: ") + QString::fromLocal8Bit(proc_.readAll());
      return false;
    }
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port_));
    if (s.waitForConnected(200)) {
      s.disconnectFromHost();
      error_.clear();
      return true;
    }
    QThread::msleep(50);
  }
  error_ = QStringLiteral("the server did not listen on port ") + QString::number(port_);
  proc_.kill();
  proc_.waitForFinished(Scaled(5000));
  return false;
}

FirebirdServer::~FirebirdServer() { Stop(); }

void FirebirdServer::Stop() {
  if (proc_.state() == QProcess::NotRunning) return;
  ::kill(pid_t(proc_.processId()), SIGTERM);
  // With attachments open the server can take long over its own shutdown;
  // the tests want it gone, as after a crash, so it is not waited for long.
  // The server is never built with the sanitizers: its grace needs no
  // scaling.
  if (!proc_.waitForFinished(2000)) {
    proc_.kill();
    proc_.waitForFinished(Scaled(5000));
  }
}

QString FirebirdServer::Name(const QString& path) const {
  return QStringLiteral("127.0.0.1/") + QString::number(port_) + u':' + path;
}

}  // namespace testsupport

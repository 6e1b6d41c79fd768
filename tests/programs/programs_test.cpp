// The built programs as real processes with private folders: they end
// cleanly on SIGTERM, SIGINT and SIGHUP (settings written, temporary folder
// removed, a normal exit), also while a modal box is open, and two copies of
// OfferDesk work on one catalogue.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "platform/db/fbdb.h"
#include "support/fbserver.h"
#include "support/testdb.h"
#include "support/timescale.h"

namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}

// Private home, data, runtime and temporary folders shared by the copies of
// a program started on them.
class Home {
 public:
  Home() {
    for (const char* sub : {"share/Vantor/nv2", "config", "cache", "run", "tmp", "Documents"})
      QDir().mkpath(Path() + "/" + sub);
    QFile::setPermissions(Path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString Path() const { return dir_.path(); }
  QString DataFolder() const { return Path() + "/share/Vantor/nv2/"; }
  QString TempFolder() const { return Path() + "/tmp"; }
  QString LockFolder() const { return Path() + "/run/vantor-firebird"; }

 private:
  QTemporaryDir dir_;
};

class Program {
 public:
  Program(const Home& home, const QString& name, const QString& tmpDir = {}, const QString& dataHome = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.Path());
    env.insert("XDG_DATA_HOME", dataHome.isEmpty() ? home.Path() + "/share" : dataHome);
    env.insert("XDG_CONFIG_HOME", home.Path() + "/config");
    env.insert("XDG_CACHE_HOME", home.Path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home.Path() + "/run");
    env.insert("TMPDIR", tmpDir.isEmpty() ? home.TempFolder() : tmpDir);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("FIREBIRD");
    env.remove("FIREBIRD_LOCK");
    proc_.setProcessEnvironment(env);
    proc_.setProcessChannelMode(QProcess::ForwardedChannels);
    // As from a terminal: a test runner may hand these on as ignored, and
    // the programs keep an inherited "ignore" (nohup).
    proc_.setChildProcessModifier([] {
      for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
    });
    proc_.start(QStringLiteral(VANTOR_BIN_DIR "/") + name, {});
    started_ = proc_.waitForStarted(testsupport::Scaled(10000));
  }
  ~Program() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.kill();
      proc_.waitForFinished(testsupport::Scaled(5000));
    }
  }
  bool Started() const { return started_; }
  qint64 Pid() const { return proc_.processId(); }
  void Send(int signo) { ::kill(pid_t(proc_.processId()), signo); }
  bool Running() { return proc_.state() != QProcess::NotRunning && !proc_.waitForFinished(0); }
  // Whether the process has the file open (the embedded engine holds it).
  bool HasOpen(const QString& path) const {
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(Pid()));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
      if (QFileInfo(fds.filePath(fd)).symLinkTarget() == wanted) return true;
    return false;
  }
  // Whether the process has a handler of its own for the signal (from then
  // on the signal no longer ends it by the default action).
  bool Catches(int signo) const {
    QFile status(QStringLiteral("/proc/%1/status").arg(Pid()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("SigCgt:")) return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signo - 1)) & 1;
    return false;
  }
  // True when the program ended by itself with exit code 0 within the time.
  ::testing::AssertionResult EndsNormally(int ms) {
    if (!proc_.waitForFinished(ms)) return ::testing::AssertionFailure() << "still running after " << ms << " ms";
    if (proc_.exitStatus() != QProcess::NormalExit)
      return ::testing::AssertionFailure() << "ended by a signal, not through its close path";
    if (proc_.exitCode() != 0) return ::testing::AssertionFailure() << "exit code " << proc_.exitCode();
    return ::testing::AssertionSuccess();
  }

 private:
  QProcess proc_;
  bool started_ = false;
};

QString ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList TempFolders(const QString& tmp) {
  return QDir(tmp).entryList({"Vantor_nv2oe-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// A copy of the catalogue as the data folder's database.
QString ProvideCatalogue(const Home& home) {
  testsupport::TestDatabase db;
  const QString path = home.DataFolder() + "MASTER20.FDB";
  QFile::copy(db.Path(), path);
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

struct SignalCase {
  int signo;
  const char* name;
};
const SignalCase kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

TEST(ProgramSignals, OfferDeskClosesThroughItsCloseHandlerWithTheCatalogueOpen) {
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    Home home;
    const QString db = ProvideCatalogue(home);
    Program od(home, "OfferDesk");
    ASSERT_TRUE(od.Started());
    ASSERT_TRUE(WaitFor([&] { return od.HasOpen(db); }, testsupport::Scaled(30000))) << "the catalogue was never opened";
    QThread::msleep(testsupport::Scaled(200));
    od.Send(c.signo);
    EXPECT_TRUE(od.EndsNormally(testsupport::Scaled(10000)));
    const QString ini = ReadAll(home.DataFolder() + "OfferDesk.ini");
    EXPECT_TRUE(ini.contains("Database=" + db)) << "settings not written: " << ini.toStdString();
  }
}

TEST(ProgramSignals, OfferDeskClosesWhileItsMessageBoxIsOpen) {
  // A file that is no database: the first activation shows the failure in
  // a modal box, after the Firebird client has been loaded.
  Home home;
  QFile bad(home.DataFolder() + "MASTER20.FDB");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write(QByteArray(16384, 'x'));
  bad.close();
  Program od(home, "OfferDesk");
  ASSERT_TRUE(od.Started());
  ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(home.LockFolder() + "/fb_init"); }, testsupport::Scaled(30000)))
      << "the client never tried the catalogue";
  QThread::msleep(testsupport::Scaled(700));  // the box is up
  ASSERT_TRUE(od.Running());
  od.Send(SIGTERM);
  EXPECT_TRUE(od.EndsNormally(testsupport::Scaled(10000)));
  EXPECT_TRUE(ReadAll(home.DataFolder() + "OfferDesk.ini").contains("[Options]"));
}

TEST(ProgramSignals, TwoCopiesOfOfferDeskWorkOnOneCatalogue) {
  Home home;
  const QString db = ProvideCatalogue(home);
  Program first(home, "OfferDesk");
  ASSERT_TRUE(WaitFor([&] { return first.HasOpen(db); }, testsupport::Scaled(30000)));
  // The second copy gets a data folder of its own (a copy sharing the data
  // folder finds the log file held and says so in a box first) whose
  // settings name the first one's catalogue; the lock folder is the user's.
  QTemporaryDir otherData;
  QDir().mkpath(otherData.path() + "/Vantor/nv2");
  QFile ini(otherData.path() + "/Vantor/nv2/OfferDesk.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(("[Options]\nDatabase=" + db + "\n").toUtf8());
  ini.close();
  Program second(home, "OfferDesk", {}, otherData.path());
  EXPECT_TRUE(WaitFor([&] { return second.HasOpen(db); }, testsupport::Scaled(30000)))
      << "the second copy could not open the catalogue";
  QThread::msleep(testsupport::Scaled(200));
  second.Send(SIGTERM);
  first.Send(SIGTERM);
  EXPECT_TRUE(second.EndsNormally(testsupport::Scaled(10000)));
  EXPECT_TRUE(first.EndsNormally(testsupport::Scaled(10000)));
}

// How many connections the program holds on the server's catalogue.
int AttachmentsOf(const QString& name, qint64 pid) {
  platform::Database db;
  db.SetDatabaseName(name);
  db.Open();
  platform::Transaction tr(&db);
  platform::Query q(&tr);
  q.SetSQL("select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = :pid");
  q.ParamByName("pid").SetLargeInt(pid);
  q.Open();
  return q.Fields(0).AsInteger();
}

TEST(ProgramSignals, OfferDeskWorksOnACatalogueOnAServerAndDetachesOnASignal) {
  if (!testsupport::FirebirdServer::Installed()) GTEST_SKIP() << "firebird3.0-server is not installed";
  testsupport::FirebirdServer server;
  ASSERT_EQ(server.Error().toStdString(), "");
  testsupport::TestDatabase file;
  const QString name = server.Name(file.Path());  // "127.0.0.1/<port>:<path>"
  Home home;
  QFile ini(home.DataFolder() + "OfferDesk.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(("[Options]\nDatabase=" + name + "\n").toUtf8());
  ini.close();
  Program od(home, "OfferDesk");
  ASSERT_TRUE(od.Started());
  const qint64 pid = od.Pid();
  EXPECT_TRUE(WaitFor([&] { return AttachmentsOf(name, pid) == 1; }, testsupport::Scaled(30000)))
      << "OfferDesk did not connect to the server";
  od.Send(SIGTERM);
  EXPECT_TRUE(od.EndsNormally(testsupport::Scaled(10000)));
  EXPECT_EQ(AttachmentsOf(name, pid), 0) << "the connection was left to the server to clean up";
  EXPECT_TRUE(ReadAll(home.DataFolder() + "OfferDesk.ini").contains("Database=" + name));
}

TEST(ProgramSignals, OrderExtractorWritesItsSettingsAndRemovesItsTemporaryFolder) {
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    Home home;
    Program oe(home, "OrderExtractor");
    ASSERT_TRUE(oe.Started());
    ASSERT_TRUE(WaitFor([&] { return !TempFolders(home.TempFolder()).isEmpty(); }, testsupport::Scaled(20000)))
        << "no temporary folder was made";
    QThread::msleep(testsupport::Scaled(300));
    ASSERT_TRUE(oe.Catches(c.signo));
    oe.Send(c.signo);
    EXPECT_TRUE(oe.EndsNormally(testsupport::Scaled(10000)));
    EXPECT_TRUE(ReadAll(home.DataFolder() + "OrderExtractor.ini").contains("[Dane]"));
    EXPECT_EQ(TempFolders(home.TempFolder()), QStringList()) << "the temporary folder was left behind";
  }
}

TEST(ProgramSignals, OrderExtractorClosesWhileItsErrorBoxIsOpen) {
  // No temporary folder can be made: the start-up error is shown in a box.
  Home home;
  Program oe(home, "OrderExtractor", home.Path() + "/no-such-folder");
  ASSERT_TRUE(oe.Started());
  ASSERT_TRUE(WaitFor([&] { return oe.Catches(SIGTERM); }, testsupport::Scaled(20000)));
  QThread::msleep(testsupport::Scaled(1500));
  ASSERT_TRUE(oe.Running());
  oe.Send(SIGTERM);
  EXPECT_TRUE(oe.EndsNormally(testsupport::Scaled(10000)));
  EXPECT_TRUE(ReadAll(home.DataFolder() + "OrderExtractor.ini").contains("[Dane]"));
}

TEST(ProgramSignals, LayoutPlannerEndsNormally) {
  for (const SignalCase& c : kSignals) {
    SCOPED_TRACE(c.name);
    Home home;
    Program lp(home, "LayoutPlanner");
    ASSERT_TRUE(lp.Started());
    ASSERT_TRUE(WaitFor([&] { return lp.Catches(c.signo); }, testsupport::Scaled(20000)));
    QThread::msleep(testsupport::Scaled(300));
    lp.Send(c.signo);
    EXPECT_TRUE(lp.EndsNormally(testsupport::Scaled(10000)));
  }
}

}  // namespace

// How the programs set up the Firebird client for themselves: the private
// configuration root and lock folder of the embedded engine, the guard that
// keeps two lock folders off one database file, the client's shutdown
// notification, and the client's stop before exit.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <mutex>

#include "platform/db/fbdb.h"
#include "platform/db/fbinternal.h"

namespace platform {

namespace {

std::atomic<bool> clientUsed{false};

// First line of the configuration we write, so a child process that
// inherits FIREBIRD pointing at it does not take it for the system's.
const QByteArray kConfMarker = QByteArrayLiteral("# Firebird client configuration of the Vantor programs");

// A per-user folder of our own: the runtime folder when there is one, else
// the user's cache folder.
QString PrivateFolder(const QString& runtimeName, const QString& cacheName) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  QString folder;
  if (!runtime.isEmpty() && QDir(runtime).exists())
    folder = runtime + u'/' + runtimeName;
  else
    folder = QDir::homePath() + QStringLiteral("/.cache/vantor/") + cacheName;
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return folder;
}

bool IsOurRoot(const QString& root) {
  QFile f(root + QStringLiteral("/firebird.conf"));
  return f.open(QIODevice::ReadOnly) && f.readLine().trimmed() == kConfMarker;
}

// The Firebird root the client would use on its own: FIREBIRD when set (and
// not ours), else the one installed beside the client library.
QString OriginalRoot() {
  const QString env = qEnvironmentVariable("FIREBIRD");
  if (!env.isEmpty() && !IsOurRoot(env)) return env;
  QStringList candidates;
  Dl_info info = {};
  if (dladdr(reinterpret_cast<void*>(&isc_attach_database), &info) && info.dli_fname) {
    const QString lib = QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    if (!lib.isEmpty()) candidates << QFileInfo(lib).absolutePath() + QStringLiteral("/firebird/3.0");
  }
  candidates << QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0") << QStringLiteral("/usr/lib/firebird/3.0")
             << QStringLiteral("/opt/firebird");
  for (const QString& c : candidates)
    if (QFileInfo::exists(c + QStringLiteral("/firebird.msg"))) return c;
  return {};
}

void WriteIfChanged(const QString& path, const QByteArray& content) {
  QFile old(path);
  if (old.open(QIODevice::ReadOnly) && old.readAll() == content) return;
  old.close();
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly)) {
    f.write(content);
    f.commit();
  }
}

void LinkTo(const QString& link, const QString& target) {
  const QFileInfo fi(link);
  if (fi.isSymLink() && fi.symLinkTarget() == target) return;
  // Made under a private name and renamed over the old one: a process
  // starting at the same moment never sees the name missing.
  const QString temp = link + QStringLiteral(".%1").arg(getpid());
  QFile::remove(temp);
  if (!QFile::link(target, temp)) return;
  if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(link).constData()) != 0) QFile::remove(temp);
}

// The embedded engine locks a database file to one process unless its
// server mode lets processes share it; that mode is a setting of the
// client's configuration file only. So the programs give the client a
// configuration root of their own (never touching the system's files): a
// firebird.conf that sets the shared mode and then includes the original
// file for everything else (the first value of a setting counts), and links
// to the original's message file and other configuration files.
void PreparePrivateRoot() {
  const QString original = OriginalRoot();
  const QString root = PrivateFolder(QStringLiteral("vantor-firebird-root"), QStringLiteral("firebird-root"));
  QByteArray conf = kConfMarker + '\n';
  conf += "# Written at every start; processes of one user share an embedded catalogue\n";
  conf += "# through one lock folder.\n";
  conf += "ServerMode = SuperClassic\n";
  if (!original.isEmpty()) {
    const QString originalConf = original + QStringLiteral("/firebird.conf");
    if (QFileInfo::exists(originalConf) && !originalConf.contains(u' ') && !originalConf.contains(u'\t'))
      conf += "include " + QFile::encodeName(originalConf) + '\n';
    for (const char* name : {"firebird.msg", "plugins.conf", "databases.conf", "fbtrace.conf"}) {
      const QString target = original + u'/' + QLatin1String(name);
      if (QFileInfo::exists(target)) LinkTo(root + u'/' + QLatin1String(name), target);
    }
  }
  WriteIfChanged(root + QStringLiteral("/firebird.conf"), conf);
  qputenv("FIREBIRD", QFile::encodeName(root));
}

// The client's own shutdown, started by its handler of SIGINT/SIGTERM (when
// a signal came before ours were put back) or by anything else in the
// process: when the program can close itself orderly, that is asked for
// and the client's shutdown is refused, so the close path still rolls back
// and detaches through the connections.
std::function<void()>& AfterAttachHook() {
  static std::function<void()> hook;
  return hook;
}

std::function<bool()>& ClientShutdownHook() {
  static std::function<bool()> hook;
  return hook;
}

int ShutdownNotice(const int reason, const int mask, void*) {
  if (reason != fb_shutrsn_signal) return 0;
  if (!ClientShutdownHook() || !ClientShutdownHook()()) return 0;
  return mask == fb_shut_confirmation ? 1 : 0;
}

}  // namespace

void SetClientSignalHooks(std::function<void()> afterAttach, std::function<bool()> clientShutdown) {
  AfterAttachHook() = std::move(afterAttach);
  ClientShutdownHook() = std::move(clientShutdown);
}

void fbi::AfterAttach() {
  if (AfterAttachHook()) AfterAttachHook()();
}

QString FirebirdLockFolder() { return qEnvironmentVariable("FIREBIRD_LOCK"); }

void PrepareFirebirdClient() {
  clientUsed = true;
  static std::once_flag once;
  std::call_once(once, [] {
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
      // The engine's lock files must not land in a folder shared by all users.
      const QString folder = PrivateFolder(QStringLiteral("vantor-firebird"), QStringLiteral("firebird-lock"));
      qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    } else {
      QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    }
    PreparePrivateRoot();
    ISC_STATUS_ARRAY st;
    fb_shutdown_callback(st, ShutdownNotice, fb_shut_confirmation, nullptr);
  });
}

void ShutdownFirebirdClient() {
  // The embedded engine's threads must stop before the process's exit
  // handlers run; left to itself it can abort at exit after an attachment
  // was ended from outside.
  if (clientUsed.exchange(false)) fb_shutdown(0, fb_shutrsn_app_stopped);
}

bool IsServerDatabaseName(const QString& name) {
  qsizetype colon;
  if (name.startsWith(u'[')) {  // an IPv6 address: "[::1]:path", "[::1]/3051:path"
    const qsizetype close = name.indexOf(u']');
    if (close < 0) return false;
    colon = name.indexOf(u':', close);
  } else {
    colon = name.indexOf(u':');
  }
  // No colon, an empty host or a drive letter ("C:"): a file.
  if (colon <= 1) return false;
  const QString host = name.left(colon);
  if (host.startsWith(u'/') || host.startsWith(u'.') || host.contains(u'\\')) return false;
  // "host/port": one slash, followed by the port or service name.
  const qsizetype slash = host.indexOf(u'/');
  if (slash < 0) return true;
  return slash > 0 && slash < host.size() - 1 && host.indexOf(u'/', slash + 1) < 0;
}

namespace fbi {

namespace {

// Every process that opens a database file holds a shared byte-range lock
// on it at an offset far past any data, chosen by its lock folder's identity
// (device and inode); a lock at any other offset of that range means another
// process uses the file with another lock folder. Open-file-description locks
// belong to our descriptor alone (the engine's own descriptors and their
// whole-file flock never touch them) and end with the process.
constexpr off_t kClaimBase = off_t(1) << 62;
constexpr off_t kClaimRange = off_t(1) << 32;

off_t ClaimOffset(const struct stat& folder) {
  quint64 h = 1469598103934665603ull;  // FNV-1a over device and inode
  auto mix = [&](quint64 v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(quint64(folder.st_dev));
  mix(quint64(folder.st_ino));
  return off_t(h % quint64(kClaimRange));
}

bool OtherLockIn(int fd, off_t start, off_t len) {
  if (len <= 0) return false;
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kClaimBase + start;
  fl.l_len = len;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

}  // namespace

LockFolderClaim::LockFolderClaim(const QString& path) {
  const QString folder = FirebirdLockFolder();
  struct stat fs = {};
  if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &fs) != 0) return;
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return;  // no file to guard: the engine reports what is wrong
  const off_t offset = ClaimOffset(fs);
  struct flock fl = {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kClaimBase + offset;
  fl.l_len = 1;
  if (fcntl(fd_, F_OFD_SETLK, &fl) != 0) {
    // The file system keeps no such locks: nothing to guard with.
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // Claimed first, checked second: of two processes that start together
  // with different folders, at least one sees the other.
  if (OtherLockIn(fd_, 0, offset) || OtherLockIn(fd_, offset + 1, kClaimRange - offset - 1)) {
    ::close(fd_);
    fd_ = -1;
    throw DbError(QStringLiteral("The database \"") + path +
                  QStringLiteral("\" is open in another program that keeps its database lock files in a different "
                                 "folder than this one (\"") +
                  folder +
                  QStringLiteral("\"). Opening it here as well would damage it. Close the other program, or "
                                 "start both with the same FIREBIRD_LOCK folder, or share the database through a "
                                 "Firebird server (\"host:path\")."));
  }
}

LockFolderClaim::~LockFolderClaim() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace fbi

}  // namespace platform

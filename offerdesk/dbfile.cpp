/*
 * Works on database names of the form path, host:path or host/port:path. IsServerDatabaseName
 * decides which form a name has. LocalDatabasePath, HostOf, IsOnAnotherHost and
 * RestoreTargetBeside split the name at its first colon. The offered backup name and the restore
 * target are both built from the path part.
 */
#include "offerdesk/dbfile.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

namespace offerdesk {

QString OfferedBackupFileName(const QString& databaseFile, const QString& companyIdent, const QDateTime& now) {
  QString symbol = companyIdent;
  for (QChar& c : symbol)
    if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'_';
  // Only the file name of the path is used. For example, srv:/data/LAB.FDB with the symbol AB/1
  // starts with LAB.FDB_AB_1, followed by the time part.
  return QFileInfo(LocalDatabasePath(databaseFile)).fileName() + u'_' + symbol +
         now.toString(QStringLiteral("_yyyy-MM-dd_HHmm")) + QStringLiteral(".FBK");
}

bool IsServerDatabaseName(const QString& name) {
  const qsizetype colon = name.indexOf(u':');
  // A name starting with a colon or a slash is a local path.
  if (colon <= 0 || name.startsWith(u'/')) return false;
  const QString head = name.left(colon);
  const qsizetype slash = head.indexOf(u'/');
  // For example, srv/3050:/db is a server name, but srv/x:/db and srv/:/db are not.
  if (slash < 0) return true;
  // "host/port:path": only digits after the slash.
  const QString port = head.mid(slash + 1);
  if (slash == 0 || port.isEmpty()) return false;
  for (QChar c : port)
    if (!c.isDigit()) return false;
  return true;
}

namespace {
QString HostOf(const QString& name) {
  QString host = name.left(name.indexOf(u':'));
  const qsizetype slash = host.indexOf(u'/');
  if (slash >= 0) host = host.left(slash);
  return host;
}
}  // namespace

bool IsOnAnotherHost(const QString& name) {
  if (!IsServerDatabaseName(name)) return false;
  const QString host = HostOf(name).toLower();
  if (host == QStringLiteral("localhost") || host == QStringLiteral("127.0.0.1") || host == QStringLiteral("::1"))
    return false;
  const QString self = QSysInfo::machineHostName().toLower();
  // Hosts are compared ignoring case, and a dotted name on either side counts as the same machine:
  // host lab matches the machine lab.local.
  return host != self && !self.startsWith(host + u'.') && !host.startsWith(self + u'.');
}

QString LocalDatabasePath(const QString& name) {
  return IsServerDatabaseName(name) ? name.mid(name.indexOf(u':') + 1) : name;
}

QString RestoreTargetBeside(const QString& databaseName) {
  // The prefix keeps its colon. Id128 gives hex digits without braces, 12 of which are kept, so
  // srv:/d/LAB.FDB becomes srv:/d/LAB.FDB.restore- followed by 12 hex digits and .tmp.
  const QString prefix = IsServerDatabaseName(databaseName) ? databaseName.left(databaseName.indexOf(u':') + 1)
                                                            : QString();
  const QString path = LocalDatabasePath(databaseName);
  return prefix + path + QStringLiteral(".restore-") + QUuid::createUuid().toString(QUuid::Id128).left(12) +
         QStringLiteral(".tmp");
}

}  // namespace offerdesk

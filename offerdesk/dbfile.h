#pragma once
// Names around the catalogue database file: the backup file name offered to
// the user, whether a database name lies on another machine, and where a
// restore is written before it replaces the database.
#include <QDateTime>
#include <QString>

namespace offerdesk {

// The database file's name, "_", the lab symbol, then "_YYYY-MM-DD_HHNN.FBK".
// Characters that cannot stand in a file name ("/", control characters) in
// the symbol become "_".
QString OfferedBackupFileName(const QString& databaseFile, const QString& companyIdent, const QDateTime& now);

// "host:path" (or "host/port:path") names a database on a server.
bool IsServerDatabaseName(const QString& name);
// A server name whose host is not this machine (localhost and the machine's
// own name count as this machine). Such a database's file cannot be backed up
// or restored here: the service would write on the server's disk.
bool IsOnAnotherHost(const QString& name);
// The file-system path of a database name ("host:path" gives path).
QString LocalDatabasePath(const QString& name);

// A name beside the database file for a restore that may fail: unique, in
// the same folder (so it can replace the database by renaming), with the
// same server prefix as the database name.
QString RestoreTargetBeside(const QString& databaseName);

}  // namespace offerdesk

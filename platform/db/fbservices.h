#pragma once
// Backup and restore through the Firebird services manager. The database
// name is a local path (embedded engine) or "host:path" (the server's
// services). Verbose output, when asked for, arrives line by line.
#include <QString>
#include <functional>

#include "platform/db/fbdb.h"

namespace platform {

using ServiceOutput = std::function<void(const QString& line)>;

// Writes a backup file of the database. Verbose output only when a callback is given.
void BackupDatabase(const QString& database, const QString& backupFile, const DatabaseLogin& login,
                    const ServiceOutput& output = {});
// Restores a backup file into a database file; replace = overwrite an existing
// file (otherwise an existing file is an error). pageSize 0 keeps the backup's.
void RestoreDatabase(const QString& backupFile, const QString& database, const DatabaseLogin& login,
                     bool replace, const ServiceOutput& output = {}, int pageSize = 0);

// Shuts the database down fully (no attachment at all, new ones refused);
// fails at once (DbError) while any other attachment exists.
void ShutdownDatabase(const QString& database, const DatabaseLogin& login);
// Deletes a database through its own engine or server (the file need not be
// reachable from here). DbError while it is in use.
void DropDatabase(const QString& database, const DatabaseLogin& login);
// Brings a shut-down database back to normal use.
void BringDatabaseOnline(const QString& database, const DatabaseLogin& login);

}  // namespace platform

/*
 * Entry points for backup and restore; each one throws DbError with a fixed message instead of
 * running a service.
 */
#include "platform/fbservices.h"

namespace platform {

void BackupDatabase(const QString&, const QString&, const DatabaseLogin&, const ServiceOutput&) {
  throw DbError(QStringLiteral("backup not available yet"));
}
void RestoreDatabase(const QString&, const QString&, const DatabaseLogin&, bool, const ServiceOutput&, int) {
  throw DbError(QStringLiteral("restore not available yet"));
}

}  // namespace platform

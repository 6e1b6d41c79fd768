/*
 * Builds the folder paths the programs use, each ending in a separator, and checks file names
 * taken from outside data. Tests can replace the program folder through a function-local static
 * that ProgramFolder consults first.
 */
#include "platform/text/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {
QString& ProgramFolderOverride() {
  static QString s;
  return s;
}
}  // namespace

QString WithTrailingBackslash(const QString& path) {
  if (path.endsWith(u'/') || path.endsWith(u'\\')) return path;
  return path + u'/';
}

QString ExtractFilePath(const QString& path) {
  // Takes the later of the two separator kinds, so "C:\a/b.txt" gives "C:\a/"; a path with no
  // separator gives an empty text.
  const qsizetype i = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  return i < 0 ? QString() : path.left(i + 1);
}

QString DataFolder() {
  return WithTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
         QStringLiteral("Vantor/nv2/");
}

QString ProgramFolder() {
  if (!ProgramFolderOverride().isEmpty()) return ProgramFolderOverride();
  return WithTrailingBackslash(QCoreApplication::applicationDirPath());
}

void SetProgramFolderForTests(const QString& folder) {
  ProgramFolderOverride() = folder.isEmpty() ? QString() : WithTrailingBackslash(folder);
}

QString DocumentsFolder() {
  return WithTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString ResolveStoredName(const QString& folder, const QString& storedName) {
  QString n = storedName;
  // Backslashes become slashes, so a stored "sub\file.txt" resolves to "<folder>/sub/file.txt".
  n.replace(u'\\', u'/');
  return WithTrailingBackslash(folder) + n;
}

bool IsConfinedName(const QString& name, bool allowSubfolders) {
  if (name.isEmpty() || name.contains(QChar(0))) return false;
  QString n = name;
  n.replace(u'\\', u'/');
  if (n.startsWith(u'/')) return false;
  if (n.size() >= 2 && n[1] == u':') return false;  // a drive
  const QStringList parts = n.split(u'/');
  if (!allowSubfolders && parts.size() > 1) return false;
  for (const QString& p : parts) {
    if (p == QStringLiteral("..") || p == QStringLiteral(".")) return false;
    // When subfolders are allowed, an empty part means a doubled or trailing slash, as in "a//b"
    // or "a/".
    if (p.isEmpty() && allowSubfolders) return false;
  }
  return true;
}

}  // namespace platform

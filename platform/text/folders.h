#pragma once
// The folders the programs work in. Every folder text ends with "/".
#include <QString>

namespace platform {

// Appends "/" unless the text already ends in "/" or "\".
QString WithTrailingBackslash(const QString& path);
// The folder part of a path, ended with "/".
QString ExtractFilePath(const QString& path);
// The shared data folder: <GenericDataLocation>/Vantor/nv2/.
QString DataFolder();
// The folder of the running program (the build places Lang/, ImgOD/, ImgLP/ there).
QString ProgramFolder();
// The user's documents folder.
QString DocumentsFolder();
// Resolves a relative name stored with "\" (it comes from Windows) against a folder.
QString ResolveStoredName(const QString& folder, const QString& storedName);
// A name from outside data that may be used only inside its folder: not
// empty, not absolute, no drive, no "..", no NUL, no separator when plain.
bool IsConfinedName(const QString& name, bool allowSubfolders);
// Program folder override for tests (empty restores the real one).
void SetProgramFolderForTests(const QString& folder);

}  // namespace platform

#pragma once
// What every LayoutPlanner window shares: the program, data and documents
// folders with the folders under the data folder, the settings file, the
// album folder the import dialog and the settings keep, and the translator
// binding. Start-up creates it before the windows and hands it to them.
#include <QString>

#include "platform/text/translator.h"

namespace layoutplanner {

class TProgramResources {
 public:
  // The folders of the running program; the translator library is bound
  // when the program folder holds it.
  TProgramResources();
  ~TProgramResources();

  QString ProgramDir;
  QString DocumentsDir;
  QString DataFolder;
  QString PaletteDir, ThemesDir, FramesDir, MasksDir, EffectsDir, ClipartsDir, CalendarsDir;
  // Where the last album was imported from ("AlbumDir" of the settings).
  QString AlbumDir;

  QString SettingsPath() const;

  platform::TranslatorBinding Translator;
};

}  // namespace layoutplanner

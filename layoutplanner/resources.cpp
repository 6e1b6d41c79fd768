/*
 * Fills the shared folders once at construction: program, documents and data folders, then seven
 * sub-folders under the data folder. Also binds the translator from the program folder, which the
 * destructor unbinds.
 */
#include "layoutplanner/resources.h"

#include "platform/text/folders.h"

namespace layoutplanner {

TProgramResources::TProgramResources() {
  ProgramDir = platform::ProgramFolder();
  DocumentsDir = platform::WithTrailingBackslash(platform::DocumentsFolder());
  DataFolder = platform::DataFolder();
  // Sub-folder names are appended directly to DataFolder, so it must already end with a separator.
  PaletteDir = DataFolder + QStringLiteral("Palettes/");
  ThemesDir = DataFolder + QStringLiteral("Themes/");
  FramesDir = DataFolder + QStringLiteral("Frames/");
  MasksDir = DataFolder + QStringLiteral("Masks/");
  EffectsDir = DataFolder + QStringLiteral("Effects/");
  ClipartsDir = DataFolder + QStringLiteral("Cliparts/");
  CalendarsDir = DataFolder + QStringLiteral("Calendars/");
  Translator.Load(ProgramDir);
}

TProgramResources::~TProgramResources() { Translator.Unload(); }

QString TProgramResources::SettingsPath() const { return DataFolder + QStringLiteral("LayoutPlanner.ini"); }

}  // namespace layoutplanner

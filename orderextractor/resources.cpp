/*
 * Reads the program, data and documents folders before the translator is loaded, because the
 * translator is looked for in the program folder; the destructor unloads it.
 */
#include "orderextractor/resources.h"

#include "platform/text/folders.h"

namespace orderextractor {

TProgramResources::TProgramResources() {
  InitFolders();
  Translator.Load(ProgramDir);
}

TProgramResources::~TProgramResources() { Translator.Unload(); }

void TProgramResources::InitFolders() {
  ProgramDir = platform::ProgramFolder();
  DataFolder = platform::DataFolder();
  DocumentsDir = platform::DocumentsFolder();
}

// DataFolder is joined without a separator, so it must already end in one for the settings file to
// land inside it.
QString TProgramResources::SettingsPath() const { return DataFolder + QStringLiteral("OrderExtractor.ini"); }

}  // namespace orderextractor

#pragma once
// What every OrderExtractor window shares: the program, data and documents
// folders, the settings file, the output options that the options dialog
// edits and the runs use, and the translator binding. Start-up creates it
// before the windows and hands it to them.
#include <QString>

#include "platform/text/translator.h"

namespace orderextractor {

class TProgramResources {
 public:
  // Takes the folders and binds the translator library when the program
  // folder holds it.
  TProgramResources();
  ~TProgramResources();

  // (Re)reads the program, data and documents folders.
  void InitFolders();
  QString SettingsPath() const;

  QString ProgramDir;
  QString DataFolder;
  QString DocumentsDir;

  // Output options (settings section "Dane").
  int OutputFormat = 0;  // 0 picture files, 1 one PDF per page, 2 one PDF for the run
  QString MultiPdfName = QStringLiteral("Album.pdf");
  bool AskPdfName = false;
  bool ConfirmFullUnpack = false;

  platform::TranslatorBinding Translator;
};

}  // namespace orderextractor

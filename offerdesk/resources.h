#pragma once
// What every OfferDesk window shares: the folders and the paths the settings
// file keeps, the catalogue's connection and its transaction with the commit
// and rollback every editor goes through, the error log, the image lists and
// the translator binding. Start-up creates it before the windows and hands it
// to them; the catalogue window has the folders found and the settings read
// and written in the course of its life.
#include <QString>
#include <functional>
#include <memory>

#include "offerdesk/errorlog.h"
#include "platform/db/fbdb.h"
#include "platform/text/translator.h"

namespace platform {
class TImageList;
}  // namespace platform

namespace offerdesk {

class TProgramResources {
 public:
  // Opens no connection: the database and its transaction are made with the
  // program's transaction parameters, the image lists drawn.
  TProgramResources();
  ~TProgramResources();
  TProgramResources(const TProgramResources&) = delete;
  TProgramResources& operator=(const TProgramResources&) = delete;

  // --- folders and settings ---------------------------------------------------
  QString CompanyIdent;  // the lab symbol ("firma"/"kident"), read at every connection
  QString ProgramDir;
  QString DocumentsDir;
  QString DataFolder;  // start: the data folder; then "DataDir"; then a selected database's folder
  QString DatabasePath;
  QString BackupFolder;
  QString ExportFolder;
  QString PaletteDir;  // DataFolder as computed at start + "Palettes/"
  QString InnoSetupPath;
  QString InstallScriptPath;
  // The program that starts a Windows compiler (".exe") on this system.
  QString CompilerLauncher = QStringLiteral("wine");
  // A certificate file (PEM) trusted beside the system's store by the e-mail
  // test, for a mail server with the lab's own certificate; empty for none.
  QString TlsCaFile;

  // The folders of the running program (the data folder as found at start,
  // its palette folder).
  void InitFolders();
  // The settings file ("OfferDesk.ini" in the data folder): the paths above,
  // the catalogue's login and the colour picker's settings. Reading starts
  // in the folder InitFolders found; writing goes to DataFolder as it is
  // then. Failures are logged.
  QString SettingsFileName() const;
  void ReadSettings();
  void WriteSettings();

  // The program file's four-number version.
  static QString FileVersion();

  // --- the catalogue ------------------------------------------------------------
  // The program's one connection and one transaction; every dataset of every
  // window sits on them.
  platform::Database* IBDatabase1 = nullptr;
  platform::Transaction* IBTransaction1 = nullptr;

  // Commits retaining; a failure is shown (#1007), rolled back, logged and
  // answered with false, so an editor can stay open with what was typed.
  bool CommitWork();
  void RollbackWork();

  // --- log, pictures, translator ------------------------------------------------
  TErrorLog LogStream;
  // Writes an entry into the log; `show` also puts it in a message box.
  void LogError(const QString& tag, const QString& message, bool show = false);
  // Asks whether the catalogue's connection is gone (noting the loss); the
  // catalogue window sets it, since it tells the user and attaches again.
  // Without it a failure is never taken for a lost connection.
  std::function<bool()> CheckConnectionLost;
  // Says that the connection is gone (text 1023) and, on Retry, attaches
  // again; true when the catalogue is attached again. Set by the catalogue
  // window like CheckConnectionLost.
  std::function<bool()> AskReconnect;
  bool ConnectionLost() { return CheckConnectionLost && CheckConnectionLost(); }

  platform::TImageList* ImageList16 = nullptr;
  platform::TImageList* ImageList16NA = nullptr;
  platform::TImageList* ImageList32 = nullptr;
  platform::TImageList* ImageList32NA = nullptr;

  platform::TranslatorBinding TranslatorLib;
  // Hands the language texts to the translator; its "RELOAD" reads the
  // language file again.
  void RunTranslator();

 private:
  std::unique_ptr<platform::Database> db_;
  std::unique_ptr<platform::Transaction> tr_;
  std::unique_ptr<platform::TImageList> lists_[4];
};

}  // namespace offerdesk

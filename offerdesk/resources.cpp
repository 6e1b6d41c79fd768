/*
 * Holds the program-wide resources: the catalogue database and its transaction, four icon lists,
 * the folders and settings file, the error log and the commit and rollback helpers. The
 * constructor owns the database, transaction and image lists through smart pointers and publishes
 * raw pointers (IBDatabase1, IBTransaction1, ImageList16...) for other code; the destructor clears
 * them. InitFolders must run before ReadSettings, which reads the settings file from the folder
 * InitFolders computed. WriteSettings writes to whatever DataFolder holds by then. Failures in
 * these steps are caught and passed to LogError, which also checks for a lost connection.
 */
#include "offerdesk/resources.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "offerdesk/icons.h"
#include "platform/text/folders.h"
#include "platform/text/inifile.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

namespace {
// Language-dependent message text, chosen by number.
QString Text(int number) { return common::LangText(number); }

const QString kOptions = QStringLiteral("Options");

// An empty path counts as no folder.
bool DirectoryExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }
}  // namespace

TProgramResources::TProgramResources() {
  db_ = std::make_unique<platform::Database>();
  tr_ = std::make_unique<platform::Transaction>(db_.get());
  // Firebird transaction parameters: read committed, reading the latest committed record version,
  // and failing at once on a lock conflict instead of waiting.
  tr_->SetParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
  // The raw pointers are valid only while this object lives; the destructor sets them to null.
  IBDatabase1 = db_.get();
  IBTransaction1 = tr_.get();

  lists_[0] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList16"), 16, 16);
  lists_[1] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList16NA"), 16, 16);
  lists_[2] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList32"), 32, 32);
  lists_[3] = std::make_unique<platform::TImageList>(QStringLiteral("ImageList32NA"), 32, 32);
  ImageList16 = lists_[0].get();
  ImageList16NA = lists_[1].get();
  ImageList32 = lists_[2].get();
  ImageList32NA = lists_[3].get();
  // Each icon goes into both lists at the same index, with the NA list holding its disabled
  // rendering, so one index picks matching images in either list.
  for (int i = 0; i < icoCount16; ++i) {
    const QPixmap p = DrawIcon16(i);
    ImageList16->Add(p);
    ImageList16NA->Add(platform::TImageList::Disabled(p));
  }
  for (int i = 0; i < icoCount32; ++i) {
    const QPixmap p = DrawIcon32(i);
    ImageList32->Add(p);
    ImageList32NA->Add(platform::TImageList::Disabled(p));
  }
}

TProgramResources::~TProgramResources() {
  // The transaction was made on the database, so it is destroyed first.
  tr_.reset();
  db_.reset();
  IBDatabase1 = nullptr;
  IBTransaction1 = nullptr;
}

QString TProgramResources::SettingsFileName() const {
  QString t = platform::Application().Title();
  // All spaces are removed, so a title "Offer Desk" gives "OfferDesk.ini".
  t.remove(u' ');
  return t + QStringLiteral(".ini");
}

void TProgramResources::InitFolders() {
  // A failure is only logged; folders that were not reached keep their previous values.
  try {
    ProgramDir = platform::ProgramFolder();
    DocumentsDir = platform::WithTrailingBackslash(platform::DocumentsFolder());
    DataFolder = platform::DataFolder();
    PaletteDir = DataFolder + QStringLiteral("Palettes/");
  } catch (...) {
    LogError(QStringLiteral("U1.PK.321"), platform::CurrentExceptionMessage());
  }
}

void TProgramResources::ReadSettings() {
  try {
    // DataFolder still holds the folder InitFolders computed.
    const QString path = DataFolder + SettingsFileName();
    platform::TIniFile ini(path);
    // A DataDir entry may move DataFolder. The Database default is built afterwards, from the
    // moved folder.
    DataFolder = ini.ReadString(kOptions, QStringLiteral("DataDir"), DataFolder);
    DatabasePath = ini.ReadString(kOptions, QStringLiteral("Database"), DataFolder + QStringLiteral("MASTER20.FDB"));
    BackupFolder = ini.ReadString(kOptions, QStringLiteral("BackupDir"), DocumentsDir);
    ExportFolder = ini.ReadString(kOptions, QStringLiteral("ExportDir"), DocumentsDir);
    InnoSetupPath = ini.ReadString(kOptions, QStringLiteral("InnoSetup"), QString());
    InstallScriptPath = ini.ReadString(kOptions, QStringLiteral("SkryptISS"), QString());
    CompilerLauncher = ini.ReadString(kOptions, QStringLiteral("CompilerLauncher"), QStringLiteral("wine"));
    TlsCaFile = ini.ReadString(kOptions, QStringLiteral("TlsCaFile"), QString());
    // An empty or nonexistent backup or export folder falls back to the documents folder.
    if (!DirectoryExists(BackupFolder)) BackupFolder = DocumentsDir;
    if (!DirectoryExists(ExportFolder)) ExportFolder = DocumentsDir;
    // The login is read from the same settings file.
    IBDatabase1->SetLogin(platform::ReadDatabaseLogin(path));
    if (common::Form_Color) common::Form_Color->LoadColorSettings(ini);
  } catch (...) {
    LogError(QStringLiteral("U1.WI.350"), platform::CurrentExceptionMessage());
  }
}

void TProgramResources::WriteSettings() {
  try {
    // Into the folder DataFolder names now: after a database was selected in
    // another folder, that is where the settings go.
    const QString path = DataFolder + SettingsFileName();
    // The file may hold the catalogue's login: the user's alone. One that
    // others can read is tightened before the new content goes in.
    constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // Only an existing file that has any group or other permission bit is tightened and reported.
    if (QFileInfo::exists(path) && (QFile::permissions(path) & others)) {
      if (QFile::setPermissions(path, kOwnerOnly))
        LogError(QStringLiteral("U1.ZI.0"), QStringLiteral("Settings file \"%1\" was readable by others; it is now "
                                                           "readable and writable by its owner only.").arg(path));
    }
    platform::TIniFile ini(path);
    ini.WriteString(kOptions, QStringLiteral("DataDir"), DataFolder);
    ini.WriteString(kOptions, QStringLiteral("Database"), DatabasePath);
    ini.WriteString(kOptions, QStringLiteral("BackupDir"), BackupFolder);
    ini.WriteString(kOptions, QStringLiteral("ExportDir"), ExportFolder);
    ini.WriteString(kOptions, QStringLiteral("InnoSetup"), InnoSetupPath);
    ini.WriteString(kOptions, QStringLiteral("SkryptISS"), InstallScriptPath);
    ini.WriteString(kOptions, QStringLiteral("CompilerLauncher"), CompilerLauncher);
    ini.WriteString(kOptions, QStringLiteral("TlsCaFile"), TlsCaFile);
    if (common::Form_Color) common::Form_Color->SaveColorSettings(ini);
    QString why;
    // A write failure becomes an exception, so it is logged under the same tag as any other
    // failure here.
    if (!ini.UpdateFile(&why)) throw platform::Error(QStringLiteral("Cannot create file \"%1\". %2").arg(path, why));
    // Set again after writing, so a file just created is owner-only as well.
    QFile::setPermissions(path, kOwnerOnly);
  } catch (...) {
    LogError(QStringLiteral("U1.ZI.374"), platform::CurrentExceptionMessage());
  }
}

QString TProgramResources::FileVersion() { return QStringLiteral(VANTOR_VERSION); }

// With show, a message box also appears, with the tag above the message.
void TProgramResources::LogError(const QString& tag, const QString& message, bool show) {
  LogStream.Write(tag, message);
  if (show) platform::ShowMessage(tag + u'\n' + message);
  // Every handler logs what it caught: the place to notice that the
  // catalogue's connection itself is gone.
  ConnectionLost();
}

bool TProgramResources::CommitWork() {
  try {
    // CommitRetaining keeps the transaction context open after the commit, so open data sets stay
    // usable.
    IBTransaction1->CommitRetaining();
    return true;
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    // With the connection gone the server has dropped the work already: the
    // message about the lost connection says so, nothing is left to undo.
    if (ConnectionLost()) {
      LogError(QStringLiteral("U1.ZT.497"), message);
      return false;
    }
    // Otherwise the user is told, the pending work is rolled back, and then the failure is logged;
    // false is returned in both cases.
    platform::ShowMessage(Text(1007));
    RollbackWork();
    LogError(QStringLiteral("U1.ZT.497"), message);
    return false;
  }
}

void TProgramResources::RollbackWork() {
  try {
    IBTransaction1->RollbackRetaining();
  } catch (...) {
    const QString message = platform::CurrentExceptionMessage();
    // With the connection gone, the user gets no second message; the failure is logged either way.
    if (!ConnectionLost()) platform::ShowMessage(Text(1008));
    LogError(QStringLiteral("U1.WT.512"), message);
  }
}

void TProgramResources::RunTranslator() {
  // Does nothing when the library offers no Generate or the language texts are absent.
  if (!TranslatorLib.HasGenerate() || !common::FunPublic) return;
  TranslatorLib.Generate(qApp, common::FunPublic->LangStrings->Text(), [](const QString& text) {
    // FunPublic is checked again inside the callback, at the time the callback runs.
    if (text == QStringLiteral("RELOAD") && common::FunPublic) common::FunPublic->LoadLanguage();
  });
}

}  // namespace offerdesk

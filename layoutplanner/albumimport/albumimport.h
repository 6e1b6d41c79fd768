#pragma once
// Importing the sheets of a customer's album file (".fol2", a Firebird
// database written by the customer program) as layouts of a scenario.
//
// The album is read through a private copy with the embedded engine in a
// read-only transaction, converted into detached Layout elements, and only
// then swapped into the scenario: an import that fails on the way leaves the
// open scenario exactly as it was.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "layoutplanner/scenario/scenario.h"
#include "platform/db/fbdb.h"

namespace layoutplanner {

// The album sizes and the layout model code are computed in 80-bit extended
// precision, as the customer program computes them.
using Extended = long double;
static_assert(std::numeric_limits<long double>::digits == 64, "80-bit extended precision needed");

// What to take over from the album (the dialog's check boxes) and how.
struct TImportOptions {
  bool Texts = true;        // TEKST objects
  bool Cliparts = true;     // KLIPART objects
  bool Calendars = true;    // KALENDARZ objects
  bool PhotoExtras = true;  // Ramka, Maska, Efekt of photos
  bool Shadows = true;      // Cien of every object
  bool Backgrounds = true;  // the sheets' backgrounds
  // The customer's data folder on his PC; stored paths are cut after it.
  QString CustomerDataDir = QStringLiteral("C:\\ProgramData\\Vantor\\nv2\\");
  platform::DatabaseLogin Login;
};

// The lines of a PARAMS column: "name=value" lines, names compared without
// regard to letter case, the first matching line wins.
class TParamLines {
 public:
  explicit TParamLines(const QString& text);
  bool Has(const QString& name) const;
  QString Value(const QString& name) const;  // "" when missing

 private:
  int IndexOf(const QString& name) const;
  QStringList lines_;
};

// One row of the album's PARAMETRY table.
struct TAlbumParameter {
  QString Section;
  QString Name;
  QString Value;
};

// The album parameter of a section: exact, case-sensitive match, first wins.
QString AlbumParam(const QList<TAlbumParameter>& params, const QString& section, const QString& name,
                   const QString& def);
int AlbumParamInt(const QList<TAlbumParameter>& params, const QString& section, const QString& name, int def);
// "T" is on; anything else (and a missing value) off.
bool AlbumParamBool(const QList<TAlbumParameter>& params, const QString& section, const QString& name);
// A decimal with "," or "." as separator; `def` when it is not one.
Extended AlbumParamFloat(const QList<TAlbumParameter>& params, const QString& section, const QString& name,
                         Extended def);

// The album's format in pixels of its sheets.
struct TAlbumFormat {
  int Dpi = 0;
  bool TwoPage = false;
  bool Cover = false;
  bool Leather = false;
  int PageMmWidth = 0, PageMmHeight = 0, CoverMmWidth = 0, CoverMmHeight = 0;
  int PageWidth = 0, PageHeight = 0;    // page sheet
  int CoverWidth = 0, CoverHeight = 0;  // cover sheet, spine included
  QString ALModel;
};
TAlbumFormat ReadAlbumFormat(const QList<TAlbumParameter>& params);
// A millimetre length in pixels at `dpi`, truncated toward zero.
int MmToPixels(Extended mm, int dpi);

// A sheet as the conversion sees it.
struct TSheetState {
  int Kolej = 0;
  int Kind = 0;  // 0 full sheet, 1 "LX" (left page only), 2 "XR" (right page only)
  int Width = 0, Height = 0;
};
TSheetState ReadSheetKind(const TAlbumFormat& format, int kolej, const QString& uklad);
// "C"/"I", "D"/"S" and the width share of the sheet in percent.
QString MakePLModel(const TSheetState& sheet, bool twoPage);
// The object's Rect text in percent of the sheet (of its page for "XR").
QString ObjectRectText(const TSheetState& sheet, Extended pozx, Extended pozy, Extended szer, Extended wys);

// A full path of the customer's PC made relative to one of his data
// sub-folders ("Frames", "Themes", ...), with "\" as separator. Cut after the
// customer's data folder + sub-folder, else after the "\Vantor\nv2\<sub>\"
// marker (case-insensitive, either slash); nothing when neither matches or
// what is left would leave the folder.
std::optional<QString> CutCustomerPath(const QString& path, const QString& subFolder, const QString& customerDataDir);

// Whether a database name would reach a server ("host:path", "inet://...").
bool IsRemoteDatabaseName(const QString& name);

// The result of a conversion, detached from any scenario.
struct TImportResult {
  std::vector<std::unique_ptr<platform::TXmlNode>> Layouts;
  int CountA = 0;
  int CountC = 0;
  QString ALModel;
  // Names that were left out: background photos and files outside the
  // customer's data folders.
  bool SkippedFiles = false;
  // One line per left-out name, in album order: the sheet's KOLEJ, the
  // object's KOLEJ, type and value (or the background side) and the name
  // as stored in the album.
  QStringList LeftOut;
};

// Reads and converts an album file. Throws platform::Error (the reason in
// its message) when the file cannot be read or its format is unusable; the
// customer's file itself is never opened for writing. `progress` is called
// with (sheets done, sheets) before the first and after every sheet.
TImportResult ImportAlbumFile(const QString& fileName, const TImportOptions& options,
                              const std::function<void(int, int)>& progress = {});

// Replaces the group's layouts, counts and the root's ALModel by the result;
// the document counts as changed.
void ApplyImport(platform::TXmlDocument& doc, const TScenarioNodes& nodes, TImportResult& result);

// The open scenario as the import dialog reaches it; the main window gives it
// at start-up.
class TImportTarget {
 public:
  virtual ~TImportTarget() = default;
  // Whether the scenario shows layouts that an import would replace.
  virtual bool HasLayouts() const = 0;
  // Puts the result into the open scenario (ApplyImport) and keeps its
  // left-out names; throws platform::Error when no scenario is open.
  virtual void TakeImport(TImportResult& result) = 0;
};

}  // namespace layoutplanner

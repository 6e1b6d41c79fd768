/*
 * Converts a customer's album database into detached Layout elements and only afterwards swaps
 * them into a scenario group. ImportAlbumFile copies the album to a temporary folder and reads the
 * ARKUSZE and PARAMETRY tables in a read-only transaction. It derives the sheet sizes in pixels
 * through ReadAlbumFormat and ReadSheetKind, then hands each sheet to TConverter, which reads that
 * sheet's OBIEKTY rows and writes Object and Background children. Stored file paths are cut down
 * to data sub-folders by CutCustomerPath, and names that cannot be cut go into the result's
 * LeftOut list. ApplyImport is a separate step, so a conversion that throws leaves the scenario
 * untouched.
 */
#include "layoutplanner/albumimport/albumimport.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <string>

#include "layoutplanner/lproutines.h"
#include "platform/text/textutil.h"

namespace layoutplanner {

using platform::TXmlNode;

// ---------------------------------------------------------------------------
// PARAMS lines

TParamLines::TParamLines(const QString& text) : lines_(platform::SplitLines(text)) {}

// Lines without "=" are skipped. The name is the text before the first "=", compared as it stands
// with no trimming, so "Font =x" does not match "Font".
int TParamLines::IndexOf(const QString& name) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const QString& line = lines_[i];
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    if (QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
  }
  return -1;
}

bool TParamLines::Has(const QString& name) const { return IndexOf(name) >= 0; }

QString TParamLines::Value(const QString& name) const {
  const int i = IndexOf(name);
  if (i < 0) return QString();
  const QString& line = lines_[i];
  // Everything after the first "=" is the value, so "Font=A=B" gives "A=B".
  return line.mid(line.indexOf(u'=') + 1);
}

// ---------------------------------------------------------------------------
// Album parameters

QString AlbumParam(const QList<TAlbumParameter>& params, const QString& section, const QString& name,
                   const QString& def) {
  // Linear search; a later duplicate of the same section and name is never seen.
  for (const TAlbumParameter& p : params)
    if (p.Section == section && p.Name == name) return p.Value;
  return def;
}

int AlbumParamInt(const QList<TAlbumParameter>& params, const QString& section, const QString& name, int def) {
  // A missing parameter becomes the text of def, so it comes back as def.
  return platform::StrToIntDef(AlbumParam(params, section, name, QString::number(def)), def);
}

bool AlbumParamBool(const QList<TAlbumParameter>& params, const QString& section, const QString& name) {
  // Case-sensitive: "t", "Y" or a missing value all read as off.
  return AlbumParam(params, section, name, QStringLiteral("N")) == QLatin1String("T");
}

Extended AlbumParamFloat(const QList<TAlbumParameter>& params, const QString& section, const QString& name,
                         Extended def) {
  // The customer program writes the value in its user's number format.
  QString text = platform::Trim(AlbumParam(params, section, name, QString()));
  // "2,5" becomes "2.5" and parses as 2.5.
  text.replace(u',', u'.');
  if (text.isEmpty()) return def;
  // Only digits, sign, point and exponent letters get through to from_chars.
  for (QChar c : text)
    if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E')) return def;
  const std::string s = text.toStdString();
  Extended v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "1.2.3" stops at the second point, and a text like that
  // returns def.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return def;
  return v;
}

// ---------------------------------------------------------------------------
// Format and sheets

int MmToPixels(Extended mm, int dpi) { return static_cast<int>(std::trunc(mm * dpi / 25.4L)); }

// Missing sizes default to 0 here; ImportAlbumFile rejects the zero cases before any sheet is
// converted.
TAlbumFormat ReadAlbumFormat(const QList<TAlbumParameter>& params) {
  const QString album = QStringLiteral("album"), page = QStringLiteral("strona"), cover = QStringLiteral("okladka");
  TAlbumFormat f;
  f.Dpi = AlbumParamInt(params, album, QStringLiteral("dpi"), 0);
  f.TwoPage = AlbumParamBool(params, album, QStringLiteral("dubel"));
  f.PageMmWidth = AlbumParamInt(params, page, QStringLiteral("szer"), 0);
  f.PageMmHeight = AlbumParamInt(params, page, QStringLiteral("wys"), 0);
  const int factor = f.TwoPage ? 2 : 1;
  // The page is converted once and then doubled for two-page albums: 210 mm at 300 dpi gives 2480
  // px, and 4960 px with dubel on.
  f.PageWidth = MmToPixels(f.PageMmWidth, f.Dpi) * factor;
  f.PageHeight = MmToPixels(f.PageMmHeight, f.Dpi);
  const float spine =
      static_cast<float>(AlbumParamFloat(params, cover, QStringLiteral("grzbietszer"), 0) * f.Dpi / 25.4L);
  f.CoverMmWidth = AlbumParamInt(params, cover, QStringLiteral("szer"), 0);
  f.CoverMmHeight = AlbumParamInt(params, cover, QStringLiteral("wys"), 0);
  // The doubled cover width and the spine are added before a single truncation. For example, 200
  // mm, two-page, 300 dpi and a 10 mm spine give 4724.41 + 118.11 = 4842.52, which becomes 4842.
  f.CoverWidth = static_cast<int>(
      std::trunc(static_cast<Extended>(f.CoverMmWidth) * factor * f.Dpi / 25.4L + static_cast<Extended>(spine)));
  f.CoverHeight = MmToPixels(f.CoverMmHeight, f.Dpi);
  // The cover flag is the parameter whose name equals its section name.
  f.Cover = AlbumParamBool(params, cover, cover);
  // A case-sensitive substring test on the cover's rodzaj value.
  f.Leather = AlbumParam(params, cover, QStringLiteral("rodzaj"), QString()).contains(QLatin1String("SKORA"));
  f.ALModel = AlbumParam(params, album, QStringLiteral("ALModel"), QString());
  return f;
}

// Kolej 0 is the cover sheet and takes the cover size; every other sheet takes the page size.
TSheetState ReadSheetKind(const TAlbumFormat& format, int kolej, const QString& uklad) {
  TSheetState s;
  s.Kolej = kolej;
  s.Kind = uklad == QLatin1String("LX") ? 1 : uklad == QLatin1String("XR") ? 2 : 0;
  s.Width = kolej == 0 ? format.CoverWidth : format.PageWidth;
  s.Height = kolej == 0 ? format.CoverHeight : format.PageHeight;
  // Single-page sheets keep half the width by integer division: 4961 becomes 2480.
  if (s.Kind != 0) s.Width /= 2;
  return s;
}

// The two letters and the percentage are built as in this example. A page sheet 2480 × 3508 in a
// two-page album, of Kind 0, gives 2480 / 5988 = 41.4 %, and so "ID41". A cover gives "C", and a
// single-page sheet gives "S".
QString MakePLModel(const TSheetState& sheet, bool twoPage) {
  const Extended w = static_cast<float>(sheet.Width);
  const Extended h = static_cast<float>(sheet.Height);
  const Extended share = w / (w + h) * 100;
  // A 0 × 0 sheet divides 0 by 0; the NaN is turned into "00" instead of an undefined cast.
  const int percent = std::isfinite(share) ? static_cast<int>(std::trunc(share)) : 0;
  return QString(sheet.Kolej != 0 ? u'I' : u'C') + QChar(twoPage && sheet.Kind == 0 ? u'D' : u'S') +
         QString::number(percent).rightJustified(2, u'0');
}

QString ObjectRectText(const TSheetState& sheet, Extended pozx, Extended pozy, Extended szer, Extended wys) {
  const float sx = static_cast<float>(100.0L / sheet.Width);
  const float sy = static_cast<float>(100.0L / sheet.Height);
  // For "XR" the left page's width, which is the halved sheet width, comes off pozx first. On a
  // 2480 px page, pozx 3000 gives (3000 − 2480) × 100 / 2480 ≈ 20.97 %.
  const Extended d = sheet.Kind == 2 ? sheet.Width : 0;
  return RectFToText(static_cast<float>((pozx - d) * sx), static_cast<float>(pozy * sy),
                     static_cast<float>(szer * sx), static_cast<float>(wys * sy));
}

// ---------------------------------------------------------------------------
// Paths of the customer's PC

std::optional<QString> CutCustomerPath(const QString& path, const QString& subFolder, const QString& customerDataDir) {
  QString p = path;
  // Both the path and the data folder are compared with backslashes only, so either slash in the
  // album matches.
  p.replace(u'/', u'\\');
  QString rest;
  bool found = false;
  QString dataDir = customerDataDir;
  dataDir.replace(u'/', u'\\');
  if (!dataDir.isEmpty()) {
    if (!dataDir.endsWith(u'\\')) dataDir += u'\\';
    // For example, data folder "D:\Data", sub-folder "Frames" and path "d:/data/frames/gold/a.png"
    // give "gold\a.png".
    const QString prefix = dataDir + subFolder + u'\\';
    if (p.startsWith(prefix, Qt::CaseInsensitive)) {
      rest = p.mid(prefix.size());
      found = true;
    }
  }
  if (!found) {
    // The fallback finds the marker anywhere in the path, case-insensitively, and takes what
    // follows its first occurrence.
    const QString marker = QStringLiteral("\\Vantor\\nv2\\") + subFolder + u'\\';
    const qsizetype at = p.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0) return std::nullopt;
    rest = p.mid(at + marker.size());
  }
  // What is left must stay inside the sub-folder.
  if (rest.isEmpty() || rest.startsWith(u'\\') || rest.contains(u':')) return std::nullopt;
  // A ".." part anywhere would climb out of the sub-folder, so the whole path is refused.
  for (const QString& part : rest.split(u'\\'))
    if (part == QLatin1String("..")) return std::nullopt;
  return rest;
}

bool IsRemoteDatabaseName(const QString& name) {
  // An absolute local path never starts a server name; any other name with a
  // colon ("host:path", "host/port:path", "inet://host/path") would.
  if (name.startsWith(u'/')) return false;
  // A name starting with two backslashes also counts as reaching a server.
  return name.contains(u':') || name.startsWith(QLatin1String("\\\\"));
}

// ---------------------------------------------------------------------------
// The conversion

namespace {

// One ARKUSZE row copied out, so the sheet query can be closed before the object query runs for
// each sheet.
struct TSheetRow {
  int Id = 0;
  int Kolej = 0;
  QString Uklad;
  QString Params;
};

// For example, "Left out at import: sheet 3, object 2 (KLIPART) PLIK: D:\x.png".
QString LeftOutLine(int sheetKolej, const QString& where, const QString& stored) {
  return QStringLiteral("Left out at import: sheet %1, %2: ").arg(QString::number(sheetKolej), where) +
         (stored.isEmpty() ? QStringLiteral("(no file name)") : stored);
}

// Writes one sheet at a time into the result. It holds references to the options and the result,
// so it must not outlive them. The sheet and object fields are only the current position, used by
// the left-out lines.
class TConverter {
 public:
  TConverter(const TImportOptions& options, TImportResult& result) : opt_(options), res_(result) {}

  void ImportSheet(platform::Query& objects, const TSheetRow& row, const TSheetState& sheet, bool twoPage) {
    auto layout = std::make_unique<TXmlNode>(TXmlNode::Kind::Element, QStringLiteral("Layout"));
    TXmlNode* node = layout.get();
    WriteAttrInt(node, QStringLiteral("ArkuszSzer"), sheet.Width);
    WriteAttrInt(node, QStringLiteral("ArkuszWys"), sheet.Height);
    WriteAttrText(node, QStringLiteral("PLModel"), MakePLModel(sheet, twoPage));
    // The query is closed before its parameter changes and reopened for this sheet's objects, so
    // the same prepared query serves every sheet.
    objects.Close();
    objects.ParamByName(QStringLiteral("arkuszid")).SetInteger(row.Id);
    objects.Open();
    int photos = 0;
    // Must be set before the objects are read, because Cut and ImportBackgroundSide report with
    // it.
    sheetKolej_ = row.Kolej;
    for (objects.First(); !objects.Eof(); objects.Next()) {
      const QString type = objects.FieldByName(QStringLiteral("TYP")).AsString();
      objectKolej_ = objects.FieldByName(QStringLiteral("KOLEJ")).AsInteger();
      objectType_ = type;
      const TParamLines params(objects.FieldByName(QStringLiteral("PARAMS")).AsString());
      // Photos are always imported and counted; the other known types depend on their options, and
      // unknown types are skipped.
      if (type == QLatin1String("FOTKA")) {
        ImportPhoto(node, objects, params, sheet);
        ++photos;
      } else if (type == QLatin1String("TEKST")) {
        if (opt_.Texts) ImportText(node, objects, params, sheet);
      } else if (type == QLatin1String("KLIPART")) {
        if (opt_.Cliparts) ImportFileObject(node, objects, params, sheet, type, QStringLiteral("Cliparts"));
      } else if (type == QLatin1String("KALENDARZ")) {
        if (opt_.Calendars) ImportFileObject(node, objects, params, sheet, type, QStringLiteral("Calendars"));
      }
    }
    // The count covers every FOTKA row of the sheet, whatever the options.
    WriteAttrInt(node, QStringLiteral("PhotoCount"), photos);
    objects.Close();
    // The background comes from the sheet row's own PARAMS, not from an object.
    if (opt_.Backgrounds) ImportBackground(node, TParamLines(row.Params), sheet.Kind);
    // Ownership of the finished element moves to the result; nothing is attached to a document
    // here.
    res_.Layouts.push_back(std::move(layout));
  }

 private:
  // Writes the children every object type shares and returns the element for the type-specific
  // ones.
  TXmlNode* WriteObjectGeometry(TXmlNode* layout, platform::Query& q, const TSheetState& sheet, const QString& type) {
    TXmlNode* obj = layout->AddChildElement(QStringLiteral("Object"));
    auto num = [&q](const char* name) { return static_cast<Extended>(q.FieldByName(QLatin1String(name)).AsFloat()); };
    WriteChildText(obj, QStringLiteral("Type"), type);
    WriteChildText(obj, QStringLiteral("Rect"), ObjectRectText(sheet, num("POZX"), num("POZY"), num("SZER"), num("WYS")));
    // Whole degrees and percent, whatever numeric type the columns have.
    WriteChildInt(obj, QStringLiteral("Rotare"), q.FieldByName(QStringLiteral("OBROT")).AsInteger());
    WriteChildInt(obj, QStringLiteral("Opacity"), q.FieldByName(QStringLiteral("KRYCIE")).AsInteger());
    return obj;
  }

  static void WriteChildIfNotEmpty(TXmlNode* node, const QString& name, const QString& value) {
    if (!value.isEmpty()) WriteChildText(node, name, value);
  }

  static void CopyParam(TXmlNode* node, const TParamLines& params, const QString& name) {
    if (params.Has(name)) WriteChildText(node, name, params.Value(name));
  }

  // A stored full path cut to the sub-folder, or nothing (and listed as left
  // out, with the object and the value it came from).
  QString Cut(const QString& path, const QString& subFolder, const QString& value) {
    // An empty stored name is no loss and is not listed.
    if (path.isEmpty()) return QString();
    if (auto rest = CutCustomerPath(path, subFolder, opt_.CustomerDataDir)) return *rest;
    res_.SkippedFiles = true;
    res_.LeftOut << LeftOutLine(sheetKolej_, QStringLiteral("object %1 (%2) %3").arg(QString::number(objectKolej_), objectType_, value),
                                path);
    // The empty return makes WriteChildIfNotEmpty drop the child.
    return QString();
  }

  void ImportPhoto(TXmlNode* layout, platform::Query& q, const TParamLines& params, const TSheetState& sheet) {
    TXmlNode* obj = WriteObjectGeometry(layout, q, sheet, QStringLiteral("FOTKA"));
    if (opt_.PhotoExtras) {
      QString frame = params.Value(QStringLiteral("Ramka"));
      // Frame names starting with "Standard" are kept as stored and not treated as paths.
      if (!frame.isEmpty() && !frame.startsWith(QLatin1String("Standard"))) frame = Cut(frame, QStringLiteral("Frames"), QStringLiteral("Ramka"));
      WriteChildIfNotEmpty(obj, QStringLiteral("Ramka"), frame);
      QString mask = params.Value(QStringLiteral("Maska"));
      if (!mask.isEmpty()) {
        // Case-sensitive, so "x.MASK" is cut against Masks.
        const bool frameMask = FileExt(mask) == QLatin1String(".mask");
        mask = Cut(mask, frameMask ? QStringLiteral("Frames") : QStringLiteral("Masks"), QStringLiteral("Maska"));
      }
      WriteChildIfNotEmpty(obj, QStringLiteral("Maska"), mask);
      WriteChildIfNotEmpty(obj, QStringLiteral("Efekt"), Cut(params.Value(QStringLiteral("Efekt")), QStringLiteral("Effects"), QStringLiteral("Efekt")));
    }
    if (opt_.Shadows) CopyParam(obj, params, QStringLiteral("Cien"));
  }

  // The extension from the last point after the last separator.
  static QString FileExt(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype sep = std::max(name.lastIndexOf(u'\\'), std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u':')));
    // The point must come after the last separator: "C:\a.b\c" has no extension.
    return dot > sep ? name.mid(dot) : QString();
  }

  void ImportText(TXmlNode* layout, platform::Query& q, const TParamLines& params, const TSheetState& sheet) {
    TXmlNode* obj = WriteObjectGeometry(layout, q, sheet, QStringLiteral("TEKST"));
    static const char* const kNames[] = {"Font",     "Align",      "FontKolorA", "FontKolorB", "FontGradKat",
                                         "ObwSzer",  "ObwKolor",   "TloKolorA",  "TloKolorB",  "TloGradKat",
                                         "TRamka",   "TRSzer",     "TRKolor"};
    // Each listed parameter is copied verbatim, and only when its line exists.
    for (const char* name : kNames) CopyParam(obj, params, QLatin1String(name));
    if (opt_.Shadows) CopyParam(obj, params, QStringLiteral("Cien"));
  }

  void ImportFileObject(TXmlNode* layout, platform::Query& q, const TParamLines& params, const TSheetState& sheet,
                        const QString& type, const QString& subFolder) {
    TXmlNode* obj = WriteObjectGeometry(layout, q, sheet, type);
    if (type == QLatin1String("KALENDARZ")) CopyParam(obj, params, QStringLiteral("CalendarType"));
    // The file name comes from the PLIK column, not from PARAMS.
    WriteChildIfNotEmpty(obj, QStringLiteral("File"), Cut(q.FieldByName(QStringLiteral("PLIK")).AsString(), subFolder, QStringLiteral("PLIK")));
    if (opt_.Shadows) CopyParam(obj, params, QStringLiteral("Cien"));
  }

  void ImportBackground(TXmlNode* layout, const TParamLines& params, int kind) {
    TXmlNode* bg = layout->AddChildElement(QStringLiteral("Background"));
    const QString one = QStringLiteral("1"), two = QStringLiteral("2");
    // A full sheet keeps both sides with their suffixes. A single-page sheet reads side 1 for "LX"
    // or side 2 for "XR" and writes it without a suffix, so Typ2 becomes Typ.
    if (kind == 0) {
      CopyParam(bg, params, QStringLiteral("SZYK"));
      ImportBackgroundSide(bg, params, one, one);
      ImportBackgroundSide(bg, params, two, two);
    } else {
      ImportBackgroundSide(bg, params, kind == 1 ? one : two, QString());
    }
  }

  void ImportBackgroundSide(TXmlNode* bg, const TParamLines& params, const QString& in, const QString& out) {
    const QString t = params.Value(QStringLiteral("Typ") + in);
    // Any other type writes nothing for this side.
    if (t == QLatin1String("KOLOR")) {
      WriteChildIfNotEmpty(bg, QStringLiteral("Typ") + out, t);
      for (const char* name : {"KolorA", "KolorB", "GradKat"})
        WriteChildIfNotEmpty(bg, QLatin1String(name) + out, params.Value(QLatin1String(name) + in));
    } else if (t == QLatin1String("FOTKA") || t == QLatin1String("OPouchFOTO")) {
      WriteChildIfNotEmpty(bg, QStringLiteral("Typ") + out, t);
      const QString p = params.Value(QStringLiteral("Plik") + in);
      // Background photos are cut against Themes; an empty name is listed as "(no file name)".
      const std::optional<QString> rest =
          p.isEmpty() ? std::nullopt : CutCustomerPath(p, QStringLiteral("Themes"), opt_.CustomerDataDir);
      if (rest) {
        WriteChildIfNotEmpty(bg, QStringLiteral("Plik") + out, *rest);
        // The crop is written only with a kept file.
        WriteChildIfNotEmpty(bg, QStringLiteral("Kadr") + out, params.Value(QStringLiteral("Kadr") + in));
      } else {
        res_.SkippedFiles = true;  // the side keeps its type, without a photo
        res_.LeftOut << LeftOutLine(sheetKolej_, QStringLiteral("background Plik") + in, p);
      }
    }
  }

  const TImportOptions& opt_;
  TImportResult& res_;
  int sheetKolej_ = 0;
  int objectKolej_ = 0;
  QString objectType_;
};

}  // namespace

TImportResult ImportAlbumFile(const QString& fileName, const TImportOptions& options,
                              const std::function<void(int, int)>& progress) {
  // This is checked before the existence test, so a server name is refused with its own message.
  if (IsRemoteDatabaseName(fileName))
    throw platform::Error(QStringLiteral("Only an album file on this computer can be imported: ") + fileName);
  const QFileInfo info(fileName);
  if (!info.isFile()) throw platform::Error(QStringLiteral("The album file does not exist: ") + fileName);

  // Attaching changes a database file's bytes and needs write access: the
  // engine gets a private copy, the customer's file is only read.
  QTemporaryDir work;
  if (!work.isValid()) throw platform::Error(QStringLiteral("Cannot make a temporary folder: ") + work.errorString());
  // The copy always has this fixed name; the catch below relies on that path to map messages back.
  const QString copy = work.path() + QStringLiteral("/album.fol2");
  if (!QFile::copy(info.absoluteFilePath(), copy))
    throw platform::Error(QStringLiteral("Cannot copy the album file: ") + fileName);
  // The engine needs write access to the copy, whatever the source file's permissions.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

  TImportResult result;
  try {
    platform::Database db;
    db.SetDatabaseName(copy);
    db.SetLogin(options.Login);
    db.SetCharacterSet(QStringLiteral("UNICODE_FSS"));
    db.Open();
    platform::Transaction tr(&db);
    // The transaction is read-only and rolled back at the end, so even the copy's data is not
    // changed by the import.
    tr.SetParams({QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                  QStringLiteral("nowait")});

    platform::Query sqlArkusze(&tr);
    sqlArkusze.SetSQL(QStringList{QStringLiteral("select *"), QStringLiteral("from ARKUSZE"), QStringLiteral("order by KOLEJ")});
    sqlArkusze.Open();
    std::vector<TSheetRow> sheets;
    // All sheets are read first, in KOLEJ order, which is also the order of the layouts and of
    // LeftOut.
    for (sqlArkusze.First(); !sqlArkusze.Eof(); sqlArkusze.Next())
      sheets.push_back({sqlArkusze.FieldByName(QStringLiteral("ID")).AsInteger(),
                        sqlArkusze.FieldByName(QStringLiteral("KOLEJ")).AsInteger(),
                        sqlArkusze.FieldByName(QStringLiteral("UKLAD")).AsString(),
                        sqlArkusze.FieldByName(QStringLiteral("PARAMS")).AsString()});
    sqlArkusze.Close();

    platform::Query sqlParametry(&tr);
    sqlParametry.SetSQL(QStringList{QStringLiteral("select *"), QStringLiteral("from PARAMETRY")});
    sqlParametry.Open();
    QList<TAlbumParameter> params;
    for (sqlParametry.First(); !sqlParametry.Eof(); sqlParametry.Next())
      params.push_back({sqlParametry.FieldByName(QStringLiteral("SEKCJA")).AsString(),
                        sqlParametry.FieldByName(QStringLiteral("PARAMETR")).AsString(),
                        sqlParametry.FieldByName(QStringLiteral("WARTOSC")).AsString()});
    sqlParametry.Close();

    const TAlbumFormat format = ReadAlbumFormat(params);
    // Sizes of 0 leave every position and percentage undefined.
    if (format.Dpi <= 0) throw platform::Error(QStringLiteral("The album's resolution (dpi) is 0."));
    if (format.PageWidth <= 0 || format.PageHeight <= 0)
      throw platform::Error(QStringLiteral("The album's page size is 0."));
    // The cover size only matters when a cover sheet (Kolej 0) exists and is not leather.
    for (const TSheetRow& s : sheets)
      if (s.Kolej == 0 && !format.Leather &&
          (format.CoverMmWidth <= 0 || format.CoverMmHeight <= 0 || format.CoverWidth <= 0 || format.CoverHeight <= 0))
        throw platform::Error(QStringLiteral("The album's cover size is 0."));

    result.ALModel = format.ALModel;
    // A non-leather cover counts as one A; each "LX" sheet adds to CountA and each "XR" sheet adds
    // to CountC.
    result.CountA = format.Cover && !format.Leather ? 1 : 0;
    result.CountC = 0;
    platform::Query sqlObiekty(&tr);
    sqlObiekty.SetSQL(QStringList{QStringLiteral("select *"), QStringLiteral("from OBIEKTY"),
                                  QStringLiteral("where ARKUSZ_ID = :arkuszid"), QStringLiteral("order by KOLEJ")});
    TConverter converter(options, result);
    const int total = static_cast<int>(sheets.size());
    if (progress) progress(0, total);
    int done = 0;
    for (const TSheetRow& row : sheets) {
      const TSheetState sheet = ReadSheetKind(format, row.Kolej, row.Uklad);
      if (sheet.Kind == 1) ++result.CountA;
      if (sheet.Kind == 2) ++result.CountC;
      // A leather cover sheet gets no layout but still counts for progress.
      if (!(row.Kolej == 0 && format.Leather)) converter.ImportSheet(sqlObiekty, row, sheet, format.TwoPage);
      if (progress) progress(++done, total);
    }
    tr.Rollback();
    db.Close();
  } catch (const platform::Error& e) {
    // The engine names the file it was given, our private copy: the user
    // knows only the album he chose.
    QString message = e.Message();
    // The full copy path is replaced before the folder path; in the other order it would become
    // the album folder plus "/album.fol2".
    message.replace(copy, fileName);
    message.replace(QDir::toNativeSeparators(copy), fileName);
    message.replace(work.path(), QFileInfo(fileName).absolutePath());
    // Only platform::Error is rewritten; any other exception passes unchanged.
    throw platform::Error(message);
  }
  return result;
}

void ApplyImport(platform::TXmlDocument& doc, const TScenarioNodes& nodes, TImportResult& result) {
  TXmlNode* group = nodes.Group;
  // Without a group nothing changes, and the result keeps its layouts.
  if (!group) return;
  group->ClearChildren();
  // The count is taken before the layouts are moved out.
  const int count = static_cast<int>(result.Layouts.size());
  for (auto& layout : result.Layouts) group->AppendChild(std::move(layout));
  // The moved-from null pointers are dropped, so the result cannot be applied twice.
  result.Layouts.clear();
  WriteAttrInt(group, QStringLiteral("Count"), count);
  WriteAttrInt(group, QStringLiteral("CountA"), result.CountA);
  WriteAttrInt(group, QStringLiteral("CountC"), result.CountC);
  // The minimums are set equal to the imported counts.
  WriteAttrInt(group, QStringLiteral("MinA"), result.CountA);
  WriteAttrInt(group, QStringLiteral("MinC"), result.CountC);
  WriteAttrText(nodes.Root, QStringLiteral("ALModel"), result.ALModel);
  doc.SetModified(true);
}

}  // namespace layoutplanner

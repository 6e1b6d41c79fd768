/*
 * Reads an album template's parameter text into TAlbumParams, writes it back and builds the short
 * model code stored with it; MergeParams also joins three versions of such a text. LoadParams
 * reads every key with a default and fits it to the range of the control that shows it. SaveParams
 * starts from an empty text, writes the spread keys, then the cover section only when HasCover,
 * then the prices and other keys, and finally the model code from BuildALModel. Cover kind and
 * inside cover texts it does not know are kept in the *AsRead fields so that a later save writes
 * them back.
 */
#include "offerdesk/album/albumparams.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/IniStrings.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// BuildALModel's proportion relies on the rounding of the 80-bit format; where long double is only
// a double the build stops here instead of producing different codes.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the model code's proportion needs the 80-bit extended format");

namespace {

// The four section headers every key is read from and written under.
const QString kSpread = QStringLiteral("Rozkladowka");
const QString kCover = QStringLiteral("Okladka");
const QString kPrices = QStringLiteral("Cennik");
const QString kOther = QStringLiteral("Inne");

// A photo count read from a damaged text must not make the editor build an
// endless list; far fewer photos fit into the column anyway.
constexpr int kMaxCoverPhotos = 1000;

// A value read into a spin edit ends up inside the spin edit's range.
int Spin(const common::TIniStrings& ini, const QString& section, const QString& key, int def, int lo,
         int hi) {
  // The default is clamped as well, so an album wider than 1000 gives a cover width default of
  // 1000. Example: ZszywkaSzer=250 reads as 100.
  return std::clamp(ini.ReadInteger(section, key, def), lo, hi);
}

// An item index outside a combo box's list leaves no item selected.
int Combo(const common::TIniStrings& ini, const QString& section, const QString& key, int def,
          int count) {
  // The default goes through the same check. Example: Kalendarz=3 with a count of 3 gives -1.
  const int v = ini.ReadInteger(section, key, def);
  return v >= 0 && v < count ? v : -1;
}

common::TArgb Colour(const common::TIniStrings& ini, const QString& section, const QString& key) {
  // A missing key is read as the text "FFFFFF" before conversion.
  return common::TextToArgb(ini.ReadString(section, key, QStringLiteral("FFFFFF")));
}

// Matches are exact and case sensitive; any other text gives None, which LoadParams records in
// CoverKindAsRead.
TCoverKind CoverKindFromText(const QString& s) {
  if (s == u"FOTO") return TCoverKind::Foto;
  if (s == u"SKORA") return TCoverKind::Skora;
  if (s == u"SKORA+FOTKA") return TCoverKind::SkoraFotka;
  if (s == u"OPOUCH") return TCoverKind::OPouch;
  return TCoverKind::None;
}

// None gives an empty text, which SaveParams never writes because it checks for None first.
QString CoverKindText(TCoverKind k) {
  switch (k) {
    case TCoverKind::Foto: return QStringLiteral("FOTO");
    case TCoverKind::Skora: return QStringLiteral("SKORA");
    case TCoverKind::SkoraFotka: return QStringLiteral("SKORA+FOTKA");
    case TCoverKind::OPouch: return QStringLiteral("OPOUCH");
    case TCoverKind::None: break;
  }
  return {};
}

// The materials list uses "," as its line break: a final "," starts no
// further entry.
QStringList SplitMaterials(const QString& text) {
  // An empty text gives an empty list rather than one empty entry. "a,b," gives a and b; "a,,b"
  // keeps the empty middle entry.
  if (text.isEmpty()) return {};
  QStringList list = text.split(u',');
  if (text.endsWith(u',')) list.removeLast();
  return list;
}

// Writes a value back as it was read. An empty value is a line of its own
// ("Rodzaj="), which the store's writer would take for a deletion.
void WriteAsRead(common::TIniStrings& ini, const QString& section, const QString& key, const QString& value) {
  // A value that is blank after trimming is written as "key=", so spaces in it are not kept.
  if (!platform::Trim(value).isEmpty()) {
    ini.WriteString(section, key, value);
    return;
  }
  // A placeholder creates the line so that FindKey can locate it; the line is then overwritten
  // directly, bypassing the writer.
  ini.WriteString(section, key, QStringLiteral("-"));
  const int line = ini.FindKey(section, key);
  ini.Lines()[line] = key + u'=';
}

// The sections of a template text with their keys and values, in text order.
struct TKeyedText {
  struct Section {
    QString name;
    QList<std::pair<QString, QString>> keys;
  };
  QList<Section> sections;

  // Lines before the first header and lines without "=" are skipped. A header seen again adds no
  // second section entry.
  explicit TKeyedText(const QString& text) {
    common::TIniStrings ini;
    ini.SetText(text);
    for (int i = 0; i < ini.Count(); ++i) {
      if (ini.IsSectionLine(i)) {
        if (!Find(ini.LineSection(i))) sections.append({ini.LineSection(i), {}});
      } else if (!ini.TrimmedLine(i).isEmpty() && !sections.isEmpty() && ini.TrimmedLine(i).contains(u'=')) {
        sections.last().keys.append({ini.LineKey(i), ini.LineValue(i)});
      }
    }
  }
  // Case-insensitive; the first match wins.
  const Section* Find(const QString& name) const {
    for (const Section& s : sections)
      if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
  }
  // nullopt when the section or the key is absent, which MergeParams tells apart from a present
  // empty value.
  std::optional<QString> Value(const QString& section, const QString& key) const {
    if (const Section* s = Find(section))
      for (const auto& [k, v] : s->keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
  }
};

// Names in order of their first appearance in any of the lists.
void AddNew(QStringList& names, const QString& name) {
  // Case-insensitive, so the spelling seen first is kept.
  for (const QString& n : names)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return;
  names << name;
}

}  // namespace

// Sections and keys come in the order of mine, then now, then base. A section counts as changed in
// mine when its presence or any key value differs from base. A changed section takes its presence
// and values from mine; an unchanged one follows now.
QString MergeParams(const QString& base, const QString& mine, const QString& now) {
  const TKeyedText b(base), m(mine), n(now);
  QStringList sections;
  for (const TKeyedText* t : {&m, &n, &b})
    for (const auto& s : t->sections) AddNew(sections, s.name);
  QStringList lines;
  for (const QString& section : sections) {
    QStringList keys;
    for (const TKeyedText* t : {&m, &n, &b})
      if (const auto* s = t->Find(section))
        for (const auto& kv : s->keys) AddNew(keys, kv.first);
    // A section that exists in only one of mine and base is a change in itself.
    bool mineChanged = (m.Find(section) != nullptr) != (b.Find(section) != nullptr);
    for (const QString& key : keys) mineChanged = mineChanged || m.Value(section, key) != b.Value(section, key);
    const bool present = mineChanged ? m.Find(section) != nullptr : n.Find(section) != nullptr;
    if (!present) continue;
    lines << u'[' + section + u']';
    for (const QString& key : keys) {
      const std::optional<QString> mv = m.Value(section, key);
      // Example: base X=1, mine X=2, now X=3 gives 2; base X=1, mine X=1, now X=3 gives 3. A key
      // dropped in mine but present in base gives nullopt and no line.
      const std::optional<QString> value = mv != b.Value(section, key) ? mv : n.Value(section, key);
      if (value) lines << key + u'=' + *value;
    }
  }
  // No line break after the last line.
  return lines.join(QStringLiteral("\r\n"));
}

// No trailing comma; SplitMaterials reads both forms.
QString MaterialsText(const QStringList& materials) { return materials.join(u','); }

TAlbumParams LoadParams(const QString& paramsText, int albumWidth, int albumHeight) {
  common::TIniStrings ini;
  ini.SetText(paramsText);
  TAlbumParams p;
  p.PageWidthText = QString::number(albumWidth);
  p.PageHeightText = QString::number(albumHeight);

  // The page size texts above come from the album row, not from the text; BuildALModel uses them.
  p.Podwojna = ini.ReadBool(kSpread, "Podwojna", true);
  p.Zszywka = ini.ReadBool(kSpread, "Zszywka", false);
  p.ZszywkaSzer = Spin(ini, kSpread, "ZszywkaSzer", 10, 0, 100);
  p.Wciecie = ini.ReadBool(kSpread, "Wciecie", true);
  p.Kalendarz = Combo(ini, kSpread, "Kalendarz", 0, 3);
  p.PageBgColor = Colour(ini, kSpread, "DefBgColor");
  p.MBZew = Spin(ini, kSpread, "MBZew", 10, 0, 100);
  p.MBWew = Spin(ini, kSpread, "MBWew", 10, 0, 100);
  p.Spad = Spin(ini, kSpread, "Spad", 0, 0, 100);
  p.SpadRysuj = Combo(ini, kSpread, "SpadRysuj", 0, 4);
  p.ObWyk = Spin(ini, kSpread, "ObWyk", 0, 0, 100);
  p.ObWykRysuj = Combo(ini, kSpread, "ObWykRysuj", 0, 8);

  // A header of its own, even without keys, means the album has a cover; the
  // cover keys are read either way so the cover pages show their defaults.
  p.HasCover = ini.SectionExists(kCover);
  // The cover defaults to the album's size.
  p.CoverWidth = Spin(ini, kCover, "Szerokosc", albumWidth, 0, 1000);
  p.CoverHeight = Spin(ini, kCover, "Wysokosc", albumHeight, 0, 1000);
  p.SpineWidth = Spin(ini, kCover, "GrzbietSzer", 0, 0, 1000);
  // An unknown kind text is kept as read so a save does not turn it into a known kind.
  const QString kind = ini.ReadString(kCover, "Rodzaj", QStringLiteral("FOTO"));
  p.CoverKind = CoverKindFromText(kind);
  if (p.CoverKind == TCoverKind::None) p.CoverKindAsRead = kind;
  p.CovMBZew = Spin(ini, kCover, "MBZew", 10, 0, 100);
  p.CovMBWew = Spin(ini, kCover, "MBWew", 10, 0, 100);
  p.CovSpad = Spin(ini, kCover, "Spad", 0, 0, 100);
  p.CovSpadRysuj = Combo(ini, kCover, "SpadRysuj", 0, 4);
  p.CovObWyk = Spin(ini, kCover, "ObWyk", 0, 0, 100);
  p.CovObWykRysuj = Combo(ini, kCover, "ObWykRysuj", 0, 8);
  const QString inside = ini.ReadString(kCover, "WewStrona", QStringLiteral("EDIT"));
  p.Inside = inside == u"EDIT" ? TInsideCover::Edit : inside == u"COLOR" ? TInsideCover::Color : TInsideCover::None;
  if (p.Inside == TInsideCover::None) p.InsideAsRead = inside;
  p.InsideCoverColor = Colour(ini, kCover, "CovInsColor");
  p.SelectedMaterials = SplitMaterials(ini.ReadString(kCover, "Materialy", QString()));

  // The count defaults to 1. Zero or a negative count gives no photos because the loop does not
  // run.
  const int photos = std::min(ini.ReadInteger(kCover, "FotkaIlosc", 1), kMaxCoverPhotos);
  // The default for each missing FotkaPozRozmN is a photo centred on the cover at half its size.
  // Example: a 300 by 200 cover gives "0;0;150;100".
  const QString photoDefault = ini.ReadString(
      kCover, "FotkaPozRozm",
      platform::Format("0;0;%d;%d", p.CoverWidth / 2, p.CoverHeight / 2));
  for (int r = 1; r <= photos; ++r)
    p.Photos.append(common::TextToRect(ini.ReadString(kCover, "FotkaPozRozm" + QString::number(r), photoDefault)));

  p.OPouchTyl = ini.ReadBool(kCover, "OPouchTyl", true);
  // The four numbers are left, top, right and bottom, taken through the rectangle's X, Y, Width
  // and Height fields, each clamped to 0..100.
  const common::TIntRect m = common::TextToRect(ini.ReadString(kCover, "OPouchMarginLTRB", QStringLiteral("10;5;5;5")));
  p.OPouchLeft = std::clamp(m.X, 0, 100);
  p.OPouchTop = std::clamp(m.Y, 0, 100);
  p.OPouchRight = std::clamp(m.Width, 0, 100);
  p.OPouchBottom = std::clamp(m.Height, 0, 100);
  p.PouchColor = Colour(ini, kCover, "OPouchKolor");

  p.UkryjCeny = ini.ReadBool(kPrices, "UkryjCeny", false);
  p.DefGridDensityX = Spin(ini, kOther, "DefGridDensityX", 50, 10, 100);
  p.DefGridDensityY = Spin(ini, kOther, "DefGridDensityY", 35, 10, 100);
  return p;
}

// Keys with no field in TAlbumParams are not written back, because the text is built from nothing.
QString SaveParams(const TAlbumParams& p) {
  common::TIniStrings ini;
  ini.WriteBool(kSpread, "Podwojna", p.Podwojna);
  ini.WriteBool(kSpread, "Zszywka", p.Zszywka);
  ini.WriteInteger(kSpread, "ZszywkaSzer", p.ZszywkaSzer);
  ini.WriteBool(kSpread, "Wciecie", p.Wciecie);
  ini.WriteInteger(kSpread, "Kalendarz", p.Kalendarz);
  ini.WriteString(kSpread, "DefBgColor", common::ArgbToText(p.PageBgColor, false));
  ini.WriteInteger(kSpread, "MBZew", p.MBZew);
  ini.WriteInteger(kSpread, "MBWew", p.MBWew);
  ini.WriteInteger(kSpread, "Spad", p.Spad);
  ini.WriteInteger(kSpread, "SpadRysuj", p.SpadRysuj);
  ini.WriteInteger(kSpread, "ObWyk", p.ObWyk);
  ini.WriteInteger(kSpread, "ObWykRysuj", p.ObWykRysuj);

  // Without a cover no section header is written, which LoadParams reads back as HasCover false.
  if (p.HasCover) {
    ini.WriteInteger(kCover, "Szerokosc", p.CoverWidth);
    ini.WriteInteger(kCover, "Wysokosc", p.CoverHeight);
    ini.WriteInteger(kCover, "GrzbietSzer", p.SpineWidth);
    // A None kind without a text as read writes no Rodzaj line, and LoadParams then reads the
    // default FOTO.
    if (p.CoverKind != TCoverKind::None)
      ini.WriteString(kCover, "Rodzaj", CoverKindText(p.CoverKind));
    else if (p.CoverKindAsRead)
      WriteAsRead(ini, kCover, "Rodzaj", *p.CoverKindAsRead);
    ini.WriteInteger(kCover, "MBZew", p.CovMBZew);
    ini.WriteInteger(kCover, "MBWew", p.CovMBWew);
    ini.WriteInteger(kCover, "Spad", p.CovSpad);
    ini.WriteInteger(kCover, "SpadRysuj", p.CovSpadRysuj);
    ini.WriteInteger(kCover, "ObWyk", p.CovObWyk);
    ini.WriteInteger(kCover, "ObWykRysuj", p.CovObWykRysuj);
    if (p.Inside == TInsideCover::Edit)
      ini.WriteString(kCover, "WewStrona", QStringLiteral("EDIT"));
    else if (p.Inside == TInsideCover::Color)
      ini.WriteString(kCover, "WewStrona", QStringLiteral("COLOR"));
    else if (p.InsideAsRead)
      WriteAsRead(ini, kCover, "WewStrona", *p.InsideAsRead);
    ini.WriteString(kCover, "CovInsColor", common::ArgbToText(p.InsideCoverColor, false));
    // An empty value would delete the key, so an empty list writes nothing.
    if (p.CoverKind == TCoverKind::Skora || p.CoverKind == TCoverKind::SkoraFotka)
      ini.WriteString(kCover, "Materialy", MaterialsText(p.SelectedMaterials));
    // The count is written even when it is 0, so a reload gives no photos instead of the single
    // default photo.
    ini.WriteInteger(kCover, "FotkaIlosc", int(p.Photos.size()));
    for (int r = 1; r <= p.Photos.size(); ++r) {
      const common::TIntRect& f = p.Photos[r - 1];
      ini.WriteString(kCover, "FotkaPozRozm" + QString::number(r), common::RectToText(f.X, f.Y, f.Width, f.Height));
    }
    // For other kinds these keys are left out, and a reload shows their defaults.
    if (p.CoverKind == TCoverKind::OPouch) {
      ini.WriteBool(kCover, "OPouchTyl", p.OPouchTyl);
      ini.WriteString(kCover, "OPouchMarginLTRB",
                      common::RectToText(p.OPouchLeft, p.OPouchTop, p.OPouchRight, p.OPouchBottom));
      ini.WriteString(kCover, "OPouchKolor", common::ArgbToText(p.PouchColor, false));
    }
  }

  ini.WriteBool(kPrices, "UkryjCeny", p.UkryjCeny);
  ini.WriteInteger(kOther, "DefGridDensityX", p.DefGridDensityX);
  ini.WriteInteger(kOther, "DefGridDensityY", p.DefGridDensityY);
  ini.WriteString(kOther, "ALModel", BuildALModel(p));
  ini.TidyBlankLines();
  return ini.Text();
}

// The code has five parts: the cover letter, the inside letter, the spread letter, the calendar
// letter and the proportion. No cover or a None kind gives N. Any inside choice other than Edit
// gives C. D needs double pages together with either Zszywka or Wciecie. A Kalendarz other than 1
// or 2, including -1, gives N.
QString BuildALModel(const TAlbumParams& p) {
  QString cover = QStringLiteral("N");
  if (p.HasCover) {
    if (p.CoverKind == TCoverKind::Foto) cover = QStringLiteral("F");
    else if (p.CoverKind == TCoverKind::Skora || p.CoverKind == TCoverKind::SkoraFotka) cover = QStringLiteral("M");
    else if (p.CoverKind == TCoverKind::OPouch) cover = QStringLiteral("O");
  }
  const QString inside = p.Inside == TInsideCover::Edit ? QStringLiteral("E") : QStringLiteral("C");
  const QString spread = p.Podwojna && (p.Zszywka || p.Wciecie) ? QStringLiteral("D") : QStringLiteral("S");
  const QString calendar = p.Kalendarz == 1   ? QStringLiteral("M")
                           : p.Kalendarz == 2 ? QStringLiteral("W")
                                              : QStringLiteral("N");

  // Sizes are single-precision values; the proportion is worked out in the
  // extended format step by step, so 53 by 47 gives 52 as the customer
  // program expects, not the exact 53.
  float w = static_cast<float>(platform::StrToIntDef(p.PageWidthText, 0));
  const float h = static_cast<float>(platform::StrToIntDef(p.PageHeightText, 0));
  // Double pages double the width. Example: 100 by 150 gives 200 / 350 = 0.5714, then 57.14, then
  // 57.
  if (p.Podwojna) w = w * 2.0f;
  long long proportion = 0;
  const long double sum = static_cast<long double>(w) + static_cast<long double>(h);
  if (sum != 0.0L) {  // no size at all: "00" rather than a division by zero
    // volatile forces the quotient and the product to be stored as separate long double steps, so
    // they are rounded one at a time.
    const volatile long double q = static_cast<long double>(w) / sum;
    const volatile long double pct = q * 100.0L;
    proportion = static_cast<long long>(std::trunc(pct));
  }
  // A width with zero height gives 100, which takes three digits.
  return platform::Format("%s%s%s%s%02d", cover, inside, spread, calendar, proportion);
}

}  // namespace offerdesk

#pragma once
// The album template text (ALBUMY.PARAMS) and the album model code. The album
// editor copies its controls into a TAlbumParams and back; reading, writing
// and the code itself need no window.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "common/colortext.h"

namespace offerdesk {

// Checked radio button of the cover kind group (RadioButton1..4).
enum class TCoverKind { None, Foto, Skora, SkoraFotka, OPouch };
// Checked radio button of the inside-cover group (RadioButton5, RadioButton6).
enum class TInsideCover { None, Edit, Color };

// Every value the album editor keeps in its controls between loading and
// saving the template text. Defaults are those of an empty text.
struct TAlbumParams {
  // Rozkladowka
  bool Podwojna = true;          // CheckBox1
  bool Zszywka = false;          // CheckBox2
  int ZszywkaSzer = 10;          // AdvSpinEdit1 0..100
  bool Wciecie = true;           // CheckBox3
  int Kalendarz = 0;             // AdvComboBox1 item index (-1: none)
  common::TArgb PageBgColor = 0xFFFFFFFF;  // AdvGlowButton2
  int MBZew = 10;                // AdvSpinEdit14
  int MBWew = 10;                // AdvSpinEdit15
  int Spad = 0;                  // AdvSpinEdit20
  int SpadRysuj = 0;             // AdvComboBox2
  int ObWyk = 0;                 // AdvSpinEdit21
  int ObWykRysuj = 0;            // AdvComboBox3

  // Okladka
  bool HasCover = false;         // CheckBox4
  int CoverWidth = 0;            // AdvSpinEdit2 0..1000
  int CoverHeight = 0;           // AdvSpinEdit3
  int SpineWidth = 0;            // AdvSpinEdit4
  TCoverKind CoverKind = TCoverKind::Foto;
  int CovMBZew = 10;             // AdvSpinEdit16
  int CovMBWew = 10;             // AdvSpinEdit17
  int CovSpad = 0;               // AdvSpinEdit22
  int CovSpadRysuj = 0;          // AdvComboBox4
  int CovObWyk = 0;              // AdvSpinEdit23
  int CovObWykRysuj = 0;         // AdvComboBox5
  TInsideCover Inside = TInsideCover::Edit;
  // Rodzaj and WewStrona as read when they name no choice of their group (a
  // word the editor does not know, or an empty value): written back as they
  // were while no button of the group is checked, so that saving and
  // reopening a template never turns such a value into the default.
  std::optional<QString> CoverKindAsRead;
  std::optional<QString> InsideAsRead;
  common::TArgb InsideCoverColor = 0xFFFFFFFF;  // AdvGlowButton3
  QStringList SelectedMaterials;  // SKORY.ID texts in the order of choosing
  QList<common::TIntRect> Photos;  // photo list: X, Y, W, H per photo; empty: no photo
  bool OPouchTyl = true;         // CheckBox5
  int OPouchLeft = 10;           // AdvSpinEdit11
  int OPouchTop = 5;             // AdvSpinEdit10
  int OPouchRight = 5;           // AdvSpinEdit12
  int OPouchBottom = 5;          // AdvSpinEdit13
  common::TArgb PouchColor = 0xFFFFFFFF;  // AdvGlowButton6

  // Cennik, Inne
  bool UkryjCeny = false;        // CheckBox6
  int DefGridDensityX = 50;      // AdvSpinEdit18 10..100
  int DefGridDensityY = 35;      // AdvSpinEdit19 10..100

  // The page size fields as they stand in the editor (DBAdvEdit2, DBAdvEdit3,
  // bound to SZER and WYS); only the model code reads them.
  QString PageWidthText;
  QString PageHeightText;

  friend bool operator==(const TAlbumParams&, const TAlbumParams&) = default;
};

// The column ALBUMY.PARAMS holds at most this many characters.
constexpr int kAlbumParamsMaxLength = 1024;

// Reads a template text; `albumWidth`/`albumHeight` are the row's SZER and WYS
// (the cover size defaults, and the page size texts).
TAlbumParams LoadParams(const QString& paramsText, int albumWidth, int albumHeight);
// A complete new template text (keys it does not know are gone), CR LF after
// every line.
QString SaveParams(const TAlbumParams& p);
// Cover, inside, spread and calendar letters and the page proportion.
QString BuildALModel(const TAlbumParams& p);

// After a save another workstation's change refused: the editor's template
// text `mine` put key by key on top of `now`, the text as stored now. A key
// whose value mine changed from `base` (the text the editor showed: set,
// changed or removed) keeps mine's value, every other key takes now's (or is
// gone with it). A section is there as mine has it when mine added or removed
// it or changed a key inside it, otherwise as now has it. The three texts as
// SaveParams writes them; the result is read back with LoadParams, which
// builds the model code again from the merged values.
QString MergeParams(const QString& base, const QString& mine, const QString& now);

// Materials as the template text holds them: ids joined by ",".
QString MaterialsText(const QStringList& materials);

}  // namespace offerdesk

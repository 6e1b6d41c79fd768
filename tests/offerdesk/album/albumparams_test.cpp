/*
 * Checks how album template text is read into TAlbumParams by LoadParams, written back by
 * SaveParams, combined by MergeParams and summed up by BuildALModel. Each test feeds INI-style
 * text, together with a default album width and height, through LoadParams, then compares fields
 * or the saved text line by line. The tests pin down the fixed order of sections and keys in the
 * saved text, the clamping of out-of-range values, the keeping of cover words the editor does not
 * know, the stability of save, reopen and save, and the three-way merge that puts the user's
 * changed keys over the stored text.
 */
#include <gtest/gtest.h>

#include <functional>

#include "offerdesk/album/albumparams.h"

namespace offerdesk {
namespace {

// Joins lines the way the customer program expects them: CR LF after each.
QString Crlf(std::initializer_list<const char*> lines) {
  QString s;
  // Every line, the last one too, ends in CR LF, so the expected texts match SaveParams exactly;
  // an empty string stands for the blank line written between sections.
  for (const char* l : lines) s += QString::fromUtf8(l) + "\r\n";
  return s;
}

TEST(AlbumParams, EmptyTextSavesTheDefaultTemplate) {
  // Empty text gives no cover, so the saved text below has no [Okladka] section at all.
  const TAlbumParams p = LoadParams(QString(), 210, 297);
  EXPECT_FALSE(p.HasCover);
  EXPECT_EQ(p.CoverWidth, 210);
  EXPECT_EQ(p.CoverHeight, 297);
  EXPECT_EQ(p.CoverKind, TCoverKind::Foto);
  EXPECT_EQ(p.Inside, TInsideCover::Edit);
  ASSERT_EQ(p.Photos.size(), 1);
  // The album size 210 by 297 becomes the cover size, and the one default photo is half of it with
  // integer division: 297 / 2 gives 148.
  EXPECT_EQ(p.Photos[0], (common::TIntRect{0, 0, 105, 148}));
  // The page background defaults to opaque white; only its RGB part, FFFFFF, is written.
  EXPECT_EQ(p.PageBgColor, 0xFFFFFFFFu);

  EXPECT_EQ(SaveParams(p).toStdString(), Crlf({"[Rozkladowka]", "Podwojna=1", "Zszywka=0", "ZszywkaSzer=10", "Wciecie=1",
                                 "Kalendarz=0", "DefBgColor=FFFFFF", "MBZew=10", "MBWew=10", "Spad=0",
                                 "SpadRysuj=0", "ObWyk=0", "ObWykRysuj=0", "", "[Cennik]", "UkryjCeny=0", "",
                                 "[Inne]", "DefGridDensityX=50", "DefGridDensityY=35", "ALModel=NEDN58"}).toStdString());
}

TEST(AlbumParams, FullTemplateIsRewrittenInTableOrderWithoutForeignKeys) {
  // Keys out of order, blank lines, a foreign key and a foreign section.
  const QString in = Crlf({"[Inne]", "Foo=bar", "ALModel=XXXX99", "DefGridDensityY=20", "", "", "[Okladka]",
                           "Rodzaj=SKORA+FOTKA", "Materialy=3,7,5", "FotkaIlosc=2", "FotkaPozRozm1=-10;20;100;80",
                           "FotkaPozRozm2=5;5;50;40", "WewStrona=COLOR", "CovInsColor=00ff0080", "Szerokosc=300",
                           "Wysokosc=200", "GrzbietSzer=12", "OPouchTyl=0", "OPouchKolor=123456", "[Extra]",
                           "A=1", "[Rozkladowka]", "Kalendarz=2", "Zszywka=1", "Wciecie=0", "DefBgColor=FF000080",
                           "[Cennik]", "UkryjCeny=1"});
  // The cover size given in the text, 300 by 200, takes the place of the 200 by 150 album size.
  const TAlbumParams p = LoadParams(in, 200, 150);
  // Expected are the sections in the order Rozkladowka, Okladka, Cennik, Inne, with a blank line
  // after each but the last, and the keys in table order. Foo, [Extra], and OPouchTyl and
  // OPouchKolor of a non-pouch cover are dropped. Missing keys get defaults, colours are upper
  // case without alpha, and ALModel is rebuilt from the values instead of kept as read.
  EXPECT_EQ(SaveParams(p).toStdString(),
            Crlf({"[Rozkladowka]", "Podwojna=1", "Zszywka=1", "ZszywkaSzer=10", "Wciecie=0", "Kalendarz=2",
                  "DefBgColor=FF0000", "MBZew=10", "MBWew=10", "Spad=0", "SpadRysuj=0", "ObWyk=0", "ObWykRysuj=0",
                  "", "[Okladka]", "Szerokosc=300", "Wysokosc=200", "GrzbietSzer=12", "Rodzaj=SKORA+FOTKA",
                  "MBZew=10", "MBWew=10", "Spad=0", "SpadRysuj=0", "ObWyk=0", "ObWykRysuj=0", "WewStrona=COLOR",
                  "CovInsColor=00FF00", "Materialy=3,7,5", "FotkaIlosc=2", "FotkaPozRozm1=-10;20;100;80",
                  "FotkaPozRozm2=5;5;50;40", "", "[Cennik]", "UkryjCeny=1", "", "[Inne]", "DefGridDensityX=50",
                  "DefGridDensityY=20", "ALModel=MCDW72"}).toStdString());
}

TEST(AlbumParams, PouchTemplateRoundTrips) {
  const QString text = Crlf({"[Rozkladowka]", "Podwojna=0", "Zszywka=0", "ZszywkaSzer=0", "Wciecie=1",
                             "Kalendarz=1", "DefBgColor=0A0B0C", "MBZew=1", "MBWew=2", "Spad=3", "SpadRysuj=3",
                             "ObWyk=4", "ObWykRysuj=7", "", "[Okladka]", "Szerokosc=1000", "Wysokosc=0",
                             "GrzbietSzer=0", "Rodzaj=OPOUCH", "MBZew=0", "MBWew=100", "Spad=5", "SpadRysuj=1",
                             "ObWyk=6", "ObWykRysuj=2", "WewStrona=EDIT", "CovInsColor=FFFFFF", "FotkaIlosc=0",
                             "OPouchTyl=0", "OPouchMarginLTRB=1;2;3;4", "OPouchKolor=ABCDEF", "", "[Cennik]",
                             "UkryjCeny=0", "", "[Inne]", "DefGridDensityX=100", "DefGridDensityY=10",
                             "ALModel=OESM100"});
  // Wysokosc=0 with FotkaIlosc=0 must give no photos, and a text already in written form must come
  // back byte for byte, pouch keys included.
  const TAlbumParams p = LoadParams(text, 210, 0);
  EXPECT_TRUE(p.Photos.isEmpty());
  EXPECT_EQ(SaveParams(p).toStdString(), text.toStdString());
}

TEST(AlbumParams, Reading) {
  using Check = std::function<void(const TAlbumParams&)>;
  // Each case pairs a text, with bare LF line ends, with a check on the fields it should set;
  // every text is loaded against an 80 by 60 album.
  const struct {
    const char* name;
    const char* text;
    Check check;
  } cases[] = {
      {"spin edits clamp",
       "[Rozkladowka]\nZszywkaSzer=500\nMBZew=-3\n[Okladka]\nSzerokosc=5000\nGrzbietSzer=-1\n"
       "[Inne]\nDefGridDensityX=5\nDefGridDensityY=101",
       [](const TAlbumParams& p) {
         // 500 clamps to the top of its range, 100. Likewise Szerokosc 5000 clamps to 1000,
         // negatives clamp to 0, and the grid densities clamp into 10 through 100.
         EXPECT_EQ(p.ZszywkaSzer, 100);
         EXPECT_EQ(p.MBZew, 0);
         EXPECT_EQ(p.CoverWidth, 1000);
         EXPECT_EQ(p.SpineWidth, 0);
         EXPECT_EQ(p.DefGridDensityX, 10);
         EXPECT_EQ(p.DefGridDensityY, 100);
       }},
      {"combo index outside the list selects nothing",
       "[Rozkladowka]\nKalendarz=3\nSpadRysuj=4\nObWykRysuj=7\n[Okladka]\nSpadRysuj=-1\nObWykRysuj=8",
       [](const TAlbumParams& p) {
         // Kalendarz=3 lies past its list, so it gives -1. ObWykRysuj=7 stays because its list is
         // longer, while the cover's ObWykRysuj=8 and SpadRysuj=-1 both fall to -1.
         EXPECT_EQ(p.Kalendarz, -1);
         EXPECT_EQ(p.SpadRysuj, -1);
         EXPECT_EQ(p.ObWykRysuj, 7);
         EXPECT_EQ(p.CovSpadRysuj, -1);
         EXPECT_EQ(p.CovObWykRysuj, -1);
       }},
      {"unreadable values take defaults",
       "[Rozkladowka]\nPodwojna=true\nWciecie=0\nZszywkaSzer=abc\nMBWew=$10\n[Cennik]\nUkryjCeny= 1 ",
       [](const TAlbumParams& p) {
         // Podwojna=true reads as false, ZszywkaSzer=abc keeps its default of 10, MBWew=$10 reads
         // as hexadecimal and gives 16, and the padded " 1 " still reads as 1.
         EXPECT_FALSE(p.Podwojna);
         EXPECT_FALSE(p.Wciecie);
         EXPECT_EQ(p.ZszywkaSzer, 10);
         EXPECT_EQ(p.MBWew, 16);
         EXPECT_TRUE(p.UkryjCeny);
       }},
      {"an empty cover header is a photographic cover", "[Okladka]",
       [](const TAlbumParams& p) {
         // A bare [Okladka] header turns the cover on with the photographic kind, and the cover
         // width comes from the album width, 80.
         EXPECT_TRUE(p.HasCover);
         EXPECT_EQ(p.CoverKind, TCoverKind::Foto);
         EXPECT_EQ(p.CoverWidth, 80);
       }},
      {"cover kind SKORA", "[Okladka]\nRodzaj=SKORA",
       [](const TAlbumParams& p) { EXPECT_EQ(p.CoverKind, TCoverKind::Skora); }},
      {"cover kind SKORA+FOTKA", "[Okladka]\nRodzaj=SKORA+FOTKA",
       [](const TAlbumParams& p) { EXPECT_EQ(p.CoverKind, TCoverKind::SkoraFotka); }},
      {"cover kind OPOUCH", "[Okladka]\nRodzaj=OPOUCH",
       [](const TAlbumParams& p) { EXPECT_EQ(p.CoverKind, TCoverKind::OPouch); }},
      {"cover kind compared with case", "[Okladka]\nRodzaj=foto\nWewStrona=color",
       [](const TAlbumParams& p) {
         // Kind and inside words match only in upper case, so the lower-case words give None for
         // both.
         EXPECT_EQ(p.CoverKind, TCoverKind::None);
         EXPECT_EQ(p.Inside, TInsideCover::None);
       }},
      {"cover keys read without the cover header", "[okladka]\nSzerokosc=7",
       [](const TAlbumParams& p) {
         // The lower-case [okladka] does not turn the cover on, and the width stays at the album's
         // 80.
         EXPECT_FALSE(p.HasCover);
         EXPECT_EQ(p.CoverWidth, 80);
       }},
      {"colour alpha is kept in memory", "[Rozkladowka]\nDefBgColor=FF000080\n[Okladka]\nOPouchKolor=zz",
       [](const TAlbumParams& p) {
         // The text RRGGBBAA FF000080 is held as ARGB 0x80FF0000; the unreadable zz gives opaque
         // black.
         EXPECT_EQ(p.PageBgColor, 0x80FF0000u);
         EXPECT_EQ(p.PouchColor, 0xFF000000u);
       }},
      {"pouch margins need four parts", "[Okladka]\nOPouchMarginLTRB=1;2;3",
       [](const TAlbumParams& p) {
         // With only three parts, all four margins stay 0.
         EXPECT_EQ(p.OPouchLeft, 0);
         EXPECT_EQ(p.OPouchTop, 0);
         EXPECT_EQ(p.OPouchRight, 0);
         EXPECT_EQ(p.OPouchBottom, 0);
       }},
      {"pouch margins clamp", "[Okladka]\nOPouchMarginLTRB=-1;200;3;4",
       [](const TAlbumParams& p) {
         // Each margin clamps on its own: -1 goes to 0 and 200 goes to 100.
         EXPECT_EQ(p.OPouchLeft, 0);
         EXPECT_EQ(p.OPouchTop, 100);
       }},
      {"materials keep their order", "[Okladka]\nMaterialy=3,7,5,",
       [](const TAlbumParams& p) { EXPECT_EQ(p.SelectedMaterials, QStringList({"3", "7", "5"})); }},
      {"missing photo keys fall back to the unnumbered key",
       "[Okladka]\nFotkaIlosc=3\nFotkaPozRozm=1;2;3;4\nFotkaPozRozm2=5;6;7;8",
       [](const TAlbumParams& p) {
         // Photos 1 and 3 have no numbered key and take the unnumbered FotkaPozRozm; photo 2 takes
         // its own key.
         ASSERT_EQ(p.Photos.size(), 3);
         EXPECT_EQ(p.Photos[0], (common::TIntRect{1, 2, 3, 4}));
         EXPECT_EQ(p.Photos[1], (common::TIntRect{5, 6, 7, 8}));
         EXPECT_EQ(p.Photos[2], (common::TIntRect{1, 2, 3, 4}));
       }},
      {"photo default is half the cover as read", "[Okladka]\nFotkaIlosc=2\nSzerokosc=301\nWysokosc=-9",
       [](const TAlbumParams& p) {
         // Without photo keys, each photo is half the cover: 301 / 2 gives 150, and the height -9
         // gives 0.
         ASSERT_EQ(p.Photos.size(), 2);
         EXPECT_EQ(p.Photos[1], (common::TIntRect{0, 0, 150, 0}));
       }},
      {"no photos", "[Okladka]\nFotkaIlosc=-2",
       [](const TAlbumParams& p) { EXPECT_TRUE(p.Photos.isEmpty()); }},
      {"a damaged photo count stays bounded", "[Okladka]\nFotkaIlosc=2147483647",
       [](const TAlbumParams& p) { EXPECT_EQ(p.Photos.size(), 1000); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(LoadParams(QString::fromUtf8(c.text), 80, 60));
  }
}

TEST(AlbumParams, WritingDependsOnTheCover) {
  // Each case changes the default params of an 80 by 60 album. It lists lines that must appear and
  // prefixes that no saved line may start with.
  const struct {
    const char* name;
    std::function<void(TAlbumParams&)> change;
    QStringList present;
    QStringList absent;
  } cases[] = {
      {"photographic cover: photos, no materials, no pouch",
       [](TAlbumParams& p) {
         // The materials stay in memory but are not written for a photographic cover, and neither
         // are the pouch keys.
         p.HasCover = true;
         p.SelectedMaterials = {"4"};
       },
       {"[Okladka]", "Rodzaj=FOTO", "FotkaIlosc=1", "FotkaPozRozm1=0;0;40;30", "WewStrona=EDIT"},
       {"Materialy=4", "OPouchTyl=1", "OPouchMarginLTRB=10;5;5;5", "OPouchKolor=FFFFFF"}},
      {"material cover with no materials writes no key",
       [](TAlbumParams& p) {
         // An empty material list writes no Materialy key at all, not even an empty one.
         p.HasCover = true;
         p.CoverKind = TCoverKind::Skora;
       },
       {"Rodzaj=SKORA", "ALModel=MEDN72"},
       {"Materialy="}},
      {"pouch keys only for a pouch",
       [](TAlbumParams& p) {
         p.HasCover = true;
         p.CoverKind = TCoverKind::OPouch;
       },
       {"OPouchTyl=1", "OPouchMarginLTRB=10;5;5;5", "OPouchKolor=FFFFFF", "ALModel=OEDN72"},
       {}},
      {"no kind chosen: no Rodzaj, code starts with N",
       [](TAlbumParams& p) {
         // With neither kind nor inside chosen, the section is still written, but Rodzaj and
         // WewStrona are left out and the model code starts with N.
         p.HasCover = true;
         p.CoverKind = TCoverKind::None;
         p.Inside = TInsideCover::None;
       },
       {"[Okladka]", "ALModel=NCDN72"},
       {"Rodzaj=", "WewStrona="}},
      {"cover off drops the whole section, inside letter stays",
       [](TAlbumParams& p) {
         // With the cover off the whole [Okladka] section goes, yet the inside choice still gives
         // the model code its second letter, C.
         p.HasCover = false;
         p.Inside = TInsideCover::Color;
       },
       {"ALModel=NCDN72"},
       {"[Okladka]", "WewStrona=COLOR", "FotkaIlosc=1"}},
      {"deleted photos write a zero count and no photo key",
       [](TAlbumParams& p) {
         // An empty photo list writes FotkaIlosc=0. Reading that back gives no photos, as the
         // pouch round trip shows, while text without the key gives one default photo.
         p.HasCover = true;
         p.Photos.clear();
       },
       {"FotkaIlosc=0"},
       {"FotkaPozRozm1="}},
      {"a combo with no selection is written as -1",
       [](TAlbumParams& p) { p.Kalendarz = -1; },
       {"Kalendarz=-1", "ALModel=NEDN72"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the loaded defaults, so the only difference in the saved text is the
    // case's own change.
    TAlbumParams p = LoadParams(QString(), 80, 60);
    c.change(p);
    // Splitting on CR LF makes each key a whole list entry, so contains matches complete lines
    // only.
    const QStringList lines = SaveParams(p).split("\r\n");
    for (const QString& want : c.present) EXPECT_TRUE(lines.contains(want)) << want.toStdString();
    for (const QString& not_want : c.absent)
      for (const QString& l : lines) EXPECT_FALSE(l.startsWith(not_want)) << l.toStdString();
  }
}

// Save, reopen, save: the second text is the first one byte for byte. A
// cover kind or inside choice the editor does not know (also an empty one)
// is written back as read instead of turning into the default.
TEST(AlbumParams, SaveReopenSaveIsStable) {
  // Each case lists lines that the first save must hold; the loop then checks that a second load
  // and save changes nothing.
  const struct {
    const char* name;
    const char* text;
    QStringList lines;  // in the first saved text
  } cases[] = {
      {"empty text", "", {"ALModel=NEDN72"}},
      {"kind and inside in lower case", "[Okladka]\nRodzaj=foto\nWewStrona=color",
       {"Rodzaj=foto", "WewStrona=color", "ALModel=NCDN72"}},
      {"empty kind and inside", "[Okladka]\nRodzaj=\nWewStrona=  ", {"Rodzaj=", "WewStrona=", "ALModel=NCDN72"}},
      {"unknown kind, known inside", "[Okladka]\nRodzaj=PUDELKO\nWewStrona=EDIT",
       {"Rodzaj=PUDELKO", "WewStrona=EDIT", "ALModel=NEDN72"}},
      {"known kind", "[Okladka]\nRodzaj=SKORA\nMaterialy=3,7,5,\nWewStrona=COLOR",
       {"Rodzaj=SKORA", "Materialy=3,7,5", "ALModel=MCDN72"}},
      {"values outside the controls' ranges",
       "[Rozkladowka]\nKalendarz=7\nZszywkaSzer=500\nDefBgColor=FF000080\n[Okladka]\nFotkaIlosc=3\nFotkaPozRozm=1;2;3",
       {"Kalendarz=-1", "ZszywkaSzer=100", "DefBgColor=FF0000", "FotkaPozRozm3=0;0;0;0"}},
      {"pouch", "[Okladka]\nRodzaj=OPOUCH\nOPouchMarginLTRB=1;2;3\nFoo=1\n[Extra]\nx=1", {"OPouchMarginLTRB=0;0;0;0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString first = SaveParams(LoadParams(QString::fromUtf8(c.text), 80, 60));
    const QStringList lines = first.split("\r\n");
    for (const QString& want : c.lines) EXPECT_TRUE(lines.contains(want)) << want.toStdString() << "\n" << first.toStdString();
    // The second save matches only if kept unknown words, empty words and clamped values are all
    // written in a form that reads back the same.
    EXPECT_EQ(SaveParams(LoadParams(first, 80, 60)).toStdString(), first.toStdString());
  }
}

// Choosing a kind replaces the value that was kept as read.
TEST(AlbumParams, AChosenKindReplacesTheKeptValue) {
  // The lower-case foto and the empty inside are kept as read until new enum values are set; the
  // save then writes the chosen words and drops the kept ones.
  TAlbumParams p = LoadParams("[Okladka]\nRodzaj=foto\nWewStrona=", 80, 60);
  p.CoverKind = TCoverKind::OPouch;
  p.Inside = TInsideCover::Color;
  const QStringList lines = SaveParams(p).split("\r\n");
  EXPECT_TRUE(lines.contains("Rodzaj=OPOUCH"));
  EXPECT_TRUE(lines.contains("WewStrona=COLOR"));
  EXPECT_FALSE(lines.contains("Rodzaj=foto"));
  EXPECT_FALSE(lines.contains("WewStrona="));
}

TEST(AlbumParams, CoverOffThenReopenedReadsEditableInside) {
  TAlbumParams p = LoadParams(QString(), 80, 60);
  p.HasCover = true;
  p.Inside = TInsideCover::Color;
  p = LoadParams(SaveParams(p), 80, 60);
  EXPECT_EQ(p.Inside, TInsideCover::Color);
  // Turning the cover off drops WewStrona along with the section. The next load therefore falls
  // back to the editable inside, and the model code's second letter changes from C to E.
  p.HasCover = false;
  EXPECT_TRUE(BuildALModel(p).startsWith("NC"));
  p = LoadParams(SaveParams(p), 80, 60);
  EXPECT_EQ(p.Inside, TInsideCover::Edit);
  EXPECT_TRUE(BuildALModel(p).startsWith("NE"));
}

TEST(AlbumParams, ModelCode) {
  const struct {
    const char* width;
    const char* height;
    bool twoPages;
    bool staple;
    bool indent;
    int calendar;
    const char* want;
  } cases[] = {
      {"53", "47", false, false, true, 0, "NESN52"},  // not 53: the extended-format steps round down
      {"59", "41", false, false, true, 0, "NESN58"},
      {"106", "94", false, false, false, 0, "NESN52"},
      {"210", "297", true, false, true, 0, "NEDN58"},  // 420 by 297
      {"210", "297", false, false, true, 0, "NESN41"},
      {"200", "300", true, true, false, 1, "NEDM57"},
      {"210", "0", false, false, false, 2, "NESW100"},
      {"0", "297", true, false, false, 0, "NESN00"},
      {"", "", true, true, true, 7, "NEDN00"},        // no size at all
      {"50", "-50", false, false, false, -1, "NESN00"},
      {"abc", "40", false, false, false, 0, "NESN00"},
      {"$10", "16", false, false, false, 0, "NESN50"},
      {"5", "95", false, false, false, 0, "NESN05"},
  };
  // Only the size texts, double page, staple, indent and calendar are set; the cover fields keep
  // the TAlbumParams defaults, which give the NE prefix in every expected code.
  for (const auto& c : cases) {
    TAlbumParams p;
    // Sizes are given as text, so empty, negative, non-numeric and $-prefixed strings all reach
    // BuildALModel as written.
    p.PageWidthText = c.width;
    p.PageHeightText = c.height;
    p.Podwojna = c.twoPages;
    p.Zszywka = c.staple;
    p.Wciecie = c.indent;
    p.Kalendarz = c.calendar;
    EXPECT_EQ(BuildALModel(p), QString::fromUtf8(c.want)) << c.width << "x" << c.height;
  }
}

TEST(AlbumParams, ModelCodeLetters) {
  const struct {
    bool cover;
    TCoverKind kind;
    TInsideCover inside;
    const char* prefix;
  } cases[] = {
      {true, TCoverKind::Foto, TInsideCover::Edit, "FE"},
      {true, TCoverKind::Skora, TInsideCover::Color, "MC"},
      {true, TCoverKind::SkoraFotka, TInsideCover::None, "MC"},
      {true, TCoverKind::OPouch, TInsideCover::Edit, "OE"},
      {true, TCoverKind::None, TInsideCover::Edit, "NE"},
      {false, TCoverKind::Foto, TInsideCover::Edit, "NE"},
  };
  // A size of 1 by 1 holds the rest of the code still, so only the two leading letters vary. The
  // first follows the kind, but only while the cover is on; the second follows the inside choice,
  // and None gives C.
  for (const auto& c : cases) {
    TAlbumParams p;
    p.HasCover = c.cover;
    p.CoverKind = c.kind;
    p.Inside = c.inside;
    p.PageWidthText = "1";
    p.PageHeightText = "1";
    EXPECT_TRUE(BuildALModel(p).startsWith(QString::fromUtf8(c.prefix))) << BuildALModel(p).toStdString();
  }
}

}  // namespace
}  // namespace offerdesk

// After a refusal: each key the user changed stays, every other key is the
// other workstation's; the cover's section goes with the side that touched it.
TEST(AlbumParams, MergingPutsTheUsersKeysOnTopOfTheStoredText) {
  using offerdesk::TAlbumParams;
  using offerdesk::TCoverKind;
  // base is a 100 by 200 page with no cover; covered adds a cover with one photo, so cases can add
  // or remove the whole section.
  TAlbumParams base;
  base.PageWidthText = "100";
  base.PageHeightText = "200";
  TAlbumParams covered = base;
  covered.HasCover = true;
  covered.CoverWidth = 100;
  covered.CoverHeight = 200;
  covered.Photos = {{0, 0, 50, 100}};
  // base is the text both sides started from, mine is the user's edit, now is the text another
  // workstation stored in the meantime, and expected is what the merge must come to.
  struct Case {
    const char* what;
    TAlbumParams base, mine, now, expected;
  };
  // Takes p by value, applies the change and returns the copy, so building variants never alters
  // base or covered.
  auto with = [](TAlbumParams p, const std::function<void(TAlbumParams&)>& change) {
    change(p);
    return p;
  };
  const Case cases[] = {
      {"different keys of one section", base, with(base, [](TAlbumParams& p) { p.MBZew = 20; }),
       with(base, [](TAlbumParams& p) { p.Zszywka = true; }),
       with(base, [](TAlbumParams& p) { p.MBZew = 20, p.Zszywka = true; })},
      {"the same key: the user's value", base, with(base, [](TAlbumParams& p) { p.DefGridDensityX = 20; }),
       with(base, [](TAlbumParams& p) { p.DefGridDensityX = 30, p.UkryjCeny = true; }),
       with(base, [](TAlbumParams& p) { p.DefGridDensityX = 20, p.UkryjCeny = true; })},
      {"a cover added elsewhere", base, with(base, [](TAlbumParams& p) { p.Kalendarz = 2; }),
       with(covered, [](TAlbumParams& p) { p.CoverKind = TCoverKind::OPouch; }),
       with(covered, [](TAlbumParams& p) { p.CoverKind = TCoverKind::OPouch, p.Kalendarz = 2; })},
      {"a cover the user removed stays removed", covered, base,
       with(covered, [](TAlbumParams& p) { p.SpineWidth = 7; }), base},
      {"a cover key the user changed keeps the cover the other removed", covered,
       with(covered, [](TAlbumParams& p) { p.SpineWidth = 7; }), base,
       with(covered, [](TAlbumParams& p) { p.SpineWidth = 7; })},
      {"a cover removed elsewhere", covered, with(covered, [](TAlbumParams& p) { p.UkryjCeny = true; }), base,
       with(base, [](TAlbumParams& p) { p.UkryjCeny = true; })},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.what);
    // The three saved texts go in as ancestor, user's and stored, in that order.
    const QString merged = offerdesk::MergeParams(offerdesk::SaveParams(tc.base), offerdesk::SaveParams(tc.mine),
                                                  offerdesk::SaveParams(tc.now));
    // Read back and written again, as the editor does: the model code follows the merged values.
    EXPECT_EQ(offerdesk::SaveParams(offerdesk::LoadParams(merged, 100, 200)).toStdString(),
              offerdesk::SaveParams(tc.expected).toStdString());
  }
}

// Importing customer album files: generated ".fol2" databases converted and
// checked against scenario text worked out by hand from the album's values,
// the rules of the sizes and codes, the refusals, and the dialog's question
// and its promise that a failed import leaves the scenario as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "common/Unit_funpublic.h"
#include "layoutplanner/lpsandbox.h"
#include "layoutplanner/Unit1.h"
#include "layoutplanner/render/Unit_errorlist.h"
#include "layoutplanner/albumimport/Unit_import.h"
#include "layoutplanner/albumimport/albumimport.h"
#include "layoutplanner/startup.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/textfile.h"
#include "support/albumfile.h"

using namespace layoutplanner;
using testsupport::AlbumObjectRow;
using testsupport::AlbumSpec;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QList<testsupport::AlbumParamRow> Format(const QString& dpi, const QString& dubel, const QString& pageW,
                                         const QString& pageH, const QString& cover, const QString& kind,
                                         const QString& spine, const QString& coverW, const QString& coverH) {
  return {{"album", "dpi", dpi},          {"album", "dubel", dubel},        {"strona", "szer", pageW},
          {"strona", "wys", pageH},       {"okladka", "okladka", cover},    {"okladka", "rodzaj", kind},
          {"okladka", "grzbietszer", spine}, {"okladka", "szer", coverW},  {"okladka", "wys", coverH},
          {"album", "ALModel", "FEDN80"}};
}

// At 254 dpi a millimetre is ten pixels: pages 2000 x 1000, spreads 4000 x
// 1000, the cover 2 x 2100 + 105 (spine 10,5 mm) = 4305 x 1100.
AlbumSpec FullAlbum() {
  AlbumSpec a;
  a.params = Format("254", "T", "200", "100", "T", "FOTO", "10,5", "210", "110");
  // A later row of the same name does not count.
  a.params.append({"album", "dpi", "300"});
  a.sheets = {
      {10, 0, "CC",
       "SZYK=CC\r\nTyp1=FOTKA\r\nPlik1=C:\\ProgramData\\Vantor\\nv2\\Themes\\Wesele\\okladka.jpg\r\nKadr1=0;0;100;100"},
      {11, 1, "LX", "typ1=KOLOR\r\nKolorA1=FF0000\r\nKolorB1=00FF00\r\nGradKat1=45\r\nTyp2=KOLOR\r\nKolorA2=123456"},
      {12, 2, "  ",
       "SZYK=LR\nTyp1=FOTKA\nPlik1=D:/Users/ewa/AppData/VANTOR/nv2/Themes/Morze/a.jpg\nKadr1=10;10;50;50\n"
       "Typ2=FOTKA\nPlik2=E:\\Zdjecia\\b.jpg\nKadr2=1;1;1;1"},
      {13, 3, "XR", "Typ1=KOLOR\r\nKolorA1=FFFFFF\r\nTyp2=KOLOR\r\nKolorA2=0000FF"},
  };
  auto obj = [](int sheet, int kolej, const char* typ, QVariant x, QVariant y, QVariant w, QVariant h, QVariant r,
                QVariant o, const char* plik, const char* params) {
    return AlbumObjectRow{sheet, kolej, typ, x, y, w, h, r, o, QString::fromUtf8(plik), QString::fromUtf8(params)};
  };
  a.objects = {
      obj(10, 1, "FOTKA", 0, 0, 4305, 1100, 0, 0, "", ""),
      // Drawn in KOLEJ order, not in the order the rows were written.
      obj(12, 7, "KALENDARZ", 2000, 0, 2000, 1000, 0, 100, "\\\\serwer\\kal\\2027.png", "CalendarType=2"),
      obj(12, 1, "FOTKA", 400.0, 100.5, 2000, 500, 12.6, 80, "",
          "Ramka=C:\\ProgramData\\Vantor\\nv2\\Frames\\Zlote\\r1.png\r\n"
          "Maska=c:/programdata/vantor/nv2/frames/m1.mask\r\n"
          "Efekt=C:\\ProgramData\\Vantor\\nv2\\Effects\\sepia.png\r\nCien=5;5;80;000000"),
      obj(12, 2, "FOTKA", 0, 0, 400, 1000, -90, 0, "",
          "Ramka=Standard:3;FFFFFF\r\nMaska=C:\\ProgramData\\Vantor\\nv2\\Masks\\owal.png"),
      obj(12, 3, "TEKST", 1000, 200, 1000, 100, 0, 100, "",
          "Tekst=Ala\r\nFONT=Arial;12;0;000000;238\r\nAlign=1\r\nTRamka=0\r\nCien="),
      obj(12, 4, "KLIPART", 3000, 500, 400, 400, 45, 50, "C:\\ProgramData\\Vantor\\nv2\\Cliparts\\Kwiaty\\roza.png",
          "Cien=NoShadow"),
      obj(12, 5, "LINIA", 0, 0, 1, 1, 0, 0, "", ""),
      obj(13, 1, "FOTKA", 2500, 0, 1000, 1000, 0, 0, "", ""),
  };
  return a;
}

// The group as the scenario text holds it.
QString GroupText(const TXmlDocument& doc) {
  const QString text = doc.XmlText();
  const qsizetype from = text.indexOf("<Group");
  const qsizetype to = text.indexOf("</Group>");
  return from < 0 ? QString() : to < 0 ? text.mid(from) : text.mid(from, to + 8 - from);
}

class AlbumImport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString Album(const AlbumSpec& spec, const QString& name = "album.fol2") {
    const QString path = dir.filePath(name);
    testsupport::WriteAlbumFile(path, spec);
    return path;
  }
  // Imports into a new scenario; returns the group text.
  QString ImportIntoNew(const QString& path, const TImportOptions& opt = {}, TImportResult* out = nullptr) {
    TImportResult r = ImportAlbumFile(path, opt);
    nodes = NewScenarioDocument(doc);
    const bool skipped = r.SkippedFiles;
    const QStringList leftOut = r.LeftOut;
    ApplyImport(doc, nodes, r);
    if (out) {
      out->SkippedFiles = skipped;
      out->LeftOut = leftOut;
    }
    return GroupText(doc);
  }
  QTemporaryDir dir;
  TXmlDocument doc;
  TScenarioNodes nodes;
};

}  // namespace

TEST_F(AlbumImport, ConvertsEverySheetKindObjectAndBackground) {
  const QString path = Album(FullAlbum());
  // The customer's file may be read-only; it is never written.
  QFile::setPermissions(path, QFile::ReadOwner);
  const QByteArray before = ReadAll(path);
  TImportResult r;
  const QString group = ImportIntoNew(path, {}, &r);
  EXPECT_EQ(ReadAll(path), before);
  EXPECT_TRUE(r.SkippedFiles);  // the foreign background photo and calendar file
  // Each left-out name as the album stores it, with its sheet and object.
  EXPECT_EQ(r.LeftOut, QStringList({"Left out at import: sheet 2, object 7 (KALENDARZ) PLIK: \\\\serwer\\kal\\2027.png",
                                    "Left out at import: sheet 2, background Plik2: E:\\Zdjecia\\b.jpg"}));
  EXPECT_EQ(ReadAttrText(nodes.Root, "ALModel"), "FEDN80");
  EXPECT_TRUE(doc.Modified());

  const QString expected = QStringLiteral(
      "<Group Count=\"4\" CountA=\"2\" CountC=\"1\" MinA=\"2\" MinC=\"1\">"
      // Cover: 4305 / (4305 + 1100) = 79.6 %.
      "<Layout ArkuszSzer=\"4305\" ArkuszWys=\"1100\" PLModel=\"CD79\" PhotoCount=\"1\">"
      "<Object><Type>FOTKA</Type><Rect>0.000000;0.000000;100.000000;100.000000</Rect>"
      "<Rotare>0</Rotare><Opacity>0</Opacity></Object>"
      "<Background><SZYK>CC</SZYK><Typ1>FOTKA</Typ1><Plik1>Wesele\\okladka.jpg</Plik1>"
      "<Kadr1>0;0;100;100</Kadr1></Background></Layout>"
      // Left page only: half the spread, a single page; its side 1 becomes the unsuffixed background.
      "<Layout ArkuszSzer=\"2000\" ArkuszWys=\"1000\" PLModel=\"IS66\" PhotoCount=\"0\">"
      "<Background><Typ>KOLOR</Typ><KolorA>FF0000</KolorA><KolorB>00FF00</KolorB><GradKat>45</GradKat>"
      "</Background></Layout>"
      // Full spread: 4000 x 1000, sx = 0.025, sy = 0.1.
      "<Layout ArkuszSzer=\"4000\" ArkuszWys=\"1000\" PLModel=\"ID80\" PhotoCount=\"2\">"
      "<Object><Type>FOTKA</Type><Rect>10.000000;10.050000;50.000000;50.000000</Rect>"
      "<Rotare>13</Rotare><Opacity>80</Opacity><Ramka>Zlote\\r1.png</Ramka><Maska>m1.mask</Maska>"
      "<Efekt>sepia.png</Efekt><Cien>5;5;80;000000</Cien></Object>"
      "<Object><Type>FOTKA</Type><Rect>0.000000;0.000000;10.000000;100.000000</Rect>"
      "<Rotare>-90</Rotare><Opacity>0</Opacity><Ramka>Standard:3;FFFFFF</Ramka><Maska>owal.png</Maska></Object>"
      "<Object><Type>TEKST</Type><Rect>25.000000;20.000000;25.000000;10.000000</Rect>"
      "<Rotare>0</Rotare><Opacity>100</Opacity><Font>Arial;12;0;000000;238</Font><Align>1</Align>"
      "<TRamka>0</TRamka><Cien/></Object>"
      "<Object><Type>KLIPART</Type><Rect>75.000000;50.000000;10.000000;40.000000</Rect>"
      "<Rotare>45</Rotare><Opacity>50</Opacity><File>Kwiaty\\roza.png</File><Cien>NoShadow</Cien></Object>"
      "<Object><Type>KALENDARZ</Type><Rect>50.000000;0.000000;50.000000;100.000000</Rect>"
      "<Rotare>0</Rotare><Opacity>100</Opacity><CalendarType>2</CalendarType></Object>"
      "<Background><SZYK>LR</SZYK><Typ1>FOTKA</Typ1><Plik1>Morze\\a.jpg</Plik1><Kadr1>10;10;50;50</Kadr1>"
      "<Typ2>FOTKA</Typ2></Background></Layout>"
      // Right page only: objects placed relative to the right page; side 2 becomes the background.
      "<Layout ArkuszSzer=\"2000\" ArkuszWys=\"1000\" PLModel=\"IS66\" PhotoCount=\"1\">"
      "<Object><Type>FOTKA</Type><Rect>25.000000;0.000000;50.000000;100.000000</Rect>"
      "<Rotare>0</Rotare><Opacity>0</Opacity></Object>"
      "<Background><Typ>KOLOR</Typ><KolorA>0000FF</KolorA></Background></Layout>"
      "</Group>");
  EXPECT_EQ(group, expected);
}

TEST_F(AlbumImport, LeatherCoverSingleSidedAlbumAndUntickedBoxes) {
  AlbumSpec a;
  // A leather cover needs no cover size: its sheet makes no layout.
  a.params = Format("300", "N", "210", "297", "T", "SKORA+FOTKA", "", "0", "0");
  a.sheets = {{1, 0, "CC", "Typ1=KOLOR\nKolorA1=FF0000"}, {2, 1, "CC", "Typ=KOLOR\nTyp1=KOLOR\nKolorA1=FF0000"},
              {3, 2, "XR", ""}};
  a.objects = {{1, 1, "FOTKA", 0, 0, 10, 10, 0, 0, "", ""},
               {2, 1, "FOTKA", 0, 0, 2480, 3507, 0, 0, "", "Ramka=Standard:1\nCien=x"},
               {2, 2, "TEKST", 0, 0, 10, 10, 0, 0, "", "Font=Arial"},
               {2, 3, "KLIPART", 0, 0, 10, 10, 0, 0, "C:\\ProgramData\\Vantor\\nv2\\Cliparts\\a.png", ""}};
  const QString path = Album(a);
  // 210 mm and 297 mm at 300 dpi: 2480.3 and 3507.8 pixels, truncated.
  EXPECT_EQ(ImportIntoNew(path),
            "<Group Count=\"2\" CountA=\"0\" CountC=\"1\" MinA=\"0\" MinC=\"1\">"
            "<Layout ArkuszSzer=\"2480\" ArkuszWys=\"3507\" PLModel=\"IS41\" PhotoCount=\"1\">"
            "<Object><Type>FOTKA</Type><Rect>0.000000;0.000000;100.000000;100.000000</Rect><Rotare>0</Rotare>"
            "<Opacity>0</Opacity><Ramka>Standard:1</Ramka><Cien>x</Cien></Object>"
            "<Object><Type>TEKST</Type><Rect>0.000000;0.000000;0.403226;0.285144</Rect><Rotare>0</Rotare>"
            "<Opacity>0</Opacity><Font>Arial</Font></Object>"
            "<Object><Type>KLIPART</Type><Rect>0.000000;0.000000;0.403226;0.285144</Rect><Rotare>0</Rotare>"
            "<Opacity>0</Opacity><File>a.png</File></Object>"
            "<Background><Typ1>KOLOR</Typ1><KolorA1>FF0000</KolorA1></Background></Layout>"
            "<Layout ArkuszSzer=\"1240\" ArkuszWys=\"3507\" PLModel=\"IS26\" PhotoCount=\"0\"><Background/></Layout>"
            "</Group>");

  TImportOptions none;
  none.Texts = none.Cliparts = none.Calendars = none.PhotoExtras = none.Shadows = none.Backgrounds = false;
  EXPECT_EQ(ImportIntoNew(path, none),
            "<Group Count=\"2\" CountA=\"0\" CountC=\"1\" MinA=\"0\" MinC=\"1\">"
            "<Layout ArkuszSzer=\"2480\" ArkuszWys=\"3507\" PLModel=\"IS41\" PhotoCount=\"1\">"
            "<Object><Type>FOTKA</Type><Rect>0.000000;0.000000;100.000000;100.000000</Rect><Rotare>0</Rotare>"
            "<Opacity>0</Opacity></Object></Layout>"
            "<Layout ArkuszSzer=\"1240\" ArkuszWys=\"3507\" PLModel=\"IS26\" PhotoCount=\"0\"/>"
            "</Group>");
}

TEST_F(AlbumImport, RefusesUnusableAlbumsWithTheReason) {
  auto with = [](const QString& dpi, const QString& pageW, const QString& coverW) {
    AlbumSpec a;
    a.params = Format(dpi, "T", pageW, "100", "T", "FOTO", "5.5", coverW, "110");
    a.sheets = {{1, 0, "CC", ""}, {2, 1, "CC", ""}};
    return a;
  };
  struct Case {
    const char* name;
    QString path;
    const char* reason;
  } cases[] = {
      {"dpi 0", Album(with("0", "200", "210"), "a.fol2"), "resolution"},
      {"dpi not a number", Album(with("3OO", "200", "210"), "b.fol2"), "resolution"},
      {"page 0", Album(with("300", "0", "210"), "c.fol2"), "page size"},
      {"cover 0", Album(with("300", "200", "0"), "d.fol2"), "cover size"},
      {"server name", "localhost:/srv/albums/a.fol2", "this computer"},
      {"missing file", dir.filePath("none.fol2"), "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ImportAlbumFile(c.path, {});
      ADD_FAILURE() << "imported";
    } catch (const platform::Error& e) {
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.reason))) << e.Message().toStdString();
    }
  }
  // A file that is no database at all.
  QFile junk(dir.filePath("junk.fol2"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(40000, 'x'));
  junk.close();
  try {
    ImportAlbumFile(junk.fileName(), {});
    ADD_FAILURE() << "imported";
  } catch (const platform::Error& e) {
    // The reason names the user's album, not the private copy the engine read.
    EXPECT_TRUE(e.Message().contains("junk.fol2")) << e.Message().toStdString();
    EXPECT_FALSE(e.Message().contains("album.fol2")) << e.Message().toStdString();
  }
}

TEST(AlbumImportRules, SizesCodesAndGeometry) {
  // A millimetre size that is a whole number of pixels stays whole.
  for (int dpi : {254, 300, 508, 600, 1016}) {
    SCOPED_TRACE(dpi);
    EXPECT_EQ(MmToPixels(254, dpi), dpi * 10);
    EXPECT_EQ(MmToPixels(127, dpi), dpi * 5);
  }
  EXPECT_EQ(MmToPixels(1, 300), 11);  // 11.81 truncated

  struct Case {
    int kolej, kind, w, h;
    bool twoPage;
    const char* code;
  } cases[] = {
      {0, 0, 4305, 1100, true, "CD79"}, {1, 0, 4000, 1000, true, "ID80"}, {1, 1, 2000, 1000, true, "IS66"},
      {3, 2, 1000, 1000, false, "IS50"}, {1, 0, 1, 3, false, "IS25"},   {1, 0, 0, 100, false, "IS00"},
      {1, 0, 100, 0, false, "IS100"},
  };
  for (const Case& c : cases) {
    TSheetState s;
    s.Kolej = c.kolej;
    s.Kind = c.kind;
    s.Width = c.w;
    s.Height = c.h;
    EXPECT_EQ(MakePLModel(s, c.twoPage), c.code) << c.w << "x" << c.h;
  }

  TSheetState xr;
  xr.Kind = 2;
  xr.Width = 2000;
  xr.Height = 1000;
  EXPECT_EQ(ObjectRectText(xr, 3000, 250, 500, 500), "50.000000;25.000000;25.000000;50.000000");
}

TEST(AlbumImportRules, ParametersAndParamsLines) {
  const QList<TAlbumParameter> p = {{"okladka", "grzbietszer", "12,25"}, {"Okladka", "szer", "1"},
                                    {"okladka", "szer", " 210"},         {"okladka", "wys", "110 "},
                                    {"album", "dubel", "t"},             {"okladka", "okladka", "T"},
                                    {"x", "f", "1.5"},                   {"x", "g", "1,2,3"}};
  EXPECT_EQ(AlbumParamFloat(p, "okladka", "grzbietszer", 0), 12.25L);
  EXPECT_EQ(AlbumParamFloat(p, "x", "f", 0), 1.5L);
  EXPECT_EQ(AlbumParamFloat(p, "x", "g", -1), -1.0L);
  EXPECT_EQ(AlbumParamFloat(p, "x", "missing", 0), 0.0L);
  EXPECT_EQ(AlbumParamInt(p, "okladka", "szer", 0), 210);  // sections and names match case-sensitively
  EXPECT_EQ(AlbumParamInt(p, "okladka", "wys", 7), 7);     // trailing blank: not a number
  EXPECT_FALSE(AlbumParamBool(p, "album", "dubel"));       // only "T" is on
  EXPECT_TRUE(AlbumParamBool(p, "okladka", "okladka"));
  EXPECT_FALSE(AlbumParamBool(p, "album", "missing"));

  const TParamLines lines("Ramka=a=b\r\nramka=second\r\nCien=\r\nBroken line\r\n Maska=x");
  EXPECT_EQ(lines.Value("RAMKA"), "a=b");
  EXPECT_TRUE(lines.Has("cien"));
  EXPECT_EQ(lines.Value("Cien"), "");
  EXPECT_FALSE(lines.Has("Maska"));  // names are not trimmed
  EXPECT_FALSE(lines.Has("Efekt"));
}

TEST(AlbumImportRules, CustomerPathsAreCutAtTheirDataFolder) {
  const QString dataDir = "C:\\ProgramData\\Vantor\\nv2\\";
  struct Case {
    const char* path;
    const char* sub;
    const char* setting;
    const char* cut;  // nullptr: refused
  } cases[] = {
      {"C:\\ProgramData\\Vantor\\nv2\\Frames\\Zlote\\r1.png", "Frames", nullptr, "Zlote\\r1.png"},
      {"c:/programdata/VANTOR/nv2/frames/r1.png", "Frames", nullptr, "r1.png"},
      {"D:\\Dane\\Frames\\r1.png", "Frames", "D:\\Dane", "r1.png"},
      {"D:\\Users\\ewa\\Vantor\\nv2\\Themes\\Morze\\a.jpg", "Themes", nullptr, "Morze\\a.jpg"},
      {"C:\\ProgramData\\Vantor\\nv2\\Masks\\owal.png", "Frames", nullptr, nullptr},
      {"E:\\Zdjecia\\b.jpg", "Themes", nullptr, nullptr},
      {"C:\\ProgramData\\Vantor\\nv2\\Themes\\..\\..\\secret.jpg", "Themes", nullptr, nullptr},
      {"C:\\ProgramData\\Vantor\\nv2\\Themes\\", "Themes", nullptr, nullptr},
      {"Themes\\a.jpg", "Themes", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto got = CutCustomerPath(c.path, c.sub, c.setting ? QString(c.setting) : dataDir);
    if (c.cut) {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.cut);
    } else {
      EXPECT_FALSE(got.has_value()) << got->toStdString();
    }
  }
  for (const char* remote : {"server:/data/a.fol2", "server/3050:/a.fol2", "inet://server/a.fol2", "a:b.fol2"})
    EXPECT_TRUE(IsRemoteDatabaseName(remote)) << remote;
  for (const char* local : {"/home/lab/a:b.fol2", "/tmp/a.fol2", "album.fol2"})
    EXPECT_FALSE(IsRemoteDatabaseName(local)) << local;
}

// ---------------------------------------------------------------------------
// The dialog inside the program

namespace {

class ImportDialog : public AlbumImport, protected TLpSandbox {
 protected:
  void SetUp() override {
    AlbumImport::SetUp();
    OpenSandbox();
    if (HasFatalFailure()) return;
    QDir().mkpath(platform::DataFolder());
    InitApplication();
    CreateForms();
    Form1->DoShow();
    // A scenario with two layouts, open in the window.
    Form1->aScenarioNewExecute();
    for (int i = 0; i < 2; ++i) {
      TXmlNode* l = Form1->Nodes.Group->AddChildElement("Layout");
      l->SetAttribute("PLModel", "ID50");
    }
    WriteAttrInt(Form1->Nodes.Group, "Count", 2);
    WriteAttrText(Form1->Nodes.Root, "ALModel", "OLD");
    Form1->XMLDoc1.SetModified(false);
    Form1->RefreshLayoutNodes();
  }
  void TearDown() override {
    DestroyForms();
    CloseSandbox();
  }
};

}  // namespace

TEST_F(ImportDialog, AsksBeforeReplacingAndKeepsTheScenarioWhenTheImportFails) {
  ASSERT_EQ(Form1->LayoutsNode->childCount(), 2);
  const QByteArray scenario = Form1->XMLDoc1.SaveToBytes();
  AlbumSpec bad = FullAlbum();
  bad.params = Format("254", "T", "200", "100", "T", "FOTO", "1", "0", "110");  // cover width 0
  const QString badPath = Album(bad, "bad.fol2");
  const QString goodPath = Album(FullAlbum(), "good.fol2");
  TForm_Import* f = Form_Import;
  f->edSourceAlbum->setText(goodPath);
  EXPECT_TRUE(f->btnImport->isEnabled());

  // No: nothing happens, the dialog stays.
  dialogs->messageAnswers << platform::mrNo;
  f->btnImportClick();
  EXPECT_EQ(f->ModalResult(), platform::mrNone);
  EXPECT_EQ(Form1->XMLDoc1.SaveToBytes(), scenario);
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Of("message")[0].text, common::FunPublic->LangText(3001) + "\n" + common::FunPublic->LangText(3002));
  EXPECT_EQ(dialogs->Of("message")[0].caption, common::FunPublic->LangText(3003));

  // Yes, and the album is unusable: message 3004 with the reason, the scenario as it was.
  f->edSourceAlbum->setText(badPath);
  dialogs->messageAnswers << platform::mrYes << platform::mrOk;
  f->btnImportClick();
  EXPECT_EQ(f->ModalResult(), platform::mrOk);
  ASSERT_EQ(dialogs->Count("message"), 3);
  EXPECT_EQ(dialogs->Of("message")[2].text, common::FunPublic->LangText(3004) + "\nThe album's cover size is 0.");
  EXPECT_FALSE(common::FunPublic->LangText(3004).isEmpty());
  EXPECT_EQ(Form1->XMLDoc1.SaveToBytes(), scenario);
  EXPECT_FALSE(Form1->XMLDoc1.Modified());
  EXPECT_FALSE(f->AdvSmoothProgressBar1->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Yes with a good album: the layouts are replaced, the skipped names reported.
  f->SetModalResult(platform::mrNone);
  f->CheckBox1->setChecked(false);
  dialogs->messageAnswers << platform::mrYes << platform::mrOk;
  f->edSourceAlbum->setText(goodPath);
  f->btnImportClick();
  ASSERT_EQ(dialogs->Count("message"), 5);
  EXPECT_EQ(dialogs->Of("message")[4].text, common::FunPublic->LangText(3005) + "\n" + common::FunPublic->LangText(3006));
  EXPECT_EQ(ReadAttrInt(Form1->Nodes.Group, "Count"), 4);
  EXPECT_EQ(Form1->Nodes.Group->ChildElements("Layout").size(), 4);
  EXPECT_EQ(ReadAttrText(Form1->Nodes.Root, "ALModel"), "FEDN80");
  EXPECT_TRUE(Form1->XMLDoc1.Modified());
  EXPECT_FALSE(GroupText(Form1->XMLDoc1).contains("TEKST"));
  Form1->RefreshLayoutNodes();
  EXPECT_EQ(Form1->LayoutsNode->childCount(), 4);
  // The missing-files list names each left-out file as the album stores it,
  // ahead of the files the thumbnails miss, and keeps them at every redraw.
  for (int fill = 0; fill < 2; ++fill) {
    Form1->FillLayoutGrid();
    const QStringList lines = Form_ErrorList->Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "Left out at import: sheet 2, object 7 (KALENDARZ) PLIK: \\\\serwer\\kal\\2027.png");
    EXPECT_EQ(lines[1], "Left out at import: sheet 2, background Plik2: E:\\Zdjecia\\b.jpg");
  }
}

// Save as is the only way to save an imported new scenario, and it opens the
// file it wrote: that is still the imported scenario, so the names its import
// left out stay at the head of the missing-files list until another scenario
// is opened.
TEST_F(ImportDialog, LeftOutNamesStayListedThroughSaveAsUntilAnotherScenarioOpens) {
  const QString album = Album(FullAlbum(), "good.fol2");
  const QStringList leftOut = {"Left out at import: sheet 2, object 7 (KALENDARZ) PLIK: \\\\serwer\\kal\\2027.png",
                               "Left out at import: sheet 2, background Plik2: E:\\Zdjecia\\b.jpg"};
  auto head = [](const QStringList& lines) { return lines.mid(0, 2); };
  // The modal windows as a user answers them: the import dialog imports the
  // album, the missing-files list is read and closed.
  QList<QStringList> listed;
  bool imported = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (Form_Import->isVisible() && !imported) {
      imported = true;
      Form_Import->edSourceAlbum->setText(album);
      Form_Import->btnImportClick();
    } else if (Form_ErrorList->isVisible() && Form_ErrorList->ModalResult() == platform::mrNone) {
      listed << Form_ErrorList->Lines();
      Form_ErrorList->SetModalResult(platform::mrOk);
    }
  });
  poll.start(5);

  dialogs->messageAnswers << platform::mrYes << platform::mrOk;  // replace the layouts; files skipped
  Form1->aImport->trigger();
  ASSERT_TRUE(imported);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(head(listed[0]), leftOut);
  ASSERT_TRUE(Form1->aScenarioSaveAs->isEnabled());

  const QString saved = dir.filePath("Wesele.FEDN80.scenar");
  dialogs->saveAnswers << saved;
  Form1->aScenarioSaveAs->trigger();
  EXPECT_EQ(Form1->XMLDoc1.FileName(), saved);
  EXPECT_FALSE(Form1->XMLDoc1.Modified());
  ASSERT_EQ(listed.size(), 2);  // the reopened file's list is shown, left-out names first
  EXPECT_EQ(head(listed[1]), leftOut);
  EXPECT_EQ(head(Form_ErrorList->Lines()), leftOut);
  // Redrawing and saving in place keep them too.
  Form1->FillLayoutGrid();
  Form1->XMLDoc1.SetModified(true);
  Form1->aScenarioSave->trigger();
  EXPECT_EQ(head(Form_ErrorList->Lines()), leftOut);
  EXPECT_TRUE(Form1->aErrors->isEnabled());

  // Opening a scenario, even this one, starts its list afresh.
  dialogs->openAnswers << QStringList{saved};
  Form1->aScenarioOpen->trigger();
  poll.stop();
  EXPECT_EQ(Form1->XMLDoc1.FileName(), saved);
  ASSERT_FALSE(Form_ErrorList->Lines().isEmpty());  // the thumbnails still miss the album's pictures
  for (const QString& line : Form_ErrorList->Lines()) EXPECT_FALSE(line.startsWith("Left out at import")) << line.toStdString();
}

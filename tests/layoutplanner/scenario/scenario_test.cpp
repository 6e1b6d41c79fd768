// The scenario document against files written by hand from the format's
// description: byte-level round trips, readers and their defaults, the
// file-name rule and the side files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "layoutplanner/scenario/scenario.h"
#include "platform/text/textfile.h"

using namespace layoutplanner;

namespace {

QByteArray Utf16File(const QString& text) { return platform::EncodeText(text, platform::TextEncoding::Utf16LeBom); }

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A scenario as the program stores it: UTF-16 LE with BOM, the declaration,
// no indentation. It carries Polish letters, a character outside the BMP,
// markup characters, a CR LF line break in Desc (CR as a reference, LF as
// is), a comment at top level and between layouts, whitespace between
// layouts, unknown elements and attributes, attributes in an unusual order,
// an empty element in both forms and namespace prefixes.
const QString kStored = QString::fromUtf8(
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
    "<!-- lab copy -->\r\n"
    "<Scenario ALModel=\"ABCD45\" x:extra=\"keep\" xmlns:x=\"urn:x\">"
    "<Info><Name>Wesele – Zażółć gęślą jaźń \xF0\x9F\x98\x80</Name>"
    "<NameFont>Tahoma;12;1;800000;238</NameFont>"
    "<Desc>Linia 1&#13;\nLinia &lt;b&gt;2&lt;/b&gt; &amp; \"3\" 'x'</Desc>"
    "<IPColor>FF00007F</IPColor><IPWidth>350</IPWidth>"
    "<Unknown a=\"1\" b=\"tab&#9;lf&#10;cr&#13;q&quot;\"><Deep>x</Deep></Unknown>"
    "<Empty></Empty><Short/></Info>"
    "<Group Count=\"2\" CountA=\"1\" CountC=\"0\" MinA=\"1\" MinC=\"0\" Extra=\"e\">\n"
    "<!-- page 1 -->\n"
    "<Layout PLModel=\"ID50\" ArkuszSzer=\"2000\" ArkuszWys=\"1000\" PhotoCount=\"1\">"
    "<Object><Type>FOTKA</Type><Rect>10.000000;10.000000;50.000000;50.000000</Rect>"
    "<Ramka>Standard:1</Ramka><Cien>NoShadow</Cien></Object>"
    "<Background><SZYK>LR</SZYK><Typ1>KOLOR</Typ1><KolorA1>FF0000</KolorA1><Plik2>Wesele\\tlo 1.jpg</Plik2>"
    "</Background></Layout>\n"
    "<Layout ArkuszSzer=\"1000\" ArkuszWys=\"1000\" PLModel=\"IS50\" PhotoCount=\"0\"/>"
    "</Group></Scenario>\r\n");

}  // namespace

TEST(ScenarioFile, StoredFileRoundTripsByteForByte) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Wesele.ABCD45.scenar");
  const QByteArray original = Utf16File(kStored);
  WriteAll(path, original);

  TXmlDocument doc;
  TScenarioNodes n;
  QString error;
  ASSERT_TRUE(LoadScenarioDocument(doc, path, n, &error)) << error.toStdString();
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.FileName(), path);

  // What the readers see.
  EXPECT_EQ(ReadAttrText(n.Root, "ALModel"), "ABCD45");
  EXPECT_EQ(ReadChildText(n.Info, "Name"), QString::fromUtf8("Wesele – Zażółć gęślą jaźń \xF0\x9F\x98\x80"));
  EXPECT_EQ(ReadChildText(n.Info, "Desc"), QString::fromUtf8("Linia 1\r\nLinia <b>2</b> & \"3\" 'x'"));
  EXPECT_EQ(ReadChildInt(n.Info, "IPWidth", 200), 350);
  EXPECT_EQ(ReadAttrInt(n.Group, "Count"), 2);
  EXPECT_EQ(n.Info->FindChildElement("Unknown")->Attribute("b"), QString("tab\tlf\ncr\rq\""));
  TXmlNode* l0 = GetLayoutNode(n.Group, 0);
  TXmlNode* l1 = GetLayoutNode(n.Group, 1);
  ASSERT_TRUE(l0 && l1);
  EXPECT_EQ(GetLayoutNode(n.Group, 2), nullptr);
  EXPECT_EQ(ReadAttrInt(l0, "ArkuszSzer"), 2000);
  EXPECT_EQ(ReadAttrText(l1, "PLModel"), "IS50");
  const TXmlNode* bg = l0->FindChildElement("Background");
  EXPECT_EQ(ReadChildText(bg, "Plik2"), "Wesele\\tlo 1.jpg");  // stored as written on Windows
  EXPECT_EQ(ReadChildText(l0->FindChildElement("Object"), "Type"), "FOTKA");

  // Saved unchanged: the same bytes, and a second save the same again.
  const QString copy = dir.filePath("copy.ABCD45.scenar");
  ASSERT_TRUE(doc.SaveToFile(copy, &error)) << error.toStdString();
  const QByteArray saved = ReadAll(copy);
  EXPECT_TRUE(saved.startsWith("\xFF\xFE<\0?\0x\0m\0l\0"));
  EXPECT_EQ(saved, original);
  EXPECT_EQ(doc.SaveToBytes(), saved);

  // Reading with defaults never adds a node.
  EXPECT_EQ(ReadChildText(n.Info, "NoSuchChild", "d"), "d");
  EXPECT_EQ(ReadAttrInt(l1, "NoSuchAttr", 7), 7);
  EXPECT_EQ(ReadChildInt(GetLayoutNode(n.Group, 5), "Rotare", 3), 3);
  EXPECT_EQ(doc.SaveToBytes(), original);

  // An edit changes its value in place; new values go to the end.
  WriteChildText(n.Info, "IPWidth", "360");
  WriteAttrInt(l1, "PLModel", 7);
  WriteChildText(n.Info, "BgColor", "FFFFFF");
  QString text = kStored;
  text.replace("<IPWidth>350</IPWidth>", "<IPWidth>360</IPWidth>");
  text.replace("PLModel=\"IS50\"", "PLModel=\"7\"");
  text.replace("<Short/></Info>", "<Short/><BgColor>FFFFFF</BgColor></Info>");
  EXPECT_EQ(doc.XmlText(), text);
}

TEST(ScenarioFile, OtherWritingsReadTheSameAndSaveStable) {
  QTemporaryDir dir;
  // UTF-8 with its own declaration, indented, CR LF line ends everywhere,
  // a CDATA section and entity references.
  const QString path = dir.filePath("a.X.scenar");
  WriteAll(path, QString::fromUtf8(
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                     "<Scenario ALModel=\"X\">\r\n  <Info>\r\n    <Name>Łódź &amp; <![CDATA[<okolice>]]></Name>\r\n"
                     "    <Desc>a\r\nb\rc</Desc>\r\n  </Info>\r\n  <Group Count=\"1\">\r\n"
                     "    <Layout ArkuszSzer=\"10\"/>\r\n  </Group>\r\n</Scenario>\r\n")
                     .toUtf8());
  TXmlDocument doc;
  TScenarioNodes n;
  ASSERT_TRUE(LoadScenarioDocument(doc, path, n, nullptr));
  EXPECT_EQ(doc.Encoding(), "utf-16");
  EXPECT_EQ(ReadChildText(n.Info, "Name"), QString::fromUtf8("Łódź & <okolice>"));
  // Line ends as the parser gives them: the file's CR LF and CR read as LF.
  EXPECT_EQ(ReadChildText(n.Info, "Desc"), "a\nb\nc");
  EXPECT_EQ(ReadAttrInt(GetLayoutNode(n.Group, 0), "ArkuszSzer"), 10);

  ASSERT_TRUE(doc.SaveToFile(path));
  const QByteArray first = ReadAll(path);
  EXPECT_TRUE(first.startsWith(Utf16File("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<Scenario ALModel=\"X\">")));
  TXmlDocument again;
  ASSERT_TRUE(LoadScenarioDocument(again, path, n, nullptr));
  EXPECT_EQ(ReadChildText(n.Info, "Name"), QString::fromUtf8("Łódź & <okolice>"));
  EXPECT_EQ(ReadChildText(n.Info, "Desc"), "a\nb\nc");
  EXPECT_EQ(again.SaveToBytes(), first);

  // A CR LF set by the editor survives the next read as CR LF.
  WriteChildText(n.Info, "Desc", "one\r\ntwo");
  ASSERT_TRUE(again.SaveToFile(path));
  ASSERT_TRUE(LoadScenarioDocument(again, path, n, nullptr));
  EXPECT_EQ(ReadChildText(n.Info, "Desc"), "one\r\ntwo");
}

TEST(ScenarioFile, BrokenFilesCloseTheDocumentAndMissingPartsAreAdded) {
  QTemporaryDir dir;
  struct Case { const char* what; QByteArray bytes; bool loads; };
  const QList<Case> cases = {
      {"not XML", "just text", false},
      {"unclosed", Utf16File("<Scenario><Info>"), false},
      {"empty file", QByteArray(), false},
      {"no Info, no Group", Utf16File("<Scenario ALModel=\"AB\"/>"), true},
      {"other root name", Utf16File("<Other><Group Count=\"3\"/></Other>"), true},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath("f.scenar");
    WriteAll(path, c.bytes);
    TXmlDocument doc;
    TScenarioNodes n;
    QString error;
    EXPECT_EQ(LoadScenarioDocument(doc, path, n, &error), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_FALSE(doc.Active()) << c.what;
      EXPECT_FALSE(error.isEmpty()) << c.what;
      EXPECT_EQ(n.Root, nullptr) << c.what;
      continue;
    }
    ASSERT_TRUE(n.Info && n.Group) << c.what;
    EXPECT_EQ(n.Info->ChildCount(), 0) << c.what;
    EXPECT_EQ(ReadChildInt(n.Info, "IPPosition", 6), 6) << c.what;
    EXPECT_EQ(n.Root->ChildElements().size(), 2) << c.what;
  }
  TXmlDocument doc;
  TScenarioNodes n;
  QString error;
  EXPECT_FALSE(LoadScenarioDocument(doc, dir.filePath("missing.scenar"), n, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(ScenarioFile, ReadersGiveTheirDefaults) {
  TXmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes(Utf16File(
      "<Scenario><Info><Name></Name><NameAlign>2</NameAlign><IPMargX>abc</IPMargX><IPMargY>+12</IPMargY>"
      "<IPWidth>12 </IPWidth><IPHeight>-30</IPHeight><Desc><b>x</b></Desc><name>lower</name>"
      "<IPPadding>$10</IPPadding><Deep>  </Deep></Info>"
      "<Group Count=\"\" CountA=\"x\" CountC=\"2\"/></Scenario>")));
  const TXmlNode* info = doc.DocumentElement()->FindChildElement("Info");
  const TXmlNode* group = doc.DocumentElement()->FindChildElement("Group");
  struct TextCase { const TXmlNode* node; const char* name; const char* def; QString want; };
  const QList<TextCase> texts = {
      {info, "Name", "dflt", "dflt"},        // empty element
      {info, "Missing", "dflt", "dflt"},     // no such child
      {info, "name", "dflt", "lower"},       // names are case-sensitive
      {info, "Desc", "dflt", "dflt"},        // holds elements, not text
      {info, "Deep", "dflt", "  "},          // blanks are text
      {nullptr, "Name", "dflt", "dflt"},     // no node
  };
  for (const auto& c : texts) EXPECT_EQ(ReadChildText(c.node, c.name, c.def), c.want) << c.name;
  struct IntCase { const char* name; int def; int want; };
  const QList<IntCase> ints = {
      {"NameAlign", 0, 2}, {"IPMargX", 10, 10}, {"IPMargY", 10, 12}, {"IPWidth", 200, 200},
      {"IPHeight", 200, -30}, {"IPPadding", 4, 16}, {"Missing", 6, 6}, {"Name", 4, 4},
  };
  for (const auto& c : ints) EXPECT_EQ(ReadChildInt(info, c.name, c.def), c.want) << c.name;
  EXPECT_EQ(ReadAttrInt(group, "Count", 0), 0);
  EXPECT_EQ(ReadAttrInt(group, "CountA", 1), 1);
  EXPECT_EQ(ReadAttrInt(group, "CountC", 0), 2);
  EXPECT_EQ(ReadAttrInt(group, "MinA", 0), 0);
  EXPECT_EQ(ReadAttrText(group, "Count", "d"), "d");
  EXPECT_EQ(ReadAttrText(nullptr, "Count", "d"), "d");
  EXPECT_EQ(ReadAttrInt(nullptr, "Count", 5), 5);
}

TEST(ScenarioFile, NewDocumentIsWrittenAsTheFormatSays) {
  TXmlDocument doc;
  TScenarioNodes n = NewScenarioDocument(doc);
  SetInfoDefaults(n.Info, "Nowy scenariusz", "Opis");
  EXPECT_TRUE(doc.Active());
  EXPECT_TRUE(doc.Modified());
  EXPECT_TRUE(doc.FileName().isEmpty());
  EXPECT_FALSE(n.Root->HasAttribute("ALModel"));
  EXPECT_EQ(doc.XmlText(),
            "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
            "<Scenario><Info><Name>Nowy scenariusz</Name><NameFont>Tahoma;10;1;800000;1</NameFont>"
            "<NameAlign>0</NameAlign><Desc>Opis</Desc><DescFont>Tahoma;10;0;000000;1</DescFont>"
            "<DescAlign>4</DescAlign><IPPosition>6</IPPosition><IPMargX>10</IPMargX><IPMargY>10</IPMargY>"
            "<IPWidth>200</IPWidth><IPHeight>200</IPHeight><IPPadding>4</IPPadding>"
            "<IPColor>0000002B</IPColor><BgColor>FFFFFF</BgColor></Info><Group/></Scenario>\r\n");
  // A second New drops the first document entirely.
  doc.SetFileName("/x/y.scenar");
  n = NewScenarioDocument(doc);
  EXPECT_TRUE(doc.FileName().isEmpty());
  EXPECT_EQ(n.Info->ChildCount(), 0);
}

TEST(ScenarioFile, LayoutsCountOnlyElements) {
  TXmlDocument doc;
  ASSERT_TRUE(doc.LoadFromBytes(
      "<Group>\n<!--a--><Layout n=\"0\"/> <?pi x?><Layout n=\"1\"/>text<Other n=\"2\"/>\n</Group>"));
  TXmlNode* group = doc.DocumentElement();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadAttrInt(GetLayoutNode(group, i), "n", -1), i);
  EXPECT_EQ(GetLayoutNode(group, 3), nullptr);
  EXPECT_EQ(GetLayoutNode(group, -1), nullptr);
  StripNonElements(group);
  EXPECT_EQ(group->ChildCount(), 3);
  EXPECT_EQ(doc.XmlText(), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
                           "<Group><Layout n=\"0\"/><Layout n=\"1\"/><Other n=\"2\"/></Group>\r\n");

  struct RangeCase { int index, count, a, c; LayoutRange want; };
  const QList<RangeCase> ranges = {
      {0, 10, 2, 3, LayoutRange::A}, {1, 10, 2, 3, LayoutRange::A}, {2, 10, 2, 3, LayoutRange::B},
      {6, 10, 2, 3, LayoutRange::B}, {7, 10, 2, 3, LayoutRange::C}, {9, 10, 2, 3, LayoutRange::C},
      {2, 4, 3, 3, LayoutRange::A},  // A wins where the two overlap
      {0, 1, 0, 0, LayoutRange::B},
  };
  for (const auto& r : ranges)
    EXPECT_EQ(RangeOfLayout(r.index, r.count, r.a, r.c), r.want) << r.index << "/" << r.count;
}

TEST(ScenarioFileName, ModelRuleAndProposedName) {
  struct Case { const char* file; const char* model; bool matches; };
  const QList<Case> cases = {
      {"/d/Wesele.ABCD45.scenar", "ABCD45", true},
      {"/d/Wesele.abcd45.scenar", "ABCD45", false},  // other letter case
      {"/d/Wesele.scenar", "ABCD45", false},         // without the code
      {"/d/Wesele.ABCD45.scenar", "BCD45", true},    // the rule only looks at the end
      {"/d/Wesele.scenar", "", true},
      {"/d/Wesele.SCENAR", "", false},
      {"", "ABCD45", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameMatchesModel(c.file, c.model), c.matches) << c.file << " " << c.model;

  struct NameCase { const char* file; const char* proposed; };
  const QList<NameCase> names = {
      {"/d/e/Wesele.ABCD45.scenar", "/d/e/Wesele"},
      {"/d/e/Wesele.v2.final.ABCD45.scenar", "/d/e/Wesele"},
      {"/d/e.x/Plain", "/d/e.x/Plain"},
      {"", ""},
  };
  for (const NameCase& c : names) EXPECT_EQ(DefaultFileName(c.file), c.proposed) << c.file;

  EXPECT_EQ(ScenarioExtension("ABCD45"), "ABCD45.scenar");
  EXPECT_EQ(ScenarioExtension(""), "scenar");
  EXPECT_EQ(ScenarioSaveFilter("AB12", "Scenariusze", "Wszystkie pliki"),
            "Scenariusze (*.AB12.scenar)|*.AB12.scenar|Wszystkie pliki (*.*)|*.*");
}

TEST(ScenarioSideFiles, PictureCopiedThumbnailDeleted) {
  QTemporaryDir dir;
  const QString oldFile = dir.filePath("a.AB12.scenar");
  const QString newFile = dir.filePath("b.AB12.scenar");
  const QByteArray png("\x89PNG picture bytes", 18);
  WriteAll(oldFile, "x");
  WriteAll(PictureFileName(oldFile), png);

  // Copied, replacing what the new name had.
  WriteAll(PictureFileName(newFile), "older picture");
  EXPECT_TRUE(CopyScenarioPicture(oldFile, newFile));
  EXPECT_EQ(ReadAll(PictureFileName(newFile)), png);

  // Same name: the picture stays whole (also through another spelling of the path).
  EXPECT_TRUE(CopyScenarioPicture(oldFile, oldFile));
  EXPECT_EQ(ReadAll(PictureFileName(oldFile)), png);
  EXPECT_TRUE(CopyScenarioPicture(oldFile, dir.path() + "/./a.AB12.scenar"));
  EXPECT_EQ(ReadAll(PictureFileName(oldFile)), png);

  // Nothing to copy: no old name, old file gone, or no picture.
  const QString c = dir.filePath("c.AB12.scenar");
  EXPECT_TRUE(CopyScenarioPicture("", c));
  EXPECT_TRUE(CopyScenarioPicture(dir.filePath("gone.scenar"), c));
  EXPECT_TRUE(CopyScenarioPicture(newFile, c));  // b has a picture but no scenario file
  EXPECT_FALSE(QFile::exists(PictureFileName(c)));

  // A target in a folder that cannot take it reports failure and harms nothing.
  EXPECT_FALSE(CopyScenarioPicture(oldFile, dir.filePath("no/such/folder/d.scenar")));
  EXPECT_EQ(ReadAll(PictureFileName(oldFile)), png);

  // A write-protected picture under the new name stays as it is.
  const QString e = dir.filePath("e.AB12.scenar");
  WriteAll(PictureFileName(e), "protected");
  QFile::setPermissions(PictureFileName(e), QFileDevice::ReadOwner);
  EXPECT_FALSE(CopyScenarioPicture(oldFile, e));
  QFile::setPermissions(PictureFileName(e), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadAll(PictureFileName(e)), "protected");

  WriteAll(ThumbnailFileName(newFile), "thumb");
  DeleteScenarioThumbnail(newFile);
  EXPECT_FALSE(QFile::exists(ThumbnailFileName(newFile)));
  DeleteScenarioThumbnail(newFile);  // none left: nothing happens
}

TEST(ScenarioSideFiles, WriteProtectedScenarioIsNotReplaced) {
  QTemporaryDir dir;
  const QString path = dir.filePath("p.AB.scenar");
  WriteAll(path, "old contents");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
  TXmlDocument doc;
  NewScenarioDocument(doc);
  QString error;
  EXPECT_FALSE(doc.SaveToFile(path, &error));
  EXPECT_FALSE(error.isEmpty());
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadAll(path), "old contents");
  EXPECT_TRUE(doc.SaveToFile(path, &error));
}

TEST(ScenarioStoredNames, ConfinedToTheirFolder) {
  QTemporaryDir dir;
  const QString themes = dir.path() + "/Themes/";
  QDir().mkpath(themes + "Wesele");
  WriteAll(themes + "Wesele/Tlo 1.JPG", "j");
  WriteAll(dir.path() + "/secret.png", "s");
  struct Case { const char* stored; QString want; };
  const QList<Case> cases = {
      {"Wesele\\Tlo 1.JPG", themes + "Wesele/Tlo 1.JPG"},
      {"wesele\\tlo 1.jpg", themes + "Wesele/Tlo 1.JPG"},      // letter case differs
      {"Wesele\\nic.jpg", themes + "Wesele/nic.jpg"},          // missing: the exact name
      {"Wesele\\..\\Wesele\\Tlo 1.JPG", themes + "Wesele/Tlo 1.JPG"},
      {"..\\secret.png", ""},
      {"Wesele\\..\\..\\secret.png", ""},
      {"C:\\Windows\\x.png", ""},
      {"\\\\server\\share\\x.png", ""},
      {"/etc/passwd", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveScenarioFile(themes, c.stored), c.want) << c.stored;
}

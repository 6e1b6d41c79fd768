#include <gtest/gtest.h>

#include "platform/text/xmldoc.h"

using namespace platform;

TEST(XmlDocument, EveryNodeKindIsWrittenBackAsRead) {
  const QString body = QString::fromUtf8(
      "<r a=\"1\"><![CDATA[<raw> & ]]><?do it?><e/><f></f><g>x<!--c-->y</g><p:q xmlns:p=\"u\" p:z=\"2\"/></r>");
  TXmlDocument doc;
  QString error;
  ASSERT_TRUE(doc.LoadFromBytes(body.toUtf8(), &error)) << error.toStdString();
  const QString expected = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n" + body + "\r\n";
  EXPECT_EQ(doc.XmlText(), expected);
  TXmlNode* g = doc.DocumentElement()->FindChildElement("g");
  EXPECT_EQ(g->Text(), "xy");  // the comment is not text
  g->SetText("");
  EXPECT_TRUE(doc.XmlText().contains("<g/>"));
}

TEST(XmlDocument, TextsThatXmlCannotHoldAreEscapedOrLeftOut) {
  TXmlDocument doc;
  TXmlNode* root = doc.SetDocumentElement("r");
  root->SetAttribute("a", QString("<&>\"\t\r\n'"));
  const QString astral = QString::fromUcs4(U"\U0001F600");
  root->AddChildElement("t")->SetText(QString("a\x01" "b") + QChar(0xD800) + "c]]>\r\n" + astral + QChar(0xFFFE));
  EXPECT_EQ(doc.XmlText(), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
                           "<r a=\"&lt;&amp;&gt;&quot;&#9;&#13;&#10;'\"><t>abc]]&gt;&#13;\n" + astral +
                               "</t></r>\r\n");
  TXmlDocument back;
  ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
  EXPECT_EQ(back.DocumentElement()->Attribute("a"), QString("<&>\"\t\r\n'"));
  EXPECT_EQ(back.DocumentElement()->FindChildElement("t")->Text(), "abc]]>\r\n" + astral);
}

namespace {
QByteArray Nested(int levels) {
  QByteArray out = "<?xml version=\"1.0\"?>";
  for (int i = 0; i < levels; ++i) out += "<a>";
  for (int i = 0; i < levels; ++i) out += "</a>";
  return out;
}
}  // namespace

TEST(XmlDocument, NestingIsRefusedPastTheLimitAndDeepTreesWriteAndFree) {
  struct Case {
    int levels;
    bool loads;
  };
  const Case cases[] = {{kMaxXmlDepth, true}, {kMaxXmlDepth + 1, false}, {60000, false}, {400000, false}};
  for (const Case& c : cases) {
    TXmlDocument doc;
    QString error;
    EXPECT_EQ(doc.LoadFromBytes(Nested(c.levels), &error), c.loads) << c.levels;
    if (!c.loads) {
      EXPECT_TRUE(error.contains("nested deeper")) << error.toStdString();
      EXPECT_EQ(doc.DocumentElement(), nullptr);
    }
  }
  // A tree built in memory has no such limit: it is written and freed
  // without running out of stack.
  {
    TXmlDocument doc;
    TXmlNode* n = doc.SetDocumentElement("a");
    for (int i = 0; i < 400000; ++i) n = n->AddChildElement("a");
    n->SetText("x");
    const QString text = doc.XmlText();
    EXPECT_TRUE(text.contains("<a>x</a></a>"));
    EXPECT_EQ(text.count("</a>"), 400001);
  }
}

TEST(XmlDocument, DeclarationAndDocumentTypeSurviveOpenSaveCycles) {
  const QByteArray files[] = {
      "<?xml version=\"1.0\" standalone=\"no\"?>\r\n<!DOCTYPE Scenario>\r\n<Scenario/>",
      "<?xml version=\"1.0\" standalone='no'?>\n\n<!DOCTYPE Scenario [ <!ENTITY e \"x\"> ]>\n<Scenario/>",
      "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE Scenario><Scenario/>",
      "<?xml version=\"1.0\"?><Scenario/>",
  };
  const char* standalone[] = {"no", "no", "yes", ""};
  for (int i = 0; i < 4; ++i) {
    TXmlDocument first;
    ASSERT_TRUE(first.LoadFromBytes(files[i])) << i;
    EXPECT_EQ(first.Standalone(), QString::fromLatin1(standalone[i])) << i;
    const QByteArray once = first.SaveToBytes();
    TXmlDocument second;
    ASSERT_TRUE(second.LoadFromBytes(once)) << i;
    EXPECT_EQ(second.Standalone(), QString::fromLatin1(standalone[i])) << i;
    EXPECT_EQ(second.SaveToBytes(), once) << i;
    if (i == 0) {
      EXPECT_EQ(first.XmlText(), "<?xml version=\"1.0\" encoding=\"utf-16\" standalone=\"no\"?>\r\n"
                                 "<!DOCTYPE Scenario>\r\n<Scenario/>\r\n");
    }
  }
}

// In a name a character XML cannot hold would make another name (here a
// second "Count"): the document is refused.
TEST(XmlDocument, NamesWithCharactersXmlCannotHoldAreRefused) {
  TXmlDocument named;
  QString error;
  EXPECT_FALSE(named.LoadFromBytes("<Group Count=\"2\" Count\x01=\"1\"/>", &error));
  EXPECT_TRUE(error.contains("name")) << error.toStdString();
}

namespace {

QByteArray Utf16(const QString& text) {
  QByteArray out("\xFF\xFE");
  out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  return out;
}

// Load, save, load: the same tree; the second save writes the first one's bytes.
void ExpectStableCycle(const TXmlDocument& first) {
  const QByteArray once = first.SaveToBytes();
  TXmlDocument second;
  QString error;
  ASSERT_TRUE(second.LoadFromBytes(once, &error)) << error.toStdString();
  ASSERT_EQ(second.Top()->ChildCount(), first.Top()->ChildCount());
  for (int i = 0; i < first.Top()->ChildCount(); ++i)
    EXPECT_EQ(second.Top()->Child(i)->NodeValue(), first.Top()->Child(i)->NodeValue()) << i;
  EXPECT_EQ(second.DocumentElement()->Text(), first.DocumentElement()->Text());
  EXPECT_EQ(second.SaveToBytes(), once);
}

}  // namespace

// The reader hands the declaration over with its character references
// replaced and its line ends folded; written back like that, "&#34;" became
// a third quote (no XML), and "&#13;" or "&#38;#60;" changed at every save.
TEST(XmlDocument, DocumentTypeIsWrittenBackAsTheFileWroteIt) {
  struct Case {
    const char* what;
    QByteArray file;
    QString declaration;  // as the saved text must hold it
    QString text;         // of the root element, entities expanded
  };
  const QString latin1Decl = QString::fromUtf8("<!DOCTYPE S [<!ENTITY a \"\xC3\xA9\">]>");
  const QList<Case> cases = {
      {"quote reference", "<!DOCTYPE Scenario [<!ENTITY q \"&#34;\">]>\r\n<Scenario>&q;</Scenario>",
       "<!DOCTYPE Scenario [<!ENTITY q \"&#34;\">]>", "\""},
      {"percent reference", "<!DOCTYPE Scenario [<!ENTITY p \"&#37;\">]><Scenario>&p;</Scenario>",
       "<!DOCTYPE Scenario [<!ENTITY p \"&#37;\">]>", "%"},
      {"carriage return reference", QByteArray::fromBase64("PCFET0NUWVBFIFMgWzwhRU5USVRZIGEgIngmIzEzO3kiPl0+PFMvPg=="),
       "<!DOCTYPE S [<!ENTITY a \"x&#13;y\">]>", ""},
      {"reference to a reference", "<!DOCTYPE S [<!ENTITY a \"x&#38;#60;y\">]><S>&a;</S>",
       "<!DOCTYPE S [<!ENTITY a \"x&#38;#60;y\">]>", "x<y"},
      {"line ends inside, after a declaration and a comment",
       "<?xml version=\"1.0\"?>\n<!-- c -->\r\n<!DOCTYPE S [\r\n<!ENTITY a \"b\">\r<!-- x -->\n]>\n<S>&a;</S>",
       "<!DOCTYPE S [\r\n<!ENTITY a \"b\">\r<!-- x -->\n]>", "b"},
      {"UTF-16 with an external identifier",
       Utf16("<?xml version=\"1.0\" encoding=\"utf-16\"?><?pi x?><!DOCTYPE S PUBLIC \"-//Lab//S\" \"s.dtd\"><S/>"),
       "<!DOCTYPE S PUBLIC \"-//Lab//S\" \"s.dtd\">", ""},
      {"declared ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE S [<!ENTITY a \"\xE9\">]><S>&a;</S>", latin1Decl,
       QString::fromUtf8("\xC3\xA9")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TXmlDocument first;
    QString error;
    ASSERT_TRUE(first.LoadFromBytes(c.file, &error)) << error.toStdString();
    EXPECT_EQ(first.DocumentElement()->Text(), c.text);
    const QList<TXmlNode*> types = [&] {
      QList<TXmlNode*> out;
      for (int i = 0; i < first.Top()->ChildCount(); ++i)
        if (first.Top()->Child(i)->NodeKind() == TXmlNode::Kind::DocumentType) out << first.Top()->Child(i);
      return out;
    }();
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types[0]->NodeValue(), c.declaration);
    EXPECT_TRUE(first.XmlText().contains("\r\n" + c.declaration + "\r\n<"));
    // The reader reports the comments inside the declaration on their own too.
    EXPECT_EQ(first.XmlText().count("<!--"), c.file.count("<!--"));
    ExpectStableCycle(first);
  }
}

// What cannot be written back as XML is refused at read, with the reason:
// the declaration is kept as the file wrote it, so characters XML cannot hold
// stay in it, and one inside or after the root element would be written
// before it or after it where no XML allows one.
TEST(XmlDocument, DocumentTypesThatCannotBeWrittenBackAreRefused) {
  static const char kNul[] = "<?xml version=\"1.0\"?>\r\n<!DOCTYPE Scen\0\0ario>\r\n<Scenario/>";
  struct Case {
    const char* what;
    QByteArray file;
    const char* reason;
  };
  const QList<Case> cases = {
      {"NUL", QByteArray(kNul, sizeof kNul - 1), "holds a character XML does not allow (line 2)"},
      {"control characters and NUL",
       QByteArray::fromBase64("PCFET0NUWVBFIFNpc2NlOgEAAAAAAAA+PGlTY2VuYXJpLz4="),
       "holds a character XML does not allow (line 1)"},
      {"inside the root element", "<S><Group/><!DOCTYPE x [<!ENTITY e \"y\">]>&e;</S>",
       "may stand only once, before the root element (line 1)"},
      {"after the root element", "<S/>\n<!DOCTYPE S>", "may stand only once, before the root element (line 2)"},
      {"twice", "<!DOCTYPE S>\n<!DOCTYPE S><S/>", "may stand only once, before the root element (line 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TXmlDocument doc;
    QString error;
    EXPECT_FALSE(doc.LoadFromBytes(c.file, &error));
    EXPECT_TRUE(error.startsWith("The document type declaration") || error.startsWith("A document type declaration"))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith(QString::fromLatin1(c.reason) + '.')) << error.toStdString();
    EXPECT_EQ(doc.DocumentElement(), nullptr);
    EXPECT_EQ(doc.Top()->ChildCount(), 0);
  }
}

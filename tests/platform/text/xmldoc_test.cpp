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

// The stream reader lets a few characters through that XML cannot hold (a
// NUL inside the document type); the tree drops them as it reads, so what
// was read is what is written and read back.
TEST(XmlDocument, CharactersXmlCannotHoldAreDroppedAtRead) {
  static const char kFile[] = "<?xml version=\"1.0\"?>\r\n<!DOCTYPE Scen\0\0ario>\r\n<Scenario/>";
  const QByteArray file(kFile, sizeof kFile - 1);
  TXmlDocument first;
  ASSERT_TRUE(first.LoadFromBytes(file));
  ASSERT_EQ(first.Top()->ChildCount(), 2);
  EXPECT_EQ(first.Top()->Child(0)->NodeValue(), "<!DOCTYPE Scenario>");
  TXmlDocument second;
  ASSERT_TRUE(second.LoadFromBytes(first.SaveToBytes()));
  EXPECT_EQ(second.Top()->Child(0)->NodeValue(), first.Top()->Child(0)->NodeValue());
  EXPECT_EQ(second.SaveToBytes(), first.SaveToBytes());
  // In a name such a character would make another name (here a second
  // "Count"): the document is refused.
  TXmlDocument named;
  QString error;
  EXPECT_FALSE(named.LoadFromBytes("<Group Count=\"2\" Count\x01=\"1\"/>", &error));
  EXPECT_TRUE(error.contains("name")) << error.toStdString();
}

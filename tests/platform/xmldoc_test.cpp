/*
 * Round trips through TXmlDocument. Loaded markup of every node kind is written back as it was
 * read, with a utf-16 declaration and CRLF around it, and text that XML cannot hold is escaped or
 * dropped.
 */
#include <gtest/gtest.h>

#include "platform/xmldoc.h"

using namespace platform;

TEST(XmlDocument, EveryNodeKindIsWrittenBackAsRead) {
  const QString body = QString::fromUtf8(
      "<r a=\"1\"><![CDATA[<raw> & ]]><?do it?><e/><f></f><g>x<!--c-->y</g><p:q xmlns:p=\"u\" p:z=\"2\"/></r>");
  TXmlDocument doc;
  QString error;
  ASSERT_TRUE(doc.LoadFromBytes(body.toUtf8(), &error)) << error.toStdString();
  // The declaration names utf-16 even though the bytes were loaded as UTF-8.
  const QString expected = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n" + body + "\r\n";
  EXPECT_EQ(doc.XmlText(), expected);
  TXmlNode* g = doc.DocumentElement()->FindChildElement("g");
  EXPECT_EQ(g->Text(), "xy");  // the comment is not text
  // An element with empty text is written back in its self-closing form.
  g->SetText("");
  EXPECT_TRUE(doc.XmlText().contains("<g/>"));
}

TEST(XmlDocument, TextsThatXmlCannotHoldAreEscapedOrLeftOut) {
  TXmlDocument doc;
  TXmlNode* root = doc.SetDocumentElement("r");
  // Tab, CR and LF become character references so they survive attribute-value normalisation. The
  // apostrophe stays as it is because the value is written in double quotes.
  root->SetAttribute("a", QString("<&>\"\t\r\n'"));
  const QString astral = QString::fromUcs4(U"\U0001F600");
  // U+0001, the lone surrogate U+D800 and U+FFFE are dropped. The > of "]]>" is escaped, CR
  // becomes &#13; while LF stays literal, and the astral character is kept.
  root->AddChildElement("t")->SetText(QString("a\x01" "b") + QChar(0xD800) + "c]]>\r\n" + astral + QChar(0xFFFE));
  EXPECT_EQ(doc.XmlText(), "<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
                           "<r a=\"&lt;&amp;&gt;&quot;&#9;&#13;&#10;'\"><t>abc]]&gt;&#13;\n" + astral +
                               "</t></r>\r\n");
  TXmlDocument back;
  ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
  EXPECT_EQ(back.DocumentElement()->Attribute("a"), QString("<&>\"\t\r\n'"));
  // Read back, the attribute and the text equal the values as set, minus only the dropped
  // characters.
  EXPECT_EQ(back.DocumentElement()->FindChildElement("t")->Text(), "abc]]>\r\n" + astral);
}

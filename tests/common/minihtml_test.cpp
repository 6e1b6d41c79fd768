/*
 * Checks the helpers of the small HTML dialect. WrapInTag builds a button's tag text around a
 * selection, and ApplyTag puts that text in place of a cursor's selection in a QPlainTextEdit.
 * MiniHtmlToRichText turns stored lines into Qt rich text. Each test walks a table of cases and
 * streams the expected text on failure, so the failing row can be told apart.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextCursor>

#include "common/minihtml.h"

namespace common {
namespace {

// Only the font tags use the colour. In the expected text its top byte is left out and the lower
// three bytes become six upper-case hex digits, so 0x800A0B0C gives #0A0B0C. LineBreak drops the
// selection rather than wrapping it, and Link with an empty argument still writes an empty href.
TEST(MiniHtml, TagButtonsWrapTheSelection) {
  struct Case {
    THtmlTag tag;
    const char* selection;
    const char* argument;
    TArgb colour;
    const char* result;
  };
  const Case cases[] = {
      {THtmlTag::Bold, "word", "", 0, "<B>word</B>"},
      {THtmlTag::Bold, "", "", 0, "<B></B>"},
      {THtmlTag::Italic, "w", "", 0, "<I>w</I>"},
      {THtmlTag::Underline, "w", "", 0, "<U>w</U>"},
      {THtmlTag::Left, "w", "", 0, "<P align=\"left\">w</P>"},
      {THtmlTag::Center, "w", "", 0, "<P align=\"center\">w</P>"},
      {THtmlTag::Right, "w", "", 0, "<P align=\"right\">w</P>"},
      {THtmlTag::Link, "site", "http://x.pl", 0, "<A href=\"http://x.pl\">site</A>"},
      {THtmlTag::Link, "site", "", 0, "<A href=\"\">site</A>"},
      {THtmlTag::LineBreak, "abc", "", 0, "<BR>"},
      {THtmlTag::FontColor, "red", "", 0xFFFF0000u, "<FONT color=\"#FF0000\">red</FONT>"},
      {THtmlTag::FontBg, "w", "", 0x800A0B0Cu, "<FONT bgcolor=\"#0A0B0C\">w</FONT>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WrapInTag(c.tag, QString::fromUtf8(c.selection), QString::fromUtf8(c.argument), c.colour),
              QString::fromUtf8(c.result))
        << c.result;
}

// Positions 4 to 11 cover "two\nthr", across the paragraph break, and the expected text keeps the
// newline inside the bold pair.
TEST(MiniHtml, ApplyTagReplacesTheSelectionAcrossLines) {
  QPlainTextEdit edit;
  edit.setPlainText("one two\nthree");
  QTextCursor c = edit.textCursor();
  c.setPosition(4);
  c.setPosition(11, QTextCursor::KeepAnchor);
  ApplyTag(c, THtmlTag::Bold);
  EXPECT_EQ(edit.toPlainText(), "one <B>two\nthr</B>ee");
}

// The results are wrapped in qt, with tags lower-cased and attributes quoted. Unknown tags go but
// their text stays, and loose &, < and > are escaped while existing entities are kept. Several
// lines are joined with one space, and an empty list still gives the qt pair.
TEST(MiniHtml, TranslationKeepsKnownTagsAndDropsTheRest) {
  const std::pair<QStringList, const char*> cases[] = {
      {{"<B>a</B><I>b</I><U>c</U>"}, "<qt><b>a</b><i>b</i><u>c</u></qt>"},
      {{"<P align=\"center\">x</P>"}, "<qt><p align=\"center\">x</p></qt>"},
      {{"<p ALIGN=right>x</p>"}, "<qt><p align=\"right\">x</p></qt>"},
      {{"<P align=\"justify\">x</P>"}, "<qt><p>x</p></qt>"},
      {{"<A href=\"http://a.pl/?q=1&r=2\">l</A>"}, "<qt><a href=\"http://a.pl/?q=1&amp;r=2\">l</a></qt>"},
      {{"<FONT color=\"#FF0000\" bgcolor=\"#00FF00\">x</FONT>"},
       "<qt><span style=\"color:#FF0000;background-color:#00FF00\">x</span></qt>"},
      {{"<FONT color=\"red\" face=\"Liberation Sans\" size=\"12\">x</FONT>"},
       "<qt><span style=\"color:red;font-family:'Liberation Sans';font-size:12pt\">x</span></qt>"},
      // Attribute values that are no colour or plain font name are dropped:
      // nothing else gets into the style.
      {{"<FONT color=\"red;font-size:20000pt\">x</FONT>"}, "<qt><span style=\"\">x</span></qt>"},
      {{"<FONT bgcolor=\"#12345\" color=\"#1234567\">x</FONT>"}, "<qt><span style=\"\">x</span></qt>"},
      {{"<FONT bgcolor=\"url(http://a/b)\">x</FONT>"}, "<qt><span style=\"\">x</span></qt>"},
      {{"<FONT face=\"x';font-size:999pt;'\" size=\"9\">x</FONT>"},
       "<qt><span style=\"font-size:9pt\">x</span></qt>"},
      {{"<FONT face='a&quot;b'>x</FONT>"}, "<qt><span style=\"\">x</span></qt>"},
      {{"a<BR>b", "c"}, "<qt>a<br>b c</qt>"},
      {{"<IMG src=\"/etc/x.png\">t<SHAD>s</SHAD>"}, "<qt>ts</qt>"},
      {{"a & b > c &amp; &#169;"}, "<qt>a &amp; b &gt; c &amp; &#169;</qt>"},
      {{"x < y"}, "<qt>x &lt; y</qt>"},
      {{}, "<qt></qt>"},
  };
  for (const auto& [lines, out] : cases) EXPECT_EQ(MiniHtmlToRichText(lines), QString::fromUtf8(out)) << out;
}

}  // namespace
}  // namespace common

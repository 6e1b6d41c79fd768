/*
 * Tests the HTML text editor dialog. Edit queues the test's actions on a zero-delay timer, so they
 * run inside the dialog's modal loop, and then sets the modal result that ends it. After that, the
 * checks read the rich edit's plain text, the preview label's lines and the character counter.
 * SetUp loads a language section, so the counter caption is a known text.
 */
#include <QApplication>
#include <QLabel>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "offerdesk/od_fixture.h"
#include "offerdesk/album/Unit_edithtmltext.h"

using offerdesk::Form_EditHtmlText;

namespace {

class EditHtmlTest : public odtest::OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    offerdesk::CreateForms();
    WriteLanguage("[Form_EditHtmlText]\r\n12001=Characters:\r\n");
    common::FunPublic->LoadLanguage();
  }
  // Opens the editor on `text`, runs `act` inside it and closes it with `result`.
  int Edit(const QString& text, std::function<void()> act, int result) {
    // The timer fires only once EditHtml has entered its event loop. Capturing by reference holds
    // because Edit returns only after the dialog closes.
    QTimer::singleShot(0, [&] {
      act();
      Form_EditHtmlText->SetModalResult(result);
    });
    Form_EditHtmlText->EditHtml(text);
    return Form_EditHtmlText->ModalResult();
  }
  // Sets the anchor at `from` and the cursor at `to`; equal values give an empty selection, a bare
  // caret.
  void Select(int from, int to) {
    QTextCursor c = Form_EditHtmlText->RichEdit1->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    Form_EditHtmlText->RichEdit1->setTextCursor(c);
  }
  QString Text() const { return Form_EditHtmlText->RichEdit1->toPlainText(); }
};

TEST_F(EditHtmlTest, EmptyTextShowsEmptyPreviewAndCounter) {
  EXPECT_EQ(Edit("", [] {}, platform::mrOk), platform::mrOk);
  EXPECT_EQ(Text(), "");
  EXPECT_TRUE(Form_EditHtmlText->HTMLabel1->HtmlText().isEmpty());
  EXPECT_EQ(Form_EditHtmlText->Label1->text(), "Characters: 0 / 256");
}

TEST_F(EditHtmlTest, ButtonsWrapTheSelectionAndThePreviewHoldsTheLines) {
  Edit("Hello world\r\nsecond", [this] {
    // Positions 6 to 11 of "Hello world" are "world".
    Select(6, 11);
    Form_EditHtmlText->btnBold->click();
    // With an empty selection at 0, italic inserts only an empty <I></I> pair.
    Select(0, 0);
    Form_EditHtmlText->btnItalic->click();
    // A colour confirmed later wraps what is selected then.
    Select(0, 10);
    // After bold and italic the text begins "<I></I>Hello", so positions 0 to 10 are "<I></I>Hel".
    // Only the "FontKolor" name wraps them, and the 0x80 alpha byte is dropped, leaving #FF0000;
    // the "Other" colour changes nothing.
    Form_EditHtmlText->ColorSelected(0x80FF0000u, "FontKolor");
    Form_EditHtmlText->ColorSelected(0xFF00FF00u, "Other");
  }, platform::mrOk);
  EXPECT_EQ(Text(), "<FONT color=\"#FF0000\"><I></I>Hel</FONT>lo <B>world</B>\nsecond");
  EXPECT_EQ(Form_EditHtmlText->HTMLabel1->HtmlText(),
            (QStringList{"<FONT color=\"#FF0000\"><I></I>Hel</FONT>lo <B>world</B>", "second"}));
  // 55 characters and one line break stored as CR LF.
  EXPECT_EQ(Form_EditHtmlText->Label1->text(), "Characters: " + QString::number(Text().size() + 1) + " / 256");
}

TEST_F(EditHtmlTest, HyperlinkAndLineBreak) {
  // The first address prompt is cancelled and the second is accepted with an empty address.
  dialogs->inputAnswers << std::pair{false, QString("ignored")} << std::pair{true, QString()};
  Edit("abc def", [this] {
    Select(0, 3);
    Form_EditHtmlText->btnHyperLink->click();  // cancelled
    Form_EditHtmlText->btnHyperLink->click();  // empty address
    // The last three characters are "def", which the line break replaces.
    Select(Text().size() - 3, Text().size());
    Form_EditHtmlText->btnLineBreak->click();
  }, platform::mrCancel);
  EXPECT_EQ(Text(), "<A href=\"\">abc</A> <BR>");
  ASSERT_EQ(dialogs->Count("input"), 2);
  EXPECT_EQ(dialogs->Of("input")[0].caption, "Adres:");
  EXPECT_EQ(Form_EditHtmlText->ModalResult(), platform::mrCancel);
}

// Text loaded past the limit is kept as it is. Once the dialog has closed, typing is driven
// straight into the edit.
TEST_F(EditHtmlTest, TypingStopsAtTheStoredLimitButLoadedTextIsKept) {
  const QString longText(300, u'x');
  Edit(longText, [this, &longText] {
    EXPECT_EQ(Text(), longText);
    Form_EditHtmlText->RichEdit1->selectAll();
  }, platform::mrOk);
  Form_EditHtmlText->RichEdit1->setPlainText(QString(255, u'y'));
  Form_EditHtmlText->RichEdit1->moveCursor(QTextCursor::End);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(Form_EditHtmlText->RichEdit1, &enter);
  // 255 characters plus a break stored as CR LF would make 257, over the 256 limit, so Return is
  // refused; one "z" makes 256 and the second is refused.
  EXPECT_EQ(Text().size(), 255);  // a break needs two characters
  QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
  QApplication::sendEvent(Form_EditHtmlText->RichEdit1, &z);
  QApplication::sendEvent(Form_EditHtmlText->RichEdit1, &z);
  EXPECT_EQ(Text(), QString(255, u'y') + "z");
}

}  // namespace

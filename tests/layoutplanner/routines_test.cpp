// LayoutPlanner's own helper routines and the missing-files window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QWidget>

#include "layoutplanner/render/Unit_errorlist.h"
#include "layoutplanner/lproutines.h"
#include "platform/ui/dialogs.h"

using namespace layoutplanner;

namespace {

// One TextToRectF case. Three or five parts, or empty text, expect the default-constructed
// rectangle. A part that does not read as a number becomes 0 while the other parts keep their
// values, as in "abc" and in 1e300, which is beyond single precision.
struct RectTextCase {
  const char* name;
  const char* text;
  TRectF expected;
};

// Lets gtest show a failing parameter as its quoted text rather than as raw struct bytes.
void PrintTo(const RectTextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextToRectFTest : public testing::TestWithParam<RectTextCase> {};

TEST_P(TextToRectFTest, Reads) {
  const RectTextCase& c = GetParam();
  EXPECT_EQ(TextToRectF(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Each case's name becomes its test-name suffix, so names must stay unique and contain only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextToRectFTest,
    testing::Values(RectTextCase{"Written", "12.500000;0.000000;33.333332;100.000000", {12.5f, 0, 33.333332f, 100}},
                    RectTextCase{"FinalSeparator", "1;2;3;4;", {1, 2, 3, 4}},  // adds no part
                    RectTextCase{"ThreeParts", "1;2;3", {}}, RectTextCase{"FiveParts", "1;2;3;4;5", {}},
                    RectTextCase{"Empty", "", {}},
                    RectTextCase{"Comma", "1,5;2;3;4", {0, 2, 3, 4}},  // a comma is no decimal separator
                    RectTextCase{"Mixed", "-7.25;abc;1e2; 4", {-7.25f, 0, 100, 4}},
                    RectTextCase{"BeyondSingle", "1e300;2;3;4", {0, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectFText, WritesSixDecimalsWithAPointAndReadsBack) {
  EXPECT_EQ(RectFToText(12.5f, 0, 33.333332f, 100), QStringLiteral("12.500000;0.000000;33.333332;100.000000"));
  EXPECT_EQ(RectFToText(-1.25f, 2, 3, 4), QStringLiteral("-1.250000;2.000000;3.000000;4.000000"));
  const TRectF r{12.5f, 0, 33.333332f, 100};
  EXPECT_EQ(TextToRectF(RectFToText(r)), r);
}

TEST(FitControlToAspect, CentresTheLargestFitOfTheRatio) {
  // Parent 416x316 with a margin of 8 leaves 400x300. The expectations follow height = width * (1
  // - ratio) / ratio. At 0.5 the height equals the width, so 300 is the largest square, centred at
  // x = 8 + (400 - 300) / 2 = 58.
  EXPECT_EQ(FitRectToAspect(416, 316, 0.5f, 8), QRect(58, 8, 300, 300));
  // 0.8 in single precision is a little above 0.8: 400 / 0.8000000119 - 400 truncates to 99.
  EXPECT_EQ(FitRectToAspect(416, 316, 0.8f, 8), QRect(8, 108, 400, 99));
  // Tall: the height decides.
  EXPECT_EQ(FitRectToAspect(416, 316, 0.25f, 8), QRect(158, 8, 100, 300));

  // The control form reads the parent's client size and sets the child's geometry to the same
  // rectangle as the pure computation.
  QWidget parent;
  parent.resize(416, 316);
  QWidget child(&parent);
  FitControlToAspect(&child, 0.5f, 8);
  EXPECT_EQ(child.geometry(), QRect(58, 8, 300, 300));
}

// 100x50 into 400x400 gives factors 4 and 8. The smaller one, 4, is applied to both sides, giving
// 400x200, so the picture is enlarged.
TEST(ScaleToFit, ScalesByOneFactorAndMayEnlarge) {
  float w = 100, h = 50;
  ScaleToFit(w, h, 400, 400);
  EXPECT_EQ(w, 400.0f);
  EXPECT_EQ(h, 200.0f);
  w = 3000, h = 2000;
  ScaleToFit(w, h, 122, 82);  // the width decides: 122 / 3000 < 82 / 2000
  EXPECT_FLOAT_EQ(w, 122.0f);
  EXPECT_FLOAT_EQ(h, 2000 * (122.0f / 3000));
}

// Installs a ScriptedDialogs service for the scope's lifetime and restores the previous service on
// destruction. The service takes ownership, so the raw dialogs pointer is only valid while the
// scope is alive.
class ScriptedDialogsScope {
 public:
  ScriptedDialogsScope() {
    auto s = std::make_unique<platform::ScriptedDialogs>();
    dialogs = s.get();
    // SetDialogService hands back the service it replaces, which is kept to be put back later.
    previous_ = platform::SetDialogService(std::move(s));
  }
  ~ScriptedDialogsScope() { platform::SetDialogService(std::move(previous_)); }
  platform::ScriptedDialogs* dialogs = nullptr;

 private:
  std::unique_ptr<platform::DialogService> previous_;
};

// The tag goes into the caption after the "Błąd: " prefix, the message goes into the text, and
// only the OK button is offered.
TEST(ShowErrorBox, WarningWithTaggedCaption) {
  ScriptedDialogsScope scope;
  ShowErrorBox(QStringLiteral("UPL.DM.377"), QStringLiteral("Range check error"));
  ASSERT_EQ(scope.dialogs->Count("message"), 1);
  const auto call = scope.dialogs->Of("message").first();
  EXPECT_EQ(call.caption, QStringLiteral("Błąd: UPL.DM.377"));
  EXPECT_EQ(call.text, QStringLiteral("Range check error"));
  EXPECT_EQ(call.buttons, unsigned(platform::mbOK));
}

TEST(ErrorListForm, HoldsOneLinePerMissAsPlainText) {
  TForm_ErrorList form;
  EXPECT_EQ(form.objectName(), QStringLiteral("Form_ErrorList"));
  EXPECT_EQ(form.Tag(), 4000);
  EXPECT_EQ(form.Caption(), QStringLiteral("Error List"));
  EXPECT_EQ(form.Label1->text(), QStringLiteral("No files:"));
  EXPECT_TRUE(form.RichEdit1->isReadOnly());
  EXPECT_EQ(form.RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_TRUE(QFontInfo(form.RichEdit1->font()).fixedPitch());
  EXPECT_EQ(form.RichEdit1->font().pixelSize(), 13);

  EXPECT_EQ(form.LineCount(), 0);
  // The same line is added twice on purpose: duplicates are kept, and markup characters stay
  // literal plain text.
  form.AddLine(QStringLiteral("/data/Frames/<b>gold</b>.png"));
  form.AddLine(QStringLiteral("/data/Frames/<b>gold</b>.png"));
  EXPECT_EQ(form.Lines(), QStringList({"/data/Frames/<b>gold</b>.png", "/data/Frames/<b>gold</b>.png"}));
  EXPECT_EQ(form.RichEdit1->toPlainText(), QStringLiteral("/data/Frames/<b>gold</b>.png\n/data/Frames/<b>gold</b>.png"));

  form.SetLines({"a", "b", "c"});
  // Moving the cursor to the end first makes the position 0 after DoShow prove that showing resets
  // the cursor to the start.
  QTextCursor c = form.RichEdit1->textCursor();
  c.movePosition(QTextCursor::End);
  form.RichEdit1->setTextCursor(c);
  form.DoShow();
  EXPECT_EQ(form.RichEdit1->textCursor().position(), 0);
  form.ClearLines();
  EXPECT_EQ(form.LineCount(), 0);
  EXPECT_TRUE(form.RichEdit1->toPlainText().isEmpty());
}

}  // namespace

namespace {
TEST(LayoutPlannerFontText, KnowsNoNull) {
  // A "null" colour field reads as black.
  const common::TFontSpec f = layoutplanner::TextToFont(QStringLiteral("Arial;12;1;null;238"));
  EXPECT_EQ(f.Name, QStringLiteral("Arial"));
  EXPECT_EQ(f.Color, common::clBlack);
  common::TFontSpec g;
  g.Color = common::clNone;  // never a LayoutPlanner colour; written as its pairs
  EXPECT_FALSE(layoutplanner::FontToText(g).contains(QStringLiteral("null")));
  EXPECT_EQ(layoutplanner::FontToText(layoutplanner::TextToFont(QStringLiteral("Tahoma;10;1;800000;1"))),
            QStringLiteral("Tahoma;10;1;800000;1"));
}
}  // namespace

// The real box, shown and closed: a short message must not leave the caption
// too little title bar.
TEST(ErrorBox, IsWideEnoughForItsCaption) {
  // Removing the scripted service makes ShowErrorBox open a real QMessageBox; the previous service
  // is restored after the box has closed.
  auto previous = platform::SetDialogService(nullptr);
  int width = 0, labelWidth = 0;
  QFont font;
  QTimer poll;
  // The box's modal loop keeps delivering timer events every 10 ms. The first poll that finds the
  // box records its width, font and label width, then closes it with Ok so ShowErrorBox returns.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      width = box->width();
      font = box->font();
      // "qt_msgbox_label" is the object name Qt gives the message box's text label.
      if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) labelWidth = label->width();
      box->done(QMessageBox::Ok);
    }
  });
  poll.start(10);
  ShowErrorBox("UPL.RIT.529", "'XYZ'?");
  poll.stop();
  platform::SetDialogService(std::move(previous));
  ASSERT_GT(width, 0);
  // The label must be at least as wide as the caption needs in the box's font, and the box itself
  // wider still.
  EXPECT_GE(labelWidth, CaptionBoxWidth(QString::fromUtf8("Błąd: UPL.RIT.529"), font));
  EXPECT_GT(width, labelWidth);
}

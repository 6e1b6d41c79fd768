// The layout group view and the information panel editor of the main window:
// the range slider and the A/B/C ranges it drives, deleting range-B layouts,
// the menus, and the panel editor's texts, fonts, place, colours and picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "layoutplanner/Unit1.h"
#include "layoutplanner/render/Unit_errorlist.h"
#include "layoutplanner/infopanel/infowidgets.h"
#include "layoutplanner/groupview/rangeslider.h"
#include "layoutplanner/startup.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/text/folders.h"
#include "platform/text/textfile.h"
#include "layoutplanner/lpsandbox.h"

using namespace layoutplanner;

namespace {

// Creates the file's folder first so scenario names with subfolders also work. Because the
// assertion sits in a void helper, a failed open returns only from this helper, and the calling
// test goes on with a missing file.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A scenario with `count` layouts numbered by their PhotoCount attribute;
// the first is a cover when `cover`.
QByteArray GroupScenario(int count, const QString& groupAttrs, bool cover = false) {
  // Each layout gets a 200 by 100 sheet and a PhotoCount equal to its index, so layouts can be
  // told apart after deletes. For example, count 3 gives PhotoCount 0, 1 and 2. Only index 0 gets
  // the other PLModel, and only when `cover` is set.
  QString layouts;
  for (int i = 0; i < count; ++i)
    layouts += QStringLiteral("<Layout ArkuszSzer=\"200\" ArkuszWys=\"100\" PLModel=\"") +
               (cover && i == 0 ? QStringLiteral("CD66") : QStringLiteral("ID66")) +
               QStringLiteral("\" PhotoCount=\"") + QString::number(i) + QStringLiteral("\"/>");
  // The text declares utf-16 and is encoded as UTF-16 LE with a BOM, so the declaration and the
  // bytes agree. `groupAttrs` is pasted verbatim into the Group tag, which lets cases store
  // out-of-range or negative counts.
  return platform::EncodeText(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n"
                                             "<Scenario ALModel=\"AB12\"><Info/><Group ") +
                                  groupAttrs + u'>' + layouts + QStringLiteral("</Group></Scenario>\r\n"),
                              platform::TextEncoding::Utf16LeBom);
}

// The fixture mixes the gtest fixture with the sandbox helpers. Each test gets a fresh temporary
// folder, a fresh application and freshly created forms, all torn down again afterwards.
class GroupView : public ::testing::Test, protected TLpSandbox {
 protected:
  void SetUp() override {
    // A fatal failure inside OpenSandbox only returns from that call. The check below stops SetUp
    // before it touches data folders or forms of a sandbox that never opened.
    OpenSandbox();
    if (HasFatalFailure()) return;
    ResetDataFolders();
    ASSERT_TRUE(work.isValid());
    // `dir` ends in a backslash, so every path in these tests is built as `dir + name`.
    dir = platform::WithTrailingBackslash(work.path());
    // The application is initialised before the forms are created, and Form1 is shown before tests
    // use it through `f`.
    InitApplication();
    CreateForms();
    Form1->DoShow();
    f = Form1;
  }

  void TearDown() override {
    // Tests install hooks that capture their own locals by reference. Clearing the hook first
    // stops a later test from calling into a lambda whose captures are gone.
    FontDialogHook = nullptr;
    DestroyForms();
    CloseSandbox();
  }

  // Queues the path as the answer to the next open dialog, then triggers the open action, which
  // takes that answer. The default name keeps the AB12 model part, matching the ALModel written by
  // GroupScenario.
  void Open(const QByteArray& bytes, const QString& name = "g.AB12.scenar") {
    const QString path = dir + name;
    WriteAll(path, bytes);
    dialogs->openAnswers << QStringList{path};
    f->aScenarioOpen->trigger();
  }

  // One letter per grid row, for example "ABBBC", read from the grid the user sees.
  QString Letters() const {
    QString out;
    for (int r = 0; r < f->GridLayoutCount(); ++r) out += f->GridRangeLetter(r);
    return out;
  }
  // The tree keeps each layout's range as an image index in UserRole + 1. Tests turn 2, 3 and 4
  // into A, B and C with `'A' + image - 2`.
  QList<int> TreeImages() const {
    QList<int> out;
    for (int i = 0; i < f->LayoutsNode->childCount(); ++i)
      out << f->LayoutsNode->child(i)->data(0, Qt::UserRole + 1).toInt();
    return out;
  }
  // Lists the PhotoCount of each Group child in document order, showing which of the numbered
  // layouts survived a delete.
  QStringList RemainingLayouts() const {
    QStringList out;
    for (TXmlNode* l : f->Nodes.Group->ChildElements()) out << ReadAttrText(l, "PhotoCount");
    return out;
  }

  QTemporaryDir work;
  QString dir;
  TForm1* f = nullptr;
};

}  // namespace

// The model lets the right thumb sit one below the left, or the left one above the right, but no
// further. That gap leaves the middle (range B) empty. Values past either bound are clamped, as
// the table traces step by step.
TEST(RangeSliderModel, ThumbsStayInRangeAndMeetAtMost) {
  TRangeSliderModel m;
  m.SetRange(1, 5);
  struct Step {
    bool left;
    int value;
    int wantLeft, wantRight;
  };
  const Step steps[] = {
      {false, 9, 1, 5},   // right past the maximum: clamped
      {true, 3, 3, 5},
      {false, 1, 3, 2},   // right below the left thumb: one short of it, the middle empty
      {false, 3, 3, 3},
      {true, 4, 4, 3},    // left one past the right thumb: the middle empty again
      {true, 5, 4, 3},    // ...and no further
      {true, -7, 1, 3},
      {false, 5, 1, 5},
      {true, 9, 6, 5},    // past the maximum only to empty the middle
  };
  for (const Step& s : steps) {
    // The ternary picks which thumb each step moves.
    s.left ? m.SetLeft(s.value) : m.SetRight(s.value);
    EXPECT_EQ(m.Left(), s.wantLeft) << s.value;
    EXPECT_EQ(m.Right(), s.wantRight) << s.value;
  }
  // After this the thumbs stand at 1 and 5. The range 0..2 leaves the left at 1 and clamps the
  // right to 2. The inverted range 1..0 puts both on the minimum, 1.
  m.SetLeft(1);
  // A narrower range pulls both thumbs in; an empty one keeps them on the minimum.
  m.SetRange(0, 2);
  EXPECT_EQ(m.Left(), 1);
  EXPECT_EQ(m.Right(), 2);
  m.SetRange(1, 0);
  EXPECT_EQ(m.Left(), 1);
  EXPECT_EQ(m.Right(), 1);

  // The track runs from pixel 10 to 110, so 100 pixels span the four steps of 0..4, which is 25
  // pixels a step. Pixel 34 lies 24 pixels in, which is 0.96 of a step, so it rounds to 1. Pixels
  // outside the track clamp to 0 or 4.
  const TRangeSliderGeometry g{10, 110};
  // Every value must survive the trip to a pixel and back unchanged.
  for (int v = 0; v <= 4; ++v) EXPECT_EQ(g.ValueAt(g.XOf(v, 0, 4), 0, 4), v);
  EXPECT_EQ(g.ValueAt(-50, 0, 4), 0);
  EXPECT_EQ(g.ValueAt(500, 0, 4), 4);
  EXPECT_EQ(g.ValueAt(34, 0, 4), 1);  // 24 of 100 pixels: nearest step is 1
}

TEST(RangeSliderTicks, NeverMoreTicksThanPixels) {
  // The track is 300 pixels wide, so at most 300 / 2 + 2 = 152 ticks are allowed. The range 1..151
  // has 151 values and still gets one tick per value. Larger ranges, up to the full int span, are
  // only checked against the bound.
  const TRangeSliderGeometry g{12, 312};
  struct Case {
    int minimum, maximum;
    size_t ticks;  // 0: only bounded by the pixels
  };
  const Case cases[] = {{1, 5, 5}, {0, 0, 1}, {1, 151, 151}, {1, 1000000, 0}, {0, 2147483647, 0},
                        {-2147483647 - 1, 2147483647, 0}};
  for (const Case& c : cases) {
    const auto ticks = RangeSliderTicks(g, c.minimum, c.maximum, 30);
    if (c.ticks) {
      EXPECT_EQ(ticks.size(), c.ticks) << c.maximum;
    }
    // The tick list is bounded by half the track's pixels plus two.
    EXPECT_LE(ticks.size(), size_t(g.TrackRight - g.TrackLeft) / 2 + 2) << c.maximum;
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front().Value, c.minimum);
    EXPECT_EQ(ticks.back().Value, c.maximum);
    // A range with a single value has one tick, so only a real span must end exactly on the
    // track's right edge.
    if (c.maximum > c.minimum) {
      EXPECT_EQ(ticks.back().X, g.TrackRight);
    }
    EXPECT_TRUE(ticks.front().Labelled);
    // Tick values must rise strictly, with no repeats even where many values share a pixel.
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i].Value, ticks[i - 1].Value);
  }
  // A slider that wide paints at once, thumbs and all.
  TRangeSlider slider("s");
  // A 324-pixel widget over a million values paints through the same tick logic. The grab only has
  // to yield an image.
  slider.resize(324, 48);
  slider.SetRange(1, 1000000);
  slider.SetPositionRight(1000000);
  slider.SetPositionLeft(500000);
  EXPECT_FALSE(slider.grab().isNull());
}

TEST_F(GroupView, HugeCountsAreBroughtWithinTheLayoutsPresent) {
  struct Case {
    const char* attrs;
    const char* stored;  // Count, CountA, CountC, MinA, MinC after opening
    const char* letters;
  };
  // Count always becomes the number of layouts present, 3. Limits are cut so they fit together:
  // MinA 2 and MinC 2 become 2 and 1. Counts are raised to their limits and cut to what is left.
  // In the second case the huge CountA takes all three layouts, so CountC drops to 0 and the
  // letters read AAA.
  const Case cases[] = {
      {"Count=\"2147483647\" CountA=\"1\" CountC=\"1\"", "3 1 1 0 0", "ABC"},
      {"Count=\"2147483647\" CountA=\"2147483647\" CountC=\"2147483647\" MinA=\"2147483647\"", "3 3 0 3 0", "AAA"},
      {"Count=\"-5\" CountA=\"-2147483648\" CountC=\"9\" MinC=\"-3\"", "3 0 3 0 0", "CCC"},
      {"Count=\"3\" CountA=\"0\" CountC=\"0\" MinA=\"2\" MinC=\"2\"", "3 2 1 2 1", "AAC"},
  };
  for (const Case& c : cases) {
    // Clearing the modified flag keeps the next open from asking about unsaved changes.
    f->XMLDoc1.SetModified(false);
    Open(GroupScenario(3, c.attrs));
    // Selecting the layouts node switches the page control to the group page.
    f->TreeView1->setCurrentItem(f->LayoutsNode);
    EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsGroup);
    // Without a cover the slider counts layouts from 1 to n.
    EXPECT_EQ(f->AdvRangeSlider1->Minimum(), 1);
    EXPECT_EQ(f->AdvRangeSlider1->Maximum(), 3) << c.attrs;
    QStringList stored;
    for (const char* name : {"Count", "CountA", "CountC", "MinA", "MinC"})
      stored << ReadAttrText(f->Nodes.Group, name, "0");
    EXPECT_EQ(stored.join(' '), c.stored) << c.attrs;
    EXPECT_EQ(Letters(), c.letters) << c.attrs;
    QString tree;
    for (int image : TreeImages()) tree += QChar('A' + image - 2);
    EXPECT_EQ(tree, c.letters) << c.attrs;
    // Painting the resized slider checks that it draws with the corrected range.
    f->AdvRangeSlider1->resize(400, 48);
    EXPECT_FALSE(f->AdvRangeSlider1->grab().isNull());
  }
}

// Every key of the slider and every delete, on groups of 1 to 5 layouts with
// limits of 0 to 2: the stored counts never fall below the limits, the list,
// the tree and the slider show the same ranges, and range B may run empty.
TEST_F(GroupView, CountsNeverFallBelowTheirLimits) {
  // The window is shown, activated and given one event pass before slider keys and tree focus are
  // used.
  f->show();
  f->activateWindow();
  QApplication::processEvents();
  // Checks that every stored count is at least its limit, that A and C together fit in the
  // layouts, and that Count equals the layouts present. It also checks that grid, tree and slider
  // agree with RangeOfLayout. For example, with a slider of 1..5 and thumbs at 2 and 4, CountA is
  // 1 and CountC is 1.
  auto check = [&](const std::string& where) {
    const int n = f->LayoutsNode->childCount();
    const int a = ReadAttrInt(f->Nodes.Group, "CountA"), c = ReadAttrInt(f->Nodes.Group, "CountC");
    const int minA = ReadAttrInt(f->Nodes.Group, "MinA"), minC = ReadAttrInt(f->Nodes.Group, "MinC");
    EXPECT_GE(a, minA) << where;
    EXPECT_GE(c, minC) << where;
    EXPECT_LE(a + c, n) << where;
    EXPECT_EQ(ReadAttrInt(f->Nodes.Group, "Count"), n) << where;
    QString want, tree;
    // RangeOfLayout's result is an index from 0 that maps straight onto the letters A, B and C.
    for (int i = 0; i < n; ++i) want += QChar('A' + int(RangeOfLayout(i, n, a, c)));
    for (int image : TreeImages()) tree += QChar('A' + image - 2);
    EXPECT_EQ(Letters(), want) << where;
    EXPECT_EQ(tree, want) << where;
    EXPECT_EQ(f->AdvRangeSlider1->PositionLeft() - f->AdvRangeSlider1->Minimum(), a) << where;
    EXPECT_EQ(f->AdvRangeSlider1->Maximum() - f->AdvRangeSlider1->PositionRight(), c) << where;
  };
  auto press = [&](Qt::Key key) {
    // The event goes straight to the slider, so it does not depend on which widget has focus.
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(f->AdvRangeSlider1, &e);
  };
  // Each arrow key is pressed n + 2 times, more presses than a thumb has positions, so every
  // direction runs into its end stop. Space is pressed after each of the two passes, and the
  // counts are checked after every single key.
  auto allKeys = [&](const std::string& where) {
    const int n = f->LayoutsNode->childCount();
    for (int thumb = 0; thumb < 2; ++thumb) {
      for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down})
        for (int i = 0; i < n + 2; ++i) {
          press(key);
          check(where + " thumb " + std::to_string(thumb) + " key " + std::to_string(key) + " #" +
                std::to_string(i));
        }
      press(Qt::Key_Space);
    }
  };
  int opened = 0;
  for (int n = 1; n <= 5; ++n)
    for (int minA = 0; minA <= 2; ++minA)
      for (int minC = 0; minC <= 2; ++minC) {
        // Limits that add up to more than the layouts cannot all be met, so those cases are
        // skipped.
        if (minA + minC > n) continue;
        // Parity alternates the cover across cases. For example, n = 1 with minA 0 and minC 1
        // gives 2, which is even, so that group starts with a cover.
        const bool cover = (n + minA + minC) % 2 == 0;
        const std::string where = "n=" + std::to_string(n) + " minA=" + std::to_string(minA) +
                                  " minC=" + std::to_string(minC) + (cover ? " cover" : "");
        f->XMLDoc1.SetModified(false);  // no question about the changes of the case before
        // `%2` and `%3` each appear twice, so the counts start exactly at their limits.
        Open(GroupScenario(n, QString("Count=\"%1\" CountA=\"%2\" CountC=\"%3\" MinA=\"%2\" MinC=\"%3\"")
                                  .arg(n)
                                  .arg(minA)
                                  .arg(minC),
                           cover),
             QString("g%1.AB12.scenar").arg(++opened));
        // Each case opens a new file name. Checking the document's file name proves that this open
        // really replaced the previous scenario.
        ASSERT_EQ(f->XMLDoc1.FileName(), dir + QString("g%1.AB12.scenar").arg(opened));
        f->TreeView1->setCurrentItem(f->LayoutsNode);
        check(where + " opened");
        allKeys(where);
        // Delete the B layouts one by one, keys after each.
        for (;;) {
          const QList<int> images = TreeImages();
          const int b = images.indexOf(3);
          if (b < 0) break;
          f->TreeView1->clearSelection();
          f->TreeView1->setCurrentItem(f->LayoutsNode->child(b));
          f->TreeView1->setFocus();
          dialogs->messageAnswers << platform::mrYes;
          f->aDeleteLayoutExecute();
          check(where + " deleted " + std::to_string(b));
          allKeys(where + " after delete");
        }
      }
}

TEST_F(GroupView, SliderFollowsTheCountsAndSnapsToTheLimits) {
  // Five layouts with limits of 1 and 1 put the left thumb at 1 + 1 = 2 and the right at 5 - 1 =
  // 4, giving ABBBC. Opening alone must not mark the document modified.
  Open(GroupScenario(5, "Count=\"5\" CountA=\"1\" CountC=\"1\" MinA=\"1\" MinC=\"1\""));
  ASSERT_TRUE(f->AdvRangeSlider1->isEnabled());
  EXPECT_EQ(f->AdvRangeSlider1->Minimum(), 1);
  EXPECT_EQ(f->AdvRangeSlider1->Maximum(), 5);
  EXPECT_EQ(f->AdvRangeSlider1->PositionLeft(), 2);
  EXPECT_EQ(f->AdvRangeSlider1->PositionRight(), 4);
  EXPECT_EQ(Letters(), "ABBBC");
  EXPECT_EQ(TreeImages(), QList<int>({2, 3, 3, 3, 4}));
  EXPECT_FALSE(f->XMLDoc1.Modified());

  // Below the limits: both thumbs snap back and the counts stay at them.
  f->AdvRangeSlider1->SetPositionLeft(1);
  f->AdvRangeSlider1->SetPositionRight(5);
  EXPECT_EQ(f->AdvRangeSlider1->PositionLeft(), 2);
  EXPECT_EQ(f->AdvRangeSlider1->PositionRight(), 4);
  EXPECT_EQ(ReadAttrText(f->Nodes.Group, "CountA"), "1");
  EXPECT_EQ(ReadAttrText(f->Nodes.Group, "CountC"), "1");

  // Left thumb 3 means CountA = 3 - 1 = 2. The change marks the document modified, which the
  // window title shows with a leading '*'.
  f->AdvRangeSlider1->SetPositionLeft(3);
  EXPECT_EQ(ReadAttrText(f->Nodes.Group, "CountA"), "2");
  EXPECT_EQ(Letters(), "AABBC");
  EXPECT_EQ(TreeImages(), QList<int>({2, 2, 3, 3, 4}));
  EXPECT_TRUE(f->XMLDoc1.Modified());
  EXPECT_TRUE(f->windowTitle().startsWith(u'*'));
}

TEST_F(GroupView, CoverCountsFromZeroAndAnEmptyGroupOffersNothing) {
  // With a cover the slider runs from 0 to n - 1, here 0..3. Left 1 gives CountA 1, and right 3
  // gives CountC 0, so the letters read ABBB.
  Open(GroupScenario(4, "Count=\"4\" CountA=\"1\" CountC=\"0\"", /*cover=*/true));
  EXPECT_EQ(f->AdvRangeSlider1->Minimum(), 0);
  EXPECT_EQ(f->AdvRangeSlider1->Maximum(), 3);
  EXPECT_EQ(f->AdvRangeSlider1->PositionLeft(), 1);
  EXPECT_EQ(f->AdvRangeSlider1->PositionRight(), 3);
  EXPECT_EQ(Letters(), "ABBB");

  // An empty group keeps one grid row with no item in it and no layout nodes. The stored CountA of
  // 2 has nothing to apply to, and the slider is disabled.
  Open(GroupScenario(0, "Count=\"0\" CountA=\"2\" CountC=\"1\""), "e.AB12.scenar");
  EXPECT_EQ(f->SG1->rowCount(), 1);
  EXPECT_EQ(f->GridLayoutCount(), 0);
  EXPECT_EQ(f->SG1->item(0, 0), nullptr);
  EXPECT_EQ(f->LayoutsNode->childCount(), 0);
  EXPECT_FALSE(f->AdvRangeSlider1->isEnabled());
  // Selecting the empty row must collect no layout indices.
  f->SG1->selectRow(0);
  EXPECT_TRUE(f->CollectGridSelection().isEmpty());
}

TEST_F(GroupView, DeletesOnlyRangeBLayoutsAfterTheQuestion) {
  f->show();
  f->activateWindow();
  QApplication::processEvents();
  // Six layouts with A = 1 and C = 1 read ABBBBC.
  Open(GroupScenario(6, "Count=\"6\" CountA=\"1\" CountC=\"1\" MinA=\"1\""));
  f->TreeView1->setCurrentItem(f->LayoutsNode);
  // Rows 0..3 selected: the A row is not deleted, rows 1, 2 and 3 are.
  f->SG1->setRangeSelected(QTableWidgetSelectionRange(0, 0, 3, 2), true);
  EXPECT_EQ(f->CollectGridSelection(), QList<int>({1, 2, 3}));
  f->SG1->setFocus();

  // The No answer leaves all six layouts. Exactly one question is asked.
  dialogs->messageAnswers << platform::mrNo;
  f->aDeleteLayoutExecute();
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->calls.last().text, "Delete the selected layouts?");
  EXPECT_EQ(dialogs->calls.last().caption, "Delete layouts");
  EXPECT_EQ(RemainingLayouts().size(), 6);

  f->SG1->setFocus();
  dialogs->messageAnswers << platform::mrYes;
  // After Yes, layouts 1 to 3 go and 0, 4 and 5 remain. Count falls to 3 while CountA and CountC
  // stay 1, so the ranges read ABC.
  f->aDeleteLayoutExecute();
  EXPECT_EQ(RemainingLayouts(), QStringList({"0", "4", "5"}));
  EXPECT_EQ(ReadAttrText(f->Nodes.Group, "Count"), "3");
  EXPECT_EQ(ReadAttrText(f->Nodes.Group, "CountA"), "1");
  EXPECT_EQ(ReadAttrText(f->Nodes.Group, "CountC"), "1");
  EXPECT_EQ(f->LayoutsNode->childCount(), 3);
  EXPECT_EQ(Letters(), "ABC");
  EXPECT_EQ(TreeImages(), QList<int>({2, 3, 4}));
  EXPECT_TRUE(f->XMLDoc1.Modified());

  // The tree: only selected B nodes count.
  for (int i = 0; i < 3; ++i) f->LayoutsNode->child(i)->setSelected(true);
  EXPECT_EQ(f->CollectTreeSelection(), QList<int>({1}));
}

TEST_F(GroupView, RightClickOpensTheMenuOnlyOnRangeB) {
  f->show();  // showing runs the show handler, which empties the views
  Open(GroupScenario(3, "Count=\"3\" CountA=\"1\" CountC=\"1\""));
  f->TreeView1->setCurrentItem(f->LayoutsNode);
  int shown = 0;
  // The handler counts each menu showing and closes the menu from the event loop, so a blocking
  // popup hands control back to the test.
  QObject::connect(f->popmenuUsunLayout, &QMenu::aboutToShow, [&] {
    ++shown;
    QTimer::singleShot(0, [&] { f->popmenuUsunLayout->close(); });
  });
  // A right click makes the node current in every range. The counter shows whether the menu also
  // opened.
  auto rightClickTree = [&](int layout) {
    QTreeWidgetItem* node = f->LayoutsNode->child(layout);
    const QPoint at = f->TreeView1->visualItemRect(node).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, f->TreeView1->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f->TreeView1->viewport(), &press);
    return f->TreeView1->currentItem() == node;
  };
  EXPECT_TRUE(rightClickTree(0));
  EXPECT_TRUE(rightClickTree(2));
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(rightClickTree(1));
  EXPECT_EQ(shown, 1);
  // The right click on the B node leaves the layout page showing.
  EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsLayout);

  f->TreeView1->setCurrentItem(f->LayoutsNode);
  // Clicks at the centre of a cell, so the column decides the outcome. Column 0 holds the range
  // letter.
  auto rightClickGrid = [&](int row, int column) {
    const QPoint at = f->SG1->visualRect(f->SG1->model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, f->SG1->viewport()->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(f->SG1->viewport(), &press);
  };
  // Row 0 is the A layout, so no menu opens. Row 1, column 2 is a B layout outside the range
  // column, so the menu opens and row 1 gets selected.
  rightClickGrid(0, 1);
  rightClickGrid(1, 0);  // the range column offers nothing
  EXPECT_EQ(shown, 1);
  rightClickGrid(1, 2);
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(f->SG1->selectionModel()->isRowSelected(1, QModelIndex()));
}

// ---------------------------------------------------------------------------
// The information panel editor

TEST_F(GroupView, PanelIsPlacedFromTheControls) {
  // A new scenario opens on the info page. The event pass lets the panel sizes settle before W and
  // H are read.
  f->resize(1200, 800);
  f->show();
  f->aScenarioNew->trigger();
  ASSERT_EQ(f->AdvPageControl1->currentWidget(), f->tsInfo);
  QApplication::processEvents();
  const int W = f->AdvPanel2->width(), H = f->AdvPanel2->height();
  struct Case {
    int position, x, y;
  };
  // Positions form a 3 by 3 grid read row by row: 0 is top left, 4 the centre, 6 bottom left and 8
  // bottom right. The 200 by 200 panel keeps a 10-pixel margin, hence W - 210 and H - 210.
  const Case cases[] = {
      {0, 10, 10},
      {4, 10 + (W - 200) / 2, 10 + (H - 200) / 2},
      {8, W - 210, H - 210},
      {6, 10, H - 210},
  };
  for (const Case& c : cases) {
    f->ComboBoxEx1->setCurrentIndex(c.position);
    EXPECT_EQ(f->ASInfoPanel1->geometry(), QRect(c.x, c.y, 200, 200)) << c.position;
    // Each position is stored at once as the IPPosition child.
    EXPECT_EQ(ReadChildInt(f->Nodes.Info, "IPPosition", -1), c.position);
  }
  // Bottom right follows a resize of the window.
  f->ComboBoxEx1->setCurrentIndex(8);
  f->resize(1000, 700);
  QApplication::processEvents();
  EXPECT_EQ(f->ASInfoPanel1->geometry(),
            QRect(f->AdvPanel2->width() - 210, f->AdvPanel2->height() - 210, 200, 200));
  f->seInfoPanelPadding->setValue(7);
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "IPPadding"), "7");
}

TEST_F(GroupView, DescriptionBecomesParagraphsAndTagsWrapTheSelection) {
  f->aScenarioNew->trigger();
  // Item 7 is stored as DescAlign 7 and shown as centred at the bottom.
  f->AdvToolSelector2->ChooseItem(7);  // "CB"
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "DescAlign"), "7");
  // Lines are stored with CRLF endings. Each line becomes its own centred paragraph.
  f->mddInfoPanelDesc->SetText("one\ntwo\nthree");
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "Desc"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(f->ASInfoPanel1->Html()->HtmlText().join(""),
            "<P align=\"center\">one</P><P align=\"center\">two</P><P align=\"center\">three</P>");
  EXPECT_EQ(f->ASInfoPanel1->Html()->alignment(), Qt::AlignHCenter | Qt::AlignBottom);

  QPlainTextEdit* memo = f->mddInfoPanelDesc->Memo();
  // Sets the anchor at `from` and the cursor at `to`, which selects the text between them.
  auto select = [&](int from, int to) {
    QTextCursor c = memo->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
  };
  // Button 0 wraps "one" in bold tags. The next selection of 0..10 covers "<B>one</B>", that is 3
  // + 3 + 4 characters.
  select(0, 3);
  f->mddInfoPanelDescDropDownHeaderButtonClick(0);
  EXPECT_TRUE(memo->toPlainText().startsWith("<B>one</B>\n"));
  select(0, 10);
  // Button 3 takes the address from the queued input answer and wraps the selection in a link.
  dialogs->inputAnswers << std::make_pair(true, QString("http://x"));
  f->mddInfoPanelDescDropDownHeaderButtonClick(3);
  EXPECT_EQ(dialogs->calls.last().caption, "Adres:");
  EXPECT_EQ(dialogs->calls.last().text, "Link");
  EXPECT_TRUE(memo->toPlainText().startsWith("<A href=\"http://x\"><B>one</B></A>\n"));
  // Each wrap shifts the text, so "two" is found again before the second colour. That makes the
  // background tag land inside the colour tag. Both colours keep only their low three bytes as
  // #RRGGBB, dropping the alpha byte.
  const int two = memo->toPlainText().indexOf("two");
  select(two, two + 3);
  f->ColorSelected(0xFF1A2B3Cu, "OpisFontKolor");
  const int again = memo->toPlainText().indexOf("two");
  select(again, again + 3);
  f->ColorSelected(0x80FFEEDDu, "OpisFontTlo");
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "Desc").split("\r\n")[1],
            "<FONT color=\"#1A2B3C\"><FONT bgcolor=\"#FFEEDD\">two</FONT></FONT>");
}

TEST_F(GroupView, ColoursAreStoredWithAlphaAndShown) {
  f->aScenarioNew->trigger();
  // A new scenario starts with alpha 43 (0x2B) and black, and the panel fill shows that same
  // alpha.
  EXPECT_EQ(f->IPColor, 0x2B000000u);
  EXPECT_EQ(f->ASInfoPanel1->FillColour() >> 24, 43u);
  // Colours are stored as RRGGBBAA, with the alpha moved last: 0x80102030 becomes "10203080". The
  // background colour is shown without its alpha.
  f->ColorSelected(0x80102030u, "IPColor");
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "IPColor"), "10203080");
  EXPECT_EQ(f->ASInfoPanel1->FillColour(), 0x80102030u);
  f->ColorSelected(0xFF405060u, "BgColor");
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "BgColor"), "405060FF");
  EXPECT_EQ(f->AdvPanel2->palette().color(QPalette::Window), QColor(0x40, 0x50, 0x60));
}

TEST_F(GroupView, FontDialogKeepsTheCharacterSet) {
  f->aScenarioNew->trigger();
  // Fields are name, size, style, colour and charset. The stored colour 800000 reaches the hook as
  // 0x000080, with its byte order reversed.
  WriteChildText(f->Nodes.Info, "NameFont", "Tahoma;10;1;800000;238");
  f->InfoToControls();
  common::TFontSpec seen;
  // The hook records the spec the dialog would start from, then answers as a user would and
  // confirms.
  FontDialogHook = [&](QWidget*, common::TFontSpec& font) {
    seen = font;
    font.Name = "Arial";
    font.Size = 12;
    font.Style = common::fsItalic;
    font.Color = 0x0000FF;  // red in a window colour
    return true;
  };
  // The charset survives the new font, style italic is stored as 2, and window colour 0x0000FF is
  // stored as FF0000 and shown as red.
  f->ToolButton5Click();
  EXPECT_EQ(seen.Charset, 238);
  EXPECT_EQ(seen.Color, 0x000080);
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "NameFont"), "Arial;12;2;FF0000;238");
  EXPECT_EQ(f->ASInfoPanel1->Caption()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // A cancelled dialog stores nothing, so DescFont keeps the new scenario's value.
  FontDialogHook = [](QWidget*, common::TFontSpec&) { return false; };
  f->ToolButton6Click();
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "DescFont"), "Tahoma;10;0;000000;1");
}

TEST(PolishLetters, AltAWithoutTextGivesTheOgonekLetter) {
  struct Case {
    Qt::KeyboardModifiers mods;
    bool caps;
    QString text;
    QChar want;
  };
  // Shift and Caps Lock each flip the letter's case, and together they cancel out. Group switch
  // and Ctrl+Alt with a control character also count. Text that already holds the letter, Ctrl
  // alone, plain typing and any other key give a null QChar.
  const Case cases[] = {
      {Qt::AltModifier, false, "", QChar(0x105)},
      {Qt::AltModifier | Qt::ShiftModifier, false, "", QChar(0x104)},
      {Qt::AltModifier, true, "", QChar(0x104)},
      {Qt::AltModifier | Qt::ShiftModifier, true, "", QChar(0x105)},
      {Qt::GroupSwitchModifier, false, "", QChar(0x105)},
      {Qt::ControlModifier | Qt::AltModifier, false, "\x01", QChar(0x105)},
      {Qt::AltModifier, false, QString(QChar(0x105)), QChar()},  // the layout brought the letter itself
      {Qt::ControlModifier, false, "", QChar()},
      {Qt::NoModifier, false, "a", QChar()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PolishAOgonek(Qt::Key_A, c.mods, c.caps, c.text), c.want) << int(c.mods) << c.caps;
  EXPECT_EQ(PolishAOgonek(Qt::Key_B, Qt::AltModifier, false, ""), QChar());
}

TEST_F(GroupView, KeysActOnlyWhileTheDescriptionIsDroppedDown) {
  f->show();
  f->aScenarioNew->trigger();
  f->mddInfoPanelDesc->SetText("abc");
  QPlainTextEdit* memo = f->mddInfoPanelDesc->Memo();
  // Builds a key press for A with the given modifiers, text and native modifier flags, sent
  // straight to the memo.
  auto key = [&](Qt::KeyboardModifiers mods, const QString& text, quint32 native = 0) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_A, mods, 0, 0, native, text);
    QApplication::sendEvent(memo, &e);
  };
  // Before the drop-down opens, Ctrl+A must not leave a selection in an open description.
  key(Qt::ControlModifier, "\x01");
  EXPECT_FALSE(memo->textCursor().hasSelection() && f->mddInfoPanelDesc->IsDroppedDown());

  f->mddInfoPanelDesc->DropDown();
  ASSERT_TRUE(f->mddInfoPanelDesc->IsDroppedDown());
  QTextCursor c = memo->textCursor();
  c.setPosition(1);
  memo->setTextCursor(c);
  // The native flag stands for Caps Lock here, which turns Alt+Shift+A into the small letter,
  // inserted at position 1.
  key(Qt::AltModifier | Qt::ShiftModifier, "", /*Caps Lock*/ 0x2);  // inverted: small
  EXPECT_EQ(memo->toPlainText(), QString("a") + QChar(0x105) + "bc");
  EXPECT_FALSE(memo->textCursor().hasSelection());  // AltGr+A does not select all
  // While the description is dropped down, Ctrl+A selects the whole text, and the typed letter has
  // already reached Desc.
  key(Qt::ControlModifier, "\x01");
  EXPECT_EQ(memo->textCursor().selectedText(), memo->toPlainText());
  EXPECT_EQ(ReadChildText(f->Nodes.Info, "Desc"), QString("a") + QChar(0x105) + "bc");
}

TEST_F(GroupView, PictureIsSavedBesideASavedScenario) {
  f->aScenarioNew->trigger();
  // A scenario that was never saved has no place for the picture, so a message appears and no open
  // dialog.
  f->btnSelectPhotoClick();
  ASSERT_EQ(dialogs->Count("message"), 1);
  EXPECT_EQ(dialogs->Count("open"), 0);

  Open(GroupScenario(1, "Count=\"1\""));
  const QString scenario = dir + "g.AB12.scenar";
  // A leftover .thmb beside the scenario must be removed once a new picture is written.
  WriteAll(scenario + ".thmb", "old");
  QImage source(30, 20, QImage::Format_RGB32);
  source.fill(QColor(10, 200, 30));
  ASSERT_TRUE(source.save(dir + "photo.jpg", "JPEG"));
  dialogs->openAnswers << QStringList{dir + "photo.jpg"};
  // The picture is written as the scenario name plus ".png" at its original 30 by 20 size. Its
  // folder becomes PhotoDir, and Image1 shows it.
  f->btnSelectPhotoClick();
  QImage written(scenario + ".png");
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.size(), QSize(30, 20));
  EXPECT_FALSE(QFile::exists(scenario + ".thmb"));
  EXPECT_EQ(f->PhotoDir, dir);
  EXPECT_EQ(f->Image1->Picture().size(), QSize(30, 20));

  // A file that is no picture leaves the old one, and says so.
  const int before = dialogs->Count("message");
  // A file that does not decode keeps the earlier .png. One more message names the file and says
  // it is not a picture.
  WriteAll(dir + "broken.png", "not a picture");
  dialogs->openAnswers << QStringList{dir + "broken.png"};
  f->btnSelectPhotoClick();
  EXPECT_EQ(QImage(scenario + ".png").size(), QSize(30, 20));
  ASSERT_EQ(dialogs->Count("message"), before + 1);
  EXPECT_TRUE(dialogs->calls.last().text.contains("not a picture")) << dialogs->calls.last().text.toStdString();
  EXPECT_TRUE(dialogs->calls.last().text.contains("broken.png"));
}

TEST(FontDialog, ConfirmingWithoutChangesKeepsTheFontAsRead) {
  // A name this machine lacks shows as a substitute in the dialog; OK alone
  // must not store the substitute.
  common::TFontSpec font;
  // The font name is meant to be one the machine lacks, so the dialog shows a substitute.
  font.Name = "No Such Font Here";
  font.Size = 13;
  font.Style = common::fsBold;
  font.Color = 0x000080;
  font.Charset = 238;
  const common::TFontSpec before = font;
  // The dialog runs modally, so a zero timer accepts it from inside its own event loop.
  QTimer::singleShot(0, [] {
    if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dlg->accept();
  });
  // Confirming without changes must return the spec exactly as it went in.
  ASSERT_TRUE(ExecuteFontDialog(nullptr, font));
  EXPECT_EQ(font, before);
}

// After a delete the tree's selected node is the layout the large view shows:
// the same layout when it stays, the one that takes its place when it goes.
TEST_F(GroupView, DeleteKeepsTheShownLayoutSelected) {
  f->show();
  f->activateWindow();
  QApplication::processEvents();
  struct Case {
    int shown;           // layout node selected before
    QList<int> deleted;  // tree selection (B layouts)
    QString shownAfter;  // PhotoCount of the layout selected and shown after
  };
  // Six layouts read ABBBBC. A shown layout that stays keeps the selection (shown 4, deleting 1
  // and 2 leaves PhotoCount 4 selected). A deleted one passes it to the layout that takes its
  // index: deleting 4 selects 5, and deleting all of 1 to 4 leaves 5 at index 1.
  const Case cases[] = {
      {3, {3}, "4"}, {4, {1, 2}, "4"}, {4, {4}, "5"}, {1, {1, 2, 3, 4}, "5"},
  };
  int opened = 0;
  for (const Case& c : cases) {
    f->XMLDoc1.SetModified(false);  // no question about the changes of the case before
    Open(GroupScenario(6, "Count=\"6\" CountA=\"1\" CountC=\"1\""), QString("d%1.AB12.scenar").arg(++opened));
    // Selecting a layout node shows the layout page.
    f->TreeView1->setCurrentItem(f->LayoutsNode->child(c.shown));
    ASSERT_EQ(f->AdvPageControl1->currentWidget(), f->tsLayout);
    f->TreeView1->clearSelection();
    for (int i : c.deleted) f->LayoutsNode->child(i)->setSelected(true);
    f->TreeView1->setFocus();
    // The tree has focus, so the delete uses exactly these selected nodes.
    ASSERT_EQ(f->CollectTreeSelection(), c.deleted);
    ASSERT_TRUE(f->TreeView1->hasFocus());
    dialogs->messageAnswers << platform::mrYes;
    f->aDeleteLayoutExecute();
    QTreeWidgetItem* cur = f->TreeView1->currentItem();
    ASSERT_NE(cur, nullptr);
    ASSERT_EQ(cur->parent(), f->LayoutsNode) << c.shown;
    EXPECT_TRUE(cur->isSelected());
    EXPECT_EQ(f->AdvPageControl1->currentWidget(), f->tsLayout);
    // `value` gives an empty string for an index out of range, so a wrong index fails the
    // comparison without crashing.
    EXPECT_EQ(RemainingLayouts().value(f->LayoutsNode->indexOfChild(cur)), c.shownAfter)
        << c.shown << " " << RemainingLayouts().join(',').toStdString();
  }
}

// A sheet without a size shows an empty frame, not a white page.
TEST_F(GroupView, UnsizedLayoutShowsAnEmptyFrame) {
  f->resize(1000, 700);
  f->show();
  QApplication::processEvents();
  // The cases are a zero width, a missing width and a full 200 by 100 sheet.
  for (const char* size : {"ArkuszSzer=\"0\" ArkuszWys=\"100\"", "ArkuszWys=\"100\"", "ArkuszSzer=\"200\" ArkuszWys=\"100\""}) {
    const QString layout = QString("<Layout %1 PLModel=\"ID66\"/>").arg(size);
    Open(platform::EncodeText("<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<Scenario ALModel=\"AB12\"><Info/>"
                              "<Group Count=\"1\">" + layout + "</Group></Scenario>\r\n",
                              platform::TextEncoding::Utf16LeBom));
    f->TreeView1->setCurrentItem(f->LayoutsNode->child(0));
    const bool sized = QString(size).contains("200");
    // The frame is always visible. The sheet image is visible only when the layout has a size.
    EXPECT_FALSE(f->Shape1->isHidden()) << size;
    EXPECT_EQ(f->Image2->isHidden(), !sized) << size;
    // The frame's inside shows the panel, not a sheet.
    const QImage shown = f->AdvPanel3->grab().toImage();
    const QPoint centre = f->Shape1->geometry().center();
    // The frame's centre matches the panel's window colour only when no sheet is drawn inside it.
    EXPECT_EQ(shown.pixelColor(centre) == f->AdvPanel3->palette().color(QPalette::Window), !sized) << size;
  }
}

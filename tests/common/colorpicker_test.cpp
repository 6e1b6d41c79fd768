#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "common/Unit_color.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/text/textfile.h"

namespace common {
namespace {

// ---- conversions ---------------------------------------------------------------------

TEST(ColorPickerConversions, RgbToHsvTruncated) {
  const struct {
    int r, g, b;
    int h, s, v;
  } cases[] = {
      {0, 0, 128, 240, 100, 50},   // navy
      {128, 128, 128, 0, 0, 50},   // greys have hue 0
      {0, 0, 0, 0, 0, 0},
      {255, 255, 255, 0, 0, 100},
      {255, 0, 0, 0, 100, 100},
      {255, 0, 255, 300, 100, 100},  // negative hue wraps
      {255, 128, 0, 30, 100, 100},
  };
  for (const auto& c : cases) {
    float h, s, v;
    RgbToHsv(c.r, c.g, c.b, h, s, v);
    EXPECT_EQ(static_cast<int>(h), c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(static_cast<int>(s), c.s) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(static_cast<int>(v), c.v) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(ColorPickerConversions, HsvToRgbTruncated) {
  const struct {
    float h, s, v;
    int r, g, b;
  } cases[] = {
      {240, 100, 50, 0, 0, 127},  // navy comes back one lower: truncation
      {0, 0, 50, 127, 127, 127},
      {360, 100, 100, 255, 0, 0},  // 360 counts as 0
      {60, 100, 100, 255, 255, 0},
      {180, 50, 100, 127, 255, 255},
      {300, 100, 100, 255, 0, 255},
  };
  for (const auto& c : cases) {
    float r, g, b;
    HsvToRgb(c.h, c.s, c.v, r, g, b);
    EXPECT_EQ(static_cast<int>(r), c.r) << c.h << "," << c.s << "," << c.v;
    EXPECT_EQ(static_cast<int>(g), c.g) << c.h << "," << c.s << "," << c.v;
    EXPECT_EQ(static_cast<int>(b), c.b) << c.h << "," << c.s << "," << c.v;
  }
}

// The built-in palette, cell by cell: hue steps of 360/17 along a row, three
// tint rows and two shade rows of 200/6, all in single precision. Worked
// out apart from the program's code; a conversion in double precision gets
// 37 of these cells wrong by one.
TEST(ColorPickerPalette, DefaultPaletteCells) {
  const QStringList want = {
      "FFAAAAFF", "FFC8AAFF", "FFE6AAFF", "FAFFAAFF", "DCFFAAFF", "BEFFAAFF", "AAFFB3FF", "AAFFD2FF",
      "AAFFEFFF", "AAF0FFFF", "AAD2FFFF", "AAB4FFFF", "BDAAFFFF", "DBAAFFFF", "FAAAFFFF", "FFAAE6FF",
      "FF5555FF", "FF9155FF", "FFCD55FF", "F5FF55FF", "B9FF55FF", "7DFF55FF", "55FF68FF", "55FFA5FF",
      "55FFE0FF", "55E1FFFF", "55A5FFFF", "5569FFFF", "7C55FFFF", "B855FFFF", "F455FFFF", "FF55CDFF",
      "FF0000FF", "FF5900FF", "FFB300FF", "F0FF00FF", "96FF00FF", "3CFF00FF", "00FF1DFF", "00FF77FF",
      "00FFD1FF", "00D2FFFF", "0078FFFF", "001EFFFF", "3B00FFFF", "9500FFFF", "EF00FFFF", "FF00B4FF",
      "AA0000FF", "AA3C00FF", "AA7800FF", "A0AA00FF", "64AA00FF", "28AA00FF", "00AA13FF", "00AA50FF",
      "00AA8BFF", "008CAAFF", "0050AAFF", "0014AAFF", "2700AAFF", "6300AAFF", "A000AAFF", "AA0078FF",
      "550000FF", "551E00FF", "553C00FF", "505500FF", "325500FF", "145500FF", "005509FF", "005528FF",
      "005546FF", "004655FF", "002855FF", "000A55FF", "130055FF", "310055FF", "500055FF", "55003CFF",
  };
  const QStringList got = BuildDefaultPaletteTexts();
  ASSERT_EQ(got.size(), 80);
  for (int i = 0; i < 80; ++i) EXPECT_EQ(got[i], want[i]) << "row " << i / 16 << " column " << i % 16;
}

TEST(ColorPickerPalette, LinesToCells) {
  QStringList hundred;
  for (int i = 0; i < 100; ++i) hundred << (i < 80 ? QStringLiteral("102030") : QStringLiteral("000000"));
  const struct {
    const char* name;
    QStringList lines;
    QStringList head;  // the first cells
    QString rest;      // every later cell
  } cases[] = {
      {"short file", {"FF0000", "00FF0080", "zz"}, {"FF0000FF", "00FF0080", "000000FF"}, "FFFFFFFF"},
      {"empty file", {}, {}, "FFFFFFFF"},
      {"lower case and a blank line", {"aabbccdd", ""}, {"AABBCCDD", "000000FF"}, "FFFFFFFF"},
      {"100 lines", hundred, {}, "102030FF"},
  };
  for (const auto& c : cases) {
    const QStringList cells = PaletteTextsFromLines(c.lines);
    ASSERT_EQ(cells.size(), 80) << c.name;
    for (int i = 0; i < 80; ++i)
      EXPECT_EQ(cells[i], i < c.head.size() ? c.head[i] : c.rest) << c.name << " cell " << i;
  }
}

// ---- placement -------------------------------------------------------------------------

TEST(ColorPickerPlacement, BelowOrAboveTheAnchorInsideTheWorkArea) {
  const QSize picker(291, 192);
  const struct {
    const char* name;
    QRect anchor, work;
    QPoint want;
  } cases[] = {
      {"room below", QRect(100, 100, 80, 24), QRect(0, 0, 1600, 1000), {100, 124}},
      {"right edge: pulled left 2 inside", QRect(1500, 100, 80, 24), QRect(0, 0, 1600, 1000), {1307, 124}},
      {"just fits at the right", QRect(1307, 100, 80, 24), QRect(0, 0, 1600, 1000), {1307, 124}},
      {"bottom: above the anchor", QRect(100, 900, 80, 24), QRect(0, 0, 1600, 1000), {100, 708}},
      {"just fits at the bottom", QRect(100, 782, 80, 24), QRect(0, 0, 1600, 1000), {100, 806}},
      {"one more: above", QRect(100, 783, 80, 24), QRect(0, 0, 1600, 1000), {100, 591}},
      {"bottom right corner", QRect(1550, 960, 40, 30), QRect(0, 0, 1600, 1000), {1307, 768}},
      {"task bar at the bottom", QRect(100, 800, 80, 24), QRect(0, 0, 1600, 960), {100, 608}},
      {"second screen", QRect(2500, 300, 80, 24), QRect(1600, 0, 1024, 768), {2331, 324}},
      // The new top above the anchor is not compared with the work area.
      {"tall anchor", QRect(10, 50, 80, 900), QRect(0, 0, 1600, 1000), {10, -142}},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceColorPicker(c.anchor, picker, c.work), c.want) << c.name;
}

// ---- the form ---------------------------------------------------------------------------

void Pump() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

struct Picked {
  TArgb colour;
  QString key;
};

class ColorPickerTest : public testing::Test {
 protected:
  void SetUp() override {
    auto s = std::make_unique<platform::ScriptedDialogs>();
    dialogs = s.get();
    previousDialogs = platform::SetDialogService(std::move(s));
    paletteDir = dir.path() + "/Palettes/";
    QDir().mkpath(paletteDir);
  }
  void TearDown() override {
    delete picker;
    platform::SetDialogService(std::move(previousDialogs));
  }
  TColorPickerConfig OfferDeskConfig() {
    return TColorPickerConfig::OfferDesk([this] { return paletteDir; },
                                         [this](const QString& tag, const QString& m) { logged << tag + ": " + m; });
  }
  void Make(const TColorPickerConfig& config) {
    picker = new TForm_Color(config);
  }
  void Show(TArgb colour, bool alpha, QWidget* owner = nullptr) {
    picker->ShowColorPicker(QRect(100, 100, 80, 24), colour, alpha, owner,
                            [this](TArgb c, const QString& k) { picked.push_back({c, k}); }, QStringLiteral("Key1"));
    Pump();
  }
  QString DefaultPalette() const { return paletteDir + "Default.palet"; }
  QStringList FileLines(const QString& path) const {
    QStringList lines;
    platform::ReadTextLines(path, lines);
    return lines;
  }
  void WriteLines(const QString& path, const QStringList& lines) {
    ASSERT_TRUE(platform::WriteTextLinesCRLF(path, lines, platform::TextEncoding::Windows1250));
  }
  void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
  }
  void Deactivate() {
    QEvent e(QEvent::WindowDeactivate);
    QApplication::sendEvent(picker, &e);
  }
  // A colour typed into the hexadecimal field, as the user types it.
  void Type(const QString& text) {
    picker->activateWindow();
    picker->AdvEdit1->setFocus();
    Pump();
    ASSERT_TRUE(picker->AdvEdit1->hasFocus());
    picker->AdvEdit1->clear();
    picker->AdvEdit1->insert(text);
  }

  QTemporaryDir dir;
  QString paletteDir;
  platform::ScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<platform::DialogService> previousDialogs;
  QPointer<TForm_Color> picker;
  std::vector<Picked> picked;
  QStringList logged;
};

TEST_F(ColorPickerTest, CallbackOnlyOnConfirmation) {
  Make(OfferDeskConfig());
  Show(0xFF112233, true);
  ASSERT_TRUE(picker->isVisible());
  picker->btnCancel->click();
  EXPECT_FALSE(picker->isVisible());

  Show(0xFF112233, true);
  Key(picker, Qt::Key_Escape);
  EXPECT_FALSE(picker->isVisible());

  Show(0xFF112233, true);
  Deactivate();
  EXPECT_FALSE(picker->isVisible());
  EXPECT_TRUE(picked.empty());

  Show(0x80112233, true);
  picker->btnOK->click();
  EXPECT_FALSE(picker->isVisible());
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].colour, 0x80112233u);
  EXPECT_EQ(picked[0].key, QStringLiteral("Key1"));

  // Enter is OK as well.
  Show(0xFF445566, false);
  Key(picker, Qt::Key_Return);
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[1].colour, 0xFF445566u);
}

TEST_F(ColorPickerTest, AlphaRowAndReportedAlpha) {
  Make(OfferDeskConfig());
  Show(0x80FF0000, true);
  const int withAlpha = picker->height();
  EXPECT_TRUE(picker->AdvPanel2->isVisible());
  EXPECT_EQ(picker->AdvEdit1Label->text(), QStringLiteral("RGBA:"));
  EXPECT_EQ(picker->AdvEdit1->text(), QStringLiteral("FF000080"));
  EXPECT_EQ(picker->GetChannelValue(u'A'), 128);
  picker->btnCancelClick();

  // Without alpha: the row is gone, the caller's alpha comes back untouched
  // while nothing was changed, and 255 after a change.
  Show(0x80FF0000, false);
  EXPECT_FALSE(picker->AdvPanel2->isVisible());
  EXPECT_EQ(picker->height(), withAlpha - picker->AdvPanel2->height());
  EXPECT_EQ(picker->AdvEdit1Label->text(), QStringLiteral("RGB:"));
  EXPECT_EQ(picker->AdvEdit1->text(), QStringLiteral("FF0000"));
  picker->btnOKClick();
  picker->SetPageIndex(0);
  Show(0x80FF0000, false);
  picker->SliderInput(u'G', 16, false);
  picker->btnOKClick();
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[0].colour, 0x80FF0000u);
  EXPECT_EQ(picked[1].colour, 0xFFFF1000u);
}

TEST_F(ColorPickerTest, HsvPageTruncates) {
  Make(OfferDeskConfig());
  picker->SetPageIndex(1);
  Show(0xFF000080, false);  // navy
  EXPECT_EQ(picker->GetChannelValue(u'H'), 240);
  EXPECT_EQ(picker->GetChannelValue(u'S'), 100);
  EXPECT_EQ(picker->GetChannelValue(u'V'), 50);
  // Touching a slider recomputes the colour from the truncated values.
  picker->SliderInput(u'S', 100, false);
  EXPECT_EQ(picker->CurrentColor, 0xFF00007Fu);
  picker->btnCancelClick();

  Show(0xFF808080, false);
  EXPECT_EQ(picker->GetChannelValue(u'H'), 0);
  EXPECT_EQ(picker->GetChannelValue(u'S'), 0);
  EXPECT_EQ(picker->GetChannelValue(u'V'), 50);
}

TEST_F(ColorPickerTest, SliderInput) {
  Make(OfferDeskConfig());
  picker->SetPageIndex(1);
  Show(0xFF000080, false);
  // Image of width 177: X = 1 gives 0, X = 175 the maximum, X = 0 clamps to 0.
  EXPECT_EQ(SliderValueAt(1, 177, 255), 0);
  EXPECT_EQ(SliderValueAt(175, 177, 255), 255);
  EXPECT_EQ(SliderValueAt(175, 177, 360), 360);
  EXPECT_EQ(SliderValueAt(0, 177, 255), -1);
  picker->SetChannelValue(u'R', SliderValueAt(0, 177, 255));
  EXPECT_EQ(picker->GetChannelValue(u'R'), 0);

  QWidget* hPanel = picker->findChild<QWidget*>(QStringLiteral("HPanel"));
  QWidget* hImage = picker->findChild<QWidget*>(QStringLiteral("HImage"));
  QWidget* hShape = picker->findChild<QWidget*>(QStringLiteral("HShape"));
  QLabel* hValue = picker->findChild<QLabel*>(QStringLiteral("HValue"));
  ASSERT_TRUE(hPanel && hImage && hShape && hValue);
  const struct {
    int start, key, want;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  } keys[] = {
      {340, Qt::Key_PageUp, 360},  // clamped
      {340, Qt::Key_Home, 0},
      {10, Qt::Key_End, 360},
      {100, Qt::Key_PageDown, 55},
      {100, Qt::Key_Plus, 101},
      {100, Qt::Key_Equal, 101},
      {100, Qt::Key_Minus, 99},
      {100, Qt::Key_Underscore, 99, Qt::ShiftModifier},  // Shift with the minus key
      {100, Qt::Key_Plus, 101, Qt::ShiftModifier},
      {0, Qt::Key_Minus, 0},
  };
  for (const auto& k : keys) {
    picker->SetChannelValue(u'H', k.start);
    Key(hPanel, k.key, k.modifiers);
    EXPECT_EQ(picker->GetChannelValue(u'H'), k.want) << k.start << " key " << k.key;
    EXPECT_EQ(hValue->text(), QString::number(k.want));
    EXPECT_EQ(hShape->x(), SliderMarkerLeft(k.want, 360, hImage->width(), hImage->x()));
  }
  EXPECT_EQ(SliderMarkerLeft(360, 360, 177, 40), 215);
  EXPECT_EQ(SliderMarkerLeft(100, 255, 177, 40), 108);
  // Other keys set the value again and leave the picker open.
  picker->SetChannelValue(u'H', 120);
  Key(hPanel, Qt::Key_A);
  EXPECT_EQ(picker->GetChannelValue(u'H'), 120);
  EXPECT_TRUE(picker->isVisible());
}

TEST_F(ColorPickerTest, HexadecimalField) {
  Make(OfferDeskConfig());
  Show(0xFF000000, true);
  Type(QStringLiteral("00FF00"));
  EXPECT_EQ(picker->CurrentColor, 0xFF00FF00u);  // six characters: alpha 255
  Type(QStringLiteral("00ff0080"));
  EXPECT_EQ(picker->AdvEdit1->text(), QStringLiteral("00FF0080"));  // upper case input
  EXPECT_EQ(picker->CurrentColor, 0x8000FF00u);
  EXPECT_EQ(picker->GetChannelValue(u'A'), 128);
  Type(QStringLiteral("00FF0080"));
  picker->btnOK->setFocus();  // leaving the field rewrites it
  Pump();
  EXPECT_EQ(picker->AdvEdit1->text(), QStringLiteral("00FF0080"));
  picker->btnCancelClick();

  // Without alpha only six characters count.
  Show(0x40000000, false);
  Type(QStringLiteral("12345678"));
  EXPECT_EQ(picker->CurrentColor, 0xFF123456u);
}

TEST_F(ColorPickerTest, ModalCallerGetsThePickerAsItsChild) {
  Make(OfferDeskConfig());
  platform::TForm editor(QStringLiteral("Editor"), 0);
  editor.setWindowModality(Qt::ApplicationModal);
  editor.show();
  Pump();
  ASSERT_EQ(QApplication::activeModalWidget(), &editor);
  // No owner given: the active modal window carries it.
  Show(0xFF000000, false, nullptr);
  EXPECT_EQ(picker->parentWidget(), &editor);
  EXPECT_TRUE(picker->isWindow());
  picker->btnCancelClick();
  // An owner's child widget stands for its window.
  QPushButton button(&editor);
  platform::TForm other(QStringLiteral("Other"), 0);
  Show(0xFF000000, false, &other);
  EXPECT_EQ(picker->parentWidget(), &other);
  picker->btnCancelClick();
  Show(0xFF000000, false, &button);
  EXPECT_EQ(picker->parentWidget(), &editor);
  // The editor closing takes the picker down and lets go of it, so the
  // picker outlives the editor.
  editor.hide();
  Pump();
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(picker->parentWidget(), nullptr);
}

TEST_F(ColorPickerTest, DefaultPaletteFileCases) {
  // Missing: built, shown and saved.
  Make(OfferDeskConfig());
  EXPECT_EQ(picker->PaletteCells(), BuildDefaultPaletteTexts());
  EXPECT_EQ(FileLines(DefaultPalette()), BuildDefaultPaletteTexts());
  EXPECT_EQ(QFile(DefaultPalette()).size(), 80 * 10);  // eight digits and CR LF a line
  delete picker;

  // Present: read and normalised.
  WriteLines(DefaultPalette(), {"FF0000", "00FF0080", "zz"});
  Make(OfferDeskConfig());
  EXPECT_EQ(picker->PaletteCells().mid(0, 4),
            QStringList({"FF0000FF", "00FF0080", "000000FF", "FFFFFFFF"}));
  EXPECT_EQ(FileLines(DefaultPalette()).size(), 3);  // reading does not rewrite it
  delete picker;

  // Present but unreadable: the built palette is shown, the file left alone.
  QFile::remove(DefaultPalette());
  QDir().mkpath(DefaultPalette());
  Make(OfferDeskConfig());
  EXPECT_EQ(picker->PaletteCells(), BuildDefaultPaletteTexts());
  EXPECT_TRUE(QFileInfo(DefaultPalette()).isDir());
  delete picker;
  QDir(DefaultPalette()).removeRecursively();

  // No palette folder: the save fails quietly into the log.
  QDir(paletteDir).removeRecursively();
  logged.clear();
  Make(OfferDeskConfig());
  EXPECT_EQ(picker->PaletteCells(), BuildDefaultPaletteTexts());
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged[0].startsWith(QStringLiteral("UC.ZP.584: "))) << logged[0].toStdString();
}

TEST_F(ColorPickerTest, PickingAndAddingSwatches) {
  QStringList lines(80, QStringLiteral("FFFFFFFF"));
  lines[0] = QStringLiteral("11223380");
  WriteLines(DefaultPalette(), lines);
  Make(OfferDeskConfig());
  picker->SetPageIndex(3);

  // Shown with alpha, a pick keeps the cell's alpha.
  Show(0xFF000000, true);
  picker->SG1ClickCell(0, 0);
  EXPECT_EQ(picker->CurrentColor, 0x80112233u);
  EXPECT_EQ(picker->GetChannelValue(u'A'), 128);
  EXPECT_EQ(picker->AdvEdit1->text(), QStringLiteral("11223380"));
  picker->SG1DblClickCell(0, 0);  // a double click is OK
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].colour, 0x80112233u);

  // Shown without alpha, a pick reports the alpha stored in the cell (the
  // swatch and the field show the colour alone).
  Show(0xFF000000, false);
  picker->SG1ClickCell(0, 0);
  EXPECT_EQ(picker->AdvEdit1->text(), QStringLiteral("112233"));
  picker->btnOKClick();
  ASSERT_EQ(picked.size(), 2u);
  EXPECT_EQ(picked[1].colour, 0x80112233u);

  // Add mode: the border flashes, a click stores the current colour (six
  // digits without alpha) into Default.palet and ends the mode.
  Show(0xFF00FF00, false);
  EXPECT_EQ(picker->PaletteBorderColor(), QColor(192, 192, 192));
  picker->btnPaletteAdd->click();
  EXPECT_TRUE(picker->PaletteAddMode());
  EXPECT_EQ(picker->PaletteBorderColor(), QColor(Qt::black));
  picker->timerPaletteBorderFlashTimer();
  EXPECT_EQ(picker->PaletteBorderColor(), QColor(Qt::white));
  EXPECT_TRUE(picker->timerPaletteBorderFlash->isActive());
  picker->SG1ClickCell(2, 1);
  EXPECT_FALSE(picker->PaletteAddMode());
  EXPECT_FALSE(picker->timerPaletteBorderFlash->isActive());
  EXPECT_EQ(picker->PaletteBorderColor(), QColor(192, 192, 192));
  EXPECT_TRUE(picked.size() == 2u);  // adding is not a pick
  const QStringList saved = FileLines(DefaultPalette());
  ASSERT_EQ(saved.size(), 80);
  EXPECT_EQ(saved[18], QStringLiteral("00FF00"));
  EXPECT_EQ(saved[0], QStringLiteral("11223380"));
  // The next load makes it eight digits.
  picker->LoadPalette(DefaultPalette());
  EXPECT_EQ(picker->PaletteCells()[18], QStringLiteral("00FF00FF"));

  // Add mode ends on a page change and when the picker closes.
  picker->btnPaletteAdd->click();
  picker->AdvPageControl1->setCurrentIndex(0);
  EXPECT_FALSE(picker->PaletteAddMode());
  picker->AdvPageControl1->setCurrentIndex(3);
  picker->btnPaletteAdd->click();
  picker->btnCancelClick();
  EXPECT_FALSE(picker->PaletteAddMode());
}

TEST_F(ColorPickerTest, OpenSaveAndRestorePalettes) {
  Make(OfferDeskConfig());
  picker->SetPageIndex(3);
  Show(0xFF000000, true);
  const QString other = dir.path() + "/other.palet";
  QStringList hundred;
  for (int i = 0; i < 100; ++i) hundred << QStringLiteral("0000%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
  WriteLines(other, hundred);

  // The file dialogs hold the picker open and let it close again afterwards.
  QList<bool> closingDuringDialog;
  dialogs->onCall = [&](const platform::ScriptedDialogs::Call&) {
    closingDuringDialog << picker->CloseOnDeactivate();
    Deactivate();
  };

  // Opening: the opened palette becomes the default one (80 lines of 100).
  dialogs->openAnswers << QStringList{other};
  picker->btnPaletteOpen->click();
  EXPECT_TRUE(picker->isVisible());
  EXPECT_TRUE(picker->CloseOnDeactivate());
  EXPECT_EQ(picker->PaletteCells()[79], QStringLiteral("00004FFF"));
  const QStringList def = FileLines(DefaultPalette());
  ASSERT_EQ(def.size(), 80);
  EXPECT_EQ(def[1], QStringLiteral("000001FF"));
  EXPECT_EQ(dialogs->Of("open")[0].caption, paletteDir);  // starts in the palette folder

  // A file that cannot be read changes neither the grid nor Default.palet;
  // the error is logged and closing on deactivation comes back.
  const QByteArray before = [&] {
    QFile f(DefaultPalette());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  const QString unreadable = dir.path() + "/folder.palet";
  QDir().mkpath(unreadable);
  dialogs->openAnswers << QStringList{unreadable};
  logged.clear();
  picker->btnPaletteOpen->click();
  EXPECT_EQ(picker->PaletteCells()[79], QStringLiteral("00004FFF"));
  QFile f(DefaultPalette());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  EXPECT_EQ(logged.size(), 1);
  EXPECT_TRUE(picker->CloseOnDeactivate());
  EXPECT_TRUE(picker->isVisible());

  // Saving writes the grid as it stands.
  const QString target = dir.path() + "/saved.palet";
  dialogs->saveAnswers << target;
  picker->btnPaletteSave->click();
  EXPECT_EQ(FileLines(target), picker->PaletteCells());
  EXPECT_TRUE(picker->CloseOnDeactivate());

  // Cancelled dialogs change nothing.
  picker->btnPaletteOpen->click();
  picker->btnPaletteSave->click();
  EXPECT_EQ(picker->PaletteCells()[79], QStringLiteral("00004FFF"));
  EXPECT_EQ(closingDuringDialog, QList<bool>({false, false, false, false, false}));
  EXPECT_TRUE(picker->isVisible());

  // Restoring the default palette rebuilds and saves it.
  picker->btnPaletteDefault->click();
  EXPECT_EQ(picker->PaletteCells(), BuildDefaultPaletteTexts());
  EXPECT_EQ(FileLines(DefaultPalette()), BuildDefaultPaletteTexts());

  // Without a language file the filter is empty.
  EXPECT_EQ(dialogs->Of("open")[0].args[0], QString());
}

TEST_F(ColorPickerTest, LayoutPlannerConfiguration) {
  const TColorPickerConfig lp = TColorPickerConfig::LayoutPlanner([this] { return paletteDir; });
  EXPECT_EQ(lp.Tag, 2000);
  Make(lp);
  EXPECT_EQ(picker->Tag(), 2000);
  EXPECT_TRUE(picker->btnCancel->objectName() == QStringLiteral("btnAnuluj"));
  EXPECT_FALSE(QFile::exists(DefaultPalette()));  // nothing read at creation

  // Default.palet is read at every show.
  Show(0xFF000000, false);
  EXPECT_EQ(FileLines(DefaultPalette()), BuildDefaultPaletteTexts());
  picker->btnCancelClick();
  WriteLines(DefaultPalette(), {"123456"});
  Show(0xFF000000, false);
  EXPECT_EQ(picker->PaletteCells()[0], QStringLiteral("123456FF"));

  // The default filter stays.
  picker->btnPaletteSave->click();
  EXPECT_EQ(dialogs->Of("save")[0].args[0], QStringLiteral("Pliki palet (*.palet)"));

  // Errors are not caught: they reach the application, and closing on
  // deactivation comes back all the same.
  const QString unreadable = dir.path() + "/folder.palet";
  QDir().mkpath(unreadable);
  dialogs->openAnswers << QStringList{unreadable};
  EXPECT_THROW(picker->btnPaletteOpenClick(), platform::Error);
  EXPECT_TRUE(picker->CloseOnDeactivate());
  EXPECT_EQ(picker->PaletteCells()[0], QStringLiteral("123456FF"));
}

}  // namespace
}  // namespace common

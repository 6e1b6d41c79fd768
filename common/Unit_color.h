#pragma once
// The pop-up colour picker shared by OfferDesk and LayoutPlanner: the form
// with its RGB, HSV, spectrum and palette pages. Colour models are in
// colormodels.h, palette files in palettefile.h. Its settings live in the
// section "FormColor" of the program's settings file.
//
// Use from an editor:
//
//   void TForm_EditAlbum::AdvGlowButton2Click() {
//     common::Form_Color->ShowColorPicker(common::ScreenRectOf(AdvGlowButton2), FDefBgColor,
//                                         /*withAlpha=*/false, this,
//                                         [this](common::TArgb c, const QString& key) { ColorSelected(c, key); },
//                                         QStringLiteral("DefBgColor"));
//   }
//
// ShowColorPicker returns at once; the callback runs once, when the user
// confirms (OK, Enter, a double click on the spectrum or a palette cell), and
// never on Cancel, Esc or a click outside the picker. Pass the calling window
// as owner (a modal editor included): the picker becomes its child window for
// that show, so it takes input while the editor is modal. With no owner the
// active modal window, if any, is used.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "common/colormodels.h"
#include "common/colortext.h"
#include "common/palettefile.h"
#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;

namespace platform {
class TIniFile;
}

namespace common {

// The callback an editor gets its colour through: the ARGB colour and the
// key text it gave to ShowColorPicker, unchanged.
using TColorSelectedEvent = std::function<void(TArgb colour, const QString& key)>;

// What differs between the two programs' pickers.
struct TColorPickerConfig {
  int Tag = 8000;
  QString CancelButtonName = QStringLiteral("btnCancel");
  // The palette dialogs' default filter, in the "Name|*.ext" form.
  QString PaletteFilter = QStringLiteral("Palete files|*.palet");
  // The filter is replaced by the numbered text Tag + 1 at every show.
  bool FilterFromLangText = true;
  // Default.palet is read at every show instead of once at creation.
  bool ReloadPaletteOnShow = false;
  // The palette folder (ends with "/"); asked whenever it is needed.
  std::function<QString()> PaletteDir;
  // When set, the picker's handlers catch their errors and hand them here
  // with their tag; when empty, errors go on to the application's handler.
  std::function<void(const QString& tag, const QString& message)> LogError;

  static TColorPickerConfig OfferDesk(std::function<QString()> paletteDir,
                                      std::function<void(const QString&, const QString&)> logError);
  static TColorPickerConfig LayoutPlanner(std::function<QString()> paletteDir);
};

// ---- placing the picker and its sliders, tested directly ----------------------

// Where the picker opens: left edge at the anchor's left and top at its
// bottom; pulled left to stay 2 pixels inside the work area's right edge, and
// put above the anchor when its bottom would pass the work area's bottom − 2.
// Rectangles as Qt keeps them; the anchor's bottom edge is y + height.
QPoint PlaceColorPicker(const QRect& anchor, const QSize& picker, const QRect& workArea);

// The screen rectangle of a widget, for ShowColorPicker.
QRect ScreenRectOf(const QWidget* widget);

// One slider channel: letter, limits, page step and current value.
struct TSliderChannel {
  int Min = 0;
  int Max = 255;
  int Value = 0;
  int PageStep = 32;
};
// Value from a mouse position X on a slider image of width `imageWidth`
// (not clamped).
int SliderValueAt(int x, int imageWidth, int maximum);
// Left of the marker for `value` on an image at `imageLeft`.
int SliderMarkerLeft(int value, int maximum, int imageWidth, int imageLeft);

// ---- the form -----------------------------------------------------------------

class TColorSlider;
class TPaletteGrid;

class TForm_Color : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_Color(const TColorPickerConfig& config, QWidget* parent = nullptr);
  ~TForm_Color() override;

  const TColorPickerConfig& Config() const { return config_; }

  // Shows the picker under (or above) `screenRect` and returns at once.
  void ShowColorPicker(const QRect& screenRect, TArgb colour, bool withAlpha, QWidget* owner,
                       TColorSelectedEvent onColorSelected, const QString& key);

  // The active page ("RGB", "HSV", "Spectrum", "Palette"), carried across
  // runs as "FormColor"/"PageIdx".
  int PageIndex() const;
  void SetPageIndex(int index);
  void LoadColorSettings(platform::TIniFile& ini);
  void SaveColorSettings(platform::TIniFile& ini);

  // Palette page.
  // True when `path` was read; the default file falls back to the built palette.
  bool LoadPalette(const QString& path);
  void SavePalette(const QString& path);
  void BuildDefaultPalette();
  void DrawSwatches();
  void ClearSwatchBitmaps();
  void EndPaletteAddMode();
  // Drops the cached swatch pictures (the main window calls it when it closes).
  void FreeSwatches();
  QString DefaultPalettePath() const;
  const QStringList& PaletteCells() const { return cells_; }

  // The slider model, by channel letter ("ARGBHSV").
  int GetChannelValue(QChar letter) const;
  void SetChannelValue(QChar letter, int value);

  TArgb CurrentColor = 0xFF000000u;
  bool WithAlpha = false;
  TColorSelectedEvent OnColorSelected;
  QString ColorKey;

  // --- components ---------------------------------------------------------
  QWidget* AdvPanel3 = nullptr;
  QTabWidget* AdvPageControl1 = nullptr;
  QWidget *tsRGB = nullptr, *tsHSV = nullptr, *tsSpectrum = nullptr, *tsPalette = nullptr;
  QWidget* AdvPanel2 = nullptr;
  QWidget* AdvPanel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* AdvEdit1Label = nullptr;
  QLineEdit* AdvEdit1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;  // named per program
  QWidget* AdvPanel4 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image3 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton *btnPaletteAdd = nullptr, *btnPaletteOpen = nullptr, *btnPaletteSave = nullptr,
              *btnPaletteDefault = nullptr;
  TPaletteGrid* SG1 = nullptr;
  QObject* OpenDialog1 = nullptr;
  QObject* SaveDialog1 = nullptr;
  QTimer* timerPaletteBorderFlash = nullptr;

  // --- handlers (public so tests drive them as a user would) --------------------
  void btnOKClick();
  void btnCancelClick();
  void FormDeactivate();
  void AdvPageControl1Change(bool byUser);
  void AdvEdit1Change();
  void AdvEdit1Exit();
  void Image2MouseMove(int x, int y, bool leftDown);
  void Image2MouseLeave();
  void SliderInput(QChar letter, int newValue, bool focusPanel);
  void PanelX_OnKeyDown(QChar letter, int key, Qt::KeyboardModifiers modifiers);
  void btnPaletteAddClick();
  void btnPaletteOpenClick();
  void btnPaletteSaveClick();
  void btnPaletteDefaultClick();
  void timerPaletteBorderFlashTimer();
  void SG1ClickCell(int col, int row);
  void SG1DblClickCell(int col, int row);
  void SG1MouseMove(int col, int row);
  void SG1MouseLeave();

  // Closing on deactivation; suspended while a palette file dialog is open.
  bool CloseOnDeactivate() const { return closeOnDeactivate_; }
  // The border colour of the palette grid (silver, black or white).
  QColor PaletteBorderColor() const;
  bool PaletteAddMode() const;

 protected:
  void FormShow() override;
  void FormClose() override;
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  template <typename F>
  void Guard(const char* tag, F&& body);
  void FormCreate();
  void BuildForm();
  QWidget* BuildSliderRow(QChar letter, QWidget* parent);
  void ReadColorChannels();
  void ApplyChannelValues();
  void ShowRgbValues();
  void ShowHsvValues();
  void DrawRgbSliders();
  void DrawSvSliders();
  void DrawAlphaSlider();
  void DrawHueSlider();
  void ColorFromHsvChannels();
  void DrawSliderGradient(QChar letter, TArgb from, TArgb to, bool checkerboard);
  void ShowCurrentColor();
  void DrawPreview(QLabel* image, TArgb colour);
  void UpdatePanelHeight();
  void DetachFromOwner();
  QString PaletteDialogFilter() const;
  int ChannelIndex(QChar letter) const;
  TColorSlider* Slider(QChar letter) const;

  TColorPickerConfig config_;
  QPointer<QWidget> owner_;
  bool closeOnDeactivate_ = true;
  int a_ = 255, r_ = 0, g_ = 0, b_ = 0, h_ = 0, s_ = 0, v_ = 0;
  QString ChannelLetters = QStringLiteral("ARGBHSV");
  std::array<TSliderChannel, 7> channels_{};
  std::array<TColorSlider*, 7> sliders_{};
  QImage spectrum_;
  QStringList cells_;
  int SwatchWidth = 15;
  int SwatchHeight = 11;
  bool settingPage_ = false;
};

extern TForm_Color* Form_Color;

}  // namespace common

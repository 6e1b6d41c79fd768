#include "layoutplanner/lproutines.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QWidget>
#include <cmath>
#include <limits>

#include "platform/ui/dialogs.h"
#include "platform/text/textutil.h"

namespace layoutplanner {

static_assert(std::numeric_limits<long double>::digits == 64, "extended precision needed");

namespace {
// A message box is as wide as its text, and a short text ("'XYZ'?") leaves
// too little title bar for the caption: the window manager cuts it. The box
// is widened to its caption as it is shown.
class CaptionWidth : public QObject {
 public:
  explicit CaptionWidth(QString caption) : caption_(std::move(caption)) { qApp->installEventFilter(this); }
  ~CaptionWidth() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->windowTitle() == caption_)
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
          label->setMinimumWidth(std::max(label->minimumWidth(), CaptionBoxWidth(caption_, box->font())));
    return false;
  }

 private:
  QString caption_;
};
}  // namespace

int CaptionBoxWidth(const QString& caption, const QFont& font) {
  // The title bar's icon and buttons take about as much as this beside the text.
  constexpr int kTitleBarExtras = 120;
  QFont title = font;
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(caption) + kTitleBarExtras;
}

void ShowErrorBox(const QString& tag, const QString& message) {
  try {
    const QString caption = QStringLiteral("Błąd: ") + tag;
    const CaptionWidth fit(caption);
    platform::Dialogs().MessageBox(QApplication::activeWindow(), message, caption, platform::MsgType::Warning,
                                   platform::mbOK, platform::mbOK);
  } catch (...) {
    // The box reports someone else's trouble; its own is not worth another box.
  }
}

QRect FitRectToAspect(int clientWidth, int clientHeight, float ratio, int margin) {
  const float aw = static_cast<float>(clientWidth - 2 * margin);
  const float ah = static_cast<float>(clientHeight - 2 * margin);
  const float areaRatio = static_cast<float>(static_cast<long double>(aw) / (static_cast<long double>(aw) + ah));
  const long double r = ratio;
  int width = 0;
  int height = 0;
  if (ratio > areaRatio) {
    width = static_cast<int>(aw);
    height = static_cast<int>(static_cast<long double>(width) / r - width);
  } else {
    height = static_cast<int>(ah);
    width = static_cast<int>(static_cast<long double>(height) / (1.0L - r) - height);
  }
  return QRect((clientWidth - width) / 2, (clientHeight - height) / 2, width, height);
}

void FitControlToAspect(QWidget* control, float ratio, int margin) {
  QWidget* parent = control ? control->parentWidget() : nullptr;
  if (!parent) return;
  const QRect client = parent->contentsRect();
  const QRect r = FitRectToAspect(client.width(), client.height(), ratio, margin);
  control->setGeometry(r.translated(client.topLeft()));
}

void ScaleToFit(float& width, float& height, float largestWidth, float largestHeight) {
  const float sx = static_cast<float>(static_cast<long double>(largestWidth) / width);
  const float sy = static_cast<float>(static_cast<long double>(largestHeight) / height);
  const float s = sx < sy ? sx : sy;
  width = static_cast<float>(static_cast<long double>(width) * s);
  height = static_cast<float>(static_cast<long double>(s) * height);
}

QImage ImageToBitmap(const QImage& image) {
  // Drawing over a fresh, fully transparent 32-bit bitmap leaves the picture's
  // own pixels, premultiplied.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString RectFToText(float x, float y, float width, float height) {
  return platform::FloatToStrC(x) + u';' + platform::FloatToStrC(y) + u';' + platform::FloatToStrC(width) + u';' +
         platform::FloatToStrC(height);
}

namespace {
// A decimal number that single precision can hold; 0 otherwise.
float ReadSingle(const QString& line) {
  const std::optional<double> v = platform::TryStrToFloatC(line);
  if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) return 0;
  return static_cast<float>(*v);
}
}  // namespace

TRectF TextToRectF(const QString& text) {
  QString t = text;
  t.replace(u';', u'\n');
  const QStringList lines = platform::SplitLines(t);
  if (lines.size() != 4) return {};
  return {ReadSingle(lines[0]), ReadSingle(lines[1]), ReadSingle(lines[2]), ReadSingle(lines[3])};
}

}  // namespace layoutplanner

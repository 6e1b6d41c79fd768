#include "common/fontdialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/pictures.h"

namespace common {

namespace {
// Enter that the embedded selection gets from one of its fields (it has no
// button of its own to press) ends the whole dialog as OK.
class TEnterIsOk : public QObject {
 public:
  TEnterIsOk(QDialog* dialog, QObject* parent) : QObject(parent), dialog_(dialog) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(event);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
        dialog_->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QDialog* dialog_;
};
}  // namespace

bool ExecuteFontDialog(QWidget* parent, TFontSpec& font) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("Font"));
  auto* v = new QVBoxLayout(&dlg);
  auto* fd = new QFontDialog(font.ToQFont(), &dlg);
  fd->setWindowFlags(Qt::Widget);
  fd->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  v->addWidget(fd);
  // A font missing on this machine shows as a substitute: what the user did
  // not change keeps the name, size and style as read.
  const QFont shown = fd->currentFont();
  auto* row = new QHBoxLayout();
  auto* colourButton = new QPushButton(QStringLiteral("Colour"), &dlg);
  colourButton->setObjectName(QStringLiteral("btnFontColor"));
  TColor colour = font.Color;
  auto showColour = [&] {
    colourButton->setIcon(QIcon(QPixmap::fromImage(
        MakeColorSwatchImage(QColorToArgb(TColorToQColor(colour)), true))));
  };
  showColour();
  QObject::connect(colourButton, &QPushButton::clicked, &dlg, [&] {
    if (!Form_Color) return;
    Form_Color->ShowColorPicker(
        ScreenRectOf(colourButton), QColorToArgb(TColorToQColor(colour)), false, &dlg,
        [&](TArgb c, const QString&) {
          colour = QColorToTColor(ArgbToQColor(c | 0xFF000000u));
          showColour();
        },
        QStringLiteral("FontColor"));
  });
  row->addWidget(colourButton);
  row->addStretch(1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  // Enter in a field of the embedded selection reaches the dialog: OK.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  row->addWidget(buttons);
  v->addLayout(row);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // The embedded selection is a dialog of its own that ends itself on Enter
  // in its lists (and on Escape): that ends the whole dialog, never the
  // embedded part alone.
  fd->installEventFilter(new TEnterIsOk(&dlg, fd));
  QObject::connect(fd, &QDialog::accepted, &dlg, &QDialog::accept);
  QObject::connect(fd, &QDialog::rejected, &dlg, &QDialog::reject);
  if (dlg.exec() != QDialog::Accepted) return false;
  // Only what the user changed is taken: a family missing here (shown as
  // a substitute) keeps its name when only the size or style was changed.
  const QFont now = fd->currentFont();
  const TFontSpec was = TFontSpec::FromQFont(shown), chosen = TFontSpec::FromQFont(now);
  if (now.family() != shown.family()) font.Name = chosen.Name;
  if (now.pointSize() != shown.pointSize()) font.Size = chosen.Size;
  for (int bit : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if ((was.Style & bit) != (chosen.Style & bit)) font.Style = (font.Style & ~bit) | (chosen.Style & bit);
  font.Color = colour;
  return true;
}

}  // namespace common

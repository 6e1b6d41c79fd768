#include "common/fontdialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/pictures.h"

namespace common {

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
  row->addWidget(buttons);
  v->addLayout(row);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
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

/*
 * Builds the small parts the windows create in code (named actions, labels and push buttons bound
 * to an action) and restyles a few widgets: a grid's focus look, the framed swatch picture of a
 * colour cell and the hover colour of check and radio boxes. Each builder sets the object name and
 * leaves ownership with the parent widget or action list it is given.
 */
#include "offerdesk/formparts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "common/colortext.h"
#include "common/pictures.h"

#include "offerdesk/resources.h"
#include "platform/ui/dbgrid.h"
#include "offerdesk/editsave.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

QAction* NewAction(const TProgramResources* res, QObject* list, const QString& name, const QString& caption,
                   const QString& hint, const QKeySequence& key, int icon) {
  auto* a = new QAction(caption, list);
  a->setObjectName(name);
  if (!hint.isEmpty()) a->setToolTip(hint);
  if (!key.isEmpty()) a->setShortcut(key);
  // The picture is set only when an index was given and resources exist; IconFromLists gets the
  // normal 16-pixel list and ImageList16NA, the list with the disabled look, for the same index.
  if (icon != kNoIcon && res) a->setIcon(platform::IconFromLists(*res->ImageList16, res->ImageList16NA, icon));
  return a;
}

QLabel* NewLabel(const QString& name, const QString& caption, QWidget* parent, const QRect& r) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setGeometry(r);
  return l;
}

QPushButton* NewButton(const QString& name, QAction* action, QWidget* parent, const QRect& r) {
  auto* b = new QPushButton(parent);
  b->setObjectName(name);
  b->setGeometry(r);
  BindButton(b, action);
  return b;
}

void GridFocusLook(QTableView* grid, bool active) {
  // Only a platform::TDBGrid has an active look; any other table view is left as it is.
  if (auto* g = qobject_cast<platform::TDBGrid*>(grid)) g->SetActiveLook(active);
}

QPixmap ColorSwatchButton(const QString& colour, int height, bool hasColour) {
  QPixmap swatch(2 * height, height);
  common::DrawColorBoxOnBitmap(swatch, common::TextToArgb(colour), 0, hasColour);
  // The button is two pixels wider and higher than the swatch, one pixel of frame on each side:
  // height 12 gives a 24×12 swatch inside a 26×14 button.
  QPixmap button(2 * height + 2, height + 2);
  button.fill(QColor(240, 240, 240));
  QPainter p(&button);
  p.setPen(QColor(128, 128, 128));
  // With a one-pixel pen, drawRect over width-1 by height-1 puts the frame exactly on the
  // outermost pixels, and the swatch drawn at (1,1) fills the rest.
  p.drawRect(0, 0, button.width() - 1, button.height() - 1);
  p.drawPixmap(1, 1, swatch);
  p.end();
  return button;
}

void HoverColour(QWidget* w, bool under) {
  if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QRadioButton*>(w)) return;
  QPalette pal = w->palette();
  pal.setColor(QPalette::WindowText, under ? QColor(Qt::blue) : QColor(Qt::black));
  w->setPalette(pal);
}

}  // namespace offerdesk

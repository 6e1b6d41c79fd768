#pragma once
// Components the OfferDesk windows build in code, made the same way in each.
#include <QKeySequence>
#include <QRect>
#include <QString>

class QAction;
class QLabel;
class QObject;
class QPixmap;
class QPushButton;
class QTableView;
class QWidget;

namespace offerdesk {

class TProgramResources;

constexpr int kNoIcon = -1;

// An action of an action list; `icon` indexes the program's 16-pixel image
// lists (with their disabled look); without resources it gets no picture.
QAction* NewAction(const TProgramResources* res, QObject* list, const QString& name, const QString& caption,
                   const QString& hint = {}, const QKeySequence& key = {}, int icon = kNoIcon);

QLabel* NewLabel(const QString& name, const QString& caption, QWidget* parent, const QRect& r);

// A push button that shows and runs `action`.
QPushButton* NewButton(const QString& name, QAction* action, QWidget* parent, const QRect& r);

// A grid's focus look: drawn active while it holds the focus.
void GridFocusLook(QTableView* grid, bool active);

// The picture of a colour cell's button: the colour text's swatch, `height`
// pixels high and twice as wide, in a one-pixel grey frame on a light face.
// Without a colour the swatch shows the "no colour" stripes.
QPixmap ColorSwatchButton(const QString& colour, int height, bool hasColour = true);

// Check boxes and radio buttons are blue while the pointer is over them and
// black again when it leaves; any other widget is left as it is.
void HoverColour(QWidget* w, bool under);

}  // namespace offerdesk

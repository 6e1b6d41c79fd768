#pragma once
// The actions of a form's action list and the program's window icon: the
// pieces every main window builds the same way.
#include <QString>
#include <QStyle>

class QAction;
class QObject;

namespace platform {

// A new action in `list` (the form's action-list object) named `name`, with
// its caption, tool tip and status tip, and the style's standard `icon`
// unless that is QStyle::SP_CustomBase (no icon).
QAction* NewAction(QObject* list, const QStyle* style, const char* name, const QString& caption,
                   const QString& toolTip, const QString& statusTip, QStyle::StandardPixmap icon);

// Makes the icon file at `path` the program's window icon; a missing or
// unreadable file leaves the icon as it is.
void LoadApplicationIcon(const QString& path);

}  // namespace platform

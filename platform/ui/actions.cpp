/*
 * Makes the actions that forms hold in their action lists, and sets the program's window icon from
 * a file.
 */
#include "platform/ui/actions.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

namespace platform {

QAction* NewAction(QObject* list, const QStyle* style, const char* name, const QString& caption,
                   const QString& toolTip, const QString& statusTip, QStyle::StandardPixmap icon) {
  // The action's QObject parent is `list`, which deletes it along with itself.
  auto* a = new QAction(list);
  a->setObjectName(QString::fromLatin1(name));
  a->setText(caption);
  a->setToolTip(toolTip);
  a->setStatusTip(statusTip);
  // The style is only used when an icon is asked for, so `style` may be null when `icon` is
  // SP_CustomBase.
  if (icon != QStyle::SP_CustomBase) a->setIcon(style->standardIcon(icon));
  return a;
}

void LoadApplicationIcon(const QString& path) {
  if (!QFileInfo::exists(path)) return;
  const QIcon icon(path);
  // A file that exists but does not load as an icon gives a null icon, which is skipped so the
  // current window icon stays.
  if (!icon.isNull()) QApplication::setWindowIcon(icon);
}

}  // namespace platform

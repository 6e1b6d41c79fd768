#include "offerdesk/formparts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "offerdesk/Unit1.h"
#include "offerdesk/editsave.h"
#include "platform/ui/imagelist.h"

namespace offerdesk {

QAction* NewAction(QObject* list, const QString& name, const QString& caption, const QString& hint,
                   const QKeySequence& key, int icon) {
  auto* a = new QAction(caption, list);
  a->setObjectName(name);
  if (!hint.isEmpty()) a->setToolTip(hint);
  if (!key.isEmpty()) a->setShortcut(key);
  if (icon != kNoIcon && Form1) a->setIcon(platform::IconFromLists(*Form1->ImageList16, Form1->ImageList16NA, icon));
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

}  // namespace offerdesk

#include "offerdesk/formparts.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <QTableView>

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
  if (auto* g = qobject_cast<platform::TDBGrid*>(grid)) g->SetActiveLook(active);
}

}  // namespace offerdesk

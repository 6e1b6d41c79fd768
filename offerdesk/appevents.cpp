/*
 * Sends each mouse wheel event to the widget under the pointer. As an event filter it looks at
 * every wheel event it sees. When the widget under the pointer is neither the receiver nor inside
 * it, the filter sends that widget a copy with the position mapped into it and swallows the
 * original. Anything thrown on the way goes to OnError with a tag, and the event then passes on
 * unchanged.
 */
#include "offerdesk/appevents.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/application.h"

namespace offerdesk {

TApplicationEvents::TApplicationEvents(const QString& name, QObject* parent) : QObject(parent) {
  setObjectName(name);
}

QWidget* TApplicationEvents::WheelTarget(QWidget* receiver, const QWheelEvent& event) {
  QWidget* under = QApplication::widgetAt(event.globalPosition().toPoint());
  if (!under || !receiver) return nullptr;
  // Qt hands an unaccepted wheel event on to the parents: those deliveries
  // are already on the right way.
  if (under == receiver || receiver->isAncestorOf(under)) return nullptr;
  return under;
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel || redirecting_ || !watched->isWidgetType()) return false;
  try {
    auto* wheel = static_cast<QWheelEvent*>(event);
    QWidget* target = WheelTarget(static_cast<QWidget*>(watched), *wheel);
    if (!target) return false;
    QWheelEvent moved(target->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                      wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                      wheel->phase(), wheel->inverted(), wheel->source());
    // While set, the copy that passes through this filter again goes on as it is instead of being
    // redirected a second time; the catch below clears it too.
    redirecting_ = true;
    QCoreApplication::sendEvent(target, &moved);
    redirecting_ = false;
    return true;
  } catch (...) {
    redirecting_ = false;
    if (OnError) OnError(QStringLiteral("U1.AEM.287"), platform::CurrentExceptionMessage());
    return false;
  }
}

}  // namespace offerdesk

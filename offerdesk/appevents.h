#pragma once
// Application-wide message handling of the main window: a turn of the mouse
// wheel goes to the control under the pointer, whichever control has the
// focus, so the wheel scrolls the grid it is over.
#include <QObject>
#include <functional>

class QWheelEvent;
class QWidget;

namespace offerdesk {

class TApplicationEvents : public QObject {
  Q_OBJECT
 public:
  explicit TApplicationEvents(const QString& name, QObject* parent = nullptr);

  // Receives the errors this handler catches (tag, message).
  std::function<void(const QString&, const QString&)> OnError;

  // The widget of this program a wheel event belongs to, or nullptr when the
  // receiver is already right (it is that widget or one of its parents).
  static QWidget* WheelTarget(QWidget* receiver, const QWheelEvent& event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool redirecting_ = false;
};

}  // namespace offerdesk

#pragma once
// A status bar made of panels, each a label with its own width; the main
// windows' status bars and the language file's "Panels" items.
#include <QList>
#include <QStatusBar>

class QLabel;

namespace platform {

class TStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit TStatusBar(const QString& name, QWidget* parent = nullptr);

  // Adds a panel `width` pixels wide; a width <= 0 makes it take the rest.
  QLabel* AddPanel(int width);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QLabel* Panel(int index) const { return panels_.value(index); }
  QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);

 private:
  QList<QLabel*> panels_;
};

}  // namespace platform

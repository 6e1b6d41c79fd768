#pragma once
// A panel with a caption bar drawn in a gradient above its content area.
#include <QColor>
#include <QFrame>

class QLabel;

namespace platform {

class TCaptionPanel : public QFrame {
  Q_OBJECT
 public:
  explicit TCaptionPanel(const QString& name, QWidget* parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& text);
  void SetCaptionVisible(bool visible);
  void SetCaptionColors(const QColor& from, const QColor& to, const QColor& textColor = Qt::white);

  QLabel* CaptionLabel() const { return caption_; }
  // The area below the caption bar that holds the panel's controls.
  QWidget* Content() const { return content_; }

 private:
  QLabel* caption_;
  QWidget* content_;
};

}  // namespace platform

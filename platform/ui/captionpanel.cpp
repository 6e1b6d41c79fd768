/*
 * Builds a framed panel whose vertical layout stacks a caption label above a content widget. The
 * content widget takes all the extra height. The caption is coloured through a style sheet
 * gradient, which SetCaptionColors replaces as a whole on each call.
 */
#include "platform/ui/captionpanel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace platform {

TCaptionPanel::TCaptionPanel(const QString& name, QWidget* parent)
    : QFrame(parent), caption_(new QLabel(this)), content_(new QWidget(this)) {
  setObjectName(name);
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Plain text, so a caption that holds markup characters is shown as typed.
  caption_->setTextFormat(Qt::PlainText);
  caption_->setContentsMargins(6, 3, 6, 3);
  // A fixed vertical policy keeps the bar at the label's own height when the panel grows.
  caption_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  layout->addWidget(caption_);
  // Stretch 1 gives every extra pixel of height to the content area.
  layout->addWidget(content_, 1);
  SetCaptionColors(QColor(96, 120, 160), QColor(160, 180, 210));
}

QString TCaptionPanel::Caption() const { return caption_->text(); }

void TCaptionPanel::SetCaption(const QString& text) { caption_->setText(text); }

void TCaptionPanel::SetCaptionVisible(bool visible) { caption_->setVisible(visible); }

void TCaptionPanel::SetCaptionColors(const QColor& from, const QColor& to, const QColor& textColor) {
  // The gradient runs left to right, from `from` to `to`; QColor::name gives the #rrggbb form the
  // style sheet reads.
  caption_->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; "
                                         "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                                         "stop:0 %2, stop:1 %3); }")
                              .arg(textColor.name(), from.name(), to.name()));
}

}  // namespace platform

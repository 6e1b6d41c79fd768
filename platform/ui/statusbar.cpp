/*
 * Builds the status bar from sunken framed labels, kept in panels_ in the order they were added;
 * index reads and writes of panel text go through Panel, so an index outside the list reads as
 * empty and sets nothing.
 */
#include "platform/ui/statusbar.h"

#include <QLabel>

namespace platform {

TStatusBar::TStatusBar(const QString& name, QWidget* parent) : QStatusBar(parent) {
  setObjectName(name);
}

QLabel* TStatusBar::AddPanel(int width) {
  auto* label = new QLabel(this);
  label->setFrameShape(QFrame::StyledPanel);
  label->setFrameShadow(QFrame::Sunken);
  if (width > 0) label->setFixedWidth(width);
  // A fixed-width panel gets stretch 0; a panel with width <= 0 gets stretch 1, so it takes the
  // leftover space.
  addWidget(label, width > 0 ? 0 : 1);
  panels_ << label;
  return label;
}

QString TStatusBar::PanelText(int index) const {
  QLabel* p = Panel(index);
  return p ? p->text() : QString();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  if (QLabel* p = Panel(index)) p->setText(text);
}

}  // namespace platform

/*
 * Builds and drives the progress window of a depack run: a bar for the current file, a bar for the
 * files done and a centred Stop button, with the window kept in the global Form_Progress.
 * ProgressStart resets both bars and shows the window. ProgressUpdate and ProgressNextFile then
 * move the bars and pump the event queue, so the window repaints and a Stop click is handled while
 * the caller keeps working. Stopping and closing both use Form_Depack->Running, the flag shared
 * with the depack form.
 */
#include "orderextractor/depack/Unit_progress.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "orderextractor/depack/Unit_depack.h"

namespace orderextractor {

TForm_Progress* Form_Progress = nullptr;

TForm_Progress::TForm_Progress(std::function<void()> onStop, QWidget* parent)
    : platform::TForm(QStringLiteral("Form_Progress"), 4000, parent), onStop_(std::move(onStop)) {
  // Each new window replaces the one the global points at.
  Form_Progress = this;
  SetCaption(QStringLiteral("Progress"));
  SetPosition(platform::TPosition::ScreenCenter);
  // Single border, no border icons, above the other windows.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  SetFormBorder(platform::TFormBorder::FixedNoIcons);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(12, 12, 12, 12);
  v->setSpacing(8);
  AdvProgressBar1 = new QProgressBar(this);
  AdvProgressBar1->setObjectName(QStringLiteral("AdvProgressBar1"));
  AdvProgressBar1->setTextVisible(false);
  AdvProgressBar2 = new QProgressBar(this);
  AdvProgressBar2->setObjectName(QStringLiteral("AdvProgressBar2"));
  AdvProgressBar2->setTextVisible(false);
  btnStop = new QPushButton(QStringLiteral("Stop"), this);
  btnStop->setObjectName(QStringLiteral("btnStop"));
  v->addWidget(AdvProgressBar1);
  v->addWidget(AdvProgressBar2);
  auto* h = new QHBoxLayout;
  h->addStretch(1);
  h->addWidget(btnStop);
  h->addStretch(1);
  v->addLayout(h);
  setFixedSize(380, 120);
  connect(btnStop, &QPushButton::clicked, this, &TForm_Progress::btnStopClick);
}

// The window has no close button; a window manager's close must not hide
// the Stop button while a run goes on.
void TForm_Progress::FormCloseQuery(bool& canClose) {
  if (Form_Depack && Form_Depack->Running) canClose = false;
}

void TForm_Progress::ProgressStart(int fileCount) {
  AdvProgressBar1->setRange(0, 100);
  AdvProgressBar1->setValue(0);
  // A run of zero files still gets a range of 0..1, so the bar shows empty rather than busy.
  AdvProgressBar2->setRange(0, std::max(fileCount, 1));
  AdvProgressBar2->setValue(0);
  btnStop->setEnabled(true);
  show();
}

void TForm_Progress::ProgressUpdate(int position, int maximum) {
  // A bar without a positive maximum would show a busy indicator.
  AdvProgressBar1->setRange(0, std::max(maximum, 1));
  // Out-of-range positions are pinned: 150 of 100 shows a full bar, -5 an empty one.
  AdvProgressBar1->setValue(std::clamp(position, 0, AdvProgressBar1->maximum()));
  // A Stop click may run btnStopClick inside this call, so Running can be false when it returns.
  QCoreApplication::processEvents();
}

void TForm_Progress::ProgressNextFile() {
  // Calls beyond the file count leave the bar full.
  AdvProgressBar2->setValue(std::min(AdvProgressBar2->value() + 1, AdvProgressBar2->maximum()));
  QCoreApplication::processEvents();
}

void TForm_Progress::btnStopClick() {
  // Disabled first, so a second click cannot stop the run twice.
  btnStop->setEnabled(false);
  if (onStop_) onStop_();
  if (Form_Depack) Form_Depack->Running = false;
  QCoreApplication::processEvents();
}

}  // namespace orderextractor

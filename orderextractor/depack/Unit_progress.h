#pragma once
// The progress window of a depack run: the current file's bar, the files
// done, and the Stop button.
#include <functional>

#include "platform/ui/form.h"

class QProgressBar;
class QPushButton;

namespace orderextractor {

class TForm_Progress : public platform::TForm {
  Q_OBJECT
 public:
  // `onStop` tells the main window that the run was stopped.
  explicit TForm_Progress(std::function<void()> onStop = {}, QWidget* parent = nullptr);

  QProgressBar* AdvProgressBar1 = nullptr;  // the current file
  QProgressBar* AdvProgressBar2 = nullptr;  // files done
  QPushButton* btnStop = nullptr;

  void ProgressStart(int fileCount);
  void ProgressUpdate(int position, int maximum);
  void ProgressNextFile();
  void btnStopClick();

 protected:
  void FormCloseQuery(bool& canClose) override;

 private:
  std::function<void()> onStop_;
};

extern TForm_Progress* Form_Progress;

}  // namespace orderextractor

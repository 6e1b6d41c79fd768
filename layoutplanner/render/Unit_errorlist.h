#pragma once
// The list of picture files found missing while the layouts were drawn, one
// line per miss in the order met, repeats included.
#include <QStringList>

#include "platform/ui/form.h"

class QLabel;
class QPlainTextEdit;

namespace layoutplanner {

class TForm_ErrorList : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_ErrorList(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QPlainTextEdit* RichEdit1 = nullptr;

  // The list's lines.
  QStringList Lines() const;
  int LineCount() const;
  void SetLines(const QStringList& lines);
  void AddLine(const QString& line);
  void ClearLines();

 protected:
  void FormShow() override;

 private:
  QStringList lines_;
};

extern TForm_ErrorList* Form_ErrorList;

}  // namespace layoutplanner

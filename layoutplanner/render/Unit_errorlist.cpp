/*
 * A read-only text window that keeps its lines in lines_ and mirrors them in a monospaced,
 * unwrapped text box below a fixed label. The constructor makes the instance the global
 * Form_ErrorList and builds the widgets. SetLines, AddLine and ClearLines each change lines_ and
 * the box together, so the box shows lines_ joined by newlines. FormShow centres the window and
 * scrolls back to the first line.
 */
#include "layoutplanner/render/Unit_errorlist.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

namespace layoutplanner {

// Set by the constructor; if more than one form is built, the last one wins.
TForm_ErrorList* Form_ErrorList = nullptr;

TForm_ErrorList::TForm_ErrorList(QWidget* parent)
    : platform::TForm(QStringLiteral("Form_ErrorList"), 4000, parent) {
  Form_ErrorList = this;
  SetCaption(QStringLiteral("Error List"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  Label1 = new QLabel(QStringLiteral("No files:"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setContentsMargins(4, 4, 4, 4);
  RichEdit1 = new QPlainTextEdit(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont f(QStringLiteral("Courier New"));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPixelSize(13);
  RichEdit1->setFont(f);
  v->addWidget(Label1);
  v->addWidget(RichEdit1, 1);
  resize(640, 420);
}

QStringList TForm_ErrorList::Lines() const { return lines_; }

int TForm_ErrorList::LineCount() const { return static_cast<int>(lines_.size()); }

void TForm_ErrorList::SetLines(const QStringList& lines) {
  lines_ = lines;
  // Paths are shown as they are, never as markup.
  RichEdit1->setPlainText(lines_.join(u'\n'));
}

void TForm_ErrorList::AddLine(const QString& line) {
  lines_ << line;
  // The first line sets the box's text outright, and later lines are appended as new paragraphs,
  // so the box always matches lines_.
  if (lines_.size() == 1)
    RichEdit1->setPlainText(line);
  else
    RichEdit1->appendPlainText(line);
}

void TForm_ErrorList::ClearLines() {
  lines_.clear();
  RichEdit1->clear();
}

void TForm_ErrorList::FormShow() {
  // Falls back to the primary screen when the window has none yet; with neither, the window stays
  // where it is.
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  // Moves the cursor to the start so the view opens at the first line, not where the last append
  // left it.
  QTextCursor c = RichEdit1->textCursor();
  c.movePosition(QTextCursor::Start);
  RichEdit1->setTextCursor(c);
  RichEdit1->ensureCursorVisible();
}

}  // namespace layoutplanner

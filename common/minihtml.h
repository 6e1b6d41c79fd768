#pragma once
// The mini-HTML of the short formatted texts (album descriptions, order-step
// texts, the scenario's information panel): the tags the editors insert
// around a selection, and the translation that lets a Qt label show such a
// text as the customer program's HTML labels do.
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "common/colortext.h"

class QTextCursor;

namespace common {

enum class THtmlTag { Bold, Italic, Underline, Left, Center, Right, Link, FontColor, FontBg, LineBreak };

// The text that replaces `selection` for a tag button. `argument` is the link
// address for Link; FontColor and FontBg take their colour from `colour`.
QString WrapInTag(THtmlTag tag, const QString& selection, const QString& argument = QString(),
                  TArgb colour = 0xFF000000u);
// Replaces the cursor's selection (possibly empty) by the wrapped text.
void ApplyTag(QTextCursor& cursor, THtmlTag tag, const QString& argument = QString(), TArgb colour = 0xFF000000u);

// The tool-bar picture of a tag button (16 x 16), drawn in code.
QPixmap HtmlToolIcon(THtmlTag tag);

// One line of a description as the catalogue window and the album editor show it.
QString CenteredParagraph(const QString& line);

// Qt rich text for the lines of a mini-HTML text. Known tags (B, I, U, P with
// align, A with href, FONT with color/bgcolor/face/size, BR) are kept in Qt's
// form; other tags are dropped and their text shown; line ends count as
// white space, as in HTML.
QString MiniHtmlToRichText(const QStringList& lines);

// An HTML label: holds its text as lines, shows it through the translation,
// and reports link clicks (which open only http, https and mailto targets).
class THtmlLabel : public QLabel {
  Q_OBJECT
 public:
  explicit THtmlLabel(const QString& name, QWidget* parent = nullptr);
  const QStringList& HtmlText() const { return lines_; }
  void SetHtmlText(const QStringList& lines);
  void ClearHtmlText() { SetHtmlText({}); }
  void AddHtmlLine(const QString& line);

 Q_SIGNALS:
  void anchorClick(const QString& target);

 private:
  QStringList lines_;
};

// Adds the property-bridge row that lets language and look files reach
// an HTML label's "HTMLText" lines.
void RegisterHtmlLabelProperties();

}  // namespace common

#pragma once
// The editor of short formatted texts (album descriptions and the like), with
// its tag buttons and a text box held to the stored length.
#include <QPlainTextEdit>

#include "common/colortext.h"
#include "platform/ui/form.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;

namespace common {
class THtmlLabel;
}

namespace offerdesk {

// A plain-text box whose typing and pasting stop at a length counted as the
// text is stored (a line break takes two characters). Text set by code or by
// the tag buttons is kept whole.
class TLimitedTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  TLimitedTextEdit(const QString& name, int maxLength, QWidget* parent);
  int MaxLength() const { return maxLength_; }
  // The length of the text with CR LF line breaks.
  int StoredLength() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  int Room() const;
  int maxLength_;
};

// Where a mini-HTML tool bar puts its tag buttons: a button is made for each
// slot given, none for a slot left null.
struct THtmlTagSlots {
  QToolButton** Bold = nullptr;
  QToolButton** Italic = nullptr;
  QToolButton** Underline = nullptr;
  QToolButton** Left = nullptr;
  QToolButton** Center = nullptr;
  QToolButton** Right = nullptr;
  QToolButton** HyperLink = nullptr;
  QToolButton** FontColor = nullptr;
  QToolButton** FontBg = nullptr;
  QToolButton** LineBreak = nullptr;
};

// A tool bar of tag buttons in their groups (text styles, alignments, link
// and colours, line break), a separator between groups. The buttons take no
// focus, so the text's selection survives a click.
QToolBar* NewHtmlTagBar(const QString& name, QWidget* parent, const THtmlTagSlots& where);

// The editor of short formatted texts.
class TForm_EditHtmlText : public platform::TForm {
  Q_OBJECT
 public:
  explicit TForm_EditHtmlText(QWidget* parent = nullptr);
  ~TForm_EditHtmlText() override;

  // Loads `text` and shows the editor modally; on OK the caller takes the
  // edited lines from HTMLabel1.
  void EditHtml(const QString& text);

  QToolBar* ToolBar1 = nullptr;
  QToolButton* btnBold = nullptr;
  QToolButton* btnItalic = nullptr;
  QToolButton* btnUnderline = nullptr;
  QToolButton* btnLeft = nullptr;
  QToolButton* btnCenter = nullptr;
  QToolButton* btnRight = nullptr;
  QToolButton* btnHyperLink = nullptr;
  QToolButton* btnFontColor = nullptr;
  QToolButton* btnFontBg = nullptr;
  QToolButton* btnLineBreak = nullptr;
  TLimitedTextEdit* RichEdit1 = nullptr;
  common::THtmlLabel* HTMLabel1 = nullptr;
  QLabel* Label1 = nullptr;
  QAction* aOk = nullptr;
  QAction* aCancel = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnuluj = nullptr;

  void btnHyperLink_OnClick();
  void btnFontColor_OnClick();
  void btnFontBg_OnClick();
  void RichEdit1_OnChange();
  void ColorSelected(common::TArgb colour, const QString& key);

 protected:
  void FormShow() override;
};

extern TForm_EditHtmlText* Form_EditHtmlText;

}  // namespace offerdesk

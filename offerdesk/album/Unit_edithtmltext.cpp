/*
 * Implements a text box that holds typed and pasted text to a stored length, a builder of
 * tag-button tool bars, and the modal editor of short mini-HTML texts that uses both.
 * TLimitedTextEdit counts each line break as two characters, the CR LF it is stored with. It beeps
 * and drops a key that would pass the limit, and cuts a paste to the room left; text set by code
 * is never checked. NewHtmlTagBar makes a button for each slot given and writes it into that slot.
 * The editor wires the buttons to ApplyTag on the text cursor, and each text change redraws the
 * preview label and the length counter.
 */
#include "offerdesk/album/Unit_edithtmltext.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Unit_color.h"
#include "common/Unit_funpublic.h"
#include "common/minihtml.h"
#include "platform/ui/dialogs.h"
#include "platform/text/textutil.h"

namespace offerdesk {

// Set by the constructor, and cleared by the destructor only while it still points at that editor.
TForm_EditHtmlText* Form_EditHtmlText = nullptr;

// ---------------------------------------------------------------------------

TLimitedTextEdit::TLimitedTextEdit(const QString& name, int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {
  setObjectName(name);
}

// toPlainText gives one '\n' per break, so adding the count of '\n' makes each break cost two:
// "ab\ncd" is 5 + 1 = 6, the length of "ab\r\ncd".
int TLimitedTextEdit::StoredLength() const {
  const QString t = toPlainText();
  return int(t.size() + t.count(u'\n'));
}

// Typing replaces the selection, so the room is the limit less the stored length plus what the
// selection would free.
int TLimitedTextEdit::Room() const {
  QString selected = textCursor().selectedText();
  // selectedText marks breaks with U+2029, not '\n', so they are counted a second time here.
  // Example: limit 256, stored 250, selection "x", break, "y" gives 3 + 1 = 4 and room 256 - 250 +
  // 4 = 10.
  const int selectedLength = int(selected.size() + selected.count(QChar(0x2029)));
  return maxLength_ - StoredLength() + selectedLength;
}

// Only printable text and Return or Enter are checked. Navigation, deletion and Ctrl or Alt
// shortcuts always pass, so deleting still works when the box is full.
void TLimitedTextEdit::keyPressEvent(QKeyEvent* e) {
  const bool lineBreak = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  const bool typing = lineBreak || (!e->text().isEmpty() && e->text().at(0).isPrint());
  if (typing && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    // A break costs two because it is stored as CR LF.
    const int needed = lineBreak ? 2 : int(e->text().size());
    if (needed > Room()) {
      // A key that does not fit is dropped whole, never cut.
      QApplication::beep();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

// Data without text inserts nothing.
void TLimitedTextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  QString text = source->text();
  // CR LF and lone CR become '\n' first, so each break is counted once, at cost 2, by the loop
  // below.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  // Cut what is pasted to the room that is left, counting breaks as stored.
  int room = Room();
  qsizetype keep = 0;
  // Keeps the longest prefix that fits and stops at the first character that does not. Example:
  // room 3, text "ab", break, "c": a leaves 2, b leaves 1, the break needs 2, so only "ab" is
  // inserted, with a beep.
  for (; keep < text.size(); ++keep) {
    const int cost = text[keep] == u'\n' ? 2 : 1;
    if (cost > room) break;
    room -= cost;
  }
  if (keep < text.size()) QApplication::beep();
  textCursor().insertText(text.left(keep));
}

// ---------------------------------------------------------------------------

QToolBar* NewHtmlTagBar(const QString& name, QWidget* parent, const THtmlTagSlots& where) {
  // Each button is created only when its slot pointer is given, and it is written into that slot.
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  bar->setIconSize(QSize(16, 16));
  struct Tool {
    QToolButton** slot;
    const char* name;
    const char* hint;
    common::THtmlTag tag;
  };
  // Four groups: styles, alignments, link and colours, line break. Their order is the order on the
  // bar.
  const std::initializer_list<Tool> groups[] = {
      {{where.Bold, "btnBold", "Bold", common::THtmlTag::Bold},
       {where.Italic, "btnItalic", "Italic", common::THtmlTag::Italic},
       {where.Underline, "btnUnderline", "Underline", common::THtmlTag::Underline}},
      {{where.Left, "btnLeft", "Align left", common::THtmlTag::Left},
       {where.Center, "btnCenter", "Center", common::THtmlTag::Center},
       {where.Right, "btnRight", "Align right", common::THtmlTag::Right}},
      {{where.HyperLink, "btnHyperLink", "Set hyperlink", common::THtmlTag::Link},
       {where.FontColor, "btnFontColor", "Font color", common::THtmlTag::FontColor},
       {where.FontBg, "btnFontBg", "Font background", common::THtmlTag::FontBg}},
      {{where.LineBreak, "btnLineBreak", "Line break", common::THtmlTag::LineBreak}},
  };
  bool any = false;
  for (const auto& group : groups) {
    // A separator goes in only before the first created button of a group, and only when an
    // earlier group made a button. A group with no slots leaves no separator: with only Bold and
    // LineBreak given, the bar is Bold, separator, LineBreak.
    bool separated = !any;
    for (const Tool& t : group) {
      if (!t.slot) continue;
      if (!separated) bar->addSeparator();
      separated = any = true;
      auto* b = new QToolButton(bar);
      b->setObjectName(QString::fromLatin1(t.name));
      b->setToolTip(QString::fromUtf8(t.hint));
      b->setIcon(common::HtmlToolIcon(t.tag));
      b->setAutoRaise(true);
      // Without focus a click leaves the edit's selection in place for the tag to wrap.
      b->setFocusPolicy(Qt::NoFocus);
      bar->addWidget(b);
      *t.slot = b;
    }
  }
  return bar;
}

// ---------------------------------------------------------------------------

TForm_EditHtmlText::TForm_EditHtmlText(QWidget* parent)
    : platform::TForm(QStringLiteral("Form_EditHtmlText"), 12000, parent) {
  Form_EditHtmlText = this;
  SetCaption(QStringLiteral("Edit HTML Text"));
  SetPosition(platform::TPosition::ScreenCenter);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(643, 281);

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 6);
  root->setSpacing(4);

  // All ten slots are passed, so every button exists; the connections below rely on each of them
  // being non-null.
  ToolBar1 = NewHtmlTagBar(QStringLiteral("ToolBar1"), this,
                           {&btnBold, &btnItalic, &btnUnderline, &btnLeft, &btnCenter, &btnRight, &btnHyperLink,
                            &btnFontColor, &btnFontBg, &btnLineBreak});
  ToolBar1->setStyleSheet(QStringLiteral(
      "QToolBar#ToolBar1 { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
      "stop:0 #FDFDFD, stop:1 #DCE3EC); }"));
  root->addWidget(ToolBar1);

  // The 256 also appears as a literal in the counter text of RichEdit1_OnChange, so the two must
  // change together.
  RichEdit1 = new TLimitedTextEdit(QStringLiteral("RichEdit1"), 256, this);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPixelSize(13);
  RichEdit1->setFont(mono);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  auto* middle = new QVBoxLayout;
  middle->setContentsMargins(6, 0, 6, 0);
  middle->addWidget(RichEdit1, 1);

  HTMLabel1 = new common::THtmlLabel(QStringLiteral("HTMLabel1"), this);
  HTMLabel1->setAttribute(Qt::WA_TranslucentBackground);
  middle->addWidget(HTMLabel1);
  root->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(6, 0, 6, 0);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  bottom->addWidget(Label1, 1);
  aOk = new QAction(QStringLiteral("OK"), this);
  aOk->setObjectName(QStringLiteral("aOk"));
  aCancel = new QAction(QStringLiteral("Cancel"), this);
  aCancel->setObjectName(QStringLiteral("aCancel"));
  btnOK = new QPushButton(aOk->text(), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnAnuluj = new QPushButton(aCancel->text(), this);
  btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
  // The push buttons copy the action's text whenever the action changes, so renaming the action
  // renames its button.
  connect(aOk, &QAction::changed, btnOK, [this] { btnOK->setText(aOk->text()); });
  connect(aCancel, &QAction::changed, btnAnuluj, [this] { btnAnuluj->setText(aCancel->text()); });
  // OK and Cancel only set the modal result; the caller reads the outcome after ShowModal returns.
  connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrOk); });
  connect(btnAnuluj, &QPushButton::clicked, this, [this] { SetModalResult(platform::mrCancel); });
  bottom->addWidget(btnOK);
  bottom->addWidget(btnAnuluj);
  SetCancelButton(btnAnuluj);
  root->addLayout(bottom);

  // ApplyTag works on a copy of the cursor, so setting it back is what makes the selection or
  // position it leaves visible in the edit.
  auto wrap = [this](common::THtmlTag tag) {
    QTextCursor c = RichEdit1->textCursor();
    common::ApplyTag(c, tag);
    RichEdit1->setTextCursor(c);
  };
  connect(btnBold, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::Bold); });
  connect(btnItalic, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::Italic); });
  connect(btnUnderline, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::Underline); });
  connect(btnLeft, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::Left); });
  connect(btnCenter, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::Center); });
  connect(btnRight, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::Right); });
  connect(btnLineBreak, &QToolButton::clicked, this, [wrap] { wrap(common::THtmlTag::LineBreak); });
  connect(btnHyperLink, &QToolButton::clicked, this, [this] { btnHyperLink_OnClick(); });
  connect(btnFontColor, &QToolButton::clicked, this, [this] { btnFontColor_OnClick(); });
  connect(btnFontBg, &QToolButton::clicked, this, [this] { btnFontBg_OnClick(); });
  connect(RichEdit1, &QPlainTextEdit::textChanged, this, [this] { RichEdit1_OnChange(); });
  // No textChanged has fired yet, so this fills the preview and the counter for the empty text.
  RichEdit1_OnChange();
}

TForm_EditHtmlText::~TForm_EditHtmlText() {
  if (Form_EditHtmlText == this) Form_EditHtmlText = nullptr;
}

void TForm_EditHtmlText::EditHtml(const QString& text) {
  // SplitLines and join turn any line breaks of the stored text into '\n', the only break the
  // plain-text box uses.
  RichEdit1->setPlainText(platform::SplitLines(text).join(u'\n'));
  // setPlainText of an unchanged text emits no change.
  RichEdit1_OnChange();
  ShowModal();
}

void TForm_EditHtmlText::FormShow() {
  RichEdit1->setFocus();
}

void TForm_EditHtmlText::RichEdit1_OnChange() {
  // The preview takes the text as lines. The counter shows the stored length with breaks counted
  // twice, so "ab", break, "cd" shows as 6 / 256.
  HTMLabel1->SetHtmlText(platform::SplitLines(RichEdit1->toPlainText()));
  const QString caption = common::LangText(12001);
  Label1->setText(caption + u' ' + QString::number(RichEdit1->StoredLength()) + QStringLiteral(" / 256"));
}

void TForm_EditHtmlText::btnHyperLink_OnClick() {
  QString address;
  // A cancelled input leaves the text unchanged. The address is handed to ApplyTag as the link's
  // argument.
  if (!platform::Dialogs().InputQuery(this, QStringLiteral("Adres:"), QStringLiteral("Link"), address)) return;
  QTextCursor c = RichEdit1->textCursor();
  common::ApplyTag(c, common::THtmlTag::Link, address);
  RichEdit1->setTextCursor(c);
}

void TForm_EditHtmlText::btnFontColor_OnClick() {
  // Without the shared colour form, the button does nothing.
  if (!common::Form_Color) return;
  // The picker starts at opaque black. The key "FontKolor" tells ColorSelected which button asked.
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(btnFontColor), 0xFF000000u, false, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("FontKolor"));
}

void TForm_EditHtmlText::btnFontBg_OnClick() {
  if (!common::Form_Color) return;
  common::Form_Color->ShowColorPicker(
      common::ScreenRectOf(btnFontBg), 0xFF000000u, false, this,
      [this](common::TArgb c, const QString& key) { ColorSelected(c, key); }, QStringLiteral("FontTlo"));
}

void TForm_EditHtmlText::ColorSelected(common::TArgb colour, const QString& key) {
  common::THtmlTag tag;
  // Keys other than the two from these buttons are ignored.
  if (key == QStringLiteral("FontKolor")) tag = common::THtmlTag::FontColor;
  else if (key == QStringLiteral("FontTlo")) tag = common::THtmlTag::FontBg;
  else return;
  QTextCursor c = RichEdit1->textCursor();
  // Colour tags take no text argument; the colour goes in as the fourth parameter.
  common::ApplyTag(c, tag, QString(), colour);
  RichEdit1->setTextCursor(c);
}

}  // namespace offerdesk

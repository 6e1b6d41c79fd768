#pragma once
// The controls of the information panel page: the description memo that
// drops down with its tag buttons, the tool selectors of the two alignments,
// the preview's picture box and the rounded, partly transparent panel, and
// the font dialog with a text colour.
#include <QFrame>
#include <QStringList>
#include <QToolButton>
#include <functional>

#include "common/colortext.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace common {
class THtmlLabel;
}

namespace layoutplanner {

// A one-line view of a text (not editable) with a button that drops down a
// memo under it: six header buttons above the memo and an "OK" button below.
// The drop-down is a child of the window, laid over the other controls, so
// dialogs and the colour picker opened from it work as anywhere else.
class TMemoDropDown : public QWidget {
  Q_OBJECT
 public:
  explicit TMemoDropDown(const QString& name, QWidget* parent = nullptr);
  ~TMemoDropDown() override;

  QPlainTextEdit* Memo() const { return memo_; }
  QWidget* DropDownPanel() const { return panel_; }
  QToolButton* HeaderButton(int index) const;
  int HeaderButtonCount() const { return static_cast<int>(headerButtons_.size()); }
  // The width of one header button and the height of the header.
  int DropDownButtonWidth() const;
  int DropDownHeaderHeight() const;
  int DropDownHeight() const { return dropDownHeight_; }

  QString Text() const;
  void SetText(const QString& text);
  QStringList Lines() const;

  bool IsDroppedDown() const;
  void DropDown();
  void CloseUp();

 Q_SIGNALS:
  void MemoChange();
  void HeaderButtonClick(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowLine();
  QLineEdit* line_ = nullptr;
  QToolButton* dropButton_ = nullptr;
  QFrame* panel_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  QList<QToolButton*> headerButtons_;
  QWidget* header_ = nullptr;
  int dropDownHeight_ = 200;
};

// A tool button that offers a list of items (a picture and a value each) in
// its menu and shows the chosen one.
class TToolSelector : public QToolButton {
  Q_OBJECT
 public:
  TToolSelector(const QString& name, const QStringList& values, QWidget* parent = nullptr);
  int ItemIndex() const { return index_; }
  void SetItemIndex(int index);  // no Select signal
  QString ItemValue(int index) const { return index >= 0 && index < values_.size() ? values_[index] : QString(); }
  int Count() const { return static_cast<int>(values_.size()); }
  // What a user's choice does: sets the index and reports it.
  void ChooseItem(int index);

 Q_SIGNALS:
  void Select(int index);

 private:
  QStringList values_;
  int index_ = -1;
};

// The picture of a value of a selector: text lines placed at one of the three
// (L, C, R) or nine (LT ... RB) positions.
QIcon AlignmentIcon(const QString& value);

// A picture drawn centred, proportional and stretched to the box.
class TPictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit TPictureBox(const QString& name, QWidget* parent = nullptr);
  void SetPicture(const QImage& picture);
  void Clear() { SetPicture(QImage()); }
  const QImage& Picture() const { return picture_; }
  // Where the picture lands in a box of `box` size.
  static QRect PlaceProportional(const QSize& picture, const QSize& box);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
};

// The preview of the information panel: a rounded panel in the panel colour
// (its alpha as opacity) holding the name as caption and the description as
// an HTML text, both kept inside the inner margin.
class TInfoPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TInfoPanel(const QString& name, QWidget* parent = nullptr);
  void SetFillColour(common::TArgb colour);
  common::TArgb FillColour() const { return fill_; }
  void SetPadding(int padding);
  // Caption position 0..2 (top left, top centre, top right).
  void SetCaption(const QString& text, const QFont& font, const QColor& colour, int position);
  // HTML text position 0..8 (top left ... bottom right).
  void SetHtml(const QStringList& lines, const QFont& font, int position);
  QLabel* Caption() const { return caption_; }
  common::THtmlLabel* Html() const { return html_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  common::TArgb fill_ = 0x2B000000u;
  QLabel* caption_ = nullptr;
  common::THtmlLabel* html_ = nullptr;
};

// The font dialog with a text colour; the character set is left as given.
// Returns false when cancelled. Tests replace the dialog through the hook.
bool ExecuteFontDialog(QWidget* parent, common::TFontSpec& font);
extern std::function<bool(QWidget*, common::TFontSpec&)> FontDialogHook;

// Ą (capital) or ą for the A key pressed with Alt (as AltGr or Ctrl+Alt give
// it) when the key brings no printable text of its own; capital when Caps
// Lock is on, inverted by Shift. Null when the key is not such a key.
QChar PolishAOgonek(int key, Qt::KeyboardModifiers modifiers, bool capsLock, const QString& text);

}  // namespace layoutplanner

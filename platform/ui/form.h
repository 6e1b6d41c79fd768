#pragma once
// The common base of every form and frame: name, Tag, the owned-component
// registry and the window events mapped onto Qt's.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QEventLoop;

namespace platform {

class TFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TFrame(const QString& name, QWidget* parent = nullptr);
  // The class name the language file's frame sections use, without namespace.
  QString ClassName() const;
  // Named objects below this frame, not descending into nested frames.
  QList<QObject*> Components() const;
  QObject* FindComponent(const QString& name) const;
};

// Where a form opens each time it is shown.
enum class TPosition {
  AsPlaced,        // where the window manager puts it (or where the form put itself)
  ScreenCenter,    // centred on the screen's work area
  MainFormCenter,  // centred on the main form (on the screen when there is none to centre on)
};

// The frame a form is built with, as the window manager is asked to draw
// it: whether the user can resize the window and which title-bar buttons it
// offers. The window manager has the last word (some always add buttons).
enum class TFormBorder {
  Sizeable,            // resizable, the window manager's usual buttons
  SizeableSystemMenu,  // resizable, only the system menu: the close button alone
  FixedSystemMenu,     // fixed border with only the system menu: the close button alone
  FixedNoIcons,        // single fixed border without border icons: the title alone
  FixedSingle,         // single fixed border with the usual icons: close and minimise
};

class TForm : public QWidget {
  Q_OBJECT
 public:
  TForm(const QString& name, int tag, QWidget* parent = nullptr);
  ~TForm() override;

  QString Name() const { return objectName(); }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& c) { setWindowTitle(c); }
  QString ClassName() const;

  // How a form finds the program's main form (the application object's
  // first form) when it places itself; set by the application object.
  static void SetMainFormLookup(std::function<TForm*()> lookup);

  TPosition Position() const { return position_; }
  void SetPosition(TPosition p) { position_ = p; }

  // Sets the window hints of the border (the window's kind and its staying
  // on top are kept). A fixed border keeps the size the form has when it is
  // first shown, or the one the form fixed itself.
  TFormBorder FormBorder() const { return border_; }
  void SetFormBorder(TFormBorder b);

  // Named objects owned by the form (widgets, actions, menus, models...),
  // in construction order; frames are listed but not entered. Built once on
  // first use after construction; RebuildComponents() after adding more.
  const QList<QObject*>& Components();
  void RebuildComponents();
  QObject* FindComponent(const QString& name);  // case-insensitive
  QList<TFrame*> Frames();

  // Shows the form modally and returns its ModalResult (platform::ModalResult).
  int ShowModal();
  bool IsShownModal() const { return loop_ != nullptr; }
  int ModalResult() const { return modalResult_; }
  // Setting a non-zero result while shown modally closes the form (after its close query).
  void SetModalResult(int r);
  // Sets the result without asking the form to close: for a close query
  // that decides with which result the closing form ends.
  void SetModalResultOnly(int r) { modalResult_ = r; }
  // Asks the form to close (close query, then close handler).
  bool Close();
  // Closes the form through its close handler without the close query
  // (the program is being ended from outside and a query kept refusing).
  void CloseWithoutQuery();
  // Ends a modal showing as Cancel without the close query or close handler.
  void AbortModal();
  // The form's Cancel button: Escape clicks it while the form is shown
  // modally, so the key runs the button's own cancel action and never goes
  // past it to the close question. Without one, Escape closes as Cancel.
  void SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }
  QAbstractButton* CancelButton() const { return cancelButton_; }

 Q_SIGNALS:
  void activated();

 protected:
  // The VCL events: create is the end of the subclass constructor.
  virtual void FormShow() {}
  virtual void FormActivate() {}
  virtual void FormCloseQuery(bool& canClose) { (void)canClose; }
  virtual void FormClose() {}

  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 public:
  // Called directly by tests and by the event mapping.
  void DoShow() { FormShow(); }
  void DoActivate() { FormActivate(); }

 private:
  void PlaceForShow();

  int tag_ = 0;
  TPosition position_ = TPosition::AsPlaced;
  TFormBorder border_ = TFormBorder::Sizeable;
  void FixBorderSize();
  int modalResult_ = 0;
  QEventLoop* loop_ = nullptr;
  QAbstractButton* cancelButton_ = nullptr;
  QList<QObject*> components_;
  bool componentsBuilt_ = false;
  bool wasActive_ = false;
  bool skipCloseQuery_ = false;
};

// Collects the named objects below `root` in creation order, without
// entering frames other than `root` itself.
QList<QObject*> CollectComponents(QObject* root);

}  // namespace platform

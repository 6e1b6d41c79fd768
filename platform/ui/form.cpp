#include "platform/ui/form.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/termination.h"


#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QScreen>

namespace platform {

namespace {
std::function<TForm*()>& MainFormLookup() {
  static std::function<TForm*()> lookup;
  return lookup;
}
}  // namespace

void TForm::SetMainFormLookup(std::function<TForm*()> lookup) { MainFormLookup() = std::move(lookup); }

namespace {
void Collect(QObject* node, QObject* root, QList<QObject*>& out) {
  for (QObject* child : node->children()) {
    if (!child->objectName().isEmpty()) out << child;
    if (qobject_cast<TFrame*>(child) || qobject_cast<TForm*>(child)) continue;
    Collect(child, root, out);
  }
}
QString StripNamespace(const char* cls) {
  QString s = QString::fromLatin1(cls);
  const qsizetype i = s.lastIndexOf(QStringLiteral("::"));
  return i < 0 ? s : s.mid(i + 2);
}
QObject* FindIn(const QList<QObject*>& list, const QString& name) {
  for (QObject* o : list)
    if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}
}  // namespace

QList<QObject*> CollectComponents(QObject* root) {
  QList<QObject*> out;
  Collect(root, root, out);
  return out;
}

TFrame::TFrame(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }

QString TFrame::ClassName() const { return StripNamespace(metaObject()->className()); }

QList<QObject*> TFrame::Components() const { return CollectComponents(const_cast<TFrame*>(this)); }

QObject* TFrame::FindComponent(const QString& name) const { return FindIn(Components(), name); }

TForm::TForm(const QString& name, int tag, QWidget* parent) : QWidget(parent, Qt::Window), tag_(tag) {
  setObjectName(name);
}

TForm::~TForm() = default;

QString TForm::ClassName() const { return StripNamespace(metaObject()->className()); }

const QList<QObject*>& TForm::Components() {
  if (!componentsBuilt_) RebuildComponents();
  return components_;
}

void TForm::RebuildComponents() {
  components_ = CollectComponents(this);
  componentsBuilt_ = true;
}

QObject* TForm::FindComponent(const QString& name) { return FindIn(Components(), name); }

QList<TFrame*> TForm::Frames() {
  QList<TFrame*> r;
  for (QObject* o : Components())
    if (auto f = qobject_cast<TFrame*>(o)) r << f;
  return r;
}

int TForm::ShowModal() {
  modalResult_ = mrNone;
  // While the program is being ended from outside no dialog opens.
  if (TerminationRequested()) return modalResult_ = mrCancel;
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  loop_ = &loop;
  show();
  raise();
  activateWindow();
  if (modalResult_ == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
  loop_ = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  if (modalResult_ == mrNone) modalResult_ = mrCancel;
  return modalResult_;
}

void TForm::SetModalResult(int r) {
  modalResult_ = r;
  if (r != mrNone && loop_) {
    if (!Close()) modalResult_ = mrNone;
  }
}

bool TForm::Close() { return close(); }

void TForm::PlaceForShow() {
  if (position_ == TPosition::AsPlaced || !isWindow()) return;
  // The frame is known once the window was on screen. Before that the
  // window manager's frame of the main form stands for it, and the position
  // given is that of the client area.
  TForm* main = MainFormLookup() ? MainFormLookup()() : nullptr;
  QRect r = frameGeometry();
  QMargins guessed;
  if (r == geometry() && main && main != this && main->isVisible()) {
    const QRect mf = main->frameGeometry(), mg = main->geometry();
    guessed = QMargins(mg.left() - mf.left(), mg.top() - mf.top(), mf.right() - mg.right(), mf.bottom() - mg.bottom());
    r = r.marginsAdded(guessed);
  }
  if (r.size().isEmpty()) r.setSize(size());
  QRect around;
  if (position_ == TPosition::MainFormCenter && main && main != this && main->isVisible())
    around = main->frameGeometry();
  if (!around.isValid()) {
    QScreen* s = nullptr;
    if (main && main != this && main->isVisible()) s = main->screen();
    if (!s) s = screen();
    if (!s) s = QGuiApplication::primaryScreen();
    if (!s) return;
    around = s->availableGeometry();
  }
  // Integer halves, truncated, as a window is centred on Windows too.
  move(around.x() + (around.width() - r.width()) / 2 + guessed.left(),
       around.y() + (around.height() - r.height()) / 2 + guessed.top());
}

void TForm::CloseWithoutQuery() {
  skipCloseQuery_ = true;
  close();
  skipCloseQuery_ = false;
}

void TForm::AbortModal() {
  if (!loop_) return;
  modalResult_ = mrCancel;
  loop_->exit(modalResult_);
  hide();
}

void TForm::showEvent(QShowEvent* e) {
  if (!e->spontaneous()) FixBorderSize();
  if (!e->spontaneous()) PlaceForShow();
  QWidget::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

void TForm::closeEvent(QCloseEvent* e) {
  bool canClose = true;
  if (!skipCloseQuery_) FormCloseQuery(canClose);
  if (!canClose) {
    e->ignore();
    return;
  }
  FormClose();
  e->accept();
  if (loop_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    loop_->exit(modalResult_);
  }
}

void TForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) {
    const bool active = isActiveWindow();
    if (active && !wasActive_) {
      FormActivate();
      Q_EMIT activated();
    }
    wasActive_ = active;
  }
}

void TForm::keyPressEvent(QKeyEvent* e) {
  // Escape is the key of the Cancel button where the form has one (and
  // does nothing while that button is disabled or hidden); other modal
  // forms close as Cancel.
  if (loop_ && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    if (!cancelButton_)
      SetModalResult(mrCancel);
    else if (cancelButton_->isEnabled() && cancelButton_->isVisibleTo(this))
      cancelButton_->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---- border ------------------------------------------------------------------

void TForm::SetFormBorder(TFormBorder b) {
  border_ = b;
  if (b == TFormBorder::Sizeable) return;
  const Qt::WindowFlags old = windowFlags();
  // The window's kind and its layer stay; the frame hints are set anew.
  Qt::WindowFlags f = (old & Qt::WindowType_Mask) | (old & (Qt::WindowStaysOnTopHint | Qt::WindowStaysOnBottomHint));
  // Without the customise hint the window manager adds its own buttons.
  f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  switch (b) {
    case TFormBorder::SizeableSystemMenu:
    case TFormBorder::FixedSystemMenu:
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      break;
    case TFormBorder::FixedSingle:
      f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;
      break;
    case TFormBorder::FixedNoIcons:
    case TFormBorder::Sizeable:
      break;
  }
  const bool fixed = b != TFormBorder::SizeableSystemMenu;
  if (fixed) f |= Qt::MSWindowsFixedSizeDialogHint;
  const bool visible = isVisible();
  setWindowFlags(f);
  if (fixed && visible) FixBorderSize();
  if (visible) show();
}

void TForm::FixBorderSize() {
  if (border_ == TFormBorder::Sizeable || border_ == TFormBorder::SizeableSystemMenu) return;
  if (minimumSize() == maximumSize()) return;  // fixed by the form itself
  // A size that is not fixed yet is the one the form has now, never smaller
  // than what its contents need.
  setFixedSize(size().expandedTo(minimumSizeHint()));
}

}  // namespace platform

/*
 * Puts a dialog service behind Dialogs(), which holds the Qt-based QtDialogs unless
 * SetDialogService swaps in another. QtDialogs shows message boxes, input and file dialogs, and
 * starts URLs and processes. Every call of it that shows something checks TerminationRequested
 * both before and after, so a program being ended gets negative or empty answers. BoxParent picks
 * the window a box belongs to. ScriptedDialogs records each call and answers from queues, showing
 * nothing.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/ui/termination.h"

namespace platform {

namespace {

// One row per button: its bit in the `buttons` mask, the Qt button, and the result code returned
// for it.
struct ButtonMap {
  MsgButton bit;
  QMessageBox::StandardButton qt;
  int result;
};
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

// A box is sized to its text; a short text leaves too little room for the
// title, which the window manager then cuts ("Ord… tor"). The title bar draws
// the title in a bold face beside the window's icon and its buttons
// (minimise, maximise, close): the box is made at least that wide.
void MakeRoomForTitle(QMessageBox& box) {
  // Only a grid layout can take the spacer row; with an empty title there is nothing to make room
  // for.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid || box.windowTitle().isEmpty()) return;
  QFont bold = box.font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const int button = fm.height() + 10;
  // Example: a 200-pixel title and a 16-pixel font give button = 26 and width = 200 + 104 + 32 =
  // 336.
  int width = fm.horizontalAdvance(box.windowTitle()) + 4 * button + 2 * fm.height();
  // A title longer than the screen is wide is cut whatever the box does.
  if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
  // A fixed-width spacer in a new bottom row, spanning every column, makes the box at least that
  // wide.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// The answer given while the program is being ended from outside: nothing
// is saved, confirmed or started on its behalf.
int NegativeAnswer(unsigned buttons) {
  // Buttons are tried in this order: Yes|No|Cancel gives mrNo, and Yes alone gives mrNone.
  if (buttons & mbNo) return mrNo;
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbAbort) return mrAbort;
  if (buttons & mbIgnore) return mrIgnore;
  if (buttons & mbOK) return mrOk;
  return mrNone;
}

class QtDialogs : public DialogService {
 public:
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgType type,
                 unsigned buttons, unsigned defaultButton) override {
    // No buttons at all means OK alone.
    if (buttons == 0) buttons = mbOK;
    // Checked again after exec, since the program may be ended while the box is open.
    if (TerminationRequested()) return NegativeAnswer(buttons);
    QMessageBox box(BoxParent(parent));
    box.setText(text);
    // An empty caption becomes the application name.
    box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    switch (type) {
      case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
      case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
      case MsgType::Information: box.setIcon(QMessageBox::Information); break;
      case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
      case MsgType::Custom: break;
    }
    QMessageBox::StandardButtons sb;
    for (const auto& b : kButtons)
      if (buttons & b.bit) sb |= b.qt;
    box.setStandardButtons(sb);
    for (const auto& b : kButtons)
      if (defaultButton == b.bit && (buttons & b.bit)) box.setDefaultButton(b.qt);
    MakeRoomForTitle(box);
    const int r = box.exec();
    if (TerminationRequested()) return NegativeAnswer(buttons);
    for (const auto& b : kButtons)
      if (r == b.qt) return b.result;
    // A result outside the table counts as Cancel when Cancel was offered, otherwise as mrNone.
    return (buttons & mbCancel) ? mrCancel : mrNone;
  }
  bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value) override {
    if (TerminationRequested()) return false;
    bool ok = false;
    // `value` seeds the edit and is changed only when the user accepts.
    QString v = QInputDialog::getText(BoxParent(parent), caption, prompt, QLineEdit::Normal, value, &ok);
    if (TerminationRequested()) return false;
    if (ok) value = v;
    return ok;
  }
  QStringList OpenFiles(QWidget* parent, const FileDialogRequest& req) override {
    if (TerminationRequested()) return {};
    // The directory and the name are joined with no separator added, so `initialDir` needs its own
    // trailing one.
    const QString start = req.fileName.isEmpty() ? req.initialDir : req.initialDir + req.fileName;
    QStringList files;
    if (req.multiSelect) {
      files = QFileDialog::getOpenFileNames(parent, req.title, start, req.filter);
    } else {
      const QString f = QFileDialog::getOpenFileName(parent, req.title, start, req.filter);
      // A cancelled single pick gives an empty name, so an empty list.
      if (!f.isEmpty()) files << f;
    }
    return TerminationRequested() ? QStringList() : files;
  }
  QString SaveFile(QWidget* parent, const FileDialogRequest& req) override {
    if (TerminationRequested()) return {};
    // A dialog object rather than the static call, so a default suffix and a preselected file can
    // be set.
    QFileDialog d(parent, req.title, req.initialDir, req.filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    if (!req.defaultExt.isEmpty()) d.setDefaultSuffix(req.defaultExt);
    if (!req.fileName.isEmpty()) d.selectFile(req.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty() || TerminationRequested()) return {};
    return d.selectedFiles().first();
  }
  QString SelectFolder(QWidget* parent, const QString& title, const QString& initialDir) override {
    if (TerminationRequested()) return {};
    const QString folder = QFileDialog::getExistingDirectory(parent, title, initialDir);
    return TerminationRequested() ? QString() : folder;
  }
  void Beep() override { QApplication::beep(); }
  bool OpenUrl(const QUrl& url, bool allowFtp) override {
    // Only http, https and mailto are opened, and ftp when allowed.
    if (!IsSafeUrl(url, allowFtp)) return false;
    return QDesktopServices::openUrl(url);
  }
  bool StartProcess(const QString& program, const QStringList& args, const QString& workDir) override {
    // Detached: the process is not waited for; the result says only whether it started.
    return QProcess::startDetached(program, args, workDir);
  }
};

std::unique_ptr<DialogService>& Current() {
  // Made at first use and kept for the program's life, unless SetDialogService replaces it.
  static std::unique_ptr<DialogService> s = std::make_unique<QtDialogs>();
  return s;
}

bool Usable(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

}  // namespace

// Order: the requested parent, the active modal widget, the active window, then the best visible
// top-level window. Stay-on-top windows beat others; among equals a modal one beats a non-modal
// one; otherwise the first found wins. The result may be null.
QWidget* BoxParent(QWidget* requested) {
  if (requested) return requested;
  if (QWidget* m = QApplication::activeModalWidget(); Usable(m)) return m;
  if (QWidget* a = QApplication::activeWindow(); Usable(a)) return a;
  QWidget* best = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!Usable(w) || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip ||
        w->windowType() == Qt::SplashScreen)
      continue;
    const bool onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool bestOnTop = best && best->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (!best || (onTop && !bestOnTop) || (onTop == bestOnTop && w->isModal() && !best->isModal())) best = w;
  }
  return best;
}

DialogService& Dialogs() { return *Current(); }

std::unique_ptr<DialogService> SetDialogService(std::unique_ptr<DialogService> s) {
  auto old = std::move(Current());
  // A null service restores QtDialogs; the old one is handed back so the caller can put it back.
  Current() = s ? std::move(s) : std::make_unique<QtDialogs>();
  return old;
}

void ShowMessage(const QString& text) {
  // Custom means no icon in the box.
  Dialogs().MessageBox(nullptr, text, QApplication::applicationName(), MsgType::Custom, mbOK, mbOK);
}

int MessageDlg(const QString& text, MsgType type, unsigned buttons, unsigned defaultButton) {
  return Dialogs().MessageBox(nullptr, text, QString(), type, buttons, defaultButton);
}

// Reads a description|patterns|description|patterns filter. Example: "Text
// (*.txt)|*.txt;*.csv|All|*.*" becomes "Text (*.txt *.csv);;All (*)". An unpaired last part is
// dropped, and a string without '|' is returned unchanged.
QString VclFilterToQt(const QString& filter) {
  if (!filter.contains(u'|')) return filter;
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    // Qt reads the patterns from the last parentheses; a description that
    // shows its own gets them replaced rather than doubled.
    QString description = parts[i];
    const qsizetype open = description.lastIndexOf(u'(');
    if (description.endsWith(u')') && open >= 0) description = description.left(open).trimmed();
    out << description + QStringLiteral(" (") + patterns + u')';
  }
  return out.join(QStringLiteral(";;"));
}

bool IsSafeUrl(const QUrl& url, bool allowFtp) {
  const QString s = url.scheme().toLower();
  // The scheme is compared in lower case, and an invalid URL is refused whatever its scheme.
  return url.isValid() && (s == u"http" || s == u"https" || s == u"mailto" || (allowFtp && s == u"ftp"));
}

// ---- scripted service ----

void ScriptedDialogs::Record(const Call& c) {
  // Stored before the callback runs, so onCall already finds the call in `calls`.
  calls << c;
  if (onCall) onCall(c);
}

int ScriptedDialogs::MessageBox(QWidget*, const QString& text, const QString& caption, MsgType,
                                unsigned buttons, unsigned defaultButton) {
  Record({QStringLiteral("message"), text, caption, buttons, defaultButton, {}});
  // Queued answers come first. Without one: OK when OK is offered or no buttons are given, then
  // Cancel, then No, else mrNone.
  if (!messageAnswers.isEmpty()) return messageAnswers.takeFirst();
  if (buttons == 0 || (buttons & mbOK)) return mrOk;
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  return mrNone;
}

bool ScriptedDialogs::InputQuery(QWidget*, const QString& caption, const QString& prompt, QString& value) {
  // The last field keeps the value the input started with.
  Record({QStringLiteral("input"), prompt, caption, 0, 0, {value}});
  // An empty queue answers as a cancelled input; each queued pair holds the accepted flag and the
  // text.
  if (inputAnswers.isEmpty()) return false;
  auto a = inputAnswers.takeFirst();
  if (a.first) value = a.second;
  return a.first;
}

QStringList ScriptedDialogs::OpenFiles(QWidget*, const FileDialogRequest& req) {
  Record({QStringLiteral("open"), req.title, req.initialDir, 0, 0, {req.filter, req.fileName}});
  return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
}

QString ScriptedDialogs::SaveFile(QWidget*, const FileDialogRequest& req) {
  Record({QStringLiteral("save"), req.title, req.initialDir, 0, 0, {req.filter, req.fileName}});
  return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

QString ScriptedDialogs::SelectFolder(QWidget*, const QString& title, const QString& initialDir) {
  Record({QStringLiteral("folder"), title, initialDir, 0, 0, {}});
  return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
}

void ScriptedDialogs::Beep() { Record({QStringLiteral("beep"), {}, {}, 0, 0, {}}); }

bool ScriptedDialogs::OpenUrl(const QUrl& url, bool allowFtp) {
  Record({QStringLiteral("url"), url.toString(), {}, 0, 0, allowFtp ? QStringList{QStringLiteral("ftp")} : QStringList{}});
  // Answers only whether the URL would pass the check; nothing is opened.
  return IsSafeUrl(url, allowFtp);
}

bool ScriptedDialogs::StartProcess(const QString& program, const QStringList& args, const QString& workDir) {
  Record({QStringLiteral("process"), program, workDir, 0, 0, args});
  // Nothing is started; the stored result is returned.
  return processResult;
}

int ScriptedDialogs::Count(const QString& kind) const { return Of(kind).size(); }

// Keeps the recorded order; Count is the size of this list.
QList<ScriptedDialogs::Call> ScriptedDialogs::Of(const QString& kind) const {
  QList<Call> r;
  for (const auto& c : calls)
    if (c.kind == kind) r << c;
  return r;
}

}  // namespace platform

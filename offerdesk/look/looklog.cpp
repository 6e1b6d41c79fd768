#include "offerdesk/look/looklog.h"

#include <QSet>
#include <QStringList>
#include <utility>

#include "platform/ui/dialogs.h"

namespace offerdesk {

namespace {

TLookLog& LogHook() {
  static TLookLog hook;
  return hook;
}

// The program's log, handed in at start-up.
TLookLog& ProgramLog() {
  static TLookLog log;
  return log;
}
struct TReportPass {
  int depth = 0;
  QSet<QString> shown;
  QStringList listed;
};
TReportPass& Pass() {
  static TReportPass pass;
  return pass;
}

// Within a pass a text is listed once: one bad line reaches every component
// that shares its key.
bool FirstInPass(const QString& text) {
  if (Pass().depth == 0) return true;
  if (Pass().shown.contains(text)) return false;
  Pass().shown.insert(text);
  return true;
}

// Outside a pass the box comes at once; within one the text waits for the
// pass's single box, as one line of it.
void Show(const QString& text) {
  if (Pass().depth == 0) {
    platform::ShowMessage(text);
    return;
  }
  QString line = text;
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" - ")).replace(u'\n', QStringLiteral(" - ")).replace(u'\r', u' ');
  if (line.size() > kLookBoxLineLength) line = line.left(kLookBoxLineLength) + QChar(0x2026);
  Pass().listed << line;
}
}  // namespace

QString LookReportBoxText(const QStringList& lines) {
  QStringList box = lines.mid(0, kLookBoxLines);
  if (lines.size() > kLookBoxLines) box << QStringLiteral("and %1 more").arg(lines.size() - kLookBoxLines);
  return box.join(u'\n');
}

void ReportLook(const QString& tag, const QString& text) {
  const bool first = FirstInPass(text);
  if (LogHook()) LogHook()(tag, text, first);
  else if (ProgramLog()) ProgramLog()(tag, text, false);
  if (first) Show(text);
}

TLookReportPass::TLookReportPass() {
  if (Pass().depth++ == 0) {
    Pass().shown.clear();
    Pass().listed.clear();
  }
}

TLookReportPass::~TLookReportPass() {
  if (--Pass().depth > 0 || Pass().listed.isEmpty()) return;
  const QStringList listed = std::exchange(Pass().listed, {});
  try {
    platform::ShowMessage(LookReportBoxText(listed));
  } catch (...) {
    // Every line is in the log already; a box that cannot be shown loses nothing.
  }
}

void SetLookLogForTests(TLookLog log) { LogHook() = std::move(log); }

void SetLookLog(TLookLog log) { ProgramLog() = std::move(log); }

void LogLook(const QString& tag, const QString& message, bool show) {
  if (show && !FirstInPass(tag + u'\n' + message)) show = false;
  const bool inPass = Pass().depth > 0;
  if (LogHook()) {
    LogHook()(tag, message, show);
  } else if (ProgramLog()) {
    // The program's log shows its own box; within a pass the pass's box does.
    ProgramLog()(tag, message, show && !inPass);
    if (!inPass) return;
  }
  if (show) Show(tag + u'\n' + message);
}

}  // namespace offerdesk

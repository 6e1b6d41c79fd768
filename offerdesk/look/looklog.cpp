#include "offerdesk/look/looklog.h"

#include <QSet>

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
};
TReportPass& Pass() {
  static TReportPass pass;
  return pass;
}
// Within a pass a text is shown once: one bad line reaches every component
// that shares its key, and one box per component would bury the editor.
bool FirstInPass(const QString& text) {
  if (Pass().depth == 0) return true;
  if (Pass().shown.contains(text)) return false;
  Pass().shown.insert(text);
  return true;
}
}  // namespace

void ReportLook(const QString& tag, const QString& text) {
  const bool first = FirstInPass(text);
  if (LogHook()) LogHook()(tag, text, first);
  else if (ProgramLog()) ProgramLog()(tag, text, false);
  if (first) platform::ShowMessage(text);
}

TLookReportPass::TLookReportPass() {
  if (Pass().depth++ == 0) Pass().shown.clear();
}

TLookReportPass::~TLookReportPass() { --Pass().depth; }

void SetLookLogForTests(TLookLog log) { LogHook() = std::move(log); }

void SetLookLog(TLookLog log) { ProgramLog() = std::move(log); }

void LogLook(const QString& tag, const QString& message, bool show) {
  if (show && !FirstInPass(tag + u'\n' + message)) show = false;
  if (LogHook()) {
    LogHook()(tag, message, show);
    if (show) platform::ShowMessage(tag + u'\n' + message);
  } else if (ProgramLog()) {
    ProgramLog()(tag, message, show);
  } else if (show) {
    platform::ShowMessage(tag + u'\n' + message);
  }
}

}  // namespace offerdesk

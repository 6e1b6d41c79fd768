// How the look routines report what they cannot apply or read back: the
// program's log, one box per distinct message within an apply or read-back.
#pragma once

#include <QString>
#include <functional>

namespace offerdesk {

// One apply or read-back: while one is running, each distinct message box
// of the look routines is shown once; every occurrence is still logged.
// Passes nest; the outermost one decides.
class TLookReportPass {
 public:
  TLookReportPass();
  ~TLookReportPass();
  TLookReportPass(const TLookReportPass&) = delete;
  TLookReportPass& operator=(const TLookReportPass&) = delete;
};

// Where look errors go: the program's log, which start-up hands in (it
// shows the message when asked to). Tests collect them instead (tag,
// message, shown) and the messages are shown here.
using TLookLog = std::function<void(const QString& tag, const QString& message, bool shown)>;
void SetLookLog(TLookLog log);
void SetLookLogForTests(TLookLog log);
void LogLook(const QString& tag, const QString& message, bool show);

// A box of the look routines that is not a logged error (unknown types and
// value kinds): logged every time, shown once a pass.
void ReportLook(const QString& tag, const QString& text);

}  // namespace offerdesk

// How the look routines report what they cannot apply or read back: the
// program's log for every line, and one box for a whole apply or read-back.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace offerdesk {

// One apply or read-back: while one is running, the distinct messages of the
// look routines are gathered and shown in one box when it ends (a file with a
// hundred bad lines gives one box, not a hundred); every occurrence is still
// logged. Passes nest; the outermost one shows the box.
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

// The box of a pass: its first lines and "and N more"; a line longer than
// kLookBoxLineLength is cut.
constexpr int kLookBoxLines = 20;
constexpr int kLookBoxLineLength = 200;
QString LookReportBoxText(const QStringList& lines);

}  // namespace offerdesk

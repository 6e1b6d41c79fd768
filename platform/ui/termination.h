#pragma once
// Ending a program from outside: SIGTERM (logout, kill), SIGINT (Ctrl+C) and
// SIGHUP (terminal gone) close the program through its normal close path
// (open dialogs answered negatively and closed, then the main form closed:
// settings written, open work rolled back, database detached, temporary
// folders removed) and end the event loop.
//
// The signal handler only writes a byte into a pipe; the work runs on the
// window thread when the event loop reads it, even inside a modal dialog's
// loop. Libraries that install their own handlers for these signals (the
// Firebird client does at its first attachment) are overruled: installing
// hands the database layer hooks (SetClientSignalHooks) that call
// ReassertTerminationSignals after every attachment and turn the client's own
// shutdown notification into a close request too.
#include <functional>

namespace platform {

// Installs the handlers and the pipe reader; call once in main after the
// application object exists. A signal that the program inherited as ignored
// (nohup, a background job of a script) stays ignored.
void InstallTerminationSignals();
// Puts our handlers back where a library replaced them. Cheap; does nothing
// before InstallTerminationSignals.
void ReassertTerminationSignals();
// Whether InstallTerminationSignals ran in this process.
bool TerminationSignalsInstalled();

// Asks for the orderly close from any thread or from a signal handler
// (async-signal-safe). `why` is the signal number, or 0 for another reason.
// Returns false when the handling is not installed.
bool RequestTermination(int why);
// True from the moment the close began: the dialog service answers every
// question negatively without showing it, and modal forms do not open.
bool TerminationRequested();

// The step that closes the program; by default it closes open modal
// dialogs, then the main form, then ends the event loop. Tests replace it.
using TerminationAction = std::function<void(int why)>;
void SetTerminationAction(TerminationAction action);
// The step used while none was set: the application object registers its
// orderly close (CloseApplicationOrderly in application.h) here, since
// closing forms is its business and this unit knows no forms.
void SetDefaultTerminationAction(TerminationAction action);

// Tests: forget that a close was requested.
void ResetTerminationState();

}  // namespace platform

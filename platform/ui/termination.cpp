#include "platform/ui/termination.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

#include "platform/db/fbdb.h"


namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// A further signal this long after the first ends the process at once:
// the window thread did not get to the orderly close (it is blocked).
constexpr long long kForceAfterMs = 3000;

enum class Disposition { Untouched, Ours, Ignored };

int pipeFds[2] = {-1, -1};
std::atomic<bool> installed{false};
std::atomic<bool> requested{false};
std::atomic<long long> firstRequestMs{0};
Disposition dispositions[NSIG] = {};

TerminationAction& Action() {
  static TerminationAction action;
  return action;
}

TerminationAction& DefaultAction() {
  static TerminationAction action;
  return action;
}

long long MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Runs in signal context: only async-signal-safe calls.
bool WriteRequest(int why) {
  if (pipeFds[1] < 0) return false;
  long long expected = 0;
  firstRequestMs.compare_exchange_strong(expected, MonotonicMs());
  const unsigned char b = static_cast<unsigned char>(why & 0xFF);
  const int saved = errno;
  const ssize_t n = write(pipeFds[1], &b, 1);
  errno = saved;
  return n == 1 || n < 0;  // a full pipe already holds a request
}

extern "C" void TerminationSignalHandler(int signo) {
  const long long first = firstRequestMs.load();
  if (first != 0 && MonotonicMs() - first >= kForceAfterMs) {
    // The orderly close did not finish; the default action ends the process.
    signal(signo, SIG_DFL);
    raise(signo);
    return;
  }
  WriteRequest(signo);
}

void SetOurHandler(int signo) {
  struct sigaction sa = {};
  sa.sa_handler = TerminationSignalHandler;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_RESTART;
  sigaction(signo, &sa, nullptr);
}

void SetIgnored(int signo) {
  struct sigaction sa = {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(signo, &sa, nullptr);
}

void ReadRequests() {
  unsigned char buf[64];
  int why = -1;
  for (;;) {
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n > 0) {
      if (why < 0) why = buf[0];
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  if (why < 0 || requested.exchange(true)) return;
  if (Action())
    Action()(why);
  else if (DefaultAction())
    DefaultAction()(why);
}

}  // namespace

void InstallTerminationSignals() {
  if (installed) return;
  if (!QCoreApplication::instance()) return;
  if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipeFds[0] = pipeFds[1] = -1;
    return;
  }
  // The database client replaces our handlers at attachment and shuts down
  // on a signal of its own accord; both are turned back to our close path.
  SetClientSignalHooks([] { ReassertTerminationSignals(); }, [] { return RequestTermination(0); });
  auto* notifier = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { ReadRequests(); });
  for (int s : kSignals) {
    struct sigaction cur = {};
    sigaction(s, nullptr, &cur);
    if (cur.sa_handler == SIG_IGN && !(cur.sa_flags & SA_SIGINFO)) {
      dispositions[s] = Disposition::Ignored;
    } else {
      dispositions[s] = Disposition::Ours;
      SetOurHandler(s);
    }
  }
  installed = true;
}

void ReassertTerminationSignals() {
  if (!installed) return;
  for (int s : kSignals) {
    struct sigaction cur = {};
    sigaction(s, nullptr, &cur);
    const bool siginfo = cur.sa_flags & SA_SIGINFO;
    if (dispositions[s] == Disposition::Ours && (siginfo || cur.sa_handler != TerminationSignalHandler))
      SetOurHandler(s);
    else if (dispositions[s] == Disposition::Ignored && (siginfo || cur.sa_handler != SIG_IGN))
      SetIgnored(s);
  }
}

bool TerminationSignalsInstalled() { return installed; }

bool RequestTermination(int why) {
  if (!installed) return false;
  return WriteRequest(why);
}

bool TerminationRequested() { return requested; }

void SetTerminationAction(TerminationAction action) { Action() = std::move(action); }

void SetDefaultTerminationAction(TerminationAction action) { DefaultAction() = std::move(action); }


void ResetTerminationState() {
  requested = false;
  firstRequestMs = 0;
}

}  // namespace platform

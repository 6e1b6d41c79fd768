/*
 * Checks FTP and SMTP settings, builds a short test mail, turns the settings into a TNetJob and
 * runs that job once with libcurl. Socket callbacks make the TCP connection themselves, with their
 * own time-out, and record each socket in a TNetAbort, so an abort from another thread can shut
 * them down at once. RunNetJob reports server replies and stages through TNetEvents.
 * TNetTestRunner runs it on a worker thread and sends every report back through the Qt event queue
 * of the object's thread. Reports from a run that was given up are dropped there, matched by a
 * serial number.
 */
#include "offerdesk/settings/nettest.h"

#include <curl/curl.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDateTime>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "platform/text/textutil.h"

namespace offerdesk {

namespace {

// True for any character of Unicode category Cc (CR, LF, TAB, NUL and the like), and for the line
// and paragraph separators U+2028 and U+2029.
bool HasControlCharacters(const QString& s) {
  for (const QChar c : s)
    if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)) return true;
  return false;
}

// Blanks are trimmed before parsing, so "  21 " passes, while "0", "65536" and anything that does
// not parse fail.
bool ValidPort(const QString& text) {
  const auto n = platform::TryStrToInt(platform::Trim(text));
  return n && *n >= 1 && *n <= 65535;
}

// A host name (international names in their ASCII form) or an IP address;
// nothing that could change what the request's address means.
int IpVersion(const QString& host) {
  // inet_pton accepts only the exact textual forms, so a host that is not an address gives 0 and
  // is then checked as a name.
  const QByteArray h = host.toLatin1();
  unsigned char buf[16];
  if (inet_pton(AF_INET, h.constData(), buf) == 1) return 4;
  if (inet_pton(AF_INET6, h.constData(), buf) == 1) return 6;
  return 0;
}

// An IP address passes as it is. A name is first turned into its ASCII (punycode) form; a name
// that cannot be converted gives an empty string and fails. The result may be at most 253
// characters long, made of dot-separated labels of letters, digits, underscores and inner hyphens,
// with an optional final dot.
bool ValidHost(const QString& host) {
  if (IpVersion(host)) return true;
  const QString ace = QString::fromLatin1(QUrl::toAce(host));
  static const QRegularExpression name(
      QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_-]*[A-Za-z0-9_])?(\\.[A-Za-z0-9_]([A-Za-z0-9_-]*[A-Za-z0-9_])?)*\\.?$"));
  return !ace.isEmpty() && ace.size() <= 253 && name.match(ace).hasMatch();
}

// An IPv6 address is wrapped in brackets, so "::1" becomes "[::1]" and the colon before the port
// in the URL stays unambiguous.
QByteArray UrlHost(const QString& host) {
  if (const int v = IpVersion(host)) return v == 6 ? "[" + host.toLatin1() + "]" : host.toLatin1();
  return QUrl::toAce(host);
}

// The first failure wins, checked in this order: empty host, control characters, bad host, bad
// port. The control-character check runs on the untrimmed host, so a trailing newline is reported
// as such.
TNetCheck CheckHostAndPort(const QString& host, const QString& port) {
  if (platform::Trim(host).isEmpty()) return {TNetFault::NoHost, QStringLiteral("Host")};
  if (HasControlCharacters(host)) return {TNetFault::ControlCharacters, QStringLiteral("Host")};
  if (!ValidHost(platform::Trim(host))) return {TNetFault::BadHost, QStringLiteral("Host")};
  if (!ValidPort(port)) return {TNetFault::BadPort, QStringLiteral("Port")};
  return {};
}

// Needs exactly one '@' with text on both sides, so "a@b" passes while "@b", "a@" and "a@b@c"
// fail.
bool ValidAddress(const QString& address) {
  if (address.count(u'@') != 1) return false;
  const qsizetype at = address.indexOf(u'@');
  if (at == 0 || at == address.size() - 1) return false;
  // These would end the address early in the envelope or split the header.
  for (const QChar c : address)
    if (c.isSpace() || c == u'<' || c == u'>' || c == u',' || c == u';' || c == u'"' || c == u'(' || c == u')')
      return false;
  return true;
}

}  // namespace

// Maps the SSL-method combo index to its name. Indexes outside 0..3 give an empty string.
QString SslMethodName(int index) {
  static const char* names[] = {"SSLv2", "SSLv23", "SSLv3", "TLSv1"};
  return index >= 0 && index < 4 ? QString::fromLatin1(names[index]) : QString();
}

// After host and port, the other fields are checked in a fixed order. The fault names the first
// field holding a control character.
TNetCheck CheckFtpSettings(const TFtpSettings& s) {
  if (TNetCheck c = CheckHostAndPort(s.host, s.port); !c.ok()) return c;
  const std::pair<const QString*, const char*> fields[] = {
      {&s.user, "User"}, {&s.password, "Pass"}, {&s.dir, "Dir"}};
  for (const auto& [value, label] : fields)
    if (HasControlCharacters(*value)) return {TNetFault::ControlCharacters, QString::fromLatin1(label)};
  return {};
}

// Checks run in this order: host and port, control characters, address shape, then the method, but
// the method only when TLS is on.
TNetCheck CheckMailSettings(const TMailSettings& s) {
  if (TNetCheck c = CheckHostAndPort(s.host, s.port); !c.ok()) return c;
  const std::pair<const QString*, const char*> fields[] = {
      {&s.user, "User"}, {&s.password, "Pass"}, {&s.address, "E-mail address"}};
  for (const auto& [value, label] : fields)
    if (HasControlCharacters(*value)) return {TNetFault::ControlCharacters, QString::fromLatin1(label)};
  if (!ValidAddress(s.address)) return {TNetFault::BadAddress, QStringLiteral("E-mail address")};
  if (s.tls) {
    // Indexes 0 and 2 (SSLv2, SSLv3) are refused by name. Only 1 and 3 may be used. Any other
    // index, such as -1 for no selection, counts as no method.
    if (s.sslMethod == 0 || s.sslMethod == 2) return {TNetFault::MethodNotOffered, SslMethodName(s.sslMethod)};
    if (s.sslMethod != 1 && s.sslMethod != 3) return {TNetFault::NoMethod, QString()};
  }
  return {};
}

// Text made only of printable ASCII (0x20..0x7E) is returned as Latin-1 unchanged; an empty text
// counts as plain. Anything else becomes base64 encoded words.
QByteArray EncodeHeaderText(const QString& text) {
  bool plain = true;
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) plain = false;
  if (plain) return text.toLatin1();
  // Encoded words of at most 45 bytes of UTF-8 (60 characters of base64),
  // never splitting a character, on folded lines.
  QList<QByteArray> words;
  QByteArray chunk;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is joined into one character, so its 4 UTF-8 bytes are never split between
    // two words.
    QString ch(text[i]);
    if (text[i].isHighSurrogate() && i + 1 < text.size()) ch += text[++i];
    const QByteArray bytes = ch.toUtf8();
    // A word is closed before it would exceed 45 bytes. For example, 23 two-byte letters would
    // need 46 bytes, so the first word takes 22 of them (44 bytes) and the 23rd begins the next
    // word.
    if (chunk.size() + bytes.size() > 45) {
      words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
      chunk.clear();
    }
    chunk += bytes;
  }
  if (!chunk.isEmpty()) words << "=?UTF-8?B?" + chunk.toBase64() + "?=";
  return words.join("\r\n ");
}

QByteArray BuildTestMessage(const QString& senderName, const QString& address, const QString& subject,
                            const QString& body) {
  QByteArray name = EncodeHeaderText(senderName);
  // Only a plain name is quoted, with backslashes and quotes escaped. Encoded words must stay
  // unquoted.
  if (!name.startsWith("=?")) {
    name.replace("\\", "\\\\");
    name.replace("\"", "\\\"");
    name = "\"" + name + "\"";
  }
  const QByteArray addr = address.toUtf8();
  // The Message-ID domain is the part after '@'. With no '@', indexOf gives -1 and the whole
  // address is used.
  const QByteArray domain = addr.mid(addr.indexOf('@') + 1);
  QByteArray m;
  m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
  m += "From: " + name + " <" + addr + ">\r\n";
  m += "To: <" + addr + ">\r\n";
  m += "Subject: " + EncodeHeaderText(subject) + "\r\n";
  m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain + ">\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "Content-Type: text/plain; charset=UTF-8\r\n";
  m += "Content-Transfer-Encoding: base64\r\n";
  m += "\r\n";
  // The body with a final CRLF is base64 encoded and cut into lines of 76 characters, each ended
  // by CRLF.
  const QByteArray b64 = (body + QStringLiteral("\r\n")).toUtf8().toBase64();
  for (qsizetype i = 0; i < b64.size(); i += 76) m += b64.mid(i, 76) + "\r\n";
  return m;
}

// The job is reset first, so nothing from an earlier job remains. The port is parsed after
// trimming and written back as a number, so "021" becomes 21. Always returns true.
bool PrepareFtpJob(const TFtpSettings& s, TNetJob& job) {
  job = TNetJob{};
  job.kind = TNetJob::Kind::Ftp;
  job.url = "ftp://" + UrlHost(platform::Trim(s.host)) + ":" + QByteArray::number(platform::Trim(s.port).toInt()) + "/";
  job.user = s.user.toUtf8();
  job.password = s.password.toUtf8();
  job.passive = s.passive;
  return true;
}

// Returns false, with "file: reason" in error, only when TLS is on and the extra authority file
// cannot be opened.
bool PrepareMailJob(const TMailSettings& s, const QString& caFile, const QByteArray& message, TNetJob& job,
                    QString* error) {
  job = TNetJob{};
  job.kind = TNetJob::Kind::Smtp;
  job.url = "smtp://" + UrlHost(platform::Trim(s.host)) + ":" + QByteArray::number(platform::Trim(s.port).toInt());
  job.user = s.user.toUtf8();
  job.password = s.password.toUtf8();
  job.requireTls = s.tls;
  // Only index 3 sets TLS 1.0 as the library's version floor; index 1 leaves its default.
  job.sslVersion = s.sslMethod == 3 ? CURL_SSLVERSION_TLSv1 : CURL_SSLVERSION_DEFAULT;
  job.mailFrom = "<" + s.address.toUtf8() + ">";
  job.mailTo = "<" + s.address.toUtf8() + ">";
  job.message = message;
  if (s.tls && !caFile.isEmpty()) {
    // The extra authority is trusted beside the system's store, not instead of it.
    QFile extra(caFile);
    if (!extra.open(QIODevice::ReadOnly)) {
      if (error) *error = caFile + QStringLiteral(": ") + extra.errorString();
      return false;
    }
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // The library's default bundle path is read from curl_version_info, with a fixed path when it
    // reports none. That bundle is copied in front of the extra file because a CA blob takes the
    // place of the library's default bundle. If it cannot be opened, only the extra authority is
    // trusted.
    QFile system(QString::fromLocal8Bit(info && info->cainfo ? info->cainfo : "/etc/ssl/certs/ca-certificates.crt"));
    if (system.open(QIODevice::ReadOnly)) job.caBundle = system.readAll() + "\n";
    job.caBundle += extra.readAll();
  }
  return true;
}

// --- running -------------------------------------------------------------------

struct TNetAbort::Impl {
  // The same mutex guards the flag and the socket set, so an abort cannot fall between checking
  // the flag and registering a new socket.
  std::mutex m;
  bool aborted = false;
  std::set<curl_socket_t> sockets;
};

TNetAbort::TNetAbort() : d(new Impl) {}
TNetAbort::~TNetAbort() { delete d; }

// Shutting down every registered socket makes the library's blocking reads and writes return at
// once, not only at its next progress check.
void TNetAbort::Abort() {
  std::lock_guard<std::mutex> lock(d->m);
  d->aborted = true;
  for (curl_socket_t s : d->sockets) ::shutdown(s, SHUT_RDWR);
}

bool TNetAbort::Aborted() const {
  std::lock_guard<std::mutex> lock(d->m);
  return d->aborted;
}

namespace {

// Per-run state shared by all callbacks of one transfer. It lives on RunNetJob's stack and is used
// only on the thread that runs the transfer.
struct RunState {
  const TNetJob* job = nullptr;
  const TNetEvents* events = nullptr;
  TNetAbort* abort = nullptr;
  // Offset into job->message already passed to the library by ReadCallback.
  qsizetype sent = 0;
  bool connected = false;
  bool sending = false;
  // Holds the part of a server reply that has not yet reached a newline, across callbacks.
  QByteArray pendingIn;
  QString connectError;  // why our own TCP connection failed, when it did
};

// Empty lines are dropped, and nothing is sent when no line handler is set.
void Emit(RunState* st, const QString& line) {
  if (st->events->line && !line.isEmpty()) st->events->line(line);
}

// The client's own notes worth showing; the rest is its internal bookkeeping.
bool UsefulNote(const QByteArray& note) {
  static const char* prefixes[] = {"Trying ", "Connected to ", "SSL connection using ", "SSL certificate ",
                                   "Server certificate", "Failed to connect", "connect to "};
  for (const char* p : prefixes)
    if (note.startsWith(p)) return true;
  return false;
}

// The first server reply marks the connection as made, reported once. The callback must return 0
// for the transfer to go on.
int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* userp) {
  auto* st = static_cast<RunState*>(userp);
  const QByteArray bytes(data, qsizetype(size));
  if (type == CURLINFO_HEADER_IN) {
    // Replies of the server, line by line. What the client sends
    // (CURLINFO_HEADER_OUT: user name, password, commands) is never shown.
    if (!st->connected) {
      st->connected = true;
      if (st->events->stage) st->events->stage(TNetStage::Connected);
    }
    st->pendingIn += bytes;
    qsizetype nl;
    // Each complete line is cut off and shown trimmed. A fragment without a newline waits for the
    // next callback.
    while ((nl = st->pendingIn.indexOf('\n')) >= 0) {
      const QByteArray line = st->pendingIn.left(nl).trimmed();
      st->pendingIn.remove(0, nl + 1);
      Emit(st, QString::fromUtf8(line));
    }
  } else if (type == CURLINFO_TEXT) {
    const QByteArray note = bytes.trimmed();
    if (UsefulNote(note)) Emit(st, QString::fromUtf8(note));
  }
  return 0;
}

// Upload source for SMTP; the first call reports the Sending stage once.
size_t ReadCallback(char* buffer, size_t size, size_t nitems, void* userp) {
  auto* st = static_cast<RunState*>(userp);
  if (!st->sending) {
    st->sending = true;
    if (st->events->stage) st->events->stage(TNetStage::Sending);
  }
  const QByteArray& m = st->job->message;
  // Copies as much as fits in the buffer. For a 100-byte message and a 64-byte buffer, the calls
  // return 64, then 36, then 0, which ends the upload.
  const size_t n = std::min<size_t>(size * nitems, size_t(m.size() - st->sent));
  memcpy(buffer, m.constData() + st->sent, n);
  st->sent += qsizetype(n);
  return n;
}

// A nonzero return makes the library abort the transfer; this is how an abort is seen once the
// connection is up.
int ProgressCallback(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* st = static_cast<RunState*>(userp);
  return st->abort && st->abort->Aborted() ? 1 : 0;
}

// Formats the address as "host port N". Any family other than IPv4 or IPv6 gives an empty host and
// port 0.
QString AddressText(const struct sockaddr* a) {
  char host[INET6_ADDRSTRLEN] = {0};
  int port = 0;
  if (a->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(a);
    inet_ntop(AF_INET, &in->sin_addr, host, sizeof host);
    port = ntohs(in->sin_port);
  } else if (a->sa_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(a);
    inet_ntop(AF_INET6, &in->sin6_addr, host, sizeof host);
    port = ntohs(in->sin6_port);
  }
  return QStringLiteral("%1 port %2").arg(QString::fromLatin1(host), QString::number(port));
}

// The TCP connection is made here, within the connection time-out alone:
// the library's own connection time-out would also cover the greeting and
// the login, which get the reply time-out instead.
curl_socket_t ConnectSocket(RunState* st, const struct curl_sockaddr* address) {
  // A failure stored in connectError takes precedence over the library's own message in RunNetJob.
  const curl_socket_t s = ::socket(address->family, address->socktype, address->protocol);
  if (s == CURL_SOCKET_BAD) {
    st->connectError = QString::fromLocal8Bit(strerror(errno));
    return s;
  }
  // Checking the flag and registering the socket happen under the lock that Abort takes. An abort
  // therefore either comes first, and the socket is closed unused, or comes later and shuts this
  // socket down.
  if (st->abort) {
    std::lock_guard<std::mutex> lock(st->abort->d->m);
    if (st->abort->d->aborted) {
      ::close(s);
      return CURL_SOCKET_BAD;
    }
    st->abort->d->sockets.insert(s);
  }
  auto fail = [st, s](const QString& why) {
    if (st->abort) {
      std::lock_guard<std::mutex> lock(st->abort->d->m);
      st->abort->d->sockets.erase(s);
    }
    ::close(s);
    st->connectError = why;
    return CURL_SOCKET_BAD;
  };
  // The connect runs non-blocking, so EINPROGRESS is expected and the wait below decides the
  // result.
  const QString where = AddressText(&address->addr);
  ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
  if (::connect(s, &address->addr, address->addrlen) != 0 && errno != EINPROGRESS)
    return fail(QStringLiteral("Failed to connect to %1: %2").arg(where, QString::fromLocal8Bit(strerror(errno))));
  // Waited for in short steps, so that an abort is seen at once.
  const int limit = st->job->connectTimeoutMs;
  // With a limit of 250 ms, the waits are 100, 100 and 50 ms. After those, waited equals the limit
  // and the attempt fails as timed out.
  int waited = 0;
  for (;;) {
    if (st->abort && st->abort->Aborted()) return fail(QStringLiteral("Aborted"));
    pollfd p{s, POLLOUT, 0};
    const int step = std::min(100, limit - waited);
    const int r = ::poll(&p, 1, step);
    if (r > 0) break;
    if (r < 0 && errno != EINTR)
      return fail(QStringLiteral("Failed to connect to %1: %2").arg(where, QString::fromLocal8Bit(strerror(errno))));
    waited += step;
    if (waited >= limit)
      return fail(QStringLiteral("Failed to connect to %1: connection timed out after %2 ms").arg(where, QString::number(limit)));
  }
  // A writable socket only means the attempt ended. SO_ERROR tells whether it succeeded or why it
  // failed.
  int err = 0;
  socklen_t len = sizeof err;
  ::getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
  if (err != 0) return fail(QStringLiteral("Failed to connect to %1: %2").arg(where, QString::fromLocal8Bit(strerror(err))));
  return s;
}

// The main TCP connection goes through ConnectSocket. Other sockets, such as an active FTP data
// listener, are only created, and registered for abort when an abort object exists.
curl_socket_t OpenSocket(void* userp, curlsocktype purpose, struct curl_sockaddr* address) {
  auto* st = static_cast<RunState*>(userp);
  if (purpose == CURLSOCKTYPE_IPCXN && address->socktype == SOCK_STREAM) return ConnectSocket(st, address);
  // Anything else (an active FTP data connection's listener) is only opened.
  if (!st->abort) return ::socket(address->family, address->socktype, address->protocol);
  std::lock_guard<std::mutex> lock(st->abort->d->m);
  if (st->abort->d->aborted) return CURL_SOCKET_BAD;
  const curl_socket_t s = ::socket(address->family, address->socktype, address->protocol);
  if (s != CURL_SOCKET_BAD) st->abort->d->sockets.insert(s);
  return s;
}

// Tells the library that the main connection is already connected, so it does not connect it
// again.
int SocketOptions(void* userp, curl_socket_t, curlsocktype purpose) {
  (void)userp;
  return purpose == CURLSOCKTYPE_IPCXN ? CURL_SOCKOPT_ALREADY_CONNECTED : CURL_SOCKOPT_OK;
}

// The socket leaves the abort set before it is closed, so Abort never shuts down a descriptor
// number that has already been closed and reused.
int CloseSocket(void* userp, curl_socket_t s) {
  auto* st = static_cast<RunState*>(userp);
  if (st->abort) {
    std::lock_guard<std::mutex> lock(st->abort->d->m);
    st->abort->d->sockets.erase(s);
  }
  return ::close(s);
}

// The library's global setup runs once per process, even when several threads reach this at the
// same time.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Runs one job to its end on the calling thread. Returns true only when the library reports
// success. Otherwise error holds our own connect failure first, then the library's error buffer,
// then the text for its result code.
bool RunNetJob(const TNetJob& job, const TNetEvents& events, TNetAbort* abort, QString* error) {
  GlobalInit();
  RunState st;
  st.job = &job;
  st.events = &events;
  st.abort = abort;
  char errbuf[CURL_ERROR_SIZE] = {0};
  CURL* c = curl_easy_init();
  if (!c) {
    if (error) *error = QStringLiteral("The network library could not start.");
    return false;
  }
  curl_slist* rcpt = nullptr;
  curl_easy_setopt(c, CURLOPT_URL, job.url.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, job.kind == TNetJob::Kind::Ftp ? "ftp" : "smtp");
  // No signals are used for time-outs, as the transfer may run on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, DebugCallback);
  curl_easy_setopt(c, CURLOPT_DEBUGDATA, &st);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ProgressCallback);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &st);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
  curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &st);
  curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, CloseSocket);
  curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, &st);
  curl_easy_setopt(c, CURLOPT_SOCKOPTFUNCTION, SocketOptions);
  curl_easy_setopt(c, CURLOPT_SOCKOPTDATA, &st);
  // The TCP connection has its own time-out (ConnectSocket); the greeting,
  // the hello and the login that the library also counts as connecting
  // each get the reply time-out, bounded by the overall limit below.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
  // Milliseconds are rounded up to whole seconds: 1500 ms becomes 2 s.
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((job.responseTimeoutMs + 999) / 1000));
  // A stalled transfer or TLS handshake ends too; and nothing runs longer
  // than a minute whatever the server does.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // A transfer slower than 1 byte per second for that many seconds is ended.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long((job.responseTimeoutMs + 999) / 1000));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, 60000L);
  if (!job.user.isEmpty()) {
    curl_easy_setopt(c, CURLOPT_USERNAME, job.user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, job.password.constData());
  }
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // Marked NOCOPY, the bundle is read straight from job.caBundle, which stays alive for the whole
  // call.
  curl_blob ca{const_cast<char*>(job.caBundle.constData()), size_t(job.caBundle.size()), CURL_BLOB_NOCOPY};
  if (!job.caBundle.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &ca);
  if (job.kind == TNetJob::Kind::Ftp) {
    // Log in and leave: no listing, no transfer.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // "-" selects active mode on the library's default address. Otherwise passive mode is used.
    if (!job.passive) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
  } else {
    // With TLS required, the session must switch to TLS or the transfer fails. Without it, TLS is
    // never used.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(job.requireTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, job.sslVersion);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, job.mailFrom.constData());
    rcpt = curl_slist_append(rcpt, job.mailTo.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadCallback);
    curl_easy_setopt(c, CURLOPT_READDATA, &st);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.message.size()));
  }
  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK && job.kind == TNetJob::Kind::Smtp && events.stage) events.stage(TNetStage::Sent);
  // Cleaning up says goodbye to the server (QUIT) on a connection still open.
  curl_easy_cleanup(c);
  curl_slist_free_all(rcpt);
  if (rc == CURLE_OK) return true;
  // An abort during the TCP connect shows as "Aborted" here, taken from connectError.
  if (error && !st.connectError.isEmpty()) {
    *error = st.connectError;
  } else if (error) {
    const QString detail = QString::fromUtf8(errbuf).trimmed();
    *error = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(rc)) : detail;
  }
  return false;
}

// --- worker thread ------------------------------------------------------------

struct TNetTestRunner::Worker {
  // ok and error are written by the thread before its last report. They are read on the object's
  // thread only after a join, which orders those accesses.
  std::thread thread;
  TNetAbort abort;
  int serial = 0;
  bool ok = false;
  QString error;
};

TNetTestRunner::TNetTestRunner(QObject* parent) : QObject(parent) {}

// Aborts and waits, so the worker never outlives the runner. This blocks until RunNetJob returns.
TNetTestRunner::~TNetTestRunner() {
  if (worker_) {
    worker_->abort.Abort();
    if (worker_->thread.joinable()) worker_->thread.join();
  }
}

// Returns false while a test is running. Otherwise the serial continues from the previous worker,
// and the previous thread is joined before its Worker is replaced.
bool TNetTestRunner::Start(const TNetJob& job) {
  if (running_) return false;
  GlobalInit();
  const int serial = worker_ ? worker_->serial + 1 : 1;
  if (worker_ && worker_->thread.joinable()) worker_->thread.join();
  worker_ = std::make_unique<Worker>();
  worker_->serial = serial;
  running_ = true;
  Worker* w = worker_.get();
  // The job is copied into the thread, so the caller's copy may go at once.
  w->thread = std::thread([this, w, job, serial] {
    // Everything that reaches the window goes through its event queue; a
    // report of an earlier, abandoned test is dropped there.
    auto post = [this, serial](std::function<void()> f) {
      QMetaObject::invokeMethod(
          this,
          [this, serial, f] {
            // Reports are dropped once running_ is false or the serial no longer matches, for
            // example after AbortAndWait or after a newer Start.
            if (running_ && worker_ && worker_->serial == serial) f();
          },
          Qt::QueuedConnection);
    };
    TNetEvents events;
    events.line = [this, post](const QString& text) { post([this, text] { Q_EMIT Line(text); }); };
    events.stage = [this, post](TNetStage s) { post([this, s] { Q_EMIT Stage(s); }); };
    QString error;
    const bool ok = RunNetJob(job, events, &w->abort, &error);
    w->ok = ok;
    w->error = error;
    // The last report joins the thread, which has already left RunNetJob, clears running_ and
    // emits Finished with the stored result.
    post([this] {
      if (worker_->thread.joinable()) worker_->thread.join();
      running_ = false;
      Q_EMIT Finished(worker_->ok, worker_->abort.Aborted(), worker_->error);
    });
  });
  return true;
}

// Ends the test synchronously. Finished is emitted at once as aborted, and the run's still-queued
// reports are then dropped because running_ is false.
void TNetTestRunner::AbortAndWait() {
  if (!running_ || !worker_) return;
  worker_->abort.Abort();
  if (worker_->thread.joinable()) worker_->thread.join();
  running_ = false;
  Q_EMIT Finished(false, true, worker_->error);
}

}  // namespace offerdesk

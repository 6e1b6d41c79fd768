#pragma once
// The connection tests of the parameters dialog's FTP and e-mail pages:
// checking the settings, building the request and running it through
// libcurl on a worker thread, so the dialog keeps painting.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace offerdesk {

struct TFtpSettings {
  QString host, port, user, password, dir;
  bool passive = true;
};

struct TMailSettings {
  QString host, port;
  bool tls = false;
  int sslMethod = 0;  // 0 SSLv2, 1 SSLv23, 2 SSLv3, 3 TLSv1 (the stored item index)
  QString user, password, address;
};

// Why the settings cannot be tested; the dialog turns it into its text.
enum class TNetFault {
  None,
  NoHost,            // empty host
  BadHost,           // not a host name or address
  BadPort,           // empty, 0, not a number or above 65535
  ControlCharacters, // `field` holds CR, LF or another control character
  BadAddress,        // not exactly one "@" with text on both sides, or a character that breaks the header
  MethodNotOffered,  // SSLv2 or SSLv3: no current TLS library speaks them; `field` names it
  NoMethod,          // TLS ticked but no method chosen
};

struct TNetCheck {
  TNetFault fault = TNetFault::None;
  QString field;  // the control's label ("Host", "User"...) or the method's name
  bool ok() const { return fault == TNetFault::None; }
};

TNetCheck CheckFtpSettings(const TFtpSettings& s);
TNetCheck CheckMailSettings(const TMailSettings& s);

// The SSL method names of the item indexes.
QString SslMethodName(int index);

// The test message: headers for the mail system (the subject and sender name
// encoded when they are not plain ASCII) and the body in base64.
QByteArray BuildTestMessage(const QString& senderName, const QString& address, const QString& subject,
                            const QString& body);
// An RFC 2047 encoded word sequence for a header value, unchanged when it is
// printable ASCII.
QByteArray EncodeHeaderText(const QString& text);

// One prepared test: everything the worker needs, fixed before it starts.
struct TNetJob {
  enum class Kind { Ftp, Smtp } kind = Kind::Ftp;
  QByteArray url;
  QByteArray user, password;  // user empty: no login (SMTP) or anonymous (FTP)
  bool passive = true;
  bool requireTls = false;
  long sslVersion = 0;  // CURL_SSLVERSION_*
  QByteArray caBundle;  // empty: the system's store alone
  QByteArray mailFrom, mailTo, message;
  int connectTimeoutMs = 5000;
  int responseTimeoutMs = 10000;
};

// Builds the job from checked settings; `caFile` (may be empty) is added to
// the system's certificate store. False with `error` when the CA file
// cannot be read.
bool PrepareFtpJob(const TFtpSettings& s, TNetJob& job);
bool PrepareMailJob(const TMailSettings& s, const QString& caFile, const QByteArray& message, TNetJob& job,
                    QString* error);

// What a running test reports. Lines are the server's replies and the
// client's own connection notes; what the client sends never appears.
enum class TNetStage { Connected, Sending, Sent };
struct TNetEvents {
  std::function<void(const QString&)> line;
  std::function<void(TNetStage)> stage;
};

class TNetAbort;

// Runs a job on the calling thread; true on success, else `error` holds the
// reason. `abort` (may be null) stops it from another thread.
bool RunNetJob(const TNetJob& job, const TNetEvents& events, TNetAbort* abort, QString* error);

// Stops a running job at once: the flag is checked by the transfer and the
// job's sockets are shut down, so no wait on the server is left.
class TNetAbort {
 public:
  TNetAbort();
  ~TNetAbort();
  void Abort();
  bool Aborted() const;
  struct Impl;
  Impl* d;
};

// A test on a worker thread. Lines, stages and the end arrive as signals on
// the thread that owns the runner.
class TNetTestRunner : public QObject {
  Q_OBJECT
 public:
  explicit TNetTestRunner(QObject* parent = nullptr);
  ~TNetTestRunner() override;  // aborts and waits for a running test

  bool Running() const { return running_; }
  // False when a test is already running.
  bool Start(const TNetJob& job);
  // Stops the running test and waits until its thread has ended; the
  // Finished signal still follows (aborted = true).
  void AbortAndWait();

 Q_SIGNALS:
  void Line(const QString& text);
  void Stage(offerdesk::TNetStage stage);
  void Finished(bool ok, bool aborted, const QString& error);

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
  bool running_ = false;
};

}  // namespace offerdesk

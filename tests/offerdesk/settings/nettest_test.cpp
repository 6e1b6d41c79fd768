// The connection tests of the FTP and e-mail pages against servers on
// loopback that the tests start themselves.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <curl/curl.h>

#include <thread>
#include <vector>

#include "offerdesk/settings/nettest.h"
#include "support/netservers.h"

using namespace offerdesk;
using testsupport::LoopbackServer;

namespace {

// Collects one job's outcome: whether RunNetJob returned true, its error text, every line passed
// to the line event and every stage passed to the stage event, in the order they came.
struct NetRun {
  bool ok = false;
  QString error;
  QStringList lines;
  QList<TNetStage> stages;
};

// The two events append to r by reference; this is sound because ev lives only within this call.
// Each caller gets its own NetRun, so the threads below share no result.
NetRun RunJob(const TNetJob& job) {
  NetRun r;
  TNetEvents ev;
  ev.line = [&](const QString& l) { r.lines << l; };
  ev.stage = [&](TNetStage s) { r.stages << s; };
  r.ok = RunNetJob(job, ev, nullptr, &r.error);
  return r;
}

// Aims the FTP settings at IPv4 loopback. The port is stored as text, as the settings keep it, so
// port 2121 becomes "2121". The folder is left at its default.
TFtpSettings Ftp(int port, const QString& user, const QString& pass) {
  TFtpSettings s;
  s.host = "127.0.0.1";
  s.port = QString::number(port);
  s.user = user;
  s.password = pass;
  return s;
}

// Checks the settings before preparing the job, so a test that passes settings CheckFtpSettings
// refuses fails visibly. The job is prepared even then.
TNetJob FtpJob(const TFtpSettings& s) {
  EXPECT_TRUE(CheckFtpSettings(s).ok());
  TNetJob job;
  PrepareFtpJob(s, job);
  return job;
}

// Each case copies the good settings and changes a single field, so the expected fault and field
// name belong to that one change. The good case expects no fault and an empty field name.
TEST(NetCheck, SettingsThatCannotBeTestedAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    TFtpSettings ftp;
    TNetFault fault;
    const char* field;
  };
  const TFtpSettings good = Ftp(21, "lab", "secret");
  // A generic lambda that applies a mutator to a fresh copy of good, so no case leaks into
  // another.
  auto with = [&](auto change) {
    TFtpSettings s = good;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"good", good, TNetFault::None, ""},
      {"empty host", with([](auto& s) { s.host = " "; }), TNetFault::NoHost, "Host"},
      {"host with a path", with([](auto& s) { s.host = "ftp.lab.pl/x"; }), TNetFault::BadHost, "Host"},
      {"host with user", with([](auto& s) { s.host = "a@ftp.lab.pl"; }), TNetFault::BadHost, "Host"},
      {"host line break", with([](auto& s) { s.host = "ftp.lab.pl\r\nX"; }), TNetFault::ControlCharacters, "Host"},
      {"ipv6 host", with([](auto& s) { s.host = "::1"; }), TNetFault::None, ""},
      {"international host", with([](auto& s) { s.host = QString::fromUtf8("łódź.pl"); }), TNetFault::None, ""},
      {"empty port", with([](auto& s) { s.port = ""; }), TNetFault::BadPort, "Port"},
      {"port 0", with([](auto& s) { s.port = "0"; }), TNetFault::BadPort, "Port"},
      {"port text", with([](auto& s) { s.port = "ftp"; }), TNetFault::BadPort, "Port"},
      {"port too big", with([](auto& s) { s.port = "65536"; }), TNetFault::BadPort, "Port"},
      {"user line feed", with([](auto& s) { s.user = "lab\nQUIT"; }), TNetFault::ControlCharacters, "User"},
      {"password tab", with([](auto& s) { s.password = "a\tb"; }), TNetFault::ControlCharacters, "Pass"},
      {"folder CR", with([](auto& s) { s.dir = "in\rDELE x"; }), TNetFault::ControlCharacters, "Dir"},
  };
  for (const Case& c : cases) {
    const TNetCheck r = CheckFtpSettings(c.ftp);
    EXPECT_EQ(r.fault, c.fault) << c.what;
    EXPECT_EQ(r.field, QString(c.field)) << c.what;
  }

  // A mail address must be one local part, one '@' and a domain; each listed address breaks that
  // and must give BadAddress.
  TMailSettings m;
  m.host = "smtp.lab.pl";
  m.port = "25";
  m.address = "orders@lab.pl";
  EXPECT_TRUE(CheckMailSettings(m).ok());
  for (const char* bad : {"orders.lab.pl", "a@b@lab.pl", "@lab.pl", "orders@", "a b@lab.pl", "a@lab.pl>, x@y.pl"}) {
    m.address = bad;
    EXPECT_EQ(CheckMailSettings(m).fault, TNetFault::BadAddress) << bad;
  }
  // A CR LF inside the address is classed as ControlCharacters, not as BadAddress.
  m.address = "orders@lab.pl\r\nBcc: x@y.pl";
  EXPECT_EQ(CheckMailSettings(m).fault, TNetFault::ControlCharacters);
  m.address = "orders@lab.pl";
  // Only the field name is checked here: the trailing CR LF is blamed on "User".
  m.user = "lab\r\n";
  EXPECT_EQ(CheckMailSettings(m).field, QString("User"));
  // The user is cleared so that its fault cannot mask the method checks that follow.
  m.user.clear();
  // The method index keeps its meaning; the SSL versions nobody offers any more fail clearly.
  const std::pair<int, TNetFault> methods[] = {{0, TNetFault::MethodNotOffered}, {1, TNetFault::None},
                                               {2, TNetFault::MethodNotOffered}, {3, TNetFault::None},
                                               {-1, TNetFault::NoMethod}};
  // The method index is judged only with TLS on. Indices 0 and 2 give MethodNotOffered, 1 and 3
  // pass, and -1 gives NoMethod.
  m.tls = true;
  for (const auto& [index, fault] : methods) {
    m.sslMethod = index;
    EXPECT_EQ(CheckMailSettings(m).fault, fault) << index;
  }
  // For index 2 the refused field is reported as "SSLv3".
  m.sslMethod = 2;
  EXPECT_EQ(CheckMailSettings(m).field, QString("SSLv3"));
  m.tls = false;  // without TLS the method does not matter
  EXPECT_TRUE(CheckMailSettings(m).ok());
}

// Plain ASCII comes back unchanged. Non-ASCII text repeated four times becomes several encoded
// words separated by newlines.
TEST(NetCheck, HeaderTextIsEncodedOnlyWhenItIsNotPlainAscii) {
  EXPECT_EQ(EncodeHeaderText("Test message"), QByteArray("Test message"));
  const QString polish = QString::fromUtf8("Zamówienie testowe – żółć ");
  const QByteArray enc = EncodeHeaderText(polish.repeated(4));
  QString decoded;
  // Each word is trimmed of folding whitespace. Its prefix "=?UTF-8?B?" has 10 characters and its
  // suffix "?=" has 2, so mid(10, size - 12) is the Base64 payload.
  for (QByteArray word : enc.split('\n')) {
    word = word.trimmed();
    EXPECT_LE(word.size(), 75);
    ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.constData();
    // Every word decodes on its own: no character is split between two.
    const QString part = QString::fromUtf8(QByteArray::fromBase64(word.mid(10, word.size() - 12)));
    // A replacement character would appear if a multi-byte UTF-8 sequence were split across two
    // words.
    EXPECT_FALSE(part.contains(QChar::ReplacementCharacter));
    decoded += part;
  }
  // Joined back together, the pieces equal the input, trailing space included, so the encoding
  // loses nothing.
  EXPECT_EQ(decoded, polish.repeated(4));
}

// The loopback FTP server takes a user, a password and a home folder. A port above 0 means it
// started; otherwise Error() says why.
TEST(NetFtp, LoginGoodWrongAndClosedPort) {
  QTemporaryDir home;
  LoopbackServer server("ftp", {"lab", "Sekret-123", home.path()});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();

  NetRun good = RunJob(FtpJob(Ftp(server.Port(), "lab", "Sekret-123")));
  EXPECT_TRUE(good.ok) << good.error.toStdString();
  // The greeting must be reported exactly once, and exactly one 230 reply must follow.
  EXPECT_TRUE(good.lines.filter("Test FTP server ready").size() == 1) << good.lines.join("\n").toStdString();
  EXPECT_EQ(good.lines.filter(QRegularExpression("^230 ")).size(), 1);
  // Only the server's side: no command of ours, no password.
  EXPECT_TRUE(good.lines.filter("Sekret-123").isEmpty());
  EXPECT_TRUE(good.lines.filter(QRegularExpression("^(USER|PASS) ")).isEmpty());

  NetRun wrong = RunJob(FtpJob(Ftp(server.Port(), "lab", "nie-to")));
  EXPECT_FALSE(wrong.ok);
  // The error carries the server's 530 reply code, and the wrong password must not show in the
  // reported lines either.
  EXPECT_TRUE(wrong.error.contains("530")) << wrong.error.toStdString();
  EXPECT_TRUE(wrong.lines.filter("nie-to").isEmpty());

  // Nothing listens on ClosedPort(), so the run must fail with some error text.
  NetRun closed = RunJob(FtpJob(Ftp(testsupport::ClosedPort(), "lab", "Sekret-123")));
  EXPECT_FALSE(closed.ok);
  EXPECT_FALSE(closed.error.isEmpty());
}

// The TCP connection gets 5 s; the greeting and every later reply 10 s
// each. A server that never answers ends the test after the reply time-out.
TEST(NetFtp, ServerThatNeverAnswersEndsAfterTheReplyTimeOut) {
  // The "silent" server accepts the connection but never replies. A lower bound of 9500 ms leaves
  // 500 ms of slack under the 10 s reply time-out.
  LoopbackServer server("silent", {});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  QElapsedTimer t;
  t.start();
  NetRun r = RunJob(FtpJob(Ftp(server.Port(), "lab", "x")));
  EXPECT_FALSE(r.ok);
  EXPECT_GE(t.elapsed(), 9500);
  EXPECT_LT(t.elapsed(), 30000);
  // The error must mention a time-out; the check ignores case.
  EXPECT_TRUE(r.error.contains("time", Qt::CaseInsensitive)) << r.error.toStdString();
}

// A busy server that greets only after 7 s is within the reply time-out:
// both tests pass (they run side by side).
TEST(NetTimeOuts, AGreetingAfterSevenSecondsIsWaitedFor) {
  QTemporaryDir home, out;
  // Both servers greet only after 7 s.
  LoopbackServer ftp("ftp", {"lab", "Sekret-123", home.path(), "--greet-delay", "7"});
  LoopbackServer smtp("smtp", {out.path() + "/mail.txt", "--greet-delay", "7"});
  ASSERT_GT(ftp.Port(), 0) << ftp.Error().toStdString();
  ASSERT_GT(smtp.Port(), 0) << smtp.Error().toStdString();
  TMailSettings m;
  m.host = "127.0.0.1";
  m.port = QString::number(smtp.Port());
  m.address = "orders@lab.example";
  TNetJob mailJob;
  QString why;
  ASSERT_TRUE(PrepareMailJob(m, QString(), BuildTestMessage("OfferDesk", m.address, "Late", "Body"), mailJob, &why));
  struct Case {
    const char* what;
    TNetJob job;
    NetRun run;
  };
  // Each case's run starts empty and is filled only by its own thread.
  Case cases[] = {{"ftp", FtpJob(Ftp(ftp.Port(), "lab", "Sekret-123")), {}}, {"smtp", mailJob, {}}};
  QElapsedTimer t;
  t.start();
  std::vector<std::thread> threads;
  // Each thread writes only into the Case it captured by reference, and all threads are joined
  // before any result is read.
  for (Case& c : cases) threads.emplace_back([&c] { c.run = RunJob(c.job); });
  for (std::thread& th : threads) th.join();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(c.run.ok) << c.run.error.toStdString() << "\n" << c.run.lines.join("\n").toStdString();
  }
  // At least 6500 ms shows that the delay really happened. Run side by side, the two jobs take
  // about 7 s in total rather than 14 s.
  EXPECT_GE(t.elapsed(), 6500);
}

// The runner works in the background and reports through Finished, whose second argument is the
// aborted flag.
TEST(NetFtp, AbortEndsARunningTestAtOnce) {
  LoopbackServer server("silent", {});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  TNetTestRunner runner;
  bool finished = false, aborted = false;
  QObject::connect(&runner, &TNetTestRunner::Finished, [&](bool, bool a, const QString&) {
    finished = true;
    aborted = a;
  });
  ASSERT_TRUE(runner.Start(FtpJob(Ftp(server.Port(), "lab", "x"))));
  // A second Start is refused while a job is still running.
  EXPECT_FALSE(runner.Start(FtpJob(Ftp(server.Port(), "lab", "x"))));  // one at a time
  // Waits 300 ms while processing events, so the job is blocked on the silent server before the
  // abort.
  QTest::qWait(300);
  QElapsedTimer t;
  t.start();
  // AbortAndWait must return within 2 s, far inside the 10 s reply time-out, and Finished must
  // already have been delivered with the aborted flag set.
  runner.AbortAndWait();
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(aborted);
  EXPECT_FALSE(runner.Running());
}

// One certificate serves the whole suite: it is created before the first test and deleted after
// the last. Each test gets its own folder, where the SMTP server writes what it received.
class NetMail : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { cert = new testsupport::TestCertificate; }
  static void TearDownTestSuite() {
    delete cert;
    cert = nullptr;
  }
  static testsupport::TestCertificate* cert;

  TMailSettings Mail(int port) {
    TMailSettings s;
    s.host = "127.0.0.1";
    s.port = QString::number(port);
    s.address = "orders@lab.example";
    return s;
  }
  NetRun Send(const TMailSettings& s, const QString& caFile, QString subject = "Test message") {
    EXPECT_TRUE(CheckMailSettings(s).ok());
    TNetJob job;
    QString why;
    EXPECT_TRUE(PrepareMailJob(s, caFile, BuildTestMessage("OfferDesk", s.address, subject, "Body line"), job, &why))
        << why.toStdString();
    return RunJob(job);
  }
  // Returns empty when the file is missing, which the tests use to show that nothing was
  // delivered.
  QByteArray Captured() {
    QFile f(out.path() + "/mail.txt");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString OutFile() { return out.path() + "/mail.txt"; }
  QTemporaryDir out;
};
testsupport::TestCertificate* NetMail::cert = nullptr;

TEST_F(NetMail, PlainMessageArrivesWithItsHeadersAndBody) {
  LoopbackServer server("smtp", {OutFile()});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  const QString subject = QString::fromUtf8("Zamówienie – test");
  NetRun r = Send(Mail(server.Port()), QString(), subject);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // The stages must be exactly Connected, Sending and Sent, in that order.
  EXPECT_EQ(r.stages, (QList<TNetStage>{TNetStage::Connected, TNetStage::Sending, TNetStage::Sent}));
  const QByteArray got = Captured();
  // The envelope lines are the server's own record and end in LF, while the message headers end in
  // CR LF.
  EXPECT_TRUE(got.contains("MAIL FROM: orders@lab.example\n"));
  EXPECT_TRUE(got.contains("RCPT TO: orders@lab.example\n"));
  EXPECT_TRUE(got.contains("TLS: no\n"));
  EXPECT_TRUE(got.contains("\r\nFrom: \"OfferDesk\" <orders@lab.example>\r\n")) << got.constData();
  EXPECT_TRUE(got.contains("\r\nTo: <orders@lab.example>\r\n"));
  // The Subject is compared with EncodeHeaderText's output, tying the sent header to the encoding
  // tested above.
  EXPECT_TRUE(got.contains("\r\nSubject: " + EncodeHeaderText(subject) + "\r\n"));
  EXPECT_TRUE(got.contains("\r\nContent-Type: text/plain; charset=UTF-8\r\n"));
  // The body starts after the first blank line; once trimmed and Base64-decoded it must equal
  // "Body line\r\n".
  const qsizetype body = got.indexOf("\r\n\r\n");
  ASSERT_GT(body, 0);
  EXPECT_EQ(QByteArray::fromBase64(got.mid(body + 4).trimmed()), QByteArray("Body line\r\n"));
}

TEST_F(NetMail, TlsWhenTickedIsRequiredAndTheCertificateChecked) {
  ASSERT_TRUE(cert->ok);
  LoopbackServer plain("smtp", {OutFile()});
  // The TLS server takes the certificate, its key and the login it accepts.
  LoopbackServer tls("smtp", {OutFile(), "--tls", cert->cert, cert->key, "--auth", "lab", "Haslo-987"});
  ASSERT_GT(plain.Port(), 0) << plain.Error().toStdString();
  ASSERT_GT(tls.Port(), 0) << tls.Error().toStdString();

  TMailSettings s = Mail(tls.Port());
  s.tls = true;
  s.sslMethod = 1;
  s.user = "lab";
  s.password = "Haslo-987";
  // Trusted through the CA file setting: the message goes over TLS with the login.
  NetRun ok = Send(s, cert->cert);
  ASSERT_TRUE(ok.ok) << ok.error.toStdString() << ok.lines.join("\n").toStdString();
  EXPECT_TRUE(Captured().contains("TLS: yes\n"));
  EXPECT_TRUE(ok.lines.filter("Haslo-987").isEmpty());
  // The PLAIN credential string, a NUL, "lab", a NUL and "Haslo-987", is 14 bytes; its Base64 form
  // must not appear in the lines.
  EXPECT_TRUE(ok.lines.filter(QByteArray("\0lab\0Haslo-987", 14).toBase64()).isEmpty());
  EXPECT_TRUE(ok.lines.filter(QRegularExpression("^(AUTH|MAIL FROM|RCPT TO)")).isEmpty());
  // The capture file is removed so that the next check starts from an empty capture.
  QFile::remove(OutFile());

  // The same certificate without the CA file: refused, nothing sent.
  NetRun untrusted = Send(s, QString());
  EXPECT_FALSE(untrusted.ok);
  EXPECT_TRUE(untrusted.error.contains("certificate", Qt::CaseInsensitive)) << untrusted.error.toStdString();
  EXPECT_TRUE(Captured().isEmpty());

  // TLSv1 (1.0 or newer) connects as well.
  s.sslMethod = 3;
  // The same login over TLS with method index 3.
  EXPECT_TRUE(Send(s, cert->cert).ok);
  QFile::remove(OutFile());

  // A server without STARTTLS: no plain fallback, on every test.
  TMailSettings p = Mail(plain.Port());
  p.tls = true;
  p.sslMethod = 1;
  // Two rounds, with a plain test between them, so a refusal is also checked after a plain
  // success.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(Send(p, cert->cert).ok) << i;
    EXPECT_TRUE(Captured().isEmpty()) << i;
    p.tls = false;
    EXPECT_TRUE(Send(p, QString()).ok) << i;  // a plain test in between changes nothing
    QFile::remove(OutFile());
    p.tls = true;
  }

  // An unreadable CA file fails before connecting.
  TNetJob job;
  QString why;
  // The message text "x" does not matter: the job fails at preparation, and the reason names the
  // missing file.
  EXPECT_FALSE(PrepareMailJob(s, out.path() + "/none.pem", "x", job, &why));
  EXPECT_TRUE(why.contains("none.pem"));
}

}  // namespace

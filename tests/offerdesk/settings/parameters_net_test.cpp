// The FTP and e-mail pages of the parameters dialog: profile files and the
// connection tests as the user runs them, with the program's own texts.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Unit_funpublic.h"
#include "offerdesk/od_fixture.h"
#include "offerdesk/settings/Unit_parameters.h"
#include "offerdesk/settings/profilefile.h"
#include "platform/text/textfile.h"
#include "support/netservers.h"
#include "support/testdb.h"

using offerdesk::Form_Parameters;
using testsupport::LoopbackServer;

namespace {

// Copies the program's own language file so that Text(n) returns the texts the user sees. The
// dialog is never shown here unless a test opens it itself, and handlers are called directly on f.
class NetPages : public odtest::OfferDeskTest {
 protected:
  void SetUp() override {
    OfferDeskTest::SetUp();
    odtest::WriteAll(programDir.path() + "/Lang/OfferDesk.lang",
                     odtest::ReadAll(VANTOR_SOURCE_DIR "/resources/Lang/OfferDesk.lang"));
    offerdesk::CreateForms();
    common::FunPublic->LoadLanguage();
    f = Form_Parameters;
  }
  QString Text(int n) { return common::FunPublic->LangText(n); }
  QStringList Log(QWidget* memo) { return static_cast<QPlainTextEdit*>(memo)->toPlainText().split('\n'); }
  // Polls every 20 ms for up to 40 seconds. QTest::qWait keeps the event loop running, so the test
  // and its sockets can make progress meanwhile.
  void WaitForTest() {
    QElapsedTimer t;
    t.start();
    while (f->TestRunning() && t.elapsed() < 40000) QTest::qWait(20);
    ASSERT_FALSE(f->TestRunning());
  }
  // setChecked does not emit clicked, so the handler CheckBox1Click is called by hand to enable
  // the FTP fields. A port of 0 leaves the port field empty.
  void UseFtp(int port, const QString& user, const QString& pass) {
    f->CheckBox1->setChecked(true);
    f->CheckBox1Click();
    f->AdvEdit12->setText("127.0.0.1");
    f->AdvEdit13->setText(port ? QString::number(port) : QString());
    f->AdvEdit14->setText(user);
    f->AdvMaskEdit1->setText(pass);
  }
  QString Path(const char* name) { return files.path() + "/" + name; }

  offerdesk::TForm_Parameters* f = nullptr;
  QTemporaryDir files;
};

// dialogs->saveAnswers holds the two paths in the order the two saves ask for them. The profile
// has a UTF-8 byte-order mark and CRLF line ends, in the order host, port, user, pass, pasv, dir.
// A line is left out when its value is empty or, for pass, when saving the password is not ticked.
TEST_F(NetPages, FtpProfileKeepsThePasswordOnlyWhenAsked) {
  f->AdvEdit12->setText("ftp.lab.pl");
  f->AdvEdit13->setText("21");
  f->AdvEdit14->clear();  // an empty value has no line
  f->AdvMaskEdit1->setText("tajne");
  f->CheckBox3->setChecked(true);
  f->AdvEdit15->setText("zlecenia");
  dialogs->saveAnswers = {Path("a.ftp"), Path("b.ftp")};
  f->btnFtpZapiszClick();
  EXPECT_EQ(odtest::ReadAll(Path("a.ftp")), QByteArray("\xEF\xBB\xBFhost=ftp.lab.pl\r\nport=21\r\npasv=1\r\ndir=zlecenia\r\n"));
  f->cbFtpSavePassword->setChecked(true);
  f->btnFtpZapiszClick();
  EXPECT_EQ(odtest::ReadAll(Path("b.ftp")),
            QByteArray("\xEF\xBB\xBFhost=ftp.lab.pl\r\nport=21\r\npass=tajne\r\npasv=1\r\ndir=zlecenia\r\n"));
  // Readable by its owner alone.
  const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther;
  // No group or other permission bits may be set, so only the owner can read the saved password.
  EXPECT_EQ(QFile::permissions(Path("b.ftp")) & others, QFile::Permissions());
  EXPECT_TRUE(QFile::permissions(Path("b.ftp")) & QFile::ReadOwner);
  EXPECT_TRUE(MessageTexts().isEmpty());

  // A file of the Windows program: windows-1250, its own letter case, a
  // password with "=" in it; names missing from the file empty their edits.
  odtest::WriteAll(Path("old.ftp"), platform::ToWindows1250(QString::fromUtf8(
                                        "HOST=ftp.stare.pl\r\nuser=Łukasz\r\npass=ab=cd\r\npasv=0\r\nuser=drugi\r\n")));
  // Modified is reset so that only the open itself can set it again.
  f->Modified = false;
  dialogs->openAnswers = {{Path("old.ftp")}};
  f->btnFtpOtworzClick();
  EXPECT_EQ(f->AdvEdit12->text(), "ftp.stare.pl");
  EXPECT_EQ(f->AdvEdit13->text(), "");
  EXPECT_EQ(f->AdvEdit14->text(), QString::fromUtf8("Łukasz"));
  EXPECT_EQ(f->AdvMaskEdit1->text(), "ab=cd");
  EXPECT_FALSE(f->CheckBox3->isChecked());
  EXPECT_EQ(f->AdvEdit15->text(), "");
  EXPECT_TRUE(f->Modified);
}

TEST_F(NetPages, EMailProfileDefaultsAndFileErrors) {
  // This profile has no port line, but on the e-mail page that yields "25" rather than an empty
  // field, which replaces the "587" typed before. The stored sslmethod=2 shows as "SSLv3" in the
  // list.
  odtest::WriteAll(Path("a.smtp"), "\xEF\xBB\xBFhost=smtp.lab.pl\r\nssltls=1\r\nsslmethod=2\r\nemail=zamowienia@lab.pl\r\n");
  f->AdvEdit17->setText("587");
  dialogs->openAnswers = {{Path("a.smtp")}};
  f->btnEMailOtworzClick();
  EXPECT_EQ(f->AdvEdit16->text(), "smtp.lab.pl");
  EXPECT_EQ(f->AdvEdit17->text(), "25");
  EXPECT_TRUE(f->CheckBox5->isChecked());
  EXPECT_EQ(f->ComboBox1->currentText(), "SSLv3");
  EXPECT_EQ(f->AdvEdit19->text(), "zamowienia@lab.pl");

  // Cancelling the file dialog still counts as a change.
  f->Modified = false;
  f->btnEMailOtworzClick();
  EXPECT_TRUE(f->Modified);

  // The password is typed but not saved, since cbEMailSavePassword stays unticked. The empty user
  // field also gives no line.
  f->AdvMaskEdit2->setText("tajne");
  dialogs->saveAnswers = {Path("b.smtp")};
  f->btnEMailZapiszClick();
  EXPECT_EQ(odtest::ReadAll(Path("b.smtp")),
            QByteArray("\xEF\xBB\xBFhost=smtp.lab.pl\r\nport=25\r\nssltls=1\r\nsslmethod=2\r\nemail=zamowienia@lab.pl\r\n"));

  // Read and write errors are shown, nothing is changed.
  dialogs->openAnswers = {{Path("none.smtp")}};
  f->btnEMailOtworzClick();
  dialogs->saveAnswers = {Path("no/such/folder/x.smtp")};
  f->btnEMailZapiszClick();
  // Each error message begins with the action and the quoted path and ends with the system's
  // reason. The open that failed leaves the host field as it was.
  const QStringList shown = MessageTexts();
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(shown[0].startsWith("Cannot read the file \"" + Path("none.smtp") + "\": ")) << shown[0].toStdString();
  EXPECT_TRUE(shown[1].startsWith("Cannot write the file \"" + Path("no/such/folder/x.smtp") + "\": "));
  EXPECT_EQ(f->AdvEdit16->text(), "smtp.lab.pl");
}

TEST_F(NetPages, ProfileReaderTakesEveryWindowsEncoding) {
  const QString text = QString::fromUtf8("host=serwer\r\nuser=Żaneta\r\n");
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"utf-8 bom", "\xEF\xBB\xBF" + text.toUtf8()},
      {"utf-16 bom", platform::EncodeText(text, platform::TextEncoding::Utf16LeBom)},
      {"windows-1250", platform::ToWindows1250(text)},
  };
  // All three encodings must give the same lines. The name lookup ignores letter case, so "USER"
  // finds "user", and a name that is absent gives a null QString.
  for (const auto& c : cases) {
    odtest::WriteAll(Path("p.ftp"), c.bytes);
    QStringList lines;
    QString why;
    ASSERT_TRUE(offerdesk::ReadProfileFile(Path("p.ftp"), lines, &why)) << c.what;
    EXPECT_EQ(offerdesk::ProfileValue(lines, "USER"), QString::fromUtf8("Żaneta")) << c.what;
    EXPECT_EQ(offerdesk::ProfileValue(lines, "pass"), QString()) << c.what;
  }
}

// A control character pasted into a field is refused at Save as OK refuses
// it (text 6019 naming the field), before the file dialog; nothing is written.
TEST_F(NetPages, ProfileSaveRefusesControlCharactersInEveryField) {
  const struct {
    const char* field;
    bool ftp;
    const char* name;
  } cases[] = {
      {"AdvEdit12", true, "FTP Parameters >> Host:"},
      {"AdvEdit13", true, "FTP Parameters >> Port:"},
      {"AdvEdit14", true, "FTP Parameters >> User:"},
      {"AdvMaskEdit1", true, "FTP Parameters >> Pass:"},
      {"AdvEdit15", true, "FTP Parameters >> Dir:"},
      {"AdvEdit16", false, "E-Mail Notifications >> Host:"},
      {"AdvEdit17", false, "E-Mail Notifications >> Port:"},
      {"AdvEdit18", false, "E-Mail Notifications >> User:"},
      {"AdvMaskEdit2", false, "E-Mail Notifications >> Pass:"},
      {"AdvEdit19", false, "E-Mail Notifications >> E-mail address:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Every field is first set to a harmless "21", so in each case only the one field under test
    // holds control characters. Both save-password boxes are ticked so that the password fields
    // are checked too.
    for (QLineEdit* e : {f->AdvEdit12, f->AdvEdit13, f->AdvEdit14, f->AdvMaskEdit1, f->AdvEdit15, f->AdvEdit16,
                         f->AdvEdit17, f->AdvEdit18, f->AdvMaskEdit2, f->AdvEdit19})
      e->setText("21");
    f->cbFtpSavePassword->setChecked(true);
    f->cbEMailSavePassword->setChecked(true);
    f->findChild<QLineEdit*>(c.field)->setText("/in\r\npass=b");  // pasted
    const QString path = Path(c.ftp ? "x.ftp" : "x.smtp");
    dialogs->calls.clear();
    dialogs->saveAnswers = {path};
    if (c.ftp) f->btnFtpZapiszClick();
    else f->btnEMailZapiszClick();
    EXPECT_EQ(MessageTexts(), QStringList{platform::Format(Text(6019), QString::fromLatin1(c.name))});
    // The refusal comes before the file dialog, so the stub records no save call and no file
    // appears.
    EXPECT_EQ(dialogs->Count("save"), 0);
    EXPECT_FALSE(QFile::exists(path));
  }
  // A password that is not saved does not count.
  f->AdvMaskEdit1->setText("a\r\nb");
  f->AdvEdit15->setText("zlecenia");
  f->cbFtpSavePassword->setChecked(false);
  dialogs->calls.clear();
  dialogs->saveAnswers = {Path("y.ftp")};
  f->btnFtpZapiszClick();
  EXPECT_TRUE(MessageTexts().isEmpty());
  EXPECT_EQ(odtest::ReadAll(Path("y.ftp")), QByteArray("\xEF\xBB\xBFhost=21\r\nport=21\r\nuser=21\r\npasv=0\r\ndir=zlecenia\r\n"));
}

// Each line of a profile gives one name at most, whatever its value holds;
// the writer never lets a value end its line.
TEST_F(NetPages, ProfileLinesAreOneNameEach) {
  // Only CR and LF split lines here. Tab, VT, FF, US and U+0085 stay inside the values. The fourth
  // line, "pass" without "=", gives an empty value, and four lines are counted in all.
  odtest::WriteAll(Path("odd.ftp"), QByteArray("\xEF\xBB\xBF"
                                               "dir=/in\tx\x0bpass=b\x0c\x1fuser=c\r\n"
                                               "user=a=pass=b\r\n"
                                               "host=h\xC2\x85pass=d\r\n"  // U+0085, a line end to some readers
                                               "pass\r\n"));
  QStringList lines;
  ASSERT_TRUE(offerdesk::ReadProfileFile(Path("odd.ftp"), lines, nullptr));
  EXPECT_EQ(lines.size(), 4);
  EXPECT_EQ(offerdesk::ProfileValue(lines, "dir"), "/in\tx\x0bpass=b\x0c\x1fuser=c");
  EXPECT_EQ(offerdesk::ProfileValue(lines, "user"), "a=pass=b");
  EXPECT_EQ(offerdesk::ProfileValue(lines, "host"), "h" + QString(QChar(0x85)) + "pass=d");
  EXPECT_EQ(offerdesk::ProfileValue(lines, "pass"), "");

  const struct {
    const char* what;
    QString value;
  } refused[] = {{"CR LF", "/in\r\npass=b"}, {"LF", "/in\npass=b"}, {"CR", "/in\rpass=b"}, {"tab", "a\tb"}};
  // The writer refuses CR, LF and tab in any value. It names the field in quotes in its reason and
  // creates no file, so a half-written profile never appears.
  for (const auto& c : refused) {
    QString why;
    EXPECT_FALSE(offerdesk::WriteProfileFile(Path("w.ftp"), {{"host", "h"}, {"dir", c.value}}, false, &why)) << c.what;
    EXPECT_TRUE(why.contains("\"dir\"")) << c.what << why.toStdString();
    EXPECT_FALSE(QFile::exists(Path("w.ftp"))) << c.what;
  }
}

TEST_F(NetPages, FtpTestLogsTheServerAndTheOutcome) {
  QTemporaryDir home;
  // The loopback FTP server accepts user "lab" with this password and serves the temporary folder.
  // A port of 0 or less means it did not start, and Error() says why.
  LoopbackServer server("ftp", {"lab", "Sekret-123", home.path()});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  // The FTP log frames its body with 39 hyphens, while the e-mail log uses 19.
  const QString hyphens(39, '-');

  UseFtp(server.Port(), "lab", "Sekret-123");
  f->btnFtpTest->trigger();
  // While a test runs, both test actions are disabled, so the two tests cannot overlap.
  EXPECT_FALSE(f->btnFtpTest->isEnabled());  // no second test while one runs
  EXPECT_FALSE(f->btnEMailTest->isEnabled());
  WaitForTest();
  QStringList log = Log(f->Memo1);
  EXPECT_EQ(log.mid(0, 2), (QStringList{Text(6003), hyphens}));
  EXPECT_EQ(log.mid(log.size() - 3), (QStringList{hyphens, Text(6004), Text(6005)}));
  // Exactly one "230 " reply means the login succeeded once. The password must appear nowhere in
  // the log.
  EXPECT_EQ(log.filter(QRegularExpression("^230 ")).size(), 1) << log.join('\n').toStdString();
  EXPECT_TRUE(log.filter("Sekret").isEmpty());
  EXPECT_TRUE(f->btnFtpTest->isEnabled());
  EXPECT_EQ(dialogs->Count("beep"), 0);

  // A wrong password ends the log with text 6006 instead of 6005 and makes the stub record one
  // beep. A successful test records none.
  f->AdvMaskEdit1->setText("zle-haslo");
  f->btnFtpTest->trigger();
  WaitForTest();
  log = Log(f->Memo1);
  EXPECT_EQ(log.mid(log.size() - 3), (QStringList{hyphens, Text(6004), Text(6006)}));
  EXPECT_TRUE(log.filter("zle-haslo").isEmpty());
  EXPECT_EQ(dialogs->Count("beep"), 1);

  // Settings that cannot be tested fail at once with our reason.
  f->AdvEdit13->clear();
  f->btnFtpTest->trigger();
  EXPECT_FALSE(f->TestRunning());
  EXPECT_EQ(Log(f->Memo1), (QStringList{Text(6003), hyphens, Text(6022), hyphens, Text(6004), Text(6006)}));

  // Without "Use FTP server" nothing of the group can start.
  f->CheckBox1->setChecked(false);
  f->CheckBox1Click();
  for (QAction* a : {f->btnFtpOtworz, f->btnFtpZapisz, f->btnFtpTest}) EXPECT_FALSE(a->isEnabled());
}

TEST_F(NetPages, EMailTestSendsTheMessageToTheNotificationAddress) {
  QTemporaryDir out;
  LoopbackServer server("smtp", {out.path() + "/mail.txt"});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  f->CheckBox4->setChecked(true);
  f->CheckBox4Click();
  f->AdvEdit16->setText("127.0.0.1");
  f->AdvEdit17->setText(QString::number(server.Port()));
  f->AdvEdit19->setText("zamowienia@lab.example");
  f->btnEMailTest->trigger();
  WaitForTest();
  const QStringList log = Log(f->Memo2);
  const QString hyphens(19, '-');
  // The fixed lines in their order, the server's replies among them.
  QStringList fixed;
  // Server replies ("250 ", "250-") and the connection lines vary from run to run, so they are
  // dropped. Only the program's own fixed texts are compared, in their order.
  for (const QString& l : log)
    if (!QRegularExpression("^\\d{3}[ -]|^Trying |^Connected to ").match(l).hasMatch()) fixed << l;
  EXPECT_EQ(fixed, (QStringList{Text(6010), hyphens, Text(6011), Text(6012), Text(6013), Text(6014), hyphens,
                                Text(6015)}))
      << log.join('\n').toStdString();
  // The server's mail file shows the envelope recipient, the subject from text 6008, the recipient
  // header and a base64 body after the blank line that ends the headers. That body decodes to text
  // that starts with text 6009.
  const QByteArray mail = odtest::ReadAll(out.path() + "/mail.txt");
  EXPECT_TRUE(mail.contains("RCPT TO: zamowienia@lab.example\n"));
  EXPECT_TRUE(mail.contains("\r\nSubject: " + Text(6008).toUtf8() + "\r\n")) << mail.constData();
  EXPECT_TRUE(mail.contains(" <zamowienia@lab.example>\r\n"));
  EXPECT_TRUE(QByteArray::fromBase64(mail.mid(mail.indexOf("\r\n\r\n") + 4)).startsWith(Text(6009).toUtf8()));

  // TLS ticked with the stored default method (SSLv2) fails with our reason.
  f->CheckBox5->setChecked(true);
  // List index 0 is the stored default method, SSLv2. With TLS ticked, the test refuses it with
  // text 6025, naming the method.
  f->ComboBox1->setCurrentIndex(0);
  f->btnEMailTest->trigger();
  EXPECT_TRUE(Log(f->Memo2).contains(platform::Format(Text(6025), QString("SSLv2"))));
}

// A certificate the test does not trust fails the test; the reason the
// library gives stands once in the log, not as its note and again as the error.
TEST_F(NetPages, AnUntrustedCertificateIsLoggedOnce) {
  testsupport::TestCertificate cert;
  ASSERT_TRUE(cert.ok);
  QTemporaryDir out;
  // The server offers TLS with a certificate made for this test. The method at list index 1 is
  // chosen so the handshake is attempted at all.
  LoopbackServer server("smtp", {out.path() + "/mail.txt", "--tls", cert.cert, cert.key});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  f->CheckBox4->setChecked(true);
  f->CheckBox4Click();
  f->AdvEdit16->setText("127.0.0.1");
  f->AdvEdit17->setText(QString::number(server.Port()));
  f->AdvEdit19->setText("zamowienia@lab.example");
  f->CheckBox5->setChecked(true);
  f->CheckBox5Click();
  f->ComboBox1->setCurrentIndex(1);
  f->btnEMailTest->trigger();
  WaitForTest();
  const QStringList log = Log(f->Memo2);
  EXPECT_EQ(log.last(), Text(6016));
  // Counting every line that mentions "certificate" in any letter case checks that the library's
  // reason appears exactly once.
  EXPECT_EQ(log.filter("certificate", Qt::CaseInsensitive).size(), 1) << log.join('\n').toStdString();
}

TEST_F(NetPages, ClosingTheDialogStopsARunningTest) {
  // Close ends with the dialog's save question and its work on the parameters, so the dialog gets
  // a transaction. mrNo answers that question, because UseFtp changed the fields.
  testsupport::TestConnection conn;
  Form_Parameters->SetTransaction(&conn.tr);
  LoopbackServer server("silent", {});
  ASSERT_GT(server.Port(), 0) << server.Error().toStdString();
  dialogs->messageAnswers = {platform::mrNo};
  qint64 closing = -1;
  QTimer::singleShot(0, [&] {
    UseFtp(server.Port(), "lab", "x");
    f->btnFtpTest->trigger();
    // After 300 ms the test must still be waiting on this server. Close then has to stop it and
    // return within 3 seconds.
    QTest::qWait(300);
    EXPECT_TRUE(f->TestRunning());
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(f->Close());
    closing = t.elapsed();
  });
  f->ShowModal();
  EXPECT_GE(closing, 0);
  EXPECT_LT(closing, 3000);
  EXPECT_FALSE(f->TestRunning());
  const QStringList log = Log(f->Memo1);
  // A stopped test logs text 6027 and then the usual failure frame. Unlike a failed test, it makes
  // no beep.
  EXPECT_EQ(log.mid(log.size() - 4), (QStringList{Text(6027), QString(39, '-'), Text(6004), Text(6006)}));
  EXPECT_EQ(dialogs->Count("beep"), 0);
}

TEST_F(NetPages, MethodListFollowsTheTlsBoxAfterTheShow) {
  testsupport::TestConnection conn;
  // ssltls=1 is stored while e-mail sending stays off. The show must still apply the TLS box's
  // rule to the method list.
  conn.tr.ExecuteImmediate("insert into PARAMETRY (SEKCJA, NAZWA, WARTOSC) values ('email', 'ssltls', '1')");
  conn.tr.CommitRetaining();
  Form_Parameters->SetTransaction(&conn.tr);
  QTimer::singleShot(0, [&] {
    EXPECT_FALSE(f->CheckBox4->isChecked());
    EXPECT_FALSE(f->btnEMailTest->isEnabled());
    // The show ends with the TLS box's rule (the list's own state; its
    // disabled group still keeps it out of reach).
    EXPECT_TRUE(f->ComboBox1->isEnabledTo(f->GroupBox4));
    // Each click on CheckBox4 turns the method list and the open action on or off together, first
    // on, then off.
    for (bool want : {true, false}) {
      f->CheckBox4->click();
      EXPECT_EQ(f->ComboBox1->isEnabledTo(f->GroupBox4), want);
      EXPECT_EQ(f->btnEMailOtworz->isEnabled(), want);
    }
    f->btnAnuluj->click();
  });
  f->ShowModal();
}

TEST_F(NetPages, LinksOpenWebFtpAndMailButNothingElse) {
  const struct {
    const char* text;
    bool opened;
  } cases[] = {{"ftp://ftp.lab.pl/motywy", true},
               {"https://lab.pl/ramki", true},
               {"mailto:biuro@lab.pl", true},
               {"/usr/bin/xterm", false},
               {"file:///etc/passwd", false},
               {"smb://serwer/udzial", false}};
  for (const auto& c : cases) {
    dialogs->calls.clear();
    // OpenLink passes every text to the stub's url call. What is checked is whether that call
    // would pass IsSafeUrl, with ftp allowed only when the call's arguments mention it. Web, ftp
    // and mailto links pass, while a local program, a file URL and an smb share do not.
    f->OpenLink(c.text);
    ASSERT_EQ(dialogs->Count("url"), 1) << c.text;
    const auto call = dialogs->Of("url").first();
    EXPECT_EQ(platform::IsSafeUrl(QUrl(call.text), call.args.contains("ftp")), c.opened) << c.text;
  }
  // Other callers keep refusing ftp.
  EXPECT_FALSE(platform::IsSafeUrl(QUrl("ftp://ftp.lab.pl/")));
}

}  // namespace

// Ending a program from outside inside one process: a real signal closes
// open modal dialogs (answered negatively) and then the main form through
// its close handler; the Firebird client neither takes the signals over
// nor shuts the connections down behind the program's back.
#include <gtest/gtest.h>
#include <ibase.h>
#include <signal.h>

#include <QApplication>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/db/fbdb.h"
#include "platform/ui/form.h"
#include "platform/ui/termination.h"
#include "support/testdb.h"

namespace {

class MainForm : public platform::TForm {
 public:
  MainForm() : TForm("Form1", 1000) {}
  int closes = 0;
  bool refuse = false;

 protected:
  void FormCloseQuery(bool& canClose) override { canClose = !refuse; }
  void FormClose() override { ++closes; }
};

class Dialog : public platform::TForm {
 public:
  Dialog() : TForm("Form_Dialog", 2000) {}
  int closes = 0;

 protected:
  void FormClose() override { ++closes; }
};

struct Recorded {
  QList<int> reasons;
};

// As a program started from a terminal has them (a test runner may pass
// some on as ignored, which the handling would keep).
void InstallFromDefaults() {
  for (int s : {SIGTERM, SIGINT, SIGHUP}) signal(s, SIG_DFL);
  platform::InstallTerminationSignals();
  platform::ResetTerminationState();
}

// Runs the event loop until the program's close ended it (or a time limit).
int RunLoop(int limitMs) {
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  limit.start(limitMs);
  return QApplication::exec();
}

TEST(Termination, ASignalClosesTheOpenDialogsThenTheMainFormThroughItsCloseHandler) {
  InstallFromDefaults();
  for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signo);
    platform::ResetTerminationState();
    MainForm main;
    platform::Application().AddForm(&main);
    Dialog dialog;
    main.show();
    int dialogResult = -1, boxAnswer = -1, laterDialog = -1;
    QTimer::singleShot(0, [&] {
      dialogResult = dialog.ShowModal();
      // What the code after the dialog asks is answered without showing.
      boxAnswer = platform::Dialogs().MessageBox(nullptr, "Save the changes?", "Editor",
                                                 platform::MsgType::Confirmation,
                                                 platform::mbYes | platform::mbNo | platform::mbCancel, platform::mbYes);
      laterDialog = dialog.ShowModal();
    });
    // The signal arrives while a message box is open over the modal dialog.
    QTimer::singleShot(50, [&] {
      QTimer::singleShot(100, [signo] { raise(signo); });
      platform::Dialogs().MessageBox(nullptr, "Working", "Dialog", platform::MsgType::Information, platform::mbOK,
                                     platform::mbOK);
    });
    EXPECT_EQ(RunLoop(10000), 0) << "the close ends the event loop";
    EXPECT_EQ(dialogResult, platform::mrCancel);
    EXPECT_EQ(dialog.closes, 1) << "the dialog closed through its own close handler";
    EXPECT_EQ(boxAnswer, platform::mrNo);
    EXPECT_EQ(laterDialog, platform::mrCancel);
    EXPECT_EQ(main.closes, 1);
    EXPECT_FALSE(main.isVisible());
    platform::Application().RemoveForm(&main);
  }
}

TEST(Termination, AMainFormThatKeepsRefusingIsClosedWithoutAskingAfterAGrace) {
  InstallFromDefaults();
  MainForm main;
  main.refuse = true;
  platform::Application().AddForm(&main);
  main.show();
  QTimer::singleShot(20, [] { raise(SIGTERM); });
  EXPECT_EQ(RunLoop(15000), 0);
  EXPECT_EQ(main.closes, 1);
  platform::Application().RemoveForm(&main);
}

TEST(Termination, TheFirebirdClientNeitherKeepsTheSignalsNorShutsTheConnectionsDown) {
  InstallFromDefaults();
  struct sigaction ours = {};
  sigaction(SIGTERM, nullptr, &ours);
  Recorded rec;
  platform::SetTerminationAction([&](int why) { rec.reasons << why; });

  testsupport::TestConnection c;  // the client installs its handlers here
  for (int signo : {SIGTERM, SIGINT}) {
    struct sigaction now = {};
    sigaction(signo, nullptr, &now);
    EXPECT_EQ(reinterpret_cast<void*>(now.sa_handler), reinterpret_cast<void*>(ours.sa_handler)) << signo;
  }

  // The client's own shutdown for a signal turns into the program's close
  // and leaves the connection to it.
  EXPECT_NE(fb_shutdown(0, fb_shutrsn_signal), 0) << "the client's shutdown must be refused";
  for (int i = 0; i < 100 && rec.reasons.isEmpty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(rec.reasons, QList<int>{0});
  EXPECT_NO_THROW(c.tr.ExecuteImmediate("insert into KATEGORIE (ID, NAZWA) values (1, 'still connected')"));
  EXPECT_NO_THROW(c.tr.CommitRetaining());
  platform::SetTerminationAction(platform::CloseApplicationOrderly);
}

}  // namespace

/*
 * Checks the form layer on a fixture form that owns a button, an action and a frame with a button
 * of its own. The tests check which of these the form's registry lists and finds, how a modal
 * result interacts with the close query, and how Application finds forms and sends exceptions
 * thrown in queued callbacks to its error policy. A scripted dialog service is installed in place
 * of the real one; the test queues its answers, reads back the calls it recorded, and then puts
 * the previous service back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/form.h"

using namespace platform;

namespace {

// A frame named Frame1 that holds InnerButton; it shows that a frame keeps its own components
// apart from the form's.
class FixtureFrame : public TFrame {
  Q_OBJECT
 public:
  explicit FixtureFrame(QWidget* parent) : TFrame(QStringLiteral("Frame1"), parent) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("InnerButton"));
  }
};

// The form is named Form_Fixture with tag 42; allowClose lets a test steer the close query, and
// closes counts the closes that went through.
class FixtureForm : public TForm {
  Q_OBJECT
 public:
  FixtureForm() : TForm(QStringLiteral("Form_Fixture"), 42) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("btnOK"));
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("aOk"));
    new FixtureFrame(this);
  }
  bool allowClose = true;
  int closes = 0;

 protected:
  // Leaving canClose false keeps the form open.
  void FormCloseQuery(bool& canClose) override { canClose = allowClose; }
  void FormClose() override { ++closes; }
};

}  // namespace

TEST(Form, RegistryListsOwnComponentsButDoesNotEnterFrames) {
  FixtureForm f;
  QStringList names;
  for (QObject* o : f.Components()) names << o->objectName();
  // Components come back in creation order, and the frame's InnerButton is not among them.
  EXPECT_EQ(names, (QStringList{"btnOK", "aOk", "Frame1"}));
  EXPECT_EQ(f.FindComponent("BTNOK")->objectName(), QString("btnOK"));
  EXPECT_EQ(f.FindComponent("InnerButton"), nullptr);
  ASSERT_EQ(f.Frames().size(), 1);
  EXPECT_EQ(f.Frames()[0]->ClassName(), QString("FixtureFrame"));
  // The frame's own lookup finds its button, and it too ignores case.
  EXPECT_NE(f.Frames()[0]->FindComponent("innerbutton"), nullptr);
  EXPECT_EQ(f.Tag(), 42);
}

TEST(Form, ModalResultClosesOnlyWhenTheCloseQueryAllows) {
  FixtureForm f;
  f.allowClose = false;
  // A zero-delay timer runs once ShowModal has entered its loop, so the lambda acts on the shown
  // form.
  QTimer::singleShot(0, [&] {
    f.SetModalResult(mrOk);  // refused by the close query: stays open
    EXPECT_TRUE(f.isVisible());
    f.allowClose = true;
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_FALSE(f.isVisible());
  // Only the allowed close reaches FormClose, so the refused first attempt adds nothing.
  EXPECT_EQ(f.closes, 1);
}

TEST(Application, FindsFormsWithoutRegardToCaseAndAppliesThePolicy) {
  FixtureForm f;
  // Clearing first leaves f as the only registered form, which MainForm then returns.
  Application().Clear();
  Application().AddForm(&f);
  EXPECT_EQ(Application().FindForm("form_fixture"), &f);
  EXPECT_EQ(Application().MainForm(), &f);
  QStringList seen;
  Application().SetErrorPolicy([&](const QString& m) { seen << m; });
  // The exception leaves a timer callback inside the event loop; the policy receives its message
  // instead.
  QTimer::singleShot(0, [] { throw Error(QStringLiteral("boom")); });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, QStringList{"boom"});
  // Resetting the policy and the registry keeps later tests from seeing this state.
  Application().SetErrorPolicy(nullptr);
  Application().Clear();
}

TEST(Dialogs, ScriptedServiceRecordsAndAnswers) {
  auto* s = new ScriptedDialogs;
  auto old = SetDialogService(std::unique_ptr<DialogService>(s));
  // Only one answer is queued: the first call gets mrYes, and the second gets mrNo, the default
  // button it passed.
  s->messageAnswers << mrYes;
  EXPECT_EQ(MessageDlg("Sure?", MsgType::Confirmation, mbYes | mbNo, mbNo), mrYes);
  EXPECT_EQ(MessageDlg("Again?", MsgType::Confirmation, mbYes | mbNo, mbNo), mrNo);
  ASSERT_EQ(s->Count("message"), 2);
  EXPECT_EQ(s->Of("message")[0].defaultButton, unsigned(mbNo));
  // The scripted service refuses the file URL and accepts the https one.
  EXPECT_FALSE(Dialogs().OpenUrl(QUrl("file:///etc/passwd")));
  EXPECT_TRUE(Dialogs().OpenUrl(QUrl("https://example.org/")));
  SetDialogService(std::move(old));
}

#include "form_test.moc"

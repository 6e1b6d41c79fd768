/*
 * Exercises the form layer: component registries that stop at frames, modal results gated by the
 * close query, placement each time a form is shown, border settings turned into window hints, the
 * shared application registry with its error policy, and the scripted dialog service. FixtureForm
 * builds a small tree of components whose names and order the first test checks, and it counts its
 * close-handler calls. Tests that register forms in Application() clear it before and after,
 * because that registry is shared by every test in the process.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

using namespace platform;

namespace {

// A frame holding one button, so the tests can check that a form's lookups stop at the frame while
// the frame's own lookups find the button.
class FixtureFrame : public TFrame {
  Q_OBJECT
 public:
  explicit FixtureFrame(QWidget* parent) : TFrame(QStringLiteral("Frame1"), parent) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("InnerButton"));
  }
};

class FixtureForm : public TForm {
  Q_OBJECT
 public:
  // The children are made in the order button, action, frame, and this is the order Components()
  // is expected to list them in.
  FixtureForm() : TForm(QStringLiteral("Form_Fixture"), 42) {
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("btnOK"));
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("aOk"));
    new FixtureFrame(this);
  }
  // FormCloseQuery reads allowClose. The counter closes shows that a refused close never reached
  // FormClose.
  bool allowClose = true;
  int closes = 0;

 protected:
  void FormCloseQuery(bool& canClose) override { canClose = allowClose; }
  void FormClose() override { ++closes; }
};

}  // namespace

TEST(Form, RegistryListsOwnComponentsButDoesNotEnterFrames) {
  FixtureForm f;
  QStringList names;
  for (QObject* o : f.Components()) names << o->objectName();
  EXPECT_EQ(names, (QStringList{"btnOK", "aOk", "Frame1"}));
  // The lookup ignores case: "BTNOK" finds "btnOK". "InnerButton" is not found because it belongs
  // to the frame.
  EXPECT_EQ(f.FindComponent("BTNOK")->objectName(), QString("btnOK"));
  EXPECT_EQ(f.FindComponent("InnerButton"), nullptr);
  ASSERT_EQ(f.Frames().size(), 1);
  EXPECT_EQ(f.Frames()[0]->ClassName(), QString("FixtureFrame"));
  // The frame's own lookup finds the inner button, also with the name in lower case.
  EXPECT_NE(f.Frames()[0]->FindComponent("innerbutton"), nullptr);
  EXPECT_EQ(f.Tag(), 42);
}

TEST(Form, ModalResultClosesOnlyWhenTheCloseQueryAllows) {
  FixtureForm f;
  f.allowClose = false;
  // This runs once ShowModal's loop is running. The first SetModalResult is refused, so the form
  // stays visible; the second closes it, and mrOk becomes ShowModal's return value.
  QTimer::singleShot(0, [&] {
    f.SetModalResult(mrOk);  // refused by the close query: stays open
    EXPECT_TRUE(f.isVisible());
    f.allowClose = true;
    f.SetModalResult(mrOk);
  });
  EXPECT_EQ(f.ShowModal(), mrOk);
  EXPECT_FALSE(f.isVisible());
  // One call only: the refused attempt did not run FormClose.
  EXPECT_EQ(f.closes, 1);
}

// Forms open where their position kind puts them, every time they are shown.
TEST(Form, OpensCentredOnTheScreenOrTheMainForm) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  FixtureForm main;
  main.setGeometry(area.x() + 10, area.y() + 20, 400, 300);
  // With the registry cleared, the form added first becomes the main form, and MainFormCenter
  // centres on it.
  Application().Clear();
  Application().AddForm(&main);

  // Centres the window's frame in `around`, halves truncated.
  auto centred = [](const QRect& around, const QSize& frame) {
    // For example, a 400-wide area and a 211-wide frame give an x offset of 94, because
    // (400-211)/2 = 94.5 is truncated.
    return QPoint(around.x() + (around.width() - frame.width()) / 2, around.y() + (around.height() - frame.height()) / 2);
  };
  struct Case {
    TPosition kind;
    bool mainShown;
    bool onMain;  // centred on the main form, else on the screen (or left where it was)
  };
  const Case cases[] = {
      {TPosition::ScreenCenter, false, false},   {TPosition::ScreenCenter, true, false},
      {TPosition::MainFormCenter, true, true},   {TPosition::MainFormCenter, false, false},  // nothing to centre on
      {TPosition::AsPlaced, true, false},
  };
  for (const Case& c : cases) {
    // The trace label is the kind times ten, plus one when the main form is shown.
    SCOPED_TRACE(int(c.kind) * 10 + int(c.mainShown));
    main.setVisible(c.mainShown);
    // Puts the main form back at a known place before the expectation is computed from its frame
    // geometry.
    if (c.mainShown) main.move(area.x() + 10, area.y() + 20);
    FixtureForm f;
    f.SetPosition(c.kind);
    f.resize(200, 101);
    // Before each show the form is moved away. The second show must place it again and not keep
    // the earlier spot.
    for (int show = 0; show < 2; ++show) {  // moved away in between: placed again
      f.move(area.x() + 3, area.y() + 4);
      f.show();
      const QSize frame = f.frameGeometry().size();
      // AsPlaced keeps the point given to move, which sets the frame's top-left corner. The other
      // kinds centre on the main form's frame or on the screen's available area.
      const QPoint expected = c.kind == TPosition::AsPlaced ? area.topLeft() + QPoint(3, 4)
                              : c.onMain                    ? centred(main.frameGeometry(), frame)
                                                            : centred(area, frame);
      EXPECT_EQ(f.frameGeometry().topLeft(), expected);
      f.hide();
    }
  }
  main.hide();
  // Leaves the shared registry empty for the tests that follow.
  Application().Clear();
}

// Titles are the captions as set: the application name is not appended.
// One border setting gives the window manager the hints of the form's
// frame: which title-bar buttons, and whether the size is fixed (the size the
// form has when it is shown). The window's kind and layer are kept.
TEST(Form, BorderSettingSetsTheWindowHints) {
  struct Case {
    platform::TFormBorder border;
    bool close, minimise, fixed;
  };
  const Case cases[] = {
      {platform::TFormBorder::SizeableSystemMenu, true, false, false},
      {platform::TFormBorder::FixedSystemMenu, true, false, true},
      {platform::TFormBorder::FixedNoIcons, false, false, true},
      {platform::TFormBorder::FixedSingle, true, true, true},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(int(tc.border));
    platform::TForm form("Form_Frame", 0);
    // The window kind and stay-on-top hint are set before the border. The checks after show
    // confirm that SetFormBorder kept both.
    form.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    form.resize(300, 200);
    form.SetFormBorder(tc.border);
    form.show();
    const Qt::WindowFlags f = form.windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f & Qt::CustomizeWindowHint) << "the window manager adds no buttons of its own";
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), tc.close);
    EXPECT_EQ(bool(f & Qt::WindowMinimizeButtonHint), tc.minimise);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // Fixed borders pin the minimum and maximum size to the size at show time, 300 by 200 here.
    // Sizeable borders leave the two sizes different.
    EXPECT_EQ(form.minimumSize() == form.maximumSize(), tc.fixed);
    if (tc.fixed) {
      EXPECT_EQ(form.maximumSize(), QSize(300, 200));
    }
    form.hide();
  }
}

TEST(Application, TitleAddsNothingToWindowTitles) {
  const QString before = QCoreApplication::applicationName();
  // SetTitle must not fix a display name. The display name must keep following the application
  // name, which is then restored.
  Application().SetTitle("OfferDesk");
  // No display name of its own is fixed: it follows the application name.
  QCoreApplication::setApplicationName("probe");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QString("probe"));
  QCoreApplication::setApplicationName(before);
}

TEST(Application, FindsFormsWithoutRegardToCaseAndAppliesThePolicy) {
  FixtureForm f;
  Application().Clear();
  Application().AddForm(&f);
  // A lowercase name still finds "Form_Fixture". The only form added is also the main form.
  EXPECT_EQ(Application().FindForm("form_fixture"), &f);
  EXPECT_EQ(Application().MainForm(), &f);
  QStringList seen;
  Application().SetErrorPolicy([&](const QString& m) { seen << m; });
  // The Error thrown inside a timer callback must reach the installed policy and not escape the
  // event loop. Two processEvents rounds give the zero-delay timer its turn.
  QTimer::singleShot(0, [] { throw Error(QStringLiteral("boom")); });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, QStringList{"boom"});
  // Resets the policy to nullptr so later tests do not append to the local list.
  Application().SetErrorPolicy(nullptr);
  Application().Clear();
}

TEST(Dialogs, ScriptedServiceRecordsAndAnswers) {
  auto* s = new ScriptedDialogs;
  // The service takes ownership of s and hands back the previous one, which is put back at the
  // end. s stays usable through the raw pointer.
  auto old = SetDialogService(std::unique_ptr<DialogService>(s));
  s->messageAnswers << mrYes;
  EXPECT_EQ(MessageDlg("Sure?", MsgType::Confirmation, mbYes | mbNo, mbNo), mrYes);
  // No scripted answer is left for the second call, and it yields mrNo; mbNo is its default
  // button.
  EXPECT_EQ(MessageDlg("Again?", MsgType::Confirmation, mbYes | mbNo, mbNo), mrNo);
  ASSERT_EQ(s->Count("message"), 2);
  // Each call is recorded under "message" together with the default button it was given.
  EXPECT_EQ(s->Of("message")[0].defaultButton, unsigned(mbNo));
  // The scripted service refuses a file URL and accepts an https one.
  EXPECT_FALSE(Dialogs().OpenUrl(QUrl("file:///etc/passwd")));
  EXPECT_TRUE(Dialogs().OpenUrl(QUrl("https://example.org/")));
  SetDialogService(std::move(old));
}

#include "form_test.moc"

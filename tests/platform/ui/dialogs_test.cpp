#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace platform {
namespace {

TEST(Dialogs, LanguageFileFiltersBecomeQtFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Scripts (*.iss)|*.iss|All files (*.*)|*.*", "Scripts (*.iss);;All files (*)"},
      {"Pictures|*.png;*.jpg", "Pictures (*.png *.jpg)"},
      {"Orders (*.export)", "Orders (*.export)"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(VclFilterToQt(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

// A box with a short text, such as a run's summary, is still wide enough for
// its whole title: window managers draw the title in a bold face beside the
// window's icon and its three buttons, and cut it short otherwise.
TEST(Dialogs, MessageBoxesMakeRoomForTheirWholeTitle) {
  auto old = SetDialogService(nullptr);  // the real boxes
  struct Case {
    const char* text;
    const char* title;
  } cases[] = {{"Depacking finished.", "Order Extractor"}, {"OK", "A somewhat longer title of a box"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    int width = 0;
    QString title;
    QFont font;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        width = box->width();
        title = box->windowTitle();
        font = box->font();
        box->accept();
      }
    });
    Dialogs().MessageBox(nullptr, QString::fromUtf8(c.text), QString::fromUtf8(c.title), MsgType::Custom, mbOK, mbOK);
    ASSERT_EQ(title, QString::fromUtf8(c.title));
    font.setBold(true);
    const QFontMetrics fm(font);
    // Icon and three buttons, each about as wide as the title bar is high.
    EXPECT_GE(width, fm.horizontalAdvance(title) + 4 * (fm.height() + 6));
  }
  SetDialogService(std::move(old));
}

// A box without a parent goes on the window the user works in, also right
// after a file dialog closed, when the window system reports a hidden window
// (the program's group leader) as the active one for a moment.
TEST(Dialogs, ABoxWithoutAParentGoesOnTheWindowTheUserWorksIn) {
  auto previous = SetDialogService(nullptr);  // the real boxes
  TForm main(QStringLiteral("Form1"), 0);
  main.show();
  TForm editor(QStringLiteral("Form_Interface"), 0);
  editor.setWindowFlag(Qt::WindowStaysOnTopHint);
  QWidget leader;  // never shown
  QWidget* boxParent = nullptr;
  QWidget* picked = nullptr;
  QTimer::singleShot(0, [&] {
    QFileDialog files(&editor);
    files.setOption(QFileDialog::DontUseNativeDialog);
    QTimer::singleShot(0, &files, &QDialog::reject);
    files.exec();
    QApplication::setActiveWindow(&leader);
    picked = BoxParent();
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxParent = box->parentWidget();
        box->done(QMessageBox::Ok);
      }
    });
    MessageDlg(QStringLiteral("Cannot read the file."), MsgType::Error, mbOK);
    editor.AbortModal();
  });
  editor.ShowModal();
  EXPECT_EQ(picked, &editor);
  EXPECT_EQ(boxParent, &editor);

  // Without a modal window: a visible stay-on-top window before the others,
  // never a hidden one; a parent given is kept.
  TForm tool(QStringLiteral("Form_Tool"), 0);
  tool.setWindowFlag(Qt::WindowStaysOnTopHint);
  const struct {
    const char* what;
    bool toolShown;
    QWidget* requested;
    QWidget* want;
  } cases[] = {
      {"stay-on-top window shown", true, nullptr, &tool},
      {"only the main window shown", false, nullptr, &main},
      {"parent given", true, &leader, &leader},
  };
  for (const auto& c : cases) {
    tool.setVisible(c.toolShown);
    QApplication::setActiveWindow(&leader);
    EXPECT_EQ(BoxParent(c.requested), c.want) << c.what;
  }
  SetDialogService(std::move(previous));
}

}  // namespace
}  // namespace platform

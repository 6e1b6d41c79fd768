#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include "platform/dialogs.h"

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

}  // namespace
}  // namespace platform

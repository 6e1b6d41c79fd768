#include "od_fixture.h"

#include <QTimer>

using namespace odtest;
using offerdesk::Form1;
using offerdesk::TErrorLog;

TEST(ErrorLog, EntryIsTimeAndTagThenIndentedMessageInWindows1250) {
  EXPECT_EQ(TErrorLog::FormatEntry(QTime(9, 5, 7), "U1.FS.70", "Access violation"),
            QByteArray("09:05:07 [U1.FS.70]\n         Access violation\n"));
  EXPECT_EQ(TErrorLog::FormatEntry(QTime(23, 59, 0), "UC.FC.61", QString::fromUtf8("Błąd zapisu")),
            QByteArray("23:59:00 [UC.FC.61]\n         B\xB3\xB9" "d zapisu\n"));
  // Characters the code page lacks become "?" (one per character, also
  // outside the basic plane), as the system conversion writes them.
  EXPECT_EQ(TErrorLog::FormatEntry(QTime(1, 2, 3), "U1.X.1", QString::fromUtf8("€ 日本 😀 ł")),
            QByteArray("01:02:03 [U1.X.1]\n         \x80 ?? ? \xB3\n"));
  // A message with line breaks runs on over further lines.
  EXPECT_EQ(TErrorLog::FormatEntry(QTime(0, 0, 1), "U1.AEE.0", "one\ntwo"),
            QByteArray("00:00:01 [U1.AEE.0]\n         one\ntwo\n"));
}

TEST_F(OfferDeskTest, LogErrorWritesEachEntryAtOnceWithTheClockOfTheCall) {
  QTime now(9, 5, 7);
  TErrorLog::SetClockForTests([&] { return now; });
  offerdesk::CreateForms();
  Form1->LogError("U1.FS.70", "first");
  // Written through, not buffered: another reader sees it right away.
  EXPECT_EQ(ReadAll(LogPath()), QByteArray("09:05:07 [U1.FS.70]\n         first\n"));
  now = QTime(14, 0, 59);
  Form1->LogError("U1.FA.91", "second", true);
  EXPECT_EQ(ReadAll(LogPath()), QByteArray("09:05:07 [U1.FS.70]\n         first\n"
                                           "14:00:59 [U1.FA.91]\n         second\n"));
  EXPECT_EQ(MessageTexts(), QStringList{"U1.FA.91\nsecond"});
}

TEST_F(OfferDeskTest, SecondCopyRunsWithoutLogAndLeavesTheFirstOnesIntact) {
  TErrorLog::SetClockForTests([] { return QTime(10, 0, 0); });
  TErrorLog first;
  ASSERT_TRUE(first.Open(LogPath()));
  first.Write("U1.FS.70", "from the first copy");
  const QByteArray written = ReadAll(LogPath());

  offerdesk::CreateForms();  // the second copy
  EXPECT_FALSE(Form1->Resources().LogStream.IsOpen());
  ASSERT_EQ(MessageTexts().size(), 1);
  EXPECT_TRUE(MessageTexts()[0].startsWith("Error on 'FormCreate':\n"));
  Form1->LogError("U1.FA.91", "from the second copy");
  EXPECT_EQ(ReadAll(LogPath()), written);

  // Once the first copy is gone, a new start takes the log over and empties it.
  first.Close();
  offerdesk::DestroyForms();
  offerdesk::CreateForms();
  EXPECT_TRUE(Form1->Resources().LogStream.IsOpen());
  EXPECT_TRUE(ReadAll(LogPath()).isEmpty());
}

TEST_F(OfferDeskTest, ErrorsReachingTheApplicationAreOnlyLogged) {
  TErrorLog::SetClockForTests([] { return QTime(8, 30, 0); });
  offerdesk::CreateForms();
  QTimer::singleShot(0, [] { throw platform::Error("Dialog failed"); });
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(ReadAll(LogPath()), QByteArray("08:30:00 [U1.AEE.0]\n         Dialog failed\n"));
  EXPECT_TRUE(dialogs->calls.isEmpty());
}

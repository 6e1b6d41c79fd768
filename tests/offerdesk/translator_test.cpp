/*
 * Tests the main form's link to the translator library that InstallTranslator puts in place, with
 * the library steered through environment variables. One variable decides whether the library
 * allows closing, one names a file that receives the language text, and one sets the message the
 * library sends back. Without the library, closing is never blocked and the hidden action does
 * nothing.
 */
#include "od_fixture.h"

#include <QAction>

#include "common/Unit_funpublic.h"
#include "platform/text/inifile.h"

using namespace odtest;
using offerdesk::Form1;

TEST_F(OfferDeskTest, ClosingIsRefusedWhileTheTranslatorSaysSo) {
  InstallTranslator();
  qputenv("PHRASEFORGE_MAY_CLOSE", "0");
  offerdesk::CreateForms();
  ASSERT_TRUE(Form1->Resources().TranslatorLib.HasClose());
  Form1->show();
  // A refused close keeps the window open and writes no settings.
  EXPECT_FALSE(Form1->close());
  EXPECT_TRUE(Form1->isVisible());
  EXPECT_FALSE(QFile::exists(IniPath()));  // settings are written only by a real close

  qputenv("PHRASEFORGE_MAY_CLOSE", "1");
  EXPECT_TRUE(Form1->close());
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_TRUE(QFile::exists(IniPath()));
}

TEST_F(OfferDeskTest, WithoutTranslatorClosingIsAllowedAndTheHiddenActionDoesNothing) {
  offerdesk::CreateForms();
  EXPECT_FALSE(Form1->Resources().TranslatorLib.Loaded());
  Form1->aTranslator->trigger();
  Form1->show();
  EXPECT_TRUE(Form1->close());
}

TEST_F(OfferDeskTest, TranslatorReloadAppliesTheLanguageFileAgain) {
  InstallTranslator();
  const QString received = programDir.path() + "/received.txt";
  qputenv("PHRASEFORGE_RECEIVED", received.toUtf8());
  WriteLanguage("[Form1]\r\n1000=First caption\r\nAdvPanel1.Caption=Groups\r\n1003=Keep me\r\n");
  offerdesk::CreateForms();
  Form1->DoShow();
  EXPECT_EQ(Form1->Caption(), QString("First caption"));

  WriteLanguage("[Form1]\r\n1000=Second caption\r\n");
  qputenv("PHRASEFORGE_MESSAGE", "reload");  // not the exact text: ignored
  Form1->aTranslator->trigger();
  // Only the exact text RELOAD makes the form apply the language file again, so the caption is
  // still the first one.
  EXPECT_EQ(Form1->Caption(), QString("First caption"));
  // The library got the store as it stands: applied keys gone, numbered texts kept.
  const QByteArray raw = ReadAll(received);
  // The received text is UTF-16, two bytes per character, hence the size divided by 2.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw.constData()), raw.size() / 2);
  EXPECT_TRUE(text.contains("1003=Keep me\r\n")) << text.toStdString();
  EXPECT_FALSE(text.contains("AdvPanel1.Caption"));

  qputenv("PHRASEFORGE_MESSAGE", "RELOAD");
  Form1->aTranslator->trigger();
  // With the exact text, the rewritten file is read and applied.
  EXPECT_EQ(Form1->Caption(), QString("Second caption"));
}

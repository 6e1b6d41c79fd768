// The translation-generator library bound by the main window: it is handed
// the language store, its "RELOAD" re-applies the language file, and its
// answer decides whether the window may close.
#include <QFile>

#include "platform/ui/captionpanel.h"
#include "platform/text/textfile.h"
#include "window_fixture.h"

using namespace oetest;

namespace {

class WindowTranslator : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
#ifndef PHRASEFORGE_TEST_LIB
    GTEST_SKIP() << "translation stand-in not built";
#else
    ASSERT_TRUE(program.isValid());
    prog = platform::WithTrailingBackslash(program.path());
    QDir().mkpath(prog + "Lang");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTOR_BIN_DIR) + "/Lang/OrderExtractor.lang", LangPath()));
    ASSERT_TRUE(QFile::copy(PHRASEFORGE_TEST_LIB, prog + "libPhraseForge.so"));
    platform::SetProgramFolderForTests(prog);
    // The window binds the library when it is made.
    orderextractor::DestroyForms();
    orderextractor::CreateForms();
#endif
  }
  void TearDown() override {
    for (const char* v : {"PHRASEFORGE_MAY_CLOSE", "PHRASEFORGE_MESSAGE", "PHRASEFORGE_RECEIVED"}) qunsetenv(v);
    WindowFixture::TearDown();
  }
  QString LangPath() const { return prog + "Lang/OrderExtractor.lang"; }

  QTemporaryDir program;
  QString prog;
};

TEST_F(WindowTranslator, GeneratorGetsTheStoreAndReloadAppliesTheChangedFile) {
  ShowWith(src, dst);
  const QString received = root + "received.txt";
  qputenv("PHRASEFORGE_RECEIVED", received.toUtf8());
  const QString storeText = common::FunPublic->LangStrings->Text();

  // The library rewrites the language file before it answers "RELOAD".
  QString text;
  ASSERT_TRUE(platform::ReadTextFile(LangPath(), text));
  text.replace("AdvPanel1.Caption=Source folder (*.export)", "AdvPanel1.Caption=Quellordner");
  text.replace("1003=Depacking finished.", "1003=Fertig.");
  WriteFile(LangPath(), platform::EncodeText(text, platform::TextEncoding::Utf8Bom));

  form()->aTranslator->trigger();
  QFile f(received);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2), storeText);
  EXPECT_TRUE(storeText.contains("1003=Depacking finished.\r\n"));
  EXPECT_EQ(form()->AdvPanel1->Caption(), QString("Quellordner"));
  EXPECT_EQ(Text(1003), QString("Fertig."));
}

TEST_F(WindowTranslator, ItsAnswerDecidesWhetherTheWindowCloses) {
  ShowWith(src, dst);
  qputenv("PHRASEFORGE_MAY_CLOSE", "0");
  EXPECT_FALSE(form()->close());
  EXPECT_TRUE(form()->isVisible());
  EXPECT_TRUE(QFileInfo(form()->TempDir).isDir());
  qputenv("PHRASEFORGE_MAY_CLOSE", "1");
  EXPECT_TRUE(form()->close());
}

}  // namespace

// A stand-in for the translation-generator library, for the tests of the
// programs' binding. Its behaviour is set through the environment:
//   PHRASEFORGE_MAY_CLOSE  "0": _Zamknij refuses; anything else allows
//   PHRASEFORGE_MESSAGE    what _Generuj sends back (default "RELOAD")
//   PHRASEFORGE_RECEIVED   a file that _Generuj writes the received text into (UTF-16LE)
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {

typedef void (*PhraseForgeCallback)(void* context, const char16_t* text);

__attribute__((visibility("default"))) bool _Zamknij(void) {
  const char* v = std::getenv("PHRASEFORGE_MAY_CLOSE");
  return !(v && std::strcmp(v, "0") == 0);
}

__attribute__((visibility("default"))) void _Generuj(void* application, const char16_t* languageText,
                                                     PhraseForgeCallback callback, void* context) {
  (void)application;
  if (const char* out = std::getenv("PHRASEFORGE_RECEIVED")) {
    if (FILE* f = std::fopen(out, "wb")) {
      size_t n = 0;
      while (languageText && languageText[n]) ++n;
      std::fwrite(languageText, sizeof(char16_t), n, f);
      std::fclose(f);
    }
  }
  const char* msg = std::getenv("PHRASEFORGE_MESSAGE");
  if (!msg) msg = "RELOAD";
  char16_t buf[256];
  size_t i = 0;
  for (; msg[i] && i < 255; ++i) buf[i] = static_cast<unsigned char>(msg[i]);
  buf[i] = 0;
  if (callback) callback(context, buf);
}
}

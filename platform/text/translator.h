#pragma once
// Binding of the optional translation-generator library. It is loaded only
// from the program folder, by absolute path, as "libPhraseForge.so".
//
// C interface the library exports:
//   typedef void (*PhraseForgeCallback)(void* context, const char16_t* text);
//   void _Generuj(void* application, const char16_t* languageText,
//                 PhraseForgeCallback callback, void* context);
//   bool _Zamknij(void);
// The language text is the whole store, every line followed by CR LF, NUL-ended.
#include <QString>
#include <functional>

class QLibrary;

namespace platform {

class TranslatorBinding {
 public:
  using Callback = void (*)(void* context, const char16_t* text);
  using GenerujFn = void (*)(void* application, const char16_t* text, Callback cb, void* context);
  using ZamknijFn = bool (*)();

  TranslatorBinding() = default;
  ~TranslatorBinding();
  TranslatorBinding(const TranslatorBinding&) = delete;
  TranslatorBinding& operator=(const TranslatorBinding&) = delete;

  // Loads `folder` + "libPhraseForge.so" when present; either entry may be missing.
  void Load(const QString& programFolder);
  void Unload();
  bool Loaded() const { return lib_ != nullptr; }
  bool HasGenerate() const { return generuj_ != nullptr; }
  bool HasClose() const { return zamknij_ != nullptr; }

  // Calls "_Generuj"; `onMessage` receives what the library sends back. Does nothing when unbound.
  void Generate(void* application, const QString& languageText, std::function<void(const QString&)> onMessage);
  // "_Zamknij": whether the program may close; true when unbound.
  bool MayClose() const;

 private:
  static void Trampoline(void* context, const char16_t* text);
  QLibrary* lib_ = nullptr;
  GenerujFn generuj_ = nullptr;
  ZamknijFn zamknij_ = nullptr;
  std::function<void(const QString&)> onMessage_;
};

}  // namespace platform

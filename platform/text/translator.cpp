/*
 * Loads an optional shared library from the program folder and calls its two C entry points,
 * passing the library's UTF-16 messages back through a static trampoline to a stored
 * std::function. Generate and MayClose fall back when an entry point is unbound.
 */
#include "platform/text/translator.h"

#include "platform/text/folders.h"

#include <QFileInfo>
#include <QLibrary>

namespace platform {

TranslatorBinding::~TranslatorBinding() { Unload(); }

void TranslatorBinding::Load(const QString& programFolder) {
  Unload();
  const QString path = WithTrailingBackslash(programFolder) + QStringLiteral("libPhraseForge.so");
  QFileInfo fi(path);
  // A relative or missing path leaves everything unbound.
  if (!fi.isAbsolute() || !fi.exists()) return;
  auto* lib = new QLibrary(fi.absoluteFilePath());
  if (!lib->load()) {
    delete lib;
    return;
  }
  lib_ = lib;
  generuj_ = reinterpret_cast<GenerujFn>(lib_->resolve("_Generuj"));
  zamknij_ = reinterpret_cast<ZamknijFn>(lib_->resolve("_Zamknij"));
}

void TranslatorBinding::Unload() {
  // Cleared before unloading, since these pointers point into the library.
  generuj_ = nullptr;
  zamknij_ = nullptr;
  if (lib_) {
    lib_->unload();
    delete lib_;
    lib_ = nullptr;
  }
}

void TranslatorBinding::Trampoline(void* context, const char16_t* text) {
  auto* self = static_cast<TranslatorBinding*>(context);
  if (self && self->onMessage_) self->onMessage_(text ? QString::fromUtf16(text) : QString());
}

void TranslatorBinding::Generate(void* application, const QString& languageText,
                                 std::function<void(const QString&)> onMessage) {
  if (!generuj_) return;
  // Stored before the call, because Trampoline reads it while `_Generuj` runs, with `this` as
  // context.
  onMessage_ = std::move(onMessage);
  generuj_(application, reinterpret_cast<const char16_t*>(languageText.utf16()), &Trampoline, this);
}

bool TranslatorBinding::MayClose() const { return zamknij_ ? zamknij_() : true; }

}  // namespace platform

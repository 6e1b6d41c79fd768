#pragma once
// Shared pieces of the fuzz targets: the input as text and, for targets that
// make widgets or decode pictures, one offscreen application.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

// The bytes as the programs would meet them in a file: UTF-8 where valid.
inline QString Text(const uint8_t* data, size_t size) {
  return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

inline void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

// A broken invariant is a finding: libFuzzer saves the input that did it.
#define FUZZ_CHECK(cond)                                                        \
  do {                                                                          \
    if (!(cond)) {                                                              \
      fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #cond); \
      abort();                                                                  \
    }                                                                           \
  } while (0)

}  // namespace fuzz

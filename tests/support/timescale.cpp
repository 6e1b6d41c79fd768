/*
 * Reads the timeout factor once per process and multiplies waits by it, rounding up and capping at
 * the int maximum.
 */
#include "support/timescale.h"

#include <QString>
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace testsupport {

double TimeoutScale() {
  static const double scale = [] {
    bool ok = false;
    const double v = qEnvironmentVariable("VANTOR_TIMEOUT_SCALE").toDouble(&ok);
    return ok && std::isfinite(v) && v > 0 ? v : 1.0;
  }();
  return scale;
}

int Scaled(int ms) {
  // For example, 10000 ms at factor 2.5 gives 25000.
  const double v = std::ceil(ms * TimeoutScale());
  return v >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(v);
}

}  // namespace testsupport

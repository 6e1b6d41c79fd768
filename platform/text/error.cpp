/*
 * Gives the text of the exception in flight: Error's QString, std::exception's what(), or a fixed
 * text. It must be called inside a catch handler.
 */
#include "platform/text/error.h"

namespace platform {

QString CurrentExceptionMessage() {
  try {
    throw;
  } catch (const Error& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

}  // namespace platform

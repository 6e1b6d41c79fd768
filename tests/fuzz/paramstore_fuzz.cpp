// The settings store's base64 values: any stored text decodes, and every
// value encodes to a text that decodes back to its 8-bit form.
#include "fuzzsupport.h"
#include "offerdesk/settings/paramstore.h"

using namespace offerdesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = fuzz::Text(data, size);
  const QString decoded = DecodeBase64Value(text);
  FUZZ_CHECK(decoded.size() <= text.size());
  FUZZ_CHECK(DecodeBase64Value(EncodeBase64Value(text)) == Bytes8ToText(TextToBytes8(text)));
  // Stored values may also be raw bytes from an older program.
  const QByteArray raw(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  FUZZ_CHECK(TextToBytes8(Bytes8ToText(raw)) == raw);
  FUZZ_CHECK(DecodeBase64Value(EncodeBase64Value(Bytes8ToText(raw))) == Bytes8ToText(raw));
  return 0;
}

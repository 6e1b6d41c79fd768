// Palette files: any bytes give the 80 cells in their normal form, and the
// file written from them reads back as the same cells.
#include "common/palettefile.h"
#include "fuzzsupport.h"
#include "platform/text/textfile.h"
#include "platform/text/textutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QStringList cells = common::PaletteTextsFromLines(platform::SplitLines(platform::DecodeText(bytes)));
  FUZZ_CHECK(cells.size() == common::kPaletteCells);
  for (const QString& c : cells) FUZZ_CHECK(c.size() == 8);
  const QByteArray written =
      platform::EncodeText(platform::JoinLinesCRLF(cells), platform::TextEncoding::Windows1250);
  const QStringList again = common::PaletteTextsFromLines(platform::SplitLines(platform::DecodeText(written)));
  FUZZ_CHECK(again == cells);
  return 0;
}

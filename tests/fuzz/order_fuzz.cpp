// The order-file reader: the outer text layer, the header and the page
// records with their pictures, through the reader's public entry points.
// Input: one flag byte (bit 0: previews, bit 1: the rest is the file's text
// as stored rather than the decoded container, bit 2: pictures a PDF page
// can hold as stored are kept so), then the bytes. The bytes are also read
// as one PNG page a PDF image would take over, and checked for damage.
#include <QImageReader>

#include "fuzzsupport.h"
#include "orderextractor/depack/Unit_depack.h"
#include "orderextractor/pdf/pngstream.h"

using namespace orderextractor;

namespace {

TForm_Depack* form = nullptr;

QByteArray Encode(const QByteArray& bytes) {
  QByteArray text = bytes.toBase64();
  text.replace('=', '4');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnsureApplication();
  form = new TForm_Depack;
  // Real pages may be far larger; here a huge stated size would only make the
  // fuzzer chase the allocation limit instead of the reader.
  QImageReader::setAllocationLimit(64);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t flags = data[0];
  const QByteArray raw(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const QByteArray text = (flags & 2) ? raw : Encode(raw);

  const qint64 decodedSize = DecodedExportSize(text.constData(), text.size());
  const QByteArray decoded = DecodeExportText(text);
  FUZZ_CHECK(decoded.size() == decodedSize);
  // "4" is both a digit of the alphabet and the fill character: a last group
  // ending in a real "4" loses its last bytes, as in the customer program.
  if (!(flags & 2)) FUZZ_CHECK(raw.startsWith(decoded) && raw.size() - decoded.size() <= 2);
  (void)ReadPictureResolution(raw);
  TPngStream png;
  if (ReadPngStream(raw, png)) {
    FUZZ_CHECK(png.Width > 0 && png.Height > 0 && !png.Rows.isEmpty());
    FUZZ_CHECK(png.Components == 1 || (png.Components == 3 && png.Palette.isEmpty()));
    FUZZ_CHECK(png.Palette.size() % 3 == 0 && png.Palette.size() <= 768);
    // A PNG sound enough to be taken over shows no damage either.
    FUZZ_CHECK(PngDamage(raw).isEmpty());
  } else {
    (void)PngDamage(raw);
  }

  auto container = TExportContainer::FromText(text);
  FUZZ_CHECK(container->Size() == decodedSize);
  form->FillerModulus = 13;
  // The same input must take the same path every time it runs.
  form->SeedRandom(1);
  const int pages = form->ReadExportHeader(*container);
  for (int page = 1; page <= pages && page <= 16; ++page) {
    // Smallest record: name, seed, stored length and one picture byte.
    if (container->Remaining() < 32 + 4 + 16 + 1) break;
    const QString name = form->ReadField(*container, 32);
    (void)IsPlainPageName(name);
    (void)IsJpegPageName(name);
    (void)PdfPageName(name);
    (void)MultiPdfLogName(name);
    const qint64 before = container->Position();
    const TPagePicture picture = form->ReadPageImage(*container, form->CurrentKey, name, flags & 1, flags & 4);
    FUZZ_CHECK(container->Position() >= before && container->Position() <= container->Size());
    if (picture.IsNull()) continue;
    (void)ThumbnailSize(picture.Image.width(), picture.Image.height());
    (void)PdfPageSize(picture.Image.width(), picture.Image.height(), picture.DpiX, picture.DpiY);
  }
  return 0;
}

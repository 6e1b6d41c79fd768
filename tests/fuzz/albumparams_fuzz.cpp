// The album template text: any text (with any stored page size) reads, saves
// and gives a model code; once saved, the text is stable over reopen and
// save, so a template never drifts from one edit to the next; merging it
// with another text key by key keeps what only one side changed.
#include <cstring>

#include "fuzzsupport.h"
#include "offerdesk/album/albumparams.h"

using namespace offerdesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The row's SZER and WYS come first, the text after them.
  int16_t sz[2] = {30, 20};
  if (size >= sizeof sz) {
    std::memcpy(sz, data, sizeof sz);
    data += sizeof sz;
    size -= sizeof sz;
  }
  const QString text = fuzz::Text(data, size);
  const TAlbumParams first = LoadParams(text, sz[0], sz[1]);
  const QString saved1 = SaveParams(first);
  (void)BuildALModel(first);

  const TAlbumParams second = LoadParams(saved1, sz[0], sz[1]);
  const QString saved2 = SaveParams(second);
  const TAlbumParams third = LoadParams(saved2, sz[0], sz[1]);
  FUZZ_CHECK(third == second);
  FUZZ_CHECK(SaveParams(third) == saved2);
  FUZZ_CHECK(BuildALModel(third) == BuildALModel(second));

  // Merged over another workstation's text after a refused save: a side that
  // changed nothing gives the other side's text, whatever it holds.
  const QString plain = SaveParams(LoadParams(QString(), sz[0], sz[1]));
  auto reread = [&](const QString& t) { return SaveParams(LoadParams(t, sz[0], sz[1])); };
  FUZZ_CHECK(reread(MergeParams(plain, plain, saved1)) == saved2);
  FUZZ_CHECK(reread(MergeParams(saved1, saved1, plain)) == plain);
  FUZZ_CHECK(reread(MergeParams(plain, saved1, plain)) == saved2);
  return 0;
}

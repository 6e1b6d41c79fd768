// The album template text: any text (with any stored page size) reads, saves
// and gives a model code; once saved, the text is stable over reopen and
// save, so a template never drifts from one edit to the next.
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
  return 0;
}

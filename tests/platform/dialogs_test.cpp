#include <gtest/gtest.h>

#include "platform/dialogs.h"

namespace platform {
namespace {

TEST(Dialogs, LanguageFileFiltersBecomeQtFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Scripts (*.iss)|*.iss|All files (*.*)|*.*", "Scripts (*.iss);;All files (*)"},
      {"Pictures|*.png;*.jpg", "Pictures (*.png *.jpg)"},
      {"Orders (*.export)", "Orders (*.export)"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(VclFilterToQt(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

}  // namespace
}  // namespace platform

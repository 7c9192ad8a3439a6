// Outside names must stay inside the folder they are joined to.
#include "client/assets/asset_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AssetName, AcceptsOnlySingleFileNames) {
  struct Case {
    std::string name;
    bool safe;
  };
  // The last row gives the string its length, so it holds a zero byte; from the literal alone it
  // would be just "a", a good name. Two dots are refused only as the whole name or as a path step.
  const Case cases[] = {
      {"sword.pak", true},     {"mw_town1", true},   {"a..b.vrn", true},
      {"", false},             {".", false},         {"..", false},
      {"../x.vrn", false},     {"..\\x.vrn", false}, {"dir/x.pak", false},
      {"/etc/passwd", false},  {"x\\y", false},      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::shared::data::is_safe_asset_name(c.name), c.safe) << c.name;
  }
}

}  // namespace

// Cutting interface texts to a pixel width.
#include "client/windows/options/ellipsize_text.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/recording_text.h"

namespace {

TEST(EllipsizeText, CutsWholeCharactersAndAddsDots) {
  qm::test::RecordingText text;  // 6 pixels a byte
  struct Case {
    std::string in;
    int width;
    std::string out;
  } cases[] = {
      {"Wolves", 36, "Wolves"},
      {"Wolves", 35, "Wo..."},
      {"Wolves", 18, "..."},
      {"Wolves", 0, "..."},
      {"", 0, ""},
      // Two-byte letters go whole (12 pixels here).
      {"caf\xC3\xA9s bar", 47, "caf..."},
      {"caf\xC3\xA9s bar", 48, "caf\xC3\xA9..."},
      {"caf\xC3\xA9s bar", 54, "caf\xC3\xA9s..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " " + std::to_string(c.width));
    EXPECT_EQ(ellipsize_text(c.in, 0, 10, c.width), c.out);
  }
}

}  // namespace

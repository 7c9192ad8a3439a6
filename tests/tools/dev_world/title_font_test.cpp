// The development world's banner title face: the system's DejaVu Sans under
// the client's title font name, byte for byte, and loadable as a face.
#include "tools/dev_world/art_title_font.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Font.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"
#include "tools/dev_world/world_generator.h"

namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DevWorldTitleFont, TheSystemFaceIsCopiedUnderTheTitleFontName) {
  if (!std::filesystem::exists(qm::dev_world::kTitleFontSource)) GTEST_SKIP() << "no DejaVu Sans installed";
  qm::test::TempDir dir;
  ASSERT_TRUE(qm::dev_world::write_title_font(dir.path()));
  const std::filesystem::path written = dir.path() / "fonts" / "Cinzel.ttf";
  ASSERT_TRUE(std::filesystem::exists(written));
  EXPECT_EQ(read_all(written), read_all(qm::dev_world::kTitleFontSource));
  sf::Font face;
  EXPECT_TRUE(face.loadFromFile(written.string()));
  EXPECT_TRUE(qm::dev_world::write_title_font(dir.path())) << "a second run overwrites";
}

}  // namespace

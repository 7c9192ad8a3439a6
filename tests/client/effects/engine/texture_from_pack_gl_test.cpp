// Loading a texture from the data files under a real OpenGL context (Xvfb).
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/assets/install_layout.h"
#include "client/effects/engine/texture_from_pack.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// Saves a real 3 by 2 picture and two bad files in a scratch working folder, then loads each of
// them, and a name with no file behind it, into one texture. The first load succeeds; the later
// ones must return false and leave the texture as it was.
TEST(TextureFromPackGl, PictureLoadsAndMissingEmptyOrDamagedFilesLeaveTheTexture) {
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::shared::data::reset_packaged_layout_cache();
  sf::Image picture;
  picture.create(3, 2, sf::Color(10, 20, 30));
  ASSERT_TRUE(picture.saveToFile((dir.path() / "glow.png").string()));
  qm::test::write_text(dir.path() / "junk.png", "not a picture");
  qm::test::write_text(dir.path() / "empty.png", "");

  sf::Texture texture;
  ASSERT_TRUE(load_texture_from_pack(texture, "glow.png"));
  EXPECT_EQ(texture.getSize(), sf::Vector2u(3, 2));
  EXPECT_FALSE(load_texture_from_pack(texture, "junk.png"));
  EXPECT_FALSE(load_texture_from_pack(texture, "empty.png"));
  EXPECT_FALSE(load_texture_from_pack(texture, "missing.png"));
  // Still the size of the first picture, so three failed loads in a row have not resized it.
  EXPECT_EQ(texture.getSize(), sf::Vector2u(3, 2));
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace

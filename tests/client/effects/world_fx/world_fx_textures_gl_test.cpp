// The shared world effect textures as the GL gets them.
#include "client/effects/world_fx/world_fx_textures.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace effects = qm::shared::effects;

// The members are built in order and torn down in reverse: the folder must exist before it becomes
// the working folder, and the working folder is left before the folder goes. The layout cache is
// reset on both sides so that no folder found in one test serves another.
class WorldFxTexturesGl : public ::testing::Test {
 protected:
  void SetUp() override { qm::shared::data::reset_packaged_layout_cache(); }
  void TearDown() override { qm::shared::data::reset_packaged_layout_cache(); }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  qm::test::FreshStatics fresh;
};

TEST_F(WorldFxTexturesGl, StormRockLoadsOnceRepeatedAndSmooth) {
  const std::filesystem::path folder = dir.path() / "sprites" / "effects";
  std::filesystem::create_directories(folder);
  sf::Image rock;
  rock.create(16, 8, sf::Color(90, 80, 70));
  ASSERT_TRUE(rock.saveToFile((folder / "storm_rock.png").string()));

  // The unequal sides, 16 by 8, show that the texture has the file's own size and did not swap
  // width and height.
  const sf::Texture* texture = effects::storm_rock_texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getSize(), sf::Vector2u(16, 8));
  EXPECT_TRUE(texture->isRepeated());
  EXPECT_TRUE(texture->isSmooth());
  // With the file gone, the same pointer can only come from the texture kept by the first call.
  std::filesystem::remove(folder / "storm_rock.png");
  EXPECT_EQ(effects::storm_rock_texture(), texture);
}

TEST_F(WorldFxTexturesGl, GlowAndCloudsAreBuiltOnceFromTheirPictures) {
  const sf::Texture* glow = effects::soft_glow_texture();
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->getSize(), sf::Vector2u(64, 64));
  EXPECT_TRUE(glow->isSmooth());
  EXPECT_EQ(effects::soft_glow_texture(), glow);
  const sf::Image picture = glow->copyToImage();
  // Half a pixel from the centre both ways gives (1 - 0.0221)^2 of 255, about 243.9, rounded to
  // 244.
  EXPECT_EQ(picture.getPixel(31, 31), sf::Color(255, 255, 255, 244));
  EXPECT_EQ(picture.getPixel(0, 0).a, 0);

  const effects::CloudTextures& clouds = effects::cloud_textures();
  EXPECT_TRUE(clouds.built);
  ASSERT_TRUE(clouds.ready);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_NE(clouds.textures[i], nullptr);
    EXPECT_EQ(clouds.textures[i]->getSize(), sf::Vector2u(420, 150));
    EXPECT_TRUE(clouds.textures[i]->isSmooth());
  }
  const std::vector<std::uint8_t> band = effects::cloud_alpha(1234);
  // The second band is made from seed 1234. Equal pixels are counted, so a mismatch gives one
  // failure, not up to 63000.
  const sf::Image second = clouds.textures[1]->copyToImage();
  std::size_t same = 0;
  for (unsigned y = 0; y < 150; ++y) {
    for (unsigned x = 0; x < 420; ++x) same += second.getPixel(x, y).a == band[y * 420 + x] ? 1 : 0;
  }
  EXPECT_EQ(same, band.size());
  EXPECT_EQ(&effects::cloud_textures(), &clouds);
}

}  // namespace

// The effects stage's textures: the flag without its white background and
// its half width; a missing picture leaves its texture and flag alone.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/base/console_lines.h"
#include "client/core/loading/stages_equipment_effects.h"
#include "client/core/sprite_tables.h"
#include "tests/support/temp_dir.h"

namespace loading = qm::loading;
namespace fs = std::filesystem;

namespace {

// Runs the whole effects stage against a folder that holds one picture, a white flag with a single
// coloured pixel. The results come back through the pointers in EffectStageTextures.
TEST(EffectsStageTextures, FlagLosesItsWhiteAndKeepsHalfItsWidth) {
  qm::test::TempDir root;
  fs::create_directories(root.path() / "sprites/objects");
  sf::Image flag;
  flag.create(64, 4, sf::Color::White);
  flag.setPixel(10, 1, sf::Color(0, 90, 200, 255));
  ASSERT_TRUE(flag.saveToFile((root.path() / "sprites/objects/flag.png").string()));
  // Drops any layout remembered from another folder, so that the picture is looked up under root
  // once the working folder has changed.
  qm::shared::data::reset_packaged_layout_cache();
  qm::test::ScopedWorkingDir cwd(root.path());

  // No sprite archives here: the makers' failure lines are expected.
  qm::console::set_line_sink([](std::string_view) {});
  SpriteTablesState tables;
  sf::Texture flag_texture;
  sf::Texture target_texture;
  bool flag_loaded = false;
  bool target_loaded = false;
  // Starts at a value that no width can give, so the 32 below must have been written by the stage.
  std::int32_t half_width = -1;
  loading::EffectStageTextures textures;
  textures.flag = &flag_texture;
  textures.flag_loaded = &flag_loaded;
  textures.flag_half_width = &half_width;
  textures.target = &target_texture;
  textures.target_loaded = &target_loaded;
  std::int32_t stage = 100;
  bool done = false;
  loading::run_effects_stage(tables, textures, {}, stage, done);

  EXPECT_TRUE(flag_loaded);
  EXPECT_EQ(half_width, 32);
  EXPECT_TRUE(flag_texture.isSmooth());
  const sf::Image shown = flag_texture.copyToImage();
  // Pixel (0, 0) was opaque white. The blue one must come through with its colour and alpha
  // unchanged.
  EXPECT_EQ(shown.getPixel(0, 0).a, 0);
  EXPECT_EQ(shown.getPixel(10, 1), sf::Color(0, 90, 200, 255));
  // No target picture was written, so its flag stays false and its texture stays empty.
  EXPECT_FALSE(target_loaded);
  EXPECT_EQ(target_texture.getSize().x, 0u);
  EXPECT_EQ(stage, 99);
  EXPECT_TRUE(done);
  // The sink and the layout cache outlive this test and are reset for the ones that follow.
  qm::console::set_line_sink({});
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace

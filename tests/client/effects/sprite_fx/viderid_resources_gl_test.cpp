// The Viderid's resources turned into textures on the program's own renderer
// (Xvfb): the decoded fog and smoke, the skull sheet, the hero aura's atlas
// frames, and one fog layer drawn with them.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <filesystem>
#include <memory>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/viderid_fire.h"
#include "client/effects/sprite_fx/viderid_fog.h"
#include "client/effects/sprite_fx/viderid_resources.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace vfx = qm::client::viderid_fx;
namespace effects = qm::shared::effects;

// Each test gets a running game and an empty temporary folder as its working directory, writes
// just the files it wants found there, and only then asks for a resource. The resources are kept
// in process-wide state, so the fixture clears that state on both sides of a test.
class VideridResourcesGl : public qm::test::GameScreenGl {
 protected:
  // The statics go first, so that a texture or a failed load remembered from an earlier test is
  // not taken for this one's result. The folder is made here because saving an image does not
  // create missing directories.
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    std::filesystem::create_directories(dir.path() / "sprites" / "effects");
  }
  // The sprite set and the statics are reset before the game stops, so the textures they hold are
  // released while the renderer is still there.
  void TearDown() override {
    effects::HeroAura::reset_sprite_set(true);
    qm::shared::reset_process_statics();
    stop_game();
    qm::shared::data::reset_packaged_layout_cache();
  }
  // The image is plain white, so a drawn pixel shows the vertex colour unchanged. A failed
  // assertion here leaves only this helper, not the test that called it.
  void write_image(const char* path, unsigned w, unsigned h) {
    sf::Image image;
    image.create(w, h, sf::Color::White);
    ASSERT_TRUE(image.saveToFile((dir.path() / path).string()));
  }
  // The two images differ in size, so a mix-up of fog and smoke would show. The outline is a flat
  // list of x, y pairs, here three points.
  void write_base_files() {
    write_image(vfx::kFogImage, 64, 128);
    write_image(vfx::kSmokeImage, 32, 32);
    qm::test::write_text(dir.path() / vfx::kOutlineFile, R"({"0_5": [[-20, -100, 20, -60, 0, 0]]})");
  }
  // The first call starts the load, the wait lets the job end, and the second call collects its
  // result. The future is checked because waiting on one without a job is undefined.
  static const vfx::BossBaseResources& finished_resources() {
    vfx::base_resources();
    if (vfx::base_job_future().valid()) vfx::base_job_future().wait();
    return vfx::base_resources();
  }

  // Must stay declared before cwd: members are built in this order and destroyed in reverse, so
  // the folder exists before it is entered and is left before it is removed.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(VideridResourcesGl, BothImagesAndAnOutlineFileGiveSmoothTextures) {
  write_base_files();
  const vfx::BossBaseResources& r = finished_resources();
  ASSERT_TRUE(r.loaded);
  ASSERT_NE(r.fog, nullptr);
  ASSERT_NE(r.smoke, nullptr);
  EXPECT_EQ(r.fog->getSize(), sf::Vector2u(64, 128));
  EXPECT_EQ(r.smoke->getSize(), sf::Vector2u(32, 32));
  EXPECT_TRUE(r.fog->isSmooth());
  EXPECT_TRUE(r.smoke->isSmooth());
  // The file has only the key 0_5, yet a request with 3 and 7 in front of the 5 still finds an
  // outline.
  EXPECT_NE(vfx::find_outline(3, 7, 5), nullptr);
}

TEST_F(VideridResourcesGl, TexturesWithoutAnUsableOutlineFileAreNotLoaded) {
  write_image(vfx::kFogImage, 8, 8);
  write_image(vfx::kSmokeImage, 8, 8);
  // The entry holds a single point. With both images present, the outline alone decides that the
  // load fails.
  qm::test::write_text(dir.path() / vfx::kOutlineFile, R"({"0_9": [[1, 2]]})");
  const vfx::BossBaseResources& r = finished_resources();
  // Collected without loaded means the job has ended and failed, as opposed to still running.
  EXPECT_TRUE(r.collected);
  EXPECT_FALSE(r.loaded);
}

TEST_F(VideridResourcesGl, TheSkullSheetLoadsOnceAndAMissingOneIsNotRetried) {
  write_image(vfx::kSkullSheet, 64, 32);
  const sf::Texture* skulls = vfx::skull_texture();
  ASSERT_NE(skulls, nullptr);
  EXPECT_EQ(skulls->getSize(), sf::Vector2u(64, 32));
  EXPECT_TRUE(skulls->isSmooth());
  std::filesystem::remove(dir.path() / vfx::kSkullSheet);
  // The file is gone by now, so the same pointer can only come from the cached texture.
  EXPECT_EQ(vfx::skull_texture(), skulls);

  // Clears the cached sheet, after which the old pointer must not be used. The next call finds no
  // file, and that failure is remembered even once the file is back.
  qm::shared::reset_process_statics();
  EXPECT_EQ(vfx::skull_texture(), nullptr);
  write_image(vfx::kSkullSheet, 64, 32);
  EXPECT_EQ(vfx::skull_texture(), nullptr) << "failed for the rest of the run";

  // Bytes that do not decode fail as well.
  qm::shared::reset_process_statics();
  qm::test::write_text(dir.path() / vfx::kSkullSheet, "not an image");
  EXPECT_EQ(vfx::skull_texture(), nullptr);
}

TEST_F(VideridResourcesGl, TheAuraFramesAreTheAtlasFramesZeroThreeAndFive) {
  effects::HeroAura::reset_sprite_set(true);
  effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  set.atlas = std::make_unique<sf::Texture>();
  ASSERT_TRUE(set.atlas->create(64, 64));
  for (int i = 0; i < effects::kAtlasFrames; ++i) {
    // Each frame gets its own x, y and width, so the expected values tell which index was read:
    // frame 3 is (12, 3, 11, 9) and frame 5 is (20, 5, 13, 9).
    set.atlas_rects[static_cast<std::size_t>(i)] = {
        static_cast<std::uint16_t>(i * 4), static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 8), 9, 0, 0};
  }
  set.loaded = true;
  const vfx::BossAuraFrames& frames = vfx::aura_frames();
  EXPECT_EQ(frames.atlas, set.atlas.get());
  EXPECT_EQ(frames.flame, sf::FloatRect(0, 0, 8, 9));
  EXPECT_EQ(frames.spark, sf::FloatRect(12, 3, 11, 9));
  EXPECT_EQ(frames.glow, sf::FloatRect(20, 5, 13, 9));
}

TEST_F(VideridResourcesGl, AFogPuffIsDrawnAroundTheAnchorInItsLayerOnly) {
  write_base_files();
  const vfx::BossBaseResources& base = finished_resources();
  ASSERT_TRUE(base.loaded);
  vfx::BossAuraFrames frames;
  // Any texture will do as the atlas here: the state has no outline and no embers, so neither glow
  // nor sparks are drawn from it.
  frames.atlas = base.smoke.get();
  frames.glow = frames.spark = sf::FloatRect(0, 0, 4, 4);

  vfx::VideridFireState state;
  vfx::FogParticle puff;
  puff.age = 1.0f;
  puff.life = 2.0f;
  puff.size = 100.0f;
  puff.first_cell = 10.0f;
  puff.cell_speed = 1.0f;
  state.fog_layers.fog = {puff};
  constexpr int kX = 400;
  constexpr int kY = 300;
  const sf::Image back = shot_drawing(0, 0, [&] { vfx::draw_fog_layer(game, state, frames, base, kX, kY, 0); });
  // Half-way through its life: (92, 56, 49) at 0.85 over black, and a faint
  // additive tint.
  const sf::Color inside = pixel_at(back, kX, kY - 40);
  // 0.85 * 92 is 78, and the tint's alpha of 5 adds about 5 more red, which gives 83. The margin
  // of 6 leaves room for rounding in the blending.
  EXPECT_NEAR(inside.r, 83, 6);
  EXPECT_NEAR(inside.g, 49, 6);
  EXPECT_NEAR(inside.b, 42, 6);
  const sf::Color outside = pixel_at(back, kX + 60, kY - 40);
  EXPECT_EQ(outside.r + outside.g + outside.b, 0);

  const sf::Image front = shot_drawing(0, 0, [&] { vfx::draw_fog_layer(game, state, frames, base, kX, kY, 1); });
  const sf::Color none = pixel_at(front, kX, kY - 40);
  EXPECT_EQ(none.r + none.g + none.b, 0) << "the puff is behind the body";

  // Without the atlas nothing of the layers is drawn.
  frames.atlas = nullptr;
  const sf::Image off = shot_drawing(0, 0, [&] { vfx::draw_fog_layer(game, state, frames, base, kX, kY, 0); });
  const sf::Color blank = pixel_at(off, kX, kY - 40);
  EXPECT_EQ(blank.r + blank.g + blank.b, 0);
}

}  // namespace

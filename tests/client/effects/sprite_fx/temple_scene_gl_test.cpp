// The temple scene with a real page picture, drawn by the started game's
// renderer (Xvfb) and read back: a head covers the dark frame with the page's
// colour as it is, a layer adds the colour to it.
#include "client/effects/sprite_fx/temple_scene.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/render/renderer.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/asset_writer.h"
#include "tests/support/message_builder.h"

namespace {

// The clock stands still, so a control with 0 ms elapsed keeps the scene at its first moment
// however long the drawing takes.
constexpr std::int64_t kNow = 500000;
const sf::Color kPage(200, 120, 40);
const qm::shared::render::RgbaColor kDark{10, 10, 10, 255};

class TempleSceneGl : public qm::test::StartedGameGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return kNow; });
    start_game();
  }
  void TearDown() override {
    // The scene is reset while the game and its renderer are still up, and the clock is detached
    // after both have stopped.
    TempleScene::reset_for_tests();
    GameModeManager::instance().reset();
    stop_game();
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
};

TEST_F(TempleSceneGl, AHeadCoversAndALayerAddsThePagesColour) {
  const std::filesystem::path effects = folder.path() / "sprites/effects";
  std::filesystem::create_directories(effects);
  sf::Image image;
  image.create(16, 16, kPage);
  ASSERT_TRUE(image.saveToFile((effects / "page.png").string()));
  // A frame lists page, source x and y, width, height, then its offset from the anchor. The
  // layer's offset of 32 keeps it clear of the 16 pixel wide head, so each can be sampled on the
  // bare background.
  qm::test::write_text(effects / "scene.json", R"({"pages": ["page.png"],
    "heads": [{"poses": {"glow": {"frames": [[0,0,0,16,16,0,0]]}}}],
    "layers": [{"frames": [[0,0,0,16,16,32,0]]}]})");
  TempleScene::reset_for_tests(effects / "scene.json");
  ASSERT_TRUE(TempleScene::load().ok);
  ASSERT_NE(TempleScene::load().pages[0], nullptr);

  game.camera.x = 0;
  game.camera.y = 0;
  game.map_key = "serpent2";
  qm::test::MessageBuilder m(0x0FA314D0, 3239);
  m.i16(6, 10).i16(8, 10).u8(10, 1).u32(12, 0);  // screen (320, 320)
  TempleScene::on_notify(game, m.data(), m.size());

  renderer->begin_frame();
  renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &kDark);
  TempleScene::draw(&game);
  const sf::Image frame = read_back();

  // The picture read back may be larger than the logical screen by a whole factor, so the sample
  // points below are multiplied by it.
  const unsigned k = frame.getSize().x / static_cast<unsigned>(renderer->logical_width());
  ASSERT_GE(k, 1u);
  // 328 is the middle of the head's slice, which spans 320 to 336. The page colour replaces the
  // background here.
  const sf::Color head = frame.getPixel(328 * k, 328 * k);
  EXPECT_NEAR(head.r, 200, 6);
  EXPECT_NEAR(head.g, 120, 6);
  EXPECT_NEAR(head.b, 40, 6);
  // 360 is 320 + 32 + 8, the middle of the layer's slice. Here the background's 10 is added to
  // each channel: 210, 130, 50.
  const sf::Color layer = frame.getPixel(360 * k, 328 * k);
  EXPECT_NEAR(layer.r, 210, 6);
  EXPECT_NEAR(layer.g, 130, 6);
  EXPECT_NEAR(layer.b, 50, 6);
  // Left of both slices, where the background must be untouched.
  const sf::Color beside = frame.getPixel(300 * k, 328 * k);
  EXPECT_NEAR(beside.r, 10, 3);
}

}  // namespace

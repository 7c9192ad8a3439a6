// A strike's afterimage drawn by the player layer pass through the real
// renderer (Xvfb): glowing pixels beside the character toward the struck
// side while it lives, none once it has run its time.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace lunge = qm::client::lunge_fx;
using qm::shared::render::SFMLRenderer;

// The draw point is where the feet stand. With the body's offsets it covers x 288 to 312 and y 260
// to 320, so samples at kY - 30 fall at half its height and those 22 pixels to either side miss it
// by 10.
constexpr int kX = 300;
constexpr int kY = 320;
// Body sprites are loaded for this motion as well as for motion 0.
constexpr int kPlainAttackSet = 5;
const sf::Color kGround(10, 10, 10);
const sf::Color kBodyGreen(40, 200, 40);

// Sum of the three channels, 0 to 765. The ground gives 30, so the glow test asks for more than
// 90.
int brightness(sf::Color c) { return c.r + c.g + c.b; }

class LungeAfterimagesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The time source captures this fixture, so TearDown has to take it out again before the
    // fixture is destroyed. Tests move time on by changing now_.
    qm::shared::set_time_ms_source([this] { return now_; });
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    state_.object_id = 7;
    state_.owner_type = 1;
    state_.direction = 3;
    add_body(0);
    add_body(kPlainAttackSet);
  }
  // The sprites were built with a raw pointer to the renderer, so they are cleared first, then the
  // game's own pointer, and the renderer goes last.
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // A green body 24 wide and 60 high, feet at the draw point, every direction.
  void add_body(int motion) {
    sf::Image image;
    image.create(24, 60, kBodyGreen);
    const fs::path png = dir_.path() / ("body" + std::to_string(motion) + ".png");
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // All 64 frames share one rectangle, so the animation frame chosen doesn't change the picture.
    // The offsets -12 and -60 centre the body on the draw point and put its feet there.
    for (int i = 0; i < 64; ++i) s.rects.push_back({0, 0, 24, 60, -12, -60});
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state_, motion, false, false);
    // The eight directions take consecutive sprite ids from indices.body: direction 3 is stored at
    // indices.body + 2.
    for (int d = 1; d <= 8; ++d) {
      const fs::path archive = dir_.path() / ("body" + std::to_string(motion) + "_" +
                                              std::to_string(d) + ".pak");
      qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
      game_.sprites.set(static_cast<std::uint64_t>(indices.body + d - 1),
                        new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0,
                                                           false));
    }
  }

  // Clears the back buffer, builds the character's layers from state_ as it is now and returns the
  // pixels as an image. That image is a copy, so a later call doesn't change one taken before.
  sf::Image draw_character() {
    renderer_->back_buffer()->clear(kGround);
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state_, state_.motion, false, false);
    fill_equipment_colours(indices, state_);
    RenderHelpers::draw_player_layers(game_, indices, state_, kX, kY, false, kStandardBackOrder, 8,
                                      false);
    // Sprites still waiting in the renderer must reach the buffer before display() completes the
    // texture that is read back.
    renderer_->flush_sprites();
    sf::RenderTexture& buffer = *renderer_->back_buffer();
    buffer.display();
    return buffer.getTexture().copyToImage();
  }
  sf::Color at(const sf::Image& image, int x, int y) {
    // Positions are in game pixels while the buffer is render_scale() times as large. At a scale
    // of 2, point (322, 290) is read at (644, 580).
    const int k = renderer_->render_scale();
    return image.getPixel(static_cast<unsigned>(x * k), static_cast<unsigned>(y * k));
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  CEntityRenderState state_;
  // Starts well above zero so that a test can set a start time before now without going negative.
  std::int64_t now_ = 10000;
};

TEST_F(LungeAfterimagesGl, AnAfterimageGlowsBesideTheCharacterWhileItLives) {
  // Owner 7 matches state_.object_id, and the vector (1, 0) points east.
  lunge::add_afterimage(7, 1, 0, static_cast<std::int32_t>(now_));
  // 150 ms on it stands about 20 pixels east, before its dissolve begins.
  now_ += 150;
  sf::Image image = draw_character();
  EXPECT_EQ(at(image, kX, kY - 30), kBodyGreen) << "the character itself lies over it";
  const sf::Color beside = at(image, kX + 22, kY - 30);
  EXPECT_GT(brightness(beside), brightness(kGround) + 60) << "the afterimage east of the body";
  EXPECT_EQ(at(image, kX - 22, kY - 30), kGround) << "nothing on the far side";

  // Now 710 ms after the start, beyond the 560 ms an afterimage lasts.
  now_ += 560;
  image = draw_character();
  EXPECT_EQ(at(image, kX + 22, kY - 30), kGround) << "gone once its time has run";
  EXPECT_EQ(at(image, kX, kY - 30), kBodyGreen);
}

TEST_F(LungeAfterimagesGl, ANotYetStartedOrForeignAfterimageDrawsNothing) {
  // Two reasons to draw nothing: the first belongs to this character but starts 100 ms from now,
  // the second is 150 ms old, an age at which it would show, but belongs to object 8.
  lunge::add_afterimage(7, 1, 0, static_cast<std::int32_t>(now_ + 100));
  lunge::add_afterimage(8, 1, 0, static_cast<std::int32_t>(now_ - 150));
  const sf::Image image = draw_character();
  EXPECT_EQ(at(image, kX + 22, kY - 30), kGround);
  EXPECT_EQ(at(image, kX, kY - 30), kBodyGreen);
}

}  // namespace

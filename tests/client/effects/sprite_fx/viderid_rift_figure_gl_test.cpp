// The rift's boss figure on the program's own renderer (Xvfb): drawn whole or
// cut at its foot line, lit orange from below, gone once the real boss took
// over, and the placement and sub-frame phase put back either way.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "client/assets/hd_rects.h"
#include "client/assets/sfml_sprite.h"
#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/sprite_fx/viderid_rift_figure.h"
#include "client/render/view_projection.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fx = qm::client::viderid_fx;
namespace render = qm::shared::render;
namespace sprite = qm::shared::sprite;

// The boss figure is rendered to an image and judged by single pixels around its foot point at
// (400, 300). SetUp prepares a rift on one tile with a default envelope, install_figure puts a
// plain grey frame into the game's sprites, and shot draws the rift at that tile and reads the
// picture back. Each test changes only the envelope fields it is about, between install_figure and
// shot. The frame is 30 by 100 with its pivot at the bottom middle, so unmoved it covers x 385 to
// 415 and y 200 to 300.
constexpr int kTileX = 12;
constexpr int kTileY = 9;
constexpr int kX = 400;
constexpr int kY = 300;
constexpr unsigned kW = 30;
constexpr unsigned kH = 100;
// Pose times 8 plus direction on top of the base, 20980 here. It has to agree with the pose and
// the direction that SetUp stores, or the figure finds no sprite.
constexpr std::uint64_t kPoseZeroSouth = 0 * 8 + 5 + 20975;
const sf::Color kGrey(128, 128, 128);

class RiftFigureGl : public qm::test::GameScreenGl {
 protected:
  // The statics are reset first, since a reset after this point would wipe the rift state that is
  // set up below.
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
    fx::RiftState& s = fx::rift_state();
    s.active = true;
    s.kind = fx::kRiftRise;
    s.tile_x = kTileX;
    s.tile_y = kTileY;
    s.direction = 5;
    s.profile = fx::build_profile(kTileX, kTileY);
    s.envelope = fx::RiftEnvelope{};
    s.envelope.pose = 0;
  }
  void TearDown() override {
    fx::stop_rift();
    qm::shared::reset_process_statics();
    stop_game();
  }

  // A grey frame standing on its foot point (pivot at its bottom middle).
  void install_figure() {
    sf::Image image;
    image.create(kW, kH, kGrey);
    const std::filesystem::path png = dir.path() / "figure.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The sizes are unsigned, so they are cast before the minus; negating them directly would wrap
    // instead of giving -15 and -100.
    s.rects.push_back({0, 0, kW, kH, -static_cast<std::int16_t>(kW / 2), -static_cast<std::int16_t>(kH)});
    const std::filesystem::path archive = dir.path() / "figure.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    game.sprites.set(kPoseZeroSouth, new sprite::SFMLSprite(renderer, archive.string(), 0, false));
  }
  sf::Image shot() {
    // The tile must be the one stored in the rift state; the last two arguments are where its foot
    // point falls on the screen.
    return shot_drawing(0, 0, [&] { fx::draw_rift_at_tile(game, kTileX, kTileY, kX, kY); });
  }

  qm::test::TempDir dir;
};

TEST_F(RiftFigureGl, UnclippedFigureIsDrawnWholeAtItsFoot) {
  install_figure();
  const sf::Image image = shot();
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX, kY - 2), kGrey, 2));
  // (386, 242) is one pixel inside the left edge at 385; the last check, at 417, is just past the
  // right edge at 415.
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX - 14, kY - 58), kGrey, 2));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX, kY + 2), sf::Color::Black, 0)) << "below the foot";
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX + 17, kY - 30), sf::Color::Black, 0)) << "right of the frame";
}

TEST_F(RiftFigureGl, ClippedFigureOutsideTheRiftEndsAtItsFootLine) {
  install_figure();
  fx::RiftEnvelope& e = fx::rift_state().envelope;
  e.clip = 1;
  e.crack = 1.0f;
  e.offset_y = -120.0f;  // foot above the rift
  // The foot line is at 300 - 120 = 180, and the sunken frame covers y 110 to 210. The probes at
  // 112 and 178 are grey. The one at 182 still lies within the frame, so only the cut can make it
  // black.
  e.sink = 30.0f;        // pushed partly below its foot line
  const sf::Image image = shot();
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX, kY - 188), kGrey, 2));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX, kY - 122), kGrey, 2));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX, kY - 118), sf::Color::Black, 0));
}

TEST_F(RiftFigureGl, FigureNearTheRiftIsLitOrangeFromBelow) {
  install_figure();
  fx::RiftEnvelope& e = fx::rift_state().envelope;
  e.clip = 1;
  e.crack = 1.0f;
  e.glow = 1.0f;
  e.sink = 100.0f;  // the frame's top at the foot, inside the rift
  // Sample 32 is the middle of the 65, right below the foot point.
  const int lip = static_cast<int>(fx::rift_lower_lip(fx::rift_state().profile, 1.0f, 32));
  // The frame now reaches from the foot to 100 below it. The lower probe has to lie inside that
  // range, or it would be black even without the cut.
  ASSERT_LT(lip + 4, static_cast<int>(kH));
  const sf::Image image = shot();
  const sf::Color lit = pixel_at(image, kX, kY + lip - 4);
  EXPECT_GT(lit.r, lit.g);
  EXPECT_GT(lit.g, lit.b);
  // Red must rise clearly above the grey's 128; a mere tint that darkens green and blue would not
  // pass.
  EXPECT_GT(lit.r, kGrey.r + 20);
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, kX, kY + lip + 4), sf::Color::Black, 0)) << "below the near lip";
}

TEST_F(RiftFigureGl, FigureIsGoneOnceTheBossTookOverTheHandover) {
  install_figure();
  fx::rift_state().envelope.handover = 1;
  // Both conditions are needed to hide the figure: the handover alone keeps it, and so does the
  // boss alone in the last check.
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot(), kX, kY - 2), kGrey, 2)) << "not yet seen";
  fx::rift_state().boss_present = true;
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot(), kX, kY - 2), sf::Color::Black, 0));
  fx::rift_state().envelope.handover = 0;
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot(), kX, kY - 2), kGrey, 2)) << "outside the handover";
}

TEST_F(RiftFigureGl, PlacementAndPhaseComeBackWithOrWithoutTheSprite) {
  render::SpriteDrawState before = render::save_sprite_draw_state();
  // Values other than the defaults, so code that resets the state instead of restoring it is
  // noticed.
  before.options.height_ramp = true;
  before.options.anchor_y = 7.0f;
  render::restore_sprite_draw_state(before);
  fx::rift_state().envelope.frame_fraction = 0.6f;
  // Without the sprite comes first because an installed one stays. That pass covers the way out
  // where there is nothing to draw, which must restore the state too.
  for (const bool with_sprite : {false, true}) {
    if (with_sprite) install_figure();
    // Differs from the envelope's 0.6, so a fraction left behind by the drawing would be seen.
    sprite::hd_subframe_phase = 0.3f;
    shot();
    EXPECT_EQ(render::save_sprite_draw_state(), before) << with_sprite;
    EXPECT_EQ(sprite::hd_subframe_phase, 0.3f) << with_sprite;
  }
  // Both are global and would otherwise reach the next test that draws sprites.
  render::restore_sprite_draw_state(render::SpriteDrawState{});
  sprite::hd_subframe_phase = 0.0f;
}

}  // namespace

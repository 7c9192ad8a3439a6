// The swaying tree through the real renderer (Xvfb): the trunk's foot stays
// as the still tree draws it while the crown moves, what moves past the frame
// is transparent, the atlas position makes no difference, a closed shader
// gate logs once and declines, and the tree layer offers trees to the shader
// only where the setting and the view allow.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/sfml_sprite.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/shaders/leaf_sway.h"
#include "client/effects/shaders/shader_clock.h"
#include "client/effects/shaders/shader_gate.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"
#include "client/world/render/map_object_layer.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sprite = qm::shared::sprite;
namespace render = qm::shared::render;
using qm::client::shader_gate::Forced;
using Clock = std::chrono::steady_clock;

const sf::Color kGround(10, 10, 10);
constexpr int kW = 64;
constexpr int kH = 96;
// Pivot that puts the tile centre (the trunk's foot) at the frame's bottom middle.
constexpr int kPivotX = 16 - kW / 2;
constexpr int kPivotY = 16 - kH;
constexpr int kX = 100;
constexpr int kY = 100;
// Top left corner of the drawn frame: the pivot is (-16, -80), so the corner is (84, 20). The
// bottom middle is then (116, 116), the centre of a 32-pixel tile at (100, 100).
constexpr int kCornerX = kX + kPivotX;
constexpr int kCornerY = kY + kPivotY;

// Stands outside the fixture because the clock source captures nothing. It is read at each call,
// so adding to it moves the sway's time.
Clock::time_point g_now;

// Every texel its own colour, so any displacement shows.
sf::Color pattern(unsigned x, unsigned y) {
  // Neighbours differ in red by 53 across and 17 down, modulo 256, so a shift of one pixel either
  // way changes the colour.
  return sf::Color(static_cast<sf::Uint8>((x * 53 + y * 17) & 255),
                   static_cast<sf::Uint8>((x * 29) ^ (y * 71)), 128);
}

class LeafSwayGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = std::make_unique<render::SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    g_now = Clock::time_point{} + std::chrono::hours(1);
    qm::client::shader_clock::set_source_for_test([] { return g_now; });
    // Draw state is shared by the whole process. It is kept here so that TearDown, and the test
    // that turns the perspective view on, can put it back.
    saved_view_ = render::save_sprite_draw_state();
    ASSERT_TRUE(scene_.create(300, 200));
    clear();
    // At the lowest detail the tree layer does not offer trees to the shader, so the tests need a
    // higher level.
    ConfigManager::get().display.detailLevel = 2;
  }
  void TearDown() override {
    render::restore_sprite_draw_state(saved_view_);
    // The game holds a bare pointer to the renderer, so it is cleared before the renderer is
    // destroyed.
    game_.renderer = nullptr;
    renderer_.reset();
  }

  void clear() {
    // One view unit per pixel, set again before each drawing, so the pixel positions computed from
    // kCornerX and kCornerY hold.
    scene_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 300.0f, 200.0f)));
    scene_.clear(kGround);
  }

  // Two identical tree frames side by side in the atlas.
  sprite::SFMLSprite* tree_sheet() {
    // The result comes from a bare new: tests keep it in a unique_ptr or hand it to tile_sprites.
    // Each call writes the same file names again, so the sheet is loaded before it is returned.
    sf::Image image;
    image.create(2 * kW, kH, sf::Color::Transparent);
    for (unsigned y = 0; y < kH; ++y) {
      for (unsigned x = 0; x < kW; ++x) {
        image.setPixel(x, y, pattern(x, y));
        image.setPixel(x + kW, y, pattern(x, y));
      }
    }
    const std::filesystem::path png = dir_.path() / "tree.png";
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    // The archive stores the encoded PNG, so the image is saved to disk first and its bytes are
    // read back.
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int i = 0; i < 2; ++i) {
      // The two frames differ only in their left edge, 0 and 64; size and pivot are equal, so both
      // must land on the same pixels.
      s.rects.push_back({static_cast<std::uint16_t>(i * kW), 0, kW, kH, kPivotX, kPivotY});
    }
    const std::filesystem::path archive = dir_.path() / "tree.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    auto* sheet = new sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
    sheet->ensure_loaded();
    EXPECT_TRUE(sheet->is_loaded());
    return sheet;
  }

  // The same tree stored at twice the detail: each logical pixel a 2 x 2 block.
  sprite::SFMLSprite* detailed_tree_sheet() {
    sf::Image image;
    image.create(2 * kW, 2 * kH, sf::Color::Transparent);
    for (unsigned y = 0; y < 2 * kH; ++y) {
      for (unsigned x = 0; x < 2 * kW; ++x) image.setPixel(x, y, pattern(x / 2, y / 2));
    }
    const std::filesystem::path png = dir_.path() / "tree_hd.png";
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Rectangle and pivot are given in stored pixels, hence twice the logical values. This sheet
    // has a single frame.
    s.rects.push_back({0, 0, 2 * kW, 2 * kH, 2 * kPivotX, 2 * kPivotY});
    const std::filesystem::path archive = dir_.path() / "tree_hd.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    auto* sheet = new sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
    // The layout is set before loading and tells the sheet that two stored pixels make one logical
    // pixel, which the test reads back as hd_scale.
    sheet->set_hd_layout(2, 1);
    sheet->ensure_loaded();
    EXPECT_TRUE(sheet->is_loaded());
    return sheet;
  }

  sf::Image read() {
    // An SFML render texture has to be displayed before its contents can be read.
    scene_.display();
    return scene_.getTexture().copyToImage();
  }

  // Draws one frame at the current fake time with a fixed camera position, so two calls without a
  // clock change differ only in the sheet or frame given.
  sf::Image swayed(sprite::SFMLSprite& sheet, int frame) {
    clear();
    EXPECT_TRUE(LeafSway::draw(scene_, sheet, kX, kY, frame, 1000, 2000, 1, 0));
    return read();
  }

  qm::test::TempDir dir_;
  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<render::SFMLRenderer> renderer_;
  sf::RenderTexture scene_;
  render::SpriteDrawState saved_view_;
};

TEST_F(LeafSwayGl, TheTrunkFootStaysAsDrawnWhileTheCrownMoves) {
  std::unique_ptr<sprite::SFMLSprite> sheet(tree_sheet());
  clear();
  // The ordinary sprite draw gives the reference that the shader's foot pixels must match exactly.
  sheet->draw_to(scene_, kX, kY, 0, nullptr);
  const sf::Image still = read();

  bool crown_moved = false;
  // The sway may happen to be near rest at one moment, so up to 20 moments 730 ms apart are tried,
  // ending with the first that shows movement. The foot is checked at each one tried.
  for (int step = 0; step < 20 && !crown_moved; ++step) {
    g_now += std::chrono::milliseconds(730);
    const sf::Image sway = swayed(*sheet, 0);
    // The lowest tenth of the tree, within 5 pixels of the trunk's axis.
    for (unsigned y = kH - 10; y < kH; ++y) {
      for (unsigned x = kW / 2 - 4; x <= kW / 2 + 4; ++x) {
        ASSERT_EQ(sway.getPixel(kCornerX + x, kCornerY + y).toInteger(),
                  still.getPixel(kCornerX + x, kCornerY + y).toInteger())
            << "foot pixel " << x << "," << y << " at step " << step;
      }
    }
    // Past the frame's bottom and its far corner only ground shows.
    EXPECT_EQ(sway.getPixel(kCornerX + kW / 2, kCornerY + kH + 3), kGround);
    EXPECT_EQ(sway.getPixel(kCornerX - 5, kCornerY - 5), kGround);
    // Only the top third is searched, rows 0 to 31, where the crown is.
    for (unsigned y = 0; y < kH / 3 && !crown_moved; ++y) {
      for (unsigned x = 0; x < kW && !crown_moved; ++x) {
        crown_moved = sway.getPixel(kCornerX + x, kCornerY + y) !=
                      still.getPixel(kCornerX + x, kCornerY + y);
      }
    }
  }
  EXPECT_TRUE(crown_moved);
}

TEST_F(LeafSwayGl, TheSameFrameAtAnotherAtlasPositionSwaysAlike) {
  std::unique_ptr<sprite::SFMLSprite> sheet(tree_sheet());
  // The clock is moved once and then left alone, so both draws share one phase of the sway and
  // only the atlas offset is different.
  g_now += std::chrono::milliseconds(4321);
  const sf::Image first = swayed(*sheet, 0);
  const sf::Image second = swayed(*sheet, 1);
  for (unsigned y = 0; y < first.getSize().y; ++y) {
    for (unsigned x = 0; x < first.getSize().x; ++x) {
      ASSERT_EQ(first.getPixel(x, y).toInteger(), second.getPixel(x, y).toInteger())
          << x << "," << y;
    }
  }
}

TEST_F(LeafSwayGl, ASheetAtTwiceTheDetailSwaysAsFarAsAnOrdinaryOne) {
  std::unique_ptr<sprite::SFMLSprite> ordinary(tree_sheet());
  std::unique_ptr<sprite::SFMLSprite> detailed(detailed_tree_sheet());
  ASSERT_EQ(detailed->hd_scale(), 2);
  g_now += std::chrono::milliseconds(2500);
  const sf::Image a = swayed(*ordinary, 0);
  const sf::Image b = swayed(*detailed, 0);
  unsigned differing = 0;
  for (unsigned y = 0; y < a.getSize().y; ++y) {
    // Each comparison adds 0 or 1, so this counts the pixels that differ. The limit below is 64 *
    // 96 / 100 = 61, which a sway twice as wide on the detailed sheet would far exceed in this
    // pattern.
    for (unsigned x = 0; x < a.getSize().x; ++x) differing += a.getPixel(x, y) != b.getPixel(x, y);
  }
  // Interpolation rounding may move a rare pixel across a whole-pixel step.
  EXPECT_LE(differing, static_cast<unsigned>(kW * kH / 100)) << differing;
  // At the foot there is no allowance: the trunk's middle column must show the logical pattern
  // exactly, which also proves that the 2 x 2 blocks are sampled in the right place.
  for (unsigned y = kH - 10; y < kH; ++y) {
    EXPECT_EQ(b.getPixel(kCornerX + kW / 2, kCornerY + y), pattern(kW / 2, y)) << y;
  }
}

TEST_F(LeafSwayGl, FramesOutsideTheSheetAreRefused) {
  std::unique_ptr<sprite::SFMLSprite> sheet(tree_sheet());
  // The sheet holds frames 0 and 1, so 2 is the first past its end. A refused frame returns false
  // and leaves the ground untouched, which lets the caller draw something else.
  for (int frame : {-1, 2, 3}) {
    SCOPED_TRACE(frame);
    clear();
    EXPECT_FALSE(LeafSway::draw(scene_, *sheet, kX, kY, frame, 0, 0, 1, 0));
    EXPECT_EQ(read().getPixel(kCornerX + kW / 2, kCornerY + kH / 2), kGround);
  }
}

TEST_F(LeafSwayGl, AClosedGateLogsOnceAndEveryTreeStaysStill) {
  struct Case {
    Forced forced;
    const char* line;
  };
  const Case cases[] = {
      {Forced::no_support, "[Leaf] la GPU no tiene shaders: los arboles quedan quietos"},
      {Forced::compile_error, "[Leaf] el shader no compilo: los arboles quedan quietos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The message is written once per set of statics, so each case needs its own; otherwise the
    // second would start with the first one's gate and shader state.
    qm::test::FreshStatics fresh;
    qm::test::LogCapture log;
    qm::client::shader_gate::force_for_test(c.forced);
    std::unique_ptr<sprite::SFMLSprite> sheet(tree_sheet());
    for (int i = 0; i < 3; ++i) {
      // Three rounds through two entry points make six refusals, while the log must hold one line.
      EXPECT_FALSE(LeafSway::draw(scene_, *sheet, kX, kY, 0, 0, 0, 1, 0));
      EXPECT_FALSE(draw_swaying_tree(renderer_.get(), *sheet, kX, kY, 0, 0, 0, 1, false));
    }
    EXPECT_FALSE(LeafSway::shader().ready);
    EXPECT_EQ(log.count(c.line), 1u) << log.text();
  }
}

TEST_F(LeafSwayGl, TheTreeLayerOffersTreesOnlyWithDetailAndWithoutThePerspectiveView) {
  struct Case {
    const char* name;
    int detail;
    bool view;
    bool offered;
  };
  const Case cases[] = {
      {"detail on, flat view", 2, false, true},
      {"lowest detail", 0, false, false},
      {"perspective view", 2, true, false},
  };
  constexpr int kTree = 104;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qm::test::FreshStatics fresh;
    qm::test::LogCapture log;
    // The closed gate's line is the spy: it is written when a tree is offered.
    qm::client::shader_gate::force_for_test(Forced::no_support);
    ConfigManager::get().display.detailLevel = c.detail;
    // Set again for each case, after the statics were renewed and with a sheet made under the
    // forced gate.
    game_.tile_sprites.set(kTree, tree_sheet());
    render::SpriteDrawState view = saved_view_;
    // Both flags are raised together to stand for a draw inside the perspective view; with both
    // down the view is flat.
    view.view_active = view.drawing_in_view = c.view;
    render::restore_sprite_draw_state(view);
    renderer_->push_render_target(&scene_);
    // The layer takes the tile's centre while LeafSway::draw takes its corner, hence the 16 added
    // to each coordinate.
    map_objects::draw_tree_body(game_, kTree, kX + 16, kY + 16, 0, false);
    renderer_->pop_render_target();
    render::restore_sprite_draw_state(saved_view_);
    // The gate is closed in all three cases, so no tree sways; a line in the log means only that
    // the layer asked the shader.
    EXPECT_EQ(log.count("[Leaf] la GPU no tiene shaders"), c.offered ? 1u : 0u) << log.text();
  }
}

TEST_F(LeafSwayGl, TheTreeLayerDrawsTheSwayingTreeInPlaceOfTheStillOne) {
  constexpr int kTree = 104;
  game_.tile_sprites.set(kTree, tree_sheet());
  // Both drawings below happen at this one time, without which their sway would differ.
  g_now += std::chrono::seconds(3);
  renderer_->push_render_target(&scene_);
  clear();
  map_objects::draw_tree_body(game_, kTree, kX + 16, kY + 16, 0, false);
  renderer_->pop_render_target();
  // The pixels are copied out here because the same target is cleared and used again for the
  // reference.
  const sf::Image through_layer = read();
  std::unique_ptr<sprite::SFMLSprite> reference(tree_sheet());
  clear();
  // Camera and sprite quality are taken from the game and the renderer, so that the direct call
  // gets the same inputs as the layer's. Equal images then show that the layer drew the swaying
  // tree once, with no still tree beneath it.
  ASSERT_TRUE(LeafSway::draw(scene_, *reference, kX, kY, 0, game_.camera.x, game_.camera.y,
                             renderer_->get_sprite_quality(), 0));
  const sf::Image direct = read();
  for (unsigned y = 0; y < direct.getSize().y; ++y) {
    for (unsigned x = 0; x < direct.getSize().x; ++x) {
      ASSERT_EQ(through_layer.getPixel(x, y).toInteger(), direct.getPixel(x, y).toInteger())
          << x << "," << y;
    }
  }
}

}  // namespace

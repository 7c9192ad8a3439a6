// The ground layers of effects 166 and 195 as the game's effect manager draws
// them through the real renderer (Xvfb), read back: the multiplied ground
// sheet darkens the ground only under its coloured pixels, its white leaving
// the ground as it was, and the glow adds light.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace spell_fx = qm::client::spell_fx;
using qm::shared::render::SFMLRenderer;

constexpr int kTargetTile = 5;  // screen (160, 160) with the camera at 0
constexpr int kAt = kTargetTile * 32;
constexpr int kSheet = 40;
// Half the side of the inner square: it covers pixels 10 to 29 of the 40-pixel sheet and leaves a
// 10-pixel border of the outer colour.
constexpr int kMarkHalf = 10;
const sf::Color kGround(200, 180, 160);
const sf::Color kMark(128, 64, 32);
// Small enough that the ground plus the glow stays below 255 in every channel, so clipping cannot
// hide a wrong sum.
const sf::Color kGlow(40, 50, 60);

// An effect type with the sprite indices of its ground sheet and its glow sheet, so both tests can
// run over the two effects in one loop.
struct Layers {
  int type;
  int ground;
  int glow;
};
constexpr Layers kEffects[] = {{166, spell_fx::kGroundSprite166, 254}, {195, spell_fx::kGroundSprite195, 250}};

class SpellFxLayersGl : public ::testing::Test {
 protected:
  // The renderer has to exist with its textures before any sheet is built, because sheet() hands
  // it to the sprite it loads.
  void SetUp() override {
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    // The clock and the game's own time are both held at 500000, so no time passes between
    // creating an effect and drawing it.
    qm::shared::set_time_ms_source([] { return std::int64_t{500000}; });
    game_.now_ms = 500000;
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.map_data->set_pivot(0, 0);
    game_.camera.x = 0;
    game_.camera.y = 0;
    // A 320-pixel square with a view of the same size maps one unit to one pixel, which puts the
    // target tile's draw point (160, 160) at the centre of the image.
    ASSERT_TRUE(scene_.create(320, 320));
    scene_.setView(sf::View(sf::FloatRect(0.0f, 0.0f, 320.0f, 320.0f)));
  }
  // Effects and sprites go first, while the renderer they were built with is still alive. The
  // renderer is released last, after the game has let go of its pointer.
  void TearDown() override {
    game_.effects->clear();
    game_.effect_sprites.clear();
    spell_fx::clear_hits();
    qm::shared::set_time_ms_source({});
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // One centred kSheet-square frame of `outer`, `inner` in its middle square.
  qm::shared::sprite::ISprite* sheet(const std::string& name, sf::Color outer, sf::Color inner) {
    sf::Image image;
    image.create(kSheet, kSheet, outer);
    for (unsigned y = kSheet / 2 - kMarkHalf; y < kSheet / 2 + kMarkHalf; ++y) {
      for (unsigned x = kSheet / 2 - kMarkHalf; x < kSheet / 2 + kMarkHalf; ++x) image.setPixel(x, y, inner);
    }
    const std::filesystem::path png = dir_.path() / (name + ".png");
    // EXPECT is used because ASSERT returns without a value, which a function with a return type
    // does not allow.
    EXPECT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sprite;
    sprite.image = qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The offsets of -20 place the sheet's middle on the draw point, so the inner square is
    // centred on the target tile's position.
    sprite.rects.push_back({0, 0, kSheet, kSheet, -kSheet / 2, -kSheet / 2});
    const std::filesystem::path archive = dir_.path() / (name + ".pak");
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    return new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
  }

  // The effect cast at the target tile from three tiles east, then the
  // manager's ground pass over plain ground.
  sf::Image ground_pass(int type) {
    // Drops the effect of the previous round, so that a pass draws only the type under test.
    game_.effects->clear();
    game_.effects->add_effect(type, kTargetTile + 3, kTargetTile, kTargetTile, kTargetTile, 0, 0, 0);
    scene_.clear(kGround);
    renderer_->push_render_target(&scene_);
    game_.effects->draw_ground_pass();
    renderer_->pop_render_target();
    // SFML needs display() before the target's texture holds the finished picture, so the copy has
    // to come after it.
    scene_.display();
    return scene_.getTexture().copyToImage();
  }

  qm::test::TempDir dir_;
  qm::test::FreshStatics fresh_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  sf::RenderTexture scene_;
};

// Allows 3 steps per channel for rounding in 8-bit blending, far less than the changes the tests
// look for.
void expect_near(sf::Color got, int r, int g, int b, const char* where) {
  EXPECT_NEAR(got.r, r, 3) << where;
  EXPECT_NEAR(got.g, g, 3) << where;
  EXPECT_NEAR(got.b, b, 3) << where;
}

TEST_F(SpellFxLayersGl, TheGroundSheetDarkensOnlyUnderItsColouredPixels) {
  for (const Layers& e : kEffects) {
    SCOPED_TRACE(e.type);
    game_.effect_sprites.clear();
    // Only the ground sheet is registered, so the glow layer has nothing to draw and cannot blur
    // the result. Under the mark the expected colour is 200 * 128 / 255 = 100, then 45 and 20.
    game_.effect_sprites.set(static_cast<std::uint64_t>(e.ground), sheet("ground", sf::Color::White, kMark));
    const sf::Image image = ground_pass(e.type);
    // Multiplied: the ground's colour times the sheet's, channel by channel.
    expect_near(image.getPixel(kAt, kAt), kGround.r * kMark.r / 255, kGround.g * kMark.g / 255,
                kGround.b * kMark.b / 255, "under the mark");
    // 14 pixels from the centre is past the mark's half width of 10 and inside the sheet's half
    // width of 20, so this pixel lies under white. The next check, 40 pixels out, is clear of the
    // sheet.
    expect_near(image.getPixel(kAt + kMarkHalf + 4, kAt), kGround.r, kGround.g, kGround.b, "under the white");
    expect_near(image.getPixel(kAt + kSheet, kAt), kGround.r, kGround.g, kGround.b, "beside the sheet");
  }
}

TEST_F(SpellFxLayersGl, TheGlowAddsLightWhereItShines) {
  for (const Layers& e : kEffects) {
    SCOPED_TRACE(e.type);
    game_.effect_sprites.clear();
    // Only the glow is registered here. Its middle should raise the ground to (240, 230, 220),
    // while its black border adds zero and leaves the ground's colour.
    game_.effect_sprites.set(static_cast<std::uint64_t>(e.glow), sheet("glow", sf::Color::Black, kGlow));
    const sf::Image image = ground_pass(e.type);
    expect_near(image.getPixel(kAt, kAt), kGround.r + kGlow.r, kGround.g + kGlow.g, kGround.b + kGlow.b,
                "under the glow");
    expect_near(image.getPixel(kAt + kMarkHalf + 4, kAt), kGround.r, kGround.g, kGround.b, "its black adds nothing");
  }
}

}  // namespace

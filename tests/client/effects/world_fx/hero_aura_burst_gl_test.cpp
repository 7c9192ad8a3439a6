// The burst animation drawn by the program's own renderer (Xvfb) from a
// hand-filled sheet: back-layer cells are red, front-layer cells green, so
// the colour at a point tells which layer was drawn and where.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>

#include "client/base/static_reset.h"
#include "client/effects/world_fx/hero_aura.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

using qm::shared::effects::HeroAura;

constexpr int kX = 300;
constexpr int kY = 200;

class HeroAuraBurstGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    start_game();
    HeroAura::reset_sprite_set(true);
    qm::shared::effects::HeroAuraSpriteSet& set = HeroAura::sprite_set();
    sf::Image sheet;
    sheet.create(32, 16, sf::Color::Red);
    for (unsigned y = 0; y < 16; ++y) {
      for (unsigned x = 16; x < 32; ++x) sheet.setPixel(x, y, sf::Color::Green);
    }
    set.burst_texture[0] = std::make_unique<sf::Texture>();
    ASSERT_TRUE(set.burst_texture[0]->loadFromImage(sheet));
    // 15 frames of two layers; the pivot puts the cell's top-left 8 pixels
    // left of and 16 above the draw point, halved.
    for (int i = 0; i < 30; ++i) {
      set.burst_rects[0].push_back(
          {static_cast<std::uint16_t>(i % 2 == 0 ? 0 : 16), 0, 16, 16, -8, -16});
    }
    set.loaded = true;
  }
  void TearDown() override {
    HeroAura::reset_sprite_set(true);
    stop_game();
    qm::shared::reset_process_statics();
  }

  sf::Image shot(int kind, std::uint32_t elapsed, int layer) {
    return shot_drawing(0, 0, [&] {
      HeroAura::draw_burst_frame(game, kind, elapsed, layer, static_cast<float>(kX),
                                 static_cast<float>(kY));
    });
  }
  static bool dark(const sf::Color& c) { return c.r + c.g + c.b == 0; }
};

TEST_F(HeroAuraBurstGl, EachLayerDrawsItsHalfSizedCellAtThePivot) {
  const struct {
    int layer;
    sf::Color colour;
  } cases[] = {{0, sf::Color::Red}, {1, sf::Color::Green}};
  for (const auto& c : cases) {
    for (const std::uint32_t elapsed : {0u, 250u, 494u}) {
      const sf::Image image = shot(1, elapsed, c.layer);
      // An 8 x 8 square from (296, 192).
      for (const auto& [x, y] : {std::pair{297, 193}, std::pair{302, 198}}) {
        EXPECT_TRUE(qm::test::colour_near(pixel_at(image, x, y), c.colour, 8))
            << "layer " << c.layer << " at " << elapsed << " ms, " << x << "," << y;
      }
      for (const auto& [x, y] :
           {std::pair{294, 196}, std::pair{306, 196}, std::pair{300, 190}, std::pair{300, 202}}) {
        EXPECT_TRUE(dark(pixel_at(image, x, y)))
            << "layer " << c.layer << " outside at " << x << "," << y;
      }
    }
  }
}

TEST_F(HeroAuraBurstGl, NothingIsDrawnOnceTheSheetEndsOrWithoutASheet) {
  const struct {
    const char* name;
    int kind;
    std::uint32_t elapsed;
  } cases[] = {{"ended", 1, 495}, {"kind 0", 0, 0}, {"kind 2 has an empty sheet", 2, 0}};
  for (const auto& c : cases) {
    const sf::Image image = shot(c.kind, c.elapsed, 0);
    EXPECT_TRUE(dark(pixel_at(image, 300, 196))) << c.name;
  }
}

}  // namespace

// The damage-text sheet's own frames on the program's renderer (Xvfb): the
// burst, spark, flash, streak and preview of a fixture sheet land where the
// styled damage numbers put them, tinted as asked.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <fstream>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/core/loading/stages_interface.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/damage_text/damage_text.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace hud = qm::hud;

constexpr int kSide = 24;

class DamageTextGl : public qm::test::FreshGameScreenGl {
 protected:
  // Frames 710..714 are white squares side by side; the glyph frames share a
  // clear one at the end, so the glyphs drawn over a burst leave it seen.
  void write_sheet() {
    sf::Image image;
    image.create(6 * kSide, kSide, sf::Color::Transparent);
    for (unsigned y = 0; y < kSide; ++y) {
      for (unsigned x = 0; x < 5 * kSide; ++x) image.setPixel(x, y, sf::Color::White);
    }
    const auto png = dir.path() / "damage_styles.png";
    ASSERT_TRUE(image.saveToFile(png.string()));
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int f = 0; f < 715; ++f) {
      const int slot = f >= 710 ? f - 710 : 5;
      s.rects.push_back({static_cast<std::uint16_t>(slot * kSide), 0, kSide, kSide, 0, 0});
    }
    const auto path = dir.path() / "damage_styles.pak";
    qm::test::write_bytes(path, qm::test::make_plain_archive({s}));
    game.sprites.set(qm::loading::kDamageStylesKey,
                     new qm::shared::sprite::SFMLSprite(renderer, path.string(), 0, false));
    hud::set_damage_text_sprite(&game.sprites, qm::loading::kDamageStylesKey);
    ASSERT_TRUE(hud::damage_text_sprite_loaded());
  }
  void TearDown() override {
    hud::set_damage_text_sprite(nullptr, 0);
    FreshGameScreenGl::TearDown();
  }

  qm::test::TempDir dir;
};

TEST_F(DamageTextGl, SheetFramesLandAtTheirPointsTintedAsAsked) {
  write_sheet();
  struct Case {
    int frame;
    int x, y;
    bool tint;
    sf::Color want;
  };
  const Case cases[] = {
      {710, 40, 40, true, sf::Color(255, 70, 50)},   {711, 100, 40, true, sf::Color(255, 48, 30)},
      {712, 160, 40, false, sf::Color::White},       {713, 220, 40, true, sf::Color(255, 130, 110)},
      {714, 280, 40, false, sf::Color::White},
  };
  const sf::Image image = shot_drawing(0, 0, [&] {
    hud::draw_damage_text_preview(-100, -100, 1.0f);  // makes the sheet current
    for (const Case& c : cases) {
      hud::draw_damage_sprite_frame(c.frame, static_cast<float>(c.x), static_cast<float>(c.y), 1.0f, 1.0f, c.tint,
                                    c.want.r, c.want.g, c.want.b);
    }
    // Twice the size at half opacity.
    hud::draw_damage_sprite_frame(710, 40.0f, 200.0f, 2.0f, 0.5f, false, 0, 0, 0);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    EXPECT_TRUE(qm::test::colour_near(pixel_at(image, c.x + 2, c.y + 2), c.want, 10));
    EXPECT_TRUE(qm::test::colour_near(pixel_at(image, c.x + kSide - 3, c.y + kSide - 3), c.want, 10));
    EXPECT_TRUE(qm::test::colour_near(pixel_at(image, c.x - 3, c.y + 2), sf::Color::Black, 10)) << "nothing left of it";
    EXPECT_TRUE(qm::test::colour_near(pixel_at(image, c.x + kSide + 2, c.y + 2), sf::Color::Black, 10));
  }
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, 40 + 2 * kSide - 3, 200 + 2 * kSide - 3), sf::Color(128, 128, 128), 12));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, 40 + 2 * kSide + 3, 200 + 3), sf::Color::Black, 10));
}

TEST_F(DamageTextGl, APopBurstOfADeadlyBlowGlowsInItsTint) {
  write_sheet();
  // At 90 ms the burst starts at scale 18/64 k, k = 4: 27 pixels across.
  const hud::DamageTextEntry dead{6, 0, 5000, 0};
  const float k = 4.0f;
  const float f = 18.0f / 64.0f * k;
  const float x = 400.0f;
  const float y = (10.0f * k) + 300.0f;
  const sf::Image image = shot_drawing(0, 0, [&] { hud::draw_damage_text(1, &dead, 1, 400.0f, 300.0f, k, 5090); });
  const int left = static_cast<int>(x - 64.0f * f);
  const int top = static_cast<int>(y - 48.0f * f);
  EXPECT_TRUE(qm::test::colour_near(pixel_at(image, left + 3, top + 3), sf::Color(217, 51, 25), 12))
      << "(255, 60, 30) at 0.85";
}

}  // namespace

// The transformed demon's eyes on the program's renderer (Xvfb): two glow
// quads from the aura sheet's block, added over the picture in red where the
// grown figure's head is, nothing elsewhere; and the red flash over it all.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

#include "client/effects/world_fx/hero_aura.h"
#include "client/windows/boss/demon_phase.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace dp = qm::client::demon_phase;

class DemonPhaseGl : public qm::test::FreshGameScreenGl {
 protected:
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    dp::reset_demon_phase();
    qm::shared::effects::HeroAura::reset_sprite_set(true);  // no archive read
  }
  void TearDown() override {
    dp::reset_demon_phase();
    dp::set_hero_aura_texture_source(nullptr);
    qm::shared::effects::HeroAura::reset_sprite_set(true);
    FreshGameScreenGl::TearDown();
  }
};

TEST_F(DemonPhaseGl, EyesGlowRedAboveTheGrownBody) {
  // The sheet's block 5 is the white right half of a 32 x 16 picture.
  sf::Image sheet;
  sheet.create(32, 16, sf::Color::Transparent);
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 16; x < 32; ++x) sheet.setPixel(x, y, sf::Color::White);
  }
  sf::Texture texture;
  ASSERT_TRUE(texture.loadFromImage(sheet));
  qm::shared::effects::HeroAuraSpriteSet& set = qm::shared::effects::HeroAura::sprite_set();
  set.atlas_width = 32;
  set.atlas_height = 16;
  set.atlas_rects[5] = {16, 0, 16, 16, 0, 0};
  set.loaded = true;
  dp::set_hero_aura_texture_source([&]() -> const sf::Texture* { return &texture; });

  constexpr int kBody = 16440 + 100 * 56 + 4;
  auto* body = new qm::test::RecordingSprite(8, 40, 60);
  body->set_frame_offset(-20, -56);
  game.sprites.set(kBody, body);

  CEntityRenderState demon;
  demon.object_id = 4100;
  demon.owner_type = dp::kDemonType;
  demon.direction = 5;
  game.m_hp_percent_by_object[demon.object_id] = 40;
  now = 100000;  // the eyes pulse: (0.7 + 0.3 sin(1000)) at full progress
  const int alpha = static_cast<int>(
      std::lround(std::clamp(0.7 + 0.3 * std::sin(0.01 * static_cast<double>(now)), 0.0, 1.0) * 255.0));

  const sf::Image shot = shot_drawing(0, 0, [&] {
    bool active = false;
    dp::begin_spawn_scale(active, game, demon);
    game.draw_demon_eye_glow(demon, kBody, 200, 300, 0);
    dp::end_spawn_scale(active);
  });
  // Scale 1.5: eyes 6.75 either side of x, at 300 + (7.8 - 56) * 1.5, 18 across.
  const sf::Color red(static_cast<sf::Uint8>(235 * alpha / 255), static_cast<sf::Uint8>(25 * alpha / 255),
                      static_cast<sf::Uint8>(40 * alpha / 255));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, 188, 228), red, 12));
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, 212, 228), red, 12));
  EXPECT_GT(pixel_at(shot, 200, 228).r, pixel_at(shot, 188, 228).r) << "the overlap adds up";
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, 200, 245), sf::Color::Black, 4)) << "below the eyes";
  EXPECT_TRUE(qm::test::colour_near(pixel_at(shot, 180, 228), sf::Color::Black, 4)) << "beside them";

  demon.direction = 1;
  const sf::Image away = shot_drawing(0, 0, [&] {
    bool active = false;
    dp::begin_spawn_scale(active, game, demon);
    game.draw_demon_eye_glow(demon, kBody, 200, 300, 0);
    dp::end_spawn_scale(active);
  });
  EXPECT_TRUE(qm::test::colour_near(pixel_at(away, 188, 228), sf::Color::Black, 4)) << "facing away";
}

}  // namespace

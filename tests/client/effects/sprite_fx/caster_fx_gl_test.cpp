// The caster's layers on the program's own renderer (Xvfb): scorch marks
// glow on the ground, and the spray goes behind the body only while the
// caster faces away.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include "client/effects/sprite_fx/caster_fx.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/windows/game_screen_gl_fixture.h"

namespace {

namespace fx = qm::client::viderid_fx;

constexpr std::uint16_t kId = 9;
constexpr int kX = 400;
constexpr int kY = 300;

class CasterFxGl : public qm::test::FreshGameScreenGl {
 protected:
  // Adds the camera offset to the screen point, so what is placed here in the world is drawn at
  // pixel (400, 300) wherever the camera stands; with camera.x at 100 this gives 500.
  float world_x() const { return static_cast<float>(kX + game.camera.x); }
  float world_y() const { return static_cast<float>(kY + game.camera.y); }
};

TEST_F(CasterFxGl, ScorchMarksGlowOrangeOnTheGround) {
  fx::CasterFx r;
  r.origin_x = world_x();
  r.origin_y = world_y();
  fx::Scorch s;
  s.x = world_x();
  s.y = world_y();
  s.size = 20.0f;
  r.scorches.push_back(s);
  const sf::Image shot = shot_drawing(0, 0, [&] { fx::draw_ground_layer(&game, r, 1000); });
  const sf::Color mark = pixel_at(shot, kX, kY);
  EXPECT_GT(mark.r, 10);
  EXPECT_GT(mark.r, mark.b);
  // Three times the mark's size away, so its glow must not reach here. A sum of 0 means plain
  // black in all three channels.
  const sf::Color beside = pixel_at(shot, kX + 60, kY);
  EXPECT_EQ(beside.r + beside.g + beside.b, 0);
}

TEST_F(CasterFxGl, SprayIsBehindTheBodyOnlyWhenTheCasterFacesAway) {
  // The draw calls receive just the object, so the record has to stand in the shared table under
  // the object's id.
  fx::CasterFx& r = fx::caster_fx().records[kId];
  fx::SprayDrop drop;
  drop.x = world_x();
  drop.y = world_y();
  drop.age = 0.2f;
  drop.life = 1.0f;
  drop.size = 20.0f;
  r.spray.push_back(drop);
  CEntityRenderState object;
  object.object_id = kId;
  object.owner_type = fx::kCasterType;
  // Stays 5 through the loop while the record's direction changes, which shows that the record's
  // facing picks the pass.
  object.direction = 5;
  for (const int facing : {1, 5}) {
    r.direction = facing;
    const sf::Image behind = shot_drawing(0, 0, [&] { fx::draw_behind(game, object, kX, kY); });
    const sf::Image front = shot_drawing(0, 0, [&] { fx::draw_in_front(game, object, kX, kY); });
    const bool away = facing == 1;
    EXPECT_EQ(pixel_at(behind, kX, kY).r > 60, away) << facing;
    EXPECT_EQ(pixel_at(front, kX, kY).r > 60, !away) << facing;
  }
  // Both passes go into one picture, so spray in either would show.
  object.owner_type = 81;
  const sf::Image other = shot_drawing(0, 0, [&] {
    fx::draw_behind(game, object, kX, kY);
    fx::draw_in_front(game, object, kX, kY);
  });
  EXPECT_EQ(pixel_at(other, kX, kY).r, 0) << "another type draws no spray";
}

}  // namespace

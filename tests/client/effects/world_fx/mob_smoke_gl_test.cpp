// The monsters' smoke drawn for real (Xvfb): a puff in the lava tint where
// the particle is, the ground glow's orange below it, nothing elsewhere.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include "client/effects/shaders/mob_fx.h"
#include "client/effects/world_fx/mob_smoke.h"

namespace {

TEST(MobSmokeGl, PuffAndGlowLandWhereTheirParticlesAre) {
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(256, 256));
  ASSERT_TRUE(MobFx::puff_texture().generated_ok);
  target.clear(sf::Color::Black);

  MobSmokeSlot slot;
  mob_smoke_slot_init(slot);
  slot.last_ms = 4000;
  // A young puff (a tenth of its life, still glowing orange) at world (130, 150).
  slot.smoke.push_back({130, 150, 0, 0, 0.6f, 0, 0, 0.2f, 2.0f, 150});
  // A fresh glow at world (160, 230).
  slot.glows.push_back({160, 230, 0, 0, 8.0f, 0, 0, 0, 1.2f, 230});
  mob_smoke_draw(slot, kLavaSmoke, target, 100, 100, 4000);
  mob_glow_draw(slot, kLavaSmoke, target, 100, 100, 4000);
  target.display();
  const sf::Image shot = target.getTexture().copyToImage();

  const sf::Color puff = shot.getPixel(30, 50);
  EXPECT_GT(puff.r, 50);
  EXPECT_GT(puff.r, puff.b + 30);  // the lava tint, not the ice one
  const sf::Color glow = shot.getPixel(60, 130);
  EXPECT_GT(glow.r, 100);
  EXPECT_GT(glow.r, glow.b + 40);
  const sf::Color empty = shot.getPixel(220, 20);
  EXPECT_EQ(empty, sf::Color::Black);
}

}  // namespace

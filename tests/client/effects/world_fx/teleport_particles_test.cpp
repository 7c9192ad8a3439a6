// The teleport bursts as vertex lists: unknown modes draw nothing, the same
// inputs give the same lists, the quad bound holds and the flash stays
// within a bolt's share.
#include "client/effects/world_fx/teleport_particles.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Vertex.hpp>
#include <cmath>

namespace {

namespace tfx = qm::client::teleport_fx;

// Builds teleport bursts at a fixed place and checks properties of the lists rather than exact
// vertices. A helper collects both lists and the flash from one call, and sizes are counted in
// quads of six vertices. The tests sweep mode and progress to see that results repeat, that the
// quad limit holds and that bursts begin and end where they should. The last test works on a
// single dot and a single ring, whose corners can be calculated by hand.
struct Burst {
  tfx::BurstList additive;
  tfx::BurstList alpha;
  float flash = 0.0f;
};

Burst build(int mode, float x, float time_s = 12.5f, tfx::BurstColour c = {155.0f, 146.0f, 255.0f}) {
  Burst b;
  tfx::build_particles(b.additive, b.alpha, mode, x, 300.0f, 200.0f, c, time_s, b.flash);
  return b;
}

std::size_t quads(const Burst& b) { return (b.additive.size() + b.alpha.size()) / 6; }

bool same(const tfx::BurstList& a, const tfx::BurstList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const sf::Vertex& u = a[i];
    const sf::Vertex& v = b[i];
    if (u.position != v.position || u.color != v.color || u.texCoords != v.texCoords) return false;
  }
  return true;
}

TEST(TeleportParticles, UnknownModesAppendNothingAndLeaveTheFlash) {
  // Mode 2 is among the unknown ones: these are shader modes, and portal kind 2 is drawn as mode
  // 6.
  for (int mode : {0, 2, 3, 7, -1, 99}) {
    Burst b;
    b.flash = 0.3f;
    tfx::build_particles(b.additive, b.alpha, mode, 0.5f, 300.0f, 200.0f, {}, 1.0f, b.flash);
    EXPECT_EQ(quads(b), 0u) << mode;
    EXPECT_EQ(b.flash, 0.3f) << mode;
  }
}

TEST(TeleportParticles, SameInputsGiveIdenticalArrays) {
  for (int mode : {1, 4, 5, 6}) {
    for (float x : {0.1f, 0.35f, 0.5f, 0.9f}) {
      const Burst a = build(mode, x);
      const Burst b = build(mode, x);
      EXPECT_TRUE(same(a.additive, b.additive)) << mode << " " << x;
      EXPECT_TRUE(same(a.alpha, b.alpha)) << mode << " " << x;
      EXPECT_EQ(a.flash, b.flash);
    }
  }
}

TEST(TeleportParticles, NoCallPassesTheQuadBoundAndOnlyAbyssFireUsesTheAlphaList) {
  for (int mode : {1, 4, 5, 6}) {
    std::size_t most = 0;
    for (int i = 0; i <= 200; ++i) {
      // The clock moves along with the progress, so the looping fire and smoke are met in many
      // phases and not just one.
      const Burst b = build(mode, static_cast<float>(i) / 200.0f, static_cast<float>(i) * 0.37f);
      EXPECT_LE(quads(b), static_cast<std::size_t>(tfx::kMaxBurstQuads)) << mode << " " << i;
      EXPECT_EQ(b.additive.size() % 6, 0u);
      if (mode != 6) {
        EXPECT_EQ(b.alpha.size(), 0u) << mode;
      }
      most = std::max(most, quads(b));
    }
    // Without this a mode that drew nothing would pass the limit check.
    EXPECT_GT(most, 0u) << mode;
  }
}

TEST(TeleportParticles, TheSpiralStartsEmptyAndEndsWithItsClosingBurstOnly) {
  // At x = 0 no trail has started and the closing phase is still ahead, so both lists are empty.
  EXPECT_EQ(quads(build(1, 0.0f)), 0u);
  const Burst end = build(1, 1.0f);
  // At the end the closing dot's alpha is sin(pi) and the ring's 0: nothing
  // above the threshold is left of either.
  EXPECT_EQ(quads(end), 0u);
  // The closing phase runs from 0.78 to 1, so 0.95 is about 77 percent through it, with dot and
  // ring both visible.
  const Burst late = build(1, 0.95f);
  EXPECT_GE(quads(late), 41u) << "the closing dot and its ring of 40, and the latest trails";
}

TEST(TeleportParticles, TheDischargeFlashIsAtMostABoltsShare) {
  float highest = 0.0f;
  for (int i = 0; i <= 1000; ++i) {
    const Burst b = build(5, static_cast<float>(i) / 1000.0f);
    // The flash is (0.4 - l) x 0.44 and needs l above -0.1, which caps it at 0.22; the small extra
    // allows for float rounding.
    EXPECT_LE(b.flash, 0.22f + 1e-5f) << i;
    highest = std::max(highest, b.flash);
  }
  EXPECT_NEAR(highest, 0.22f, 0.01f);
  // The first bolt's window opens at 0.106.
  EXPECT_EQ(build(5, 0.05f).flash, 0.0f) << "before the first bolt";
}

TEST(TeleportParticles, ColourChannelsAreClampedAndDotsAreWholeGlowQuads) {
  tfx::BurstList a;
  tfx::add_dot(a, 10.0f, 20.0f, 4.0f, {300.0f, -20.0f, 128.0f}, 0.5f);
  ASSERT_EQ(a.size(), 6u);
  // 300 is cut to 255, -20 to 0, and the alpha of 0.5 x 255 = 127.5 is truncated to 127.
  EXPECT_EQ(a[0].color, sf::Color(255, 0, 128, 127));
  // With centre 10, 20 and half-size 4, vertex 0 is the top left corner, 2 the bottom right and 5
  // the bottom left.
  EXPECT_EQ(a[0].position, sf::Vector2f(6.0f, 16.0f));
  EXPECT_EQ(a[2].position, sf::Vector2f(14.0f, 24.0f));
  EXPECT_EQ(a[2].texCoords, sf::Vector2f(64.0f, 64.0f));
  EXPECT_EQ(a[5].position, sf::Vector2f(6.0f, 24.0f));
  struct Case {
    float h;
    float alpha;
  };
  // Both limits are inclusive: a size of exactly 0.1 or an alpha of exactly 0.003 already draws
  // nothing.
  for (const Case c : {Case{0.1f, 1.0f}, Case{4.0f, 0.003f}, Case{4.0f, 0.0f}}) {
    tfx::BurstList none;
    tfx::add_dot(none, 0.0f, 0.0f, c.h, {}, c.alpha);
    EXPECT_EQ(none.size(), 0u) << c.h << " " << c.alpha;
  }
  tfx::BurstList ring;
  tfx::add_ring(ring, 0.0f, 0.0f, 10.0f, 5.0f, 2.0f, {}, 1.0f);
  // 40 dots of six vertices.
  ASSERT_EQ(ring.size(), 240u);
  // Dot k's centre is the mean of its first and third corners; a quarter of
  // the way round is straight below the centre at the vertical radius.
  const auto centre = [&ring](int k) { return (ring[k * 6].position + ring[k * 6 + 2].position) * 0.5f; };
  EXPECT_NEAR(centre(0).x, 10.0f, 1e-4f);
  EXPECT_NEAR(centre(0).y, 0.0f, 1e-4f);
  EXPECT_NEAR(centre(10).x, 0.0f, 1e-4f);
  EXPECT_NEAR(centre(10).y, 5.0f, 1e-4f);
  EXPECT_NEAR(centre(20).x, -10.0f, 1e-4f);
  EXPECT_NEAR(centre(30).y, -5.0f, 1e-4f);
}

}  // namespace

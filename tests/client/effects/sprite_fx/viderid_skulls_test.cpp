// The Viderid's orbiting skulls: their orbit, trails and the arrays each
// layer is drawn from, on a fake clock and scripted draws.
#include "client/effects/sprite_fx/viderid_skulls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SFML/Graphics/VertexArray.hpp>

#include "client/assets/clock.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

namespace fx = qm::client::viderid_fx;

// Draws one boss, object 4 of type 81, through the same hooks as the game, on a clock that moves
// only when a test changes now. The back hook creates and steps the state kept per object id, and
// the front hook only uses what is there. Tests of the geometry and of ageing skip the hooks and
// fill a state by hand.
class VideridSkulls : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    boss.object_id = 4;
    boss.owner_type = 81;
    boss.direction = 5;
  }
  // The clock's lambda points into this fixture, so it is removed before the members go.
  void TearDown() override { qm::shared::set_time_ms_source(nullptr); }

  // at() throws for an unknown id instead of adding an empty state, so looking cannot create what
  // a test is checking for. Tests that expect no state use count() or empty().
  fx::VideridSkullState& state(std::uint16_t id = 4) { return fx::skull_states().at(id); }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 20000;
  CEntityRenderState boss;
};

// Column 3 is upright, for a skull at rest as well as one moving straight up or down. Sideways
// speed tilts it: to the right towards column 0, to the left towards 6, and mirrored speeds give
// mirrored columns, such as 1 and 5.
TEST_F(VideridSkulls, TheSheetColumnFollowsTheTilt) {
  const struct {
    float vx, vy;
    int column;
  } cases[] = {
      {0.0f, 100.0f, 3}, {0.0f, -100.0f, 3}, {0.0f, 0.0f, 3},  {5000.0f, 0.0f, 0},
      {-5000.0f, 0.0f, 6}, {100.0f, 100.0f, 1}, {-100.0f, 100.0f, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(fx::skull_column(c.vx, c.vy), c.column) << c.vx << ", " << c.vy;
}

TEST_F(VideridSkulls, EachOrbitKeepsItsRadiusAndPeriodInRange) {
  for (int i = 0; i < fx::kSkulls; ++i) {
    float widest = 0.0f;
    float lowest = 0.0f;
    float highest = -1000.0f;
    double last_rise = -1.0;
    double period = 0.0;
    float previous = fx::skull_orbit(i, 0.0).depth;
    // Sixteen seconds in 1 ms steps hold at least two upward zero crossings of depth even for the
    // longest period: at 6.5 s the second comes by 13 s.
    for (int step = 1; step <= 16000; ++step) {
      const double t = step * 0.001;
      const fx::SkullOrbit o = fx::skull_orbit(i, t);
      ASSERT_GE(o.depth, -1.0f);
      ASSERT_LE(o.depth, 1.0f);
      widest = std::max(widest, std::fabs(o.x));
      // Centred 45 to 105 px above the feet, half as tall as wide, bobbing 40.
      lowest = std::min(lowest, o.y);
      highest = std::max(highest, o.y);
      if (previous < 0.0f && o.depth >= 0.0f) {
        // Only the first pair of crossings sets the period. Each is noticed up to 1 ms late, which
        // the 2 ms tolerance below covers.
        if (last_rise >= 0.0 && period == 0.0) period = t - last_rise;
        last_rise = t;
      }
      previous = o.depth;
    }
    EXPECT_GE(widest, 52.0f - 0.01f) << "skull " << i;
    EXPECT_LE(widest, 108.0f + 0.01f) << "skull " << i;
    EXPECT_GE(period, 3.5 - 0.002) << "skull " << i;
    EXPECT_LE(period, 6.5 + 0.002) << "skull " << i;
    // The highest point is half the widest radius, 108 / 2 = 54, plus the highest centre, 105,
    // plus the bob of 40: 199 px above the feet. The lowest is 54 - 45 + 40 = 49 px below them.
    EXPECT_GE(lowest, -(54.0f + 105.0f + 40.0f) - 0.01f) << "skull " << i;
    EXPECT_LE(highest, 54.0f - 45.0f + 40.0f + 0.01f) << "skull " << i;
  }
  // Two skulls never share one orbit.
  EXPECT_NE(fx::skull_orbit(0, 1.0).x, fx::skull_orbit(1, 1.0).x);
}

// With no earlier frame the step is zero. World positions are camera plus screen, 1000 + 300 and
// 2000 + 400, and the orbit's time is shifted by 397 ms per object id, here to 21.588 s, so bosses
// with different ids are out of step.
TEST_F(VideridSkulls, TheFirstFramePlacesTheSkullsButSpawnsNothing) {
  game.camera.x = 1000;
  game.camera.y = 2000;
  qm::test::RandScript rand({}, 100);
  fx::draw_skulls_back(game, boss, 300, 400);
  const fx::VideridSkullState& s = state();
  EXPECT_TRUE(s.smoke.empty());
  // Only each skull's spark check draws, and a zero step never passes it.
  EXPECT_EQ(rand.draws(), 7u);
  EXPECT_FLOAT_EQ(s.world_x, 1300.0f);
  EXPECT_FLOAT_EQ(s.world_y, 2400.0f);
  EXPECT_DOUBLE_EQ(s.time, (20000.0 + 4 * 397.0) / 1000.0);
  for (int i = 0; i < fx::kSkulls; ++i) {
    const fx::SkullOrbit o = fx::skull_orbit(i, s.time);
    EXPECT_FLOAT_EQ(s.skulls[i].x, 1300.0f + o.x);
    EXPECT_FLOAT_EQ(s.skulls[i].y, 2400.0f + o.y);
    EXPECT_EQ(s.skulls[i].index, i);
  }

  // 20 ms later: 4 puffs per skull, and a spark where the draw is below 0.8.
  now += 20;
  // The step of 0.02 s x 40 gives the 0.8, and the scripted draw of 100 out of 32767 is far below
  // it, so all seven skulls add a spark to their 4 puffs.
  fx::draw_skulls_back(game, boss, 300, 400);
  EXPECT_EQ(state().smoke.size(), 7u * 5u);
}

// A move of 10 px in 0.02 s is 500 px/s. From 64 px in one step, in either direction, it counts as
// a jump and gives zero, and so does a zero step, which would otherwise divide by zero.
TEST_F(VideridSkulls, AJumpGivesTheSkullsNoExtraVelocity) {
  const struct {
    float dx, dy, dt;
    float vx, vy;
  } cases[] = {
      {10.0f, -5.0f, 0.02f, 500.0f, -250.0f}, {63.9f, 0.0f, 0.02f, 3195.0f, 0.0f},
      {64.0f, 0.0f, 0.02f, 0.0f, 0.0f},       {0.0f, -100.0f, 0.02f, 0.0f, 0.0f},
      {10.0f, 10.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    const sf::Vector2f v = fx::boss_velocity(c.dx, c.dy, c.dt);
    EXPECT_NEAR(v.x, c.vx, 0.01f) << c.dx << ", " << c.dy;
    EXPECT_NEAR(v.y, c.vy, 0.01f) << c.dx << ", " << c.dy;
  }

  qm::test::SeededRand rand(2);
  fx::draw_skulls_back(game, boss, 300, 400);
  now += 20;
  fx::draw_skulls_back(game, boss, 400, 400);  // 100 px in one frame
  const fx::VideridSkullState& s = state();
  const fx::SkullOrbit a = fx::skull_orbit(0, s.time);
  const fx::SkullOrbit b = fx::skull_orbit(0, s.time - 0.05);
  // After the jump the skull keeps only its orbit's own velocity, measured back over 0.05 s
  // whatever the frame's length.
  EXPECT_NEAR(s.skulls[0].vx, (a.x - b.x) / 0.05f, 0.01f);
  now += 20;
  fx::draw_skulls_back(game, boss, 410, 400);  // a walk
  // s refers to the stored state, so after the third draw it already shows the new time and
  // velocity.
  const fx::SkullOrbit c = fx::skull_orbit(0, s.time);
  const fx::SkullOrbit d = fx::skull_orbit(0, s.time - 0.05);
  EXPECT_NEAR(s.skulls[0].vx, (c.x - d.x) / 0.05f + 500.0f, 0.05f);
}

TEST_F(VideridSkulls, FarSkullsAndTrailsGoBehindTheBodyNearOnesInFront) {
  fx::VideridSkullState s;
  // Depth 0 belongs to the back layer: three skulls go behind the body and four in front.
  const float depths[fx::kSkulls] = {-1.0f, -0.5f, 0.0f, 0.2f, 0.5f, 0.9f, 1.0f};
  for (int i = 0; i < fx::kSkulls; ++i) {
    s.skulls[i].x = 1000.0f + i * 10.0f;
    s.skulls[i].y = 500.0f;
    s.skulls[i].depth = depths[i];
    s.skulls[i].index = i;
  }
  fx::SkullSmoke puff;
  puff.x = 1100.0f;
  puff.y = 600.0f;
  puff.age = 0.3f;
  puff.life = 0.6f;
  puff.start_size = 10.0f;
  puff.end_size = 30.0f;
  puff.cell = 9;
  s.smoke.push_back(puff);
  puff.front = 1;
  s.smoke.push_back(puff);
  s.smoke.push_back(puff);

  sf::VertexArray smoke, glow, skulls;
  fx::build_skull_layer(s, 0, 900.0f, 400.0f, smoke, glow, skulls);
  EXPECT_EQ(skulls.getVertexCount(), 3u * 6u);
  EXPECT_EQ(smoke.getVertexCount(), 1u * 6u);
  // The glow array holds the puffs' quads first and the skulls' after them, so with one puff
  // glow[6] is the first skull's corner.
  EXPECT_EQ(glow.getVertexCount(), (1u + 3u) * 6u);
  EXPECT_EQ(skulls.getPrimitiveType(), sf::Triangles);
  // The farthest skull, in screen pixels, 12 % below the mean size.
  const float far_half = 0.88f * 13.0f * 256.0f / 176.0f * 0.5f;
  EXPECT_NEAR(skulls[0].position.x, 100.0f - far_half, 1e-3f);
  EXPECT_NEAR(skulls[2].position.y, 100.0f + far_half, 1e-3f);
  EXPECT_EQ(skulls[0].color, sf::Color(255, 255, 255, 115));
  EXPECT_EQ(glow[6].color, sf::Color(153, 61, 22, 63));
  EXPECT_FLOAT_EQ(glow[6].texCoords.x, 512.0f);
  EXPECT_FLOAT_EQ(glow[6].texCoords.y, 384.0f);
  // Smoke cell 9 plus 0.5 × 40 steps: cell 29, column 5, row 3 + 6.
  EXPECT_FLOAT_EQ(smoke[0].texCoords.x, 5 * 64.0f);
  EXPECT_FLOAT_EQ(smoke[0].texCoords.y, 9 * 64.0f);
  // The puff is half way through its life: 0.406 x 0.5 x 0.45 = 0.091, stored as 23 for the smoke
  // and, at 0.35 of that, as 8 for its glow.
  const float alpha = std::pow(0.5f, 1.3f) * 1.0f * 0.5f * 0.45f;
  EXPECT_EQ(smoke[0].color.a, static_cast<std::uint8_t>(alpha * 255.0f + 0.5f));
  EXPECT_EQ(glow[0].color.a, static_cast<std::uint8_t>(alpha * 0.35f * 255.0f + 0.5f));

  // The same arrays are passed again, so these counts also show that each build starts afresh and
  // does not append to the back layer.
  fx::build_skull_layer(s, 1, 900.0f, 400.0f, smoke, glow, skulls);
  EXPECT_EQ(skulls.getVertexCount(), 4u * 6u);
  EXPECT_EQ(smoke.getVertexCount(), 2u * 6u);
  // The nearest skull is the last one built: 12 % above the mean size.
  const float near_half = 1.12f * 13.0f * 256.0f / 176.0f * 0.5f;
  const sf::Vertex& top_left = skulls[18];
  const sf::Vertex& bottom_right = skulls[20];
  // The diagonal is measured because it stays the same however the skull is turned.
  EXPECT_NEAR(std::hypot(bottom_right.position.x - top_left.position.x,
                         bottom_right.position.y - top_left.position.y),
              near_half * 2.0f * std::sqrt(2.0f), 1e-3f);
}

// Corners run top-left, top-right, bottom-right, bottom-left. With y downwards a positive angle
// turns clockwise on screen, so a quarter turn takes the top-left corner to where the top-right
// one was.
TEST_F(VideridSkulls, CornersTurnAboutTheCentreAndCarryTheCell) {
  const fx::Corners plain = fx::square_corners(10.0f, 20.0f, 5.0f, 0.0f);
  EXPECT_EQ(plain[0], sf::Vector2f(5.0f, 15.0f));
  EXPECT_EQ(plain[1], sf::Vector2f(15.0f, 15.0f));
  EXPECT_EQ(plain[2], sf::Vector2f(15.0f, 25.0f));
  EXPECT_EQ(plain[3], sf::Vector2f(5.0f, 25.0f));
  const fx::Corners turned = fx::square_corners(10.0f, 20.0f, 5.0f, 3.14159265f / 2.0f);
  EXPECT_NEAR(turned[0].x, 15.0f, 1e-4f);
  EXPECT_NEAR(turned[0].y, 15.0f, 1e-4f);

  sf::VertexArray a(sf::Triangles);
  fx::append_corner_quad(a, plain, 128.0f, 256.0f, 64.0f, sf::Color::Red);
  ASSERT_EQ(a.getVertexCount(), 6u);
  // Two triangles share the diagonal from corner 0 to corner 2, which is why vertex 2 of a quad is
  // its bottom-right corner in the layer test.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  const sf::Vector2f uv[4] = {{128.0f, 256.0f}, {192.0f, 256.0f}, {192.0f, 320.0f}, {128.0f, 320.0f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(a[i].position, plain[order[i]]) << i;
    EXPECT_EQ(a[i].texCoords, uv[order[i]]) << i;
    EXPECT_EQ(a[i].color, sf::Color::Red);
  }
}

TEST_F(VideridSkulls, TrailsAgeDriftAndDieInOrder) {
  fx::VideridSkullState s;
  s.time = 3.0;
  fx::SkullSmoke p;
  p.vx = 10.0f;
  p.vy = 20.0f;
  p.spin = 1.0f;
  p.life = 0.5f;
  p.cell = 1;
  s.smoke.push_back(p);
  p.life = 0.05f;
  p.cell = 2;
  s.smoke.push_back(p);
  p.life = 1.0f;
  p.cell = 3;
  s.smoke.push_back(p);
  qm::test::RandScript rand({}, 32767);  // no spark: dt × 40 is not above 1
  // A zero step ages nothing and gives birth to nothing, so all three puffs must survive it.
  s.update(0.0f, 0.0f, 0.0f);
  ASSERT_EQ(s.smoke.size(), 3u);
  // Shortened below the coming 0.02 s step, so the middle puff dies and the gap it leaves has to
  // be closed.
  s.smoke[1].life = 0.01f;
  s.update(0.02f, 0.0f, 0.0f);
  // 4 puffs per skull were born; the short one died and the order held.
  ASSERT_EQ(s.smoke.size(), 2u + 7u * 4u);
  // The cell numbers serve as name tags: 1 then 3 shows that the survivors kept their order and
  // that new puffs follow them.
  EXPECT_EQ(s.smoke[0].cell, 1);
  EXPECT_EQ(s.smoke[1].cell, 3);
  EXPECT_FLOAT_EQ(s.smoke[0].x, 0.2f);
  EXPECT_FLOAT_EQ(s.smoke[0].y, 0.4f);  // the old velocity moves it
  // The loss of 0.16 in 0.02 s is an upward pull of 8 px/s each second, applied after the move.
  EXPECT_FLOAT_EQ(s.smoke[0].vy, 20.0f - 0.16f);
  EXPECT_FLOAT_EQ(s.smoke[0].rotation, 0.02f);
  // The first new puff comes from skull 0 and takes that skull's side of the body, by the same
  // test on depth that sorts the skulls.
  EXPECT_EQ(s.smoke[2].front, s.skulls[0].depth > 0.0f ? 1 : 0);
  EXPECT_EQ(s.smoke[2].kind, 0);
}

// Neither the front hook nor an entity of another type may add a state.
TEST_F(VideridSkulls, AnUnseenBossLosesItsTrailsAndTheFrontHookCreatesNothing) {
  fx::draw_skulls_front(game, boss, 300, 400);
  EXPECT_TRUE(fx::skull_states().empty());
  boss.owner_type = 80;
  fx::draw_skulls_back(game, boss, 300, 400);
  EXPECT_TRUE(fx::skull_states().empty());
  boss.owner_type = 81;

  qm::test::SeededRand rand(7);
  fx::draw_skulls_back(game, boss, 300, 400);
  now += 20;
  fx::draw_skulls_back(game, boss, 300, 400);
  ASSERT_FALSE(state().smoke.empty());
  // A second boss with its own id: its back hook does the clearing, since the first one is no
  // longer drawn.
  CEntityRenderState other = boss;
  other.object_id = 5;
  now += 4900;
  fx::draw_skulls_back(game, other, 0, 0);
  EXPECT_EQ(fx::skull_states().count(4), 1u);
  // Boss 4 was last drawn at 20020. At 24920 it has been unseen for 4900 ms and is kept; now, at
  // 25120, it is 5100 ms and its state is dropped.
  now += 200;
  fx::draw_skulls_back(game, other, 0, 0);
  EXPECT_EQ(fx::skull_states().count(4), 0u);
  // The front hook must not bring the dropped state back.
  fx::draw_skulls_front(game, boss, 300, 400);
  EXPECT_EQ(fx::skull_states().count(4), 0u);
}

}  // namespace

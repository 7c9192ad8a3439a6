// The flat fissure's outline and the geometry of its five arrays, built
// without a renderer: records made by hand, no textures.
#include "client/effects/world_fx/fissure_flat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/core/game.h"
#include "tests/client/game_fixture.h"

namespace {

namespace effects = qm::shared::effects;

// Checks the flat fissure's outline and triangles on hand-made records whose results can be worked
// out on paper. build_fissure_outline turns a record into screen points, edge classes and lengths;
// build_fissure_flat fills arrays a to e from the record, its state and the optional textures.
// Most tests use the box, whose single back edge gives one wall, or the lens, which adds cracks
// and stones. Setting the burn to 0 removes the glow, so array d stays empty and the other layers
// can be judged without it.
constexpr float kPi = 3.14159265358979f;

// A lens 120 wide and 40 high about (0, 0): 37 points an edge, the upper
// edge above the centre line.
effects::FissureRecord make_lens(float depth) {
  effects::FissureRecord f;
  f.depth = depth;
  for (int i = 0; i < effects::kFissureShapePoints; ++i) {
    // The 37 points make 36 steps, so x runs exactly from -60 to 60, and the height falls to zero
    // at both ends, where the two edges meet.
    const float x = -60.0f + 120.0f * static_cast<float>(i) / 36.0f;
    const float h = 20.0f * std::sin(kPi * static_cast<float>(i) / 36.0f);
    f.upper.push_back({x, -h});
    f.lower.push_back({x, h});
    f.centre.push_back({x, 0.0f});
    f.widths.push_back(2.0f * h);
  }
  for (int c = 0; c < 3; ++c) {
    effects::FissureCrack crack;
    crack.width = 3.0f;
    // Nine points make eight segments, the figure the crack growth test counts in.
    for (int i = 0; i < 9; ++i) {
      crack.points.push_back({10.0f * static_cast<float>(i), 4.0f * static_cast<float>(c)});
    }
    f.cracks.push_back(crack);
  }
  f.stones.push_back({-30.0f, 12.0f, 3.0f, 0.5f, 1.0f});
  f.stones.push_back({25.0f, -14.0f, 2.0f, 1.0f, 0.9f});
  return f;
}

// A box 20 wide, 20 high before the squash: two flat edges and two upright ones.
effects::FissureRecord make_box(float depth) {
  // The upright sides are not stored; they appear when the outline joins the end of the upper edge
  // to the end of the lower one.
  effects::FissureRecord f;
  f.depth = depth;
  f.upper = {{-10.0f, -10.0f}, {10.0f, -10.0f}};
  f.lower = {{-10.0f, 10.0f}, {10.0f, 10.0f}};
  return f;
}

effects::FissureState open_state(std::uint32_t age, float burn) {
  effects::FissureState s;
  s.age = age;
  s.open = 1.0f;
  s.burn = burn;
  s.alpha = 1.0f;
  return s;
}

// Restores the shared view origin after each test, because the outline subtracts it and a moved
// view would shift the results of later tests.
class FissureFlat : public ::testing::Test {
 protected:
  void TearDown() override { effects::world_fx_state() = saved_; }
  effects::WorldFxState saved_ = effects::world_fx_state();
};

TEST_F(FissureFlat, TheOutlineIsSquashedClassedAndMeasuredUnsquashed) {
  effects::world_fx_state().view_origin_x = 5.0f;
  effects::world_fx_state().view_origin_y = -3.0f;
  effects::FissureRecord box = make_box(8.0f);
  box.x = 100.0f;
  box.y = 50.0f;
  effects::FissureOutline o;
  build_fissure_outline(box, 1.0f, o);
  ASSERT_EQ(o.world.size(), 4u);
  const std::vector<sf::Vector2f> world{{90, 45}, {110, 45}, {110, 55}, {90, 55}};
  EXPECT_EQ(o.world, world) << "upper edge, then the lower one reversed, y halved";
  // The view origin is subtracted: 90 - 5 = 85 and 45 + 3 = 48.
  EXPECT_EQ(o.screen[0], sf::Vector2f(85, 48));
  EXPECT_EQ(o.reversed.front(), o.screen.back());
  EXPECT_EQ(o.reversed.back(), o.screen.front());
  // Class 1 is a back edge, -1 a front edge and 0 an edge too steep to carry a wall.
  EXPECT_EQ(o.edge_class, (std::vector<std::int32_t>{1, 0, -1, 0})) << "the upright sides are steep";
  // A side is 10 pixels high after the squash but counts as 20 here, so distances along the
  // outline do not shrink with the view.
  EXPECT_EQ(o.perimeter, (std::vector<float>{0, 20, 40, 60, 80})) << "sides counted at full height";
  EXPECT_FLOAT_EQ(o.depth, 4.0f);

  build_fissure_outline(box, 0.5f, o);
  // Both the squash and the opening halve the depth: 8 * 0.5 * 0.5 = 2.
  EXPECT_FLOAT_EQ(o.depth, 2.0f) << "depth follows the opening";
}

TEST_F(FissureFlat, TheLowerRimIsInFrontWhicheverWayThePointsRun) {
  for (const bool flipped : {false, true}) {
    effects::FissureRecord lens = make_lens(10.0f);
    // Swapping the edges reverses the direction of the outline, so a class taken from direction
    // alone would exchange front and back.
    if (flipped) std::swap(lens.upper, lens.lower);
    effects::FissureOutline o;
    build_fissure_outline(lens, 1.0f, o);
    const std::size_t n = o.screen.size();
    ASSERT_EQ(n, 74u);
    int front = 0, back = 0;
    for (std::size_t j = 0; j < n; ++j) {
      const sf::Vector2f& p = o.screen[j];
      const sf::Vector2f& q = o.screen[(j + 1) % n];
      if (o.edge_class[j] == 0) continue;
      const float mid_y = (p.y + q.y) / 2.0f;
      // Screen y grows downwards, so the front rim is the one with the larger y.
      if (o.edge_class[j] == -1) {
        EXPECT_GT(mid_y, 0.0f) << "flipped " << flipped << " edge " << j;
        ++front;
      } else {
        EXPECT_LT(mid_y, 0.0f) << "flipped " << flipped << " edge " << j;
        ++back;
      }
    }
    // Each rim has 36 edges, so the limit leaves room for a few at the ends to be classed as
    // steep.
    EXPECT_GT(front, 30);
    EXPECT_GT(back, 30);
  }
}

TEST_F(FissureFlat, TheRimIsTheLowestFrontEdgeOverX) {
  effects::FissureOutline o;
  // The first edge passes through y = 5 at x = 5 and the third through y = 25, so the classes
  // decide which of them is found.
  o.screen = {{0, 0}, {10, 10}, {10, 20}, {0, 30}};
  const struct {
    std::vector<std::int32_t> classes;
    float x;
    bool found;
    float y;
  } cases[] = {
      {{-1, -1, 1, -1}, 5.0f, true, 5.0f},    // the back edge below does not count
      {{-1, -1, -1, -1}, 5.0f, true, 25.0f},  // the lower of two front edges
      {{-1, -1, 1, -1}, 10.0f, true, 10.0f},  // the upright edge at x = 10 is skipped
      {{-1, -1, 1, -1}, 0.0f, true, 0.0f},    // and so is the one at x = 0
      {{-1, -1, 1, -1}, 10.5f, false, 0.0f},
      {{1, 0, 1, 0}, 5.0f, false, 0.0f},
  };
  for (const auto& c : cases) {
    o.edge_class = c.classes;
    // This start value lies outside the outline, so a search that reports success without writing
    // y fails the comparison.
    float y = -99.0f;
    ASSERT_EQ(outline_near_rim_y(o, c.x, y), c.found) << c.x;
    if (c.found) {
      EXPECT_FLOAT_EQ(y, c.y) << c.x;
    }
  }
}

TEST_F(FissureFlat, ASteepEdgeGetsNoWallAndNoRimLine) {
  effects::FissureFlatArrays out;
  build_fissure_flat(make_box(8.0f), open_state(2000, 0.0f), 0, nullptr, nullptr, out);
  // One wall of three bands and two rim lines.
  EXPECT_EQ(out.c.getVertexCount(), 3u * 6u + 2u * 6u);
  for (std::size_t i = 0; i < out.c.getVertexCount(); ++i) {
    EXPECT_LE(std::abs(out.c[i].position.x), 10.0f + 1e-4f) << i;
  }
}

TEST_F(FissureFlat, AWallReachesItsDepthOrTheFrontRimWhicheverIsHigher) {
  // The back edge lies at y = -5, the front rim at y = 5.
  const struct {
    // Half the depth is added to the back edge at -5. A depth of 8 ends at -1, while 40 would end
    // at 15 and is cut at the rim, 10 of its 20 pixels down. At 1.2 the wall is 0.6 high and
    // drawn; at 1 it is exactly half a pixel and left out.
    float depth;
    bool wall;
    float bottom;
  } cases[] = {
      {8.0f, true, -1.0f},  // 4 deep: all of it shows
      {40.0f, true, 5.0f},  // 20 deep: cut at the rim (e = 0.5)
      {1.2f, true, -4.4f},
      {1.0f, false, 0.0f},  // half a pixel: no wall
      {0.0f, false, 0.0f},
  };
  for (const auto& c : cases) {
    effects::FissureFlatArrays out;
    build_fissure_flat(make_box(c.depth), open_state(2000, 1.0f), 0, nullptr, nullptr, out);
    if (!c.wall) {
      EXPECT_EQ(out.c.getVertexCount(), 12u) << "rim lines only, depth " << c.depth;
      // The burn is 1 in this test, so an empty glow array follows from the missing wall and not
      // from a dark fissure.
      EXPECT_EQ(out.d.getVertexCount(), 0u) << c.depth;
      continue;
    }
    ASSERT_EQ(out.c.getVertexCount(), 30u) << c.depth;
    ASSERT_EQ(out.d.getVertexCount(), 18u) << "the wall glows, depth " << c.depth;
    float low = -100.0f;
    // The wall's 18 vertices come before the rim lines in array c, and the largest y among them is
    // its lowest point on screen.
    for (std::size_t i = 0; i < 18; ++i) low = std::max(low, out.c[i].position.y);
    EXPECT_NEAR(low, c.bottom, 1e-4f) << c.depth;
  }
}

TEST_F(FissureFlat, UntexturedWallsBlendTheShadingIntoEarth) {
  effects::FissureFlatArrays out;
  effects::FissureState state = open_state(2000, 0.0f);
  state.alpha = 0.5f;
  build_fissure_flat(make_box(8.0f), state, 0, nullptr, nullptr, out);
  ASSERT_GE(out.c.getVertexCount(), 18u);
  EXPECT_EQ(out.b.getVertexCount(), 0u) << "no textured wall without the texture";
  // The wall's top corner (fraction 0): 5% shading over earth (70, 56, 44).
  const sf::Color top = out.c[0].color;
  // Without a texture the shading is mixed into the colour itself: 0.95 * 70 = 66.5, and likewise
  // for green and blue.
  EXPECT_NEAR(top.r, 66.5, 1.0);
  EXPECT_NEAR(top.g, 53.2, 1.0);
  EXPECT_NEAR(top.b, 41.8, 1.0);
  EXPECT_EQ(top.a, 128) << "the fissure's own alpha, not the key's";
  // Its bottom (fraction 1): 95% of the deep violet.
  const sf::Color bottom = out.c[14].color;
  // The deep violet is (40, 28, 62), and the remaining 5% is earth: 0.95 * 40 + 0.05 * 70 = 41.5.
  EXPECT_NEAR(bottom.r, 41.5, 1.0);
  EXPECT_NEAR(bottom.g, 29.4, 1.0);
  EXPECT_NEAR(bottom.b, 61.1, 1.0);
}

TEST_F(FissureFlat, CracksGrowBetween120And500Milliseconds) {
  effects::FissureRecord lens = make_lens(10.0f);
  lens.cracks.resize(1);
  lens.stones.clear();
  // Array a also holds parts that are not cracks, so the same lens without its crack gives the
  // count to subtract.
  effects::FissureFlatArrays bare;
  {
    effects::FissureRecord plain = lens;
    plain.cracks.clear();
    build_fissure_flat(plain, open_state(2000, 0.0f), 0, nullptr, nullptr, bare);
  }
  const struct {
    std::uint32_t age;
    // The grown share is (age - 120) / 380, held between 0 and 1, times eight segments with the
    // fraction dropped. At 166 that is 0.97 and nothing shows, at 168 it is 1.01 and one segment
    // does, and at 310 it is exactly 4.
    std::size_t segments;
  } cases[] = {{0, 0}, {120, 0}, {166, 0}, {168, 1}, {310, 4}, {500, 8}, {5000, 8}};
  for (const auto& c : cases) {
    effects::FissureFlatArrays out;
    build_fissure_flat(lens, open_state(c.age, 0.0f), 0, nullptr, nullptr, out);
    EXPECT_EQ(out.a.getVertexCount() - bare.a.getVertexCount(), c.segments * 6) << c.age;
    EXPECT_EQ(out.d.getVertexCount(), 0u) << "no glow without burn, age " << c.age;
  }
  effects::FissureFlatArrays lit;
  build_fissure_flat(lens, open_state(500, 1.0f), 0, nullptr, nullptr, lit);
  // The walls glow into the same array, so the crack's 48 vertices are a lower limit and not the
  // exact count.
  EXPECT_GE(lit.d.getVertexCount(), 8u * 6u) << "the grown crack glows";
}

TEST_F(FissureFlat, NoFireWithoutTheAtlasAndNoMoreThanFiveArrays) {
  effects::FissureRecord lens = make_lens(20.0f);
  effects::FireParticle flame;
  flame.life = 1.0f;
  flame.age = 0.3f;
  flame.size = 1.0f;
  // The flames are alive and have a size, so an empty fire array can be blamed on the atlas alone.
  lens.particles.assign(5, flame);
  effects::FissureFlatArrays out;
  build_fissure_flat(lens, open_state(2000, 1.0f), 1234, nullptr, nullptr, out);
  EXPECT_GT(out.a.getVertexCount(), 0u);
  EXPECT_EQ(out.b.getVertexCount(), 0u);
  EXPECT_GT(out.c.getVertexCount(), 0u);
  EXPECT_GT(out.d.getVertexCount(), 0u);
  EXPECT_EQ(out.e.getVertexCount(), 0u);

  // The pointer is valid here but its texture is null, so the builder has to check both before it
  // adds fire.
  const effects::FireAtlas unloaded;
  build_fissure_flat(lens, open_state(2000, 1.0f), 1234, nullptr, &unloaded, out);
  EXPECT_EQ(out.e.getVertexCount(), 0u) << "an atlas without its texture draws no fire";
}

TEST(FissureFlatHelpers, TheSmallShapesLayOutTheirTriangles) {
  sf::VertexArray line(sf::PrimitiveType::Triangles);
  // A width of 2 with a shift of 1 covers y from 0 to 2 instead of -1 to 1. The 0.0005 segment is
  // too short to give a usable direction, which leaves two segments of six vertices.
  effects::append_thick_polyline(line, {{0, 0}, {10, 0}, {10, 0.0005f}, {10, 4}}, 2.0f, sf::Color::Red, 1.0f);
  ASSERT_EQ(line.getVertexCount(), 12u) << "the tiny segment is dropped";
  EXPECT_EQ(line[0].position, sf::Vector2f(0, 2));
  EXPECT_EQ(line[1].position, sf::Vector2f(10, 2));
  EXPECT_EQ(line[2].position, sf::Vector2f(10, 0));
  EXPECT_EQ(line[5].position, sf::Vector2f(0, 0));
  EXPECT_EQ(line[0].color, sf::Color::Red);

  sf::VertexArray ellipse(sf::PrimitiveType::Triangles);
  effects::append_ellipse(ellipse, {5, 5}, 4.0f, 2.0f, kPi / 2.0f, sf::Color::Blue);
  // Thirty vertices are ten triangles, each made of the centre and two neighbouring points on the
  // rim.
  ASSERT_EQ(ellipse.getVertexCount(), 30u);
  EXPECT_EQ(ellipse[0].position, sf::Vector2f(5, 5));
  EXPECT_NEAR(ellipse[1].position.x, 5.0f, 1e-4f) << "turned a quarter: rx along y";
  EXPECT_NEAR(ellipse[1].position.y, 9.0f, 1e-4f);
  // The last rim point must meet the first, or a thin gap would stay open in the ellipse.
  EXPECT_NEAR(ellipse[29].position.x, ellipse[1].position.x, 1e-4f) << "closed";
  EXPECT_NEAR(ellipse[29].position.y, ellipse[1].position.y, 1e-4f);

  sf::VertexArray quad(sf::PrimitiveType::Triangles);
  effects::append_quad(quad, {0, 0}, {1, 0}, {1, 1}, {0, 1}, sf::Color::Red, sf::Color::Green,
                       sf::Color::Blue, sf::Color::White);
  ASSERT_EQ(quad.getVertexCount(), 6u);
  // The corners are used as first, second, third and then first, third, fourth, so the two
  // triangles share the diagonal and its colours.
  const sf::Color want[] = {sf::Color::Red, sf::Color::Green, sf::Color::Blue,
                            sf::Color::Red, sf::Color::Blue, sf::Color::White};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(quad[i].color, want[i]) << i;
}

TEST(FissureFlatGame, NothingIsDrawnWithoutARenderer) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  ASSERT_EQ(game.renderer, nullptr);
  // No expectation follows: the check is that the call returns normally with a null renderer.
  game.draw_fissure_flat(make_lens(10.0f), open_state(2000, 1.0f), 2000);
}

}  // namespace

// The world effects' vertex appenders and their point projection.
#include "client/effects/world_fx/world_fx_geometry.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <cmath>
#include <numbers>
#include <vector>

#include "client/render/view_projection.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace effects = qm::shared::effects;
namespace render = qm::shared::render;

// The tests append shapes to vertex arrays and compare each expected vertex by index, so they pin
// down the emission order as well as the coordinates. The projection tests share a fixture whose
// camera setup writes into the global view state that world_to_screen reads, and each test then
// alters that state before projecting. With no active view the projection is a plain offset from
// the view origin. With one it divides by depth and can refuse a point.
void expect_near(const sf::Vector2f& got, const sf::Vector2f& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// The quad is centred on (10, 10) with half extents 2 by 1, so its corners start at (8, 9) to (12,
// 11) before turning. Only positions rotate; the texture rectangle is given as left, top, width
// and height, which puts its far corner at (4 + 16, 8 + 32) = (20, 40).
TEST(WorldFxGeometry, RotatedQuadTurnsItsCornersAndKeepsTheTextureCorners) {
  sf::VertexArray array(sf::Triangles);
  const sf::Color colour(10, 20, 30, 40);
  effects::append_rotated_quad(array, {10.0f, 10.0f}, 2.0f, 1.0f, std::numbers::pi_v<float> / 2.0f,
                               sf::FloatRect(4.0f, 8.0f, 16.0f, 32.0f), colour);
  ASSERT_EQ(array.getVertexCount(), 6u);
  // A quarter turn sends (-2, -1) to (1, -2).
  const sf::Vector2f corners[4] = {{11.0f, 8.0f}, {11.0f, 12.0f}, {9.0f, 12.0f}, {9.0f, 8.0f}};
  const sf::Vector2f uv[4] = {{4.0f, 8.0f}, {20.0f, 8.0f}, {20.0f, 40.0f}, {4.0f, 40.0f}};
  // Two triangles share the diagonal from corner 0 to corner 2, so six vertices index four
  // corners.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    // Positions need a tolerance because the cosine of a float quarter turn is not exactly zero,
    // while texture coordinates and colour are copied through and can be compared exactly.
    expect_near(array[i].position, corners[order[i]], "position");
    EXPECT_EQ(array[i].texCoords, uv[order[i]]) << i;
    EXPECT_EQ(array[i].color, colour) << i;
  }
}

TEST(WorldFxGeometry, TriangleAndQuadAppendInTheirOrder) {
  sf::VertexArray array(sf::Triangles);
  effects::append_triangle(array, {1, 2}, {3, 4}, {5, 6}, sf::Color::Red, sf::Color::Green, sf::Color::Blue);
  ASSERT_EQ(array.getVertexCount(), 3u);
  EXPECT_EQ(array[1].position, sf::Vector2f(3, 4));
  EXPECT_EQ(array[2].color, sf::Color::Blue);
  EXPECT_EQ(array[0].texCoords, sf::Vector2f(0, 0));

  // One vertex is already present, so the final size of 7 and the reads from index 1 show that the
  // quad is added after existing contents instead of replacing them.
  std::vector<effects::WorldVertex> out(1);
  effects::WorldVertex a, b, c, d;
  a.x = 1;
  b.x = 2;
  c.x = 3;
  d.x = 4;
  effects::append_quad_vertices(out, a, b, c, d);
  ASSERT_EQ(out.size(), 7u);
  const float want[6] = {1, 2, 3, 1, 3, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[1 + i].x, want[i]) << i;
}

// The given width is the full one: 4 becomes 2 on either side of the first point. Both sides meet
// at the last point, so the first triangle has two equal corners and no area, yet its vertices are
// still emitted.
TEST(WorldFxGeometry, TwoPointRibbonIsFullWidthAtTheStartAndNothingAtTheEnd) {
  sf::VertexArray array(sf::Triangles);
  const sf::Vector2f points[2] = {{0.0f, 0.0f}, {10.0f, 0.0f}};
  effects::append_tapered_ribbon(array, points, 2, 4.0f, sf::Color::White);
  ASSERT_EQ(array.getVertexCount(), 6u);
  const sf::Vector2f want[6] = {{0, 2}, {10, 0}, {10, 0}, {0, 2}, {10, 0}, {0, -2}};
  for (int i = 0; i < 6; ++i) expect_near(array[i].position, want[i], "ribbon");

  sf::VertexArray none(sf::Triangles);
  // A ribbon needs two points to have a direction. With one point, or a null pointer and a count
  // of zero, nothing is appended.
  effects::append_tapered_ribbon(none, points, 1, 4.0f, sf::Color::White);
  effects::append_tapered_ribbon(none, nullptr, 0, 4.0f, sf::Color::White);
  EXPECT_EQ(none.getVertexCount(), 0u);
}

// Three points make two segments of six vertices each. Halfway along, the half-width is about
// 0.555 * 4 = 2.22, wider than the 2 a straight-line taper would give. The ribbon runs along +y
// here, so its sides lie at -x and +x.
TEST(WorldFxGeometry, LongerRibbonNarrowsAlongItsLength) {
  sf::VertexArray array(sf::Triangles);
  const sf::Vector2f points[3] = {{0.0f, 0.0f}, {0.0f, 10.0f}, {0.0f, 20.0f}};
  effects::append_tapered_ribbon(array, points, 3, 8.0f, sf::Color::White);
  ASSERT_EQ(array.getVertexCount(), 12u);
  // The middle point's half-width is 0.5^0.85 of 4, across the tangent.
  const float middle = std::pow(0.5f, 0.85f) * 4.0f;
  expect_near(array[1].position, {-middle, 10.0f}, "left of the middle");
  expect_near(array[2].position, {middle, 10.0f}, "right of the middle");
}

class WorldToScreen : public ::testing::Test {
 protected:
  // The eye sits at the origin looking along +y, so a point's y is its depth, x goes right and z
  // goes up. At depth 100 the scale is 724 / 100 = 7.24, which is the factor in the expected
  // values. Screen y is then squashed by half about 200.
  void use_view() {
    render::ViewProjectionState& s = render::view_projection_state();
    s.view_active = true;
    s.drawing_in_view = true;
    s.eye_x = 0.0f;
    s.eye_y = 0.0f;
    s.eye_z = 0.0f;
    s.forward = {0.0f, 1.0f, 0.0f};
    s.right = {1.0f, 0.0f, 0.0f};
    s.up = {0.0f, 0.0f, 1.0f};
    s.focal_length = 724.0f;
    s.screen_centre_x = 400.0f;
    s.screen_centre_y = 300.0f;
    s.squash_factor = 0.5f;
    s.squash_pivot_y = 200.0f;
  }

  qm::test::FreshStatics fresh;
};

// Flat placement subtracts the origin and then the height from y: (130, 70, 8) with origin (100,
// 50) lands on (30, 12). Depth is overwritten with -1, so a caller can tell a flat result from a
// projected one.
TEST_F(WorldToScreen, FlatIsThePointLessTheViewOriginRaisedByItsHeight) {
  effects::world_fx_state().view_origin_x = 100.0f;
  effects::world_fx_state().view_origin_y = 50.0f;
  // Points far behind where any eye would be still place: flat never fails.
  for (const float y : {-100000.0f, 0.0f, 70.0f}) {
    sf::Vector2f out;
    float depth = 5.0f;
    ASSERT_TRUE(effects::world_to_screen(130.0f, y, 8.0f, out, &depth));
    EXPECT_EQ(out, sf::Vector2f(30.0f, y - 50.0f - 8.0f));
    EXPECT_EQ(depth, -1.0f);
  }
  // A view that is on but suspended, or not drawing, stays flat too.
  use_view();
  // Both view flags are on here, so the non-zero suspension count alone forces the flat path. The
  // null depth pointer shows that this output is optional.
  render::view_projection_state().suspension_count = 1;
  sf::Vector2f out;
  EXPECT_TRUE(effects::world_to_screen(130.0f, 0.0f, 0.0f, out, nullptr));
  EXPECT_EQ(out, sf::Vector2f(30.0f, -50.0f));
}

TEST_F(WorldToScreen, ThreeDProjectsThroughTheCameraAndFailsNearTheEye) {
  use_view();
  sf::Vector2f out;
  float depth = 0.0f;
  ASSERT_TRUE(effects::world_to_screen(10.0f, 100.0f, 5.0f, out, &depth));
  EXPECT_FLOAT_EQ(depth, 100.0f);
  EXPECT_FLOAT_EQ(out.x, 10.0f * 7.24f + 400.0f);
  EXPECT_FLOAT_EQ(out.y, (300.0f - 5.0f * 7.24f - 200.0f) * 0.5f + 200.0f);

  // The near limit of 16 is inclusive: depth 16 projects, while 15.9 fails.
  ASSERT_TRUE(effects::world_to_screen(0.0f, 16.0f, 0.0f, out, &depth));
  EXPECT_FLOAT_EQ(depth, 16.0f);

  for (const float y : {15.9f, 0.0f, -50.0f}) {
    // Sentinel values show that a refused point leaves both outputs untouched, so callers must
    // check the return value before using them.
    out = {-7.0f, -7.0f};
    depth = -7.0f;
    EXPECT_FALSE(effects::world_to_screen(0.0f, y, 0.0f, out, &depth)) << y;
    EXPECT_EQ(out, sf::Vector2f(-7.0f, -7.0f)) << y;
    EXPECT_EQ(depth, -7.0f) << y;
  }
}

TEST_F(WorldToScreen, GroundHooksShiftThePointWhenInstalled) {
  use_view();
  render::ViewProjectionState& s = render::view_projection_state();
  float asked_height_at = 0.0f;
  // The displacement is added to y and depends on x: 10 * 0.5 moves y from 95 to 100. The terrain
  // height is added to the point's own z, 3 + 2 = 5, which gives the same screen y as an unhooked
  // point at height 5.
  s.ground_displacement = [](float x, float) { return x * 0.5f; };
  s.terrain_height = [&asked_height_at](float, float y) {
    asked_height_at = y;
    return 3.0f;
  };
  sf::Vector2f out;
  float depth = 0.0f;
  ASSERT_TRUE(effects::world_to_screen(10.0f, 95.0f, 2.0f, out, &depth));
  // y moved by 5 first; the height is asked at the moved point.
  EXPECT_FLOAT_EQ(asked_height_at, 100.0f);
  EXPECT_FLOAT_EQ(depth, 100.0f);
  EXPECT_FLOAT_EQ(out.y, (300.0f - 5.0f * 7.24f - 200.0f) * 0.5f + 200.0f);

  // The displacement alone can push a point inside the near limit.
  s.ground_displacement = [](float, float) { return -90.0f; };
  s.terrain_height = nullptr;
  EXPECT_FALSE(effects::world_to_screen(10.0f, 100.0f, 2.0f, out, &depth));
  // With both hooks empty the raw position is used again, so each hook is optional on its own.
  s.ground_displacement = nullptr;
  ASSERT_TRUE(effects::world_to_screen(10.0f, 100.0f, 2.0f, out, &depth));
  EXPECT_FLOAT_EQ(out.y, (300.0f - 2.0f * 7.24f - 200.0f) * 0.5f + 200.0f);
}

}  // namespace

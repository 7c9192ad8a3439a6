// Lightning links: which objects link, when their strikes fire, the shape of
// a bolt and where the 3D view places its points.
#include <gtest/gtest.h>

#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/arc_link_fx.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"

namespace {

using qm::effects::ArcGlow;
using qm::effects::ArcLinkEntry;
using qm::effects::ArcLinkFx;
using qm::effects::arc_hash;
using qm::effects::subdivide_bolt;

class ArcLinkFxTest : public ::testing::Test {
 protected:
  // Runs on both sides of each test because the view projection is process-wide state, which the
  // 3D test below overwrites.
  void SetUp() override { qm::shared::reset_process_statics(); }
  void TearDown() override { qm::shared::reset_process_statics(); }

  // Sets only the type and id; the cell's `drawing` bytes stay as they were, and tests write them
  // separately. The pointer is not checked, so the offset must lie on the map.
  void put(int dx, int dy, std::int16_t type, std::uint16_t id) {
    MapCell& c = *map->cell_at_offset(dx, dy);
    c.object_type = type;
    c.object_id = id;
  }
  // The clock at which the target's strike is `c` ms old.
  static double time_at(std::uint16_t id, double c) {
    const double v = id % 1000;
    const double w = 550.0 + 650.0 * arc_hash(5.3 * v);
    return 10.0 * w - arc_hash(2.9 * v) * w + c;
  }
  // Builds an entry without a map, with pixels at 32 per tile: tile 40 gives 1280.
  static ArcLinkEntry entry(int tx, int ty, std::uint16_t id) {
    return {tx * 32.0f, ty * 32.0f, tx, ty, id};
  }
  // Scans first, since the static `compose` reads only the two lists. The zeros put the view
  // origin at the map's corner.
  void compose(double t) {
    ArcLinkFx::scan(*map, sources, targets);
    ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, t, glows, bolts);
  }
  // Gives 0 for an empty array, so a test that expects a low value must also check that there are
  // vertices.
  static int max_alpha(const sf::VertexArray& v) {
    int a = 0;
    for (std::size_t i = 0; i < v.getVertexCount(); ++i) a = std::max<int>(a, v[i].color.a);
    return a;
  }

  std::unique_ptr<CMapData> map = std::make_unique<CMapData>(nullptr);
  std::vector<ArcLinkEntry> sources, targets;
  // Reused across calls within a test, whose exact counts hold only if `compose` refills `glows`
  // and `bolts` instead of appending.
  std::vector<ArcGlow> glows;
  sf::VertexArray bolts;
};

TEST_F(ArcLinkFxTest, ScanTakesSourcesAndUnmountedTargetsAtTheirTiles) {
  // The pivot is added to each offset: (3, 4) becomes tile (103, 204), at pixel (3296, 6528).
  map->set_pivot(100, 200);
  put(3, 4, 42, 7);
  put(10, 11, 38, 8);
  put(12, 11, 38, 9);
  map->cell_at_offset(12, 11)->drawing[26] = 3;  // mounted
  put(13, 11, 38, 10);
  // Id 10 is expected to be left out as well, so a value in this byte alone is enough to drop a
  // target.
  map->cell_at_offset(13, 11)->drawing[27] = 1;  // the byte after the mount
  put(14, 11, 39, 11);
  ArcLinkFx::scan(*map, sources, targets);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].tile_x, 103);
  EXPECT_EQ(sources[0].tile_y, 204);
  EXPECT_FLOAT_EQ(sources[0].x, 103 * 32.0f);
  EXPECT_FLOAT_EQ(sources[0].y, 204 * 32.0f);
  EXPECT_EQ(sources[0].id, 7);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].id, 8);
  EXPECT_EQ(targets[0].tile_x, 110);
}

TEST_F(ArcLinkFxTest, ATargetFiveTilesAwayIsLinkedSixIsNot) {
  const std::uint16_t id = 321;
  // The instant a strike starts, at full strength, so a missing bolt can only mean the target is
  // out of reach.
  const double t = time_at(id, 0.0);
  struct Case {
    int dx, dy;
    bool linked;
  };
  // Reach is counted per axis: (5, 5) links although it is about 7.1 tiles away in a straight
  // line, while (6, 0) does not.
  for (const Case c : {Case{5, 5, true}, Case{-5, 5, true}, Case{6, 0, false}, Case{0, -6, false}, Case{6, 6, false}}) {
    sources = {entry(40, 40, 1)};
    targets = {entry(40 + c.dx, 40 + c.dy, id)};
    ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, t, glows, bolts);
    EXPECT_EQ(bolts.getVertexCount() > 0, c.linked) << c.dx << "," << c.dy;
    // The source glows either way; the target only when in reach.
    EXPECT_EQ(glows.size(), c.linked ? 3u : 1u) << c.dx << "," << c.dy;
  }
}

TEST_F(ArcLinkFxTest, NoSourceOrNoTargetDrawsNothing) {
  put(40, 40, 42, 1);
  compose(time_at(5, 0.0));
  // With no target on the map even the source stays dark, unlike a source whose target is merely
  // out of reach, which keeps its glow.
  EXPECT_TRUE(glows.empty());
  EXPECT_EQ(bolts.getVertexCount(), 0u);

  // Type 0 takes the source off the map, so the second scan must also drop the entry found by the
  // first.
  map->cell_at_offset(40, 40)->object_type = 0;
  put(41, 41, 38, 5);
  compose(time_at(5, 0.0));
  EXPECT_TRUE(glows.empty());
  EXPECT_EQ(bolts.getVertexCount(), 0u);
}

TEST_F(ArcLinkFxTest, IdsEqualModuloAThousandStrikeInStep) {
  // A strike lasts 210 ms, so steps of 37 ms sample each full one at least five times. Exact
  // equality is right, as 17 and 2017 both reduce to 17 and go through the same arithmetic.
  for (double t = 0.0; t < 5000.0; t += 37.0) {
    const qm::effects::ArcStrike a = ArcLinkFx::strike_at(17, t);
    const qm::effects::ArcStrike b = ArcLinkFx::strike_at(2017, t);
    EXPECT_EQ(a.strength, b.strength) << t;
    EXPECT_EQ(a.seed, b.seed) << t;
  }
  // Two such targets by one source get the very same bolt.
  sources = {entry(40, 40, 1)};
  targets = {entry(42, 40, 17)};
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(17, 20.0), glows, bolts);
  // A copy, because the next `compose` writes into `bolts` again.
  const sf::VertexArray first = bolts;
  targets = {entry(42, 40, 1017)};
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(17, 20.0), glows, bolts);
  ASSERT_EQ(first.getVertexCount(), bolts.getVertexCount());
  // Keeps the loop below from passing on two empty arrays.
  ASSERT_GT(bolts.getVertexCount(), 0u);
  for (std::size_t i = 0; i < bolts.getVertexCount(); ++i) EXPECT_EQ(first[i].position, bolts[i].position) << i;
}

TEST_F(ArcLinkFxTest, StrengthFadesOverTheStrikeAndIsZeroBetween) {
  const std::uint16_t id = 58;
  // Strength is 1 - c / 210: 105 ms gives 0.5 and 209 ms gives 1/210. At 260 ms the strike is
  // over, and the next is not due, as the period is at least 550 ms.
  EXPECT_NEAR(ArcLinkFx::strike_at(id, time_at(id, 0.0)).strength, 1.0, 1e-6);
  EXPECT_NEAR(ArcLinkFx::strike_at(id, time_at(id, 105.0)).strength, 0.5, 1e-6);
  EXPECT_NEAR(ArcLinkFx::strike_at(id, time_at(id, 209.0)).strength, 1.0 / 210.0, 1e-6);
  EXPECT_EQ(ArcLinkFx::strike_at(id, time_at(id, 260.0)).strength, 0.0);
  // The bolt's shape holds for 45 ms and then changes.
  EXPECT_EQ(ArcLinkFx::strike_at(id, time_at(id, 1.0)).seed, ArcLinkFx::strike_at(id, time_at(id, 40.0)).seed);
  // The seed follows the number of whole 45 ms steps: 1 and 40 ms fall in step 0, 50 ms in step 1.
  EXPECT_NE(ArcLinkFx::strike_at(id, time_at(id, 40.0)).seed, ArcLinkFx::strike_at(id, time_at(id, 50.0)).seed);
}

TEST_F(ArcLinkFxTest, BoltsAreFaintAtTheEndOfAStrikeAndFullAtItsStart) {
  sources = {entry(40, 40, 1)};
  targets = {entry(43, 41, 58)};
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(58, 209.0), glows, bolts);
  ASSERT_GT(bolts.getVertexCount(), 0u);
  // At strength 1/210 the core's alpha is about 0.95 * 255 / 210, or 1.15, but the bolt still has
  // vertices.
  EXPECT_LE(max_alpha(bolts), 2);
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(58, 0.0), glows, bolts);
  // 0.95 * 255 is 242.25, cut to 242.
  EXPECT_EQ(max_alpha(bolts), 242);  // the core, 0.95 of full
  // Between strikes only the glows are left.
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(58, 300.0), glows, bolts);
  EXPECT_EQ(bolts.getVertexCount(), 0u);
  EXPECT_EQ(glows.size(), 2u);
}

TEST_F(ArcLinkFxTest, ATargetNearTwoSourcesGlowsOnceAtRest) {
  sources = {entry(40, 40, 1), entry(42, 40, 2)};
  targets = {entry(41, 41, 58)};
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(58, 300.0), glows, bolts);
  EXPECT_EQ(glows.size(), 3u);  // two sources, one target
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(58, 10.0), glows, bolts);
  // Two source glows plus two for each of the two strikes: 2 + 2 * 2 = 6. A single link gives 1 +
  // 2 = 3 in the same way.
  EXPECT_EQ(glows.size(), 6u);  // and per strike its start and the target once more
}

TEST_F(ArcLinkFxTest, SubdivideBoltKeepsItsEndsAndDoublesItsSegments) {
  const sf::Vector2f a(10.0f, 20.0f), b(200.0f, 90.0f);
  std::vector<sf::Vector2f> points;
  for (int levels : {-1, 0, 1, 3, 5}) {
    subdivide_bolt(points, a, b, 1234.0, 22.0f, levels);
    // Each level splits every segment in two, so n levels give 2^n + 1 points: 9 for 3 and 33 for
    // 5. Zero or a negative level leaves just the two ends.
    const std::size_t want = levels <= 0 ? 2u : (1u << levels) + 1u;
    ASSERT_EQ(points.size(), want) << levels;
    EXPECT_EQ(points.front(), a);
    EXPECT_EQ(points.back(), b);
  }
  // One level: the midpoint moved along the normal by the hash's offset.
  subdivide_bolt(points, a, b, 99.0, 22.0f, 1);
  const sf::Vector2f d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // The offset grows with the segment's length, about 202.5 here. A hash of 0.75 would give 0.25 *
  // 22 * 202.5 / 40, about 27.8, and move the midpoint from (105, 55) to about (95.4, 81.1) along
  // the normal (-d.y, d.x).
  const float o = static_cast<float>(arc_hash(99.0) - 0.5) * 22.0f * len / 40.0f;
  EXPECT_NEAR(points[1].x, (a.x + b.x) / 2 - d.y * o / len, 1e-3);
  EXPECT_NEAR(points[1].y, (a.y + b.y) / 2 + d.x * o / len, 1e-3);
}

TEST_F(ArcLinkFxTest, SoftLineFadesToItsEdges) {
  sf::VertexArray v(sf::PrimitiveType::Triangles);
  // Too short to give a usable direction, so nothing may be added; dividing by a length near zero
  // would throw the vertices far off.
  qm::effects::add_soft_line(v, {0.0f, 0.0f}, {0.005f, 0.0f}, 4.0f, sf::Color(10, 20, 30, 200));
  EXPECT_EQ(v.getVertexCount(), 0u);
  qm::effects::add_soft_line(v, {0.0f, 0.0f}, {10.0f, 0.0f}, 4.0f, sf::Color(10, 20, 30, 200));
  // Four triangles, a pair on each side of the centre line. Alpha falls from 200 on the line to 0
  // at half the width, 2 pixels out.
  ASSERT_EQ(v.getVertexCount(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    const bool centre = v[i].position.y == 0.0f;
    EXPECT_EQ(v[i].color.a, centre ? 200 : 0) << i;
    if (!centre) {
      EXPECT_FLOAT_EQ(std::abs(v[i].position.y), 2.0f) << i;
    }
  }
}

TEST_F(ArcLinkFxTest, FlatViewPlacesPointsAgainstTheViewOrigin) {
  const std::optional<sf::Vector2f> p = ArcLinkFx::project_point(500.0f, 400.0f, 70.0f, 100.0f, 50.0f);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 400.0f);
  // Height lifts a point up the screen: 400 - 50 - 70 = 280.
  EXPECT_FLOAT_EQ(p->y, 280.0f);
}

TEST_F(ArcLinkFxTest, ThreeDViewHidesPointsNearerThanSixteen) {
  qm::shared::render::ViewProjectionState& s = qm::shared::render::view_projection_state();
  s.view_active = true;
  s.drawing_in_view = true;
  // Looking along +y from (0, 0, 0): depth is the y distance.
  s.eye_x = s.eye_y = s.eye_z = 0.0f;
  s.right = {1.0f, 0.0f, 0.0f};
  s.up = {0.0f, 0.0f, 1.0f};
  s.forward = {0.0f, 1.0f, 0.0f};
  s.focal_length = 100.0f;
  s.screen_centre_x = 400.0f;
  s.screen_centre_y = 300.0f;
  s.squash_factor = 1.0f;
  s.world_origin_x = 1000.0f;
  float sampled_x = 0.0f;
  // The lambda writes to a local variable but is stored in process-wide state, so it must be
  // cleared before the test returns.
  s.terrain_height = [&](float x, float) {
    sampled_x = x;
    return 5.0f;
  };
  // Depth here is y minus the eye's y, so 15 falls just short of the limit of 16.
  EXPECT_FALSE(ArcLinkFx::project_point(0.0f, 15.0f, 0.0f, 0.0f, 0.0f));
  const std::optional<sf::Vector2f> p = ArcLinkFx::project_point(10.0f, 50.0f, 15.0f, 200.0f, 0.0f);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(sampled_x, 810.0f);  // x - view x + the view's offset
  EXPECT_FLOAT_EQ(p->x, 400.0f + 10.0f * 100.0f / 50.0f);
  // The point's height is the ground's 5 plus its own 15, so 20 units at depth 50 and focal length
  // 100 rise 40 pixels, to 260.
  EXPECT_FLOAT_EQ(p->y, 300.0f - 20.0f * 100.0f / 50.0f);

  // A source whose strike point the eye cannot see draws nothing at all.
  s.terrain_height = nullptr;
  s.eye_z = 60.0f;
  s.forward = {0.0f, 0.0f, 1.0f};  // looking up: only points above 76 are seen
  s.up = {0.0f, 1.0f, 0.0f};
  sources = {entry(1, 1, 1)};
  targets = {entry(2, 2, 58)};
  // The strike is at its very start, so the empty result comes from the hidden source and not from
  // a pause between strikes.
  ArcLinkFx::compose(sources, targets, 0.0f, 0.0f, time_at(58, 0.0), glows, bolts);
  EXPECT_TRUE(glows.empty());
  EXPECT_EQ(bolts.getVertexCount(), 0u);
}

}  // namespace

// The glows, sparks and fades of teleport areas: boxes and visibility, the
// shared fade table, the spark budget and what one overlay frame draws, in
// the flat and the 3D view, with the HD draw state given back.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/client/world/teleport/teleport_overlay_fixture.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/switch_state.h"

namespace {

using qm::test::CanvasDraw;
using qm::test::TeleportOverlayTest;
namespace render = qm::shared::render;
namespace tl = qm::client::teleport_labels;

// SFML compares the factors and the equation for colour and for alpha, so modes that differ only
// in their alpha part count as different.
bool same_blend(const sf::BlendMode& a, const sf::BlendMode& b) { return a == b; }

// ---------------------------------------------------------------- boxes

struct BoxCase {
  const char* name;
  // Counted from the window's first tile. With the window at (10, 20), cell {5, 5} is map tile
  // (15, 25).
  std::vector<std::pair<int, int>> cells;
  // x and y are the mean of the cells in pixels, less the camera. extent is the longer side of the
  // bounding box in pixels. w and h are half sizes of the ground glow: w = 0.55 * extent + 44 and
  // h = w / 2, so one tile gives 17.6 + 44 = 61.6 and 30.8.
  float x, y, extent, w, h;
  // The least map x times 1000 plus the least map y of the area. Three cells in a row from tile
  // (14, 25) give 14025, whatever their mean is.
  std::int32_t key;
};

// The L shape tells the mean from the box's middle: its x values 0, 0 and 1 average 1/3, where the
// middle would be 1/2. The tall column checks the other axis, (20 + 1.5) * 32 - 500 = 188, and
// that extent takes the height when it is the longer side.
TEST_F(TeleportOverlayTest, AreaBoxFollowsTheCellsTheOriginAndTheCamera) {
  // Window at tile (10, 20), camera at pixel (100, 500).
  const BoxCase cases[] = {
      {"one tile", {{5, 5}}, 380.0f, 300.0f, 32.0f, 61.6f, 30.8f, 15025},
      {"three in a row", {{4, 5}, {5, 5}, {6, 5}}, 380.0f, 300.0f, 96.0f, 96.8f, 48.4f, 14025},
      {"L shape, mean not the box middle",
       {{0, 0}, {0, 1}, {1, 1}},
       (1.0f / 3.0f + 10.0f) * 32.0f - 100.0f,
       (2.0f / 3.0f + 20.0f) * 32.0f - 500.0f,
       64.0f,
       79.2f,
       39.6f,
       10020},
      {"tall column", {{2, 0}, {2, 1}, {2, 2}, {2, 3}}, 284.0f, 188.0f, 128.0f, 114.4f, 57.2f,
       12020},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The area and cell lists are shared, so without this the cells of the earlier cases would
    // still be in them.
    clear_lists();
    set_window(10, 20, 40, 40);
    const tl::TeleportArea area = add_area(c.cells);
    const tl::LabelBox box = tl::area_box(area, 100, 500);
    EXPECT_NEAR(box.x, c.x, 1e-3);
    EXPECT_NEAR(box.y, c.y, 1e-3);
    EXPECT_FLOAT_EQ(box.extent, c.extent);
    EXPECT_NEAR(box.w, c.w, 1e-4);
    EXPECT_NEAR(box.h, c.h, 1e-4);
    EXPECT_EQ(box.fade_key, c.key);
  }
}

TEST_F(TeleportOverlayTest, AreaBoxReadsNoCellOutsideTheCellList) {
  set_window(0, 0, 10, 10);
  tl::TeleportArea broken;
  broken.min_x = 2;
  broken.min_y = 4;
  broken.max_x = 4;
  broken.max_y = 4;
  broken.first_cell = 0;
  // The range from first_cell over cell_count has to lie within the cell list. When it doesn't,
  // the mean is given up for the bounding box: (2 + 4) / 2 * 32 = 96 across and 4 * 32 = 128 down.
  broken.cell_count = 500;  // far past the empty cell list
  const tl::LabelBox box = tl::area_box(broken, 0, 0);
  EXPECT_FLOAT_EQ(box.x, 96.0f) << "the box's middle stands in";
  EXPECT_FLOAT_EQ(box.y, 128.0f);
  // A negative start has to be caught as well as a count that is too large, and it takes the same
  // way out.
  broken.first_cell = -3;
  EXPECT_FLOAT_EQ(tl::area_box(broken, 0, 0).x, 96.0f);
}

TEST(TeleportGlowPulse, SharedPulseValues) {
  const std::pair<double, float> cases[] = {
      {0.0, 0.85f}, {1.0, 0.99360721f}, {2.5, 0.84212119f}, {10.0, 0.934344f}};
  for (const auto& [t, expected] : cases) {
    EXPECT_NEAR(tl::glow_pulse(t), expected, 1e-5) << "t " << t;
  }
  // Samples a whole minute in steps that don't fall on round seconds. The upper bound of 1 keeps
  // the glow's alpha, 0.55 times the pulse, from rising above 0.55.
  for (double t = 0.0; t < 60.0; t += 0.37) {
    EXPECT_GE(tl::glow_pulse(t), 0.7f);
    EXPECT_LE(tl::glow_pulse(t), 1.0f);
  }
}

// Shared by the flat and the 3D test. In the flat one x and y are screen pixels, in the 3D one
// they are points on the ground that still have to be projected.
struct VisibleCase {
  const char* name;
  float x, y;
  bool visible;
};

TEST_F(TeleportOverlayTest, FlatVisibilityUsesTheWidestReachAndTheTallGlow) {
  // One tile: half width max(43.2, 61.6) = 61.6, reach up 128, down 30.8.
  const VisibleCase cases[] = {
      {"middle", 400.0f, 300.0f, true},       {"left edge in", -61.0f, 300.0f, true},
      {"left edge out", -62.0f, 300.0f, false}, {"right edge in", 861.0f, 300.0f, true},
      {"right edge out", 862.0f, 300.0f, false}, {"above in", 400.0f, -30.0f, true},
      {"above out", 400.0f, -31.5f, false},     {"below in", 400.0f, 727.5f, true},
      {"below out", 400.0f, 728.5f, false},
  };
  // The cases stand within a pixel or so of each limit of the 800 by 600 view. At x -61 the reach
  // of 61.6 still ends at 0.6, at -62 it ends at -0.4. At y 727.5 the reach of 128 upwards ends at
  // 599.5, at 728.5 it ends at 600.5. Above the view only the 30.8 downwards counts.
  for (const VisibleCase& c : cases) {
    tl::LabelBox box;
    box.x = c.x;
    box.y = c.y;
    box.extent = 32.0f;
    box.w = 61.6f;
    box.h = 30.8f;
    EXPECT_EQ(tl::box_visible(box), c.visible) << c.name;
  }
  // A wide area reaches farther than its glow: 0.6 * 320 + 24 = 216 > 150.
  tl::LabelBox wide;
  // The reach of 216 brings the right side to x 6, inside the view. With the glow's 150 alone it
  // would end at -60 and the area would be dropped.
  wide.x = -210.0f;
  wide.y = 300.0f;
  wide.extent = 320.0f;
  wide.w = 150.0f;
  wide.h = 75.0f;
  EXPECT_TRUE(tl::box_visible(wide));
}

TEST_F(TeleportOverlayTest, ThreeDVisibilityFollowsTheProjection) {
  // The eye stands at y -500 and looks towards larger y, so the origin is 500 ahead and a point at
  // y -600 is behind it. A point behind the eye has to be refused outright, because it has no
  // usable place on the screen.
  look_along_y(0.0f, -500.0f, 100.0f);
  tl::LabelBox box;
  box.extent = 32.0f;
  box.w = 61.6f;
  box.h = 30.8f;
  const VisibleCase cases[] = {
      {"in front", 0.0f, 0.0f, true},
      {"behind the eye", 0.0f, -600.0f, false},
      {"far to the side", 5000.0f, 0.0f, false},
      // Scaled by 724 / 500: centre x 400 + 300 * 1.448 = 834.4, reach 89.2.
      {"near the side, scaled reach", 300.0f, 0.0f, true},
  };
  // For the last case the scaled reach ends at 834.4 - 89.2 = 745.2, inside the 800 pixels. The
  // point at x 5000 lands thousands of pixels to the right, far beyond what its reach can bring
  // back.
  for (const VisibleCase& c : cases) {
    box.x = c.x;
    box.y = c.y;
    EXPECT_EQ(tl::box_visible(box), c.visible) << c.name;
  }
}

// ---------------------------------------------------------------- fades

TEST_F(TeleportOverlayTest, FadeNeedsSixFramesAfterAPause) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  game.camera.x = 100;
  game.camera.y = 500;
  // The first frame after a 10 s pause, then slow frames 0.3 s apart: each
  // step counts as 0.1 s at most.
  std::vector<float> seen;
  run_frames(1, 10000);
  // With false the call only looks the fade up. It neither creates nor advances a state, so
  // reading it between frames doesn't disturb the count.
  seen.push_back(tl::fade(15025, false));
  for (int frame = 2; frame <= 7; ++frame) {
    run_frames(1, 300);
    seen.push_back(tl::fade(15025, false));
  }
  // A full fade takes 0.6 s, so each capped step adds a sixth, and the curve eases in and out:
  // frame 1 gives 0.074, frame 3 gives 0.5 and frame 5 gives 0.926.
  for (int frame = 1; frame <= 5; ++frame) {
    const float a = static_cast<float>(frame) / 6.0f;
    EXPECT_NEAR(seen[static_cast<std::size_t>(frame - 1)], a * a * (3.0f - 2.0f * a), 1e-4)
        << "frame " << frame;
    EXPECT_LT(seen[static_cast<std::size_t>(frame - 1)], 0.999f);
  }
  EXPECT_NEAR(seen[5], 1.0f, 1e-5);
  // The frame after the fade is complete has to stay at 1, so the progress is held there and
  // doesn't run on past the end of the curve.
  EXPECT_FLOAT_EQ(seen[6], 1.0f);
}

TEST_F(TeleportOverlayTest, FadeContinuesWithinHalfASecondAndRestartsAfter) {
  set_window(10, 20, 40, 40);
  game.camera.x = 100;
  game.camera.y = 500;
  struct Case {
    const char* name;
    std::int64_t away_ms;
    bool continues;
  };
  const Case cases[] = {{"back after 0.4 s", 400, true}, {"back after 0.6 s", 600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.map_key = c.name;  // a fresh table for each case
    clear_lists();
    set_window(10, 20, 40, 40);
    add_area({{5, 5}});
    // The long first step counts as 0.1 s and the nine short ones add 0.18 s. The fade is then at
    // 0.28 / 0.6 of its way, about 0.45 on the curve, which leaves room to see it grow later.
    run_frames(1, 2000);
    run_frames(9, 20);
    const float before = tl::fade(15025, false);
    ASSERT_GT(before, 0.1f);
    // A copy, because the next line empties the shared list. The cell list is left alone, so the
    // area's cell range is still valid when it is put back.
    const tl::TeleportArea area = tl::areas()[0];
    tl::areas().clear();
    // Frames go on without the area, 20 of them for 400 ms and 30 for 600 ms. The table is ticked
    // all the while, and an unused state is forgotten once the pause is too long.
    run_frames(static_cast<int>(c.away_ms / 20), 20);
    EXPECT_EQ(tl::fade(15025, false) > 0.0f, c.continues);
    tl::areas().push_back(area);
    run_frames(1, 20);
    if (c.continues) {
      EXPECT_GT(tl::fade(15025, false), before);
    } else {
      // A restarted fade has just one step of 20 ms behind it: a = 0.033, which the curve turns
      // into about 0.003.
      const float a = 0.02f / 0.6f;
      EXPECT_NEAR(tl::fade(15025, false), a * a * (3.0f - 2.0f * a), 1e-4);
    }
  }
}

TEST_F(TeleportOverlayTest, FadeTableRules) {
  now_ms = 5000;
  tl::tick_fades(game);
  EXPECT_FLOAT_EQ(tl::fade(7, false), 0.0f);
  EXPECT_EQ(tl::fade_count(), 0u) << "a look does not create a state";
  // With true the state is created and takes this frame's step at once, so an area isn't wholly
  // dark in the first frame that draws it.
  EXPECT_GT(tl::fade(7, true), 0.0f);
  EXPECT_EQ(tl::fade_count(), 1u);

  // The frame step is never negative (a clock that jumps back) nor above 0.1 s.
  now_ms = 4000;
  tl::tick_fades(game);
  const float held = tl::fade(7, false);
  // The clock went back a second, so this frame's step is zero: asking with true leaves the value
  // where it was and doesn't lower it.
  EXPECT_FLOAT_EQ(tl::fade(7, true), held);

  game.map_key = "elsewhere";
  now_ms += 16;
  tl::tick_fades(game);
  EXPECT_EQ(tl::fade_count(), 0u) << "a new map empties the table";
}

// ---------------------------------------------------------------- sparks

tl::LabelBox tile_box(std::int32_t key, float w = 61.6f) {
  // Built by hand, as the spark code needs no map, window or camera. extent stays 32 whatever w
  // is, so the cases vary the width alone, and h is half of w as in a real area box.
  tl::LabelBox box;
  box.x = 400.0f;
  box.y = 300.0f;
  box.extent = 32.0f;
  box.w = w;
  box.h = w * 0.5f;
  box.fade_key = key;
  return box;
}

TEST(TeleportSparks, CountAndBudget) {
  struct Case {
    const char* name;
    float w;
    int budget;
    int used;
  };
  // The number of sparks grows with the glow's width, and a very narrow box still gets 20. The
  // budget caps it: one tile asks for 67 and takes 50 when just 50 are left.
  const Case cases[] = {
      {"one tile", 61.6f, 900, 67},        {"narrow floor of 0.6", 5.0f, 900, 20},
      {"wide", 300.0f, 900, 325},           {"budget runs out mid-area", 61.6f, 50, 50},
      {"budget gone", 61.6f, 0, 0},          {"negative budget", 61.6f, -4, 0},
  };
  for (const Case& c : cases) {
    sf::VertexArray v(sf::Triangles);
    int budget = c.budget;
    tl::build_sparkles(v, tile_box(15025, c.w), 12.0, budget, 1.0f);
    // build_sparkles lowers the caller's budget by what it used. A budget of zero or less has to
    // come back unchanged, so -4 stays -4 and is not pushed further down.
    EXPECT_EQ(c.budget - budget, c.budget > 0 ? c.used : 0) << c.name;
    EXPECT_EQ(v.getVertexCount() % 6, 0u) << c.name;
    // A spark is a quad of two triangles, six vertices. There may be fewer quads than sparks paid
    // for, because a spark that is too faint at this moment is left out.
    EXPECT_LE(static_cast<int>(v.getVertexCount() / 6), c.used) << c.name;
    if (c.used > 0) {
      EXPECT_GT(v.getVertexCount(), 0u) << c.name;
    }
  }
}

TEST(TeleportSparks, FaintSparksUseTheBudgetButDrawNothing) {
  sf::VertexArray v(sf::Triangles);
  int budget = 900;
  tl::build_sparkles(v, tile_box(15025), 3.0, budget, 0.0f);
  EXPECT_EQ(v.getVertexCount(), 0u);
  // The cost doesn't depend on brightness. If it did, an area that is fading in would change how
  // many sparks are left for the areas after it, and theirs would come and go with its fade.
  EXPECT_EQ(budget, 900 - 67);
}

TEST(TeleportSparks, KeepTheirPlaceWhateverCameBefore) {
  sf::VertexArray alone(sf::Triangles);
  int budget = 900;
  tl::build_sparkles(alone, tile_box(15025), 7.25, budget, 0.8f);

  sf::VertexArray after(sf::Triangles);
  budget = 900;
  tl::build_sparkles(after, tile_box(31007), 7.25, budget, 0.8f);
  // Marks where the second area's vertices begin, since build_sparkles appends to the array. From
  // there on they must equal the ones built alone, so a spark's place comes from the area's key
  // and the time and not from a sequence shared between areas.
  const std::size_t first = after.getVertexCount();
  tl::build_sparkles(after, tile_box(15025), 7.25, budget, 0.8f);
  // Has to be fatal: with unequal counts the loop below could index past the end of the array.
  ASSERT_EQ(after.getVertexCount() - first, alone.getVertexCount());
  for (std::size_t i = 0; i < alone.getVertexCount(); ++i) {
    EXPECT_EQ(after[first + i].position, alone[i].position);
    EXPECT_EQ(after[first + i].color, alone[i].color);
  }

  // Another area's sparks stand elsewhere.
  sf::VertexArray other(sf::Triangles);
  budget = 900;
  tl::build_sparkles(other, tile_box(31007), 7.25, budget, 0.8f);
  ASSERT_GT(other.getVertexCount(), 0u);
  EXPECT_NE(other[0].position, alone[0].position);
}

TEST(TeleportSparks, QuadsRiseInsideTheBox) {
  const tl::LabelBox box = tile_box(15025);
  // Half the side of the smallest and the largest spark, about 2.37 and 4.73 pixels.
  const float small = 4.0f * std::sqrt(1.4f) * 0.5f;
  const float large = 8.0f * std::sqrt(1.4f) * 0.5f;
  for (double t = 0.0; t < 20.0; t += 1.3) {
    sf::VertexArray v(sf::Triangles);
    int budget = 900;
    tl::build_sparkles(v, box, t, budget, 1.0f);
    for (std::size_t i = 0; i + 5 < v.getVertexCount(); i += 6) {
      const sf::Vector2f a = v[i].position;
      // Vertices 0 and 2 are opposite corners, top left and bottom right, so these two give the
      // quad's size and its middle.
      const sf::Vector2f c = v[i + 2].position;
      const float half = (c.x - a.x) * 0.5f;
      EXPECT_GE(half, small - 1e-3f);
      EXPECT_LE(half, large + 1e-3f);
      EXPECT_NEAR(c.y - a.y, c.x - a.x, 1e-3) << "square";
      const float cx = (a.x + c.x) * 0.5f;
      const float cy = (a.y + c.y) * 0.5f;
      // For one tile the middles stay within 49.2 pixels to each side. They start no lower than y
      // 315.4 and rise no higher than 224.6, which is 60 above the top of the box.
      EXPECT_LE(std::fabs(cx - box.x), box.w * 0.75f + 3.0f + 1e-3f);
      EXPECT_LE(cy, box.y + box.h * 0.5f + 1e-3f);
      EXPECT_GE(cy, box.y - box.h * 0.5f - 60.0f - 1e-3f);
      EXPECT_EQ(v[i].texCoords, sf::Vector2f(0.0f, 0.0f));
      EXPECT_EQ(v[i + 1].texCoords, sf::Vector2f(64.0f, 0.0f));
      EXPECT_EQ(v[i + 2].texCoords, sf::Vector2f(64.0f, 64.0f));
      EXPECT_EQ(v[i + 5].texCoords, sf::Vector2f(0.0f, 64.0f));
      // In eight bits the limits are 0.004 * 255 = 1.02, so at least 1, and 0.45 * 255 = 114.75,
      // which rounds to 115.
      EXPECT_GE(v[i].color.a, 1) << "brightness above 0.004";
      EXPECT_LE(v[i].color.a, 115) << "at most 0.45";
    }
  }
}

// ---------------------------------------------------------------- frames

TEST_F(TeleportOverlayTest, OneTileFlatFrameDrawsGroundGlowStandingGlowAndSparks) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  game.camera.x = 100;
  game.camera.y = 500;
  run_frames(1, 0);
  const double t = static_cast<double>(now_ms) / 1000.0;
  const float pulse = tl::glow_pulse(t);
  const float o = tl::fade(15025, false);

  // The checks below go by position, so the order matters: the glow on the ground, then the
  // standing glow, then the sparks. A missing draw has to stop the test here, before the list is
  // indexed.
  ASSERT_EQ(canvas.draws.size(), 3u);
  const CanvasDraw& ground = canvas.draws[0];
  EXPECT_FALSE(ground.anchored);
  ASSERT_TRUE(ground.sprite);
  EXPECT_EQ(ground.texture, canvas.ground_glow);
  EXPECT_TRUE(same_blend(ground.blend, tl::glow_blend));
  EXPECT_EQ(ground.origin, sf::Vector2f(32.0f, 32.0f));
  EXPECT_EQ(ground.rect, sf::IntRect(0, 0, 64, 64));
  EXPECT_EQ(ground.position, sf::Vector2f(380.0f, 300.0f));
  // The texture is 64 pixels wide, so the scale turns it into the full size of the glow, twice the
  // half sizes 61.6 and 30.8.
  EXPECT_NEAR(64.0f * ground.scale.x, 123.2f, 1e-3);
  EXPECT_NEAR(64.0f * ground.scale.y, 61.6f, 1e-3);
  EXPECT_EQ(ground.colour.r, 255);
  EXPECT_EQ(ground.colour.g, 211);
  EXPECT_EQ(ground.colour.b, 107);
  // The strength is carried by the alpha alone while the tint stays fixed. A pulse of 0.85 with a
  // fade of 0.074 gives 8.8, stored as 9.
  EXPECT_EQ(ground.colour.a, std::lround(pulse * 0.55 * o * 255.0));

  const CanvasDraw& standing = canvas.draws[1];
  EXPECT_TRUE(standing.anchored);
  ASSERT_TRUE(standing.sprite);
  EXPECT_EQ(standing.texture, canvas.standing_glow);
  EXPECT_EQ(standing.anchor_x, 380.0f);
  EXPECT_EQ(standing.anchor_y, 300.0f);
  // The sprite's middle is 50 pixels above the area, but its anchor stays at the area's own point,
  // so in a 3D view the glow stands on the ground there.
  EXPECT_EQ(standing.position, sf::Vector2f(380.0f, 250.0f));
  // Twice the half width 0.6 * 32 + 24 = 43.2, and twice the half height 78.
  EXPECT_NEAR(64.0f * standing.scale.x, 86.4f, 1e-3);
  EXPECT_NEAR(64.0f * standing.scale.y, 156.0f, 1e-3);
  EXPECT_EQ(standing.colour.a, std::lround(pulse * 0.42 * o * 255.0));

  const CanvasDraw& sparks = canvas.draws[2];
  EXPECT_TRUE(sparks.anchored);
  EXPECT_FALSE(sparks.sprite);
  EXPECT_EQ(sparks.texture, canvas.sparkles);
  EXPECT_EQ(sparks.anchor_x, 380.0f);
  EXPECT_EQ(sparks.anchor_y, 300.0f);
  EXPECT_GT(sparks.vertices.size(), 0u);
  EXPECT_LE(sparks.vertices.size(), 67u * 6u);
}

TEST_F(TeleportOverlayTest, WhatAFrameDrawsPerArea) {
  struct Case {
    const char* name;
    bool covered;
    bool labelled;
    bool in3d;
    bool off_screen;
    int ground_sprites, standing_sprites, spark_arrays, plates;
  };
  const Case cases[] = {
      {"plain area", false, false, false, false, 1, 1, 1, 0},
      {"labelled area", false, true, false, false, 1, 1, 1, 1},
      {"covered area: a plate, no glow", true, true, false, false, 0, 0, 0, 1},
      {"3D view: no ground sprite", false, true, true, false, 0, 1, 1, 1},
      {"off screen", false, false, false, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.draws.clear();
    clear_lists();
    // A new map key empties the fade table, so no case inherits the brightness of the one before
    // it.
    game.map_key = c.name;
    // The projection is global and one case turns on the 3D view. Without this reset the
    // off-screen case after it would still be drawn in 3D.
    render::view_projection_state() = render::ViewProjectionState{};
    map3d::state().name = (c.in3d) ? "test3d" : "";
    game.camera.x = 100;
    game.camera.y = 500;
    if (c.in3d) {
      // The world origin set below equals the camera, (100, 500), so the area's screen point (380,
      // 300) and its world point (480, 800) name the same place.
      look_along_y(480.0f, 300.0f, 200.0f);
      render::view_projection_state().world_origin_x = 100.0f;
      render::view_projection_state().world_origin_y = 500.0f;
    }
    // From tile 100 on, the cell lies at x 105 * 32 - 100 = 3260, far to the right of the 800
    // pixel view.
    set_window(c.off_screen ? 100 : 10, 20, 40, 40);
    add_area({{5, 5}}, c.covered);
    if (c.labelled) add_label(480.0f, 800.0f, 1.0f, 0.0f, 2015025, "Dock");
    run_frames(3, 200);  // bright enough for sparks from the first frame

    int ground = 0, standing = 0, sparks = 0, plates = 0;
    for (const CanvasDraw& d : canvas.draws) {
      if (d.sprite && d.texture == canvas.ground_glow) ++ground;
      if (d.sprite && d.texture == canvas.standing_glow) ++standing;
      if (!d.sprite && d.texture == canvas.sparkles) ++sparks;
      if (!d.sprite && d.texture == canvas.plate_image) ++plates;
    }
    // The table holds counts for one frame and three were run, so each is expected three times. A
    // draw missing from just one of the frames shows up too.
    EXPECT_EQ(ground, 3 * c.ground_sprites);
    EXPECT_EQ(standing, 3 * c.standing_sprites);
    EXPECT_EQ(sparks, 3 * c.spark_arrays);
    EXPECT_EQ(plates, 3 * c.plates);
  }
}

TEST_F(TeleportOverlayTest, EmptyAreaListDrawsNoPlateButStillTicks) {
  add_label(480.0f, 800.0f, 1.0f, 0.0f, 2015025, "Dock");
  run_frames(1, 16);
  // Puts a state into the table by hand, as there is no area to do it. It has to outlive the next
  // frame, since 16 ms is well under the half second after which it is dropped, and then go when
  // the map changes.
  tl::fade(99, true);
  ASSERT_EQ(tl::fade_count(), 1u);
  run_frames(1, 16);
  EXPECT_TRUE(canvas.draws.empty());
  EXPECT_EQ(tl::fade_count(), 1u);
  EXPECT_TRUE(canvas.plate_texts.empty());
  game.map_key = "another";
  run_frames(1, 16);
  EXPECT_EQ(tl::fade_count(), 0u) << "the table still follows the map";
}

TEST_F(TeleportOverlayTest, SparkBudgetRunsOutAcrossAreas) {
  // Twenty single tiles in a row, all on screen, each asking 67 sparks:
  // thirteen get them all, the fourteenth 29, the rest none.
  set_window(0, 0, 60, 20);
  for (int i = 0; i < 20; ++i) add_area({{1 + i, 5}});
  run_frames(12, 100);  // full fade
  // The budget of 900 holds for one frame, so the frames that brought the fade to full must not be
  // counted.
  canvas.draws.clear();
  run_frames(1, 16);
  std::vector<std::size_t> sparks_of(20, 0);
  for (const CanvasDraw& d : canvas.draws) {
    if (d.sprite || d.texture != canvas.sparkles) continue;
    // Turns the anchor back into the area's index: area 13 stands on tile 14, at x 448, and 448 /
    // 32 - 1 = 13.
    const int i = static_cast<int>(std::lround(d.anchor_x / 32.0f - 1.0f));
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 20);
    sparks_of[static_cast<std::size_t>(i)] += d.vertices.size() / 6;
  }
  std::size_t total = 0;
  for (int i = 0; i < 20; ++i) {
    // 13 * 67 = 871 sparks are spent on the first thirteen areas, which leaves 900 - 871 = 29 for
    // the next one. These are upper limits, because faint sparks are paid for but not drawn.
    const std::size_t allowed = i < 13 ? 67u : i == 13 ? 29u : 0u;
    EXPECT_LE(sparks_of[static_cast<std::size_t>(i)], allowed) << "area " << i;
    total += sparks_of[static_cast<std::size_t>(i)];
  }
  EXPECT_LE(total, 900u);
  EXPECT_GT(sparks_of[13], 0u) << "the area where the budget ends still sparks";
}

TEST_F(TeleportOverlayTest, GlowTexturesMissingDrawNoGlowSprite) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  game.camera.x = 100;
  game.camera.y = 500;
  canvas.textures_ok = false;
  run_frames(1, 16);
  for (const CanvasDraw& d : canvas.draws) EXPECT_FALSE(d.sprite);
  // The fade must not depend on the textures. If they turn up later, the glow then appears at the
  // strength it would have had by that time.
  EXPECT_GT(tl::fade(15025, false), 0.0f) << "the fade still runs";
}

// ---------------------------------------------------------------- 3D decals

TEST_F(TeleportOverlayTest, ThreeDGroundGlowsAreDecalsAfterTheOverlayFadeStarts) {
  map3d::state().name = (true) ? "test3d" : "";
  look_along_y(480.0f, 300.0f, 200.0f);
  render::view_projection_state().world_origin_x = 100.0f;
  render::view_projection_state().world_origin_y = 500.0f;
  game.camera.x = 100;
  game.camera.y = 500;
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  add_area({{9, 5}}, true);

  // A canvas of its own supplies the textures, so the decal's texture can be told from those the
  // overlay frame uses.
  qm::test::RecordingCanvas textures;
  // The decal pass only reads the fades, and the overlay pass creates them. Before the first
  // overlay frame there is nothing to read, so no decal is pushed.
  tl::push_found_glows(game, textures);
  EXPECT_TRUE(map3d::decal_list().empty()) << "no fade yet: the decal comes a frame later";

  run_frames(1, 16);
  const float o = tl::fade(15025, false);
  ASSERT_GT(o, 0.0f);
  tl::push_found_glows(game, textures);
  ASSERT_EQ(map3d::decal_list().size(), 1u) << "the covered area gets none";
  const map3d::decal_t& d = map3d::decal_list()[0];
  const float a = tl::glow_pulse(static_cast<double>(now_ms) / 1000.0) * 0.55f * o;
  EXPECT_EQ(d.texture, textures.ground_glow);
  // Decals are placed in world pixels, without the camera: tile (15, 25) gives 480 and 800. The
  // two axes are half vectors of the same 61.6 by 30.8 ellipse that the flat view draws.
  EXPECT_FLOAT_EQ(d.x, 480.0f);
  EXPECT_FLOAT_EQ(d.y, 800.0f);
  EXPECT_NEAR(d.axis_u[0], 61.6f, 1e-4);
  EXPECT_FLOAT_EQ(d.axis_u[1], 0.0f);
  EXPECT_FLOAT_EQ(d.axis_v[0], 0.0f);
  EXPECT_NEAR(d.axis_v[1], 30.8f, 1e-4);
  // The strength is multiplied into the colour here. Green and blue are the flat tint 211 and 107
  // divided by 255, times a.
  EXPECT_NEAR(d.color[0], a, 1e-6);
  EXPECT_NEAR(d.color[1], a * 0.827451f, 1e-6);
  EXPECT_NEAR(d.color[2], a * 0.41960785f, 1e-6);
  EXPECT_FALSE(d.soft);
  EXPECT_NEAR(d.lift, 2.0f / map3d::scale(), 1e-3);
  EXPECT_EQ(tl::fade_count(), 1u) << "decals only read the fades";
}

TEST_F(TeleportOverlayTest, GroundGlowPassNeedsTheLoadedMapAndTheView) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  struct Case {
    const char* name;
    bool has_map, view, player;
  };
  // Each case takes away just one condition, so an empty decal list points to that one.
  const Case cases[] = {{"no 3D map", false, true, true},
                        {"view off", true, false, true},
                        {"no player", true, true, false}};
  for (const Case& c : cases) {
    map3d::decal_list().clear();
    map3d::state().name = (c.has_map) ? "test3d" : "";
    render::view_projection_state() = render::ViewProjectionState{};
    if (c.view) look_along_y(480.0f, 300.0f, 200.0f);
    game.player = c.player ? &player : nullptr;
    // Creates the area's fade first. An area without one gets no decal anyway, and the cases would
    // then pass for the wrong reason.
    tl::fade(15025, true);
    tl::draw_ground_glows(&game);
    EXPECT_TRUE(map3d::decal_list().empty()) << c.name;
  }
  // There is nothing to compare: the call just has to return when there is no game.
  tl::draw_ground_glows(nullptr);
}

// ---------------------------------------------------------------- HD state

TEST_F(TeleportOverlayTest, HdDrawStateIsRestoredOnEveryWayOut) {
  set_window(10, 20, 40, 40);
  add_area({{5, 5}});
  add_label(480.0f, 800.0f, 1.0f, 0.0f, 2015025, "Dock");
  game.camera.x = 100;
  game.camera.y = 500;
  render::ViewProjectionState& s = render::view_projection_state();
  // Every field gets a value the pass wouldn't set itself, so a state that is merely reset, and
  // not restored, would be noticed.
  s.drawing_in_view = false;
  s.suspension_count = 2;
  s.options.anchor_locked = true;
  s.options.anchor_x = 5.0f;
  s.options.height_ramp = true;
  s.options.point_offset_y = 9.0f;
  s.label_view_origin_x = 3.0f;
  const render::SpriteDrawState before = render::save_sprite_draw_state();

  struct Case {
    const char* name;
    bool empty;
    int throw_at;
  };
  // throw_at counts draws from 1, and 0 means that none fails. The first draw is the ground glow.
  // The fourth comes after the three glow draws, when the pass is well under way.
  const Case cases[] = {{"a whole frame", false, 0},
                        {"no areas", true, 0},
                        {"a draw fails at the glow", false, 1},
                        {"a later draw fails", false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case without areas empties the shared list, so it is put back at the end of each round
    // for the next case.
    const std::vector<tl::TeleportArea> kept = tl::areas();
    if (c.empty) tl::areas().clear();
    canvas.draws.clear();
    canvas.states_seen.clear();
    canvas.throw_at = c.throw_at;
    now_ms += 16;
    if (c.throw_at > 0) {
      EXPECT_THROW(tl::draw_found_areas(game, canvas), std::runtime_error);
    } else {
      tl::draw_found_areas(game, canvas);
    }
    // Checked after the exception as well, so the restoring has to happen while the stack unwinds
    // and not as a last step of the pass.
    EXPECT_TRUE(render::save_sprite_draw_state() == before);
    EXPECT_EQ(s.label_view_origin_x, 3.0f);
    // What each draw saw while the pass ran: the view switched on, no suspension, and default
    // options in place of the odd ones set above.
    for (const render::SpriteDrawState& seen : canvas.states_seen) {
      EXPECT_TRUE(seen.drawing_in_view);
      EXPECT_EQ(seen.suspension_count, 0);
      EXPECT_TRUE(seen.options == render::ViewOptions{}) << "no option left from earlier drawing";
    }
    tl::areas() = kept;
  }
}

// ---------------------------------------------------------------- whole pass

TEST_F(TeleportOverlayTest, OverlayFindsTheMapsAreasAndGlowsOverThem) {
  game.map_data->map_size_x = 200;
  game.map_data->map_size_y = 200;
  game.camera.x = 100;
  game.camera.y = 500;
  // Touching at a corner: one area, its mean at tile (15.5, 25.5).
  game.map_data->tile_at(15, 25)->teleport = 1;
  // Corner contact is enough to join two tiles. As one area they have a bounding box of 2 by 2
  // tiles, so the extent is 64 and the glow's half width 0.55 * 64 + 44 = 79.2.
  game.map_data->tile_at(16, 26)->teleport = 1;
  now_ms += 16;
  tl::draw_overlay_on(game, canvas);

  ASSERT_EQ(tl::areas().size(), 1u);
  const std::vector<CanvasDraw> ground = draws_where(false, true);
  ASSERT_EQ(ground.size(), 1u);
  // The mean lies between the two tiles, at (396, 316) on the screen.
  EXPECT_EQ(ground[0].position, sf::Vector2f(15.5f * 32.0f - 100.0f, 25.5f * 32.0f - 500.0f));
  EXPECT_NEAR(ground[0].scale.x * 32.0f, 64.0f * 0.55f + 44.0f, 1e-3);
  // The key comes from the least corner, tile (15, 25), and not from the mean, so it stays a whole
  // number.
  EXPECT_GT(tl::fade(15025, false), 0.0f);
  EXPECT_TRUE(canvas.plate_texts.empty()) << "no place name nor destination: no plate";
}

}  // namespace

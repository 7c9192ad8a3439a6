// The frame drawing's small decisions, without a renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/world/screen/render_pass_rules.h"

using render_pass::Tile;
using render_pass::ViewCorner;

// Ages are taken as 32-bit unsigned millisecond differences, and the limit itself still counts as
// shown: an age of 5000 keeps the ping and 5001 ends it.
TEST(RenderPassRules, PingShownUpToFiveSecondsInclusive) {
  struct Case {
    std::uint32_t now;
    std::uint32_t since;
    bool expired;
  };
  // In the two wrap rows the ping lies 256 ms before the counter's wrap. A now of 100 is thus 356
  // ms later and keeps it, while 5500 is 5756 ms later and ends it. A difference taken in a wider
  // signed type would be negative and miss the last row.
  const std::vector<Case> cases = {
      {10000, 5000, false},  // exactly 5000 ms: still shown
      {10001, 5000, true},
      {5000, 5000, false},
      // The clock wrapped between the ping and now.
      {100, 0xFFFFFF00u, false},
      {5500, 0xFFFFFF00u, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_pass::ping_expired(c.now, c.since), c.expired) << c.now << " " << c.since;
  }
}

// The y sum is 1887, one pixel short of 59 * 32 = 1888, so one more pixel would move the result to
// row 60. That makes the expected 59 sensitive to the 17 pixel shift.
TEST(RenderPassRules, TileUnderPointAndLockedTarget) {
  const ViewCorner view{100, 50, 8, 4};
  // (3200 + 8 + 400 - 17) / 32 + 1 = 113, (1600 + 4 + 300 - 17) / 32 + 1 = 59
  EXPECT_EQ(render_pass::tile_under_point(view, 400, 300), (Tile{113, 59}));
  // A locked tile of {0, 0} stands for no lock, so the tile under the point is used.
  EXPECT_EQ(render_pass::spell_target_tile({0, 0}, view, 400, 300), (Tile{113, 59}));
  // One coordinate other than zero is enough to count as a lock, and the locked tile then comes
  // back unchanged.
  EXPECT_EQ(render_pass::spell_target_tile({7, 0}, view, 400, 300), (Tile{7, 0}));
  EXPECT_EQ(render_pass::spell_target_tile({0, 9}, view, 400, 300), (Tile{0, 9}));
  // Rounding toward zero near the map's corner.
  EXPECT_EQ(render_pass::tile_under_point({0, 0, 0, 0}, 0, 0), (Tile{1, 1}));
}

// The range is closed at 100 and 199. The -1 that a fresh screen holds as its pointing action must
// not pass for a spell.
TEST(RenderPassRules, SpellActionsAreOneHundredToOneNinetyNine) {
  for (const int action : {-1, 0, 99, 200, 201}) EXPECT_FALSE(render_pass::is_spell_action(action));
  for (const int action : {100, 150, 199}) EXPECT_TRUE(render_pass::is_spell_action(action));
}

TEST(RenderPassRules, MarkerOnTheFlatScreenIncludesBothEdges) {
  // Camera at tile (10, 20); 800 x 600 spans 25 x 18 more tiles.
  const int cx = 10 * 32 + 5;
  // The extra 5 and 7 pixels put the camera inside its tile, not on the tile's edge: 325 / 32 and
  // 647 / 32 still give 10 and 20.
  const int cy = 20 * 32 + 7;
  struct Case {
    Tile tile;
    bool shown;
  };
  // 600 / 32 drops its remainder, so the last row shown is 20 + 18 = 38 and row 39 is out. Across,
  // 10 + 25 = 35 is in and 36 is out.
  const std::vector<Case> cases = {
      {{10, 20}, true},  {{35, 38}, true},  {{36, 20}, false},
      {{9, 20}, false},  {{10, 39}, false}, {{10, 19}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_pass::marker_on_flat_screen(cx, cy, 800, 600, c.tile), c.shown)
        << c.tile.x << "," << c.tile.y;
  }
}

TEST(RenderPassRules, MarkerDrawPositionAnchorAndFrame) {
  // The last argument is 2559, the final value that still divides by 80 to 31, so the frame wraps
  // to 1 without rounding up. The anchor is (284, 238), and the drawing starts 96 pixels left of
  // it and 69 above, at (188, 169).
  const auto draw = render_pass::marker_draw({12, 9}, 100, 50, 80 * 31 + 79);
  EXPECT_EQ(draw.anchor_x, 12 * 32 - 100);
  EXPECT_EQ(draw.anchor_y, 9 * 32 - 50);
  EXPECT_EQ(draw.x, 12 * 32 - 100 - 96);
  EXPECT_EQ(draw.y, 9 * 32 - 50 - 69);
  EXPECT_EQ(draw.frame, 1);  // 31 mod 30
}

TEST(RenderPassRules, DecorationsPerMap) {
  const auto a = render_pass::map_decorations(render_pass::kMapInferniaA);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(a[0].sprite, 89);
  EXPECT_EQ(a[0].world_x, 1296);
  EXPECT_EQ(a[0].world_y, 1283);
  EXPECT_EQ(a[3].sprite, 93);
  EXPECT_EQ(a[4].world_x, 3018);
  const auto b = render_pass::map_decorations(render_pass::kMapInferniaB);
  ASSERT_EQ(b.size(), 4u);
  for (const auto& d : b) EXPECT_EQ(d.sprite, 89);
  EXPECT_EQ(b[1].world_x, 944);
  EXPECT_EQ(b[3].world_y, 3913);
  // A map without decorations, even a negative number, gives an empty list and not an error.
  for (const int map : {0, 25, 28, -1}) EXPECT_TRUE(render_pass::map_decorations(map).empty());
  EXPECT_EQ(render_pass::decoration_frame(25), 1);
}

TEST(RenderPassRules, AmbienceNeedsThirtyThreeMilliseconds) {
  EXPECT_FALSE(render_pass::ambience_due(1032, 1000));
  EXPECT_TRUE(render_pass::ambience_due(1033, 1000));
  // The earlier time lies 16 ms before the wrap, so a now of 10 is 26 ms later and too soon, while
  // 17 is exactly 33 ms later and due.
  EXPECT_FALSE(render_pass::ambience_due(10, 0xFFFFFFF0u));
  EXPECT_TRUE(render_pass::ambience_due(17, 0xFFFFFFF0u));
  // At 60 frames a second (16 or 17 ms apart) every second frame adds one.
  std::uint32_t last = 0;
  int added = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    // Integer division puts frames 2, 3 and 4 at 33, 50 and 66 ms. Frame 2 adds one, frame 3 is 17
    // ms later and does not, and frame 4 is 33 ms later and does.
    const std::uint32_t now = static_cast<std::uint32_t>(frame * 1000 / 60);
    if (render_pass::ambience_due(now, last)) {
      last = now;
      ++added;
    }
  }
  EXPECT_GE(added, 28);
  EXPECT_LE(added, 30);
}

TEST(RenderPassRules, AmbientMoteFromThreeDraws) {
  // The last draw sets x and the one before it y: 900 % 799 = 101 gives 1101, and 700 % 599 = 101
  // gives 2101. The divisors are the screen size less one, so the offsets stay within 0 to 798 and
  // 0 to 598.
  const auto mote = render_pass::ambient_mote(1000, 2000, 800, 600, 85, 700, 900);
  EXPECT_EQ(mote.source_x, 1000 + 900 % 799);
  EXPECT_EQ(mote.source_y, 2000 + 700 % 599);
  EXPECT_EQ(mote.flag, static_cast<std::uint8_t>(-5));
  EXPECT_EQ(render_pass::ambient_mote(0, 0, 800, 600, 0, 0, 0).flag, 0);
}

TEST(RenderPassRules, RewardBannerBelowTheLowestHud) {
  EXPECT_EQ(render_pass::reward_banner_y(0, 0, 0), 62);
  EXPECT_EQ(render_pass::reward_banner_y(100, 0, 0), 122);
  // The largest candidate wins, not the first one set: 100 + 22 = 122 loses to 130 + 6 = 136.
  EXPECT_EQ(render_pass::reward_banner_y(100, 130, 0), 136);
  EXPECT_EQ(render_pass::reward_banner_y(0, 0, 139), 145);
}

TEST(RenderPassRules, ServerClosingBanner) {
  struct Case {
    std::int64_t closing;
    std::int64_t now;
    bool clear;
    bool draw;
    int seconds;
  };
  // A closing time of 0 means nothing is announced, so there is nothing to draw or clear. After
  // the closing time the banner stays at 0 seconds for 2000 ms, the last of them included; one
  // millisecond later it is cleared instead of drawn.
  const std::vector<Case> cases = {
      {0, 5000, false, false, 0},
      {10000, 5000, false, true, 5},
      {10000, 5001, false, true, 5},  // 4999 ms rounds up
      {10000, 9999, false, true, 1},
      {10000, 10000, false, true, 0},
      {10000, 11500, false, true, 0},
      {10000, 12000, false, true, 0},
      {10000, 12001, true, false, 0},
  };
  for (const Case& c : cases) {
    const auto banner = render_pass::closing_banner(c.closing, c.now);
    EXPECT_EQ(banner.clear, c.clear) << c.now;
    EXPECT_EQ(banner.draw, c.draw) << c.now;
    EXPECT_EQ(banner.seconds, c.seconds) << c.now;
  }
}

TEST(RenderPassRules, CrusadeGroundValueAndWhisperHandOver) {
  EXPECT_EQ(render_pass::crusade_ground_value(false, "vuzariv", 3, 4), -1);
  EXPECT_EQ(render_pass::crusade_ground_value(true, "vuzariv", 3, 4), 3);
  EXPECT_EQ(render_pass::crusade_ground_value(true, "zazuvi", 3, 4), 4);
  // The whole name has to match: one that merely begins with a known name gives 0, which differs
  // from the -1 given when the first argument is false.
  EXPECT_EQ(render_pass::crusade_ground_value(true, "vuzariv2", 3, 4), 0);
  const std::string target = "Mira";
  const std::string partner = "Tor";
  const std::string none;
  // The target wins over the partner when both are there; the partner is the fallback.
  EXPECT_EQ(render_pass::whisper_hand_over(target, partner), "Mira");
  EXPECT_EQ(render_pass::whisper_hand_over(none, partner), "Tor");
}

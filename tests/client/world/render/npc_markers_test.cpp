// The minimap markers without a graphics context: the movement direction,
// which sheet and frame a marker shows and where, the glow and shrink rules,
// and the glow turning itself off quietly without shader support.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/world/map/map_data.h"
#include "client/world/render/marker_canvases.h"
#include "client/world/render/npc_markers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// Sheet number of type 0, motion 0, direction 1. The tests count every body sheet from here.
constexpr int kBlock = 16440;

// A type takes 56 numbers, 7 motions of 8 directions, and directions count from 1. Type 60, motion
// 1, direction 5 gives 16440 + 3360 + 8 + 5 - 1 = 19812. Nothing is range-checked, so a motion of
// 7 runs into the next type.
int body_index(int type, int motion, int direction) {
  return kBlock + type * 56 + motion * 8 + direction - 1;
}

// A recording sheet whose frames have their own rectangles, and which notes
// the sub-frame phase each draw saw.
class FramedSprite : public RecordingSprite {
 public:
  explicit FramedSprite(int frame_count = 8) : RecordingSprite(frame_count) {}
  void set_rect(int frame, sprite::FrameRect rect) { rects_[frame] = rect; }
  // A frame outside the sheet gives an empty rectangle even if set_rect stored one for it. A frame
  // inside without a stored rectangle keeps the base class's default.
  sprite::FrameRect frame_rect(int frame) const override {
    if (frame < 0 || frame >= frame_count()) return {};
    const auto it = rects_.find(frame);
    return it != rects_.end() ? it->second : RecordingSprite::frame_rect(frame);
  }
  // The phase is a global that the drawing code may put back right after the call, so it is copied
  // here, while the draw runs. Entry i of phases belongs to entry i of draws().
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    phases.push_back(sprite::hd_subframe_phase);
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<float> phases;

 private:
  std::map<int, sprite::FrameRect> rects_;
};

// The pivot is the offset from the anchor point to the frame's top left corner, hence the mostly
// negative values. A 40 by 80 frame with pivot (-20, -70) has its centre at (0, -30).
sprite::FrameRect rect(int w, int h, int px, int py) {
  sprite::FrameRect r;
  r.width = static_cast<std::uint16_t>(w);
  r.height = static_cast<std::uint16_t>(h);
  r.pivot_x = static_cast<std::int16_t>(px);
  r.pivot_y = static_cast<std::int16_t>(py);
  return r;
}

class Markers : public ::testing::Test {
 protected:
  // Body sheets are planned only with a map loaded, so each test starts with one. The icon test
  // drops it again to reach the other path.
  void SetUp() override { game.map_data = std::make_unique<CMapData>(nullptr); }

  // Registers a new sheet under the number and returns the pointer for set-up and identity checks.
  // Nothing in the tests deletes it.
  FramedSprite* sheet(int number, int frames = 8) {
    auto* s = new FramedSprite(frames);
    game.sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }
  // last_frame is an inclusive index: 3 means a cycle of four frames. The map data must exist when
  // this is called.
  void timing(int type, int motion, int last_frame, int frame_ms) {
    game.map_data->frame_table[static_cast<std::size_t>(type)][static_cast<std::size_t>(motion)] =
        ActionTiming{static_cast<std::int16_t>(last_frame), static_cast<std::int16_t>(frame_ms)};
  }

  // Declared before the game, so it is built first and destroyed last.
  qm::test::FreshStatics fresh;
  qm::test::TestGame game;
};

TEST(MarkerDirection, EighthsClockwiseFromUp) {
  struct Case {
    float dx, dy;
    int direction;
  };
  // Up is negative y. Sectors are 45 degrees wide and centred on their direction, so the edge next
  // to straight up lies at tan(22.5 degrees), about 0.414: 0.41 is still 1 and 0.42 is 2. Negative
  // zero has its own case because atan2 gives -pi or +pi depending on the sign of a zero, and both
  // must end in direction 5.
  const Case cases[] = {
      {0.03f, 0.03f, 0},  // shorter than 0.05
      {0.0f, 0.0f, 0},
      {0.049f, 0.0f, 0},
      {0.05f, 0.0f, 3},
      {0.0f, -1.0f, 1},
      {1.0f, -1.0f, 2},
      {1.0f, 0.0f, 3},
      {1.0f, 1.0f, 4},
      {0.0f, 1.0f, 5},
      {-1.0f, 1.0f, 6},
      {-1.0f, 0.0f, 7},
      {-1.0f, -1.0f, 8},
      // Either side of straight down, and of the sectors about straight up.
      {-0.001f, 1.0f, 5},
      {0.001f, 1.0f, 5},
      {-0.0f, 1.0f, 5},
      {0.41f, -1.0f, 1},
      {0.42f, -1.0f, 2},
      {-0.41f, -1.0f, 1},
      {-0.42f, -1.0f, 8},
      {300.0f, 2.0f, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direction_from_vector(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
  }
}

TEST_F(Markers, BodySheetByTypeMotionAndDirection) {
  struct Case {
    int type, direction, motion;
  };
  const Case cases[] = {{10, 5, 0}, {10, 1, 1}, {37, 8, 1}, {151, 3, 0}, {120, 6, 6}};
  for (const Case& c : cases) {
    FramedSprite* wanted = sheet(body_index(c.type, c.motion, c.direction));
    // For type 37, direction 8, motion 1 this neighbour is direction 1 of motion 2, so a result
    // that is one off would pick a registered sheet and fail the comparison.
    sheet(body_index(c.type, c.motion, c.direction) + 1);  // a neighbour that must not be picked
    const NpcMarkerSprite found = find_npc_marker_sprite(game, c.type, c.direction, c.motion);
    EXPECT_EQ(found.sprite, wanted) << c.type << "/" << c.direction << "/" << c.motion;
    EXPECT_FALSE(found.fallback);
  }
}

TEST_F(Markers, ManifestTypesFallBackToALoadedMotion) {
  // Type 120 ships only its standing motion: the walk falls back to it.
  FramedSprite* standing = sheet(body_index(120, 0, 3));
  // The fallback flag lets the caller tell a standing sheet from a real walk, whose frame timing
  // does not suit it.
  const NpcMarkerSprite walk = find_npc_marker_sprite(game, 120, 3, 1);
  EXPECT_EQ(walk.sprite, standing);
  EXPECT_TRUE(walk.fallback);
  // Built-in types have every motion or nothing.
  sheet(body_index(50, 0, 3));
  EXPECT_EQ(find_npc_marker_sprite(game, 50, 3, 1).sprite, nullptr);
}

TEST_F(Markers, NoSheetForDirectionsOrMotionsOutsideTheBlock) {
  sheet(body_index(20, 0, 1));
  sheet(body_index(20, 0, 8));
  sheet(body_index(21, 0, 1));  // where direction 9 or motion 7 of type 20 would land
  // Motion 7 of type 20 would give 16440 + 1120 + 56 = 17616, the first sheet of type 21, so
  // without a range check another creature would appear.
  const int bad[][2] = {{0, 0}, {9, 0}, {-1, 0}, {1, -1}, {1, 7}, {1, 100}};
  for (const auto& b : bad) {
    EXPECT_EQ(find_npc_marker_sprite(game, 20, b[0], b[1]).sprite, nullptr) << b[0] << "/" << b[1];
  }
  // Types are bounded as well: -5 would count back to 16160, below the block.
  EXPECT_EQ(find_npc_marker_sprite(game, -5, 1, 0).sprite, nullptr);
  EXPECT_EQ(find_npc_marker_sprite(game, 70000, 1, 0).sprite, nullptr);
}

TEST_F(Markers, ASheetNotYetLoadedIsAskedToLoad) {
  FramedSprite* s = sheet(body_index(30, 1, 2));
  s->unload();
  // The sheet is returned although it is not loaded yet, and the lookup itself starts the load.
  // Once it is loaded, a further lookup adds no request, so the count stays at 1.
  EXPECT_EQ(find_npc_marker_sprite(game, 30, 2, 1).sprite, s);
  EXPECT_EQ(s->async_loads().size(), 1u);
  s->ensure_loaded();
  find_npc_marker_sprite(game, 30, 2, 1);
  EXPECT_EQ(s->async_loads().size(), 1u);
}

TEST_F(Markers, TypesWithoutSheetsUseTheIconSheet) {
  FramedSprite* icons = sheet(50, 160);
  icons->set_rect(9, rect(26, 20, -13, -10));
  icons->set_rect(152, rect(26, 26, -13, -13));
  struct Case {
    int type;
    float side;
    float left, top;
  };
  // k = side / 26; the frame's pivot scaled from (x, y) = (100, 50).
  const Case cases[] = {
      {9, 26.0f, 87.0f, 40.0f}, {9, 13.0f, 93.5f, 45.0f}, {152, 22.0f, 89.0f, 39.0f}};
  for (const Case& c : cases) {
    // Motion, direction and clock must not matter for an icon: the frame is the type number and
    // its share stays 0. For side 13, k is 0.5, so left is 100 - 13 * 0.5 = 93.5 and top is 50 -
    // 10 * 0.5 = 45.
    const NpcMarkerPlan plan = plan_npc_marker(game, c.type, 100.0f, 50.0f, 3, 1, c.side, 5000, 0);
    EXPECT_EQ(plan.sprite, icons) << c.type;
    EXPECT_EQ(plan.frame, c.type);
    EXPECT_FLOAT_EQ(plan.k, c.side / 26.0f);
    EXPECT_FLOAT_EQ(plan.left, c.left) << c.type;
    EXPECT_FLOAT_EQ(plan.top, c.top) << c.type;
    EXPECT_FLOAT_EQ(plan.frame_fraction, 0.0f);
  }
  // A type with its own sheets uses the icon too while no map is loaded, or
  // when a sheet it needs is missing.
  sheet(body_index(40, 0, 5));
  // Two sheets are needed: standing, direction 5, to measure the creature, and the wanted motion
  // and direction to draw it. Only the first exists here.
  EXPECT_EQ(plan_npc_marker(game, 40, 0, 0, 3, 1, 22, 0, 0).sprite, icons) << "walk missing";
  sheet(body_index(40, 1, 3));
  EXPECT_NE(plan_npc_marker(game, 40, 0, 0, 3, 1, 22, 0, 0).sprite, icons);
  game.map_data.reset();
  EXPECT_EQ(plan_npc_marker(game, 40, 0, 0, 3, 1, 22, 0, 0).sprite, icons) << "no map";
}

TEST_F(Markers, NothingForATypeTheIconSheetLacks) {
  sheet(50, 160);
  // The sheet has frames 0 to 159, so 160 is the first type without an icon.
  for (int type : {160, 200, -1, -32768}) {
    EXPECT_EQ(plan_npc_marker(game, type, 0, 0, 5, 0, 22, 0, 0).sprite, nullptr) << type;
  }
  game.sprites.erase(50);
  EXPECT_EQ(plan_npc_marker(game, 9, 0, 0, 5, 0, 22, 0, 0).sprite, nullptr);
}

TEST_F(Markers, StandingFrameFitsTheSideAndItsCentreStaysPut) {
  FramedSprite* still = sheet(body_index(60, 0, 5));
  still->set_rect(0, rect(40, 80, -20, -70));
  FramedSprite* walk = sheet(body_index(60, 1, 2));
  walk->set_rect(0, rect(50, 60, -25, -55));
  walk->set_rect(1, rect(30, 90, -10, -80));
  timing(60, 1, 1, 100);
  // k = 22 / 80; the standing centre sits at (0, -30) from the feet.
  const float k = 22.0f / 80.0f;
  NpcMarkerPlan plan = plan_npc_marker(game, 60, 200.0f, 100.0f, 2, 1, 22.0f, 0, 0);
  ASSERT_EQ(plan.sprite, walk);
  EXPECT_EQ(plan.frame, 0);
  EXPECT_FLOAT_EQ(plan.k, k);
  EXPECT_FLOAT_EQ(plan.left, 200.0f + (-25.0f - 0.0f) * k);
  EXPECT_FLOAT_EQ(plan.top, 100.0f + (-55.0f + 30.0f) * k);
  EXPECT_FLOAT_EQ(plan.width, 50.0f * k);
  EXPECT_FLOAT_EQ(plan.height, 60.0f * k);
  plan = plan_npc_marker(game, 60, 200.0f, 100.0f, 2, 1, 22.0f, 100, 0);
  EXPECT_EQ(plan.frame, 1);
  EXPECT_FLOAT_EQ(plan.left, 200.0f - 10.0f * k);
  EXPECT_FLOAT_EQ(plan.top, 100.0f - 50.0f * k);
  // This frame comes out 24.75 high, more than the side of 22: only the standing frame is fitted.
  EXPECT_FLOAT_EQ(plan.height, 90.0f * k);

  // Directions outside 1..8 face down.
  FramedSprite* down = sheet(body_index(60, 1, 5));
  // Unlike find_npc_marker_sprite, which finds nothing for these directions, the plan replaces
  // them with 5.
  for (int direction : {0, 9, -3}) {
    EXPECT_EQ(plan_npc_marker(game, 60, 0, 0, direction, 1, 22, 0, 0).sprite, down) << direction;
  }
  // An empty standing frame leaves nothing to fit to: the icon instead.
  still->set_rect(0, rect(0, 0, 0, 0));
  // This test registers no icon sheet, so the fallback ends with no sprite at all.
  EXPECT_EQ(plan_npc_marker(game, 60, 0, 0, 2, 1, 22, 0, 0).sprite, nullptr);
}

TEST_F(Markers, FrameAndItsShareFollowTheAnimationTable) {
  sheet(body_index(70, 0, 5));
  FramedSprite* walk = sheet(body_index(70, 1, 3), 4);
  struct Case {
    int last_frame, frame_ms;
    std::uint32_t now, offset;
    int frame;
    float fraction;
  };
  // The frame is (now + offset) / frame time, modulo last_frame + 1, and the remainder gives the
  // share. At 450 ms with 100 ms frames, 4 modulo 4 is frame 0, half way through. A negative last
  // frame counts as 0. The sum is taken in 32 bits: 0xFFFFFFFF + 151 wraps to 150, which is frame
  // 1 at 0.5.
  const Case cases[] = {
      {3, 100, 0, 0, 0, 0.0f},
      {3, 100, 250, 0, 2, 0.5f},
      {3, 100, 450, 0, 0, 0.5f},
      {3, 100, 0, 377, 3, 0.77f},
      {3, 10, 95, 0, 3, 5.0f / 30.0f},  // at least 30 ms a frame
      {3, -5, 65, 0, 2, 5.0f / 30.0f},
      {0, 100, 250, 0, 0, 0.5f},
      {-2, 100, 250, 0, 0, 0.5f},
      {7, 100, 500, 0, 0, 0.0f},            // frame 5 is past the sheet's 4
      {3, 1000, 999, 0, 0, 0.999f},         // the share stops short of 1
      {3, 100, 0xFFFFFFFFu, 151, 1, 0.5f},  // the clock wraps
  };
  for (const Case& c : cases) {
    timing(70, 1, c.last_frame, c.frame_ms);
    const NpcMarkerPlan plan = plan_npc_marker(game, 70, 0, 0, 3, 1, 22, c.now, c.offset);
    ASSERT_EQ(plan.sprite, walk);
    EXPECT_EQ(plan.frame, c.frame) << c.last_frame << "/" << c.frame_ms << " at " << c.now;
    EXPECT_NEAR(plan.frame_fraction, c.fraction, 1e-4) << c.last_frame << " at " << c.now;
  }
}

TEST_F(Markers, AStandInMotionShowsItsFirstFrame) {
  sheet(body_index(130, 0, 5));
  FramedSprite* standing = sheet(body_index(130, 0, 4));
  timing(130, 1, 3, 100);
  // With the walk's timing, 250 ms would mean frame 2 at 0.5. The standing sheet need not have
  // those frames, so frame 0 is held.
  const NpcMarkerPlan plan = plan_npc_marker(game, 130, 0, 0, 4, 1, 22, 250, 0);
  EXPECT_EQ(plan.sprite, standing);
  EXPECT_EQ(plan.frame, 0);
  EXPECT_FLOAT_EQ(plan.frame_fraction, 0.0f);
}

TEST_F(Markers, WithoutTheGraphicsSystemTheSpriteIsDrawnAtSubPixels) {
  FramedSprite* still = sheet(body_index(60, 0, 5));
  still->set_rect(0, rect(40, 40, -20, -40));
  FramedSprite* walk = sheet(body_index(60, 1, 7));
  walk->set_rect(2, rect(40, 40, -20, -40));
  timing(60, 1, 3, 100);
  // A value that is neither 0 nor the share expected in the draw, so a missing restore would show.
  sprite::hd_subframe_phase = 0.125f;
  game.draw_invasion_marker(60, 100.3f, 50.0f, 7, true, 0.65f, 225, 0);
  ASSERT_EQ(walk->draws().size(), 1u);
  EXPECT_TRUE(still->draws().empty());
  const RecordingSprite::Draw& d = walk->draws()[0];
  // The scale is 0.3575, which puts the corner at (93.15, 42.85). The sprite is drawn at whole
  // pixels (93, 42) and the rest, 0.15 and 0.85, goes into the offsets, so slow movement stays
  // smooth.
  const float k = 22.0f * 0.65f / 40.0f;
  const float left = 100.3f - 20.0f * k;
  const float top = 50.0f - 20.0f * k;
  EXPECT_EQ(d.frame, 2);
  EXPECT_EQ(d.x, static_cast<int>(std::floor(left)));
  EXPECT_EQ(d.y, static_cast<int>(std::floor(top)));
  EXPECT_NEAR(d.params.offset_x, left - std::floor(left), 1e-4);
  EXPECT_NEAR(d.params.offset_y, top - std::floor(top), 1e-4);
  EXPECT_FLOAT_EQ(d.scale(), k);
  // The corner already includes the pivot, so applying it again would shift the marker.
  EXPECT_TRUE(d.params.ignore_pivot);
  ASSERT_EQ(walk->phases.size(), 1u);
  EXPECT_FLOAT_EQ(walk->phases[0], 0.25f) << "the frame's share while drawing";
  EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.125f) << "put back afterwards";

  // Standing: the motion-0 sheet of the direction; any side the caller asks.
  FramedSprite* stand = sheet(body_index(60, 0, 7));
  game.draw_invasion_marker(60, 0, 0, 7, false, 1.0f, 0, 0);
  ASSERT_EQ(stand->draws().size(), 1u);
  EXPECT_FLOAT_EQ(stand->draws()[0].scale(), 22.0f / 40.0f);
  game.draw_npc_marker(60, 0, 0, 30.0f, 7, 1, 0, 0);
  ASSERT_EQ(walk->draws().size(), 2u);
  EXPECT_FLOAT_EQ(walk->draws()[1].scale(), 30.0f / 40.0f);
}

TEST(MarkerRules, GlowNeedsRoomForItsMargin) {
  struct Case {
    float width, height;
    bool fits;
  };
  // Both edges must be at most 64, without rounding: 64.5 is already too large.
  const Case cases[] = {{64, 64, true},     {65, 65, false}, {65, 10, false},
                        {10, 64.5f, false}, {22, 30, true},  {0, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(marker_glow_fits(c.width, c.height), c.fits) << c.width << "x" << c.height;
  }
}

TEST(MarkerRules, ReductionOnlyForAStrongShrink) {
  struct Case {
    float device_scale;
    int hd;
    bool reduce;
  };
  // The scale is divided by the sheet's hd factor and must be below one half: 1.99 / 4 is reduced,
  // 2 / 4 is not. A factor of 0 counts as 1.
  const Case cases[] = {{0.49f, 1, true}, {0.5f, 1, false}, {1.0f, 1, false}, {1.99f, 4, true},
                        {2.0f, 4, false}, {0.2f, 0, true},  {0.6f, 0, false}, {3.9f, 8, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(marker_needs_reduction(c.device_scale, c.hd), c.reduce)
        << c.device_scale << "/" << c.hd;
  }
}

TEST(MarkerRules, GlowPulsesEveryMomentAndAHalf) {
  struct Case {
    std::uint32_t now;
    float alpha;
  };
  // A cosine between 0.7 and 0.455 with a period of 1400 ms. The last case tells it from a
  // straight ramp, which would give about 0.593 there.
  const Case cases[] = {{0, 0.7f},      {700, 0.455f},          {1400, 0.7f}, {350, 0.5775f},
                        {2100, 0.455f}, {0xFFFFFFFFu, 0.60207f}};  // 1095 into a cycle
  for (const Case& c : cases) EXPECT_NEAR(marker_glow_alpha(c.now), c.alpha, 1e-4) << c.now;
}

TEST(MarkerCanvases, WithoutShadersTheGlowIsOffQuietly) {
  qm::test::FreshStatics fresh;
  qm::test::LogCapture log;
  // Must come before the first request, because that request latches the glow off.
  set_marker_shaders_available_for_test(false);
  EXPECT_EQ(glow_canvases_for_scale(1.0f), nullptr);
  EXPECT_TRUE(marker_glow_latched());
  // The latch holds even once shaders would be there.
  set_marker_shaders_available_for_test(true);
  EXPECT_EQ(glow_canvases_for_scale(2.0f), nullptr);
  EXPECT_EQ(log.count("[Invasion]"), 0u);
  // The reduction has its own latch, which a failed glow leaves alone.
  EXPECT_FALSE(marker_reduction_latched());
}

}  // namespace

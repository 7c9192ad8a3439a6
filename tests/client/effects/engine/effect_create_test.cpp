// Effect creation: the per-type start position, timing, launch sound and
// shake, the follow-up effects, the slot rules and hostile server values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/rand_script.h"

namespace {

// Both bounds are plain int values, so a test that adds to or multiplies them has to widen to
// std::int64_t first, as the expected values further down do.
constexpr int kMin = std::numeric_limits<std::int32_t>::min();
constexpr int kMax = std::numeric_limits<std::int32_t>::max();

// Computes in 64 bits and pins to the i32 range, so an expected value such as kMax * 32 becomes
// kMax rather than wrapping. The explicit template argument is needed because the bounds are int
// while v is 64-bit.
std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax));
}

// Shared fixture. Tests address effects by slot number, which works because a new effect takes the
// lowest free slot: after clear() the first add lands in slot 0, and its follow-ups take the slots
// right after it.
class EffectCreate : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings, sound requests and the suppression flag live outside the fixture and outlast a
    // test, so everything an expectation depends on is put back to a known value here.
    qm::shared::reset_process_statics();
    game.camera.x = 0;
    game.camera.y = 0;
    game.camera.jitter = 0;
    game.now_ms = 10000;
    // The low detail test leaves another level behind. Without this line, a test that runs after
    // it could see small particles refused.
    ConfigManager::get().display.detailLevel = 2;
    ConfigManager::get().display.reducedMotion = false;
    AudioManager::instance().clear_sound_requests();
  }
  // Requests still queued would otherwise be counted by whichever test next looks at the audio
  // singleton.
  void TearDown() override { AudioManager::instance().clear_sound_requests(); }

  EffectManager& fx() { return *game.effects; }
  // The defaults let a call name just the arguments its type uses. The order matters, since frame,
  // value and value2 are all ints and a swap would compile silently.
  void add(int type, int sx, int sy, int dx, int dy, int frame = 0, int value = 0, int value2 = 0) {
    add_effect(game.effects.get(), type, sx, sy, dx, dy, frame, value, value2);
  }
  const std::deque<SoundRequest>& sounds() { return AudioManager::instance().sound_requests(); }
  // Lists the types in slot order and skips empty slots, so one comparison checks the count, the
  // kinds and their order.
  std::vector<int> live_types() const {
    std::vector<int> out;
    for (const auto& e : game.effects->slots) {
      if (e != nullptr) out.push_back(e->type);
    }
    return out;
  }
  // Writes to the slot array directly instead of going through add_effect, so no sound, shake or
  // follow-up is triggered. It fills from slot 0 upwards, which leaves the free slots at the end,
  // and count must not exceed kSlots. Type 999 lies outside the tested types, so a filler that got
  // overwritten is easy to spot.
  void fill_slots(int count) {
    for (int i = 0; i < count; ++i) {
      game.effects->slots[static_cast<std::size_t>(i)] = std::make_unique<CEffect>();
      game.effects->slots[static_cast<std::size_t>(i)]->type = 999;
    }
  }

  // Declared before game, so it is constructed first and destroyed last, and the settings home
  // exists for the whole life of the game object.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// ------------------------------------------------------------ the type table

enum class In { kTile, kPixel };
// How the expected start position follows from the source: kNone stays at (0, 0), kTile is the
// tile times 32, kRaised is that minus 40 in y, kLift is that minus the label height, and kPixel
// is the input unchanged. kGiven takes gx and gy from the row, for types with their own offsets or
// a position based on the destination.
enum class Pos { kNone, kTile, kRaised, kPixel, kLift, kGiven };
// Which distance the launch sound must carry. kHalfDt is an integer half, so with Dt 1 it expects
// 0.
enum class Dist { kNone, kDt, kSt, kDp, kHalfDt };
// Which point the sound is panned from. Tile variants use the middle of the tile, tile * 32 + 16.
// kSrcPlus16 adds 16 to the source without scaling it: 13 gives 29, and the pan is (29 - 400) *
// 100 / 400 = -92.
enum class PanOf { kZero, kSrcPixel, kSrcTile, kDstTile, kSrcPlus16 };
// Marks a frame or value that must come through as passed in. It has to stay a number that no row
// expects as a real frame or value.
constexpr int kSame = 12345;

// One expected outcome shared by all the types in the list. Rows are positional aggregates, so a
// new field belongs at the end, and a row that sets a late field has to spell out every field
// before it.
struct TypeRow {
  std::vector<int> types;
  In in;
  Pos pos;
  int max;
  int ms;
  int category = -1;  // -1: no sound
  int sound = 0;
  Dist distance = Dist::kNone;
  PanOf pan = PanOf::kZero;
  // Compared with the camera jitter after creation. The jitter is zeroed before each add, so this
  // is the strength set by that one effect.
  int shake = 0;  // expected strength, 0: none
  int direction = 0;
  int frame = kSame;
  int value = kSame;
  // Effects created in addition to the one asked for. The slot count must be exactly one more than
  // this.
  int follow_ups = 0;
  // World pixels, read for Pos::kGiven rows alone. Type 17 shows how they arise: source (430, 340)
  // minus 40 plus a random 5 gives (395, 305). Type 181 works from the destination tile: 11 * 32 +
  // 300 = 652 and 9 * 32 - 460 = -172.
  int gx = 0;
  int gy = 0;
};

// The view origin is (0, 0): the centre tile is (12, 9), the centre pixel
// (400, 300). Tile inputs: source (13, 11), destination (11, 9): Dt 1, St 2.
// Pixel inputs: source (430, 340): Dp 1. Every random draw answers 5.
constexpr int kTileSx = 13, kTileSy = 11, kDx = 11, kDy = 9;
// Off the centre pixel on both axes, so the pan is not zero: (430 - 400) * 100 / 400 = 7.
constexpr int kPixSx = 430, kPixSy = 340;
// Dt and St differ on purpose of the check: a sound measured from the wrong tile shows up as a
// wrong distance.
constexpr int kDt = 1, kSt = 2, kDp = 1;

// Together with plain_types() this must name each type from 1 to 257 exactly once, which the table
// test enforces. A new type therefore needs an entry in one of the two lists.
std::vector<TypeRow> type_rows() {
  using D = Dist;
  using P = PanOf;
  const In T = In::kTile;
  const In X = In::kPixel;
  return {
      {{1}, T, Pos::kLift, 2, 10},
      {{2}, T, Pos::kLift, 0, 10, 0, 4, D::kDt, P::kZero, 0, 8},
      {{4}, T, Pos::kTile, 3, 100, 2, 12, D::kSt, P::kSrcTile},
      {{5}, X, Pos::kPixel, 11, 10, 2, 4, D::kDp, P::kSrcPixel, 8},
      {{6, 10}, X, Pos::kPixel, 14, 10, 2, 2, D::kDp, P::kSrcPixel, 8},
      {{221}, X, Pos::kPixel, 14, 10, 2, 2, D::kDp, P::kSrcPixel},
      {{7}, X, Pos::kPixel, 5, 50, 2, 3, D::kDp, P::kSrcPixel},
      {{8}, X, Pos::kPixel, 4, 30},
      {{9}, X, Pos::kPixel, 14, 30},
      {{11}, X, Pos::kPixel, 8, 30},
      {{12}, X, Pos::kPixel, 10, 30},
      {{13}, X, Pos::kPixel, 18, 20},
      {{14}, X, Pos::kPixel, 4, 100},
      {{15, 57}, X, Pos::kPixel, 16, 80},
      {{16}, T, Pos::kRaised, 0, 20},
      {{17}, X, Pos::kGiven, 0, 20, -1, 0, D::kNone, P::kZero, 0, 0, kSame, 0, 0, 395, 305},
      {{18}, X, Pos::kPixel, 10, 50, -1, 0, D::kNone, P::kZero, 8},
      {{20, 21, 22, 23, 24, 25, 26, 27}, T, Pos::kRaised, 0, 10, -1, 0, D::kNone, P::kZero, 0, 8},
      {{30, 218}, X, Pos::kPixel, 9, 40, 2, 4, D::kDp, P::kSrcPixel, 6},
      {{31, 252}, X, Pos::kPixel, 8, 40, 2, 4, D::kDp, P::kSrcPixel, 8},
      {{219}, X, Pos::kPixel, 8, 40, -1, 0, D::kNone, P::kZero, 8},
      {{32}, X, Pos::kPixel, 4, 100},
      {{33}, X, Pos::kPixel, 16, 10},
      {{34}, T, Pos::kRaised, 0, 20, -1, 0, D::kNone, P::kZero, 8},
      {{35}, X, Pos::kPixel, 18, 40, 2, 4, D::kDp, P::kSrcPixel, 6},
      {{36}, X, Pos::kPixel, 15, 40, 2, 4, D::kDp, P::kSrcPixel, 8},
      {{40}, X, Pos::kPixel, 15, 30, 2, 45, D::kDp, P::kSrcPixel},
      {{41, 42, 43, 44, 45, 46}, X, Pos::kGiven, 14, 20, 2, 46, D::kDp, P::kSrcPixel, 0, 0, kSame, 20,
       0, 430, 120},
      {{47, 48, 49}, X, Pos::kGiven, 12, 20, 2, 46, D::kDp, P::kSrcPixel, 0, 0, kSame, 20, 0, 430, 120},
      {{50}, X, Pos::kPixel, 12, 50, 2, 47, D::kDp, P::kSrcPixel, 8},
      {{51}, X, Pos::kPixel, 9, 80},
      {{52, 53}, X, Pos::kPixel, 15, 80, 2, 5, D::kDp, P::kSrcPixel},
      {{54}, X, Pos::kPixel, 10, 15},
      {{55}, X, Pos::kPixel, 10, 34},
      {{56}, X, Pos::kPixel, 14, 30, 2, 45, D::kDp, P::kSrcPixel},
      {{60}, X, Pos::kGiven, 10, 50, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 0, 730, -120},
      {{61}, X, Pos::kPixel, 16, 10, 2, 4, D::kDp, P::kSrcPixel, 16},
      {{62}, X, Pos::kPixel, 6, 100},
      {{63}, X, Pos::kPixel, 16, 20},
      {{64}, X, Pos::kPixel, 15, 20},
      {{65}, X, Pos::kPixel, 30, 80},
      {{66}, X, Pos::kPixel, 14, 30, 2, 4, D::kDp, P::kSrcPixel, 16},
      {{67}, X, Pos::kPixel, 27, 10},
      {{68}, X, Pos::kPixel, 17, 30, 2, 4, D::kDp, P::kSrcPixel, 0, 0, kSame, kDp},
      {{69, 70}, X, Pos::kPixel, 11, 30, 2, 42, D::kDp, P::kSrcPixel},
      {{71}, T, Pos::kTile, 0, 20, -1, 0, D::kNone, P::kZero, 8},
      {{72}, X, Pos::kPixel, 15, 20, 2, 47, D::kDp, P::kSrcPixel, 8},
      {{73}, X, Pos::kPixel, 14, 60},
      {{74}, X, Pos::kPixel, 19, 40},
      {{75, 76, 77}, X, Pos::kPixel, 16, 40},
      {{80}, X, Pos::kPixel, 30, 25, -1, 0, D::kNone, P::kZero, 8, 0, kSame, 20},
      {{81}, T, Pos::kTile, 27, 40},
      {{82, 194, 242, 246, 248}, T, Pos::kNone, 30, 40},
      {{100, 110, 182}, T, Pos::kRaised, 0, 20, 2, 1, D::kDt, P::kSrcTile},
      {{101, 111, 121, 123, 128}, T, Pos::kNone, 14, 80, 2, 5, D::kDt, P::kSrcTile},
      {{102, 122, 126, 127, 134, 136, 142, 152, 153, 162, 171}, T, Pos::kNone, 13, 120, 2, 5, D::kDt,
       P::kSrcTile},
      {{107}, T, Pos::kNone, 26, 32},
      {{108, 124, 133}, T, Pos::kNone, 0, 0, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 1},
      {{112, 131, 132, 158}, T, Pos::kNone, 12, 80, 2, 5, D::kDt, P::kSrcTile},
      {{113, 144}, T, Pos::kNone, 12, 120, 2, 5, D::kDt, P::kSrcTile},
      {{114}, T, Pos::kNone, 0, 0, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 5},
      {{120, 130, 137, 161, 251}, T, Pos::kRaised, 0, 20, 2, 1, D::kDt, P::kSrcTile, 0, 8},
      {{125, 135}, T, Pos::kNone, 0, 0, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 1},
      {{138}, T, Pos::kNone, 2, 10, 2, 4, D::kDt, P::kSrcTile, 16, 0, kSame, kSame, 14},
      {{143}, T, Pos::kGiven, 7, 10, 2, 40, D::kDt, P::kSrcTile, 0, 0, kSame, kSame, 0, 416, 302},
      {{145, 157, 163, 172}, T, Pos::kNone, 2, 10},
      {{147}, T, Pos::kNone, 0, 20},
      {{150, 177, 180, 183, 190, 195}, T, Pos::kNone, 11, 100, 2, 5, D::kDt, P::kSrcTile},
      {{151}, T, Pos::kGiven, 10, 10, 2, 40, D::kDt, P::kSrcTile, 0, 0, kSame, kSame, 0, 416, 302},
      {{156}, T, Pos::kNone, 3, 130},
      {{160, 170, 191}, T, Pos::kNone, 7, 80},
      {{164}, T, Pos::kNone, 1, 10, 2, 4, D::kDt, P::kSrcTile, 0, 0, kSame, kSame, 14},
      {{165}, T, Pos::kNone, 21, 70, 2, 5, D::kDt, P::kSrcTile},
      {{166}, T, Pos::kNone, 12, 100, 2, 5, D::kDt, P::kSrcTile},
      {{169}, T, Pos::kNone, 13, 55, 2, 5, D::kDt, P::kSrcPlus16},
      {{174}, T, Pos::kNone, 5, 120},
      // The tile distance itself, not a 32nd of it (that played map-wide at
      // full volume).
      {{176}, T, Pos::kNone, 23, 60, 2, 5, D::kDt, P::kSrcTile},
      {{179}, T, Pos::kTile, 10, 30, 2, 40, D::kHalfDt, P::kDstTile, 0, 0, kSame, -1},
      {{181}, T, Pos::kGiven, 10, 25, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 0, 652, -172},
      {{186}, T, Pos::kNone, 12, 80, 2, 5, D::kDt, P::kSrcTile},
      {{187}, T, Pos::kNone, 16, 80, 2, 5, D::kDt, P::kSrcTile, 0, 0, 6},
      {{189}, T, Pos::kNone, 72, 15, -1, 0, D::kNone, P::kZero, 0, 0, 7},
      {{192, 198, 199}, T, Pos::kTile, 30, 25},
      {{193}, T, Pos::kTile, 30, 25, -1, 0, D::kNone, P::kZero, 8},
      {{196}, T, Pos::kTile, 30, 25, -1, 0, D::kNone, P::kZero, 6},
      {{197}, T, Pos::kNone, 15, 100},
      {{200, 201, 202}, X, Pos::kPixel, 15, 25},
      {{203}, X, Pos::kPixel, 18, 70},
      {{204, 205}, X, Pos::kPixel, 12, 70},
      {{206}, X, Pos::kPixel, 3, 70},
      {{209}, T, Pos::kGiven, 10, 15, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 0, 371, -497},
      {{210}, T, Pos::kGiven, 10, 15, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 0, -349, -497},
      {{211}, T, Pos::kGiven, 10, 15, -1, 0, D::kNone, P::kZero, 0, 0, kSame, kSame, 0, 111, -497},
      {{212, 213, 214}, X, Pos::kPixel, 16, 15},
      {{215}, X, Pos::kPixel, 3, 60},
      {{216}, X, Pos::kPixel, 6, 60},
      {{217}, X, Pos::kPixel, 9, 24},
      {{220}, T, Pos::kNone, 7, 15},
      // 6 × √8 = 16.97
      {{222, 223}, T, Pos::kRaised, 16, 32, 2, 1, D::kDt, P::kDstTile},
      {{243, 247, 249}, T, Pos::kNone, 19, 18},
      {{244}, X, Pos::kPixel, 29, 80},
      {{245}, X, Pos::kPixel, 17, 30, 2, 4, D::kDt, P::kSrcPixel, 0, 0, kSame, kDt},
      {{250}, T, Pos::kRaised, 0, 10},
      // k = (13 + 0 + 11) mod 12 = 0: cos 100, sin 0.
      {{253}, T, Pos::kGiven, 5, 10, -1, 0, D::kNone, P::kZero, 0, 0, 0, kSame, 0, 13 * 32 + 22, 312},
      {{254}, T, Pos::kTile, 0, 16, -1, 0, D::kNone, P::kZero, 0, 0, 0},
      {{255}, T, Pos::kTile, 0, 16, -1, 0, D::kNone, P::kZero, 0, 0, 0},
      {{256}, X, Pos::kPixel, 3, 150},
      {{257}, X, Pos::kPixel, 90, 100, -1, 0, D::kNone, P::kZero, 0, 0, 0},
  };
}

// The types with only the common set-up.
const std::vector<int>& plain_types() {
  static const std::vector<int> types = [] {
    // The last entries, from 0 on, lie outside 1 to 257. They check that unknown numbers still get
    // a slot and the common set-up, up to both ends of the 16-bit type field.
    std::vector<int> t = {3,   19,  28,  29,  37,  38,  39,  58,  59,  78,  79,  109, 129,
                          146, 148, 149, 154, 155, 159, 167, 168, 173, 175, 178, 184, 185,
                          188, 207, 208, 0,   258, 300, -5,  32767, -32768};
    for (int i = 83; i <= 99; ++i) t.push_back(i);
    for (int i = 103; i <= 106; ++i) t.push_back(i);
    for (int i = 115; i <= 119; ++i) t.push_back(i);
    for (int i = 139; i <= 141; ++i) t.push_back(i);
    for (int i = 224; i <= 241; ++i) t.push_back(i);
    return t;
  }();
  return types;
}

// Pan in percent of half the view width, for a camera at x 0. A pixel of 432 gives 8 and 368 gives
// -8. Integer division truncates towards zero, and the result is not limited to 100 either way.
int pan_of(std::int64_t x) { return static_cast<int>((x - 400) * 100 / 400); }

TEST_F(EffectCreate, EveryTypeGetsItsPositionTimingSoundAndShake) {
  // The empty script makes each draw fall back to 5, which fixes the positions of types that
  // scatter at random, such as 17.
  qm::test::RandScript rand({}, 5);
  std::set<int> seen;
  for (const TypeRow& row : type_rows()) {
    for (const int type : row.types) {
      SCOPED_TRACE(type);
      // insert() reports false for a number already present, so a type that sits in two rows, or
      // in a row and the plain list, is caught here.
      EXPECT_TRUE(seen.insert(type).second) << "type listed twice";
      fx().clear();
      AudioManager::instance().clear_sound_requests();
      // A shake left over from the previous type would otherwise be read as this one's.
      game.camera.jitter = 0;
      const bool tile = row.in == In::kTile;
      const int sx = tile ? kTileSx : kPixSx;
      const int sy = tile ? kTileSy : kPixSy;
      // Frame 3 differs from the frames that rows force (0, 6 and 7), so a type that overwrites
      // its start frame can be told from one that keeps it.
      add(type, sx, sy, kDx, kDy, 3, 0, 0);

      ASSERT_NE(fx().slot(0), nullptr);
      const CEffect& e = *fx().slot(0);
      int x = 0;
      int y = 0;
      switch (row.pos) {
        case Pos::kNone: break;
        case Pos::kTile: x = sx * 32; y = sy * 32; break;
        case Pos::kRaised: x = sx * 32; y = sy * 32 - 40; break;
        case Pos::kPixel: x = sx; y = sy; break;
        case Pos::kLift: x = sx * 32; y = sy * 32 - npc_label_height(0); break;
        case Pos::kGiven: x = row.gx; y = row.gy; break;
      }
      EXPECT_EQ(e.type, type);
      EXPECT_EQ(e.x, x);
      EXPECT_EQ(e.y, y);
      // The previous position must equal the start position, so a fresh effect has no movement
      // behind it.
      EXPECT_EQ(e.prev_x, x);
      EXPECT_EQ(e.prev_y, y);
      EXPECT_EQ(e.frame_max, row.max);
      EXPECT_EQ(e.frame_interval, row.ms);
      EXPECT_EQ(e.direction, row.direction);
      EXPECT_EQ(e.frame, row.frame == kSame ? 3 : row.frame);
      EXPECT_EQ(e.value, row.value == kSame ? 0 : row.value);
      EXPECT_EQ(e.last_frame_time, 10000u);
      EXPECT_EQ(e.src_x, sx);
      EXPECT_EQ(fx().live_count(), 1 + row.follow_ups);
      EXPECT_EQ(game.camera.jitter, row.shake);

      if (row.category < 0) {
        // Silence is required only without follow-ups, because a follow-up may have a launch sound
        // of its own: 108 makes no sound itself, but it creates a 52, which does.
        if (row.follow_ups == 0) {
          EXPECT_TRUE(sounds().empty());
        }
        continue;
      }
      ASSERT_FALSE(sounds().empty());
      // Only the first request is compared, the one queued earliest in this add.
      const SoundRequest& s = sounds().front();
      EXPECT_EQ(s.category, row.category);
      EXPECT_EQ(s.sound_id, row.sound);
      int distance = 0;
      switch (row.distance) {
        case Dist::kDt: distance = kDt; break;
        case Dist::kSt: distance = kSt; break;
        case Dist::kDp: distance = kDp; break;
        case Dist::kHalfDt: distance = kDt / 2; break;
        case Dist::kNone: break;
      }
      EXPECT_EQ(s.distance, distance);
      int pan = 0;
      switch (row.pan) {
        case PanOf::kZero: break;
        case PanOf::kSrcPixel: pan = pan_of(sx); break;
        case PanOf::kSrcTile: pan = pan_of(sx * 32 + 16); break;
        case PanOf::kDstTile: pan = pan_of(kDx * 32 + 16); break;
        case PanOf::kSrcPlus16: pan = pan_of(sx + 16); break;
      }
      EXPECT_EQ(s.pan, pan);
    }
  }
  for (const int type : plain_types()) {
    SCOPED_TRACE(type);
    // The out-of-range numbers stay out of the set, which serves solely to count coverage of 1 to
    // 257.
    if (type >= 1 && type <= 257) {
      EXPECT_TRUE(seen.insert(type).second) << "type listed twice";
    }
    fx().clear();
    AudioManager::instance().clear_sound_requests();
    game.camera.jitter = 0;
    // Frame, value and value2 get three different non-zero numbers, so a swapped or cleared field
    // cannot pass.
    add(type, kTileSx, kTileSy, kDx, kDy, 3, 7, 9);
    ASSERT_NE(fx().slot(0), nullptr);
    const CEffect& e = *fx().slot(0);
    // The type is stored in 16 bits, hence the cast.
    EXPECT_EQ(e.type, static_cast<std::int16_t>(type));
    EXPECT_EQ(std::vector<int>({e.x, e.y, e.frame_max, e.frame_interval, e.direction}),
              std::vector<int>({0, 0, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>({e.src_x, e.src_y, e.dst_x, e.dst_y, e.frame, e.value, e.value2}),
              std::vector<int>({kTileSx, kTileSy, kDx, kDy, 3, 7, 9}));
    EXPECT_EQ(fx().live_count(), 1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(game.camera.jitter, 0);
  }
  // Closes the coverage check: a number missing from both lists has a count of 0 and is printed.
  for (int type = 1; type <= 257; ++type) EXPECT_EQ(seen.count(type), 1u) << type;
}

TEST_F(EffectCreate, CreationEdgeCases) {
  {
    SCOPED_TRACE("254 re-targets the one it has");
    add(254, 3, 4, 0, 0, 0, 1);
    CEffect& first = *fx().slot(0);
    // These four writes are markers. After the second add, frame and aux1 must have been reset,
    // while frame_max and prev_x must still hold what was put here.
    first.frame = 9;
    first.aux1 = 5;
    first.frame_max = 4;
    first.prev_x = 77;
    game.now_ms = 12000;
    // The second add reuses the live effect, so the reference stays valid. Position becomes (8 *
    // 32, 9 * 32) = (256, 288), value is taken over as 6, and the frame restarts at 0 although 5
    // is passed.
    add(254, 8, 9, 0, 0, 5, 6);
    EXPECT_EQ(live_types(), std::vector<int>{254});
    EXPECT_EQ(std::vector<int>({first.x, first.y, first.frame, first.aux1, first.value}),
              std::vector<int>({256, 288, 0, 0, 6}));
    EXPECT_EQ(first.last_frame_time, 12000u);
    EXPECT_EQ(first.frame_max, 4);
    EXPECT_EQ(first.prev_x, 77);
    fx().clear();
  }
  {
    SCOPED_TRACE("two 218 in one frame: one sound, two shakes");
    add(218, kPixSx, kPixSy, 0, 0);
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_EQ(game.camera.jitter, 6);
    // Zeroed so that the second shake can be seen; otherwise the 6 from the first add would
    // satisfy the check.
    game.camera.jitter = 0;
    add(218, kPixSx, kPixSy, 0, 0);
    EXPECT_EQ(sounds().size(), 1u);
    EXPECT_EQ(game.camera.jitter, 6);
    game.now_ms += 150;
    add(218, kPixSx, kPixSy, 0, 0);
    EXPECT_EQ(sounds().size(), 2u) << "150 ms later it plays again";
    // 221 keeps its own stamp.
    add(221, kPixSx, kPixSy, 0, 0);
    EXPECT_EQ(sounds().size(), 3u);
    add(221, kPixSx, kPixSy, 0, 0);
    EXPECT_EQ(sounds().size(), 3u);
    fx().clear();
  }
  {
    SCOPED_TRACE("114 with three free slots");
    // Each fragment uses three draws: kind, x and y. The first takes 0, 10, 30 and becomes type 69
    // at (160 + 20 - 10, 192 + 20 - 30); the second takes 1, 0, 39 and becomes type 70. An extra
    // draw anywhere in creation would shift the script and break these numbers.
    qm::test::RandScript rand({0, 10, 30, 1, 0, 39}, 0);
    // Leaves room for the 114 itself and two of its five fragments. The rest must be dropped
    // without disturbing what is already stored.
    fill_slots(EffectManager::kSlots - 3);
    add(114, 0, 0, 5, 6);
    // The last slot fills last, so once it is occupied the references to all three slots are sound
    // to take.
    ASSERT_NE(fx().slot(EffectManager::kSlots - 1), nullptr);
    const CEffect& record = *fx().slot(EffectManager::kSlots - 3);
    const CEffect& one = *fx().slot(EffectManager::kSlots - 2);
    const CEffect& two = *fx().slot(EffectManager::kSlots - 1);
    EXPECT_EQ(record.type, 114);
    EXPECT_EQ(std::vector<int>({one.type, one.src_x, one.src_y, one.frame}),
              std::vector<int>({69, 160 + 20 - 10, 192 + 20 - 30, -12}));
    EXPECT_EQ(std::vector<int>({two.type, two.src_x, two.src_y, two.frame}),
              std::vector<int>({70, 160 + 20, 192 + 20 - 39, -9}));
    fx().clear();
  }
  {
    SCOPED_TRACE("114 with room has five fragments at rising start frames");
    add(114, 0, 0, 5, 6);
    std::vector<int> frames;
    for (int i = 1; i <= 5; ++i) frames.push_back(fx().slot(i)->frame);
    // Start frames step by 3 from -12 to 0, so the fragments begin one after another instead of
    // together.
    EXPECT_EQ(frames, std::vector<int>({-12, -9, -6, -3, 0}));
    fx().clear();
  }
  {
    SCOPED_TRACE("189 strikes in pixels from frame 7");
    // The destination arrives as a tile and is stored in pixels: (10 * 32, 20 * 32) = (320, 640).
    // The passed frame 0 is replaced by 7.
    add(189, 1, 2, 10, 20, 0);
    const CEffect& e = *fx().slot(0);
    EXPECT_EQ(std::vector<int>({e.dst_x, e.dst_y, e.frame}), std::vector<int>({320, 640, 7}));
    fx().clear();
  }
  {
    SCOPED_TRACE("follow-up bursts of 108 and 125 land on the destination tile");
    add(108, 0, 0, 5, 6);
    add(125, 0, 0, 7, 8);
    // Each add takes two slots, parent first: 108 and its burst are in 0 and 1, 125 and its burst
    // in 2 and 3.
    const CEffect& a = *fx().slot(1);
    const CEffect& b = *fx().slot(3);
    EXPECT_EQ(std::vector<int>({a.type, a.src_x, a.src_y, a.dst_x, a.dst_y, a.frame}),
              std::vector<int>({52, 160, 192, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>({b.type, b.src_x, b.src_y}), std::vector<int>({53, 224, 256}));
    fx().clear();
  }
  {
    SCOPED_TRACE("138 sparks spread around the destination");
    // The first spark draws 0 and 79 and lands at (160 - 60 + 0, 192 - 40 + 79) = (100, 231). With
    // the script used up, later draws answer 60, so the second spark's x is 160.
    qm::test::RandScript rand({0, 79}, 60);
    add(138, 0, 0, 5, 6);
    EXPECT_EQ(fx().live_count(), 15);
    EXPECT_EQ(std::vector<int>({fx().slot(1)->type, fx().slot(1)->src_x, fx().slot(1)->src_y}),
              std::vector<int>({14, 160 - 60 + 0, 192 - 40 + 79}));
    EXPECT_EQ(fx().slot(2)->src_x, 160 - 60 + 60);
    fx().clear();
  }
}

// Directions run clockwise from 1 (up) to 8 (up and left), with y growing downwards. An offset
// counts as straight only when one axis is more than three times the other: (1, 4) gives 5, but
// (1, 3) gives the diagonal 4. Equal tiles give 1.
TEST_F(EffectCreate, DirectionFromSourceTileToDestinationTile) {
  const struct {
    int tx, ty, direction;
  } cases[] = {
      {10, 5, 1}, {15, 10, 3}, {13, 13, 4}, {7, 13, 6}, {10, 10, 1}, {10, 12, 5}, {4, 10, 7},
      {13, 7, 2}, {7, 7, 8},   {11, 5, 1},  {11, 14, 5}, {17, 11, 3}, {3, 11, 7},
      // The bounds: a ratio of exactly 3 and of one third lean diagonal.
      {13, 11, 4}, {11, 13, 4}, {7, 9, 8},
  };
  for (const auto& c : cases) {
    fx().clear();
    add(2, 10, 10, c.tx, c.ty);
    EXPECT_EQ(fx().slot(0)->direction, c.direction) << c.tx << "," << c.ty;
  }
}

// The frame count is six per tile of straight-line distance, at least 1 and at most 120. From (5,
// 5) to (8, 9) is 5 tiles, so 30; 35 tiles would give 210 and is capped. The extreme rows have
// differences that do not fit in 32 bits.
TEST_F(EffectCreate, WarpLengthFollowsTheDistance) {
  const struct {
    int sx, sy, dx, dy, max;
  } cases[] = {
      {5, 5, 5, 5, 1}, {5, 5, 6, 5, 6}, {5, 5, 8, 9, 30}, {5, 5, 25, 5, 120}, {5, 5, 5, 40, 120},
      {kMin, kMin, kMax, kMax, 120}, {kMax, 0, kMin, 0, 120},
  };
  for (const auto& c : cases) {
    fx().clear();
    add(222, c.sx, c.sy, c.dx, c.dy);
    EXPECT_EQ(fx().slot(0)->frame_max, c.max) << c.sx << " " << c.dx;
  }
}

TEST_F(EffectCreate, LowDetailRefusesTheSmallParticles) {
  ConfigManager::get().display.detailLevel = 0;
  // Nothing is cleared inside the loop, since a refused effect takes no slot and the count has to
  // stay at 0.
  for (const int type : {8, 9, 11, 12, 14, 15, 256}) {
    add(type, 100, 100, 0, 0);
    EXPECT_EQ(fx().live_count(), 0) << type;
  }
  add(13, 100, 100, 0, 0);
  add(138, 0, 0, 5, 6);
  EXPECT_EQ(live_types(), std::vector<int>({13, 138})) << "138's sparks are refused, not 138";
  ConfigManager::get().display.detailLevel = 1;
  add(12, 100, 100, 0, 0);
  // The 13 and the 138 from before are still live, so the accepted 12 makes three. Level 1 is
  // already enough for it.
  EXPECT_EQ(fx().live_count(), 3);
}

TEST_F(EffectCreate, PerTypeWorkValues) {
  {
    // Each of the three adds uses two draws in turn, so their order is tied to the script.
    qm::test::RandScript rand({3, 7, 2, 9, 11, 4});
    add(12, 0, 0, 0, 0, 0, 0, 50);
    add(9, 0, 0, 0, 0);
    add(256, 0, 0, 0, 0);
    const CEffect& twelve = *fx().slot(0);
    // The last argument scales the speed in percent: (8 - 3) * 50 / 100 = 2, and (4 - 7) * 50 /
    // 100 = -1 after truncation.
    EXPECT_EQ(std::vector<int>({twelve.vx, twelve.vy}), std::vector<int>({(8 - 3) * 50 / 100, (4 - 7) * 50 / 100}));
    EXPECT_EQ(std::vector<int>({fx().slot(1)->vx, fx().slot(1)->vy}), std::vector<int>({6 - 2, -8 - 3}));
    EXPECT_EQ(std::vector<int>({fx().slot(2)->aux1, fx().slot(2)->aux2}), std::vector<int>({11 - 6, 4 - 3}));
  }
  fx().clear();
  {
    qm::test::RandScript rand({4, 9});
    add(14, 500, 600, 0, 0, 0, 20);
    const int lift = npc_label_height(20);
    const CEffect& e = *fx().slot(0);
    EXPECT_EQ(e.x, 500 - 2 + 4);
    // The lift is a quarter of the owner's label height plus a random part below half of it. The
    // conditional avoids a modulo by zero for labels too low to have a half.
    EXPECT_EQ(e.y, 600 - lift / 4 - (lift / 2 != 0 ? 9 % (lift / 2) : 0));
  }
  fx().clear();
  {
    ASSERT_EQ(npc_label_height(7), 0) << "an owner without a label";
    qm::test::RandScript rand({4, 9});
    add(14, 500, 600, 0, 0, 0, 7);
    EXPECT_EQ(std::vector<int>({fx().slot(0)->x, fx().slot(0)->y}), std::vector<int>({502, 600}));
    // The draw count shows that the second draw is skipped altogether, not made and thrown away,
    // so later random results keep their place.
    EXPECT_EQ(rand.draws(), 1u) << "no random lift to draw from a zero-height label";
  }
  fx().clear();
  // These adds fill slots 0 to 6 in order, and the checks below rely on that numbering.
  add(253, 3, 4, 0, 0, 5, 0, 2);  // k = (3 + 10 + 4) mod 12 = 5: cos −87, sin 50
  add(253, -20, 0, 0, 0, 5, 0, 0);  // −20 lands on point 4 of the ring: cos −50, sin 87
  add(255, 1, 1, 0, 0, 5, 0);
  add(255, 1, 1, 0, 0, 5, 320);
  add(196, 1, 1, 0, 0, 0, 81, 7);
  add(196, 1, 1, 0, 0, 0, 80, 7);
  add(17, 500, 600, 0, 0, 0, 9);
  const CEffect& ring = *fx().slot(0);
  // The ring offset is the point scaled by 22 / 100 and truncated: x is 96 - 19 = 77, and y is 88
  // + 11 = 99. The frame is forced to 0 although 5 was passed.
  EXPECT_EQ(std::vector<int>({ring.x, ring.y, ring.aux2, ring.frame}),
            std::vector<int>({96 - 87 * 22 / 100, 128 - 40 + 50 * 22 / 100, 2 * 16 + 90, 0}));
  EXPECT_EQ(std::vector<int>({fx().slot(1)->x, fx().slot(1)->y}),
            std::vector<int>({-640 - 50 * 22 / 100, -40 + 87 * 22 / 100}));
  EXPECT_EQ(fx().slot(2)->aux2, 50);
  EXPECT_EQ(fx().slot(3)->aux2, 20);
  // The passed 7 is replaced by a flag derived from value: 81 sets it and 80 does not.
  EXPECT_EQ(fx().slot(4)->value2, 1);
  EXPECT_EQ(fx().slot(5)->value2, 0);
  // Type 17 keeps its unscattered source in aux1 and aux2 and clears the value it was given.
  EXPECT_EQ(std::vector<int>({fx().slot(6)->aux1, fx().slot(6)->aux2, fx().slot(6)->value}),
            std::vector<int>({500, 600, 0}));
  add(179, 5, 0, 5, 0);
  // Equal source and destination x give 1. The table row, with the source to the right of the
  // destination, gives -1.
  EXPECT_EQ(fx().slot(7)->value, 1);
  add(257, 5, 0, 0, 0, 4);
  EXPECT_EQ(std::vector<int>({fx().slot(8)->frame, fx().slot(8)->aux1}), std::vector<int>({0, -1}));
}

// ---------------------------------------------------------------- slots

TEST_F(EffectCreate, SlotRules) {
  fill_slots(EffectManager::kSlots);
  add(5, kPixSx, kPixSy, 0, 0);
  add(138, 0, 0, 12, 9);
  const std::vector<int> full = live_types();
  // All fillers must survive: with no free slot the new effect is dropped, and an old one is not
  // evicted for it.
  EXPECT_EQ(std::count(full.begin(), full.end(), 999), EffectManager::kSlots);
  EXPECT_TRUE(sounds().empty()) << "a dropped effect plays nothing";
  EXPECT_EQ(game.camera.jitter, 0);

  // Two gaps show which one is chosen: the lower slot, 600, is filled and 900 stays empty.
  fx().slots[600].reset();
  fx().slots[900].reset();
  add(13, 1, 2, 0, 0);
  ASSERT_NE(fx().slot(600), nullptr);
  EXPECT_EQ(fx().slot(600)->type, 13);
  EXPECT_EQ(fx().slot(900), nullptr);
  fx().clear();
  EXPECT_EQ(fx().live_count(), 0);
}

TEST_F(EffectCreate, SuppressedEffectsSoundButDoNotShake) {
  {
    // The scope holds the flag only until the closing brace, and effects copy it when they are
    // created.
    EffectSuppressionScope scope(true);
    add(61, kPixSx, kPixSy, 0, 0);
    add(114, 0, 0, 5, 6);
  }
  EXPECT_EQ(effects_suppressed(), 0);
  EXPECT_EQ(fx().slot(0)->suppressed, 1);
  EXPECT_EQ(fx().slot(2)->suppressed, 1) << "follow-ups share the flag";
  EXPECT_FALSE(sounds().empty());
  // Sound 4 belongs to the 61, which was added first.
  EXPECT_EQ(sounds().front().sound_id, 4);
  EXPECT_EQ(game.camera.jitter, 0);
  add(61, kPixSx, kPixSy, 0, 0);
  // The 61 took slot 0, the 114 slot 1 and its five fragments slots 2 to 6, so this one is in slot
  // 7.
  EXPECT_EQ(fx().slot(7)->suppressed, 0);
  EXPECT_EQ(game.camera.jitter, 16);

  // Exchanging stores the old flag in saved and can turn suppression on, but passing 0 does not
  // turn it off: with before at 1 the flag is still 1. An inner unsuppressed stretch therefore
  // cannot lift an outer suppression. Restoring the saved value is what returns the flag to its
  // earlier state.
  for (const std::uint8_t before : {std::uint8_t{0}, std::uint8_t{1}}) {
    restore_effect_flag(before);
    // Neither possible flag value, so the check on saved proves that it was written.
    std::uint8_t saved = 9;
    exchange_effect_flag(saved, 0);
    EXPECT_EQ(saved, before);
    EXPECT_EQ(effects_suppressed(), before);
    exchange_effect_flag(saved, 1);
    EXPECT_EQ(effects_suppressed(), 1);
    restore_effect_flag(saved);
    EXPECT_EQ(effects_suppressed(), before);
  }
  // The last pass ends with the flag at 1, which would otherwise reach beyond this test.
  restore_effect_flag(0);
}

// ---------------------------------------------------------------- tile markers

TEST_F(EffectCreate, TileMarkerOncePerTileWithTheObjectStandingThere) {
  game.map_data = std::make_unique<CMapData>(&game);
  // Cells are looked up relative to this origin, so it has to be set before cell_at(101, 99),
  // which is then 11 and 9 tiles into the window.
  game.map_data->set_pivot(90, 90);  // the object window's top-left tile
  MapCell* cell = game.map_data->cell_at(101, 99);
  ASSERT_NE(cell, nullptr);
  cell->object_id = 4321;

  fx().add_tile_marker(101, 99);
  // The same tile again adds nothing, so the three calls leave two markers.
  fx().add_tile_marker(101, 99);
  fx().add_tile_marker(102, 99);
  ASSERT_EQ(live_types(), std::vector<int>({257, 257}));
  const CEffect& first = *fx().slot(0);
  // Tile (101, 99) becomes (3232, 3133): both axes times 32, with y raised by 35.
  EXPECT_EQ(std::vector<int>({first.src_x, first.src_y, first.x, first.y, first.dst_x, first.dst_y}),
            std::vector<int>({101 * 32, 99 * 32 - 35, 101 * 32, 99 * 32 - 35, 0, 0}));
  // The id of the object on the tile ends up in value2, where 0 stands for nobody.
  EXPECT_EQ(std::vector<int>({first.frame, first.value, first.value2, first.frame_max}),
            std::vector<int>({0, 1, 4321, 90}));
  EXPECT_EQ(fx().slot(1)->value2, 0) << "nobody on the second tile";

  // A tile without a cell still gets its marker, just without an object id; the same holds once
  // the map is gone.
  fx().add_tile_marker(500, 500);  // outside the object window
  EXPECT_EQ(fx().slot(2)->value2, 0);
  game.map_data.reset();
  fx().add_tile_marker(7, 8);
  EXPECT_EQ(fx().slot(3)->value2, 0);
  fx().add_tile_marker(-32768, 32767);
  EXPECT_EQ(std::vector<int>({fx().slot(4)->x, fx().slot(4)->y}),
            std::vector<int>({-32768 * 32, 32767 * 32 - 35}));
}

// ---------------------------------------------------------------- hostile values

TEST_F(EffectCreate, HugeCoordinatesClampInsteadOfOverflowing) {
  // The expected positions are written in 64 bits and clamped during comparison, so each row shows
  // the plain formula. Offsets also have to clamp: kMin - 220 stays kMin.
  const struct {
    int type, sx, sy, dx, dy;
    std::int64_t x, y;
  } cases[] = {
      {81, kMax, kMin, 0, 0, std::int64_t{kMax} * 32, std::int64_t{kMin} * 32},
      {16, kMin, kMin, 0, 0, std::int64_t{kMin} * 32, std::int64_t{kMin} * 32 - 40},
      {1, kMax, kMax, 0, 0, std::int64_t{kMax} * 32, std::int64_t{kMax} * 32 - npc_label_height(0)},
      {60, kMax, kMin, 0, 0, std::int64_t{kMax} + 300, std::int64_t{kMin} - 460},
      {41, 0, kMin, 0, 0, 0, std::int64_t{kMin} - 220},
      {17, kMin, kMin, 0, 0, std::int64_t{kMin} - 40, std::int64_t{kMin} - 40},
      {143, kMax, kMin, 0, 0, std::int64_t{kMax} * 32, std::int64_t{kMin} * 32 - 50},
      {181, 0, 0, kMax, kMin, std::int64_t{kMax} * 32 + 300, std::int64_t{kMin} * 32 - 460},
      {209, 0, 0, kMax, kMin, std::int64_t{kMax} + 360, std::int64_t{kMin} - 506},
      {210, 0, 0, kMin, kMin, std::int64_t{kMin} - 360, std::int64_t{kMin} - 506},
      {253, kMax, kMin, 0, 0, std::int64_t{kMax} * 32, std::int64_t{kMin} * 32 - 40},
      {5, kMax, kMin, 0, 0, kMax, kMin},
      {179, kMin, kMax, kMax, 0, std::int64_t{kMin} * 32, std::int64_t{kMax} * 32},
  };
  qm::test::RandScript rand({}, 0);
  // A camera at the opposite extremes makes differences between effect and view exceed 32 bits as
  // well, which puts the sound distance and pan under the same strain.
  game.camera.x = kMin;
  game.camera.y = kMax;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    fx().clear();
    add(c.type, c.sx, c.sy, c.dx, c.dy, 0, 0, kMax);
    const CEffect& e = *fx().slot(0);
    EXPECT_EQ(e.x, clamp32(c.x));
    EXPECT_EQ(e.y, clamp32(c.y));
  }
  fx().clear();
  // The loop above has queued sounds of its own, and the next checks index the requests from 0.
  AudioManager::instance().clear_sound_requests();
  add(5, kMax, 0, 0, 0);
  add(4, kMax, 0, 0, 0);
  ASSERT_EQ(sounds().size(), 2u);
  // The screen offset is 4294967295 before centring, too large for 32 bits, though the pan itself
  // comes to 1073741723 and fits.
  EXPECT_EQ(sounds()[0].pan, clamp32((std::int64_t{kMax} - kMin - 400) * 100 / 400));
  EXPECT_EQ(sounds()[1].pan, sounds()[0].pan) << "the pixel is pinned to the i32 range first";

  fx().clear();
  add(189, 0, 0, kMax, kMin);
  add(108, 0, 0, kMax, kMin);
  add(12, 0, 0, 0, 0, 0, 0, kMax);
  add(253, 0, 0, 0, 0, 0, 0, kMax);
  add(138, 0, 0, kMin, kMax);
  // Slots by order of creation: 189 in 0, 108 in 1 with its burst in 2, 12 in 3, 253 in 4, and 138
  // in 5 with its sparks from 6 on.
  EXPECT_EQ(std::vector<int>({fx().slot(0)->dst_x, fx().slot(0)->dst_y}), std::vector<int>({kMax, kMin}));
  EXPECT_EQ(std::vector<int>({fx().slot(2)->src_x, fx().slot(2)->src_y}), std::vector<int>({kMax, kMin}));
  // The scaled speed fits in 32 bits, but the product kMax * 8 before the division does not.
  EXPECT_EQ(fx().slot(3)->vx, clamp32(std::int64_t{kMax} * 8 / 100));
  EXPECT_EQ(fx().slot(4)->aux2, kMax);
  EXPECT_EQ(fx().slot(6)->src_x, kMin);
}

TEST_F(EffectCreate, AnyServerValuesAreStoredAsGiven) {
  const int values[] = {kMin, -1, 0, 30000, 65535, kMax};
  // 65536 + 5 does not fit the 16-bit type field and is stored as 5.
  for (const int type : {-32768, -1, 0, 2, 166, 258, 32767, 65536 + 5}) {
    for (const int v : values) {
      fx().clear();
      add(type, v, v, v, v, v, v, v);
      const CEffect* e = fx().slot(0);
      ASSERT_NE(e, nullptr) << type << " " << v;
      EXPECT_EQ(e->type, static_cast<std::int16_t>(type));
      // The frame keeps only its low 8 bits as a signed number: 30000 becomes 48 and 65535 becomes
      // -1.
      EXPECT_EQ(e->frame, static_cast<std::int8_t>(v));
      EXPECT_EQ(e->value2, v);
    }
  }
  // Passed straight to add, any id is kept in value2 unchanged, including -1 and kMax; no map
  // lookup replaces it.
  for (const int id : {-1, 0, 30000, kMax}) {
    fx().clear();
    add(257, 10, 10, 0, 0, 0, 1, id);
    EXPECT_EQ(fx().slot(0)->value2, id);
  }
}

}  // namespace

// Turns one effect request into a record: slot choice, the per-type start
// position, animation timing, launch sound, screen shake and the follow-up
// effects a few types spawn at once. The per-type rules are the table below;
// only the rows that need more than the table holds have code.
#include <cmath>
#include <cstdint>
#include <limits>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/world_fx/hit_pulse_fx.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/media/audio_manager.h"
#include "client/effects/engine/map3d_effect_anchor.h"
#include "client/world/render/character_draw.h"

namespace {

using qm::effects::clamp_to_i32;
using qm::effects::effect_rand;

// Server coordinates may be anything an i32 holds; tile × 32 and offsets are
// computed wide and pinned to the i32 range.

std::int64_t tile_px(std::int32_t tile) { return static_cast<std::int64_t>(tile) * 32; }

// Tells place() how to get the first x and y from the creation arguments. The same src_x is a tile
// for some types and a world pixel for others, so a wrong choice here is off by a factor of 32.
enum class Start : std::uint8_t {
  kNone,        // x, y stay 0: drawn from source and destination
  kTile,        // src × 32
  kRaisedTile,  // src × 32, 40 pixels higher
  kPixel,       // src as given
  kLifted,      // tile start less the label height of the owner type `value`
  kCustom,      // per-type code below
};

// Serves both the sound distance and the shake level of a row. Dt is the tile distance to the
// destination, St the tile distance to the source, and Dp the pixel distance to the source.
enum class Dist : std::uint8_t { kNone, kDt, kSt, kDp, kTwiceDp, kHalfDt };

// The world pixel x handed to pan_percent. Tile forms add 16 to reach the middle of a 32-pixel
// tile.
enum class Pan : std::uint8_t {
  kZero,
  kSrcPixel,       // src_x
  kSrcPixelPlus,   // src_x + 16
  kSrcTileCentre,  // src_x × 32 + 16
  kDstTileCentre,  // dst_x × 32 + 16
};

// Shared by the sound and the shake columns, but each reads only its own values: the sound code
// tests the two stamps, the shake code tests kOneInFour, and a value meant for the other column
// acts like kAlways.
enum class Gate : std::uint8_t {
  kAlways,
  kOneInFour,  // shake only when a fresh r mod 4 is 1
  kStamp218,   // sound at most once per 150 ms for all type-218 effects
  kStamp221,
};

// The last set-up step of a type, run by set_up_extra() after the position, sound and shake are
// done. What it writes into value, frame or dst therefore has no influence on those three.
enum class Extra : std::uint8_t {
  kNone,
  kDirection,
  kValue20,
  kValueDp,
  kValueDt,
  kVel9,
  kVel11,
  kVel12,
  kVel17,
  kVelSmall,  // vx, vy = 5 − r mod 10
  kBurst52,
  kBurst53,
  kFragments114,
  kSparks138,
  kHitPulse,
  kValueSide179,
  kFrame6,
  kStrike189,
  kValue2Of196,
  kWarpLength,
  kRing253,
  kPillar254,
  kStorm255,
  kDrift256,
  kMarker257,
};

// The rules for the types first..last, both ends included. The columns are filled by position, so
// a new field in the middle shifts the meaning of the values after it in each row.
struct Row {
  std::int16_t first;
  std::int16_t last;
  Start start;
  // An 8-bit count, so a row can hold at most 127.
  std::int8_t frame_max;
  std::int16_t interval_ms;
  std::uint8_t sound_category;
  std::uint8_t sound_id;  // 0: no sound
  Dist sound_distance;
  Pan pan;
  Gate sound_gate;
  Dist shake_level;  // kNone: no shake
  // Handed on with the level as it stands; 0 does not switch the shake off, only kNone in
  // shake_level does.
  std::uint8_t shake_multiplier;
  Gate shake_gate;
  Extra extra;
};

// Short forms for the table's plain cells: N fills both the sound distance and the shake level, A
// both gates.
constexpr Dist N = Dist::kNone;
constexpr Pan P0 = Pan::kZero;
constexpr Gate A = Gate::kAlways;

// Types absent from this table get only the common set-up.
constexpr Row kRows[] = {
    {1, 1, Start::kLifted, 2, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {2, 2, Start::kLifted, 0, 10, 0, 4, Dist::kDt, P0, A, N, 0, A, Extra::kDirection},
    {4, 4, Start::kTile, 3, 100, 2, 12, Dist::kSt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {5, 5, Start::kPixel, 11, 10, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0, A, Extra::kNone},
    {6, 6, Start::kPixel, 14, 10, 2, 2, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0, A, Extra::kNone},
    {10, 10, Start::kPixel, 14, 10, 2, 2, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0, A, Extra::kNone},
    {221, 221, Start::kPixel, 14, 10, 2, 2, Dist::kDp, Pan::kSrcPixel, Gate::kStamp221, N, 0, A,
     Extra::kNone},
    {7, 7, Start::kPixel, 5, 50, 2, 3, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kNone},
    {8, 8, Start::kPixel, 4, 30, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {9, 9, Start::kPixel, 14, 30, 0, 0, N, P0, A, N, 0, A, Extra::kVel9},
    {11, 11, Start::kPixel, 8, 30, 0, 0, N, P0, A, N, 0, A, Extra::kVel11},
    {12, 12, Start::kPixel, 10, 30, 0, 0, N, P0, A, N, 0, A, Extra::kVel12},
    {13, 13, Start::kPixel, 18, 20, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {14, 14, Start::kCustom, 4, 100, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {15, 15, Start::kPixel, 16, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {57, 57, Start::kPixel, 16, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {16, 16, Start::kRaisedTile, 0, 20, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {17, 17, Start::kCustom, 0, 20, 0, 0, N, P0, A, N, 0, A, Extra::kVel17},
    {18, 18, Start::kPixel, 10, 50, 0, 0, N, P0, A, Dist::kDp, 0, A, Extra::kNone},
    {20, 27, Start::kRaisedTile, 0, 10, 0, 0, N, P0, A, N, 0, A, Extra::kDirection},
    {30, 30, Start::kPixel, 9, 40, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kTwiceDp, 0, A,
     Extra::kNone},
    {218, 218, Start::kPixel, 9, 40, 2, 4, Dist::kDp, Pan::kSrcPixel, Gate::kStamp218,
     Dist::kTwiceDp, 0, A, Extra::kNone},
    {31, 31, Start::kPixel, 8, 40, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0, A, Extra::kNone},
    {252, 252, Start::kPixel, 8, 40, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0, A,
     Extra::kNone},
    {219, 219, Start::kPixel, 8, 40, 0, 0, N, P0, A, Dist::kDp, 0, A, Extra::kNone},
    {32, 32, Start::kPixel, 4, 100, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {33, 33, Start::kPixel, 16, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {34, 34, Start::kRaisedTile, 0, 20, 0, 0, N, P0, A, Dist::kDt, 0, A, Extra::kNone},
    {35, 35, Start::kPixel, 18, 40, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kTwiceDp, 0, A,
     Extra::kNone},
    {36, 36, Start::kPixel, 15, 40, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0, A, Extra::kNone},
    {40, 40, Start::kPixel, 15, 30, 2, 45, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kNone},
    {41, 46, Start::kCustom, 14, 20, 2, 46, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kValue20},
    {47, 49, Start::kCustom, 12, 20, 2, 46, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kValue20},
    {50, 50, Start::kPixel, 12, 50, 2, 47, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0,
     Gate::kOneInFour, Extra::kNone},
    {51, 51, Start::kPixel, 9, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {52, 53, Start::kPixel, 15, 80, 2, 5, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kNone},
    {54, 54, Start::kPixel, 10, 15, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {55, 55, Start::kPixel, 10, 34, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {56, 56, Start::kPixel, 14, 30, 2, 45, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kNone},
    {60, 60, Start::kCustom, 10, 50, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {61, 61, Start::kPixel, 16, 10, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 2, A, Extra::kNone},
    {62, 62, Start::kPixel, 6, 100, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {63, 63, Start::kPixel, 16, 20, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {64, 64, Start::kPixel, 15, 20, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {65, 65, Start::kPixel, 30, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {66, 66, Start::kPixel, 14, 30, 2, 4, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 2, A, Extra::kNone},
    {67, 67, Start::kPixel, 27, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {68, 68, Start::kPixel, 17, 30, 2, 4, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kValueDp},
    {69, 70, Start::kPixel, 11, 30, 2, 42, Dist::kDp, Pan::kSrcPixel, A, N, 0, A, Extra::kNone},
    {71, 71, Start::kTile, 0, 20, 0, 0, N, P0, A, Dist::kDt, 0, A, Extra::kNone},
    {72, 72, Start::kPixel, 15, 20, 2, 47, Dist::kDp, Pan::kSrcPixel, A, Dist::kDp, 0,
     Gate::kOneInFour, Extra::kNone},
    {73, 73, Start::kPixel, 14, 60, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {74, 74, Start::kPixel, 19, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {75, 77, Start::kPixel, 16, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {80, 80, Start::kPixel, 30, 25, 0, 0, N, P0, A, Dist::kDp, 0, A, Extra::kValue20},
    {81, 81, Start::kTile, 27, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {82, 82, Start::kNone, 30, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {194, 194, Start::kNone, 30, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {242, 242, Start::kNone, 30, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {246, 246, Start::kNone, 30, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {248, 248, Start::kNone, 30, 40, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {100, 100, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kNone},
    {110, 110, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kNone},
    {182, 182, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kNone},
    {101, 101, Start::kNone, 14, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {111, 111, Start::kNone, 14, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {121, 121, Start::kNone, 14, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {123, 123, Start::kNone, 14, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {128, 128, Start::kNone, 14, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {102, 102, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {122, 122, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {126, 127, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {134, 134, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {136, 136, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {142, 142, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {152, 153, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {162, 162, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {171, 171, Start::kNone, 13, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {107, 107, Start::kNone, 26, 32, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {108, 108, Start::kNone, 0, 0, 0, 0, N, P0, A, N, 0, A, Extra::kBurst52},
    {124, 124, Start::kNone, 0, 0, 0, 0, N, P0, A, N, 0, A, Extra::kBurst52},
    {133, 133, Start::kNone, 0, 0, 0, 0, N, P0, A, N, 0, A, Extra::kBurst52},
    {112, 112, Start::kNone, 12, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {131, 132, Start::kNone, 12, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {158, 158, Start::kNone, 12, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {113, 113, Start::kNone, 12, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {144, 144, Start::kNone, 12, 120, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {114, 114, Start::kNone, 0, 0, 0, 0, N, P0, A, N, 0, A, Extra::kFragments114},
    {120, 120, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kDirection},
    {130, 130, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kDirection},
    {137, 137, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kDirection},
    {161, 161, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kDirection},
    {251, 251, Start::kRaisedTile, 0, 20, 2, 1, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kDirection},
    {125, 125, Start::kNone, 0, 0, 0, 0, N, P0, A, N, 0, A, Extra::kBurst53},
    {135, 135, Start::kNone, 0, 0, 0, 0, N, P0, A, N, 0, A, Extra::kBurst53},
    {138, 138, Start::kNone, 2, 10, 2, 4, Dist::kDt, Pan::kSrcTileCentre, A, Dist::kDt, 2, A,
     Extra::kSparks138},
    {143, 143, Start::kCustom, 7, 10, 2, 40, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kVelSmall},
    {151, 151, Start::kCustom, 10, 10, 2, 40, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kVelSmall},
    {145, 145, Start::kNone, 2, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {157, 157, Start::kNone, 2, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {163, 163, Start::kNone, 2, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {172, 172, Start::kNone, 2, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {147, 147, Start::kNone, 0, 20, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {150, 150, Start::kNone, 11, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {177, 177, Start::kNone, 11, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {180, 180, Start::kNone, 11, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {183, 183, Start::kNone, 11, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {190, 190, Start::kNone, 11, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {195, 195, Start::kNone, 11, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {156, 156, Start::kNone, 3, 130, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {160, 160, Start::kNone, 7, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {170, 170, Start::kNone, 7, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {191, 191, Start::kNone, 7, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {164, 164, Start::kNone, 1, 10, 2, 4, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kSparks138},
    {165, 165, Start::kNone, 21, 70, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {166, 166, Start::kNone, 12, 100, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A,
     Extra::kHitPulse},
    {169, 169, Start::kNone, 13, 55, 2, 5, Dist::kDt, Pan::kSrcPixelPlus, A, N, 0, A, Extra::kNone},
    {174, 174, Start::kNone, 5, 120, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    // 176, 186 and 187 use the tile distance itself: it already is in tiles.
    {176, 176, Start::kNone, 23, 60, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {179, 179, Start::kTile, 10, 30, 2, 40, Dist::kHalfDt, Pan::kDstTileCentre, A, N, 0, A,
     Extra::kValueSide179},
    {181, 181, Start::kCustom, 10, 25, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {186, 186, Start::kNone, 12, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kNone},
    {187, 187, Start::kNone, 16, 80, 2, 5, Dist::kDt, Pan::kSrcTileCentre, A, N, 0, A, Extra::kFrame6},
    {189, 189, Start::kNone, 72, 15, 0, 0, N, P0, A, N, 0, A, Extra::kStrike189},
    {192, 192, Start::kTile, 30, 25, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {198, 199, Start::kTile, 30, 25, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {193, 193, Start::kTile, 30, 25, 0, 0, N, P0, A, Dist::kDt, 0, A, Extra::kNone},
    {196, 196, Start::kTile, 30, 25, 0, 0, N, P0, A, Dist::kSt, 0, A, Extra::kValue2Of196},
    {197, 197, Start::kNone, 15, 100, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {200, 202, Start::kPixel, 15, 25, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {203, 203, Start::kPixel, 18, 70, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {204, 205, Start::kPixel, 12, 70, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {206, 206, Start::kPixel, 3, 70, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {209, 211, Start::kCustom, 10, 15, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {212, 214, Start::kPixel, 16, 15, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {215, 215, Start::kPixel, 3, 60, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {216, 216, Start::kPixel, 6, 60, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {217, 217, Start::kPixel, 9, 24, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {220, 220, Start::kNone, 7, 15, 0, 0, N, P0, A, N, 0, A, Extra::kVelSmall},
    {222, 223, Start::kRaisedTile, 0, 32, 2, 1, Dist::kDt, Pan::kDstTileCentre, A, N, 0, A,
     Extra::kWarpLength},
    {243, 243, Start::kNone, 19, 18, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {247, 247, Start::kNone, 19, 18, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {249, 249, Start::kNone, 19, 18, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {244, 244, Start::kPixel, 29, 80, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {245, 245, Start::kPixel, 17, 30, 2, 4, Dist::kDt, Pan::kSrcPixel, A, N, 0, A, Extra::kValueDt},
    {250, 250, Start::kRaisedTile, 0, 10, 0, 0, N, P0, A, N, 0, A, Extra::kNone},
    {253, 253, Start::kCustom, 5, 10, 0, 0, N, P0, A, N, 0, A, Extra::kRing253},
    {254, 254, Start::kTile, 0, 16, 0, 0, N, P0, A, N, 0, A, Extra::kPillar254},
    {255, 255, Start::kTile, 0, 16, 0, 0, N, P0, A, N, 0, A, Extra::kStorm255},
    {256, 256, Start::kPixel, 3, 150, 0, 0, N, P0, A, N, 0, A, Extra::kDrift256},
    {257, 257, Start::kPixel, 90, 100, 0, 0, N, P0, A, N, 0, A, Extra::kMarker257},
};

// Scans from the top and returns the first row whose range holds the type: 23 finds the row
// 20..27. A type between rows, such as 3, gives null, and the caller then skips the per-type
// set-up.
const Row* find_row(int type) {
  for (const Row& row : kRows) {
    if (type >= row.first && type <= row.last) return &row;
  }
  return nullptr;
}

// The small particles a low detail setting does without.
bool refused_at_low_detail(int type) {
  switch (type) {
    // Follow-up effects pass the same test, so the type-14 sparks of types 138 and 164 vanish at
    // detail level 0 while their parent effect stays.
    case 8: case 9: case 11: case 12: case 14: case 15: case 256: return true;
    default: return false;
  }
}

// Process-wide: many effects of these types land in one frame, one sound each
// 150 ms is enough.
std::uint32_t& sound_stamp(Gate gate) {
  static std::uint32_t stamp_218 = 0;
  static std::uint32_t stamp_221 = 0;
  // Any gate other than kStamp218 gets the stamp of type 221, so callers check that the gate is
  // one of the two before asking.
  return gate == Gate::kStamp218 ? stamp_218 : stamp_221;
}
// The flag itself is not read; its initialiser registers the reset at start-up. A reset puts both
// stamps back to 0, so a spacing measured before it does not carry over.
[[maybe_unused]] const bool kStampReset = qm::shared::register_static_reset([] {
  sound_stamp(Gate::kStamp218) = 0;
  sound_stamp(Gate::kStamp221) = 0;
});

// Compared with the effect clock's frame_time(), not with a count of frames.
constexpr std::uint32_t kSoundSpacingMs = 150;

// Cosine and sine in hundredths, 30 degree steps, for type 253's ring.
constexpr int kRingCos[12] = {100, 87, 50, 0, -50, -87, -100, -87, -50, 0, 50, 87};
// Entry k belongs to k × 30 degrees. Screen y grows downward, so entry 3 lies below the centre and
// entry 9 above it.
constexpr int kRingSin[12] = {0, 50, 87, 100, 87, 50, 0, -50, -87, -100, -87, -50};

// Compass direction 1 (north) .. 8 (north-west) from one tile to another.
int direction_between(int src_x, int src_y, int dst_x, int dst_y) {
  // Only the low 16 bits of each coordinate take part: 70000 is compared as 4464.
  const int sx = static_cast<std::int16_t>(src_x);
  const int sy = static_cast<std::int16_t>(src_y);
  const int tx = static_cast<std::int16_t>(dst_x);
  const int ty = static_cast<std::int16_t>(dst_y);
  // Two equal tiles also end here and give north.
  if (sx == tx) return ty <= sy ? 1 : 5;
  // Equal rows must leave before the division below, which would otherwise divide by zero.
  if (sy == ty) return tx < sx ? 7 : 3;
  // Columns moved per row moved. The sign tells the diagonal pair: positive is north-west or
  // south-east, negative south-west or north-east.
  const double r = static_cast<double>(tx - sx) / static_cast<double>(ty - sy);
  constexpr double kSteep = 3.0;
  constexpr double kFlat = 0.33329999446868896;
  // More than three columns per row counts as straight west or east: 10 across and 2 down is 5, so
  // east. Exactly 3 stays diagonal.
  if (r > kSteep || r < -kSteep) return tx < sx ? 7 : 3;
  // The limit lies just under one third, so one column in three rows is still diagonal (1/3 is
  // above 0.3333), while one in four gives north or south.
  if (r > -kFlat && r <= kFlat) return ty < sy ? 1 : 5;
  if (r > kFlat) return tx < sx ? 8 : 4;
  return tx < sx ? 6 : 2;
}

// Also used for the shake level, so a new form is available to both columns at once. kNone gives
// 0, the same as a source at distance zero.
int sound_distance(Dist form, int dt, int st, int dp) {
  switch (form) {
    case Dist::kDt: return dt;
    case Dist::kSt: return st;
    case Dist::kDp: return dp;
    case Dist::kTwiceDp: return 2 * dp;
    // Whole-number halving: 7 tiles become 3.
    case Dist::kHalfDt: return dt / 2;
    case Dist::kNone: break;
  }
  return 0;
}

// Returns a world pixel in 64 bits, since a large tile times 32 leaves the 32-bit range; the
// caller pins it. Source tile 10 by its centre gives 336.
std::int64_t pan_source(Pan form, const CEffect& e) {
  switch (form) {
    case Pan::kSrcPixel: return e.src_x;
    case Pan::kSrcPixelPlus: return static_cast<std::int64_t>(e.src_x) + 16;
    case Pan::kSrcTileCentre: return tile_px(e.src_x) + 16;
    case Pan::kDstTileCentre: return tile_px(e.dst_x) + 16;
    case Pan::kZero: break;
  }
  return 0;
}

// Works out the start in 64 bits and pins it to 32 bits at the end. It reads value and value2 as
// the creator passed them, so both must be stored before this runs, and set_up_extra(), which may
// overwrite them, must come after.
void place(CEffect& e, const Row& row, int type) {
  const std::int64_t sx = e.src_x;
  const std::int64_t sy = e.src_y;
  std::int64_t x = 0;
  std::int64_t y = 0;
  switch (row.start) {
    // Leaves before the final assignment, so x and y keep the zeros of a new record.
    case Start::kNone: return;
    case Start::kTile:
      x = tile_px(e.src_x);
      y = tile_px(e.src_y);
      break;
    case Start::kRaisedTile:
      x = tile_px(e.src_x);
      y = tile_px(e.src_y) - 40;
      break;
    case Start::kPixel:
      x = sx;
      y = sy;
      break;
    case Start::kLifted:
      x = tile_px(e.src_x);
      y = tile_px(e.src_y) - npc_label_height(e.value);
      break;
    case Start::kCustom:
      switch (type) {
        case 14: {
          x = sx;
          y = sy;
          // With an owner type in value, the spark is scattered over the owner's height; without
          // one, it stays exactly on the given pixel. With non-negative draws and a height of 40,
          // x varies by 2 either way and y lies 10 to 29 pixels above the source.
          if (e.value > 0) {
            const int lift = npc_label_height(e.value);
            x = sx - 2 + effect_rand() % 5;
            const int half = lift / 2;
            // A height below 2 makes half zero, and a remainder by zero is undefined, hence the
            // test before the draw.
            y = sy - lift / 4 - (half != 0 ? effect_rand() % half : 0);
          }
          break;
        }
        case 17:
          // Starts up and left of the source, 40 to 21 pixels off on each axis for non-negative
          // draws. The exact source is kept in aux1 and aux2 by set_up_extra().
          x = sx - 40 + effect_rand() % 20;
          y = sy - 40 + effect_rand() % 20;
          break;
        case 60:
          // Starts high up on the right of the source pixel. Type 181 uses the same offset, but
          // from its destination tile.
          x = sx + 300;
          y = sy - 460;
          break;
        case 143:
        case 151:
          x = tile_px(e.src_x);
          y = tile_px(e.src_y) - 50;
          break;
        case 181:
          x = tile_px(e.dst_x) + 300;
          y = tile_px(e.dst_y) - 460;
          break;
        // Types 209 to 211 read dst as world pixels, not tiles, and differ only in how far to the
        // side they start. One operand is widened first so that the sum cannot overflow.
        case 209: x = static_cast<std::int64_t>(e.dst_x) + 360; y = e.dst_y - std::int64_t{506}; break;
        case 210: x = static_cast<std::int64_t>(e.dst_x) - 360; y = e.dst_y - std::int64_t{506}; break;
        case 211: x = static_cast<std::int64_t>(e.dst_x) + 100; y = e.dst_y - std::int64_t{506}; break;
        // The slot on the ring comes from the source tile and value2. A step of 5 shares no factor
        // with 12, so twelve successive value2 values visit each slot once, with neighbours in
        // number 150 degrees apart.
        case 253: {
          // Negative sums wrap round the ring instead of indexing before it.
          std::int64_t k = (sx + static_cast<std::int64_t>(e.value2) * 5 + sy) % 12;
          // The C++ remainder keeps the sign of its left side: -7 % 12 is -7, which becomes slot
          // 5.
          if (k < 0) k += 12;
          const std::size_t i = static_cast<std::size_t>(k);
          // The ring has a radius of 22 pixels around a point 40 above the tile corner. Source
          // (10, 20) with value2 3 gives 45 % 12 = 9, the top of the ring, so x = 320 and y = 640
          // - 40 - 22 = 578.
          x = tile_px(e.src_x) + kRingCos[i] * 22 / 100;
          y = tile_px(e.src_y) - 40 + kRingSin[i] * 22 / 100;
          break;
        }
        case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49:
          // The drop starts 220 pixels above its landing point.
          x = sx;
          y = sy - 220;
          break;
        // No kCustom row in the table gets here; a new one added without its own case would start
        // at the source pixel like kPixel.
        default:
          x = sx;
          y = sy;
          break;
      }
      break;
  }
  // Pinned only now, so the sums above may pass the 32-bit range on the way without wrapping.
  e.x = clamp_to_i32(x);
  e.y = clamp_to_i32(y);
}

// Scatters 14 type-14 effects over a box of 120 × 80 pixels centred on the destination tile's
// corner. Each one takes a slot of its own, and those that find none are dropped.
void spawn_sparks(EffectManager& manager, const CEffect& e) {
  const std::int64_t cx = tile_px(e.dst_x);
  const std::int64_t cy = tile_px(e.dst_y);
  for (int i = 0; i < 14; ++i) {
    const std::int64_t x = cx - 60 + effect_rand() % 120;
    const std::int64_t y = cy - 40 + effect_rand() % 80;
    // The value of 0 matters: type 14 then skips its own scatter in place() and stays on the pixel
    // chosen here.
    manager.create_effect(14, clamp_to_i32(x), clamp_to_i32(y), 0, 0, 0, 0, 0);
  }
}

// Carries out the row's extra. Some branches call create_effect() again; this ends because the
// types they spawn (14, 52, 53, 69 and 70) have no extra of their own.
void set_up_extra(EffectManager& manager, CGame* game, CEffect& e, const Row& row, int dt, int dp) {
  switch (row.extra) {
    case Extra::kNone: break;
    case Extra::kDirection:
      // Compares source and destination as tiles, which they are in the rows that use this extra.
      e.direction = static_cast<std::int8_t>(direction_between(e.src_x, e.src_y, e.dst_x, e.dst_y));
      break;
    case Extra::kValue20: e.value = 20; break;
    // This and the next case overwrite the creator's value with a distance, so the argument passed
    // for these types is lost.
    case Extra::kValueDp: e.value = dp; break;
    case Extra::kValueDt: e.value = dt; break;
    case Extra::kVel9:
      // For non-negative draws vx runs from -5 to 6 and vy from -13 to -8; negative y is upward,
      // so these particles shoot up.
      e.vx = 6 - effect_rand() % 12;
      e.vy = -8 - effect_rand() % 6;
      break;
    case Extra::kVel11:
      // The same sideways spread as type 9 with a weaker push upward, -5 to -2.
      e.vx = 6 - effect_rand() % 12;
      e.vy = -2 - effect_rand() % 4;
      break;
    case Extra::kVel12:
      e.vx = 8 - effect_rand() % 16;
      e.vy = 4 - effect_rand() % 12;
      // A positive value2 is a percentage of the speed: 50 turns a vx of 7 into 3, as the division
      // drops the fraction. Zero or less leaves the full speed.
      if (e.value2 > 0) {
        e.vx = clamp_to_i32(static_cast<std::int64_t>(e.value2) * e.vx / 100);
        e.vy = clamp_to_i32(static_cast<std::int64_t>(e.value2) * e.vy / 100);
      }
      break;
    case Extra::kVel17:
      e.vx = 8 - effect_rand() % 16;
      e.vy = 4 - effect_rand() % 12;
      // Keeps the exact source, because x and y were already scattered around it by place().
      e.aux1 = e.src_x;
      e.aux2 = e.src_y;
      e.value = 0;
      break;
    case Extra::kVelSmall:
      e.vx = 5 - effect_rand() % 10;
      e.vy = 5 - effect_rand() % 10;
      break;
    case Extra::kBurst52:
    case Extra::kBurst53:
      // The visible burst is a separate effect of type 52 or 53, which expects pixels, so the
      // destination tile is converted here. The parent rows have no sound; the one heard comes
      // from the spawned type's row.
      manager.create_effect(row.extra == Extra::kBurst52 ? 52 : 53, clamp_to_i32(tile_px(e.dst_x)),
                            clamp_to_i32(tile_px(e.dst_y)), 0, 0, 0, 0, 0);
      break;
    case Extra::kFragments114: {
      // Negative start frames hold a fragment back, so the five appear one after another, three
      // frames apart, with the last one showing at once.
      static constexpr int kStartFrames[5] = {-12, -9, -6, -3, 0};
      const std::int64_t cx = tile_px(e.dst_x) + 20;
      const std::int64_t cy = tile_px(e.dst_y) + 20;
      for (const int start : kStartFrames) {
        const int kind = effect_rand() % 2 == 0 ? 69 : 70;
        // Starting from 20 past the tile corner and going back up to 39 spreads the fragments
        // about evenly around that corner.
        const std::int64_t x = cx - effect_rand() % 40;
        const std::int64_t y = cy - effect_rand() % 40;
        manager.create_effect(kind, clamp_to_i32(x), clamp_to_i32(y), 0, 0, start, 0, 0);
      }
      break;
    }
    case Extra::kSparks138: spawn_sparks(manager, e); break;
    case Extra::kHitPulse: HitPulseFx::add(game, e); break;
    // 1 when the destination is to the right or in the same column, -1 when it is to the left.
    case Extra::kValueSide179: e.value = e.src_x <= e.dst_x ? 1 : -1; break;
    // Replaces the frame the creator passed, so this type starts at frame 6 of 16 whatever the
    // argument was.
    case Extra::kFrame6: e.frame = 6; break;
    case Extra::kStrike189:
      e.frame = 7;
      // Turns dst from tiles into pixels inside the record, so code reading this effect's dst
      // later must not multiply by 32 again. Running it twice on one record would scale it twice.
      e.dst_x = clamp_to_i32(tile_px(e.dst_x));
      e.dst_y = clamp_to_i32(tile_px(e.dst_y));
      break;
    case Extra::kValue2Of196: e.value2 = e.value == 81 ? 1 : 0; break;
    case Extra::kWarpLength: {
      // Wide arithmetic: server coordinates far apart must not overflow.
      const double dx = static_cast<double>(e.dst_x) - static_cast<double>(e.src_x);
      const double dy = static_cast<double>(e.dst_y) - static_cast<double>(e.src_y);
      const double length = std::trunc(6.0 * std::sqrt(dx * dx + dy * dy));
      // Six frames per tile of distance, replacing the row's 0: 3 across and 4 down is 5 tiles, so
      // 30 frames. The floor of 1 covers equal tiles, and the cap of 120, reached at 20 tiles,
      // keeps the result inside the 8-bit field.
      e.frame_max = static_cast<std::int8_t>(length < 1.0 ? 1 : (length > 120.0 ? 120 : length));
      break;
    }
    case Extra::kRing253:
      e.frame = 0;
      e.aux1 = 0;
      // Grows by 16 for each step of value2: 0 gives 90 and 5 gives 170. The product is widened
      // because value2 may be any 32-bit number.
      e.aux2 = clamp_to_i32(static_cast<std::int64_t>(e.value2) * 16 + 90);
      break;
    case Extra::kPillar254:
      e.frame = 0;
      e.aux1 = 0;
      break;
    case Extra::kStorm255:
      e.frame = 0;
      e.aux1 = 0;
      // The divisor equals the row's 16 ms interval: without a positive value, 800 gives 50. A
      // value from 1 to 15 gives 0.
      e.aux2 = (e.value > 0 ? e.value : 800) / 16;
      break;
    case Extra::kDrift256:
      // Centred on zero for non-negative draws: -6 to 6 here and -3 to 3 for aux2.
      e.aux1 = effect_rand() % 13 - 6;
      e.aux2 = effect_rand() % 7 - 3;
      break;
    case Extra::kMarker257:
      e.frame = 0;
      e.aux1 = -1;
      break;
  }
}

// Applies one table row to a fresh record: position and timing, then sound, then shake, then the
// extra. The extra comes last because it may replace frame_max, frame, value or dst, and because
// it may create more effects.
void set_up_by_type(EffectManager& manager, CGame* game, CEffect& e, const Row& row, int dt) {
  const int type = e.type;
  place(e, row, type);
  e.frame_max = row.frame_max;
  e.frame_interval = row.interval_ms;

  // The same source is measured once as a tile and once as a pixel. Only the reading that fits the
  // type makes sense, and the row's Dist column picks it.
  const int st = qm::effects::tile_distance(game, e.src_x, e.src_y);
  // Types 41..49 measure from the landing point, not the raised start.
  const int dp = qm::effects::pixel_distance(game, e.src_x, e.src_y);

  if (row.sound_id != 0) {
    bool play = true;
    if (row.sound_gate == Gate::kStamp218 || row.sound_gate == Gate::kStamp221) {
      std::uint32_t& stamp = sound_stamp(row.sound_gate);
      const std::uint32_t now = qm::effects::frame_time(game);
      // Unsigned subtraction stays right when the clock wraps: a stamp of 4294967246 and a time of
      // 50 are 100 ms apart, so the sound is held back.
      play = now - stamp >= kSoundSpacingMs;
      // The stamp moves only when a sound plays. Moving it on muted tries too would keep a steady
      // stream of effects silent for good.
      if (play) stamp = now;
    }
    if (play) {
      // kZero skips the conversion, because a world x of 0 is a place on the map and not the
      // centre of the view.
      const int pan =
          row.pan == Pan::kZero ? 0 : manager.pan_percent(clamp_to_i32(pan_source(row.pan, e)));
      // The suppressed flag is not tested here or at the shake, so a suppressed effect still asks
      // for both.
      AudioManager::instance().play_sound(row.sound_category, row.sound_id,
                                          sound_distance(row.sound_distance, dt, st, dp), pan);
    }
  }

  if (row.shake_level != Dist::kNone) {
    // A random number is drawn only for the kOneInFour rows; the others shake without using one
    // up.
    const bool shake = row.shake_gate != Gate::kOneInFour || effect_rand() % 4 == 1;
    if (shake) {
      // The level passed is a distance, so rows with kTwiceDp report their source as twice as far
      // away.
      request_screen_shake(game, sound_distance(row.shake_level, dt, st, dp),
                           row.shake_multiplier);
    }
  }

  set_up_extra(manager, game, e, row, dt, dp);
}

}  // namespace

// Starts one effect, or does nothing when the type is refused at low detail or the slots are full;
// the caller is not told which. The record is filled from the arguments first and then shaped by
// its table row, which reads them back.
void EffectManager::create_effect(int type_arg, int src_x, int src_y, int dst_x, int dst_y,
                                  int frame, int value, int value2) {
  // Narrowed before the first test, so that the checks below see the same number that is stored in
  // the record: 65790 is treated as 254.
  const int type = static_cast<std::int16_t>(type_arg);
  if (qm::effects::detail_level() == 0 && refused_at_low_detail(type)) return;

  // Only one type-254 effect exists at a time. A further request restarts and moves the running
  // one, which also works when no slot is free.
  if (type == 254) {
    for (auto& existing : slots) {
      if (existing == nullptr || existing->type != 254) continue;
      existing->aux1 = 0;
      existing->frame = 0;
      existing->last_frame_time = qm::effects::frame_time(game_);
      // Only value and the position are taken from the new request; src, dst, value2 and the
      // previous position keep what the first request set.
      existing->value = value;
      existing->x = clamp_to_i32(tile_px(src_x));
      existing->y = clamp_to_i32(tile_px(src_y));
      return;
    }
  }

  // Reads dst as a tile, even for types that use it as pixels or not at all; it counts only where
  // the row or its extra asks for dt.
  const int dt = qm::effects::tile_distance(game_, dst_x, dst_y);

  std::unique_ptr<CEffect>* free_slot = nullptr;
  for (auto& entry : slots) {
    if (entry == nullptr) {
      free_slot = &entry;
      break;
    }
  }
  // With the slots full the request is dropped whole: no sound, no shake and no follow-up effects
  // either.
  if (free_slot == nullptr) return;

  *free_slot = std::make_unique<CEffect>();
  // The slot is already taken at this point, so effects created during the set-up below find other
  // slots and cannot replace this record.
  CEffect& e = **free_slot;
  e.type = static_cast<std::int16_t>(type);
  e.src_x = src_x;
  e.src_y = src_y;
  e.dst_x = dst_x;
  e.dst_y = dst_y;
  e.value = value;
  // Gets the raw source arguments, because x and y are still 0 until the row has been applied.
  inherit_effect_anchor(e, src_x, src_y);
  e.value2 = value2;
  // Stored in 8 bits, so only -128 to 127 survive unchanged. Some extras overwrite it below.
  e.frame = static_cast<std::int8_t>(frame);
  e.last_frame_time = qm::effects::frame_time(game_);
  e.suppressed = effects_suppressed();

  // A type without a row keeps x, y, frame_max and the interval at 0 and makes no sound, but it
  // still holds its slot.
  if (const Row* row = find_row(type)) set_up_by_type(*this, game_, e, *row, dt);
  // The hit is stamped with the frame delay the row just set.
  if (type == 166 && game_ != nullptr) qm::client::spell_fx::register_hit(*game_, e);

  // Copied after the set-up, so the previous position is the real start and not (0, 0).
  e.prev_x = e.x;
  e.prev_y = e.y;
}

// The effect types drawn as one sprite per frame, as data: plain single
// sprites, sprites that fade through a colour offset in their second phase,
// and sprites that show a random frame every drawn frame.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/engine/effect_draw_rows.h"
#include "client/effects/engine/effect_support.h"
#include "client/map3d/view/camera_input.h"

namespace qm::effects {

namespace {

using A = DrawAnchor;

// Chooses the parameter builder in look_params. kHalf takes no alpha, so a row that uses it leaves
// its alpha field without effect.
enum class Look : std::uint8_t { kNormal, kAdditive, kSubtract, kHalf };

// Turned into a sprite frame by single_frame, where f is the effect's own frame and add comes from
// the row. A negative result means nothing is drawn.
enum class FrameRule : std::uint8_t {
  kFrame,           // f + add
  kCountdown,       // add − f: negative (nothing) once past the last frame
  kFixed,           // add, whatever the effect's frame
  kFrameAfterZero,  // f + add, nothing at f = 0
  kThird,           // f / 3 + add
  kSlowStart,       // 25 + f / 5 while f < 13, then f + 8
};

// The defaults describe the plainest row: the effect's own frame, at its position, additive, at
// full alpha. A row therefore names just the fields that differ, in declaration order, as
// designated initializers require.
struct SingleDraw {
  int sprite = 0;
  FrameRule rule = FrameRule::kFrame;
  int add = 0;
  A anchor = A::kPosition;
  int dx = 0;
  int dy = 0;
  Look look = Look::kAdditive;
  float alpha = 1.0f;
  float scale = 1.0f;
  // Drawn a little smaller through draw_effect_sprite_scaled.
  bool shrunk = false;
  // Draws nothing unless the sprite table holds the sprite.
  bool needs_entry = false;
};

// Both ends are inclusive, so {20, 27, ...} gives eight consecutive types the same picture. A
// single type repeats its number.
struct SingleRow {
  std::int16_t first;
  std::int16_t last;
  SingleDraw draw;
};

constexpr SingleDraw kGlowAtTile50{.sprite = 50, .anchor = A::kDestination};
constexpr SingleDraw kGlowAtTile52{.sprite = 52, .anchor = A::kDestination};
constexpr SingleDraw kGlowAtTile56{.sprite = 56, .anchor = A::kDestination};
// Frame 0 of sprite 0 whatever the effect's frame, because kFixed returns add and add stays 0.
constexpr SingleDraw kSpark{.sprite = 0, .rule = FrameRule::kFixed};

// Row order is free, since lookup goes through kRowIndex and not through a search. Type 8 shows
// the countdown: with add 4, frames 0 to 4 of the effect draw sprite frames 4, 3, 2, 1, 0, and
// frame 5 gives -1 and draws nothing.
constexpr SingleRow kSingleRows[] = {
    {1, 1, {.sprite = 8}},
    {4, 4, {.sprite = 1, .dy = -40, .look = Look::kNormal}},
    {8, 8, {.sprite = 11, .rule = FrameRule::kCountdown, .add = 4}},
    {13, 13, {.sprite = 11, .rule = FrameRule::kSlowStart}},
    {14, 14, {.sprite = 11, .add = 28, .alpha = 0.5f}},
    {15, 15, {.sprite = 11, .add = 33, .alpha = 0.5f}},
    {16, 16, kSpark},
    {100, 100, kSpark},
    {18, 18, {.sprite = 18, .alpha = 0.7f}},
    {20, 27, {.sprite = 8, .rule = FrameRule::kFixed, .add = 1}},
    {30, 30, {.sprite = 14}},
    {31, 31, {.sprite = 15}},
    {32, 32, {.sprite = 11, .add = 20}},
    {33, 33, {.sprite = 19}},
    {35, 35, {.sprite = 6, .dx = -30, .dy = -18}},
    {36, 36, {.sprite = 97}},
    {40, 40, {.sprite = 20, .alpha = 0.5f}},
    {51, 51, {.sprite = 28, .add = 11, .alpha = 0.25f}},
    {53, 53, {.sprite = 25}},
    {54, 54, {.sprite = 28, .alpha = 0.5f}},
    {55, 55, {.sprite = 28, .scale = 1.05f}},
    {56, 56, {.sprite = 29, .alpha = 0.5f}},
    {61, 61, {.sprite = 32}},
    {62, 62,
     {.sprite = 31, .rule = FrameRule::kFrameAfterZero, .add = 19, .look = Look::kNormal,
      .alpha = 0.7f}},
    {63, 63, {.sprite = 33}},
    {64, 64, {.sprite = 34}},
    {65, 65,
     {.sprite = 31, .rule = FrameRule::kThird, .add = 20, .look = Look::kNormal, .alpha = 0.7f}},
    {69, 69, {.sprite = 42}},
    {70, 70, {.sprite = 43}},
    {73, 73, {.sprite = 75, .dy = 35, .look = Look::kNormal, .needs_entry = true}},
    {82, 82, {.sprite = 101, .anchor = A::kScreenBottom}},
    {101, 101, kGlowAtTile50},
    {121, 121, kGlowAtTile50},
    {111, 111, {.sprite = 49, .anchor = A::kDestination}},
    {112, 112, kGlowAtTile52},
    {131, 132, kGlowAtTile52},
    {158, 158, kGlowAtTile52},
    {123, 123, kGlowAtTile56},
    {128, 128, kGlowAtTile56},
    {165, 165, {.sprite = 204, .anchor = A::kDestination}},
    {169, 169, {.sprite = 206, .anchor = A::kDestination}},
    {176, 176, {.sprite = 90, .anchor = A::kDestination, .dx = 50, .dy = 85}},
    {182, 182, {.sprite = 98, .alpha = 0.5f}},
    {186, 186, {.sprite = 97, .anchor = A::kDestination}},
    {187, 187, {.sprite = 115, .anchor = A::kDestination}},
    {194, 194, {.sprite = 99, .anchor = A::kDestination, .alpha = 0.5f}},
    {212, 212, {.sprite = 133}},
    {213, 213, {.sprite = 134}},
    {214, 214, {.sprite = 135}},
    {216, 216,
     {.sprite = 31, .rule = FrameRule::kFrameAfterZero, .add = 19, .look = Look::kSubtract}},
    {217, 217, {.sprite = 3, .look = Look::kSubtract, .shrunk = true}},
    {218, 218, {.sprite = 14, .shrunk = true}},
    {219, 219, {.sprite = 15, .shrunk = true}},
    {242, 242, {.sprite = 87, .anchor = A::kDestination, .dx = 50, .dy = 57}},
    {246, 246, {.sprite = 108, .anchor = A::kDestination, .dx = 50, .dy = 57}},
    {248, 248, {.sprite = 110, .anchor = A::kDestination, .dx = 50, .dy = 57}},
    {243, 243, {.sprite = 88, .anchor = A::kDestination, .dx = 65, .dy = 80}},
    {247, 247, {.sprite = 109, .anchor = A::kDestination, .dx = 65, .dy = 80}},
    {249, 249, {.sprite = 111, .anchor = A::kDestination, .dx = 65, .dy = 80}},
    {244, 244, {.sprite = 96, .alpha = 0.5f}},
};

// Additive (or offset 0) before frame `fade_from`; from there offset(c) with
// c = step × (zero − f), which brightens less and less and then darkens.
struct FadeDraw {
  int sprite = 0;
  A anchor = A::kPosition;
  int dy = 0;
  // First effect frame of the second phase; the comparison in draw_fading is f < fade_from, so
  // this frame already uses the offset.
  int fade_from = 0;
  // Uses a zero colour offset instead of additive drawing in the first phase, so the sprite is
  // drawn in offset mode from start to end.
  bool starts_with_offset = false;
  // The frame shown during the fade; -1: the effect's own frame.
  int hold_frame = -1;
  // Change of the colour offset per effect frame, applied equally to red, green and blue.
  int step = 0;
  // Effect frame at which the offset is 0. It may lie before fade_from, and then the fade starts
  // out negative: kTileFlare60 begins at frame 9 with 3 × (5 − 9) = −12.
  int zero = 0;
};

struct FadeRow {
  std::int16_t first;
  std::int16_t last;
  FadeDraw draw;
};

constexpr FadeDraw kSmoke6{.sprite = 6, .fade_from = 6, .step = 6, .zero = 7};
constexpr FadeDraw kTileBurst{.sprite = 4, .anchor = A::kDestination, .fade_from = 5, .step = 5,
                              .zero = 5};
constexpr FadeDraw kTileFlare60{.sprite = 60, .anchor = A::kDestination, .fade_from = 9, .step = 3,
                                .zero = 5};

// Type 5 traced through: additive up to frame 6, then offset 5 at frame 7, 0 at frame 8 and −5 at
// frame 9. Type 50 keeps showing sprite frame 6 from effect frame 7 on while its offset runs −5,
// −10 and so on.
constexpr FadeRow kFadeRows[] = {
    {5, 5, {.sprite = 3, .fade_from = 7, .step = 5, .zero = 8}},
    {6, 6, kSmoke6},
    {10, 10, kSmoke6},
    {221, 221, kSmoke6},
    {7, 7, {.sprite = 6, .fade_from = 4, .step = 3, .zero = 4}},
    {50, 50,
     {.sprite = 22, .fade_from = 7, .starts_with_offset = true, .hold_frame = 6, .step = 5,
      .zero = 6}},
    {72, 72,
     {.sprite = 51, .fade_from = 9, .starts_with_offset = true, .hold_frame = 8, .step = 1,
      .zero = 8}},
    {102, 102, kTileBurst},
    {124, 127, kTileBurst},
    {133, 136, kTileBurst},
    {142, 142, kTileBurst},
    {152, 153, kTileBurst},
    {162, 162, kTileBurst},
    {171, 171, kTileBurst},
    {113, 113, {.sprite = 62, .anchor = A::kDestination, .fade_from = 6, .step = 5, .zero = 5}},
    {144, 144, {.sprite = 63, .anchor = A::kDestination, .fade_from = 9, .step = 5, .zero = 5}},
    {177, 177, kTileFlare60},
    {180, 180, kTileFlare60},
    {183, 183,
     {.sprite = 94, .anchor = A::kDestination, .dy = 40, .fade_from = 9, .step = 3, .zero = 5}},
    {190, 190, {.sprite = 61, .anchor = A::kDestination, .fade_from = 9, .step = 3, .zero = 5}},
};

// A fresh frame first_frame + r mod count each drawn frame (preceded by
// 4 × (direction − 1) for the directional sheets).
struct RandomDraw {
  int sprite = 0;
  int first_frame = 0;
  // Divisor of the random number, so it must be at least 1; the default of 1 always picks
  // first_frame.
  int count = 1;
  // The sheet holds four frames for each direction, numbered from direction 1. Relative direction
  // 3 selects frames 8 to 11 when first_frame is 0 and count is 4.
  bool directional = false;
  A anchor = A::kPosition;
  Look look = Look::kAdditive;
  float alpha = 1.0f;
};

struct RandomRow {
  std::int16_t first;
  std::int16_t last;
  RandomDraw draw;
};

constexpr RandomDraw kDirectionalSpark{.sprite = 5, .count = 4, .directional = true};

// The range is first_frame to first_frame + count − 1: type 12 picks among sprite frames 10 to 15.
constexpr RandomRow kRandomRows[] = {
    {9, 9, {.sprite = 11, .count = 5}},
    {11, 11, {.sprite = 11, .first_frame = 5, .count = 5, .look = Look::kHalf}},
    {12, 12, {.sprite = 11, .first_frame = 10, .count = 6, .alpha = 0.5f}},
    {110, 110, {.sprite = 0, .first_frame = 2, .count = 4}},
    {120, 120, kDirectionalSpark},
    {130, 130, kDirectionalSpark},
    {161, 161, kDirectionalSpark},
    {251, 251, kDirectionalSpark},
    {200, 200, {.sprite = 133, .count = 15, .anchor = A::kScreen}},
    {201, 201, {.sprite = 134, .count = 15, .anchor = A::kScreen}},
    {202, 202, {.sprite = 135, .count = 15, .anchor = A::kScreen}},
    {203, 203, {.sprite = 136, .count = 18, .anchor = A::kScreen}},
    {204, 204, {.sprite = 137, .count = 12, .anchor = A::kScreen}},
    {205, 205, {.sprite = 138, .count = 12, .anchor = A::kScreen}},
    {206, 206, {.sprite = 139, .count = 20, .anchor = A::kScreen}},
    {250, 250, {.sprite = 103, .count = 3}},
    {252, 252, {.sprite = 104, .count = 3}},
};

// kNone has to remain the zero default, because a value-initialised index relies on it to mean
// that a type has no row.
enum class RowKind : std::uint8_t { kNone, kSingle, kFade, kRandom };

// Names a table by kind and a position inside it. The position is one byte, so a table can hold at
// most 256 rows before positions would wrap.
struct RowRef {
  RowKind kind = RowKind::kNone;
  std::uint8_t row = 0;
};

// The highest type the tables may name. The index has one entry more, so a type number is used
// directly as subscript and entry 0 stays empty.
constexpr int kLastType = 257;
using RowIndex = std::array<RowRef, kLastType + 1>;

// Expands each row's range into one entry per type. N is deduced from the array, so a table can
// grow without a count to keep in step.
template <class Row, std::size_t N>
constexpr void index_rows(RowIndex& index, const Row (&rows)[N], RowKind kind) {
  for (std::size_t i = 0; i < N; ++i) {
    for (int type = rows[i].first; type <= rows[i].last; ++type) {
      // A type in two rows, or outside 1..257, stops the build here.
      if (type < 1 || type > kLastType || index[type].kind != RowKind::kNone) {
        // Reaching a throw during constant evaluation is a compile error, which is how a bad row
        // is reported; no exception can occur at run time from here.
        throw "bad effect row";
      }
      index[type] = RowRef{kind, static_cast<std::uint8_t>(i)};
    }
  }
}

// The three tables share one index, so the duplicate check also catches a type listed in two
// different tables.
constexpr RowIndex build_row_index() {
  RowIndex index{};
  index_rows(index, kSingleRows, RowKind::kSingle);
  index_rows(index, kFadeRows, RowKind::kFade);
  index_rows(index, kRandomRows, RowKind::kRandom);
  return index;
}

// Being constexpr forces the whole build into compile time. Making it merely const could move the
// row check to program start.
constexpr RowIndex kRowIndex = build_row_index();

SpriteDrawParams look_params(Look look, float alpha) {
  switch (look) {
    case Look::kNormal:
      return params_faded(alpha);
    case Look::kAdditive:
      return params_additive(alpha);
    case Look::kSubtract:
      return params_subtract(alpha);
    case Look::kHalf:
      return params_half();
  }
  // Reached only by a value outside the enumerators.
  return params_faded(alpha);
}

// -1 where the rule shows nothing.
int single_frame(const SingleDraw& d, int f) {
  // Integer division sets the pace of two rules. With add 20, kThird shows 20 for f = 0 to 2 and
  // 21 for f = 3 to 5. kSlowStart shows 25, 26 and 27 over f = 0 to 12, then jumps to 21 at f = 13
  // and advances one per frame.
  switch (d.rule) {
    case FrameRule::kFrame:
      return f + d.add;
    case FrameRule::kCountdown:
      return d.add - f;
    case FrameRule::kFixed:
      return d.add;
    case FrameRule::kFrameAfterZero:
      return f == 0 ? -1 : f + d.add;
    case FrameRule::kThird:
      return f / 3 + d.add;
    case FrameRule::kSlowStart:
      return f < 13 ? 25 + f / 5 : f + 8;
  }
  return -1;
}

// The sprite check and the frame rule both come before any drawing, so a row that shows nothing
// leaves early.
void draw_single(const EffectManager& manager, const CEffect& effect, const SingleDraw& d) {
  if (d.needs_entry && !has_effect_sprite(manager, d.sprite)) return;
  const int frame = single_frame(d, effect.frame);
  if (frame < 0) return;
  SpriteDrawParams params = look_params(d.look, d.alpha);
  // Left alone at 1.0 so that the scale the parameter builder chose stays in place.
  if (d.scale != 1.0f) params.scale = d.scale;
  // The scaled call takes a screen point rather than an anchor, so the point is worked out here
  // first; the ordinary path hands anchor and offsets to draw_effect_frame.
  if (d.shrunk) {
    int x = 0;
    int y = 0;
    effect_screen_point(manager, effect, d.anchor, d.dx, d.dy, x, y);
    draw_effect_sprite_scaled(manager, d.sprite, x, y, frame, params);
    return;
  }
  draw_effect_frame(manager, effect, d.sprite, frame, d.anchor, d.dx, d.dy, params);
}

// The phase depends on the effect's frame alone and nothing is stored between calls, so drawing
// the same frame twice gives the same picture.
void draw_fading(const EffectManager& manager, const CEffect& effect, const FadeDraw& d) {
  const int f = effect.frame;
  int frame = f;
  SpriteDrawParams params;
  if (f < d.fade_from) {
    params = d.starts_with_offset ? params_offset(0, 0, 0) : params_additive(1.0f);
  } else {
    const int c = d.step * (d.zero - f);
    params = params_offset(c, c, c);
    // Only the picture is held; c above still uses the effect's running frame, so the fade goes on
    // over a still image.
    if (d.hold_frame >= 0) frame = d.hold_frame;
  }
  draw_effect_frame(manager, effect, d.sprite, frame, d.anchor, 0, d.dy, params);
}

// The chosen frame is not kept in the effect, so successive draws of one effect can show different
// frames even while its own frame stands still.
void draw_random(const EffectManager& manager, const CEffect& effect, const RandomDraw& d) {
  int frame = d.first_frame + effect_rand() % d.count;
  // Uses the direction as seen by the camera, so the result follows a turned view and not just the
  // effect's map direction.
  if (d.directional) frame += 4 * map3d::camera_relative_direction(effect.direction) - 4;
  draw_effect_frame(manager, effect, d.sprite, frame, d.anchor, 0, 0, look_params(d.look, d.alpha));
}

}  // namespace

// The result tells whether the type has a row, not whether a sprite appeared: a countdown that has
// run out or an absent sprite entry still returns true.
bool draw_effect_from_rows(const EffectManager& manager, const CEffect& effect) {
  // Must precede the lookup, since the type is used unchecked as an array subscript below.
  if (effect.type < 1 || effect.type > kLastType) return false;
  const RowRef ref = kRowIndex[static_cast<std::size_t>(effect.type)];
  switch (ref.kind) {
    case RowKind::kNone:
      return false;
    case RowKind::kSingle:
      draw_single(manager, effect, kSingleRows[ref.row].draw);
      return true;
    case RowKind::kFade:
      draw_fading(manager, effect, kFadeRows[ref.row].draw);
      return true;
    case RowKind::kRandom:
      draw_random(manager, effect, kRandomRows[ref.row].draw);
      return true;
  }
  return false;
}

}  // namespace qm::effects

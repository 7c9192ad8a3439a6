// What a few owner types show besides their body: type 64's sparkle, type
// 104's embers and the flames of a moving type 65.
#include <array>
#include <cmath>
#include <cstdint>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/monster_motion_drawer.h"

namespace {

using qm::shared::render::RgbaColor;

// The two owner types that get extras here; draw_monster_type_extras does nothing for other types.
constexpr int kSparkleType = 64;
constexpr int kEmberType = 104;

// One ember's path. The spread is a sideways offset in units of 30 pixels, the period is the time
// of one full rise, and the phase is a head start in cycles that also shifts the sway, so the
// sparks do not climb in step.
struct Spark {
  double spread;
  double period_ms;
  double phase;
};
constexpr std::array<Spark, kEmberSparks> kSparks{{
    {-0.55, 3200, 0.0},
    {-0.20, 2600, 0.30},
    {0.40, 3400, 0.60},
    {-0.40, 2800, 0.10},
    {0.20, 3600, 0.45},
    {0.55, 2700, 0.75},
    {-0.05, 3100, 0.20},
    {0.05, 2400, 0.85},
}};
constexpr double kTwoPi = 6.28;
constexpr double kPi = 3.14159;
// Brightness follows a half sine over the rise, so this cut-off drops a spark for roughly the
// first and last 1.6 percent of its climb.
constexpr double kDimmest = 0.05;

// Growth stages 0..2 of type 64: sheet and where it sits on the body.
struct SparkleSpot {
  int sheet;
  int dx;
  int dy;
};
constexpr std::array<SparkleSpot, 3> kSparkleSpots{{{84, 52, 54}, {83, 53, 59}, {82, 53, 65}}};
constexpr std::uint32_t kSparkleCycleMs = 3000;
constexpr std::uint32_t kSparkleFrameMs = 120;

constexpr std::array<int, 3> kFlickerSheets{76, 77, 78};

void draw_effect(CGame& game, int sheet, int x, int y, int frame, float alpha) {
  qm::shared::sprite::ISprite* sprite = game.effect_sprites.get(static_cast<std::uint64_t>(sheet));
  // A sheet that cannot be had leaves the effect out without disturbing the rest of the drawing.
  if (sprite == nullptr) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = alpha;
  sprite->draw(x, y, frame, &params);
}

void draw_embers(int x, int y, std::uint32_t now_ms) {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  EmberSquares squares;
  const int count = ember_squares(x, y, now_ms, squares);
  for (int i = 0; i < count; ++i) {
    const EmberSquare& s = squares[static_cast<std::size_t>(i)];
    renderer->fill_rect(s.x, s.y, s.size, s.size, &s.colour);
  }
}

std::uint8_t alpha_of(double level, double scale) {
  // The level is a sine of at most 1 and the scale at most 255, so the product fits in a byte; the
  // fraction is cut off.
  return static_cast<std::uint8_t>(static_cast<int>(level * scale));
}

}  // namespace

// Keeps no state between calls: each spark's place follows from the clock alone. A spark writes
// three squares or none, so the count stays within the array, and entries past the returned count
// are left as they were.
int ember_squares(int x, int y, std::uint32_t now_ms, EmberSquares& out) {
  int count = 0;
  for (const Spark& spark : kSparks) {
    const double cycle = static_cast<double>(now_ms) / spark.period_ms + spark.phase;
    // The fraction of the cycle is the height of the rise, 0 at the foot and nearly 1 at the top.
    // For the second spark at 1300 ms, 1300 / 2600 + 0.30 gives 0.80, so it stands 8 + 64 = 72
    // pixels above y.
    const double t = cycle - std::floor(cycle);
    const int sy = y - 8 - static_cast<int>(t * 80.0);
    const int sx =
        x + static_cast<int>(std::sin(kTwoPi * spark.phase + kTwoPi * t) * 4.0 + spark.spread * 30.0);
    const double level = std::sin(kPi * t);
    if (level <= kDimmest) continue;
    // The squares share one centre and go from large and faint to small and bright. draw_embers
    // fills them in array order, so the bright core must come last or the glow would cover it.
    out[static_cast<std::size_t>(count++)] = {sx - 3, sy - 3, 6, {220, 40, 10, alpha_of(level, 60)}};
    out[static_cast<std::size_t>(count++)] = {sx - 2, sy - 2, 4,
                                               {255, 110, 30, alpha_of(level, 150)}};
    out[static_cast<std::size_t>(count++)] = {sx - 1, sy - 1, 2,
                                               {255, 200, 100, alpha_of(level, 255)}};
  }
  return count;
}

void draw_monster_type_extras(CGame& game, const CEntityRenderState& state, int x, int y,
                              std::uint32_t now_ms) {
  if (state.owner_type == kSparkleType) {
    // For this type the frame is the growth stage and indexes the spot table, so a value outside
    // 0..2 draws no sparkle.
    if (state.frame < 0 || state.frame >= static_cast<int>(kSparkleSpots.size())) return;
    const SparkleSpot& spot = kSparkleSpots[static_cast<std::size_t>(state.frame)];
    // The animation runs on the clock, not on the state's frame: 3000 ms at 120 ms each gives
    // frames 0..24, then starts again.
    const int frame = static_cast<int>((now_ms % kSparkleCycleMs) / kSparkleFrameMs);
    draw_effect(game, spot.sheet, x + spot.dx, y + spot.dy, frame, 0.5f);
  } else if (state.owner_type == kEmberType) {
    draw_embers(x, y, now_ms);
  }
}

void draw_moving_flicker(CGame& game, int x, int y, int frame) {
  // A remainder keeps the sign of the random value, so -2 is turned into 2 below before it serves
  // as an index.
  const int pick = qm::shared::rand_value() % static_cast<int>(kFlickerSheets.size());
  draw_effect(game, kFlickerSheets[static_cast<std::size_t>(pick < 0 ? -pick : pick)], x, y,
              frame, 0.7f);
}

// The per-type frame steps of the effect update. Positions are computed wide
// and clamped: server coordinates may sit near the integer limits.
#include "client/effects/engine/effect_update_steps.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_strike_table.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::effects {

namespace {

using i64 = std::int64_t;

// The storm bolt's sound plays at most this often, whatever the number of bolts.
constexpr std::uint32_t kBoltSoundGapMs = 150;

// Shared by all effects rather than kept per effect: one bolt stream's sound holds back the
// others, and landings of different meteors count together.
struct UpdateStatics {
  std::uint32_t bolt_sound_ms = 0;
  std::uint32_t landings = 0;
};

// A function-local static is built on first use, so the reset hook below does not depend on
// initialisation order.
UpdateStatics& statics() {
  static UpdateStatics s;
  return s;
}
[[maybe_unused]] const bool kUpdateStaticsReset =
    qm::shared::register_static_reset([] { statics() = UpdateStatics{}; });

std::int32_t clamp32(i64 v) {
  return static_cast<std::int32_t>(std::clamp<i64>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Widened before the multiplication, since a tile near the i32 limit times 32 would overflow.
i64 px(std::int32_t tile) { return i64{tile} * 32; }

// Gives 0 down to 1 - modulus, so 4 yields 0 to -3. The update adds one to the frame per step, so
// a negative start is a wait. The modulus must not be zero.
int delay(int modulus) { return -(effect_rand() % modulus); }

// The unit of the destination depends on the receiving type: 137 reads its destination as a tile
// and multiplies by 32 itself, while 16, 34 and 71 read pixels. Passing the wrong unit sends the
// projectile to a distant place.
void spawn(EffectManager& m, int type, i64 sx, i64 sy, i64 dx = 0, i64 dy = 0, int frame = 0,
           int value = 0, int value2 = 0) {
  m.add_effect(type, clamp32(sx), clamp32(sy), clamp32(dx), clamp32(dy), frame, value, value2);
}

// `count` effects scattered around the effect's position; each draws its x
// offset, then its y offset, then (with a modulus) its start delay.
void scatter(EffectManager& m, const CEffect& e, int type, int count, int spread_x, int spread_y,
             int delay_modulus, int value = 0, int value2 = 0) {
  for (int i = 0; i < count; ++i) {
    const int ox = spread(spread_x);
    const int oy = spread(spread_y);
    // Without a modulus nothing is drawn, so later random values shift if a caller changes it
    // between zero and non-zero.
    const int frame = delay_modulus > 0 ? delay(delay_modulus) : 0;
    spawn(m, type, i64{e.x} + ox, i64{e.y} + oy, 0, 0, frame, value, value2);
  }
}

// A projectile from the effect's source toward a scattered point around its
// destination tile.
void launch_scattered(EffectManager& m, const CEffect& e, int type, int spread_px) {
  // Separate statements fix the order of the two draws; inside the call's argument list C++ would
  // leave it open.
  const int ox = spread(spread_px);
  const int oy = spread(spread_px);
  spawn(m, type, e.src_x, e.src_y, px(e.dst_x) + ox, px(e.dst_y) + oy);
}

void sound(int category, int id, int distance, int pan) {
  AudioManager::instance().play_sound(category, id, distance, pan);
}

int dst_distance(const EffectManager& m, const CEffect& e) {
  return tile_distance(m.game(), e.dst_x, e.dst_y);
}

int dst_pan(const EffectManager& m, const CEffect& e) {
  // Adding 16 pans by the middle of the tile instead of its left edge.
  return m.pan_percent(clamp32(px(e.dst_x) + 16));
}

void dst_sound(const EffectManager& m, const CEffect& e, int id) {
  sound(2, id, dst_distance(m, e), dst_pan(m, e));
}

// The carried step_error keeps the slope even when a line is split over many calls, so it must
// survive between steps.
void step_toward(CEffect& e, i64 tx, i64 ty, int budget) {
  step_line(e.x, e.y, clamp32(tx), clamp32(ty), e.step_error, budget);
}

bool has_arrived(const CEffect& e, i64 tx, i64 ty) {
  return arrived(e.x, e.y, clamp32(tx), clamp32(ty));
}

void move_by(CEffect& e, i64 dx, i64 dy) {
  e.x = clamp32(e.x + dx);
  e.y = clamp32(e.y + dy);
}

// The two end tests differ by one step. With frame_max 10, at_max ends the effect on the step that
// reaches 10, while after_max keeps it through 10 and ends it at 11.
bool after_max(const CEffect& e) { return e.frame > e.frame_max; }
bool at_max(const CEffect& e) { return e.frame >= e.frame_max; }

// The four-point cluster the impact types scatter around the destination
// tile: the centre and three fixed offsets with staggered start frames.
struct ClusterPoint {
  int dx;
  int dy;
};
constexpr ClusterPoint kCluster[3] = {{-30, -15}, {35, -30}, {20, 30}};

// The first entry of frames belongs to the centre and the other three follow the order of
// kCluster. With {0, -7, -5, -3} the centre starts at once and the third offset point is the next
// to begin.
void cluster(EffectManager& m, const CEffect& e, int centre_type, int other_type,
             const int (&frames)[4], int value = 0) {
  const i64 cx = px(e.dst_x);
  const i64 cy = px(e.dst_y);
  spawn(m, centre_type, cx, cy, 0, 0, frames[0], value);
  for (int i = 0; i < 3; ++i) {
    spawn(m, other_type, cx + kCluster[i].dx, cy + kCluster[i].dy, 0, 0, frames[i + 1], value);
  }
}

// A wide random point around the destination tile: x in −ax..−ax+wx−1.
void scatter_around_dst(EffectManager& m, const CEffect& e, int type, int frame, int ax, int wx,
                        int ay, int wy) {
  // With ax 40 and wx 100 the x offset runs from -40 to 59. Both widths must be positive because
  // they are used as moduli.
  const int ox = effect_rand() % wx;
  const int oy = effect_rand() % wy;
  spawn(m, type, px(e.dst_x) - ax + ox, px(e.dst_y) - ay + oy, 0, 0, frame);
}

// The sparks come out only on the step that sees frame 1; after that the effect merely waits for
// its last frame. A value of 0 or less produces none.
bool step_sparks_once(EffectManager& m, CEffect& e) {
  // Stops at the first spark that is not created, so a huge count ends as
  // soon as the table is full or the detail level refuses sparks.
  if (e.frame == 1 && e.value >= 1) {
    for (i64 i = 0; i < e.value; ++i) {
      const int before = m.live_count();
      const int ox = spread(15);
      const int oy = spread(15);
      const int frame = delay(2);
      spawn(m, 11, i64{e.x} + ox, i64{e.y} + oy, 0, 0, frame);
      if (m.live_count() <= before) break;
    }
  }
  return at_max(e);
}

// Projectiles toward a destination tile that burst into an impact on arrival.
bool step_tile_projectile(EffectManager& m, CEffect& e, int sparks) {
  const i64 tx = px(e.dst_x);
  const i64 ty = px(e.dst_y);
  // Movement comes first, then the trail, then the arrival test, so the arriving step still leaves
  // its trail. The impact is placed on the exact tile point, because the projectile itself may
  // stop up to 2 pixels off.
  step_toward(e, tx, ty, 50);
  scatter(m, e, 8, sparks, 10, 10, 4);
  if (!has_arrived(e, tx, ty)) return false;
  switch (e.type) {
    case 100: spawn(m, 7, tx, ty); break;
    case 110: spawn(m, 6, tx, ty); break;
    case 120: spawn(m, 5, tx, ty); break;
    case 130: cluster(m, e, 5, 5, {0, -7, -5, -3}); break;
    case 137: spawn(m, 10, tx, ty); break;
    case 161: cluster(m, e, 30, 31, {0, -7, -5, -3}); break;
    default: break;
  }
  return true;
}

bool step_falling_shard(EffectManager& m, CEffect& e, int growth, int landing_type) {
  // The shard hangs still until frame 7, then falls by value, which is its speed. The move uses
  // the old speed before growth is added: value 5 with growth 4 falls 5, 9, 13 pixels.
  if (e.frame >= 7) {
    move_by(e, -1, e.value);
    e.value = clamp32(i64{e.value} + growth);
  }
  if (!after_max(e)) return false;
  // A landing type of 0 means the shard just disappears, without impact or debris.
  if (landing_type != 0) {
    spawn(m, landing_type, e.x, e.y);
    scatter(m, e, 14, 3, 10, 10, 0);
    scatter(m, e, 51, 2, 10, 10, 0);
  }
  return true;
}

bool step_meteor(EffectManager& m, CEffect& e) {
  // A negative frame fails both this test and after_max, so a delayed meteor stays in place,
  // leaves no trail and keeps its slot.
  if (e.frame >= 0 && e.frame <= e.frame_max) {
    move_by(e, -30, 46);
    spawn(m, 62, e.x, e.y);
    return false;
  }
  if (!after_max(e)) return false;
  if (e.type == 60) {
    // One landing in six cracks the ground open under whoever stands there.
    const bool burst_turn = statics().landings % 6 == 0;
    ++statics().landings;
    // The game is used without a null check here; EffectManager::update returns before running
    // steps when there is none.
    CMapData* map = m.game()->map_data.get();
    if (burst_turn && map != nullptr && map->get_object_id_at(e.x / 32, e.y / 32) != 0) {
      qm::shared::effects::spawn_fissure(static_cast<float>(e.x), static_cast<float>(e.y), 0.5f,
                                         0.77f, 5000);
    }
  }
  spawn(m, 61, e.x, e.y);
  spawn(m, 63, e.x, e.y);
  scatter(m, e, 12, 5, 5, 5, 2);
  return true;
}

// A difference of zero leaves the speed as it is, so the wisp coasts past its target line and
// swings back.
void steer_toward(int& v, i64 d) {
  if (d > 0) v = clamp32(i64{v} + 2);
  if (d < 0) v = clamp32(i64{v} - 2);
}

bool step_homing_wisp(CEffect& e) {
  const i64 dx = i64{e.aux1} - e.x;
  const i64 dy = i64{e.aux2} - e.y;
  const i64 adx = dx < 0 ? -dx : dx;
  const i64 ady = dy < 0 ? -dy : dy;
  // Steers on both axes only when the direction is clearly diagonal. A difference of (40, 20)
  // changes both speeds, (100, 10) only the horizontal one and (10, 40) only the vertical one.
  if (dy != 0 && dx != 0 && ady < 3 * adx && adx < 4 * ady) {
    steer_toward(e.vx, dx);
    steer_toward(e.vy, dy);
  } else if (adx >= 4 * ady) {
    steer_toward(e.vx, dx);
  } else {
    steer_toward(e.vy, dy);
  }
  e.vx = std::clamp(e.vx, -10, 10);
  e.vy = std::clamp(e.vy, -10, 10);
  move_by(e, e.vx, e.vy);
  // The target itself rises one pixel per step, so the wisp is drawn upward while it circles.
  e.aux2 = clamp32(i64{e.aux2} - 1);
  // The animation loops here, and the end is tested only at the loop. If aux2 began at src_y and
  // frame at 0, 99 steps are too few and the wisp ends on step 110.
  if (e.frame == 11) {
    e.frame = 0;
    return i64{e.src_y} - e.aux2 >= 101;
  }
  return false;
}

bool step_strike_rain(EffectManager& m, CEffect& e) {
  if (after_max(e)) return true;
  const bool detailed = detail_level() != 0;
  // The whole table is scanned on every step, because several rows can share one frame.
  for (int row = 0; row < kStrikeRows; ++row) {
    const StrikeRow& strike = kStrikeTable[static_cast<std::size_t>(row)];
    if (!strike_row_used(row) || strike.frame != e.frame) continue;
    if (strike.needs_detail && !detailed) continue;
    // Drawn only for rows that really fire, so the detail level also changes how many random
    // values are used.
    const int jx = effect_rand() % 6;
    const int jy = effect_rand() % 6;
    // The multiplication comes before the division to keep the whole-number result close: -32 * 70
    // / 100 is -22. With the storm at x 1000 and a jitter of 0 to 5, that strike lands between 973
    // and 978.
    spawn(m, strike.type, 0, 0, i64{e.dst_x} + strike.dx * 70 / 100 - jx,
          i64{e.dst_y} + strike.dy * 70 / 100 - jy);
  }
  return false;
}

bool step_falling_bolt(EffectManager& m, CEffect& e) {
  if (e.frame >= 0 && e.frame <= e.frame_max) {
    // Type 209 slants left, 210 slants right and 211 falls steeply with a slight drift to the
    // left.
    const int shift = e.type == 209 ? -30 : e.type == 210 ? 30 : -10;
    move_by(e, shift, 46);
    // The trail relies on the numbering: 209, 210 and 211 leave 212, 213 and 214. Renumbering one
    // group alone breaks the pairing.
    spawn(m, e.type + 3, e.x, e.y);
    return false;
  }
  if (!after_max(e)) return false;
  // The impact uses the stored destination in pixels, not the bolt's current position, so it hits
  // the intended point whatever path the fall took.
  spawn(m, 218, e.dst_x, e.dst_y, 0, 0, 0, 1);
  spawn(m, 219, i64{e.dst_x} + 12, i64{e.dst_y} + 18, 0, 0, -3, 1);
  if (detail_level() != 0) spawn(m, 215, e.dst_x, e.dst_y);
  spawn(m, 217, e.dst_x, e.dst_y, 0, 0, 0, 1);
  return true;
}

// Storm fronts sweeping toward a tile: trail effects each step, a rumble
// until the last frame. The rumble's range starts 10 tiles out.
bool step_storm_front(EffectManager& m, CEffect& e) {
  // Reaching the tile does not end the front; it stays there and keeps leaving its trail until the
  // last frame.
  step_toward(e, px(e.dst_x), px(e.dst_y), 40);
  switch (e.type) {
    case 192: scatter(m, e, 10, 1, 10, 10, 0); break;
    case 193: scatter(m, e, 66, 1, 10, 10, 0); break;
    case 196:
      scatter(m, e, 80, 1, 15, 15, 0, 1, e.value2);
      scatter(m, e, 80, 1, 10, 10, 0, 0, e.value2);
      break;
    case 198:
      if (e.frame % 2 == 0) scatter(m, e, 68, 1, 15, 15, 0, 1);
      launch_scattered(m, e, 71, 60);
      break;
    case 199: scatter(m, e, 245, 1, 15, 15, 0, 1); break;
    default: break;
  }
  if (at_max(e)) return true;
  // A front 14 tiles away is played as if it were 4 away, and one within 10 tiles gives distance
  // 0.
  sound(2, 1, std::max(0, dst_distance(m, e) - 10), dst_pan(m, e));
  return false;
}

bool step_bolt_stream(EffectManager& m, CEffect& e) {
  step_toward(e, px(e.dst_x), px(e.dst_y), 40);
  const int ox = spread(10);
  const int oy = spread(10);
  // The point goes in as the destination, in pixels, because type 220 places its follow-up at
  // dst_x and dst_y.
  spawn(m, 220, 0, 0, i64{e.x} + ox, i64{e.y} + oy, 0, e.value);
  if (at_max(e)) return true;
  const std::uint32_t now = frame_time(m.game());
  // Unsigned subtraction keeps the gap right when the millisecond counter wraps. The time is
  // stored only when a sound plays, so refused bolts do not extend the silence.
  if (now - statics().bolt_sound_ms >= kBoltSoundGapMs) {
    statics().bolt_sound_ms = now;
    dst_sound(m, e, 1);
  }
  return false;
}

// A random point in the lower middle of the view (in screen pixels).
void spawn_at_random_screen_point(EffectManager& m, int type) {
  // Gives x from 400 to 599 and y from 300 to 449.
  const int x = 400 + effect_rand() % 200;
  const int y = 300 + effect_rand() % 150;
  spawn(m, type, x, y, 0, 0, 0, 1);
}

bool step_screen_burst(EffectManager& m, CEffect& e) {
  // The burst does all its work in one step and ends. If it is already at its last frame, it ends
  // without creating anything.
  if (at_max(e)) return true;
  const i64 sx = e.src_x;
  const i64 sy = e.src_y;
  const int first_x = e.type == 200 ? 40 : e.type == 201 ? 110 : 65;
  spawn(m, 203, sx + first_x, sy + 120);
  spawn(m, 204, sx - 10, sy + 70);
  spawn(m, 205, sx - 10, sy + 75);
  if (e.type != 201) spawn(m, 206, sx - 7, sy + 27);
  // Type 200 starts a 201 and a 202, 201 starts another 202, and 202 starts neither, so the chain
  // stops by itself.
  if (e.type == 200) spawn_at_random_screen_point(m, 201);
  if (e.type != 202) spawn_at_random_screen_point(m, 202);
  return true;
}

bool step_orb(CGame* game, CEffect& e) {
  e.aux1 = clamp32(i64{e.aux1} + 1);
  // aux1 counts steps and aux2 is the number to wait for; until then the orb does not move.
  if (e.aux1 < e.aux2) return false;
  i64 tx = px(e.dst_x);
  i64 ty = px(e.dst_y) - 40;
  // With value 1 the target is read again on each step, so the orb follows the player; otherwise
  // it heads for its fixed tile. Both aim 40 pixels above the tile's top edge.
  if (e.value == 1 && game != nullptr && game->player != nullptr) {
    tx = px(game->player->x);
    ty = px(game->player->y) - 40;
  }
  step_toward(e, tx, ty, 5);
  const i64 dx = i64{e.x} - clamp32(tx);
  const i64 dy = i64{e.y} - clamp32(ty);
  const bool close = dx >= -6 && dx <= 6 && dy >= -6 && dy <= 6;
  // The step limit ends an orb that never catches a moving player. The count includes the initial
  // wait.
  return close || e.aux1 > 900;
}

bool step_lightning_strike(EffectManager& m, CEffect& e) {
  e.aux1 = clamp32(i64{e.aux1} + 1);
  // Holds the strike back until aux2 steps have passed; flash, sound and shake then happen
  // together in this single step.
  if (e.aux1 < e.aux2) return false;
  qm::shared::effects::start_lightning_strike(static_cast<float>(px(e.dst_x)),
                                              static_cast<float>(px(e.dst_y)));
  WeatherFx::instance().flash();
  const int distance = dst_distance(m, e);
  sound(2, 40, distance, dst_pan(m, e));
  // Set directly: the shake request ignores a strength this light. Suppressed
  // effects never shake, as with every other shake.
  CGame* game = m.game();
  if (distance <= 12 && !reduced_motion() && effects_suppressed() == 0 && game != nullptr) {
    game->camera.jitter = 2;
  }
  return true;
}

// The position is worked out afresh from the frame, so no error builds up. It starts 40 pixels
// above the source and sinks onto the destination. From tile (10, 10) to (14, 10) at frame 5 of
// 10, t is 0.5 and the point is (384, 300).
bool step_arc(CEffect& e) {
  // A frame_max of zero counts as finished, which avoids the division and puts the effect on its
  // destination.
  const double t = e.frame_max > 0 ? static_cast<double>(e.frame) / e.frame_max : 1.0;
  const double across = static_cast<double>(i64{e.dst_x} - e.src_x) * t * 32.0;
  const double down = static_cast<double>(i64{e.dst_y} - e.src_y) * t * 32.0;
  const auto to_i64 = [](double v) {
    // Converting a double outside the integer's range is undefined, so it is limited first. The
    // bound lies far beyond i32, which leaves the final cut to clamp32.
    return static_cast<i64>(std::clamp(v, -1e12, 1e12));
  };
  e.x = clamp32(px(e.src_x) + to_i64(across));
  e.y = clamp32(to_i64(static_cast<double>(px(e.src_y)) - (1.0 - t) * 40.0 +
                       static_cast<double>(to_i64(down))));
  return at_max(e);
}

}  // namespace

// These types can be stepped several times within one EffectManager::update. With an interval of
// 20 ms and a lag of 65 ms, the clock moves 21 ms per step and three steps run, leaving a lag of
// 2.
bool is_catch_up_type(int type) {
  return type == 179 || type == 189 || (type >= 209 && type <= 223);
}

// Returning true makes the update release the slot, so a step must not free the effect itself. The
// frame has already been advanced, so an effect created at frame 0 sees 1 on its first step, which
// is why one-time spawns test for 1.
bool run_effect_step(EffectManager& m, CEffect& e) {
  switch (e.type) {
    case 1:
      return step_sparks_once(m, e);
    case 2:
    case 250:
    case 20: case 21: case 22: case 23: case 24: case 25: case 26: case 27: {
      const i64 tx = px(e.dst_x);
      const i64 ty = px(e.dst_y) - 40;
      // Types 20 to 27 cover up to 50 pixels per step, while 2 and 250 cover up to 10.
      step_toward(e, tx, ty, e.type >= 20 && e.type <= 27 ? 50 : 10);
      return has_arrived(e, tx, ty);
    }
    case 5: case 30: case 31: case 252:
      if (e.frame == 1) scatter(m, e, 12, 5, 5, 5, 2);
      if (e.frame == 7) scatter(m, e, 15, 3, 5, 5, 0);
      return after_max(e);
    case 217: case 218: case 219:
      if (e.frame == 1) scatter(m, e, 12, 3, 5, 5, 2, 0, 65);
      if (e.frame == 7) scatter(m, e, 15, 2, 5, 5, 0);
      return after_max(e);
    case 6:
      if (e.frame == 1) scatter(m, e, 9, 5, 5, 5, 2);
      return at_max(e);
    case 7:
      if (e.frame == 1) scatter(m, e, 9, 3, 5, 5, 2);
      return at_max(e);
    case 9: case 11:
      move_by(e, e.vx, e.vy);
      // Gravity is added after the move. A spark with vy -3 moves by -3, -2, -1, 0, 1, 2, 3 and is
      // back at its starting height after seven steps.
      e.vy = clamp32(i64{e.vy} + 1);
      return after_max(e);
    case 12:
      move_by(e, e.vx, e.vy);
      return after_max(e);
    case 10:
      if (e.frame == 1) scatter(m, e, 9, 11, 20, 20, 2);
      return at_max(e);
    case 13:
      // Rises one pixel per step with a random sideways wobble, then stays put for the frames
      // after 14.
      if (e.frame <= 14) move_by(e, effect_rand() % 2 == 0 ? -1 : 1, -1);
      return after_max(e);
    case 16: {
      // The destination is already in pixels here, as launch_scattered supplies it; multiplying by
      // 32 would be wrong.
      step_toward(e, e.dst_x, e.dst_y, 40);
      scatter(m, e, 8, 1, 10, 10, 4);
      if (!has_arrived(e, e.dst_x, e.dst_y)) return false;
      spawn(m, 18, e.dst_x, e.dst_y);
      scatter(m, e, 9, 5, 20, 20, 0);
      return true;
    }
    case 17:
      return step_homing_wisp(e);
    case 34:
      step_toward(e, e.dst_x, e.dst_y, 50);
      scatter(m, e, 33, 1, 15, 15, 4);
      if (!has_arrived(e, e.dst_x, e.dst_y)) return false;
      spawn(m, 33, e.dst_x, e.dst_y);
      return true;
    case 40: case 56:
      if (e.frame == 9) scatter(m, e, 51, 5, 50, 35, 0);
      return after_max(e);
    case 41: case 42: case 43: case 44:
      return step_falling_shard(m, e, 1, 50);
    case 45: case 46:
      return step_falling_shard(m, e, 1, 0);
    case 47: case 48:
      return step_falling_shard(m, e, 4, 50);
    case 49:
      return step_falling_shard(m, e, 4, 72);
    case 60: case 181:
      return step_meteor(m, e);
    case 62: case 212: case 213: case 214:
      // While the frame is negative the effect waits without moving or drawing random values.
      // Afterwards it trembles by -1 to 1 pixel per axis.
      if (e.frame >= 0) {
        const int dx = effect_rand() % 3 - 1;
        const int dy = effect_rand() % 3 - 1;
        move_by(e, dx, dy);
      }
      return after_max(e);
    case 65:
      if (e.frame >= 0) {
        const int dx = effect_rand() % 3 - 1;
        // Rises by 4 or 5 pixels per step.
        const int dy = -4 - effect_rand() % 2;
        move_by(e, dx, dy);
      }
      return after_max(e);
    case 68:
      // Value serves as the distance in the shake request: 1 asks for 2 * 4 * 2 = 16, and 5 or
      // more asks for nothing.
      if (e.frame == 11) request_screen_shake(m.game(), e.value, 2);
      return after_max(e);
    case 71:
      step_toward(e, e.dst_x, e.dst_y, 50);
      scatter(m, e, 48, 1, 15, 15, 0);
      scatter(m, e, 51, 1, 10, 10, 0);
      if (!has_arrived(e, e.dst_x, e.dst_y)) return false;
      // The projectile turns into a falling shard where it stopped, and type 72 follows only when
      // that shard lands.
      spawn(m, 49, e.x, e.y);
      return true;
    case 81:
      // Arrival is not tested; the effect lasts for its frames even after reaching the tile.
      step_toward(e, px(e.dst_x), px(e.dst_y), 10);
      return after_max(e);
    // The last argument is the number of trail sparks per step, and 0 leaves no trail.
    case 100: return step_tile_projectile(m, e, 1);
    case 110: return step_tile_projectile(m, e, 2);
    case 120: case 130: case 161: return step_tile_projectile(m, e, 0);
    case 137: return step_tile_projectile(m, e, 3);
    case 182: {
      const i64 tx = px(e.dst_x);
      const i64 ty = px(e.dst_y);
      step_toward(e, tx, ty, 50);
      scatter(m, e, 8, 1, 10, 10, 4);
      if (has_arrived(e, tx, ty)) return true;
      spawn(m, 35, tx + 22, ty - 15, 0, 0, -7, 1);
      spawn(m, 36, tx - 22, ty - 7, 0, 0, -7, 1);
      spawn(m, 36, tx + 30, ty - 22, 0, 0, -5, 1);
      spawn(m, 36, tx + 12, ty + 22, 0, 0, -3, 1);
      return false;
    }
    case 251: {
      step_toward(e, px(e.dst_x), px(e.dst_y) - 40, 50);
      if (!has_arrived(e, px(e.dst_x), px(e.dst_y) - 40)) {
        const i64 cx = px(e.dst_x);
        const i64 cy = px(e.dst_y);
        spawn(m, 252, cx, cy, 0, 0, 0, 1);
        spawn(m, 252, cx - 30, cy - 15, 0, 0, -7, 1);
        spawn(m, 252, cx - 35, cy - 30, 0, 0, -5, 1);
        spawn(m, 252, cx + 20, cy + 30, 0, 0, -3, 1);
      }
      return true;
    }
    case 143: case 151:
      if (e.frame <= e.frame_max) {
        // Rolls new offsets from -4 to 5 on each step without moving the effect; the impact comes
        // after the last frame.
        e.vx = 5 - effect_rand() % 10;
        e.vy = 5 - effect_rand() % 10;
        return false;
      }
      spawn(m, 10, px(e.dst_x), px(e.dst_y));
      return true;
    case 145:
      cluster(m, e, 40, 40, {0, -10, -6, -3});
      return true;
    case 147:
      // Type 110 reads its destination as a tile, so an offset of 1 aims at a neighbouring tile,
      // not a neighbouring pixel.
      spawn(m, 110, e.src_x, e.src_y, i64{e.dst_x} - 1, i64{e.dst_y} - 1);
      spawn(m, 110, e.src_x, e.src_y, i64{e.dst_x} + 1, i64{e.dst_y} - 1);
      spawn(m, 110, e.src_x, e.src_y, i64{e.dst_x} + 1, i64{e.dst_y} + 1);
      spawn(m, 8, e.x, e.y);
      dst_sound(m, e, 1);
      spawn(m, 7, px(e.dst_x), px(e.dst_y));
      return true;
    case 156:
      if (e.frame <= e.frame_max) {
        // One projectile leaves per step. The destination is passed on unchanged because type 137
        // also expects a tile.
        spawn(m, 137, e.src_x, e.src_y, e.dst_x, e.dst_y);
        dst_sound(m, e, 1);
      }
      return after_max(e);
    case 157:
      spawn(m, 41, px(e.dst_x), px(e.dst_y));
      // The start frame -i makes the shards begin one after another, a step apart. The second loop
      // starts at -11, so its shards overlap the last ones of this loop.
      for (int i = 1; i <= 14; ++i) {
        const int type = 41 + effect_rand() % 3;
        scatter_around_dst(m, e, type, -i, 40, 100, 45, 90);
      }
      for (int i = 11; i <= 16; ++i) {
        const int type = 45 + effect_rand() % 2;
        scatter_around_dst(m, e, type, -i, 40, 100, 45, 90);
      }
      return true;
    case 160:
      if (e.frame <= e.frame_max) {
        launch_scattered(m, e, 16, 50);
        dst_sound(m, e, 1);
      }
      return after_max(e);
    case 163:
      cluster(m, e, 56, 56, {0, -10, -6, -3});
      for (int i = 0; i < 4; ++i) {
        const int ox = spread(50);
        const int oy = spread(35);
        const int frame = delay(10);
        spawn(m, 56, px(e.dst_x) + ox, px(e.dst_y) + oy, 0, 0, frame);
      }
      return true;
    case 164:
      // Works as a timer: type 68 appears only when the frames have run out.
      if (!after_max(e)) return false;
      spawn(m, 68, px(e.dst_x), px(e.dst_y));
      return true;
    case 170:
      // Fires on even frames only, which halves the rate of launches and sounds.
      if (e.frame <= e.frame_max && e.frame % 2 == 0) {
        launch_scattered(m, e, 34, 30);
        dst_sound(m, e, 1);
      }
      return after_max(e);
    case 172:
      spawn(m, 44, px(e.dst_x), px(e.dst_y));
      // These eight wait at most two steps and form the opening burst; the loop after them adds
      // one shard per step.
      for (int i = 0; i < 8; ++i) {
        const int ox = effect_rand() % 110;
        const int oy = effect_rand() % 100;
        const int frame = delay(3);
        spawn(m, 44, px(e.dst_x) - 45 + ox, px(e.dst_y) - 50 + oy, 0, 0, frame);
      }
      for (int i = 1; i <= 16; ++i) scatter_around_dst(m, e, 44, -i, 45, 110, 50, 100);
      for (int i = 11; i <= 18; ++i) {
        const int type = 45 + effect_rand() % 2;
        scatter_around_dst(m, e, type, -i, 40, 100, 45, 90);
      }
      return true;
    case 174:
      if (e.frame <= e.frame_max) {
        // Picks one of the nine tiles in the 3 by 3 block around the destination.
        const int ox = effect_rand() % 3;
        const int oy = effect_rand() % 3;
        spawn(m, 151, e.src_x, e.src_y, i64{e.dst_x} - 1 + ox, i64{e.dst_y} - 1 + oy);
        dst_sound(m, e, 1);
      }
      return after_max(e);
    case 179:
      return step_bolt_stream(m, e);
    case 189:
      return step_strike_rain(m, e);
    case 191: case 197:
      if (e.frame <= e.frame_max) {
        launch_scattered(m, e, 71, 60);
        dst_sound(m, e, 1);
      }
      return after_max(e);
    case 192: case 193: case 196: case 198: case 199:
      return step_storm_front(m, e);
    case 200: case 201: case 202:
      return step_screen_burst(m, e);
    case 209: case 210: case 211:
      return step_falling_bolt(m, e);
    case 215:
      if (e.frame >= 0 && e.frame <= e.frame_max) {
        // Climbs 20 pixels per step and leaves a type 216 at the new height.
        move_by(e, 0, -20);
        spawn(m, 216, e.x, e.y);
      }
      return after_max(e);
    case 220:
      if (!after_max(e)) return false;
      spawn(m, 221, e.dst_x, e.dst_y, 0, 0, 0, 1);
      return true;
    case 221:
      if (e.frame == 1) scatter(m, e, 9, 5, 20, 20, 2, 1);
      return at_max(e);
    case 222: case 223:
      return step_arc(e);
    case 253:
      return step_orb(m.game(), e);
    case 254:
      // Lifetime is counted in aux1, so the effect lasts 125 steps from zero whatever its
      // frame_max is.
      e.aux1 = clamp32(i64{e.aux1} + 1);
      return e.aux1 >= 125;
    case 255:
      return step_lightning_strike(m, e);
    default:
      // Every other type only animates and ends after its last frame; that
      // includes the types with no step of their own, which would otherwise
      // hold their slot until the next map.
      return after_max(e);
  }
}

}  // namespace qm::effects

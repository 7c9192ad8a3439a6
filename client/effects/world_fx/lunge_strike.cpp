// Strikes are rare and their entries short-lived, so both lists are small
// vectors compacted in place every frame and at every strike.
#include "client/effects/world_fx/lunge_strike.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"

namespace qm::client::lunge_fx {
namespace {

constexpr std::int16_t kFirstPlayerType = 1;
constexpr std::int16_t kLastPlayerType = 6;
constexpr std::uint8_t kDyingAction = 10;
// Attack animations whose start the afterimages are moved back to.
constexpr std::uint8_t kAttackAction = 3;
constexpr std::uint8_t kSecondAttackAction = 8;
// A strike reported later than this after its animation began starts now.
constexpr std::int32_t kLatestMoveBackMs = 300;
constexpr float kSteepRatio = 3.0f;
constexpr float kFlatRatio = 0.3333f;
constexpr float kFlashPeak = 0.6f;
constexpr std::uint32_t kAdditive = 1;
// Indexed by direction minus one: 1 is up (0, -1), 3 right, 5 down, 7 left. direction_of() turns
// each pair back into the same number, so both must keep this numbering.
constexpr int kFacingDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kFacingDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// The server decides how often strikes come: past what a crowded fight
// throws within an afterimage's life, the oldest entries go first.
constexpr std::size_t kMaxEntries = kMaxLungeEntries;

// New entries go to the back in both lists, so the front is the one added longest ago and the one
// dropped at the cap.
std::vector<Afterimage> g_afterimages;
std::vector<Struck> g_struck;

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  g_afterimages.clear();
  g_struck.clear();
});

// Clock values are taken modulo 2^32, so differences wrap instead of overflowing.
std::int32_t since(std::int32_t now, std::int32_t start) {
  // Start -6 and now 4 give 10, also when the clock passed its 32-bit end in between. A start
  // still to come gives a negative result, which callers treat as not begun.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                   static_cast<std::uint32_t>(start));
}

std::int32_t later(std::int32_t start, std::int32_t ms) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(start) +
                                   static_cast<std::uint32_t>(ms));
}

std::int32_t clock_now() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

bool is_player_cell(const MapCell* cell) {
  return cell != nullptr && cell->object_id != 0 && cell->object_type >= kFirstPlayerType &&
         cell->object_type <= kLastPlayerType;
}

// The strike belongs to the attack animation already on screen: its
// afterimages start with it, unless the notice came too late for that.
std::int32_t strike_start(const MapCell& striker, std::int32_t now) {
  const AnimationState& anim = striker.animation;
  // Without a running attack animation there is nothing to line up with, so the strike starts now.
  if ((anim.action != kAttackAction && anim.action != kSecondAttackAction) || anim.finished != 0 ||
      anim.last_step_ms == 0) {
    return now;
  }
  // Negative delays and frames from the map cell count as 0, which keeps the elapsed time from
  // being pulled below zero by them.
  const std::int32_t delay = std::max<std::int32_t>(anim.frame_ms, 0);
  const std::int32_t frame = std::max<std::int32_t>(anim.frame, 0);
  const std::int32_t since_frame = since(now, static_cast<std::int32_t>(anim.last_step_ms));
  // Whole frames shown so far plus the part of the current one, capped at one delay in case the
  // frame has been held longer. Frame 2 at 80 ms, 30 ms after its last step, gives 160 + 30 = 190.
  const std::int32_t elapsed = delay * frame + std::min(delay, since_frame);
  // Here since() serves as a wrapping subtraction: 190 elapsed starts the strike at now - 190,
  // while 301 is too late and starts it now.
  return elapsed <= kLatestMoveBackMs ? since(now, elapsed) : now;
}

// Unlike the striker, a struck object may have any type but 0. The id comparison keeps the striker
// from being hit by its own strike if it also stands in a neighbouring cell.
bool struck_neighbour(const MapCell* cell, std::uint16_t striker) {
  return cell != nullptr && cell->object_type != 0 && cell->object_id != 0 &&
         cell->object_id != striker && cell->animation.action != kDyingAction;
}

}  // namespace

// Sorts the step by the ratio dx / dy into eight sectors. (4, 1) has ratio 4 and is plain right,
// 3; (2, 1) has ratio 2 and is the diagonal 4; (1, 4) has ratio 0.25 and is down, 5. A step of (0,
// 0) answers 1.
std::int32_t direction_of(int dx, int dy) {
  if (dx == 0) return dy > 0 ? 5 : 1;
  if (dy == 0) return dx < 0 ? 7 : 3;
  // The two tests above return for a zero dx or dy, so this cannot divide by zero.
  const float f = static_cast<float>(dx) / static_cast<float>(dy);
  if (std::fabs(f) <= kFlatRatio) return dy < 0 ? 1 : 5;
  if (f > kFlatRatio && f <= kSteepRatio) return dx < 0 ? 8 : 4;
  if (f >= -kSteepRatio && f < -kFlatRatio) return dx < 0 ? 6 : 2;
  return dx < 0 ? 7 : 3;
}

void add_afterimage(std::uint16_t striker, int dx, int dy, std::int32_t start_ms) {
  const float length = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
  Afterimage image;
  image.object_id = striker;
  image.direction = direction_of(dx, dy);
  // A step of (0, 0) has no direction to normalise, so nx and ny keep their defaults.
  if (length > 0.0f) {
    image.nx = static_cast<float>(dx) / length;
    image.ny = static_cast<float>(dy) / length;
  }
  image.start_ms = start_ms;
  if (g_afterimages.size() >= kMaxEntries) g_afterimages.erase(g_afterimages.begin());
  g_afterimages.push_back(image);
}

// Gives one afterimage and one delayed flash for each struck object on the eight tiles around the
// striker. Positions without a player on them start nothing.
void on_strike(CGame& game, int tile_x, int tile_y) {
  CMapData* map = game.map_data.get();
  if (map == nullptr) return;
  const MapCell* striker = map->cell_at(tile_x, tile_y);
  if (!is_player_cell(striker)) return;
  const std::int32_t now = clock_now();
  // Runs before entries are added, so spent ones do not take up room under the cap and push out
  // live ones.
  prune(now);
  // Worked out once, so all images and flashes of this strike run in step.
  const std::int32_t start = strike_start(*striker, now);
  bool struck_any = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      const MapCell* near = map->cell_at(tile_x + dx, tile_y + dy);
      if (!struck_neighbour(near, striker->object_id)) continue;
      add_afterimage(striker->object_id, dx, dy, start);
      if (g_struck.size() >= kMaxEntries) g_struck.erase(g_struck.begin());
      // The delay counts from the start of the strike, which may lie in the past, so the flash
      // keeps its place in the attack animation even when the notice came late.
      g_struck.push_back({near->object_id, later(start, kStruckDelayMs)});
      struck_any = true;
    }
  }
  const int facing = striker->animation.direction;
  // A miss still shows one image, along the way the striker faces. The range check guards the
  // table lookup: a facing of 0 or 9 would index outside the eight entries, so it adds none.
  if (!struck_any && facing >= 1 && facing <= 8) {
    add_afterimage(striker->object_id, kFacingDx[facing - 1], kFacingDy[facing - 1], start);
  }
}

// Entries that start after `now_ms` have a negative age and are kept.
void prune(std::int32_t now_ms) {
  std::erase_if(g_afterimages,
                [&](const Afterimage& a) { return since(now_ms, a.start_ms) >= kAfterimageLifeMs; });
  std::erase_if(g_struck,
                [&](const Struck& s) { return since(now_ms, s.start_ms) >= kStruckFlashMs; });
}

// Also true for entries not yet begun, or ended since the last prune(), so it only tells whether
// looking further is worthwhile.
bool any() { return !g_afterimages.empty() || !g_struck.empty(); }

// The live list: on_strike(), add_afterimage() and prune() may invalidate iterators into it, so
// none of them may run while a caller walks it.
const std::vector<Afterimage>& afterimages() { return g_afterimages; }

const std::vector<Struck>& struck() { return g_struck; }

float struck_flash(std::int32_t object_id, std::int32_t now_ms) {
  float best = 0.0f;
  for (const Struck& s : g_struck) {
    if (s.object_id != object_id) continue;
    const std::int32_t d = since(now_ms, s.start_ms);
    if (d < 0 || d >= kStruckFlashMs) continue;
    // Falls in a line from 0.6 to 0; halfway through the flash it is 0.3.
    const float strength =
        (1.0f - static_cast<float>(d) / static_cast<float>(kStruckFlashMs)) * kFlashPeak;
    // Several hits on one object show the strongest flash, not their sum, so the result stays
    // within 0.6.
    best = std::max(best, strength);
  }
  return best;
}

// Strength goes into alpha alone; the colour stays full white, so a weaker flash is a fainter one
// and not a greyer one.
qm::shared::sprite::SpriteDrawParams flash_params(float strength) {
  qm::shared::sprite::SpriteDrawParams p;
  p.alpha = std::clamp(strength, 0.0f, 1.0f);
  p.tint = true;
  p.tint_r = 255;
  p.tint_g = 255;
  p.tint_b = 255;
  p.blend_mode = kAdditive;
  p.flat_color = true;
  p.dissolve = -1.0f;
  return p;
}

}  // namespace qm::client::lunge_fx

// The invasion HUD's memory across server updates: groups are merged by
// (type, boss), a drop in a group's count stamps a kill for the pop, and a
// group the server stops sending stays as finished until the wave changes.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_state.h"

namespace {

// The clock and the tracked state sit in one struct so that a static reset can replace both in a
// single assignment.
struct Module {
  InvasionHudState state;
  bool clock_started = false;
  std::int64_t clock_origin = 0;
};

Module& module() {
  static Module m;
  return m;
}

// This reset replaces the whole Module, so it also clears `collapsed` and restarts the clock, both
// of which reset_invasion_hud leaves alone.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { module() = Module{}; });

// Adds in 64 bits and clamps to the 32-bit range: 2147483647 + 1 stays 2147483647 instead of
// overflowing.
std::int32_t clamped_sum(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool same_key(const InvasionGroup& g, std::int16_t type, std::uint8_t boss) {
  return g.npc_type == type && g.boss == boss;
}

// Boss groups first, then groups with monsters left before finished ones.
int sort_rank(const InvasionGroup& g) { return (g.boss != 0 ? 0 : 2) + (g.left > 0 ? 0 : 1); }

}  // namespace

InvasionHudState& invasion_hud_state() { return module().state; }

// The first call sets the origin and returns 0. A clock reading below the origin is held at 0, as
// the unsigned cast would turn it into a huge time.
std::uint64_t invasion_hud_clock_ms() {
  Module& m = module();
  const std::int64_t now = qm::shared::get_time_ms();
  if (!m.clock_started) {
    m.clock_started = true;
    m.clock_origin = now;
  }
  return static_cast<std::uint64_t>(std::max<std::int64_t>(now - m.clock_origin, 0));
}

void reset_invasion_hud() {
  InvasionHudState& s = module().state;
  s.stamp = 0;
  s.wave = -1;
  s.wave_change_time = 0;
  s.max_left = 0;
  s.groups.clear();
  s.boss_fraction = 1.0f;
  s.face_hits.clear();
  s.boss_shown = false;
  s.panel_rect = {};
  s.header_rect = {};
}

bool invasion_boss_bar_hidden() { return module().state.boss_shown; }

void update_invasion_tracking(const InvasionView& view, std::uint64_t now) {
  InvasionHudState& s = module().state;
  // An unchanged stamp and wave leave everything as it is, so calling this again with the same
  // server state is harmless to the kill times.
  if (view.stamp == s.stamp && view.wave == s.wave) return;
  if (view.wave != s.wave) {
    // The old wave's groups must go before the merge, or the pass over unlisted groups below would
    // carry them into the new wave as finished.
    s.groups.clear();
    s.boss_fraction = 1.0f;
    s.wave = view.wave;
    s.wave_change_time = now;
  }
  s.stamp = view.stamp;
  s.max_left = view.wave_total >= 1 ? view.wave_total : std::max(s.max_left, view.monsters_left);

  std::vector<InvasionGroup> merged;
  merged.reserve(kInvasionGroupsTracked);
  for (const InvasionViewGroup& g : view.groups) {
    // Entries with the same key are added up: 3 of 5 and 2 of 5 become 5 of 10. At the cap new
    // keys are dropped, but known keys still add up.
    auto it = std::find_if(merged.begin(), merged.end(),
                           [&](const InvasionGroup& m) { return same_key(m, g.npc_type, g.boss); });
    if (it != merged.end()) {
      it->left = clamped_sum(it->left, g.left);
      it->total = clamped_sum(it->total, g.total);
    } else if (merged.size() < kInvasionGroupsTracked) {
      InvasionGroup added;
      added.npc_type = g.npc_type;
      added.left = g.left;
      added.total = g.total;
      added.boss = g.boss;
      merged.push_back(added);
    }
  }
  for (InvasionGroup& g : merged) {
    auto old = std::find_if(s.groups.begin(), s.groups.end(), [&](const InvasionGroup& o) {
      return same_key(o, g.npc_type, g.boss);
    });
    if (old != s.groups.end()) {
      // Only a drop stamps a new kill: 5 to 3 gives `now`, while 3 to 3 or 3 to 6 keeps the old
      // time.
      g.kill_time = g.left < old->left ? now : old->kill_time;
      // A list without totals keeps the one known before: 8 left with total 0 is stored as 8 of 8,
      // and a later 5 left becomes 5 of 8.
      if (g.total < 1) g.total = old->total;
    }
    g.total = std::max(g.total, g.left);
  }
  // A group the server no longer lists was wiped out since the last update.
  for (const InvasionGroup& old : s.groups) {
    const bool listed = std::any_of(merged.begin(), merged.end(), [&](const InvasionGroup& g) {
      return same_key(g, old.npc_type, old.boss);
    });
    if (listed) continue;
    InvasionGroup gone = old;
    gone.left = 0;
    // A group that was already finished keeps its time, so later updates don't make it pop again.
    gone.kill_time = old.left > 0 ? now : old.kill_time;
    merged.push_back(gone);
  }
  std::stable_sort(
      merged.begin(), merged.end(),
      [](const InvasionGroup& a, const InvasionGroup& b) { return sort_rank(a) < sort_rank(b); });
  // Over the cap, finished groups give way first, the last listed first.
  for (auto it = merged.end(); merged.size() > kInvasionGroupsTracked && it != merged.begin();) {
    // Stepping back first suits both cases: erase returns the position after the removed group,
    // and the next step lands on the one before it.
    --it;
    if (it->left <= 0) it = merged.erase(it);
  }
  if (merged.size() > kInvasionGroupsTracked) merged.resize(kInvasionGroupsTracked);
  s.groups = std::move(merged);
}

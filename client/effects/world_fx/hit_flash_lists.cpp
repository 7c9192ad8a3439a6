// Hit flashes are few and short-lived, so each list is a small vector that
// drops an object's spent entries whenever another is added.
#include "client/effects/world_fx/hit_flash_lists.h"

#include <algorithm>
#include <array>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"

namespace qm::client::hit_flash {
namespace {

// Holds no duration of its own: the list an entry sits in decides how long it lasts.
struct Entry {
  std::uint16_t object_id = 0;
  std::uint32_t start_ms = 0;
};

// Indexed by list number. The 260 of list 1 is repeated as the divisor in envelope(), so the two
// have to change together or the fade is cut short or ends early.
constexpr std::array<std::uint32_t, kListCount> kLifetimeMs{90, 260, 1300};

std::array<std::vector<Entry>, kListCount> g_lists;
bool g_clock_latched = false;
std::int64_t g_clock_origin = 0;

bool valid_list(int list) { return list >= 0 && list < kListCount; }

// Age 130 in list 1 gives 0.6 * (1 - 0.5) = 0.3. Lists 0 and 2 give 0 at every age, although their
// entries are stored and counted by any().
float envelope(int list, std::uint32_t age) {
  if (age >= kLifetimeMs[static_cast<std::size_t>(list)]) return 0.0f;
  const float a = static_cast<float>(age);
  switch (list) {
    case 1:
      return 0.6f * (1.0f - a / 260.0f);
    default:
      return 0.0f;
  }
}

// Unlike clear(), this also lets go of the clock origin. Entries have to go with it, since their
// stamps count from the old origin.
void reset_all() {
  for (auto& list : g_lists) list.clear();
  g_clock_latched = false;
  g_clock_origin = 0;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_all);

}  // namespace

std::uint32_t clock_ms() {
  const std::int64_t now = qm::shared::get_time_ms();
  if (!g_clock_latched) {
    g_clock_latched = true;
    g_clock_origin = now;
  }
  // The first call returns 0. Only the low 32 bits are kept, so the value wraps after about 49
  // days; add() and intensity() therefore compare times by signed difference.
  return static_cast<std::uint32_t>(now - g_clock_origin);
}

void add(int list, std::uint16_t object_id, std::uint32_t start_ms) {
  if (!valid_list(list)) return;
  std::vector<Entry>& entries = g_lists[static_cast<std::size_t>(list)];
  const std::uint32_t life = kLifetimeMs[static_cast<std::size_t>(list)];
  // An entry may start after the new one (a flash due later); only those
  // that ended before it are spent.
  std::erase_if(entries, [&](const Entry& e) {
    // With a life of 260 and a new start of 1000, an entry from 740 goes and one from 741 stays.
    // The object is not compared, so other objects' spent entries go too.
    return static_cast<std::int32_t>(start_ms - e.start_ms) >= static_cast<std::int32_t>(life);
  });
  entries.push_back({object_id, start_ms});
}

// Spent entries count until the next add() or clear(), so true does not promise a visible flash.
bool any(int list) { return valid_list(list) && !g_lists[static_cast<std::size_t>(list)].empty(); }

float intensity(int list, std::uint16_t object_id, std::uint32_t t) {
  if (!valid_list(list)) return 0.0f;
  float best = 0.0f;
  for (const Entry& e : g_lists[static_cast<std::size_t>(list)]) {
    if (e.object_id != object_id) continue;
    // A flash stamped after t has not begun.
    if (static_cast<std::int32_t>(t - e.start_ms) < 0) continue;
    // Overlapping flashes take the strongest value and do not add up.
    best = std::max(best, envelope(list, t - e.start_ms));
  }
  return best;
}

qm::shared::sprite::SpriteDrawParams params(int, float intensity) {
  qm::shared::sprite::SpriteDrawParams p;
  p.flat_color = true;
  p.tint = true;
  p.tint_r = 255;
  p.tint_g = 255;
  p.tint_b = 255;
  p.alpha = std::clamp(intensity, 0.0f, 1.0f);
  return p;
}

void clear() {
  for (auto& list : g_lists) list.clear();
}

}  // namespace qm::client::hit_flash

namespace qm::client::hd_spell_flash {
namespace {

Source g_source;
std::function<bool()> g_active;

void reset_source() {
  g_source = nullptr;
  g_active = nullptr;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_source);

}  // namespace

bool any() { return g_source && (!g_active || g_active()); }

bool params(std::uint16_t object_id, std::uint32_t ms, qm::shared::sprite::SpriteDrawParams& out) {
  // Testing the source first matters: calling an empty std::function throws. Without a source
  // `out` stays untouched.
  return g_source && g_source(object_id, ms, out);
}

void set_source(Source source, std::function<bool()> active) {
  // Both are replaced together, so an earlier `active` cannot gate the new source.
  g_source = std::move(source);
  g_active = std::move(active);
}

}  // namespace qm::client::hd_spell_flash

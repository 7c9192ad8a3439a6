// The finished-picture pool of mounted characters, shared by look-alikes and
// sized to the riders drawn, its statistics and the mount death times.
#include "client/windows/mounts/mount_composition_cache.h"

#include <algorithm>
#include <utility>

#include "client/base/logger.h"
#include "client/world/render/entity_render_state.h"

namespace qm::mounts {

namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::size_t kEntriesTier2 = 160;
constexpr std::size_t kEntriesTier1 = 96;
constexpr std::size_t kEntriesTier0 = 48;

// Feeds values byte by byte, so the order of the calls is part of the result.
class Fnv {
 public:
  explicit Fnv(std::uint64_t start) : hash_(start) {}
  void byte(std::uint8_t b) { hash_ = (hash_ ^ b) * kFnvPrime; }
  template <typename T>
  void value(T v) {
    // Only sizeof(T) bytes are fed, so the width of a field matters too: a 16-bit 0x0102 feeds 02
    // and then 01.
    auto bits = static_cast<std::uint64_t>(v);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      byte(static_cast<std::uint8_t>(bits & 0xFF));
      bits >>= 8;
    }
  }
  template <typename T, std::size_t N>
  void values(const std::array<T, N>& list) {
    for (const T& v : list) value(v);
  }
  std::uint64_t hash() const { return hash_; }

 private:
  std::uint64_t hash_;
};

std::uint64_t texels_of(const CompositionTexture* texture) {
  return texture == nullptr ? 0 : std::uint64_t{texture->width()} * texture->height();
}

// Rounds up to whole grow steps before scaling: 33 logical pixels at canvas scale 2 become 64 and
// then 128 texels.
unsigned grown(int logical, int canvas_scale) {
  const int step = MountCompositionCache::kGrowStep;
  const int rounded = (std::max(logical, 1) + step - 1) / step * step;
  return static_cast<unsigned>(rounded * std::max(canvas_scale, 1));
}

}  // namespace

std::int32_t composition_flags(bool translucent, bool second) {
  return (second ? 2 : 0) + (translucent ? 1 : 0);
}

// The pool's key holds this hash and not the look itself. A field that changes the picture must
// therefore be fed here, or riders differing only in it would share one picture.
std::uint64_t appearance_hash(const CEntityRenderState& s) {
  Fnv h(static_cast<std::uint16_t>(s.owner_type));
  h.value(static_cast<std::uint16_t>(s.npc_table_id));
  h.value(s.underwear_style);
  h.value(s.hair_colour);
  h.value(s.hair_style);
  h.value(s.combat_mode);
  h.value(s.right_glow_kind);
  h.value(s.left_glow_kind);
  h.value(s.hide_body_item);
  h.value(s.boots_under_leggings);
  h.values(s.colours);
  h.value(s.kind_a);
  h.value(s.kind_b);
  for (const EquipmentPair& pair : s.equipment) {
    h.value(static_cast<std::uint16_t>(pair.item_id));
    h.value(static_cast<std::uint16_t>(pair.appearance));
  }
  h.value(s.custom_cape_key);
  h.value(s.invisible);
  h.value(s.berserk);
  h.value(s.frozen);
  h.value(s.ground_circle);
  h.value(s.marker);
  h.value(s.sparkle);
  h.value(s.status_icons_a);
  h.value(s.status_icons_b);
  h.value(s.quest_marker);
  h.value(s.petrified);
  h.value(s.ghost_form);
  h.value(s.side);
  h.value(s.hero_aura);
  h.value(s.right_aura_colour);
  h.values(s.companions);
  return h.hash();
}

// Must use no field that operator== ignores, or equal keys could land in different buckets and
// never be found.
std::size_t CompositionKeyHash::operator()(const CompositionKey& k) const {
  Fnv h(0xcbf29ce484222325ull);
  h.value(k.direction);
  h.value(k.state);
  h.value(k.frame);
  h.value(k.rider_phase);
  h.value(k.attack_step);
  h.value(k.flags);
  h.value(k.canvas_scale);
  h.value(k.appearance);
  h.value(k.pose_motion);
  return static_cast<std::size_t>(h.hash());
}

std::string mount_cache_report_line(std::uint32_t built, std::uint32_t reused) {
  const std::uint64_t total = std::uint64_t{built} + reused;
  // Whole percent, rounded down: 3 built and 1 reused give 25. The total is 64-bit so that the sum
  // cannot overflow.
  const std::uint64_t percent = total == 0 ? 0 : std::uint64_t{reused} * 100 / total;
  return "[mount] cache: " + std::to_string(built) + " armadas, " + std::to_string(reused) +
         " guardadas en 30 s (" + std::to_string(percent) + " % de aciertos)";
}

void MountCacheStats::report_if_due(std::int64_t now_ms) {
  if (!started_) {
    started_ = true;
    last_report_ms_ = now_ms;
    return;
  }
  if (now_ms - last_report_ms_ < kReportMs) return;
  if (built_ + reused_ > 0 && qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log, mount_cache_report_line(built_, reused_));
  }
  // The counts start anew even when nothing was logged, so a line never covers more than its own
  // period.
  built_ = 0;
  reused_ = 0;
  last_report_ms_ = now_ms;
}

std::size_t MountCompositionCache::size_for_tier(int gpu_memory_tier) {
  if (gpu_memory_tier >= 2) return kEntriesTier2;
  if (gpu_memory_tier == 1) return kEntriesTier1;
  return kEntriesTier0;
}

MountCompositionCache::MountCompositionCache(int gpu_memory_tier,
                                             CompositionTextureFactory factory)
    : least_(size_for_tier(gpu_memory_tier)), factory_(std::move(factory)) {
  entries_.reserve(least_);
  for (std::size_t i = 0; i < least_; ++i) entries_.push_back(std::make_unique<CompositionEntry>());
}

// Call it before finding or storing in a drawing: use times, the in-use test and the idle test all
// read the clock set here. The release may destroy entries, so a pointer from find_composition or
// store_composition must not be kept across this call.
void MountCompositionCache::note_time(std::int64_t now_ms) {
  now_ms_ = now_ms;
  stats_.report_if_due(now_ms);
  if (!clock_started_) {
    clock_started_ = true;
    last_release_ms_ = now_ms;
    return;
  }
  if (now_ms - last_release_ms_ < kIdleMs) return;
  release_idle();
  last_release_ms_ = now_ms;
}

// Several entries can share a key, so the search goes on past one whose HD choices no longer hold.
// Such an entry stays in the pool, since it may fit another phase.
CompositionEntry* MountCompositionCache::find_composition(const CompositionKey& key,
                                                          float hd_phase) {
  const auto [first, last] = by_key_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    CompositionEntry& e = *entries_[it->second];
    if (!e.valid || !e.texture) continue;
    if (!qm::shared::sprite::hd_capture_still_valid(e.choices, hd_phase)) continue;
    e.stamp = ++next_stamp_;
    e.used_ms = now_ms_;
    stats_.note_reused();
    return &e;
  }
  return nullptr;
}

// Erases only this entry's own mapping, as others may sit under the same key. It looks the entry
// up by its stored key, so it must run before that key is overwritten.
void MountCompositionCache::forget_key(std::size_t index) {
  const auto [first, last] = by_key_.equal_range(entries_[index]->key);
  for (auto it = first; it != last; ++it) {
    if (it->second == index) {
      by_key_.erase(it);
      return;
    }
  }
}

// An empty entry first; else the least recently used picture, unless it is
// still being drawn and the pool may grow past it.
std::size_t MountCompositionCache::victim_for(unsigned need_w, unsigned need_h) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t empty = kNone;
  std::size_t oldest = kNone;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const CompositionEntry& e = *entries_[i];
    // One pass keeps two candidates, the lowest stamp among empty entries and among valid ones; on
    // equal stamps the first index wins.
    std::size_t& best = e.valid ? oldest : empty;
    if (best == kNone || e.stamp < entries_[best]->stamp) best = i;
  }
  if (empty != kNone) return empty;
  // Stamp and use time are set together, so if even the oldest stamp is still in use, the others
  // are too while the clock runs forward.
  const bool in_use = now_ms_ - entries_[oldest]->used_ms < kInUseMs;
  // The whole picture is counted as extra, because a new entry starts without a texture.
  const bool room = entries_.size() < kMostEntries &&
                    texels_ + std::uint64_t{need_w} * need_h <= kMostTexels;
  if (!in_use || !room) return oldest;
  // Growing the vector moves only the owning pointers, so entries already handed out stay where
  // they are.
  entries_.push_back(std::make_unique<CompositionEntry>());
  // A fresh entry left at time 0 would look idle to release_idle.
  entries_.back()->used_ms = now_ms_;
  return entries_.size() - 1;
}

CompositionEntry* MountCompositionCache::store_composition(
    const CompositionKey& key, const IntRect& rect,
    std::vector<qm::shared::sprite::HdRectChoice> choices) {
  if (rect.empty() || entries_.empty()) return nullptr;
  const unsigned need_w = grown(rect.width, key.canvas_scale);
  const unsigned need_h = grown(rect.height, key.canvas_scale);
  const std::size_t index = victim_for(need_w, need_h);
  CompositionEntry* victim = entries_[index].get();
  if (victim->valid) forget_key(index);
  // Cleared before anything can fail, so that an early return leaves an entry that is neither
  // valid nor mapped and is picked first next time.
  victim->valid = false;
  if (!victim->texture && factory_) victim->texture = factory_();
  if (!victim->texture) return nullptr;
  const unsigned have_w = victim->texture->width();
  const unsigned have_h = victim->texture->height();
  // Each side grows on its own: a 64 x 128 texture that needs 96 x 64 becomes 96 x 128. The old
  // size leaves the total before recreate changes it; on failure the texture is dropped and the
  // total stays reduced. A texture new from the factory has not been counted, so it must report no
  // size yet.
  if (have_w < need_w || have_h < need_h) {
    texels_ -= texels_of(victim->texture.get());
    if (!victim->texture->recreate(std::max(have_w, need_w), std::max(have_h, need_h))) {
      victim->texture.reset();
      return nullptr;
    }
    texels_ += texels_of(victim->texture.get());
  }
  victim->key = key;
  victim->rect = rect;
  victim->choices = std::move(choices);
  victim->valid = true;
  victim->stamp = ++next_stamp_;
  victim->used_ms = now_ms_;
  by_key_.emplace(key, index);
  return victim;
}

// Entries above the tier's size that nothing drew for kIdleMs give their
// textures back; the pool never drops below the tier's size.
void MountCompositionCache::release_idle() {
  // Limits how many entries may go: with 100 entries and a least size of 96, at most 4 are
  // released, taken in pool order rather than by age. The comparison also keeps the unsigned
  // difference from wrapping.
  std::size_t spare = entries_.size() > least_ ? entries_.size() - least_ : 0;
  if (spare == 0) return;
  std::vector<std::unique_ptr<CompositionEntry>> kept;
  kept.reserve(entries_.size());
  for (auto& e : entries_) {
    if (spare > 0 && now_ms_ - e->used_ms >= kIdleMs) {
      texels_ -= texels_of(e->texture.get());
      --spare;
      continue;
    }
    kept.push_back(std::move(e));
  }
  entries_ = std::move(kept);
  // Removing entries shifts the indices after them, so the whole map is rebuilt from the valid
  // ones.
  by_key_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->valid) by_key_.emplace(entries_[i]->key, i);
  }
}

// None of these conditions has a field in CompositionKey; a picture made under one of them would
// be found again for a plain drawing.
bool composition_cacheable(const CacheConditions& c) {
  return !c.capturing && c.summon_progress < 0.0f && !c.aura && c.world_effects && !c.dump &&
         !c.any_effect && c.opacity >= 1.0f;
}

bool mount_world_effects(bool world, float scale) { return world && scale == 1.0f; }

// The recorded start takes precedence over already_dead, so a mount seen dying finishes its
// animation. The record lasts until forget or eviction; an object that dies again without forget
// would continue from its old start.
int MountDeathTimes::frame(std::uint16_t object, bool already_dead, std::int64_t now_ms,
                           int frame_count, int dead_frame_ms) {
  const int last = std::max(frame_count, 1) - 1;
  auto it = times_.find(object);
  if (it == times_.end()) {
    if (already_dead) return last;
    // Dropping only the oldest keeps every other dying mount's animation
    // where it is.
    if (times_.size() >= kMostEntries) {
      auto oldest = std::min_element(times_.begin(), times_.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      });
      times_.erase(oldest);
    }
    it = times_.emplace(object, now_ms).first;
  }
  const std::int64_t elapsed = std::max<std::int64_t>(now_ms - it->second, 0);
  // With 8 frames of 100 ms, 250 ms shows frame 2 and 900 ms stays on the last, 7. A clock that
  // went back counts as 0 elapsed.
  const std::int64_t frame = elapsed / std::max(dead_frame_ms, 1);
  return static_cast<int>(std::min<std::int64_t>(frame, last));
}

}  // namespace qm::mounts

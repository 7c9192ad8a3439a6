// The pool of finished rider-on-mount pictures, keyed by everything that
// changes one (never by who is drawn, so look-alikes share), sized to what is
// drawn, with its reuse statistics, whether a drawing may use it at all, and
// the times at which mounts began to die. No drawing here: the pictures live
// behind CompositionTexture, which the drawing side implements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/windows/mounts/rider_geometry.h"

struct CEntityRenderState;

namespace qm::mounts {

struct CompositionKey {
  std::int32_t direction = 1;
  std::int32_t state = 0;
  std::int32_t frame = 0;
  std::int32_t rider_phase = 0;   // 0 with a pose row
  std::int32_t attack_step = -1;  // the motion frame with a pose row, else -1
  std::int32_t flags = 0;         // composition_flags
  std::int32_t canvas_scale = 1;
  std::uint64_t appearance = 0;   // appearance_hash
  // The motion of an attack pose, 0 without: a cast, a strike and a strike on
  // the move can meet on one mount frame and step, yet the rider's torso comes
  // from that motion's own sheets.
  std::int32_t pose_motion = 0;
  bool operator==(const CompositionKey&) const = default;
};
struct CompositionKeyHash {
  std::size_t operator()(const CompositionKey& key) const;
};

// second flag x 2 + translucent flag.
std::int32_t composition_flags(bool translucent, bool second);

// FNV-1a over the look of a character, starting from its owner type: every
// field from npc_table_id to companions, each in a fixed order and
// little-endian, never the struct's padding. Equal looks give equal hashes.
std::uint64_t appearance_hash(const CEntityRenderState& state);

// The picture of one pool entry; the drawing side owns the GL texture.
class CompositionTexture {
 public:
  virtual ~CompositionTexture() = default;
  virtual unsigned width() const = 0;
  virtual unsigned height() const = 0;
  // False when a texture of this size cannot be made; then it holds nothing.
  virtual bool recreate(unsigned width, unsigned height) = 0;
};
using CompositionTextureFactory = std::function<std::unique_ptr<CompositionTexture>()>;

struct CompositionEntry {
  bool valid = false;
  CompositionKey key;
  std::uint64_t stamp = 0;
  std::int64_t used_ms = 0;  // the pool's clock when last found or stored
  IntRect rect;  // the picture inside the 320 x 300 result canvas, logical pixels
  std::vector<qm::shared::sprite::HdRectChoice> choices;
  std::unique_ptr<CompositionTexture> texture;  // the picture at (0, 0)
};

// Pictures built and reused, written to the log every 30 s.
class MountCacheStats {
 public:
  static constexpr std::int64_t kReportMs = 30000;
  void note_built() { ++built_; }
  void note_reused() { ++reused_; }
  std::uint32_t built() const { return built_; }
  std::uint32_t reused() const { return reused_; }
  // Once per drawing: the first call only starts the period; once a period
  // has passed, writes the line (when anything was drawn) and starts anew.
  void report_if_due(std::int64_t now_ms);

 private:
  std::uint32_t built_ = 0;
  std::uint32_t reused_ = 0;
  bool started_ = false;
  std::int64_t last_report_ms_ = 0;
};
// "[mount] cache: {built} armadas, {reused} guardadas en 30 s ({%} % de aciertos)".
std::string mount_cache_report_line(std::uint32_t built, std::uint32_t reused);

class MountCompositionCache {
 public:
  // The least the pool holds: 160 entries for tier 2 and up, 96 for tier 1,
  // 48 for tier 0 and below.
  static std::size_t size_for_tier(int gpu_memory_tier);
  // Pixels a picture's side grows in, so that an entry is rarely recreated.
  static constexpr int kGrowStep = 32;
  // A picture drawn this recently is still in use: rather than replace it the
  // pool grows. Longer than any mount's walk or wait cycle, so a crowd's whole
  // animation stays kept.
  static constexpr std::int64_t kInUseMs = 2000;
  // However many riders are in view, the pool grows to no more entries nor
  // texels (64 MiB of RGBA) than this; past it, the oldest is replaced. A
  // hundred riders' whole cycles of 8 frames fit.
  static constexpr std::size_t kMostEntries = 1024;
  static constexpr std::uint64_t kMostTexels = std::uint64_t{16} << 20;
  // Entries above the tier's size left unused this long are let go, so the
  // pool shrinks back once a crowd has gone.
  static constexpr std::int64_t kIdleMs = 30000;

  MountCompositionCache(int gpu_memory_tier, CompositionTextureFactory factory);

  // Once per drawing: the pool's clock, the statistics report when due, and
  // every kIdleMs the release of idle entries above the tier's size.
  void note_time(std::int64_t now_ms);
  // A valid entry with this key whose recorded HD choices all still hold at
  // `hd_phase`; it gets a new stamp and counts as reused.
  CompositionEntry* find_composition(const CompositionKey& key, float hd_phase);
  // The entry that now keeps this picture, its texture at least the rect
  // rounded up to kGrowStep logical pixels times the canvas scale (never
  // shrunk); the caller copies the picture into it. Null for an empty rect,
  // and when the texture cannot be made (the entry is then left invalid).
  CompositionEntry* store_composition(const CompositionKey& key, const IntRect& rect,
                                      std::vector<qm::shared::sprite::HdRectChoice> choices);

  std::size_t size() const { return entries_.size(); }
  std::size_t least_size() const { return least_; }
  const CompositionEntry& entry(std::size_t i) const { return *entries_[i]; }
  // Texels held by the entries' textures.
  std::uint64_t texels() const { return texels_; }
  MountCacheStats& stats() { return stats_; }

 private:
  std::size_t victim_for(unsigned need_w, unsigned need_h);
  void forget_key(std::size_t index);
  void release_idle();

  std::vector<std::unique_ptr<CompositionEntry>> entries_;
  // Valid entries by key; one key can hold pictures made at different HD
  // sub-frame choices.
  std::unordered_multimap<CompositionKey, std::size_t, CompositionKeyHash> by_key_;
  std::size_t least_ = 0;
  CompositionTextureFactory factory_;
  std::uint64_t next_stamp_ = 0;
  std::uint64_t texels_ = 0;
  std::int64_t now_ms_ = 0;
  bool clock_started_ = false;
  std::int64_t last_release_ms_ = 0;
  MountCacheStats stats_;
};

// What keeps a drawing out of the pool: a capture, the summon reveal
// (progress >= 0), an aura, drawing outside the world or scaled, the dump,
// any shader effect of the object, or a global opacity below 1.
struct CacheConditions {
  bool capturing = false;
  float summon_progress = -1.0f;
  bool aura = false;
  bool world_effects = false;
  bool dump = false;
  bool any_effect = false;
  float opacity = 1.0f;
};
bool composition_cacheable(const CacheConditions& conditions);
// Effects, hit boxes and the pool belong to world drawing at scale 1 only.
bool mount_world_effects(bool world, float scale);

// When each mount was first drawn dead, so that its DEAD animation runs once
// from its first frame.
class MountDeathTimes {
 public:
  static constexpr std::size_t kMostEntries = 256;
  // The DEAD frame to show now. A mount not seen dying before starts at frame
  // 0 and is remembered, unless it was already dead when it came into view
  // (`already_dead`): that one shows the last frame and is not remembered.
  int frame(std::uint16_t object, bool already_dead, std::int64_t now_ms, int frame_count,
            int dead_frame_ms);
  void forget(std::uint16_t object) { times_.erase(object); }
  bool knows(std::uint16_t object) const { return times_.count(object) != 0; }
  std::size_t size() const { return times_.size(); }

 private:
  std::unordered_map<std::uint16_t, std::int64_t> times_;
};

}  // namespace qm::mounts

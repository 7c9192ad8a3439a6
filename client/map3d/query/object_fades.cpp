// How strongly an object is drawn while the 3D view hides the area around
// it: a value per object that moves toward shown or hidden over 0.6 s, one
// step a frame, forgotten half a second after the object was last drawn.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/view/switch_state.h"

namespace map3d {

namespace {

constexpr float kFadeSeconds = 0.6f;
constexpr float kForgetSeconds = 0.5f;
constexpr float kLongestFrame = 0.1f;

struct fnv1a {
  std::size_t operator()(std::int32_t id) const {
    unsigned char bytes[4];
    std::memcpy(bytes, &id, sizeof bytes);
    std::uint32_t h = 2166136261u;
    for (const unsigned char b : bytes) {
      h ^= b;
      h *= 16777619u;
    }
    return h;
  }
};

struct fade_entry {
  float value = 0.0f;
  std::int32_t frame = 0;
  float touched = 0.0f;
};

struct fade_state {
  std::unordered_map<std::int32_t, fade_entry, fnv1a> entries;
  std::int32_t frame = 0;
  float dt = 0.0f;
  float now = 0.0f;
};

fade_state& fades() {
  static fade_state s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { fades() = fade_state{}; });

float smooth(float v) { return (3.0f - 2.0f * v) * v * v; }

}  // namespace

std::int32_t query_frame() { return fades().frame; }

void advance_fade_frame(float dt, float now) {
  fade_state& s = fades();
  ++s.frame;
  s.dt = dt > 0.0f ? std::min(dt, kLongestFrame) : 0.0f;
  s.now = now;
  std::erase_if(s.entries, [&](const auto& entry) { return now - entry.second.touched > kForgetSeconds; });
}

float object_fade(std::int32_t id, bool visible) {
  fade_state& s = fades();
  if (!is_active()) {
    s.entries.clear();
    return visible ? 1.0f : 0.0f;
  }
  fade_entry& e = s.entries[id];
  if (e.frame != s.frame) {
    e.frame = s.frame;
    e.value = std::clamp(e.value + (visible ? s.dt : -s.dt) / kFadeSeconds, 0.0f, 1.0f);
  }
  e.touched = s.now;
  return smooth(e.value);
}

float object_fade_of(std::int32_t id) {
  const fade_state& s = fades();
  if (!is_active()) return 1.0f;
  const auto found = s.entries.find(id);
  return found == s.entries.end() ? 1.0f : smooth(found->second.value);
}

}  // namespace map3d

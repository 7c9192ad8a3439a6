// The storm's sand: it settles on the instances near the storm's focus and
// blows off slowly once the storm ends or moves on. One record per map for
// the process, updated twice a second so the frame cache keyed by the
// revision stays valid in between.
#include "client/map3d/render/sand.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "client/base/static_reset.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"

namespace map3d {

namespace {

constexpr std::uint8_t kNoSand = 0;
constexpr std::uint8_t kObjectSand = 1;
constexpr std::uint8_t kTreeSand = 2;
// Trees are the instances of kind above 1 whose model is named so.
constexpr const char* kTreePrefix = "arbol";
constexpr std::size_t kTreePrefixLength = 5;
constexpr float kUpdatePeriod = 0.5f;  // seconds
constexpr float kRiseSeconds = 20.0f;
constexpr float kFallSeconds = 300.0f;
// Full sand up to this distance from the storm's focus (map pixels), none
// from this much farther on.
constexpr float kFullReach = 896.0f;
constexpr float kRamp = 384.0f;
// A tree holds a little less than a solid object.
constexpr float kTreeShare = 0.9f;

struct sand_state_t {
  std::unordered_map<std::string, sand_record_t> records;
  const sand_record_t* current = nullptr;
  std::uint64_t revision = 0;
};

sand_state_t& sand_state() {
  static sand_state_t s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { sand_state() = sand_state_t{}; });

std::uint8_t sand_class(const scene_t& scene, const instance_t& instance) {
  if (instance.kind <= 1) return kObjectSand;
  if (instance.model >= scene.models.size()) return kNoSand;
  const std::string& name = scene.models[instance.model].name;
  return name.size() >= kTreePrefixLength && name.compare(0, kTreePrefixLength, kTreePrefix) == 0 ? kTreeSand
                                                                                                    : kNoSand;
}

// What the heaps stand on: the relief under each instance or its own lowest
// point, whichever is higher. The relief is read a chunk of instances at a
// time, so the reads' waits for memory overlap.
void stand_heights(const scene_t& scene, std::vector<float>& heights) {
  constexpr std::size_t kChunk = 256;
  float xy[2 * kChunk];
  float relief[kChunk];
  const std::size_t count = scene.instances.size();
  for (std::size_t first = 0; first < count; first += kChunk) {
    const std::size_t n = std::min(kChunk, count - first);
    const instance_t* instances = scene.instances.data() + first;
    if (scene.scale > 0.0f) {
      for (std::size_t k = 0; k < n; ++k) {
        xy[2 * k] = instances[k].x * scene.scale;
        xy[2 * k + 1] = instances[k].y * scene.scale;
      }
      heightfield_heights(scene, xy, n, relief);
      for (std::size_t k = 0; k < n; ++k) relief[k] /= scene.scale;
    } else {
      std::fill(relief, relief + n, -std::numeric_limits<float>::infinity());
    }
    for (std::size_t k = 0; k < n; ++k) {
      const float lowest = instances[k].bounds_min[2];
      heights[first + k] = std::isfinite(relief[k]) ? std::max(relief[k], lowest) : lowest;
    }
  }
}

void rebuild(const scene_t& scene, sand_record_t& record, float time) {
  const std::size_t count = scene.instances.size();
  record = sand_record_t{};
  record.classes.resize(count);
  record.heights.resize(count);
  record.amounts.assign(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) record.classes[i] = sand_class(scene, scene.instances[i]);
  stand_heights(scene, record.heights);
  record.last_update = time;
}

float sand_target(const focus_t& f, const instance_t& instance, std::uint8_t cls) {
  if (!f.light_on) return 0.0f;
  const float d = std::hypot(instance.x - f.light_x, instance.y - f.light_y);
  const float q = std::clamp((d - kFullReach) / kRamp, 0.0f, 1.0f);
  return (1.0f - q) * (cls == kTreeSand ? kTreeShare : 1.0f);
}

}  // namespace

const sand_record_t* sand_amounts() { return sand_state().current; }
std::uint64_t sand_revision() { return sand_state().revision; }

void scene_t::update_sand(float time) {
  sand_state_t& s = sand_state();
  s.current = nullptr;
  const focus_t& f = focus();
  if (!f.light_on && s.records.empty()) return;
  if (!std::isfinite(time)) return;

  sand_record_t& record = s.records[name];
  if (record.classes.size() != instances.size()) rebuild(*this, record, time);
  if (!f.light_on && !record.active) {
    record.last_update = time;
    return;
  }
  // A clock that went back would otherwise hold the sand still until it
  // caught up again.
  if (time < record.last_update) record.last_update = time;
  const float dt = time - record.last_update;
  if (dt >= kUpdatePeriod) {
    record.last_update = time;
    bool changed = false;
    bool active = false;
    for (std::size_t i = 0; i < instances.size(); ++i) {
      const std::uint8_t cls = record.classes[i];
      if (cls == kNoSand) continue;
      const float amount = record.amounts[i];
      const float target = sand_target(f, instances[i], cls);
      // Rises toward the target; falls slower, and never below it.
      const float next = std::max({0.0f, amount - dt / kFallSeconds, std::min(amount + dt / kRiseSeconds, target)});
      if (next != amount) changed = true;
      if (next > 0.0f) active = true;
      record.amounts[i] = next;
    }
    record.active = active;
    if (changed) ++s.revision;
  }
  if (record.active) s.current = &record;
}

}  // namespace map3d

// The visited-map cache, the read-ahead slot and the request that chooses
// between them and a new read. At most the kept number of left scenes and
// one read-ahead scene are ever held, whatever names arrive.
#include "client/map3d/scene/map_cache.h"

#include <algorithm>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/gpu_memory_query.h"

namespace map3d {

namespace {

std::string& build_timing_text() {
  static std::string text;
  return text;
}

void empty_slot(prefetch_slot_t& slot) {
  slot.name.clear();
  slot.job.reset();
  slot.scene.reset();
  slot.uploaded = 0;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  visited_maps().clear();
  empty_slot(prefetch_slot());
  build_pending() = false;
  textures_uploaded() = 0;
  build_timing_text().clear();
  last_build_ms() = 0.0f;
});

}  // namespace

std::vector<std::unique_ptr<scene_t>>& visited_maps() {
  static std::vector<std::unique_ptr<scene_t>> maps;
  return maps;
}

prefetch_slot_t& prefetch_slot() {
  static prefetch_slot_t slot;
  return slot;
}

bool& build_pending() {
  static bool pending = false;
  return pending;
}

std::uint64_t& textures_uploaded() {
  static std::uint64_t uploaded = 0;
  return uploaded;
}

const std::string& last_build_timing() { return build_timing_text(); }

float& last_build_ms() {
  static float ms = 0.0f;
  return ms;
}

void set_last_build_timing(const std::string& text) { build_timing_text() = text; }

void stash_current() {
  scene_t& current = state();
  if (current.name.empty()) return;
  if (build_pending() || kept_visited_maps() < 1) {
    // A map whose build did not finish never enters the cache.
    current.release();
  } else {
    auto& visited = visited_maps();
    visited.insert(visited.begin(), std::make_unique<scene_t>(std::move(current)));
    while (visited.size() > static_cast<std::size_t>(kept_visited_maps())) {
      visited.back()->release();
      visited.pop_back();
    }
  }
  current = scene_t{};
  build_pending() = false;
  textures_uploaded() = 0;
}

void request_map(const std::string& name) {
  std::shared_ptr<job_t>& job = current_job();
  if (state().name == name || (job && job->name == name)) return;
  job.reset();
  auto& visited = visited_maps();
  const auto cached = std::find_if(visited.begin(), visited.end(),
                                   [&name](const std::unique_ptr<scene_t>& s) { return s->name == name; });
  if (cached != visited.end()) {
    std::unique_ptr<scene_t> taken_scene = std::move(*cached);
    visited.erase(cached);
    stash_current();
    state() = std::move(*taken_scene);
    return;
  }
  prefetch_slot_t& slot = prefetch_slot();
  if (slot.name == name && slot.scene) {
    stash_current();
    state() = std::move(*slot.scene);
    build_pending() = true;
    textures_uploaded() = slot.uploaded;
    empty_slot(slot);
    return;
  }
  if (slot.name == name && slot.job) {
    job = std::move(slot.job);
    empty_slot(slot);
    return;
  }
  if (!has_map_file(name)) return;
  job = start_job(name);
}

void prefetch_map(const std::string& name) {
  if (kept_visited_maps() <= 0 || name.empty()) return;
  prefetch_slot_t& slot = prefetch_slot();
  const std::shared_ptr<job_t>& job = current_job();
  if (name == slot.name || name == state().name || (job && job->name == name)) return;
  for (const std::unique_ptr<scene_t>& s : visited_maps()) {
    if (s->name == name) return;
  }
  if (slot.scene) slot.scene->release();
  empty_slot(slot);
  slot.name = name;
  if (has_map_file(name)) slot.job = start_job(name);
}

bool is_being_loaded(const std::string& name) {
  const std::shared_ptr<job_t>& job = current_job();
  if (job && job->name == name) return true;
  return build_pending() && state().name == name;
}

}  // namespace map3d

// The visited-map cache, the read-ahead slot and the request that chooses
// between them and a new read. At most the kept number of left scenes and
// one read-ahead scene are ever held, whatever names arrive.
#include "client/map3d/scene/map_cache.h"

#include <algorithm>

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/map3d_log.h"
#include "client/map3d/scene/gpu_memory_query.h"

namespace map3d {

namespace {

std::string& build_timing_text() {
  static std::string text;
  return text;
}

// The newest request whose read waits for a read let go to stop.
std::string& waiting_request() {
  static std::string name;
  return name;
}

// Reads still running besides the read-ahead: ones let go that have not
// reached their next section yet.
int other_running_reads() {
  const std::shared_ptr<job_t>& ahead = prefetch_slot().job;
  const bool ahead_running = ahead && !ahead->done.load(std::memory_order_acquire);
  return running_jobs() - (ahead_running ? 1 : 0);
}

// Starts the read, or leaves it waiting while another runs: a walk through
// many maps must not run a read for each at once.
void start_or_wait(const std::string& name) {
  if (other_running_reads() > 0) {
    waiting_request() = name;
    return;
  }
  waiting_request().clear();
  current_job() = start_job(name);
}

// Where a map that needed no read of its own came from, and a read started
// ahead of the player: once per event, not per frame.
std::string cache_hit_line(const std::string& map) {
  return "[map3d] " + map + ": taken from the visited maps, no read and no upload";
}
std::string read_ahead_taken_line(const std::string& map) {
  return "[map3d] " + map + ": taken from the read-ahead";
}
std::string read_ahead_line(const std::string& map) { return "[map3d] " + map + ": read ahead in the background"; }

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
  waiting_request().clear();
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
  if (state().name == name || (job && job->name == name) || waiting_request() == name) return;
  let_go(job);
  waiting_request().clear();
  auto& visited = visited_maps();
  const auto cached = std::find_if(visited.begin(), visited.end(),
                                   [&name](const std::unique_ptr<scene_t>& s) { return s->name == name; });
  if (cached != visited.end()) {
    std::unique_ptr<scene_t> taken_scene = std::move(*cached);
    visited.erase(cached);
    stash_current();
    state() = std::move(*taken_scene);
    log_line(cache_hit_line(name));
    return;
  }
  prefetch_slot_t& slot = prefetch_slot();
  if (slot.name == name && slot.scene) {
    stash_current();
    state() = std::move(*slot.scene);
    build_pending() = true;
    textures_uploaded() = slot.uploaded;
    empty_slot(slot);
    log_line(read_ahead_taken_line(name));
    return;
  }
  if (slot.name == name && slot.job) {
    job = std::move(slot.job);
    empty_slot(slot);
    return;
  }
  if (!has_map_file(name)) return;
  start_or_wait(name);
}

bool start_waiting_read(const std::string& name) {
  if (waiting_request() != name) return false;
  if (!current_job()) start_or_wait(name);
  return true;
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
  let_go(slot.job);
  empty_slot(slot);
  slot.name = name;
  // A read-ahead is only worth it with nothing else reading.
  if (has_map_file(name) && running_jobs() == 0) {
    slot.job = start_job(name);
    log_line(read_ahead_line(name));
  }
}

bool is_being_loaded(const std::string& name) {
  const std::shared_ptr<job_t>& job = current_job();
  if ((job && job->name == name) || waiting_request() == name) return true;
  return build_pending() && state().name == name;
}

}  // namespace map3d

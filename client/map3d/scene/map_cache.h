// How a map asked for by name becomes the current scene: from the maps just
// left (kept on the card as far as its memory allows), from the read-ahead
// slot, or from a new background read, then built on the card in
// time-budgeted steps. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/map3d/scene/job.h"
#include "client/map3d/scene/scene.h"

namespace sf {
class RenderTarget;
}

namespace map3d {

// Answers of load_map.
inline constexpr int kLoadNotAvailable = 0;
inline constexpr int kLoadWorking = 1;
inline constexpr int kLoadReady = 2;

// The most recently left map first; at most kept_visited_maps() of them.
std::vector<std::unique_ptr<scene_t>>& visited_maps();

struct prefetch_slot_t {
  std::string name;
  std::shared_ptr<job_t> job;
  std::unique_ptr<scene_t> scene;
  std::uint64_t uploaded = 0;  // textures of `scene` already on the card
};
prefetch_slot_t& prefetch_slot();

// The current scene came from a read or the slot and its GPU build has not
// finished; how many of its textures are uploaded.
bool& build_pending();
std::uint64_t& textures_uploaded();
const std::string& last_build_timing();
void set_last_build_timing(const std::string& text);
float& last_build_ms();

// At most one read runs besides the read-ahead: a request made while a read
// that was let go still runs waits, the newest request only.
void request_map(const std::string& name);
// Starts the waiting read of `name` once it may run; true while `name`
// is the request that waits (started now or not).
bool start_waiting_read(const std::string& name);
// 0 not available, 1 still working, 2 ready to draw.
int load_map(const std::string& name, sf::RenderTarget* target, float budget_ms);
// Moves the current scene into the visited maps (or releases it).
void stash_current();
void prefetch_map(const std::string& name);
void step_prefetch(sf::RenderTarget* target, float budget_ms);
// The map is being read for display, or is current with its build pending.
bool is_being_loaded(const std::string& name);

// The stage list of a GPU build: "textures 41, ground 2, ...".
struct stage_timer {
  std::string text;
  double last_ms = 0.0;
  explicit stage_timer(double start_ms) : last_ms(start_ms) {}
  void mark(const char* stage);
};

}  // namespace map3d

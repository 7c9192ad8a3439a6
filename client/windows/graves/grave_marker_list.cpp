/*
 * Turns grave notifications into the list of markers that the drawing code reads and edits in
 * place. A message finds its marker by id or adds one, overwrites its fields, and then the list is
 * cut back to its limit. The stage and facing functions are plain math on their arguments. List
 * and hover share one static state, which the registered reset empties.
 */
#include "client/windows/graves/grave_marker_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"

namespace grave {
namespace {

struct ListState {
  std::vector<GraveMarker> markers;
  GraveHover hover;
};

ListState& state() {
  static ListState s;
  return s;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { state() = {}; });

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<GraveMarker>& grave_markers() { return state().markers; }
GraveHover& grave_hover() { return state().hover; }

void on_grave_marker_notify(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  if (length < kGraveMarkerMessageSize) {
    qm::logger::write(0, qm::logger::error,
                      "[grave] marca de " + std::to_string(length) + " bytes ignorada");
    return;
  }
  const std::uint32_t now = now_ms();
  const std::uint32_t age = u32(bytes + 12);
  // A stone younger than 1500 ms counts as just placed: a new id rises from the ground, a known
  // one bumps, and both owe a puff of dust. An older stone simply stands there.
  const bool fresh = age < kFreshAgeMs;
  const std::uint16_t id = u16(bytes + 6);
  std::vector<GraveMarker>& list = grave_markers();
  auto found = std::find_if(list.begin(), list.end(), [id](const GraveMarker& m) { return m.id == id; });
  GraveMarker* m = nullptr;
  if (found == list.end()) {
    GraveMarker made;
    made.rise_start_ms = fresh ? now : 0;
    made.puff_pending = fresh ? 1 : 0;
    list.push_back(made);
    m = &list.back();
  } else {
    m = &*found;
    if (fresh) {
      m->bump_start_ms = now;
      m->puff_pending = 1;
    }
  }
  m->id = id;
  m->tile_x = u16(bytes + 8);
  m->tile_y = u16(bytes + 10);
  m->count = std::max<std::uint8_t>(bytes[20], 1);
  m->kind = bytes[21];
  m->variant = bytes[22];
  m->body = bytes[23];
  m->hair = bytes[24];
  m->hair_colour = bytes[25];
  std::memcpy(m->name, bytes + 26, 10);
  m->name[10] = '\0';
  const std::uint32_t lifetime = u32(bytes + 16);
  m->lifetime_ms = lifetime;
  // Moves the server's age onto the local clock: an age of 2000 at time 10000 gives 8000. Capping
  // the age at the lifetime makes an overdue stone exactly expired.
  m->created_ms = now - std::min(lifetime, age);
  // Erasing can move or remove the marker just written, so m must not be used from here on.
  while (list.size() > kMaxGraveMarkers) {
    list.erase(std::min_element(list.begin(), list.end(), [](const GraveMarker& a, const GraveMarker& b) {
      return a.created_ms < b.created_ms;
    }));
  }
}

void clear_grave_markers() {
  grave_markers().clear();
  grave_hover() = {};
}

int grave_stage(std::uint32_t elapsed_ms, std::uint32_t lifetime_ms) {
  const std::uint64_t lifetime = lifetime_ms < 2 ? 1 : lifetime_ms;
  // The 64-bit product cannot overflow, and a lifetime of 0 divides by 1. Half of the lifetime
  // gives 2.
  return static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(elapsed_ms) * 4 / lifetime, 3));
}

int grave_facing(int frame_count, float yaw_degrees) {
  const int d = frame_count / 4 >= 2 ? frame_count / 4 : 1;
  if (d == 1) return 0;
  const float step = 360.0f / static_cast<float>(d);
  // The remainder can be negative, hence the added d: with 32 frames a yaw of -90 gives -2, then
  // facing 6.
  const long turns = std::lround(yaw_degrees / step) % d;
  return static_cast<int>((d + turns) % d);
}

}  // namespace grave

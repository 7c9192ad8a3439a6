// The rider queries and the composition dump's window and file names.
#include "client/windows/mounts/mount_queries.h"

#include <algorithm>
#include <cmath>

#include "client/base/static_reset.h"
#include "client/windows/mounts/mount_animation.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/rider_geometry.h"
#include "client/world/render/entity_render_state.h"

namespace {

// A seated rider's feet stand this far below the seat.
constexpr int kMaleSeatDrop = 19;
constexpr int kFemaleSeatDrop = 16;

// Owner types 4 to 6 take the smaller seat drop, so on the same mount they get an offset 3 pixels
// larger.
bool female_looks(int owner_type) { return owner_type >= 4 && owner_type <= 6; }

struct MountDump {
  // Needed beside the deadline: a deadline of 0 would look as if it lay ahead of a clock past 2^31
  // ms.
  bool started = false;
  std::uint32_t deadline_ms = 0;
};

MountDump& dump() {
  static MountDump state;
  return state;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { dump() = {}; });

// Plain ASCII ranges, so the result does not depend on the locale and each byte of a multi-byte
// character becomes its own "_".
bool name_byte_kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

}  // namespace

int mount_id_of(const CEntityRenderState& state) {
  if (!qm::mounts::rides_with_owner_type(state.owner_type)) return 0;
  return state.kind_a <= qm::mounts::kLastMountId ? state.kind_a : 0;
}

int mount_rider_offset(const CEntityRenderState& state) {
  const int id = mount_id_of(state);
  if (id < qm::mounts::kFirstMountId || state.motion == qm::mounts::kMotionDead) return 0;
  const MountDef* def = find_mount_def(id);
  if (def == nullptr || def->sprite_base < 0) return 0;
  float r = 0.0f;
  for (int direction = 1; direction <= kMountDirections; ++direction) {
    // Taking the highest seat over all eight directions keeps the offset steady while the rider
    // turns.
    const auto seat = qm::mounts::saddle_offset(*def, qm::mounts::kMountWait, direction, 0);
    // Smaller y is higher. A seat at y = -39 gives 40, which less the drop is 21 for a male rider
    // and 24 for a female one.
    if (std::isfinite(seat.y)) r = std::max(r, 1.0f - seat.y);
  }
  const int drop = female_looks(state.owner_type) ? kFemaleSeatDrop : kMaleSeatDrop;
  const int offset = static_cast<int>(std::lround(r)) - drop;
  // A seat lower than the drop would give a negative offset; it counts as 0.
  return offset > 0 ? offset : 0;
}

// Calling again replaces the deadline, so spans do not add up.
void start_mount_dump(std::uint32_t now_ms) {
  dump().started = true;
  dump().deadline_ms = now_ms + kMountDumpSpanMs;
}

bool mount_dump_active(std::uint32_t now_ms) {
  // Signed difference: the game clock may wrap past 2^32 ms.
  return dump().started && static_cast<std::int32_t>(dump().deadline_ms - now_ms) > 0;
}

std::uint32_t mount_dump_deadline() { return dump().deadline_ms; }

// "Ana B" facing 3 gives "logs/mountdump/Ana_B_d3"; the callers' file suffixes can follow
// directly.
std::string mount_dump_base_name(std::string_view name, int direction) {
  std::string kept;
  for (char c : name) {
    if (c == '\0' || kept.size() >= kMountDumpNameBytes) break;
    kept.push_back(name_byte_kept(c) ? c : '_');
  }
  return std::string(kMountDumpFolder) + "/" + kept + "_d" +
         std::to_string(qm::mounts::clamp_mount_direction(direction));
}

namespace {
MountCapture& capture_record() {
  static MountCapture record;
  return record;
}
[[maybe_unused]] const bool kCaptureReset =
    qm::shared::register_static_reset([] { capture_record() = MountCapture{}; });
}  // namespace

const MountCapture& mount_capture() { return capture_record(); }

// Keeps the raw pointers without owning them, so both targets must outlive the capture until
// end_mount_capture.
void begin_mount_capture(std::uint32_t time_ms, std::shared_ptr<sf::Texture>* texture,
                         qm::mounts::IntRect* rect) {
  capture_record() = MountCapture{true, time_ms, texture, rect};
}

// Resets the whole record, so no pointer to the caller's variables stays behind.
void end_mount_capture() { capture_record() = MountCapture{}; }

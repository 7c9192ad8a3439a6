/*
 * Routes rider and dead mount drawing to two replaceable functions, both emptied by the static
 * reset. With none installed, a rider is reported as not drawn and a dead mount draws nothing. The
 * capture calls are accepted and do nothing.
 */
#include "client/effects/character/mount_rider.h"

#include <utility>

#include "client/base/static_reset.h"

namespace {
// Returns a reference so that the setter and the reset can assign the stored function in place.
MountedCharacterFn& source() {
  static MountedCharacterFn fn;
  return fn;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { source() = nullptr; });
}  // namespace

void set_mounted_character_source(MountedCharacterFn fn) { source() = std::move(fn); }

bool draw_mounted_character(CGame& game, const EquipmentIndices& indices,
                            const CEntityRenderState& state, int x, int y, bool ghost,
                            bool red_ghost, float scale, bool draw) {
  // Tested first because calling an empty std::function throws.
  if (source()) return source()(game, indices, state, x, y, ghost, red_ghost, scale, draw);
  return false;
}

namespace {
DeadMountFn& dead_mount_source() {
  static DeadMountFn fn;
  return fn;
}
[[maybe_unused]] const bool kDeadMountReset =
    qm::shared::register_static_reset([] { dead_mount_source() = nullptr; });
}  // namespace

void set_dead_mount_source(DeadMountFn fn) { dead_mount_source() = std::move(fn); }

void draw_dead_mount(CGame& game, const CEntityRenderState& state, int x, int y, bool world_pass,
                     const qm::shared::sprite::SpriteDrawParams& params) {
  // Returns nothing, so unlike with a rider the caller cannot tell whether a mount was drawn.
  if (dead_mount_source()) dead_mount_source()(game, state, x, y, world_pass, params);
}

// No rider is drawn with a mount yet, so a capture never receives a picture.
void begin_rider_capture(std::uint32_t, std::shared_ptr<CapturedRider>*, CapturedRiderExtra*) {}
void end_rider_capture() {}

void draw_captured_rider(CGame&, const CapturedRider&, const CapturedRiderExtra&, int, int, float,
                         float) {}

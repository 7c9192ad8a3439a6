/*
 * Passes each rider drawing to one shared, replaceable function and returns its answer, or false
 * while none is installed.
 */
#include "client/effects/mount_rider.h"

#include <utility>

#include "client/base/static_reset.h"

namespace {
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
  // Calling an empty std::function throws, so it is tested first.
  if (source()) return source()(game, indices, state, x, y, ghost, red_ghost, scale, draw);
  return false;
}

// The characters' positions of the frame, noted by the world pass for the
// grass of the current map.
#include "client/map3d/query/character_trails.h"

#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

std::unordered_map<std::uint16_t, character_trail>& character_trails() {
  static std::unordered_map<std::uint16_t, character_trail> trails;
  return trails;
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { character_trails().clear(); });
}  // namespace

void note_character(std::int32_t id, float x, float y) {
  if (!state().grass.present) return;
  character_trail& entry = character_trails()[static_cast<std::uint16_t>(id)];
  entry.x = x;
  entry.y = y;
  entry.updated = true;
}

}  // namespace map3d

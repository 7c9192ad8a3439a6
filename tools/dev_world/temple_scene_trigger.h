// "/dev temple": the server's control that starts the temple boss scene a few
// tiles north of the player, running from now.
#pragma once

#include <string_view>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kTempleSceneLine = "/dev temple";
// The scene's centre from the player's tile.
inline constexpr int kTempleSceneOffsetY = -3;

Bytes temple_scene_start(Tile player);

}  // namespace qm::dev_world

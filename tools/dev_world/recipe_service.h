// The development world's crafting recipes as the server's list (3178),
// sent in two messages on entering the map.
#pragma once

#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr int kDemoRecipeCount = 3;

std::vector<Bytes> recipe_list_messages();

}  // namespace qm::dev_world

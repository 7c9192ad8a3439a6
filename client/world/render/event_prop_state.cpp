// The trap list's two changes: a trap laid (or laid again) and a trap gone.
#include "client/world/render/event_prop_state.h"

#include <algorithm>

void TrapListState::add_world_trap(const WorldTrap& trap) {
  remove_world_trap(trap.id);
  world_traps.push_back(trap);
}

void TrapListState::remove_world_trap(std::int32_t id) {
  world_traps.erase(std::remove_if(world_traps.begin(), world_traps.end(),
                                   [id](const WorldTrap& t) { return t.id == id; }),
                    world_traps.end());
}

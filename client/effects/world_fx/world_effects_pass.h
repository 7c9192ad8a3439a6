// The world effects outside the effect manager's slots (fissures, the
// lightning strike, the fire ring, burning windows): CGame::run_world_effects
// advances and draws them once a frame; this empties them.
#pragma once

namespace qm::shared::effects {

// Every fissure, the lightning and the fire ring go; the burning windows and
// the burning level stay.
void clear_world_particles();

}  // namespace qm::shared::effects

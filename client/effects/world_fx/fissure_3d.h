// Fissures in the 3D world: real geometry on the 3D ground, cached in the
// fissure and rebuilt only when it changes or a short interval passed; the
// cached batches are resubmitted with their ids every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {

void draw_fissure_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now);
void build_fissure_mesh_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                           float open, float glow, float growth);
// The same with the fire atlas the caller took once for all its fissures.
void draw_fissure_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                     const FireAtlas& atlas);
void build_fissure_mesh_3d(FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                           float open, float glow, float growth, const FireAtlas& atlas);

// The lava floor's vertex: the bottom row of column `column` of wall
// `wall` (0 upper, 1 lower), pulsing with `glow`. `walls` holds each wall's
// grid column by column, steps + 1 vertices a column.
WorldVertex fissure_floor_vertex(const std::vector<WorldVertex>* walls, std::int32_t steps,
                                 float glow, std::uint32_t now, std::int32_t column,
                                 std::int32_t wall);

}  // namespace qm::shared::effects

// The relief ground as one indexed mesh: the lattice that merges the tiles'
// shared edge samples, and the index ranges of the 8 x 8-tile blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "client/map3d/build/builders.h"

namespace map3d {

struct scene_t;

// How shared samples are found: a dense table when it fits, else a hash
// map; `hash_map` forces the latter so both can be compared.
enum class lattice_table { fit, hash_map };

void build_ground_mesh(scene_t& scene, lattice_table table);

// Appends base + each value of `list`; the byte offset where they start.
std::uint64_t append_indices(std::vector<std::uint32_t>& indices, const std::vector<std::uint32_t>& list,
                             std::uint32_t base);

}  // namespace map3d

// How much graphics memory the card reports, as the number of visited 3D maps
// kept resident and the memory tier other subsystems size their caches by.
#pragma once

#include <cstdint>

namespace map3d {

// 0, 1 or 3 from the two vendor queries' figures in KiB: the total when the
// first query reports one, else the free figure of the second.
int kept_visited_maps_for(std::int64_t total_kib, std::int64_t free_kib);

// Drivers that report neither figure (software and integrated renderers,
// whose textures live in system memory) are given half the machine's
// memory as their free figure: what such machines commonly lend graphics.
std::int64_t shared_free_kib_for(std::uint64_t system_bytes);

// 0 below one kept map, 1 for one or two, 2 for three or more.
int memory_tier_for(int kept_visited_maps);

// The visited maps kept resident: -1 until the query has run, then 0, 1 or
// 3. Tests set it here.
int& kept_visited_maps();

// Asks the current OpenGL context once and keeps the answer, falling back on
// the shared figure when the driver answers neither query. Needs a current
// context on the first call.
int query_gpu_memory();

}  // namespace map3d

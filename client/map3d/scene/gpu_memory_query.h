// How much graphics memory the card reports, as the number of visited 3D maps
// kept resident and the memory tier other subsystems size their caches by.
#pragma once

#include <cstdint>

namespace map3d {

// 0, 1 or 3 from the two vendor queries' figures in KiB: the total when the
// first query reports one, else the free figure of the second.
int kept_visited_maps_for(std::int64_t total_kib, std::int64_t free_kib);

// 0 below one kept map, 1 for one or two, 2 for three or more.
int memory_tier_for(int kept_visited_maps);

// The visited maps kept resident: -1 until the query has run, then 0, 1 or
// 3. Drivers without either vendor query keep none, so tests set it here.
int& kept_visited_maps();

// Asks the current OpenGL context once and keeps the answer; 0 when the
// driver answers neither query. Needs a current context on the first call.
int query_gpu_memory();

}  // namespace map3d

// The capability half of a map's start on the card, on its own so the rules
// that keep a map 2D can be checked apart from the uploads that follow.
#pragma once

namespace map3d {

struct gl_api_t;
struct scene_t;

// The program set is ready, the driver has the entry points every pass
// draws with, and the map has floor tiles. Builds the programs on first use.
bool drawable_in_3d(const gl_api_t& gl, const scene_t& scene);

}  // namespace map3d

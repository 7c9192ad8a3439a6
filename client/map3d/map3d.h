// The 3D map renderer's face toward the rest of the client: free functions
// and forward declarations only, so including it costs no SFML, GL or JSON.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace map3d {

struct scene_t;
struct model_t;

// The process's one current scene.
scene_t& state();

// The relative path to read for a map name: the editing copy
// "mapdata/<name>.edit.m3d" when it opens, else "mapdata/<name>.m3d".
std::string map_file_path(const std::string& name);
// True when the (lower-cased) map name has a 3D file that opens.
bool has_map_file(const std::string& name);

// Reads the map's 3D file into `scene`. False with `error` empty when the
// file cannot be read (a name that is not a plain map key included), else
// false with a short English reason; true with the scene filled.
bool read_map_file(scene_t& scene, const std::string& name, std::string& error, bool decode_images);

// The current scene's kind-2 instances with a valid model, as (model, its
// column-major 4 x 4 matrix) pairs in instance order; `out` is replaced.
void collect_kind2_instances(std::vector<std::pair<const model_t*, const float*>>& out);
const std::string& model_name(const model_t& model);

// At exit: reads still running stop at their next section, and the caller
// waits up to `limit` for every job thread to end. False when some still run.
bool stop_jobs(std::chrono::milliseconds limit);

}  // namespace map3d

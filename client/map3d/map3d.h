// The 3D map renderer's face toward the rest of the client: free functions
// and forward declarations only, so including it costs no SFML, GL or JSON.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sf {
class Texture;
}  // namespace sf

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

// A vertex of a 2D effect's batch in world coordinates: map pixels, x to
// the east, y to the south, z above the ground plane; 24 bytes, the layout
// the queue hands the GL as it is.
struct world_vertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float u = 0.0f, v = 0.0f;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
};
static_assert(sizeof(world_vertex) == 24, "the GL reads world vertices with a 24-byte stride");

// What an effect hands the 3D renderer: a triangle list of one drawing kind
// (0..7) and texture (null: untextured). content_id 0 says the vertices
// change every frame; otherwise the caller keeps the id while they stay the
// same and takes a new one (next_content_id) whenever they change.
struct world_batch {
  std::uint8_t kind = 0;
  const sf::Texture* texture = nullptr;
  std::vector<world_vertex> vertices;
  std::uint64_t content_id = 0;
};
using WorldBatch = world_batch;

// Queues a copy of the batch for this frame's 3D drawing.
void submit_batch(const world_batch& batch);
// The one increasing counter effects take their content ids from, so two
// effects never hand the same id for different vertices.
std::uint64_t next_content_id();

}  // namespace map3d

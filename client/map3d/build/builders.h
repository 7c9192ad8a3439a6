// What the file reader hands its content to on the loading thread, so the
// main thread only uploads finished arrays: floor layers, decoded images,
// instance placements, baked mesh chunks, the ground mesh, the floor
// polygon index and the grass batches.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace sf {
class Image;
}

namespace map3d {

struct scene_t;
struct instance_t;
struct mesh_group_header;

void build_floor_layers(scene_t& scene, const sf::Image& atlas);
// Decodes the scene's embedded images within the file's decode budget; the
// number attempted (pictures past the budget are dropped, not attempted).
int decode_images(scene_t& scene);
// Fills every model's outline from its parts' meshes, once they are read.
void outline_models(scene_t& scene);
// An instance record from the file's seven floats: x, height, y (metres),
// yaw (degrees), scale along model x, up and model z.
instance_t make_placement(const scene_t& scene, std::uint32_t model, std::uint8_t kind,
                          const std::array<float, 7>& floats);
void bake_mesh_instances(scene_t& scene, const mesh_group_header& header, const std::vector<float>& positions,
                         const std::vector<float>& normals, const std::vector<float>& texcoords,
                         const std::vector<float>& colours, const std::vector<std::uint32_t>& indices,
                         const std::vector<float>& matrices, const std::vector<float>& instance_colours);
// Baking and grass repeat a mesh once per instance or item, so a file of a
// few kilobytes could ask for terabytes: each expansion of a map stays
// below this many bytes.
inline constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t{1} << 30;

// A position in cell units as a cell of 0..count - 1: clamped to the edge
// cells, 0 for what is not a number (a direct conversion would be undefined).
inline std::int32_t clamped_cell(float q, std::int32_t count) {
  if (!(q > 0.0f)) return 0;
  if (q < static_cast<float>(count)) return static_cast<std::int32_t>(q);
  return count - 1;
}

// Also run on the main thread by the editor link: no state of their own.
void build_ground_mesh(scene_t& scene);
// The relief samples copied into the layout the height read walks, when the
// grid is not much larger than its relief; else left empty, and heights are
// read through the tile index. Run by the mesh build.
void build_relief_cells(scene_t& scene);
// False when the polygons' boxes would list more ids than the budget; the
// grid is then left empty.
bool build_floor_polygon_grid(scene_t& scene);
// False when the grass would expand past the budget; it is then dropped
// (`present` false) and the caller logs it.
bool build_grass_batches(scene_t& scene);

}  // namespace map3d

// The 3D map file reader's pieces shared between its files: the limits a
// file must keep, the per-read context and the section and chunk readers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map3d/file/byte_reader.h"
#include "client/map3d/scene/scene_records.h"

namespace map3d {

struct scene_t;

inline constexpr std::uint32_t kMaxMeshVertices = 4000000;
inline constexpr std::uint32_t kMaxMeshIndices = 12000000;
inline constexpr std::uint32_t kMaxGroupInstances = 1000000;
inline constexpr std::int32_t kMaxGridSide = 4096;
inline constexpr std::int32_t kMaxReliefSubdiv = 64;
inline constexpr std::uint32_t kMinPolygonPoints = 3;
inline constexpr std::uint32_t kMaxPolygonPoints = 10000;
inline constexpr std::int32_t kMaxSplatLayers = 11;
// The smallest a counted item can be, so a count can be checked against the
// bytes left before anything is sized by it.
inline constexpr std::size_t kMinMeshBytes = 8;
inline constexpr std::size_t kMinModelBytes = 18;
inline constexpr std::size_t kModelPartBytes = 8;
inline constexpr std::size_t kInstanceBytes = 33;
// Positions, normals, texture coordinates and colours of one baked vertex.
inline constexpr std::uint64_t kBakedVertexBytes = (3 + 3 + 2 + 3) * sizeof(float);

inline constexpr const char* kBadVersion = "bad version";
inline constexpr const char* kBadScale = "bad scale";
inline constexpr const char* kCorrupt = "truncated or corrupt data";
// After "[map3d] <map>".
inline constexpr const char* kBakedBudgetLog = ": baked meshes need more than 1024 MB; map not loaded";
inline constexpr const char* kPolygonBudgetLog = ": floor polygon index needs more than 1024 MB; map not loaded";
inline constexpr const char* kGrassBudgetLog = ": grass needs more than 1024 MB; grass left out";

std::string lower_map_name(const std::string& name);
// A texture index the file may hold: negative for none, else below the count.
inline bool texture_in_range(std::size_t texture_count, std::int32_t index) {
  return index < 0 || static_cast<std::size_t>(index) < texture_count;
}
float elapsed_ms(std::chrono::steady_clock::time_point start);

// Section 2: the model meshes into the scene's shared vertex and index arrays.
void read_model_meshes(scene_t& scene, byte_reader& r);

// The version-4 chunks after the last section. A DKIT chunk's groups (each
// below `group_count`) are appended to `kept_groups`: they keep their file
// heights once baked.
void read_chunks(scene_t& scene, byte_reader& r, std::size_t group_count, std::vector<std::uint32_t>& kept_groups);

// A stretch of the file's bytes, read in place.
struct file_span {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// A mesh group as the file holds it, its arrays left in the file's bytes.
struct mesh_group_record {
  mesh_group_header header;
  file_span positions, normals, texcoords, colours, indices, matrices, instance_colours;
};

// One pass over a map file's bytes leaves the scene's plain fields read and
// what the builders make from (placements, floor layers, baked groups)
// pointing into the bytes, which this record owns until the builders ran.
struct map_file_read {
  std::vector<std::uint8_t> file;
  std::string lower_name;
  float t_file = 0.0f;
  bool ok = false;  // false: the file is corrupt
  file_span instances;  // fixed-size records, each with a model in range
  file_span atlas_colour, atlas_alpha;
  std::vector<mesh_group_record> groups;
  std::vector<std::uint32_t> kept_height_groups;
};

// The read without the builders: false when the file is missing (error
// empty) or its header is refused (error set); true otherwise, with `ok`
// telling whether the content held together.
bool read_map_content(scene_t& scene, const std::string& name, std::string& error, map_file_read& read);

// The builders over a read's content, then the timing text and the name; a
// corrupt read (or a builder that refuses it) resets the scene. Returns
// whether the map is ready.
bool build_map_content(scene_t& scene, const std::string& name, std::string& error, map_file_read& read,
                       bool decode_images);

}  // namespace map3d

// Static vertex and index buffers of the scene's mesh records, made once per
// record: a record whose buffers cannot both be made is drawn from processor
// memory from then on and never retried.
#pragma once

#include <cstddef>
#include <cstdint>

namespace map3d {

struct scene_t;
struct ground_mesh_t;
struct grass_batch_t;
struct baked_chunk;

// A buffer holding `bytes` of `data` with static-draw usage; 0 when bytes is
// 0, an entry point is missing (deletion included: a buffer nothing can
// delete is never made) or the driver is out of memory.
std::uint32_t make_static_buffer(std::uint32_t target, const void* data, std::size_t bytes);

// Binds a buffer name (0 unbinds); nothing without the entry point, whose
// absence also means no buffer was ever made.
void bind_buffer(std::uint32_t target, std::uint32_t name);

namespace mesh_buffers {
// The one-time upload of a record's vertex and index arrays; the arrays are
// freed once both buffers exist.
void upload_once(ground_mesh_t& mesh);
void upload_once(grass_batch_t& batch);
// The scene's shared model mesh.
void upload_once(scene_t& scene);
// A baked chunk on its first draw: positions, normals, texture coordinates
// and colours in names 0..3 (an empty array gets none), indices in name 4.
// When the positions or a non-empty array get no buffer, the vertex names
// are released and the vertices drawn from memory; the index buffer is
// made either way. The chunk keeps its arrays (its heights are rescaled
// in place later).
void upload_once(baked_chunk& chunk);
}  // namespace mesh_buffers

}  // namespace map3d

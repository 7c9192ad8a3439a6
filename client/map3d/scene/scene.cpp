// The scene record's release, its two instance lookups, the current scene
// and the process-wide queues that hold GL names until the GL thread runs.
#include "client/map3d/scene/scene.h"

#include <cmath>

#include "client/base/static_reset.h"

namespace map3d {

namespace {

void queue_texture(std::uint32_t name) {
  // Name 0 means no texture was made. The queue does not look for duplicates, so whoever hands a
  // name over must also forget it.
  if (name != 0) texture_delete_queue().push_back(name);
}

// Tests start from a fresh current scene and empty queues.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  // Plain assignment drops the old scene's GL names without queueing them; only `release` does
  // that.
  state() = scene_t{};
  texture_delete_queue().clear();
  buffer_delete_queue().clear();
  spare_shadow_target() = spare_shadow_target_t{};
});

}  // namespace

std::vector<std::uint32_t>& texture_delete_queue() {
  static std::vector<std::uint32_t> queue;
  return queue;
}

std::vector<std::uint32_t>& buffer_delete_queue() {
  static std::vector<std::uint32_t> queue;
  return queue;
}

spare_shadow_target_t& spare_shadow_target() {
  static spare_shadow_target_t spare;
  return spare;
}

// Counts from 1, so 0 is never handed out. Every default-made scene takes a number through its
// ground, so a released scene ends up with a new identity too.
std::uint64_t next_ground_identity() {
  static std::uint64_t last = 0;
  return ++last;
}

scene_t& state() {
  static scene_t scene;
  return scene;
}

void buffer_block::release() {
  // Zeroing each name makes a second release queue nothing.
  for (taken<std::uint32_t>& name : names) {
    if (name != 0) buffer_delete_queue().push_back(name);
    name = 0;
  }
  uploaded = false;
}

// The names are plain numbers that the final assignment overwrites, so all of them must be queued
// or handed over before it.
void scene_t::release() {
  for (std::uint32_t name : floor_array_textures) queue_texture(name);
  queue_texture(piso.material_array);
  queue_texture(splat.layer_array);
  queue_texture(splat.weight_array);
  pass_buffers.release();
  for (grass_batch_t& batch : grass.batches) batch.buffers.release();
  mesh_buffers.release();
  for (baked_chunk& chunk : baked_chunks) chunk.buffers.release();
  ground.ground_mesh.buffers.release();
  spare_shadow_target_t& spare = spare_shadow_target();
  // The depth texture travels with its target. The exchanges leave 0 behind, so the queueing below
  // skips a name the spare now owns; if the spare is already filled, that name is queued and the
  // target dies with the final assignment.
  if (shadow_target && !spare.target) {
    spare.target = std::move(shadow_target);
    spare.size = std::exchange(shadow_size, 0);
    spare.depth_texture = std::exchange(depth_texture.value, 0u);
    spare.depth_texture_size = std::exchange(depth_texture_size.value, 0);
  }
  queue_texture(depth_texture);
  depth_texture = 0;
  *this = scene_t{};
}

const instance_t* scene_t::splat_instance() const {
  // A `splat_mesh` of -1 becomes 4294967295 here, so this one comparison also rejects the unset
  // value.
  if (static_cast<std::uint32_t>(splat_mesh) >= model_meshes.size()) return nullptr;
  if (!height_grid.samples.empty() && scale > 0.0f) return nullptr;
  if (instances.empty()) return nullptr;
  const instance_t* found = nullptr;
  for (const instance_t& instance : instances) {
    if (instance.model >= models.size()) continue;
    for (const model_part_t& part : models[instance.model].parts) {
      // The loop runs on after a match, so one model listing the splat mesh in two parts also ends
      // in null.
      if (part.mesh != static_cast<std::uint32_t>(splat_mesh)) continue;
      const bool marked = part.texture >= 0 && static_cast<std::size_t>(part.texture) < textures.size() &&
                          (textures[static_cast<std::size_t>(part.texture)].flags & 1u) != 0;
      // Two carriers, or a carrier drawn as a cut-out: no single splat ground.
      if (found != nullptr || marked) return nullptr;
      found = &instance;
    }
  }
  return found;
}

std::int32_t scene_t::nearest_instance(const char* model_name, float x, float y, float max_distance) const {
  const auto it = model_index.find(model_name != nullptr ? model_name : "");
  if (it == model_index.end() || instances.empty()) return -1;
  const auto model = static_cast<std::uint32_t>(it->second);
  std::int32_t nearest = -1;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const instance_t& instance = instances[i];
    if (instance.model != model) continue;
    const float distance = std::hypot(x - instance.x, y - instance.y);
    // The limit shrinks to each new best: with limit 50 and distances 60, 40, 40, 30, the second
    // and then the fourth instance are taken. A NaN distance never passes.
    if (max_distance > distance) {
      nearest = static_cast<std::int32_t>(i);
      max_distance = distance;
    }
  }
  return nearest;
}

const std::string& model_name(const model_t& model) { return model.name; }

}  // namespace map3d

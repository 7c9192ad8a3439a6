// The real uploads behind the build seam, each a thin call into the scene's
// own makers so the load step's budgets and stages stay in one place.
#include "client/map3d/gl/gl_build.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/OpenGL.hpp>

#include <chrono>
#include <limits>

#include "client/map3d/gl/gl_textures.h"
#include "client/map3d/gl/static_buffers.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace map3d {

// Read from the steady clock, so elapsed times cannot run backwards when the system clock is
// changed. Its zero point is arbitrary: only differences mean anything, and a start_ms handed to
// upload_floor_layers must come from this same clock.
double gl_build::now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool gl_build::set_active(sf::RenderTarget* target) { return target != nullptr && target->setActive(true); }

void gl_build::reset_gl_states(sf::RenderTarget* target) {
  if (target != nullptr) target->resetGLStates();
}

float gl_build::max_anisotropy() { return map3d::max_anisotropy(); }

// The scene takes a signed 32-bit index, so a larger one is dropped here before the cast could
// change its value. The returned pointer is ignored: the call is made for the upload it causes.
void gl_build::texture(scene_t& scene, std::size_t index) {
  if (index < scene.textures.size() && index <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    scene.texture(static_cast<std::int32_t>(index));
  }
}

bool gl_build::upload_floor_layers(scene_t& scene, float budget_ms, double start_ms) {
  return scene.upload_floor_layers(budget_ms, start_ms, [this] { return now_ms(); });
}

void gl_build::finish() { glFinish(); }

// The scene ignores the flag. It drains the deferred deletions on each call, while the setup
// itself runs once.
void gl_build::prepare_gpu(scene_t& scene, bool build) { scene.prepare_gpu(build); }

void gl_build::upload_meshes(scene_t& scene) {
  for (grass_batch_t& batch : scene.grass.batches) mesh_buffers::upload_once(batch);
  mesh_buffers::upload_once(scene.ground.ground_mesh);
}

void gl_build::build_shadow_map(scene_t& scene) { scene.build_shadow_map(); }

float gl_build::camera_yaw() { return camera().yaw; }

// Called for its side effect; the scene keeps the texture for later calls.
void gl_build::water_mask_texture(scene_t& scene) { scene.water_mask_texture(); }

void gl_build::lava_mask_texture(scene_t& scene) { scene.lava_mask_texture(); }

void gl_build::chasm_texture(scene_t& scene) { scene.chasm_texture(); }

}  // namespace map3d

// The renderer's own GL build. The scene's own capability test decides
// whether a read map can be drawn in 3D; the texture arrays and mesh uploads
// are not made here, and without the full program set that test fails, so
// the load step answers "not available" and the map stays 2D while reads,
// the cache and the budgets run as they will once the uploads exist.
#include "client/map3d/scene/gpu_build.h"

#include <SFML/Graphics/RenderTarget.hpp>

#include <chrono>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

class no_gl_build final : public gpu_build {
 public:
  double now_ms() override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  bool set_active(sf::RenderTarget* target) override { return target != nullptr && target->setActive(true); }
  void reset_gl_states(sf::RenderTarget* target) override {
    if (target != nullptr) target->resetGLStates();
  }
  float max_anisotropy() override { return 0.0f; }
  void texture(scene_t& scene, std::size_t index) override {
    if (index < scene.textures.size()) scene.textures[index].uploaded = true;
  }
  bool upload_floor_layers(scene_t& scene, float, double) override {
    const gl_api_t& gl = gl_api();
    if (gl.glTexImage3D == nullptr || gl.glTexSubImage3D == nullptr) scene.gl_failed = true;
    // No layer is copied, so none is left for a later step to retry.
    scene.floor_layers_uploaded = scene.atlas_layers;
    return true;
  }
  void finish() override {}
  void prepare_gpu(scene_t& scene, bool build) override { scene.prepare_gpu(build); }
  void upload_meshes(scene_t&) override {}
  void build_shadow_map(scene_t&) override {}
  float camera_yaw() override { return 0.0f; }
  void water_mask_texture(scene_t&) override {}
  void lava_mask_texture(scene_t&) override {}
  void chasm_texture(scene_t&) override {}
};

gpu_build*& stood_in() {
  static gpu_build* build = nullptr;
  return build;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { stood_in() = nullptr; });

}  // namespace

gpu_build& gpu() {
  static no_gl_build own;
  return stood_in() != nullptr ? *stood_in() : own;
}

void set_gpu_build(gpu_build* build) { stood_in() = build; }

}  // namespace map3d

// The renderer's own GL build of a read map behind the load step's seam:
// file textures, floor layer arrays, the ground's start, mesh buffers and
// mask textures, all with the window's GL context current.
#pragma once

#include "client/map3d/scene/gpu_build.h"

namespace map3d {

class gl_build : public gpu_build {
 public:
  double now_ms() override;
  bool set_active(sf::RenderTarget* target) override;
  void reset_gl_states(sf::RenderTarget* target) override;
  float max_anisotropy() override;
  void texture(scene_t& scene, std::size_t index) override;
  bool upload_floor_layers(scene_t& scene, float budget_ms, double start_ms) override;
  void finish() override;
  void prepare_gpu(scene_t& scene, bool build) override;
  void upload_meshes(scene_t& scene) override;
  void build_shadow_map(scene_t& scene) override;
  float camera_yaw() override;
  void water_mask_texture(scene_t& scene) override;
  void lava_mask_texture(scene_t& scene) override;
  void chasm_texture(scene_t& scene) override;
};

}  // namespace map3d

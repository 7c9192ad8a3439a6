// The GL half of bringing a read map onto the card, as the load step and
// the read-ahead step call it. One seam: the renderer's real uploads stand
// behind it, and tests put a counting stand-in there.
#pragma once

#include <cstddef>

namespace sf {
class RenderTarget;
}

namespace map3d {

struct scene_t;

class gpu_build {
 public:
  virtual ~gpu_build() = default;
  // Steady-clock milliseconds; budgets are measured with it.
  virtual double now_ms() = 0;
  // Makes the target's GL context current; false when it cannot be.
  virtual bool set_active(sf::RenderTarget* target) = 0;
  virtual void reset_gl_states(sf::RenderTarget* target) = 0;
  virtual float max_anisotropy() = 0;
  // Creates texture `index` of the scene (once; a failure counts as made).
  virtual void texture(scene_t& scene, std::size_t index) = 0;
  // Copies floor layers within the budget; true when none remain (or the
  // arrays cannot be made, which fails the scene).
  virtual bool upload_floor_layers(scene_t& scene, float budget_ms, double start_ms) = 0;
  // Waits for the card to finish what was queued (a stage mark).
  virtual void finish() = 0;
  virtual void prepare_gpu(scene_t& scene, bool build) = 0;
  // The grass batches' and the ground mesh's buffers, each once.
  virtual void upload_meshes(scene_t& scene) = 0;
  virtual void build_shadow_map(scene_t& scene) = 0;
  virtual float camera_yaw() = 0;
  virtual void water_mask_texture(scene_t& scene) = 0;
  virtual void lava_mask_texture(scene_t& scene) = 0;
  virtual void chasm_texture(scene_t& scene) = 0;
};

// The build in force: the renderer's own unless a test stood one in.
gpu_build& gpu();
// Stands `build` in (not owned); null puts the renderer's own back.
void set_gpu_build(gpu_build* build);

}  // namespace map3d

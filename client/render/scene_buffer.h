// Whole-screen work on what the frame has drawn so far: the death
// post-process's uniforms, the captured scene texture and the regions kept
// from earlier frames, in back-buffer pixels.
#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>
#include <memory>

namespace qm::shared::render {

struct DeathUniforms {
  float saturation = 1.f;
  float brightness = 1.f;
  float blur_step_x = 0.f;  // texture coordinates
  float blur_step_y = 0.f;
};

// Each effect eases in with strength and is full from strength 1 on; the blur
// distance is in logical pixels.
DeathUniforms death_uniforms(float strength, float saturation, float brightness, float blur,
                             int logical_width, int logical_height);

// The render scale a request gives: 1 for 0 or less, at most 3.
int clamp_render_scale(std::int32_t requested);

// The captured scene, kept until the next capture.
struct SceneBuffer {
  std::unique_ptr<sf::RenderTexture> scene;
  bool scene_created = false;
};

// One for the process: the spectator view's kept panes survive a renderer
// being rebuilt. Null until first used.
sf::RenderTexture* kept_regions_texture(bool create);

}  // namespace qm::shared::render

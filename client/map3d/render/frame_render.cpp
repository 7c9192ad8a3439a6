// Once a game frame, the 3D map's part among the sprites: the passes in
// order, into the supersampling texture and composed down, or straight into
// the target; either way the target's depth ends up holding the scene, for
// the hidden-player query and for the sprites drawn at a depth after it.
#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdint>

#include "client/base/static_reset.h"
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_cache.h"
#include "client/map3d/render/frame_render.h"
#include "client/map3d/render/frame_state.h"
#include "client/map3d/render/gpu_zone.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/render/scene_state.h"
#include "client/map3d/render/supersample.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/render/world_queue.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/driver_entries.h"

namespace map3d {

namespace {

scene_pass_fn& scene_pass_stand_in() {
  static scene_pass_fn pass;
  return pass;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { scene_pass_stand_in() = nullptr; });

struct frame_view {
  scene_t& scene;
  float w = 0.0f;
  float h = 0.0f;
  float time = 0.0f;
};

void scene_pass(const frame_view& f, bool depth_only) { run_scene_pass(f.scene, f.w, f.h, f.time, depth_only); }

void clear_depth() {
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// The scene's depth alone, which the target keeps after the frame, then
// the question whether it hides the player.
void depth_pass(const frame_view& f) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  clear_depth();
  gpu_zone zone(kDepthZone);
  scene_pass(f, true);
  f.scene.query_player_hidden();
}

void overlays(const frame_view& f) {
  gpu_zone zone(kOverlaysZone);
  draw_mask_layers(f.scene, f.time);
  if (f.scene.snow.snow) draw_snow(f.scene, f.time);
  draw_decals();
  draw_world_queue(false);
}

void ground_depth(scene_t& scene) {
  gpu_zone zone(kDepthZone);
  scene.draw_ground_depth();
}

bool needs_scene_depth(const scene_t& scene) {
  return scene.grass.present || scene.ground.abyss_on || scene.snow.snow || !decal_list_empty() || !world_queue_empty();
}

// Depth for the passes after the scene: copied with the cached picture when
// they need it, else the still scene's from the cache, else the ground's own.
void scene_depth(const frame_view& f, sf::RenderTarget& target, const sf::Texture* cached, std::uint32_t framebuffer) {
  glDepthMask(GL_TRUE);
  if (cached != nullptr) {
    if (needs_scene_depth(f.scene)) blit_depth(framebuffer, target);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return;
  }
  // A still scene whose picture is not worth copying still has its depth
  // in the cache: drawn over it, the scene pass writes only what ends up in
  // front, to the same pixels, and the ground's depth need not be drawn.
  if (const std::uint32_t still = scene_depth_framebuffer()) {
    gpu_zone zone(kDepthZone);
    blit_depth(still, target);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return;
  }
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  ground_depth(f.scene);
}

void scene_colour(const frame_view& f, const sf::Texture* cached) {
  gpu_zone zone(kModelsZone);
  if (cached != nullptr) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    draw_cached_frame(*cached);
    begin_scene_state();
    glDepthMask(GL_TRUE);
  } else {
    scene_pass(f, false);
  }
  draw_grass(f.w, f.h, f.time);
}

void supersampled_path(const frame_view& f, sf::RenderTarget& target, sf::RenderTexture& texture,
                       const saved_scissor& scissor) {
  // The still scene's picture is kept at the texture's size.
  std::uint32_t framebuffer = 0;
  const sf::Texture* cached = f.scene.try_cached_frame(texture, f.w, f.h, f.time, framebuffer);
  if (!begin_3d_view(texture, f.w, f.h)) {
    clear_world_queue();
    decal_list().clear();
    restore_scissor(target, scissor);
    return;
  }
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  scene_depth(f, texture, cached, framebuffer);
  draw_world_queue(true);
  scene_colour(f, cached);
  overlays(f);
  reset_after_3d(texture);
  restore_scissor(target, scissor);
  // The texture started transparent black and every pass wrote opaque or
  // premultiplied colour.
  compose_to_target(target, texture,
                    sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add));
  if (!begin_3d_view(target, f.w, f.h)) return;
  depth_pass(f);
  reset_after_3d(target);
}

void direct_path(const frame_view& f, sf::RenderTarget& target) {
  std::uint32_t framebuffer = 0;
  const sf::Texture* cached = f.scene.try_cached_frame(target, f.w, f.h, f.time, framebuffer);
  if (!begin_3d_view(target, f.w, f.h)) {
    clear_world_queue();
    decal_list().clear();
    return;
  }
  scene_depth(f, target, cached, framebuffer);
  draw_world_queue(true);
  scene_colour(f, cached);
  overlays(f);
  depth_pass(f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  reset_after_3d(target);
}

}  // namespace

void set_scene_pass_for_tests(scene_pass_fn pass) { scene_pass_stand_in() = std::move(pass); }

void run_scene_pass(scene_t& scene, float view_w, float view_h, float time, bool depth_only) {
  if (const scene_pass_fn& stand_in = scene_pass_stand_in()) {
    stand_in(scene, view_w, view_h, time, depth_only);
  } else {
    scene.draw_scene(view_w, view_h, time, depth_only);
  }
}

void render_frame(sf::RenderTarget& target, float time) {
  scene_t& scene = state();
  // Batches of a frame that cannot be drawn are dropped, so none pile up.
  if (scene.name.empty() || !scene.gpu_setup_done || scene.gl_failed) {
    clear_world_queue();
    decal_list().clear();
    return;
  }
  update_hidden_player_fade(scene, time);
  const sf::Vector2f view = target.getView().getSize();
  const frame_view f{scene, view.x, view.y, time};
  scene.mark_player_occluders(f.w, f.h);
  scene.update_sand(time);

  if (sf::RenderTexture* texture = supersample_target(target)) {
    const saved_scissor scissor = take_scissor(target);
    if (begin_3d_view(*texture, f.w, f.h)) {
      supersampled_path(f, target, *texture, scissor);
      return;
    }
    restore_scissor(target, scissor);
  }
  direct_path(f, target);
}

void warm_up(sf::RenderTarget& target) {
  if (shaders().built || !target.setActive(true)) return;
  query_gpu_memory();
  build_shaders();
  gl_api();
  target.resetGLStates();
}

}  // namespace map3d

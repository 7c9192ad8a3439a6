// The cut pass: the objects program keeps, with its cut alpha, only what
// the normal pass discarded inside the cut capsule.
#include "client/map3d/render/cut_pass.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/render/model_parts.h"
#include "client/map3d/render/pass_lengths.h"
#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace map3d {

namespace {

// How far beside the centre-to-eye line an instance may stand and still be
// redrawn (metres): the cut capsule's radius.
constexpr float kCutRadiusM = 9.0f;

// The separate form keeps the target's alpha correct: a source alpha of 0.25 over 0.5 gives 0.25 +
// 0.5 * 0.75 = 0.625. The plain fallback weights the source alpha by itself and gives 0.4375.
void blend_translucent() {
  glEnable(GL_BLEND);
  const gl_api_t& gl = gl_api();
  if (gl.glBlendFuncSeparate != nullptr) {
    gl.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
}

}  // namespace

// Finds the segment's nearest point by a clamped projection. From (0, 0) along (100, 0), the point
// (50, 30) gives s = 0.5 and distance 30, so a reach of 40 touches it.
bool within_cut_reach(float x, float y, float reach, float cx, float cy, float dx, float dy) {
  const float length = std::max(1.0f, dx * dx + dy * dy);
  const float s = std::clamp(((x - cx) * dx + (y - cy) * dy) / length, 0.0f, 1.0f);
  const float ox = x - (cx + s * dx);
  const float oy = y - (cy + s * dy);
  return ox * ox + oy * oy <= reach * reach;
}

// Sets the uniform, blending and depth writes for its own draws and puts them back to 0, off and
// on at the end, whatever they were before.
void draw_cut_pass(draw_context& ctx, float view_w, float view_h, bool splats_deferred) {
  scene_t& scene = ctx.scene;
  const camera_t& cam = camera();
  const float cx = cam.view_x + cam.focus_x;
  const float cy = cam.view_y + cam.focus_y;
  const float dx = cam.eye[0] - cx;
  const float dy = cam.eye[1] - cy;
  const float reach = pixels_of_metres(scene, kCutRadiusM);

  if (ctx.program != nullptr) set_uniform(*ctx.program, "cut_pass", 1.0f);
  blend_translucent();
  // The depth test can still use what is there, but translucent parts don't write depth that would
  // hide one another.
  glDepthMask(GL_FALSE);
  const auto splat_mesh = static_cast<std::uint32_t>(scene.splat.mesh);
  for (const std::uint32_t i : view_instances(scene.instance_grid, scene.instances, view_w, view_h)) {
    const instance_t& inst = scene.instances[i];
    // The instance's own radius widens the reach, so a large object counts even when its centre is
    // far off the line.
    if (!within_cut_reach(inst.x, inst.y, inst.radius + reach, cx, cy, dx, dy)) continue;
    const model_t* model = instance_model(scene, i, false);
    if (model == nullptr) continue;
    glLoadMatrixf(inst.matrix.data());
    set_instance_sand(ctx, i, true);
    for (const model_part_t& part : model->parts) {
      // Deferred splats are left to draw_splat_parts below; drawing them here as well would blend
      // them twice.
      if (splats_deferred && part.mesh == splat_mesh) continue;
      draw_model_part(ctx, part, nullptr);
    }
  }
  set_culling(ctx, false);
  if (!splat_list().empty()) draw_splat_parts(ctx, 1.0f);
  if (ctx.program != nullptr) set_uniform(*ctx.program, "cut_pass", 0.0f);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace map3d

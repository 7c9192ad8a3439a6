/*
 * Turns fire particles into camera-facing quads for the 3D world. fire_atlas supplies the texture
 * rectangles, world_fx_camera the view, and append_fire_particles_3d picks size, colour and cell
 * from each particle's age before append_billboard adds the quad to a batch. Nothing is kept
 * between calls: vertices are appended to the caller's vectors, which the caller has to empty and
 * draw.
 */
#include "client/effects/world_fx/fire_billboards.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_map3d.h"

namespace qm::shared::effects {
namespace {

// Pixel rectangle to texture fractions; the caller must have ruled out an atlas size of zero.
TexRect normalised(const AuraRect& r, float atlas_w, float atlas_h) {
  return {static_cast<float>(r.x) / atlas_w, static_cast<float>(r.y) / atlas_h,
          static_cast<float>(r.width) / atlas_w, static_cast<float>(r.height) / atlas_h};
}

}  // namespace

FireAtlas fire_atlas() {
  FireAtlas atlas;
  const HeroAuraGrid& grid = HeroAura::cache_frame_metrics();
  // The grid keeps the set only when every frame was there and the atlas has
  // a size, so the divisions below are safe.
  if (grid.set == nullptr) return atlas;
  atlas.texture = HeroAura::config_block();
  const float w = static_cast<float>(grid.set->atlas_width);
  const float h = static_cast<float>(grid.set->atlas_height);
  atlas.frame5 = normalised(grid.frame5, w, h);
  const AuraRect& f3 = grid.frame3;
  // Insets frame 3 by 40 % on each side: for x 100 and width 50 the spark covers pixels 120 to
  // 130, divided by the atlas width.
  atlas.spark = {(static_cast<float>(f3.x) + 0.4f * static_cast<float>(f3.width)) / w,
                 (static_cast<float>(f3.y) + 0.4f * static_cast<float>(f3.height)) / h,
                 0.2f * static_cast<float>(f3.width) / w, 0.2f * static_cast<float>(f3.height) / h};
  for (std::size_t i = 0; i < atlas.flame_cells.size(); ++i) {
    const AuraCell& c = grid.cells[i];
    atlas.flame_cells[i] = {c.u, c.v, c.width, c.height};
  }
  return atlas;
}

WorldFxCamera world_fx_camera() {
  const WorldFx3d& services = world_fx_3d();
  // The service is an optional callback, and calling an empty std::function would throw, hence the
  // test.
  return services.camera ? services.camera() : WorldFxCamera{};
}

void append_billboard(std::vector<WorldVertex>& out, const WorldPoint3& point, float half_width,
                      float half_height, float angle, const TexRect& rect, const Color4& colour) {
  // Asks for the camera again on each call, so loops should fetch it once and use the other
  // overload.
  append_billboard(out, world_fx_camera(), point, half_width, half_height, angle, rect, colour);
}

void append_billboard(std::vector<WorldVertex>& out, const WorldFxCamera& camera, const WorldPoint3& point,
                      float half_width, float half_height, float angle, const TexRect& rect,
                      const Color4& colour) {
  // Pulled toward the eye so the quad is not cut by the ground or a wall it
  // stands in.
  const float dx = camera.x - point.x;
  const float dy = camera.y - point.y;
  const float dz = camera.z - point.z;
  // The floor avoids dividing by zero when the camera sits on the point; the pull is then zero as
  // well.
  const float length = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 0.00001f);
  const float px = point.x + 6.0f * dx / length;
  const float py = point.y + 6.0f * dy / length;
  const float pz = point.z + 6.0f * dz / length;

  const float c = angle == 0.0f ? 1.0f : std::cos(angle);
  const float s = angle == 0.0f ? 0.0f : std::sin(angle);
  // Rotates the corner within the quad's own plane, then lays the sideways part along the camera's
  // right vector and the upward part on z alone. That keeps the quad vertical however far the
  // camera looks down.
  const auto corner = [&](float cx, float cy, float u, float v) {
    const float across = cx * c - cy * s;
    const float up = cx * s + cy * c;
    return world_vertex(px + across * camera.right_x, py + across * camera.right_y, pz + up, u, v,
                  colour);
  };
  // Corners go round from top left, pairing the upper edge with rect.v, so the image stands
  // upright.
  append_quad_vertices(out, corner(-half_width, half_height, rect.u, rect.v),
                       corner(half_width, half_height, rect.u + rect.w, rect.v),
                       corner(half_width, -half_height, rect.u + rect.w, rect.v + rect.h),
                       corner(-half_width, -half_height, rect.u, rect.v + rect.h));
}

void append_fire_particles_3d(const FireAtlas& atlas, const std::vector<FireParticle>& particles,
                              WorldBatch& a, WorldBatch& b) {
  const WorldFxCamera camera = world_fx_camera();
  a.vertices.reserve(a.vertices.size() + 6 * particles.size());
  for (const FireParticle& p : particles) {
    // A particle without a lifetime counts as fully aged, which also avoids the division by zero.
    const float t = p.life > 0.0f ? std::min(p.age / p.life, 1.0f) : 1.0f;
    const WorldPoint3 at{p.x, p.y, p.z};
    if (p.kind == FireParticle::kFlame) {
      const float d = flame_size_at(t) * p.size * 41.5f * 0.5f * 1.45f;
      // Steps through the 64 cells twice in a lifetime: start cell 10 at t 0.75 gives 10 + 96 =
      // 106, so cell 42. The second modulo keeps the index in range for a negative start cell.
      const std::size_t cell = static_cast<std::size_t>(
          ((p.cell + static_cast<std::int32_t>(128.0f * t)) % 64 + 64) % 64);
      append_billboard(a.vertices, camera, at, 0.62f * d, 1.75f * d, p.angle, atlas.flame_cells[cell],
                       make_color(255.0f, (0.85f - 0.5f * t) * 255.0f, (0.5f - 0.45f * t) * 255.0f,
                                  flame_alpha_at(t) * 0.75f));
    } else if (p.kind == FireParticle::kSpark) {
      // Brightness varies with phase between 0.2 and 1.0 and fades out linearly with age.
      append_billboard(a.vertices, camera, at, 0.9f, 0.9f, 0.0f, atlas.spark,
                       make_color(255.0f, 217.0f, 140.0f,
                                  (0.4f * std::sin(2.0f * p.phase) + 0.6f) * (1.0f - t) * 0.9f));
    } else if (b.texture != nullptr) {
      // Smoke swells to 2.6 times its size, while its opacity rises from zero to 0.32 at half its
      // life and falls back.
      const float s = (1.6f * t + 1.0f) * p.size;
      append_billboard(b.vertices, camera, at, s, s, 0.0f, TexRect{0.0f, 0.0f, 1.0f, 1.0f},
          make_color(26.0f, 18.0f, 10.0f, std::sin(std::numbers::pi_v<float> * t) * 0.32f));
    }
  }
}

}  // namespace qm::shared::effects

/*
 * Places draws in the 3D map view and brackets them with a depth test. try_draw_hd projects a
 * world point, puts the view's map in front of the draw's transform and yields a depth;
 * enable_depth, the draw and disable_depth then follow in that order with the same depth, as
 * draw_vertex_array_hd shows. A depth of -1 means no placement and turns both depth calls into
 * no-ops. The view's options are shared state, changed for one projection and then restored.
 * view_shadow builds a ground shadow's transform from the same state, and the last functions hand
 * silhouettes and finished draws to the renderer.
 */
#include "client/render/sprite_hooks.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>
#include <cmath>

#include "client/render/sfml_renderer.h"

namespace qm::shared::render {
namespace {

// The context that was current when the depth test was last switched on;
// activating the back buffer for every anchored draw would cost a context
// switch each time.
bool depth_context_known = false;
// Means something only once depth_context_known is true. SFML reports 0 when no context is active,
// so enable_depth never takes 0 as a match.
sf::Uint64 depth_context_id = 0;

// Puts the options back however the projection ends.
class ViewOptionsGuard {
 public:
  ViewOptionsGuard() : saved_(view_projection_state().options) {}
  ~ViewOptionsGuard() { restore_view_options(saved_); }
  ViewOptionsGuard(const ViewOptionsGuard&) = delete;
  ViewOptionsGuard& operator=(const ViewOptionsGuard&) = delete;

 private:
  ViewOptions saved_;
};

// The lean of a shadow on the ground: 44 degrees of sun elevation, turned
// 72 degrees from the view's own turn.
constexpr float kShadowLeanTurn = 72.0f;
constexpr float kSunElevation = 0.767944872f;
constexpr float kDegrees = 0.017453292f;

}  // namespace

ViewShadow view_shadow(float x, float y, float bx, float by) {
  const ViewProjectionState& s = view_projection_state();
  ViewShadow out;
  out.base_x = x;
  out.base_y = y;
  if (s.options.anchor_locked) {
    out.base_x = s.options.anchor_x;
    out.base_y = s.options.anchor_y;
  }
  const float theta = (s.rotation_degrees + kShadowLeanTurn) * kDegrees;
  // Shadow length per unit of height: at 44 degrees, 1 / tan is about 1.036.
  const float lean = 1.0f / std::tan(kSunElevation);
  float lx = -s.forward.x;
  float ly = -s.forward.y;
  const float length = std::hypot(lx, ly);
  // A near-zero direction is left undivided, and ry then adds next to nothing to the offset below.
  if (length > 1e-6f) {
    lx /= length;
    ly /= length;
  }
  const float ax = s.right.x;
  const float ay = s.right.y;
  const float rx = bx - out.base_x;
  const float ry = by - out.base_y;
  // The offset from the base to (bx, by) is split: its x part runs along the view's right, its y
  // part against forward. With no offset the quad's origin lands on the base itself.
  const float tx = ax * rx + out.base_x + ry * lx;
  const float ty = ay * rx + out.base_y + ry * ly;
  out.transform = sf::Transform(ax, lean * std::sin(theta), tx, ay, lean * std::cos(theta), ty, 0.0f,
                                0.0f, 1.0f);
  return out;
}

ViewProjection snap_translation(const ViewProjection& m, float x, float y, bool& non_affine) {
  const bool translation = std::fabs(m.a - 1.0f) <= 0.01f && std::fabs(m.e - 1.0f) <= 0.01f &&
                           std::fabs(m.b) <= 0.01f && std::fabs(m.d) <= 0.01f;
  non_affine = !translation;
  if (!translation) return m;
  ViewProjection snapped = m;
  snapped.a = snapped.e = 1.0f;
  snapped.b = snapped.d = 0.0f;
  // The offset is chosen so that (x, y) itself lands on a whole pixel: x = 100 mapped to 140.4
  // gives c = 140 - 100 = 40.
  snapped.c = std::round(m.map_x(x, y)) - x;
  snapped.f = std::round(m.map_y(x, y)) - y;
  return snapped;
}

bool try_draw_hd(SFMLRenderer& renderer, sf::RenderTarget& target, float x, float y,
                 sf::RenderStates& states, float& depth, bool ground_aligned, bool& non_affine) {
  // Set before any return, so the caller may pass depth to disable_depth whatever the result.
  depth = -1.0f;
  non_affine = false;
  if (!renderer.is_back_buffer(&target) || !hd_sprites_enabled()) return false;
  ViewOptionsGuard guard;
  if (ground_aligned) {
    ViewOptions& o = view_projection_state().options;
    o.ground_aligned = true;
    o.anchor_locked = false;
    o.anchor_lock_request = false;
    o.scale_override = false;
    o.height_ramp = false;
    o.point_offset_x = 0.0f;
    o.point_offset_y = 0.0f;
  }
  ViewProjection map;
  if (!project_world_point(x, y, map)) return false;
  depth = map.depth;
  const ViewProjection m = snap_translation(map, x, y, non_affine);
  const sf::Transform t(m.a, m.b, m.c, m.d, m.e, m.f, 0.0f, 0.0f, 1.0f);
  // The draw's own transform applies first, the view's map to its result.
  states.transform = t * states.transform;
  return true;
}

bool enable_depth(SFMLRenderer& renderer, float depth) {
  if (depth < 0.0f) return false;
  // back_buffer() draws pending sprites before the depth state changes.
  sf::RenderTexture* buffer = renderer.back_buffer();
  const sf::Uint64 current = sf::Context::getActiveContextId();
  // The cached id spares the activation only while that same context is still current.
  if (!depth_context_known || current != depth_context_id || current == 0) {
    if (buffer == nullptr || !buffer->setActive(true)) return false;
    depth_context_id = sf::Context::getActiveContextId();
    depth_context_known = true;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // An empty range gives every fragment this one depth, whatever its own z.
  glDepthRange(depth, depth);
  return true;
}

void disable_depth(float depth) {
  if (depth < 0.0f) return;
  // Quads still in a batch were queued for this depth, so they must be drawn before the test goes
  // off.
  flush_sprite_batches();
  glDisable(GL_DEPTH_TEST);
  glDepthRange(0.0, 1.0);
}

void draw_vertex_array_hd(SFMLRenderer& renderer, sf::RenderTarget& target,
                          const sf::Drawable& drawable, const sf::RenderStates& states, float x,
                          float y) {
  sf::RenderStates placed_states = states;
  float depth = -1.0f;
  bool non_affine = false;
  if (try_draw_hd(renderer, target, x, y, placed_states, depth, false, non_affine)) {
    enable_depth(renderer, depth);
    target.draw(drawable, placed_states);
    disable_depth(depth);
    return;
  }
  target.draw(drawable, states);
}

bool collects_depth_sprites(const SFMLRenderer& renderer) {
  return renderer.silhouettes().recording();
}

std::vector<DepthSpriteEntry>& depth_sprite_list(SFMLRenderer& renderer) {
  return renderer.silhouettes().list();
}

void record_silhouette(SFMLRenderer& renderer, const sf::Sprite& sprite,
                       const sf::Transform& transform, float depth) {
  renderer.silhouettes().record(sprite, transform, depth);
}

void after_sprite_draw(SFMLRenderer& renderer, sf::RenderTarget& target, const sf::Sprite& quad,
                       const sf::RenderStates& states) {
  renderer.erase_hd_under_sprite(target, quad, states);
}

}  // namespace qm::shared::render

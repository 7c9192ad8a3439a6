// Draws the lightning bolt and its sparks over the lit world, and ends the
// strike once it is over.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/core/game.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

namespace qm::shared::effects {
namespace {

// The width is a factor on each segment's own width, not a size in pixels, so thin branches keep
// the same layering as the trunk.
struct BoltPass {
  float width;
  float r, g, b;
  float alpha;
};

// Outer glow, middle, core: in this order so the core lies on top.
constexpr BoltPass kPasses[] = {
    {7.0f, 110.0f, 140.0f, 255.0f, 0.18f},
    {3.5f, 170.0f, 195.0f, 255.0f, 0.45f},
    {1.4f, 255.0f, 255.0f, 255.0f, 1.0f},
};

sf::Color to_sf(const Color4& c) { return sf::Color(c.r, c.g, c.b, c.a); }

// TODO(lead): use fissure_flat's append_thick_polyline
void append_thick_segment(sf::VertexArray& array, sf::Vector2f p, sf::Vector2f q, float width,
                          const sf::Color& colour) {
  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  const float length = std::hypot(dx, dy);
  // Guards the division by the length below.
  if (length < 0.001f) return;
  // The segment's normal, scaled to half the width. From (0, 0) to (10, 0) with width 4 it is (0,
  // 2), so the two triangles cover y from -2 to 2.
  const sf::Vector2f n(-dy / length * width * 0.5f, dx / length * width * 0.5f);
  array.append(sf::Vertex(p + n, colour));
  array.append(sf::Vertex(q + n, colour));
  array.append(sf::Vertex(q - n, colour));
  array.append(sf::Vertex(p + n, colour));
  array.append(sf::Vertex(q - n, colour));
  array.append(sf::Vertex(p - n, colour));
}

// The point is the top left corner of a 2 by 2 square, built from two triangles to share the
// bolt's vertex array.
void append_square(sf::VertexArray& array, float x, float y, const sf::Color& colour) {
  const sf::Vector2f a(x, y), b(x + 2.0f, y), c(x + 2.0f, y + 2.0f), d(x, y + 2.0f);
  for (const sf::Vector2f& v : {a, b, c, a, c, d}) array.append(sf::Vertex(v, colour));
}

}  // namespace
}  // namespace qm::shared::effects

void CGame::draw_lightning() {
  namespace fx = qm::shared::effects;
  fx::LightningState& s = fx::lightning_state();
  if (!s.active) return;
  const std::uint32_t e = static_cast<std::uint32_t>(fx::get_time_ms()) - s.start;
  // Tested before `built` and the render target, so a strike whose bolt was not built still ends.
  // Age 1200 is still drawn; 1201 ends it.
  if (e > fx::kLightningMs) {
    s.active = false;
    return;
  }
  if (!s.built) return;
  qm::shared::render::SFMLRenderer* impl = renderer != nullptr ? renderer->get_impl() : nullptr;
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;

  sf::VertexArray tris(sf::PrimitiveType::Triangles);
  const sf::Vector2f origin(s.screen_x, s.screen_y);
  // Reaches 0 at 500 ms, while the sparks below last until 700, so late frames hold sparks alone.
  const float k = fx::lightning_brightness(e);
  if (k > 0.0f) {
    for (const fx::BoltPass& pass : fx::kPasses) {
      const sf::Color colour = fx::to_sf(fx::make_color(pass.r, pass.g, pass.b, 0.8f * k * pass.alpha));
      for (const fx::BoltSegment& seg : s.bolt) {
        // Bolt points are relative to the struck point, so adding the current screen position lets
        // a finished bolt follow the view without a rebuild.
        fx::append_thick_segment(tris, origin + sf::Vector2f(seg.x0, seg.y0),
                                 origin + sf::Vector2f(seg.x1, seg.y1),
                                 std::max(1.25f * seg.width * pass.width, 0.6f), colour);
      }
    }
  }

  const float a = std::clamp(1.0f - static_cast<float>(e) / 700.0f, 0.0f, 1.0f);
  if (a > 0.0f) {
    const float t = static_cast<float>(e) / 1000.0f;
    const sf::Color colour = fx::to_sf(fx::make_color(255.0f, 230.0f, 160.0f, a));
    for (const fx::SparkVelocity& v : s.sparks) {
      const float x = s.screen_x + t * v.vx;
      // Screen y grows downward, so the squared term is gravity. A spark with vy -200 is 14 pixels
      // up after 0.1 s (-20 + 6) and back at the struck height after a third of a second.
      const float y = s.screen_y + t * v.vy + 600.0f * t * t;
      // Drawn until they fall back below the struck point.
      if (y <= s.screen_y + 6.0f) fx::append_square(tris, x, y, colour);
    }
  }

  // Bolt and sparks go out in one additive draw; an empty array is skipped.
  if (tris.getVertexCount() > 0) target->draw(tris, sf::RenderStates(fx::additive_blend()));
}

// The frozen look's per-frame tick: the frame counter, pruning of stale
// entries and the frost lying on the ground under frozen characters.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/freeze_fx_resources.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/render/sfml_renderer.h"
#include "client/render/view_projection.h"

namespace freeze_fx {
namespace {

namespace fx = qm::shared::effects;

// Advances the frame counter, drops entries that are no longer needed and draws frost under the
// rest. Each surviving entry gives one large patch, scaled by fade, and a small mark for each of
// its step particles. draw_ground_decal takes world coordinates and sends them either to the 3D
// map as a grid or to the current 2D target as a sprite. The tick only reads particles; their
// ageing happens when the overlay is drawn.
constexpr std::uint32_t kUnseenMs = 3000;
// Matches the 450 ms in fade, where w reaches 0; a smaller value here could remove an entry whose
// patch is still visible.
constexpr std::uint32_t kThawMs = 450;
constexpr std::uint32_t kGroundSeenMs = 250;
constexpr int kGridCells = 4;
// The frost textures are 2.4 radii wide.
constexpr float kSpan = 1.2f;

bool world_in_3d() {
  const fx::WorldFx3d& map = fx::world_fx_3d();
  // The hooks are optional, so each is tested before its call; an absent disabled hook counts as
  // enabled.
  return qm::shared::render::hd_sprites_enabled() && map.has_map && map.has_map() &&
         !(map.disabled && map.disabled());
}

void submit_grid(const sf::Texture& texture, float x, float y, float rx, float ry, sf::Uint8 alpha) {
  const fx::WorldFx3d& map = fx::world_fx_3d();
  if (!map.submit_batch) return;
  const auto corner = [&](float u, float v) {
    const float px = x + (2.0f * u - 1.0f) * kSpan * rx;
    const float py = y + (2.0f * v - 1.0f) * kSpan * ry;
    // Height is sampled at every grid corner so the patch bends with the terrain, and the 0.4 lift
    // keeps it from lying in the same plane as the ground.
    const float z = (map.ground_height ? map.ground_height(px, py) : 0.0f) + 0.4f;
    return fx::world_vertex(px, py, z, u, v, fx::Color4{255, 255, 255, alpha});
  };
  fx::WorldBatch batch;
  batch.kind = 2;  // alpha decal
  batch.texture = &texture;
  // Two triangles per cell: 4 x 4 x 6 makes 96 vertices.
  batch.vertices.reserve(kGridCells * kGridCells * 6);
  const float step = 1.0f / static_cast<float>(kGridCells);
  for (int j = 0; j < kGridCells; ++j) {
    for (int i = 0; i < kGridCells; ++i) {
      const float u0 = static_cast<float>(i) * step;
      const float v0 = static_cast<float>(j) * step;
      const fx::WorldVertex lt = corner(u0, v0);
      const fx::WorldVertex rt = corner(u0 + step, v0);
      const fx::WorldVertex rb = corner(u0 + step, v0 + step);
      const fx::WorldVertex lb = corner(u0, v0 + step);
      batch.vertices.insert(batch.vertices.end(), {lt, rt, rb, lt, rb, lb});
    }
  }
  map.submit_batch(batch);
}

}  // namespace

void draw_ground_decal(CGame& game, bool in_3d, const sf::Texture& texture, float x, float y, float rx, float ry,
                       float alpha) {
  // Below this limit the alpha byte would truncate to 0 anyway: 0.003 x 255 is 0.765.
  if (alpha <= 0.003f || rx <= 0.0f) return;
  const auto a = static_cast<sf::Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
  if (in_3d) {
    submit_grid(texture, x, y, rx, ry, a);
    return;
  }
  const sf::Vector2u size = texture.getSize();
  if (size.x == 0 || size.y == 0) return;
  qm::shared::render::SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  // The scene texture when nothing is pushed, never the window: the scene is
  // composed there and only then presented.
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  sf::Sprite quad(texture);
  quad.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  quad.setPosition(x - static_cast<float>(vx), y - static_cast<float>(vy));
  // Dividing by the texture size makes the result depend on the radius alone: rx 27 is drawn 64.8
  // pixels wide at any resolution.
  quad.setScale(2.0f * kSpan * rx / static_cast<float>(size.x), 2.0f * kSpan * ry / static_cast<float>(size.y));
  quad.setColor(sf::Color(255, 255, 255, a));
  target->draw(quad, sf::RenderStates(sf::BlendAlpha));
}

void tick(CGame& game) {
  // Counted before the early return, so frame stamps stay comparable even while no entry exists.
  ++frame_counter();
  auto& map = registry();
  if (map.empty()) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  resources_t* res = resources(qm::effects::sfml_renderer(&game));
  const bool in_3d = world_in_3d();
  for (auto it = map.begin(); it != map.end();) {
    state_t& st = it->second;
    const bool unseen = now - st.last_seen_ms > kUnseenMs;
    // A thawed entry waits for its last particle so the shards can finish. If the overlay stops
    // being drawn they no longer age, and the unseen limit removes the entry instead.
    const bool thawed = st.thaw_ms != 0 && now - st.thaw_ms > kThawMs && st.particles.empty();
    if (unseen || thawed) {
      // erase returns the next iterator, hence the continue past the increment at the loop's end.
      it = map.erase(it);
      continue;
    }
    if (res != nullptr && now - st.last_seen_ms <= kGroundSeenMs) {
      const float w = fade(st, now).w;
      if (w > 0.0f) {
        const float r = 27.0f * w;
        // In 2D the patch is flattened to 0.48 of its width; in 3D it stays round because the map
        // supplies the perspective. With w at 0.5 the 2D radii are 13.5 and 6.48.
        draw_ground_decal(game, in_3d, res->frost_large, st.x, st.y + 1.0f, r, in_3d ? r : 0.48f * r, 0.55f * w);
      }
      for (const particle_t& p : st.particles) {
        if (p.kind != 5) continue;
        const float left = p.life_ms > 0.0f ? 1.0f - p.age_ms / p.life_ms : 0.0f;
        // Step marks hold full strength until 0.625 of their life is left, then fade: with a 2600
        // ms life that starts at 975 ms.
        draw_ground_decal(game, in_3d, res->frost_small, p.x, p.y, 5.25f * p.scale,
                          in_3d ? 5.25f * p.scale : 2.8f * p.scale, 0.7f * std::min(1.6f * left, 1.0f));
      }
    }
    ++it;
  }
}

}  // namespace freeze_fx

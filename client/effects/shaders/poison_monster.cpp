// Owner type 105, poisonous by nature: its sprites drawn through the straight
// tint, a permanent bubble cloud and a spit of bubbles on every attack.
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/shaders/poison_fx_resources.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/world/render/entity_render_state.h"

namespace poison_fx {
namespace {

// The cloud hangs about the body's middle rather than at the feet.
constexpr int kCloudDx = -1;
// The offset is added in both aura draws: a monster drawn at (100, 200) has its cloud at (99,
// 132).
constexpr int kCloudDy = -68;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

// False means nothing has been drawn, so the caller can still use the ordinary draw; true means
// the sprite is on the target and its bounds are set.
bool draw_tinted_sprite(CGame& game, int owner_type, qm::shared::sprite::ISprite& sprite, int x,
                        int y, int frame) {
  if (owner_type != kPoisonousType) return false;
  auto* sheet = dynamic_cast<qm::shared::sprite::SFMLSprite*>(&sprite);
  if (sheet == nullptr) return false;
  qm::shared::render::SFMLRenderer* renderer = current_renderer(game);
  resources_t* res = resources(renderer);
  if (res == nullptr) return false;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;
  sheet->ensure_loaded();
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(frame);
  // An empty frame is left to the ordinary draw, which draws nothing.
  if (rect.width == 0 || rect.height == 0) return false;
  sf::VertexArray vertices(sf::Triangles);
  sheet->append_frame_quad(vertices, static_cast<float>(x), static_cast<float>(y), frame);
  if (vertices.getVertexCount() == 0) return false;

  // When the probe answers true, the transform it left is applied to the vertices here, so the
  // final draw needs no transform in its own states. On false the depth goes back to -1, whatever
  // the call left in it.
  float depth = -1.0f;
  bool non_affine = false;
  sf::RenderStates probe;
  if (qm::shared::render::try_draw_hd(*renderer, *target, static_cast<float>(x),
                                      static_cast<float>(y), probe, depth, false, non_affine)) {
    for (std::size_t i = 0; i < vertices.getVertexCount(); ++i) {
      vertices[i].position = probe.transform.transformPoint(vertices[i].position);
    }
  } else {
    depth = -1.0f;
  }
  res->straight_tint.setUniform("u_desat", 0.16f);
  res->straight_tint.setUniform("u_amt", pulse(1.0f, now_ms()));
  sheet->set_filter_mode(0);
  // The straight shader returns colour that is not multiplied by alpha, so it needs ordinary alpha
  // blending, not premultiplied_blend.
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = sheet->texture();
  states.shader = &res->straight_tint;
  const bool depth_on = qm::shared::render::enable_depth(*renderer, depth);
  target->draw(vertices, states);
  if (depth_on) qm::shared::render::disable_depth(depth);
  sheet->set_bounds_at(x, y, frame);
  return true;
}

// Forcing touch creates the entry even when the monster is not poisoned. The bubbles are not
// stepped here; draw_aura_front does that.
void draw_aura_back(CGame& game, const CEntityRenderState& rs, int x, int y) {
  if (rs.owner_type != kPoisonousType) return;
  state_t* st = touch(game, rs, x + kCloudDx, y + kCloudDy, now_ms(), true);
  if (st == nullptr) return;
  st->aura = 1;
  draw_bubbles(game, *st, x + kCloudDx, y + kCloudDy, true);
}

// Works on an existing entry and creates none, so draw_aura_back has to have run for this object
// first.
void draw_aura_front(CGame& game, const CEntityRenderState& rs, int x, int y) {
  if (rs.owner_type != kPoisonousType) return;
  auto found = registry().find(rs.object_id);
  if (found == registry().end()) return;
  state_t& st = found->second;
  // One step and one front draw per frame: a second call in the same frame returns here, so
  // bubbles don't age twice and an attack frame isn't compared with itself.
  if (st.overlay_frame == frame_counter()) return;
  st.overlay_frame = frame_counter();
  update(st, now_ms());
  if (rs.motion == 3 || rs.motion == 8) {
    // Fires on crossing into frame 4, not on being there. Frames 2, 3, 4, 5 spit once at 4, and a
    // jump from 3 to 6 also spits once. A new attack starting at a lower frame arms it again.
    if (st.attack_frame < 4 && rs.frame >= 4 && rs.direction >= 1 && rs.direction <= 8) {
      spawn_spit(st, rs.direction);
    }
    st.attack_frame = rs.frame;
  } else {
    st.attack_frame = -1;
  }
  draw_bubbles(game, st, x + kCloudDx, y + kCloudDy, false);
}

}  // namespace poison_fx

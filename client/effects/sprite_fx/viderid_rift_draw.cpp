/*
 * Draws the rift in the flat view through SFML. build_rift_flat turns the rift state into triangle
 * lists in view pixels without needing a render target, and draw_rift_flat finds the target, skips
 * a rift far off screen and draws the lists in a fixed order. rift_atlas looks up the particle
 * frames once and serves the 3D view as well. The rift state is only read here; the atlas record
 * is the one thing this code changes.
 */
#include "client/effects/sprite_fx/viderid_rift_draw.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <array>
#include <cmath>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/render/sfml_renderer.h"

namespace qm::client::viderid_fx {
namespace {

// Six bands between the lips need seven rows of colour, 0 to 6.
constexpr int kBands = 6;
// Embers below this are still deep in the rift and unseen.
constexpr float kEmberFloor = -8.0f;
// How far past the rift's ends particles may still be seen.
constexpr float kScreenMargin = 420.0f;

// The source times its alpha is added to what is there, so overlapping embers brighten each other
// and their drawing order does not matter.
const sf::BlendMode kRiftAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are initialised.
RiftAtlas& atlas_record() {
  static RiftAtlas atlas;
  return atlas;
}
// Registers during static initialisation. The reset also clears `tried`, so the next rift_atlas()
// call looks the frames up again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { atlas_record() = RiftAtlas{}; });

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v * 255.0f, 0.0f, 255.0f))); }

struct Lip {
  float r = 0.0f, g = 0.0f, b = 0.0f;
};

// f runs from 0 at the upper lip to 1 at the lower, and d is the pulsed glow. With six bands, rows
// 0 to 2 lie below 0.35 and get no lava, row 5 (0.83) is still short of the lip's 0.86, and row 6
// is purely the lip colour. Another band count shifts these steps.
RiftVertex colour_at(float f, float d, const Lip& lip_colour) {
  const float wall = std::clamp(4.0f * f, 0.0f, 1.0f) * 0.55f * (1.0f - 0.35f * f) + 0.18f;
  const float l = std::clamp((f - 0.35f) / 0.6f, 0.0f, 1.0f);
  const float lava = l * l * d;
  const float lip = std::clamp((f - 0.86f) / 0.14f, 0.0f, 1.0f);
  const float k = 1.0f + 1.6f * lava;
  RiftVertex v;
  v.r = channel((0.32f * wall * k + 0.45f * lava) * (1.0f - lip) + lip * lip_colour.r);
  v.g = channel((0.27f * wall * k + 0.16f * lava) * (1.0f - lip) + lip * lip_colour.g);
  v.b = channel((0.22f * wall * k + 0.04f * lava) * (1.0f - lip) + lip * lip_colour.b);
  v.a = 255;
  return v;
}

void build_mesh(const RiftState& s, float ox, float oy, std::uint32_t now, std::vector<RiftVertex>& out) {
  const float crack = s.envelope.crack;
  if (crack <= 0.004f) return;
  const float t = static_cast<float>(now);
  // The same flicker as pulse() in the 3D view, 0.70 to 1.00 of the glow, so both views beat
  // alike.
  const float d = (0.15f * std::sin(t / 55.0f + s.origin_x) * std::sin(t / 23.0f) + 0.85f) * s.envelope.glow;
  const Lip lip{d + 0.1f, 0.5f * d + 0.015f, 0.12f * d};
  std::array<RiftVertex, kBands + 1> colours;
  // Colour depends on the band alone, so seven values serve the whole length of the rift.
  for (int i = 0; i <= kBands; ++i) colours[static_cast<std::size_t>(i)] = colour_at(static_cast<float>(i) / kBands, d, lip);
  // Neighbouring quads ask for their shared corners with the same arguments and get identical
  // positions, so no seams show.
  auto point = [&](int p, int band) {
    const float f = static_cast<float>(band) / kBands;
    const float up = rift_upper_lip(s.profile, crack, p);
    const float low = rift_lower_lip(s.profile, crack, p);
    RiftVertex v = colours[static_cast<std::size_t>(band)];
    v.x = ox + rift_sample_x(p);
    v.y = oy + up + f * (low - up);
    return v;
  };
  // 64 segments of 6 bands with 6 vertices each make 2304.
  out.reserve(out.size() + 64 * kBands * 6);
  for (int p = 0; p < kRiftSamples - 1; ++p) {
    for (int i = 0; i < kBands; ++i) {
      const RiftVertex a = point(p, i), b = point(p + 1, i), c = point(p + 1, i + 1), e = point(p, i + 1);
      out.insert(out.end(), {a, b, c, a, c, e});
    }
  }
}

// a and b are half sizes, and the texture rectangle stays in pixels, as SFML expects by default.
// Since y grows downward, a positive angle turns the quad clockwise on screen.
void append_quad(std::vector<RiftVertex>& out, float cx, float cy, float a, float b, float angle, const RiftRect& tex,
                 std::uint8_t r, std::uint8_t g, std::uint8_t bl, std::uint8_t alpha) {
  const float c = std::cos(angle), sn = std::sin(angle);
  const float us[4] = {-a, a, a, -a};
  const float vs[4] = {-b, -b, b, b};
  const float tu[4] = {tex.x, tex.x + tex.w, tex.x + tex.w, tex.x};
  const float tv[4] = {tex.y, tex.y, tex.y + tex.h, tex.y + tex.h};
  RiftVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    RiftVertex& v = corners[i];
    v.x = cx + us[i] * c - vs[i] * sn;
    v.y = cy + us[i] * sn + vs[i] * c;
    v.r = r;
    v.g = g;
    v.b = bl;
    v.a = alpha;
    v.u = tu[i];
    v.v = tv[i];
  }
  out.insert(out.end(), {corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]});
}

void build_embers(const RiftState& s, const RiftAtlas& atlas, float ox, float oy, std::vector<RiftVertex>& out) {
  const RiftRect& f = atlas.embers;
  for (const RiftParticle& p : s.embers) {
    if (p.z < kEmberFloor) continue;
    const float e = std::min(p.age / p.life, 1.0f);
    const float half = (0.7f * e + 0.5f) * p.size * 0.5f;
    const int c = (p.cell + static_cast<int>(std::floor(e * 64.0f * 1.6f))) % 64;
    // The frame is a sheet of 8 by 8 cells: c = 51 is row 6, column 3.
    const RiftRect cell{f.x + static_cast<float>(c % 8) * f.w / 8.0f, f.y + static_cast<float>(c / 8) * f.h / 8.0f,
                        f.w / 8.0f, f.h / 8.0f};
    const float alpha = std::pow(1.0f - e, 1.2f) * std::min(e / 0.2f, 1.0f) * 0.9f;
    // Height is subtracted because screen y grows downward; the further 0.6 of the half height
    // lifts the flame so that it stands on its point more than around it.
    append_quad(out, ox + p.x, oy + p.y - p.z - 0.6f * half, 0.62f * half, half, p.angle, cell, 255,
                channel(0.85f - 0.5f * e), channel(0.5f - 0.45f * e), channel(alpha));
  }
}

void build_dust(const RiftState& s, const RiftAtlas& atlas, float ox, float oy, std::vector<RiftVertex>& out) {
  for (const RiftParticle& p : s.dust) {
    const float e = std::min(p.age / p.life, 1.0f);
    // Already scaled to 0..255, unlike the embers' alpha. It peaks near 70 at 15 percent of the
    // life.
    const float alpha = std::clamp(std::pow(1.0f - e, 1.5f) * std::min(e / 0.15f, 1.0f) * 0.35f * 255.0f, 0.0f, 255.0f);
    const float half = (0.9f * e + 0.6f) * p.size * 0.5f;
    append_quad(out, ox + p.x, oy + p.y - p.z - 0.5f * half, half, half, p.angle, atlas.dust, 199, 173, 140,
                static_cast<std::uint8_t>(std::lround(alpha)));
  }
}

RiftRect to_rect(const qm::shared::effects::AuraRect& r) {
  return RiftRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                  static_cast<float>(r.height)};
}

void draw_list(sf::RenderTarget& target, const std::vector<RiftVertex>& list, const sf::Texture* texture,
               const sf::BlendMode& blend) {
  if (list.empty()) return;
  sf::RenderStates states(blend);
  states.texture = texture;
  target.draw(rift_vertex_array(list), states);
}

}  // namespace

// Set before the lookup, `tried` makes a failure final until the static reset. The texture pointer
// is stored last, after all four frames were found, so callers can take a non-null texture as
// proof that the rectangles are filled. The texture is borrowed, not owned.
const RiftAtlas& rift_atlas() {
  RiftAtlas& atlas = atlas_record();
  if (atlas.tried) return atlas;
  atlas.tried = true;
  const sf::Texture* texture = qm::shared::effects::HeroAura::config_block();
  if (texture == nullptr) return atlas;
  // Paired with `frames` by index, so the two lists must be changed together.
  RiftRect* const rects[] = {&atlas.embers, &atlas.sparks, &atlas.shafts, &atlas.dust};
  const int frames[] = {0, 3, 5, 6};
  for (int i = 0; i < 4; ++i) {
    qm::shared::effects::AuraRect r;
    if (!qm::shared::effects::HeroAura::frame_rect(frames[i], r)) return atlas;
    *rects[i] = to_rect(r);
  }
  atlas.texture = texture;
  atlas.texture_width = static_cast<float>(texture->getSize().x);
  atlas.texture_height = static_cast<float>(texture->getSize().y);
  return atlas;
}

// The reach is 640 pixels sideways (half the rift plus the margin) and 420 up and down. In a view
// 800 wide, the origin may lie between -640 and 1440.
bool rift_near_screen(const RiftState& state, float view_x, float view_y, float width, float height) {
  const float x = state.origin_x - view_x;
  const float y = state.origin_y - view_y;
  const float reach = kRiftLength / 2.0f + kScreenMargin;
  return x > -reach && x < width + reach && y > -kScreenMargin && y < height + kScreenMargin;
}

RiftFlatLayers build_rift_flat(const RiftState& state, const RiftAtlas* atlas, float view_x, float view_y,
                               std::uint32_t now) {
  RiftFlatLayers layers;
  const float ox = state.origin_x - view_x;
  const float oy = state.origin_y - view_y;
  build_mesh(state, ox, oy, now, layers.mesh);
  // Without an atlas the mesh alone is built, as it needs no texture.
  if (atlas != nullptr && atlas->texture != nullptr) {
    build_embers(state, *atlas, ox, oy, layers.embers);
    build_dust(state, *atlas, ox, oy, layers.dust);
  }
  return layers;
}

sf::VertexArray rift_vertex_array(const std::vector<RiftVertex>& list) {
  sf::VertexArray array(sf::PrimitiveType::Triangles, list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const RiftVertex& v = list[i];
    array[i] = sf::Vertex(sf::Vector2f(v.x, v.y), sf::Color(v.r, v.g, v.b, v.a), sf::Vector2f(v.u, v.v));
  }
  return array;
}

void draw_rift_flat(CGame& game, std::uint32_t now) {
  if (game.renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  const RiftState& s = rift_state();
  const auto view_x = static_cast<float>(game.camera.x);
  const auto view_y = static_cast<float>(game.camera.y);
  // The view's size, not the target's, so a zoomed view is measured in the same units as the
  // vertices.
  const sf::Vector2f size = target->getView().getSize();
  if (!rift_near_screen(s, view_x, view_y, size.x, size.y)) return;
  const RiftAtlas& atlas = rift_atlas();
  const RiftFlatLayers layers = build_rift_flat(s, &atlas, view_x, view_y, now);
  // The order matters: the embers add their light onto the mesh, and the dust then veils both.
  draw_list(*target, layers.mesh, nullptr, sf::BlendAlpha);
  draw_list(*target, layers.embers, atlas.texture, kRiftAdditive);
  draw_list(*target, layers.dust, atlas.texture, sf::BlendAlpha);
}

}  // namespace qm::client::viderid_fx

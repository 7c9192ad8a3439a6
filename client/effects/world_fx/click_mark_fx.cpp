/*
 * Keeps a single click mark and draws it as a burst of textured quads, worked out afresh each
 * frame from the time since the click. set() records the tile, the start time and whether the tile
 * can be walked on. draw() turns the elapsed time into progress, gets the shapes from pieces() and
 * passes each to draw_quad(), which picks the 3D decal or the flat drawing. The mark, the textures
 * and the time origin are function-local statics, cleared together by one registered reset.
 */
#include "client/effects/world_fx/click_mark_fx.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/world_fx/mark_texture_set.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/world/map/map_data.h"

namespace {

// Indexed in step with ClickMarkTexture and the `textures` array, so the order here must match the
// enum: kRing is 1, "ring" stands second.
constexpr std::array<const char*, kClickMarkTextureCount> kNames = {"glow", "ring", "streak",
                                                                    "cross"};
constexpr float kTile = 32.0f;
// The map grid holds no more tiles than this either way.
constexpr int kGridLimit = 752;
constexpr int kStreaks = 10;
constexpr float kTwoPi = 6.2831853f;

ClickMarkTextures& storage() {
  static ClickMarkTextures set;
  return set;
}

ClickMarkState& mark() {
  static ClickMarkState s;
  return s;
}

struct Origin {
  bool set = false;
  std::int64_t ms = 0;
};
Origin& origin() {
  static Origin o;
  return o;
}

// The texture set is cleared field by field because its unique_ptr array and declared destructor
// leave it without assignment. The mark goes together with the origin, since start_s counts from
// that origin.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  ClickMarkTextures& set = storage();
  set.attempted = false;
  set.all_loaded = false;
  for (auto& texture : set.textures) texture.reset();
  mark() = ClickMarkState{};
  origin() = Origin{};
});

// Both modes take the source colour at full weight whatever its alpha, so pieces are dimmed
// through their colour. Half grey over half grey gives 0.75 with screen and 1.0 with glow.
const sf::BlendMode& blend_mode(ClickMarkBlend blend) {
  // Screen brightens without washing out; glow adds light.
  static const sf::BlendMode screen(sf::BlendMode::One, sf::BlendMode::OneMinusSrcColor,
                                    sf::BlendMode::Add);
  static const sf::BlendMode glow(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);
  return blend == ClickMarkBlend::kScreen ? screen : glow;
}

// With no map loaded, or a tile outside it, the answer is false and the mark turns red. The bounds
// are checked before tile_at is asked.
bool tile_walkable(const CGame& game, int x, int y) {
  const CMapData* map = game.map_data.get();
  if (map == nullptr) return false;
  if (x < 0 || y < 0 || x >= map->map_size_x || y >= map->map_size_y || x >= kGridLimit ||
      y >= kGridLimit) {
    return false;
  }
  const MapTile* tile = map->tile_at(x, y);
  return tile != nullptr && tile->walkable != 0;
}

bool in_3d_view() { return map3d::is_active() && map3d::has_map(); }

sf::Uint8 channel(float k, float c) {
  return static_cast<sf::Uint8>(std::clamp(k * c, 0.0f, 255.0f));
}

}  // namespace

// Defined here, where sf::Texture is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ClickMarkTextures::ClickMarkTextures() = default;
ClickMarkTextures::~ClickMarkTextures() = default;

const sf::Texture* ClickMarkTextures::get(ClickMarkTexture which) const {
  if (!all_loaded) return nullptr;
  return textures[static_cast<std::size_t>(which)].get();
}

namespace ClickMarkFx {

ClickMarkTextures& textures() {
  ClickMarkTextures& set = storage();
  if (!set.attempted) {
    static constexpr MarkTextureFiles kFiles{"click_", "[ClickMarkFx]", "sin la marca del clic"};
    load_mark_texture_set(kFiles, kNames.data(), kNames.size(), set.textures.data(),
                          set.attempted, set.all_loaded);
  }
  return set;
}

// Counting from the first call keeps the number small, so a float still resolves milliseconds.
float now_s() {
  Origin& o = origin();
  const std::int64_t now = qm::shared::get_time_ms();
  if (!o.set) {
    o.set = true;
    o.ms = now;
  }
  return static_cast<float>(static_cast<double>(now - o.ms) / 1000.0);
}

const ClickMarkState& state() { return mark(); }

void set(CGame& game, int tile_x, int tile_y) {
  ClickMarkState& s = mark();
  s.active = true;
  s.tile_x = tile_x;
  s.tile_y = tile_y;
  s.start_s = now_s();
  // Judged once, at the click; the colour does not follow later changes to the map.
  s.blocked = !tile_walkable(game, tile_x, tile_y);
}

ClickMarkPieces pieces(float p, bool blocked, float x, float y) {
  ClickMarkPieces out;
  // Appends without a bounds check. The most ever added is 3 + 10 streaks + 1 cross = 14, exactly
  // kClickMarkMaxPieces, so another piece needs a larger cap. Array order is drawing order.
  const auto add = [&out](const ClickMarkPiece& piece) { out.items[out.count++] = piece; };
  const ClickMarkColour colour = blocked ? kClickRed : kClickGold;
  const float d = std::exp(-7.0f * p);
  // Stays 1 for the first half, then falls evenly to 0: at p = 0.75 it is 0.5.
  const float fade = 1.0f - std::clamp(2.0f * (p - 0.5f), 0.0f, 1.0f);
  const ClickMarkVec centre{x, y};

  // Axes are half extents, as the quad's corners run from -1 to 1. The glow shrinks from 27 to
  // about 18 pixels.
  const float glow = (12.0f * d + 24.0f) * 0.75f;
  add({ClickMarkTexture::kGlow, colour, centre, {glow, 0.0f}, {0.0f, glow}, 0.6f * fade,
       ClickMarkBlend::kScreen});
  add({ClickMarkTexture::kGlow, kClickFlash, centre, {7.5f, 0.0f}, {0.0f, 7.5f}, 0.8f * d,
       ClickMarkBlend::kGlow});

  const float h = 1.0f - std::clamp(2.0f * p, 0.0f, 1.0f);
  // Grows fast, then slows: 6 at p = 0, 16.5 at p = 0.25 and 18 from p = 0.5 on.
  const float ring = ((1.0f - h * h * h) * 16.0f + 8.0f) * 0.75f;
  add({ClickMarkTexture::kRing, colour, centre, {ring, 0.0f}, {0.0f, ring},
       (1.0f - std::clamp(p / 0.6f, 0.0f, 1.0f)) * fade, ClickMarkBlend::kGlow});

  const float c = std::clamp(p / 0.55f, 0.0f, 1.0f);
  const float o = 1.0f - (1.0f - c) * (1.0f - c) * (1.0f - c);
  // Distance of a streak's middle from the centre, from 0 at the start to 19.5 at p = 0.55, when
  // its intensity also reaches 0.
  const float r = (26.0f * o + 6.0f) * 0.75f - 4.5f;
  for (int i = 0; i < kStreaks; ++i) {
    const float theta = static_cast<float>(i) / kStreaks * kTwoPi + 0.3f;
    const float cs = std::cos(theta);
    const float sn = std::sin(theta);
    // The centre's y offset is flattened here because drawing flattens only the axes. The axes
    // stay unflattened, or they would shrink twice.
    add({ClickMarkTexture::kStreak, colour, {x + r * cs, y + 0.56f * r * sn}, {4.5f * cs, 4.5f * sn},
         {-1.5f * sn, 1.5f * cs}, (1.0f - o) * fade, ClickMarkBlend::kGlow});
  }

  if (blocked) {
    const float shake = 1.5f * std::sin(60.0f * p) * (1.0f - p);
    // Fades in until p = 0.08, holds until 0.55, then fades out by 1: both p = 0.04 and p = 0.775
    // give 0.5.
    const float intensity = (1.0f - std::clamp((p - 0.55f) / 0.45f, 0.0f, 1.0f)) *
                            std::clamp(p / 0.08f, 0.0f, 1.0f);
    add({ClickMarkTexture::kCross, kClickRed, {x + shake, y}, {7.5f, 0.0f}, {0.0f, 7.5f},
         intensity, ClickMarkBlend::kGlow});
  }
  return out;
}

// An intensity of 1 draws at 0.2, so a channel of 255 adds at most 51; full strength would take an
// intensity of 5.
float strength(float intensity) { return std::clamp(0.2f * intensity, 0.0f, 1.0f); }

map3d::decal_t decal_of(const ClickMarkView& view, const sf::Texture* texture,
                        const ClickMarkColour& colour, ClickMarkVec centre, ClickMarkVec axis_a,
                        ClickMarkVec axis_b, float k, ClickMarkBlend blend) {
  map3d::decal_t decal;
  decal.texture = texture;
  // Undoes the view shift made in draw(). For tile 100 seen from tile 90 with offset 5, centre.x
  // is 315 and this gives 2880 + 5 + 315 = 3200, which is 100 * 32.
  decal.x = static_cast<float>(view.tile_x) * kTile + static_cast<float>(view.offset_x) + centre.x;
  decal.y = static_cast<float>(view.tile_y) * kTile + static_cast<float>(view.offset_y) + centre.y;
  decal.axis_u = {axis_a.x, axis_a.y * kGroundSlant};
  decal.axis_v = {axis_b.x, axis_b.y * kGroundSlant};
  decal.color = {colour.r / 255.0f * k, colour.g / 255.0f * k, colour.b / 255.0f * k};
  decal.soft = blend == ClickMarkBlend::kScreen;
  return decal;
}

void draw_quad(CGame& game, const ClickMarkView& view, const sf::Texture& texture,
               const ClickMarkColour& colour, ClickMarkVec centre, ClickMarkVec axis_a,
               ClickMarkVec axis_b, float intensity, ClickMarkBlend blend) {
  const float k = strength(intensity);
  if (!(k > 0.0f)) return;
  if (in_3d_view()) {
    map3d::push_decal(decal_of(view, &texture, colour, centre, axis_a, axis_b, k, blend));
    return;
  }
  qm::shared::render::SFMLRenderer* renderer =
      game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  // Flattened only after the 3D branch has returned, because decal_of does its own flattening.
  axis_a.y *= kGroundSlant;
  axis_b.y *= kGroundSlant;
  const sf::Color tint(channel(k, colour.r), channel(k, colour.g), channel(k, colour.b), 255);
  // SFML texture coordinates are in pixels, so the far corner is the texture's size.
  const float w = static_cast<float>(texture.getSize().x);
  const float h = static_cast<float>(texture.getSize().y);
  const auto corner = [&](float u, float v, float tu, float tv) {
    return sf::Vertex({centre.x + u * axis_a.x + v * axis_b.x, centre.y + u * axis_a.y + v * axis_b.y},
                      tint, {tu, tv});
  };
  const sf::Vertex tl = corner(-1, -1, 0, 0);
  const sf::Vertex tr = corner(1, -1, w, 0);
  const sf::Vertex br = corner(1, 1, w, h);
  const sf::Vertex bl = corner(-1, 1, 0, h);
  const sf::Vertex triangles[6] = {tl, tr, br, tl, br, bl};
  sf::RenderStates states(blend_mode(blend));
  states.texture = &texture;
  float depth = -1.0f;
  bool non_affine = false;
  // In the tilted view the quad lies on the ground under its centre.
  qm::shared::render::try_draw_hd(*renderer, *target, centre.x, centre.y, states, depth, true,
                                  non_affine);
  target->draw(triangles, 6, sf::Triangles, states);
}

void draw(CGame& game, int view_tile_x, int view_tile_y, int offset_x, int offset_y) {
  ClickMarkState& s = mark();
  if (!s.active) return;
  const ClickMarkTextures& set = textures();
  if (!set.all_loaded) return;
  const float p = (now_s() - s.start_s) / kDurationS;
  // The mark lives until p passes 1, which is 0.85 s after the click; a mark 0.425 s old is drawn
  // at p = 0.5.
  if (p > 1.0f) {
    s.active = false;
    return;
  }
  // In 64 bits: the clicked tile may lie anywhere.
  const float x = static_cast<float>((static_cast<double>(s.tile_x) - view_tile_x) * kTile - offset_x);
  const float y = static_cast<float>((static_cast<double>(s.tile_y) - view_tile_y) * kTile - offset_y);
  const ClickMarkView view{view_tile_x, view_tile_y, offset_x, offset_y};
  const ClickMarkPieces burst = pieces(p, s.blocked, x, y);
  for (std::size_t i = 0; i < burst.count; ++i) {
    const ClickMarkPiece& piece = burst.items[i];
    const sf::Texture* texture = set.get(piece.texture);
    if (texture == nullptr) continue;
    draw_quad(game, view, *texture, piece.colour, piece.centre, piece.axis_a, piece.axis_b,
              piece.intensity, piece.blend);
  }
}

}  // namespace ClickMarkFx

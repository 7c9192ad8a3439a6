/*
 * Lights ground tiles with a glow texture, either one tile or a square of them around a centre
 * tile. The square picks one tint for the whole frame, then calls draw_tile_area_mark for each
 * tile, which converts the tile to view pixels and adds a coloured quad to the current target. The
 * pulse, centre and tint functions work from their arguments alone; the clock is read only in
 * draw_area_marks_square.
 */
#include "client/ui/hud/tile_area_marks.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/world_fx/spell_area_textures.h"
#include "client/windows/arena/arena_kit.h"

namespace {

constexpr double kPulseRate = 22.0;
// A little short of a tile, so a square still reads as single tiles.
constexpr int kSquareMarkPixels = 28;
// The marks light the ground rather than cover it.
const sf::BlendMode kGlowBlend(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);

}  // namespace

// Swings between 0.5 and 1.0, so the mark never goes out; at 22 radians a second one beat lasts
// about 0.29 s.
float area_mark_out_of_range_pulse(double seconds) {
  return static_cast<float>(0.75 + 0.25 * std::sin(kPulseRate * seconds));
}

AreaMarkPoint area_mark_centre(int tile_x, int tile_y, int view_tile_x, int view_tile_y,
                               int view_pixel_x, int view_pixel_y) {
  constexpr int kHalf = kAreaMarkTilePixels / 2;
  const auto along = [](int tile, int view_tile, int pixel) {
    // Widened to 64 bits before subtracting, so tiles far apart cannot overflow. Tile 12 seen from
    // view tile 10 with pixel offset 5 lies two tiles minus 5 pixels plus half a tile from the
    // view's edge.
    return static_cast<float>((static_cast<std::int64_t>(tile) - view_tile) * kAreaMarkTilePixels -
                              pixel + kHalf);
  };
  return {along(tile_x, view_tile_x, view_pixel_x), along(tile_y, view_tile_y, view_pixel_y)};
}

AreaMarkTint area_square_tint(std::uint32_t rgb, bool in_range, double seconds) {
  if (in_range) return {rgb, 1.0f};
  // Out of range the caller's colour is replaced, not just dimmed.
  return {kAreaOutOfRangeRgb, area_mark_out_of_range_pulse(seconds)};
}

void CGame::draw_tile_area_mark(int tile_x, int tile_y, std::uint32_t rgb, int size, float alpha,
                                int view_tile_x, int view_tile_y, int view_pixel_x,
                                int view_pixel_y) {
  if (size <= 0) return;
  const sf::Texture* glow = SpellAreaFx::instance().get(SpellAreaMark::kGlow);
  if (glow == nullptr) return;
  sf::RenderTarget* target = get_current_target(*this);
  if (target == nullptr) return;
  const AreaMarkPoint c =
      area_mark_centre(tile_x, tile_y, view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
  const float half = static_cast<float>(size) / 2.0f;
  // With additive blending alpha sets how much light is added, so 0 leaves the ground unchanged.
  // It is clamped first because a value outside 0 to 255 would not fit the byte.
  const auto a = static_cast<sf::Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  // The colour is packed as 0xRRGGBB and each cast keeps the low 8 bits: 0xFF8040 gives 255, 128,
  // 64.
  const sf::Color colour(static_cast<sf::Uint8>(rgb >> 16), static_cast<sf::Uint8>(rgb >> 8),
                         static_cast<sf::Uint8>(rgb), a);
  const auto tw = static_cast<float>(glow->getSize().x);
  const auto th = static_cast<float>(glow->getSize().y);
  // A triangle strip needs this zigzag order, top pair then bottom pair; going round the edge
  // would not fill the square. Texture coordinates are in pixels, hence the glow's own size.
  const std::array<sf::Vertex, 4> quad = {
      sf::Vertex({c.x - half, c.y - half}, colour, {0, 0}),
      sf::Vertex({c.x + half, c.y - half}, colour, {tw, 0}),
      sf::Vertex({c.x - half, c.y + half}, colour, {0, th}),
      sf::Vertex({c.x + half, c.y + half}, colour, {tw, th}),
  };
  sf::RenderStates states(kGlowBlend);
  states.texture = glow;
  target->draw(quad.data(), quad.size(), sf::TriangleStrip, states);
}

void CGame::draw_area_marks_square(int tile_x, int tile_y, int radius, std::uint32_t rgb,
                                   bool in_range, int view_tile_x, int view_tile_y,
                                   int view_pixel_x, int view_pixel_y) {
  if (radius < 0) return;
  // Worked out once before the loops, so all tiles pulse together.
  const AreaMarkTint tint =
      area_square_tint(rgb, in_range, static_cast<double>(qm::shared::get_time_ms()) / 1000.0);
  // The square has 2 * radius + 1 tiles a side: radius 0 marks the centre tile alone, radius 2
  // marks 25.
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      draw_tile_area_mark(tile_x + dx, tile_y + dy, tint.rgb, kSquareMarkPixels, tint.alpha,
                          view_tile_x, view_tile_y, view_pixel_x, view_pixel_y);
    }
  }
}

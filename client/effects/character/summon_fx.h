// The drawing half of the summon reveals: a canvas shown from a rising line
// down, its soft edge and light band, the glow column and ground ellipse,
// and the mount kinds' colours the reveal and the mount windows share.
#pragma once

#include <cstdint>

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Transform.hpp>

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

struct SummonColour {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const SummonColour&) const = default;
};

// Kinds outside 1..24 take row 0.
SummonColour mount_kind_color(int kind);

// Adds colour and keeps the target's alpha.
extern const sf::BlendMode summon_blend_add;
// Adds colour weighted by the source alpha, keeping the target's alpha.
extern const sf::BlendMode summon_blend_glow;
// Premultiplied-alpha "over".
extern const sf::BlendMode summon_blend_over;

struct SummonFx {
  // Band rows of a canvas whose texture may be an integer multiple of its
  // logical width.
  static void draw_rows(sf::RenderTarget& target, const sf::Texture& canvas, int width,
                        int first_row, int end_row, float x, float y, const sf::BlendMode& blend,
                        sf::Color colour);
  // Opaque below the line, a 14-row soft edge at it and the fading band.
  static void draw_reveal(sf::RenderTarget& target, const sf::Texture& canvas, int width,
                          int height, float x, float y, float line, float progress,
                          SummonColour colour, float thickness);
  // The opposite edge: what stands above the line, faded by `opacity`.
  static void draw_fade_above(sf::RenderTarget& target, const sf::Texture& canvas, int width,
                              int height, float x, float y, float line, float opacity);
  static void draw_glow(sf::RenderTarget& target, float cx, float cy, float width, float height,
                        SummonColour colour, float opacity);
  // The rising column and the ground ellipse at the feet (x, y).
  static void draw_glows(sf::RenderTarget& target, float x, float y, float progress,
                         SummonColour colour, float width, float height);
  static float reveal_height(float progress, float height);
  // The 128 x 128 soft disc, made once; null when it could not be made.
  static const sf::Texture* glow_texture();

  // Every draw above goes through this transform (the 3D view's placement).
  static void push_view(sf::Transform& saved, const sf::Transform& next);
  static void pop_view(const sf::Transform& saved);
  static const sf::Transform& view();
};

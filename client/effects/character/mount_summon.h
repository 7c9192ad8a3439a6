// The summon effect of a mount (the mounted picture revealed from below
// while the rider on foot fades) and the mounts' accent colours, which the
// stable shares. The effect is not started by anything yet, so its progress
// is always "none".
#pragma once

#include <cstdint>

#include <SFML/Graphics/Transform.hpp>

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

struct MountAccent {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const MountAccent&) const = default;
};
// By mount type; types outside 1..24 take row 0.
MountAccent mount_accent_colour(int mount_type);

// Seconds (0..1) since the object's summon effect began, or -1 for none.
float mount_summon_progress(std::uint16_t object);

// How high the reveal has climbed: min(max(h, 0), 1)^0.85 x height x 1.05.
float summon_reveal_height(float progress, float height);

// The transform the summon draws go through (the 3D view's placement);
// returns the one it replaces.
sf::Transform swap_effect_transform(const sf::Transform& transform);

// The glow column at the rider's feet.
void draw_summon_glow(sf::RenderTarget& target, float x, float y, float progress,
                      MountAccent colour, float radius, float height);
// The rows of a w x h logical picture from `row` down, placed at (x, y).
void draw_summon_reveal(sf::RenderTarget& target, const sf::Texture& texture, int w, int h,
                        float x, float y, float row, float progress, int steps);
// The rows of a w x h logical picture above `row`, at (x, y), with `alpha`.
void draw_rows_fading_below(sf::RenderTarget& target, const sf::Texture& texture, int w, int h,
                            float x, float y, float row, float alpha);

// Mount accent colours and the plain form of the summon reveal.
#include "client/effects/character/mount_summon.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr MountAccent kGold{255, 207, 90};
constexpr MountAccent kRed{255, 74, 58};
constexpr MountAccent kSky{120, 210, 255};
constexpr MountAccent kOrange{255, 138, 42};
constexpr MountAccent kBone{244, 241, 230};
constexpr MountAccent kViolet{176, 107, 255};
constexpr MountAccent kGreen{120, 230, 120};
constexpr MountAccent kSteel{200, 205, 215};
constexpr MountAccent kIce{160, 225, 255};
constexpr MountAccent kFrost{225, 235, 255};
constexpr MountAccent kCyan{120, 230, 255};

// The index is the mount type itself, so 25 entries cover row 0, the fallback, and types 1 to 24.
// Adding a type means extending both this table and the range test in mount_accent_colour.
constexpr std::array<MountAccent, 25> kAccents = {
    kGold,   kGold,  kGold,  kRed,    kSky,   kGold, kOrange, kOrange, kBone,
    kViolet, kRed,   kGold,  kGreen,  kSteel, kGold, kIce,    kIce,    kViolet,
    kBone,   kFrost, kGold,  kGold,   kCyan,  kRed,  kViolet,
};

constexpr float kRevealPower = 0.85f;
constexpr float kRevealOvershoot = 1.05f;

// One transform shared by the drawing here. Keeping it in a function-local static means it is
// built on first use, whatever the order of static initialisation elsewhere.
sf::Transform& effect_transform() {
  static sf::Transform transform;
  return transform;
}

// The logical rows [top, bottom) of a picture whose texture may be scaled.
void draw_rows(sf::RenderTarget& target, const sf::Texture& texture, int w, int h, float x,
               float y, int top, int bottom, sf::Uint8 alpha) {
  if (w <= 0 || h <= 0) return;
  top = std::clamp(top, 0, h);
  bottom = std::clamp(bottom, 0, h);
  if (bottom <= top) return;
  // Texture pixels per logical pixel, taken from the widths and applied to rows as well. A
  // 512-pixel texture for w = 256 gives k = 2, so logical rows 10 to 20 read texture rows 20 to 40
  // and are drawn at half scale.
  const float k = static_cast<float>(texture.getSize().x) / static_cast<float>(w);
  // A texture of zero width would otherwise lead to a division by zero in the scale below.
  if (!(k > 0.0f)) return;
  sf::Sprite rows(texture, sf::IntRect(0, static_cast<int>(top * k), static_cast<int>(w * k),
                                       static_cast<int>((bottom - top) * k)));
  rows.setScale(1.0f / k, 1.0f / k);
  rows.setPosition(x, y + static_cast<float>(top));
  // The blend mode expects premultiplied colour, so the fade must scale red, green and blue
  // together with alpha.
  rows.setColor(sf::Color(alpha, alpha, alpha, alpha));
  sf::RenderStates states(sf::BlendMode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha));
  states.transform = effect_transform();
  target.draw(rows, states);
}

}  // namespace

MountAccent mount_accent_colour(int mount_type) {
  const int row = mount_type >= 1 && mount_type <= 24 ? mount_type : 0;
  return kAccents[static_cast<std::size_t>(row)];
}

float mount_summon_progress(std::uint16_t) { return -1.0f; }

float summon_reveal_height(float progress, float height) {
  // NaN passes through std::clamp unchanged, so it is turned into 0 first.
  const float h = std::clamp(std::isnan(progress) ? 0.0f : progress, 0.0f, 1.0f);
  return std::pow(h, kRevealPower) * height * kRevealOvershoot;
}

sf::Transform swap_effect_transform(const sf::Transform& transform) {
  // Copied before the overwrite, so that the caller can hand it back to restore the earlier
  // placement.
  const sf::Transform previous = effect_transform();
  effect_transform() = transform;
  return previous;
}

void draw_summon_glow(sf::RenderTarget&, float, float, float, MountAccent, float, float) {}

void draw_summon_reveal(sf::RenderTarget& target, const sf::Texture& texture, int w, int h,
                        float x, float y, float row, float, int) {
  // Rounds down where draw_rows_fading_below rounds up, so a row cut by the line is covered by
  // both and leaves no gap. For row = 10.4 this starts at 10 and the other ends after 10.
  draw_rows(target, texture, w, h, x, y, static_cast<int>(std::floor(row)), h, 255);
}

void draw_rows_fading_below(sf::RenderTarget& target, const sf::Texture& texture, int w, int h,
                            float x, float y, float row, float alpha) {
  const float a = std::clamp(std::isnan(alpha) ? 0.0f : alpha, 0.0f, 1.0f);
  draw_rows(target, texture, w, h, x, y, 0, static_cast<int>(std::ceil(row)),
            static_cast<sf::Uint8>(std::lround(a * 255.0f)));
}

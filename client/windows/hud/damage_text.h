// The styled damage numbers: whether their sheet is there and the drawer that
// animates an object's stacked hits. The animation of each style lives with
// the sheet; until it is drawn here, a drawer can be set in its place.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::hud {

// One hit handed to the drawer, newest first. Style codes: 0 plain hit,
// 1 crush, 2 magic, 3 marker, 4 a hit on the local player, 5 immune, 6 dead,
// 7 failed.
struct DamageTextRecord {
  std::uint8_t style = 0;
  std::int32_t amount = 0;
  std::uint32_t time = 0;
  std::uint8_t combo = 0;
};

using DamageTextDrawer = std::function<void(int style_setting, const DamageTextRecord* records,
                                            int count, int x, int y, float size,
                                            std::uint32_t now)>;

// True when the damage-text style sheet is present.
bool damage_text_sprite_loaded();

// Draws `count` records (at most six) of one object at (x, y).
void draw_damage_text(int style_setting, const DamageTextRecord* records, int count, int x, int y,
                      float size, std::uint32_t now);

// Replaces the drawer (an empty one restores the built-in, which draws
// nothing yet).
void set_damage_text_drawer(DamageTextDrawer drawer);

}  // namespace qm::hud

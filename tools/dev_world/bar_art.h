// The development world's hotbar: ten slots in the full outlined layout (orb,
// potion sockets, vital and experience bars, combat, window and size buttons)
// with every piece it draws, and an icon for the spell the server teaches.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

// The bar in art pixels, drawn one art pixel to one screen pixel at full size.
inline constexpr int kBarWidth = 640;
inline constexpr int kBarHeight = 96;
inline constexpr int kBarSlots = 10;
inline constexpr int kBarSlotSide = 32;
inline constexpr int kBarSlotLeft = 130;
inline constexpr int kBarSlotStep = 36;
inline constexpr int kBarSlotTop = 60;
// The key label's centre, from a slot's corner: above the slot, clear of it.
inline constexpr int kBarKeyX = kBarSlotSide / 2;
inline constexpr int kBarKeyY = -8;

struct BarArtPoint {
  int x = 0;
  int y = 0;
};
// An outline's corners; the bar's fill covers x0 <= x < x1, y0 <= y < y1.
struct BarOutline {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};
inline constexpr BarOutline kBarHpOutline{130, 4, 306, 16};
inline constexpr BarOutline kBarMpOutline{314, 4, 490, 16};
inline constexpr BarOutline kBarSpOutline{130, 26, 306, 36};
inline constexpr BarOutline kBarExpOutline{314, 26, 490, 36};
// The orb: health fills its left half, mana its right, inside the inner
// radius; the rim reaches the outer one.
inline constexpr BarArtPoint kBarOrb{48, 52};
inline constexpr int kBarOrbInner = 36;
inline constexpr int kBarOrbOuter = 42;
// Potion sockets (health, then mana) and their count badges.
inline constexpr std::array<BarArtPoint, 2> kBarSockets{{{104, 30}, {104, 74}}};
inline constexpr int kBarSocketRadius = 10;
inline constexpr std::array<BarArtPoint, 2> kBarBadges{{{118, 40}, {118, 84}}};
inline constexpr int kBarBadgeRadius = 6;
inline constexpr BarArtPoint kBarCombat{528, 52};
inline constexpr int kBarCombatRadius = 28;
inline constexpr BarArtPoint kBarCombatCount{528, 84};
// Window buttons by their corner, in the client's button order (character,
// inventory, skills, magic, chat, settings, mount, crusade).
inline constexpr int kBarButtonSide = 16;
inline constexpr std::array<BarArtPoint, 8> kBarButtons{
    {{566, 14}, {584, 14}, {602, 14}, {620, 14}, {566, 36}, {584, 36}, {602, 36}, {620, 36}}};
// Centres of the slot count's plus and minus and of the size and hide
// controls.
inline constexpr std::array<BarArtPoint, 2> kBarCountControls{{{576, 72}, {592, 72}}};
inline constexpr std::array<BarArtPoint, 2> kBarSizeControls{{{612, 72}, {628, 72}}};
// One icon cell of the spell atlas, in pixels.
inline constexpr int kSpellIconCell = 32;

// Names the bar's colours are drawn from.
inline constexpr const char* kBarFrameArt = "interface/button_bar/frame";
inline constexpr const char* kSpellIconArt = "interface/button_bar/spell_icons";
// The panel's colour, the flat colour of an empty slot's well (all of it
// but its top two rows) and the field of the spell's icon, which fills the
// icon but for its rim and a small mark in the middle.
Rgb8 bar_panel_colour(std::uint32_t seed);
Rgb8 bar_slot_well_colour(std::uint32_t seed);
Rgb8 spell_icon_colour(std::uint32_t seed);
inline constexpr int kBarWellShadowRows = 2;

// A square or a rectangle of the bar on a screen of the given size, the bar
// at its full size (small = false) or at the small size a new character
// starts with.
struct ScreenBox {
  float x = 0.0f;
  float y = 0.0f;
  float side = 0.0f;
};
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};
ScreenBox demo_bar_slot(int slot, bool small, int screen_width, int screen_height);
ScreenRect demo_bar_area(const BarOutline& outline, bool small, int screen_width, int screen_height);

// Writes pieces.json, spell_icons.json and their images below `folder`.
void write_bar_art(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world

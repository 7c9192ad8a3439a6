// The hotbar's art for the development world: one bar geometry for ten slots,
// a bevelled panel with a well under each slot and a spell icon atlas holding
// the spell the server teaches, so the bar draws and takes drops as it does
// over real content.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

// The bar in art pixels, drawn one art pixel to one screen pixel at full size.
inline constexpr int kBarWidth = 440;
inline constexpr int kBarHeight = 60;
inline constexpr int kBarSlots = 10;
inline constexpr int kBarSlotSide = 32;
inline constexpr int kBarSlotLeft = 20;
inline constexpr int kBarSlotStep = 36;
inline constexpr int kBarSlotTop = 16;
// One icon cell of the atlas, in pixels.
inline constexpr int kSpellIconCell = 32;

// Names the bar's colours are drawn from.
inline constexpr const char* kBarFrameArt = "interface/button_bar/frame";
inline constexpr const char* kSpellIconArt = "interface/button_bar/spell_icons";
// The panel's colour, which fills the band below the slots (from
// kBarPanelBandTop to kBarPanelBandBottom, art pixels), and the field of
// the spell's icon, which fills the icon but for its rim and a small mark in
// the middle.
Rgb8 bar_panel_colour(std::uint32_t seed);
Rgb8 spell_icon_colour(std::uint32_t seed);
inline constexpr int kBarPanelBandTop = kBarSlotTop + kBarSlotSide + 1;
inline constexpr int kBarPanelBandBottom = kBarHeight - 4;

// A slot's square on a screen of the given size, the bar at its full size
// (small = false) or at the small size a new character starts with.
struct ScreenBox {
  float x = 0.0f;
  float y = 0.0f;
  float side = 0.0f;
};
ScreenBox demo_bar_slot(int slot, bool small, int screen_width, int screen_height);

// Writes pieces.json, spell_icons.json and their images below `folder`.
void write_bar_art(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world

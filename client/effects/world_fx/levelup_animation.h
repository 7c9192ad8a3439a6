// The level-up animation: one texture holding a grid of equal frames and a
// small description file, loaded once and drawn at the character for the
// effect's age. When the sheet is not usable the light pillar draws its own
// golden column instead.
#pragma once

#include <cstdint>
#include <memory>

#include "client/effects/world_fx/levelup_sheet_reader.h"

class CGame;

namespace sf {
class Texture;
}

inline constexpr const char* kLevelUpSheetJson = "sprites/effects/levelup_vover2.json";
inline constexpr const char* kLevelUpSheetPng = "sprites/effects/levelup_vover2.png";
// Logged once when either file is missing or unusable.
inline constexpr const char* kLevelUpMissingWarning =
    "[LevelUpFx] falta sprites/effects/levelup_vover2.png/.json: va la columna dorada";

struct LevelUpSheet {
  LevelUpSheet();
  ~LevelUpSheet();
  bool attempted = false;
  bool valid = false;
  // The frame grid, smoothing on; frame i at column i mod cols, row i / cols.
  std::unique_ptr<sf::Texture> texture;
  LevelUpSheetValues values;
};

namespace LevelUpFx {

// The one sheet; loads on the first call (main thread only).
LevelUpSheet& sheet();

// Draws the frame for `elapsed_ms` at the screen point (x, y), additively.
// False when nothing was drawn because the sheet is not valid or there is no
// render target (the caller then draws the golden column); true also once the
// animation has ended and nothing more shows.
bool draw(CGame* game, int x, int y, std::uint32_t elapsed_ms);

}  // namespace LevelUpFx

// Placing a crusade structure in the world: after the constructor window's
// choice, the next left press on the map asks the server to build there, a
// right press or Escape gives the choice back to the constructor window.
#pragma once

#include <array>
#include <string>

#include "client/windows/crusade/crusade_structure_texts.h"

class CGame;

// Structure types the server builds.
inline constexpr int kArrowGuardTower = 36;
inline constexpr int kCannonGuardTower = 37;
inline constexpr int kManaCollector = 38;
inline constexpr int kDetector = 39;
inline constexpr int kCrusadeBuildCommand = 2646;
inline constexpr int kConstructorWindowId = 37;
inline constexpr int kConstructorBuildTab = 1;
// How far from the player a structure may be planted, per axis.
inline constexpr int kCrusadeBuildReach = 10;
// Towers keep the 5 x 5 square around them free of other towers.
inline constexpr int kTowerSpacing = 2;

struct CrusadeBuildVariant {
  const char* name;
  int picture_width;  // within its 300-pixel cell
  int drawn_height;
};
inline constexpr std::array<CrusadeBuildVariant, 4> kCrusadeBuildVariants{{
    {"Mana Collector", 102, 110},
    {"Detector", 131, 100},
    {"Arrow Guard Tower", 172, 108},
    {"Cannon Guard Tower", 183, 105},
}};

struct CrusadeBuildPlacement {
  bool placing = false;
  int structure_type = 0;
  int variant = 0;
  std::string map_name;
  bool left_was_down = false;
  bool right_was_down = false;
  // The press that ended placement is still held: it stays placement's, so
  // the world does not walk or turn on it too.
  bool held_after_end = false;
};

// The one placement of the process.
CrusadeBuildPlacement& crusade_build_placement();

void begin_crusade_build_placement(CGame& game, int structure_type, int variant);
bool crusade_build_placement_active();
// Ends placement and reopens the constructor window on its build tab.
void cancel_crusade_build_placement(CGame& game);
// The tile under the mouse and this frame's button states; true when the
// placement took the mouse and the world must not act on it.
bool handle_crusade_build_input(CGame& game, int tile_x, int tile_y, bool left_down,
                                bool right_down);
// A frame whose mouse a window or the HUD has: placement only notes the
// buttons, so a press held from there onto the map is no new press.
void note_crusade_build_buttons(bool left_down, bool right_down);
// Why the tile cannot take the chosen structure, or null when it can.
const char* check_crusade_build_spot(const CGame& game, int tile_x, int tile_y);

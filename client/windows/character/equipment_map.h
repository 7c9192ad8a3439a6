// Where the character window shows the equipment: which inventory slot is
// worn at each position, the thirteen slot boxes and the paperdoll's layer
// tables for male and female looks.
#pragma once

#include <array>
#include <cstdint>

class CGame;

// Equipment position -> inventory slot, -1 none.
using EquipmentMap = std::array<std::int8_t, 16>;

namespace equipment {

inline constexpr int kBoxes = 13;
inline constexpr int kNoBox = 13;
inline constexpr int kBoxSize = 28;
inline constexpr int kQuiverBox = 11;
inline constexpr int kTorchBox = 12;
inline constexpr int kQuiverEntry = 14;
inline constexpr int kTorchEntry = 15;
inline constexpr int kBootsOverLeggingsItem = 479;

struct Box {
  int x = 0;
  int y = 0;
};

// Box i relative to the window's corner.
Box box_at(int box);
// The map entry a box shows; some boxes prefer one entry and fall back to
// another (Full Body over Body, Two Hand over Right Hand).
int box_slot(int box, const EquipmentMap& map);

// Every worn item with a definition: quiver items at entry 14, the rest at
// their position; positions above 15 are left out.
EquipmentMap build_map(const CGame& game);

struct Layer {
  int position = 0;
  int dx = 0;
  int dy = 0;
};
inline constexpr int kLayers = 10;
using LayerTable = std::array<Layer, kLayers>;
const LayerTable& layers(bool female);
// Where the boots go when drawn first, under long leggings.
inline constexpr Layer kBootsFirst{5, 171, 290};
// A female look wearing leggings 479 draws its boots before everything.
bool boots_first(const CGame& game, const EquipmentMap& map, bool female);

// Looks 1..3 are male, 4..6 female; any other look has no paperdoll.
inline bool has_paperdoll(int look) { return look >= 1 && look <= 6; }
inline bool is_female(int look) { return look >= 4 && look <= 6; }

}  // namespace equipment

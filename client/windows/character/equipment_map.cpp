/*
 * Turns the player's worn inventory slots into a map from equipment position to slot, and answers
 * the layout questions asked about that map. build_map goes through the carried slots and writes
 * each worn item at its entry, with -1 for an empty one. box_slot and boots_first then read that
 * map, while box_at and layers give fixed coordinates. Nothing is cached, so a map describes the
 * equipment as it was when built and has to be built again after a change.
 */
#include "client/windows/character/equipment_map.h"

#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace equipment {

namespace {

constexpr int kCarriedSlots = 50;

// Each row is position, dx, dy, and the count has to stay at kLayers, since a missing row would
// become a zeroed layer at position 0. Positions 6, 10, 11, 14 and 15 have a slot box but no
// layer.
constexpr LayerTable kMale{{{12, 41, 108},
                            {4, 171, 261},
                            {3, 171, 261},
                            {5, 171, 261},
                            {2, 171, 261},
                            {13, 171, 261},
                            {7, 90, 141},
                            {8, 57, 157},
                            {9, 57, 157},
                            {1, 72, 106}}};
// Same positions in the same order as the male table. Offsets differ for 12, 7, 8, 9 and 1, while
// the rows at 171, 261 are shared.
constexpr LayerTable kFemale{{{12, 45, 114},
                              {4, 171, 261},
                              {3, 171, 261},
                              {5, 171, 261},
                              {2, 171, 261},
                              {13, 171, 261},
                              {7, 84, 146},
                              {8, 60, 162},
                              {9, 60, 162},
                              {1, 72, 110}}};

// Box -> preferred entry and the entry used when that one is empty.
constexpr std::array<std::array<int, 2>, kBoxes> kBoxEntries{{{1, -1},
                                                              {13, 2},
                                                              {3, -1},
                                                              {4, -1},
                                                              {5, -1},
                                                              {6, -1},
                                                              {10, -1},
                                                              {11, -1},
                                                              {12, -1},
                                                              {9, 8},
                                                              {7, -1},
                                                              {14, -1},
                                                              {15, -1}}};

}  // namespace

// Boxes 0 to 4 go down the left side, 5 to 8 down the right, and 9 to 12 along the bottom. The
// subtracted constants restart each run: box 5 gives 37 * 5 - 67 = 118, level with box 0, and box
// 9 gives 34 * 9 - 250 = 56. An index out of range, kNoBox included, yields 0, 0, so check the
// index rather than the result.
Box box_at(int box) {
  if (box < 0 || box >= kBoxes) return {};
  if (box <= 4) return {8, 118 + 37 * box};
  if (box <= 8) return {172, 37 * box - 67};
  return {34 * box - 250, 302};
}

int box_slot(int box, const EquipmentMap& map) {
  if (box < 0 || box >= kBoxes) return -1;
  const auto& [first, second] = kBoxEntries[static_cast<std::size_t>(box)];
  const int slot = map[static_cast<std::size_t>(first)];
  // Returning here when there is no second entry also keeps -1 from being used as an index below.
  // Box 1, for example, shows entry 13 if filled and entry 2 otherwise.
  if (slot != -1 || second < 0) return slot;
  return map[static_cast<std::size_t>(second)];
}

EquipmentMap build_map(const CGame& game) {
  EquipmentMap map;
  map.fill(-1);
  if (game.player == nullptr) return map;
  for (int slot = 0; slot < kCarriedSlots; ++slot) {
    const CItem* item = game.player->inventory[static_cast<std::size_t>(slot)].get();
    if (item == nullptr || game.equipped[static_cast<std::size_t>(slot)] == 0) continue;
    const CItem* definition = game.get_item_config(item->id);
    if (definition == nullptr) continue;
    // A use_kind of 1 overrides the position, so quiver items land in entry 14 even if their
    // definition names another place.
    const int entry = definition->use_kind == 1 ? kQuiverEntry : definition->equip_position;
    // Entry 0 is no position; a bad position from the server is no entry.
    if (entry <= 0 || entry >= static_cast<int>(map.size())) continue;
    // Two worn items with the same entry do not both fit: the higher slot is written last and
    // stays. Slots below 50 fit the int8 of the map.
    map[static_cast<std::size_t>(entry)] = static_cast<std::int8_t>(slot);
  }
  return map;
}

const LayerTable& layers(bool female) { return female ? kFemale : kMale; }

// Entry 4 holds the leggings. The range check covers the -1 of an empty entry before the slot is
// used as an inventory index.
bool boots_first(const CGame& game, const EquipmentMap& map, bool female) {
  if (!female || game.player == nullptr) return false;
  const int slot = map[4];
  if (slot < 0 || slot >= kCarriedSlots) return false;
  const CItem* item = game.player->inventory[static_cast<std::size_t>(slot)].get();
  return item != nullptr && item->id == kBootsOverLeggingsItem;
}

}  // namespace equipment

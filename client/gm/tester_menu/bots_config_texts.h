// Texts and tables the Bots tab's settings page and the map name combo show:
// every label a game master reads on them stands here once.
#pragma once

#include <cstdint>

#include "client/gm/tester_menu/tester_kit.h"

namespace tester_menu::bots_config_texts {

// The switch and the count of bots.
inline constexpr char kBotsOn[] = "Bots ON";
inline constexpr char kBotsOff[] = "Bots OFF";
inline constexpr char kBotsInGame[] = "Bots in the game";
inline constexpr char kOnHint[] = "ON: bots appear only when you create them below.";
inline constexpr char kOffHint[] = "OFF: no bots in the game. Creating bots turns it on.";
inline constexpr char kBotList[] = "Bot list ({}) >";

// The settings of the next group.
inline constexpr char kBotSettings[] = "Bot settings";
inline constexpr char kHowMany[] = "How many";
inline constexpr char kCountPlaceholder[] = "0";
inline constexpr char kMode[] = "Mode";
inline constexpr char kActive[] = "Active";
inline constexpr char kAfk[] = "AFK (stay still)";
inline constexpr char kRole[] = "Role";
inline constexpr char kMap[] = "Map";
inline constexpr char kEquipment[] = "Equipment";
inline constexpr char kItems[] = "Items";
inline constexpr char kSearchItem[] = "Search an item to add...";
inline constexpr char kItemsHint[] = "Up to 5 items: each bot gets the ones its class uses.";
inline constexpr char kRemoveItem[] = "x";
inline constexpr char kNoItems[] = "No items.";
inline constexpr char kDrop[] = "Drop";
inline constexpr char kTheyDrop[] = "They drop items";
inline constexpr char kTheyDontDrop[] = "They don't drop";
inline constexpr char kAggression[] = "Aggression";
inline constexpr char kCalm[] = "Calm";
inline constexpr char kNormal[] = "Normal";
inline constexpr char kAggressive[] = "Aggressive";
inline constexpr char kChooseAMap[] = "Choose a map";
inline constexpr char kCreateBots[] = "Create {} bots in {}";
inline constexpr char kCreateAfkBots[] = "Create {} AFK bots in {}";

// Removing bots.
inline constexpr char kRemoveBots[] = "Remove bots";
inline constexpr char kRemoveAll[] = "All ({})";
inline constexpr char kRemoveAllArmed[] = "Click again: remove all";
inline constexpr char kRemoveOnMap[] = "Remove ({})";

// The map name combo.
inline constexpr char kTypeAMap[] = "Type a map name...";
inline constexpr char kNoMaps[] = "No maps.";

// The rows of counts, in the order of the request's cells.
inline constexpr const char* kClasses[4] = {"Warrior", "Mage", "Archer", "Battle Mage"};
struct town_label {
  const char* name;
  std::uint32_t colour;
};
inline constexpr town_label kTowns[2] = {{"Vuzariv", rgba(214, 120, 110, 255)},
                                         {"Zazuvi", rgba(120, 160, 220, 255)}};
// Labels in role index order; the names sent are the request's.
inline constexpr const char* kRoles[4] = {"Hunter", "Social", "PvP", "Aggressive"};
struct equipment_label {
  const char* label;
  std::int32_t bit;
};
inline constexpr equipment_label kEquipmentSets[4] = {
    {"Hero set", 1}, {"DK set", 2}, {"DK item", 4}, {"Custom", 8}};

}  // namespace tester_menu::bots_config_texts

// Texts the Teleport tab shows in its frame and in the event list.
#pragma once

namespace tester_menu::teleport_texts {
inline constexpr char kSearchMap[] = "Search map...";
inline constexpr char kX[] = "X";
inline constexpr char kY[] = "Y";
inline constexpr char kOptional[] = "(optional)";
// From here to kBuildings the labels stand in the order of the map_group numbers, 0 to 7, so
// kFavorites answers to kMapGroupFavorites, 1.
inline constexpr char kAll[] = "All";
inline constexpr char kFavorites[] = "Favorites";
inline constexpr char kCities[] = "Cities";
inline constexpr char kHunting[] = "Hunting";
inline constexpr char kDungeons[] = "Dungeons";
inline constexpr char kArenas[] = "Arenas";
inline constexpr char kEvents[] = "Events";
inline constexpr char kBuildings[] = "Buildings";
inline constexpr char kRecent[] = "Recent";
inline constexpr char kLoadingMaps[] = "Loading maps...";
inline constexpr char kNoMapsHere[] = "No maps here.";
// The {} marks where a value is put in, so a new wording has to keep it.
inline constexpr char kTeleportedTo[] = "Teleported to {}";
}  // namespace tester_menu::teleport_texts

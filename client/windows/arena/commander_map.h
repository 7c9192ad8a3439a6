// The commander map's crusade structures: the server sends them in parts,
// and a final part files the collected list under its map's name. Also the
// game screen's table of the middle map's structures, which the crusade
// notices write in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CrusadeStructure {
  std::uint8_t kind = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t value = 0;
};

inline constexpr std::size_t kCrusadeStructureSlots = 300;
// Kinds the commander map shows.
inline constexpr std::uint8_t kFirstCommanderKind = 40;
inline constexpr std::uint8_t kLastCommanderKind = 42;
// Bounds on what a server can make the store keep.
inline constexpr std::size_t kCommanderListLimit = kCrusadeStructureSlots;
inline constexpr std::size_t kCommanderMapLimit = 32;

class CommanderMap {
 public:
  static CommanderMap& instance();

  // Keeps the entries of kinds 40..42 in the running list (restarted when
  // `first_index` is 0); a final part with a name files the list under it.
  void store_structures(const std::string& map_name, int first_index,
                        const CrusadeStructure* entries, int count, bool final_part);
  void reset();

  std::vector<CrusadeStructure> running;
  std::map<std::string, std::vector<CrusadeStructure>> by_map;
};

// The game screen's structure table of the middle map.
std::array<CrusadeStructure, kCrusadeStructureSlots>& crusade_structure_table();

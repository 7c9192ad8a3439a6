// Which monsters and NPCs people each map behind the character selection,
// read from "contents/map_spawns.json".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SpawnPoint {
  int x = 0;
  int y = 0;
};

struct SpawnArea {
  int type = 0;
  int count = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::vector<SpawnPoint> poly;
};

struct NpcDef {
  std::uint16_t type = 0;
  std::uint16_t cfg = 0xFFFF;
  int move = 0;
  int dir = 5;
  std::vector<SpawnPoint> pts;
};

struct MapSpawns {
  std::vector<SpawnArea> spawns;
  std::vector<NpcDef> npcs;
};

using SpawnTable = std::unordered_map<std::string, MapSpawns>;

// Strict reading of the whole file: on any error `table` is left empty,
// `error` says what was wrong and the answer is false.
bool parse_map_spawns(std::string_view text, SpawnTable& table, std::string& error);

// The process-wide table, read once through the data-file opener on the
// first call (a failed read is not retried); a missing file and a malformed
// one are each logged once and leave the table empty.
const SpawnTable& load_map_spawns();
// The table as the last load left it, without loading.
SpawnTable& spawn_table();
// Forgets the table and the loaded flag so the next load reads again.
void reset_map_spawns_for_test();

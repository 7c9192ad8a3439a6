/*
 * Fills a process-wide spawn table from the data file on first use and hands out references to
 * that same table afterwards. A reset empties the table in place, so references already held stay
 * valid but see the cleared contents.
 */
#include <iterator>
#include <memory>
#include <istream>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/ui/frontend/map_spawns.h"

namespace {

struct SpawnState {
  SpawnTable table;
  bool loaded = false;
};

SpawnState& state() {
  static SpawnState s;
  return s;
}

}  // namespace

SpawnTable& spawn_table() { return state().table; }

const SpawnTable& load_map_spawns() {
  SpawnState& s = state();
  if (s.loaded) return s.table;
  // Set before the read, so every early return below also counts as loaded and later calls skip
  // the file.
  s.loaded = true;
  s.table.clear();
  const std::unique_ptr<std::istream> in =
      qm::shared::data::open_data_stream("contents/map_spawns.json", false);
  if (!in || !*in) {
    qm::logger::write(0, qm::logger::warn,
                      "[SelectMobs] sin contents/map_spawns.json: el fondo va sin monstruos ni NPC");
    return s.table;
  }
  const std::string text((std::istreambuf_iterator<char>(*in)), std::istreambuf_iterator<char>());
  std::string error;
  if (!parse_map_spawns(text, s.table, error)) {
    s.table.clear();
    qm::logger::write(0, qm::logger::error, "[SelectMobs] map_spawns.json: " + error);
  }
  return s.table;
}

void reset_map_spawns_for_test() {
  state().table.clear();
  state().loaded = false;
}

// Per-map facts of the teleport destinations' pictures: map size in tiles,
// arrival point and the number of extra slides, from
// "sprites/interface/teleport_maps.json".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm::client::teleport_panel {

inline constexpr const char* kTeleportFactsFile = "sprites/interface/teleport_maps.json";
inline constexpr int kMaxExtraSlides = 16;

struct TeleportMapFacts {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool has_arrival = false;
  float arrival_x = 0.0f;
  float arrival_y = 0.0f;
  std::int32_t slides = 0;
};

using TeleportMapFactsTable = std::unordered_map<std::string, TeleportMapFacts>;

// The file's text as a table keyed exactly as written. False, with `out`
// empty, when the text is not a JSON object. Members of the wrong shape are
// skipped; nothing throws.
bool parse_teleport_map_facts(std::string_view text, TeleportMapFactsTable& out);

// The facts of a map (looked up lower-cased), null when there are none. The
// first call reads the file; a missing or broken file logs once and leaves
// the table empty for the rest of the run.
const TeleportMapFacts* teleport_map_facts(std::string_view map);

// Forgets the table so that the next lookup reads the file again (tests).
void reset_teleport_map_facts();

}  // namespace qm::client::teleport_panel

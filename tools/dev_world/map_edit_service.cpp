// Reading and applying the game master's map commands. The record holds only
// what parsed (command, map names, numbers), never the typed line itself.
#include "tools/dev_world/map_edit_service.h"

#include <charconv>
#include <cstdint>
#include <vector>

#include "tools/dev_world/accounts.h"

namespace qm::dev_world {

namespace {

// A row of the table answer_map_command looks commands up in. The length of fields is also the
// number of arguments the command needs, and its order is the order they are checked in.
struct CommandShape {
  std::string_view word;  // without the slash
  // 'n' a map name, 'i' a number, in order.
  std::string_view fields;
};

// Changing settile's order here also means changing the places answer_map_command reads x, y and
// walkable from, since it takes them by position among the numbers.
constexpr CommandShape kCommands[] = {
    {"settile", "niii"},
    {"setsafe", "niiiii"},
    {"setteleport", "niinii"},
    {"delteleport", "nii"},
};

constexpr std::size_t kNameMax = 31;

bool map_name(std::string_view word) {
  if (word.empty() || word.size() > kNameMax) return false;
  for (char c : word) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// from_chars stops at the first character it can't read, so the test on end turns away "12x", and
// the error test turns away 3000000000, which doesn't fit 32 bits. A minus sign is read, a plus
// sign is not.
std::optional<std::int32_t> number(std::string_view word) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t end = line.find(' ', at);
    const std::size_t stop = end == std::string_view::npos ? line.size() : end;
    // Runs of spaces give no empty words: " a  b" gives a and b. The words are views into the
    // line, so they last as long as its text does.
    if (stop > at) out.push_back(line.substr(at, stop - at));
    at = stop;
  }
  return out;
}

}  // namespace

void MapEdits::set_walkable(const std::string& map_key, int x, int y, bool walkable) {
  tiles_[{map_key, x, y}] = walkable;
}

// The map's edge is tested before the edits, so an entry in tiles_ can't open a tile off the map.
bool MapEdits::walkable(const std::string& map_key, const DemoMap& map, int x, int y) const {
  if (!map.inside(x, y)) return false;
  const auto found = tiles_.find({map_key, x, y});
  return found != tiles_.end() ? found->second : map.walkable(x, y);
}

std::optional<std::string> answer_map_command(std::string_view line, bool game_master,
                                              const std::string& player_map, const DemoMap& map,
                                              MapEdits& edits) {
  if (line.empty() || line[0] != '/') return std::nullopt;
  const std::vector<std::string_view> parts = words(line.substr(1));
  if (parts.empty()) return std::nullopt;
  const CommandShape* shape = nullptr;
  for (const CommandShape& command : kCommands) {
    if (parts[0] == command.word) shape = &command;
  }
  if (shape == nullptr) return std::nullopt;
  const std::string word(shape->word);
  if (!game_master) return word + " refused: not a game master";
  // Words past the needed ones are ignored and left out of the record.
  if (parts.size() < shape->fields.size() + 1) return word + " malformed";
  std::string record = word;
  std::vector<std::int32_t> values;
  for (std::size_t i = 0; i < shape->fields.size(); ++i) {
    const std::string_view field = parts[i + 1];
    if (shape->fields[i] == 'n') {
      if (!map_name(field)) return word + " malformed";
    } else {
      const std::optional<std::int32_t> n = number(field);
      if (!n) return word + " malformed";
      values.push_back(*n);
    }
    record += ' ';
    record += field;
  }
  if (shape->word != "settile") return record + " recorded";
  const std::string target(parts[1]);
  // The names are compared without case, but the edit is stored under player_map as spelt, so
  // MapEdits::walkable finds it under that same spelling.
  const bool own_map = lowered(target) == lowered(player_map);
  const std::int32_t x = values[0];
  const std::int32_t y = values[1];
  const std::int32_t v = values[2];
  if (v != 0 && v != 1) return record + " refused: walkable is 0 or 1";
  if (!own_map) return record + " recorded: not the player's map";
  if (!map.inside(x, y)) return record + " refused: off the map";
  edits.set_walkable(player_map, x, y, v == 1);
  return record + (v == 1 ? " applied: walkable" : " applied: blocked");
}

}  // namespace qm::dev_world

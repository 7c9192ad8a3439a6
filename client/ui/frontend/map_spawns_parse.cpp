/*
 * Turns the spawn JSON into a table of monster areas and NPCs per map. The entry point parses the
 * document, then walks its maps, passing each list element down to readers that check its fields
 * and append to the map's entry. They share one error string, which receives the path and reason
 * of the first failure, and a false answer travels straight up and empties the whole table.
 * Well-formed elements that are merely unwanted are skipped without an error.
 */
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "client/ui/frontend/map_spawns.h"

namespace {

using nlohmann::json;

// Thrown nowhere: each reader answers false with the error text filled in.
struct Reader {
  // Refers to the caller's string, which must outlive the reader.
  std::string& error;

  // Always answers false, so a caller can record the error and return in one statement.
  bool fail(const std::string& where, const char* what) {
    error = where + ": " + what;
    return false;
  }

  // Integers, unsigned integers, floating point (truncated) and booleans.
  bool number(const json& value, const std::string& where, long long& out) {
    if (value.is_boolean()) {
      out = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_unsigned()) {
      const auto v = value.get<std::uint64_t>();
      out = v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())
                ? std::numeric_limits<long long>::max()
                : static_cast<long long>(v);
    } else if (value.is_number_integer()) {
      out = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
      const double d = value.get<double>();
      if (std::isnan(d)) return fail(where, "not a number");
      // Out-of-range values saturate instead of overflowing the cast.
      if (d >= 9.2e18) {
        out = std::numeric_limits<long long>::max();
      } else if (d <= -9.2e18) {
        out = std::numeric_limits<long long>::min();
      } else {
        out = static_cast<long long>(std::trunc(d));
      }
    } else {
      return fail(where, "expected a number");
    }
    return true;
  }

  // Saturates rather than wraps: 3000000000 becomes 2147483647.
  static int to_int(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }

  bool required_number(const json& object, const char* key, const std::string& where,
                       long long& out) {
    const auto it = object.find(key);
    if (it == object.end()) return fail(where, (std::string("missing \"") + key + "\"").c_str());
    return number(*it, where + "." + key, out);
  }

  bool point(const json& value, const std::string& where, SpawnPoint& out) {
    // Elements after the second are ignored.
    if (!value.is_array() || value.size() < 2) return fail(where, "expected a point [x, y]");
    long long x = 0;
    long long y = 0;
    if (!number(value[0], where + "[0]", x) || !number(value[1], where + "[1]", y)) return false;
    out = {to_int(x), to_int(y)};
    return true;
  }

  bool points(const json& value, const std::string& where, std::vector<SpawnPoint>& out) {
    if (!value.is_array()) return fail(where, "expected an array of points");
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      SpawnPoint p;
      if (!point(value[i], where + "[" + std::to_string(i) + "]", p)) return false;
      out.push_back(p);
    }
    return true;
  }

  // Judges the type by its low 16 bits read as signed, and keeps 10 to 151. So 65546 wraps to 10
  // and is kept, while 65535 reads as -1 and is dropped. The output is written even when the
  // answer is false.
  static bool kept_type(long long v, std::uint16_t& out) {
    out = static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu);
    const auto as_signed = static_cast<std::int16_t>(out);
    return as_signed >= 10 && as_signed <= 151;
  }

  bool spawn(const json& value, const std::string& where, MapSpawns& entry) {
    if (!value.is_object()) return fail(where, "expected an object");
    long long type = 0;
    long long n = 0;
    if (!required_number(value, "type", where, type)) return false;
    if (!required_number(value, "n", where, n)) return false;
    const auto rect = value.find("rect");
    if (rect == value.end()) return fail(where, "missing \"rect\"");
    if (!rect->is_array() || rect->size() < 4) {
      return fail(where + ".rect", "expected at least 4 numbers");
    }
    long long r[4] = {};
    for (int i = 0; i < 4; ++i) {
      if (!number((*rect)[static_cast<std::size_t>(i)],
                  where + ".rect[" + std::to_string(i) + "]", r[i])) {
        return false;
      }
    }
    SpawnArea area;
    // The polygon is optional and stays empty when absent, but one that is present must be well
    // formed.
    if (const auto poly = value.find("poly"); poly != value.end()) {
      if (!points(*poly, where + ".poly", area.poly)) return false;
    }
    std::uint16_t type16 = 0;
    // Filtering waits until every field has been read, so a malformed area fails the file even if
    // its type or count would have dropped it. Returning true means skipped, not failed.
    if (!kept_type(type, type16) || n <= 0) return true;
    area.type = static_cast<std::int16_t>(type16);
    area.count = to_int(n);
    area.x = to_int(r[0]);
    area.y = to_int(r[1]);
    area.w = to_int(r[2]);
    area.h = to_int(r[3]);
    entry.spawns.push_back(std::move(area));
    return true;
  }

  bool npc(const json& value, const std::string& where, MapSpawns& entry) {
    if (!value.is_object()) return fail(where, "expected an object");
    long long type = 0;
    long long cfg = 0;
    long long move = 0;
    long long dir = 0;
    if (!required_number(value, "type", where, type)) return false;
    if (!required_number(value, "cfg", where, cfg)) return false;
    if (!required_number(value, "move", where, move)) return false;
    if (!required_number(value, "dir", where, dir)) return false;
    const auto pts = value.find("pts");
    if (pts == value.end()) return fail(where, "missing \"pts\"");
    NpcDef def;
    if (!points(*pts, where + ".pts", def.pts)) return false;
    // An NPC with no points has nowhere to stand and is skipped like an unwanted type.
    if (!kept_type(type, def.type) || def.pts.empty()) return true;
    // Keeps the low 16 bits, so -1 becomes 0xFFFF, the field's default, and 70000 becomes 4464.
    def.cfg = static_cast<std::uint16_t>(static_cast<unsigned long long>(cfg) & 0xFFFFu);
    def.move = to_int(move);
    // Directions outside 1 to 8 fall back to 5, the default in NpcDef.
    def.dir = (dir >= 1 && dir <= 8) ? static_cast<int>(dir) : 5;
    entry.npcs.push_back(std::move(def));
    return true;
  }

  bool map_entry(const json& value, const std::string& where, MapSpawns& entry) {
    // A value that is not an object counts as a map without spawns or NPCs. Both lists are
    // optional as well, but one that is present must be an array.
    if (!value.is_object()) return true;
    if (const auto spawns = value.find("spawns"); spawns != value.end()) {
      if (!spawns->is_array()) return fail(where + ".spawns", "expected an array");
      for (std::size_t i = 0; i < spawns->size(); ++i) {
        if (!spawn((*spawns)[i], where + ".spawns[" + std::to_string(i) + "]", entry)) {
          return false;
        }
      }
    }
    if (const auto npcs = value.find("npcs"); npcs != value.end()) {
      if (!npcs->is_array()) return fail(where + ".npcs", "expected an array");
      for (std::size_t i = 0; i < npcs->size(); ++i) {
        if (!npc((*npcs)[i], where + ".npcs[" + std::to_string(i) + "]", entry)) return false;
      }
    }
    return true;
  }
};

}  // namespace

bool parse_map_spawns(std::string_view text, SpawnTable& table, std::string& error) {
  table.clear();
  error.clear();
  // No exceptions, no comments: a malformed document comes back discarded.
  const json document = json::parse(text.begin(), text.end(), nullptr, false, false);
  if (document.is_discarded()) {
    error = "malformed JSON";
    return false;
  }
  Reader reader{error};
  if (!document.is_object()) return reader.fail("document", "expected an object");
  const auto maps = document.find("maps");
  if (maps == document.end()) return reader.fail("document", "missing \"maps\"");
  if (!maps->is_object()) return reader.fail("maps", "expected an object");
  for (auto it = maps->begin(); it != maps->end(); ++it) {
    // The entry is created before its contents are read, so a map with nothing kept still appears
    // in the table. Keys are stored as spelled in the file, without lower-casing.
    MapSpawns& entry = table[it.key()];
    if (!reader.map_entry(it.value(), "maps." + it.key(), entry)) {
      // One bad map discards those already read, so callers see either the complete table or an
      // empty one.
      table.clear();
      return false;
    }
  }
  return true;
}

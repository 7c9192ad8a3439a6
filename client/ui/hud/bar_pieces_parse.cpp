/*
 * Turns the JSON texts of the hotbar art into BarPieces and SpellIconAtlas. The text is parsed
 * with exceptions off, then a Reader walks the tree and keeps the first problem in the caller's
 * error string, which doubles as its failed flag; the entry functions clear that string before
 * they make the Reader. Absent members quietly take defaults, a scalar of the wrong kind fails the
 * whole parse, and malformed points become (0, 0). After a false result a BarPieces may be partly
 * filled, while an atlas has no cells.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "client/ui/hud/bar_pieces.h"

namespace qm::hud {

namespace {

// Members are taken in file order: a later member with the same count wins.
using json = nlohmann::ordered_json;

// A decimal key the way atoi reads it: leading digits after an optional sign,
// anything else 0; saturated so a long key cannot overflow.
int count_of(const std::string& key) {
  // "12b" gives 12, "-3" gives -3 and "b" gives 0, so different keys can fall on the same count.
  std::size_t i = 0;
  while (i < key.size() && (key[i] == ' ' || key[i] == '\t' || key[i] == '\n' || key[i] == '\r')) ++i;
  bool negative = false;
  if (i < key.size() && (key[i] == '+' || key[i] == '-')) negative = key[i++] == '-';
  std::int64_t value = 0;
  for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i) {
    // Capping after each digit keeps the next value * 10 well inside 64 bits, and the capped value
    // still fits an int when negated.
    value = std::min<std::int64_t>(value * 10 + (key[i] - '0'), std::numeric_limits<int>::max());
  }
  return static_cast<int>(negative ? -value : value);
}

// Numbers of any JSON kind, clamped so a huge value cannot overflow a cast.
float number_of(const json& value) {
  if (!value.is_number()) return 0.0f;
  const double d = value.get<double>();
  if (std::isnan(d)) return 0.0f;
  // The limit lies within the range of float, so the narrowing is defined even for 1e300.
  return static_cast<float>(std::clamp(d, -1.0e30, 1.0e30));
}

int integer_of(const json& value) {
  // Unsigned must be tested first, since the library counts unsigned numbers as integers too and a
  // value beyond the signed 64-bit range would turn negative in the branch below. 3000000000
  // becomes 2147483647 here.
  if (value.is_number_unsigned()) {
    return static_cast<int>(std::min<std::uint64_t>(value.get<std::uint64_t>(), std::numeric_limits<int>::max()));
  }
  if (value.is_number_integer()) {
    return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isnan(d)) return 0;
    // Both limits are exact in a double, and the cast drops the fraction: 2.9 gives 2 and -2.9
    // gives -2.
    return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
  }
  return 0;
}

// Typed access to JSON members with one shared error. The error string must be empty at
// construction and outlive the reader. A failed read still returns a usable fallback, so callers
// have to check failed() to learn of it.
class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  bool failed() const { return !error_.empty(); }

  void fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }

  float number(const json& object, const char* key, float fallback = 0.0f) {
    const auto it = object.find(key);
    // An absent member is no error, but one of another kind is, and that includes null.
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
      fail(std::string("\"") + key + "\" is not a number");
      return fallback;
    }
    return number_of(*it);
  }

  bool has(const json& object, const char* key) { return object.find(key) != object.end(); }

  int integer(const json& object, const char* key, int fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number()) {
      fail(std::string("\"") + key + "\" is not a number");
      return fallback;
    }
    return integer_of(*it);
  }

  // Anything but an array of at least two numbers is (0, 0), by the format.
  static BarPoint point_value(const json& value) {
    if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number()) return {};
    return {number_of(value[0]), number_of(value[1])};
  }

  BarPoint point(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? BarPoint{} : point_value(*it);
  }

  std::vector<BarPoint> points(const json& object, const char* key) {
    std::vector<BarPoint> out;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return out;
    out.reserve(std::min<std::size_t>(it->size(), 64));
    // A malformed element still takes its place as (0, 0), so the later indexes do not shift:
    // [[1,2],"x",[5,6]] gives three points.
    for (const json& element : *it) out.push_back(point_value(element));
    return out;
  }

  static BarBox box_of(const std::vector<BarPoint>& list) {
    if (list.empty()) return {};
    // Starting from the first point and not from zero keeps the origin out of the box: (10, 4),
    // (30, 4) and (30, 9) give 10..30 by 4..9.
    BarBox box{list[0].x, list[0].y, list[0].x, list[0].y};
    for (const BarPoint& p : list) {
      box.x0 = std::min(box.x0, p.x);
      box.y0 = std::min(box.y0, p.y);
      box.x1 = std::max(box.x1, p.x);
      box.y1 = std::max(box.y1, p.y);
    }
    return box;
  }

  BarPiece piece(const json& value, const std::string& name) {
    BarPiece out;
    if (!value.is_object()) {
      fail("piece \"" + name + "\" is not an object");
      return out;
    }
    if (const auto it = value.find("img"); it != value.end()) {
      if (it->is_string()) out.img = it->get<std::string>();
      else fail("piece \"" + name + "\": \"img\" is not a string");
    }
    out.x = number(value, "x");
    out.y = number(value, "y");
    out.w = number(value, "w");
    out.h = number(value, "h");
    out.n = integer(value, "n", 1);
    if (out.n < 2) out.n = 1;
    // The default is the corrected n, so a strip of 6 frames without "cols" is one row of 6.
    out.cols = integer(value, "cols", out.n);
    if (out.cols < 2) out.cols = 1;
    return out;
  }

  BarLayout layout(const json& value, const std::string& key) {
    BarLayout out;
    if (!value.is_object()) {
      fail("layout \"" + key + "\" is not an object");
      return out;
    }
    out.W = number(value, "W");
    out.H = number(value, "H");
    out.orb = point(value, "orb");
    out.orb_ri = number(value, "orb_ri");
    out.orb_ro = number(value, "orb_ro");
    out.combat_ri = number(value, "combat_ri");
    out.slot = number(value, "slot");
    out.slots = points(value, "slots");
    out.button = number(value, "button");
    out.buttons = points(value, "buttons");
    out.sockets = points(value, "sockets");
    out.sock_r = number(value, "sock_r");
    out.badges = points(value, "badges");
    out.badge_r = number(value, "badge_r");
    // badge_r has to be read first because it supplies the defaults: 9 gives a badge 18 wide and
    // 18 high.
    out.badge_w = number(value, "badge_w", 2.0f * out.badge_r);
    out.badge_h = number(value, "badge_h", 2.0f * out.badge_r);
    out.key = point(value, "key");
    // The points are kept for has_bars, since the box alone cannot tell an absent outline from a
    // single point at the origin.
    const std::vector<BarPoint> hp = points(value, "hp_bar");
    out.has_bars = !hp.empty();
    out.hp_bar = box_of(hp);
    out.mp_bar = box_of(points(value, "mp_bar"));
    out.exp_bar = box_of(points(value, "exp_bar"));
    out.sp_bar = box_of(points(value, "sp_bar"));
    out.combat = point(value, "combat");
    out.combat_ro = number(value, "combat_ro");
    out.combat_badge = point(value, "combat_badge");
    out.pm = points(value, "pm");
    out.sz = points(value, "sz");
    return out;
  }

  UnitFrame unit_frame(const json& value) {
    UnitFrame out;
    if (!value.is_object()) {
      fail("\"uf\" is not an object");
      return out;
    }
    out.W = number(value, "W");
    out.H = number(value, "H");
    out.portrait = point(value, "portrait");
    out.portrait_ri = number(value, "portrait_ri");
    out.portrait_ro = number(value, "portrait_ro");
    out.level = point(value, "level");
    out.level_r = number(value, "level_r");
    out.hp_bar = box_of(points(value, "hp_bar"));
    out.mp_bar = box_of(points(value, "mp_bar"));
    return out;
  }

  void layouts(const json& root, const char* key, std::map<int, BarLayout>& out) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_object()) return fail(std::string("\"") + key + "\" is not an object");
    for (const auto& [name, value] : it->items()) {
      // A second key with the same count replaces the whole layout.
      out[count_of(name)] = layout(value, name);
      if (failed()) return;
    }
  }

  void piece_map(const json& value, const std::string& where, BarPieceMap& out) {
    if (!value.is_object()) return fail("\"" + where + "\" is not an object");
    for (const auto& [name, piece_value] : value.items()) {
      out[name] = piece(piece_value, name);
      if (failed()) return;
    }
  }

  void sized_pieces(const json& root, const char* key, std::map<int, BarPieceMap>& out) {
    const auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_object()) return fail(std::string("\"") + key + "\" is not an object");
    for (const auto& [name, value] : it->items()) {
      // Here a second key with the same count adds to the first one's map: "6" and "06" are
      // merged, and only pieces of the same name are replaced.
      piece_map(value, std::string(key) + "." + name, out[count_of(name)]);
      if (failed()) return;
    }
  }

 private:
  std::string& error_;
};

}  // namespace

bool parse_bar_pieces(std::string_view text, BarPieces& out, std::string& error) {
  error.clear();
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "the root is not an object";
    return false;
  }
  Reader reader(error);
  out.scale = reader.integer(root, "scale", 3);
  // A scale of at least 1 keeps the hit test in bar_textures.cpp from dividing by zero.
  if (out.scale < 2) out.scale = 1;
  // These four calls run even after an earlier failure; each then stops after its first entry at
  // the latest, and the first message stands.
  reader.layouts(root, "layouts", out.layouts);
  reader.layouts(root, "layouts_r", out.layouts_r);
  reader.sized_pieces(root, "by_n", out.by_n);
  reader.sized_pieces(root, "by_n_r", out.by_n_r);
  if (const auto it = root.find("shared"); it != root.end() && !reader.failed()) {
    reader.piece_map(*it, "shared", out.shared);
  }
  if (const auto it = root.find("uf"); it != root.end() && !reader.failed()) {
    out.uf = reader.unit_frame(*it);
  }
  if (reader.failed()) {
    out.loaded = false;
    return false;
  }
  // by_n, by_n_r and uf may be absent; their lookups then give empty values.
  out.loaded = !out.layouts.empty() && !out.layouts_r.empty() && !out.shared.empty();
  return true;
}

bool parse_spell_icon_atlas(std::string_view text, SpellIconAtlas& out, std::string& error) {
  error.clear();
  out.ids.clear();
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "the root is not an object";
    return false;
  }
  Reader reader(error);
  out.size = reader.integer(root, "size", 96);
  // Entries are gathered aside and moved in at the end, so a bad entry in the middle leaves no
  // half-filled atlas; size is already written by then.
  std::map<int, SpellIconCell> ids;
  if (const auto it = root.find("ids"); it != root.end() && !reader.failed()) {
    if (!it->is_object()) {
      reader.fail("\"ids\" is not an object");
    } else {
      for (const auto& [key, value] : it->items()) {
        if (!value.is_array() || value.size() < 2 || !value[0].is_number() || !value[1].is_number()) {
          reader.fail("\"ids\" entry \"" + key + "\" is not two numbers");
          break;
        }
        ids[count_of(key)] = {integer_of(value[0]), integer_of(value[1])};
      }
    }
  }
  if (reader.failed()) return false;
  out.ids = std::move(ids);
  return true;
}

}  // namespace qm::hud

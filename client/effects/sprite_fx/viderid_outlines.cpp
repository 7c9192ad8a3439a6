/*
 * Turns outline JSON into a table of polygons and looks polygons up in it. read_outlines takes
 * each member name through member_key to an integer key and each frame through read_polygon,
 * appending to whatever the table already holds. find_outline builds its key by the same formula,
 * so the two must change together. No state is kept here; the caller owns the table.
 */
#include "client/effects/sprite_fx/viderid_outlines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qm::client::viderid_fx {

namespace {

// Leading digits as atoi reads them (white space, a sign, digits; 0 when
// there are none), held within a bound so that no name can overflow.
std::int64_t leading_number(std::string_view text) {
  // The bound is tested before each digit is added, so the value stays near 10 * 2^40 at most and
  // the later action * 8 still fits in 64 bits.
  constexpr std::int64_t kBound = std::int64_t{1} << 40;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < kBound) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

// The table key of a member name "A_D"; none without "_", for D outside 1..8
// or for an action too large to make a key.
std::optional<int> member_key(std::string_view name) {
  const std::size_t cut = name.find('_');
  if (cut == std::string_view::npos) return std::nullopt;
  const std::int64_t action = leading_number(name.substr(0, cut));
  const std::int64_t direction = leading_number(name.substr(cut + 1));
  if (direction < 1 || direction > 8) return std::nullopt;
  // "2_3" gives 2 * 8 + 3 - 1 = 18; eight directions fill the eight keys of an action without a
  // gap.
  const std::int64_t key = action * 8 + direction - 1;
  if (key < std::numeric_limits<int>::min() || key > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(key);
}

bool coordinate(const nlohmann::json& value, float& out) {
  // JSON booleans are not numbers to the library, so they need their own branch to count as 1 or
  // 0.
  if (value.is_boolean()) {
    out = value.get<bool>() ? 1.0f : 0.0f;
  } else if (value.is_number_integer() && value.is_number_unsigned()) {
    out = static_cast<float>(value.get<std::uint64_t>());
  } else if (value.is_number_integer()) {
    out = static_cast<float>(value.get<std::int64_t>());
  } else if (value.is_number_float()) {
    out = static_cast<float>(value.get<double>());
  } else {
    return false;
  }
  return true;
}

// A frame that is not a list of numbers stays an empty polygon: the frames
// after it keep their numbers.
Polygon read_polygon(const nlohmann::json& frame) {
  Polygon polygon;
  if (!frame.is_array()) return polygon;
  std::vector<float> numbers;
  numbers.reserve(frame.size());
  for (const nlohmann::json& value : frame) {
    float v = 0.0f;
    if (!coordinate(value, v)) return polygon;
    numbers.push_back(v);
  }
  polygon.reserve(numbers.size() / 2);
  // Numbers pair up as x, y; an odd one at the end is dropped, so five numbers make two points.
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) polygon.push_back({numbers[i], numbers[i + 1]});
  return polygon;
}

}  // namespace

void read_outlines(std::string_view text, OutlineTable& table) {
  // With exceptions off, malformed text yields a discarded value, which the object test then turns
  // away.
  const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, false);
  if (!root.is_object()) return;
  for (auto member = root.begin(); member != root.end(); ++member) {
    const std::optional<int> key = member_key(member.key());
    if (!key || !member.value().is_array()) continue;
    // Names that read as the same key, such as "1_3" and "01_3", share one entry, and their frames
    // are joined.
    std::vector<Polygon>& frames = table[*key];
    frames.reserve(frames.size() + member.value().size());
    for (const nlohmann::json& frame : member.value()) frames.push_back(read_polygon(frame));
  }
}

// The result points into the table and holds only while that entry is unchanged. Keys are distinct
// only for directions 1..8.
const Polygon* find_outline(const OutlineTable& table, int action, int frame, int direction) {
  const auto lookup = [&table](std::int64_t key) {
    if (key < std::numeric_limits<int>::min() || key > std::numeric_limits<int>::max()) return table.end();
    return table.find(static_cast<int>(key));
  };
  auto it = lookup(std::int64_t{action} * 8 + direction - 1);
  // Action 0 steps in only when the key is absent; an entry without frames, or an empty polygon at
  // the chosen frame, gives null instead.
  if (it == table.end()) it = lookup(std::int64_t{direction} - 1);
  if (it == table.end() || it->second.empty()) return nullptr;
  const std::size_t count = it->second.size();
  // Frames past the end hold the last one: with 8 frames, frame 12 reads index 7.
  const std::size_t index = frame <= 0 ? 0 : std::min(static_cast<std::size_t>(frame), count - 1);
  const Polygon& polygon = it->second[index];
  return polygon.empty() ? nullptr : &polygon;
}

}  // namespace qm::client::viderid_fx

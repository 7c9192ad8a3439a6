/*
 * Turns the description text into seven integers, checks that they form a usable grid, and maps an
 * age to a cell of it. The three steps run in that order: reading accepts integers of either sign,
 * and only the validity check makes the cell arithmetic free of division by zero and overflow.
 */
#include "client/effects/world_fx/levelup_sheet_reader.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// False for a value that is not an integer in int range; absent keys keep `field`.
bool read_key(const json& object, const char* key, int& field) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  const json& value = *found;
  // Tested before the signed case because is_number_integer() is also true for unsigned values,
  // and one above the int64 range would turn negative there.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    field = static_cast<int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    field = static_cast<int>(v);
    return true;
  }
  return false;
}

}  // namespace

LevelUpJson read_levelup_json(std::string_view text, LevelUpSheetValues& out) {
  out = LevelUpSheetValues{};
  // With exceptions off, a syntax error yields a discarded value, which is_object() then rejects.
  const json document = json::parse(text.begin(), text.end(), nullptr, false);
  if (!document.is_object()) return LevelUpJson::kNotObject;
  LevelUpSheetValues read;
  const bool typed = read_key(document, "w", read.w) && read_key(document, "h", read.h) &&
                     read_key(document, "cols", read.cols) && read_key(document, "count", read.count) &&
                     read_key(document, "ms", read.ms) && read_key(document, "pivot_x", read.pivot_x) &&
                     read_key(document, "pivot_y", read.pivot_y);
  if (!typed) return LevelUpJson::kWrongType;
  // Copied only when every key passed, so a wrong type leaves `out` at its defaults.
  out = read;
  return LevelUpJson::kRead;
}

bool levelup_values_valid(const LevelUpSheetValues& v) {
  if (v.w <= 0 || v.h <= 0 || v.cols <= 0 || v.count <= 0 || v.ms <= 0) return false;
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  // Rounds up: 10 frames in 4 columns need (10 + 3) / 4 = 3 rows.
  const std::int64_t rows = (std::int64_t{v.count} + v.cols - 1) / v.cols;
  return std::int64_t{v.w} * v.cols <= kMax && std::int64_t{v.h} * rows <= kMax;
}

LevelUpCell levelup_cell_at(const LevelUpSheetValues& v, std::uint32_t elapsed_ms) {
  // With ms 40, cols 4 and count 10, age 250 is frame 6, at column 2 of row 1; age 400 is frame 10
  // and has ended.
  const std::uint32_t frame = elapsed_ms / static_cast<std::uint32_t>(v.ms);
  if (frame >= static_cast<std::uint32_t>(v.count)) return {true, 0, 0};
  const auto cols = static_cast<std::uint32_t>(v.cols);
  return {false, v.w * static_cast<int>(frame % cols), v.h * static_cast<int>(frame / cols)};
}

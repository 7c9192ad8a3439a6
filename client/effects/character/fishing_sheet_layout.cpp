/*
 * Turns the description text into four member records, then works out from a sheet's numbers which
 * texture cell, frame index and colour channel a draw needs. Reading only sorts types;
 * fx_values_valid judges the numbers, and the loader stores its answer in `valid`. The cell and
 * frame functions test `valid` before they divide by `esc`, `cols` or `count`, so a sheet with
 * zeros never reaches a division. Nothing here keeps state between calls.
 */
#include "client/effects/character/fishing_sheet_layout.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace fishing {
namespace {

using nlohmann::json;

// Multiplies each sheet's scale: with `esc` 1 a texel covers half a target unit, with `esc` 2 a
// quarter.
constexpr float kHalfResolution = 0.5f;

// False for a value that is not an integer in i32 range; absent keys keep `field`.
bool read_int(const json& object, const char* key, std::int32_t& field) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  const json& value = *found;
  // Unsigned goes first because is_number_integer is also true for unsigned values;
  // 18446744073709551615 read as i64 would turn into -1 and pass.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    field = static_cast<std::int32_t>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    field = static_cast<std::int32_t>(v);
    return true;
  }
  // Fractions end here too: 30.0 is stored as a float and refused, though its value is whole.
  return false;
}

bool read_text(const json& object, const char* key, std::string& field) {
  const auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_string()) return false;
  field = found->get<std::string>();
  return true;
}

// An object counts as present even when a field in it has the wrong type.
fx_member read_member(const json& root, const char* key) {
  fx_member m;
  const auto found = root.find(key);
  if (found == root.end() || !found->is_object()) return m;
  const json& o = *found;
  m.present = true;
  fx_sheet& v = m.values;
  // The chain stops at the first mistyped key, leaving later fields at their defaults. "file" is
  // read first, so a bad number still leaves the name for the loader's warning.
  m.typed = read_text(o, "file", m.file) && read_int(o, "w", v.w) && read_int(o, "h", v.h) &&
            read_int(o, "cols", v.cols) && read_int(o, "count", v.count) && read_int(o, "fps", v.fps) &&
            read_int(o, "pivot_x", v.pivot_x) && read_int(o, "pivot_y", v.pivot_y) && read_int(o, "esc", v.esc);
  return m;
}

}  // namespace

fx_file parse_fx_file(std::string_view text) {
  fx_file out;
  // With exceptions off, malformed text yields a discarded value, which is not an object and
  // leaves by the same return as a bare array or number.
  const json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (!root.is_object()) return out;
  out.object = true;
  out.boya = read_member(root, "boya");
  out.onda = read_member(root, "onda");
  out.salpica = read_member(root, "salpica");
  out.cana = read_member(root, "cana");
  return out;
}

// Omitted `w`, `h` or `count` stay 0 and fail here, while omitted `cols`, `fps` and `esc` pass
// with their defaults. Pivots may be zero, negative or outside the cell.
bool fx_values_valid(const fx_sheet& s) {
  return s.w > 0 && s.h > 0 && s.cols > 0 && s.count > 0 && s.fps > 0 && s.esc > 0;
}

bool fx_file_name_safe(std::string_view name) {
  return name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// Example: w 100, h 80, cols 4, esc 1, pivot_y 40, frame 6, y 200, scale 1 give s 0.5 and top 180.
// A water line at 200 leaves (200 - 180) / 0.5 = 40 rows, taken from left 200, top 80.
fx_cell fx_cell_for(const fx_sheet& sheet, int frame, float x, float y, float scale, float water_line) {
  fx_cell cell;
  if (!sheet.valid || frame < 0 || frame >= sheet.count) return cell;
  const float s = kHalfResolution / static_cast<float>(sheet.esc) * scale;
  const float top = y - static_cast<float>(sheet.pivot_y) * s;
  std::int64_t rows = sheet.h;
  if (!std::isnan(water_line)) {
    // In double: a far water line or a tiny scale must not overflow the cast.
    const double v = std::floor((static_cast<double>(water_line) - top) / static_cast<double>(s));
    // A line above the top, or 0/0 from a zero scale, leaves no rows. A quotient beyond `h`
    // matches neither branch and keeps the full height.
    if (std::isnan(v) || v < 0.0) {
      rows = 0;
    } else if (v <= static_cast<double>(sheet.h)) {
      rows = static_cast<std::int64_t>(v);
    }
  }
  if (rows <= 0) return cell;
  // A cell past the largest int is no rectangle a texture can have.
  const std::int64_t left = std::int64_t{sheet.w} * (frame % sheet.cols);
  const std::int64_t cell_top = std::int64_t{sheet.h} * (frame / sheet.cols);
  if (left > std::numeric_limits<int>::max() || cell_top > std::numeric_limits<int>::max()) return cell;
  cell.drawn = true;
  cell.left = static_cast<int>(left);
  cell.top = static_cast<int>(cell_top);
  cell.width = sheet.w;
  cell.rows = static_cast<int>(rows);
  cell.scale = s;
  cell.x = x - static_cast<float>(sheet.pivot_x) * s;
  cell.y = top;
  return cell;
}

// At 30 fps with 10 frames, 333 ms gives frame 9 and 334 ms gives 10, hence -1. The product is
// 64-bit because the age alone can fill 32 bits.
int fx_frame_at_age(const fx_sheet& sheet, std::uint32_t age_ms) {
  if (!sheet.valid) return -1;
  const std::int64_t frame = std::int64_t{age_ms} * sheet.fps / 1000;
  return frame < sheet.count ? static_cast<int>(frame) : -1;
}

// Loops on absolute time: at 30 fps with 10 frames, 1100 ms is frame 33, shown as 3.
int fx_bobber_frame(const fx_sheet& sheet, std::uint32_t now_ms, bool animate) {
  if (!animate || !sheet.valid) return 0;
  return static_cast<int>(std::int64_t{now_ms} * sheet.fps / 1000 % sheet.count);
}

std::uint8_t fx_channel(float brightness) {
  const float v = std::trunc(brightness * 255.0f);
  // Written as a negation so that NaN also ends as 0. Both bounds are tested before the cast,
  // which is undefined for a float out of range; 0.5 gives 127.
  if (!(v > 0.0f)) return 0;
  return v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

}  // namespace fishing

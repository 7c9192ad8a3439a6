/*
 * Keeps each character's bag layout as one line of numbers in a text file. Loading makes sure the
 * folder exists, reads the character's file or else the older shared one, and parses it over the
 * layout the caller passed in. Saving formats the same fields in the same order and hands them to
 * an atomic write. When the folder or text is unavailable, the caller's values stay as they were.
 */
#include "client/windows/items/bag/bag_layout_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/ui/character_layout_path.h"
#include "client/windows/items/bag/bag_geometry.h"

namespace {

constexpr char kFolder[] = "save/layouts";
constexpr char kOldSharedFile[] = "inventory_layout.cfg";
// The shortest accepted file has these seven numbers; the custom position needs all ten.
constexpr int kFirstPart = 7;
constexpr int kAllNumbers = 10;

void log_error(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(1, qm::logger::error, line);
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads up to `limit` decimal numbers separated by white space; stops at the
// first token that is not one.
int read_numbers(std::string_view text, std::array<long long, kAllNumbers>& out) {
  int count = 0;
  std::size_t at = 0;
  while (count < kAllNumbers) {
    while (at < text.size() && is_space(text[at])) ++at;
    if (at >= text.size()) break;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    long long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
      // A number too long for 64 bits still reads, as the nearest bound.
      value = *first == '-' ? INT64_MIN : INT64_MAX;
    } else if (error != std::errc{}) {
      // Numbers read so far still count: "10 20 x 30" returns 2.
      break;
    }
    // Rejects a number with something stuck to it: "12a" would otherwise be read as 12.
    if (end < last && !is_space(*end)) break;
    out[static_cast<std::size_t>(count++)] = value;
    at = static_cast<std::size_t>(end - text.data());
  }
  return count;
}

// Clamps instead of wrapping, so 40000 becomes 32767 rather than a negative position.
std::int16_t as_int16(long long v) {
  return static_cast<std::int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

bool make_folder() {
  std::error_code error;
  const std::string folder = qm::shared::data::map_path_if_packaged(kFolder);
  std::filesystem::create_directories(folder, error);
  // The check decides, not the result of create_directories, which is false when the folder
  // already exists.
  if (std::filesystem::is_directory(folder, error)) return true;
  // Said once: the bag keeps working on its defaults without the folder.
  static bool told = false;
  if (!told) {
    told = true;
    log_error("[bag] no se pudo crear la carpeta " + folder + ": la bolsa usa su disposición por defecto");
  }
  return false;
}

bool read_text(const std::string& path, std::string& out) {
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

// Returns how many numbers were used: 0, 7 or 10. With fewer than seven the layout is untouched,
// so its defaults survive.
int parse_bag_layout(std::string_view text, BagLayout& layout) {
  std::array<long long, kAllNumbers> n{};
  const int count = read_numbers(text, n);
  if (count < kFirstPart) return 0;
  layout.x = as_int16(n[0]);
  layout.y = as_int16(n[1]);
  // A hand-edited size cannot make the bag larger or smaller than a drag can.
  layout.w = static_cast<std::int16_t>(std::clamp<long long>(n[2], bag::kMinWidth, bag::kMaxWidth));
  layout.h = static_cast<std::int16_t>(std::clamp<long long>(n[3], bag::kMinHeight, bag::kMaxHeight));
  layout.lock_window = n[4] != 0;
  layout.title_at_bottom = n[5] != 0;
  layout.resize_enabled = n[6] != 0;
  // Eight or nine numbers count as seven: a partial custom position is ignored and the old one is
  // kept.
  if (count < kAllNumbers) return kFirstPart;
  layout.custom_position_set = n[7] != 0;
  layout.custom_x = as_int16(n[8]);
  layout.custom_y = as_int16(n[9]);
  return kAllNumbers;
}

std::string format_bag_layout(const BagLayout& l) {
  std::string out;
  // The order must match the indexes in parse_bag_layout. Flags are written as 0 or 1.
  for (const int v : {int{l.x}, int{l.y}, int{l.w}, int{l.h}, int{l.lock_window}, int{l.title_at_bottom},
                      int{l.resize_enabled}, int{l.custom_position_set}, int{l.custom_x}, int{l.custom_y}}) {
    if (!out.empty()) out.push_back(' ');
    out += std::to_string(v);
  }
  out.push_back('\n');
  return out;
}

std::string bag_layout_path(std::string_view character_name) {
  return character_layout_path(character_name, "inventory");
}

void load_bag_layout(std::string_view character_name, BagLayout& layout) {
  if (!make_folder()) return;
  std::string text;
  // The shared file is tried only when the character's own cannot be read. An own file with too
  // few numbers does not fall back to it; the layout just stays unchanged.
  if (!read_text(bag_layout_path(character_name), text) && !read_text(kOldSharedFile, text)) return;
  parse_bag_layout(text, layout);
}

bool save_bag_layout(std::string_view character_name, const BagLayout& layout) {
  if (!make_folder()) return false;
  // The path is mapped here because the write takes it as given, like the folder in make_folder.
  const std::string path = qm::shared::data::map_path_if_packaged(bag_layout_path(character_name));
  return qm::shared::write_file_atomic(path, format_bag_layout(layout));
}

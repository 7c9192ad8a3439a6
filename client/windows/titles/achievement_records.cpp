/*
 * Turns the server's achievement records into the client's list, point total, toast queue and
 * equipped id. List pages fill the book, and later progress and unlock records update entries
 * found by id, so ids they do not find change nothing in the list. Fields are read at fixed
 * offsets without a length, so callers must pass complete records.
 */
#include "client/windows/titles/achievement_records.h"

#include <algorithm>
#include <cstring>

#include "client/windows/options/format_thousands.h"

namespace {

namespace w = achievement_wire;

// Little-endian whatever the host and free of alignment needs: bytes 34 12 give 0x1234.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t i32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }

// A fixed text field: up to its first zero byte, or all of it.
std::string text_field(const std::uint8_t* p, std::size_t width) {
  const void* end = std::memchr(p, 0, width);
  const std::size_t n = end != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - p) : width;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Reads one 130-byte entry, the stride on_list uses; the description ends it at 58 + 72. An
// unknown high category falls into the last one.
Achievement read_entry(const std::uint8_t* e) {
  Achievement a;
  a.id = u16(e);
  a.category = std::min<std::uint8_t>(e[2], w::kLastCategory);
  a.completed = e[3] != 0 ? 1 : 0;
  a.icon = u16(e + 4);
  a.points = u16(e + 6);
  a.reward_kind = e[8];
  a.reward_amount = i32(e + 10);
  a.progress = i32(e + 14);
  const std::uint32_t goal = u32(e + 18);
  // A goal of 0 becomes 1, so a zero goal never reaches the list.
  a.goal = goal < 2 ? 1 : static_cast<std::int32_t>(goal);
  a.name = text_field(e + 26, 32);
  a.description = text_field(e + 58, 72);
  return a;
}

}  // namespace

// The pointer leads into the list, so use it before entries are added or cleared.
Achievement* AchievementBook::find(std::uint16_t id) {
  auto it = std::find_if(list.begin(), list.end(), [id](const Achievement& a) { return a.id == id; });
  return it != list.end() ? &*it : nullptr;
}

const Achievement* AchievementBook::find(std::uint16_t id) const {
  return const_cast<AchievementBook*>(this)->find(id);
}

void AchievementBook::on_list(const std::uint8_t* record) {
  // Clearing comes before the entries are read, so a flagged page starts a new list and the pages
  // after it add to it.
  if (record[6] != 0) list.clear();
  total_points = i32(record + 10);
  // The count byte is capped so that a large value cannot lead the loop past the page's entries.
  const int count = std::min<int>(record[7], w::kPageEntries);
  for (int k = 0; k < count; ++k) {
    Achievement entry = read_entry(record + 14 + 130 * k);
    // A page sent again without the clear flag refreshes its entries rather
    // than listing them twice.
    if (Achievement* known = find(entry.id)) {
      *known = std::move(entry);
    } else {
      list.push_back(std::move(entry));
    }
  }
}

void AchievementBook::on_progress(const std::uint8_t* record) {
  total_points = i32(record + 10);
  const int count = std::min<int>(record[6], w::kProgressEntries);
  for (int k = 0; k < count; ++k) {
    const std::uint8_t* e = record + 14 + 8 * k;
    if (Achievement* a = find(u16(e))) {
      a->progress = i32(e + 4);
      a->completed = e[2] != 0 ? 1 : 0;
    }
  }
}

// The returned line is built from the record itself, so it is complete even for an id not in the
// list, such as "Achievement unlocked: X (+10 pts, +500 Gold)."
std::string AchievementBook::on_unlocked(const std::uint8_t* record) {
  total_points = i32(record + 10);
  const std::uint16_t id = u16(record + 6);
  const std::uint16_t points = u16(record + 8);
  const std::uint8_t kind = record[14];
  const std::uint16_t icon = u16(record + 16);
  const std::int32_t amount = i32(record + 18);
  const std::string name = text_field(record + 26, 32);
  if (Achievement* a = find(id)) {
    a->completed = 1;
    // Raises progress to the goal but never lowers a count already past it.
    if (static_cast<std::uint32_t>(a->progress) < static_cast<std::uint32_t>(a->goal)) a->progress = a->goal;
  }
  std::string line = "Achievement unlocked: " + name + " (+" + std::to_string(points) + " pts";
  const std::string reward = achievement_reward_text(kind, amount);
  if (!reward.empty()) line += ", " + reward;
  line += ").";
  // When the queue is full the toast is dropped, but the line is still returned.
  if (toasts.size() < w::kMaxToasts) toasts.push_back({icon, points, kind, amount, name, 0});
  return line;
}

void AchievementBook::on_equipped(const std::uint8_t* record) { equipped_id = u16(record + 6); }

std::string achievement_reward_text(int kind, std::int32_t amount) {
  if (amount == 0) return {};
  const char* unit = kind == 1 ? " Contribution" : kind == 2 ? " EK" : kind == 3 ? " Gold" : nullptr;
  if (unit == nullptr) return {};
  // The amount is a count of things given; a negative one is shown as its
  // digits with the sign kept.
  const std::string digits = amount < 0 ? "-" + format_thousands(static_cast<std::uint64_t>(-static_cast<std::int64_t>(amount)))
                                        : format_thousands(static_cast<std::uint64_t>(amount));
  return "+" + digits + unit;
}

// Each threshold belongs to the higher tier: 50 gets the second colour, 49 the third.
std::uint32_t achievement_points_colour(int points) {
  if (points >= 100) return 0xFFB04AD8;
  if (points >= 50) return 0xFFC8A837;
  if (points >= 25) return 0xFF9AA3AD;
  return 0xFF8C5A2B;
}

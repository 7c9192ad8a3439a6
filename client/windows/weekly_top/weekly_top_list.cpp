/*
 * Turns the server's message into the process-wide list of records and supplies the text and
 * placement that the tooltip needs. Reading clears the list before filling it, so nothing from an
 * earlier message survives, and a record counts as active only if it has a name.
 */
#include "client/windows/weekly_top/weekly_top_list.h"

#include <algorithm>
#include <cstdio>

#include "client/base/static_reset.h"

namespace {

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { weekly_top_list() = WeeklyTopList{}; });

// Follows the two text fields: the name at 18 takes 10 + 1 bytes, the map at 29 takes 11 + 1,
// giving 41. The 68 appearance bytes then end at 109, the size of an entry.
constexpr std::size_t kAppearanceAt = 41;

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The caller must have checked that the whole entry is present. A look or direction outside its
// range falls back to the default, while rank and badge are kept as sent.
WeeklyTopEntry read_entry(const qm::common::MessageReader& m, std::size_t at) {
  WeeklyTopEntry e;
  e.rank = m.u8(at);
  const std::uint8_t look = m.u8(at + 1);
  e.look = look >= 1 && look <= 6 ? look : 1;
  const std::uint8_t direction = m.u8(at + 2);
  e.direction = direction >= 1 && direction <= 8 ? direction : 4;
  e.badge = m.u8(at + 3);
  e.tile_x = m.u16(at + 4);
  e.tile_y = m.u16(at + 6);
  e.eks = m.u32(at + 8);
  e.achievements = m.u16(at + 12);
  e.points_x10 = m.i32(at + 14);
  // The last byte of each text field is the terminator, whatever was sent.
  e.name = m.text(at + 18, kWeeklyTopNameChars);
  e.map = m.text(at + 29, kWeeklyTopMapChars);
  m.copy(at + kAppearanceAt, e.appearance.data(), e.appearance.size());
  e.active = !e.name.empty();
  return e;
}

}  // namespace

WeeklyTopList& weekly_top_list() {
  static WeeklyTopList list;
  return list;
}

std::size_t read_weekly_top(WeeklyTopList& list, const qm::common::MessageReader& message) {
  list = WeeklyTopList{};
  const std::size_t count = std::min<std::size_t>(message.u8(kWeeklyTopCountAt), kWeeklyTopSlots);
  std::size_t read = 0;
  for (; read < count; ++read) {
    const std::size_t at = kWeeklyTopEntriesAt + read * kWeeklyTopEntryBytes;
    // Entries start at 14, 123 and 232. A message of 300 bytes announcing three yields two, since
    // the third would need 341.
    if (!message.has(at, kWeeklyTopEntryBytes)) break;
    list[read] = read_entry(message, at);
  }
  return read;
}

std::size_t read_weekly_top(const qm::common::MessageReader& message) {
  return read_weekly_top(weekly_top_list(), message);
}

bool weekly_top_on_map(const WeeklyTopEntry& entry, std::string_view map) {
  // Equal lengths also make the shared index below valid for both strings.
  if (entry.map.size() != map.size()) return false;
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (lower_ascii(entry.map[i]) != lower_ascii(map[i])) return false;
  }
  return true;
}

std::string weekly_top_title(const WeeklyTopEntry& entry) {
  char line[48];
  std::snprintf(line, sizeof line, kWeeklyTopTitleFormat, static_cast<int>(entry.rank));
  return line;
}

std::string weekly_top_statistics(const WeeklyTopEntry& entry) {
  char line[96];
  // Integer division cuts towards zero: -15 tenths is -1 point.
  std::snprintf(line, sizeof line, kWeeklyTopStatisticsFormat,
                static_cast<unsigned>(entry.eks), static_cast<unsigned>(entry.achievements),
                static_cast<int>(entry.points_x10 / 10));
  return line;
}

WeeklyTopBox weekly_top_tooltip_box(int mx, int my, int content_width, int box_height,
                                    int screen_width, int screen_height) {
  WeeklyTopBox box;
  box.width = content_width + 8;
  box.height = box_height;
  box.x = mx + 16;
  box.y = my + 16;
  // The 24 is the 16 pixel offset plus the 8 by which the box is wider than its content. On a
  // screen 800 wide, a mouse at 780 with content 200 flips to x = 564, and the box ends at 772.
  if (screen_width - 2 < mx + content_width + 24) box.x = mx - content_width - 16;
  if (screen_height - 2 < my + box_height + 16) box.y = my - box_height - 8;
  // The outer max wins when the box is larger than the screen: it then starts at 2 and runs over
  // the far edge.
  box.x = std::min(std::max(box.x, 2), std::max(screen_width - box.width - 2, 2));
  box.y = std::min(std::max(box.y, 2), std::max(screen_height - box.height - 2, 2));
  return box;
}

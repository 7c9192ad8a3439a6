// The week's top players as the server publishes them (notify 3218): up to
// four records, each a figure standing on a tile of a map, and the texts and
// placement of the tooltip shown over one. Pure: no drawing here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/message_reader.h"

inline constexpr std::uint16_t kNotifyWeeklyTop = 3218;
inline constexpr std::size_t kWeeklyTopSlots = 4;
inline constexpr std::size_t kWeeklyTopCountAt = 10;
inline constexpr std::size_t kWeeklyTopEntriesAt = 14;
inline constexpr std::size_t kWeeklyTopEntryBytes = 109;
// Four 16-byte appearance groups and the one value after them.
inline constexpr std::size_t kWeeklyTopLookBytes = 68;
inline constexpr std::size_t kWeeklyTopNameChars = 10;
inline constexpr std::size_t kWeeklyTopMapChars = 11;

inline constexpr char kWeeklyTopTitleFormat[] = "TOP %d - Of The Week";
inline constexpr char kWeeklyTopStatisticsFormat[] = "%u EKs   %u Achievements   %d Points";

struct WeeklyTopEntry {
  bool active = false;
  std::uint8_t rank = 0;
  std::uint8_t look = 1;       // body look 1..6
  std::uint8_t direction = 4;  // facing 1..8
  std::uint8_t badge = 0;      // 1 or 2: badge frame 0 or 1
  std::uint16_t tile_x = 0;
  std::uint16_t tile_y = 0;
  std::uint32_t eks = 0;
  std::uint16_t achievements = 0;
  std::int32_t points_x10 = 0;
  std::string name;  // at most 10 characters
  std::string map;   // at most 11 characters
  std::array<std::uint8_t, kWeeklyTopLookBytes> appearance{};
};

using WeeklyTopList = std::array<WeeklyTopEntry, kWeeklyTopSlots>;

// The one list of the process; it outlives map changes.
WeeklyTopList& weekly_top_list();

// Every message replaces the whole list: all records go inactive, then the
// first min(count, 4) entries that were wholly received are copied in. A
// message cut short stops at its last whole entry. Answers how many entries
// were read.
std::size_t read_weekly_top(WeeklyTopList& list, const qm::common::MessageReader& message);
std::size_t read_weekly_top(const qm::common::MessageReader& message);

// The record stands on `map`: equal length, ASCII case ignored.
bool weekly_top_on_map(const WeeklyTopEntry& entry, std::string_view map);

// "TOP %d - Of The Week".
std::string weekly_top_title(const WeeklyTopEntry& entry);
// EKs, achievements and the points (sent times ten, cut towards zero).
std::string weekly_top_statistics(const WeeklyTopEntry& entry);

struct WeeklyTopBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The tooltip's box beside the mouse (mx, my) for a content width and box
// height: right of and below the mouse, flipped left or up where it would
// leave the screen, then kept 2 pixels inside the screen whenever it fits.
WeeklyTopBox weekly_top_tooltip_box(int mx, int my, int content_width, int box_height,
                                    int screen_width, int screen_height);

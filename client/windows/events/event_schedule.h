// The upcoming-events page's arithmetic, apart from drawing: which stored
// events are listed, under which day header, their countdown and start
// texts, the server clock line and the scroll bar's geometry.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

struct ScheduledEventEntry;

namespace event_schedule {

inline constexpr int kDayToday = 0;
inline constexpr int kDayTomorrow = 1;
inline constexpr int kDayOther = 2;

inline constexpr int kLineHeight = 19;
inline constexpr int kViewHeight = 232;
inline constexpr int kTrackHeight = 228;
inline constexpr int kMinThumb = 18;
inline constexpr int kWheelStep = 57;
inline constexpr int kWheelNotch = 120;

inline constexpr const char* kToday = "Today";
inline constexpr const char* kTomorrow = "Tomorrow";
inline constexpr const char* kDateHeader = "%s %s %d";
inline constexpr const char* kActivated = "ACTIVATED";
inline constexpr const char* kStarting = "Starting...";
inline constexpr const char* kInSeconds = "in %llds";
inline constexpr const char* kInMinutes = "in %lldm";
inline constexpr const char* kInHours = "in %lldh %lldm";
inline constexpr const char* kInDays = "in %lldd %lldh";
inline constexpr const char* kStartTime = "%s %02d/%02d (%02d:%02d)";
inline constexpr const char* kClockUnsynced = "Server Time   --:--:--";
inline constexpr const char* kClock = "Server Time   %s %02d/%02d  %02d:%02d:%02d";

struct ScheduleRow {
  // Into the store the rows were built from; valid for the frame.
  const ScheduledEventEntry* event = nullptr;
  std::int64_t start_s = 0;
  std::tm local{};
  int day_class = kDayOther;
};

// Either a day header (`header` true, `text`) or an event row.
struct ScheduleLine {
  bool header = false;
  std::string text;
  ScheduleRow row;
};

struct ScrollGeometry {
  int content = 0;
  int max_scroll = 0;
  bool bar = false;
  int thumb_height = 0;
  // From the top of the track's inner edge (track top + 1).
  int thumb_offset = 0;
};

// The wall clock in whole seconds; tests replace it (empty restores it).
std::int64_t now_seconds();
void set_clock(std::function<std::int64_t()> seconds);

// Local midnight of the day holding `now_s`.
std::int64_t local_midnight(std::int64_t now_s);
int day_class(std::int64_t start_s, std::int64_t midnight);
// "Sun".."Sat", "Jan".."Dec"; values out of range give the first.
const char* weekday_name(int weekday);
const char* month_name(int month);

// The listed events: enabled, with a start, still to come or activated;
// earliest first, equal starts by name and then store order.
std::vector<ScheduleRow> build_rows(const std::vector<ScheduledEventEntry>& events, std::int64_t now_s);
std::string header_text(const ScheduleRow& row);
std::vector<ScheduleLine> build_lines(const std::vector<ScheduleRow>& rows);

// "ACTIVATED" or the countdown to a start `seconds` away.
std::string countdown_text(bool activated, std::int64_t seconds);
std::string start_time_text(const std::tm& local);
std::string server_clock_text(bool synced, std::int64_t server_s, std::int32_t utc_offset_minutes);

ScrollGeometry scroll_geometry(int lines, int scroll);
// The scroll after a wheel movement of `delta` (120 per notch), clamped.
int scroll_after_wheel(int scroll, int delta, int lines);

}  // namespace event_schedule

/*
 * Turns stored events into the lines of a scrollable list and formats the texts shown with them.
 * build_rows filters and sorts the events and sets each one's day against local_midnight;
 * build_lines then walks those rows in order and puts a header wherever the day changes. The text
 * functions format one row or clock value at a time, and the scroll functions work purely on pixel
 * counts. The only state held here is the replaceable clock that set_clock stores and now_seconds
 * consults.
 */
#include "client/windows/events/event_schedule.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "client/base/static_reset.h"
#include "client/windows/options/tr.h"
#include "client/windows/stores/server_list_stores.h"

namespace event_schedule {

namespace {

constexpr std::int64_t kDay = 86400;
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Being local to the function, the stored clock is built on first use, so it is ready even for a
// caller that runs during static initialisation.
std::function<std::int64_t()>& clock_seam() {
  static std::function<std::int64_t()> seam;
  return seam;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { clock_seam() = {}; });

// A start too far out for the C library leaves the fields zero (Sunday,
// January, day 0) rather than failing the whole page.
std::tm local_time(std::int64_t seconds) {
  std::tm out{};
  const std::time_t t = static_cast<std::time_t>(seconds);
  if (localtime_r(&t, &out) == nullptr) out = std::tm{};
  return out;
}

}  // namespace

std::int64_t now_seconds() {
  if (clock_seam()) return clock_seam()();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void set_clock(std::function<std::int64_t()> seconds) { clock_seam() = std::move(seconds); }

std::int64_t local_midnight(std::int64_t now_s) {
  std::tm day = local_time(now_s);
  day.tm_hour = 0;
  day.tm_min = 0;
  day.tm_sec = 0;
  // The flag copied from now_s may not hold at midnight. With -1, mktime works out itself whether
  // summer time applied then; otherwise the result could be an hour off on a day the clocks
  // change.
  day.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&day);
  return midnight == static_cast<std::time_t>(-1) ? now_s : static_cast<std::int64_t>(midnight);
}

// Both ranges include their first second and exclude their last bound. With midnight at 864000, a
// start at 950399 is today, 950400 is tomorrow and 1036800 is other. A start before midnight is
// other too, as for an activated event that began yesterday.
int day_class(std::int64_t start_s, std::int64_t midnight) {
  if (start_s >= midnight && start_s < midnight + kDay) return kDayToday;
  if (start_s >= midnight + kDay && start_s < midnight + 2 * kDay) return kDayTomorrow;
  return kDayOther;
}

const char* weekday_name(int weekday) { return weekday >= 0 && weekday < 7 ? kWeekdays[weekday] : kWeekdays[0]; }

const char* month_name(int month) { return month >= 0 && month < 12 ? kMonths[month] : kMonths[0]; }

std::vector<ScheduleRow> build_rows(const std::vector<ScheduledEventEntry>& events, std::int64_t now_s) {
  const std::int64_t midnight = local_midnight(now_s);
  std::vector<ScheduleRow> rows;
  for (const ScheduledEventEntry& e : events) {
    // Whole seconds match now_s. A start below 1000 ms becomes 0 and is then treated as having no
    // start.
    const auto start_s = static_cast<std::int64_t>(e.start_ms / 1000);
    // A start equal to now_s already counts as past, so such an event stays listed only once it is
    // activated. Being activated does not help a disabled event.
    if (!e.enabled || start_s == 0 || (start_s <= now_s && !e.activated)) continue;
    ScheduleRow row;
    // Points at the caller's element, which is why the loop takes e by reference; a copy would
    // leave the pointer dangling. The vector must not be changed while the rows are in use.
    row.event = &e;
    row.start_s = start_s;
    row.local = local_time(start_s);
    row.day_class = day_class(start_s, midnight);
    rows.push_back(row);
  }
  // Equal starts keep one order from frame to frame, so rows never swap.
  std::stable_sort(rows.begin(), rows.end(), [](const ScheduleRow& a, const ScheduleRow& b) {
    // build_lines compares a row only with the one before it, so without this order the same day
    // could get several headers.
    if (a.start_s != b.start_s) return a.start_s < b.start_s;
    return a.event->name < b.event->name;
  });
  return rows;
}

std::string header_text(const ScheduleRow& row) {
  if (row.day_class == kDayToday) return kToday;
  if (row.day_class == kDayTomorrow) return kTomorrow;
  return fill_tr_pattern(kDateHeader, weekday_name(row.local.tm_wday), month_name(row.local.tm_mon),
                         row.local.tm_mday);
}

std::vector<ScheduleLine> build_lines(const std::vector<ScheduleRow>& rows) {
  std::vector<ScheduleLine> lines;
  // No day class is -1, so the first row always opens with a header.
  int previous_class = -1;
  std::string previous_text;
  for (const ScheduleRow& row : rows) {
    std::string text = header_text(row);
    // Only the other class spans several dates, so only there must the text differ as well. Rows
    // for today, today, Thu Mar 5 and Fri Mar 6 give three headers and four event lines.
    const bool new_day = row.day_class != previous_class ||
                         (row.day_class == kDayOther && text != previous_text);
    if (new_day) {
      ScheduleLine header;
      header.header = true;
      header.text = text;
      lines.push_back(std::move(header));
    }
    previous_class = row.day_class;
    // The move comes last because the header above still needs its own copy of the text.
    previous_text = std::move(text);
    ScheduleLine line;
    line.row = row;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string countdown_text(bool activated, std::int64_t d) {
  using ll = long long;
  // Tested before the countdown, since an activated event may have started already and d would be
  // zero or negative.
  if (activated) return kActivated;
  if (d < 1) return kStarting;
  if (d < 60) return fill_tr_pattern(kInSeconds, static_cast<ll>(d));
  if (d < 3600) return fill_tr_pattern(kInMinutes, static_cast<ll>(d / 60));
  // Each unit is cut, not rounded: 3599 gives "in 59m", 3600 gives "in 1h 0m" and 90061 gives "in
  // 1d 1h".
  if (d < kDay) return fill_tr_pattern(kInHours, static_cast<ll>(d / 3600), static_cast<ll>((d % 3600) / 60));
  return fill_tr_pattern(kInDays, static_cast<ll>(d / kDay), static_cast<ll>((d % kDay) / 3600));
}

std::string start_time_text(const std::tm& local) {
  return fill_tr_pattern(kStartTime, weekday_name(local.tm_wday), local.tm_mday, local.tm_mon + 1, local.tm_hour,
                         local.tm_min);
}

std::string server_clock_text(bool synced, std::int64_t server_s, std::int32_t utc_offset_minutes) {
  if (!synced) return kClockUnsynced;
  // The offset is added first and the sum is read as UTC, so the player's own time zone never
  // enters. With server_s 0 and an offset of 90 the clock shows Thu 01/01 01:30:00.
  const std::time_t t = static_cast<std::time_t>(server_s + static_cast<std::int64_t>(utc_offset_minutes) * 60);
  std::tm utc{};
  if (gmtime_r(&t, &utc) == nullptr) return kClockUnsynced;
  return fill_tr_pattern(kClock, weekday_name(utc.tm_wday), utc.tm_mday, utc.tm_mon + 1, utc.tm_hour, utc.tm_min,
                         utc.tm_sec);
}

ScrollGeometry scroll_geometry(int lines, int scroll) {
  ScrollGeometry g;
  g.content = std::max(lines, 0) * kLineHeight;
  g.max_scroll = std::max(0, g.content - kViewHeight);
  g.bar = g.content > kViewHeight;
  // Returning here also protects the divisions below: past this point content exceeds the view, so
  // max_scroll is at least 1. Twelve lines take 228 pixels and need no bar; thirteen take 247 and
  // can scroll by 15.
  if (!g.bar) return g;
  // The thumb takes the share of the track that the view takes of the content: 228 * 232 / 247
  // gives 214. From 155 lines on the share drops below 18 and the minimum applies.
  g.thumb_height = std::max(kMinThumb, kTrackHeight * kViewHeight / g.content);
  const int at = std::clamp(scroll, 0, g.max_scroll);
  // Multiplying before dividing keeps the precision, and a full scroll lands exactly at the end:
  // 14 * 15 / 15 is 14 for thirteen lines.
  g.thumb_offset = (kTrackHeight - g.thumb_height) * at / g.max_scroll;
  return g;
}

int scroll_after_wheel(int scroll, int delta, int lines) {
  // A positive delta moves towards the top, three lines a notch. The division drops part notches,
  // so 240 moves 114 pixels and 60 moves nothing.
  const int moved = scroll - (delta / kWheelNotch) * kWheelStep;
  return std::clamp(moved, 0, scroll_geometry(lines, 0).max_scroll);
}

}  // namespace event_schedule

// The upcoming-events page's rules without drawing: which events are listed
// and in what order, the day headers, countdown and start texts, the server
// clock line and the scroll bar. The local zone is fixed at UTC+2 without
// summer time, and "now" is Wednesday 4 March 2026, 10:00 local.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "client/core/server_time_sync.h"
#include "client/windows/events/event_schedule.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/stores/server_list_stores.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace sched = event_schedule;

// Calls the schedule's functions directly with made-up events and times and compares the rows,
// lines, texts and scroll numbers they return. Store entries go through build_rows, which filters
// and sorts them, then build_lines, which puts in the day headers; the text functions work on
// single rows or plain numbers. Local time, the schedule clock, the language table and the server
// clock are shared by the whole process, so the tests replace them before use. Most calculations
// take "now" as an argument, and shown() reads it from the pinned clock.
constexpr std::int64_t kNow = 1772611200;  // 08:00 UTC
// Local time is two hours ahead of UTC, so kNow is 10:00 and ten hours back is the start of the
// local day.
constexpr std::int64_t kMidnight = kNow - 10 * 3600;
constexpr std::int64_t kDay = 86400;

// By default the event is enabled and not yet activated. A start_s of 0 stands for an event
// without a start.
ScheduledEventEntry event(const std::string& name, std::int64_t start_s, bool activated = false,
                          bool enabled = true, const std::string& description = "") {
  ScheduledEventEntry e;
  e.name = name;
  e.description = description;
  e.start_ms = static_cast<std::uint64_t>(start_s) * 1000;
  e.activated = activated;
  e.enabled = enabled;
  return e;
}

class EventSchedule : public ::testing::Test {
 protected:
  EventSchedule() {
    const char* zone = std::getenv("TZ");
    had_zone = zone != nullptr;
    if (had_zone) saved_zone = zone;
    // The sign in a POSIX zone string is reversed: "XST-2" is two hours ahead of UTC. With no
    // summer-time name in it, the offset stays the same all year.
    setenv("TZ", "XST-2", 1);
    tzset();
    sched::set_clock([] { return kNow; });
  }
  ~EventSchedule() override {
    if (had_zone) {
      setenv("TZ", saved_zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    // Clears translations a test has put in, so that later tests see the built-in English texts.
    replace_language_table({});
  }

  std::vector<std::string> names(const std::vector<sched::ScheduleRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.event->name);
    return out;
  }
  // Headers as "# text", rows as their event's name.
  std::vector<std::string> shown(const std::vector<ScheduledEventEntry>& events) {
    std::vector<std::string> out;
    for (const auto& line : sched::build_lines(sched::build_rows(events, sched::now_seconds()))) {
      out.push_back(line.header ? "# " + line.text : line.row.event->name);
    }
    return out;
  }

  qm::test::FreshStatics statics;
  bool had_zone = false;
  std::string saved_zone;
};

TEST_F(EventSchedule, CountdownTakesTheLargestFittingUnit) {
  // The cases sit on both sides of each unit's limit. Smaller units are cut off, not rounded: 3599
  // seconds is 59m. Zero and negative times read "Starting...", and the activated flag wins over
  // the seconds.
  const struct {
    std::int64_t seconds;
    bool activated;
    const char* text;
  } cases[] = {
      {59, false, "in 59s"},       {1, false, "in 1s"},         {0, false, "Starting..."},
      {-400, false, "Starting..."}, {60, false, "in 1m"},       {3599, false, "in 59m"},
      {3600, false, "in 1h 0m"},   {86399, false, "in 23h 59m"}, {90000, false, "in 1d 1h"},
      {59, true, "ACTIVATED"},     {-400, true, "ACTIVATED"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sched::countdown_text(c.activated, c.seconds), c.text) << c.seconds;
  }
}

TEST_F(EventSchedule, ListsEnabledEventsStillToComeOrActivated) {
  // Each dropped entry has its own reason: "Off" is disabled, "Over" has started without being
  // activated, "Right now" is no longer in the future, and "No start" has none even though it is
  // activated. The other three come out by start: -60, +30, +600.
  const std::vector<ScheduledEventEntry> events = {
      event("Later", kNow + 600),
      event("Off", kNow + 60, false, false),
      event("Over", kNow - 60),
      event("Running", kNow - 60, true),
      event("Right now", kNow),
      event("No start", 0, true),
      event("Soon", kNow + 30),
  };
  EXPECT_EQ(names(sched::build_rows(events, kNow)), (std::vector<std::string>{"Running", "Soon", "Later"}));
}

TEST_F(EventSchedule, AStartBelowOneSecondIsNoStart) {
  ScheduledEventEntry e = event("Half a second", 0, true);
  // 999 ms becomes 0 whole seconds, which counts as no start, so even an activated event is left
  // out.
  e.start_ms = 999;
  EXPECT_TRUE(sched::build_rows({e}, kNow).empty());
}

TEST_F(EventSchedule, EqualStartsKeepOneOrderByNameThenStoreOrder) {
  const std::vector<ScheduledEventEntry> events = {
      event("Raid", kNow + 100, false, true, "first raid"),
      event("Duel", kNow + 100),
      event("Raid", kNow + 100, false, true, "second raid"),
      event("Arena", kNow + 50),
  };
  const auto rows = sched::build_rows(events, kNow);
  ASSERT_EQ(names(rows), (std::vector<std::string>{"Arena", "Duel", "Raid", "Raid"}));
  // The names are equal, so only the descriptions show that two events with the same start and
  // name keep their order in the store.
  EXPECT_EQ(rows[2].event->description, "first raid");
  EXPECT_EQ(rows[3].event->description, "second raid");
}

TEST_F(EventSchedule, DayClassesFollowLocalMidnight) {
  EXPECT_EQ(sched::local_midnight(kNow), kMidnight);
  // A day includes its first second and excludes the next midnight. The second before today's
  // midnight is "other", like days after tomorrow, so past days get a dated header too.
  const struct {
    std::int64_t start;
    int day;
  } cases[] = {
      {kMidnight, sched::kDayToday},          {kMidnight + kDay - 1, sched::kDayToday},
      {kMidnight + kDay, sched::kDayTomorrow}, {kMidnight + 2 * kDay - 1, sched::kDayTomorrow},
      {kMidnight + 2 * kDay, sched::kDayOther}, {kMidnight - 1, sched::kDayOther},
  };
  for (const auto& c : cases) EXPECT_EQ(sched::day_class(c.start, kMidnight), c.day) << c.start - kMidnight;
}

TEST_F(EventSchedule, HeadersGroupEventsByDay) {
  // Given out of order on purpose: grouping depends on sorting by start first. "Night watch" began
  // at 23:00 yesterday and stays listed because it is activated. The two Friday events share one
  // header.
  const std::vector<ScheduledEventEntry> events = {
      event("Sat raid", kMidnight + 3 * kDay + 8 * 3600),
      event("Fri evening", kMidnight + 2 * kDay + 20 * 3600),
      event("Tomorrow hunt", kMidnight + kDay + 9 * 3600),
      event("Night watch", kMidnight - 3600, true),
      event("Fri noon", kMidnight + 2 * kDay + 12 * 3600),
      event("Today duel", kNow + 3600),
      event("Today race", kNow + 7200),
  };
  EXPECT_EQ(shown(events), (std::vector<std::string>{"# Tue Mar 3", "Night watch", "# Today", "Today duel",
                                                     "Today race", "# Tomorrow", "Tomorrow hunt", "# Fri Mar 6",
                                                     "Fri noon", "Fri evening", "# Sat Mar 7", "Sat raid"}));
}

TEST_F(EventSchedule, StartTimeIsLocal) {
  // Four and a half hours after 10:00 local is 14:30; a UTC reading would give 12:30. The date is
  // written day before month.
  const auto rows = sched::build_rows({event("Duel", kNow + 4 * 3600 + 30 * 60)}, kNow);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(sched::start_time_text(rows[0].local), "Wed 04/03 (14:30)");
  EXPECT_EQ(sched::header_text(rows[0]), "Today");
}

TEST_F(EventSchedule, NamesOutOfRangeUseTheFirst) {
  EXPECT_STREQ(sched::weekday_name(6), "Sat");
  // Indexes count from 0, so 7 and 12 are one past the end. They fall back to the first name, as a
  // negative index does.
  EXPECT_STREQ(sched::weekday_name(7), "Sun");
  EXPECT_STREQ(sched::weekday_name(-1), "Sun");
  EXPECT_STREQ(sched::month_name(11), "Dec");
  EXPECT_STREQ(sched::month_name(12), "Jan");
}

TEST_F(EventSchedule, AStartBeyondTheCalendarStillGivesTexts) {
  ScheduledEventEntry e = event("Forever", 0);
  // Divided by 1000 as unsigned, this is about 1.8e16 seconds and fits a signed 64-bit value. Made
  // signed first it would be -1, and the event would count as having no start.
  e.start_ms = std::numeric_limits<std::uint64_t>::max();
  const auto rows = sched::build_rows({e}, kNow);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_FALSE(sched::header_text(rows[0]).empty());
  EXPECT_FALSE(sched::start_time_text(rows[0].local).empty());
  // The "in " prefix shows that the difference stayed positive; a negative one would read
  // "Starting...".
  EXPECT_EQ(sched::countdown_text(false, rows[0].start_s - kNow).rfind("in ", 0), 0u);
}

TEST_F(EventSchedule, ServerClockShowsDashesUntilSyncedThenTheServersZone) {
  // The offset of 60 has no effect while the time is not synchronised.
  EXPECT_EQ(sched::server_clock_text(false, kNow, 60), "Server Time   --:--:--");
  EXPECT_EQ(sched::server_clock_text(true, kNow, 0), "Server Time   Wed 04/03  08:00:00");
  // Nine hours back from 08:00:05 crosses midnight, so the weekday and date change too. The
  // fixture's own UTC+2 plays no part in this line.
  EXPECT_EQ(sched::server_clock_text(true, kNow + 5, -9 * 60), "Server Time   Tue 03/03  23:00:05");
}

TEST_F(EventSchedule, ServerClockTakesTheZoneOfAnAcceptedReplyOnly) {
  std::int64_t steady = 5000;
  // The first clock is a steady one in milliseconds that the test moves by hand; the second gives
  // the wall time in milliseconds.
  set_server_time_clocks({[&] { return steady; }, [] { return kNow * 1000; }});
  reset_server_time_sync();
  auto line = [] {
    return sched::server_clock_text(is_server_time_synced(), get_server_time_sec(), get_server_utc_offset_minutes());
  };
  EXPECT_EQ(line(), "Server Time   --:--:--");
  std::int64_t sent = 0;
  const auto send = [&](const std::uint8_t*, std::size_t) {
    sent = steady;
    return true;
  };
  server_time_sync_step(send);  // primes
  steady += 1000;
  server_time_sync_step(send);
  // The request left at the second step, when the steady clock stood at 6000; its time is what a
  // reply must echo.
  ASSERT_EQ(sent, 6000);
  // An echo of 6500 is later than the steady clock's 6000, so the reply is refused and its
  // 120-minute offset must not be kept either.
  on_server_time_reply(sent + 500, kNow * 1000, 120);  // echo from the future
  EXPECT_EQ(line(), "Server Time   --:--:--");
  EXPECT_EQ(get_server_utc_offset_minutes(), 0);
  on_server_time_reply(sent, kNow * 1000, 120);
  EXPECT_EQ(line(), "Server Time   Wed 04/03  10:00:00");
  // The steady clock's lambda refers to a local variable, so it has to be replaced before the test
  // returns.
  set_server_time_clocks({});
  reset_server_time_sync();
}

TEST_F(EventSchedule, ScrollBarAppearsPastTwelveLines) {
  const sched::ScrollGeometry twelve = sched::scroll_geometry(12, 0);
  EXPECT_EQ(twelve.content, 228);
  EXPECT_FALSE(twelve.bar);
  EXPECT_EQ(twelve.max_scroll, 0);

  const sched::ScrollGeometry thirteen = sched::scroll_geometry(13, 15);
  EXPECT_EQ(thirteen.content, 247);
  EXPECT_TRUE(thirteen.bar);
  // Thirteen lines of 19 px are 247 px, of which 232 are visible, leaving 15 to scroll. Twelve
  // lines take 228 and fit, so they get no bar.
  EXPECT_EQ(thirteen.max_scroll, 15);
  EXPECT_EQ(thirteen.thumb_height, 214);
  // Fully scrolled, the thumb's lower end meets the end of the 228 px track.
  EXPECT_EQ(thirteen.thumb_offset, 228 - 214);
  EXPECT_EQ(sched::scroll_geometry(13, 0).thumb_offset, 0);

  EXPECT_EQ(sched::scroll_geometry(1000, 0).thumb_height, 18) << "the thumb never shrinks below 18 px";
}

TEST_F(EventSchedule, WheelMovesThreeLinesPerNotchWithinTheRange) {
  // 20 * 19 = 380 px of content less the 232 px view gives 148.
  const int lines = 20;  // range 148
  const struct {
    int scroll;
    int delta;
    int after;
  } cases[] = {
      {0, -120, 57}, {57, -120, 114}, {114, -120, 148}, {148, 240, 34}, {10, 120, 0}, {0, -60, 0}, {0, -360, 148},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sched::scroll_after_wheel(c.scroll, c.delta, lines), c.after) << c.scroll << " " << c.delta;
  }
  EXPECT_EQ(sched::scroll_after_wheel(0, -120, 12), 0) << "nothing to scroll";
}

TEST_F(EventSchedule, TranslatedPatternsAreUsedOnlyWithTheSameConversions) {
  // The first translation keeps both %lld fields and is used. The second has a single %s, which
  // would make the formatter read a number as a string pointer, so the English pattern stays.
  replace_language_table({{"in %lldh %lldm", "dentro de %lldh %lldm"}, {"in %lldd %lldh", "en %s"}});
  EXPECT_EQ(sched::countdown_text(false, 3660), "dentro de 1h 1m");
  EXPECT_EQ(sched::countdown_text(false, 90000), "in 1d 1h") << "a translation with other fields is not filled";
}

}  // namespace

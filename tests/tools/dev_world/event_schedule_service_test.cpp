// The development world's event schedule and hall of fame, read by the
// client's own readers: the schedule lists an activated event, one later
// today, one tomorrow and two on one later day, each with a description; the
// board has its top two marked and the player on it.
#include "tools/dev_world/event_schedule_service.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/windows/events/event_schedule.h"
#include "client/windows/events/hall_of_fame.h"
#include "client/windows/stores/server_list_stores.h"
#include "client/world/notify/dispatcher_handlers.h"
#include "tests/support/fresh_statics.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
namespace sched = event_schedule;

// Falls at 08:00 on a Wednesday, which leaves room for an event later the same day and puts the
// schedule's last day, Saturday 7 March, three days on; the expected headers below depend on this
// date.
constexpr std::int64_t kNow = 1772611200;  // Wednesday 4 March 2026, 08:00 UTC

// Feeds the server's bytes to the client's own reader under a fixed time zone, so day names and
// the today/tomorrow split don't depend on the machine running the test.
class DevEventSchedule : public ::testing::Test {
 protected:
  DevEventSchedule() {
    const char* zone = std::getenv("TZ");
    had_zone = zone != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned. The separate flag
    // tells an unset TZ from one set to an empty string, so the destructor can restore either.
    if (had_zone) saved_zone = zone;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  ~DevEventSchedule() override {
    if (had_zone) {
      setenv("TZ", saved_zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    // TZ belongs to the whole process, so the C library has to reread the restored value before
    // later tests use local time.
    tzset();
  }
  // Checks the length first, because the header reads and the reader need those bytes. A failed
  // assertion leaves only this helper; the calling test runs on.
  void receive(const std::vector<dw::Bytes>& messages) {
    for (const dw::Bytes& m : messages) {
      ASSERT_GE(m.size(), 14u);
      ASSERT_EQ(net::get_u32(m.data()), net::kMsgNotify);
      ASSERT_EQ(net::get_u16(m.data() + 4), 3174);
      notify_store_list(3174, NotifyReader(m.data(), m.size()));
    }
  }

  qm::test::FreshStatics statics;
  bool had_zone = false;
  std::string saved_zone;
};

TEST_F(DevEventSchedule, TheScheduleComesInSeriesOfAtMostFourFromACleanStart) {
  const std::vector<dw::Bytes> messages = dw::event_schedule_messages(kNow);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(net::get_u16(messages[0].data() + 8), 0) << "the first of the series empties the store";
  EXPECT_EQ(net::get_u16(messages[0].data() + 10), 4);
  EXPECT_EQ(net::get_u16(messages[1].data() + 8), 4);
  EXPECT_EQ(net::get_u16(messages[1].data() + 10), 1);
  // A stray entry that the first message, with start index 0, must clear. Two rounds then leave 4
  // + 1 = 5 entries; without the clearing there would be 1 + 5 + 5 = 11.
  scheduled_event_store().append(ScheduledEventEntry{});
  receive(messages);
  receive(messages);
  EXPECT_EQ(scheduled_event_store().entries.size(), 5u) << "sent again, the list replaces itself";
}

TEST_F(DevEventSchedule, ThePageShowsTodayTomorrowAndALaterDay) {
  receive(dw::event_schedule_messages(kNow));
  std::vector<std::string> shown;
  for (const auto& line : sched::build_lines(sched::build_rows(scheduled_event_store().entries, kNow))) {
    // Flattens headers and events into one list, so a single comparison covers both the grouping
    // and the order. Only lines that aren't headers have their event read.
    shown.push_back(line.header ? "# " + line.text : line.row.event->name);
    if (!line.header) {
      EXPECT_FALSE(line.row.event->description.empty()) << line.row.event->name;
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"# Today", "War of Factions", "Relic Rush", "# Tomorrow", "Last Blood",
                                             "# Sat Mar 7", "Team Event", "Survival"}));
  int activated = 0;
  for (const ScheduledEventEntry& e : scheduled_event_store().entries) activated += e.activated ? 1 : 0;
  EXPECT_EQ(activated, 1);
}

TEST_F(DevEventSchedule, LateInTheEveningTheNextEventStillFallsToday) {
  // One minute is left of the day, so the next event has to start after 23:59:00 and before
  // midnight to satisfy both checks below.
  const std::int64_t late = kNow + 15 * 3600 + 59 * 60;  // 23:59
  receive(dw::event_schedule_messages(late));
  const auto rows = sched::build_rows(scheduled_event_store().entries, late);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1].event->name, "Relic Rush");
  EXPECT_EQ(rows[1].day_class, sched::kDayToday);
  EXPECT_GT(rows[1].start_s, late);
}

TEST_F(DevEventSchedule, TheBoardMarksTheTopTwoAndHoldsThePlayer) {
  const dw::Bytes board = dw::hall_of_fame_bytes("Alba");
  ASSERT_EQ(board.size(), 250u);
  EXPECT_EQ(net::get_u16(board.data() + 4), 3219);
  on_hall_of_fame_notify(board.data(), board.size());
  const HallOfFame& record = hall_of_fame();
  ASSERT_GE(hall_of_fame_rows(record), 3);
  EXPECT_EQ(record.entry(0).marker, 1);
  EXPECT_EQ(record.entry(1).marker, 2);
  const int rank = record.own_rank();
  ASSERT_GE(rank, 1);
  // Ranks count from 1 and entries from 0, so rank 3 is entry(2).
  EXPECT_EQ(record.entry(static_cast<std::size_t>(rank - 1)).name, "Alba");
  EXPECT_EQ(record.entry(static_cast<std::size_t>(rank - 1)).points_x10, record.own_points_x10());
  // Points are held in tenths and the line shows whole ones: 1234 reads as "123 pts".
  EXPECT_EQ(hall_of_fame_own_line(record), "You are #" + std::to_string(rank) + " with " +
                                               std::to_string(record.own_points_x10() / 10) + " pts");
  EXPECT_NE(hall_of_fame_closes_line(record), "Closes in 0d 0h");
}

// The 20-character name keeps its first 10. The entry after the player's is checked too, since an
// overlong copy would spill into its bytes.
TEST_F(DevEventSchedule, ALongCharacterNameIsCutToItsField) {
  const dw::Bytes board = dw::hall_of_fame_bytes("Maximiliano-the-Long");
  on_hall_of_fame_notify(board.data(), board.size());
  const HallOfFame& record = hall_of_fame();
  EXPECT_EQ(record.entry(static_cast<std::size_t>(record.own_rank() - 1)).name, "Maximilian");
  // The rank used directly as an index gives the entry just below the player's.
  EXPECT_EQ(record.entry(static_cast<std::size_t>(record.own_rank())).name, "Dunstan") << "the next entry is whole";
}

}  // namespace

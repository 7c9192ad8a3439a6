/*
 * Builds two kinds of notice as raw bytes: the event schedule, split over as many messages as it
 * needs, and a single hall of fame board. The schedule starts from the caller's clock: demo_events
 * turns it into start times counted from now or from the next local midnight, and
 * event_schedule_messages writes those out in groups. The board is fixed apart from the
 * character's name, which goes into the fourth row. Nothing is kept between calls, so the same
 * clock, time zone and name give the same bytes.
 */
#include "tools/dev_world/event_schedule_service.h"

#include <algorithm>
#include <ctime>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kScheduleList = 3174;
constexpr std::uint16_t kHallOfFame = 3219;
constexpr std::size_t kEntriesAt = 14;
// The description at 58 plus its 64 bytes ends exactly at 122, so widening either text moves this
// stride too.
constexpr std::size_t kEntryBytes = 122;
constexpr std::size_t kNameBytes = 40;
constexpr std::size_t kDescriptionBytes = 64;
constexpr std::size_t kPerMessage = 4;
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;

// Room for ten rows: 20 + 10 * 23 = 250. The demo fills five, and the length stays the same.
constexpr std::size_t kBoardBytes = 250;
constexpr std::size_t kBoardEntriesAt = 20;
constexpr std::size_t kBoardEntryBytes = 23;
constexpr std::size_t kBoardNameBytes = 11;
// The demo character stands fourth, just below the three on the board above.
constexpr std::uint8_t kOwnRank = 4;
constexpr std::uint32_t kBoardClosesIn = 2 * kDay + 7 * kHour + 1800;

struct DemoEvent {
  const char* name;
  const char* description;
  bool activated;
  std::int64_t start_s;
};

// Local midnight that starts the day after `now_s`, on the machine both the
// server and the client run on.
std::int64_t next_midnight(std::int64_t now_s) {
  const std::time_t t = static_cast<std::time_t>(now_s);
  std::tm day{};
  if (localtime_r(&t, &day) == nullptr) return now_s + kDay;
  day.tm_hour = 0;
  day.tm_min = 0;
  day.tm_sec = 0;
  // mktime carries an overflowing day into the next month, so the 32nd of January becomes the 1st
  // of February.
  day.tm_mday += 1;
  // The flag from localtime_r describes now. With -1 mktime works out summer time for the midnight
  // itself, which would otherwise be an hour off on a day the clocks change.
  day.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&day);
  return midnight == static_cast<std::time_t>(-1) ? now_s + kDay : static_cast<std::int64_t>(midnight);
}

std::vector<DemoEvent> demo_events(std::int64_t now_s) {
  // At noon half the rest of the day is six hours, so the two hour cap gives 14:00; at 23:00 half
  // is 30 minutes, giving 23:30. The lower bound of one second keeps the start after now when the
  // halving rounds to zero.
  const std::int64_t tomorrow = next_midnight(now_s);
  // Later today: halfway to midnight, at most two hours away.
  const std::int64_t later_today = now_s + std::min<std::int64_t>(2 * kHour, std::max<std::int64_t>(1, (tomorrow - now_s) / 2));
  return {
      {"War of Factions", "The towns fight for the middle land.", true, now_s - 20 * 60},
      {"Relic Rush", "Carry the relic to your town's altar.", false, later_today},
      {"Last Blood", "The last one standing wins the pot.", false, tomorrow + 20 * kHour},
      {"Team Event", "Five against five in the arena.", false, tomorrow + 2 * kDay + 18 * kHour},
      {"Survival", "Hold out against the waves of monsters.", false, tomorrow + 2 * kDay + 21 * kHour},
  };
}

// Names reach their fixed field cut and terminated.
void put_text(qm::test::MessageBuilder& m, std::size_t at, const std::string& text, std::size_t width) {
  // One byte of the width is left for the terminator, so an 11 byte board name holds ten
  // characters.
  m.text(at, text.substr(0, width - 1), width);
}

}  // namespace

std::vector<Bytes> event_schedule_messages(std::int64_t now_s) {
  const std::vector<DemoEvent> events = demo_events(now_s);
  std::vector<Bytes> out;
  // Five events make two messages: first 0 with count 4, then first 4 with count 1.
  for (std::size_t first = 0; first < events.size(); first += kPerMessage) {
    const std::size_t count = std::min(kPerMessage, events.size() - first);
    qm::test::MessageBuilder m(net::kMsgNotify, kScheduleList);
    m.u16(8, static_cast<std::uint16_t>(first)).u16(10, static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
      const DemoEvent& e = events[first + i];
      const std::size_t at = kEntriesAt + i * kEntryBytes;
      // The index runs on across messages from 0, while the byte after it counts from 1.
      m.u16(at, static_cast<std::uint16_t>(first + i)).u8(at + 2, static_cast<std::uint8_t>(first + i + 1));
      m.u8(at + 3, 1).u8(at + 4, e.activated ? 1 : 0);
      m.u64(at + 6, static_cast<std::uint64_t>(e.start_s) * 1000);
      put_text(m, at + 18, e.name, kNameBytes);
      put_text(m, at + 58, e.description, kDescriptionBytes);
    }
    // A full message is 14 + 4 * 122 = 502 bytes, and one with a single event 136.
    m.length(kEntriesAt + count * kEntryBytes);
    out.push_back(m.bytes());
  }
  return out;
}

Bytes hall_of_fame_bytes(const std::string& character) {
  struct Row {
    std::string name;
    std::uint32_t kills;
    std::uint16_t achievements;
    std::int32_t points_x10;
    std::uint8_t marker;
  };
  const std::int32_t own_points_x10 = 8125;
  const std::vector<Row> rows = {
      {"Aldric", 412, 37, 15480, 1}, {"Brenna", 388, 41, 13925, 2}, {"Corvin", 251, 22, 9870, 0},
      {character, 198, 19, own_points_x10, 0}, {"Dunstan", 120, 8, 5035, 0},
  };
  qm::test::MessageBuilder m(net::kMsgNotify, kHallOfFame);
  // The character's rank and points stand in the header as well as in its row, so moving that row
  // means changing kOwnRank with it.
  m.u32(6, kBoardClosesIn).u8(10, static_cast<std::uint8_t>(rows.size())).u8(11, kOwnRank).i32(12, own_points_x10);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    const std::size_t at = kBoardEntriesAt + i * kBoardEntryBytes;
    put_text(m, at, r.name, kBoardNameBytes);
    m.u32(at + 11, r.kills).u16(at + 15, r.achievements).i32(at + 17, r.points_x10).u8(at + 21, r.marker);
  }
  m.length(kBoardBytes);
  return m.bytes();
}

}  // namespace qm::dev_world

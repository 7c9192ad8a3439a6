/*
 * Builds the achievement notices from a DemoAchievements book that the caller owns and passes to
 * every call; nothing else is kept between calls. Pages and points only read the book. Wearing,
 * unlocking and counting change it first and build the answer afterwards, so the states and totals
 * sent are those after the change. Each of these three answers pairs its messages with a short
 * record text, and the message list may be empty.
 */
#include "tools/dev_world/achievement_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kPage = 3208;
constexpr std::uint16_t kProgress = 3209;
constexpr std::uint16_t kUnlocked = 3210;
constexpr std::uint16_t kWorn = 3211;
constexpr std::size_t kPageEntries = 12;
constexpr std::size_t kEntrySize = 130;
// The four bytes of the id that answer_wear_achievement reads at offset 11 end here.
constexpr std::size_t kWearMinSize = 15;
constexpr std::size_t kProgressSize = 270;
constexpr std::size_t kProgressEntriesAt = 14;

// Entries start at 14, so slot 1 begins at 144. The description's 72 bytes from 58 end exactly at
// kEntrySize; a wider field would run into the next entry.
void put_entry(qm::test::MessageBuilder& m, std::size_t slot, const DemoAchievement& a) {
  const std::size_t o = 14 + kEntrySize * slot;
  m.u16(o, a.id).u8(o + 2, a.category).u8(o + 3, a.completed ? 1 : 0).u16(o + 4, a.icon).u16(o + 6, a.points);
  m.u8(o + 8, a.reward_kind).i32(o + 10, a.reward_amount).i32(o + 14, a.progress).i32(o + 18, a.goal);
  m.text(o + 26, a.name, 32).text(o + 58, a.description, 72);
}

Bytes worn_bytes(std::uint16_t id) {
  return qm::test::MessageBuilder(net::kMsgNotify, kWorn).u16(6, id).length(10).bytes();
}

}  // namespace

DemoAchievements demo_achievements() {
  // Icons below 1000 are frames of sheet 93, from 1000 on of sheet 50.
  return {{
      {1, 0, true, 0, 10, 3, 500, 10, 10, "First Blood", "Defeat ten monsters."},
      {2, 0, false, 1, 25, 2, 5, 140, 500, "Slime Sweeper", "Defeat 500 slimes."},
      {3, 0, true, 1000, 50, 1, 20, 1, 1, "Dragonbane", "Defeat a dragon."},
      {4, 1, false, 2, 25, 0, 0, 0, 1, "First Duel", "Win a duel against another player."},
      {5, 3, false, 3, 100, 3, 100000, 7, 10, "Seasoned", "Reach level ten."},
      {6, 4, false, 1001, 10, 0, 0, 2, 5, "Handy", "Craft five items."},
      {7, 5, true, 2, 5, 0, 0, 1, 1, "Friendly", "Join a party."},
  }};
}

std::int32_t achievement_points(const DemoAchievements& book) {
  std::int32_t total = 0;
  for (const DemoAchievement& a : book.list) total += a.completed ? a.points : 0;
  return total;
}

std::vector<Bytes> achievement_pages(const DemoAchievements& book) {
  std::vector<Bytes> pages;
  // Half the list, rounded up, goes on a page: the seven demo entries split into four and three.
  // Above 24 entries kPageEntries takes over and there are more than two pages. An empty list
  // gives none, as the loop never runs.
  const std::size_t half = (book.list.size() + 1) / 2;
  for (std::size_t first = 0; first < book.list.size(); first += std::min(half, kPageEntries)) {
    const std::size_t count = std::min({half, kPageEntries, book.list.size() - first});
    qm::test::MessageBuilder m(net::kMsgNotify, kPage);
    m.u8(6, first == 0 ? 1 : 0).u8(7, static_cast<std::uint8_t>(count)).i32(10, achievement_points(book));
    for (std::size_t k = 0; k < count; ++k) put_entry(m, k, book.list[first + k]);
    // 1574 is 14 + 12 * 130: a page is given its full length however few entries it carries.
    pages.push_back(m.length(1574).bytes());
  }
  return pages;
}

AchievementAnswer answer_wear_achievement(DemoAchievements& book, const Bytes& message) {
  if (message.size() < kWearMinSize) return {{worn_bytes(book.worn)}, "wear: short request"};
  const std::uint32_t wanted = net::get_u32(message.data() + 11);
  if (wanted == 0) {
    book.worn = 0;
    return {{worn_bytes(0)}, "wear none"};
  }
  // The id is compared at its full 32 bits, so 65537 does not pass for id 1.
  const auto it = std::find_if(book.list.begin(), book.list.end(),
                               [wanted](const DemoAchievement& a) { return a.id == wanted && a.completed; });
  if (it == book.list.end()) return {{worn_bytes(book.worn)}, "wear refused " + std::to_string(wanted)};
  book.worn = it->id;
  return {{worn_bytes(book.worn)}, "wear " + std::to_string(book.worn)};
}

AchievementAnswer unlock_next_achievement(DemoAchievements& book) {
  const auto it = std::find_if(book.list.begin(), book.list.end(), [](const DemoAchievement& a) { return !a.completed; });
  if (it == book.list.end()) return {{}, "unlock: all done"};
  // Must come before achievement_points below, so that the total counts the new one: unlocking id
  // 2 in a fresh book takes it from 65 to 90.
  it->completed = true;
  it->progress = it->goal;
  qm::test::MessageBuilder m(net::kMsgNotify, kUnlocked);
  m.u16(6, it->id).u16(8, it->points).i32(10, achievement_points(book)).u8(14, it->reward_kind);
  m.u16(16, it->icon).i32(18, it->reward_amount).text(26, it->name, 32);
  return {{m.length(58).bytes()}, "unlock " + std::to_string(it->id)};
}

AchievementAnswer count_slime(DemoAchievements& book) {
  const auto it = std::find_if(book.list.begin(), book.list.end(),
                               [](const DemoAchievement& a) { return a.id == kSlimeAchievementId; });
  if (it == book.list.end() || it->completed) return {{}, "progress: slimes done"};
  ++it->progress;
  // A fresh book stands at 140 of 500, so the 360th call completes it, and that notice already
  // includes its points. Later calls return no message.
  if (it->progress >= it->goal) it->completed = true;
  qm::test::MessageBuilder m(net::kMsgNotify, kProgress);
  m.u8(6, 1).i32(10, achievement_points(book));
  m.u16(kProgressEntriesAt, it->id).u8(kProgressEntriesAt + 2, it->completed ? 1 : 0).i32(kProgressEntriesAt + 4, it->progress);
  return {{m.length(kProgressSize).bytes()},
          "progress " + std::to_string(it->id) + " " + std::to_string(it->progress) + "/" + std::to_string(it->goal)};
}

}  // namespace qm::dev_world

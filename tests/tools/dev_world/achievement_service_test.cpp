// The development server's achievements, spoken to as the client speaks: the
// two pages on entering the world, the worn-title answer to a wear request
// and "/dev achieve", each notice read back by offset.
#include "tools/dev_world/achievement_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Sends achievement requests as raw bytes through the game service and reads the notices that come
// back by offset. The fixture keeps one world and one connection for a test, and what is worn or
// unlocked carries over from one send to the next, so the order of requests within a test matters.
// Two tests go around the fixture's send: one reads the pages straight from their builder, the
// other goes through the whole entry into the world.
constexpr std::uint64_t kStart = 50000;

Bytes wear(std::uint32_t id) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), dw::kCmdWearAchievement, 0, 0, 0);
  // The id goes in last, so that nothing make_common_command fills in can overwrite it.
  net::put_u32(m.data() + 11, id);
  return m;
}

class DevAchievements : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, kStart); }
  bool recorded(const std::string& line) const {
    for (const std::string& l : world.record.lines()) {
      // The whole line has to match, so a wear of 30 would not pass for a wear of 3.
      if (l == line) return true;
    }
    return false;
  }
  std::uint16_t worn_in(const dw::Reply& reply) {
    EXPECT_EQ(reply.messages.size(), 1u);
    // An EXPECT does not end the function, so this return keeps the index below from reading an
    // empty list. 0xFFFF matches no id the tests expect.
    if (reply.messages.empty()) return 0xFFFF;
    const Bytes& m = reply.messages[0];
    EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
    EXPECT_EQ(type_of(m), 3211);
    EXPECT_EQ(m.size(), 10u);
    return net::get_u16(m.data() + 6);
  }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevAchievements, TwoPagesTheFirstClearingHoldEveryDemoAchievement) {
  const auto book = dw::demo_achievements();
  const auto pages = dw::achievement_pages(book);
  ASSERT_EQ(pages.size(), 2u);
  std::size_t listed = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const Bytes& page = pages[p];
    // 14 bytes of head and room for twelve entries of 130 bytes: 14 + 12 * 130 = 1574.
    ASSERT_EQ(page.size(), 1574u);
    EXPECT_EQ(type_of(page), 3208);
    EXPECT_EQ(page[6], p == 0 ? 1 : 0) << "only the first clears the list";
    EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(page.data() + 10)), dw::achievement_points(book));
    for (int k = 0; k < page[7]; ++k) {
      // Byte 7 holds the number of entries in use. Entry 0 starts at 14 and entry 1 at 144; listed
      // runs on across the pages, so the entries must follow the book's order.
      const std::size_t o = 14 + 130 * static_cast<std::size_t>(k);
      EXPECT_EQ(net::get_u16(page.data() + o), book.list[listed].id);
      EXPECT_EQ(field(page, o + 26, 32), book.list[listed].name);
      ++listed;
    }
  }
  EXPECT_EQ(listed, book.list.size());
  bool both_sheets = false, small = false;
  for (const auto& a : book.list) {
    both_sheets = both_sheets || a.icon >= 1000;
    small = small || a.icon < 1000;
  }
  EXPECT_TRUE(both_sheets && small) << "icons of both sheets are shown";
}

TEST(DevAchievementEntry, EnteringTheWorldSendsBothPages) {
  GameWorld world;
  SKIP_UNLESS_LOGIN_SIDE(world);
  dw::GameConnection connection;
  const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
  // Entry comes first and the table request second, on the same connection; the pages are looked
  // for in the second reply.
  ASSERT_FALSE(world.service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
  const dw::Reply entered =
      world.service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
  int pages = 0;
  for (const Bytes& m : entered.messages) {
    pages += id_of(m) == net::kMsgNotify && type_of(m) == 3208 ? 1 : 0;
  }
  EXPECT_EQ(pages, 2);
}

TEST_F(DevAchievements, WearingAnswersWithTheWornTitle) {
  EXPECT_EQ(worn_in(send(wear(3))), 3);
  EXPECT_TRUE(recorded("achievement wear 3"));
  // A refused request is still answered, with the title that stays worn.
  EXPECT_EQ(worn_in(send(wear(2))), 3) << "an unfinished one cannot be worn";
  EXPECT_EQ(worn_in(send(wear(999))), 3);
  EXPECT_EQ(worn_in(send(wear(0))), 0);
  EXPECT_TRUE(recorded("achievement wear none"));
}

TEST_F(DevAchievements, DevAchieveUnlocksTheNextUnfinishedOne) {
  const dw::Reply reply = send(make_chat_plain(20, 20, conn.character, std::string(dw::kAchieveLine)));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& m = reply.messages[0];
  // The name field ends the message: 26 + 32 = 58.
  ASSERT_EQ(m.size(), 58u);
  EXPECT_EQ(type_of(m), 3210);
  EXPECT_EQ(net::get_u16(m.data() + 6), 2);
  EXPECT_EQ(net::get_u16(m.data() + 8), 25);
  EXPECT_EQ(field(m, 26, 32), "Slime Sweeper");
  EXPECT_TRUE(recorded("achievement unlock 2"));
  EXPECT_EQ(worn_in(send(wear(2))), 2) << "now it can be worn";
  // Enough repeats to run out of unfinished achievements; after that the line records that all are
  // done.
  for (int i = 0; i < 10; ++i) send(make_chat_plain(20, 20, conn.character, std::string(dw::kAchieveLine)));
  EXPECT_TRUE(recorded("achievement unlock: all done"));
}

}  // namespace

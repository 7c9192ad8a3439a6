// "/dev citizen" grants a traveller citizenship with a prize gold the stats
// carry too and refuses a citizen; the city hall pays the prize once, and the
// client's city hall window and player record follow.
#include "tools/dev_world/citizenship_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_city_hall_menu.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Follows a citizenship from grant to payout, first on the server's bytes and then in the client.
// The first fixture sends the chat line and the prize request to the service and compares the
// answers, the character sheet and the last record line. The second passes each answer on to the
// game and reads the city hall window, the player record and the bag. Order matters throughout: a
// prize exists only after a grant, is paid once, and a citizen gets no second one.
std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }
// Reads a field of fixed width and cuts it at the first zero; with no zero in it, the whole width
// is the text. The message must hold all of the width.
std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
  std::string out(reinterpret_cast<const char*>(m.data() + at), width);
  return out.substr(0, out.find('\0'));
}

// Builds the whole request first and then cuts it to the size asked for, so a short one still
// begins like a real one.
Bytes take_prize(std::size_t size = net::kCommonCommandSize) {
  Bytes m(net::kCommonCommandSize);
  make_common_command(m.data(), dw::kCmdTakePrizeGold, 20, 20, 0, 0);
  m.resize(size);
  return m;
}

class DevCitizenship : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  dw::Reply chat(std::string_view line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // Needs at least one recorded line, and the reference is meant for use at once, before another
  // message adds to the record.
  const std::string& last_record() const { return world.record.lines().back(); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevCitizenship, ATravellerIsGrantedVuzarivWithAPrizeTheStatsAgreeWith) {
  ASSERT_TRUE(conn.sheet.town.empty()) << "a traveller";
  const dw::Reply granted = chat(dw::kCitizenLine);
  // The answer comes first and the prize notice second; a refusal has the answer alone.
  ASSERT_EQ(granted.messages.size(), 2u);
  const Bytes& answer = granted.messages[0];
  // Four bytes of message number, two of result and ten of town name make 16.
  ASSERT_EQ(answer.size(), 16u);
  EXPECT_EQ(net::get_u32(answer.data()), net::kMsgCitizenship);
  EXPECT_EQ(net::get_u16(answer.data() + 4), 1) << "granted";
  EXPECT_EQ(text_at(answer, 6, 10), dw::kGrantedTown);
  const Bytes& prize = granted.messages[1];
  EXPECT_EQ(net::get_u16(prize.data() + 4), dw::kPrizeGoldNotice);
  EXPECT_EQ(i32_at(prize, 6), dw::kCitizenPrizeGold);
  EXPECT_EQ(last_record(), "npc citizen vuzariv prize gold 5000");

  // Built from the same sheet the grant changed. The prize gold takes bytes 73 to 76 and the town
  // follows at 77, so a shift in the stats layout shows here as well.
  const Bytes stats = dw::player_stats_bytes(conn.sheet);
  EXPECT_EQ(i32_at(stats, 73), dw::kCitizenPrizeGold) << "the stats' prize gold is the notice's";
  EXPECT_EQ(text_at(stats, 77, 10), dw::kGrantedTown) << "and their town the answer's";

  const dw::Reply again = chat(dw::kCitizenLine);
  // One message means that no prize notice goes with a refusal.
  ASSERT_EQ(again.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(again.messages[0].data() + 4), 0) << "a citizen is refused";
  EXPECT_EQ(last_record(), "npc citizen refused: of vuzariv");
  EXPECT_EQ(conn.sheet.prize_gold, dw::kCitizenPrizeGold) << "no second prize";
}

TEST_F(DevCitizenship, ThePrizeGoldIsPaidOnceAndOddRequestsAreRefused) {
  // Without this grant the full request below would find nothing to pay.
  chat(dw::kCitizenLine);
  struct Case {
    std::size_t size;
    std::size_t messages;
    const char* record;
  };
  const Case cases[] = {
      {8, 0, "npc 2576 prize gold refused: of 8 bytes"},
      {26, 0, "npc 2576 prize gold refused: of 26 bytes"},
      {net::kCommonCommandSize, 2, "npc 2576 prize gold 5000 paid"},
      {net::kCommonCommandSize, 1, "npc 2576 prize gold: none to take"},
  };
  // The cases share one connection and must run in this order. The two short requests must not use
  // up the prize, for the third still pays all 5000, and the fourth finds nothing left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const dw::Reply r = send(take_prize(c.size));
    EXPECT_FALSE(r.close);
    ASSERT_EQ(r.messages.size(), c.messages);
    if (c.messages > 0) {
      // The notice of what is left comes last in both replies; the paying one has another message
      // before it.
      const Bytes& left = r.messages.back();
      EXPECT_EQ(net::get_u16(left.data() + 4), dw::kPrizeGoldNotice);
      EXPECT_EQ(i32_at(left, 6), 0) << "nothing left to take";
    }
    EXPECT_EQ(last_record(), c.record);
  }
  EXPECT_EQ(conn.sheet.prize_gold, 0);
}

class ClientCitizenship : public dw::test_world::ClientWithBag {
 protected:
  // Takes the service's answers to the game in the order they were sent, as the connection would.
  // The assertion ends only this helper, not the test that called it.
  void deliver(const Bytes& request) {
    const dw::Reply reply = service->handle(connection, request, 0);
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
  }
  void say(std::string_view line) {
    deliver(make_chat_plain(static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), "Alba", line));
  }
  // Expects the game screen to hold this dialog, as the result of the cast is used without a
  // check.
  DialogBox_CityHallMenu& city_hall() {
    return *dynamic_cast<DialogBox_CityHallMenu*>(get_game_screen()->dialogs()->get_dialog(DialogBox_CityHallMenu::kId));
  }
  // Returns the count of the first gold item in the client's bag, skipping empty slots, and 0 if
  // there is none.
  std::uint64_t gold() const {
    for (const auto& item : record.inventory) {
      if (item != nullptr && item->id == dw::kDemoGold) return item->count;
    }
    return 0;
  }
};

TEST_F(ClientCitizenship, TheCityHallShowsTheGrantAndPaysThePrizeTheStatsKeep) {
  ASSERT_EQ(record.is_citizen, 0) << "a traveller in this world";
  say(dw::kCitizenLine);
  EXPECT_EQ(city_hall().page, DialogBox_CityHallMenu::kCitizenshipAcquired);
  // Here the record is the client's view of the player, not the server's record of lines.
  EXPECT_EQ(record.is_citizen, 1);
  EXPECT_EQ(record.is_vuzariv, 1);
  EXPECT_EQ(record.prize_gold, dw::kCitizenPrizeGold) << "the officer's \"Take the Prize Gold\" row is enabled";

  // A full stats message later says the same.
  say(dw::kLevelLine);
  // Had the grant changed only the notice and not the sheet, this message would have put the old
  // values back.
  EXPECT_EQ(record.prize_gold, dw::kCitizenPrizeGold);
  EXPECT_EQ(record.is_citizen, 1);
  EXPECT_EQ(record.is_vuzariv, 1);

  // Taken just before the request, so the bag's starting gold does not matter.
  const std::uint64_t before = gold();
  Bytes take(net::kCommonCommandSize);
  make_common_command(take.data(), dw::kCmdTakePrizeGold, static_cast<std::int16_t>(start.x),
                      static_cast<std::int16_t>(start.y), 0, 0);
  deliver(take);
  EXPECT_EQ(record.prize_gold, 0);
  // The prize has to arrive in the bag as well as leave the player record.
  EXPECT_EQ(gold(), before + dw::kCitizenPrizeGold);

  // Taking the prize does not undo the citizenship, so asking again is refused and the window
  // turns to its failure page.
  say(dw::kCitizenLine);
  EXPECT_EQ(city_hall().page, DialogBox_CityHallMenu::kCitizenshipFailed);
}

}  // namespace

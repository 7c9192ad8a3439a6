// The world answers the client's object request with a full refresh of the
// object it names, wherever the player's map shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/object_request.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::test_world::alba_in_map;
using dw::test_world::GameWorld;
using qm::test::Bytes;

// The vector takes its full size first because make_object_request writes through a bare pointer.
// A well-formed request is 6 bytes long: one byte more is recorded below as 7.
Bytes request_for(std::uint16_t object_id) {
  Bytes out(net::kObjectRequestSize);
  net::make_object_request(out.data(), object_id);
  return out;
}

// The four ids come from three places: the player at 30 30, one entry in npcs and two members of
// the crowd. An answer that searched only one of these would miss some of the cases below.
dw::GameConnection alba_among_others() {
  dw::GameConnection c = alba_in_map(30, 30);
  // The 2 is an index into kDemoNpcKinds, not the look sent to the client; the first test expects
  // kDemoNpcKinds[2].npc_type for this object.
  c.npcs.push_back({10001, 2, {33, 31}});
  dw::CrowdMember walker;
  walker.object_id = 1000;
  walker.player = true;
  walker.player_type = 4;
  walker.name = "Walker";
  walker.tile = {27, 29};
  walker.direction = 3;
  dw::CrowdMember slime;
  slime.object_id = 11000;
  slime.npc_kind = 0;
  slime.name = "Slime";
  slime.tile = {25, 35};
  c.crowd = dw::Crowd::of({walker, slime});
  return c;
}

TEST(ObjectRequest, EachObjectOfThePlayersMapIsRefreshedWhereItStands) {
  // The expected look has two sources: players give their player type (1 for the player, 4 for the
  // walker), the others the npc_type of their kind. The player's record line is also the only one
  // without a tile.
  const struct {
    std::uint16_t id;
    int x;
    int y;
    std::uint16_t look;
    std::string record;
  } cases[] = {
      {dw::kPlayerObjectId, 30, 30, 1, "object 101 described (the player)"},
      {10001, 33, 31, static_cast<std::uint16_t>(dw::kDemoNpcKinds[2].npc_type), "object 10001 described at 33 31"},
      {1000, 27, 29, 4, "object 1000 described at 27 29"},
      {11000, 25, 35, static_cast<std::uint16_t>(dw::kDemoNpcKinds[0].npc_type), "object 11000 described at 25 35"},
  };
  const dw::GameConnection connection = alba_among_others();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const dw::ObjectAnswer answer = dw::answer_object_request(connection, request_for(c.id));
    EXPECT_EQ(answer.record, c.record);
    ASSERT_EQ(answer.messages.size(), 1u);
    const Bytes& event = answer.messages[0];
    // The reads below go as far as byte 13, so the length has to be asserted before them.
    ASSERT_GE(event.size(), 15u);
    EXPECT_EQ(net::get_u32(event.data()), dw::kObjectEventId);
    EXPECT_EQ(net::get_u16(event.data() + 4), dw::kObjectEventRefresh);
    EXPECT_EQ(net::get_u16(event.data() + 6), c.id);
    // Coordinates travel as 16-bit words and are read back as signed before they meet the int
    // columns.
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 8)), c.x);
    EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(event.data() + 10)), c.y);
    EXPECT_EQ(net::get_u16(event.data() + 12), c.look);
  }
}

TEST(ObjectRequest, AnIdTheMapDoesNotShowAndAMisshapenRequestGetNoAnswer) {
  const dw::GameConnection connection = alba_among_others();
  const dw::ObjectAnswer unknown = dw::answer_object_request(connection, request_for(4242));
  EXPECT_TRUE(unknown.messages.empty());
  EXPECT_EQ(unknown.record, "object 4242 not on the map");
  // The id is one the map does show, so the extra byte alone causes the refusal.
  Bytes longer = request_for(10001);
  longer.push_back(0);
  const dw::ObjectAnswer refused = dw::answer_object_request(connection, longer);
  EXPECT_TRUE(refused.messages.empty());
  EXPECT_EQ(refused.record, "object request of 7 bytes refused");
}

TEST(ObjectRequest, TheGameServiceAnswersItInTheMapAndRecordsEachIdOnce) {
  GameWorld world;
  dw::GameConnection connection = alba_among_others();
  for (int i = 0; i < 3; ++i) {
    const dw::Reply reply = world.service.handle(connection, request_for(10001), 1000 + i);
    // Repeats are still answered in full; only the record line is held back after the first.
    ASSERT_EQ(reply.messages.size(), 1u);
    EXPECT_FALSE(reply.close);
  }
  int object_lines = 0;
  for (const std::string& line : world.record.lines()) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test.
    EXPECT_NE(line.rfind(std::string(dw::stage::kNotHandled), 0), 0u) << line;
    object_lines += line.rfind(std::string(dw::stage::kObject), 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(object_lines, 1);
}

}  // namespace

// Lucia, the development server's Spanish-speaking character: where she
// stands, how the client's own decoders see her, which chat lines she
// answers and that her answers read as Spanish to the client's translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/translation/chat_languages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/spanish_neighbour.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Checks the neighbour first through the free functions that place her and hold her lines, then
// through a GameService driven with hand-built messages and times chosen by the test.
// NeighbourInTheMap sends the entry message and then the init data request, so its tests begin
// with the player in the map and Lucia placed. Replies are decoded with the client's readers, and
// the last line of the service's record tells whether she answered. Distance is the larger of the
// two axis gaps, so a diagonal step counts as one.
int distance(dw::Tile a, dw::Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// The chat lines among `messages` as the client reads them.
std::vector<ReceivedChat> chat_lines(const std::vector<Bytes>& messages) {
  // Reply order is kept and other kinds of message are dropped, so the tests can count chat lines
  // and expect the player's echo at index 0 and her answer at index 1.
  std::vector<ReceivedChat> lines;
  for (const Bytes& m : messages) {
    if (id_of(m) == kMsgChatPlain) lines.push_back(read_chat_message(m.data(), m.size()));
  }
  return lines;
}

Bytes said(const std::string& text) { return make_chat_plain(32, 32, "Alba", text); }

TEST(SpanishNeighbour, EveryLineReadsAsSpanishToTheClient) {
  for (const std::string_view line : dw::kNeighbourLines) {
    EXPECT_EQ(chat_translator::guess_language(line), chat_translator::lang::spanish) << line;
    // The length is in bytes, so a letter stored in several bytes uses up more of the 255.
    EXPECT_LE(line.size(), 255u);
  }
}

TEST(SpanishNeighbour, StandsThreeStepsAwayClearOfTheNpcs) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile player{32, 32};
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, player);
  const dw::SpanishNeighbour lucia = dw::place_spanish_neighbour(map, player, npcs);
  ASSERT_TRUE(lucia.present);
  EXPECT_EQ(distance(lucia.tile, player), 3);
  EXPECT_TRUE(map.walkable(lucia.tile.x, lucia.tile.y));
  // A distance of 1 would put her right beside an NPC. Two leaves at least one tile between them,
  // diagonals included.
  for (const dw::NpcPlace& npc : npcs) EXPECT_GE(distance(npc.tile, lucia.tile), 2);

  // Nothing free near the player: she stays away.
  dw::DemoMap walled = dw::DemoMap::open_field(64, 64);
  for (int y = 0; y < 64; ++y) {
    // Only the player's own tile has distance 0 and stays open, so the search must fail rather
    // than put her on top of the player.
    for (int x = 0; x < 64; ++x) walled.set_blocked(x, y, distance({x, y}, player) != 0);
  }
  EXPECT_FALSE(dw::place_spanish_neighbour(walled, player, {}).present);
}

// A world whose service has Lucia, with Alba entered into the map.
class NeighbourInTheMap : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip comes before a ticket is issued, and skipping in SetUp also keeps the test's body
    // from running.
    if (!world.login_side_ready()) GTEST_SKIP() << "needs the account and ticket books";
    const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
    ASSERT_FALSE(service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
    entered = service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
    ASSERT_EQ(connection.phase, dw::GameConnection::Phase::in_map);
    ASSERT_TRUE(connection.neighbour.present);
  }

  GameWorld world;
  // Takes references into the world, so it must be declared after it. The last two arguments ask
  // for a crowd of 0 and for the neighbour, which leaves her answers as the only ones beside the
  // echo.
  dw::GameService service{world.accounts, world.map, world.tickets, world.record, 0, true};
  dw::GameConnection connection;
  dw::Reply entered;
};

TEST_F(NeighbourInTheMap, TheClientSeesHerAsAPlayerWhereSheStands) {
  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  const auto m = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(m.has_value());
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  // Demanding kComplete means the whole view block has to decode, not just the objects up to hers.
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink),
            net::ViewBlockResult::kComplete);
  const auto seen = std::find_if(sink.objects.begin(), sink.objects.end(),
                                 [](const SeenObject& o) { return o.object.object_id == dw::kNeighbourObjectId; });
  ASSERT_NE(seen, sink.objects.end());
  EXPECT_FALSE(seen->object.is_npc);
  EXPECT_EQ(seen->object.name, dw::kNeighbourName);
  EXPECT_EQ((dw::Tile{seen->x, seen->y}), connection.neighbour.tile);
}

TEST_F(NeighbourInTheMap, AnswersEachPlainLineWithHerNextSpanishLine) {
  for (std::size_t n = 0; n < dw::kNeighbourLines.size() + 2; ++n) {
    const dw::Reply reply = service.handle(connection, said("hello there"), 3000 + n);
    const std::vector<ReceivedChat> lines = chat_lines(reply.messages);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "hello there");
    EXPECT_EQ(lines[0].name, "Alba");
    EXPECT_EQ(lines[1].text, dw::kNeighbourLines[n % dw::kNeighbourLines.size()]);
    EXPECT_EQ(lines[1].name, dw::kNeighbourName);
    EXPECT_EQ(lines[1].sender_id, dw::kNeighbourObjectId);
    EXPECT_EQ(lines[1].channel, 0);
    EXPECT_EQ((dw::Tile{lines[1].x, lines[1].y}), connection.neighbour.tile);
    EXPECT_EQ(world.record.lines().back(), "chat-answer es");
  }
}

TEST_F(NeighbourInTheMap, LeavesCommandsWhispersAndOtherChannelsUnanswered) {
  for (const char* text : {"/dev trade", "/to Bram hola", "/who", "!everyone", "@party", "%guild", "~trade",
                           "$crusade", "", "   "}) {
    const dw::Reply reply = service.handle(connection, said(text), 3000);
    // A line may still be echoed to the player, so only the sender's id is checked, not the number
    // of chat lines.
    for (const ReceivedChat& line : chat_lines(reply.messages)) {
      EXPECT_NE(line.sender_id, dw::kNeighbourObjectId) << '"' << text << '"';
    }
    // Looking at the last record line is enough because she has not answered anything yet in this
    // test. An earlier answer would stay last if a line added no record.
    EXPECT_NE(world.record.lines().back(), "chat-answer es") << '"' << text << '"';
  }
  // Her turn was not used up by any of them.
  const std::vector<ReceivedChat> lines = chat_lines(service.handle(connection, said("hola"), 3100).messages);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, dw::kNeighbourLines[0]);
}

TEST_F(NeighbourInTheMap, ThePlayerCannotStepOntoHer) {
  const dw::Tile lucia = connection.neighbour.tile;
  // Puts the player directly west of her without walking there: if she stood at (35, 32), the
  // player would be at (34, 32). Direction 3 in the message below then leads one column east, onto
  // her tile.
  connection.tile_x = lucia.x - 1;
  connection.tile_y = lucia.y;
  MotionMessage step{};
  make_motion_message(step, 1, static_cast<std::int16_t>(connection.tile_x),
                      static_cast<std::int16_t>(connection.tile_y), 3, 0, 0, 0, 77);
  const dw::Reply refused = service.handle(connection, Bytes(step.begin(), step.end()), 9000);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(type_of(refused.messages[0]), dw::kMotionReject);
  // A motion can be rejected for other reasons, so the record has to name the occupied tile.
  EXPECT_NE(world.record.lines().back().find("occupied"), std::string::npos) << world.record.lines().back();
}

TEST(NeighbourWithACrowd, TheCrowdNeverStandsOrStepsOnHerTile) {
  GameWorld world;
  SKIP_UNLESS_LOGIN_SIDE(world);
  dw::GameService service(world.accounts, world.map, world.tickets, world.record, dw::kMaxCrowd, true);
  dw::GameConnection connection;
  const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
  ASSERT_FALSE(service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
  service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
  ASSERT_TRUE(connection.neighbour.present);
  // With an empty crowd the loop below would pass without showing anything.
  ASSERT_FALSE(connection.crowd.empty());
  // Fifty ticks, each one step length after the last, so the crowd has time to move between the
  // checks. The first tick falls at the same time as the entry.
  for (std::uint64_t now = 2000; now < 2000 + 50 * dw::kCrowdStepMs; now += dw::kCrowdStepMs) {
    service.tick(connection, now);
    ASSERT_FALSE(connection.crowd.occupies(connection.neighbour.tile)) << now;
  }
}

TEST(NeighbourAbsent, AServerWithoutHerOnlyEchoes) {
  GameWorld world;
  SKIP_UNLESS_LOGIN_SIDE(world);
  // This connection is put into the map directly and served by the world's own service, not by one
  // built with the neighbour switched on.
  dw::GameConnection connection = alba_in_map(32, 32);
  const std::vector<ReceivedChat> lines = chat_lines(world.service.handle(connection, said("hola"), 3000).messages);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, "Alba");
}

}  // namespace

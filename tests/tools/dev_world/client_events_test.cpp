// The demo world's event officer on the client: the officer stands near the
// start, "/dev events" opens every event the officer's menu lists and starts
// the arena's countdown, the join commands and angel requests the window
// sends are recorded, and the answers reach the client's own handlers; a
// teleport to a listed destination lands on the demo map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/events/angel_offers.h"
#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/events/event_officer_texts.h"
#include "client/world/chat/chat_messages.h"
#include "client/windows/stores/server_list_stores.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/event_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/travel_offer.h"

namespace {

namespace dw = qm::dev_world;
namespace text = event_officer_text;
using dw::Bytes;

// Test fixture that plays both ends of the connection. A request built the way the client builds
// it goes to the service, and the answers go straight into the game's message entry, so a test can
// check the server's record, the connection and the client's own state after one call.
class ClientEvents : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::in_map);
    read_server_tables();
  }
  // The answers have already reached the client when this returns; the reply is handed back so
  // that a test can also count or read them.
  dw::Reply send(const Bytes& m) {
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
  dw::Reply dev_events() {
    return send(make_chat_plain(static_cast<std::int16_t>(connection.tile_x),
                                static_cast<std::int16_t>(connection.tile_y), "Alba", std::string(dw::kEventsLine)));
  }
  // Carries the command code and the player's current tile. The buffer starts zeroed, so the value
  // fields stay 0 unless a test writes them.
  Bytes join(std::uint16_t command) {
    Bytes m(qm::shared::net::kCommonCommandSize, 0);
    make_common_command(m.data(), command, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), 0);
    return m;
  }
  static Bytes angel(std::int32_t kind) {
    const auto m = make_angel_request(kind);
    return Bytes(m.begin(), m.end());
  }
  // Looks for a whole line, exactly equal, anywhere in the record. A line left by an earlier step
  // of the same test matches too, so every step needs a wording of its own.
  bool recorded(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  DialogBox_CommandHallMenu& officer() {
    DialogManager& windows = *get_game_screen()->dialogs();
    windows.enable_dialog(DialogBox_CommandHallMenu::kId, 0, 0, 0, nullptr);
    return *dynamic_cast<DialogBox_CommandHallMenu*>(windows.get_dialog(DialogBox_CommandHallMenu::kId));
  }
  // The rows are built anew from the client's state at the moment of the call, so a list taken
  // before a request does not change with it.
  std::vector<std::string> officer_rows() {
    std::vector<std::string> out;
    for (const EventOfficerAction& a : officer().build_event_actions()) out.push_back(a.label);
    return out;
  }
};

TEST_F(ClientEvents, TheEventOfficerStandsNearTheStartWithItsOwnMenu) {
  const dw::NpcPlace* officer_npc = nullptr;
  for (const dw::NpcPlace& npc : connection.npcs) {
    if (dw::kDemoNpcKinds[npc.kind].owner_type == 90) officer_npc = &npc;
  }
  ASSERT_NE(officer_npc, nullptr);
  // The distance is the larger of the two axis offsets: an officer 7 tiles east and 3 south is 7
  // away and passes, while 8 on either axis fails.
  EXPECT_LE(std::max(std::abs(officer_npc->tile.x - start.x), std::abs(officer_npc->tile.y - start.y)), 7);
  EXPECT_EQ(game.get_npc_name(dw::kDemoNpcKinds[officer_npc->kind].npc_type), "Event Officer");
}

TEST_F(ClientEvents, DevEventsOpensEveryEventAndStartsTheArenaCountdown) {
  // Taken before the command, so the six rows below can only come from the events it opens.
  EXPECT_TRUE(officer_rows().empty()) << "nothing open before";
  const dw::Reply reply = dev_events();
  // One chat line opens everything: its seven messages have been handled by the client by now, and
  // the game's fields can be read at once.
  EXPECT_EQ(reply.messages.size(), 7u);
  EXPECT_TRUE(connection.events.opened);
  EXPECT_TRUE(recorded("event open: team event, Last Blood, War of Factions, Relic Rush, survival; arena in 3725 s"));
  EXPECT_EQ(game.team_event, 1);
  EXPECT_EQ(game.last_blood_event, 1);
  EXPECT_EQ(game.war_active, 1);
  EXPECT_EQ(game.relic_active, 1);
  EXPECT_EQ(game.survival_state, 1);
  EXPECT_EQ(game.survival_alive_flag, 0);
  // The arena is still closed and only counting down; 3725 s in the recorded line is 1 h 2 min 5
  // s. Its teleport row is listed all the same.
  EXPECT_EQ(game.gladiator_arena_open, 0);
  EXPECT_EQ(game.gladiator_open_seconds, dw::kDemoArenaCountdown);
  // The comparison covers order as well as content. The survival test reads its row by position,
  // index 4 here.
  EXPECT_EQ(officer_rows(), (std::vector<std::string>{text::kJoinTeamEvent, text::kJoinLastBlood,
                                                      text::kJoinWarOfFactions, text::kJoinRelicRush,
                                                      text::kJoinSurvival, text::kGladiatorTeleport}));
}

TEST_F(ClientEvents, TheTeleportPageListsTheDemoDestinationsAndItsRequestIsRecorded) {
  // The store is shared and outlives a test. Emptying it first makes the entries below this
  // command's own, and emptying it at the end keeps them from the next test.
  teleport_destination_store().clear();
  dev_events();
  const auto& entries = teleport_destination_store().entries;
  ASSERT_EQ(entries.size(), dw::kDemoDestinations.size());
  // A destination's index is not its position in the list: the entry at position 0 has index 1.
  // The request below therefore sends the entry's own index.
  EXPECT_EQ(entries[0].index, 1);
  EXPECT_EQ(entries[0].name, "Vuzariv");
  EXPECT_EQ(entries[2].name, "Middleland");
  EXPECT_EQ(entries[2].map_name, "middleland");

  Bytes go(qm::shared::net::kLongCommandSize, 0);
  make_long_common_command(go.data(), dw::kCmdEventTeleport, static_cast<std::int16_t>(connection.tile_x),
                           static_cast<std::int16_t>(connection.tile_y), 0, entries[1].index, 0, 0, {}, 0);
  // The demo has none of the listed maps: the trip enters the demo map on
  // the open tile nearest the destination's own.
  dw::Tile landing;
  // The expected tile has to be worked out before the request is sent, because handling the
  // request overwrites the connection's position.
  ASSERT_TRUE(dw::nearest_open_tile(*map, {dw::kDemoDestinations[1].tile_x, dw::kDemoDestinations[1].tile_y},
                                    landing));
  ASSERT_NE(landing, (dw::Tile{connection.tile_x, connection.tile_y})) << "the trip must move the player";
  const dw::Reply trip = send(go);
  ASSERT_EQ(trip.messages.size(), 1u);
  EXPECT_EQ(qm::shared::net::get_u32(trip.messages[0].data()), qm::shared::net::kMsgMapEnter);
  EXPECT_TRUE(recorded("event teleport to Zazuvi (on the demo map)"));
  EXPECT_TRUE(recorded(std::string(dw::stage::kMapEnter) + " " + dw::kDemoMapKey + " " + std::to_string(landing.x) +
                       " " + std::to_string(landing.y)));
  EXPECT_EQ(connection.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{connection.tile_x, connection.tile_y}), landing);
  EXPECT_EQ(game.player->x, landing.x) << "the client stands where the server put it";
  EXPECT_EQ(game.player->y, landing.y);

  // Only the destination number, at byte 11, is replaced in the message that has just worked, so
  // the refusal can only come from the number.
  qm::shared::net::put_u32(go.data() + 11, 77);
  EXPECT_TRUE(send(go).messages.empty());
  EXPECT_TRUE(recorded("event teleport to destination 77: not listed"));
  // The cut message still holds 77 at byte 11, yet the recorded line names its length: a wrong
  // size is reported as such, not as an unlisted destination.
  go.resize(30);
  EXPECT_TRUE(send(go).messages.empty());
  EXPECT_TRUE(recorded("event teleport of 30 bytes"));
  teleport_destination_store().clear();
}

TEST_F(ClientEvents, JoinCommandsAreRecordedByName) {
  dev_events();
  struct Case {
    std::uint16_t command;
    const char* line;
  };
  // The closed arena's line depends on the state the command leaves, a countdown with the arena
  // not yet open, so this table has to run before the flag is set below.
  const Case cases[] = {{2718, "event join Team Event"},
                        {2726, "event join Last Blood"},
                        {2753, "event join War of Factions"},
                        {2754, "event join Relic Rush"},
                        {2743, "event join Gladiator Arena while closed"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(send(join(c.command)).messages.empty()) << c.command;
    EXPECT_TRUE(recorded(c.line)) << c.line;
  }
  // Set by hand instead of waiting out the countdown. The same command 2743 is then recorded as a
  // teleport rather than as a join while closed.
  connection.events.arena_open = true;
  send(join(2743));
  EXPECT_TRUE(recorded("event teleport Gladiator Arena"));
  // Byte count again comes before meaning: the code 2718 is intact in the first 20 bytes, but the
  // line gives the length and no event name.
  Bytes cut = join(2718);
  cut.resize(20);
  send(cut);
  EXPECT_TRUE(recorded("event join of 20 bytes"));
}

TEST_F(ClientEvents, JoiningSurvivalRegistersThePlayerOnce) {
  dev_events();
  // Unlike the joins in the test above, this one is answered: the single message sets the client's
  // alive flag, which turns the survival row from a join into a registered notice.
  EXPECT_EQ(send(join(2756)).messages.size(), 1u);
  EXPECT_TRUE(recorded("event join Survival"));
  EXPECT_EQ(game.survival_alive_flag, 1);
  const auto rows = officer_rows();
  // Stops the test before row 4 is read from a shorter list; it also shows that registering
  // changes the row and does not remove it.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[4], text::kSurvivalRegistered);
  // A repeated join is recorded with a line of its own and sends nothing back to the client.
  EXPECT_TRUE(send(join(2756)).messages.empty());
  EXPECT_TRUE(recorded("event join Survival: already registered"));
}

TEST_F(ClientEvents, AngelRequestsAreRecordedByNameAndBadOnesRefused) {
  // Walks the client's own offer table, so an offer the service records under a different name
  // fails here. No event has to be open for these requests.
  for (const AngelOffer& offer : kAngelOffers) {
    EXPECT_TRUE(send(angel(offer.kind)).messages.empty());
    EXPECT_TRUE(recorded(std::string("event angel ") + offer.name)) << offer.name;
  }

  struct Bad {
    Bytes message;
    const char* line;
  };
  Bytes short_request = angel(1);
  short_request.resize(30);
  // The first two have the full size and a refused kind; the third carries kind 1 and is refused
  // for its 30 bytes.
  const Bad bad[] = {{angel(0), "event angel request of kind 0"},
                     {angel(9), "event angel request of kind 9"},
                     {short_request, "event angel request of 30 bytes"}};
  for (const Bad& b : bad) {
    EXPECT_TRUE(send(b.message).messages.empty()) << b.line;
    EXPECT_TRUE(recorded(b.line)) << b.line;
  }
}

}  // namespace

// The development world's fishing: a cast near the pond, the bite that
// follows, the pull that lands the catch in the bag or the fish that gets
// away, each shown by the fishing-state notices; and the client reading them.
#include <gtest/gtest.h>

#include <string>

#include "client/effects/character/fishing_cast.h"
#include "client/effects/character/fishing_state.h"
#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/fishing/fishing_window.h"
#include "client/world/notify/crafting_notices.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/fishing_service.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;

// The direct service tests pass this id in and expect it back in the state notice. The client
// tests look the angler up under dw::kPlayerObjectId instead.
constexpr std::uint16_t kAngler = 101;
// West of the pond's middle row, one step from its water.
constexpr dw::Tile kShore{dw::kDemoPondX - 1, dw::kDemoPondY + 1};

// Builds the whole command first and then copies its first `length` bytes, so a shorter length
// gives a cut message. The length must not exceed kCommonCommandSize, the size of the local array.
dw::Bytes attempt(std::size_t length = net::kCommonCommandSize) {
  std::uint8_t message[net::kCommonCommandSize];
  make_common_command(message, dw::kCmdFishAttempt, 41, 57, 0);
  return dw::Bytes(message, message + length);
}

// The notice code sits in the two bytes after the four-byte message id. A message too short to
// hold it yields 0, so a comparison fails instead of reading past the end.
std::uint16_t code_of(const dw::Bytes& m) { return m.size() >= 6 ? net::get_u16(m.data() + 4) : 0; }

// The states these tests expect are 1 for a cast, 2 for a bite, 3 for a catch, 4 for a lost fish
// and 0 when the round is cleared away.
struct StateNotice {
  std::uint16_t id;
  std::uint8_t state;
  std::uint8_t tier;
  dw::Tile fisher;
  dw::Tile bobber;
  std::uint16_t duration;
};

// Uses EXPECT because gtest's ASSERT macros need a function returning void, and this one returns
// the decoded notice.
StateNotice read_state(const dw::Bytes& m) {
  EXPECT_EQ(m.size(), 20u);
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(code_of(m), dw::kFishStateNotice);
  const auto u16 = [&](std::size_t at) { return net::get_u16(m.data() + at); };
  // Filled by position, so this list must keep the order of the StateNotice members. The offsets
  // cover the 20 bytes: id at 6, state at 8, tier at 9, two tiles of four bytes at 10 and 14,
  // duration at 18.
  return {u16(6), m[8], m[9], {u16(10), u16(12)}, {u16(14), u16(16)}, u16(18)};
}

class DevWorldFishing : public ::testing::Test {
 protected:
  // Serves for the cast and for the pull, since both send the same attempt. The phase held in
  // `session` decides which one it is, so what a second call does depends on the time and the
  // steps before it.
  dw::FishingAnswer cast(std::uint64_t now = 1000, dw::Tile at = kShore, bool by_the_pond = true) {
    return dw::answer_fish_attempt(session, bag, kAngler, at, by_the_pond, attempt(), now);
  }
  // Carries the round from one call to the next. gtest builds a new fixture for each test, so
  // every test starts with a fresh session and bag.
  dw::FishingSession session;
  dw::DemoBag bag = dw::demo_bag();
};

TEST_F(DevWorldFishing, ACastNearThePondThrowsToItsNearestWater) {
  const dw::FishingAnswer answer = cast();
  ASSERT_EQ(answer.messages.size(), 1u);
  const StateNotice n = read_state(answer.messages[0]);
  EXPECT_EQ(n.id, kAngler);
  EXPECT_EQ(n.state, 1);
  EXPECT_EQ(n.fisher, kShore);
  // The water lies one column east in the same row: from the shore at 51,27 the bobber lands at
  // 52,27, as the record below spells out.
  EXPECT_EQ(n.bobber, (dw::Tile{dw::kDemoPondX, dw::kDemoPondY + 1}));
  EXPECT_EQ(n.duration, dw::kCastMs);
  EXPECT_EQ(answer.record, "2583 at 51,27: cast to 52,27");
  EXPECT_EQ(session.phase, dw::FishingSession::Phase::casting);
  // Pulling before anything bites sends nothing.
  EXPECT_TRUE(cast(1500).messages.empty());
}

TEST_F(DevWorldFishing, FarFromWaterTheFishLeaveAtOnce) {
  struct Case {
    dw::Tile at;
    bool by_the_pond;
    const char* record;
  };
  // Each case breaks one condition. The first stands too far off on the pond's map, the second
  // stands on the good shore tile but is told that the pond is not there.
  for (const Case& c : {Case{{20, 20}, true, "2583 at 20,20: no water in reach"},
                        Case{kShore, false, "2583 at 51,27: no water in reach"}}) {
    const dw::FishingAnswer answer = cast(1000, c.at, c.by_the_pond);
    ASSERT_EQ(answer.messages.size(), 1u);
    EXPECT_EQ(code_of(answer.messages[0]), dw::kFishingStoppedNotice);
    EXPECT_EQ(net::get_u16(answer.messages[0].data() + 6), dw::kNoFishHere);
    // The second case reuses this session, so a refused cast has to leave it idle or the next
    // attempt would count as a pull.
    EXPECT_EQ(session.phase, dw::FishingSession::Phase::idle);
    EXPECT_EQ(answer.record, c.record);
  }
}

TEST_F(DevWorldFishing, LeftAloneTheRoundBitesThenTheFishGetsAway) {
  cast(1000);
  const std::uint64_t bite = 1000 + dw::kBiteAfterMs;
  const std::uint64_t lost = bite + dw::kBiteMs;
  struct Step {
    std::uint64_t at;
    std::vector<std::uint16_t> codes;
    int state;  // of the state notice, -1 none
  };
  // The steps share one session and must stay in time order. Each change is probed at its exact
  // millisecond, with silence checked one millisecond before the bite and before the loss, and
  // again long after the clearing.
  const Step steps[] = {
      {bite - 1, {}, -1},
      {bite, {dw::kFishStateNotice, dw::kFishBitingNotice, dw::kBiteChanceNotice}, 2},
      {lost - 1, {}, -1},
      {lost, {dw::kFishStateNotice, dw::kFishLostNotice}, 4},
      {lost + dw::kClearAfterMs, {dw::kFishStateNotice}, 0},
      {lost + dw::kClearAfterMs + 10000, {}, -1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.at);
    const dw::FishingAnswer answer = dw::step_fishing(session, kAngler, s.at);
    std::vector<std::uint16_t> codes;
    for (const dw::Bytes& m : answer.messages) codes.push_back(code_of(m));
    EXPECT_EQ(codes, s.codes);
    // Steps marked -1 expect no messages, so there is no first message to decode.
    if (s.state >= 0) {
      const StateNotice n = read_state(answer.messages[0]);
      EXPECT_EQ(n.state, s.state);
      EXPECT_EQ(n.fisher, kShore);
      // The bite sends three notices in a fixed order: the state, the name of the catch as
      // zero-ended text from byte 8, and the chance as two bytes at 6.
      if (s.state == 2) {
        EXPECT_EQ(n.tier, dw::kDemoBiteTier);
        EXPECT_EQ(n.duration, dw::kBiteMs);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.messages[1].data() + 8)), dw::kDemoCatch);
        EXPECT_EQ(net::get_u16(answer.messages[2].data() + 6), dw::kDemoCatchChance);
      }
    }
  }
  EXPECT_EQ(session.phase, dw::FishingSession::Phase::idle);
}

TEST_F(DevWorldFishing, APullWhileItBitesLandsTheCatchInTheBag) {
  cast(1000);
  const std::uint64_t bite = 1000 + dw::kBiteAfterMs;
  // This step is what turns the cast into a bite. Without it the next attempt would still meet the
  // casting phase and send nothing.
  dw::step_fishing(session, kAngler, bite);
  const dw::FishingAnswer answer = cast(bite + 500);
  // A lower bound, because only the first two messages are pinned here; those after them are left
  // open.
  ASSERT_GE(answer.messages.size(), 3u);
  EXPECT_EQ(read_state(answer.messages[0]).state, 3);
  EXPECT_EQ(code_of(answer.messages[1]), dw::kFishCaughtNotice);
  // The slot is looked up rather than fixed, so the test holds if the demo bag's contents change.
  // With several matches the last one wins, and -1 means the fish never arrived.
  int fish = -1;
  for (std::size_t i = 0; i < bag.size(); ++i) {
    if (bag[i].id == dw::kDemoFish) fish = static_cast<int>(i);
  }
  ASSERT_GE(fish, 0);
  EXPECT_EQ(answer.record, "2583 at 51,27: caught Fish into slot " + std::to_string(fish));
  // The clearing delay runs from the pull at bite + 500, not from the bite itself.
  const dw::FishingAnswer removal = dw::step_fishing(session, kAngler, bite + 500 + dw::kClearAfterMs);
  ASSERT_EQ(removal.messages.size(), 1u);
  EXPECT_EQ(read_state(removal.messages[0]).state, 0);
  // A new cast may follow.
  EXPECT_EQ(read_state(cast(bite + 3500).messages.at(0)).state, 1);
}

// The record gives the length instead of a tile, and the session stays idle, so a cut attempt
// starts no round.
TEST_F(DevWorldFishing, ACutAttemptIsRefused) {
  const dw::FishingAnswer answer = dw::answer_fish_attempt(session, bag, kAngler, kShore, true, attempt(20), 1000);
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_EQ(answer.record, "2583 of 20 bytes");
  EXPECT_EQ(session.phase, dw::FishingSession::Phase::idle);
}

TEST(DevWorldFishingOffer, TheLineOffersTheCatchOnlyWithWaterInReach) {
  struct Case {
    const char* where;
    dw::Tile at;
    bool by_the_pond;
    bool offered;
  };
  // The shore is already one column from the water, so the far tile stands kFishingReach + 4
  // columns away, clearly outside the reach.
  for (const Case c : {Case{"on the shore", kShore, true, true},
                       Case{"far from the pond", {kShore.x - dw::kFishingReach - 3, kShore.y}, true, false},
                       Case{"on a map without the pond", kShore, false, false}}) {
    const dw::FishingAnswer a = dw::answer_fishing_offer_line(c.at, c.by_the_pond);
    ASSERT_EQ(a.messages.size(), c.offered ? 1u : 0u) << c.where;
    // A refusal sends nothing to the client but still has to leave a record.
    EXPECT_FALSE(a.record.empty()) << c.where;
  }
  const dw::Bytes m = dw::fishing_offer_bytes();
  ASSERT_EQ(m.size(), crafting_notices::kOfferSize);
  EXPECT_EQ(net::get_u32(m.data()), net::kMsgNotify);
  EXPECT_EQ(code_of(m), crafting_notices::kFishingOffer);
  EXPECT_EQ(net::get_u16(m.data() + crafting_notices::kOfferChanceAt), dw::kDemoCatchChance);
  EXPECT_EQ(net::get_u32(m.data() + crafting_notices::kOfferValueAt), dw::demo_item_terms(dw::kDemoFish).price);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + crafting_notices::kOfferNameAt)), dw::kDemoCatch);
}

TEST(DevWorldFishingTables, TheBagHoldsARodTheFishingKeyTakes) {
  const dw::DemoBag bag = dw::demo_bag();
  bool rod = false;
  for (const dw::BagEntry& entry : bag) {
    if (entry.id == dw::kDemoFishingRod) {
      rod = true;
      EXPECT_EQ(entry.position, 9) << "held in both hands";
      EXPECT_GT(entry.durability, 0);
    }
  }
  // The checks in the loop run only for a rod that is found, so without this flag a bag lacking
  // one would pass.
  EXPECT_TRUE(rod);
}

// The game service routes the attempt and steps the round, and the client
// reads every notice as it reads the server's.
class ClientFishing : public dw::test_world::ClientWithBag {
 protected:
  // The shore tile is set after the base has finished, so that it has the last word on where the
  // connection stands.
  void SetUp() override {
    ClientWithBag::SetUp();
    connection.tile_x = kShore.x;
    connection.tile_y = kShore.y;
  }
  // The fishing state is reached through free functions and not through the fixture, so it would
  // carry over into the next test unless cleared here.
  void TearDown() override {
    fishing::reset();
    fishing::reset_tables();
    ClientWithBag::TearDown();
  }
  // Matches part of a line and searches both event lists, so a test need not know which of them a
  // notice is posted to.
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text.find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  // Null once the angler has left the table. The pointer leads into the table itself, so the tests
  // fetch it anew after each message instead of keeping it.
  const fishing::cast_state* angler() const {
    const auto it = fishing::state_table().find(dw::kPlayerObjectId);
    return it == fishing::state_table().end() ? nullptr : &it->second;
  }
};

TEST_F(ClientFishing, ACastBitesAndThePullLandsTheFish) {
  to_client(service->handle(connection, attempt(), 1000));
  ASSERT_NE(angler(), nullptr);
  EXPECT_EQ(angler()->state, 1);
  EXPECT_EQ(angler()->fisher_x, kShore.x);
  EXPECT_EQ(angler()->bobber_x, dw::kDemoPondX);

  to_client(service->tick(connection, 1000 + dw::kBiteAfterMs));
  EXPECT_EQ(angler()->state, 2);
  EXPECT_TRUE(fishing::is_active());
  EXPECT_TRUE(posted("Started to fish..."));
  EXPECT_TRUE(posted("A Fish is biting! Click the bobber to pull it out."));

  // The pull at 4000 has to fall inside the bite, which opens at 1000 + kBiteAfterMs and lasts
  // kBiteMs.
  to_client(service->handle(connection, attempt(), 4000));
  EXPECT_EQ(angler()->state, 3);
  EXPECT_FALSE(fishing::is_active());
  EXPECT_TRUE(posted("You were successful on fishing!!!"));

  to_client(service->tick(connection, 4000 + dw::kClearAfterMs));
  // The notice with state 0 removes the angler's entry instead of leaving one with state 0 behind.
  EXPECT_EQ(angler(), nullptr);
}

TEST_F(ClientFishing, TheFishingGroundsAreTheDemoMapUnderTheNameTheKeyAccepts) {
  // The same chat line switches back and forth: the first use enters under the fishing key, the
  // second returns to the demo key. The order of this list matters, and a third use is needed
  // below before casting.
  for (const char* expected : {dw::kFishingMapKey, dw::kDemoMapKey}) {
    SCOPED_TRACE(expected);
    const dw::Reply reply =
        service->handle(connection, make_chat_plain(static_cast<std::int16_t>(kShore.x),
                                                    static_cast<std::int16_t>(kShore.y), "Alba", "/dev fish"),
                        6000);
    ASSERT_FALSE(reply.messages.empty());
    ASSERT_EQ(dw::test_world::id_of(reply.messages[0]), net::kMsgMapEnter);
    // Only the map-enter message is handed over, straight to the game, so that its key can be
    // compared with the one the connection keeps.
    game.on_map_enter(reply.messages[0].data(), reply.messages[0].size());
    EXPECT_EQ(game.map_key, expected);
    EXPECT_EQ(connection.map_key, expected);
    EXPECT_EQ(connection.tile_x, kShore.x);
    EXPECT_EQ(connection.tile_y, kShore.y);
  }
  // There, the cast reaches the pond.
  to_client(service->handle(connection, make_chat_plain(static_cast<std::int16_t>(kShore.x),
                                                        static_cast<std::int16_t>(kShore.y), "Alba", "/dev fish"),
                            6000));
  to_client(service->handle(connection, attempt(), 7000));
  ASSERT_NE(angler(), nullptr);
  EXPECT_EQ(angler()->state, 1);
}

TEST_F(ClientFishing, TheOfferLineOpensTheFishingWindowWithTheCatch) {
  to_client(service->handle(connection, make_chat_plain(static_cast<std::int16_t>(kShore.x),
                                                        static_cast<std::int16_t>(kShore.y), "Alba", "/dev fishing"),
                            6000));
  DialogManager& windows = *get_game_screen()->dialogs();
  ASSERT_TRUE(windows.is_enabled(DialogBox_Fishing::kId));
  const auto& window = *dynamic_cast<DialogBox_Fishing*>(windows.get_dialog(DialogBox_Fishing::kId));
  EXPECT_EQ(window.state, 0);
  EXPECT_EQ(window.probability, dw::kDemoCatchChance);
  EXPECT_EQ(window.value, static_cast<std::int32_t>(dw::demo_item_terms(dw::kDemoFish).price));
  EXPECT_STREQ(window.item_name.data(), dw::kDemoCatch);
  // The offer alone makes fishing active on the client; no cast has been sent in this test.
  EXPECT_TRUE(fishing::is_active());
}

}  // namespace

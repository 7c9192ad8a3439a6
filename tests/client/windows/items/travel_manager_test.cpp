// The travel state in the running game: the game screen made current with its
// connection to a scripted server, the server's messages fed through the
// session, one frame at a time on a test clock.
#include "client/windows/items/travel_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/travel_texts.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/rand_script.h"
#include "tests/support/world_messages.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;

// One destination in the order its fields have on the wire, where the key takes 11 bytes and each
// number four.
struct Record {
  std::int32_t id;
  std::string key;
  std::int32_t value1, value2, cost;
};

// A destination list of `declared` with the given records, cut to `length`
// bytes when that is not 0.
MessageBuilder destination_list(std::uint32_t id, std::int32_t declared, const std::vector<Record>& records,
                                std::size_t length = 0) {
  // The declared count is written apart from the records, so a list can claim more or fewer than
  // it carries.
  MessageBuilder m(id, 0);
  m.i32(6, declared);
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The count fills bytes 6 to 9, so records start at 10 and take 4 + 11 + 3 * 4 = 27 bytes
    // each; the third one starts at 64.
    const std::size_t at = 10 + i * 27;
    const Record& r = records[i];
    m.i32(at, r.id).text(at + 4, r.key, 11).i32(at + 15, r.value1).i32(at + 19, r.value2).i32(at + 23, r.cost);
  }
  if (length != 0) m.length(length);
  return m;
}

// Each field is derived from the index in its own way, so a wrong offset or two swapped fields
// show up. Record 2 is id 102, "map2", 2, -2 and 2000.
std::vector<Record> numbered(int n) {
  std::vector<Record> out;
  for (int i = 0; i < n; ++i) out.push_back({100 + i, "map" + std::to_string(i), i, -i, 1000 * i});
  return out;
}

// Runs the real game screen without a window. Messages are handed directly to the game, frames
// advance through frame_at, and what the game sends is read back from the scripted server.
// TravelManager is a singleton, so its state has to be reset between tests.
class TravelInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source reads the fixture's own member, so time moves only when a test changes it, and
    // TearDown must remove the source before the fixture goes away.
    qm::shared::set_time_ms_source([this] { return now; });
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    EventMessageLog::instance().clear();
    // Address and port must be in place before the screen is made current, since that is when it
    // connects.
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server.port();
    // The game screen opens the game connection as it starts.
    qm::test::make_current(game, "Screen_OnGame",
                           [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    // The connection's first message is waited for and then dropped, so later checks see only what
    // the test itself caused.
    ASSERT_TRUE(pump_until([&] { return server.received().size() == 1; }));
    server.clear_received();
    game.map_data = std::make_unique<CMapData>(&game);
    ASSERT_NE(game.player, nullptr);
  }
  // Everything reset here is global to the process and would carry over into the next test.
  void TearDown() override {
    TravelManager::instance().reset();
    EventMessageLog::instance().clear();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::render::destroy_window();
  }

  template <typename Done>
  bool pump_until(Done done) {
    // The bound of 2000 rounds turns a condition that never comes true into a failed test instead
    // of a hang.
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      game.poll_game_socket();
      server.pump(1);
    }
    // Checks once more, because the last round may have completed the condition.
    return done();
  }
  // Bypasses the socket, so the message has been handled when this returns.
  void deliver(const Bytes& message) { game.on_game_message(message.size(), message.data()); }
  void deliver(const MessageBuilder& message) { deliver(message.bytes()); }
  // One frame at `ms`; what the server received in it.
  std::vector<Bytes> frame_at(std::int64_t ms) {
    now = ms;
    // Remembering the count lets the frame return only its own messages; the server's list keeps
    // growing across frames.
    const std::size_t before = server.received().size();
    game.update();
    // Gives the server several rounds to read what the frame wrote, as delivery over the socket
    // need not be immediate.
    for (int i = 0; i < 20; ++i) server.pump(1);
    return std::vector<Bytes>(server.received().begin() + static_cast<std::ptrdiff_t>(before),
                              server.received().end());
  }
  static std::vector<Bytes> map_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The size is tested first, because reading the id needs four bytes.
      if (m.size() >= 4 && qm::shared::net::get_u32(m.data()) == travel::kMsgMapRequest) out.push_back(m);
    }
    return out;
  }
  // Requested at `ms` and accepted by the server's notification.
  void accepted_at(std::int64_t ms) {
    now = ms;
    travel().begin_request();
    // The acceptance is a bare head of six bytes: the id, the type 3065 and no body.
    deliver(MessageBuilder(0x0FA314D0, 3065).length(6));
    ASSERT_EQ(travel().state, TravelManager::kAccepted);
  }
  // Colour 10 lines go to the second list.
  std::string last_event() const {
    const auto& lines = EventMessageLog::instance().second();
    // Searches from the newest line backwards and skips blank ones, so a spacer after a message
    // does not hide it.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
      if (!it->text.empty()) return it->text;
    }
    return {};
  }
  static TravelManager& travel() { return TravelManager::instance(); }
  static GameModeManager& modes() { return GameModeManager::instance(); }

  qm::test::SettingsHome home;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  std::int64_t now = 1000;
};

// The number kept is the smallest of the declared count, the whole records that arrived and 20. A
// negative, missing or truncated count gives an empty list. Cutting one byte off three records
// leaves 90 bytes, which hold two whole ones.
TEST_F(TravelInGame, DestinationListTakesWholeRecordsUpToTwenty) {
  struct Case {
    const char* name;
    MessageBuilder message;
    std::int32_t count;
  };
  const Case cases[] = {
      {"three", destination_list(travel::kMsgDestinationList, 3, numbered(3)), 3},
      {"second id, same layout", destination_list(travel::kMsgDestinationListAgain, 2, numbered(2)), 2},
      {"25 declared and sent keeps 20", destination_list(travel::kMsgDestinationList, 25, numbered(25)), 20},
      {"negative count", destination_list(travel::kMsgDestinationList, -1, numbered(3)), 0},
      {"zero count", destination_list(travel::kMsgDestinationList, 0, numbered(3)), 0},
      {"fewer records than declared", destination_list(travel::kMsgDestinationList, 5, numbered(3)), 3},
      {"last record one byte short", destination_list(travel::kMsgDestinationList, 3, numbered(3), 10 + 3 * 27 - 1), 2},
      {"20 declared, 25 sent", destination_list(travel::kMsgDestinationList, 20, numbered(25)), 20},
      {"count itself cut short", destination_list(travel::kMsgDestinationList, 3, numbered(3), 9), 0},
      {"head only", MessageBuilder(travel::kMsgDestinationList, 0).length(6), 0},
  };
  for (const Case& c : cases) {
    // A stale count that no case expects, so a message that was ignored cannot pass as one that
    // gave an empty list.
    travel().destination_count = 7;
    deliver(c.message);
    ASSERT_EQ(travel().destination_count, c.count) << c.name;
    for (std::int32_t i = 0; i < c.count; ++i) {
      const travel::TravelDestination& d = travel().destinations[static_cast<std::size_t>(i)];
      EXPECT_EQ(d.id, 100 + i) << c.name;
      EXPECT_EQ(d.map_key, "map" + std::to_string(i)) << c.name;
      EXPECT_EQ(d.value1, i) << c.name;
      EXPECT_EQ(d.value2, -i) << c.name;
      EXPECT_EQ(d.cost, 1000 * i) << c.name;
    }
  }
}

// The line must appear exactly once and name both numbers, the declared one and the one kept.
TEST_F(TravelInGame, ShortDestinationListIsLogged) {
  qm::test::LogCapture log;
  deliver(destination_list(travel::kMsgDestinationList, 5, numbered(3)));
  EXPECT_EQ(log.count("[Travel] lista de destinos cortada: 5 declarados, 3 llegaron enteros"), 1u) << log.text();
}

TEST_F(TravelInGame, MapKeyIsCutToTenCharacters) {
  struct Case {
    std::string sent;
    std::string kept;
  };
  const Case cases[] = {
      {"abcdefghijkl", "abcdefghij"},  // 12 characters, the field's 11 all used
      {"abcdefghij", "abcdefghij"},
      {"aresden", "aresden"},
      {"", ""},
  };
  for (const Case& c : cases) {
    MessageBuilder m = destination_list(travel::kMsgDestinationList, 1, {{1, "", 0, 0, 0}});
    // The key is written byte by byte at 10 + 4 = 14 so that all 11 bytes can be filled with no
    // terminating zero. For the 12 letters, a to k go out and a to j are kept, so reading must
    // stop by length.
    for (std::size_t i = 0; i < 11; ++i) m.u8(14 + i, i < c.sent.size() ? static_cast<std::uint8_t>(c.sent[i]) : 0);
    deliver(m);
    ASSERT_EQ(travel().destination_count, 1) << c.sent;
    EXPECT_EQ(travel().destinations[0].map_key, c.kept) << c.sent;
  }
}

TEST_F(TravelInGame, RefusalsPostTheirReason) {
  const std::string dots = travel_text::kOtherRefusal;
  // Fixes the text itself, since the cases below compare against the same constant and would not
  // notice a change in it.
  ASSERT_EQ(dots, std::string(26, '.'));
  struct Case {
    // The reason is a signed 16-bit number. Codes 1 to 6 have their own texts, and 0, 7, -1 and
    // the largest value all fall to the dots.
    std::int16_t code;
    std::string text;
  };
  const Case cases[] = {
      {1, "Your level is too low to go to the area."},
      {2, "Civilians cannot go to the area."},
      {3, "Travellers cannot go to the area."},
      {4, "Criminals cannot go to the area."},
      {5, "You may not teleport to the same town."},
      {6, "You need more gold to teleport."},
      {7, dots},
      {0, dots},
      {-1, dots},
      {32767, dots},
  };
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    deliver(MessageBuilder(travel::kMsgRefusal, 0).i16(6, c.code));
    EXPECT_EQ(last_event(), c.text) << c.code;
    EXPECT_EQ(EventMessageLog::instance().second().back().colour_code, 10) << c.code;
  }
  EventMessageLog::instance().clear();
  // Only one of the reason's two bytes is sent, with the value 1. Taking it as reason 1 would post
  // the level text, so the dots show that a partial reason is not used.
  deliver(MessageBuilder(travel::kMsgRefusal, 0).u8(6, 1));
  EXPECT_EQ(last_event(), dots) << "a reason cut short";
}

// The limit is strict: at 7000 the request is exactly 2000 ms old and stays, and at 7001 it is
// dropped.
TEST_F(TravelInGame, UnacceptedRequestLapsesAfterMoreThanTwoSeconds) {
  now = 5000;
  travel().begin_request();
  EXPECT_EQ(travel().state, TravelManager::kRequested);
  EXPECT_EQ(travel().state_ms, 5000u);
  EXPECT_TRUE(map_requests(frame_at(5000)).empty()) << "the request itself sends nothing";
  EXPECT_TRUE(map_requests(frame_at(7000)).empty());
  EXPECT_EQ(travel().state, TravelManager::kRequested);
  frame_at(7001);
  EXPECT_EQ(travel().state, TravelManager::kIdle);
  EXPECT_FALSE(travel().travel_in_progress);
  // Accepting a lapsed request does nothing.
  deliver(MessageBuilder(0x0FA314D0, 3065).length(6));
  // Without this an acceptance that comes late would start a travel the player no longer waits
  // for.
  EXPECT_EQ(travel().state, TravelManager::kIdle);
}

TEST_F(TravelInGame, AcceptedTravelAsksForTheMapOnceWithoutAKeyByte) {
  accepted_at(2000);
  std::vector<Bytes> sent;
  {
    // Counts random draws during this frame alone; a message sent with a key byte would draw one.
    qm::test::RandScript rand({}, 7);
    sent = map_requests(frame_at(2016));
    EXPECT_EQ(rand.draws(), 0u) << "no key byte drawn";
  }
  ASSERT_EQ(sent.size(), 1u);
  // Six bytes are the whole message, a four-byte id and a two-byte type, with nothing after them.
  EXPECT_EQ(sent[0], (Bytes{0x01, 0x32, 0xA0, 0x0E, 0x14, 0x0F}));
  EXPECT_EQ(travel().state, TravelManager::kWaitingForArrival);
  EXPECT_FLOAT_EQ(travel().fade, 1.0f);
  EXPECT_TRUE(travel().in_progress());
  ASSERT_NE(modes().overlay(), nullptr);
  EXPECT_STREQ(modes().overlay()->get_name(), "Overlay_WaitInitData") << "mode 3: waiting for the map's data";
  // These frames stay within the two seconds of waiting, so a repeated request would show here.
  for (std::int64_t t : {2032, 2500, 3000}) EXPECT_TRUE(map_requests(frame_at(t)).empty()) << t;
}

// The two seconds run from the acceptance at 2000, not from the frame at 2016 that sent the
// request: 4000 is still in time and 4001 is 2001 ms later. Counting from 2016 would keep the
// travel waiting until 4017.
TEST_F(TravelInGame, WaitingTravelGoesBackInGameAfterTwoSeconds) {
  accepted_at(2000);
  frame_at(2016);
  frame_at(4000);
  EXPECT_EQ(travel().state, TravelManager::kWaitingForArrival);
  EXPECT_FLOAT_EQ(travel().fade, 1.0f);
  EXPECT_FALSE(modes().has_pending_screen());
  frame_at(4001);
  EXPECT_EQ(travel().state, TravelManager::kIdle);
  EXPECT_FLOAT_EQ(travel().fade, 0.0f);
  EXPECT_FALSE(travel().travel_in_progress);
  EXPECT_EQ(travel().state_ms, 0u);
  EXPECT_TRUE(modes().has_pending_screen()) << "mode 4: the game screen again";
  // Steps frames of 16 ms until phase 0, when no transition is running; the limit of five keeps a
  // stuck switch from looping forever.
  for (int i = 0; i < 5 && modes().get_phase() != 0; ++i) frame_at(4001 + 16 * (i + 1));
  ASSERT_NE(modes().current_screen(), nullptr);
  EXPECT_STREQ(modes().current_screen()->get_name(), "Screen_OnGame");
  // Current and previous name are equal because the game screen was replaced by a new one of the
  // same kind.
  EXPECT_EQ(modes().previous_screen_name(), "Screen_OnGame");
}

TEST_F(TravelInGame, MapArrivingWhileWaitingSettlesAndPlacesTheCamera) {
  // The camera's place is computed from the logical size, so a known size is set before the
  // arrival.
  qm::shared::render::get_screen_layout().logical_width = 1024;
  qm::shared::render::get_screen_layout().logical_height = 768;
  accepted_at(2000);
  frame_at(2016);
  now = 2500;
  deliver(qm::test::map_enter_message({}));
  EXPECT_EQ(travel().state, TravelManager::kArrived);
  EXPECT_EQ(travel().state_ms, 2500u);
  EXPECT_FALSE(travel().travel_in_progress) << "map enter ends the travel under way";

  // Moved after the map enter placed them, so the arrival's own placing shows.
  CPlayer& player = *game.player;
  player.tile_x = 100;
  player.tile_y = 80;
  // A value other than the expected 256, so the arrival must write the word itself.
  player.motion.state_word = 7;
  // The camera and its target start at places the formula does not give, so a camera left alone
  // fails the test.
  game.camera.x = game.camera.target_x = 5;
  game.camera.y = game.camera.target_y = 6;
  // Arrival ends in the next frame only when no transition is running, so that is made certain
  // first.
  ASSERT_EQ(modes().get_phase(), 0);
  frame_at(2516);
  EXPECT_EQ(travel().state, TravelManager::kIdle) << "no transition: ends at once";
  EXPECT_FLOAT_EQ(travel().fade, 0.0f);
  EXPECT_EQ(player.motion.state_word, 256);
  // ((tile_x - W / 64) * 32 - 16, (tile_y - (H - 53) / 64) * 32 - 48)
  EXPECT_EQ(game.camera.x, (100 - 16) * 32 - 16);
  // The division drops the remainder: (768 - 53) / 64 is 11, giving 69 * 32 - 48 = 2160. Across,
  // 1024 / 64 is 16, giving 84 * 32 - 16 = 2672.
  EXPECT_EQ(game.camera.y, (80 - 11) * 32 - 48);
  // With the target equal to the position the camera has no distance left to scroll.
  EXPECT_EQ(game.camera.target_x, game.camera.x);
  EXPECT_EQ(game.camera.target_y, game.camera.y);
}

// A transition holds the arrival back, but not without end. Counted from 3000, the frame at 8000
// is 5000 ms later and still waits, and the one at 8001 ends it although the switch is still in
// its first phase.
TEST_F(TravelInGame, ArrivalWaitsForARunningTransitionAtMost5001Ms) {
  accepted_at(2000);
  frame_at(2016);
  now = 3000;
  deliver(qm::test::map_enter_message({}));
  ASSERT_EQ(travel().state, TravelManager::kArrived);
  // The arrival set both fade lengths to 0: a switch now goes straight to its swap.
  auto log = std::make_shared<qm::test::RecordingScreen::Log>();
  modes().request_screen("Slow", [log](CGame* g) { return std::make_unique<qm::test::RecordingScreen>(g, log); });
  // No time passes in this call, so reaching phase 2 is possible only with a fade length of 0.
  modes().update_transition(0.0f);
  EXPECT_EQ(modes().get_phase(), 2);
  // A long fade that stays in its first phase for the rest of the test.
  modes().set_fade_seconds(1000.0f, 1000.0f);
  modes().request_screen("Slower", [log](CGame* g) { return std::make_unique<qm::test::RecordingScreen>(g, log); });
  ASSERT_EQ(modes().get_phase(), 1);
  for (std::int64_t t : {3016, 5000, 8000}) {
    frame_at(t);
    EXPECT_EQ(travel().state, TravelManager::kArrived) << t;
  }
  frame_at(8001);
  EXPECT_EQ(travel().state, TravelManager::kIdle) << "5001 ms after the arrival";
  // The ending set the fade lengths to 0 again: the running switch finishes at once.
  modes().update_transition(0.0f);
  EXPECT_EQ(modes().get_phase(), 2);
}

TEST_F(TravelInGame, NewGameScreenStartsWithNoTravel) {
  // Every field gets a value other than its starting one, so a field the new screen forgets to
  // reset is noticed.
  travel().destination_count = 3;
  travel().target_x = 12;
  travel().target_y = 13;
  travel().target_map = "middleland";
  travel().state = TravelManager::kWaitingForArrival;
  travel().fade = 1.0f;
  travel().travel_in_progress = true;
  game.change_game_mode(4);
  // Time steps of zero are enough only while the fade lengths are 0; the count of five bounds the
  // loop otherwise.
  for (int i = 0; i < 5 && modes().get_phase() != 0; ++i) modes().update_transition(0.0f);
  EXPECT_EQ(travel().destination_count, 0);
  // -1 stands for no target tile, as 0 could be a real coordinate.
  EXPECT_EQ(travel().target_x, -1);
  EXPECT_EQ(travel().target_y, -1);
  EXPECT_TRUE(travel().target_map.empty());
  EXPECT_EQ(travel().state, TravelManager::kIdle);
  EXPECT_FLOAT_EQ(travel().fade, 0.0f);
  EXPECT_FALSE(travel().in_progress());
}

}  // namespace

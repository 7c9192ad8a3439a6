// Map enter: the map file its key names, where the player and camera land,
// the state of the old map that goes, the weather and the windows it sets,
// and the arrival requests the scripted game server receives.
#include "client/net/map_enter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/weather/light_focus.h"
#include "client/effects/sprite_fx/monster_effect_records.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/media/audio_manager.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/net/udp_channel.h"
#include "client/render/screen_layout.h"
#include "client/ui/enter_game_veil.h"
#include "client/windows/chat/chat_input_texts.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/damage_text/floating_damage_list.h"
#include "client/effects/world_fx/mob_smoke.h"
#include "client/effects/shaders/mob_fx.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/item.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_static_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_messages.h"
#include "tests/client/game_server_link.h"

namespace {

using namespace qm::test;
using namespace qm::shared::net;

// Keeps the map window's calls besides doing them.
class RecordingMap : public CMapData {
 public:
  RecordingMap() : CMapData(nullptr) {}
  // Counts the reset and then performs the real one, so the tests still see the map's true
  // behaviour.
  void reset_for_map_enter() override {
    ++resets;
    CMapData::reset_for_map_enter();
  }
  // Writes each placement down as one line of text before passing it on, for example "77 @119,217
  // sprite 2 dir 6 npc -1 name Hero". Placements that come from a view block end in " view".
  void update_object(std::uint16_t id, int x, int y, std::int16_t sprite, std::uint8_t dir,
                     const std::uint8_t* appearance, const std::uint8_t* status,
                     const std::string& name, std::int32_t action, std::int16_t npc_type,
                     bool from_view) override {
    updates.push_back(std::to_string(id) + " @" + std::to_string(x) + "," + std::to_string(y) +
                      " sprite " + std::to_string(sprite) + " dir " + std::to_string(dir) +
                      " npc " + std::to_string(npc_type) + " name " + name +
                      (from_view ? " view" : ""));
    CMapData::update_object(id, x, y, sprite, dir, appearance, status, name, action, npc_type,
                            from_view);
  }
  int resets = 0;
  std::vector<std::string> updates;
};

// Gathers the texts of both event lists, first list first, and leaves out empty lines.
std::vector<std::string> event_texts() {
  std::vector<std::string> out;
  for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
    for (const EventLine& line : *list)
      if (!line.text.empty()) out.push_back(line.text);
  }
  return out;
}

// Writes the expected long message by hand rather than with the client's builder, so a mistake in
// the builder cannot hide in the expectation. Byte 10, the values from 15 to 22 and the trailing
// number stay zero. The name is copied unchecked and must fit its field.
Bytes long_command(std::uint16_t command, std::int16_t x, std::int16_t y, std::int32_t value,
                   const std::string& name) {
  Bytes out(69, 0);
  put_u32(out.data(), kMsgCommonCommand);
  put_u16(out.data() + 4, command);
  put_u16(out.data() + 6, static_cast<std::uint16_t>(x));
  put_u16(out.data() + 8, static_cast<std::uint16_t>(y));
  put_u32(out.data() + 11, static_cast<std::uint32_t>(value));
  std::copy(name.begin(), name.end(), out.begin() + 23);
  return out;
}

class MapEnterTest : public ::testing::Test {
 protected:
  // Much of what map enter touches is global and outlives a test, so all of it is put back to a
  // known state first; otherwise the results would depend on the order in which the tests run.
  void SetUp() override {
    WeatherFx::instance().reset();
    TravelManager::instance().travel_in_progress = false;
    TravelManager::instance().state = 0;
    TravelManager::instance().state_ms = 0;
    EventMessageLog::instance().clear();
    enter_game_veil() = EnterGameVeil{};
    reset_light_focus_state();
    map3d::switch_state() = map3d::switch_state_t{};
    map3d::view_state() = map3d::view_state_t{};
    TrapState::instance().reset();
    floating_damage_list().clear();
    clear_monster_effect_records();
    for (std::string& text : chat_input_texts()) text.clear();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    ConfigManager::get().interface.guideMapOpen = true;

    // The recording map is installed before the screen is made current, so the game already has
    // map data when it enters the world.
    game.map_data = std::make_unique<RecordingMap>();
    game.m_character_name = "Hero";
    make_current(game, "Screen_OnGame", [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    // Entering the world makes a record of its own; the test's stands in for it.
    game.player = &record;
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);
    // A placeholder takes the guide map's place, so a test can read the size and open state that
    // map enter gives the window.
    screen->dialogs()->register_dialog(
        std::make_unique<DialogBox_Placeholder>(dialog_id::kGuideMap, &game));
  }
  void TearDown() override {
    // The record is a member declared after the game and so is destroyed before it. Clearing the
    // pointer keeps the game from being left with a dangling player.
    game.player = nullptr;
    udp_channel_shutdown();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }

  // The cast holds only while map_data is a RecordingMap; a test that replaces the map has to put
  // in the same type.
  RecordingMap& map() { return static_cast<RecordingMap&>(*game.map_data); }
  IDialogBox& guide_map() { return *screen->dialogs()->get_dialog(dialog_id::kGuideMap); }
  // Hands the message straight to the handler, with no server involved, for tests that look only
  // at client state.
  void enter(const Bytes& message) { game.on_map_enter(message.data(), message.size()); }

  // Connects the game object to the scripted server and forgets the game entry.
  void connect() { ASSERT_TRUE(qm::test::connect_game_to(game, server)); }
  void pump_once() { qm::test::pump_game_once(game, server); }
  template <typename Done>
  bool pump(Done done) {
    return qm::test::pump_game_until(game, server, done);
  }
  // Sends the message from the server and waits for the 2688 it answers with.
  void deliver(const Bytes& message) {
    // Counting first means that an answer to an earlier delivery cannot end the wait.
    const std::size_t before = received(kMsgCommonCommand).size();
    server.send_message(message);
    ASSERT_TRUE(pump([&] { return received(kMsgCommonCommand).size() > before; }));
    // The other requests may still be on their way when the first command arrives. These extra
    // rounds bring them in, along with any surplus ones that an exact count should catch.
    for (int i = 0; i < 20; ++i) pump_once();
  }
  // Picks the messages the server received whose first four bytes are this id, in order of
  // arrival; anything shorter than an id is passed over.
  std::vector<Bytes> received(std::uint32_t id) const {
    std::vector<Bytes> out;
    for (const Bytes& m : server.received())
      if (m.size() >= 4 && get_u32(m.data()) == id) out.push_back(m);
    return out;
  }
  // Narrows the common command messages by the number at bytes 4 and 5, which sits in the same
  // place in the standard and long forms.
  std::vector<Bytes> commands(std::uint16_t command) const {
    std::vector<Bytes> out;
    for (const Bytes& m : received(kMsgCommonCommand))
      if (m.size() >= 6 && get_u16(m.data() + 4) == command) out.push_back(m);
    return out;
  }

  // The order matters: cwd is built from dir, so dir must come first, and on the way out cwd is
  // destroyed while the directory still exists. Relative paths such as contents/ and mapdata/
  // resolve inside the temporary directory.
  SettingsHome home;
  FakeClock clock;
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
  NetScriptedServer server;
  TestGame game;
  CPlayer record;
  Screen_OnGame* screen = nullptr;
};

TEST(MapFilePath, FollowsTheKeyAndRefusesKeysThatLeaveTheFolder) {
  struct Case {
    const char* key;
    const char* path;  // null: no file
  };
  // The name is put in lower case. A key that begins with "defaultmw" in any case maps to the one
  // file under mw/, whatever follows, while "defaultm" is an ordinary key. Letters, digits, '-'
  // and '_' pass. The whole path may have 31 characters: 8 for the folder, 19 for the key and 4
  // for the extension.
  const Case cases[] = {
      {"DefaultMW5", "mapdata/mw/defaultmw.amd"},
      {"DEFAULTMW", "mapdata/mw/defaultmw.amd"},
      {"defaultm", "mapdata/defaultm.amd"},
      {"Town", "mapdata/town.amd"},
      {"ElevenChars", "mapdata/elevenchars.amd"},
      {"abcdefghijklmnopqrs", "mapdata/abcdefghijklmnopqrs.amd"},  // 31 characters
      {"abcdefghijklmnopqrst", nullptr},                           // 32 would be cut
      {"../town", nullptr},
      {"map/town", nullptr},
      {"map\\town", nullptr},
      {"a..b", nullptr},
      {"..", nullptr},
      {"", nullptr},
      {"town.amd", nullptr},
      {"my town", nullptr},
      {"town%00", nullptr},
      {"t\xC3\xB6wn", nullptr},
      {"~town", nullptr},
      {"Old_Town-2", "mapdata/old_town-2.amd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LogCapture log;
    const auto path = map_file_path(c.key);
    if (c.path == nullptr) {
      EXPECT_FALSE(path.has_value());
      // A refusal leaves exactly one line in the network log, and an accepted key leaves none.
      EXPECT_EQ(log.count_in("network.log", "[MapEnter] map key"), 1u) << log.text();
    } else {
      ASSERT_TRUE(path.has_value());
      EXPECT_EQ(*path, c.path);
      EXPECT_EQ(log.count("[MapEnter]"), 0u);
    }
  }
}

TEST_F(MapEnterTest, ArrivalOverTheGameSocketPlacesThePlayerAndSendsTheRequests) {
  std::filesystem::create_directories("contents");
  // Thirteen bytes long; the contents request below has to report this size.
  std::ofstream("contents/contents1000.txt", std::ios::binary) << "0123456789abc";
  connect();

  MapEnterFields f;
  // Every field gets a value of its own, so a field read from the wrong offset cannot pass by
  // coincidence.
  f.object_id = 77;
  f.view_x = 100;
  f.view_y = 200;
  f.player_type = 2;
  f.appearance[4] = 1;
  f.status[28] = 3;  // game-master level
  f.status[29] = 1;  // confused
  f.map_key = "DefaultMW5";
  f.location_key = "zazuvi";
  f.contribution = 1234;
  f.hit_points = 88;
  f.price_adjustment = -10;
  f.screen_value = 55;
  f.record_value = 66;
  f.direction = 6;
  ViewNpcRecord npc;
  // One view entry at offset 2, 3 holding one NPC, to show where the block's origin lies.
  f.view_block = view_block(1, {view_entry(2, 3, 1, {view_npc(npc)})});
  // The fake clock does not move during delivery, so the times stamped on arrival must equal this
  // reading exactly.
  const auto now = static_cast<std::uint32_t>(clock.now());
  deliver(map_enter_message(f));

  EXPECT_TRUE(game.map_entered);
  EXPECT_EQ(map().map_file_path(), "mapdata/mw/defaultmw.amd");
  // The view corner 100, 200 gives a pivot of 79, 177 (minus 21 and 23) and a player tile of 119,
  // 217 (plus 19 and 17), which is the pivot plus 40 on both axes.
  EXPECT_EQ(map().pivot_x, 79);
  EXPECT_EQ(map().pivot_y, 177);
  EXPECT_EQ(record.tile_x, 119);
  EXPECT_EQ(record.tile_y, 217);
  EXPECT_EQ(record.direction, 6);
  // 800 x 600: 32 * (119 - 12) - 16 and 32 * (217 - 8) - 48.
  EXPECT_EQ(game.camera.x, 3408);
  // Position and target are equal, so the camera starts on the player instead of gliding over from
  // the old map.
  EXPECT_EQ(game.camera.target_x, 3408);
  EXPECT_EQ(game.camera.y, 6640);
  EXPECT_EQ(game.camera.target_y, 6640);
  // The player is placed first and the NPC from the view block second.
  ASSERT_EQ(map().updates.size(), 2u);
  EXPECT_EQ(map().updates[0], "77 @119,217 sprite 2 dir 6 npc -1 name Hero");
  // Origin 107, 208 plus the entry's 2, 3 gives tile 109, 211. The first 15 characters cover just
  // the id and the position.
  EXPECT_EQ(map().updates[1].substr(0, 15), "10001 @109,211 ") << "view block around (vx + 7, vy + 8)";
  EXPECT_EQ(game.m_view_origin_x, 107);
  EXPECT_EQ(game.m_view_origin_y, 208);

  EXPECT_EQ(record.object_id, 77);
  EXPECT_EQ(record.player_type, 2);
  EXPECT_EQ(record.name, "Hero");
  EXPECT_EQ(record.game_master, 3);
  EXPECT_TRUE(game.m_confused);
  EXPECT_EQ(record.contribution, 1234);
  EXPECT_EQ(record.hp, 88);
  // The one record_value goes into both fields.
  EXPECT_EQ(record.value_a, 66);
  EXPECT_EQ(record.value_b, 66);
  EXPECT_EQ(record.appearance_flag, 1);
  EXPECT_EQ(screen->map_enter_value, 55);
  EXPECT_EQ(game.in_world, 1);
  EXPECT_EQ(game.m_shop_price_adjustment, -10);
  EXPECT_EQ(game.map_key, "DefaultMW5");
  EXPECT_EQ(game.location_key, "zazuvi");
  EXPECT_EQ(map3d::switch_state().map_name, "DefaultMW5");
  EXPECT_EQ(game.m_last_recv_ms, now);
  EXPECT_EQ(game.m_last_motion_reply_ms, now);
  // The grace deadline lies 25 ms after the arrival.
  EXPECT_EQ(game.m_motion_grace_deadline, now + 25);
  const std::vector<std::string> lines = event_texts();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "This is " + game.map_display_name + "."), lines.end());

  const std::vector<Bytes> arrival = commands(kCommandArrival);
  ASSERT_EQ(arrival.size(), 1u);
  // The arrival command carries the player's tile, the direction 6 as its value and an empty name.
  EXPECT_EQ(arrival[0], long_command(2688, 119, 217, 6, ""));
  const std::vector<Bytes> contents = received(kMsgContentsRequest);
  ASSERT_EQ(contents.size(), 1u);
  // A six-byte head followed by the local file's size, 13, as a 32-bit value. The news request has
  // a head of the same length and nothing after it.
  EXPECT_EQ(contents[0], (Bytes{0x00, 0x2F, 0x0B, 0x22, 0, 0, 13, 0, 0, 0}));
  const std::vector<Bytes> news = received(kMsgNewsRequest);
  ASSERT_EQ(news.size(), 1u);
  EXPECT_EQ(news[0], (Bytes{0x00, 0x30, 0x0B, 0x22, 0, 0}));
  // No map name was stored before this entry, so neither of the two map commands may go out.
  EXPECT_TRUE(commands(kCommandEnterMap).empty());
  EXPECT_TRUE(commands(kCommandSpectateMap).empty());
}

TEST_F(MapEnterTest, LaterEntriesAskNoContentsAndSendTheStoredMapNamesOnce) {
  connect();
  // Names stored before the entry are sent along with the arrival, each in a long command of its
  // own at the player's tile.
  game.set_enter_map("arena");
  game.set_spectate_map("colosseum2");
  MapEnterFields f;
  f.map_key = "town";
  deliver(map_enter_message(f));
  EXPECT_EQ(received(kMsgContentsRequest).size(), 1u);
  ASSERT_EQ(received(kMsgContentsRequest)[0].size(), 10u);
  // With no contents file in the temporary directory the request still goes out, reporting a size
  // of 0.
  EXPECT_EQ(get_u32(received(kMsgContentsRequest)[0].data() + 6), 0u) << "no local contents file";
  ASSERT_EQ(commands(kCommandEnterMap).size(), 1u);
  EXPECT_EQ(commands(kCommandEnterMap)[0], long_command(2933, 119, 217, 0, "arena"));
  ASSERT_EQ(commands(kCommandSpectateMap).size(), 1u);
  EXPECT_EQ(commands(kCommandSpectateMap)[0], long_command(2934, 119, 217, 0, "colosseum2"));
  // Sending a name empties its buffer, which is what keeps the next entry from sending it again.
  EXPECT_EQ(game.enter_map[0], '\0');
  EXPECT_EQ(game.spectate_map[0], '\0');

  // The second entry repeats only the arrival command. The contents and news requests and both
  // stored names stay at one message each.
  deliver(map_enter_message(f));
  EXPECT_EQ(received(kMsgContentsRequest).size(), 1u);
  EXPECT_EQ(received(kMsgNewsRequest).size(), 1u);
  EXPECT_EQ(commands(kCommandArrival).size(), 2u);
  EXPECT_EQ(commands(kCommandEnterMap).size(), 1u);
  EXPECT_EQ(commands(kCommandSpectateMap).size(), 1u);
}

TEST_F(MapEnterTest, EachEntryLoadsTheCharactersTrapBeltAndTellsTheServer) {
  connect();
  // One byte per slot, lowest byte first: 0x07000201 unpacks to slots 1, 2, 0 and 7.
  ConfigManager::get().set_trap_belt("Hero", 0x07000201);
  TrapState& traps = TrapState::instance();
  // The belt state is left as another character's, with waits running and a slot armed, so the
  // entry has to replace all of it.
  traps.belt_owner = "Someone";
  traps.ready_at = {9, 9, 9, 9};
  traps.armed_slot = 2;
  game.world_traps.push_back(WorldTrap{});
  MapEnterFields f;
  f.view_x = 100;
  f.view_y = 200;
  deliver(map_enter_message(f));
  EXPECT_TRUE(game.world_traps.empty());
  EXPECT_EQ(traps.belt_owner, "Hero");
  EXPECT_EQ(traps.slots, (std::array<std::uint8_t, 4>{1, 2, 0, 7}));
  EXPECT_EQ(traps.ready_at, (std::array<std::int32_t, 4>{}));
  EXPECT_EQ(traps.armed_slot, -1);
  const std::vector<Bytes> belt = commands(2722);
  ASSERT_EQ(belt.size(), 1u);
  // The belt goes out in 27 bytes with the packed value at offset 11. The last four bytes are zero
  // although the clock is not, so this command carries no time.
  ASSERT_EQ(belt[0].size(), 27u);
  EXPECT_EQ(get_u16(belt[0].data() + 6), 119);
  EXPECT_EQ(get_u16(belt[0].data() + 8), 217);
  EXPECT_EQ(get_u32(belt[0].data() + 11), 0x07000201u);
  EXPECT_EQ(get_u32(belt[0].data() + 23), 0u);
}

TEST_F(MapEnterTest, MapChangeTimeMovesOnlyWhenTheKeyChanges) {
  struct Step {
    const char* key;
    std::int64_t advance;
    std::uint32_t change_ms;  // expected after the step
  };
  // The clock starts at 1000.
  const Step steps[] = {
      {"town", 0, 0},        // the first map: no previous key
      {"town", 500, 0},      // a teleport within the map
      {"dungeon", 500, 2000},
      {"dungeon", 500, 2000},
      {"town", 500, 3000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    clock.advance(s.advance);
    MapEnterFields f;
    f.map_key = s.key;
    enter(map_enter_message(f));
    EXPECT_EQ(game.m_map_change_ms, s.change_ms);
  }
}

// A new map's players bring their own capes; the old map's go, the player's
// own (named by a carried item) stay.
TEST_F(MapEnterTest, MapChangeForgetsOtherPlayersCapesButKeepsTheOwn) {
  custom_cape_cache::clear();
  // A carried item with appearance key 42 is what marks cape 42 as the player's own; cape 7 has no
  // such item.
  record.inventory[3] = std::make_unique<CItem>();
  record.inventory[3]->appearance_key = 42;
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  MapEnterFields f;
  f.map_key = "town";
  // The first entry makes "town" the current map before the capes are stored, so that the next one
  // counts as a teleport within the map.
  enter(map_enter_message(f));
  for (std::uint64_t key : {7u, 42u}) custom_cape_cache::store(key, pixel, 1, 1, 50, 100, sizeof pixel);
  enter(map_enter_message(f));
  EXPECT_NE(custom_cape_cache::find(7), nullptr) << "a teleport within the map keeps them";
  f.map_key = "dungeon";
  enter(map_enter_message(f));
  EXPECT_EQ(custom_cape_cache::find(7), nullptr);
  EXPECT_NE(custom_cape_cache::find(42), nullptr);
  // The cache is global, so it is emptied again for the tests that follow.
  custom_cape_cache::clear();
}

// The title names the map; it starts again only when the shown name changes,
// not for a teleport within the map or another key of the same name.
TEST_F(MapEnterTest, LocationTitleStartsWhenTheShownNameChanges) {
  // Gives a second key the same shown name, to tell a change of key from a change of title.
  game.map_name_overrides["arefarm"] = "Vuzariv City";
  struct Step {
    const char* key;
    const char* title;
    std::uint32_t start_ms;  // expected after the step
  };
  // The clock starts at 1000 and moves 500 before every step.
  const Step steps[] = {
      {"vuzariv", "Vuzariv City", 1500},
      {"vuzariv", "Vuzariv City", 1500},
      {"arefarm", "Vuzariv City", 1500},
      {"zazuvi", "Zazuvi City", 3000},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    clock.advance(500);
    MapEnterFields f;
    f.map_key = s.key;
    enter(map_enter_message(f));
    EXPECT_EQ(game.location_title, s.title);
    EXPECT_EQ(game.location_title_start_ms, s.start_ms);
  }
}

TEST_F(MapEnterTest, EachEntryMovesTheMotionCounterOnAndRemembersItsBase) {
  game.motion_counter = 5;
  enter(map_enter_message({}));
  // Each entry adds 1024 to the counter: 5 becomes 1029, and 1040 becomes 2064. The base is set to
  // the new value, so numbers below it date from before the entry.
  EXPECT_EQ(game.motion_counter, 1029u);
  EXPECT_EQ(game.motion_counter_base, 1029u);
  game.motion_counter = 1040;
  enter(map_enter_message({}));
  EXPECT_EQ(game.motion_counter, 2064u);
  EXPECT_EQ(game.motion_counter_base, 2064u);
}

TEST_F(MapEnterTest, CommandsInFlightFromTheOldMapAreDroppedWithOneLogLine) {
  LogCapture log;
  // Two commands unanswered and the player not ready: carried over as it is, this state would
  // leave the player waiting on answers meant for the old map.
  record.commands.unanswered = 2;
  record.commands.command_ready = 0;
  record.commands.last_motion_command = 99;
  enter(map_enter_message({}));
  EXPECT_EQ(record.commands.unanswered, 0);
  EXPECT_EQ(record.commands.command_ready, 1);
  EXPECT_EQ(record.commands.last_motion_command, 0u);
  // The line names the count found before the reset, so that count has to be read before it is
  // cleared.
  EXPECT_EQ(log.count_in("network.log", "[MapEnter] command_count venia en 2 al entrar al mapa; reseteado"), 1u)
      << log.text();

  enter(map_enter_message({}));
  EXPECT_EQ(log.count_in("network.log", "[MapEnter] command_count"), 1u) << "nothing in flight the second time";
}

TEST_F(MapEnterTest, ShortMessageOnlyClearsTheOldMap) {
  connect();
  // 0xFFFFFC00 + 0x400 overflows 32 bits to 0, a value the counter skips.
  game.motion_counter = 0xFFFFFC00u;  // the next step wraps to 0, which becomes 1
  game.map_key = "oldmap";
  // From here on everything starts away from its reset value, so a check below can pass only if
  // the entry really changed it, or really left it alone.
  record.motion.state_word = 7;
  record.map_flag = 1;
  record.map_values = {1, 2, 3};
  record.object_id = 5;
  game.m_seconds_countdown = 12;
  game.m_guide_ping_kind = 2;
  game.pending_moves.push_back(PendingMove{});
  screen->pending_item_target = 1;
  screen->pending_item_slot = 4;
  screen->skill_in_use = 1;
  TravelManager::instance().travel_in_progress = true;
  game.world_traps.push_back(WorldTrap{});
  floating_damage_list().push_back(FloatingDamage{});
  chat_input_texts()[0] = "typed";
  MobFx::slot(0).smoke.push_back(MobSmokeParticle{});
  MobFx::slot(1).glows.push_back(MobSmokeParticle{});
  Bytes message = map_enter_message({});
  // Cut to 198 bytes, the message is too short to be read, but the resets come before its length
  // matters.
  message.resize(198);

  server.send_message(message);
  // The helper deliver would wait for an arrival command that never comes here, so the wait is for
  // the counter's step instead.
  ASSERT_TRUE(pump([&] { return game.motion_counter == 1u; }));
  for (int i = 0; i < 20; ++i) pump_once();

  EXPECT_EQ(game.motion_counter_base, 1u);
  EXPECT_EQ(map().resets, 1);
  EXPECT_EQ(record.motion.state_word, 256);
  EXPECT_EQ(record.map_flag, 0);
  EXPECT_EQ(record.map_values, (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(game.m_seconds_countdown, -1);
  EXPECT_EQ(game.m_guide_ping_kind, 0);
  EXPECT_TRUE(game.pending_moves.empty());
  EXPECT_EQ(screen->pending_item_target, 0);
  EXPECT_EQ(screen->pending_item_slot, -1);
  EXPECT_EQ(screen->skill_in_use, 0);
  EXPECT_FALSE(TravelManager::instance().travel_in_progress);
  EXPECT_TRUE(game.world_traps.empty());
  EXPECT_TRUE(MobFx::slot(0).smoke.empty());
  EXPECT_TRUE(MobFx::slot(1).glows.empty());

  // Nothing past the resets.
  EXPECT_EQ(record.object_id, 5);
  EXPECT_EQ(game.map_key, "oldmap");
  EXPECT_FALSE(game.map_entered);
  EXPECT_EQ(game.in_world, 0);
  // Floating damage numbers and typed chat text are not among the resets that a short message
  // triggers.
  EXPECT_EQ(floating_damage_list().size(), 1u);
  EXPECT_EQ(chat_input_texts()[0], "typed");
  // The old map is cleared on the client alone; the server is told nothing.
  EXPECT_TRUE(server.received().empty());
}

TEST_F(MapEnterTest, TimeOfDayWeatherAndLight) {
  struct Case {
    std::uint8_t time_of_day;
    std::uint8_t weather;
    int day_phase;
    bool weather_on;
    std::uint8_t seasonal;
    bool light_transition;
  };
  // Times of day 2 and 3 both give day phase 2. Any weather but 0 turns the weather on. In these
  // cases the seasonal flag needs time 3 with weather 4 or 5, and only weather 7 starts a light
  // transition.
  const Case cases[] = {
      {1, 0, 1, false, 0, false}, {2, 2, 2, true, 0, false}, {3, 5, 2, true, 1, false},
      {3, 2, 2, true, 0, false},  {1, 7, 1, true, 0, true},  {3, 4, 2, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time_of_day) + "/" + std::to_string(c.weather));
    // No case expects 9, so a seasonal value that the entry failed to write would be noticed.
    screen->seasonal = 9;
    WeatherFx::instance().festive = true;
    reset_light_focus_state();
    // Leaves a light focus active, as if the last map's front were still passing when the new map
    // is entered.
    set_light_focus(1, 10.0f, 10.0f, 18, 12, static_cast<std::uint32_t>(clock.now()));
    MapEnterFields f;
    f.time_of_day = c.time_of_day;
    f.weather = c.weather;
    enter(map_enter_message(f));
    const WeatherFx& weather = WeatherFx::instance();
    EXPECT_EQ(weather.day_phase(), c.day_phase);
    EXPECT_EQ(weather.weather_on(), c.weather_on);
    EXPECT_EQ(weather.kind(), c.weather);
    EXPECT_EQ(screen->seasonal, c.seasonal);
    // The festive flag is checked only for time 3, where it must follow the seasonal value, even
    // down to false from the true set above.
    if (c.time_of_day == 3) {
      EXPECT_EQ(weather.festive, c.seasonal != 0);
    }
    // The front of the last map ends without a banner; only a sandstorm map starts one.
    float x = 0, y = 0, radius = 0, fall = 0;
    EXPECT_FALSE(get_light_focus(x, y, radius, fall));
    // Neither start value is the expected one, so 0 and true prove that the call filled them in.
    std::uint32_t elapsed = 99;
    bool approaching = false;
    EXPECT_EQ(get_light_transition(static_cast<std::uint32_t>(clock.now()), elapsed, approaching),
              c.light_transition);
    if (c.light_transition) {
      EXPECT_EQ(elapsed, 0u);
      EXPECT_TRUE(approaching);
    }
  }
}

TEST_F(MapEnterTest, MapWithoutGuideMapSizesItsWindowAwayAndKeepsItsOpenState) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open);
    if (open) screen->dialogs()->enable_dialog(dialog_id::kGuideMap, 0, 0, 0, nullptr);
    else screen->dialogs()->disable_dialog(dialog_id::kGuideMap);
    MapEnterFields f;
    f.map_key = "nowhere";
    enter(map_enter_message(f));
    // The sizes below mean something only if the key really is unknown, so the test stops here
    // otherwise.
    ASSERT_LT(game.map_index, 0);
    EXPECT_EQ(guide_map().w, -1);
    EXPECT_EQ(guide_map().h, -1);
    // Hiding goes by size alone: the window keeps its open or closed state while measuring -1 by
    // -1.
    EXPECT_EQ(screen->dialogs()->is_enabled(dialog_id::kGuideMap), open);
  }
}

TEST_F(MapEnterTest, MapWithGuideMapOpensOrClosesItsWindowByTheSetting) {
  for (bool setting : {true, false}) {
    SCOPED_TRACE(setting);
    ConfigManager::get().interface.guideMapOpen = setting;
    // The window starts in the opposite state to the setting, so the entry itself has to open or
    // close it.
    if (setting) screen->dialogs()->disable_dialog(dialog_id::kGuideMap);
    else screen->dialogs()->enable_dialog(dialog_id::kGuideMap, 0, 0, 0, nullptr);
    MapEnterFields f;
    f.map_key = "vuzariv";
    enter(map_enter_message(f));
    EXPECT_EQ(game.map_index, 11);
    EXPECT_EQ(game.map_display_name, "Vuzariv City");
    // The known map also gives the window its real size, 128 by 128, in place of the -1 used where
    // there is no guide map.
    EXPECT_EQ(guide_map().w, 128);
    EXPECT_EQ(guide_map().h, 128);
    EXPECT_EQ(screen->dialogs()->is_enabled(dialog_id::kGuideMap), setting);
  }
}

TEST_F(MapEnterTest, SnowfallOnSnowyGroundRestartsTheMusicAsCarols) {
  // Another track is already playing, so the entry has to replace it and not merely start music
  // from silence.
  AudioManager::instance().play_music_track("maintm");
  screen->snow_ground = 1;
  MapEnterFields f;
  f.map_key = "vuzariv";
  f.location_key = "vuzariv";
  f.weather = 5;
  enter(map_enter_message(f));
  EXPECT_EQ(AudioManager::instance().music_track(), "carol");

  // With neither snow on the ground nor snowfall the music goes back to the track named by the
  // location key.
  screen->snow_ground = 0;
  f.weather = 0;
  enter(map_enter_message(f));
  EXPECT_EQ(AudioManager::instance().music_track(), "vuzariv");
}

TEST_F(MapEnterTest, KeysThatLeaveTheMapFolderOpenNoFileAndTheEntryGoesOn) {
  for (const char* key : {"../town", "map/town", "map\\town", "a..b"}) {
    SCOPED_TRACE(key);
    // A new map for each key, so an empty path means that this entry opened nothing, not that an
    // earlier pass left it so.
    game.map_data = std::make_unique<RecordingMap>();
    game.map_entered = false;
    LogCapture log;
    MapEnterFields f;
    f.map_key = key;
    enter(map_enter_message(f));
    EXPECT_EQ(map().map_file_path(), "") << "no file was opened";
    EXPECT_EQ(log.count_in("network.log", "[MapEnter] map key"), 1u);
    // The refused key costs only the map file: the entry completes, keeps the key exactly as
    // received and still sets the pivot, 100 - 21 = 79.
    EXPECT_TRUE(game.map_entered);
    EXPECT_EQ(game.map_key, key);
    EXPECT_EQ(map().pivot_x, 79);
  }
}

TEST_F(MapEnterTest, WorldEntryVeilTurnsThePlayerAndStartsItsSecondStageOnce) {
  // While the veil is up the player is turned to direction 4, whatever direction the message
  // gives.
  start_enter_game_veil(500, 0);
  MapEnterFields f;
  f.direction = 6;
  enter(map_enter_message(f));
  EXPECT_EQ(record.direction, 4);
  EXPECT_TRUE(enter_game_veil().second_stage);
  EXPECT_EQ(enter_game_veil().second_stage_ms, static_cast<std::uint32_t>(clock.now()));
  EXPECT_FLOAT_EQ(map3d::view_state().zoom, 1.9f);  // zooms in from there

  const std::uint32_t stamped = enter_game_veil().second_stage_ms;
  // The clock moves on so that a second stamp would differ from the first.
  clock.advance(100);
  enter(map_enter_message(f));
  EXPECT_EQ(enter_game_veil().second_stage_ms, stamped) << "stamped once per transition";

  // With the veil gone the direction in the message counts again.
  enter_game_veil() = EnterGameVeil{};
  enter(map_enter_message(f));
  EXPECT_EQ(record.direction, 6);
}

TEST_F(MapEnterTest, CameraFollowsTheLogicalScreenSize) {
  qm::shared::render::get_screen_layout().logical_width = 1000;   // 1000 / 64 = 15
  // 30 - 53 is -23, and integer division by 64 truncates that toward zero, so the camera takes no
  // rows off the player's position. Rounding down would give -1 and shift it by 32.
  qm::shared::render::get_screen_layout().logical_height = 30;    // (30 - 53) / 64 rounds to 0
  MapEnterFields f;
  // A negative corner checks that the view position is read as signed: -30 + 19 = -11 and -20 + 17
  // = -3.
  f.view_x = -30;  // player x -11
  f.view_y = -20;  // player y -3
  enter(map_enter_message(f));
  EXPECT_EQ(game.camera.x, 32 * (-11 - 15) - 16);
  EXPECT_EQ(game.camera.y, 32 * (-3 - 0) - 48);
}

TEST_F(MapEnterTest, ViewBlockPlacesThePlayerWhenByte180IsSet) {
  MapEnterFields f;
  f.view_places_player = 1;
  enter(map_enter_message(f));
  // With the flag set the entry does not place the player itself but leaves that to the view
  // block. The block here brings no object, so nothing is placed at all.
  EXPECT_TRUE(map().updates.empty());
}

// The wait overlay ends once both the map and the static data are there, in either order.
class WaitOverlayTest : public MapEnterTest {
 protected:
  // Puts up an overlay screen of mode 12, so a test can watch for the moment the game takes it
  // down.
  void put_overlay() {
    auto log = std::make_shared<RecordingScreen::Log>();
    GameModeManager::instance().set_overlay(std::make_unique<RecordingScreen>(&game, log, 12));
  }
  // Feeds one complete message for each of the five tables, with a single record apiece, straight
  // to the handler. The id passed along is read from the message's own first four bytes.
  void complete_static_data() {
    const std::vector<Bytes> tables = {table_message(kMsgItemTable, {item_record(5, "Sword")}, 1),
                                       table_message(kMsgMagicTable, {spell_record(1, "Fire")}, 1),
                                       table_message(kMsgSkillTable, {skill_record(2, "Mining")}, 1),
                                       table_message(kMsgNpcTable, {npc_record(1, 10, "Slime", 0)}, 1),
                                       table_message(kMsgMapNameTable, {map_name_record("town", "Old Town")}, 1)};
    for (const Bytes& t : tables) game.on_static_data_message(get_u32(t.data()), t.data(), t.size());
  }
  // The manager holds no overlay once the wait has ended, so a null pointer means it is gone.
  bool overlay_up() const { return GameModeManager::instance().overlay() != nullptr; }
};

TEST_F(WaitOverlayTest, MapEnterFirstKeepsTheOverlayUntilTheStaticDataCompletes) {
  put_overlay();
  enter(map_enter_message({}));
  EXPECT_TRUE(game.map_entered);
  // Entering the map is only half of the condition; without the tables the overlay has to stay.
  EXPECT_TRUE(overlay_up());
  complete_static_data();
  // Stops here if the tables did not complete, since the overlay check would then fail for the
  // wrong reason.
  ASSERT_TRUE(game.static_data_complete);
  EXPECT_FALSE(overlay_up());
}

TEST_F(WaitOverlayTest, StaticDataFirstEndsTheOverlayAtMapEnter) {
  put_overlay();
  complete_static_data();
  ASSERT_TRUE(game.static_data_complete);
  // The opposite order: with all tables in but no map yet the overlay is still up, and the map
  // enter message is what removes it.
  EXPECT_TRUE(overlay_up());
  enter(map_enter_message({}));
  EXPECT_FALSE(overlay_up());
}

}  // namespace

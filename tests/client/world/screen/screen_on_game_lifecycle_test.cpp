// The game screen's construction, the event file, entering and leaving the world.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/server_time_sync.h"
#include "client/effects/engine/effect_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_entry_trace.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/net_scripted_server.h"
#include "tests/client/game_server_link.h"
#include "client/windows/tutorial/navi.h"
#include "tests/support/temp_dir.h"
#include "tests/support/chat_lines.h"

namespace {

// The observer is a plain function with no fixture to write to, so the steps go to this shared
// list. It outlives a single test, which is why the fixture empties it at each start.
std::vector<std::string>& trace_log() {
  static std::vector<std::string> log;
  return log;
}

void record_step(const char* step) { trace_log().emplace_back(step); }

// A game in a scratch working folder with a fixed clock; the record of the
// local player starts absent.
class ScreenLifecycle : public ::testing::Test {
 protected:
  // The clock reads the fixture's own field, so a test moves time by assigning to now. The slot of
  // the player record is shared between tests and has to be emptied here, or a first entry would
  // find an earlier test's record.
  ScreenLifecycle() {
    qm::shared::set_time_ms_source([this] { return now; });
    player_record_slot().reset();
    trace_log().clear();
  }
  // The game's plain pointer is cleared before the slot frees the record it may point to. The
  // clock source goes too, because it holds this fixture's address and would otherwise read a
  // destroyed object.
  ~ScreenLifecycle() override {
    screen_entry_trace::set_observer(nullptr);
    game.player = nullptr;
    player_record_slot().reset();
    qm::shared::set_time_ms_source(nullptr);
  }

  // Opening the stream truncates the file, so a second call replaces the earlier bytes and a table
  // of cases can reuse the same folder.
  void write_event_file(const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(folder.path() / "save");
    std::ofstream out(folder.path() / kEventSessionsFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  // This must follow the folder, whose path it takes. Members are destroyed in reverse order, so
  // the working directory is given back before the folder goes.
  qm::test::ScopedWorkingDir in_folder{folder.path()};
  std::int64_t now = 70000;
  qm::test::TestGame game;
};

TEST_F(ScreenLifecycle, ConstructionGivesTheDefaults) {
  Screen_OnGame screen(&game);
  EXPECT_STREQ(screen.get_name(), "Screen_OnGame");
  EXPECT_EQ(screen.get_mode(), 4);
  EXPECT_TRUE(screen.blocks_input());
  // Id 0 with a null reply has to be turned down as well, without needing any bytes to look at.
  EXPECT_FALSE(screen.on_login_response(0, nullptr));
  const std::uint8_t reply[6] = {};
  EXPECT_FALSE(screen.on_login_response(0x0F14, reply)) << "login replies are not for this screen";

  EXPECT_EQ(screen.happy_hour_id, 0);
  EXPECT_EQ(screen.drop_boost_id, 0);
  EXPECT_FLOAT_EQ(screen.event_banner_seconds, 6.0f);
  for (const FlyoverSlot& slot : screen.flyovers) {
    EXPECT_FLOAT_EQ(slot.scale, 2.5f);
    EXPECT_FLOAT_EQ(slot.param, 0.4f);
    EXPECT_EQ(slot.creature_type, 73);
    EXPECT_EQ(slot.direction, 4);
    EXPECT_EQ(slot.min_interval_ms, 35000);
    EXPECT_EQ(slot.max_interval_ms, 50000);
    EXPECT_EQ(slot.active, 0);
  }
  EXPECT_EQ(screen.news_closed, 1);
  EXPECT_EQ(screen.invasion_target, -1);
  EXPECT_EQ(screen.team_table_shown, 1);
  EXPECT_EQ(screen.kill_table_shown, 1);
  EXPECT_EQ(screen.pointing_action, -1);
  EXPECT_EQ(screen.skill_state, -1);
  EXPECT_EQ(screen.logout_countdown, -1);
  EXPECT_EQ(screen.selected_quest, -1);
  EXPECT_EQ(screen.marker_tile[0], -1);
  EXPECT_EQ(screen.marker_tile[1], -1);
  for (std::int32_t counter : screen.derozuraz_counters) EXPECT_EQ(counter, -1);
  EXPECT_EQ(screen.party_pings_enabled, 1);
  EXPECT_EQ(screen.party_ping_mode, 1);
  EXPECT_EQ(screen.party_hp_bars, 1);
  EXPECT_EQ(screen.hud_toggle_a, 1);
  for (const auto& pair : screen.news_appearance) {
    EXPECT_EQ(pair.first, 0);
    EXPECT_EQ(pair.second, -1);
  }
  for (const auto& list : screen.text_lines) EXPECT_TRUE(list.empty());
  EXPECT_EQ(screen.quest_count, 0);
  EXPECT_EQ(screen.map_marker_count, 0);

  // Windows and the notification receiver come with the entry, not before.
  EXPECT_EQ(screen.dialogs(), nullptr);
  EXPECT_EQ(screen.notify_host(), nullptr);
  // The back links are complete from construction on, unlike the windows and the receiver, which
  // wait for the entry.
  for (const ScreenBackLink& link : screen.back_links) {
    EXPECT_EQ(link.game, &game);
    EXPECT_EQ(link.screen, &screen);
  }
}

// Each pair is written through one name and read through the other, so the test fails if the two
// ever become separate fields with values that drift apart.
TEST_F(ScreenLifecycle, EarlierNamesShareTheMembersStorage) {
  Screen_OnGame screen(&game);
  screen.observer_mode = 1;
  EXPECT_EQ(screen.spectator_mode, 1);
  screen.item_in_use = 1;
  EXPECT_EQ(screen.item_use_pending, 1);
  screen.skill_in_use = 1;
  EXPECT_EQ(screen.using_skill, 1);
  screen.logout_countdown_ref_ms = 1234;
  EXPECT_EQ(screen.logout_tick_ms, 1234u);
  // The older names count from one and the array from zero, so number 3 is index 2.
  screen.notify_game_3 = &game;
  EXPECT_EQ(screen.notify_games[2], &game);
}

TEST_F(ScreenLifecycle, EventFileOfAnyLengthFillsWhatItHolds) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int32_t happy_hour;
    std::int32_t drop_boost;
  };
  // Values are stored low byte first and signed: 07 01 00 00 is 0x0107 = 263, and FE FF FF FF is
  // -2. In the longest row the third value is ignored.
  const std::vector<Case> cases = {
      {"empty file", {}, 0, 0},
      {"4 bytes", {0x07, 0x01, 0x00, 0x00}, 263, 0},
      // A partial second value keeps the bytes it has; the missing ones stay zero.
      {"6 bytes", {0x07, 0x01, 0x00, 0x00, 0x02, 0x01}, 263, 0x0102},
      {"8 bytes", {0x07, 0x01, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}, 263, -2},
      {"longer file", {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_event_file(c.bytes);
    // The file is read during construction, so each row needs a new screen, and no entry is run.
    Screen_OnGame screen(&game);
    EXPECT_EQ(screen.happy_hour_id, c.happy_hour);
    EXPECT_EQ(screen.drop_boost_id, c.drop_boost);
  }
}

TEST_F(ScreenLifecycle, MissingEventFileLeavesZeros) {
  Screen_OnGame screen(&game);
  EXPECT_EQ(screen.happy_hour_id, 0);
  EXPECT_EQ(screen.drop_boost_id, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "save")) << "reading creates nothing";
}

TEST_F(ScreenLifecycle, EntryRunsItsStepsInOrder) {
  // The observer is set before the entry, as the first step is reported at once. The comparison is
  // exact: a step that is added, dropped or moved fails the test.
  screen_entry_trace::set_observer(record_step);
  Screen_OnGame screen(&game);
  screen.on_initialize();
  // The record is made early and gets its identity later, and the windows exist before the
  // notification receiver. With the socket last, all of these are in place before the connection
  // is opened.
  const std::vector<std::string> expected = {
      "entry_time",     "player_record",        "game_stay_state", "forget_last_click",
      "effects_and_texts", "chat",              "selection_and_travel", "auction_house", "screen_members",
      "player_identity", "dialogs",             "notify_host",     "hotkeys",
      "notify_games",
      "clocks",         "music",                "socket"};
  EXPECT_EQ(trace_log(), expected);
}

TEST_F(ScreenLifecycle, EntryResetsTheStayAndBuildsWindowsForTheNewRecord) {
  // Name and level are put on the game, not on a player: the entry makes a new record and fills it
  // from here.
  game.m_character_name = "Wanderer";
  game.character_level = 42;
  game.m_last_recv_id = 0x0FA314DB;
  game.m_last_recv_size = 99;
  game.m_last_recv_ms = 12;
  game.config_request_state.fill(2);
  game.effects = std::make_unique<EffectManager>(&game);
  // One live effect is placed so that the clearing can be seen. The check below walks all slots
  // and so doesn't depend on which one it took.
  game.effects->add_effect(1, 2, 3, 4, 5, 0, 0, 0);
  TravelManager::instance().travel_in_progress = true;
  TravelManager::instance().state = 3;
  TravelManager::instance().destination_count = 2;
  TravelManager::instance().target_x = 40;
  ChatManager::instance().add_line("old line", 0, nullptr, 0, {}, 0);
  ChatManager::instance().add_whisper_name("Ann");

  Screen_OnGame screen(&game);
  // The screen is dirtied after its construction, since the constructor sets the defaults itself.
  // What reads as default below has therefore been reset by the entry.
  screen.pointing_mode = 1;
  screen.pointing_action = 105;
  screen.using_skill = 1;
  screen.item_use_pending = 1;
  screen.slate_active = 1;
  screen.illusion_active = 3;
  screen.pulse = 150;
  screen.skill_state = 7;
  screen.text_lines[1].push_back("line");
  screen.logout_countdown = 4;
  screen.quest_count = 3;
  screen.selected_quest = 2;
  screen.spectator_mode = 1;
  screen.spectator_shift_pending = 1;
  // An index this far into the array catches a reset that clears just the front of it.
  screen.event_marks[299] = {5, 6};
  screen.marker_tile = {10, 11};
  screen.derozuraz_counters = {1, 2, 3, 4};
  screen.majestic_points = 9;
  screen.top_notice_seconds = 2;
  screen.last_chat_ms = 55;
  // The clock moves between construction and entry, so a time of 81234 below can come from the
  // entry alone.
  now = 81234;

  screen.on_initialize();

  ASSERT_NE(game.player, nullptr);
  // The slot owns the record, and the game's pointer is a second, plain reference to the same
  // object.
  EXPECT_EQ(game.player, player_record_slot().get());
  EXPECT_EQ(game.player->name, "Wanderer");
  EXPECT_EQ(game.player->level, 42);
  EXPECT_EQ(game.game_entered_ms, 81234u);
  EXPECT_EQ(game.m_last_recv_id, 0u);
  EXPECT_EQ(game.m_last_recv_size, 0u);
  EXPECT_EQ(game.m_last_recv_ms, 0u);
  for (std::uint8_t flag : game.config_request_state) EXPECT_EQ(flag, 0);
  EXPECT_FALSE(is_server_time_synced());
  for (int i = 0; i < EffectManager::kSlots; ++i) EXPECT_EQ(game.effects->slot(i), nullptr);
  EXPECT_FALSE(TravelManager::instance().travel_in_progress);
  EXPECT_EQ(TravelManager::instance().state, 0);
  EXPECT_EQ(TravelManager::instance().destination_count, 0);
  // The empty value here is -1 and not 0, unlike the state and the count beside it.
  EXPECT_EQ(TravelManager::instance().target_x, -1);
  // The chat lines are the character's and stay; the recent whisper names go.
  EXPECT_EQ(qm::test::chat_texts(), std::vector<std::string>{"old line"});
  EXPECT_EQ(ChatManager::instance().whisper_name(0), nullptr);

  EXPECT_EQ(screen.pointing_mode, 0);
  EXPECT_EQ(screen.pointing_action, -1);
  EXPECT_EQ(screen.using_skill, 0);
  EXPECT_EQ(screen.item_use_pending, 0);
  EXPECT_EQ(screen.slate_active, 0);
  EXPECT_EQ(screen.illusion_active, 0);
  EXPECT_EQ(screen.pulse, 0);
  EXPECT_EQ(screen.skill_state, -1);
  EXPECT_EQ(screen.entered_ms, 81234);
  EXPECT_TRUE(screen.text_lines[1].empty());
  EXPECT_EQ(screen.logout_countdown, -1);
  EXPECT_EQ(screen.quest_count, 0);
  EXPECT_EQ(screen.selected_quest, -1);
  EXPECT_EQ(screen.spectator_mode, 0);
  EXPECT_EQ(screen.spectator_shift_pending, 0);
  EXPECT_EQ(screen.event_marks[299].kind, 0);
  EXPECT_EQ(screen.event_marks[299].value, 0);
  EXPECT_EQ(screen.marker_tile[0], -1);
  EXPECT_EQ(screen.marker_tile[1], -1);
  for (std::int32_t counter : screen.derozuraz_counters) EXPECT_EQ(counter, -1);
  EXPECT_EQ(screen.majestic_points, 0);
  EXPECT_EQ(screen.top_notice_seconds, 0);
  EXPECT_EQ(screen.now_ms, 81234);
  EXPECT_EQ(screen.last_chat_ms, 0);

  ASSERT_NE(screen.dialogs(), nullptr);
  EXPECT_TRUE(screen.dialogs()->is_enabled(dialog_id::kStatusOverlay));
  EXPECT_TRUE(screen.dialogs()->is_enabled(dialog_id::kHudPanel));
  EXPECT_TRUE(screen.dialogs()->is_enabled(dialog_id::kChatHistory));
  ASSERT_NE(screen.notify_host(), nullptr);
  EXPECT_EQ(screen.notify_host()->game, &game);
  for (CGame* handler : screen.notify_games) EXPECT_EQ(handler, &game);
  EXPECT_NE(game.m_game_socket, nullptr);
  screen.on_uninitialize();
}

TEST_F(ScreenLifecycle, ReentryKeepsTheDrawingBlockAndReplacesTheRecord) {
  Screen_OnGame first(&game);
  first.on_initialize();
  CPlayer* old_record = game.player;
  ASSERT_NE(old_record, nullptr);
  // Neighbouring bytes differ, so a shifted or partial copy would show, and the first ones differ
  // from the zero block that a fresh record has.
  for (std::size_t i = 0; i < old_record->drawing.size(); ++i) {
    old_record->drawing[i] = static_cast<std::uint8_t>(i + 1);
  }
  // This marks the rest of the record: a copy of the whole object would bring the 77 along.
  old_record->hp = 77;
  // This is a copy of the bytes, taken while the old record lives. The second entry replaces that
  // record, after which old_record must not be read.
  const auto kept = old_record->drawing;
  first.on_uninitialize();
  EXPECT_EQ(player_record_slot().get(), old_record) << "the record outlives the exit";

  Screen_OnGame second(&game);
  second.on_initialize();
  ASSERT_NE(game.player, nullptr);
  EXPECT_EQ(game.player, player_record_slot().get());
  EXPECT_EQ(game.player->drawing, kept);
  EXPECT_EQ(game.player->hp, 0) << "only the drawing block is carried over";
  second.on_uninitialize();
}

// The fixture emptied the slot, so there is no earlier record to carry a drawing block over from.
TEST_F(ScreenLifecycle, FirstEntryStartsFromAZeroDrawingBlock) {
  Screen_OnGame screen(&game);
  screen.on_initialize();
  ASSERT_NE(game.player, nullptr);
  for (std::uint8_t byte : game.player->drawing) EXPECT_EQ(byte, 0);
  screen.on_uninitialize();
}

TEST_F(ScreenLifecycle, ExitReleasesWindowsAndTheNotificationReceiverInOrder) {
  Screen_OnGame screen(&game);
  screen.on_initialize();
  CPlayer* record = game.player;
  // The observer is set after the entry, so the list holds the steps of the exit alone.
  screen_entry_trace::set_observer(record_step);
  screen.on_uninitialize();
  // Input ends before the windows go, because the typed box may be bound to a text inside one of
  // them. The receiver is released before the windows, the reverse of the order in which the entry
  // built them.
  const std::vector<std::string> expected = {"end_input", "stop_music", "notify_host", "dialogs",
                                             "item_holds", "player",    "death_replay"};
  EXPECT_EQ(trace_log(), expected);
  EXPECT_EQ(screen.dialogs(), nullptr);
  EXPECT_EQ(screen.notify_host(), nullptr);
  // Leaving clears the game's pointer but not the slot: the record has to survive so that the next
  // entry can take its drawing block.
  EXPECT_EQ(game.player, nullptr);
  EXPECT_EQ(player_record_slot().get(), record);
}

// Binds the typed box to its own text when it opens.
class TypingWindow : public DialogBox_Placeholder {
 public:
  explicit TypingWindow(int id) : DialogBox_Placeholder(id, nullptr) {}
  // Opening the window makes the box active and points it at the window's own string, so the box
  // must let go before the window is destroyed.
  bool on_enable(int, std::int64_t, int, const char*) override {
    text_input_manager::instance().start_input(0, 0, 20, text);
    return true;
  }
  std::string text;
};

TEST_F(ScreenLifecycle, TheTypedBoxLetsGoOfAWindowWhenTheScreenGoesWithoutItsExit) {
  // The mode manager's reset destroys the screen without on_uninitialize.
  auto screen = std::make_unique<Screen_OnGame>(&game);
  screen->on_initialize();
  // Registering has to wait for the entry, which creates the window manager. The manager then owns
  // the window and takes it down with itself.
  screen->dialogs()->register_dialog(std::make_unique<TypingWindow>(15));
  screen->dialogs()->enable_dialog(15, 0, 0, 0, nullptr);
  const text_input_manager& box = text_input_manager::instance();
  // Without this check the test could pass with a box that was never opened.
  ASSERT_TRUE(box.active);
  // Destroying the screen is the only chance to end the input here, since the exit step that
  // normally does it is never run.
  screen.reset();
  EXPECT_FALSE(box.active);
  EXPECT_EQ(box.bound_text, nullptr) << "still bound to the text of a window that is gone";
}

// Both entry and exit have to cope with a null game. The windows and the player record are built
// all the same, as neither needs one.
TEST_F(ScreenLifecycle, EntryWithoutAGameBuildsWindowsButNoSocket) {
  Screen_OnGame screen(nullptr);
  screen.on_initialize();
  EXPECT_NE(screen.dialogs(), nullptr);
  EXPECT_NE(player_record_slot(), nullptr);
  screen.on_uninitialize();
}

TEST_F(ScreenLifecycle, EntryConnectsTheGameSocketToTheScriptedServer) {
  qm::test::NetScriptedServer server;
  // Address and port must be set before the entry, because the entry itself opens the connection.
  game.m_game_server_address = "127.0.0.1";
  game.m_game_server_port = server.port();
  Screen_OnGame screen(&game);
  screen.on_initialize();
  ASSERT_NE(game.m_game_socket, nullptr);
  EXPECT_EQ(game.m_game_socket->max_message_size(), qm::shared::net::kMaxMessageSize);
  EXPECT_EQ(qm::shared::net::kMaxMessageSize, 60000u);
  bool connected = false;
  // Both ends run on this one thread, so they take turns: the game polls, then the server pumps.
  // The loop ends once a first message has arrived, and the limit of 4000 rounds turns a lost
  // connection into a failure instead of a hang.
  for (int i = 0; i < 4000 && !connected; ++i) {
    game.poll_game_socket();
    server.pump(1);
    connected = server.has_peer() && !server.received().empty();
  }
  EXPECT_TRUE(server.has_peer());
  EXPECT_TRUE(connected) << "the entry request follows the connection";
  screen.on_uninitialize();
}

}  // namespace

namespace {

// A common command as any window or timer of the game builds it.
std::vector<std::uint8_t> some_common_command() {
  // The buffer has the full size of a common command and starts at zero, so bytes that the builder
  // doesn't write have a fixed value.
  std::vector<std::uint8_t> bytes(qm::shared::net::kCommonCommandSize, 0);
  make_common_command(bytes.data(), qm::client::navi::kCmdProgress, 10, 11, 0);
  return bytes;
}

TEST_F(ScreenLifecycle, LeavingTheWorldLeavesNoCommandPromptOrTimerForTheNextStay) {
  Screen_OnGame screen(&game);
  screen.on_initialize();
  // What a stay leaves running: a queued command, the server's prompts, the
  // countdowns, an idle notice out, and the guide in the middle of a step.
  game.m_queued_command.pending = 1;
  game.m_queued_command.time_ms = 900;
  game.m_queued_command.values[2] = 7;
  game.m_queued_command.text = "cast";
  game.revive_prompt = 1;
  game.arena_respawn_prompt = 1;
  game.arena_continue_prompt = 1;
  game.oathmere_menu_open = 1;
  game.start_restart_countdown(69000);
  game.m_seconds_countdown = 8;
  game.idle_notice_sent = 1;
  game.idle_ref_x = 300;
  // 0 is a countdown that has run down, not an absent one. The exit has to write -1, which a plain
  // zeroing of the state would get wrong.
  screen.logout_countdown = 0;
  qm::client::navi::NaviState& guide = qm::client::navi::state();
  guide.progress_known = true;
  guide.finished = false;
  guide.current_index = 2;
  guide.entered_index = 2;
  guide.step_start_ms = 100;
  guide.note_text = "Talk to the smith";
  // Index 0 is a value in use here and -1 means none, so this too shows whether the reset picks
  // the right empty value.
  guide.city_map_index = 0;
  guide.drag_dx = 14;
  game.add_event_message("Logging out...0", 10, true);

  screen.on_uninitialize();

  EXPECT_EQ(game.m_queued_command.pending, 0);
  EXPECT_EQ(game.m_queued_command.time_ms, 0u);
  EXPECT_EQ(game.m_queued_command.values[2], 0);
  EXPECT_TRUE(game.m_queued_command.text.empty());
  EXPECT_EQ(game.revive_prompt, 0);
  EXPECT_EQ(game.arena_respawn_prompt, 0);
  EXPECT_EQ(game.arena_continue_prompt, 0);
  EXPECT_EQ(game.oathmere_menu_open, 0);
  EXPECT_EQ(game.restart_countdown, -1);
  EXPECT_EQ(game.m_seconds_countdown, -1);
  EXPECT_EQ(game.idle_notice_sent, 0);
  EXPECT_EQ(screen.logout_countdown, -1);
  EXPECT_FALSE(guide.progress_known) << "the guide must wait for the next stay's progress";
  EXPECT_EQ(guide.current_index, 0);
  EXPECT_EQ(guide.entered_index, -1);
  EXPECT_EQ(guide.step_start_ms, 0u);
  EXPECT_TRUE(guide.note_text.empty());
  EXPECT_EQ(guide.city_map_index, -1);
  EXPECT_EQ(guide.drag_dx, 14) << "the bubble keeps the place the player dragged it to";
  EXPECT_FALSE(qm::client::navi::is_running());
  // Both lists are searched, so the test needn't know which of them took the logout line. Entries
  // may remain as long as their text is empty.
  for (const EventLineList* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
    for (const EventLine& line : *list) EXPECT_TRUE(line.text.empty()) << line.text;
  }
}

TEST_F(ScreenLifecycle, ANewStaysConnectionOpensWithTheGameEntryAndNothingBeforeIt) {
  qm::test::LogCapture log;
  // The first stay, left as Alt+F4 leaves it: the socket goes, then the screen.
  {
    // The inner scope ends the first screen completely before the second is built, so the two
    // stays share just the game and the shared state.
    Screen_OnGame first(&game);
    first.on_initialize();
    // The socket is gone before the exit runs, so the exit must manage without one.
    game.m_game_socket.reset();
    first.on_uninitialize();
  }
  qm::test::NetScriptedServer server;
  game.m_game_server_address = "127.0.0.1";
  game.m_game_server_port = server.port();

  Screen_OnGame second(&game);
  second.on_initialize();
  ASSERT_NE(game.m_game_socket, nullptr);
  // Senders that act while the connection still opens: a command through
  // the send path, and the object request straight onto the socket.
  const std::vector<std::uint8_t> command = some_common_command();
  // The result is false although nothing broke: a message held back is reported as not sent, and
  // the socket has to stay open for the entry request that is still to come.
  EXPECT_FALSE(game.send_message(command.data(), command.size())) << "held back, not sent";
  game.request_object(12);
  ASSERT_NE(game.m_game_socket, nullptr) << "holding a message back is no loss";

  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return !server.received().empty(); }));
  // Twenty further rounds give a message that was wrongly queued time to arrive; without them the
  // count of one below could pass too early.
  for (int i = 0; i < 20; ++i) qm::test::pump_game_once(game, server);
  const auto& received = server.received();
  ASSERT_FALSE(received.empty());
  // Reading the id takes four bytes, so the length is checked first, and the test stops here if
  // the message is shorter.
  ASSERT_GE(received[0].size(), 4u);
  EXPECT_EQ(qm::shared::net::get_u32(received[0].data()), qm::shared::net::kMsgGameEntry);
  EXPECT_EQ(received.size(), 1u) << "what came before the entry is dropped, not sent after it";
  // The two senders take different ways to the socket, so each must leave its own line in the log,
  // and exactly once.
  EXPECT_EQ(log.count("[NET] held back 0x0FA314DC type 2772"), 1u) << log.text();
  EXPECT_EQ(log.count("[NET] held back 0x0DF40000"), 1u) << log.text();

  // Once the entry is out, the connection carries everything again.
  EXPECT_TRUE(game.send_message(command.data(), command.size()));
  // The same bytes that were refused before now go through. Waiting for two messages matters
  // because the entry request already fills index 0, and the command is read from index 1.
  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return server.received().size() >= 2; }));
  EXPECT_EQ(qm::shared::net::get_u32(server.received()[1].data()), qm::shared::net::kMsgCommonCommand);
  second.on_uninitialize();
}

}  // namespace

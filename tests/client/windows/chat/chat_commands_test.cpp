// Lines typed on the chat line that the client runs itself, through the
// game's own start-up and its submit path: what is consumed, what the player
// is told and what still reaches the server.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/core/player_flags.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/net/messages.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/windows/chat/chat_command_texts.h"
#include "client/windows/boss/boss_cinematic.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/social/dialog_box_patch_notes.h"
#include "client/windows/talents/talent_tree_requests.h"
#include "client/windows/tutorial/navi.h"
#include "platform/audio.h"
#include "tests/client/world/chat/chat_test_support.h"
#include "tests/support/recording_backend.h"
#include "tests/support/temp_dir.h"

namespace {

namespace text = chat_command_text;

// Each test runs a whole game, started in SetUp, with the server side of ChatNetTest behind it.
// Cave darkness and the portal preview are set through calls that outlive a test, so both are put
// back before and after every test, whatever the previous one left.
class ChatCommands : public qm::test::ChatNetTest {
 protected:
  // Runs once before the first test of the suite, so the null output is in place before any
  // initialize() call.
  static void SetUpTestSuite() { platform::audio::use_null_output(); }
  void SetUp() override {
    game.set_window(&window);
    // Start-up must come first, because it is what registers the game with the command registry.
    // If it fails, the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(game.initialize());
    ChatNetTest::SetUp();
    set_cave_darkness_off(false);
    game.place_portal_preview(0);
  }
  void TearDown() override {
    // "/cine" starts a cut-scene that no frame here ends.
    skip_boss_cinematic();
    set_cave_darkness_off(false);
    game.place_portal_preview(0);
    ChatNetTest::TearDown();
  }
  void gm(bool on) { player.is_game_master = on ? 1 : 0; }
  // The newest notice of the list the commands post to; empty when none.
  static std::string last_notice() { return EventMessageLog::instance().second().newest().text; }
  // Submits the line and reports whether a chat message left for the server.
  bool reaches_server(const std::string& line) {
    // Cleared for each line, since sent_texts() would otherwise still hold the chat text of an
    // earlier line and report it as this one's.
    server.clear_received();
    game.submit_chat_line(line.c_str());
    return !sent_texts().empty();
  }

  qm::test::SettingsHome home;
  // Start-up writes its logs and caches where it runs.
  qm::test::TempDir folder;
  // Members are built in the order written and destroyed in reverse: the folder must exist before
  // it becomes the working directory, and it is removed only after cwd has been destroyed.
  qm::test::ScopedWorkingDir cwd{folder.path()};
  qm::test::RecordingWindow window{std::make_shared<qm::test::CallRecord>()};
};

TEST_F(ChatCommands, StartUpRegistersTheGame) {
  EXPECT_TRUE(ChatCommandRegistry::instance().initialised());
  EXPECT_EQ(ChatCommandRegistry::instance().game(), &game);
}

TEST_F(ChatCommands, LinesAndWhatTheyDo) {
  struct Case {
    const char* line;
    bool game_master;
    bool to_server;
    const char* notice;  // null: nothing posted
  };
  // The rows pin how a line is split. A command needs its slash, its exact case and a space or tab
  // after the word, so "/navix" and "/NAVI map" go to the server as chat. Arguments are looser:
  // "/fxhd loadx" counts as load, and "/fxhd 7" falls back to the shown count. A bare "/navi" from
  // an ordinary player is the mixed case, as it posts the usage and still reaches the server,
  // while from a game master it goes out with no notice.
  const std::vector<Case> cases = {
      {"/navix", false, true, nullptr},
      {"/NAVI map", false, true, nullptr},
      {"navi map", false, true, nullptr},
      {"/navi", false, true, text::kNaviUsage},
      {"/navi where", false, true, text::kNaviUsage},
      {"/navi", true, true, nullptr},
      {"/navi map", false, false, text::kNaviNoGuide},
      {"/navi map please", true, false, text::kNaviNoGuide},
      {"/navi\tmap", false, false, text::kNaviNoGuide},
      {"/navi mapx", false, true, text::kNaviUsage},
      {"/luz", false, false, text::kGmOnly},
      {"/cine Grimlord", false, false, text::kGmOnly},
      {"/fxhd", false, false, text::kGmOnly},
      {"/portalfx 1", false, false, text::kGmOnly},
      {"/cine Grimlord", true, false, text::kUnknownBoss},
      {"/cine", true, false, nullptr},
      {"/fxhd", true, false, "HD spells shown: 0"},
      {"/fxhd loadx", true, false, "HD spells loading: 0"},
      {"/fxhd 7", true, false, "HD spells shown: 0"},
      {"/fxhd\t\tload", true, false, "HD spells loading: 0"},
      {"/portalfx 3", true, false, text::kPortalUsage},
      {"/portalfx", true, false, text::kPortalUsage},
      {"/portalfx 99999999999999999999", true, false, text::kPortalUsage},
      {"/portalfx 0", true, false, text::kPortalRemoved},
      {"/mountdump", false, false, nullptr},
      {"/perf", false, false, nullptr},
      {"/patchnotes", false, false, nullptr},
      {"/who", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Rows with a null notice expect an empty log, so the notice of the row before must be gone.
    EventMessageLog::instance().clear();
    gm(c.game_master);
    EXPECT_EQ(reaches_server(c.line), c.to_server);
    EXPECT_EQ(last_notice(), c.notice == nullptr ? "" : c.notice);
  }
}

TEST_F(ChatCommands, DarknessTogglesAndOnAlwaysLightsTheMap) {
  gm(true);
  struct Step {
    const char* line;
    bool darkness_off;
    const char* notice;
  };
  // The steps share one flag and depend on their order. From false, "/luz" gives true, then false;
  // "/luz on" gives true and a second one leaves it true, where a plain toggle would have gone
  // back. "/luz onx" is read as on, and it leaves the flag true for the check after the loop.
  const std::vector<Step> steps = {
      {"/luz", true, text::kDarknessOff},     {"/luz", false, text::kDarknessOn},
      {"/luz on", true, text::kDarknessOff},  {"/luz on", true, text::kDarknessOff},
      {"/luz off", false, text::kDarknessOn}, {"/luz\toff", false, text::kDarknessOn},
      {"/luz onx", true, text::kDarknessOff},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.line);
    EXPECT_FALSE(reaches_server(s.line));
    EXPECT_EQ(is_cave_darkness_off(), s.darkness_off);
    EXPECT_EQ(last_notice(), s.notice);
  }
  // The flag is true here, so a refused "/luz" that toggled anyway would show up as false.
  gm(false);
  EXPECT_FALSE(reaches_server("/luz"));
  EXPECT_TRUE(is_cave_darkness_off());
}

TEST_F(ChatCommands, NaviMapStartsTheCurrentMapsCityGuide) {
  namespace navi = qm::client::navi;
  // The navi state is one shared object, replaced with a fresh one at both ends so that the town
  // added here reaches no other test.
  navi::state() = navi::NaviState{};
  navi::state().loaded = true;
  navi::CityMap town;
  town.id = "town";
  town.map = "huntzone1";
  town.from = "farm";
  navi::state().city_maps.push_back(town);
  // The guide is found by the map field, not by the id: "huntzone1" matches the only entry, so
  // index 0 is expected below.
  game.map_key = "huntzone1";
  EventMessageLog::instance().clear();
  EXPECT_FALSE(reaches_server("/navi map"));
  EXPECT_EQ(last_notice(), "");
  EXPECT_EQ(navi::state().city_map_index, 0);
  // Starting the guide by command does not record anything as seen.
  EXPECT_TRUE(navi::state().seen_keys.empty());
  navi::state() = navi::NaviState{};
}

TEST_F(ChatCommands, PortalPreviewStandsAtThePlayerUntilRemoved) {
  gm(true);
  // The typed line names only the kind, so the tile 120, 130 has to come from the game.
  EXPECT_FALSE(reaches_server("/portalfx 4"));
  EXPECT_EQ(last_notice(), text::kPortalPlaced);
  EXPECT_EQ(qm::client::portal_fx::preview().kind, 4);
  EXPECT_EQ(qm::client::portal_fx::preview().tile_x, 120);
  EXPECT_EQ(qm::client::portal_fx::preview().tile_y, 130);

  // A kind that is refused leaves the standing preview as it was instead of removing it.
  EXPECT_FALSE(reaches_server("/portalfx 3"));
  EXPECT_EQ(qm::client::portal_fx::preview().kind, 4);

  EXPECT_FALSE(reaches_server("/portalfx 0"));
  EXPECT_EQ(last_notice(), text::kPortalRemoved);
  EXPECT_EQ(qm::client::portal_fx::preview().kind, 0);
}

TEST_F(ChatCommands, MountDumpStartsOnlyForAGameMasterForTwoSeconds) {
  // The dump starts at the game's clock and runs for a half-open span: from 50000 it is still
  // active at 51999 and over at exactly 52000. The refused attempt comes first, so that it cannot
  // be hidden by a dump already running.
  game.now_ms = 50000;
  gm(false);
  game.submit_chat_line("/mountdump");
  EXPECT_FALSE(mount_dump_active(50001));
  gm(true);
  game.submit_chat_line("/mountdump");
  EXPECT_TRUE(mount_dump_active(51999));
  EXPECT_FALSE(mount_dump_active(52000));
}

TEST_F(ChatCommands, TreeAsksTheServerForTheTalentTree) {
  server.clear_received();
  game.submit_chat_line("/tree");
  // The request goes out as a common command with its number in the two bytes at offset 4, not as
  // chat text, which is why sent_texts() must stay empty.
  const auto commands = sent({qm::shared::net::kMsgCommonCommand}, 1);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(qm::shared::net::get_u16(commands[0].data() + 4), kCommandTalentTree);
  EXPECT_TRUE(sent_texts().empty());
}

TEST_F(ChatCommands, PerfSwitchesTheWindowProfiler) {
  DialogManager* manager = screen->dialogs();
  ASSERT_NE(manager, nullptr);
  // The starting state is read rather than assumed. Two switches must lead back to it, and the
  // extra word in "/perf now" does not stop the second one.
  const bool before = manager->profiler_on;
  game.submit_chat_line("/perf");
  EXPECT_NE(manager->profiler_on, before);
  game.submit_chat_line("/perf now");
  EXPECT_EQ(manager->profiler_on, before);
}

TEST_F(ChatCommands, PatchNotesOpensAndClosesItsWindow) {
  DialogManager* manager = screen->dialogs();
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(manager->is_enabled(DialogBox_PatchNotes::kId));
  game.submit_chat_line("/patchnotes");
  EXPECT_TRUE(manager->is_enabled(DialogBox_PatchNotes::kId));
  game.submit_chat_line("/patchnotes");
  EXPECT_FALSE(manager->is_enabled(DialogBox_PatchNotes::kId));
}

TEST_F(ChatCommands, NoPlayerRecordLeavesGameMasterCommandsSilent) {
  // Without a player record the game master check cannot pass, yet the lines are still consumed,
  // and not even the "game masters only" notice is posted. The lines go straight to dispatch(),
  // past the submit path.
  game.player = nullptr;
  for (const char* line : {"/luz", "/cine Grimlord", "/fxhd", "/portalfx 1", "/mountdump"}) {
    SCOPED_TRACE(line);
    EventMessageLog::instance().clear();
    EXPECT_TRUE(ChatCommandRegistry::instance().dispatch(line));
    EXPECT_EQ(last_notice(), "");
  }
  EXPECT_FALSE(is_cave_darkness_off());
  // "/navi" treats a missing record like an ordinary player: the usage is posted and false lets
  // the line go on.
  EXPECT_FALSE(ChatCommandRegistry::instance().dispatch("/navi"));
  EXPECT_EQ(last_notice(), text::kNaviUsage);
  // The game is still used by TearDown, so it gets its player back first. The checks above are all
  // EXPECT, so a failure cannot skip this line.
  game.player = &player;
}

TEST(ChatCommandsWithoutAGame, NothingIsConsumedBeforeStartOrAfterTheGameEnds) {
  ChatCommandRegistry& registry = ChatCommandRegistry::instance();
  // The registry is a singleton and may still hold a game from an earlier test, so whichever one
  // is there is released first.
  registry.release(registry.game());
  // The cast gives the null the same type as the literals; a bare nullptr would keep the list's
  // element type from being deduced.
  for (const char* line : {"/perf", "/navi map", "/luz", static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(registry.dispatch(line)) << (line != nullptr ? line : "null");
  }
  {
    // Lives only to the end of this block, so its destruction is what has to clear the registry;
    // nothing here calls release() for it.
    qm::test::TestGame game;
    registry.init(&game);
    EXPECT_EQ(registry.game(), &game);
  }
  // A game that went away leaves no pointer behind for the next line.
  EXPECT_FALSE(registry.initialised());
  EXPECT_FALSE(registry.dispatch("/perf"));
}

}  // namespace

// Start-up and shut-down against a recording window and renderer: the calls
// they receive, in order, and what the other services had done at each call.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>

#include "client/assets/clock.h"
#include "client/assets/renderer_started.h"
#include "client/assets/sprite_factory.h"
#include "client/core/sampling_profiler.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/translation/model_install.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/windows/chat/chat_manager.h"
#include "client/core/server_time_sync.h"
#include "client/windows/items/item_text_builder.h"
#include "platform/message_box.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"

namespace {

namespace fs = std::filesystem;
namespace render = qm::shared::render;
using qm::test::CallRecord;

// "key=value" pairs of one probe answer.
std::map<std::string, std::string> parse_state(const std::string& state) {
  // Splits at whitespace, then at the first equals sign: "log=1 ini=0" gives log -> 1 and ini ->
  // 0. Values therefore must not contain spaces. A key that probe() does not write reads back as
  // an empty string through operator[], which fails a comparison with "0" or "1".
  std::map<std::string, std::string> out;
  std::istringstream in(state);
  std::string pair;
  while (in >> pair) {
    const auto eq = pair.find('=');
    out[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return out;
}

// Fixture that records the calls made on a fake window and renderer, and stores with each call a
// snapshot of the other services taken by probe(). Tests run the lifecycle first and then ask
// state_at() what was already done when a given call arrived.
class StartupOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed clock makes start_ms predictable: 0 before it is set and 5000 afterwards.
    qm::shared::set_time_ms_source([] { return std::int64_t{5000}; });
    // The game member is already constructed when SetUp runs, so these settings reach it through
    // the read made during initialize.
    home.write_settings(R"({
      "window": {"width": 1024, "height": 768},
      "display": {"fullscreen": false, "borderless": true, "captureMouse": true, "vsync": true,
                  "fpsLimit": 90, "backgroundFpsThrottle": false, "fullscreenStretch": true,
                  "gfxResolution": 1, "graphicsStyle": 2},
      "shortcuts": {"magic": 7}
    })");
    qm::test::SettingsTestHome::write(folder.path() / "settings.ini", "[performance]\nlock_mouse=1\n");
    // The semicolon separates messages, so this gives entry 0 "Hello" and entry 1 "World". The
    // probe looks at entry 1.
    qm::test::SettingsTestHome::write(folder.path() / "contents" / "gamemsglist.txt", "Hello;World\n");
    // The probe refers to this fixture and its game member. In tests that build a second game, the
    // snapshots still describe the member.
    record->set_probe([this] { return probe(); });
  }

  // The maker, the message box sink and the clock are process-wide and would reach the next test.
  // Clearing the sink here also covers a test that stops early at a failed ASSERT, when the sink
  // still refers to a local vector that is gone.
  void TearDown() override {
    render::install_renderer_maker(nullptr);
    platform::set_message_box_sink(nullptr);
    qm::shared::set_time_ms_source(nullptr);
  }

  // Chooses how on_start fares: exists=false makes the maker return null, and init_result=false
  // gives a renderer whose init fails. With exists=false the second argument has no effect.
  void use_renderer(bool exists, bool init_result) {
    // The maker captures its own shared_ptr and not the fixture, so the record lives as long as
    // the maker or a renderer made by it.
    auto record_ptr = record;
    render::install_renderer_maker([record_ptr, exists, init_result]() -> std::unique_ptr<render::IRenderer> {
      if (!exists) return nullptr;
      return std::make_unique<qm::test::RecordingRenderer>(record_ptr, init_result);
    });
  }

  int saved_magic() const {
    // -1 means that no settings file exists, which keeps it apart from the shortcut values 7, 9
    // and 11 used here.
    if (!fs::exists(home.settings_file())) return -1;
    return home.saved()["shortcuts"]["magic"].get<int>();
  }

  // Booleans are streamed as 0 or 1. The magic value is read from the file on disk and not from
  // the game, so it changes only once the settings have really been saved.
  std::string probe() const {
    const fs::path root = folder.path();
    std::ostringstream s;
    s << "log=" << fs::exists(root / "logs" / "client.log")
      << " ini=" << fs::exists(root / "settings.ini")
      << " layout=" << render::get_screen_layout().offset_x
      << " start=" << game.start_ms
      << " registry=" << (ChatCommandRegistry::instance().game() == &game)
      << " pending=" << GameModeManager::instance().has_pending_screen()
      << " map=" << (game.map_data != nullptr)
      << " messages=" << (game.game_messages[1] != nullptr)
      << " chat=" << (ChatManager::instance().whisper_cursor == ChatManager::kWhisperNames)
      << " items=" << (ItemTextBuilder::instance().item_table() == &game.item_table)
      << " cache=" << fs::is_directory(root / "cache")
      << " profiler=" << sampling_profiler_running()
      << " factory=" << (qm::shared::sprite::get_sprite_factory() != nullptr)
      << " save=" << fs::is_directory(root / "save" / "Screenshots")
      << " started=" << qm::shared::sprite::renderer_started()
      << " mode=" << int{GameModeManager::instance().get_mode()}
      << " magic=" << saved_magic();
    return s.str();
  }

  std::map<std::string, std::string> state_at(const std::string& call) const {
    // A missing call is reported as a failure and gives an empty map, so the test goes on without
    // dereferencing null.
    const CallRecord::Call* found = record->find(call);
    EXPECT_NE(found, nullptr) << call;
    return found != nullptr ? parse_state(found->state) : std::map<std::string, std::string>{};
  }

  // Members are built in this order and destroyed in reverse: cwd needs folder, and window needs
  // record.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd{folder.path()};
  std::shared_ptr<CallRecord> record = std::make_shared<CallRecord>();
  qm::test::TestGame game;
  qm::test::RecordingWindow window{record};
};

TEST_F(StartupOrder, WindowAndRendererCallsComeInTheLifecycleOrder) {
  use_renderer(true, true);
  game.set_window(&window);
  ASSERT_TRUE(game.initialize());
  // The call counts taken between the steps show later which step made which call.
  const std::size_t after_initialize = record->calls().size();
  ASSERT_TRUE(game.on_start());
  const std::size_t after_start = record->calls().size();
  game.magic_shortcut = 9;
  game.on_uninitialize();

  const std::vector<std::string> expected = {
      // on_initialize
      "window.set_title Quellmark Oathmere - Version 1.0",
      "window.set_size 1024x768 1",
      "window.set_fullscreen 0",
      "window.set_borderless 1",
      "window.set_mouse_lock 1",
      "window.set_instance 0",
      "window.set_icon_id 101",
      // on_start
      "window.set_icon 32x32",
      "renderer.init",
      "window.set_vsync 1",
      "window.set_fps_limit 90",
      "window.set_stretch 1",
      "window.set_background_fps_limit 0",
      "renderer.set_color_grading 2",
      "renderer.set_hd_text_enabled 1",
      "renderer.set_render_scale 2",
      "renderer.set_fullscreen 0",
      "renderer.set_stretch 1",
      // on_uninitialize
      "renderer.destroyed",
  };
  // Compares the whole list, so an extra, missing or swapped call fails. Several arguments come
  // from SetUp: backgroundFpsThrottle false gives limit 0, graphicsStyle 2 gives colour grading 2,
  // and gfxResolution 1 gives render scale 2.
  EXPECT_EQ(record->names(), expected);
  EXPECT_EQ(after_initialize, 7u);
  // The 7 calls of initialize plus 11 from on_start.
  EXPECT_EQ(after_start, 18u);

  // The window's properties come after the log, both settings reads, the
  // hand-over import and the screen layout, and before everything else.
  auto at = state_at("window.set_title");
  EXPECT_EQ(at["log"], "1");
  EXPECT_EQ(at["ini"], "0");
  EXPECT_EQ(at["layout"], "112");
  for (const char* later : {"start", "pending", "map", "messages", "chat", "items", "cache"}) {
    EXPECT_EQ(at[later], "0") << later;
  }
  // Everything of on_initialize is done before on_start's first call.
  at = state_at("window.set_icon ");
  // The lookup above ends in a space so that it finds "window.set_icon 32x32" and not the earlier
  // "window.set_icon_id 101".
  EXPECT_EQ(at["start"], "5000");
  for (const char* done : {"registry", "pending", "map", "messages", "chat", "items", "cache"}) {
    EXPECT_EQ(at[done], "1") << done;
  }
  EXPECT_EQ(at["profiler"], "0");
  // The profiler is off at the icon call and on at the very next recorded call, so it starts
  // between the two.
  EXPECT_EQ(state_at("renderer.init")["profiler"], "1");
  at = state_at("renderer.init");
  EXPECT_EQ(at["save"], "0");
  EXPECT_EQ(at["factory"], "0");
  // Fonts, save folders and the sprite factory before the window's limits.
  at = state_at("window.set_vsync");
  EXPECT_EQ(at["save"], "1");
  EXPECT_EQ(at["factory"], "1");
  // These two calls are neighbours in the list, so together they pin the moment the started flag
  // is set: after the render scale and before the fullscreen setting.
  EXPECT_EQ(state_at("renderer.set_render_scale")["started"], "0");
  EXPECT_EQ(state_at("renderer.set_fullscreen")["started"], "1");

  // Shut-down: profiler stopped, settings written back and saved, screens
  // shut and the sprite factory gone before the renderer goes.
  at = state_at("renderer.destroyed");
  EXPECT_EQ(at["profiler"], "0");
  // SetUp wrote 7, so a 9 in the file shows that the save was finished before the renderer was
  // destroyed.
  EXPECT_EQ(at["magic"], "9");
  EXPECT_EQ(at["mode"], "254");
  EXPECT_EQ(at["factory"], "0");
  EXPECT_FALSE(game.is_running());
  EXPECT_EQ(game.renderer, nullptr);
  EXPECT_FALSE(qm::shared::sprite::renderer_started());
}

TEST_F(StartupOrder, GameMessagesAndServicesAreReadyAfterInitialize) {
  // No renderer is installed, because on_start is never called. Shut-down must work from this
  // half-started state too.
  game.set_window(&window);
  ASSERT_TRUE(game.initialize());
  ASSERT_NE(game.game_messages[0], nullptr);
  EXPECT_EQ(game.game_messages[0]->text, "Hello");
  EXPECT_EQ(game.game_messages[1]->text, "World");
  // The file holds two messages, so the slot after them stays null.
  EXPECT_EQ(game.game_messages[2], nullptr);
  EXPECT_TRUE(ChatCommandRegistry::instance().initialised());
  EXPECT_EQ(ItemTextBuilder::instance().primary_table(), &game.attribute_params.primary);
  EXPECT_EQ(ItemTextBuilder::instance().secondary_table(), &game.attribute_params.secondary);
  // Expiry countdowns run against the server's clock.
  EXPECT_EQ(ItemTextBuilder::instance().server_clock(), &get_server_time_sec);
  game.on_uninitialize();
}

// Chat translation learns where its model list is from the settings the
// start-up read; without the setting it downloads nothing.
TEST_F(StartupOrder, ModelListLocationComesFromTheSettings) {
  game.set_window(&window);
  ASSERT_TRUE(game.initialize());
  // The settings from SetUp have no translation section, so the location is empty.
  EXPECT_EQ(chat_translator::model_list_url(), "");
  game.on_uninitialize();

  // Written only after the first game has shut down, because shut-down saves the settings and
  // would write over this text. It replaces the whole file, and a new game then reads it.
  home.write_settings(R"({"translation": {"modelListUrl": "https://models.example.org/db/models.json"}})");
  qm::test::TestGame second;
  second.set_window(&window);
  ASSERT_TRUE(second.initialize());
  EXPECT_EQ(chat_translator::model_list_url(), "https://models.example.org/db/models.json");
  second.on_uninitialize();
}

// Each renderer failure is reported with its own box, ends start-up, and the
// shut-down that follows still saves the settings.
TEST_F(StartupOrder, RendererFailuresAreReportedAndShutDownStillSaves) {
  struct Case {
    bool exists;
    const char* message;
  };
  for (const Case& c : {Case{false, "Failed to create renderer!"}, Case{true, "Failed to init renderer!"}}) {
    SCOPED_TRACE(c.message);
    // Without this, calls from the first round could satisfy or break the lookups of the second.
    record->clear();
    std::vector<std::pair<std::string, std::string>> boxes;
    platform::set_message_box_sink([&boxes](std::string_view caption, std::string_view text) {
      // Builds owned strings from the views, so the text can be compared after the call that
      // showed the box has returned.
      boxes.emplace_back(caption, text);
    });
    use_renderer(c.exists, false);
    qm::test::TestGame failing;
    failing.set_window(&window);
    // Initialize succeeds in both rounds, since the renderer is made and initialised only in
    // on_start.
    ASSERT_TRUE(failing.initialize());
    EXPECT_FALSE(failing.on_start());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "ERROR");
    EXPECT_EQ(boxes[0].second, c.message);
    EXPECT_EQ(qm::shared::sprite::get_sprite_factory(), nullptr);
    // Setting vsync is the first window call after a successful init, so its absence shows that
    // start-up stopped at the failure.
    EXPECT_EQ(record->find("window.set_vsync"), nullptr);
    failing.magic_shortcut = 11;
    failing.on_uninitialize();
    EXPECT_EQ(saved_magic(), 11);
    EXPECT_EQ(render::get_renderer(), nullptr);
    platform::set_message_box_sink(nullptr);
  }
}

}  // namespace

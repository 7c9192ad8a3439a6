// The whole client shell under Xvfb: start-up, a few frames with real window
// events, Alt+Enter, typed text, and closing with exit code 0.
#include <gtest/gtest.h>

#include <SFML/Window/Event.hpp>
#include <fstream>
#include <nlohmann/json.hpp>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/renderer.h"
#include "client/render/sfml_window.h"
#include "platform/message_box.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

using namespace qm::shared::render;

// A screen that runs a script of window events during its frames.
class ScriptedScreen : public IGameScreen {
 public:
  // The results live in the test and not in the screen, because the game owns the screen and the
  // test reads them after run() has returned. The object must therefore outlive the run.
  struct Seen {
    int frames = 0;
    bool window_fullscreen = false;
    bool renderer_fullscreen = false;
    std::vector<std::uint32_t> typed;
    std::vector<std::uint32_t> chars_seen;
  };

  ScriptedScreen(CGame* owner, Seen* seen) : IGameScreen(owner), seen_(seen) {}

  void on_initialize() override {}
  // The frame count is raised before the switch, so the first update is frame 1 and does nothing.
  // Frame 2 sends Alt+Enter, frame 3 reads the outcome and types a letter, and frame 4 closes the
  // window.
  void on_update() override {
    SFMLWindow* window = sfml_window();
    switch (++seen_->frames) {
      case 2:
        // Alt goes down before Enter and comes up after it, so that Enter arrives while Alt is
        // held. The Enter event's own alt flag stays false, so the held key is known only from the
        // separate Alt press.
        window->dispatch_event(key(sf::Event::KeyPressed, sf::Keyboard::LAlt));
        window->dispatch_event(key(sf::Event::KeyPressed, sf::Keyboard::Enter));
        window->dispatch_event(key(sf::Event::KeyReleased, sf::Keyboard::Enter));
        window->dispatch_event(key(sf::Event::KeyReleased, sf::Keyboard::LAlt));
        break;
      case 3: {
        // The state is read one frame after the key events, and the window and the renderer must
        // both have switched by then.
        seen_->window_fullscreen = window->is_fullscreen();
        seen_->renderer_fullscreen = get_renderer()->is_fullscreen();
        sf::Event text{};
        text.type = sf::Event::TextEntered;
        text.text.unicode = 'q';
        window->dispatch_event(text);
        // The characters are taken in the same update that dispatched the event, so the letter has
        // to be queued without waiting for another frame. The test expects it here and in on_char
        // as well, so neither path may swallow it for the other.
        seen_->typed = get_input()->take_chars();
        break;
      }
      case 4: {
        sf::Event closed{};
        closed.type = sf::Event::Closed;
        // No later frame is scripted, and the test expects a count of exactly 4, so the loop has
        // to stop without a fifth update.
        window->dispatch_event(closed);
        break;
      }
      default:
        break;
    }
  }
  void on_render() override {}
  const char* get_name() const override { return "ScriptedScreen"; }
  std::uint8_t get_mode() const override { return 8; }
  bool on_char(std::uint32_t c) override {
    seen_->chars_seen.push_back(c);
    return true;
  }

 private:
  static sf::Event key(sf::Event::EventType type, sf::Keyboard::Key code) {
    // The braces zero the whole event, so the modifier flags that are not set here read as not
    // pressed.
    sf::Event e{};
    e.type = type;
    e.key.code = code;
    return e;
  }
  Seen* seen_;
};

TEST(ClientShellGl, RunsFramesTogglesFullScreenAndEndsWithZero) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // The window has to be handed over before initialize(), which fails without one.
  game.set_window(create_window());
  ASSERT_TRUE(game.initialize());
  EXPECT_EQ(sfml_window()->title(), "Quellmark Oathmere - Version 1.0");
  EXPECT_EQ(game.server_address, qm::client::kDefaultServerHost);
  EXPECT_EQ(game.login_port, 2500);
  EXPECT_EQ(game.game_port, 9907);
  EXPECT_EQ(game.world_name, "WS1");

  ScriptedScreen::Seen seen;
  // The factory keeps a reference to seen, which stays valid because seen is a local of this test
  // and run() is called within it.
  GameModeManager::instance().request_screen(
      "ScriptedScreen", [&seen](CGame* owner) { return std::make_unique<ScriptedScreen>(owner, &seen); });

  EXPECT_EQ(game.run(), 0);
  EXPECT_EQ(seen.frames, 4);
  EXPECT_TRUE(seen.window_fullscreen);
  EXPECT_TRUE(seen.renderer_fullscreen);
  EXPECT_EQ(seen.chars_seen, std::vector<std::uint32_t>{'q'});
  EXPECT_EQ(seen.typed, std::vector<std::uint32_t>{'q'});
  // run() takes down the window and the renderer itself, so there is no destroy_window() call in
  // this test.
  EXPECT_EQ(get_window(), nullptr);
  EXPECT_EQ(get_renderer(), nullptr);

  // The file is read only after run() has ended. The full-screen state that was switched on in
  // frame 2 must have reached the disk by then, not just the settings in memory.
  std::ifstream in(home.settings_file());
  const auto saved = nlohmann::json::parse(in);
  EXPECT_TRUE(saved["display"]["fullscreen"].get<bool>());
}

TEST(ClientShellGl, ServerSwitchReplacesTheDefaultHost) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  game.set_window(create_window());
  // The address is set before initialize(), which must keep it and not put the default host over
  // it. The login port still gets its default.
  game.set_server_address("play.example.test");
  ASSERT_TRUE(game.initialize());
  EXPECT_EQ(game.server_address, "play.example.test");
  EXPECT_EQ(game.login_port, 2500);
  // run() is never called here, so its shut-down does not happen and the window has to be
  // destroyed by hand.
  destroy_window();
}

}  // namespace

namespace {

TEST(RunLoopGl, WindowThatCannotOpenShowsTheErrorAndEndsWithOne) {
  qm::test::SettingsHome home;
  std::vector<std::pair<std::string, std::string>> boxes;
  // The sink collects the boxes as caption and text pairs. It holds a reference to a local vector,
  // so it has to be removed before that vector goes out of scope.
  platform::set_message_box_sink([&boxes](std::string_view caption, std::string_view text) {
    boxes.emplace_back(caption, text);
  });
  qm::test::TestGame game;
  game.set_window(qm::shared::render::create_window());
  ASSERT_TRUE(game.initialize());
  // Initialisation needs a window and has already succeeded, so removing the window now makes
  // run() the step that fails.
  qm::shared::render::destroy_window();  // nothing left to open
  EXPECT_EQ(game.run(), 1);
  platform::set_message_box_sink(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "ERROR");
  EXPECT_EQ(boxes[0].second, "Failed to create window!");
}

TEST(RunLoopGl, InitializeWithoutAWindowFails) {
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  EXPECT_FALSE(game.initialize());
  EXPECT_FALSE(game.is_initialised());
}

}  // namespace

namespace {

// A renderer that cannot be made or initialised ends the run with code 1, its
// own box, and the shut-down that saves the settings.
TEST(RunLoopGl, RendererFailuresEndWithOne) {
  struct Case {
    // With false the maker returns null; with true it returns a renderer whose initialisation
    // fails. Each stage has its own message.
    bool made;
    const char* message;
  };
  for (const Case& c : {Case{false, "Failed to create renderer!"}, Case{true, "Failed to init renderer!"}}) {
    SCOPED_TRACE(c.message);
    qm::test::SettingsHome home;
    auto record = std::make_shared<qm::test::CallRecord>();
    // The maker is process-wide and is replaced for each case. It copies the flag and the shared
    // record, so it depends on no local variable of the loop.
    install_renderer_maker([record, made = c.made]() -> std::unique_ptr<IRenderer> {
      if (!made) return nullptr;
      return std::make_unique<qm::test::RecordingRenderer>(record, false);
    });
    std::vector<std::pair<std::string, std::string>> boxes;
    platform::set_message_box_sink([&boxes](std::string_view caption, std::string_view text) {
      boxes.emplace_back(caption, text);
    });
    qm::test::TestGame game;
    game.set_window(create_window());
    ASSERT_TRUE(game.initialize());
    // The value is changed after initialize(), so finding 4 in the saved file proves that the
    // failed run still wrote the settings.
    game.magic_shortcut = 4;
    EXPECT_EQ(game.run(), 1);
    // The sink and the maker are removed before the ASSERT below, which leaves the test at once
    // when it fails and would otherwise leave a sink that refers to a dead vector.
    platform::set_message_box_sink(nullptr);
    install_renderer_maker(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, "ERROR");
    EXPECT_EQ(boxes[0].second, c.message);
    EXPECT_EQ(home.saved()["shortcuts"]["magic"], 4);
    EXPECT_EQ(get_window(), nullptr);
  }
}

}  // namespace

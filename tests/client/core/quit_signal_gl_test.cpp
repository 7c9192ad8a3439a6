// A termination signal during the game ends the run loop after the frame in
// progress, through the same shut-down as closing the window: the settings
// are saved, the end is logged and the exit code is 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "client/render/backend.h"
#include "platform/quit_signals.h"
#include "tests/client/game_fixture.h"

namespace {

using namespace qm::shared::render;

class SignallingScreen : public IGameScreen {
 public:
  SignallingScreen(CGame* owner, int signal_number, int* frames)
      : IGameScreen(owner), signal_number_(signal_number), frames_(frames) {}
  void on_initialize() override {}
  void on_update() override {
    // The signal comes from outside in the middle of the second frame.
    if (++*frames_ == 2) ::raise(signal_number_);
  }
  void on_render() override {}
  const char* get_name() const override { return "SignallingScreen"; }
  std::uint8_t get_mode() const override { return 8; }

 private:
  int signal_number_;
  int* frames_;
};

TEST(QuitSignalGl, SignalsQuitAfterTheFrameAndSaveTheSettings) {
  // Each signal's own path to the flag is covered by the platform tests.
  for (const int signal_number : {SIGTERM}) {
    qm::test::SettingsHome home;
    qm::test::TempDir folder;
    qm::test::ScopedWorkingDir cwd{folder.path()};
    platform::clear_quit_signal();
    ASSERT_TRUE(platform::install_quit_signal_handlers());
    qm::test::TestGame game;
    game.set_window(create_window());
    ASSERT_TRUE(game.initialize());
    int frames = 0;
    GameModeManager::instance().request_screen("SignallingScreen", [&](CGame* owner) {
      return std::make_unique<SignallingScreen>(owner, signal_number, &frames);
    });
    game.magic_shortcut = 6;
    EXPECT_EQ(game.run(), 0);
    platform::remove_quit_signal_handlers();

    EXPECT_EQ(frames, 2) << "the loop ends after the frame the signal came in";
    EXPECT_EQ(platform::quit_signal_received(), 0);
    EXPECT_EQ(get_window(), nullptr);
    EXPECT_EQ(home.saved()["shortcuts"]["magic"], 6);
    std::ifstream log(folder.path() / "logs" / "client.log");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find(std::string("[main] ") + platform::quit_signal_name(signal_number) +
                              " received: quitting"),
              std::string::npos)
        << text.str();
  }
}

}  // namespace

// A CGame for tests: its settings live in a temporary per-user folder, and the
// mode manager starts and ends empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_screen.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

class TestGame : public CGame {
 public:
  TestGame() : CGame(0, qm::client::kIconResourceId) {}
  void set_running(bool on) { running = on; }
};

// A settings home (see SettingsTestHome) whose mode manager also starts and
// ends empty.
class SettingsHome : public SettingsTestHome {
 public:
  SettingsHome() { GameModeManager::instance().reset(); }
  ~SettingsHome() { GameModeManager::instance().reset(); }
};

// A screen or overlay that records what reaches it.
class RecordingScreen : public IGameScreen {
 public:
  struct Log {
    std::vector<std::string> calls;
  };

  RecordingScreen(CGame* owner, std::shared_ptr<Log> log, std::uint8_t mode = kNoMode,
                  bool blocks = true, bool takes_keys = false, bool takes_chars = false)
      : IGameScreen(owner), log_(std::move(log)), mode_(mode), blocks_(blocks),
        takes_keys_(takes_keys), takes_chars_(takes_chars) {}

  void on_initialize() override { log_->calls.push_back("init"); }
  void on_uninitialize() override { log_->calls.push_back("uninit"); }
  void on_update() override {}
  void on_render() override {}
  const char* get_name() const override { return "RecordingScreen"; }
  std::uint8_t get_mode() const override { return mode_; }
  bool blocks_input() const override { return blocks_; }
  bool on_char(std::uint32_t c) override {
    log_->calls.push_back("char " + std::to_string(c));
    return takes_chars_;
  }
  bool on_key_down(int key) override {
    log_->calls.push_back("down " + std::to_string(key));
    return takes_keys_;
  }
  bool on_key_up(int key) override {
    log_->calls.push_back("up " + std::to_string(key));
    return false;
  }

 private:
  std::shared_ptr<Log> log_;
  std::uint8_t mode_;
  bool blocks_;
  bool takes_keys_;
  bool takes_chars_;
};

// Makes `make` the current screen through a complete zero-length transition.
template <typename Make>
void make_current(CGame& game, const char* name, Make make) {
  GameModeManager& modes = GameModeManager::instance();
  modes.initialize(&game);
  modes.request_screen(name, make);
  modes.update_transition(0.0f);
  modes.update_transition(0.0f);
  modes.update_transition(0.0f);
}

}  // namespace qm::test

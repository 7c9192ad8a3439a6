// A game screen made current (with its windows and its own player record),
// the event lines and the audio call log cleared, for notices that reach the
// game screen's windows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/notify/notify_families.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"

namespace qm::test {

// Derived fixtures send messages to game and read the result through windows(), lines() and
// sounds(). The event log and the audio manager are singletons that outlive a test, so both are
// emptied before each one.
class GameScreenNoticeTest : public ::testing::Test {
 protected:
  GameScreenNoticeTest() {
    qm::shared::render::install_input_without_window();
    // The screen's owner is the game member, and get_game_screen() finds the screen only once it
    // is current, so the pointer is fetched after this call.
    make_current(game, "Screen_OnGame",
                 [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    // Without a game socket, nothing a handler tries to send can leave the test.
    game.m_game_socket.reset();
    screen = get_game_screen();
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
  }
  // The screen goes first, while the game that owns it and the render set-up still exist.
  ~GameScreenNoticeTest() override {
    GameModeManager::instance().reset();
    game.player = nullptr;
    qm::shared::render::destroy_window();
  }

  DialogManager& windows() { return *screen->dialogs(); }
  CPlayer& player() { return *game.player; }
  template <typename Window>
  Window& window(int id) {
    // The cast is to a reference, so an id that holds another window type throws std::bad_cast
    // instead of yielding null.
    return dynamic_cast<Window&>(*windows().get_dialog(id));
  }
  void open(int id) { windows().enable_dialog(id, 0, 0, 0, nullptr); }

  // Both event lists, the notices' list first.
  static std::vector<std::string> lines() {
    // Blank entries are skipped, so an empty result means that neither list shows any text.
    std::vector<std::string> out;
    for (const auto& line : EventMessageLog::instance().second()) {
      if (!line.text.empty()) out.push_back(line.text);
    }
    for (const auto& line : EventMessageLog::instance().first()) {
      if (!line.text.empty()) out.push_back(line.text);
    }
    return out;
  }
  struct Sound {
    int category;
    int id;
    int distance;
    bool operator==(const Sound& o) const {
      return category == o.category && id == o.id && distance == o.distance;
    }
  };
  // Copies the logged requests into comparable triples, in the order they were made.
  static std::vector<Sound> sounds() {
    std::vector<Sound> out;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) {
      out.push_back({r.category, r.sound_id, r.distance});
    }
    return out;
  }
  static NotifyReader reader(const MessageBuilder& m) { return {m.data(), m.size()}; }

  // Members are built in this order and destroyed in reverse, so the statics and the settings home
  // are in place before the game and outlast it.
  FreshStatics statics;
  SettingsHome home;
  TestGame game;
  // Not owned; it dangles once the destructor has reset the mode manager.
  Screen_OnGame* screen = nullptr;
};

}  // namespace qm::test

// A game screen in the world for the item notifications: messages are built
// by offset, sounds and sends are read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/world/notify/notify_families.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {

inline constexpr std::uint32_t kNotifyId = 0x0FA314D0;

class ItemNoticeFixture : public KeysFixture {
 protected:
  // The handlers find the game screen as the current one; it takes the
  // place of the keys fixture's own screen.
  ItemNoticeFixture() {
    screen.reset();
    make_current(game, "Screen_OnGame",
                 [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    GameModeManager::instance().set_mode(4);
    on_game = get_game_screen();
    game.player->x = 120;
    game.player->y = 130;
    game.player->name = "Hero";
    AudioManager::instance().clear_sound_requests();
  }

  static NotifyReader reader(const MessageBuilder& m) { return NotifyReader(m.data(), m.size()); }

  std::vector<std::pair<int, int>> sounds() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& r : AudioManager::instance().sound_requests()) {
      out.emplace_back(r.category, r.sound_id);
    }
    return out;
  }
  bool window_open(int id) const { return on_game->dialogs()->is_enabled(id); }

  // Each character in a frame of its own, as the game screen takes them.
  void type(const std::string& text) {
    for (const char c : text) {
      input()->begin_frame();
      input()->push_char(static_cast<unsigned char>(c));
      on_game->update_text_input(game.now_ms);
    }
  }
  // Enter pressed as the game screen routes it.
  void enter() {
    input()->begin_frame();
    input()->feed_key_down(13);
    on_game->route_enter();
    input()->feed_key_up(13);
  }
  // A right button press and release at one point, through the game's input.
  void right_press_and_release(int mx, int my) {
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    input()->feed_mouse_down(1);
    game.process_player_input(mx, my, 0, 0, 0, 1);
    input()->begin_frame();
    input()->feed_mouse_up(1);
    game.process_player_input(mx, my, 0, 0, 0, 0);
  }

  Screen_OnGame* on_game = nullptr;
};

}  // namespace qm::test

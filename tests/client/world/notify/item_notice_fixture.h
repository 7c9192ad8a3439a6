// A game screen in the world for the item notifications: messages are built
// by offset, sounds and sends are read back.
#pragma once

#include <cstdint>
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

  Screen_OnGame* on_game = nullptr;
};

}  // namespace qm::test

// What the client-library notice targets share: the game with its game
// screen current, as entering the world leaves it and ended as quitting ends
// it, and a notification built from the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/net/messages.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/scratch_home.h"

namespace qm::fuzz {

// `scratch_pattern` names the target's own folder (see enter_scratch_home).
// The game lives until exit, where the screen goes first and the game after
// it, as quitting has them: left to the screen manager's own destructor, the
// screen's windows would be torn down after singletons they reach, and the
// report at exit would hide a run's findings.
inline CGame* start_game_screen(const char* scratch_pattern) {
  enter_scratch_home(scratch_pattern);
  static CGame* game = nullptr;
  game = new CGame(0, qm::client::kIconResourceId);
  GameModeManager& modes = GameModeManager::instance();
  modes.initialize(game);
  modes.request_screen("Screen_OnGame", [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
  for (int i = 0; i < 3; ++i) modes.update_transition(0.0f);
  if (get_game_screen() == nullptr) std::terminate();
  std::atexit([] {
    GameModeManager::instance().shutdown();
    delete game;
    game = nullptr;
  });
  return game;
}

// A notification of `code` whose body is `body`, exactly as long, so any
// read past it is caught.
inline std::vector<std::uint8_t> notify_message(std::uint16_t code, const std::uint8_t* body, std::size_t length) {
  std::vector<std::uint8_t> message(length + 6);
  const std::uint32_t id = qm::shared::net::kMsgNotify;
  for (int i = 0; i < 4; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  message[4] = static_cast<std::uint8_t>(code);
  message[5] = static_cast<std::uint8_t>(code >> 8);
  if (length > 0) std::memcpy(message.data() + 6, body, length);
  return message;
}

}  // namespace qm::fuzz

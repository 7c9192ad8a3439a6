#include "client/world/screen_on_game.h"

Screen_OnGame::Screen_OnGame(CGame* owner)
    : IGameScreen(owner), dialog_manager_(std::make_unique<DialogManager>()) {
  install_game_windows(*dialog_manager_);
}

Screen_OnGame::~Screen_OnGame() = default;

bool Screen_OnGame::on_game_message(std::uint32_t, std::uint16_t, const std::uint8_t*,
                                    std::size_t) {
  return false;
}

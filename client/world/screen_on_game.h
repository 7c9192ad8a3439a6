// The game screen: the world, its HUD and the player's commands.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/contents_files.h"
#include "client/core/game_screen.h"

class Screen_OnGame : public IGameScreen, public ContentsLinesState {
 public:
  explicit Screen_OnGame(CGame* owner) : IGameScreen(owner) {}

  void on_initialize() override {}
  void on_update() override {}
  void on_render() override {}
  const char* get_name() const override { return "Screen_OnGame"; }
  std::uint8_t get_mode() const override { return 4; }

  // Seconds left before logging out, -1 when none runs, and when it was set.
  std::int32_t logout_countdown = -1;
  std::uint32_t logout_countdown_ref_ms = 0;

  // The notice line at the top of the screen.
  std::string top_notice_text;
  std::uint8_t top_notice_kind = 0;
  std::uint32_t top_notice_ms = 0;
};

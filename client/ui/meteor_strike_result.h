// The notice shown over the world after a meteor strike on a stronghold: which
// stronghold was struck and the damage done. The game goes on underneath, and
// the notice closes itself after a while.
#pragma once

#include <cstdint>
#include <string>

#include "client/core/game_screen.h"

inline constexpr std::int64_t kMeteorResultShownMs = 8000;

class Overlay_MeteorStrikeResult : public IGameScreen {
 public:
  explicit Overlay_MeteorStrikeResult(CGame* owner) : IGameScreen(owner) {}

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  // Escape or Enter closes it; every other key goes on to the game.
  bool on_key_down(int key) override;
  const char* get_name() const override { return "Overlay_MeteorStrikeResult"; }
  bool wants_dim_layer() const override { return false; }
  bool blocks_input() const override { return false; }

  // An empty or missing stronghold name shows as "Unknown".
  void set_result(const char* stronghold, std::int32_t destroyed_count,
                  std::int32_t damaged_count, std::int32_t casualty_count,
                  std::int32_t active_count, std::int32_t total_count);

  std::string target;
  std::int32_t destroyed = 0;
  std::int32_t damaged = 0;
  std::int32_t casualties = 0;
  std::int32_t active = 0;
  std::int32_t total = 0;
  int window_x = 0;
  int window_y = 0;
  std::uint32_t opened_ms = 0;
  std::uint32_t close_at_ms = 0;
  bool mouse_was_down = false;
};

// The window shown over the world when a crusade war ends: the outcome for
// the player's nation and the player's rewards. It can be dragged by its
// header and stays until closed; the game goes on underneath.
#pragma once

#include <cstdint>

#include "client/core/game_screen.h"

inline constexpr int kCrusadeResultW = 330;
inline constexpr int kCrusadeResultH = 230;

class Overlay_CrusadeWarResult : public IGameScreen {
 public:
  explicit Overlay_CrusadeWarResult(CGame* owner) : IGameScreen(owner) {}

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  // Escape or Enter closes it; every other key goes on to the game.
  bool on_key_down(int key) override;
  const char* get_name() const override { return "Overlay_CrusadeWarResult"; }
  bool wants_dim_layer() const override { return false; }
  bool blocks_input() const override { return false; }

  void set_result(std::uint8_t outcome, int contribution, int exp, int construction,
                  bool eligible);

  struct Outcome {
    const char* word;
    const char* message;
    std::uint8_t r, g, b;
  };
  // 1 victory, 2 defeat, anything else a draw.
  static Outcome outcome_of(std::uint8_t result);

  // Alpha of piece i of the 24 a fading rule is drawn in: brightest in the
  // middle, nothing at the ends.
  static int fading_rule_alpha(int piece);
  // Opacity of the whole window at `now_ms`: it fades in after opening.
  float fade_in(std::int64_t now_ms) const;

  std::uint8_t result = 3;
  int war_contribution = 0;
  int exp_reward = 0;
  int construction_points = 0;
  bool prize_eligible = false;
  int window_x = -1;
  int window_y = -1;
  std::int64_t opened_ms = 0;
  bool mouse_was_down = false;
  bool dragging = false;
  int drag_dx = 0;
  int drag_dy = 0;
};

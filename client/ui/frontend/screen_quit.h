// The last screen: the exit video (or a still picture) with the credits
// rolling over it, then the client closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/game_screen.h"
#include "client/media/video_player.h"

// A screen that runs once: finished_ is never cleared, so showing the sequence again takes a new
// object.
class Screen_Quit : public IGameScreen {
 public:
  // Both the credits' travel time and the screen's longest run; raising it slows the roll as well.
  static constexpr std::int64_t kRollMs = 13000;
  // Has to stay below kRollMs, or skipping never gets a chance.
  static constexpr std::int64_t kSkippableMs = 3000;
  static constexpr std::int64_t kFadeInMs = 800;

  explicit Screen_Quit(CGame* owner) : IGameScreen(owner) {}
  ~Screen_Quit() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_Quit"; }
  std::uint8_t get_mode() const override { return 255; }
  bool wants_dim_layer() const override { return true; }
  bool blocks_input() const override { return true; }

  const std::vector<std::string>& credit_lines() const { return credit_lines_; }
  bool video_ok() const { return video_ok_; }

 private:
  void draw_background(std::int64_t elapsed);
  void draw_credits(std::int64_t elapsed) const;
  void finish();

  // Valid from on_initialize on; before that, elapsed time would be counted from the clock's zero.
  std::int64_t started_ms_ = 0;
  VideoPlayer video_;
  // False makes draw_background use the still sprites.
  bool video_ok_ = false;
  bool finished_ = false;
  std::vector<std::string> credit_lines_;
};

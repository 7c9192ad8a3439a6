// The account creation form: name, password twice and an e-mail address,
// with a hint line that explains the focused field or the first problem.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/game_screen.h"
#include "client/media/video_player.h"
#include "client/ui/cc/panel.h"

class Screen_CreateAccount : public IGameScreen {
 public:
  enum : int {
    kAccountBox = 1,
    kPasswordBox = 2,
    kConfirmBox = 3,
    kEmailBox = 4,
    kCreateButton = 5,
    kClearButton = 6,
    kCancelButton = 7,
    kMusicControl = 8,
  };

  explicit Screen_CreateAccount(CGame* owner) : IGameScreen(owner) {}
  ~Screen_CreateAccount() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_CreateAccount"; }
  std::uint8_t get_mode() const override { return 7; }
  bool on_login_response(std::uint16_t type, const std::uint8_t* bytes) override;

  // False, sending nothing, unless all four boxes are valid.
  bool submit();
  void clear_form();
  // The hint lines for the focused control (at most three).
  std::vector<std::string> hint_lines() const;

  cc::panel& root() { return root_; }

 private:
  const std::string& box_text(int id) const;
  bool box_valid(int id) const;
  void draw_control(const cc::control& c) const;

  cc::panel root_;
  VideoPlayer video_;
  bool video_ready_ = false;
  std::uint32_t video_start_ = 0;
};

// The card that tells how a login-server request ended and, once closed,
// goes where the result pair's first character says.
#pragma once

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"
#include "client/ui/frontend/player_notice.h"

namespace qm::shared::render {
class IRenderer;
}

class Overlay_LogResMsg : public IGameScreen {
 public:
  using IGameScreen::IGameScreen;
  ~Overlay_LogResMsg() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_LogResMsg"; }

  // Ends the card and switches to the follow-up mode (OK, Enter, Space, Escape).
  void proceed();

  char next_mode_code() const { return next_mode_code_; }
  char result_code() const { return result_code_; }
  cc::panel& root() { return panel_; }

 private:
  void draw_result_card(qm::shared::render::IRenderer* renderer) const;
  PlayerNotice suspension_notice() const;

  cc::panel panel_;
  char next_mode_code_ = '1';
  char result_code_ = '1';
  bool proceeded_ = false;
};

// The OK button of the result card with (x, y, w, h) its rectangle.
void draw_result_ok_button(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h,
                           bool active);

// The first front-end screen: login, account creation, exit and the
// menu-music switch over a looping video or a still picture.
#pragma once

#include <cstdint>

#include "client/core/game_screen.h"
#include "client/media/video_player.h"
#include "client/ui/cc/panel.h"

class Screen_MainMenu : public IGameScreen {
 public:
  explicit Screen_MainMenu(CGame* owner) : IGameScreen(owner) {}
  ~Screen_MainMenu() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_MainMenu"; }
  std::uint8_t get_mode() const override { return 0; }

  cc::panel& root() { return root_; }
  bool video_ready() const { return video_ready_; }

  // The music switch: full volume from silence, silence from any volume.
  static void toggle_menu_music();

 private:
  void draw_background(std::uint32_t now);
  void draw_light_bands(std::uint32_t now) const;

  cc::panel root_;
  std::uint32_t pulse_start_ = 0;
  std::uint32_t video_start_ = 0;
  VideoPlayer video_;
  bool video_ready_ = false;
};

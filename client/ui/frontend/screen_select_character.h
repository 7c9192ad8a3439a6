// The character selection screen: the account's four slots over the selected
// character's last map, the 1.6-second zoom into the world and the enter
// request, and the login server's answers to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"
#include "client/ui/cc/ui_input.h"

class CCharInfo;
class VideoPlayer;

namespace qm::client::frontend {
class SelectBackground;
}

// Card column geometry shared by the drawing and the click test.
inline constexpr int kCardTop = 96;
inline constexpr int kCardHeightOccupied = 58;
inline constexpr int kCardHeightEmpty = 28;
inline constexpr int kCardGap = 6;
inline constexpr int kCardLeft = 19;
inline constexpr int kCardRight = 200;
inline constexpr int kEnterZoomMs = 1600;
inline constexpr float kEnterSendAt = 0.86f;
inline constexpr int kDoubleClickMs = 400;

// Quadratic in-out over 0..1.
float select_ease(float x);
// The zoom of the figure at progress p of the enter animation.
float enter_zoom_at(float p);

class Screen_SelectCharacter : public IGameScreen {
 public:
  explicit Screen_SelectCharacter(CGame* owner);
  ~Screen_SelectCharacter() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_SelectCharacter"; }
  std::uint8_t get_mode() const override { return 10; }
  bool on_login_response(std::uint16_t type, const std::uint8_t* bytes) override;

  void begin_enter_game();
  bool send_enter_request();
  void load_pet_selection();
  void save_pet_selection();

  // Drawing pieces, each skipped at alpha 0.01 or less (the figure never).
  void draw_title(float alpha, int offset);
  void draw_character_cards(float alpha, int slide);
  void draw_character_info(float alpha, int slide);
  void draw_buttons(float alpha, int slide);
  void draw_hero(float alpha);
  bool draw_slot_character(int slot, int x, int y, int size);
  void draw_fallback_character(int slot, int x, int y, std::uint32_t now);
  void draw_card_portrait(int slot, int x, int y, int w, int h, std::uint32_t now);

  // The occupied slot, or null.
  const CCharInfo* slot_info(int slot) const;
  // The top and height of a card as the column stacks them.
  void card_box(int slot, int& top, int& height) const;

  // Screen state.
  bool entering = false;
  int enter_start_ms = 0;
  float zoom = 1.0f;
  bool waiting_for_scene = false;
  int hero_x = 405;
  int hero_y = 450;
  cc::panel panel;
  bool enter_pressed = false;
  bool input_was_suppressed = false;
  cc::input_snapshot previous_input{};
  int selected_slot = 0;
  bool auto_enter = false;
  int last_card_click_ms = 0;
  int anim_tick_ms = 0;
  std::unique_ptr<VideoPlayer> video;
  bool video_open = false;
  int video_start_ms = 0;

 private:
  void press_sound();
  void select(int slot);
  void enter_or_create();
  void handle_click(const cc::input_snapshot& snapshot, int now);
  void tick_preview(int now);
  void begin_curtain_and_send(int now, bool skip);

  std::unique_ptr<qm::client::frontend::SelectBackground> background_;
};

// The game screen: the world, its HUD and the player's commands.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "client/assets/glow_motes.h"
#include "client/core/contents_files.h"
#include "client/core/game_screen.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/guide_map_state.h"
#include "client/world/floating_text_list.h"

inline constexpr int kRecentChatLines = 64;
inline constexpr int kRecentChatWidth = 128;

class Screen_OnGame : public IGameScreen, public ContentsLinesState, public GuideScreenState {
 public:
  explicit Screen_OnGame(CGame* owner);
  ~Screen_OnGame() override;

  // Builds the window manager anew: every window, then the starting set open.
  void on_initialize() override;
  void on_update() override;
  // Windows update first, the world draws, then the windows over it.
  void on_render() override;
  const char* get_name() const override { return "Screen_OnGame"; }
  std::uint8_t get_mode() const override { return 4; }
  // Hands the world's guide, text and item-list messages to their handlers.
  bool on_game_message(std::uint32_t id, std::uint16_t type, const std::uint8_t* bytes,
                       std::size_t length) override;
  // R while the death screen is open asks for the restart.
  bool on_char(std::uint32_t code_point) override;

  DialogManager* dialogs() { return dialog_manager_.get(); }
  FloatingTextList& floating_texts() { return floating_texts_; }

  // update state
  // Seconds left before logging out, -1 when none runs, and its last step.
  std::int32_t logout_countdown = -1;
  std::uint32_t logout_tick_ms = 0;
  std::uint32_t& logout_countdown_ref_ms = logout_tick_ms;
  std::uint32_t now_ms = 0;
  int mouse_x = 0;
  int mouse_y = 0;
  int mouse_wheel = 0;
  std::uint8_t left_button = 0;
  std::uint8_t right_button = 0;
  int view_tile_x = 0;
  int view_pixel_x = 0;
  int view_tile_y = 0;
  int view_pixel_y = 0;
  int view_origin_x = 0;
  int view_origin_y = 0;
  std::uint32_t last_chat_ms = 0;
  int pulse = 0;

  // The notice line at the top of the screen.
  std::string top_notice_text;
  std::uint8_t top_notice_kind = 0;
  std::uint32_t top_notice_ms = 0;

  std::uint8_t observer_mode = 0;
  // 1 while snow lies on the ground.
  std::uint8_t snow_ground = 0;
  std::uint8_t seasonal = 0;
  // The item the player chose to use on a target: flag and inventory slot.
  std::uint8_t pending_item_target = 0;
  std::int16_t pending_item_slot = -1;
  std::uint8_t skill_in_use = 0;
  std::uint8_t item_in_use = 0;
  std::array<std::int32_t, 2> map_values{};
  std::int32_t map_enter_value = 0;
  // The newest chat lines, a ring searched newest first.
  std::array<std::array<char, kRecentChatWidth>, kRecentChatLines> recent_chat{};
  int recent_chat_newest = -1;

 private:
  // Opens the death screen when the player has died, closes it once alive again.
  void update_death_window();
  // One step a second; at 0 the restart request goes out and the frame ends
  // there (true).
  bool step_restart_countdown();
  void update_crash_context();
  void capture_mouse();
  // Ctrl+J opens or closes the quest list.
  void toggle_quest_list_on_hotkey();
  // The map's objects and effects for this frame; the player's object state.
  int advance_map_objects();
  // The countdown reached 0: settings saved, socket gone, back to the login.
  void end_logout();

  std::unique_ptr<DialogManager> dialog_manager_;
  // When the crash reporter last heard who plays where; 0 before the first time.
  std::int64_t crash_context_ms_ = 0;
  bool crash_context_set_ = false;
  FloatingTextList floating_texts_;
};

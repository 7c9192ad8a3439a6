// Window 79: everything arena before a fight. It shows the set-up pane while
// the player is in no room, the match-found pane while the queue found a
// match, and the duel room while a room forms or wagers; it follows the
// arena state once per frame and answers with arena commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/arena/arena_records.h"

enum class ArenaWindowState { Setup, MatchFound, DuelRoom, Match };

class DialogBox_PvpArena : public IDialogBox {
 public:
  static constexpr int kId = 79;
  static constexpr int kHeaderHeight = 34;
  static constexpr int kInviteInputX = 20;
  static constexpr int kInviteInputY = 160;
  static constexpr std::uint32_t kRefreshMs = 2000;
  // The match-found pane's countdown bar and buttons, from the window corner.
  static constexpr int kBarX = 14;
  static constexpr int kBarY = 112;
  static constexpr int kBarW = 292;
  static constexpr int kBarH = 6;
  static constexpr int kAcceptX = 14;
  static constexpr int kRejectX = 164;
  static constexpr int kButtonY = 156;
  static constexpr int kButtonW = 142;
  static constexpr int kButtonH = 26;

  explicit DialogBox_PvpArena(CGame* owner);
  ~DialogBox_PvpArena() override;

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_item_drop() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // Set-up while no room and no found match, then the room's phase decides.
  ArenaWindowState state() const;
  int pane_width() const;
  int pane_height() const;
  // Centred on the logical screen above the HUD, at least 4 px from the top;
  // remembers the state it sized the window for.
  void update_layout();

  bool send_command(std::uint8_t op, std::uint8_t arg = 0, std::int32_t value = 0, std::string_view text = {});
  void commit_invite_input();
  void commit_gold_input();
  // Whichever of the two inputs is being typed; the game screen's Enter.
  void commit_pending_input();
  bool has_pending_input() const { return invite_input_active || gold_input_active; }

  void draw_setup();
  bool click_setup();
  void draw_match_found();
  bool click_match_found();
  void draw_duel_room();
  bool click_duel_room();

  bool room_valid = false;
  ArenaRoomRecord room = empty_arena_room();
  int selected_arena = 2;
  std::uint8_t mode = 0;
  std::uint8_t rounds_to_win = 3;
  bool allow_spectators = true;
  std::uint32_t last_refresh = 0;
  int invite_slot = 1;
  std::string invite_name;
  bool invite_input_active = false;
  std::string gold_text;
  bool gold_input_active = false;
  // The pane the window's rectangle was last laid out for.
  ArenaWindowState laid_out_state = ArenaWindowState::Setup;

 private:
  void open_invite_input_for_free_slot();
  bool own_accept_sent() const;
};

// The countdown of a found match: seconds left of the accept time, at least 0.
float match_found_seconds_left(const ArenaQueueRecord& queue, std::uint32_t arrived_ms, std::uint32_t now_ms);
// The bar's filled width: a fixed ten-second scale over `bar_width`.
float match_found_bar_fill(float seconds_left, float bar_width);
// The leading decimal digits of a typed amount; none gives 0, more than an
// i32 holds gives its largest value.
std::int32_t leading_amount(std::string_view text);

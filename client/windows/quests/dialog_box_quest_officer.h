// Window 63: the quest officer's desk. The board lists the quests of the
// current level with their rewards, the offer pane accepts or declines the
// quest the officer proposes, the claim pane picks one of three rewards for a
// finished quest. It answers with 2594 (accept the offer), 2708 (accept a
// board quest) and 2709 (claim); the records it shows live in the game screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"

struct QuestOfficerBoard;
struct QuestOfficerOffer;

class DialogBox_QuestOfficer : public IDialogBox {
 public:
  static constexpr int kId = 63;
  static constexpr int kBoardW = 520;
  static constexpr int kBoardH = 440;
  static constexpr int kOfferW = 420;
  static constexpr int kOfferH = 380;
  static constexpr int kClaimW = 420;
  static constexpr int kClaimH = 340;
  static constexpr int kHeaderH = 26;
  static constexpr int kLevels = 5;
  static constexpr int kVisibleRows = 8;
  static constexpr int kRowPitch = 24;
  // The list's left and right edges and its top with and without the timer
  // line, from the pane's corner.
  static constexpr int kRowLeft = 87;
  static constexpr int kRowRight = 514;
  static constexpr int kListTop = 58;
  static constexpr int kTimedListTop = 74;

  static constexpr std::uint16_t kCommandAcceptOffer = 2594;
  static constexpr std::uint16_t kCommandAcceptBoard = 2708;
  static constexpr std::uint16_t kCommandClaim = 2709;

  explicit DialogBox_QuestOfficer(CGame* owner);

  void on_draw() override;
  bool on_click() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  void draw_board();
  void draw_offer();
  void draw_claim();
  // The pane's body and its header with the title and close button.
  void draw_window_frame(int pane_w, int pane_h, const std::string& title);
  int pane_width() const;
  int pane_height() const;
  // The list's top from the pane's corner: lower while a level timer shows.
  int list_top() const;
  // The board entry whose row lies under (mx, my) in interface coordinates,
  // or -1; the band is the drawn row, so a click takes what it highlights.
  int row_at(int mx, int my) const;
  // Seconds to the next level at `now_ms`, counted from the header's arrival.
  int timer_left(std::uint32_t now_ms) const;
  // The last row `scroll_top` may reach.
  int last_scroll_top() const;

  // 1 offer, 3 claim, anything else the board.
  int mode = 1;
  int selected = -1;
  int scroll_top = 0;
  int claim_choice = -1;
  int button_a_x = 0;
  int button_a_y = 0;
  int button_b_x = 0;
  int button_b_y = 0;
  int button_w = 130;
  int button_h = 24;
  // The finished quest's number, sent back with the claim.
  int claim_index = 0;
  std::array<int, 3> option_y{};

 private:
  QuestOfficerOffer* offer() const;
  QuestOfficerBoard* board() const;
  bool valid_entry(int index) const;
  bool click_board(int mx, int my);
  bool click_offer(int mx, int my);
  bool click_claim(int mx, int my);
  void send_command(std::uint16_t command, std::int32_t value1, std::int32_t value2,
                    std::int32_t value3);
  // Frees the claimed quest's slot, or the first finished one.
  void empty_claimed_slot();
};

// Window 112: the bounty board. Lists the open bounties, places gold on a
// player's head and withdraws the player's own stakes; the wanted list
// hands it a target name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/bounties/bounty_records.h"

class DialogBox_Bounties : public IDialogBox {
 public:
  static constexpr int kId = 112;
  // Board answers this long or longer carry the figure records.
  static constexpr std::size_t kFiguresMessageSize = bounty_wire::kFiguresMessageSize;
  static constexpr int kHeaderHeight = 34;
  static constexpr std::int32_t kConfirmMs = 4000;
  static constexpr std::int32_t kStatusMs = 5000;
  static constexpr std::int32_t kRefreshMs = 1000;
  // How long a placement or cancel waits for the board to show it.
  static constexpr std::int32_t kAnswerWaitMs = 10000;
  // The most the ten-digit amount box and the quick amounts reach.
  static constexpr std::int64_t kMaxAmount = 9999999999;
  static constexpr int kNameChars = 10;
  static constexpr int kVisibleRows = 8;

  enum Tab { kBoardTab = 0, kPlaceTab = 1, kMineTab = 2 };
  enum Input { kNoInput = 0, kNameInput = 1, kAmountInput = 2 };

  explicit DialogBox_Bounties(CGame* owner);
  ~DialogBox_Bounties() override;

  void on_draw() override;
  bool on_click() override;
  void on_update() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;

  // Opens the form with this target (null counts as empty).
  void prefill_target(const char* text);
  // Enter while one of the form's boxes has the text cursor.
  void on_enter();
  // The first record with this name, case-insensitively; -1 for none or "".
  int find_by_name(const std::string& text) const;
  void focus_input(int which);
  void end_input();
  void select_tab(int t);
  // The typed amount, 0 when empty, never above kMaxAmount.
  std::int64_t current_amount() const;
  // 0 clears the amount.
  void add_quick_amount(std::int64_t a);
  void submit_bounty();
  // Drawn enabled: name, amount, minimum, free slot and a met or unknown level.
  bool can_place() const;

  // The typed name (live while its box is active).
  std::string current_name() const;
  // Records in received order, own stakes only on the Mine tab.
  int visible_records(std::array<int, kMaxBountyRecords>& out) const;
  int own_record_count() const;

  // A skinned button with an optional "npci_" icon; true while hovered.
  bool draw_icon_button(int bx, int by, int bw, int bh, const char* icon, const std::string& label, bool active,
                        bool enabled, int mx, int my, int font_size, bool highlight);
  // The record's figure in the box, or a silhouette without one.
  void draw_bounty_portrait(int index, int px, int py, int pw, int ph);
  // The whole figure standing on (cx, foot_y), `height` tall, with a shadow.
  void draw_bounty_figure(int index, int cx, int foot_y, int height);

  int tab = kBoardTab;
  int active_input = kNoInput;
  std::string target_name;
  std::string amount_text;
  std::string selected_name;
  std::int32_t place_confirm_deadline = 0;
  std::int32_t cancel_confirm_deadline = 0;
  std::uint8_t placement_pending = 0;
  std::int32_t placement_sent_at = 0;
  // The name of a sent cancel until the board no longer shows the stake.
  std::string cancel_pending_name;
  std::int32_t cancel_sent_at = 0;
  std::string status_text;
  std::int32_t status_expiry = 0;
  int record_count = 0;
  int scroll = 0;
  BountyLimits limits;
  std::uint8_t loaded = 0;
  std::uint8_t figures_present = 0;
  std::uint32_t last_request = 0;
  std::array<BountyRecord, kMaxBountyRecords> records{};
  std::array<BountyFigureRecord, kMaxBountyRecords> figures{};

 private:
  void request_board();
  void send_bounty(std::uint16_t command, std::int64_t amount, const std::string& name);
  void run_cancel(int index);
  void show_status(const char* text);
  // A typed amount above the cap is written back capped.
  void clamp_stored_amount();
  void draw_form(int mx, int my);
  void draw_list(int mx, int my);
  void draw_detail(int mx, int my);
  void draw_footer();
  bool click_form(int mx, int my);
  bool click_list(int mx, int my);
};

// The board answer (3201); figures is the message itself when it carries the
// figure records, else null.
void on_bounty_board_notify(DialogBox_Bounties& window, const std::uint8_t* message, std::size_t length,
                            const std::uint8_t* figures);

// Whether the text cursor is in the board's name or amount box.
bool is_bounty_input_active(const DialogBox_Bounties& window);

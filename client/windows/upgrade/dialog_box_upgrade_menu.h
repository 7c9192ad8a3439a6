// The item upgrade window (34), the character window's UPGRADE tab: an item
// dropped on it is raised a level with stones (ITEM), turned godly (HERO) or
// raised with majestic points (DK SET, PENDANT). The server rolls; its
// notifications put the window into its result or refusal state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/character/f5_hosted.h"
#include "client/windows/upgrade/upgrade_rules.h"

class CItem;

class DialogBox_UpgradeMenu : public IDialogBox, public f5_hosted {
 public:
  static constexpr int kId = 34;
  static constexpr std::uint32_t kAnimationMs = 2500;
  enum State : std::uint8_t { kEmpty = 0, kReady, kUpgrading, kSucceeded, kFailed, kRefused };
  explicit DialogBox_UpgradeMenu(CGame* game);

  void on_draw() override {}
  bool on_click() override { return false; }
  bool contains(int, int) const override { return false; }
  bool can_drag() const override { return false; }
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool on_item_drop() override;

  void draw_in_host() override;
  bool click_in_host() override;

  void reset();
  void release_locks();
  bool can_upgrade() const;
  int success_rate() const;
  // The placed item and its definition, null when gone.
  const CItem* placed_item() const;
  const CItem* placed_definition() const;
  int item_level() const;
  std::int64_t gold_carried() const;
  int count_carried(std::int16_t id) const;
  int majestic_points() const;
  // The server's answers while the window is open.
  void on_result(int slot, bool raised);
  void on_converted(int slot);
  void on_refused(const std::string& text);

  std::uint8_t tab = upgrade::kItemTab;
  std::uint8_t state = kEmpty;
  std::int32_t item_slot = -1;
  std::array<std::int32_t, 3> stone_slots{-1, -1, -1};
  std::int32_t stone_count = 0;
  std::int32_t godly_stone_slot = -1;
  std::uint8_t level_before = 0;
  std::string message;
  std::uint32_t started_at = 0;

 private:
  void post(const char* text);
  void send_upgrade(std::uint16_t command, std::int32_t value2, bool through_game);
  // Views (drawing only).
  void draw_view(int mx, int my);
  void draw_item_slot(const char* hint);
  void draw_item_frame(int fx, int fy, int fw, int fh, bool highlighted);
  void draw_placed_item(int slot, int bx, int by, int bw, int bh, float glow);
  void draw_item_icon(int item_id, int ix, int iy, int iw, int ih);
  void draw_comparison_table(int y_offset, const char* left_title, int left_level, const char* right_title,
                             int right_level, const std::vector<upgrade::StatRow>& rows);
  void draw_column_header(int right, int top, const char* title, int level, std::uint32_t colour);
  void draw_cost_row(int y_offset, const char* label, std::int64_t cost, std::int64_t have);
  void draw_action_buttons(int mx, int my, bool upgrade_enabled);
  void draw_item_view(int mx, int my);
  void draw_hero_view(int mx, int my);
  void draw_dk_set_view(int mx, int my);
  void draw_pendant_view(int mx, int my);
  void draw_result_panel(int mx, int my);
  void draw_refusal_panel(int mx, int my);
  std::vector<upgrade::StatRow> compared_rows(int level) const;
};

// The upgrade window of the current game screen when it is open, or null.
DialogBox_UpgradeMenu* open_upgrade_window();

// Window 121, the stableman's shop: a fixed list of mounts bought with gold,
// shown as cards by category beside a turning preview of the chosen one.
// Owning a mount is holding its mount item; the window keeps no list of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/mounts/stable_offers.h"

namespace qm::common {
class MessageReader;
}

// The preview's backdrop, 316 x 206 RGBA rows, built once.
inline constexpr int kStableBackdropW = 316;
inline constexpr int kStableBackdropH = 206;
const std::vector<std::uint8_t>& stable_preview_background();
// A dashed (offset 0 or more) or solid (negative offset) ellipse of 72 segments.
void draw_ellipse_outline(int cx, int cy, float rx, float ry, const qm::shared::render::RgbaColor& colour,
                          int dash_offset);
// The preview direction one step on: up from 8 is 1, down from 1 is 8.
int turn_direction(int direction, int steps);

struct StableParticle {
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;
  float vy = 0.0f;
  float life = 1.0f;
  float size = 1.0f;
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

class DialogBox_Stable : public IDialogBox {
 public:
  static constexpr int kId = 121;
  static constexpr int kWidth = 700;
  static constexpr int kHeight = 490;
  static constexpr int kHeaderHeight = 32;
  static constexpr std::uint16_t kCmdBuyMount = 2777;
  static constexpr std::uint16_t kNotifyPurchaseResult = 3880;
  static constexpr std::int64_t kPendingMs = 5000;
  static constexpr std::int64_t kErrorMs = 4000;
  static constexpr std::int64_t kBannerMs = 2600;
  static constexpr std::int64_t kShakeMs = 400;
  static constexpr std::int64_t kRevealMs = 1000;
  static constexpr int kDragStep = 26;
  static constexpr std::int64_t kAutoTurnMs = 1299;
  static constexpr int kBurstCount = 70;
  static constexpr int kTabCount = 4;
  static constexpr int kGridColumns = 4;
  static constexpr int kGridRowsShown = 3;

  explicit DialogBox_Stable(CGame* game);

  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  void on_draw() override;
  bool on_click() override;
  int on_press() override;
  void on_update() override;

  // The server's answer to a purchase, applied whether the window is open or not.
  void on_purchase_result(const qm::common::MessageReader& message);

  std::vector<int> visible_rows() const;
  // The visible-list index of the card at a window-relative point, -1 for none.
  int card_at(int wx, int wy) const;
  int grid_rows() const;
  std::uint64_t player_gold() const;
  bool owns_mount(int mount_id) const;
  // The item id of the mount's item, 0 when none.
  int mount_item_of(int mount_id);
  const StableOffer& selected_offer() const;
  std::string shortfall_text() const;
  std::string gold_left_text() const;
  // The message the price area shows now, empty for none.
  std::string price_message() const;

  // The preview (stable_preview.cpp).
  void draw_preview(int wx, int wy);
  float draw_preview_mount(int anchor_x, int anchor_y, bool measure_only);
  void burst_particles(int mount_type, int centre_x, int centre_y, int count, int spread);
  void update_preview(std::int64_t now);
  // The preview button under a window-relative point, -1 for none.
  static int preview_button_at(int wx, int wy);
  void click_preview_button(int button);

  int selected_row = 0;
  int tab = 0;
  int first_row = 0;
  int preview_mode = 0;
  bool rider = false;
  bool combat = false;
  int preview_direction = 4;
  std::int64_t last_turn_ms = 0;
  bool dragging = false;
  int last_drag_x = 0;
  int drag_accumulator = 0;
  int greeting_index = 0;
  std::int64_t greeting_start_ms = 0;
  bool confirm_open = false;
  bool purchase_pending = false;
  std::int64_t purchase_sent_ms = 0;
  std::int64_t shake_start_ms = 0;
  std::int64_t reveal_start_ms = 0;
  std::int64_t banner_start_ms = 0;
  int banner_mount = 0;
  std::string error_text;
  std::int64_t error_ms = 0;
  std::int64_t last_update_ms = 0;
  std::int64_t last_sparkle_ms = 0;
  std::vector<StableParticle> particles;
  float preview_height = 120.0f;
  std::array<int, 32> item_cache{};

 private:
  void draw_header_area();
  void draw_details();
  void draw_grid();
  void draw_price_area();
  void draw_joined_banner();
  void draw_confirm();
  void add_chip(int& cx, int& cy, const char* text, const qm::shared::render::RgbaColor& colour);
  void send_purchase();
  void select_row(int row);
  bool click_confirm(int wx, int wy);
  void play_mount_sound(int mount_id, int distance) const;
};

// The greeting lines the stableman types out, in order.
inline constexpr std::array<const char*, 3> kStableGreetings = {
    "Welcome to my stables! Choose who you'll ride with.",
    "All tamed, fed and ready for battle.",
    "Legendary ones don't come along every day... look at that crow.",
};

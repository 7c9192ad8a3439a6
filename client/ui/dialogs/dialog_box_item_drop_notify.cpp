/*
 * Keeps a clickable text notice near the bottom right corner and moves it out of the way of the
 * mail badge when the badge was there first. One placement routine measures the text and sets the
 * rectangle; both the update and the draw run it, so text and click area follow the screen. A
 * click swaps the notice for the drop log.
 */
#include "client/ui/dialogs/dialog_box_item_drop_notify.h"

#include <vector>

#include "client/assets/clock.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"
#include "client/ui/hud/button_bar.h"
#include "client/core/game.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kFont = 1;
constexpr int kBlinkEffect = 6;
constexpr char kText[] = "Item Drop";
constexpr int kRightMargin = 24;
constexpr int kAboveReserve = 32;
constexpr int kInset = 6;

}  // namespace

DialogBox_ItemDropNotify::DialogBox_ItemDropNotify(CGame* owner)
    : IDialogBox(dialog_id::kItemDropNotify, owner) {}

bool DialogBox_ItemDropNotify::on_enable(int, std::int64_t, int, const char*) {
  // place() compares this time with the start of the badge's blinking. Renewing it on a repeated
  // drop would make a notice that was there first count as the later one.
  if (!enabled) opened_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  return true;
}

void DialogBox_ItemDropNotify::place() {
  const std::uint64_t m = qm::shared::text::measure_text(kFont, kText, 0, false);
  text_w_ = static_cast<int>(m & 0xFFFFFFFFu);
  text_h_ = static_cast<int>(m >> 32);
  const auto& screen = qm::shared::render::get_screen_layout();
  // The box is 6 pixels larger than the text on every side. On a screen 1000 wide, a text of 90
  // gives x = 886 and width 102, so the box ends 12 pixels from the edge.
  clear_placement::Rect spot{screen.logical_width - text_w_ - kRightMargin,
                             screen.logical_height - screen.bottom_hud_reserve - kAboveReserve,
                             text_w_ + 2 * kInset, text_h_ + 2 * kInset};
  // Above a low HUD bar the notice comes down onto the mail badge's corner.
  // A badge that was there first keeps it, and the notice moves beside what
  // stands around: the badge, the prompts above it, the hotbar on its left.
  // (A badge that starts while the notice shows moves instead.)
  const Screen_OnGame* on_game = get_game_screen();
  // A start of 0 means that no badge blinks; on equal times the badge counts as first.
  if (on_game != nullptr && on_game->mail_blink_start_ms != 0 && on_game->mail_blink_start_ms <= opened_ms) {
    const ScreenRect& badge = on_game->mail_badge_area;
    const clear_placement::Rect badge_box{badge.x, badge.y, badge.width, badge.height};
    if (clear_placement::overlaps(spot, badge_box)) {
      std::vector<clear_placement::Rect> around{badge_box};
      // The cast gives null if the id has no window or one of another class, and the prompts are
      // then left out.
      if (const auto* prompts = dynamic_cast<const DialogBox_StatusOverlay*>(get_dialog(dialog_id::kStatusOverlay))) {
        for (const auto& box : prompts->label_boxes()) around.push_back(box);
      }
      if (const IDialogBox* bar = get_dialog(qm::hud::kButtonBarWindowId); bar != nullptr && bar->enabled) {
        around.push_back({bar->x, bar->y, bar->w, bar->h});
      }
      // Starts from the usual spot and is bounded by the logical screen.
      spot = clear_placement::place_clear(spot, around, {0, 0, screen.logical_width, screen.logical_height});
    }
  }
  set_rect(static_cast<std::int16_t>(spot.x), static_cast<std::int16_t>(spot.y), static_cast<std::int16_t>(spot.width),
           static_cast<std::int16_t>(spot.height));
}

void DialogBox_ItemDropNotify::on_update() { place(); }

void DialogBox_ItemDropNotify::on_draw() {
  place();
  qm::shared::text::TextStyle style;
  // The same colour function and clock as the status prompts, so both blink in step.
  style.color = prompt_blink_colour(qm::shared::get_time_ms());
  style.opacity = 1.0f;
  style.effect = kBlinkEffect;
  qm::shared::text::draw_text(kFont, x + kInset, y + kInset, kText, &style);
}

bool DialogBox_ItemDropNotify::on_click() {
  enable_dialog(dialog_id::kItemDrops, 0, 0, 0, nullptr);
  close();
  return true;
}

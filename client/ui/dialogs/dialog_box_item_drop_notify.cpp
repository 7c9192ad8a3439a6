#include "client/ui/dialogs/dialog_box_item_drop_notify.h"

#include "client/assets/clock.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"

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

void DialogBox_ItemDropNotify::place() {
  const std::uint64_t m = qm::shared::text::measure_text(kFont, kText, 0, false);
  text_w_ = static_cast<int>(m & 0xFFFFFFFFu);
  text_h_ = static_cast<int>(m >> 32);
  const auto& screen = qm::shared::render::get_screen_layout();
  set_rect(static_cast<std::int16_t>(screen.logical_width - text_w_ - kRightMargin),
           static_cast<std::int16_t>(screen.logical_height - screen.bottom_hud_reserve -
                                     kAboveReserve),
           static_cast<std::int16_t>(text_w_ + 2 * kInset),
           static_cast<std::int16_t>(text_h_ + 2 * kInset));
}

void DialogBox_ItemDropNotify::on_update() { place(); }

void DialogBox_ItemDropNotify::on_draw() {
  place();
  qm::shared::text::TextStyle style;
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

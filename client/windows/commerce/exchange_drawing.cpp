// The trade window on screen: both sides with their figures, slots, counts
// and buttons, the shake of a cancel and the flash of a completed trade.
#include <algorithm>
#include <cmath>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/deferred_tooltip.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/commerce/trade_texts.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kHeader = 34;
constexpr int kItemTable = 0;
constexpr int kHeldItem = 2;
constexpr std::int16_t kGold = 90;
// Bag size used for both sides' slot figures.
constexpr int kCarried = 50;
// Lengths of the four effects in milliseconds; each runs from a stored start time, where 0 means
// it hasn't started.
constexpr float kShakeMs = 200.0f;
constexpr float kPulseMs = 200.0f;
constexpr float kFadeMs = 250.0f;
constexpr float kFlashMs = 300.0f;

constexpr RgbaColor kNameColour{220, 220, 230, 255};
constexpr RgbaColor kShortColour{220, 70, 70, 255};
constexpr RgbaColor kUnknownColour{100, 110, 120, 200};
constexpr RgbaColor kWarningColour{230, 60, 60, 255};
constexpr RgbaColor kDivider{155, 125, 45, 200};
constexpr RgbaColor kDividerShade{155, 125, 45, 100};
constexpr RgbaColor kSlotFill{12, 12, 18, 220};
constexpr RgbaColor kSlotHoverFill{35, 30, 20, 200};
constexpr RgbaColor kSlotFrame{155, 125, 45, 180};
constexpr RgbaColor kSlotHoverFrame{200, 168, 55, 255};
constexpr RgbaColor kPanelFill{8, 10, 20, 200};
constexpr RgbaColor kPanelFrame{200, 168, 55, 255};
constexpr RgbaColor kUnknownPanel{5, 5, 10, 160};
constexpr std::uint8_t kGreenR = 58;
constexpr std::uint8_t kGreenG = 218;
constexpr std::uint8_t kGreenB = 88;
constexpr RgbaColor kReadyFrame{kGreenR, kGreenG, kGreenB, 255};

// A rectangle measured from the window's top left corner; the helpers add the window position, so
// the shake carries the contents along.
struct Box {
  int x;
  int y;
  int w;
  int h;
};
constexpr Box kOwnName{35, 40, 160, 14};
constexpr Box kPartnerName{365, 40, 160, 14};
constexpr Box kOwnCount{35, 56, 160, 16};
constexpr Box kPartnerCount{365, 56, 160, 16};
constexpr Box kWarning{0, 42, 560, 18};
constexpr Box kOwnPanel{45, 70, 140, 210};
constexpr Box kPartnerPanel{375, 70, 140, 210};
constexpr Box kOwnReady{76, 340, 78, 20};
constexpr Box kOwnCancel{76, 364, 78, 20};
constexpr Box kPartnerReady{406, 340, 78, 20};
constexpr Box kPartnerCancel{406, 364, 78, 20};
constexpr Box kUnknownFigure{480, 130, 120, 160};
constexpr Box kUnknownMark{480, 190, 120, 40};
constexpr int kOwnAnchorX = 210;
constexpr int kPartnerAnchorX = 540;
constexpr int kAnchorY = 270;
constexpr int kSlotSide = 56;
// The slot columns lie on either side of the divider at 280: the own one covers 218 to 273, the
// partner's 286 to 341.
constexpr int kOwnSlotX = 218;
constexpr int kPartnerSlotX = 286;
constexpr int kSlotTop = 74;
// The 56 pixel slot plus a gap of 4.
constexpr int kSlotPitch = 60;

qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

void fill(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = renderer()) r->fill_rect(x, y, w, h, &colour);
}

void outline(int x, int y, int w, int h, const RgbaColor& colour, int width = 1) {
  auto* r = renderer();
  if (r == nullptr) return;
  // Thickness grows inwards: a width of 2 on a 140 by 210 panel draws that frame and one of 138 by
  // 208 inside it, so the outer size stays as given.
  for (int i = 0; i < width; ++i) r->draw_rect(x + i, y + i, w - 2 * i, h - 2 * i, &colour, 1);
}

void text_in(int left, int top, const Box& box, const std::string& line, const RgbaColor& colour, int size,
             int font = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  style.size = size;
  qm::shared::text::draw_text_in_rect(font, left + box.x, top + box.y, box.w, box.h, line.c_str(), &style, 5);
}

// The right and bottom edges are outside, so rectangles that touch don't both claim a pixel.
bool inside(const qm::shared::render::IntRect& r, int px, int py) {
  return px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height;
}

// The same test for a Box, which must first be moved by the window position.
bool over(const Box& box, int left, int top, int mx, int my) {
  return mx >= left + box.x && mx < left + box.x + box.w && my >= top + box.y && my < top + box.y + box.h;
}

qm::shared::render::IntRect rect_of(const Box& box, int left, int top) {
  return {left + box.x, top + box.y, box.w, box.h};
}

std::string slots_text(int used) { return trade_text::slots_used(used, kCarried); }

}  // namespace

void DialogBox_Exchange::on_draw() {
  // Slots and tooltips look items up in this table, so the window isn't drawn at all until it is
  // there.
  if (game == nullptr || !game->ensure_config_table(kItemTable)) return;
  const std::uint32_t t_now = now();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  int left = x;
  const int top = y;
  if (cancelled_ms != 0 && t_now - cancelled_ms < static_cast<std::uint32_t>(kShakeMs)) {
    const float t = static_cast<float>(t_now - cancelled_ms);
    // A sideways swing of at most 3 pixels that dies away: 100 ms in, sin(20) * 3 * 0.5 is about
    // 1.4, so the window sits 1 pixel to the right. Only the local `left` moves; x keeps the true
    // position.
    left += static_cast<int>(std::sin(t / kShakeMs * 40.0f) * 3.0f * (1.0f - t / kShakeMs));
  }
  // Cleared for each frame; draw_slot sets it again when the pointer is on a filled slot, and the
  // tooltip step at the end reads it.
  hovered_slot = -1;
  auto* r = renderer();
  draw_window_body(r, static_cast<float>(left), static_cast<float>(top), kWidth, kHeight, true);
  const qm::shared::render::IntRect close_rect = window_close_button_rect(kWidth, kHeader);
  const bool close_hovered = inside({left + close_rect.x, top + close_rect.y, close_rect.width, close_rect.height}, mx, my);
  draw_window_header(r, static_cast<float>(left), static_cast<float>(top), kWidth, trade_text::kTitle, close_hovered,
                     kHeader, true, nullptr);
  if (r != nullptr) {
    r->draw_line(left + 280, top + 40, left + 280, top + 380, &kDivider, false);
    r->draw_line(left + 281, top + 40, left + 281, top + 380, &kDividerShade, false);
  }
  draw_sides(left, top);
  // Both sides share one array, the partner's half starting at kPartnerFirst. The remainder gives
  // the row, so rows start at 74, 134, 194 and so on in either column.
  for (int i = 0; i < kSlots; ++i) {
    const int column = i < kPartnerFirst ? kOwnSlotX : kPartnerSlotX;
    draw_slot(i, left + column, top + kSlotTop + kSlotPitch * (i % kPerSide), mx, my);
  }
  draw_buttons(left, top, mx, my);
  // Drawn after the contents so that it covers them. The alpha starts at 114 and falls evenly to
  // 0, passing 57 at 150 ms.
  if (completed_ms != 0 && t_now - completed_ms < static_cast<std::uint32_t>(kFlashMs)) {
    const float t = static_cast<float>(t_now - completed_ms);
    const auto alpha = static_cast<std::uint8_t>((1.0f - t / kFlashMs) * 0.45f * 255.0f);
    fill(left, top, kWidth, kHeight, RgbaColor{kGreenR, kGreenG, kGreenB, alpha});
  }
  if (hovered_slot >= 0) {
    // Above the bag and any other window drawn after this one.
    set_deferred_tooltip([owner = game, slot = slots[static_cast<std::size_t>(hovered_slot)], mx, my] {
      draw_trade_item_tooltip(*owner, slot, mx, my);
    });
  }
}

void DialogBox_Exchange::draw_sides(int left, int top) {
  const CPlayer* record = player();
  text_in(left, top, kOwnName, record != nullptr ? record->name : std::string(), kNameColour, 0);
  text_in(left, top, kPartnerName, shown_partner_name(), kNameColour, 0);
  const int own_free = own_free_slots();
  // The figure shown is the used slots, worked back from the free ones, and turns red when this
  // side can't take what it would receive.
  text_in(left, top, kOwnCount, slots_text(kCarried - own_free), player_lacks_room() ? kShortColour : kNameColour, 13);
  if (partner_info_known) {
    // Capped so that a reported free count above 50 gives 0 used and not a negative figure; 12
    // free shows as 38 used.
    const int used = kCarried - std::min(partner_free_slots, kCarried);
    text_in(left, top, kPartnerCount, slots_text(used), partner_lacks_room() ? kShortColour : kNameColour, 13);
  } else {
    text_in(left, top, kPartnerCount, trade_text::kSlotsUnknown, kUnknownColour, 13);
  }
  // Both warnings use the same strip, so only one is drawn, and the player's own lack of room
  // comes first.
  if (player_lacks_room()) {
    text_in(left, top, kWarning, trade_text::kNoRoom, kWarningColour, 14);
  } else if (partner_lacks_room()) {
    text_in(left, top, kWarning, trade_text::kPartnerFull, kWarningColour, 14);
  }
  // The panels go down before the figures, which would otherwise be covered.
  for (const Box& panel : {kOwnPanel, kPartnerPanel}) {
    fill(left + panel.x, top + panel.y, panel.w, panel.h, kPanelFill);
    outline(left + panel.x, top + panel.y, panel.w, panel.h, kPanelFrame, 2);
  }
  if (record != nullptr) {
    draw_character_preview(*game, left + kOwnAnchorX, top + kAnchorY,
                           static_cast<std::uint8_t>(record->appearance_type),
                           CharacterLook::read(record->drawing), 1.0f, 0, 1.0f);
  }
  // Until the partner's look is known, a dark box with dots stands in for the figure.
  if (partner_look_known) {
    draw_character_preview(*game, left + kPartnerAnchorX, top + kAnchorY, partner_body, partner_look, 1.0f, 0, 1.0f);
  } else {
    fill(left + kUnknownFigure.x, top + kUnknownFigure.y, kUnknownFigure.w, kUnknownFigure.h, kUnknownPanel);
    outline(left + kUnknownFigure.x, top + kUnknownFigure.y, kUnknownFigure.w, kUnknownFigure.h, kSlotFrame);
    text_in(left, top, kUnknownMark, "...", kUnknownColour, 32, -1);
  }
}

void DialogBox_Exchange::draw_slot(int index, int left, int top, int mx, int my) {
  const auto at = static_cast<std::size_t>(index);
  const TradeSlot& slot = slots[at];
  const bool hovered = mx >= left && mx < left + kSlotSide && my >= top && my < top + kSlotSide;
  fill(left, top, kSlotSide, kSlotSide, hovered ? kSlotHoverFill : kSlotFill);
  // Any held press counts: ours tells a press on a window or a drag apart.
  const bool drop_target = index < kPartnerFirst && slot.empty() && !own_ready && mouse_cursor::press_state() != 0 &&
                           mouse_cursor::selected_type() == kHeldItem;
  if (drop_target) {
    // The sine is moved into 0 to 1 and then into 120 to 255, which just fits the byte, so the
    // frame pulses without vanishing. One pulse takes about 785 ms.
    const auto a = static_cast<std::uint8_t>(
        (std::sin(static_cast<float>(now()) * 0.008f) * 0.5f + 0.5f) * 135.0f + 120.0f);
    outline(left, top, kSlotSide, kSlotSide, RgbaColor{kGreenR, kGreenG, kGreenB, a});
  } else {
    // The bright frame needs an item in the slot, while the hover fill above also shows on an
    // empty one.
    outline(left, top, kSlotSide, kSlotSide, hovered && !slot.empty() ? kSlotHoverFrame : kSlotFrame);
  }
  // Leaving here keeps an empty slot from being recorded as hovered, so it gets no tooltip.
  if (slot.empty()) return;
  const std::uint32_t arrived = slot_arrived_ms[at];
  // A newly arrived item fades in: 125 ms after its arrival the alpha is 0.5. A start time of 0
  // means no fade, and the item is drawn solid.
  slot_alpha[at] = arrived == 0 || now() - arrived >= static_cast<std::uint32_t>(kFadeMs)
                       ? 1.0f
                       : static_cast<float>(now() - arrived) / kFadeMs;
  const CItem* definition = game->get_item_config(static_cast<std::int16_t>(slot.item_id));
  // An item without a definition falls back to display 0 and the picture for the other gender
  // value; its count is left out too, since the label needs to know whether it stacks.
  const std::int16_t display = definition != nullptr ? definition->display_id : 0;
  const int female = definition != nullptr && definition->gender == 2 ? 1 : 0;
  const ItemDraw picture = game->get_item_draw(display, 2, female);
  if (picture.sprite != nullptr) {
    qm::shared::sprite::SpriteDrawParams params;
    params.alpha = slot_alpha[at];
    const auto colour = static_cast<std::uint8_t>(slot.colour & 0xFF);
    // Colour 0 means untinted, so palette entry 0 isn't applied.
    if (colour != 0) {
      const auto& entry = game->palette[colour];
      params.tint = true;
      params.tint_r = entry[0];
      params.tint_g = entry[1];
      params.tint_b = entry[2];
    }
    // Half of the 56 pixel slot side.
    picture.sprite->draw(left + 28, top + 28, picture.frame, &params);
    if (definition != nullptr && slot.count > 0) {
      draw_count_label(game, left + 7, top + 7, static_cast<std::uint64_t>(slot.count), definition->stackable != 0,
                       slot.item_id == kGold);
    }
  }
  if (hovered) hovered_slot = index;
}

void DialogBox_Exchange::draw_buttons(int left, int top, int mx, int my) {
  auto* r = renderer();
  qm::shared::render::IntRect ready = rect_of(kOwnReady, left, top);
  if (ready_ms != 0 && now() - ready_ms < static_cast<std::uint32_t>(kPulseMs)) {
    const float t = static_cast<float>(now() - ready_ms);
    // Half a sine wave, so the button grows and is back to its size when the pulse ends. At 100 ms
    // the scale is 1.08, giving dx 3 and dy 0: the button is 84 wide and still 20 high.
    const float s = 1.0f + 0.08f * std::sin(t / kPulseMs * 3.14159f);
    const int dx = static_cast<int>((s - 1.0f) * static_cast<float>(kOwnReady.w) * 0.5f);
    const int dy = static_cast<int>((s - 1.0f) * static_cast<float>(kOwnReady.h) * 0.5f);
    ready = {ready.x - dx, ready.y - dy, ready.width + 2 * dx, ready.height + 2 * dy};
  }
  // Hover is tested on the resting box, so the pulse doesn't change where the button responds.
  draw_skin_button(r, ready, own_ready ? trade_text::kReadyDone : trade_text::kReady, over(kOwnReady, left, top, mx, my),
                   true, own_ready);
  if (own_ready) outline(ready.x - 1, ready.y - 1, ready.width + 2, ready.height + 2, kReadyFrame);
  draw_skin_button(r, rect_of(kOwnCancel, left, top), trade_text::kCancel, over(kOwnCancel, left, top, mx, my), true,
                   false);
  // A completed trade shows the partner as ready even when the partner's own flag isn't set.
  const bool partner_done = partner_ready || completed_ms != 0;
  const qm::shared::render::IntRect partner = rect_of(kPartnerReady, left, top);
  draw_skin_button(r, partner, partner_done ? trade_text::kReadyDone : trade_text::kReady, false, true, partner_done);
  if (partner_done) outline(partner.x - 1, partner.y - 1, partner.width + 2, partner.height + 2, kReadyFrame);
  // The partner's buttons only mirror the other side: they are drawn without hover, and on_click
  // doesn't test them.
  draw_skin_button(r, rect_of(kPartnerCancel, left, top), trade_text::kCancel, false, true, false);
  // Kept for on_click, which depends on the last draw for these two areas. They hold the resting
  // size but include any shake offset in `left`.
  ready_rect = rect_of(kOwnReady, left, top);
  cancel_rect = rect_of(kOwnCancel, left, top);
}

// Cancel and ready are tested against the rectangles draw_buttons stored, the close button against
// the window's position. The close button and cancel do the same thing; false means the click hit
// none of the three.
bool DialogBox_Exchange::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const qm::shared::render::IntRect close_rect = window_close_button_rect(kWidth, kHeader);
  const bool on_close = inside({x + close_rect.x, y + close_rect.y, close_rect.width, close_rect.height}, mx, my);
  if (on_close || inside(cancel_rect, mx, my)) {
    press_cancel();
    return true;
  }
  if (inside(ready_rect, mx, my)) {
    click_ready();
    return true;
  }
  return false;
}

// The auction house's frame drawn in one pass: hover and wheel from the last
// frame's areas, the text field in charge, the filtered list, the body and
// header, tabs with the offer badge, balances, the tab, the open list, the
// form or a hover card, and the toast on top.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/keep_on_screen.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_frame_parts.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"
#include "client/world/tooltip/item_tooltip_builder.h"

namespace {

using namespace auction;
using qm::shared::render::rgba;

// Share of the remaining distance covered in each drawn frame. From 0 towards 10 the scroll goes
// to 3.5, then 5.775, then about 7.25.
constexpr float kScrollEase = 0.35f;
constexpr int kTabsX = 12;
constexpr int kTabsY = 34;
constexpr int kTabsW = 536;
constexpr int kTabHeight = 22;
constexpr int kTabPadding = 30;
constexpr int kTabLineBelow = 23;
constexpr int kTabFont = -3;
constexpr std::uint32_t kTabChosenText = 0xFFD6E8F0u;
constexpr std::uint32_t kTabHoveredText = 0xFFB0D6E6u;
constexpr std::uint32_t kTabText = 0xFF9CA4A8u;
constexpr std::uint32_t kTabLine = 0xE6344E5Cu;
constexpr int kBadgeSize = 10;
constexpr int kBadgeFromRight = 14;
constexpr int kBadgeDown = 1;
constexpr std::uint32_t kBadgeFill = 0xFF3240D6u;
constexpr std::uint32_t kBadgeText = 0xFFFFFFFFu;
// Keeps the count to one digit in the small badge: twelve offers show as 9.
constexpr std::size_t kBadgeMost = 9;
constexpr int kBalancesRight = 548;
constexpr int kBalancesY = 45;
constexpr int kBalanceGap = 10;
constexpr std::uint32_t kBalanceColour = 0xFF8CDEFFu;
constexpr int kBalanceFont = -3;
// Listed from right to left, since draw_currency_header starts at the right edge and moves left.
constexpr std::array<std::int32_t, 3> kBalanceOrder{kOathmereCoin, kContribution, kGold};
constexpr int kTooltipDx = 18;
constexpr int kTooltipDy = 12;
// The toast: a rounded line near the window's foot that rises in and fades.
constexpr int kToastTop = 420;
constexpr int kToastRise = 8;
constexpr int kToastHeight = 22;
constexpr int kToastPadding = 28;
constexpr int kToastMostWidth = 520;
constexpr int kToastTextInset = 20;
constexpr int kToastRadius = 10;
// The toast's colours have no alpha byte. Their strength is kept apart because it is multiplied by
// the current opacity in each frame.
constexpr std::uint32_t kToastFill = 0x0C0A08u;
constexpr int kToastFillAlpha = 240;
constexpr std::uint32_t kToastGoodEdge = 0x7ECE60u;
constexpr int kToastGoodEdgeAlpha = 230;
constexpr std::uint32_t kToastBadEdge = 0x4860E8u;
constexpr int kToastBadEdgeAlpha = 240;
constexpr std::uint32_t kToastGoodText = 0xE0F2E0u;
constexpr std::uint32_t kToastBadText = 0xB8C4FFu;

// Clamps before the cast, as converting a float outside the byte's range is undefined. A strength
// of 240 at half opacity gives alpha 120.
qm::shared::render::RgbaColor faded(std::uint32_t rgb, float alpha) {
  qm::shared::render::RgbaColor c = rgba(rgb);
  c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 255.0f));
  return c;
}

// The same fade for functions that take a packed colour. 0xE0F2E0 with alpha 127.5 becomes
// 0x7FE0F2E0, the fraction being cut off.
std::uint32_t with_alpha_word(std::uint32_t rgb, float alpha) {
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
  return (rgb & 0x00FFFFFFu) | a << 24;
}

}  // namespace

namespace auction {

// Takes the smaller of two ramps and clamps it to 1. At 80 ms the rise gives 80/160, so 0.5; at
// 3825 ms the fade gives 175/350, again 0.5; in between both exceed 1 and the toast is fully
// opaque.
float toast_opacity(std::int64_t elapsed_ms) {
  if (elapsed_ms < 0 || elapsed_ms > DialogBox_AuctionHouse::kToastMs) return 0.0f;
  const float fading = static_cast<float>(DialogBox_AuctionHouse::kToastMs - elapsed_ms) / kToastFadeMs;
  const float rising = static_cast<float>(elapsed_ms) / kToastRiseMs;
  return std::clamp(std::min(fading, rising), 0.0f, 1.0f);
}

}  // namespace auction

// Decides which field may take typing, by priority: none while the offer window is enabled, then
// the form's price field or none for forms without one, and only then the tab's own field. The
// sell tab has one only once a slot is chosen.
std::uint8_t DialogBox_AuctionHouse::wanted_field() const {
  if (manager != nullptr && manager->is_enabled(kOfferWindowId)) return kNoField;
  switch (modal.kind) {
    case kNoModal: break;
    case kMakeOffer:
    case kChangePrice:
    case kCounterOffer: return kModalPriceField;
    default: return kNoField;
  }
  if (tab == kTabBrowse) return kSearchField;
  if (tab == kTabSell && chosen_slot >= 0) return kSellPriceField;
  return kNoField;
}

void DialogBox_AuctionHouse::on_draw() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();

  // Hover is worked out from the areas of the previous frame, so this and the wheel handling must
  // come before hit_areas is cleared. The topmost match wins, as in on_click.
  hovered_code = 0;
  hovered_argument = 0;
  for (auto it = hit_areas.rbegin(); it != hit_areas.rend(); ++it) {
    if (it->code < kWheelGrid && it->contains(mx, my)) {
      hovered_code = it->code;
      hovered_argument = it->argument;
      break;
    }
  }

  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The wheel is ignored behind an open form. It is reset only when an area has used it, so one
  // turn is not applied again in the next frame.
  if (input != nullptr && input->get_wheel() != 0 && modal.kind == kNoModal) {
    const int step = input->get_wheel() < 0 ? 1 : -1;
    for (auto it = hit_areas.rbegin(); it != hit_areas.rend(); ++it) {
      if (it->code < kWheelGrid || !it->contains(mx, my)) continue;
      if (it->code == kWheelGrid) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        scroll_target = std::clamp(scroll_target + static_cast<float>(step), 0.0f, std::max(scroll_largest, 0.0f));
      } else if (it->code == kWheelBag) {
        bag_scroll = std::max(0, bag_scroll + step);
      } else {
        dropdown_scroll = std::max(0, dropdown_scroll + step);
      }
      input->reset_wheel();
      break;
    }
  }

  // From here the drawing fills the areas and hover targets afresh. hovered_code and
  // hovered_argument stay, and is_hovered answers from them while the controls are drawn.
  hit_areas.clear();
  hovered_rating_name.clear();
  hovered_listing = -1;
  hovered_slot = -1;

  const std::uint8_t field = wanted_field();
  // Typing is ended only when the wanted field changes; doing it in each frame would cut the
  // player off mid-word.
  if (field != active_field) {
    end_own_input();
    active_field = field;
  }

  // A changed search text is noticed by comparison, whatever changed it. The list is rebuilt
  // before the tab is drawn, so the frame shows matches for the current text.
  if (search_text != applied_search_text) {
    applied_search_text = search_text;
    model.filter_dirty = true;
    scroll_target = 0.0f;
  }
  if (model.filter_dirty) {
    filtered = rebuild_filtered();
    model.filter_dirty = false;
  }
  scroll_smoothed += (scroll_target - scroll_smoothed) * kScrollEase;

  auto* r = qm::shared::render::get_renderer();
  draw_window_body(r, x, y, kWidth, kHeight, true);
  const qm::shared::render::IntRect close_rect = window_close_button_rect(kWidth, kHeaderHeight);
  draw_window_header(r, x, y, kWidth, auction_text::kTitle, is_hovered(kActClose, 0), kHeaderHeight, true,
                     nullptr);
  add_hit_area(x + close_rect.x, y + close_rect.y, close_rect.width, close_rect.height, kActClose, 0);

  draw_auction_tabs(x + kTabsX, y + kTabsY, kTabsW);
  draw_currency_header(x + kBalancesRight, y + kBalancesY);

  const int vx = x + kViewX;
  const int vy = y + kViewY;
  switch (tab) {
    case kTabSell: draw_sell_tab(vx, vy, kViewW, kViewH); break;
    case kTabMine: draw_my_auctions_tab(vx, vy, kViewW, kViewH); break;
    default: draw_browse_tab(vx, vy, kViewW, kViewH); break;
  }

  // Drawn after the tab so that the list lies over it, and areas added now win the backward
  // search. The hover card is left out while a list or form is open, and the toast comes last to
  // stay on top.
  draw_dropdown_list();
  if (modal.kind != kNoModal) {
    draw_modal();
  } else if (open_dropdown == kNoDropdown) {
    draw_hover_tooltip(mx, my);
  }
  draw_toast();
}

// Shows at most one card: a hovered rating name comes before a listing, and a listing before a bag
// slot. hovered_listing indexes model.records, not the filtered list, and is checked against its
// present size.
void DialogBox_AuctionHouse::draw_hover_tooltip(int mx, int my) {
  if (!hovered_rating_name.empty()) {
    draw_rating_tooltip(hovered_rating_name, hovered_rating_x, hovered_rating_y);
    return;
  }
  if (hovered_listing >= 0 && static_cast<std::size_t>(hovered_listing) < model.records.size()) {
    draw_listing_card(auction_listing_from_record(model.records[static_cast<std::size_t>(hovered_listing)]), true);
    return;
  }
  if (hovered_slot < 0 || hovered_slot >= InventoryManager::kSlots || player() == nullptr ||
      game == nullptr) {
    return;
  }
  const CItem* item = player()->inventory[static_cast<std::size_t>(hovered_slot)].get();
  if (item == nullptr) return;
  const ItemTooltip tip = build_item_tooltip(*game, *item);
  const auto [tw, th] = tip.measure(0);
  const ScreenSpot at = keep_on_screen(mx + kTooltipDx, my + kTooltipDy, tw, th);
  tip.draw(at.x, at.y, qm::shared::render::get_renderer());
}

void DialogBox_AuctionHouse::draw_action_button(int bx, int by, int bw, int bh, const char* label,
                                                std::uint8_t code, std::int32_t argument, bool enabled,
                                                bool primary) {
  draw_skin_button(qm::shared::render::get_renderer(), {bx, by, bw, bh}, label, is_hovered(code, argument), enabled,
                   primary);
  // A disabled button adds no area, so it can be neither clicked nor lit up in the next frame.
  if (enabled) add_hit_area(bx, by, bw, bh, code, argument);
}

void DialogBox_AuctionHouse::draw_auction_tabs(int tx, int ty, int tw) {
  auto* r = qm::shared::render::get_renderer();
  const char* labels[] = {auction_text::kBrowseTab, auction_text::kSellItemTab, auction_text::kMyAuctionsTab};
  const int size = auction_font_size();
  int left = tx;
  int chosen_centre = -1;
  // The index doubles as the tab's number, both in the comparison with tab and as the click's
  // argument, so the labels must stay in the order of the tab constants. Each tab is as wide as
  // its upper-cased label plus the padding: a label of 60 makes a tab of 90.
  for (int i = 0; i < 3; ++i) {
    const std::string label = to_upper_title(labels[i]);
    const int label_w = measure_translated_text(kTabFont, label, size);
    const int w = label_w + kTabPadding;
    const bool chosen = tab == i;
    const bool hovered = !chosen && is_hovered(kActTab, i);
    const float centre = static_cast<float>(left) + static_cast<float>(w) / 2.0f;
    if (chosen) {
      draw_tab_glow(r, centre, static_cast<float>(label_w), static_cast<float>(ty), kTabHeight, false);
      chosen_centre = left + w / 2;
    } else if (hovered) {
      draw_tab_glow(r, centre, static_cast<float>(label_w), static_cast<float>(ty), kTabHeight, true);
    }
    draw_label(left, ty, w, kTabHeight, label, chosen ? kTabChosenText : hovered ? kTabHoveredText : kTabText, size,
               kBrowseCentreMiddle, kTabFont);
    if (i == kTabMine && !model.offers.empty()) {
      // Measured from the tab's right edge: in a tab 90 wide the badge spans 76 to 86.
      const int bx = left + w - kBadgeFromRight;
      const int by = ty + kBadgeDown;
      const auto fill = rgba(kBadgeFill);
      if (r != nullptr) r->fill_round_rect(bx, by, kBadgeSize, kBadgeSize, kBadgeSize / 2, &fill);
      const std::size_t shown = std::min(model.offers.size(), kBadgeMost);
      draw_label(bx, by, kBadgeSize, kBadgeSize, std::to_string(shown), kBadgeText,
                 std::max(6, auction_small_font_size() - 2), kBrowseCentreMiddle, kTabFont);
    }
    add_hit_area(left, ty, w, kTabHeight, kActTab, i);
    left += w;
  }
  fill_box(tx, ty + kTabLineBelow, tw, 1, kTabLine);
  if (chosen_centre >= 0) draw_tab_arrow(r, static_cast<float>(chosen_centre), static_cast<float>(ty), kTabHeight);
}

// Lays the balances out leftwards, with end as the right edge of the next one. After an amount 40
// wide, the next ends 50 further left, the gap included. A negative balance means unknown and gets
// a placeholder text beside its icon.
void DialogBox_AuctionHouse::draw_currency_header(int right, int centre_y) {
  const int size = auction_small_font_size() + 1;
  int end = right;
  for (const std::int32_t code : kBalanceOrder) {
    const std::int64_t balance = model.currency_balance(code);
    if (balance >= 0) {
      end -= draw_amount_with_icon(game, end, centre_y, balance, code, size, kAlignRight, true, kBalanceColour);
    } else {
      const int icon_type = currency_info(code).icon_type;
      const int icon_size = currency_icon_size(size);
      const int text_w = measure_translated_text(kBalanceFont, auction_text::kUnknownBalance, size);
      draw_label(end - text_w - 2, centre_y - size, text_w + 2, 2 * size, auction_text::kUnknownBalance,
                 kBalanceColour, size, kBrowseRightMiddle, kBalanceFont);
      // The 2 extra pixels only give the label's rectangle some room; end moves by the text's own
      // width.
      end -= text_w;
      const int icon_w = currency_icon_width(game, icon_type, icon_size);
      end -= icon_w;
      draw_currency_icon(game, icon_type, end, centre_y, icon_size, 1.0f);
    }
    end -= kBalanceGap;
  }
}

void DialogBox_AuctionHouse::draw_toast() {
  AuctionToast& toast = model.toast;
  if (toast.text.empty()) return;
  const std::int64_t t = qm::shared::get_time_ms() - toast.start_ms;
  if (t > kToastMs) {
    // toast refers to the model's own toast, so emptying the text ends it for good and later
    // frames return at once.
    toast.text.clear();
    return;
  }
  const float f = toast_opacity(t);
  const int size = auction_font_size();
  // The box follows its text up to the cap: a text of 100 gives 128. The text may fill the box
  // less 20, so it is shortened only near or past the cap, where 500 pixels remain.
  const int box_w = std::min(measure_translated_text(kTabFont, toast.text, size) + kToastPadding, kToastMostWidth);
  const int bx = x + (kWidth - box_w) / 2;
  // The offset follows the opacity: 8 pixels low at 0, 4 at one half, none when fully opaque. The
  // toast therefore also sinks again as it fades.
  const int by = y + kToastTop + static_cast<int>(static_cast<float>(kToastRise) * (1.0f - f));
  if (auto* r = qm::shared::render::get_renderer()) {
    const auto fill = faded(kToastFill, kToastFillAlpha * f);
    r->fill_round_rect(bx, by, box_w, kToastHeight, kToastRadius, &fill);
    const auto edge = toast.success ? faded(kToastGoodEdge, kToastGoodEdgeAlpha * f)
                                    : faded(kToastBadEdge, kToastBadEdgeAlpha * f);
    r->draw_round_rect(bx, by, box_w, kToastHeight, kToastRadius, &edge, 1);
  }
  const std::string shown = fit_text_ellipsis(toast.text, box_w - kToastTextInset, size, kTabFont);
  draw_label(bx, by, box_w, kToastHeight, shown,
             with_alpha_word(toast.success ? kToastGoodText : kToastBadText, 255.0f * f), size, kBrowseCentreMiddle,
             kTabFont);
}

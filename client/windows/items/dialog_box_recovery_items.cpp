/*
 * Shows a scrolling list of recoverable items with a selection, a Recover button and a Clear
 * button that wants a second click. Opening empties the list and sends a request; set_entries and
 * set_status fill the window later, when the answers arrive. Clicks send commands and leave the
 * rows alone, so the list changes when the next one is set. Drawing also carries state: it applies
 * the wheel, clamps the scroll and works out the hovered row that the tooltip uses afterwards.
 */
#include "client/windows/items/dialog_box_recovery_items.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/items/recovery_entry_tooltip.h"
#include "client/windows/items/recovery_texts.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr int kHeaderH = 26;
constexpr int kWheelNotch = 120;
constexpr int kIconBox = 26;
constexpr int kTrackX = 352;
constexpr int kTrackW = 6;
// Nine rows of 30 pixels, the height of the visible list; it has to follow kRowsShown and
// kRowHeight.
constexpr int kTrackH = 270;
constexpr int kMinThumb = 16;
// Relative to the window. on_click tests the same areas with literal numbers (x 40 to 169 and 190
// to 319, y 346 to 369), so a moved button must be changed there too.
constexpr IntRect kRecoverButton{40, 346, 130, 24};
constexpr IntRect kClearButton{190, 346, 130, 24};

constexpr RgbaColor kCaption = rgba(0xFF646464);
constexpr RgbaColor kRule = rgba(0xB4163041);
constexpr RgbaColor kRowFill = rgba(0xC80F232D);
constexpr RgbaColor kSelected = rgba(0xFF37A8C8);
constexpr RgbaColor kEpic = rgba(0xFFB65FEE);
constexpr RgbaColor kHighlighted = rgba(0xFF3BB9FF);
constexpr RgbaColor kPlain = rgba(0xFFC8C8C8);
constexpr RgbaColor kTrack = rgba(0xC8141414);
constexpr RgbaColor kThumb = rgba(0xFF37A8C8);
constexpr RgbaColor kStatusGood = rgba(0xFF58DA3A);
constexpr RgbaColor kStatusBad = rgba(0xFF3232DC);

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The item's picture fitted into the icon box around (cx, cy), never enlarged.
void draw_icon(const CGame& game, std::int16_t item_id, std::uint8_t colour, int cx, int cy) {
  const CItem* definition = game.get_item_config(item_id);
  if (definition == nullptr) return;
  const ItemDraw picture = game.get_item_draw(definition->display_id, 2, 0);
  if (picture.sprite == nullptr) return;
  const auto frame = picture.sprite->frame_rect(picture.frame);
  auto params = service_draw::palette_tinted(game, colour);
  // The position passed to draw is a top-left corner worked out from the frame size, so a pivot
  // must not shift it again.
  params.ignore_pivot = true;
  float scale = 1.0f;
  if (frame.width > 0 && frame.height > 0) {
    // The tighter side decides: a 52 x 40 frame gives min(0.5, 0.65, 1) = 0.5 and is drawn 26 x
    // 20, starting 13 left of and 10 above the centre. The 1.0 keeps small pictures at their own
    // size.
    scale = std::min({static_cast<float>(kIconBox) / static_cast<float>(frame.width),
                      static_cast<float>(kIconBox) / static_cast<float>(frame.height), 1.0f});
  }
  params.scale = scale;
  picture.sprite->draw(cx - static_cast<int>(static_cast<float>(frame.width) * scale / 2.0f),
                       cy - static_cast<int>(static_cast<float>(frame.height) * scale / 2.0f), picture.frame, &params);
}

}  // namespace

DialogBox_RecoveryItems::DialogBox_RecoveryItems(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(120, 60, kWidth, kHeight);
}

bool DialogBox_RecoveryItems::on_enable(int type, std::int64_t, int, const char*) {
  // An item dropped here opens the window again with type 0: the list stays.
  if (enabled && type == 0) return true;
  // Remembered beyond the opening: the Clear command sends it again, and the caption under the
  // title depends on it.
  source = static_cast<std::int8_t>(type & 0xFF);
  scroll = 0;
  selected = -1;
  hovered = -1;
  entries.clear();
  status.clear();
  clear_armed_at = 0;
  // Sent after the old state is cleared, so rows of another NPC are not shown while the answer is
  // on its way. Without a player nothing is sent and the list stays empty.
  send_command(kRequestList, source);
  return true;
}

bool DialogBox_RecoveryItems::on_disable() {
  entries.clear();
  selected = -1;
  return true;
}

// The message starts zeroed, takes the common header with the player's tile, and carries the value
// in the four bytes from 11. The value is the NPC kind for the list commands and an entry id for
// Recover.
void DialogBox_RecoveryItems::send_command(std::uint16_t command, std::int32_t value1) {
  if (game == nullptr || game->player == nullptr) return;
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  make_common_command(message.data(), command, game->player->tile_x, game->player->tile_y, 0);
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value1));
  send_message(message.data(), message.size(), true);
}

void DialogBox_RecoveryItems::set_entries(const std::uint8_t* message, std::size_t length) {
  entries = recovery::read_entries(message, length);
  const int count = static_cast<int>(entries.size());
  // The selection is a row index, so it is dropped when the new list is too short to hold it.
  if (!valid(selected)) selected = -1;
  // With 12 entries the last full page starts at 3, so a scroll of 6 becomes 3; with nine or fewer
  // it becomes 0.
  if (scroll > 0 && scroll > count - kRowsShown) scroll = std::max(0, count - kRowsShown);
}

void DialogBox_RecoveryItems::set_status(const std::uint8_t* message, std::size_t length) {
  status = recovery::read_status(message, length);
  status_at = now_ms();
}

int DialogBox_RecoveryItems::largest_scroll() const {
  const int count = static_cast<int>(entries.size());
  return count > kRowsShown ? count - kRowsShown : 0;
}

// The thumb takes the visible share of the track: 18 entries give 9 / 18 * 270 = 135. With 200
// entries the share is 12 pixels, raised to 16 so that it stays visible. An empty list returns
// early to avoid dividing by zero. Below nine entries the result exceeds the track, which is why
// on_draw draws the bar only above nine.
int DialogBox_RecoveryItems::thumb_height() const {
  if (entries.empty()) return kTrackH;
  const double share = static_cast<double>(kRowsShown) / static_cast<double>(entries.size());
  return std::max(kMinThumb, static_cast<int>(std::floor(share * kTrackH)));
}

// Spreads the free part of the track over the scroll range. With 18 entries the thumb is 135 high
// and the largest scroll 9, so scroll 3 gives 135 * 3 / 9 = 45, and scroll 9 puts the thumb's end
// on the track's end.
int DialogBox_RecoveryItems::thumb_offset() const {
  const int largest = largest_scroll();
  return largest < 1 ? 0 : (kTrackH - thumb_height()) * scroll / largest;
}

bool DialogBox_RecoveryItems::clear_armed(std::uint32_t now) const {
  // The unsigned difference stays right when the millisecond clock wraps. The first click still
  // counts at 2999 ms and no longer at 3000.
  return clear_armed_at != 0 && now - clear_armed_at < kClearWindowMs;
}

// The outcome is read from the wording of the status text, so these two constants must match what
// the server writes. The search is case-sensitive, hence two spellings.
bool DialogBox_RecoveryItems::status_is_success() const {
  return status.find(recovery_text::kRecoveredLower) != std::string::npos ||
         status.find(recovery_text::kRecoveredUpper) != std::string::npos;
}

std::string DialogBox_RecoveryItems::shown_name(const RecoveryEntry& entry) const {
  const std::string& name = ItemTextBuilder::instance().describe_attributes(entry.item_id, recovery_attributes(entry)).text;
  const char* translated = qm::shared::text::translate_text(name.c_str());
  // The untranslated name stands in when there is no translation.
  return ellipsize_text(translated != nullptr ? translated : name, 0, 0, kNameWidth);
}

bool DialogBox_RecoveryItems::on_click() {
  const int bx = scaled_mouse_x() - x;
  const int by = scaled_mouse_y() - y;
  const IntRect close_box = window_close_button_rect(kWidth, kHeaderH);
  if (bx >= close_box.x && bx < close_box.x + close_box.width && by >= close_box.y &&
      by < close_box.y + close_box.height) {
    disable_dialog(kId);
    return true;
  }
  if (bx >= 3 && bx <= 349 && by >= kListTop && by <= 343) {
    // A click at by 135 with scroll 2 gives (135 - 74) / 30 + 2 = 4. The lowest accepted by, 343,
    // still falls in the ninth row.
    const int k = (by - kListTop) / kRowHeight + scroll;
    // A click below the last entry keeps the current selection.
    if (valid(k)) selected = k;
    // Clicking the list or Recover takes back a first click on Clear, so the confirmation has to
    // follow directly.
    clear_armed_at = 0;
    return true;
  }
  if (by < 346 || by > 369) return false;
  if (bx >= 40 && bx <= 169) {
    clear_armed_at = 0;
    // Sends the entry's own id, not its row, so the request does not depend on the order of the
    // list.
    if (valid(selected)) send_command(kRecover, entries[static_cast<std::size_t>(selected)].entry_id);
    return true;
  }
  if (bx >= 190 && bx <= 319) {
    if (entries.empty()) return true;
    const std::uint32_t now = now_ms();
    if (clear_armed(now)) {
      clear_armed_at = 0;
      selected = -1;
      send_command(kClearList, source);
    } else {
      // 0 means not armed, so a first click at time 0 counts as 1 ms.
      clear_armed_at = std::max<std::uint32_t>(now, 1);
    }
    return true;
  }
  return false;
}

void DialogBox_RecoveryItems::draw_rows(int mx, int my) {
  const int count = static_cast<int>(entries.size());
  // Worked out anew on each draw, because the scroll or the list may have changed under a resting
  // pointer. The tooltip relies on it, so the rows must be drawn first.
  hovered = -1;
  for (int i = 0; i < kRowsShown && scroll + i < count; ++i) {
    const int k = scroll + i;
    const RecoveryEntry& entry = entries[static_cast<std::size_t>(k)];
    const int r = y + kListTop + kRowHeight * i;
    // The lower edge belongs to the next row, so two neighbouring rows are never hovered together.
    if (mx > x + 2 && mx < x + 350 && my >= r && my < r + kRowHeight) hovered = k;
    if (k == selected || k == hovered) service_draw::fill(x + 2, r - 1, 348, 29, kRowFill);
    draw_icon(*game, entry.item_id, entry.colour, x + 24, r + 15);
    // Read before shown_name describes the entry again.
    const ItemNameText& name =
        ItemTextBuilder::instance().describe_attributes(entry.item_id, recovery_attributes(entry));
    const RgbaColor colour = k == selected ? kSelected : name.epic ? kEpic : name.highlighted ? kHighlighted : kPlain;
    service_draw::text(x + 44, r + 9, shown_name(entry), colour, 0, 0);
    service_draw::text(x + 265, r + 9, format_number_grouped(static_cast<std::uint32_t>(entry.price)), kSelected, 0,
                       0);
  }
}

void DialogBox_RecoveryItems::on_draw() {
  if (game == nullptr) return;
  set_rect(x, y, kWidth, kHeight);
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const std::uint32_t now = now_ms();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, recovery_text::kTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true, nullptr);
  service_draw::text_in_rect(x, y + 30, kWidth, 12,
                             source == kBlacksmith ? recovery_text::kFromBlacksmith : recovery_text::kFromShopKeeper,
                             kCaption, 0, service_draw::kCentred, 0);
  service_draw::text(x + 44, y + 50, recovery_text::kItemColumn, kCaption, 0, 0);
  service_draw::text(x + 265, y + 50, recovery_text::kPriceColumn, kCaption, 0, 0);
  service_draw::line(x + 5, y + 66, x + 355, y + 66, kRule);

  const int largest = largest_scroll();
  if (auto* input = qm::shared::render::get_input();
      input != nullptr && input->get_wheel() != 0 && mx > x && mx < x + kWidth && my >= y + kListTop && my < y + 344) {
    // Turning the wheel by 240 moves two rows, positive values towards the start of the list. The
    // reset keeps the same movement from being applied again on the next draw.
    scroll -= input->get_wheel() / kWheelNotch;
    input->reset_wheel();
  }
  // Has to come before draw_rows, which checks the upper end of the list but would index with a
  // negative scroll.
  scroll = std::clamp(scroll, 0, largest);

  draw_rows(mx, my);
  const int count = static_cast<int>(entries.size());
  if (count > kRowsShown) {
    service_draw::fill(x + kTrackX, y + kListTop, kTrackW, kTrackH, kTrack);
    service_draw::fill(x + kTrackX, y + kListTop + thumb_offset(), kTrackW, thumb_height(), kThumb);
  }
  if (entries.empty()) {
    service_draw::text_in_rect(x, y + 124, kWidth, 14, recovery_text::kEmpty, kCaption, 0, service_draw::kCentred, 0);
  }
  service_draw::button(*this, kRecoverButton, recovery_text::kRecover, mx, my, valid(selected), false);
  const bool armed = clear_armed(now);
  service_draw::button(*this, kClearButton, armed ? recovery_text::kConfirmClear : recovery_text::kClear, mx, my, !entries.empty(), armed);
  if (!status.empty() && now - status_at < kStatusShownMs) {
    service_draw::text_in_rect(x + 5, y + 328, 350, 14, status, status_is_success() ? kStatusGood : kStatusBad, 0,
                               service_draw::kCentred, 0);
  }
  // Drawn last so that the tooltip lies over the rows, buttons and status text.
  draw_entry_tooltip(mx, my);
}

void DialogBox_RecoveryItems::draw_entry_tooltip(int mx, int my) const {
  if (!valid(hovered)) return;
  const RecoveryEntry& entry = entries[static_cast<std::size_t>(hovered)];
  const ItemTooltip tip = build_recovery_tooltip(*game, entry);
  if (tip.empty()) return;
  tip.draw(mx + 50, my + 15, qm::shared::render::get_renderer(), 0);
  const CItem* definition = game->get_item_config(entry.item_id);
  const ItemDraw picture = game->get_item_draw(definition->display_id, 2, 0);
  if (picture.sprite == nullptr) return;
  const auto params = service_draw::palette_tinted(*game, entry.colour);
  picture.sprite->draw(mx + 34, my + 39, picture.frame, &params);
}

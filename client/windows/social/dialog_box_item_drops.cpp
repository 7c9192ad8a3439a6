/*
 * Lists the logged item drops in a scrolling window with four sort orders, a claim on a row click
 * and a clear that asks first. The entries live in the shared drop log; the window keeps only its
 * sort mode, scroll, question state and the rectangles of what it drew. on_draw must run before
 * clicks can land, because it stores the button and row rectangles in screen coordinates that
 * on_click tests. Rows carry the entry's id rather than its position, so claims and tooltips do
 * not depend on the sort order. Claiming and clearing send messages and leave the local log
 * untouched here.
 */
#include "client/windows/social/dialog_box_item_drops.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/core/chat_line_attachment.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/commerce/item_tooltip_forms.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/social/drop_log_texts.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;

constexpr int kHeaderH = 22;
constexpr int kSortLabelX = 8;
constexpr IntRect kClearButton{258, 4, 38, 14};
constexpr int kListTop = 22;
constexpr int kListHeight = 298;
constexpr int kRowsTop = 26;
constexpr int kRowHeight = 17;
constexpr int kRowTextX = 10;
constexpr int kRowHitX = 4;
// With the scroll bar a row's hit area ends at 4 + 306 = 310, short of the track at 312. The wide
// form ends at 316 and is used when there is no bar.
constexpr int kRowHitW = 306;
constexpr int kRowHitWideW = 312;
constexpr int kMobGap = 12;
constexpr int kMobGapWide = 10;
constexpr int kTrackX = 312;
constexpr int kTrackW = 6;
constexpr int kTrackH = 289;
constexpr int kMinThumb = 12;
// Centres the line in the list: the top at 22, plus half of 298, less half of the 16 high text,
// gives 163.
constexpr int kEmptyY = kListTop + 149 - 8;
constexpr int kEmptyH = 16;
constexpr IntRect kConfirmPanel{55, 112, 210, 96};
constexpr int kConfirmTextY = 128;
// Both buttons are placed relative to the window, not to the panel. The panel spans 55 to 265 and
// the buttons 79 to 151 and 169 to 241, so 24 is left at each side; moving the panel means moving
// them too.
constexpr IntRect kYesButton{79, 170, 72, 24};
constexpr IntRect kNoButton{169, 170, 72, 24};
constexpr int kSortModes = 4;

constexpr RgbaColor kSortLabel{68, 184, 204, 255};
constexpr RgbaColor kGrey{120, 120, 130, 255};
constexpr RgbaColor kTierOne{108, 208, 108, 255};
constexpr RgbaColor kTierTwo{238, 95, 182, 255};
constexpr RgbaColor kPlainTier{220, 220, 220, 255};
constexpr RgbaColor kTrack{20, 20, 20, 200};
constexpr RgbaColor kThumb{200, 168, 55, 255};
constexpr RgbaColor kShade{0, 0, 0, 150};
constexpr RgbaColor kQuestion{255, 240, 180, 255};

// The entry holds the instance fields a linked chat item does.
ItemAttributes attributes_of(const DropLogEntry& e) {
  ChatLineAttachment link;
  link.count = e.count;
  link.attribute_words = e.attribute_words;
  link.attribute_bytes = e.attribute_bytes;
  link.epic = e.epic;
  return ItemAttributes::from_attachment(link);
}

// Copies the entry into the form the tooltip takes. The item id is narrowed to 16 bits, as it is
// for the row's name.
DropLogTooltipItem tooltip_item_of(const DropLogEntry& e) {
  DropLogTooltipItem item;
  item.item_id = static_cast<std::int16_t>(e.item_id);
  item.attributes = attributes_of(e);
  item.gem_ids = e.gem_ids;
  item.gem_levels = e.gem_levels;
  item.durability = e.durability;
  item.colour = e.colour;
  item.mob_name = e.mob_name;
  return item;
}

RgbaColor tier_colour(std::uint8_t tier) { return tier == 1 ? kTierOne : tier == 2 ? kTierTwo : kPlainTier; }

// Packs both sizes in one value: the width in the low 32 bits and the height in the high 32. A
// result of 0x0000000C00000028 is 40 wide and 12 high.
std::uint64_t measured(const char* text) { return qm::shared::text::measure_text(0, text, 0, false); }
int width_of(const char* text) { return static_cast<int>(measured(text) & 0xFFFFFFFFu); }
int height_of(const char* text) { return static_cast<int>(measured(text) >> 32); }

// Turns a rectangle relative to the window into screen coordinates. The result holds only for the
// window's present position, so the draw code makes it anew in each frame.
DialogBox_ItemDrops::Rect screen_rect(const IDialogBox& w, const IntRect& r) {
  return {static_cast<std::int16_t>(w.x + r.x), static_cast<std::int16_t>(w.y + r.y),
          static_cast<std::int16_t>(r.width), static_cast<std::int16_t>(r.height)};
}

IntRect as_int_rect(const DialogBox_ItemDrops::Rect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

DialogBox_ItemDrops::DialogBox_ItemDrops(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(120, 80, kWidth, kHeight);
}

bool DialogBox_ItemDrops::on_enable(int, std::int64_t, int, const char*) {
  // Opening starts at the top with no question showing. The sort mode is not reset, so the last
  // chosen order stays.
  scroll = 0;
  confirm_open = false;
  return true;
}

// Sorts positions and leaves the shared log in its own order. The indices are valid only while the
// log is unchanged, so draw_rows asks for a fresh list in each frame.
std::vector<std::size_t> DialogBox_ItemDrops::sorted_indices() const {
  const auto& entries = drop_log_entries();
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A strict comparison, so two entries of the same time are equal and keep their log order.
  const auto newer = [&](std::size_t a, std::size_t b) { return entries[a].time > entries[b].time; };
  // Stable, so rows with equal keys never trade places between frames.
  switch (sort_mode) {
    // Highest tier first, and newest first within a tier: tier 2 at time 5 comes before tier 1 at
    // time 9.
    case 1:
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (entries[a].tier != entries[b].tier) return entries[a].tier > entries[b].tier;
        return newer(a, b);
      });
      break;
    // Ascending item id with no second key, so drops of the same item stay in the order of the
    // log.
    case 2:
      std::stable_sort(order.begin(), order.end(),
                       [&](std::size_t a, std::size_t b) { return entries[a].item_id < entries[b].item_id; });
      break;
    // Mob names compare byte by byte, so capitals come before small letters and entries without a
    // name come first. Drops with the same name are ordered newest first.
    case 3:
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = std::strcmp(entries[a].mob_name.c_str(), entries[b].mob_name.c_str());
        return c != 0 ? c < 0 : newer(a, b);
      });
      break;
    default:
      std::stable_sort(order.begin(), order.end(), newer);
      break;
  }
  return order;
}

// The largest first row that still fills the view. A list that fits gives a negative difference,
// which becomes 0.
int DialogBox_ItemDrops::largest_scroll() const {
  return std::max(0, static_cast<int>(drop_log_entries().size()) - kVisibleRows);
}

int DialogBox_ItemDrops::thumb_height() const {
  const int count = static_cast<int>(drop_log_entries().size());
  if (count <= kVisibleRows) return 0;
  // The share of rows in view times the track, computed in double because an integer division
  // would give 0. With twice as many entries as rows the thumb is 289 / 2, cut to 144; a very long
  // list stops at 12 so the thumb stays visible.
  return std::max(kMinThumb, static_cast<int>(static_cast<double>(kVisibleRows) / count * kTrackH));
}

void DialogBox_ItemDrops::send_claim(std::int32_t entry_id) {
  std::array<std::uint8_t, kClaimBytes> message{};
  // The message number fills the first four bytes and the entry id starts at byte 6. The two bytes
  // between stay zero from the array's initialiser.
  qm::shared::net::put_u32(message.data(), kClaimMessage);
  qm::shared::net::put_u32(message.data() + 6, static_cast<std::uint32_t>(entry_id));
  send_message(message.data(), message.size(), true);
}

void DialogBox_ItemDrops::send_clear() {
  std::array<std::uint8_t, kClearBytes> message{};
  qm::shared::net::put_u32(message.data(), kClearMessage);
  send_message(message.data(), message.size(), true);
}

bool DialogBox_ItemDrops::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool empty = drop_log_entries().empty();
  // While the question shows it takes every click, so nothing beneath it reacts. Any click closes
  // it, and only one on Yes also sends the clear; No needs no test of its own.
  if (confirm_open) {
    // The list may have emptied while the question showed.
    if (yes_rect.contains(mx, my) && !empty) send_clear();
    confirm_open = false;
    return true;
  }
  if (service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my)) {
    confirm_open = false;
    service_draw::click_sound();
    close();
    return true;
  }
  if (clear_rect.contains(mx, my)) {
    // With an empty log the click is still taken but no question opens, in line with the disabled
    // look of the button.
    if (!empty) confirm_open = true;
    return true;
  }
  if (sort_rect.contains(mx, my)) {
    // Steps through the modes 0, 1, 2, 3 and back to 0. The scroll returns to the top because the
    // old position would show unrelated rows in the new order.
    sort_mode = static_cast<std::uint8_t>((sort_mode + 1) % kSortModes);
    scroll = 0;
    return true;
  }
  for (const RowHit& row : row_hits) {
    if (row.rect.contains(mx, my)) {
      // Uses the id stored when the row was drawn, so the claim is for the entry the player saw
      // even if the log has changed since.
      send_claim(row.entry_id);
      return true;
    }
  }
  return false;
}

void DialogBox_ItemDrops::draw_rows(int mx, int my) {
  const auto& entries = drop_log_entries();
  // Cleared before the early return below, so an emptied list leaves no old rows to click.
  row_hits.clear();
  if (entries.empty()) {
    service_draw::text_in_rect(x, y + kEmptyY, kWidth, kEmptyH, drop_log_text::kEmpty, kGrey, 0,
                               service_draw::kCentredBoth);
    return;
  }
  const std::vector<std::size_t> order = sorted_indices();
  const int count = static_cast<int>(order.size());
  const int largest = largest_scroll();
  // The log can shrink between frames, so an old scroll may now lie past the end. It is corrected
  // before the wheel and the rows use it.
  scroll = std::clamp(scroll, 0, largest);
  if (auto* input = qm::shared::render::get_input();
      input != nullptr && input->get_wheel() != 0 && mx >= x && mx < x + kWidth && my >= y + kListTop &&
      my < y + kListTop + kListHeight) {
    // A positive wheel value moves up by one row and a negative one down, whatever its size. The
    // wheel is then reset so that the same turn is not used again.
    scroll = std::clamp(scroll + (input->get_wheel() > 0 ? -1 : 1), 0, largest);
    input->reset_wheel();
  }

  const bool bar = count > kVisibleRows;
  if (bar) {
    const int thumb = thumb_height();
    service_draw::fill(x + kTrackX, y + kRowsTop, kTrackW, kTrackH, kTrack);
    // The bar shows only when count exceeds the visible rows, so largest is at least 1 in this
    // division. A thumb of 89 leaves 200 pixels of travel: half the largest scroll puts it 100
    // down, and the full scroll puts its end at the end of the track.
    service_draw::fill(x + kTrackX, y + kRowsTop + (kTrackH - thumb) * scroll / largest, kTrackW, thumb, kThumb);
  }
  // Stops at the view's end or the list's end, whichever comes first, so a short list reads no
  // index past order.
  for (int i = 0; i < kVisibleRows && scroll + i < count; ++i) {
    const DropLogEntry& entry = entries[order[static_cast<std::size_t>(scroll + i)]];
    const int row_y = y + kRowsTop + kRowHeight * i;
    const std::string name =
        ItemTextBuilder::instance().describe_attributes(static_cast<std::int16_t>(entry.item_id), attributes_of(entry)).text;
    service_draw::text(x + kRowTextX, row_y, name, tier_colour(entry.tier));
    if (!entry.mob_name.empty()) {
      const std::string from = std::string(drop_log_text::kFrom) + entry.mob_name;
      const int right = x + kWidth - (bar ? kMobGap : kMobGapWide);
      // The mob name is aligned right by subtracting its measured width, and ends 12 pixels from
      // the window's edge beside the bar or 10 without it.
      service_draw::text(right - width_of(from.c_str()), row_y, from, kGrey);
    }
    // Recorded for draw_row_tooltip in this frame and for on_click afterwards. The area is as tall
    // as the row pitch, so there is no dead gap between rows.
    row_hits.push_back({{static_cast<std::int16_t>(x + kRowHitX), static_cast<std::int16_t>(row_y),
                         static_cast<std::int16_t>(bar ? kRowHitW : kRowHitWideW), kRowHeight},
                        entry.entry_id});
  }
}

// Drawn over the finished list: the shade dims all but a border of one pixel, and the panel goes
// on top. yes_rect is stored here for on_click.
void DialogBox_ItemDrops::draw_confirm(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  service_draw::fill(x + 1, y + 1, kWidth - 2, kHeight - 2, kShade);
  draw_window_body(renderer, static_cast<float>(x + kConfirmPanel.x), static_cast<float>(y + kConfirmPanel.y),
                   kConfirmPanel.width, kConfirmPanel.height, true);
  service_draw::text_in_rect(x + kConfirmPanel.x, y + kConfirmTextY, kConfirmPanel.width, 16,
                             drop_log_text::kConfirmClear, kQuestion, 0, service_draw::kCentredBoth);
  yes_rect = screen_rect(*this, kYesButton);
  no_rect = screen_rect(*this, kNoButton);
  draw_skin_button(renderer, as_int_rect(yes_rect), drop_log_text::kYes, yes_rect.contains(mx, my), true, false);
  draw_skin_button(renderer, as_int_rect(no_rect), drop_log_text::kNo, no_rect.contains(mx, my), true, false);
}

// Finds the row under the mouse, then looks up its entry by id in the log. It must run after
// draw_rows, which fills row_hits for this frame; at most one tooltip is drawn.
void DialogBox_ItemDrops::draw_row_tooltip(int mx, int my) const {
  if (game == nullptr) return;
  for (const RowHit& row : row_hits) {
    if (!row.rect.contains(mx, my)) continue;
    for (const DropLogEntry& entry : drop_log_entries()) {
      if (entry.entry_id == row.entry_id) {
        draw_drop_log_item_tooltip(*game, tooltip_item_of(entry), mx, my);
        return;
      }
    }
    return;
  }
}

void DialogBox_ItemDrops::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool empty = drop_log_entries().empty();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, drop_log_text::kTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderH), mx, my), kHeaderH, true,
                     nullptr);

  // The remainder keeps the index within the four labels whatever sort_mode holds.
  const char* label = drop_log_text::kSortLabels[sort_mode % kSortModes];
  const int label_h = height_of(label);
  const int label_y = y + (kHeaderH - label_h) / 2;
  service_draw::text(x + kSortLabelX, label_y, label, kSortLabel);
  // The clickable area is exactly the measured label, so its width changes with the sort mode.
  sort_rect = {static_cast<std::int16_t>(x + kSortLabelX), static_cast<std::int16_t>(label_y),
               static_cast<std::int16_t>(width_of(label)), static_cast<std::int16_t>(label_h)};

  clear_rect = screen_rect(*this, kClearButton);
  draw_skin_button(renderer, as_int_rect(clear_rect), drop_log_text::kClear, clear_rect.contains(mx, my), !empty,
                   false);

  draw_rows(mx, my);
  // The question replaces the tooltip, so no item details cover it while the mouse is over a row
  // behind the panel.
  if (confirm_open) {
    draw_confirm(mx, my);
  } else {
    draw_row_tooltip(mx, my);
  }
}

// The auction house's shared controls: text fields bound to the one text
// box, dropdown buttons and the open dropdown's list.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include <algorithm>

#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/currency_icon.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_texts.h"

namespace {

using namespace auction;
using qm::shared::render::rgba;

constexpr int kFont = -3;
constexpr int kFieldInset = 6;
constexpr int kIconInset = 5;
constexpr int kPlaceholderShift = 6;
constexpr unsigned char kSearchLength = 24;
constexpr unsigned char kAmountLength = 10;
// Handed to the text box for each field except the search field, which passes an empty set
// instead.
constexpr char kDigits[] = "0123456789";
constexpr std::uint32_t kFieldText = 0xFFC2D4DEu;
constexpr std::uint32_t kPlaceholder = 0xFF5E666Cu;

constexpr int kLabelInset = 8;
constexpr int kArrowRoom = 22;
constexpr int kArrowFromRight = 12;
constexpr int kArrowHalf = 3;
constexpr std::uint32_t kArrowColour = 0xFF96D6F0u;

// This is the inset above and below the rows together, so it must stay twice kListInset or the
// last row no longer sits evenly in the frame.
constexpr int kListPadding = 6;
constexpr int kListInset = 3;
// The top byte is the opacity: 0xF5 nearly hides what lies behind the list, while 0x30 in
// kHoveredRow only tints the row.
constexpr std::uint32_t kListFill = 0xF50D0A08u;
constexpr std::uint32_t kListFrame = 0xFF5A88A0u;
constexpr std::uint32_t kChosenRow = 0xFFAADEF6u;
constexpr std::uint32_t kRowText = 0xFFC2D4DEu;
constexpr std::uint32_t kHoveredRow = 0x30F6DEAAu;
constexpr int kChosenBarWidth = 2;
constexpr int kScrollBarWidth = 3;
constexpr std::uint32_t kTrack = 0x38548096u;
constexpr std::uint32_t kThumb = 0xC856B2E2u;

void line(int x1, int y1, int x2, int y2, std::uint32_t colour) {
  const auto c = rgba(colour);
  if (auto* r = qm::shared::render::get_renderer()) r->draw_line(x1, y1, x2, y2, &c, false);
}

}  // namespace

// Draws the field and, while it is the active one, keeps the single shared text box on it. The
// caller's own string is bound to the box, so it has to outlive the binding. A negative currency
// means no icon.
void DialogBox_AuctionHouse::draw_text_field(std::uint8_t id, std::string& text, int fx, int fy, int fw, int fh,
                                             const char* placeholder, std::int32_t currency) {
  // The second test keeps a field passed with kNoField from looking active while no field is
  // chosen.
  const bool active = active_field == id && id != kNoField;
  draw_auction_box(fx, fy, fw, fh, active ? kBoxSelected : kBoxNormal);
  const int size = auction_font_size();
  int tx = fx + kFieldInset;
  if (currency >= 0) {
    const int icon_size = currency_icon_size(size);
    // The icon's returned width moves the text start, so the text, the placeholder and the box
    // position all begin behind the icon.
    tx = fx + kIconInset + draw_currency_icon(game, currency_info(currency).icon_type, fx + kIconInset, fy + fh / 2,
                                              icon_size, 1.0f);
  }
  // With fx 100, fw 120 and no icon, tx is 106 and 108 pixels remain. A field narrower than its
  // insets gets 0 instead of a negative width.
  const int text_w = std::max(0, fx + fw - kFieldInset - tx);
  text_input_manager& box = text_input_manager::instance();
  bool typing = false;
  if (active) {
    const int ty = fy + (fh - qm::shared::text::get_line_height(kFont, size)) / 2;
    // A box already bound here is only moved and resized. Starting the input again on each draw
    // would begin a new input while the player types.
    if (box.is_bound_to(text)) {
      box.set_position(tx, ty);
      box.set_width(text_w);
      typing = true;
    } else if (!box.active || owns_text_input()) {
      // A box someone else is typing into (the chat line) is left alone;
      // the field takes the keyboard back once that input ends.
      box.start_input(tx, ty, id == kSearchField ? kSearchLength : kAmountLength, text, false,
                      id == kSearchField ? std::string_view{} : std::string_view{kDigits});
      box.set_width(text_w);
      typing = true;
    }
  }
  if (text.empty()) {
    // In the active field the hint moves 6 pixels right of where the typed text starts. That
    // equals the right inset, so its rectangle still ends at the field's edge.
    draw_label(tx + (active ? kPlaceholderShift : 0), fy, text_w, fh, placeholder != nullptr ? placeholder : "",
               kPlaceholder, size, kBrowseLeftMiddle, kFont);
  } else if (!typing) {
    // Skipped while the box is bound here, or the text would be drawn a second time. An active
    // field that could not get the box still shows its text this way.
    draw_label(tx, fy, text_w, fh, fit_text_ellipsis(text, text_w, size, kFont), kFieldText, size, kBrowseLeftMiddle,
               kFont);
  }
}

// An open button also records where its list belongs, so it has to be drawn before
// draw_dropdown_list in the same frame; otherwise the list uses the position from an earlier draw.
void DialogBox_AuctionHouse::draw_dropdown_button(std::uint8_t id, int bx, int by, int bw, int bh,
                                                  const std::string& label) {
  const bool open = open_dropdown == id;
  draw_auction_box(bx, by, bw, bh, open ? kBoxSelected : is_hovered(kActDropdownButton, id) ? kBoxHovered : kBoxNormal);
  const int size = auction_font_size();
  draw_label(bx + kLabelInset, by, std::max(0, bw - kArrowRoom), bh,
             fit_text_ellipsis(label, bw - kArrowRoom, size, kFont), kRowText, size, kBrowseLeftMiddle, kFont);
  const int ax = bx + bw - kArrowFromRight;
  const int ay = by + bh / 2;
  // A small chevron: down while closed, up while its list shows.
  const int tip = open ? -kArrowHalf / 2 - 1 : kArrowHalf / 2 + 1;
  // Closed, tip is 3 / 2 + 1 = 2, so the outer ends lie 2 above the middle and the point 2 below.
  // Open, it is -2 and the same two lines mirror upwards.
  line(ax - kArrowHalf, ay - tip, ax, ay + tip, kArrowColour);
  line(ax, ay + tip, ax + kArrowHalf, ay - tip, kArrowColour);
  add_hit_area(bx, by, bw, bh, kActDropdownButton, id);
  if (open) {
    dropdown_x = bx;
    dropdown_y = by + bh + 2;
    dropdown_w = bw;
  }
}

// Each row's index is the value it stands for. "All types" takes row 0 and thereby moves the
// subtype names to 1 and up, as the tables count them: Weapons gives seven rows, Materials just
// the one.
std::vector<std::string> DialogBox_AuctionHouse::dropdown_rows() const {
  std::vector<std::string> rows;
  switch (open_dropdown) {
    case kSortDropdown:
      for (int i = 0; i < kSortCount; ++i) rows.emplace_back(sort_name(i));
      break;
    case kAttributeDropdown:
      for (int i = 0; i < kAttributeCount; ++i) rows.emplace_back(attribute_name(i));
      break;
    case kSubtypeDropdown: {
      rows.emplace_back(auction_text::kAllTypes);
      std::vector<std::string> names = subtype_names(category);
      rows.insert(rows.end(), names.begin(), names.end());
      break;
    }
    default: break;
  }
  return rows;
}

void DialogBox_AuctionHouse::draw_dropdown_list() {
  if (open_dropdown == kNoDropdown) return;
  const std::vector<std::string> rows = dropdown_rows();
  const int count = static_cast<int>(rows.size());
  const int shown = std::min(count, kDropdownRowsShown);
  const int list_h = shown * kDropdownRowHeight + kListPadding;
  // The row count can shrink between draws, for instance with another category, so the stored
  // scroll is clamped before it is used. This keeps every index below inside rows.
  dropdown_scroll = std::clamp(dropdown_scroll, 0, std::max(0, count - kDropdownRowsShown));
  const int lx = dropdown_x;
  const int ly = dropdown_y;
  const int lw = dropdown_w;
  fill_box(lx, ly, lw, list_h, kListFill);
  frame_box(lx, ly, lw, list_h, kListFrame);
  // Both areas span the whole list, padding and scroll bar included, and are added before the
  // rows' own areas.
  add_hit_area(lx, ly, lw, list_h, kActDropdownList, 0);
  add_hit_area(lx, ly, lw, list_h, kWheelDropdown, 0);
  const std::int32_t chosen = open_dropdown == kSortDropdown        ? sort
                              : open_dropdown == kAttributeDropdown ? attribute_filter
                                                                    : subtype;
  const bool scrolling = count > kDropdownRowsShown;
  // With lw 120 and a scroll bar, rows are 120 - 6 - 5 = 109 wide and end at 112 from the left;
  // the track starts at 114, so 2 pixels stay free between them.
  const int row_w = lw - 2 * kListInset - (scrolling ? kScrollBarWidth + 2 : 0);
  const int size = auction_font_size();
  for (int i = 0; i < shown; ++i) {
    const int index = dropdown_scroll + i;
    const int ry = ly + kListInset + i * kDropdownRowHeight;
    const int rx = lx + kListInset;
    if (is_hovered(kActDropdownRow, index)) fill_box(rx, ry, row_w, kDropdownRowHeight, kHoveredRow);
    const bool is_chosen = index == chosen;
    if (is_chosen) fill_box(rx, ry + 2, kChosenBarWidth, kDropdownRowHeight - 4, kChosenRow);
    draw_label(rx + kLabelInset, ry, row_w - kLabelInset, kDropdownRowHeight,
               fit_text_ellipsis(rows[static_cast<std::size_t>(index)], row_w - kLabelInset, size, kFont),
               is_chosen ? kChosenRow : kRowText, size, kBrowseLeftMiddle, kFont);
    // The area carries the index in the full list, not the place on screen, so it matches the
    // is_hovered test above and stays right when the list is scrolled.
    add_hit_area(rx, ry, row_w, kDropdownRowHeight, kActDropdownRow, index);
  }
  if (scrolling) {
    const int track_x = lx + lw - kListInset - kScrollBarWidth;
    const int track_h = list_h - 2 * kListInset;
    fill_box(track_x, ly + kListInset, kScrollBarWidth, track_h, kTrack);
    // The thumb takes the share of the track that the shown rows have of all rows, but at least 8
    // pixels so a long list keeps a visible one. Multiplying first keeps the integer division from
    // giving 0.
    const int thumb_h = std::max(8, track_h * kDropdownRowsShown / count);
    const int last = count - kDropdownRowsShown;
    // At the largest scroll the fraction is 1 and the thumb ends exactly at the track's bottom.
    const int thumb_y = ly + kListInset + (track_h - thumb_h) * dropdown_scroll / std::max(1, last);
    fill_box(track_x, thumb_y, kScrollBarWidth, thumb_h, kThumb);
  }
}

// The editor page of the own card: what others may see, the showcase, the
// frame and style, the phrase, and the buttons that preview, save or close.
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_icon.h"
#include "client/ui/hud/currency_words.h"
#include "client/ui/text_fit.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/profile/profile_card.h"
#include "client/world/player/player_record.h"

using namespace profile_card;

namespace {

using card_kit::inside;
using card_kit::with_alpha;

// Draws the own card's editor and turns clicks into changes of the edited flags, showcase, phrase,
// frame and style. Drawing and hit testing share the small geometry helpers, so a control is hit
// where it is shown. The switches, the showcase and the phrase stay local until Save, which sends
// two messages: a command with frame and style, then the rest. Drawing also handles input that has
// no click, namely the wheel over the grid and Enter in the phrase box. Until the record has
// arrived, only the header, a loading line and the close circle work.
constexpr int kRows = 11;
constexpr int kRowStep = 15;
// One less than the row step, which leaves a 1 px gap where a click hits no row.
constexpr int kRowHeight = 14;
constexpr int kCell = 22;
// The 22 px cell plus a 3 px gap; `grid_of` adds the same 3 back because the last row needs no gap
// below it.
constexpr int kCellRow = 25;
constexpr int kColumns = 8;
constexpr int kSlotStep = 30;
constexpr int kButtonRow = 20;
constexpr int kButtonLabelOffset = 25;
constexpr std::uint8_t kLeftMiddle = 4;
constexpr std::uint8_t kCentred = 5;
constexpr std::uint8_t kRightMiddle = 6;

constexpr RgbaColor kOn{0xF0, 0xF0, 0xF0, 255};
constexpr RgbaColor kOff{0x60, 0x62, 0x6C, 255};
constexpr RgbaColor kLabel{0xBE, 0xB8, 0xAA, 255};
constexpr RgbaColor kSoft{0xAF, 0xB2, 0xC3, 255};
constexpr RgbaColor kBadgeInk{0x0B, 0x0B, 0x0B, 255};
constexpr RgbaColor kHint{0x5A, 0x5D, 0x68, 255};
constexpr RgbaColor kPhraseText{0xEE, 0xEE, 0xEE, 255};
constexpr RgbaColor kIdleLine{0xD2, 0xB4, 0x78, 255};
constexpr RgbaColor kTrack{0, 0, 0, 0x59};
constexpr RgbaColor kRingChosen{0xFA, 0xFA, 0x00, 0xD2};

void card_text(int size, int x, int y, int w, int h, const std::string& text, RgbaColor colour, std::uint8_t flags) {
  card_kit::draw_card_text(card_kit::kCardFont, size, x, y, w, h, text, colour, flags);
}
int card_width(int size, const std::string& text) { return card_kit::measure_card_text(card_kit::kCardFont, size, text); }

// The achievement grid: which list entry each drawn cell shows.
struct Grid {
  int visible_rows = 1;
  int total_rows = 0;
  int largest_scroll = 0;
};
// Rounds the entry count up to whole rows: 17 entries in 8 columns make 3 rows. A grid of 27 px
// shows (27 + 3) / 25 = 1 of them, so the scroll runs from 0 to 2. At least one row is shown, and
// an empty list gives no rows and no scroll.
Grid grid_of(const CardEditorLayout& l, std::size_t count) {
  Grid g;
  g.visible_rows = std::max(1, (l.grid_height + 3) / kCellRow);
  g.total_rows = static_cast<int>((count + kColumns - 1) / kColumns);
  g.largest_scroll = std::max(0, g.total_rows - g.visible_rows);
  return g;
}
// Spreads the columns over the width, rounding each position by itself so the error does not add
// up. With a content width of 238 the columns start at 1, 31 and so on up to 213; the last cell
// ends at 235, just where the 3 px scroll bar begins.
int cell_x(const CardEditorLayout& l, int column) {
  return l.content_x + 1 +
         static_cast<int>(std::lround(static_cast<double>(column) * (l.content_width - 26) / (kColumns - 1)));
}
int cell_y(const CardEditorLayout& l, int row) { return l.grid_top + kCellRow * row; }

// The three buttons' width and left edges.
struct Buttons {
  int width = 0;
  int preview_x = 0;
  int save_x = 0;
  int close_x = 0;
};
// Rounding leftovers go into the gaps: a width of 238 gives buttons of 76 px at offsets 0, 81 and
// 162, with 5 px between them.
Buttons buttons_of(const CardEditorLayout& l) {
  Buttons b;
  b.width = (l.content_width - 8) / 3;
  b.preview_x = l.content_x;
  b.save_x = l.content_x + (l.content_width - b.width) / 2;
  b.close_x = l.content_x + l.content_width - b.width;
  return b;
}

// Centres the 11 px checkbox in the box's height, 3 px down for a height of 18. The click test
// starts from this value too.
int phrase_checkbox_y(const CardEditorLayout& l) { return l.box_y + (l.box_height - 11) / 2; }

// The phrase kept within the box's limit, cut before a whole character so
// no character is left half.
void cut_phrase(std::string& phrase) {
  while (phrase.size() > static_cast<std::size_t>(kPhraseEditLength)) phrase.erase(utf8_last_char_start(phrase));
}

}  // namespace

// Has effects beyond drawing: it moves and clamps `grid_scroll`, consumes the wheel, and ends
// phrase editing on Enter or when another field has taken the input.
void DialogBox_ProfileCard::draw_editor_page(const CardEditorLayout& l) {
  draw_header(l, true);
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const int cx = l.content_x;
  const int cw = l.content_width;
  const int right = cx + cw;
  if (!loaded) {
    card_text(10, cx + 2, l.rows_top, cw, kRowHeight, "Loading...", kMuted, kLeftMiddle);
    return;
  }
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const RgbaColor accent = card_accent_colour();
  const RgbaColor header = card_header_colour();

  // Row 0: the equipment section.
  {
    const int y = l.rows_top;
    const bool on = (edited_flags & kShowEquipment) != 0;
    card_kit::draw_banner_bar(*r, cx, y, cw, kRowHeight, false);
    const RgbaColor outline = with_alpha(accent, 0x8C);
    r->draw_rect(cx - 1, y - 1, cw + 2, kRowHeight + 2, &outline, 1);
    card_text(10, cx + 6, y, cw - 6, kRowHeight, "Equipment", on ? kOn : kOff, kLeftMiddle);
    const int badge_x = cx + card_width(10, "Equipment") + 10;
    // The measured width is taken from the low 32 bits of the result; the 6 adds 3 px of badge on
    // either side.
    const int badge_w =
        static_cast<int>(qm::shared::text::measure_text(0, "NEW", 7, true) & 0xFFFFFFFFu) + 6;
    r->fill_round_rect(badge_x, y + 3, badge_w, 8, 2, &accent);
    card_kit::draw_card_text(0, 7, badge_x, y + 3, badge_w, 8, "NEW", kBadgeInk, kCentred, true);
    card_text(10, cx, y, cw - 24, kRowHeight, on ? "shown" : "hidden", on ? kMuted : kOff, kRightMiddle);
    draw_card_checkbox(right - 17, y + 1, on);
  }

  // Rows 1..10: the statistics.
  const std::vector<CardStatRow> rows = stat_rows(true);
  // Row 0 is the equipment bar above, so statistic `k - 1` stands in row `k`. The size check keeps
  // the loop inside the list if it ever has fewer than ten entries.
  for (int k = 1; k < kRows && static_cast<std::size_t>(k - 1) < rows.size(); ++k) {
    const CardStatRow& row = rows[static_cast<std::size_t>(k - 1)];
    const int y = l.rows_top + kRowStep * k;
    const bool on = (edited_flags & row.flag) != 0;
    card_kit::draw_banner_bar(*r, cx, y, cw, kRowHeight, false);
    int x = cx + 6;
    const int type = currency_type_from_label(row.label.c_str(), row.label.size());
    // The returned advance moves the label past the icon, and the room for the value below is
    // measured from the moved `x`.
    if (type != 0) x += draw_currency_icon(game, type, x, y + 7, currency_icon_size(10), on ? 1.0f : 0.45f);
    card_text(10, x, y, right - x, kRowHeight, row.label, on ? kLabel : kOff, kLeftMiddle);
    // The value is right-aligned and ends 24 px before the edge; subtracting 32 keeps 8 px between
    // it and the label. The clamp still grants 20 px beside a very long label and caps the value
    // at 120.
    const int room = std::clamp(right - 32 - card_width(10, row.label) - x, 20, 120);
    card_text(11, cx, y, cw - 24, kRowHeight, card_kit::fit_text_ellipsis(card_kit::kCardFont, 11, row.value, room),
              on ? row.colour : kOff, kRightMiddle);
    draw_card_checkbox(right - 17, y + 1, on);
  }

  // The showcase slots.
  card_kit::draw_card_section_header(*r, cx, l.showcase_header_y, cw, "Showcase", header);
  const int slot = std::clamp(active_slot, 0, kShowcaseSlots - 1);
  int chosen = 0;
  for (int i = 0; i < kShowcaseSlots; ++i) {
    const std::int32_t id = edited_showcase[static_cast<std::size_t>(i)];
    if (id != 0) ++chosen;
    if (i == slot) {
      // An empty slot is passed on with id 0, so the active slot keeps its ring even with nothing
      // in it.
      draw_achievement_medal(id, cx + kSlotStep * i, l.slots_y, kRingChosen, 2, true);
    } else {
      draw_achievement_medal(id, cx + kSlotStep * i, l.slots_y, with_alpha(kRingLight, 0xB3), 1, true);
    }
  }
  const bool showcase_on = (edited_flags & kShowShowcase) != 0;
  card_text(10, cx + 90, l.slots_y, right - 17 - (cx + 90), kCell, std::to_string(chosen) + "/3 chosen",
            showcase_on ? kSoft : kOff, kLeftMiddle);
  draw_card_checkbox(right - 11, l.slots_y + 5, showcase_on);

  // The completed achievements to choose from.
  const std::vector<std::int32_t> list = completed_achievement_ids();
  {
    const std::string title = "Your achievements";
    card_text(10, cx, l.achievements_header_y, cw, 12, title, kSoft, kLeftMiddle);
    if (!list.empty()) {
      const std::string dot = " \xC2\xB7 ";
      const int after_title = cx + card_width(10, title);
      card_text(10, after_title, l.achievements_header_y, right - after_title, 12, dot, kSoft, kLeftMiddle);
      // Measured as one string from the start, so the hint follows the width of title and dot
      // together instead of a sum of separately measured parts.
      const int after_dot = cx + card_width(10, title + dot);
      card_text(10, after_dot, l.achievements_header_y, right - after_dot, 12, "click one, scroll for more", kSoft,
                kLeftMiddle);
    }
  }
  const Grid g = grid_of(l, list.size());
  // The wheel counts only while this is the top dialog and the pointer is over the grid, so a
  // window lying above the card keeps its own scrolling.
  if (qm::shared::render::IInput* input = qm::shared::render::get_input();
      input != nullptr && input->get_wheel() != 0 && manager != nullptr && manager->get_top_dialog_id() == kId &&
      inside(mx, my, cx, l.grid_top, cw, l.grid_height)) {
    grid_scroll += input->get_wheel() > 0 ? -1 : 1;
    // One row per turn; nothing under the card scrolls with it.
    input->reset_wheel();
  }
  // Clamped on every draw, even without a wheel turn, because the list or the grid height may have
  // changed since. The cell indices and the thumb position below rely on it.
  grid_scroll = std::clamp(grid_scroll, 0, g.largest_scroll);
  if (list.empty()) {
    card_text(10, cx, l.grid_top, cw, kCell, "Complete achievements to show them here.", kMuted, kLeftMiddle);
  }
  for (int k = 0; k < kColumns * g.visible_rows; ++k) {
    // Scrolling moves by whole rows, so with a scroll of 2 the fourth cell (k = 3) shows entry 3 +
    // 8 * 2 = 19.
    const std::size_t at = static_cast<std::size_t>(k + kColumns * grid_scroll);
    if (at >= list.size()) break;
    const std::int32_t id = list[at];
    const bool in_showcase = std::find(edited_showcase.begin(), edited_showcase.end(), id) != edited_showcase.end();
    const int x = cell_x(l, k % kColumns);
    const int y = cell_y(l, k / kColumns);
    if (in_showcase) {
      draw_achievement_medal(id, x, y, kRingChosen, 2, true);
    } else {
      draw_achievement_medal(id, x, y, with_alpha(kRingLight, 0x59), 1, true);
    }
  }
  if (g.largest_scroll > 0) {
    r->fill_rect(right - 3, l.grid_top, 3, l.grid_height, &kTrack);
    // The thumb's height is the visible share of the rows, at least 10 px. A grid of 119 px
    // showing 4 of 10 rows gets a 47 px thumb; at scroll 3 of 6 it sits (119 - 47) * 3 / 6 = 36 px
    // down. The enclosing test keeps both divisors above zero.
    const int thumb = std::max(10, l.grid_height * g.visible_rows / g.total_rows);
    const int thumb_y = l.grid_top + (l.grid_height - thumb) * grid_scroll / g.largest_scroll;
    const RgbaColor fill = with_alpha(accent, 0xA6);
    r->fill_rect(right - 3, thumb_y, 3, thumb, &fill);
  }

  // Frame and style.
  card_kit::draw_card_section_header(*r, cx, l.frame_header_y, cw, "Frame & Style", header);
  draw_frame_picker(l);
  draw_style_row(l);

  // The phrase.
  card_kit::draw_card_section_header(*r, cx, l.phrase_header_y, cw, "Phrase", header);
  text_input_manager& box = text_input_manager::instance();
  bool editing = box.is_bound_to(edited_phrase);
  // Another field may have taken over the shared input, so the flag follows the real binding.
  if (phrase_editing && !editing) phrase_editing = false;
  const RgbaColor line = with_alpha(editing ? accent : kIdleLine, 0x99);
  r->fill_rect(l.box_x, l.box_y + l.box_height - 1, l.box_width, 1, &line);
  if (editing) {
    // Set again on every draw, since the layout moves with the screen and HUD while the input
    // stays open.
    box.set_position(l.box_x + 4, l.box_y + 2);
    // Enter just ends the typing: the text stays in `edited_phrase`, and nothing is sent until
    // Save.
    if (box.enter_pressed()) {
      text_input_manager::end_input();
      phrase_editing = false;
      editing = false;
    }
  } else if (edited_phrase.empty()) {
    card_text(11, l.box_x + 4, l.box_y, l.box_width - 4, l.box_height, "Click to write...", kHint, kLeftMiddle);
  } else {
    card_text(11, l.box_x + 4, l.box_y, l.box_width - 4, l.box_height,
              card_kit::fit_text_ellipsis(card_kit::kCardFont, 11, edited_phrase, l.box_width - 8), kPhraseText,
              kLeftMiddle);
  }
  // Counts bytes, as the limit in `cut_phrase` does, so an accented letter in UTF-8 moves the
  // counter by 2.
  card_text(10, l.box_x + l.box_width + 6, l.box_y, right - 17 - l.box_x - l.box_width, l.box_height,
            std::to_string(edited_phrase.size()) + "/" + std::to_string(kPhraseEditLength), kMuted, kLeftMiddle);
  draw_card_checkbox(right - 11, phrase_checkbox_y(l), (edited_flags & kShowPhrase) != 0);

  const Buttons b = buttons_of(l);
  draw_card_button(b.preview_x, l.buttons_y, b.width, card_kit::kIconInfo, "Preview", kButtonLabelOffset);
  draw_card_button(b.save_x, l.buttons_y, b.width, card_kit::kIconExchange, "Save", kButtonLabelOffset);
  draw_card_button(b.close_x, l.buttons_y, b.width, card_kit::kIconClose, "Close", kButtonLabelOffset);
}

// Tests the areas in a fixed order and stops at the first hit. The close circle comes before the
// loading check and the confirmation, so the card can be closed in either state. A true result
// means the click was used here.
bool DialogBox_ProfileCard::on_editor_click(const CardEditorLayout& l) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int cx = l.content_x;
  const int cw = l.content_width;
  const int right = cx + cw;

  const float dx = static_cast<float>(mx) - (static_cast<float>(right) - 7.5f);
  const float dy = static_cast<float>(my) - (static_cast<float>(l.panel_y) + 15.5f);
  // Compares squared distances, so no root is needed: a click 6 px across and 6 px down gives 72,
  // within 72.25, and counts as a hit.
  if (dx * dx + dy * dy <= 8.5f * 8.5f) {
    disable_dialog(kId);
    return true;
  }
  if (!loaded) return false;
  // While the confirmation is open it receives the click wherever it lands, so the controls
  // beneath it cannot change.
  if (confirm_kind >= 0) {
    on_confirmation_click(l);
    return true;
  }

  const Buttons b = buttons_of(l);
  if (inside(mx, my, b.preview_x, l.buttons_y, b.width, kButtonRow)) {
    end_phrase_edit();
    // The edited fields are kept, and the preview reads the flags, showcase, phrase and style from
    // them. The rectangle is replaced at once, because the view has its own height and scale.
    mode = kPreviewOwn;
    set_rect_from(view_layout(true));
    return true;
  }
  if (inside(mx, my, b.save_x, l.buttons_y, b.width, kButtonRow)) {
    end_phrase_edit();
    // A frame or style still locked (a purchase the server refused) is
    // not saved: the last record's choice stays.
    const CardRecord rec = record_view();
    const int frame = frame_unlocked(selected_frame) ? selected_frame : rec.frame();
    const int style = style_unlocked(selected_style) ? selected_style : rec.style();
    const CPlayer* me = player();
    std::uint8_t command[qm::shared::net::kCommonCommandSize] = {};
    make_common_command(command, kSaveCommand, me != nullptr ? me->tile_x : 0, me != nullptr ? me->tile_y : 0, 0);
    // Frame and style are two 32-bit values placed one after the other behind the common header,
    // at offsets 11 and 15.
    qm::shared::net::put_u32(command + 11, static_cast<std::uint32_t>(frame));
    qm::shared::net::put_u32(command + 15, static_cast<std::uint32_t>(style));
    send_message(command, sizeof command, true);
    // The flags, showcase and phrase travel in a message of their own, sent after the frame and
    // style command.
    const auto save = make_card_save(edited_flags, edited_showcase, edited_phrase);
    if (game != nullptr) game->send_message(save.data(), save.size());
    disable_dialog(kId);
    return true;
  }
  if (inside(mx, my, b.close_x, l.buttons_y, b.width, kButtonRow)) {
    disable_dialog(kId);
    return true;
  }

  for (int row = 0; row < kRows; ++row) {
    if (!inside(mx, my, cx, l.rows_top + kRowStep * row, cw, kRowHeight)) continue;
    // Row 0 has its own flag; the others map to bits by position, so row 1 (Level) flips bit 0 and
    // row 10 (Hall of Fame) flips bit 9. Drawing uses the flag stored in the row instead, so the
    // order in `stat_rows` and the flag bits must stay in step.
    edited_flags ^= row == 0 ? static_cast<std::uint16_t>(kShowEquipment) : static_cast<std::uint16_t>(1u << (row - 1));
    end_phrase_edit();
    return true;
  }

  // The hit area reaches 3 px past the drawn box on each side to make it easier to hit. This
  // switch leaves phrase typing running, unlike the rows above.
  if (inside(mx, my, right - 14, l.slots_y + 2, 17, 17)) {
    edited_flags ^= kShowShowcase;
    return true;
  }
  for (int i = 0; i < kShowcaseSlots; ++i) {
    if (!inside(mx, my, cx + kSlotStep * i, l.slots_y, kCell, kCell)) continue;
    active_slot = i;
    end_phrase_edit();
    return true;
  }

  const std::vector<std::int32_t> list = completed_achievement_ids();
  const Grid g = grid_of(l, list.size());
  // Clamped into a local copy, as drawing does, so a stale scroll value cannot pick an entry other
  // than the one shown.
  const int scroll = std::clamp(grid_scroll, 0, g.largest_scroll);
  for (int k = 0; k < kColumns * g.visible_rows; ++k) {
    const std::size_t at = static_cast<std::size_t>(k + kColumns * scroll);
    if (at >= list.size()) break;
    if (!inside(mx, my, cell_x(l, k % kColumns), cell_y(l, k / kColumns), kCell, kCell)) continue;
    const std::int32_t id = list[at];
    const std::size_t a = static_cast<std::size_t>(std::clamp(active_slot, 0, kShowcaseSlots - 1));
    // Clicking the achievement already in the active slot takes it out again.
    if (edited_showcase[a] == id) {
      edited_showcase[a] = 0;
    } else {
      const std::int32_t previous = edited_showcase[a];
      // If the achievement already sits in another slot, that slot receives the active slot's old
      // content, so no id is shown twice. With {5, 7, 9}, slot 0 active and 9 clicked, the result
      // is {9, 7, 5}; with {0, 7, 9} it is {9, 7, 0}.
      for (std::size_t j = 0; j < edited_showcase.size(); ++j) {
        if (j != a && edited_showcase[j] == id) edited_showcase[j] = previous;
      }
      edited_showcase[a] = id;
    }
    // Moves on to the first empty slot, so repeated clicks fill the showcase one by one. When it
    // is full the same slot stays active, and the next click replaces its content.
    const auto empty = std::find(edited_showcase.begin(), edited_showcase.end(), 0);
    active_slot = empty != edited_showcase.end() ? static_cast<int>(empty - edited_showcase.begin())
                                                 : static_cast<int>(a);
    end_phrase_edit();
    return true;
  }

  if (on_frame_click(l) || on_style_click(l)) return true;

  if (inside(mx, my, right - 14, phrase_checkbox_y(l) - 3, 17, 17)) {
    edited_flags ^= kShowPhrase;
    return true;
  }
  if (inside(mx, my, l.box_x, l.box_y, l.box_width, l.box_height)) {
    // Input is ended without asking who holds it, since this box takes it over. The phrase is cut
    // to the limit before it is bound, because the record may have supplied one longer than the
    // box accepts.
    text_input_manager::end_input();
    cut_phrase(edited_phrase);
    text_input_manager::instance().start_input(l.box_x + 4, l.box_y + 2, kPhraseEditLength, edited_phrase);
    phrase_editing = true;
    return true;
  }
  // A click on no control still ends the typing, but is reported as unused.
  end_phrase_edit();
  return false;
}

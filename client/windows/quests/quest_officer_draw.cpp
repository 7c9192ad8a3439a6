// The quest officer window's panes: the board with its levels, progress,
// timer and list, the offer, and the reward claim.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/items/item.h"
#include "client/windows/options/tr.h"
#include "client/windows/quests/dialog_box_quest_officer.h"
#include "client/windows/quests/quest_officer_records.h"
#include "client/windows/quests/quest_officer_texts.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace text = quest_officer_text;
using qm::shared::render::RgbaColor;

// Unpacks 0xAARRGGBB into red, green, blue, alpha: 0xC8503C1E gives 0x50, 0x3C, 0x1E with alpha
// 0xC8.
constexpr RgbaColor argb(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)};
}

constexpr RgbaColor kGold = argb(0xFFC8A837);
constexpr RgbaColor kGrey = argb(0xFF646464);
constexpr RgbaColor kLight = argb(0xFFC8C8C8);
constexpr RgbaColor kBlue = argb(0xFF78B4FF);
constexpr RgbaColor kGreen = argb(0xFF3ADA58);
constexpr RgbaColor kRed = argb(0xFFDC3232);
constexpr RgbaColor kRewardText = argb(0xFFDCDCDC);
constexpr RgbaColor kGoldCoin = argb(0xFFFFD700);
constexpr RgbaColor kCurrentTab = argb(0xFF191408);
constexpr RgbaColor kOtherTab = argb(0xFF050505);
constexpr RgbaColor kEdge = argb(0xC8503C1E);
constexpr RgbaColor kRule = argb(0xB4413016);
constexpr RgbaColor kRowRule = argb(0x501E190A);
constexpr RgbaColor kSelectedFill = argb(0xE62D260F);
constexpr RgbaColor kHoverFill = argb(0xC81E190A);
constexpr RgbaColor kBarBack = argb(0xFF141414);
constexpr RgbaColor kBarFill = argb(0xFF3AB458);
constexpr RgbaColor kBoxFill = argb(0xFF080808);
constexpr RgbaColor kOptionHover = argb(0xC82D230F);
constexpr RgbaColor kOptionFill = argb(0xFF0A0A0A);

constexpr int kTabW = 80;
constexpr int kTabH = 29;
// One more than the tab height, which leaves a row of pixels under each tab for its rule.
constexpr int kTabPitch = 30;
constexpr int kTabTop = 26;
constexpr int kBarW = 417;
// The wheel area is measured from the window's left edge for its sides, but its bottom is measured
// from the rule above the list.
constexpr int kWheelLeft = 82;
constexpr int kWheelRight = 519;
constexpr int kWheelBottom = 196;
// Highest id that item_name looks up; 0, negative ids and anything above it give an empty name.
constexpr int kLastItemId = 6999;
constexpr std::uint8_t kCentred = 1 | 4;

qm::shared::text::TextStyle style_of(const RgbaColor& c) {
  qm::shared::text::TextStyle s;
  s.color = c;
  return s;
}

void draw_at(int px, int py, const std::string& t, const RgbaColor& c) {
  const auto s = style_of(c);
  qm::shared::text::draw_text(0, px, py, t.c_str(), &s);
}

void draw_centred(int px, int py, int width, int height, const std::string& t, const RgbaColor& c) {
  const auto s = style_of(c);
  qm::shared::text::draw_text_in_rect(0, px, py, width, height, t.c_str(), &s, kCentred);
}

// This and the two helpers below draw nothing while there is no renderer.
void fill(int px, int py, int width, int height, const RgbaColor& c) {
  if (auto* r = qm::shared::render::get_renderer()) r->fill_rect(px, py, width, height, &c);
}

void outline(int px, int py, int width, int height, const RgbaColor& c, int thickness = 1) {
  if (auto* r = qm::shared::render::get_renderer()) r->draw_rect(px, py, width, height, &c, thickness);
}

void line(int x1, int y1, int x2, int y2, const RgbaColor& c) {
  if (auto* r = qm::shared::render::get_renderer()) r->draw_line(x1, y1, x2, y2, &c, false);
}

void boxed_text(int px, int py, int width, int height, const std::string& t, const RgbaColor& c) {
  fill(px, py, width, height, kBoxFill);
  outline(px, py, width, height, kEdge);
  draw_centred(px, py, width, height, t, c);
}

// The border itself does not count: with left 20 and width 380, mx must be 21 to 399.
bool strictly_inside(int mx, int my, int left, int top, int width, int height) {
  return mx > left && mx < left + width && my > top && my < top + height;
}

// Our fonts lack the bitmap font's mark glyphs, so the marks are shapes in
// the glyph's cell: a tick for done, a dot for taken, a dash for open.
void draw_tick(int px, int py, const RgbaColor& c) {
  line(px + 1, py + 7, px + 4, py + 10, c);
  line(px + 4, py + 10, px + 10, py + 3, c);
}
void draw_dot(int px, int py, const RgbaColor& c) { fill(px + 3, py + 5, 4, 4, c); }
void draw_dash(int px, int py, const RgbaColor& c) { fill(px + 2, py + 6, 7, 2, c); }

// Without a game the key itself is shown. The buffer starts zeroed, so a lookup that writes
// nothing leaves an empty name.
std::string map_name(const CGame* game, const std::string& key) {
  if (game == nullptr) return key;
  char name[32]{};
  game->get_map_display_name(key.c_str(), name);
  return name;
}

std::string npc_name(const CGame* game, int type) {
  return game != nullptr ? game->get_npc_name(static_cast<std::int16_t>(type)) : std::string();
}

// The item's name, or empty when the table has no such item.
std::string item_name(const CGame* game, int item_id) {
  if (game == nullptr || item_id < 1 || item_id > kLastItemId) return {};
  const CItem* item = game->get_item_config(item_id);
  return item != nullptr ? item->name : std::string();
}

// The pattern goes through tr_pattern before the values are put in, so the lookup sees the fixed
// text with its placeholders and not one string per number.
std::string fill_in(const char* pattern, std::initializer_list<FormatValue> values) {
  return format_fields(tr_pattern(pattern), values);
}

}  // namespace

// Each pane calls this first, so that its contents land on top of the body. The close button's box
// is worked out from the width and header height alone, so it is relative to the window, unlike
// the drawing calls, which take x and y.
void DialogBox_QuestOfficer::draw_window_frame(int pane_w, int pane_h, const std::string& title) {
  auto* renderer = qm::shared::render::get_renderer();
  const auto close_box = window_close_button_rect(static_cast<float>(pane_w), kHeaderH);
  const bool close_hovered = is_mouse_in(close_box.x, close_box.y, close_box.width, close_box.height);
  draw_window_body(renderer, x, y, static_cast<float>(pane_w), static_cast<float>(pane_h), true);
  draw_window_header(renderer, x, y, static_cast<float>(pane_w), title.c_str(), close_hovered,
                     kHeaderH, true, nullptr);
}

void DialogBox_QuestOfficer::on_draw() {
  // The stored rectangle is matched to the current pane before drawing; the top-left corner stays
  // where it is.
  if (w != pane_width() || h != pane_height()) {
    set_rect(x, y, static_cast<std::int16_t>(pane_width()), static_cast<std::int16_t>(pane_height()));
  }
  // Mode 1 is the offer and 3 the claim; any other value shows the board.
  if (mode == 1) {
    draw_offer();
  } else if (mode == 3) {
    draw_claim();
  } else {
    draw_board();
  }
}

// Draws the tabs, progress, list and details from top to bottom, and also applies the mouse wheel
// on the way, so scroll_top can change during a draw. Without a board only the frame and the plain
// title appear.
void DialogBox_QuestOfficer::draw_board() {
  const QuestOfficerBoard* b = board();
  const std::string title = b != nullptr && !b->board_title.empty()
                                ? std::string(text::kBoardTitlePrefix) + b->board_title
                                : std::string(text::kBoardTitle);
  draw_window_frame(kBoardW, kBoardH, title);
  if (b == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();

  for (int i = 0; i < kLevels; ++i) {
    const int top = y + kTabTop + kTabPitch * i;
    // Levels count from 0 in the record and from 1 on screen. With level 2, the tab "Level 3" is
    // gold, the two above it are light and those below are grey.
    const bool current = i == b->level;
    fill(x + 1, top, kTabW, kTabH, current ? kCurrentTab : kOtherTab);
    line(x + 81, top, x + 81, top + kTabH, kEdge);
    line(x + 1, top + kTabH, x + 81, top + kTabH, kRule);
    const RgbaColor c = current ? kGold : i > b->level ? kGrey : kLight;
    draw_centred(x + 1, top + 8, kTabW, 14, fill_in(text::kLevel, {i + 1}), c);
    if (current) fill(x + 1, top, 3, kTabH, kGold);
  }

  draw_at(x + 90, y + 28, fill_in(text::kProgress, {b->done, b->needed}), kLight);
  fill(x + 90, y + 44, kBarW, 8, kBarBack);
  // Guards the division against a zero goal. The part is capped at 1 so that extra completions
  // cannot push the bar past its track: 3 of 4 fills 312 of 417 pixels, and 5 of 4 fills all 417.
  // The bar turns gold once the goal is met.
  if (b->needed > 0) {
    const double part = std::min(1.0, static_cast<double>(b->done) / b->needed);
    const int filled = static_cast<int>(part * kBarW);
    if (filled > 0) fill(x + 90, y + 44, filled, 8, b->done < b->needed ? kBarFill : kGold);
  }
  // The test is on the timer's announced length, while the text shows what timer_left reports for
  // the present time. Minutes are not split into hours, so 125 seconds reads 02:05 and 3700 reads
  // 61:40.
  if (b->timer_seconds > 0) {
    const int left = timer_left(static_cast<std::uint32_t>(qm::shared::get_time_ms()));
    draw_at(x + 90, y + 58, fill_in(text::kTimer, {left / 60, left % 60}), kRed);
  }
  const int t = y + list_top();
  line(x + kRowLeft, t, x + kRowRight, t, kRule);

  qm::shared::render::IInput* input = qm::shared::render::get_input();
  // The wheel is taken only with the pointer over the list and, when there is a manager, with this
  // window on top; otherwise its value is left untouched.
  if (input != nullptr && input->get_wheel() != 0 &&
      strictly_inside(mx, my, x + kWheelLeft, t + 4, kWheelRight - kWheelLeft, kWheelBottom - 4) &&
      (manager == nullptr || manager->get_top_dialog_id() == kId)) {
    // One row per frame whatever the size of the wheel value, and a positive value scrolls up. The
    // reset keeps the same movement from being applied again.
    scroll_top += input->get_wheel() > 0 ? -1 : 1;
    input->reset_wheel();
  }
  // Runs on every draw, not just after a wheel move, so a position left over from a longer list is
  // pulled back before rows are indexed with it.
  scroll_top = std::clamp(scroll_top, 0, last_scroll_top());

  // valid_entry is checked before the array is read, so the loop stops early when the list ends
  // inside the visible rows.
  for (int j = 0; j < kVisibleRows && valid_entry(scroll_top + j); ++j) {
    const int e = scroll_top + j;
    const QuestBoardEntry& entry = b->entries[static_cast<std::size_t>(e)];
    // The baseline for the row's text and mark; the highlight starts 5 pixels higher and is one
    // row pitch tall, so neighbouring highlights meet without a gap.
    const int ry = t + 9 + kRowPitch * j;
    // The selected row keeps its own fill even under the pointer.
    if (e == selected) {
      fill(x + kRowLeft, ry - 5, kRowRight - kRowLeft, kRowPitch, kSelectedFill);
    } else if (strictly_inside(mx, my, x + kRowLeft, ry - 5, kRowRight - kRowLeft, kRowPitch)) {
      fill(x + kRowLeft, ry - 5, kRowRight - kRowLeft, kRowPitch, kHoverFill);
    }
    // Completed is tested first, so an entry flagged both accepted and completed gets the tick.
    if (entry.completed != 0) {
      draw_tick(x + 92, ry, kGreen);
    } else if (entry.accepted != 0) {
      draw_dot(x + 92, ry, kBlue);
    } else {
      draw_dash(x + 92, ry, kGrey);
    }
    draw_at(x + 107, ry, fill_in(text::kKill, {entry.target_count, npc_name(game, entry.target_type)}),
            entry.completed != 0 ? kGrey : kLight);
    if (!entry.map.empty()) draw_at(x + 399, ry, map_name(game, entry.map), kGrey);
    // Progress is shown only for a quest that is under way; open and completed rows leave the
    // column blank.
    if (entry.accepted != 0 && entry.completed == 0) {
      draw_at(x + 479, ry, fill_in("{}/{}", {entry.progress, entry.target_count}), kBlue);
    }
    line(x + 90, ry + 18, x + 511, ry + 18, kRowRule);
  }

  line(x + kRowLeft, t + 200, x + kRowRight, t + 200, kRule);
  const int a = t + 4;
  // The selection may point at no entry, for instance before the player picks one. The hint then
  // replaces the details, and the function returns before the entry is read or the button's
  // position is updated.
  if (!valid_entry(selected)) {
    draw_centred(x + 82, a + 212, 437, 14, text::kSelectHint, kGrey);
    return;
  }
  const QuestBoardEntry& entry = b->entries[static_cast<std::size_t>(selected)];
  draw_at(x + 92, a + 202, text::kSelected, kGold);
  draw_at(x + 92, a + 218, fill_in(text::kSelectedKill, {entry.target_count, npc_name(game, entry.target_type)}),
          kBlue);
  // The row of the contribution text: a + 234 when the entry names no map, or 16 pixels lower when
  // the map line takes that place.
  int e_line = a + 234;
  if (!entry.map.empty()) {
    draw_at(x + 92, a + 234, fill_in(text::kSelectedMap, {map_name(game, entry.map)}), kLight);
    e_line = a + 250;
  }
  draw_currency_text_colored(game, x + 92, e_line, fill_in(text::kContribution, {entry.contribution}).c_str(), kGreen);
  draw_at(x + 310, e_line - 48, text::kRewards, kGold);
  int hy = e_line - 32;
  const std::string reward_a = entry.reward_a > 0 ? item_name(game, entry.reward_a) : std::string();
  // A reward whose id is not positive or has no item takes no row, so the next one moves up, yet
  // each keeps its own letter. With no A, the B reward stands in the first row still marked B.
  if (!reward_a.empty()) {
    draw_at(x + 310, hy, fill_in(text::kRewardA, {reward_a}), kRewardText);
    hy = e_line - 18;
  }
  const std::string reward_b = entry.reward_b > 0 ? item_name(game, entry.reward_b) : std::string();
  if (!reward_b.empty()) {
    draw_at(x + 310, hy, fill_in(text::kRewardB, {reward_b}), kRewardText);
    hy += 14;
  }
  if (entry.gold > 0) {
    draw_currency_text_colored(game, x + 310, hy, fill_in(text::kRewardGold, {entry.gold}).c_str(), kGoldCoin);
  }
  // An accepted quest shows its progress in a box, an open one shows the accept button, and a
  // completed one shows neither.
  if (entry.accepted != 0 && entry.completed == 0) {
    boxed_text(x + 215, y + 406, 170, 24,
               fill_in(text::kInProgress, {entry.progress, entry.target_count}), kBlue);
  } else if (entry.accepted == 0 && entry.completed == 0) {
    // The position is stored in members first, and both the drawing and the hover test below read
    // it from there, so they agree on the same rectangle.
    button_a_x = x + 235;
    button_a_y = y + 406;
    draw_skin_button(qm::shared::render::get_renderer(), {button_a_x, button_a_y, button_w, button_h},
                     text::kAccept, strictly_inside(mx, my, button_a_x, button_a_y, button_w, button_h),
                     true, false);
  }
}

// Shows the frame alone when there is no offer or none is pending, and then leaves the button
// positions as they were.
void DialogBox_QuestOfficer::draw_offer() {
  draw_window_frame(kOfferW, kOfferH, text::kOfferTitle);
  const QuestOfficerOffer* o = offer();
  if (o == nullptr || o->pending == 0) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Kind 1 is labelled a hunt and every other kind an observation.
  boxed_text(x + 145, y + 32, 130, 18, o->kind == 1 ? text::kHunt : text::kObservation, kGold);
  fill(x + 12, y + 60, 396, 45, kBoxFill);
  outline(x + 12, y + 60, 396, 45, kEdge);
  draw_centred(x, y + 65, kOfferW, 14, text::kSituation, kGrey);
  draw_centred(x, y + 82, kOfferW, 14, text::kQuestion, kLight);
  line(x + 15, y + 115, x + 405, y + 115, kRule);
  draw_at(x + 20, y + 123, text::kObjective, kGold);
  // For an offer value_n is the number to kill; draw_claim reads the same field as an item id.
  draw_at(x + 20, y + 141, fill_in(text::kOfferKill, {o->value_n, o->npc_name}), kBlue);
  draw_at(x + 20, y + 159, fill_in(text::kOfferMap, {o->place}), kLight);
  line(x + 15, y + 181, x + 405, y + 181, kRule);
  draw_at(x + 20, y + 189, text::kRewards, kGold);
  draw_currency_text_colored(game, x + 20, y + 207, fill_in(text::kOfferContribution, {o->contribution}).c_str(), kGreen);
  line(x + 15, y + 231, x + 405, y + 231, kRule);
  button_a_x = x + 70;
  button_a_y = y + 243;
  button_b_x = x + 220;
  button_b_y = y + 243;
  auto* renderer = qm::shared::render::get_renderer();
  draw_skin_button(renderer, {button_a_x, button_a_y, button_w, button_h}, text::kAccept,
                   strictly_inside(mx, my, button_a_x, button_a_y, button_w, button_h), true, false);
  draw_skin_button(renderer, {button_b_x, button_b_y, button_w, button_h}, text::kDecline,
                   strictly_inside(mx, my, button_b_x, button_b_y, button_w, button_h), true, false);
}

// Lists three rewards, of which claim_choice marks the picked one by index: 0 and 1 are items, 2
// is gold with bonus contribution.
void DialogBox_QuestOfficer::draw_claim() {
  draw_window_frame(kClaimW, kClaimH, text::kClaimTitle);
  const QuestOfficerOffer* o = offer();
  if (o == nullptr) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_centred(x, y + 35, kClaimW, 14, text::kCongratulations, kGold);
  qm::shared::text::TextStyle green = style_of(kGreen);
  draw_currency_text_centered(game, 0, x, y + 60, kClaimW, fill_in(text::kBaseReward, {o->contribution}).c_str(), green);
  line(x + 15, y + 82, x + 405, y + 82, kRule);
  draw_centred(x, y + 92, kClaimW, 14, text::kPickOne, kGold);

  // In a claim, value_d holds the id of the first item and value_n that of the second. An id
  // without an item falls back to a generic label, so the row is never nameless.
  const std::string item_a = item_name(game, o->value_d);
  const std::string item_b = item_name(game, o->value_n);
  const std::string names[3] = {item_a.empty() ? text::kItemA : item_a, item_b.empty() ? text::kItemB : item_b,
                                fill_in(text::kGoldOption, {o->gold, o->bonus})};
  const char* subs[3] = {text::kItemReward, text::kItemReward, text::kGoldOptionSub};
  for (int k = 0; k < 3; ++k) {
    // Rows are 40 high at a pitch of 46, which leaves 6 pixels between them: they start at y +
    // 112, y + 158 and y + 204, and the last ends at y + 244, above the button at y + 260.
    const int r = y + 112 + 46 * k;
    // Each row's top is stored in screen coordinates, so it follows the window when that moves.
    option_y[static_cast<std::size_t>(k)] = r;
    const bool chosen = k == claim_choice;
    const bool hovered = strictly_inside(mx, my, x + 20, r, 380, 40);
    fill(x + 20, r, 380, 40, chosen ? kSelectedFill : hovered ? kOptionHover : kOptionFill);
    // The chosen row is set apart by a gold border of double thickness as well as its fill, and
    // the choice outranks hovering.
    outline(x + 20, r, 380, 40, chosen ? kGold : kEdge, chosen ? 2 : 1);
    draw_at(x + 28, r + 5, fill_in(text::kOptionNumber, {k + 1}), kGold);
    const RgbaColor name_colour = chosen ? kBlue : kLight;
    // Only the gold row goes through the currency text drawing, for its name and its subtitle
    // alike.
    if (k == 2) {
      draw_currency_text_colored(game, x + 50, r + 5, names[k].c_str(), name_colour);
      draw_currency_text_colored(game, x + 50, r + 22, subs[k], kGrey);
    } else {
      draw_at(x + 50, r + 5, names[k], name_colour);
      draw_at(x + 50, r + 22, subs[k], kGrey);
    }
  }
  button_a_x = x + 145;
  button_a_y = y + 260;
  // The flag that the other buttons pass as true depends here on a choice having been made; a
  // negative claim_choice means none.
  draw_skin_button(qm::shared::render::get_renderer(), {button_a_x, button_a_y, button_w, button_h},
                   text::kClaim, strictly_inside(mx, my, button_a_x, button_a_y, button_w, button_h),
                   claim_choice >= 0, false);
}

/*
 * Draws the titles tab inside the character window and turns clicks on its rows into wear
 * commands. Category 0 is the monster list, one row per kind; the other categories show one row
 * per rank of a single kind. Counters, leaders and the worn title live in game->titles, and ranks
 * are worked out from the counters whenever they are needed. Drawing clamps the scroll offsets and
 * records the hovered kind, which the tooltip reads later in the same pass. Clicks use the same
 * row geometry and offsets, so a change to the layout must reach both sides.
 */
#include "client/windows/titles/dialog_box_titles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/settings/config_manager.h"
#include "client/core/title_names.h"
#include "client/net/messages.h"
#include "client/assets/sprite.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/titles/title_tables.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;
namespace draw = service_draw;

constexpr int kButtonsTop = 62;
constexpr int kButtonsTop2 = 81;
constexpr int kButtonW = 86;
constexpr int kButtonH = 19;
constexpr int kHeaderTop = 106;
constexpr int kRuleTop = 122;
constexpr int kRowTop = 127;
constexpr int kRowStep = 22;
constexpr int kRowH = 20;
constexpr int kRowW = 336;
constexpr int kRowsSpan = 330;
constexpr int kCharacterWindow = 1;

constexpr RgbaColor kHeader{0xD4, 0xA6, 0x4A, 0xFF};
constexpr RgbaColor kRule{0x54, 0x46, 0x34, 0xD9};
constexpr RgbaColor kWornFill{0x22, 0x1D, 0x16, 0xF5};
constexpr RgbaColor kAccent{0x3A, 0xD5, 0x58, 0xFF};
constexpr RgbaColor kHoverFill{0x1D, 0x18, 0x10, 0xF5};
constexpr RgbaColor kRowFill{0x0D, 0x0C, 0x0B, 0xEB};
constexpr RgbaColor kBarBack{0x1E, 0x1E, 0x1E, 0xE6};
constexpr RgbaColor kBarEdge{0x54, 0x46, 0x34, 0x96};
constexpr RgbaColor kBarDone{0xFF, 0xCF, 0x70, 0xFF};
constexpr RgbaColor kBarFill{0xF0, 0xD6, 0x7A, 0xFF};
constexpr RgbaColor kText{0xDC, 0xDE, 0xE2, 0xFF};
constexpr RgbaColor kMuted{0xAC, 0xB2, 0xBA, 0xFF};
constexpr RgbaColor kFaint{0x64, 0x64, 0x6E, 0xFF};
constexpr RgbaColor kFooter{0x8C, 0x86, 0x78, 0xFF};
constexpr RgbaColor kTrack{0x1E, 0x1C, 0x18, 0xDC};
constexpr RgbaColor kThumb{0x96, 0x74, 0x38, 0xFF};
constexpr RgbaColor kTipFill{0x08, 0x08, 0x0A, 0xF5};
constexpr RgbaColor kTipEdge{0x6A, 0x56, 0x36, 0xFF};
constexpr RgbaColor kTipText{0xF0, 0xEC, 0xE2, 0xFF};

const char* const kRow1[] = {"MOBS", "MINER", "FARMER", "CRAFTING"};
const char* const kRow2[] = {"HERO", "CONSTRUCTOR", "GLADIATOR", "SURVIVOR"};

// Headings and the footer follow the user's font size, four below it and kept within 8 to 26: a
// setting of 14 gives 10, a setting of 10 gives 8.
int header_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 4, 8, 26); }

bool in(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

std::int32_t counter_of(const TitleState& t, int kind) {
  return kind >= 0 && kind < titles::kKinds ? t.counters[static_cast<std::size_t>(kind)] : 0;
}

// A kind outside the table has rank 0, the same as a title not yet earned, so callers need no
// range check of their own.
int rank_of(const TitleState& t, int kind) {
  return kind >= 0 && kind < titles::kKinds
             ? qm::client::get_title_rank(static_cast<std::uint8_t>(kind), counter_of(t, kind))
             : 0;
}

// The fraction is clamped so that a count outside its rank's range can't paint past the bar. Half
// of a 54 px bar fills 27 px. The edge goes on last, or the fill would cover it.
void progress_bar(int x, int y, int w, int h, float fraction, bool done) {
  draw::fill(x, y, w, h, kBarBack);
  const int filled = static_cast<int>(static_cast<float>(w) * std::clamp(fraction, 0.0f, 1.0f));
  if (filled > 0) draw::fill(x, y, filled, h, done ? kBarDone : kBarFill);
  draw::frame(x, y, w, h, kBarEdge);
}

// Worn wins over hovered: a worn row keeps its own fill and green edge under the mouse.
void row_background(int x, int top, bool worn, bool hovered) {
  if (worn) {
    draw::fill(x + 8, top, kRowW, kRowH, kWornFill);
    draw::fill(x + 8, top, 3, kRowH, kAccent);
  } else {
    draw::fill(x + 8, top, kRowW, kRowH, hovered ? kHoverFill : kRowFill);
  }
}

// Cut to `width` with "..." when it does not fit.
std::string fitted(const std::string& text, int width) {
  // Characters come off the end until the rest fits together with the dots, so the result stays
  // within the width. When even the dots are too wide, the loop stops at an empty string and "..."
  // is returned.
  if (draw::text_width(text) <= width) return text;
  std::string cut = text;
  while (!cut.empty() && draw::text_width(cut + "...") > width) cut.pop_back();
  return cut + "...";
}

void right_text(int x, int y, int w, const std::string& text, RgbaColor colour, int size = 0) {
  window_drawing::draw_text_right_in_box(x, y, w, text.c_str(), colour, size);
}

}  // namespace

// Commas go in from the right, so the positions still to come don't shift: 1234567 becomes
// 1234,567 at position 4 and then 1,234,567 at position 1. Negative numbers also take the plain
// path.
std::string title_total_text(std::int32_t n) {
  std::string digits = std::to_string(n);
  if (n < 1000) return digits;
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

DialogBox_Titles::DialogBox_Titles(CGame* owner) : HostedTabWindow(kId, owner, "Titles", true) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = false;
}

bool DialogBox_Titles::on_enable(int, std::int64_t, int, const char*) {
  // Enabling a window that is already open keeps its category and scroll offsets and sends
  // nothing.
  if (enabled) return true;
  category = 0;
  mob_scroll = 0;
  rank_scroll = 0;
  hovered_kind = -1;
  if (game != nullptr) {
    const std::int32_t last = game->titles.leaders_time;
    const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
    // A time of 0 asks at once whatever the clock says. Otherwise an age of 59999 ms keeps the
    // present list and 60000 ms asks again.
    if (last == 0 || now - last >= kLeadersMaxAgeMs) {
      std::uint8_t message[27] = {};
      const CPlayer* me = game->player;
      make_common_command(message, kLeadersCommand, me != nullptr ? me->tile_x : std::int16_t{0},
                          me != nullptr ? me->tile_y : std::int16_t{0}, 0);
      game->send_message(message, sizeof message);
    }
  }
  open_character_tab(game, id);
  return true;
}

// The kind goes in at byte 11 and the rank at byte 15, four bytes each. Kind -1 takes the title
// off and travels as 0xFFFFFFFF; the monster list sends rank 0, as its rows stand for a kind and
// not for one rank.
void DialogBox_Titles::send_wear(std::int32_t kind, std::int32_t rank) {
  std::uint8_t message[27] = {};
  make_common_command(message, kWearCommand, 0, 0, 0);
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(kind));
  qm::shared::net::put_u32(message + 15, static_cast<std::uint32_t>(rank));
  send_message(message, sizeof message, false);
}

// Category buttons are tested first, then the rows of the list now shown. True means the click was
// used, which includes clicks that change nothing.
bool DialogBox_Titles::click_in_host() {
  if (game == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (int i = 0; i < 8; ++i) {
    // Eight buttons stand in two rows of four: button 5 is column 1 of the second row, at x + 94,
    // y + 81.
    const int bx = x + 8 + kButtonW * (i % 4);
    const int by = y + (i < 4 ? kButtonsTop : kButtonsTop2);
    if (!in(mx, my, bx, by, kButtonW, kButtonH)) continue;
    if (category != i) {
      category = static_cast<std::uint8_t>(i);
      // Both offsets restart, because rank_scroll is shared by all the rank categories and would
      // otherwise carry over to a list of another length.
      mob_scroll = 0;
      rank_scroll = 0;
      draw::click_sound();
    }
    return true;
  }
  if (category != 0) return click_rank_row(mx, my, titles::title_category_kind(category));

  TitleState& t = game->titles;
  for (int k = 0; k < kShownRows; ++k) {
    const int top = y + kRowTop + kRowStep * k;
    if (!in(mx, my, x + 8, top, kRowW, kRowH)) continue;
    const int index = mob_scroll + k;
    if (index < 0 || index >= titles::kMobKinds) return false;
    // Rows follow the display order and not the kind number: with an offset of 10, the fourth
    // visible row takes entry 13 of the order table, and that entry is the kind.
    const int kind = titles::mob_title_order[static_cast<std::size_t>(index)];
    // A kind without a rank can't be worn; its row still consumes the click.
    if (rank_of(t, kind) > 0) {
      // Clicking the worn kind takes it off. The local state changes along with the message, so
      // the row is redrawn without waiting for a reply.
      const std::int32_t value = kind == t.active_kind ? -1 : kind;
      send_wear(value, 0);
      t.active_kind = value;
      t.active_level = 0;
      draw::click_sound();
    }
    return true;
  }
  return false;
}

// Handles the rank categories, where a particular reached rank can be worn. A negative kind means
// the category has no title kind, and the click is left unused.
bool DialogBox_Titles::click_rank_row(int mx, int my, int kind) {
  if (game == nullptr || kind < 0) return false;
  TitleState& t = game->titles;
  const int ranks = titles::title_rank_count(kind);
  const int reached = rank_of(t, kind);
  // Steps of 22 px within a span of 330 give 15 rows, k from 0 to 14, the same number scroll_list
  // reckons with.
  for (int k = 0; kRowStep * k < kRowsSpan; ++k) {
    const int r = rank_scroll + 1 + k;
    if (r > ranks) break;
    const int top = y + kRowTop + kRowStep * k;
    if (!in(mx, my, x + 8, top, kRowW, kRowH)) continue;
    // Ranks not yet reached swallow the click without sending anything.
    if (r > reached) return true;
    // Level 0 stands for the highest rank reached. With rank 4 reached and level 0 stored, row 4
    // counts as the worn one and a click on it takes the title off, while a click on row 2
    // switches to rank 2. draw_rank_list uses the same rule for its highlight.
    const int shown = t.active_level >= 1 ? t.active_level : reached;
    if (kind == t.active_kind && r == shown) {
      send_wear(-1, 0);
      t.active_kind = -1;
      t.active_level = 0;
    } else {
      send_wear(kind, r);
      t.active_kind = kind;
      t.active_level = r;
    }
    draw::click_sound();
    return true;
  }
  return false;
}

// Applies the wheel, clamps the caller's offset and draws the scroll bar. It has to run before the
// rows are drawn, since they index their tables with the offset as it stands afterwards.
void DialogBox_Titles::scroll_list(int mx, int my, std::int32_t& scroll, int total) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const int top_id = manager != nullptr ? manager->get_top_dialog_id() : -1;
  // The wheel counts only over the list and while the character window or this one is on top, so a
  // window lying above keeps its own scrolling. Resetting it stops the same turn from being used
  // twice.
  if (input != nullptr && input->get_wheel() != 0 && in(mx, my, x + 8, y + kRowTop, 344, 330) &&
      (top_id == kCharacterWindow || top_id == kId)) {
    // A wheel value of 120 moves the list up two rows, and -120 moves it down two.
    scroll += input->get_wheel() / -60;
    input->reset_wheel();
  }
  // A list that fits on one page is held at 0, which also repairs an offset left from a longer
  // list.
  scroll = std::clamp(scroll, 0, std::max(0, total - kShownRows));
  if (total >= kShownRows + 1) {
    draw::fill(x + 349, y + kRowTop, 3, 328, kTrack);
    // The thumb takes the visible share of the 328 px track, 328 * 15 / total, but at least 16 px.
    // With 50 rows it is 98 px high, and at the last offset, 35, it starts 230 px down and ends
    // exactly at the track's end.
    const int height = std::max(16, 4920 / total);
    const int top = y + kRowTop + (328 - height) * scroll / std::max(1, total - kShownRows);
    draw::fill(x + 349, top, 3, height, kThumb);
  }
}

void DialogBox_Titles::draw_in_host() {
  if (game == nullptr) return;
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Only one strip shows a selection, the other gets -1: category 6 is entry 2 of the second
  // strip.
  window_drawing::draw_tab_strip(renderer, x, y, kRow1, 4, category < 4 ? category : -1, mx, my, kButtonsTop, false);
  window_drawing::draw_tab_strip(renderer, x, y, kRow2, 4, category >= 4 ? category - 4 : -1, mx, my, kButtonsTop2,
                                 false);
  if (category == 0) {
    draw_mob_list(mx, my);
  } else {
    const int kind = titles::title_category_kind(category);
    if (kind >= 0) draw_rank_list(kind, mx, my);
  }
  draw::text_in_rect(x + 8, y + 469, 344, 16, "Click a title to equip it.", kFooter, header_size());
  // The tooltip comes last so that it lies over the rows and the footer; it relies on the
  // hovered_kind that draw_mob_list has just set.
  if (category == 0) draw_mob_tooltip(mx, my);
}

void DialogBox_Titles::draw_mob_list(int mx, int my) {
  const TitleState& t = game->titles;
  const int hy = y + kHeaderTop;
  const int hs = header_size();
  draw::text(x + 10, hy, "Mob", kHeader, hs);
  draw::text(x + 144, hy, "Progress", kHeader, hs);
  right_text(x + 180, hy, 60, "Total", kHeader, hs);
  draw::text_in_rect(x + 248, hy, 16, 16, "Lv", kHeader, hs);
  draw::text(x + 276, hy, "Leader", kHeader, hs);
  draw::fill(x + 8, y + kRuleTop, 344, 1, kRule);
  scroll_list(mx, my, mob_scroll, titles::kMobKinds);
  // Cleared on each pass, or the tooltip would stay after the mouse has left the rows.
  hovered_kind = -1;

  for (int k = 0; k < kShownRows; ++k) {
    const int index = mob_scroll + k;
    if (index >= titles::kMobKinds) break;
    const int kind = titles::mob_title_order[static_cast<std::size_t>(index)];
    const std::int32_t n = counter_of(t, kind);
    const int r = rank_of(t, kind);
    const int top = y + kRowTop + kRowStep * k;
    const bool hovered = in(mx, my, x + 8, top, kRowW, kRowH);
    if (hovered) hovered_kind = kind;
    const bool worn = kind == t.active_kind;
    row_background(x, top, worn, hovered);

    const int npc_type = titles::mob_title_npc_type[static_cast<std::size_t>(kind)];
    if (npc_type > 9) {
      if (qm::shared::sprite::ISprite* s = game->sprites.get(static_cast<std::uint64_t>(qm::loading_keys::kNpcBlockBase + 4 + 56 * npc_type))) {
        if (s->frame_count() > 0) {
          const auto rect = s->frame_rect(0);
          const int fw = std::max(1, static_cast<int>(rect.width));
          const int fh = std::max(1, static_cast<int>(rect.height));
          qm::shared::sprite::SpriteDrawParams p;
          // The frame is shrunk to fit 18 by 18 px and never enlarged: 36 by 24 gives min(0.5,
          // 0.75, 1) = 0.5.
          p.scale = std::min({18.0f / static_cast<float>(fw), 18.0f / static_cast<float>(fh), 1.0f});
          // Centre the frame, not its pivot, in the icon box.
          const float cx = (static_cast<float>(rect.pivot_x) + static_cast<float>(fw) / 2.0f) * p.scale;
          const float cy = (static_cast<float>(rect.pivot_y) + static_cast<float>(fh) / 2.0f) * p.scale;
          s->draw(x + 21 - static_cast<int>(cx), top + kRowH / 2 - static_cast<int>(cy), 0, &p);
        }
      }
    }

    const RgbaColor name_colour = worn ? kAccent : r > 0 ? kText : kMuted;
    draw::text(x + 34, top + 2, qm::client::get_monster_kill_title(kind), name_colour);

    float fraction = 1.0f;
    // The bar shows the way from the present rank's threshold to the next one, not from zero. With
    // thresholds of 100 and 300, a count of 150 fills a quarter. At the top rank there is no next
    // threshold to look up, so the bar stays full.
    if (r < titles::kMaxMobRank) {
      const std::int32_t from = titles::title_threshold(kind, r);
      const std::int32_t span = titles::title_threshold(kind, r + 1) - from;
      fraction = span < 1 ? 1.0f : static_cast<float>(n - from) / static_cast<float>(span);
    }
    progress_bar(x + 144, top + 8, 54, 4, fraction, r >= titles::kMaxMobRank);

    if (n < 1) {
      right_text(x + 180, top + 2, 60, "-", kFaint);
    } else {
      right_text(x + 180, top + 2, 60, title_total_text(n), kText);
    }
    const RgbaColor level_colour = r >= 10 ? kBarDone : r >= 1 ? kHeader : kFaint;
    draw::text_in_rect(x + 248, top + 2, 16, 16, r < 1 ? "-" : std::to_string(r), level_colour);

    const std::string& leader = t.leaders[static_cast<std::size_t>(kind)].name;
    if (leader.empty()) {
      draw::text(x + 276, top + 2, "-", kFaint);
    } else {
      const char* shown = qm::shared::text::translate_text(leader.c_str());
      // The translated name is preferred, with the raw one as fallback, and it is cut to 64 px to
      // stay within its column.
      draw::text(x + 276, top + 2, fitted(shown != nullptr ? shown : leader, 64), kAccent);
    }
  }
}

void DialogBox_Titles::draw_rank_list(int kind, int mx, int my) {
  const TitleState& t = game->titles;
  const int ranks = titles::title_rank_count(kind);
  const std::int32_t n = counter_of(t, kind);
  const int c = rank_of(t, kind);
  const int shown = t.active_level >= 1 ? t.active_level : c;
  const int hy = y + kHeaderTop;
  const int hs = header_size();
  draw::text(x + 10, hy, "Title", kHeader, hs);
  draw::text_in_rect(x + 204, hy, 20, 16, "Lv", kHeader, hs);
  draw::text(x + 238, hy, "Progress", kHeader, hs);
  draw::fill(x + 8, y + kRuleTop, 344, 1, kRule);
  scroll_list(mx, my, rank_scroll, ranks);

  for (int k = 0; kRowStep * k < kRowsSpan; ++k) {
    const int r = rank_scroll + 1 + k;
    if (r > ranks) break;
    const int top = y + kRowTop + kRowStep * k;
    const bool worn = kind == t.active_kind && r == shown;
    // Only reached ranks light up under the mouse, matching the rows that click_rank_row acts on.
    const bool hovered = r <= c && in(mx, my, x + 8, top, kRowW, kRowH);
    row_background(x, top, worn, hovered);
    const RgbaColor name_colour = worn ? kAccent : r <= c ? kText : r == c + 1 ? kBarDone : kFaint;
    draw::text(x + 16, top + 2, qm::client::get_profession_title(static_cast<std::uint8_t>(kind), r), name_colour);
    draw::text_in_rect(x + 204, top + 2, 20, 16, std::to_string(r), r <= c ? kHeader : kFaint);
    // Reached ranks have a full bar, the next one shows partial progress, and those beyond it stay
    // empty. The span check avoids dividing by zero.
    float fraction = 0.0f;
    if (r <= c) {
      fraction = 1.0f;
    } else if (r == c + 1) {
      const std::int32_t from = titles::title_threshold(kind, c);
      const std::int32_t span = titles::title_threshold(kind, c + 1) - from;
      fraction = span < 1 ? 0.0f : static_cast<float>(n - from) / static_cast<float>(span);
    }
    progress_bar(x + 238, top + 8, 100, 4, fraction, r <= c);
  }
}

void DialogBox_Titles::draw_mob_tooltip(int mx, int my) {
  if (hovered_kind < 0 || game == nullptr) return;
  const TitleState& t = game->titles;
  const int kind = hovered_kind;
  const std::int32_t n = counter_of(t, kind);
  const int r = rank_of(t, kind);
  // Capped so that at the top rank the bonus lookups below stay on the last rank instead of
  // running one past it.
  const int next = std::min(r + 1, titles::kMaxMobRank);
  const bool at_max = r >= titles::kMaxMobRank;
  const bool worn = kind == t.active_kind;
  // The extra 16 px hold the "[ACTIVE]" line, drawn only for the worn title.
  const int height = worn ? 134 : 118;
  constexpr int kWidthTip = 300;
  const int screen_w = qm::shared::render::get_screen_layout().logical_width;
  int left = mx + 14;
  // Flips to the left of the mouse when the right side is too narrow: on a 1024 px screen with the
  // mouse at 800, the box would end at 1114, so it starts at 486 instead.
  if (left + kWidthTip > screen_w) left = mx - 314;
  left = std::max(left, 4);
  // Above the mouse by preference, and below it when the box would leave the top of the screen.
  int top = my - height - 4;
  if (top < 0) top = my + 16;
  draw::fill(left, top, kWidthTip, height, kTipFill);
  draw::frame(left, top, kWidthTip, height, kTipEdge);

  constexpr int kSize = 12;
  const std::string progress = at_max ? "Progress: " + std::to_string(n) + " (MAX)"
                                      : "Progress: " + std::to_string(n) + "/" +
                                            std::to_string(titles::title_threshold(kind, next));
  draw::text(left + 8, top + 6, progress, kTipText, kSize);
  const int line2 = top + 24;
  draw::text(left + 8, line2, qm::client::get_monster_kill_title(kind), kAccent, kSize);
  const std::string level = at_max ? "Lv " + std::to_string(r) + " (MAX)"
                                   : "Lv " + std::to_string(r) + " -> " + std::to_string(next);
  right_text(left + 4, line2, 292, level, kAccent, kSize);

  const auto& b = titles::mob_title_bonuses;
  struct Line {
    const char* label;
    const std::array<std::int32_t, 11>& values;
  };
  const Line lines[] = {{"Bonus Experience:", b.bonus_experience},
                        {"Drop Rate:", b.drop_rate},
                        {"Damage Dealt:", b.damage_dealt},
                        {"Damage Reduction:", b.damage_reduction}};
  int ly = line2 + 22;
  for (const Line& line : lines) {
    const std::int32_t now = line.values[static_cast<std::size_t>(std::min(r, titles::kMaxMobRank))];
    const std::int32_t then = line.values[static_cast<std::size_t>(next)];
    draw::text(left + 12, ly, line.label, kHeader, kSize);
    const std::string value = at_max ? std::to_string(now) + "%"
                                     : std::to_string(now) + "% -> " + std::to_string(then) + "%";
    // Green marks a bonus that the next rank improves; one that stays the same, or a title at its
    // top rank, is muted.
    right_text(left + 4, ly, 292, value, at_max || now >= then ? kMuted : kAccent, kSize);
    ly += 16;
  }
  if (worn) draw::text(left + 8, ly, "[ACTIVE] Click to deactivate", kAccent, kSize);
}

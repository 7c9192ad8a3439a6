/*
 * Draws the page of titles earned by killing NPCs and lets the player wear one of them. Drawing
 * works out the hovered row afresh, and the detail lines and floating panel depend on that index.
 * Kill counters and the worn title live in the game's TitleState; ranks and progress are derived
 * from the counters whenever they are needed. A click on a row recomputes its index from scroll,
 * then sends the choice and updates TitleState at once. The left tab leads back to the character
 * window, which takes over this window's position.
 */
#include "client/windows/titles/dialog_box_npc_titles.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/core/title_names.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/titles/dialog_box_titles.h"
#include "client/windows/titles/title_tables.h"

namespace {

using qm::shared::render::RgbaColor;
namespace draw = service_draw;

constexpr int kWidth = 310;
constexpr int kHeight = 420;
constexpr int kRowStep = 28;
constexpr int kCharacterWindow = 1;
constexpr int kFlipPastX = 486;

constexpr RgbaColor kGreen{0x3A, 0xDA, 0x58, 0xFF};
constexpr RgbaColor kWhite{0xFF, 0xFF, 0xFF, 0xFF};
constexpr RgbaColor kGrey{0x78, 0x78, 0x78, 0xFF};
constexpr RgbaColor kGold{0xC8, 0xA8, 0x37, 0xFF};
constexpr RgbaColor kMaxGold{0xFF, 0xDC, 0x64, 0xFF};
constexpr RgbaColor kLabel{0x91, 0x96, 0x9E, 0xFF};
constexpr RgbaColor kRule{0x41, 0x30, 0x16, 0xB4};
constexpr RgbaColor kOtherTab{0x1D, 0x6D, 0x2C, 0xC8};
constexpr RgbaColor kThisTab{0x44, 0xB8, 0xCC, 0xFF};
constexpr RgbaColor kWornFill{0x23, 0x46, 0x23, 0xE6};
constexpr RgbaColor kHoverFill{0x2D, 0x2D, 0x41, 0xE6};
constexpr RgbaColor kRowFill{0x19, 0x19, 0x23, 0xC8};
constexpr RgbaColor kBarBack{0x28, 0x28, 0x32, 0xFF};
constexpr RgbaColor kBarFill{0x3A, 0xB4, 0x58, 0xFF};
constexpr RgbaColor kBarEdge{0x50, 0x3C, 0x1E, 0xC8};
constexpr RgbaColor kPanelFill{0x00, 0x00, 0x00, 0xAA};
constexpr RgbaColor kPanelEdge{0x50, 0x3C, 0x1E, 0xFF};
constexpr RgbaColor kPanelRule{0x3C, 0x2D, 0x14, 0xC8};

bool in(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

// Holds a reference, not a copy, so the bonus table must outlive it; a namespace-level table does.
// Labels begin with a space because they are drawn directly after the percent sign.
struct Bonus {
  const std::array<std::int32_t, 11>& values;
  const char* label;
};
std::array<Bonus, 4> bonuses() {
  const auto& b = titles::mob_title_bonuses;
  return {{{b.damage_dealt, " Damage"},
           {b.damage_reduction, " Defense"},
           {b.bonus_experience, " Experience"},
           {b.drop_rate, " Drop Rate"}}};
}

// Clamps to the eleven entries, index 0 to 10, so an out-of-range rank reads the nearest end.
std::int32_t at_rank(const std::array<std::int32_t, 11>& values, int r) {
  return values[static_cast<std::size_t>(std::clamp(r, 0, 10))];
}

}  // namespace

// Advances line by 14 for the next row. draw_hover_panel reserves 14 pixels per bonus, so the two
// must change together.
void draw_title_bonus_text(int x, int& line, std::int32_t value, const std::string& label) {
  const std::string amount = "+" + std::to_string(value) + "%";
  draw::text(x + 16, line, amount, kWhite);
  draw::text(x + 16 + draw::text_width(amount), line, label, kLabel);
  line += 14;
}

DialogBox_NpcTitles::DialogBox_NpcTitles(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(100, 50, kWidth, kHeight);
}

void DialogBox_NpcTitles::on_draw() {
  // The page and panel methods use game without checking it and rely on this test.
  if (game == nullptr) return;
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  const bool other_hovered = in(mx, my, x + 3, y + 3, 150, 22);
  if (other_hovered && renderer != nullptr)
    draw_tab_glow(renderer, static_cast<float>(x + 78), static_cast<float>(draw::text_width("Character", 18)),
                  static_cast<float>(y + 3), 22.0f, true);
  draw::text_in_rect(x + 3, y + 3, 150, 22, "Character", kOtherTab, 18, draw::kCentredBoth);
  if (renderer != nullptr) {
    draw_tab_glow(renderer, static_cast<float>(x + 231), static_cast<float>(draw::text_width("Npc Titles", 18)),
                  static_cast<float>(y + 3), 22.0f, false);
    draw_tab_arrow(renderer, static_cast<float>(x + 231), static_cast<float>(y + 3), 22.0f);
  }
  draw::text_in_rect(x + 156, y + 3, 150, 22, "Npc Titles", kThisTab, 18, draw::kCentredBoth);
  draw::line(x + 1, y + 28, x + 309, y + 28, kRule);
  draw_titles_page(mx, my);
}

void DialogBox_NpcTitles::draw_titles_page(int mx, int my) {
  const TitleState& t = game->titles;
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input != nullptr && input->get_wheel() != 0 && manager != nullptr && manager->get_top_dialog_id() == kId) {
    // Moves one row per frame with wheel input, whatever its size, and just while this window is
    // on top.
    scroll += input->get_wheel() > 0 ? -1 : 1;
    input->reset_wheel();
  }
  scroll = std::clamp(scroll, 0, kMaxScroll);
  // Cleared before the rows are tested, so a row the mouse has left does not keep its details on
  // screen.
  hovered_index = -1;

  draw::text(x + 10, y + 34, "Title", kGreen);
  draw::text(x + 135, y + 34, "Lv", kGreen);
  draw::text(x + 160, y + 34, "Progress", kGreen);
  for (int k = 0; k < kRows; ++k) {
    const int i = scroll + k;
    if (i >= kKinds) break;
    const int line = y + 53 + kRowStep * k;
    const std::int32_t n = t.counters[static_cast<std::size_t>(i)];
    const int r = qm::client::get_title_rank(static_cast<std::uint8_t>(i), n);
    const bool worn = i == t.active_kind;
    // The top edge, y + 50 + 28 * k, is the same as in on_click, so changing one means changing
    // the other.
    const bool hovered = in(mx, my, x + 8, line - 3, 294, 26);
    if (hovered) hovered_index = i;
    draw::fill(x + 8, line - 3, 294, 26, worn ? kWornFill : hovered ? kHoverFill : kRowFill);
    if (worn) draw::fill(x + 8, line - 3, 3, 26, kGreen);
    draw::text(x + 14, line, qm::client::get_monster_kill_title(i), worn ? kGreen : r >= 1 ? kWhite : kGrey);
    if (r < 1) {
      draw::text(x + 138, line, "-", kGrey);
    } else {
      draw::text(x + 138, line, std::to_string(r), r >= titles::kMaxMobRank ? kMaxGold : kGold);
    }
    const bool at_max = r >= titles::kMaxMobRank;
    float f = 1.0f;
    // At the top rank there is no next threshold to ask for, so the bar stays full.
    if (!at_max) {
      const std::int32_t from = titles::title_threshold(i, r);
      const std::int32_t span = titles::title_threshold(i, r + 1) - from;
      // Measures progress between the current and the next threshold, not from zero: with
      // thresholds 100 and 200, 150 kills fill half the bar. A span below 1 counts as full, which
      // avoids dividing by zero.
      f = span < 1 ? 1.0f : std::clamp(static_cast<float>(n - from) / static_cast<float>(span), 0.0f, 1.0f);
    }
    draw::fill(x + 160, line + 1, 100, 8, kBarBack);
    const int filled = static_cast<int>(100.0f * f);
    if (filled > 0) draw::fill(x + 160, line + 1, filled, 8, at_max ? kGold : kBarFill);
    draw::frame(x + 160, line + 1, 100, 8, kBarEdge);
    if (at_max) draw::text(x + 264, line, "MAX", kGold);
  }
  draw::line(x + 5, y + 361, x + 305, y + 361, kRule);

  // The panel indexes the counters with hovered_index, so it must not be reached while that is -1.
  if (hovered_index < 0) {
    draw::text_in_rect(x + 5, y + 373, 300, 16, "Hover a title for details", kGrey);
    return;
  }
  const int h = hovered_index;
  const std::int32_t n = t.counters[static_cast<std::size_t>(h)];
  const int r = qm::client::get_title_rank(static_cast<std::uint8_t>(h), n);
  // At the top rank the goal stays at the last threshold reached.
  const std::int32_t goal = titles::title_threshold(h, std::min(r + 1, titles::kMaxMobRank));
  draw::text(x + 8, y + 365,
             qm::client::get_monster_kill_title(h) + " - Lv." + std::to_string(r) + "  (" + std::to_string(n) + "/" +
                 std::to_string(goal) + ")",
             kGold);
  if (h == t.active_kind) {
    draw::text(x + 8, y + 379, "[ACTIVE] - Click to deactivate", kGreen);
  } else {
    draw::text(x + 8, y + 379, r > 0 ? "Click to activate" : "Kill this NPC to unlock", kGrey);
  }
  // Drawn last so that it lies over the rows and the detail lines.
  draw_hover_panel(mx, my);
}

void DialogBox_NpcTitles::draw_hover_panel(int mx, int my) {
  const TitleState& t = game->titles;
  const int h = hovered_index;
  const std::int32_t n = t.counters[static_cast<std::size_t>(h)];
  const int r = qm::client::get_title_rank(static_cast<std::uint8_t>(h), n);
  const std::string name = qm::client::get_monster_kill_title(h);
  const bool worn = h == t.active_kind;
  const auto all = bonuses();
  // Counts the bonuses that will get a line. The test for non-zero must match the one in the
  // drawing loop, or the height comes out wrong.
  int b = 0;
  if (r >= 1) {
    for (const Bonus& bonus : all) b += at_rank(bonus.values, r) != 0 ? 1 : 0;
  }
  // The height is needed before drawing, so it repeats the steps line takes below. For a worn
  // title at rank 3 with two bonuses, it is 72 for heading and bonuses, 120 for seven upcoming
  // levels, 20 for the active line and 8 of margin, 220 in all.
  const int height = (b > 0 ? 14 * b + 44 : 22) + (r < 10 ? 14 * (10 - r) + 22 : 0) + (worn ? 20 : 0) + 8;
  constexpr int kPanelW = 300;
  // At x = 486 the panel still goes right and ends at 800. One pixel further it flips, ending 14
  // pixels left of the mouse.
  int left = mx > kFlipPastX ? mx - 314 : mx + 14;
  left = std::max(left, 4);
  int top = my - height - 4;
  // Goes below the mouse when there is no room above: 220 high at y = 200 would start at -24, so
  // it starts at 216.
  if (top < 0) top = my + 16;
  draw::fill(left, top, kPanelW, height, kPanelFill);
  draw::frame(left, top, kPanelW, height, kPanelEdge);

  int line = top + 6;
  draw::text(left + 8, line, name + " Lv." + std::to_string(r), kGreen);
  line += 16;
  if (b > 0) {
    draw::line(left + 6, line, left + 294, line, kPanelRule);
    line += 6;
    draw::text(left + 8, line, "Bonuses on " + name + ":", kGold);
    line += 16;
    for (const Bonus& bonus : all) {
      const std::int32_t v = at_rank(bonus.values, r);
      if (v != 0) draw_title_bonus_text(left, line, v, bonus.label);
    }
  }
  if (r < 10) {
    draw::line(left + 6, line, left + 294, line, kPanelRule);
    line += 6;
    draw::text(left + 8, line, "Upcoming bonuses:", kGold);
    line += 16;
    for (int level = r + 1; level <= 10; ++level) {
      int at = left + 16;
      // Draws a piece of text and moves at past it, so differently coloured pieces join into one
      // line.
      const auto piece = [&](const std::string& text, RgbaColor colour) {
        draw::text(at, line, text, colour);
        at += draw::text_width(text);
      };
      piece("Lv " + std::to_string(level), kWhite);
      piece(" (", kLabel);
      piece(std::to_string(titles::title_threshold(h, level)), kWhite);
      piece(" kills):", kLabel);
      // A fixed column lines up the gains however wide the kill counts are.
      at = left + 170;
      bool changed = false;
      for (const Bonus& bonus : all) {
        // Shows the gain over the level before, not the total: 3% rising to 5% reads +2%. level
        // starts at r + 1, so level - 1 is never below the current rank.
        const std::int32_t rise = at_rank(bonus.values, level) - at_rank(bonus.values, level - 1);
        if (rise == 0) continue;
        piece("+" + std::to_string(rise) + "%", kWhite);
        piece(bonus.label, kLabel);
        changed = true;
        // Stops at the first bonus that changes, in the order of bonuses(), because the height
        // allows one line per level. Other bonuses may rise at that level too.
        break;
      }
      if (!changed) piece("(no change)", kWhite);
      line += 14;
    }
  }
  if (worn) {
    line += 6;
    draw::text(left + 8, line, "[ACTIVE] Click to deactivate", kGreen);
  }
}

bool DialogBox_NpcTitles::on_click() {
  if (game == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (in(mx, my, x + 3, y + 3, 150, 22)) {
    if (manager != nullptr) {
      manager->enable_dialog(kCharacterWindow, 0, 0, 0, nullptr);
      if (IDialogBox* character = manager->get_dialog(kCharacterWindow)) {
        // Moves the character window to this one's position, so switching tabs looks like one
        // window staying in place.
        character->x = x;
        character->y = y;
      }
    }
    close();
    draw::click_sound();
    return true;
  }
  // The tab already on view takes the click without doing anything.
  if (in(mx, my, x + 156, y + 3, 150, 22)) return true;
  TitleState& t = game->titles;
  // 308 / 28 gives eleven rows to test. They adjoin here, unlike the drawn rows, which are 26 high
  // at the same step.
  for (int k = 0; kRowStep * k < 308; ++k) {
    const int i = scroll + k;
    if (i >= kKinds) return false;
    if (!in(mx, my, x + 8, y + 50 + kRowStep * k, 294, kRowStep)) continue;
    // A title without a rank cannot be worn, and the click is reported as unhandled.
    if (qm::client::get_title_rank(static_cast<std::uint8_t>(i), t.counters[static_cast<std::size_t>(i)]) <= 0)
      return false;
    // Clicking the worn title takes it off, with -1 standing for none; in the message that becomes
    // 0xFFFFFFFF.
    const std::int32_t value = i == t.active_kind ? -1 : i;
    std::uint8_t message[27] = {};
    make_common_command(message, DialogBox_Titles::kWearCommand, 0, 0, 0);
    qm::shared::net::put_u32(message + 15, 0);
    qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(value));
    send_message(message, sizeof message, false);
    // Set without waiting for a reply, so the next frame already marks the new row.
    t.active_kind = value;
    t.active_level = 0;
    draw::click_sound();
    return true;
  }
  return false;
}

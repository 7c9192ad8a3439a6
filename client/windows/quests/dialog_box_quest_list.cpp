/*
 * Draws the quest log inside the character window and handles the clicks its host passes on. The
 * tab member selects what both draw_in_host and click_in_host work with: quest rows from the
 * game's tracker, or the trial's counters. Drawing and hit tests share the same layout constants,
 * so changing one moves the picture and the clickable area together. A click on a row stores its
 * index in selected, which cancel_selected checks against the current list before sending it to
 * the server.
 */
#include "client/windows/quests/dialog_box_quest_list.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/quests/quest_window_texts.h"
#include "client/windows/upgrade/window_drawing.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
namespace t = quest_window_text;

constexpr int kTabTop = 62;
// Two tabs of 172 side by side are as wide as a row, 344.
constexpr int kTabW = 172;
constexpr int kTabH = 19;
constexpr int kRowTop = 110;
// Seven rows end at 110 + 6 * 46 + 42 = 428, clear of the buttons at 463; a larger step or more
// rows must keep that gap.
constexpr int kRowStep = 46;
constexpr int kRowW = 344;
constexpr int kRowH = 42;
constexpr int kTrialRowStep = 40;
constexpr int kTrialBarW = 328;
constexpr IntRect kHudButton{8, 463, 160, 22};
constexpr IntRect kCancelButton{222, 463, 130, 22};

constexpr RgbaColor kMuted{0xAC, 0xB2, 0xBA, 0xFF};
constexpr RgbaColor kHint{0x8C, 0x86, 0x78, 0xFF};
constexpr RgbaColor kRule{0x54, 0x46, 0x34, 0xD9};
constexpr RgbaColor kRowFill{0x0D, 0x0C, 0x0B, 0xEB};
constexpr RgbaColor kSelectedFill{0x1D, 0x18, 0x10, 0xF5};
constexpr RgbaColor kGold{0xD4, 0xA6, 0x4A, 0xFF};
constexpr RgbaColor kHoverEdge{0x8A, 0x6A, 0x30, 0xFF};
constexpr RgbaColor kEdge{0x54, 0x46, 0x2E, 0xE6};
constexpr RgbaColor kIconFill{0x08, 0x08, 0x0A, 0xEB};
constexpr RgbaColor kGreen{0x5A, 0xFF, 0x78, 0xFF};
constexpr RgbaColor kText{0xDC, 0xDE, 0xE2, 0xFF};
constexpr RgbaColor kBar{0xF0, 0xD6, 0x7A, 0xFF};
constexpr RgbaColor kRed{0xDC, 0x82, 0x82, 0xFF};
constexpr RgbaColor kAmber{0xE6, 0xC8, 0x78, 0xFF};
constexpr RgbaColor kBarBack{0x1E, 0x1E, 0x1E, 0xE6};
constexpr RgbaColor kBarEdge{0x54, 0x46, 0x34, 0x96};

// One line of the trial tab. Entries are matched to the game's counters by position, so reordering
// the table would show counts under the wrong label.
struct TrialTarget {
  const char* label;
  std::int32_t target;
};
// The counters after the first, which the trial does not show.
constexpr std::array<TrialTarget, 5> kTrialTargets{{
    {"Enemy Kills", 50}, {"Clay Golem", 2000}, {"Spider", 2000}, {"Evil Unicorn", 1000}, {"Helclaw", 2}}};

const char* const kTabLabels[] = {t::kCommonTab, t::kTrialTab};

// Four below the interface font size, held to 8..26: a size of 14 gives 10, a size of 10 gives 8.
int hint_size() { return std::clamp(ConfigManager::get().display.uiFontSize - 4, 8, 26); }

bool in(int mx, int my, int x, int y, int w, int h) { return mx >= x && mx < x + w && my >= y && my < y + h; }

// Cut to `width` with a trailing "...".
std::string fitted(const std::string& text, int width) {
  if (service_draw::text_width(text) <= width) return text;
  // The dots are measured together with the shortened text. If even they do not fit, the loop
  // stops at the empty string and the result is "..." alone, wider than asked.
  std::string cut = text;
  while (!cut.empty() && service_draw::text_width(cut + "...") > width) cut.pop_back();
  return cut + "...";
}

void rule_line(int x, int y) { service_draw::fill(x + 8, y + 106, kRowW, 1, kRule); }

void empty_notice(int x, int y, const char* first, const char* second) {
  service_draw::text_in_rect(x + 8, y + 220, kRowW, 16, first, kMuted);
  service_draw::text_in_rect(x + 8, y + 238, kRowW, 16, second, kHint, hint_size());
}

}  // namespace

DialogBox_QuestList::DialogBox_QuestList(CGame* owner) : HostedTabWindow(kId, owner, "Quests", true) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = false;
}

bool DialogBox_QuestList::on_enable(int, std::int64_t, int, const char*) {
  // A closed log is opened through the character window that hosts it; one already enabled is left
  // as it is. The arguments play no part.
  if (!enabled) open_character_tab(game, id);
  return true;
}

// Without a game the count is 0, so click_in_host finds no rows and cancel_selected sends nothing.
int DialogBox_QuestList::quest_count() const {
  return game != nullptr ? static_cast<int>(game->quest_tracker.entries().size()) : 0;
}

void DialogBox_QuestList::draw_in_host() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  window_drawing::draw_tab_strip(renderer, x, y, kTabLabels, 2, tab, mx, my, kTabTop, true);
  const int n = quest_count();
  if (tab == kTrialTab) {
    draw_trial_tab();
  } else {
    std::string count = "Active quests: " + std::to_string(n);
    // The first number stays the full total: nine quests read "Active quests: 9  (showing 7)".
    if (n > kShownRows) count += "  (showing " + std::to_string(kShownRows) + ")";
    service_draw::text(x + 10, y + 88, count, kMuted);
    rule_line(x, y);
    if (n == 0) empty_notice(x, y, t::kNoQuests, t::kFindGiver);
    const auto& quests = game->quest_tracker.entries();
    for (int i = 0; i < std::min(n, kShownRows); ++i)
      draw_quest_row(i, quests[static_cast<std::size_t>(i)], mx, my);
  }
  // Read afresh at each draw, so a toggle by click or from elsewhere shows up on the next one.
  const bool hud_on = ConfigManager::get().display.showQuestTracker;
  service_draw::button(*this, kHudButton, hud_on ? t::kHudOn : t::kHudOff, mx, my, true, hud_on);
  // click_in_host tests this button on the COMMON tab alone, in step with where it is drawn.
  if (tab == kCommonTab) service_draw::button(*this, kCancelButton, t::kCancelQuest, mx, my, n > 0);
}

void DialogBox_QuestList::draw_quest_row(int i, const QuestTrackerEntry& quest, int mx, int my) {
  const int r = y + kRowTop + kRowStep * i;
  const bool is_selected = i == selected;
  service_draw::fill(x + 8, r, kRowW, kRowH, is_selected ? kSelectedFill : kRowFill);
  const bool hovered = in(mx, my, x + 8, r, kRowW, kRowH);
  // Selection wins over hovering, so the chosen row keeps its gold edge under the mouse.
  service_draw::frame(x + 8, r, kRowW, kRowH, is_selected ? kGold : hovered ? kHoverEdge : kEdge);
  service_draw::fill(x + 12, r + 4, 34, 34, kIconFill);
  service_draw::frame(x + 12, r + 4, 34, 34, kEdge);
  game->draw_quest_target_portrait(quest, x + 13, r + 5, 32, 32);
  const std::string status =
      quest.complete ? std::string(t::kCompleted) : std::to_string(quest.count) + " / " + std::to_string(quest.required);
  window_drawing::draw_text_right_in_box(x + 226, r + 3, 120, status.c_str(), quest.complete ? kGreen : kText, 0);
  // Title and status share the 292 px from x + 54 to x + 346, and 10 of them stay free between the
  // two. A status 60 wide leaves the title 222, so it ends at x + 276 and the status starts at x +
  // 286.
  service_draw::text(x + 54, r + 3, fitted(quest.title, 282 - service_draw::text_width(status)), kGold);
  service_draw::text(x + 54, r + 19, fitted(quest.description, 292), kMuted);
  game->draw_quest_progress_bar(x + 54, r + 35, 292, 3, quest, kBar);
}

void DialogBox_QuestList::draw_trial_tab() {
  if (game == nullptr) return;
  // A completed trial still shows its counters even when it is no longer active; the notice needs
  // both flags at 0.
  if (game->trial_active() == 0 && game->trial_completed() == 0) {
    empty_notice(x, y, t::kTrialOff, t::kFindOfficer);
    return;
  }
  service_draw::text(x + 10, y + 88, game->trial_completed() != 0 ? t::kTrialDone : t::kTrialOn, kMuted);
  rule_line(x, y);
  const auto& counters = game->trial_counters();
  for (int k = 0; k < static_cast<int>(kTrialTargets.size()); ++k) {
    const std::int32_t c = counters[static_cast<std::size_t>(k)];
    const std::int32_t target = kTrialTargets[static_cast<std::size_t>(k)].target;
    // The target is tested first, so a met goal is green; a count of 0 or less is red and anything
    // between is amber.
    const RgbaColor colour = c >= target ? kGreen : c <= 0 ? kRed : kAmber;
    const int top = y + kRowTop + kTrialRowStep * k;
    service_draw::fill(x + 8, top, kRowW, 34, kRowFill);
    service_draw::frame(x + 8, top, kRowW, 34, kEdge);
    service_draw::text(x + 16, top + 4, kTrialTargets[static_cast<std::size_t>(k)].label, colour);
    const std::string shown = std::to_string(c) + " / " + std::to_string(target);
    window_drawing::draw_text_right_in_box(x + 8, top + 4, 336, shown.c_str(), colour, 0);
    // The cast avoids integer division, which would give 0 until the target is met. The clamp
    // keeps overshoot inside the bar: 500 of 2000 is 0.25, or 82 of 328 px.
    const double part = std::clamp(static_cast<double>(c) / target, 0.0, 1.0);
    const int filled = static_cast<int>(part * kTrialBarW);
    service_draw::fill(x + 16, top + 24, kTrialBarW, 4, kBarBack);
    // Rounding down leaves small counts without a bar: against 2000 the first pixel appears at 7.
    // A finished bar takes the green of its text.
    if (filled > 0) service_draw::fill(x + 16, top + 24, filled, 4, c < target ? kBar : colour);
    service_draw::frame(x + 16, top + 24, kTrialBarW, 4, kBarEdge);
  }
}

void DialogBox_QuestList::cancel_selected() {
  const int n = quest_count();
  if (n <= 0) return;
  if (selected < 0 || selected >= n) {
    // The list shrank under the selection: cancelling another quest than the
    // one chosen would lose it, so the choice starts again at the top.
    selected = 0;
    // Nothing is sent on this path, so the player sees the new selection and has to press the
    // button again.
    return;
  }
  std::uint8_t message[qm::shared::net::kCommonCommandSize] = {};
  // The quest is named by its index in the tracker's list, in the argument where other windows
  // pass the player's tile x. The server must therefore count quests in the same order.
  make_common_command(message, kCancelQuestCommand, static_cast<std::int16_t>(selected), 0, 0);
  // The tracker is not touched here, so the quest stays listed until the tracker itself changes.
  send_message(message, sizeof message, true);
  service_draw::click_sound();
}

bool DialogBox_QuestList::click_in_host() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  for (int k = 0; k < 2; ++k) {
    if (!in(mx, my, x + 8 + kTabW * k, y + kTabTop, kTabW, kTabH)) continue;
    // Compared before tab is overwritten; a click on the open tab is silent but still consumed.
    if (tab != k) service_draw::click_sound();
    tab = k;
    return true;
  }
  if (tab == kCommonTab) {
    // Limited to the drawn rows, so a quest past the seventh cannot be selected by clicking below
    // the list.
    const int shown = std::min(quest_count(), kShownRows);
    for (int i = 0; i < shown; ++i) {
      // Rows are 42 high on a step of 46; the 4 px between them match no row, and the click goes
      // on to the button tests.
      if (!in(mx, my, x + 8, y + kRowTop + kRowStep * i, kRowW, kRowH)) continue;
      selected = i;
      return true;
    }
    if (service_draw::hit(*this, kCancelButton, mx, my)) {
      cancel_selected();
      return true;
    }
  }
  if (service_draw::hit(*this, kHudButton, mx, my)) {
    ConfigManager& config = ConfigManager::get();
    config.set_show_quest_tracker(!config.display.showQuestTracker);
    service_draw::click_sound();
    return true;
  }
  // Unclaimed clicks are reported as unhandled to the host.
  return false;
}

// The enchanting window's main panel: its tabs, help lines, the target box,
// the disenchant and recover lists, the action rows, and what a click on
// any of them does.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/enchant/enchant_drawing.h"
#include "client/windows/enchant/enchant_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_texts.h"
#include "client/world/player/player_record.h"

namespace {

namespace d = enchant_draw;
namespace t = enchant_text;
using item_text::fill;

// Positions here are offsets from the panel's top left corner, shared by the drawing and the click
// code. Tabs are 87 wide and 91 apart, which leaves 4 pixels between them that belong to no tab.
constexpr int kTabY = 30;
constexpr int kTabW = 87;
constexpr int kTabH = 22;
constexpr int kTabLeft[3] = {8, 99, 190};
constexpr int kTabLineY = 52;
constexpr std::uint32_t kTabLine = 0xB4163041u;
constexpr int kHelpX = 8;
constexpr int kHelpY = 60;
constexpr int kHelpStep = 16;
// One step below the fifth help row: 60 + 16 * 5 = 140.
constexpr int kMessageY = 140;
constexpr int kRecoverWarningY[2] = {116, 132};

constexpr int kBoxTop = 175;
constexpr int kTargetX = 87;
constexpr int kTargetSide = 110;
constexpr std::uint32_t kBoxFill = 0xC80C0A0Au;
constexpr std::uint32_t kBoxFrame = 0xC83C3C3Cu;
constexpr int kListX = 8;
constexpr int kListW = 269;
constexpr int kListH = 154;
// 20 below kBoxTop, to make room for the sort and filter buttons, which are 18 high.
constexpr int kRecoverListTop = 195;
constexpr int kRowTextInset = 6;
constexpr std::uint32_t kSelectedRow = 0xC83C643Cu;

constexpr int kActionX = 10;
constexpr int kActionY = 364;
constexpr int kActionW = 265;
constexpr int kActionH = 26;
// Rows are 26 high, so 4 pixels between two of them hit neither.
constexpr int kActionStep = 30;

// Indexed directly by a need's family, which must therefore be 0, 1 or 2.
constexpr std::uint32_t kFamilyColours[3] = {0xFFFFB478u, 0xFF288CC8u, 0xFF4646BEu};
constexpr std::uint32_t kScrollTrack = 0xC8141414u;
constexpr int kScrollBarW = 6;
constexpr int kThumbFloor = 17;
constexpr int kThumbLeast = 16;
constexpr int kWheelNotch = 120;

// Fills a scroll bar over a list of `count` rows showing `visible` from `scroll`.
void scroll_bar(int bx, int by, int height, int count, int visible, int scroll) {
  // Besides hiding a needless bar, this keeps count - visible above zero for the division below.
  if (count <= visible) return;
  d::fill(bx, by, kScrollBarW, height, kScrollTrack);
  // With 5 of 20 rows visible and a height of 154 the thumb is 38, leaving 116 to travel. At the
  // last scroll, 15, its top is at by + 116 and it ends exactly at the bar's foot. The cast to
  // double matters: whole numbers would give 0.
  int thumb = static_cast<int>(static_cast<double>(visible) / count * height);
  // Keeps the thumb of a very long list at 16 pixels or more.
  if (thumb < kThumbFloor) thumb = kThumbLeast;
  const int free_height = height - thumb;
  const int top = by + static_cast<int>(static_cast<double>(scroll) / (count - visible) * free_height);
  d::fill(bx, top, kScrollBarW, thumb, d::kBlue);
}

// Turns the wheel's way into rows, up being negative: 240 gives -2. A turn smaller than a notch
// divides to 0 and still moves one row, so 60 gives -1 and -30 gives 1.
int wheel_rows(int wheel) {
  if (wheel == 0) return 0;
  const int rows = wheel / kWheelNotch;
  return rows != 0 ? -rows : (wheel > 0 ? -1 : 1);
}

}  // namespace

// Moves the list under the mouse, keeping the scroll between 0 and the last full page. The wheel
// is reset only when a list has used it, so a turn elsewhere stays available to other readers.
void DialogBox_Enchant::scroll_lists(int mx, int my) {
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input == nullptr || input->get_wheel() == 0) return;
  const Box m = main_box();
  // A single entry is shown as a picture with its yields, not as a list, so there is nothing to
  // scroll.
  if (tab == 1 && disenchant_slots.size() > 1 && d::over(mx, my, m.x + kListX, m.y + kBoxTop, kListW, kListH)) {
    const int most = std::max(static_cast<int>(disenchant_slots.size()) - kVisibleRows, 0);
    disenchant_scroll = std::clamp(disenchant_scroll + wheel_rows(input->get_wheel()), 0, most);
    input->reset_wheel();
  } else if (tab == 2 && d::over(mx, my, m.x + kListX, m.y + kRecoverListTop, kListW, kListH)) {
    const int most = std::max(static_cast<int>(recover_view.size()) - kVisibleRows, 0);
    recover_scroll = std::clamp(recover_scroll + wheel_rows(input->get_wheel()), 0, most);
    input->reset_wheel();
  }
}

// Draws from back to front: frame, tabs, the current tab's content, then the action rows, which
// all tabs share.
void DialogBox_Enchant::draw_main_panel(int mx, int my) {
  const Box m = main_box();
  const int px = m.x;
  const int py = m.y;
  d::window_frame(px, py, kMainWidth, kMainHeight, t::kTitle, kHeaderHeight, mx, my);
  auto* renderer = qm::shared::render::get_renderer();
  d::line(px + 8, py + kTabLineY, px + 277, py + kTabLineY, kTabLine);
  for (int i = 0; i < 3; ++i) {
    const int tx = px + kTabLeft[i];
    const bool hot = d::over(mx, my, tx, py + kTabY, kTabW, kTabH);
    const int label_w = d::text_width(t::kTabs[i]);
    const float centre = static_cast<float>(tx + kTabW / 2);
    if (i == tab || hot) {
      // The last argument is true for a tab that is only hovered and false for the current one.
      draw_tab_glow(renderer, centre, static_cast<float>(label_w), static_cast<float>(py + kTabY), kTabH, i != tab);
    }
    const std::uint32_t colour = i == tab ? d::kBlue : hot ? d::kText : d::kDim;
    d::text_in(tx, py + kTabY, kTabW, kTabH, t::kTabs[i], colour, d::kCentreBoth);
  }
  // Half of 87 rounds down to 43, so the tab centres are 51, 142 and 233, which is 51 + 91 * tab.
  draw_tab_arrow(renderer, static_cast<float>(px + 51 + 91 * tab), static_cast<float>(py + kTabY), kTabH);

  const auto help = [&](int row, const char* text, std::uint32_t colour) {
    d::text(px + kHelpX, py + kHelpY + kHelpStep * row, text, colour);
  };
  switch (tab) {
    case 0:
      for (int i = 0; i < 5; ++i) help(i, t::kEnchantHelp[i], d::kText);
      draw_enchant_tab(px, py);
      break;
    case 1:
      for (int i = 0; i < 4; ++i) help(i, t::kDisenchantHelp[i], d::kText);
      help(4, t::kDisenchantWarning, d::kRed);
      // The last refusal is shown on this tab alone, as the other tabs use the space differently.
      if (!message.empty()) d::text(px + kHelpX, py + kMessageY, message, d::kRed);
      draw_disenchant_tab(px, py, mx, my);
      break;
    default:
      for (int i = 0; i < 3; ++i) help(i, t::kRecoverHelp[i], d::kText);
      for (int i = 0; i < 2; ++i) d::text(px + kHelpX, py + kRecoverWarningY[i], t::kRecoverWarning[i], d::kRed);
      draw_recover_tab(px, py, mx, my);
      break;
  }
  draw_action_rows(px, py, mx, my);
}

void DialogBox_Enchant::draw_enchant_tab(int px, int py) {
  d::fill(px + kTargetX, py + kBoxTop, kTargetSide, kTargetSide, kBoxFill);
  d::frame(px + kTargetX, py + kBoxTop, kTargetSide, kTargetSide, kBoxFrame);
  const CItem* item = target_item();
  if (item == nullptr) return;
  // (142, 230) is the middle of the box: 87 + 55 and 175 + 55. The side of 100 leaves a margin of
  // 5.
  d::item_picture(*game, *item, px + 142, py + 230, kTargetSide - 10);
  d::text_in(px + 10, py + 291, 265, 14, d::shown_name(*item, 265), d::name_colour(*item, d::kBlue), d::kCentre);
  int line_y = py + 309;
  for (const enchant::StatNeed& need : target_needs()) {
    d::text(px + 10, line_y,
            fill(t::kNeeded, {enchant::family_word(need.family), std::to_string(need.level + 1),
                              enchant::kind_short_name(need.family, need.kind)}),
            kFamilyColours[need.family]);
    line_y += 16;
  }
}

// Draws the rows in view, starting at scroll. hover is written only when the mouse is on a row, so
// the caller must set it to -1 beforehand. It receives the index in items, not the row on the
// screen.
void DialogBox_Enchant::draw_item_list(const std::vector<const CItem*>& items, int top, int scroll, int selected,
                                       int mx, int my, std::int32_t& hover, int list_x) {
  const int count = static_cast<int>(items.size());
  for (int row = 0; row < kVisibleRows && scroll + row < count; ++row) {
    const int index = scroll + row;
    const int ry = top + kRowHeight * row;
    const bool hot = d::over(mx, my, list_x, ry, kListW, kRowHeight);
    // The selected row keeps its own fill under the mouse, but still reports the hover below.
    if (index == selected) {
      d::fill(list_x, ry, kListW, kRowHeight, kSelectedRow);
    } else if (hot) {
      d::fill(list_x, ry, kListW, kRowHeight, d::kRowHover);
    }
    if (hot) hover = index;
    if (row > 0) d::line(list_x, ry, list_x + kListW, ry, d::kRowLine);
    // A null item leaves its row blank but in place, so later rows keep the index the click code
    // works out.
    if (const CItem* item = items[static_cast<std::size_t>(index)]) {
      const std::uint32_t plain = index == selected ? d::kBlue : d::kText;
      // On the selected row d::kBlue replaces even the epic and highlighted colours.
      d::text(list_x + kRowTextInset, ry + 4, d::shown_name(*item, 249),
              index == selected ? d::kBlue : d::name_colour(*item, plain));
    }
  }
  scroll_bar(list_x + 262, top, kListH, count, kVisibleRows, scroll);
}

// Has three forms: an empty box, one item with picture and yields, or a scrolled list.
void DialogBox_Enchant::draw_disenchant_tab(int px, int py, int mx, int my) {
  const int bx = px + kListX;
  const int by = py + kBoxTop;
  d::fill(bx, by, kListW, kListH, kBoxFill);
  d::frame(bx, by, kListW, kListH, kBoxFrame);
  disenchant_hover = -1;
  if (disenchant_slots.empty()) return;
  if (disenchant_slots.size() == 1) {
    const CItem* item = carried(disenchant_slots[0]);
    // Set before the null check, so the box counts as hovered even if the slot no longer holds an
    // item.
    if (d::over(mx, my, bx, by, kListW, kListH)) disenchant_hover = 0;
    if (item == nullptr) return;
    const int icon_x = bx + (kListW - 80) / 2;
    d::frame(icon_x, by + 3, 80, 80, kBoxFrame);
    d::item_picture(*game, *item, icon_x + 40, by + 43, 64);
    d::text_in(bx + 4, py + 265, 261, 14, d::shown_name(*item, 261), d::name_colour(*item, d::kText), d::kCentre);
    int line_y = by + 107;
    for (const std::string& yield : enchant::material_yields(*item)) {
      d::text_in(bx, line_y, kListW, 14, yield, d::kGreen, d::kCentre);
      line_y += 15;
    }
    return;
  }
  // The list can have shrunk since the last scroll. The member itself is corrected, because
  // click_main_panel adds it to the clicked row.
  disenchant_scroll = std::clamp(disenchant_scroll, 0, std::max(static_cast<int>(disenchant_slots.size()) - kVisibleRows, 0));
  std::vector<const CItem*> items;
  // Empty slots are pushed as null to keep items in step with disenchant_slots.
  for (const std::int32_t slot : disenchant_slots) items.push_back(carried(slot));
  // The -1 means no selected row: a click here removes an entry instead of marking it.
  draw_item_list(items, by, disenchant_scroll, -1, mx, my, disenchant_hover, bx);
}

void DialogBox_Enchant::draw_recover_tab(int px, int py, int mx, int my) {
  const int top = py + kBoxTop;
  d::button(px + 8, top, 56, 18, t::kRecent, mx, my, true, recover_newest_first != 0);
  // recover_filter packs two families into one number: below 0 is no filter, 0 up to kShardFilter
  // is a fragment kind, and from kShardFilter on a shard kind, so kShardFilter + 2 is shard kind
  // 2.
  std::string filter = t::kFilterAll;
  if (recover_filter >= kShardFilter) {
    filter = fill(t::kFilter, {enchant::kind_name(enchant::kShardFamily, recover_filter - kShardFilter)});
  } else if (recover_filter >= 0) {
    filter = fill(t::kFilter, {enchant::kind_name(enchant::kFragmentFamily, recover_filter)});
  }
  d::button(px + 68, top, 209, 18, filter, mx, my, true, recover_filter != -1);
  const int bx = px + kListX;
  const int by = py + kRecoverListTop;
  d::fill(bx, by, kListW, kListH, kBoxFill);
  d::frame(bx, by, kListW, kListH, kBoxFrame);
  recover_hover = -1;
  if (recover_view.empty()) {
    d::text_in(bx, py + 265, kListW, 14, t::kNothingToRecover, d::kDim, d::kCentre);
    return;
  }
  recover_scroll = std::clamp(recover_scroll, 0, std::max(static_cast<int>(recover_view.size()) - kVisibleRows, 0));
  std::vector<const CItem*> items;
  int selected_row = -1;
  for (std::size_t i = 0; i < recover_view.size(); ++i) {
    items.push_back(recover_entry(recover_view[i]));
    // recover_selected is an entry index while the list wants a row. If the filter hides the
    // selected entry, no row is marked.
    if (recover_view[i] == recover_selected) selected_row = static_cast<int>(i);
  }
  std::int32_t hovered_row = -1;
  draw_item_list(items, by, recover_scroll, selected_row, mx, my, hovered_row, bx);
  // Translated back from a row to an entry index, which keeps its meaning when the view is sorted
  // or filtered.
  if (hovered_row >= 0) recover_hover = recover_view[static_cast<std::size_t>(hovered_row)];
}

// Draws the current tab's rows and then the bag toggle. click_action_row counts them again under
// the same conditions, so a row added or moved here needs the same change there.
void DialogBox_Enchant::draw_action_rows(int px, int py, int mx, int my) {
  int row = 0;
  const auto row_button = [&](const std::string& label, bool enabled) {
    d::button(px + kActionX, py + kActionY + kActionStep * row, kActionW, kActionH, label, mx, my, enabled);
    ++row;
  };
  if (tab == 0) {
    for (const enchant::StatNeed& need : target_needs()) {
      const int count = material_count(need.family, need.kind, need.level);
      // The material takes the stat from need.level to the next level, so it is that next level
      // which mastery must permit: a need at 3 asks for a maximum of at least 4.
      const bool allowed = need.level + 1 <= enchant::max_enchant_level(*game->player, need.family);
      const std::string level = std::to_string(need.level + 1);
      const std::string label =
          allowed ? fill(t::kUse, {enchant::family_word(need.family), level,
                                   enchant::kind_short_name(need.family, need.kind), std::to_string(count)})
                  : fill(t::kNeedsMastery, {std::to_string(enchant::mastery_hint(need.family, need.level + 1)), level});
      // When mastery is too low, the label says what is needed in place of the count. The row
      // stays visible but disabled, so the rows below keep their places.
      row_button(label, count > 0 && allowed);
    }
  } else if (tab == 1 && !disenchant_slots.empty()) {
    // One refused item disables the whole row; click_disenchant_all keeps to the same rule.
    const bool all_pass = std::none_of(disenchant_slots.begin(), disenchant_slots.end(),
                                       [this](std::int32_t slot) { return disenchant_refusal(slot) != nullptr; });
    const std::string label = disenchant_slots.size() == 1
                                  ? std::string(t::kDisenchantOne)
                                  : fill(t::kDisenchantAll, {std::to_string(disenchant_slots.size()),
                                                             std::to_string(kListLimit)});
    row_button(label, all_pass);
  } else if (tab == 2 && recover_entry(recover_selected) != nullptr) {
    row_button(t::kRecoverItem, true);
  }
  row_button(bag_shown != 0 ? t::kHideBag : t::kShowBag, true);
}

// --- Clicks ---

bool DialogBox_Enchant::click_action_row(int row) {
  // Counts the rows above the bag toggle, so the toggle is the row equal to this number. With two
  // needs, rows 0 and 1 enchant, row 2 is the toggle and row 3 does nothing.
  int rows = 0;
  if (tab == 0) {
    const auto needs = target_needs();
    rows = static_cast<int>(needs.size());
    if (row < rows) {
      const enchant::StatNeed& need = needs[static_cast<std::size_t>(row)];
      // A disabled row still receives its click here, so the permission is tested again.
      if (enchant_allowed(need)) {
        // The confirmation finds its need through enchant_stat, so it must be set for the box to
        // show the right one.
        enchant_stat = need.stat;
        enchant_confirm_open = 1;
      }
      return true;
    }
  } else if (tab == 1 && !disenchant_slots.empty()) {
    rows = 1;
    if (row == 0) {
      click_disenchant_all();
      return true;
    }
  } else if (tab == 2 && recover_entry(recover_selected) != nullptr) {
    rows = 1;
    if (row == 0) {
      recover_confirm_open = 1;
      return true;
    }
  }
  if (row == rows) {
    // Showing or hiding the bag also closes the menu and the upgrade box and clears the upgrade
    // choices.
    bag_shown = bag_shown != 0 ? 0 : 1;
    menu_open = 0;
    upgrade_open = 0;
    upgrade_all = 0;
    upgrade_every = 0;
    sound(kClickSound);
  }
  return true;
}

// All or nothing: the first loop checks every entry and only then does the second send commands.
// Joining the loops would let some items go before a later one is refused.
void DialogBox_Enchant::click_disenchant_all() {
  // The list changed under the player's eyes: nothing goes until it is seen.
  if (drop_changed_list_entries()) return;
  // An item may have changed since it was listed: nothing goes while any is refused.
  for (const std::int32_t slot : disenchant_slots) {
    if (const char* refusal = disenchant_refusal(slot)) {
      message = refusal;
      post(refusal);
      return;
    }
  }
  InventoryManager& rules = InventoryManager::instance();
  for (const std::int32_t slot : disenchant_slots) {
    send_command(kDisenchantCommand, slot, 0, 0);
    // Listed slots are locked. The list is about to be cleared, so the lock has to be released
    // here while the slot number is known.
    rules.unlock_slot(slot);
  }
  // The two vectors run in parallel and must be cleared together.
  disenchant_slots.clear();
  disenchant_instances.clear();
  disenchant_scroll = 0;
  disenchant_hover = -1;
  message.clear();
  sound(kDisenchantSound);
}

// Returns false only for a click outside the panel. Inside, the first match wins: close button,
// tabs, action rows, then the current tab's content.
bool DialogBox_Enchant::click_main_panel(int mx, int my) {
  const Box m = main_box();
  if (!m.has(mx, my)) return false;
  const int px = m.x;
  const int py = m.y;
  if (d::over_close(px, py, kMainWidth, kHeaderHeight, mx, my)) {
    hide_main_panel();
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    if (!d::over(mx, my, px + kTabLeft[i], py + kTabY, kTabW, kTabH)) continue;
    if (i != tab) {
      // Runs while tab still has its old value. Open confirmations are closed too, since they
      // speak of items on the tab being left.
      release_items();
      enchant_confirm_open = 0;
      recover_confirm_open = 0;
      upgrade_open = 0;
      recover_scroll = 0;
      tab = i;
    }
    sound(kClickSound);
    return true;
  }
  // Tested before the tab content, and a row slot with nothing drawn in it still takes the click.
  for (int row = 0; row < 4; ++row) {
    if (d::over(mx, my, px + kActionX, py + kActionY + kActionStep * row, kActionW, kActionH)) {
      return click_action_row(row);
    }
  }
  // Above this line there is only help text; the click is taken without effect.
  if (my < py + kBoxTop) return true;
  if (tab == 1) {
    if (!disenchant_slots.empty() && d::over(mx, my, px + kListX, py + kBoxTop, kListW, kListH)) {
      // A click on the third visible row with a scroll of 4 gives 2 + 4 = 6. A single entry fills
      // the whole box, so any point in it means entry 0.
      const int at = disenchant_slots.size() == 1 ? 0 : (my - (py + kBoxTop)) / kRowHeight + disenchant_scroll;
      // A short list leaves free space below its last row, where the index runs past the end.
      if (at >= 0 && at < static_cast<int>(disenchant_slots.size())) {
        // Must come before the erase, which removes the slot number needed for it.
        InventoryManager::instance().unlock_slot(disenchant_slots[static_cast<std::size_t>(at)]);
        disenchant_slots.erase(disenchant_slots.begin() + at);
        // The instances are kept in step with the slots; the test covers a shorter list.
        if (static_cast<std::size_t>(at) < disenchant_instances.size()) {
          disenchant_instances.erase(disenchant_instances.begin() + at);
        }
        disenchant_hover = -1;
        message.clear();
        sound(kClickSound);
      }
    }
    return true;
  }
  if (tab == 2) {
    if (d::over(mx, my, px + 8, py + kBoxTop, 56, 18)) {
      recover_newest_first = recover_newest_first != 0 ? 0 : 1;
      // Another order puts other entries in view, so the list starts from the top again.
      recover_scroll = 0;
      sound(kClickSound);
    } else if (d::over(mx, my, px + 68, py + kBoxTop, 209, 18)) {
      step_recover_filter();
      sound(kClickSound);
    } else if (d::over(mx, my, px + kListX, py + kRecoverListTop, kListW, kListH)) {
      // Brings the view up to date before a row is turned into an entry.
      rebuild_recover_view();
      const int at = (my - (py + kRecoverListTop)) / kRowHeight + recover_scroll;
      if (at >= 0 && at < static_cast<int>(recover_view.size())) {
        const int index = recover_view[static_cast<std::size_t>(at)];
        // A second click on the selected entry clears the selection, which also takes away the
        // recover row.
        recover_selected = recover_selected == index ? -1 : index;
        sound(kClickSound);
      }
    }
    return true;
  }
  if (target_slot >= 0 && d::over(mx, my, px + kTargetX, py + kBoxTop, kTargetSide, kTargetSide)) {
    // Uses target_slot, so it has to come before the target is forgotten.
    InventoryManager::instance().unlock_slot(target_slot);
    forget_target();
    sound(kClickSound);
  }
  return true;
}

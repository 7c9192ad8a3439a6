// The services menus are drawn by the HUD's NPC panel, which hands back the
// rectangles it drew; the item questions draw themselves. Every action closes
// the window, which releases the item it held.
#include "client/windows/chat/format_short.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/npc_texts.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/world/player/player_record.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr std::uint8_t kEventColour = 10;
constexpr int kBoxWidth = 110;
constexpr int kRowHeight = 15;
constexpr int kTitledTop = 23;
constexpr int kPlainTop = 8;
constexpr int kGivePanelW = 340;
constexpr int kGivePanelH = 110;
// Reaches are in tiles and apply to each axis separately. With a reach of 4, a target 4 tiles
// across and 4 down is still accepted, while 5 tiles on either axis is refused.
constexpr int kGiveReach = 4;
constexpr int kDepositReach = 8;
constexpr int kGoldId = 90;
constexpr int kBlacksmithKind = 24;

constexpr int kTalkWindow = 21;
constexpr int kExchangeWindow = 27;
constexpr int kBankWindow = 14;

constexpr std::uint16_t kCmdGive = 2565;
constexpr std::uint16_t kCmdExchange = 2590;
constexpr std::uint16_t kCmdSell = 2579;
constexpr std::uint16_t kCmdRepairQuery = 2580;
constexpr std::uint16_t kCmdTalk = 2586;
constexpr std::uint16_t kCmdLearnAll = 2711;
constexpr std::uint16_t kCmdDkSet = 2690;
constexpr std::uint16_t kCmdDkItem = 2691;
constexpr std::uint16_t kCmdRepairAll = 3856;
constexpr std::uint16_t kCmdRest = 2740;
constexpr std::uint16_t kCmdScores = 2771;

constexpr RgbaColor kOptionColour{0, 120, 200, 255};
constexpr RgbaColor kOptionHover{250, 250, 0, 255};
constexpr RgbaColor kTitleColour{68, 184, 204, 255};
constexpr RgbaColor kGiveText{172, 178, 186, 255};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kTipText{175, 178, 195, 255};
constexpr RgbaColor kTipCost{110, 220, 110, 255};
constexpr RgbaColor kTipFill{0, 0, 0, 255};
constexpr RgbaColor kTipOutline{67, 49, 37, 255};
constexpr RgbaColor kItemBoxFill{20, 20, 20, 220};
constexpr RgbaColor kItemBoxOutline{80, 60, 30, 200};

// The right and bottom edges are excluded, so touching rectangles never both claim the mouse: x 10
// with width 5 covers 10 to 14.
bool inside(const qm::shared::render::IntRect& r, int mx, int my) {
  return mx >= r.x && mx < r.x + r.width && my >= r.y && my < r.y + r.height;
}

// The measurement is a packed value; its low 32 bits are taken as the width.
int text_width(const std::string& text) {
  return static_cast<int>(qm::shared::text::measure_text(0, text.c_str(), 0, false) & 0xFFFFFFFFu);
}

void draw_plain(int x, int y, const std::string& text, const RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  qm::shared::text::draw_text(0, x, y, text.c_str(), &style);
}

}  // namespace

// True only while every base stat still equals the configured starting value: with a start of 10,
// one stat at 11 makes it false. A start of zero or less counts as not configured and gives false,
// so the DK options are not held back by it.
bool CGame::stats_unspent() const {
  if (player == nullptr || server_config_base_stat <= 0) return false;
  return std::all_of(player->base_stats.begin(), player->base_stats.end(),
                     [this](std::int32_t v) { return v == server_config_base_stat; });
}

DialogBox_NpcActionQuery::DialogBox_NpcActionQuery(CGame* owner) : IDialogBox(kId, owner) {}

// Opens the window through the manager and then fills in what enable_dialog has no parameters for.
// The code, target and name are therefore written after the opening, and on_enable must not rely
// on them. Without a manager or a window of this type nothing is filled in.
void DialogBox_NpcActionQuery::open_with(int type, int first, int second, int code, int target,
                                         int tx, int ty, std::string_view who,
                                         DialogManager* dialogs) {
  if (dialogs == nullptr) dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  dialogs->enable_dialog(kId, type, first, second, nullptr);
  auto* window = dynamic_cast<DialogBox_NpcActionQuery*>(dialogs->get_dialog(kId));
  if (window == nullptr) return;
  window->menu_code = code;
  window->target_id = target;
  window->target_x = tx;
  window->target_y = ty;
  // The name may come from a fixed-size field padded with zeros, so it ends at the first zero byte
  // or at kNameMax, whichever is earlier. When there is no zero, find gives npos and the outer min
  // turns it into the full length.
  const std::size_t zero = std::min(who.find('\0'), who.size());
  window->name = std::string(who.substr(0, std::min(zero, kNameMax)));
}

bool DialogBox_NpcActionQuery::on_enable(int type, std::int64_t value1, int value2, const char*) {
  // Must run before mode and first_value are overwritten: both still describe the previous
  // opening, and its slot would otherwise stay locked when a second menu replaces an item
  // question.
  if (item_mode()) InventoryManager::instance().unlock_slot(first_value);
  mode = static_cast<std::uint8_t>(type);
  first_value = static_cast<std::int32_t>(value1);
  second_value = value2;
  opening_time = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The panel cannot be placed yet, because its layout needs the name that open_with sets
  // afterwards. The mouse position is kept as the anchor, so the first draw places the panel by
  // where the mouse was at opening, even if it has moved since.
  relayout = true;
  anchor_x = scaled_mouse_x();
  anchor_y = scaled_mouse_y();
  dragging = false;
  press_x = press_y = drag_x = drag_y = drag_start_x = drag_start_y = 0;
  layout_valid = false;
  return true;
}

bool DialogBox_NpcActionQuery::on_disable() {
  if (item_mode()) InventoryManager::instance().unlock_slot(first_value);
  return true;
}

// Gathers the window's state and the game's into one input and lets npc_menu_options decide the
// labels. Drawing and clicking both call it, so an index found by option_hit refers to the same
// list that was drawn as long as that state has not changed in between.
NpcMenuOptions DialogBox_NpcActionQuery::current_options() const {
  NpcMenuInputs in;
  in.mode = mode;
  in.first_value = first_value;
  in.second_value = second_value;
  in.menu_code = menu_code;
  in.talk_window_open = manager != nullptr && manager->is_enabled(kTalkWindow);
  in.stats_unspent = game != nullptr && game->stats_unspent();
  // Repair is offered for a sale question only, when the slot holds an item with a known
  // definition that does not stack and second_value is kBlacksmithKind. An empty slot or an index
  // outside the inventory leaves repair_possible at its default.
  if (mode == 2 && game != nullptr && player() != nullptr && first_value >= 0 &&
      first_value < static_cast<int>(player()->inventory.size())) {
    const CItem* item = player()->inventory[static_cast<std::size_t>(first_value)].get();
    const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
    in.repair_possible = definition != nullptr && definition->stackable == 0 && second_value == kBlacksmithKind;
  }
  return npc_menu_options(in);
}

// Gives the rectangle the panel reported when there is one, and otherwise works it out from the
// row grid. In a box with the plain top, option 2 starts at y + 8 + 15 * 2, which is y + 38. An
// index out of range gives a default rectangle.
DialogBox_NpcActionQuery::OptionRect DialogBox_NpcActionQuery::option_rect(int index) const {
  if (index < 0 || index >= option_count) return {};
  if (layout_valid && index < static_cast<int>(layout.options.size())) {
    const auto& r = layout.options[static_cast<std::size_t>(index)];
    return {true, r.x, r.y, r.width, r.height};
  }
  return {true, x, y + top_offset + kRowHeight * index, kBoxWidth, kRowHeight};
}

// Follows the same two sources as option_rect: the panel's rectangles while layout_valid is set,
// the row grid otherwise. In the grid the left border column x itself does not count, and with the
// titled top row 1 covers y + 38 to y + 52.
bool DialogBox_NpcActionQuery::option_hit(int index) const {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (layout_valid) {
    if (index < 0 || index >= static_cast<int>(layout.options.size())) return false;
    return inside(layout.options[static_cast<std::size_t>(index)], mx, my);
  }
  const int top = y + top_offset + kRowHeight * index;
  return mx > x && mx < x + kBoxWidth && my >= top && my < top + kRowHeight;
}

void DialogBox_NpcActionQuery::on_draw() {
  if (game == nullptr || !game->ensure_config_table(0)) return;
  // Cleared on each draw and set again only by the modes that use the panel. Rectangles left from
  // a panel would otherwise steer option_hit in the small boxes, whose rows lie elsewhere.
  layout_valid = false;
  switch (mode) {
    case 0:
    case 5:
    case 6: {
      const NpcMenuOptions options = current_options();
      // Placement happens once per opening; later draws reuse x and y, so the panel stays put
      // while the mouse moves over it.
      if (relayout) {
        const NpcPanelPosition at = npc_panel_layout(name, options.labels, anchor_x, anchor_y);
        x = static_cast<std::int16_t>(at.x);
        y = static_cast<std::int16_t>(at.y);
        relayout = false;
      }
      // The returned rectangles are what option_hit, option_rect and the close button test in
      // on_click, so clicks land on what was really drawn. The window's size is taken from the
      // panel too, as it depends on the labels.
      layout = draw_npc_interaction_panel(qm::shared::render::get_renderer(), x, y, name,
                                          options.labels, opening_time, options.disabled_mask);
      layout_valid = true;
      w = static_cast<std::int16_t>(layout.panel.width);
      h = static_cast<std::int16_t>(layout.panel.height);
      option_count = static_cast<std::int32_t>(options.labels.size());
      top_offset = kPlainTop;
      if (mode == 5) draw_rest_tip();
      break;
    }
    case 1:
      option_count = 0;
      draw_give_panel();
      break;
    case 2:
    case 3:
    case 4:
      draw_small_box();
      break;
    default:
      break;
  }
}

// Shown only while the mouse is over the rest option, which is found by its label because its row
// varies with the menu. It must follow the panel's drawing, since option_hit needs the rectangles
// of the current draw.
void DialogBox_NpcActionQuery::draw_rest_tip() {
  const NpcMenuOptions options = current_options();
  const auto rest = std::find(options.labels.begin(), options.labels.end(), npc_text::kRest);
  if (rest == options.labels.end() || !option_hit(static_cast<int>(rest - options.labels.begin()))) return;
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  constexpr int kTipW = 360;
  constexpr int kTipH = 72;
  // A box that would cross the right edge is moved to end 2 pixels short of it: on a screen 800
  // wide with x at 500, 860 is too far and the box starts at 438. The next line keeps it from
  // leaving on the left of a narrow screen.
  int bx = x + kTipW > screen.logical_width ? screen.logical_width - 362 : x;
  bx = std::max(bx, 2);
  int by = y + h + 4;
  // With no room below, the box goes above the panel; 76 is its height of 72 plus the same gap of
  // 4.
  if (by + kTipH > screen.logical_height) by = y - 76;
  renderer->fill_rect(bx, by, kTipW, kTipH, &kTipFill);
  renderer->draw_rect(bx, by, kTipW, kTipH, &kTipOutline, 1);
  draw_text_at(bx + 10, by + 8, npc_text::kRestTip1, kTipText);
  draw_text_at(bx + 10, by + 22, npc_text::kRestTip2, kTipText);
  draw_text_at(bx + 10, by + 36, npc_text::kRestTip3, kTipText);
  draw_text_at(bx + 10, by + 54, npc_text::kRestCost, kTipCost);
}

void DialogBox_NpcActionQuery::draw_small_box() {
  const NpcMenuOptions options = current_options();
  option_count = static_cast<std::int32_t>(options.labels.size());
  // option_hit reads top_offset, so it has to be set before the rows below are drawn and tested.
  // Mode 4 has no item and needs no room for a title line.
  top_offset = mode == 4 ? kPlainTop : kTitledTop;
  w = kBoxWidth;
  // The height follows the number of options: three rows under a title give 23 + 45 + 10 = 78.
  h = static_cast<std::int16_t>(top_offset + kRowHeight * option_count + 10);
  draw_window_body(qm::shared::render::get_renderer(), x, y, w, h, true);
  if (mode != 4 && player() != nullptr && first_value >= 0 &&
      first_value < static_cast<int>(player()->inventory.size())) {
    const CItem* item = player()->inventory[static_cast<std::size_t>(first_value)].get();
    if (item != nullptr) {
      const std::string shown = ItemTextBuilder::instance().item_display_name(*item).text;
      draw_text_centered(x, x + kBoxWidth, y + 11, format_fields(npc_text::kItemTo, {shown}).c_str(), kTitleColour);
    }
  }
  for (int i = 0; i < option_count; ++i) {
    const int top = y + top_offset + kRowHeight * i;
    draw_text_centered(x, x + kBoxWidth, top + 3, options.labels[static_cast<std::size_t>(i)].c_str(),
                       option_hit(i) ? kOptionHover : kOptionColour);
  }
}

// Draws the question for giving or trading an item and also moves it, since dragging is followed
// here from the state of the mouse button and not through on_click. The position is the screen's
// centre plus the drag offset, so it adapts when the screen size changes.
void DialogBox_NpcActionQuery::draw_give_panel() {
  const auto& screen = qm::shared::render::get_screen_layout();
  auto* input = qm::shared::render::get_input();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool held = input != nullptr && input->is_mouse_down(0);
  // This first position is where the panel stood before the current movement, and the press is
  // tested against it. On a screen 800 wide the centre gives 230; a drag_x of 300 would give 530
  // and is held at 460, where the panel touches the right edge.
  int px = std::min(std::max((screen.logical_width - kGivePanelW) / 2 + drag_x, 0), screen.logical_width - kGivePanelW);
  int py = std::min(std::max((screen.logical_height - kGivePanelH) / 2 + drag_y, 0), screen.logical_height - kGivePanelH);
  // The grab area begins right of the item box and ends at 72, above the buttons at 76, so
  // pressing a button does not start a drag.
  if (!dragging && held && mx >= px + 98 && mx < px + kGivePanelW && my >= py && my < py + 72) {
    dragging = true;
    press_x = mx;
    press_y = my;
    drag_start_x = drag_x;
    drag_start_y = drag_y;
  } else if (dragging && held) {
    // The offset is measured from the point of the press and added to the offset at that time,
    // which keeps the panel from jumping when a second drag begins.
    drag_x = drag_start_x + (mx - press_x);
    drag_y = drag_start_y + (my - press_y);
  } else if (!held) {
    dragging = false;
  }
  // Worked out again because the drag may have changed just now; without it the panel would trail
  // the mouse by one draw.
  px = std::min(std::max((screen.logical_width - kGivePanelW) / 2 + drag_x, 0), screen.logical_width - kGivePanelW);
  py = std::min(std::max((screen.logical_height - kGivePanelH) / 2 + drag_y, 0), screen.logical_height - kGivePanelH);
  set_rect(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py), kGivePanelW, kGivePanelH);
  auto* renderer = qm::shared::render::get_renderer();
  draw_window_body(renderer, x, y, w, h, true);
  if (renderer != nullptr) {
    renderer->fill_rect(x + 14, y + 15, 48, 48, &kItemBoxFill);
    renderer->draw_rect(x + 14, y + 15, 48, 48, &kItemBoxOutline, 1);
  }
  std::string shown;
  if (player() != nullptr && first_value >= 0 && first_value < static_cast<int>(player()->inventory.size())) {
    const CItem* item = player()->inventory[static_cast<std::size_t>(first_value)].get();
    const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
    if (item != nullptr) shown = ItemTextBuilder::instance().item_display_name(*item).text;
    if (definition != nullptr) {
      const ItemDraw draw = game->get_item_draw(definition->display_id, 2, definition->gender == 2 ? 1 : 0);
      if (draw.sprite != nullptr) draw.sprite->draw(x + 38, y + 47, draw.frame, nullptr);
    }
  }
  const int line_w = text_width(npc_text::kGiveOrTrade) + text_width(shown) + text_width(npc_text::kGiveOrTradeTail);
  // The three pieces are centred as one line within 250 pixels from x + 76. A line of 200 starts
  // at x + 101; one of 300 would start at x + 51, over the item box, and is held at x + 76
  // instead.
  int lx = std::max(x + 76, x + 76 + (250 - line_w) / 2);
  draw_plain(lx, y + 22, npc_text::kGiveOrTrade, kGiveText);
  lx += text_width(npc_text::kGiveOrTrade);
  draw_plain(lx, y + 22, shown, kGold);
  lx += text_width(shown);
  draw_plain(lx, y + 22, npc_text::kGiveOrTradeTail, kGiveText);
  char question[48];
  // Bounded by the buffer: a longer question is cut to 47 characters and a closing zero.
  std::snprintf(question, sizeof question, npc_text::kTargetQuestion, name.c_str());
  draw_text_centered(x + 76, x + 326, y + 42, question, kGold);
  const char* buttons[] = {npc_text::kGive, npc_text::kTrade, npc_text::kCancel};
  // on_click repeats these offsets and the button size 88 x 22 at 76; change both places together
  // or clicks miss the drawn buttons.
  const int bx[] = {24, 126, 228};
  for (int i = 0; i < 3; ++i) {
    const qm::shared::render::IntRect r{x + bx[i], y + 76, 88, 22};
    draw_skin_button(renderer, r, buttons[i], inside(r, mx, my), true, false);
  }
}

// Handles a click in a fixed order: the block during an exchange, the give panel's buttons, the
// panel's close button, then the options. A click that hits none of them returns false.
bool DialogBox_NpcActionQuery::on_click() {
  // Comes first so that no action can start while an exchange is open. The click counts as
  // handled, and even the closing options do nothing until the exchange window is gone.
  if (manager != nullptr && manager->is_enabled(kExchangeWindow)) {
    add_event_message(npc_text::kTransactionOpen, static_cast<char>(kEventColour), true);
    return true;
  }
  if (mode == 1) {
    for (int i = 0; i < 3; ++i) {
      const int bx[] = {24, 126, 228};
      if (is_mouse_in(bx[i], 76, 88, 22)) {
        click_give(i);
        return true;
      }
    }
    return false;
  }
  if (layout_valid && inside(layout.close, scaled_mouse_x(), scaled_mouse_y())) {
    close();
    return true;
  }
  const NpcMenuOptions options = current_options();
  for (int i = 0; i < static_cast<int>(options.labels.size()); ++i) {
    if (!option_hit(i)) continue;
    const std::string& label = options.labels[static_cast<std::size_t>(i)];
    // The last option of every list only closes. It is caught by position, before the label is
    // looked at, so npc_menu_options must keep the closing entry at the end.
    if (i + 1 == static_cast<int>(options.labels.size())) {
      close();
      return true;
    }
    switch (mode) {
      case 0:
      case 5:
      case 6:
        // Returning here skips the close below, which leaves the menu open for another choice.
        if (!click_menu(i, label)) return true;
        break;
      case 2:
        click_sell_or_repair(label);
        break;
      case 3:
        click_deposit();
        break;
      case 4:
        click_talk_only(i);
        break;
      default:
        break;
    }
    // Closing comes after the action, because the action still reads the slot, target and name of
    // this opening.
    close();
    return true;
  }
  return false;
}

// False keeps the menu open.
bool DialogBox_NpcActionQuery::click_menu(int index, const std::string& label) {
  const char* who = name.c_str();
  // The special menus are settled first and return, so the general rules further down, above all
  // the one that lets the first option open first_value, do not apply to them.
  if (mode == 6) {
    if (label == npc_text::kOpenMenu) {
      enable_dialog(51, 0, 0, 0, nullptr);
    } else if (label == npc_text::kScores) {
      send_standard(kCmdScores, 0, false);
      enable_dialog(51, 6, 0, 0, nullptr);
    } else if (label == npc_text::kInfo) {
      enable_dialog(51, 5, 0, 0, nullptr);
    }
    return true;
  }
  if (mode == 0 && menu_code == 32) {
    // Any option but the first opens window 112; the closing entry does not get here, as on_click
    // has already dealt with it.
    enable_dialog(index == 0 ? 67 : 112, 0, 0, 0, nullptr);
    return true;
  }
  // Guild and bank both open window 7 and differ in the type handed over: second_value for the
  // guild, 10 for the bank.
  if (mode == 0 && first_value == 7) {
    if (label == npc_text::kGuild) enable_dialog(7, second_value, 0, 0, nullptr);
    if (label == npc_text::kSearchGuilds) enable_dialog(58, 0, 0, 0, nullptr);
    if (label == npc_text::kBank) enable_dialog(7, 10, 0, 0, nullptr);
    return true;
  }
  // Checked before the rule for index 0, so these requests are sent even from the first row. While
  // no stat has been raised, the player gets a message instead, nothing is sent and the menu
  // stays.
  if (label == npc_text::kGetDkSet || label == npc_text::kGetDkItem) {
    if (game != nullptr && game->stats_unspent()) {
      add_event_message(npc_text::kSpendStatsFirst, static_cast<char>(kEventColour), true);
      return false;
    }
    send_standard(label == npc_text::kGetDkSet ? kCmdDkSet : kCmdDkItem, 0, true);
    return true;
  }
  // Also ahead of index 0: a menu whose first option is talk would otherwise open window
  // first_value. The remaining labels are told apart by text, since their rows shift with the
  // menu.
  if (label == npc_text::kTalk) {
    talk();
  } else if (index == 0) {
    enable_dialog(first_value, second_value, 0, 0, who);
  } else if (label == npc_text::kLearnAll) {
    send_standard(kCmdLearnAll, 0, true);
  } else if (label == npc_text::kSellItem) {
    enable_dialog(31, menu_code, 0, 0, nullptr);
  } else if (label == npc_text::kRepair) {
    enable_dialog(72, target_id, 0, 0, nullptr);
  } else if (label == npc_text::kRepairAll) {
    send_standard(kCmdRepairAll, 0, true);
  } else if (label == npc_text::kRest) {
    send_standard(kCmdRest, 0, true);
  } else if (label == npc_text::kRecoveryItems) {
    enable_dialog(89, menu_code, 0, 0, nullptr);
  }
  return true;
}

// A code of 0 means there is no talk for this pair of values, and nothing is sent or shown.
// Otherwise the request goes out and the matching line is added to the messages locally.
void DialogBox_NpcActionQuery::talk() {
  const NpcTalk talk = npc_talk_for(first_value, second_value);
  if (talk.code == 0) return;
  send_standard(kCmdTalk, talk.code, true);
  add_event_message(talk.text, static_cast<char>(kEventColour), true);
}

// Button 0 gives, 1 trades and 2 cancels. Each path ends with close, so a refused attempt needs
// the question to be opened anew.
void DialogBox_NpcActionQuery::click_give(int index) {
  if (index == 2 || player() == nullptr) {
    close();
    return;
  }
  const bool give = index == 0;
  const CPlayer& p = *player();
  const CItem* item = first_value >= 0 && first_value < static_cast<int>(p.inventory.size())
                          ? p.inventory[static_cast<std::size_t>(first_value)].get()
                          : nullptr;
  const CItem* definition = item != nullptr && game != nullptr ? game->get_item_config(item->id) : nullptr;
  if (std::abs(p.tile_x - target_x) > kGiveReach || std::abs(p.tile_y - target_y) > kGiveReach ||
      definition == nullptr) {
    add_event_message(give ? npc_text::kTooFarGive : npc_text::kTooFarExchange,
                      static_cast<char>(kEventColour), true);
  } else {
    // Both commands share one layout: the slot goes in the byte field, menu_code in the first
    // value, the target's tile in the next two, then the item's name and the target's id.
    send_item(give ? kCmdGive : kCmdExchange, static_cast<std::uint8_t>(first_value), menu_code,
              target_x, target_y, definition->name, target_id);
  }
  close();
}

void DialogBox_NpcActionQuery::click_sell_or_repair(const std::string& label) {
  if (player() == nullptr || game == nullptr) return;
  const CItem* item = first_value >= 0 && first_value < static_cast<int>(player()->inventory.size())
                          ? player()->inventory[static_cast<std::size_t>(first_value)].get()
                          : nullptr;
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  if (label == npc_text::kSellItem) {
    // Gold is refused by its id before the definition is considered, so it gets its own message.
    // An item without a definition sends nothing, because the request carries the definition's
    // name.
    if (item != nullptr && item->id == kGoldId) {
      add_event_message(npc_text::kNoSellGold, static_cast<char>(kEventColour), true);
    } else if (definition != nullptr) {
      send_item(kCmdSell, 0, first_value, second_value, menu_code, definition->name, target_id);
    }
  } else if (label == npc_text::kRepair && menu_code == 1 && definition != nullptr) {
    send_item(kCmdRepairQuery, 0, first_value, second_value, 0, definition->name, target_id);
  }
}

// Checks distance, then free space, then the item, and stops at the first that fails. The first
// two tell the player why; an empty slot or an unknown item ends quietly.
void DialogBox_NpcActionQuery::click_deposit() {
  if (player() == nullptr || game == nullptr) return;
  const CPlayer& p = *player();
  if (std::abs(p.tile_x - target_x) > kDepositReach || std::abs(p.tile_y - target_y) > kDepositReach) {
    add_event_message(npc_text::kTooFarGive, static_cast<char>(kEventColour), true);
    return;
  }
  // Refused only when every slot is taken: the last free slot can be used.
  if (InventoryManager::count_warehouse_items(p) >= game->server_config_bank_size) {
    add_event_message(npc_text::kWarehouseFull, static_cast<char>(kEventColour), true);
    return;
  }
  const CItem* item = first_value >= 0 && first_value < static_cast<int>(p.inventory.size())
                          ? p.inventory[static_cast<std::size_t>(first_value)].get()
                          : nullptr;
  const CItem* definition = item != nullptr ? game->get_item_config(item->id) : nullptr;
  if (definition == nullptr) return;
  const auto* bank = dynamic_cast<const DialogBox_Bank*>(get_dialog(kBankWindow));
  const std::uint32_t page = bank != nullptr ? static_cast<std::uint32_t>(bank->tab) & 0xFFu : 0u;
  // Packs two numbers into one value: the bank's page in the top 8 bits and menu_code in the lower
  // 24. Page 2 with menu_code 5 gives 0x02000005. The masks keep either from spilling into the
  // other, and without a bank window the page is 0.
  const std::uint32_t value1 = (static_cast<std::uint32_t>(menu_code) & 0xFFFFFFu) | (page << 24);
  // A deposit is sent with the same command as a gift; the target and the packed value are what
  // differ.
  send_item(kCmdGive, static_cast<std::uint8_t>(first_value), static_cast<std::int32_t>(value1),
            target_x, target_y, definition->name, target_id);
}

void DialogBox_NpcActionQuery::click_talk_only(int index) {
  // The talk window is checked again at the click, since it may be open by now, and a second talk
  // request must not be sent meanwhile.
  if (index != 0 || (manager != nullptr && manager->is_enabled(kTalkWindow))) return;
  const NpcTalk talk = npc_talk_only_for(menu_code);
  if (talk.code == 0) return;
  send_standard(kCmdTalk, talk.code, true);
  add_event_message(talk.text, static_cast<char>(kEventColour), true);
}

// Builds a short message with one number. The player's tile is filled in only when asked for and
// known; otherwise both coordinates are 0 and the message is still sent.
void DialogBox_NpcActionQuery::send_standard(std::uint16_t command, std::int32_t value1,
                                             bool at_player) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  const CPlayer* p = player();
  const bool tile = at_player && p != nullptr;
  make_common_command(message.data(), command, tile ? p->tile_x : std::int16_t{0},
                      tile ? p->tile_y : std::int16_t{0}, 0);
  // The number takes the four bytes from offset 11, after the part make_common_command fills in.
  // The cast keeps the bit pattern of a negative value.
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(value1));
  send_message(message.data(), message.size(), true);
}

void DialogBox_NpcActionQuery::send_item(std::uint16_t command, std::uint8_t c, std::int32_t v1,
                                         std::int32_t v2, std::int32_t v3, const std::string& text,
                                         std::int32_t v4) {
  // The long form needs the sender's tile, so without a player nothing is sent, unlike in
  // send_standard.
  if (player() == nullptr) return;
  std::array<std::uint8_t, qm::shared::net::kLongCommandSize> message{};
  make_long_common_command(message.data(), command, player()->tile_x, player()->tile_y, c, v1, v2,
                           v3, text, v4);
  send_message(message.data(), message.size(), true);
}

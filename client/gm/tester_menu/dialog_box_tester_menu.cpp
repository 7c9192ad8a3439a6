// The tester menu's shell: the game-master gate, geometry, the tab bar, the
// click dispatch with its click-again keys, Enter and the map list.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/player_flags.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/tester_menu/tester_commands.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player/player_record.h"

namespace {

using tester_menu::rgba;
using tester_menu::unpack;

// Runs the tester menu window: it checks for a game master, lays out and draws the tabs, and
// routes input and replies to them. Each on_draw rebuilds hit_regions, and presses and releases
// search that list, so input acts on what was drawn last. A region with on_press runs as the
// button goes down, the others on release; press_acted stops one click from doing both.
// edit_target and edit_field_id tell which text is being typed. Data from the server comes in
// through handle_gm_reply and on_map_list.
constexpr const char* kTabLabels[DialogBox_TesterMenu::kTabCount] = {
    "Character", "Create Items", "Sets", "Teleport", "Players", "NPCs", "Server", "Map", "Bots"};
constexpr int kTabFont = -3;
constexpr int kTabTextSize = 10;
constexpr int kTabTop = 32;
constexpr int kTabHeight = 22;
constexpr int kTabLeft = 14;
constexpr int kTabGap = 2;
constexpr int kRuleTop = 56;
constexpr std::uint32_t kTabCurrent = rgba(239, 230, 210, 255);
constexpr std::uint32_t kTabHovered = rgba(216, 208, 194, 255);
constexpr std::uint32_t kTabIdle = rgba(143, 136, 124, 255);
constexpr std::uint32_t kTabRule = rgba(160, 130, 70, 90);
constexpr int kBadgeTop = 37;
constexpr int kBadgeHeight = 12;
constexpr int kBadgeRadius = 6;
constexpr int kBadgeTextSize = 8;
constexpr std::uint32_t kBadgeText = rgba(8, 18, 26, 255);
// Window clicks sound the effect bank's click close by.
constexpr int kEffectBank = 2;
constexpr int kClickSound = 14;
constexpr int kClickDistance = 5;
constexpr int kHudGap = 2;
constexpr int kMinTop = 4;

// The drawing code tests the result for null and still registers its hit regions without a
// renderer.
qm::shared::render::IRenderer* renderer() { return qm::shared::render::get_renderer(); }

}  // namespace

// The position of 0, 0 is provisional: on_enable centres the window when it opens.
DialogBox_TesterMenu::DialogBox_TesterMenu(CGame* owner)
    : IDialogBox(dialog_id::kTesterMenu, owner) {
  set_rect(0, 0, kWidth, kHeight);
  close_on_right_click = true;
  load_tester_menu_file();
}

// Without this the input manager could go on writing into a string destroyed with the window.
DialogBox_TesterMenu::~DialogBox_TesterMenu() {
  // The box may still be bound to one of this window's strings.
  if (edit_target != nullptr) text_input_manager::release_if_bound(*edit_target);
}

// Opening a window that is already open changes nothing, so it keeps its place and sends no new
// requests. Otherwise it is centred above the bottom HUD at the usual size; on_draw adjusts that
// for the Bots settings page.
bool DialogBox_TesterMenu::on_enable(int, std::int64_t, int, const char*) {
  if (enabled) return true;
  const auto& screen = qm::shared::render::get_screen_layout();
  const int left = (screen.logical_width - kWidth) / 2;
  int top = (screen.logical_height - screen.bottom_hud_reserve - kHeight) / 2;
  // On a low screen the top would come out small or negative: -20 becomes 4, which keeps the
  // header in reach.
  if (top < 5) top = kMinTop;
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), kWidth, kHeight);
  if (const CPlayer* p = player()) level_value = p->level;
  close_dropdown();
  preview_mode = 0;
  refresh_tab(current_tab);
  return true;
}

// Asks the server again for the tabs whose contents it supplies, both when the window opens and
// when a tab is chosen. The map list is not among them, as request_map_list asks for it just once.
// For the Bots tab, 0 is kBotsStateOp.
void DialogBox_TesterMenu::refresh_tab(int tab) {
  if (tab == tester_menu::kNpcsTab) request_npc_types();
  if (tab == kServerTab) send_server_request(0, 0, {});
  if (tab == tester_menu::kPlayersTab) request_player_list();
  if (tab == tester_menu::kBotsTab) send_bots_request(0);
}

bool DialogBox_TesterMenu::on_disable() {
  // The input box is shared, so it is ended only while bound to this window's text; otherwise
  // typing that belongs to another window would be cut off.
  if (edit_target != nullptr && text_input_manager::instance().is_bound_to(*edit_target)) {
    text_input_manager::end_input();
  }
  edit_target = nullptr;
  edit_field_id = 0;
  close_dropdown();
  palette_open = false;
  preview_mode = 0;
  return true;
}

// The callback goes with the list, so a choice meant for the old dropdown cannot fire later.
void DialogBox_TesterMenu::close_dropdown() {
  dropdown.open = false;
  dropdown.on_select = nullptr;
}

// The check runs every frame, so a player who stops being a game master loses the window at the
// next draw. The steps after it are ordered: settle the input state, empty the region list, fix
// the window's size and place, then draw from back to front.
void DialogBox_TesterMenu::on_draw() {
  if (!player_is_game_master(player())) {
    close();
    return;
  }
  mouse_x = scaled_mouse_x();
  mouse_y = scaled_mouse_y();
  // The wheel counts only while this is the top dialog, so scrolling in a window above it leaves
  // the lists here alone.
  wheel_delta = 0;
  if (manager != nullptr && manager->get_top_dialog_id() == id) {
    if (auto* input = qm::shared::render::get_input()) wheel_delta = input->get_wheel();
  }
  // The box has moved on to another text, so the old target is forgotten. This has to come before
  // the drop cell check, which relies on edit_field_id being cleared to notice that typing has
  // ended.
  if (edit_target != nullptr && !text_input_manager::instance().is_bound_to(*edit_target)) {
    edit_target = nullptr;
    edit_field_id = 0;
  }
  // A drop cell whose typing ended elsewhere (a click beside it) still sends.
  if (npcs.drop_edit_row >= 0 && edit_field_id != tester_menu::kDropCellFieldId) {
    commit_drop_cell();
  }
  // A press whose release reached another window (or none, after a drag)
  // must not swallow a later click here.
  if (press_acted && !ui_left_mouse_down()) press_acted = false;
  // Both rectangles are reset with the regions; a stale overflow_rect would make contains() claim
  // points outside the window.
  hit_regions.clear();
  clip_rect = {};
  overflow_rect = {};
  // Set before anything is drawn, so the tab contents and a later on_press see the same answer for
  // this frame.
  popup_open = dropdown.open || palette_open || preview_mode != 0;

  const auto& screen = qm::shared::render::get_screen_layout();
  const int limit = screen.logical_height - screen.bottom_hud_reserve - kHudGap;
  // The Bots tab's settings page is narrower and taller than the rest.
  const bool bots_settings = current_tab == tester_menu::kBotsTab && bots.bots_view == 0;
  const int width = bots_settings ? tester_menu::kBotsSettingsWidth : kWidth;
  const int height = bots_settings ? tester_menu::kBotsSettingsHeight : kHeight;
  int top = y;
  // With a limit of 600, the 518-high settings page at y = 100 would end at 618, so it moves up to
  // 82. With a limit of 480 the result would be -38, and kMinTop wins. The new top is stored by
  // set_rect, so the window does not drop back when a shorter page follows.
  if (top + height > limit) top = std::max(limit - height, kMinTop);
  set_rect(x, static_cast<std::int16_t>(top), static_cast<std::int16_t>(width),
           static_cast<std::int16_t>(height));

  const auto close_rect = window_close_button_rect(w, kHeaderHeight);
  const rect close_box{x + close_rect.x, y + close_rect.y, close_rect.width, close_rect.height};
  if (auto* r = renderer()) {
    draw_window_body(r, x, y, w, h, true);
    draw_window_header(r, x, y, w, tester_menu::texts::kTitle, is_hovered(close_box),
                       kHeaderHeight, true, nullptr);
  }
  // Regions added later win where they overlap, so this one gives way to whatever a tab or popup
  // puts over it.
  add_hit(close_box, [this] { close(); });
  draw_tabs(x, y);
  // Margins of 12 at each side, 64 above and 10 below: the 480 x 518 settings page leaves 456 x
  // 444.
  const rect content{x + 12, y + 64, w - 24, h - 74};
  if (current_tab == 0) draw_character(content);
  if (current_tab == tester_menu::kItemsTab) draw_items(content);
  if (current_tab == tester_menu::kSetsTab) draw_sets(content);
  if (current_tab == tester_menu::kTeleportTab) draw_teleport(content);
  if (current_tab == tester_menu::kPlayersTab) draw_players(content);
  if (current_tab == tester_menu::kNpcsTab) draw_npcs(content);
  if (current_tab == kServerTab) draw_server(content);
  if (current_tab == map_editor::kMapTab) draw_map_tab(content);
  if (current_tab == tester_menu::kBotsTab) draw_bots(content);
  // Popups come last so that they cover the tab and their regions are found before those beneath.
  if (dropdown.open) draw_dropdown();
  if (palette_open) draw_palette();
  if (preview_mode != 0) draw_preview();
}

// Works in two passes: the first measures labels and badges, which gives the spacing that fits the
// window, and the second draws the tabs and registers their regions. The labels are in tab number
// order, so the loop index is also the tab to select.
void DialogBox_TesterMenu::draw_tabs(int wx, int wy) {
  std::array<int, kTabCount> widths{};
  std::array<int, kTabCount> badges{};
  // The Create Items tab counts the picked items, which the Sets tab shares.
  const std::string picked_count = std::to_string(picked.selection.size());
  if (!picked.selection.empty()) {
    badges[tester_menu::kItemsTab] = text_width(picked_count, kBadgeTextSize, 0) + 10;
  }
  int sum = 0;
  for (int i = 0; i < kTabCount; ++i) {
    widths[i] = text_width(to_upper_title(kTabLabels[i]), kTabTextSize, kTabFont);
    sum += widths[i] + badges[i] + kTabGap;
  }
  // What is left after the labels, badges, gaps and a margin of 14 at both ends. Nine tabs at the
  // full spacing of 18 need 162. Below that the room is shared: 100 gives 11 each, while 60 gives
  // 6, the least used even when nothing is left.
  const int room = w - sum - 28;
  int spacing = 18;
  if (room < 162) {
    spacing = room / kTabCount;
    if (spacing < 7) spacing = 6;
  }
  auto* r = renderer();
  int tx = wx + kTabLeft;
  // Remembered during the loop because the arrow under the current tab is drawn after it, on top
  // of the rule.
  int current_centre = tx;
  for (int i = 0; i < kTabCount; ++i) {
    const rect tab{tx, wy + kTabTop, widths[i] + badges[i] + spacing, kTabHeight};
    const bool hovered = is_hovered(tab);
    const bool current = i == current_tab;
    const int centre = tab.x + tab.w / 2;
    if (current) current_centre = centre;
    if (r != nullptr && (current || hovered)) {
      draw_tab_glow(r, static_cast<float>(centre), static_cast<float>(widths[i] + badges[i]),
                    static_cast<float>(tab.y), kTabHeight, hovered && !current);
    }
    const std::uint32_t colour = current ? kTabCurrent : (hovered ? kTabHovered : kTabIdle);
    draw_label_in_rect({tab.x + spacing / 2, tab.y, widths[i] + spacing, kTabHeight},
                       to_upper_title(kTabLabels[i]), colour, kTabTextSize, kTabFont, 4);
    if (badges[i] > 0) {
      const rect badge{tab.x + spacing / 2 + widths[i] + 5, wy + kBadgeTop, badges[i] - 4,
                       kBadgeHeight};
      if (r != nullptr) {
        const auto fill = unpack(tester_menu::accent());
        r->fill_round_rect(badge.x, badge.y, badge.w, badge.h, kBadgeRadius, &fill);
      }
      draw_label_in_rect(badge, picked_count, kBadgeText, kBadgeTextSize, 0, 5);
    }
    // The index is captured by value, since the action runs on a click long after the loop has
    // ended.
    add_hit(tab, [this, i] { select_tab(i); });
    tx += tab.w + kTabGap;
  }
  if (r != nullptr) {
    const auto rule = unpack(kTabRule);
    // The rule leaves 12 pixels at both sides: 480 - 24 = 456 on the settings page, 640 - 24 = 616
    // elsewhere.
    r->fill_rect(wx + 12, wy + kRuleTop, w == 480 ? 456 : 616, 1, &rule);
    draw_tab_arrow(r, static_cast<float>(current_centre), static_cast<float>(wy + kTabTop),
                   kTabHeight);
  }
}

// Handles the release of the button. The game master check is repeated because a click can arrive
// before the next draw would close the window. A click on no region just ends the typing.
bool DialogBox_TesterMenu::on_click() {
  if (!player_is_game_master(player())) {
    add_event_message(tester_menu::texts::kGmsOnly, 10, true);
    close();
    return true;
  }
  // The press already ran its region; this release only ends it.
  if (std::exchange(press_acted, false)) return true;
  if (const tester_menu::hit_region* region = region_under_pointer()) {
    run_region(*region);
    return true;
  }
  end_edit();
  return true;
}

// Searches from the last region added to the first, so the topmost one under the pointer is found.
// The pointer returned leads into hit_regions and holds only until that list changes.
const tester_menu::hit_region* DialogBox_TesterMenu::region_under_pointer() const {
  const int px = scaled_mouse_x();
  const int py = scaled_mouse_y();
  for (auto it = hit_regions.rbegin(); it != hit_regions.rend(); ++it) {
    if (it->area.contains(px, py)) return &*it;
  }
  return nullptr;
}

void DialogBox_TesterMenu::run_region(const tester_menu::hit_region& region) {
  // The action may rebuild the list (a tab switch draws nothing, but a
  // popup's action closes it), so it runs from a copy.
  const Action action = region.action;
  // A click-again key lasts for one further region click. The action finds the key armed by the
  // click before in previous_key, and has to set armed_key itself to arm a new one; clicking any
  // other region in between loses it.
  previous_key = armed_key;
  armed_key.clear();
  AudioManager::instance().play_sound(kEffectBank, kClickSound, kClickDistance, 0);
  // Typing ends before the action runs, so an action that starts a new edit keeps it.
  end_edit();
  if (action) action();
}

// Returns 0 for a press on the header with no popup open, before any region is looked at, and -1
// for every other press. Only regions with an on_press act here; the rest wait for on_click.
int DialogBox_TesterMenu::on_press() {
  const int py = scaled_mouse_y();
  // Each press starts afresh, so a flag left by an earlier one cannot swallow its release.
  press_acted = false;
  if (py >= y && py < y + kHeaderHeight && !popup_open) return 0;
  // A slider jumps under the press and follows the held button from there.
  const tester_menu::hit_region* region = region_under_pointer();
  if (region != nullptr && region->on_press && player_is_game_master(player())) {
    press_acted = true;
    run_region(*region);
  }
  // The Map tab's canvas acts on the press: pans and strokes follow the
  // held button.
  if (current_tab == map_editor::kMapTab && map_state && map_state->hovering) canvas_press();
  return -1;
}

// An open dropdown or palette claims every point on the screen, so a click beside it still reaches
// this window. Otherwise the area is the window itself plus the overflow_rect set while drawing.
bool DialogBox_TesterMenu::contains(int px, int py) const {
  if (dropdown.open || palette_open) return true;
  if (overflow_rect.w > 0 && overflow_rect.contains(px, py)) return true;
  return IDialogBox::contains(px, py);
}

void DialogBox_TesterMenu::select_tab(int tab) {
  // Choosing the current tab does nothing, so repeated clicks on it send no requests.
  if (tab == current_tab || tab < 0 || tab >= kTabCount) return;
  end_edit();
  close_dropdown();
  palette_open = false;
  current_tab = tab;
  if (tab == tester_menu::kTeleportTab) request_map_list();
  refresh_tab(tab);
}

void DialogBox_TesterMenu::request_map_list() {
  if (map_list_requested) return;
  // Raised before sending, so coming back to the Teleport tab does not ask a second time, even
  // while the answer is still on its way.
  map_list_requested = true;
  const CPlayer* p = player();
  const auto message = tester_menu::map_list_request(p ? p->x : 0, p ? p->y : 0);
  send_message(message.data(), message.size(), true);
}

// Takes the typed field as finished and acts on it by its id. The id is copied first because the
// edit state is cleared before the actions run.
void DialogBox_TesterMenu::submit_field() {
  const int field_id = edit_field_id;
  if (edit_target != nullptr && text_input_manager::instance().is_bound_to(*edit_target)) {
    text_input_manager::end_input();
  }
  edit_target = nullptr;
  edit_field_id = 0;
  if (field_id == kLevelFieldId) {
    // The typed text was mirrored into level_value while drawing; the end of
    // the input may have written a last character, so read it once more.
    const std::string& typed = tester_level_text();
    if (!typed.empty()) {
      // atoi gives 0 for text that is not a number, so both "abc" and "0" become level 1. An empty
      // field skips this and sends the level_value held before.
      level_value = std::clamp(std::atoi(typed.c_str()), 1, max_level());
    }
    send_tester_command(7, level_value);
  }
  if (field_id == kInviteFieldId) add_invitation();
  if (field_id == tester_menu::kDropCellFieldId) commit_drop_cell();
  if (field_id == tester_menu::kBotMapFieldId || field_id == tester_menu::kRemoveMapFieldId) {
    accept_first_suggestion(field_id);
  }
}

// Adds the player's current position to the command, or 0, 0 when there is no player.
void DialogBox_TesterMenu::send_tester_command(std::int32_t operation, std::int32_t first,
                                               std::int32_t second, std::string_view text) {
  const CPlayer* p = player();
  const auto message =
      tester_menu::tester_command(p ? p->x : 0, p ? p->y : 0, operation, first, second, text);
  send_message(message.data(), message.size(), true);
}

// Checks a reply's length in two steps: 6 bytes are needed to read the sub-command at 4 and 5, low
// byte first (0x2D 0x00 is 45), and then that sub-command's own minimum applies. A sub-command not
// listed in the switch is dropped without a message.
void DialogBox_TesterMenu::handle_gm_reply(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < 6) return;
  const auto sub = static_cast<std::uint16_t>(message[4] | (message[5] << 8));
  if (length < tester_menu::gm_reply_minimum(sub)) {
    // The sub-command and length only: replies carry account names.
    qm::logger::write(0, qm::logger::error,
                      "[gm] reply " + std::to_string(sub) + " too short: " +
                          std::to_string(length) + " bytes");
    return;
  }
  switch (sub) {
    case 30:
    case 32:
    case 34:
    case 36:
    case 43: handle_npc_reply(message, length); break;
    case 21: apply_player_list(message, length); break;
    case 23: apply_player_details(message, length); break;
    case 25: apply_action_result(message, length); break;
    case 41: apply_pets(message, length); break;
    case 38: handle_server_reply(message, length); break;
    case tester_menu::kBotsReply: handle_bots_reply(message, length); break;
    case tester_menu::kStatLimitsReply:
      tester_menu::read_stat_limits(message, length, stat_editor);
      break;
    default: break;
  }
}

void DialogBox_TesterMenu::on_map_list(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < 8) return;
  const auto count = static_cast<std::int16_t>(message[6] | (message[7] << 8));
  // The count is read as signed, so 0xFFFF is -1 and becomes 0; one above kMapSlots is cut to the
  // slots there are.
  map_count = std::clamp<int>(count, 0, tester_menu::kMapSlots);
  // A short list reads its missing bytes as zero, so a slot is never half old.
  const std::size_t available = std::min(length - 8, sizeof(map_names));
  std::array<std::array<char, tester_menu::kMapKeyBytes>, tester_menu::kMapSlots> names{};
  std::memcpy(names.data(), message + 8, available);
  map_names = names;
  // The new list may be shorter than the old scroll position.
  teleport.map_scroll = 0;
}

// The string is made at the first call and lives until the program ends, so the reference stays
// valid after the window is gone. All callers share the same text.
std::string& tester_level_text() {
  static std::string text;
  return text;
}

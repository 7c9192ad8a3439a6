// The commander's post: tabs for the map, the teleport point, the troops and
// the works. The server decides what is accepted; the window only greys out
// what the points cannot pay for.
#include "client/windows/crusade/dialog_box_commander.h"

#include <array>
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/crusade/crusade_battle_map.h"
#include "client/windows/crusade/crusade_duty_actions.h"
#include "client/windows/crusade/crusade_role_texts.h"
#include "client/windows/crusade/crusade_units.h"
#include "client/windows/crusade/role_window_kit.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/traps/fallback_font_text.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::IRenderer;

constexpr std::uint16_t kSetTeleportCommand = 2737;
constexpr std::uint16_t kSetBuildSpotCommand = 2739;
constexpr std::uint16_t kRecruitCommand = 2646;
// Callers write their 32-bit values from byte 11 on: two for a map spot, three for a recruit,
// which end at byte 22 and so fit.
constexpr std::size_t kCommandSize = 27;
// Asks for the battlefield's structures, then for the player's own marks.
constexpr std::int32_t kStructuresRequest = 3;
constexpr std::int32_t kMarksRequest = 1;
constexpr int kHeader = 34;
constexpr int kBodyFont = -4;

// Runs parallel to kTabIds: entry i here is the tab whose id is kTabIds[i]. The teleport button
// also takes its icon from entry 1, so a reordering touches both.
constexpr RoleTab kTabs[kRoleMaxTabs] = {
    {"Map", "sprites/effects/cmdr_tab_map.png",
     "See the battlefield: the Mana Stones, your teleport point and the structures of both sides."},
    {"Teleport", "sprites/effects/cmdr_tab_teleport.png",
     "Click on the map to set the teleport point, then press Teleport to go there."},
    {"Troops", "sprites/effects/cmdr_tab_troops.png",
     "Recruit units with your Construction Points. The ones you cannot afford are grayed out."},
    {"Works", "sprites/effects/cmdr_tab_works.png", "Click on the map to choose where your Constructors will build."},
};
// Ids by position in the strip. They skip 2, so the third tab, Troops, has id 3; a strip position
// must go through this table before it is stored in tab.
constexpr std::array<std::uint8_t, kRoleMaxTabs> kTabIds = {0, 1, 3, 4};

constexpr const char* kCoinImage = "sprites/effects/cmdr_coin.png";
constexpr RoleRect kFactionButtons[2] = {{25, 80, 131, 22}, {176, 80, 131, 22}};

constexpr std::uint32_t kGold = 0xFFF0D089;
constexpr std::uint32_t kPointsColour = 0xFFE3BF6C;
constexpr std::uint32_t kUnaffordable = 0xFF6F6A62;
constexpr std::uint32_t kHovered = 0xFFF4DC9E;
constexpr std::uint32_t kNameColour = 0xFFE6DFD2;
// Colours are alpha first: 0x4D is 77 of 255, a black veil of about 30 percent.
constexpr std::uint32_t kTroopsVeil = 0x4D000000;
constexpr int kCardW = 136;
constexpr int kCardH = 104;

// The way back from id to strip position: 4 gives 3. An id outside the table falls back to 0, the
// map tab.
int tab_index(std::uint8_t tab) {
  for (std::size_t i = 0; i < kTabIds.size(); ++i) {
    if (kTabIds[i] == tab) return static_cast<int>(i);
  }
  return 0;
}

// Relative to the window, two cards to a row: slot 3 lies at 25 + 146 = 171 and 114 + 112 = 226.
// Drawing and clicking both use it, so the picture and its hit area stay together.
RoleRect unit_card(std::size_t slot) {
  return {25 + static_cast<int>(slot % 2) * 146, 114 + static_cast<int>(slot / 2) * 112, kCardW, kCardH};
}

// Measures the translated text when there is one, in the font chosen for that text, since the
// drawn line may differ in length from the English one. The width is the low 32 bits of the
// measurement.
int body_width(const std::string& line, int size) {
  const char* shown = text::translate_text(line.c_str());
  if (shown == nullptr) shown = line.c_str();
  return static_cast<int>(text::measure_text(font_for_text(kBodyFont, shown), shown, size, false) & 0xFFFFFFFFu);
}

}  // namespace

DialogBox_Commander::DialogBox_Commander(CGame* owner) : IDialogBox(kId, owner) { set_rect(20, 20, 332, 428); }

// faction_choice is left alone here; opening lands on the map tab, and entering Troops from there
// sets it back to 0.
bool DialogBox_Commander::on_enable(int, std::int64_t, int, const char*) {
  tab = kMapTab;
  help_open = false;
  return true;
}

void DialogBox_Commander::on_update() {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || game == nullptr) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The time stamp is kept on the game screen, not in the window, so closing and reopening within
  // kRefreshMs sends no new requests.
  if (now - screen->crusade_map_refresh_ms < kRefreshMs) return;
  game->send_position_command(kCrusadeBattleMap, kStructuresRequest);
  game->send_position_command(kCrusadeBattleMap, kMarksRequest);
  screen->crusade_map_refresh_ms = now;
}

void DialogBox_Commander::on_draw() {
  IRenderer* r = game != nullptr ? game->renderer : nullptr;
  if (r == nullptr) return;
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeader);
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, crusade_text::kCommanderTitle, is_mouse_in(close.x, close.y, close.width, close.height), kHeader, true,
                     nullptr);
  const RoleTabLayout layout = layout_role_tabs(kTabs, kRoleMaxTabs);
  // With help open the strip gets -1, which is no tab's position.
  draw_role_tab_strip(r, x, y, kTabs, layout, help_open ? -1 : tab_index(tab));
  if (tab == kTroopsTab) {
    draw_troops();
  } else {
    draw_crusade_map_frame(*game, x, y, true);
    if (tab == kMapTab && !help_open) draw_crusade_map_legend(*game, x + 23, y + 78, false);
  }
  // Drawn after the tab's content so that the panel lies on top of it.
  if (help_open) draw_role_help_panel(r, x, y, kTabs, kRoleMaxTabs);
  // The teleport button and the points line take turns at the bottom: opening help on the Teleport
  // tab brings the points line back, and on_click likewise ignores the button then.
  if (tab == kTeleportTab && !help_open) {
    draw_role_action_button(r, x, y, kRoleActionButton, kTabs[1].icon, crusade_text::kTeleport, crusade_teleport_point_set());
  } else {
    draw_points_line();
  }
  draw_role_help_button(r, x, y, help_open);
  const char* hint = tab == kTeleportTab ? crusade_text::kHintTeleport
                     : tab == kTroopsTab ? crusade_text::kHintTroops
                     : tab == kWorksTab  ? crusade_text::kHintWorks
                                         : crusade_text::kHintOther;
  draw_role_hint_line(r, x, y, hint);
}

void DialogBox_Commander::draw_points_line() {
  const CPlayer* p = player();
  if (p == nullptr) return;
  const std::string line = crusade_text::kPointsLabel + group_digits(p->construction_points, false);
  const int g = body_width(line, 12);
  // The coin is placed from the measured width so that it stays left of the number: at a width of
  // 60 it starts at x + 82.5 and ends at x + 93.5, while the text box starts at x + 102.
  draw_image_tinted(kCoinImage, x + 126 - g / 2.0f - 13.5f, y + 388.5f, 11.0f, 11.0f, 0, 0, 96, 96, 0xFFFFFFFF);
  draw_text_with_fallback_font(kBodyFont, x + 132 - g / 2, y + 386, g + 6, 16, line.c_str(),
                               argb_text_style(kPointsColour, 3, 12), 4);
}

void DialogBox_Commander::draw_troops() {
  IRenderer* r = game->renderer;
  const CPlayer* p = player();
  const auto veil = rgba_of_argb(kTroopsVeil);
  r->fill_rect(x + kRoleMapRect.x, y + kRoleMapRect.y, kRoleMapRect.w, kRoleMapRect.h, &veil);
  for (int i = 0; i < 2; ++i) {
    const RoleRect& b = kFactionButtons[i];
    const bool hovered = mouse_in_window_rect(x, y, b);
    const auto normal = draw_skin_button_bg(r, x + b.x, y + b.y, b.w, b.h, hovered, hovered && ui_left_mouse_down(),
                                            true, false);
    text::TextStyle style = argb_text_style(kGold, 0, 11);
    // The chosen faction keeps the gold; the other takes the colour the button drawing returned
    // for its current state.
    if (i != faction_choice) style.color = normal;
    draw_text_with_fallback_font(kBodyFont, x + b.x, y + b.y, b.w, b.h, crusade_text::kFactions[i], style, 5);
  }
  // Without a player record the veil and the faction buttons still appear, but city and points are
  // unknown, so no cards.
  if (p == nullptr) return;
  const bool vuzariv = p->is_vuzariv != 0;
  const auto& units = crusade_units(vuzariv);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const CrusadeUnit& unit = units[i];
    const RoleRect card = unit_card(i);
    const int cx = x + card.x;
    const int cy = y + card.y;
    const bool affordable = p->construction_points >= unit.cost;
    // A card that cannot be paid for does not light up, in step with click_troops, which passes
    // over it.
    const bool hovered = affordable && mouse_in_window_rect(x, y, card);
    draw_role_card(r, cx, cy, card.w, card.h, 71, crusade_unit_picture(unit.picture, affordable), 88, 1, vuzariv,
                   hovered, affordable);
    draw_role_card_label(r, cx, cy + 78, card.w, unit.name,
                         !affordable ? kUnaffordable : (hovered ? kHovered : kNameColour));
    const std::string cost = std::to_string(unit.cost);
    const int n = body_width(cost, 10);
    draw_image_tinted(kCoinImage, cx + 68 - n / 2.0f - 10.5f, cy + 92.5f, 9.0f, 9.0f, 0, 0, 96, 96,
                      affordable ? 0xFFFFFFFF : 0x80FFFFFF);
    draw_text_with_fallback_font(kBodyFont, cx + 72 - n / 2, cy + 90, n + 4, 14, cost.c_str(),
                                 argb_text_style(affordable ? kPointsColour : kUnaffordable, 0, 10), 4);
  }
}

// Tests run from the window's frame inwards: close button, tabs, help button, open help, then the
// tab's own content. Each stage that takes the click returns, so one click has one effect.
bool DialogBox_Commander::on_click() {
  const qm::shared::render::IntRect close_box = window_close_button_rect(w, kHeader);
  if (is_mouse_in(close_box.x, close_box.y, close_box.width, close_box.height)) {
    close();
    play_crusade_duty_click();
    return false;
  }
  const Screen_OnGame* screen = get_game_screen();
  // Placed after the close button, so the window can still be closed once the war is over, while
  // everything else stops responding.
  if (screen == nullptr || screen->crusade_active == 0) return false;
  const RoleTabLayout layout = layout_role_tabs(kTabs, kRoleMaxTabs);
  if (const int hit = hit_role_tab(x, y, layout); hit >= 0) {
    const std::uint8_t picked = kTabIds[static_cast<std::size_t>(hit)];
    // Just a change to Troops from another tab resets the faction; clicking the tab while already
    // on it keeps the choice.
    if (picked == kTroopsTab && tab != kTroopsTab) faction_choice = 0;
    tab = picked;
    help_open = false;
    play_crusade_duty_click();
    return false;
  }
  if (mouse_in_window_rect(x, y, kRoleHelpButton)) {
    help_open = !help_open;
    play_crusade_duty_click();
    return false;
  }
  // Open help swallows the remaining clicks, so nothing hidden behind the panel can be set or
  // bought; a click on the panel's area closes it.
  if (help_open) {
    if (mouse_in_window_rect(x, y, kRoleMapRect)) {
      help_open = false;
      play_crusade_duty_click();
    }
    return false;
  }
  switch (tab) {
    case kTeleportTab:
      if (mouse_in_window_rect(x, y, kRoleMapRect)) {
        send_map_command(kSetTeleportCommand);
      } else if (mouse_in_window_rect(x, y, kRoleActionButton) && crusade_teleport_point_set()) {
        teleport();
      }
      break;
    case kTroopsTab: click_troops(); break;
    case kWorksTab:
      if (mouse_in_window_rect(x, y, kRoleMapRect)) send_map_command(kSetBuildSpotCommand);
      break;
    default: break;
  }
  return false;
}

// Turns the mouse position into a battlefield tile and sends it with the given command. Callers
// must have checked that the mouse is inside kRoleMapRect, as no range is tested here.
void DialogBox_Commander::send_map_command(std::uint16_t command) {
  const CPlayer* p = player();
  if (p == nullptr || game == nullptr) return;
  const std::int32_t tx = crusade_map_tile(scaled_mouse_x() - x - kRoleMapRect.x, kRoleMapRect.w);
  const std::int32_t ty = crusade_map_tile(scaled_mouse_y() - y - kRoleMapRect.y, kRoleMapRect.h);
  std::array<std::uint8_t, kCommandSize> message{};
  make_common_command(message.data(), command, p->tile_x, p->tile_y, 0);
  // The tile goes in as x at byte 11 and y at byte 15; memcpy is used because these offsets are
  // not aligned for 32-bit writes.
  std::memcpy(message.data() + 11, &tx, sizeof tx);
  std::memcpy(message.data() + 15, &ty, sizeof ty);
  game->send_message(message.data(), message.size());
  play_crusade_duty_click();
  // Asks for the marks again at once, rather than leaving the new spot to the next timed refresh.
  game->send_position_command(kCrusadeBattleMap, kMarksRequest);
}

void DialogBox_Commander::teleport() {
  if (game == nullptr) return;
  // The window closes if the teleport call reports success; otherwise it stays on its tab. The
  // click sounds in both cases.
  if (crusade_duty_teleport(*game)) {
    tab = kMapTab;
    close();
  }
  play_crusade_duty_click();
}

void DialogBox_Commander::click_troops() {
  // Faction buttons come first and need no player record, just as they are drawn without one.
  for (int i = 0; i < 2; ++i) {
    if (mouse_in_window_rect(x, y, kFactionButtons[i])) {
      faction_choice = i;
      play_crusade_duty_click();
      return;
    }
  }
  const CPlayer* p = player();
  if (p == nullptr) return;
  const auto& units = crusade_units(p->is_vuzariv != 0);
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (!mouse_in_window_rect(x, y, unit_card(i))) continue;
    // The same comparison as in draw_troops: with 1500 points a Catapult at 1500 can be recruited,
    // a unit at 2000 cannot.
    if (p->construction_points < units[i].cost) continue;
    std::array<std::uint8_t, kCommandSize> message{};
    make_common_command(message.data(), kRecruitCommand, p->tile_x, p->tile_y, 0);
    // Sent as npc type, 1 and faction index: a Catapult for the 2nd faction gives 51, 1, 1.
    const std::int32_t values[3] = {units[i].npc_type, 1, faction_choice};
    std::memcpy(message.data() + 11, values, sizeof values);
    send_message(message.data(), message.size(), true);
    play_crusade_duty_click();
    // One recruit per opening. The points are not reduced here; the window keeps showing what the
    // player record holds.
    close();
    return;
  }
}

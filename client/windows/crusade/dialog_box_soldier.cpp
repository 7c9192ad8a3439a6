// The soldier's post: the battlefield map and the teleport to the
// commander's point.
#include "client/windows/crusade/dialog_box_soldier.h"

#include <string>

#include "client/core/game.h"
#include "client/render/text/font_table.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/crusade/crusade_battle_map.h"
#include "client/windows/crusade/crusade_duty_actions.h"
#include "client/windows/crusade/crusade_role_texts.h"
#include "client/windows/crusade/role_window_kit.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::IRenderer;

constexpr int kHeader = 34;
constexpr int kTabCount = 2;

// The order must match kMapTab = 0 and kTeleportTab = 1, because the tab numbers index this table
// directly, as on_draw does for the button's icon.
constexpr RoleTab kTabs[kTabCount] = {
    {"Map", "sprites/effects/cmdr_tab_map.png",
     "See the battlefield: the Mana Stones, your teleport point and the structures of both sides."},
    {"Teleport", "sprites/effects/cmdr_tab_teleport.png", "Go straight to the teleport point your Commander set."},
};

constexpr std::uint32_t kGrey = 0xFF6F6A62;
constexpr std::uint32_t kPointColour = 0xFFE3BF6C;

}  // namespace

DialogBox_Soldier::DialogBox_Soldier(CGame* owner) : IDialogBox(kId, owner) { set_rect(20, 20, 332, 428); }

// Starts afresh on the map tab with help shut, whatever was showing before, and ignores its
// arguments.
bool DialogBox_Soldier::on_enable(int, std::int64_t, int, const char*) {
  tab = kMapTab;
  help_open = false;
  return true;
}

void DialogBox_Soldier::on_update() {
  if (game != nullptr) refresh_crusade_duty_map(*game);
}

// The map frame is drawn on both tabs; help or the legend then goes on top of it, never both.
void DialogBox_Soldier::on_draw() {
  IRenderer* r = game != nullptr ? game->renderer : nullptr;
  if (r == nullptr) return;
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeader);
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, crusade_text::kSoldierTitle, is_mouse_in(close.x, close.y, close.width, close.height),
                     kHeader, true, nullptr);
  const RoleTabLayout layout = layout_role_tabs(kTabs, kTabCount);
  // While help is open, -1 stands in for the tab and equals no tab index. The tab itself is kept,
  // so it is still there when help shuts.
  draw_role_tab_strip(r, x, y, kTabs, layout, help_open ? -1 : tab);
  draw_crusade_map_frame(*game, x, y, false);
  if (help_open) {
    draw_role_help_panel(r, x, y, kTabs, kTabCount);
  } else {
    draw_crusade_map_legend(*game, x + 23, y + 78, false);
  }
  // The teleport button takes the place of the status line. With help open the status line shows
  // on both tabs. The last argument tells whether a point is set, the same test on_click makes
  // before it teleports.
  if (tab == kTeleportTab && !help_open) {
    draw_role_action_button(r, x, y, kRoleActionButton, kTabs[kTeleportTab].icon, crusade_text::kTeleportNow,
                            crusade_teleport_point_set());
  } else {
    draw_status();
  }
  draw_role_help_button(r, x, y, help_open);
  draw_role_hint_line(r, x, y, tab == kTeleportTab ? crusade_text::kHintGoToPoint : crusade_text::kHintOther);
}

// Without a point there is no target to name, so the grey line is drawn and the travel data is not
// read.
void DialogBox_Soldier::draw_status() {
  const TravelManager& travel = TravelManager::instance();
  if (!crusade_teleport_point_set()) {
    draw_role_status_line(game->renderer, x, y, crusade_text::kNoTeleportPoint, kGrey);
    return;
  }
  const std::string map = crusade_map_shown_name(*game, travel.target_map);
  const char* pattern = crusade_text::kTeleportPointAt;
  // A missing translation gives null, and the built-in pattern is then used. The fields go in as
  // map, x, y, so a translated pattern has to suit that order.
  if (const char* shown = text::translate_text(pattern)) pattern = shown;
  const std::string line =
      format_fields(pattern, {FormatValue(map), FormatValue(travel.target_x), FormatValue(travel.target_y)});
  draw_role_status_line(game->renderer, x, y, line.c_str(), kPointColour);
}

bool DialogBox_Soldier::on_click() {
  // The clicks shared by the duty windows come first; one taken there must not reach the teleport
  // button as well.
  if (crusade_duty_common_click(*this, kTabs, kTabCount, tab, help_open)) return false;
  // The point is tested again at the click, so a button drawn without a set point does nothing.
  if (tab == kTeleportTab && mouse_in_window_rect(x, y, kRoleActionButton) && crusade_teleport_point_set()) {
    // Already there: only the notice, without the click.
    if (crusade_duty_teleport(*game)) {
      play_crusade_duty_click();
      close();
    }
  }
  return false;
}

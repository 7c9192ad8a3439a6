// The constructor's post: the map, the build cards and the teleport. Without
// the commander's build spot nothing can be built, so the cards stay grey
// and a pick only says why.
#include "client/windows/crusade/dialog_box_constructor.h"

#include <string>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/crusade/crusade_battle_map.h"
#include "client/windows/crusade/crusade_build_placement.h"
#include "client/windows/crusade/crusade_duty_actions.h"
#include "client/windows/crusade/crusade_role_texts.h"
#include "client/windows/crusade/crusade_structure_types.h"
#include "client/windows/crusade/role_window_kit.h"
#include "client/windows/items/travel_manager.h"
#include "client/windows/traps/fallback_font_text.h"
#include "client/world/notify/world_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace text = qm::shared::text;
using qm::shared::render::IRenderer;

constexpr int kHeader = 34;
constexpr int kBodyFont = -4;
constexpr int kTabCount = 3;
constexpr std::size_t kNoBuildSpotMessage = 14;
constexpr std::uint8_t kTopNoticeKind = 5;

// Here tab itself serves as the strip position and as an index into this array, with no id table
// between, so the order must agree with kMapTab, kBuildTab and kTeleportTab.
constexpr RoleTab kTabs[kTabCount] = {
    {"Map", "sprites/effects/cmdr_tab_map.png",
     "See the battlefield and the spot your Commander marked for building."},
    {"Build", "sprites/effects/cmdr_tab_works.png",
     "Pick a structure and choose where to plant it, up to 10 tiles away. Hit its Kit with a Pick Axe to build it."},
    {"Teleport", "sprites/effects/cmdr_tab_teleport.png", "Go straight to the teleport point your Commander set."},
};

// Columns follow the order of kCrusadeStructureTypes, because the card's index picks the cell.
constexpr const char* kStructureSheet = "sprites/effects/cnst_structures.png";
constexpr int kCell = 300;
// The sheet's row for a city's pictures, and the greyed row.
constexpr int kGreyRow = 2;

constexpr std::uint32_t kVeil = 0x4D000000;
constexpr std::uint32_t kHeading = 0xFFE6E1D8;
constexpr std::uint32_t kGrey = 0xFF6F6A62;
constexpr std::uint32_t kSpotColour = 0xFFE3BF6C;
constexpr std::uint32_t kNameHovered = 0xFFF4DC9E;
constexpr std::uint32_t kName = 0xFFE6DFD2;
constexpr std::uint32_t kDescriptionHovered = 0xFFCFC6B4;
constexpr std::uint32_t kDescription = 0xFF9C9486;
constexpr int kCardW = 136;
constexpr int kCardH = 126;

// Relative to the window, two cards to a row: card 3 lies at x 171 and y 102 + 134 = 236. Drawing
// and clicking share it.
RoleRect structure_card(std::size_t c) {
  return {c % 2 != 0 ? 171 : 25, 102 + static_cast<int>(c / 2) * 134, kCardW, kCardH};
}

// An x of -1 stands for no spot; y is not looked at. A missing player record counts as no spot
// too, so a true result also means p is not null.
bool build_spot_set(const CPlayer* p) { return p != nullptr && p->crusade_site_x != -1; }

}  // namespace

DialogBox_Constructor::DialogBox_Constructor(CGame* owner) : IDialogBox(kId, owner) { set_rect(20, 20, 332, 428); }

// kOpenOnBuild leads straight to the build cards; any other type opens on the map.
bool DialogBox_Constructor::on_enable(int type, std::int64_t, int, const char*) {
  help_open = false;
  tab = type == kOpenOnBuild ? kBuildTab : kMapTab;
  return true;
}

void DialogBox_Constructor::on_update() {
  if (game != nullptr) refresh_crusade_duty_map(*game);
}

// The null test on game covers draw_status and draw_structures as well, which use it without
// asking again.
void DialogBox_Constructor::on_draw() {
  IRenderer* r = game != nullptr ? game->renderer : nullptr;
  if (r == nullptr) return;
  const qm::shared::render::IntRect close = window_close_button_rect(w, kHeader);
  draw_window_body(r, x, y, w, h, true);
  draw_window_header(r, x, y, w, crusade_text::kConstructorTitle,
                     is_mouse_in(close.x, close.y, close.width, close.height), kHeader, true, nullptr);
  const RoleTabLayout layout = layout_role_tabs(kTabs, kTabCount);
  draw_role_tab_strip(r, x, y, kTabs, layout, help_open ? -1 : tab);
  if (tab == kBuildTab) {
    draw_structures();
  } else {
    draw_crusade_map_frame(*game, x, y, tab == kMapTab);
    if (!help_open) draw_crusade_map_legend(*game, x + 23, y + 78, tab == kMapTab);
  }
  if (help_open) draw_role_help_panel(r, x, y, kTabs, kTabCount);
  // The teleport button replaces the status line on its own tab; with help open the status line
  // returns there.
  if (tab == kTeleportTab && !help_open) {
    draw_role_action_button(r, x, y, kRoleActionButton, kTabs[kTeleportTab].icon, crusade_text::kTeleportNow,
                            crusade_teleport_point_set());
  } else {
    draw_status();
  }
  draw_role_help_button(r, x, y, help_open);
  // On the Build tab without a spot the hint is null and no line is drawn: picking a card would
  // not work yet, and the status line gives the reason.
  const char* hint = tab == kTeleportTab ? crusade_text::kHintGoToPoint
                     : tab == kBuildTab  ? (build_spot_set(player()) ? crusade_text::kHintBuild : nullptr)
                                         : crusade_text::kHintOther;
  if (hint != nullptr) draw_role_hint_line(r, x, y, hint);
}

void DialogBox_Constructor::draw_status() {
  const CPlayer* p = player();
  // Must stay ahead of the lines below, which read the player record without a null test.
  if (!build_spot_set(p)) {
    draw_role_status_line(game->renderer, x, y, crusade_text::kNoBuildSpot, kGrey);
    return;
  }
  const char* pattern = tab == kBuildTab ? crusade_text::kBuildSpotAt : crusade_text::kBuildSpotSetAt;
  // The pattern is translated with its fields still empty, since the filled line differs with each
  // spot. A null result keeps the English pattern.
  if (const char* shown = text::translate_text(pattern)) pattern = shown;
  // The map's name comes from the travel manager's mark, the coordinates from the player record,
  // so the line is right only while the two describe the same spot.
  const std::string map = crusade_map_shown_name(*game, TravelManager::instance().marked_map);
  const std::string line =
      format_fields(pattern, {FormatValue(map), FormatValue(p->crusade_site_x), FormatValue(p->crusade_site_y)});
  draw_role_status_line(game->renderer, x, y, line.c_str(), kSpotColour);
}

void DialogBox_Constructor::draw_structures() {
  IRenderer* r = game->renderer;
  const CPlayer* p = player();
  const bool spot = build_spot_set(p);
  const auto veil = rgba_of_argb(kVeil);
  r->fill_rect(x + kRoleMapRect.x, y + kRoleMapRect.y, kRoleMapRect.w, kRoleMapRect.h, &veil);
  draw_text_with_fallback_font(kBodyFont, x + 15, y + 78, 302, 16, crusade_text::kChooseStructure,
                               argb_text_style(kHeading, 3, 11), 5);
  const bool vuzariv = p != nullptr && p->is_vuzariv != 0;
  // A missing spot outranks the city: row 2 is used for both. With a spot, Vuzariv takes row 0 and
  // Zazuvi row 1.
  const int row = !spot ? kGreyRow : (vuzariv ? 0 : 1);
  for (std::size_t c = 0; c < kCrusadeStructureTypes.size(); ++c) {
    const CrusadeStructureType& s = kCrusadeStructureTypes[c];
    const RoleRect card = structure_card(c);
    const int cx = x + card.x;
    const int cy = y + card.y;
    const bool hovered = spot && mouse_in_window_rect(x, y, card);
    // The third card for Zazuvi with a spot set starts at x 600, y 300 in the sheet. The width is
    // the structure's own, so the blank rest of the cell is not taken along.
    const RoleCardPicture picture{kStructureSheet, kCell * static_cast<int>(c), kCell * row, s.picture_width, kCell};
    draw_role_card(r, cx, cy, card.w, card.h, 86, picture, 84, 2, vuzariv, hovered, spot);
    draw_role_card_label(r, cx, cy + 92, card.w, s.name, !spot ? kGrey : (hovered ? kNameHovered : kName));
    draw_text_with_fallback_font(kBodyFont, cx + 3, cy + 105, 130, 13, s.description,
                                 argb_text_style(!spot ? kGrey : (hovered ? kDescriptionHovered : kDescription), 0, 9),
                                 5);
  }
}

bool DialogBox_Constructor::on_click() {
  // The shared handler goes first; when it returns true the click ends here and does not reach the
  // tab's content.
  if (crusade_duty_common_click(*this, kTabs, kTabCount, tab, help_open)) return false;
  if (tab == kBuildTab) {
    click_structures();
  } else if (tab == kTeleportTab && mouse_in_window_rect(x, y, kRoleActionButton) && crusade_teleport_point_set()) {
    // The result is kept so that the window closes on success alone, while the click sounds either
    // way.
    const bool gone = crusade_duty_teleport(*game);
    play_crusade_duty_click();
    if (gone) close();
  }
  return false;
}

void DialogBox_Constructor::click_structures() {
  for (std::size_t c = 0; c < kCrusadeStructureTypes.size(); ++c) {
    if (!mouse_in_window_rect(x, y, structure_card(c))) continue;
    // Tested after the hit, so a click between the cards raises no notice. The window stays open,
    // and if the message has no text nothing is shown.
    if (!build_spot_set(player())) {
      if (const std::string* line = game_message_text(*game, kNoBuildSpotMessage)) {
        game->show_top_notice(*line, kTopNoticeKind);
      }
      return;
    }
    // Passes the structure's type and also the card's index, which matches the position in
    // kCrusadeBuildVariants because the card table is built from it in the same order.
    begin_crusade_build_placement(*game, kCrusadeStructureTypes[c].structure_type, static_cast<int>(c));
    play_crusade_duty_click();
    close();
    return;
  }
}

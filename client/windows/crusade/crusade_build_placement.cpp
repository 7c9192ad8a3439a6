/*
 * Runs the mode between choosing a crusade structure and asking the server for it, all held in one
 * process-wide state. begin_crusade_build_placement fills that state; on later frames the mouse
 * goes either to handle_crusade_build_input, which acts on fresh presses, or to
 * note_crusade_build_buttons, which just records them. A left press has to pass
 * check_crusade_build_spot before the request is sent, while a right press leads back to the
 * constructor window.
 */
#include "client/windows/crusade/crusade_build_placement.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/text/font_table.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint8_t kRefusalNoticeKind = 3;

[[maybe_unused]] const bool kPlacementReset = qm::shared::register_static_reset(
    [] { crusade_build_placement() = CrusadeBuildPlacement{}; });

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

void open_constructor_build_tab() {
  Screen_OnGame* screen = get_game_screen();
  DialogManager* windows = screen != nullptr ? screen->dialogs() : nullptr;
  if (windows != nullptr) {
    windows->enable_dialog(kConstructorWindowId, kConstructorBuildTab, 0, 0, nullptr);
  }
}

bool is_tower(int type) { return type == kArrowGuardTower || type == kCannonGuardTower; }

void send_build_request(CGame& game, int tile_x, int tile_y, int structure_type) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  make_common_command(message.data(), kCrusadeBuildCommand, static_cast<std::int16_t>(tile_x),
                      static_cast<std::int16_t>(tile_y), 0);
  // The server reads the type as a 16-bit value widened to 32.
  const auto type = static_cast<std::int32_t>(static_cast<std::int16_t>(structure_type));
  // The three 32-bit values sit back to back at bytes 11, 15 and 19, so moving one makes it
  // overlap a neighbour.
  qm::shared::net::put_u32(message.data() + 11, static_cast<std::uint32_t>(type));
  qm::shared::net::put_u32(message.data() + 15, 1);
  qm::shared::net::put_u32(message.data() + 19, 0);
  game.send_message(message.data(), message.size());
}

}  // namespace

CrusadeBuildPlacement& crusade_build_placement() {
  static CrusadeBuildPlacement state;
  return state;
}

void begin_crusade_build_placement(CGame& game, int structure_type, int variant) {
  CrusadeBuildPlacement& p = crusade_build_placement();
  p = CrusadeBuildPlacement{};
  // The click that chose the structure is still held: it must not place it.
  p.left_was_down = true;
  p.right_was_down = true;
  p.placing = true;
  p.structure_type = structure_type;
  // draw_crusade_build_preview indexes kCrusadeBuildVariants with this value unchecked, so an
  // index such as -1 or 4 is turned into 0 here.
  p.variant = variant >= 0 && variant < static_cast<int>(kCrusadeBuildVariants.size()) ? variant : 0;
  p.map_name = game.map_key;
}

bool crusade_build_placement_active() { return crusade_build_placement().placing; }

void cancel_crusade_build_placement(CGame&) {
  crusade_build_placement().placing = false;
  open_constructor_build_tab();
}

// The tower rule takes the structure type from the placement state, not from an argument, so the
// answer is about the current choice. A missing player counts as too far and a missing map as
// blocked.
const char* check_crusade_build_spot(const CGame& game, int tile_x, int tile_y) {
  if (game.player == nullptr) return crusade_build_text::kTooFar;
  if (std::abs(tile_x - game.player->tile_x) > kCrusadeBuildReach ||
      std::abs(tile_y - game.player->tile_y) > kCrusadeBuildReach) {
    return crusade_build_text::kTooFar;
  }
  const CMapData* map = game.map_data.get();
  if (map == nullptr || !map->is_tile_clear(tile_x, tile_y)) return crusade_build_text::kBlocked;
  if (!is_tower(crusade_build_placement().structure_type)) return nullptr;
  // The square includes the chosen tile itself: a tower two tiles away on both axes refuses, one
  // three tiles away on either axis does not. A null cell counts as free of towers.
  for (int dy = -kTowerSpacing; dy <= kTowerSpacing; ++dy) {
    for (int dx = -kTowerSpacing; dx <= kTowerSpacing; ++dx) {
      const MapCell* cell = map->cell_at(tile_x + dx, tile_y + dy);
      if (cell != nullptr && is_tower(cell->object_type)) return crusade_build_text::kTowerTooClose;
    }
  }
  return nullptr;
}

void note_crusade_build_buttons(bool left_down, bool right_down) {
  CrusadeBuildPlacement& p = crusade_build_placement();
  if (!p.placing) return;
  p.left_was_down = left_down;
  p.right_was_down = right_down;
}

bool handle_crusade_build_input(CGame& game, int tile_x, int tile_y, bool left_down,
                                bool right_down) {
  CrusadeBuildPlacement& p = crusade_build_placement();
  if (!p.placing) {
    // Once placement has ended, the mouse stays taken until both buttons are up in the same call.
    if (!p.held_after_end) return false;
    p.held_after_end = left_down || right_down;
    return p.held_after_end;
  }
  // A press means up at the last call and down now. Storing the new states before acting gives a
  // button held on a refused tile one notice instead of one per frame.
  const bool left_press = left_down && !p.left_was_down;
  const bool right_press = right_down && !p.right_was_down;
  p.left_was_down = left_down;
  p.right_was_down = right_down;
  // Right is looked at before left, so pressing both in the same frame cancels and sends nothing.
  if (right_press) {
    play_click();
    p.placing = false;
    p.held_after_end = true;
    open_constructor_build_tab();
    return true;
  }
  if (!left_press) return true;
  if (const char* refusal = check_crusade_build_spot(game, tile_x, tile_y)) {
    game.show_top_notice(qm::shared::text::translate_text(refusal), kRefusalNoticeKind);
    return true;
  }
  send_build_request(game, tile_x, tile_y, p.structure_type);
  play_click();
  p.placing = false;
  p.held_after_end = true;
  return true;
}

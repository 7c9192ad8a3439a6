#include "client/ui/hud/hud_services.h"

#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/media/audio_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/hud_command.h"
#include "client/windows/items/combat_rules.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kMountWindow = 120;
const qm::shared::render::RgbaColor kTooltipText{250, 250, 220, 255};

}  // namespace


MountStatus& mount_status() {
  static MountStatus status;
  return status;
}

namespace {
// The server's mount notice fills this record; a fresh start has no mount.
[[maybe_unused]] const bool kMountStatusReset =
    qm::shared::register_static_reset([] { mount_status() = MountStatus{}; });
}  // namespace

bool crusade_running() {
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr && screen->crusade_active != 0;
}

int equipped_class_talent(const CGame* game) { return game != nullptr ? game->talent_id : 0; }


bool has_active_mount() { return mount_status().summoned; }

void draw_mount_hud(CGame*, int x, int y, int w, int h, float opacity) {
  if (!has_active_mount() || w <= 0 || h <= 0) return;
  const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * opacity));
  draw_text_centered(x, x + w, y + (h - 15) / 2, "Mount", {250, 250, 220, alpha});
}

void draw_mount_tooltip(CGame*, int x, int y) {
  const MountStatus& mount = mount_status();
  const std::string lines[] = {
      "Mount",
      "Health: " + std::to_string(std::lround(mount.health)) + " / 100",
      "Energy: " + std::to_string(std::lround(mount.energy)) + " / 100",
      "Click: mount / dismount",
      "Right-click: mount window",
  };
  int line_y = y - 16 * 5 - 4;
  for (const auto& line : lines) {
    draw_text_at(x, line_y, line.c_str(), kTooltipText);
    line_y += 16;
  }
}

// No mount items are known to the client yet, so there is nothing to use.
void summon_mount(CGame* game) {
  if (game != nullptr) game->add_event_message("You don't have that mount.", 10, true);
}

void toggle_mount_window(CGame*, DialogManager* manager) {
  if (manager == nullptr) manager = get_dialog_manager();
  if (manager != nullptr) {
    if (manager->is_enabled(kMountWindow)) {
      manager->disable_dialog(kMountWindow);
    } else {
      manager->enable_dialog(kMountWindow, 0, 0, 0, nullptr);
    }
  }
  play_hud_click();
}

bool weapon_skill_mastered(const CGame* game) {
  const int skill = CombatRules::instance().weapon_skill_index();
  if (game == nullptr || game->player == nullptr || skill < 0 ||
      skill >= static_cast<int>(game->player->skill_levels.size())) {
    return false;
  }
  return game->player->skill_levels[static_cast<std::size_t>(skill)] == 100;
}

void play_hud_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }

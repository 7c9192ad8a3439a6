// What the HUD reads of the class talent and the mount: the talent's box and
// tooltip come from the talent windows; the mount is a process-wide record in
// its smallest form until the mount window lands.
#pragma once

#include <cstdint>

#include "client/windows/talents/talent_notice_banner.h"
#include "client/windows/talents/talent_requests.h"

class CGame;
class DialogManager;


// The summoned mount as the HUD shows it.
struct MountStatus {
  bool summoned = false;
  float health = 100.0f;
  float energy = 100.0f;
};
MountStatus& mount_status();

// The in-game screen's crusade flag; false while there is no such screen.
bool crusade_running();

// The equipped class talent, 0 none or without a game.
int equipped_class_talent(const CGame* game);

bool has_active_mount();
void draw_mount_hud(CGame* game, int x, int y, int w, int h, float opacity);
void draw_mount_tooltip(CGame* game, int x, int y);
// Mounts or dismounts; without a mount item, an event line says so.
void summon_mount(CGame* game);
// Opens or closes the mount window (120) with the click sound, in `manager`
// or, without one, the game screen's.
void toggle_mount_window(CGame* game, DialogManager* manager = nullptr);

// The equipped weapon's skill is at 100.
bool weapon_skill_mastered(const CGame* game);

// The interface click sound.
void play_hud_click();

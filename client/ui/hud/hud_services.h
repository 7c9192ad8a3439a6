// What the HUD reads of the class talent and the mount: the talent's box and
// tooltip come from the talent windows, the mount's element, tooltip and
// clicks from the mount window.
#pragma once

#include <cstdint>

#include "client/windows/mounts/mount_window.h"
#include "client/windows/talents/talent_notice_banner.h"
#include "client/windows/talents/talent_requests.h"

class CGame;
class DialogManager;


// The in-game screen's crusade flag; false while there is no such screen.
bool crusade_running();

// The equipped class talent, 0 none or without a game.
int equipped_class_talent(const CGame* game);

// The equipped weapon's skill is at 100.
bool weapon_skill_mastered(const CGame* game);

// The interface click sound.
void play_hud_click();

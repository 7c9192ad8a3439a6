// The boss cinematic: while it plays, clicks on the map do nothing.
#pragma once

#include <string>

class CGame;

bool boss_cinematic_active();
// False for a name no boss carries.
bool start_boss_cinematic(CGame& game, const std::string& boss_name);

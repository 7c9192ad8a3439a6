// The name of the player the arena's spectator view follows.
#pragma once

#include <string>

void set_spectate_target_name(const std::string& name);
const std::string& spectate_target_name();

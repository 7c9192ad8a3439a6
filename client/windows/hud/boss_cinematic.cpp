// Least form: no boss has a cinematic yet, so none is ever started.
#include "client/windows/hud/boss_cinematic.h"

bool boss_cinematic_active() { return false; }
bool start_boss_cinematic(CGame&, const std::string&) { return false; }

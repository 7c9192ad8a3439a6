// Least form: no cinematic is ever started yet.
#include "client/windows/hud/boss_cinematic.h"

bool boss_cinematic_active() { return false; }

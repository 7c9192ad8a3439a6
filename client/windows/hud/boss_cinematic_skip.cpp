// Least form: with no cinematic ever playing there is nothing to end.
#include "client/windows/hud/boss_cinematic_skip.h"

void skip_boss_cinematic() {}

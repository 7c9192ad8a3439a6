// Least form until the overlay lands: nothing is drawn.
#include "client/windows/hud/boss_cinematic.h"

void draw_boss_cinematic_overlay(CGame&, const BossCinematicState&) {}
void draw_typed_lines(const std::vector<std::string>&, float, int, int, int, float, int) {}

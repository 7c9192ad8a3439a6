// Esc ends a playing boss cinematic.
#pragma once

void skip_boss_cinematic();

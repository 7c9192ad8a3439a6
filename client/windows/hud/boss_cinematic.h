// The boss cinematic: while it plays, clicks on the map do nothing.
#pragma once

bool boss_cinematic_active();

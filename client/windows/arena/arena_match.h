// Whether the player is inside a running arena match.
#pragma once

// True during an arena match phase on an arena map.
bool in_arena_match();

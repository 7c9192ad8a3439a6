// The arena's phases arrive with the arena's own messages; until they are
// read no match ever runs.
#include "client/windows/arena/arena_match.h"

bool in_arena_match() { return false; }

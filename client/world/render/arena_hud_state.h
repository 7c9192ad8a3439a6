// What the arena banner and the news panel keep between frames.
#pragma once

#include <cstdint>

struct ArenaHudState {};

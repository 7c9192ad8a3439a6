// The minimap markers' canvases, shaders and failure latches, kept by the game.
#pragma once

#include <cstdint>

struct InvasionMarkerState {};

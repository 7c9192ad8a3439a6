// The terrain shaders the client draws its ground with.
#pragma once

#include "client/effects/shaders/terrain_shaders.h"

TerrainShaders& animated_terrain_shaders();

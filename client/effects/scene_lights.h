// The scene lighting of a map: day or night light for the map being entered,
// and the lights drawn over a 3D map backdrop.
#pragma once

#include <string>

class CGame;

void set_lighting_map(const std::string& map_name);
const std::string& lighting_map();
void draw_scene_lights(CGame& game, const std::string& map_name);

#include "client/effects/lighting/map_exploration.h"

std::map<std::string, MapExploration>& MapExploration::records() {
  static std::map<std::string, MapExploration> all;
  return all;
}

MapExploration* MapExploration::current() { return nullptr; }
float MapExploration::day_level() { return 1.0f; }
float MapExploration::reveal_progress() { return 0.0f; }
void MapExploration::select_map(const std::string&, const CMapData*) {}
void MapExploration::update(int, int) {}
void MapExploration::flood_fill(MapExploration&, int, int) {}
void MapExploration::clear_all() { records().clear(); }
void MapExploration::draw_guide_overlay(qm::shared::render::IRenderer*, int, int, int, int, float,
                                        float, float, float) {}

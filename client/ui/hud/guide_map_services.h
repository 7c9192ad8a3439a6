// The neighbours' services the guide map calls. Until their owners land, each
// answers as "nothing there": no minimap image, no overlay marks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/world/render/npc_markers.h"  // direction_from_vector

class CGame;

namespace qm::shared::render {
class IRenderer;
}

// The guide map shows the rotating minimap of a 3D map.
bool has_minimap_image(const CGame& game);
// Starts decoding a map's minimap image on a worker.
void start_minimap3d_loader(const std::string& map_name);
// One zoom step of the 3D minimap, +1 in or -1 out.
void step_minimap_zoom(CGame& game, int step);

struct GuideMapOverlay {
  using FloatMapping = std::function<bool(float tx, float ty, float& sx, float& sy)>;
  static void draw(CGame& game, const FloatMapping& mapping, float scale, int bx, int by, int bw,
                   int bh);
};

struct InvasionMarkerDraw {
  int kind = 0;
  float x = 0.0f;
  float y = 0.0f;
  int direction = 0;
  bool moving = false;
  float scale = 1.0f;
  std::uint32_t clock = 0;
  std::uint32_t phase = 0;
};
// Draws through CGame::draw_invasion_marker; the observer sees every marker
// first (tests).
void draw_invasion_marker_at(CGame* game, int kind, float x, float y, int direction, bool moving,
                             float scale, std::uint32_t clock, std::uint32_t phase);
void set_invasion_marker_observer(std::function<void(const InvasionMarkerDraw&)> observer);

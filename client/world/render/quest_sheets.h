// The three picture sheets of the quest tracker and the quest windows: grids
// of 16 square cells a row, measured once per process (retried until the
// renderer knows the image).
#pragma once

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

namespace quest_sheets {

inline constexpr char kRingsPath[] = "sprites/interface/quest_medal_rings.png";
inline constexpr char kFacesPath[] = "sprites/interface/quest_medal_faces.png";
inline constexpr char kBustsPath[] = "sprites/interface/quest_busts.png";
inline constexpr int kColumns = 16;

struct Sheet {
  const char* path = nullptr;
  // 0 until measured; a missing or too narrow image leaves both at 0.
  int cell = 0;
  int cells = 0;
};

enum class Kind { rings, faces, busts };

// The sheet, measured now when still unknown and a renderer is given.
const Sheet& sheet(Kind kind, qm::shared::render::IRenderer* renderer);

// Cell `n` stretched over the box; nothing when the sheet has no such cell.
void draw_cell(qm::shared::render::IRenderer* renderer, const Sheet& sheet, int n, float x, float y,
               float w, float h, const qm::shared::render::RgbaColor& colour);

}  // namespace quest_sheets

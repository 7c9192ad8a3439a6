// The connected groups of teleport tiles around the view and the label of
// each, rebuilt once per frame for the glows and the name plates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGame;

namespace qm::client::teleport_labels {

inline constexpr int kMaxWindowTiles = 180;

struct AreaWindow {
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width * height, row-major: -1 no teleport, -2 unassigned, 0.. area id.
  std::vector<std::int32_t> cells;
  // Cell indices, area after area.
  std::vector<std::int32_t> cell_list;
  std::vector<std::int32_t> stack;
};

struct TeleportArea {
  std::int32_t min_x = 0;
  std::int32_t min_y = 0;
  std::int32_t max_x = -1;
  std::int32_t max_y = -1;
  std::int32_t first_cell = 0;
  std::int32_t cell_count = 0;
  std::uint8_t covered = 0;
};

struct TeleportLabel {
  float x = 0.0f;
  float y = 0.0f;
  float dir_x = 1.0f;
  float dir_y = 0.0f;
  std::int32_t fade_key = 0;
  std::string text;
};

// The process-wide state both frame passes share.
AreaWindow& area_window();
std::vector<TeleportArea>& areas();
std::vector<TeleportLabel>& labels();

void find_areas(CGame& game, bool force);
void label_area(CGame& game, const TeleportArea& area, std::int32_t area_id);
// Appends the area, split into blocks of about 4 x 4 when larger than 5 tiles.
void push_area(const TeleportArea& area);

}  // namespace qm::client::teleport_labels
